"""bevelhost.h from Python's ctypes alone, without the pybind11 module: the
pictures equal bevel-render's for the same settings as a batch line."""

import ctypes
import io
import json
import os
import subprocess
import sys

import pytest
from PIL import Image


class BevelhostImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int),
                ("stride", ctypes.c_size_t), ("data", ctypes.POINTER(ctypes.c_ubyte))]


@pytest.fixture(scope="module")
def lib():
    lib = ctypes.CDLL(os.environ["BEVELHOST_C"])
    lib.bevelhost_render.argtypes = [ctypes.c_char_p, ctypes.POINTER(BevelhostImage),
                                     ctypes.c_char_p, ctypes.c_size_t]
    lib.bevelhost_render_png.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.POINTER(ctypes.c_ubyte)),
                                         ctypes.POINTER(ctypes.c_size_t), ctypes.c_char_p, ctypes.c_size_t]
    lib.bevelhost_free.argtypes = [ctypes.c_void_p]
    lib.bevelhost_version.restype = ctypes.c_char_p
    lib.bevelhost_setting_count.restype = ctypes.c_size_t
    lib.bevelhost_setting_name.argtypes = [ctypes.c_size_t]
    lib.bevelhost_setting_name.restype = ctypes.c_char_p
    return lib


def render(lib, settings):
    """(status, message, width, height, RGBA bytes)"""
    image, error = BevelhostImage(), ctypes.create_string_buffer(512)
    status = lib.bevelhost_render(json.dumps(settings).encode(), ctypes.byref(image), error, len(error))
    try:
        pixels = ctypes.string_at(image.data, image.stride * image.height) if image.data else b""
        return status, error.value.decode(), image.width, image.height, pixels
    finally:
        lib.bevelhost_free(image.data)


def render_png(lib, settings):
    png, size, error = ctypes.POINTER(ctypes.c_ubyte)(), ctypes.c_size_t(), ctypes.create_string_buffer(512)
    status = lib.bevelhost_render_png(json.dumps(settings).encode(), ctypes.byref(png), ctypes.byref(size),
                                      error, len(error))
    assert status == 0, error.value
    try:
        return ctypes.string_at(png, size.value)
    finally:
        lib.bevelhost_free(png)


def native(tmp_path, settings):
    line, output = tmp_path / "line.jsonl", tmp_path / "native.png"
    line.write_text(json.dumps({**settings, "output": str(output)}) + "\n")
    subprocess.run([os.environ["BEVEL_RENDER"], "--batch", str(line)], check=True)
    with Image.open(output) as png:
        return png.size, png.convert("RGBA").tobytes()


PICTURES = [
    {"demo": "rounded-rect", "style": "quarter-arc-out", "band": 10, "angle": 300, "altitude": 55},
    {"text": "Bé", "size": 50, "style": "five-arc", "sunken": True, "highlight": "#fff4d0",
     "highlight-mode": "overlay", "samples": 3},
    {"shape": [[[2, 2], [70, 8], [30, 50]]], "placement": "emboss", "band": 6, "canvas": [90, 70],
     "join": "bevel", "background": "rgba(10, 200, 30, 0.5)"},
]


@pytest.mark.parametrize("settings", PICTURES, ids=lambda s: next(iter(s)))
def test_pictures_equal_bevel_renders(lib, tmp_path, settings):
    size, expected = native(tmp_path, settings)
    status, message, width, height, pixels = render(lib, settings)
    assert (status, message) == (0, "")
    assert (width, height) == size
    assert pixels == expected
    with Image.open(io.BytesIO(render_png(lib, settings))) as png:
        assert png.size == size and png.convert("RGBA").tobytes() == expected


@pytest.mark.parametrize("settings, status, start", [
    ({"demo": "star", "style": "no-such-style"}, 1, 'setting "style" must be'),
    ({"demo": "star", "colour": "red"}, 1, 'unknown setting "colour"'),
    ({"demo": "star", "output": "star.png"}, 1, 'setting "output" is for batch files'),
    ({"text": "x", "font": "/nonexistent/font.ttf"}, 2, ""),
])
def test_failures_give_status_and_one_line(lib, settings, status, start):
    got, message, width, height, pixels = render(lib, settings)
    assert got == status
    assert message.startswith(start) and message and "\n" not in message
    assert (width, height, pixels) == (0, 0, b"")


def test_text_that_is_not_json_and_null_arguments(lib):
    image, error = BevelhostImage(), ctypes.create_string_buffer(64)
    assert lib.bevelhost_render(b"{'demo': 'star'}", ctypes.byref(image), error, len(error)) == 1
    assert error.value.startswith(b"not JSON: ") and len(error.value) <= 63
    assert lib.bevelhost_render(None, ctypes.byref(image), error, len(error)) == 4
    assert error.value == b"settings_json is NULL"


def test_setting_names_and_version(lib):
    names = [lib.bevelhost_setting_name(i).decode() for i in range(lib.bevelhost_setting_count())]
    assert {"text", "demo", "shape", "style", "band", "angle", "gloss", "compression"} <= set(names)
    assert "output" not in names and len(set(names)) == len(names)
    assert lib.bevelhost_setting_name(len(names)) is None
    version = subprocess.run([os.environ["BEVEL_RENDER"], "--version"], capture_output=True, text=True).stdout
    assert lib.bevelhost_version().decode() in version


def test_only_bevelhost_functions_are_exported():
    out = subprocess.run(["nm", "-D", "--defined-only", os.environ["BEVELHOST_C"]],
                         capture_output=True, text=True, check=True).stdout
    exported = {line.split()[-1] for line in out.splitlines() if line.split()[1] in "TDBRW"}
    assert exported == {"bevelhost_render", "bevelhost_render_png", "bevelhost_free", "bevelhost_version",
                        "bevelhost_setting_count", "bevelhost_setting_name"}


def test_memory_running_out_is_a_status_not_a_crash():
    # A 16384 x 16384 picture needs a gigabyte; the process gets less.
    script = """
import ctypes, os, resource
lib = ctypes.CDLL(os.environ["BEVELHOST_C"])
resource.setrlimit(resource.RLIMIT_AS, (768 << 20, 768 << 20))
image, error = (ctypes.c_char * 64)(), ctypes.create_string_buffer(256)
status = lib.bevelhost_render(b'{"shape": "M 0 0 H 16000 V 16000 H 0 Z", "canvas": [16384, 16384], "samples": 1}',
                              image, error, len(error))
print(status, error.value.decode())
"""
    run = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=60)
    assert run.returncode == 0, run.stderr
    assert run.stdout.strip() == "3 out of memory"
