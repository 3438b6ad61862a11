"""bevel.render and bevel.maps give exactly what bevel-render writes for the
same settings; wrong settings raise ValueError, failures bevel.Error."""
import ast
import pathlib

import numpy as np
import pytest

import bevel
from conftest import SOURCE_DIR, read_png

BADGE = SOURCE_DIR / "examples" / "shapes" / "badge.json"
HEART = SOURCE_DIR / "examples" / "heart.png"

# Settings and the same on bevel-render's command line.
SAME_RENDERS = [
    ({"demo": "star"}, ["--demo", "star"]),
    ({"text": "Bevel", "size": 40, "style": "arc", "azimuth": 135},
     ["--text", "Bevel", "--size", "40", "--style", "arc", "--azimuth", "135"]),
    ({"shape": BADGE, "style": 2, "band": 16, "tilt": 50},
     ["--shape", BADGE, "--style", "2", "--band", "16", "--tilt", "50"]),
    ({"demo": "ring", "sunken": True, "canvas": (160, 120), "face": "#208040",
      "highlight": "#ffff80", "shadow": "#200000", "band": 9},
     ["--demo", "ring", "--sunken", "--canvas", "160x120", "--face", "#208040",
      "--highlight", "#ffff80", "--shadow", "#200000", "--band", "9"]),
    ({"text": "Sg", "size": 30, "tolerance": 0.5, "style": "triple-arc", "canvas": "90x60"},
     ["--text", "Sg", "--size", "30", "--tolerance", "0.5", "--style", "12", "--canvas", "90x60"]),
    ({"demo": "star", "style": 2, "samples": 3, "depth": 140, "soften": 2.5,
      "highlight_opacity": 70, "highlight-mode": "screen", "shadow_opacity": 55,
      "shadow_mode": "multiply", "background": "#e0d8c0", "zoom": 2},
     ["--demo", "star", "--style", "2", "--samples", "3", "--depth", "140", "--soften", "2.5",
      "--highlight-opacity", "70", "--highlight-mode", "screen", "--shadow-opacity", "55",
      "--shadow-mode", "multiply", "--background", "#e0d8c0", "--zoom", "2"]),
    ({"demo": "ring", "background": HEART}, ["--demo", "ring", "--background", HEART]),
    ({"demo": "star", "style": "arc", "gloss": "rings"},
     ["--demo", "star", "--style", "arc", "--gloss", "rings"]),
    ({"demo": "ring", "gloss": "0,0;128,255;255,64"},
     ["--demo", "ring", "--gloss", "0,0;128,255;255,64"]),
    ({"demo": "star", "fill_opacity": 0, "style": "arc", "background": "#204080"},
     ["--demo", "star", "--fill-opacity", "0", "--style", "arc", "--background", "#204080"]),
    ({"demo": "star", "angle": 135, "altitude": 60}, ["--demo", "star", "--azimuth", "45",
                                                      "--tilt", "30"]),
    ({"shape": BADGE, "placement": "pillow", "join": "round", "miter_limit": 2, "band": 10},
     ["--shape", BADGE, "--placement", "pillow", "--join", "round", "--miter-limit", "2",
      "--band", "10"]),
]


@pytest.mark.parametrize("settings, options", SAME_RENDERS)
def test_render_and_maps_equal_bevel_render(settings, options, bevel_render, tmp_path):
    bevel_render(*options, "-o", tmp_path / "cli.png", "--maps", tmp_path / "maps")
    picture = bevel.render(settings)
    assert picture.dtype == np.uint8 and picture.ndim == 3 and picture.shape[2] == 4
    assert picture.flags["C_CONTIGUOUS"]
    np.testing.assert_array_equal(picture, read_png(tmp_path / "cli.png"))
    maps = bevel.maps(settings)
    assert maps.position.dtype == np.uint16 and maps.intensity.dtype == np.uint8
    np.testing.assert_array_equal(maps.position, read_png(tmp_path / "maps" / "position.png"))
    np.testing.assert_array_equal(maps.intensity, read_png(tmp_path / "maps" / "intensity.png"))


SVG = ('<svg xmlns="http://www.w3.org/2000/svg" width="120" height="90">'
       '<rect x="10" y="10" width="100" height="70" rx="12"/><circle cx="60" cy="45" r="18"/></svg>')


def test_svg_text_and_svg_files_equal_bevel_render(bevel_render, tmp_path):
    (tmp_path / "shape.svg").write_text(SVG)
    bevel_render("--shape", tmp_path / "shape.svg", "--style", "arc", "-o", tmp_path / "cli.png")
    expected = read_png(tmp_path / "cli.png")
    np.testing.assert_array_equal(bevel.render(shape=SVG, style="arc"), expected)
    np.testing.assert_array_equal(bevel.render(shape=tmp_path / "shape.svg", style="arc"), expected)


def test_output_and_maps_settings_write_the_files(bevel_render, tmp_path):
    bevel_render("--demo", "star", "--band", "14", "-o", tmp_path / "cli.png", "--maps",
                 tmp_path / "cli-maps")
    picture = bevel.render({"demo": "star", "output": tmp_path / "star.png"}, band=14,
                           maps=str(tmp_path / "maps"))
    np.testing.assert_array_equal(read_png(tmp_path / "star.png"), read_png(tmp_path / "cli.png"))
    np.testing.assert_array_equal(read_png(tmp_path / "star.png"), picture)
    for name in ("position.png", "intensity.png"):
        np.testing.assert_array_equal(read_png(tmp_path / "maps" / name),
                                      read_png(tmp_path / "cli-maps" / name))


def test_shapes_from_python_values():
    triangle = [(10, 10), (90, 10), (50, 80)]
    expected = bevel.render(shape="M 10 10 L 90 10 L 50 80 Z", band=8)
    for shape in (triangle, [triangle], np.array(triangle), np.array(triangle, np.float32),
                  {"contours": [triangle]}, ["M 10 10 L 90 10 L 50 80 Z"]):
        np.testing.assert_array_equal(bevel.render(shape=shape, band=np.int64(8)), expected)


def test_background_as_an_array_or_a_png():
    heart = read_png(HEART)
    np.testing.assert_array_equal(bevel.render(demo="ring", background=heart),
                                  bevel.render(demo="ring", background=str(HEART)))
    with pytest.raises(ValueError, match="background picture must be an"):
        bevel.render(demo="ring", background=heart[..., :3])
    with pytest.raises(bevel.Error, match="cannot read background picture"):
        bevel.render(demo="ring", background="/no/such/picture.png")


def test_keywords_win_over_the_dictionary_and_none_is_absent():
    a = bevel.render({"demo": "star", "style": 3, "band": 10}, style=1, face=None)
    np.testing.assert_array_equal(a, bevel.render(demo="star", style=1, band=10))
    assert not np.array_equal(a, bevel.render(demo="star", style=3, band=10))


def test_pillow_takes_the_array_as_it_is(tmp_path):
    from PIL import Image
    picture = bevel.render(text="Hi", size=32)
    image = Image.fromarray(picture)
    assert image.mode == "RGBA" and image.size == (picture.shape[1], picture.shape[0])


@pytest.mark.parametrize("settings, message", [
    ({}, 'give one of "text", "demo" or "shape"'),
    ({"demo": "star", "text": "A"}, "give one of"),
    ({"demo": "star", "colour": "#ffffff"}, 'unknown setting "colour"'),
    ({"demo": "star", "style": "curvy"}, 'setting "style" must be a style'),
    ({"demo": "star", "band": -1}, 'setting "band" must be above 0'),
    ({"demo": "star", "band": float("nan")}, 'setting "band" must be a finite number'),
    ({"demo": "star", "band": "12"}, 'setting "band" must be a finite number, not \'12\''),
    ({"demo": "star", "tilt": 2**70}, 'setting "tilt" is out of range'),
    ({"demo": "star", "azimuth": 1j}, 'setting "azimuth" cannot be a complex'),
    ({"demo": "star", "angle": 120, "azimuth": 60},
     'setting "angle" and setting "azimuth" give the same light two ways; give one of them'),
    ({"demo": "star", "altitude": 30, "tilt": 60}, 'setting "altitude" and setting "tilt"'),
    ({"demo": "star", "canvas": (0, 10)}, 'setting "canvas" must be'),
    ({"demo": "star", "face": "blueish"}, "colour 'blueish' is not a CSS colour"),
    ({"shape": [(0, 0), (1, 0)]}, "fewer than 3 points"),
    ({"shape": "M 0 0 L 5"}, 'setting "shape"'),
    ({"shape": {1: 2}}, 'setting "shape" has a key that is not a string'),
])
def test_wrong_settings_raise_value_error(settings, message):
    with pytest.raises(ValueError, match=message.replace("(", r"\(").replace(")", r"\)")):
        bevel.render(settings)


def test_failures_raise_bevel_error_with_the_hosts_message(tmp_path):
    with pytest.raises(bevel.Error, match="cannot load font '/no/such/font.ttf'") as e:
        bevel.render(text="A", font="/no/such/font.ttf")
    assert e.value.code is None
    with pytest.raises(bevel.Error, match="cannot read shape file"):
        bevel.render(shape=tmp_path / "missing.json")
    with pytest.raises(bevel.Error, match="no outline"):
        bevel.render(text="   ")
    with pytest.raises(ValueError):
        bevel.render(["not", "a", "dict"])


@pytest.mark.parametrize("array", [
    np.arange(2 * 3 * 4, dtype=np.uint8).reshape(2, 3, 4),
    np.arange(5 * 7 * 3, dtype=np.uint8).reshape(5, 7, 3),
    np.arange(4 * 9, dtype=np.uint8).reshape(4, 9),
    (np.arange(3 * 5, dtype=np.uint16) * 4099).reshape(3, 5),
    (np.arange(3 * 5, dtype=">u2") * 4099).reshape(3, 5),
    np.arange(6 * 6 * 4, dtype=np.uint8).reshape(6, 6, 4)[::2, ::3],  # not contiguous
])
def test_save_png_round_trips_through_pillow(array, tmp_path):
    bevel.save_png(array, tmp_path / "a.png")
    np.testing.assert_array_equal(read_png(tmp_path / "a.png"), array)
    assert sorted(p.name for p in tmp_path.iterdir()) == ["a.png"]


@pytest.mark.parametrize("array", [
    np.zeros((4, 4), np.float32), np.zeros((4, 4, 2), np.uint8), np.zeros(4, np.uint8),
    np.zeros((0, 4, 4), np.uint8), np.zeros((4, 4, 4), np.uint16)])
def test_save_png_rejects_what_it_cannot_write(array, tmp_path):
    with pytest.raises(ValueError):
        bevel.save_png(array, tmp_path / "a.png")
    assert list(tmp_path.iterdir()) == []


def test_the_generated_stubs_name_every_setting():
    stub = pathlib.Path(bevel.__file__).with_name("__init__.pyi")
    tree = ast.parse(stub.read_text())
    settings = next(n.value for n in tree.body if isinstance(n, ast.Assign)
                    and n.targets[0].id == "Settings")
    assert [k.value for k in settings.args[1].keys] == list(bevel.SETTINGS)
    options = next(n for n in tree.body if isinstance(n, ast.ClassDef) and n.name == "Options")
    keys = [n.target.id for n in options.body if isinstance(n, ast.AnnAssign)]
    assert keys == [k.replace("-", "_") for k in bevel.SETTINGS]
    names = {n.name for n in tree.body if isinstance(n, (ast.FunctionDef, ast.ClassDef))}
    assert set(bevel.__all__) - {"SETTINGS", "STYLES", "LIBRARY_VERSION"} <= names
