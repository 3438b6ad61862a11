"""The Inkscape extension, run as Inkscape runs it: its pictures equal
bevel-render's for the same outline, they line up with the outline in
Inkscape's own rendering, and its failures are one clear message."""
import base64
import math
import os
import re
import shutil
import subprocess
import sys

import numpy as np
import pytest
from lxml import etree

from conftest import DOCUMENTS, extension_env, read_png

SVG = "{http://www.w3.org/2000/svg}"
XLINK_HREF = "{http://www.w3.org/1999/xlink}href"
MM = 96 / 25.4  # px per millimetre


def translate(x, y):
    return np.array([[1, 0, x], [0, 1, y], [0, 0, 1]], dtype=float)


def scale(sx, sy=None):
    return np.diag([sx, sx if sy is None else sy, 1.0])


def rotate(degrees, cx=0.0, cy=0.0):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return translate(cx, cy) @ np.array([[c, -s, 0], [s, c, 0], [0, 0, 1]]) @ translate(-cx, -cy)


def matrix(a, b, c, d, e, f):
    return np.array([[a, c, e], [b, d, f], [0, 0, 1]], dtype=float)


def svg_matrix(m):
    return "matrix({!r} {!r} {!r} {!r} {!r} {!r})".format(m[0, 0], m[1, 0], m[0, 1], m[1, 1],
                                                         m[0, 2], m[1, 2])


# Each case: the document, the selected outline (a polygon's points, or an
# element bevel-render reads itself) with the transform from its own units
# to the root's written out here by hand, pixels per root unit, and the
# extension's settings with the same settings for bevel-render.
CASES = {
    "nested transforms in px": dict(
        document='<svg xmlns="http://www.w3.org/2000/svg" width="240" height="180">'
                 '<g transform="translate(20,10)"><g transform="rotate(30 60 50)">'
                 '<path id="shape" d="M 20 20 L 100 30 L 70 90 Z"/></g></g></svg>',
        outline='<path d="M 20 20 L 100 30 L 70 90 Z"/>',
        points=[(20, 20), (100, 30), (70, 90)],
        to_root=translate(20, 10) @ rotate(30, 60, 50), per_unit=1.0,
        options=["--band=7", "--style=arc"], render=["--band", "7", "--style", "arc"]),
    "millimetres with a viewBox": dict(
        document='<svg xmlns="http://www.w3.org/2000/svg" width="100mm" height="60mm" '
                 'viewBox="0 0 100 60"><g transform="translate(4,3)"><g transform="scale(1.5)">'
                 '<path id="shape" d="M 5 5 L 40 8 L 30 30 L 8 25 Z"/></g></g></svg>',
        outline='<path d="M 5 5 L 40 8 L 30 30 L 8 25 Z"/>',
        points=[(5, 5), (40, 8), (30, 30), (8, 25)],
        to_root=translate(4, 3) @ scale(1.5), per_unit=MM,
        options=["--angle=45", "--altitude=50", "--face=4288610559"],
        render=["--angle", "45", "--altitude", "50", "--face", "#ff9f00ff"]),
    "viewBox scaling at 192 dpi, band outside": dict(
        document='<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300" '
                 'viewBox="0 0 200 150"><g transform="matrix(1,0.2,-0.3,1,10,5)">'
                 '<path id="shape" d="M 20 20 L 120 20 L 120 90 L 20 90 Z"/></g></svg>',
        outline='<path d="M 20 20 L 120 20 L 120 90 L 20 90 Z"/>',
        points=[(20, 20), (120, 20), (120, 90), (20, 90)],
        to_root=matrix(1, 0.2, -0.3, 1, 10, 5), per_unit=2.0 * 2.0,
        options=["--resolution=dpi", "--dpi=192", "--placement=outer", "--band=6",
                 "--soften=1.5"],
        render=["--placement", "outer", "--band", "12", "--soften", "3"]),
    "a rounded rectangle in a layer, replaced": dict(
        document='<svg xmlns="http://www.w3.org/2000/svg" width="60mm" height="40mm" '
                 'viewBox="0 0 60 40"><g id="layer" transform="translate(2.5,1.25)">'
                 '<rect id="shape" x="5" y="4" width="40" height="25" rx="4" '
                 'transform="rotate(-12 25 16)"/></g></svg>',
        outline='<rect x="5" y="4" width="40" height="25" rx="4"/>',
        points=None,
        to_root=translate(2.5, 1.25) @ rotate(-12, 25, 16), per_unit=MM,
        options=["--result=replace", "--gloss=cone", "--sunken=true", "--samples=2"],
        render=["--gloss", "cone", "--sunken", "--samples", "2"]),
}


def the_image(root):
    images = root.findall(f".//{SVG}image")
    assert len(images) == 1, "one bevel image expected"
    return images[0]


def composed(element):
    import inkex  # pylint: disable=import-outside-toplevel
    t = inkex.Transform()
    while element is not None and element.tag != f"{SVG}svg":
        t = inkex.Transform(element.get("transform")) @ t
        element = element.getparent()
    return t


def embedded_png(image):
    href = image.get(XLINK_HREF) or image.get("href")
    prefix = "data:image/png;base64,"
    assert href.startswith(prefix)
    return base64.b64decode(href[len(prefix):])


def bevel_render_png(bevel_render, outline, tmp_path, *settings):
    source = tmp_path / "expected.svg"
    source.write_text(outline)
    output = tmp_path / "expected.png"
    subprocess.run([bevel_render, str(source), *settings, "-o", str(output)], check=True)
    return read_png(output.read_bytes())


@pytest.mark.parametrize("name", CASES)
def test_pixels_equal_bevel_render(name, run_extension, bevel_render, tmp_path):
    case = CASES[name]
    document = tmp_path / "document.svg"
    document.write_text(case["document"])
    root = etree.fromstring(run_extension(document, ["shape"], *case["options"]).stdout)
    image = the_image(root)

    # The image's box in the root's units: the parents' transforms undone.
    t = composed(image)
    assert np.allclose([t.a, t.b, t.c, t.d, t.e, t.f], [1, 0, 0, 1, 0, 0], atol=1e-9)
    k = case["per_unit"]
    x, y = float(image.get("x")) * k, float(image.get("y")) * k
    width, height = float(image.get("width")) * k, float(image.get("height")) * k
    ox, oy = round(x), round(y)
    assert (x, y) == pytest.approx((ox, oy), abs=1e-6), "the image lies on the pixel grid"
    picture = read_png(embedded_png(image))
    assert picture.shape[:2] == (round(height), round(width))
    assert (width, height) == pytest.approx((picture.shape[1], picture.shape[0]), abs=1e-6)

    to_pixels = translate(-ox, -oy) @ scale(k) @ case["to_root"]
    if case["points"]:
        # A polygon's box is its corners': the image is that box on the
        # pixel grid, or holds all of a band outside it.
        corners = to_pixels @ np.array([[px, py, 1] for px, py in case["points"]]).T
        left, top = corners[0].min(), corners[1].min()
        right, bottom = corners[0].max(), corners[1].max()
        if "--placement=outer" in case["options"]:
            assert left > 0 and top > 0 and right < width and bottom < height
            alpha = picture[..., 3]
            assert alpha[0].max() == alpha[-1].max() == alpha[:, 0].max() == 0
            assert alpha[:, -1].max() == 0, "the band outside is not cut"
        else:
            assert (math.floor(left), math.floor(top)) == (0, 0)
            assert (math.ceil(right), math.ceil(bottom)) == (round(width), round(height))

    outline = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{round(width)}" '
               f'height="{round(height)}"><g transform="{svg_matrix(to_pixels)}">'
               f'{case["outline"]}</g></svg>')
    expected = bevel_render_png(bevel_render, outline, tmp_path, *case["render"])
    assert np.array_equal(picture, expected)

    if "--result=replace" in case["options"]:
        assert not root.findall(".//*[@id='shape']"), "the source is replaced"
        assert image.getparent().get("id") == "layer"
    else:
        group = image.getparent()
        assert [e.get("id") for e in group][:-1] == ["shape"] and group[-1] is image


def inkscape_png(root, tmp_path, name):
    """The document as Inkscape itself rasterises it: its page at 96 dpi."""
    source = tmp_path / f"{name}.svg"
    source.write_bytes(etree.tostring(root))
    output = tmp_path / f"{name}.png"
    subprocess.run(["inkscape", "--export-type=png", f"--export-filename={output}",
                    "--export-area-page", "--export-dpi=96", "--export-background-opacity=0",
                    str(source)], check=True, capture_output=True, timeout=120)
    return read_png(output.read_bytes())


def silhouettes(run_extension, tmp_path, *options):
    """Inkscape's renderings of the nested document after the extension: the
    sources alone and the bevel's image alone, as masks of opaque pixels."""
    done = run_extension(DOCUMENTS / "nested.svg", ["badge", "ring", "word"], *options)
    root = etree.fromstring(done.stdout)
    image = the_image(root)
    sources_only = etree.fromstring(etree.tostring(root))
    the_image(sources_only).getparent().remove(the_image(sources_only))
    for element in image.getparent():
        if element is not image:
            element.set("style", "display:none")
    return inkscape_png(sources_only, tmp_path, "sources")[..., 3], \
        inkscape_png(root, tmp_path, "bevel")[..., 3]


def box(mask):
    rows, columns = np.nonzero(mask)
    return columns.min(), rows.min(), columns.max(), rows.max()


def test_placement_lines_up_in_inkscapes_rendering(run_extension, tmp_path):
    # Millimetres, a viewBox, nested transforms, a group, text and a hole.
    # The face covers exactly the outline; only pixels on the outline's
    # edge, which each antialiases its own way, may differ.
    source, bevel = silhouettes(run_extension, tmp_path, "--band=3")
    source, bevel = source > 127, bevel > 127
    assert source.sum() > 5000
    assert np.abs(np.array(box(source)) - np.array(box(bevel))).max() <= 1
    differ = source != bevel
    edge = np.zeros_like(source)
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            edge |= np.roll(np.roll(source, dy, 0), dx, 1) != source
    assert not (differ & ~edge).any(), "pixels apart away from the outline's edge"
    assert differ.sum() < 0.1 * edge.sum()


def test_outer_band_surrounds_the_outline(run_extension, tmp_path):
    source, bevel = silhouettes(run_extension, tmp_path, "--band=4", "--placement=outer",
                                "--result=group")
    # Outside the outline the band is only light and shade, their strength
    # its alpha: any paint counts there.
    source, bevel = source > 127, bevel > 0
    assert not (source & ~bevel).any(), "the face covers the outline"
    grown = np.array(box(bevel)) - np.array(box(source))
    assert (grown[:2] <= -2).all() and (grown[2:] >= 2).all(), "the band lies outside it"


FAILURES = {
    "nothing selected": ([], [], {}, "Select the objects to bevel first."),
    "only an image selected": (["picture"], [], {}, "Nothing to bevel"),
    "a program that is not there": (["shape"], ["--program=/nonexistent/bevel-render"], {},
                                    "bevel-render '/nonexistent/bevel-render' (the dialog's "
                                    "program) is not an executable file"),
    "no bevel-render anywhere": (["shape"], [], {"BEVEL_RENDER": None, "PATH": "/nonexistent"},
                                 "bevel-render was not found"),
    "bevel-render refuses a setting": (["shape"], ["--band=0"], {},
                                       "bevel-render failed: bevel-render: --band must be"),
}


@pytest.mark.parametrize("name", FAILURES)
def test_failures_are_one_message(name, run_extension, tmp_path):
    ids, options, env, message = FAILURES[name]
    document = tmp_path / "document.svg"
    document.write_text(
        '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
        'width="100" height="100"><path id="shape" d="M 10 10 H 90 V 90 Z"/>'
        '<image id="picture" x="0" y="0" width="4" height="4" xlink:href="data:,"/></svg>')
    done = run_extension(document, ids, *options, env=extension_env(**env), check=False)
    assert done.returncode != 0
    lines = [line for line in done.stderr.decode().splitlines() if line.strip()]
    assert len(lines) == 1 and lines[0].startswith(message), lines
    assert "Traceback" not in done.stderr.decode()


@pytest.mark.skipif(not shutil.which("xvfb-run"), reason="xvfb-run is missing (setup.sh --inkscape)")
def test_inkscape_runs_it_through_its_actions(extension, bevel_render, tmp_path):
    # Inkscape 1.2 registers extensions' actions only with its interface:
    # on a virtual display, with the extension in a profile of its own.  The
    # text is turned into paths by another Inkscape while this one runs.
    profile = tmp_path / "profile"
    shutil.copytree(extension, profile / "extensions")
    output = tmp_path / "out.svg"
    env = extension_env(INKSCAPE_PROFILE_DIR=str(profile), BEVEL_RENDER=bevel_render)
    # Inkscape runs `python3` from PATH; this one has inkex's lxml.
    env["PATH"] = os.path.dirname(sys.executable) + os.pathsep + env["PATH"]
    subprocess.run(["xvfb-run", "-a", "inkscape", "--with-gui", "--batch-process",
                    "--actions=select-by-id:word,ring;org.bevel.render.noprefs;"
                    f"export-filename:{output};export-plain-svg;export-do",
                    str(DOCUMENTS / "nested.svg")],
                   env=env, check=True, capture_output=True, timeout=120)
    root = etree.fromstring(output.read_bytes())
    image = the_image(root)
    assert [e.get("id") for e in image.getparent()][:2] == ["ring", "word"]
    assert image.getparent()[-1] is image
    assert re.fullmatch(r"\d+ x \d+", "{} x {}".format(*read_png(embedded_png(image)).shape[:2]))


def test_installed_extension_finds_the_bevel_render_of_its_prefix(extension, tmp_path):
    build, cmake = os.environ.get("BEVEL_BUILD_DIR"), os.environ.get("CMAKE_COMMAND")
    if not build or not cmake:
        pytest.skip("BEVEL_BUILD_DIR or CMAKE_COMMAND is not set (CTest sets them)")
    prefix = tmp_path / "prefix"
    for component in ("bevel", "bevel-render", "inkscape"):
        subprocess.run([cmake, "--install", build, "--component", component, "--prefix",
                        str(prefix)], check=True, capture_output=True)
    installed = prefix / "share" / "inkscape" / "extensions"
    document = tmp_path / "document.svg"
    document.write_text('<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">'
                        '<circle id="dot" cx="32" cy="32" r="20"/></svg>')
    # Neither on PATH nor named: only the file the install wrote leads to it.
    done = subprocess.run([sys.executable, str(installed / "bevel_render.py"), "--id=dot",
                           str(document)], capture_output=True, check=False,
                          env=extension_env(BEVEL_RENDER=None, PATH="/nonexistent"))
    assert done.returncode == 0, done.stderr.decode(errors="replace")
    picture = read_png(embedded_png(the_image(etree.fromstring(done.stdout))))
    assert picture.shape == (40, 40, 4) and picture[20, 20, 3] == 255


def test_grouping_keeps_objects_from_other_groups_in_place(run_extension, tmp_path):
    document = tmp_path / "document.svg"
    document.write_text(
        '<svg xmlns="http://www.w3.org/2000/svg" width="200" height="120">'
        '<g id="left" transform="translate(10,20) scale(2)">'
        '<rect id="a" x="5" y="5" width="20" height="10" transform="rotate(15)"/></g>'
        '<g id="right" transform="matrix(0.8,0.6,-0.6,0.8,120,5)">'
        '<circle id="b" cx="20" cy="20" r="12"/></g></svg>')
    before = etree.parse(str(document)).getroot()
    root = etree.fromstring(run_extension(document, ["a", "b"]).stdout)
    image = the_image(root)
    group = image.getparent()
    assert [e.get("id") for e in group][:2] == ["a", "b"] and group.getparent().get("id") == "right"
    for name in ("a", "b"):
        old = composed(before.find(f".//*[@id='{name}']"))
        new = composed(root.find(f".//*[@id='{name}']"))
        assert np.allclose(list(old.to_hexad()), list(new.to_hexad()), atol=1e-9), name


def test_python_module_renders_where_there_is_no_bevel_render(run_extension, tmp_path):
    module_dir = os.environ.get("BEVEL_PYTHON_DIR")
    if not module_dir:
        pytest.skip("the Python module bevel is not built (BEVEL_PYTHON_DIR unset)")
    document = tmp_path / "document.svg"
    document.write_text(CASES["millimetres with a viewBox"]["document"])
    options = ["--band=5", "--style=arc", "--placement=emboss", "--shadow=2147483903"]
    by_program = run_extension(document, ["shape"], *options).stdout
    env = extension_env(BEVEL_RENDER=None, PATH="/nonexistent")
    env["PYTHONPATH"] += os.pathsep + module_dir
    by_module = run_extension(document, ["shape"], *options, env=env).stdout
    pictures = [read_png(embedded_png(the_image(etree.fromstring(out))))
                for out in (by_program, by_module)]
    assert pictures[0].shape == pictures[1].shape and np.array_equal(*pictures)
