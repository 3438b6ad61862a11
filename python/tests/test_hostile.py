"""Hostile Python values and output files: each gives one clear error (or a
picture), never a crash of the interpreter, a hang, or a special file
replaced."""
import os
import random
import threading
import time

import numpy as np
import pytest

import bevel

TRIANGLE = [[0, 0], [40, 0], [0, 30]]


def nested_list(depth):
    value = TRIANGLE
    for _ in range(depth):
        value = [value]
    return value


def nested_dict(depth):
    value = {"contours": [TRIANGLE]}
    for _ in range(depth):
        value = {"contours": value}
    return value


class ReturnsItself:
    def tolist(self):
        return self


class EndlessArray:
    """A new object of its own kind from every tolist()."""

    def tolist(self):
        return EndlessArray()


def cyclic_list():
    cycle = []
    cycle.append(cycle)
    return cycle


def cyclic_in_a_contour():
    point = [1, 2]
    point.append(point)
    return {"contours": [[[0, 0], [5, 0], point]]}


def cyclic_dict():
    document = {"contours": []}
    document["contours"].append(document)
    return document


@pytest.mark.parametrize("shape, message", [
    (cyclic_list(), 'setting "shape[0]" contains itself'),
    (cyclic_in_a_contour(), 'setting "shape["contours"][0][2][2]" contains itself'),
    (cyclic_dict(), 'setting "shape["contours"][0]" contains itself'),
    (nested_list(200_000), 'setting "shape[0][0][0]...[0][0][0]" is nested deeper than 256 levels'),
    (nested_dict(100_000), "is nested deeper than 256 levels"),
    (ReturnsItself(), 'setting "shape" has a tolist() that returns the object itself'),
    (EndlessArray(), 'setting "shape" is nested deeper than 256 levels'),
])
def test_cyclic_and_deep_values_are_named_by_their_path(shape, message):
    start = time.monotonic()
    with pytest.raises(ValueError) as e:
        bevel.render(shape=shape)
    assert message in str(e.value)
    assert len(str(e.value)) < 200 and "\n" not in str(e.value)
    assert time.monotonic() - start < 5


def random_value(rng, depth, pool):
    """Any mix of what settings are made of, with now and then an object
    that already encloses this one."""
    choice = rng.randrange(12)
    if choice == 0 and pool:
        return rng.choice(pool)
    if depth > 6 or choice < 3:
        return rng.choice([0, 1, -7, 2.5, 1e308, float("nan"), True, None, "M 0 0 L 9 0 L 0 9 Z",
                           "", np.int64(3), np.float32(0.5), b"bytes", 1j, 2**80])
    if choice < 6:
        items = []
        pool.append(items)
        items.extend(random_value(rng, depth + 1, pool) for _ in range(rng.randrange(4)))
        return items if rng.random() < 0.8 else tuple(items)
    if choice < 8:
        mapping = {}
        pool.append(mapping)
        for key in rng.sample(["contours", "canvas", "fill_rule", "svg", "x"], rng.randrange(3)):
            mapping[key] = random_value(rng, depth + 1, pool)
        return mapping
    if choice < 10:
        return np.array(rng.choice([[[0, 0], [9, 0], [0, 9]], [1.5, 2], [[1]], []]))
    return nested_list(rng.choice([1, 3, 255, 300]))


def test_any_nesting_of_values_gives_a_picture_or_one_clear_error():
    rng = random.Random(25)
    for case in range(400):
        shape = random_value(rng, 0, [])
        try:
            picture = bevel.render(shape=shape, canvas=(24, 24))
        except (ValueError, bevel.Error) as e:
            message = str(e)
            assert message and "\n" not in message and len(message) < 400, (case, message)
        else:
            assert picture.shape == (24, 24, 4), case


def test_output_is_written_as_bevel_render_writes_it(tmp_path):
    os.chdir(tmp_path)
    # A symlink keeps pointing at its target, which is replaced whole.
    (tmp_path / "target.png").write_bytes(b"old")
    os.symlink("target.png", "link.png")
    picture = bevel.render(demo="star", output="link.png")
    assert os.path.islink("link.png") and os.readlink("link.png") == "target.png"
    assert (tmp_path / "target.png").read_bytes().startswith(b"\x89PNG")
    # A FIFO with a reader is written through and stays a FIFO.
    os.mkfifo("fifo.png")
    read = []
    reader = threading.Thread(target=lambda: read.append(open("fifo.png", "rb").read()))
    reader.start()
    bevel.render(demo="star", output="fifo.png")
    reader.join()
    assert read[0] == (tmp_path / "target.png").read_bytes()
    assert not (tmp_path / "fifo.png").is_file()
    np.testing.assert_array_equal(picture, bevel.render(demo="star"))


@pytest.mark.parametrize("output, error, message", [
    ("fifo.png", bevel.Error, "cannot write 'fifo.png': no process reads the FIFO (waited 3 s)"),
    (".", bevel.Error, "cannot write: '.' is a directory"),
    ("no-dir/", bevel.Error, "names a directory, not a file"),
    ("-", ValueError, 'output "-": give a file name'),
])
def test_outputs_that_cannot_be_written_fail_clearly(tmp_path, output, error, message):
    os.chdir(tmp_path)
    os.mkfifo("fifo.png")
    start = time.monotonic()
    with pytest.raises(error) as e:
        bevel.render(demo="star", output=output)
    assert message in str(e.value)
    assert time.monotonic() - start < 5
    assert sorted(os.listdir(tmp_path)) == ["fifo.png"]


def png_header_only(width, height):
    """A PNG that declares its size and holds almost nothing else."""
    import struct
    import zlib

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", b"x") + chunk(b"IEND", b"")


@pytest.mark.skipif(not bevel._bevel._READS_PNG, reason="the module reads no PNG files itself")
def test_a_background_far_larger_than_the_picture_is_refused_from_its_header(tmp_path):
    huge = tmp_path / "huge.png"
    huge.write_bytes(png_header_only(16384, 16384))
    start = time.monotonic()
    with pytest.raises(bevel.Error, match="its 16384 x 16384 pixels are more than the picture"):
        bevel.render(demo="star", background=huge)
    assert time.monotonic() - start < 5
