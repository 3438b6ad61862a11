"""bevel.Target: the library over a caller's uint32 array, checked and never
copied, compared with the independent model of the library's rules."""
import random
import struct
import sys

import numpy as np
import pytest

import bevel
from conftest import SOURCE_DIR

sys.path.insert(0, str(SOURCE_DIR / "tests" / "model"))
import reference_model  # noqa: E402

ONE = 65536  # a pixel in 16.16 fixed point
# The README's quad: the top band of a square, 12 pixels deep, leaning up.
QUAD = [4 * ONE, 4 * ONE, 60 * ONE, 4 * ONE, 48 * ONE, 16 * ONE, 16 * ONE, 16 * ONE]


def blank(h=64, w=64):
    return np.full((h, w), 0x00AB_FFFF, dtype=np.uint32)  # byte 2 marked


def model_target(h, w, style, azimuth, tilt):
    model = reference_model.Model()
    header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 32, 0, 0, 0, 0, 0, 0)
    buf = bytearray(blank(h, w).tobytes())
    assert model.set_target(header, buf, style, reference_model.f32(azimuth),
                            reference_model.f32(tilt)) == 0
    return model, buf


def test_draws_what_the_model_of_the_rules_draws():
    rng = random.Random(12)
    for style in (0, 1, 3, 8, 12):
        pixels = blank(40, 48)
        target = bevel.Target(pixels)
        target.set_up(style, 135.0, 30.0)
        model, buf = model_target(40, 48, style, 135.0, 30.0)
        for _ in range(12):
            points = [rng.randrange(-4 * ONE, 52 * ONE) for _ in range(8)]
            nx, ny = rng.choice([(0.0, -1.0), (1.0, 0.0), (-0.6, 0.8)])
            if rng.random() < 0.5:
                target.fill_quad(points, nx, ny)
                model.fill(points, nx, ny)
            else:
                target.fill_triangle(np.array(points[:6]).reshape(3, 2), nx, ny)
                model.fill(points[:6], nx, ny)
        assert pixels.tobytes() == bytes(buf), f"style {style}"
        assert target.error == bevel.ErrorCode.OK


@pytest.mark.parametrize("pixels", [
    np.full((8, 8), 0xFFFF, dtype=np.int32),
    np.full((8, 8), 0xFFFF, dtype=np.uint64),
    np.full((8, 8), 0xFFFF, dtype=">u4"),
    np.full((8, 8), 0xFFFF, dtype=np.float32),
    np.full((8, 16), 0xFFFF, dtype=np.uint32)[:, ::2],
    np.full((8, 16), 0xFFFF, dtype=np.uint32).T,
    np.asfortranarray(np.full((8, 16), 0xFFFF, dtype=np.uint32)),
    np.full((8, 8, 1), 0xFFFF, dtype=np.uint32),
    np.full(64, 0xFFFF, dtype=np.uint32),
], ids=["int32", "uint64", "big-endian", "float32", "strided", "transposed", "fortran",
        "3-d", "1-d"])
def test_wrong_arrays_raise_and_draw_nothing(pixels):
    before = pixels.copy()
    with pytest.raises(ValueError, match="pixels must"):
        bevel.Target(pixels)
    np.testing.assert_array_equal(pixels, before)


def test_read_only_misaligned_and_non_arrays_raise():
    read_only = blank(8, 8)
    read_only.flags.writeable = False
    raw = np.zeros(4 * 64 + 1, dtype=np.uint8)
    misaligned = raw[1:].view(np.uint32).reshape(8, 8)
    for pixels in (read_only, misaligned, [[0xFFFF] * 8] * 8, None):
        with pytest.raises(ValueError, match="pixels must"):
            bevel.Target(pixels)


def test_never_copies_and_keeps_the_array_alive():
    pixels = blank()
    target = bevel.Target(pixels)
    assert target.pixels is pixels
    del pixels
    target.set_up(0, 45, 30)
    target.fill_quad(QUAD, 0.0, -1.0)
    assert (target.pixels[4:16, 20] >> 24).min() > 0
    assert np.all((target.pixels >> 16) & 0xFF == 0xAB)  # byte 2 untouched


def test_each_target_keeps_its_own_binding():
    a, b = blank(), blank()
    ta, tb = bevel.Target(a), bevel.Target(b)
    ta.set_up(0, 45, 30)
    tb.set_up(1, 45, 30)
    bevel.render(demo="star")  # binds the library to a map of its own
    ta.fill_quad(QUAD, 0.0, -1.0)
    assert np.array_equal(b, blank()), "a's fill went into b"
    tb.fill_quad(QUAD, 0.0, -1.0)
    alone = blank()
    t = bevel.Target(alone)
    t.set_up(0, 45, 30)
    t.fill_quad(QUAD, 0.0, -1.0)
    np.testing.assert_array_equal(a, alone)
    assert not np.array_equal(b, alone)  # style 1, not 0


def test_errors_are_sticky_per_target():
    ta, tb = bevel.Target(blank()), bevel.Target(blank())
    with pytest.raises(bevel.Error, match="BEVEL_ERR_NOT_SET_UP") as e:
        ta.fill_triangle(QUAD[:6], 0.0, -1.0)
    assert e.value.code == bevel.ErrorCode.NOT_SET_UP
    assert ta.error == bevel.ErrorCode.NOT_SET_UP and tb.error == bevel.ErrorCode.OK
    tb.set_up(0, 45, 30)
    tb.fill_quad(QUAD, 0.0, -1.0)
    assert ta.error == bevel.ErrorCode.NOT_SET_UP  # successes never clear it
    ta.clear_error()
    assert ta.error == bevel.ErrorCode.OK and isinstance(ta.error, bevel.ErrorCode)

    wide = bevel.Target(np.zeros((1, 16385), np.uint32))
    with pytest.raises(bevel.Error) as e:
        wide.set_up(0, 45, 30)
    assert e.value.code == bevel.ErrorCode.BAD_BITMAP == wide.error
    with pytest.raises(bevel.Error, match="NOT_SET_UP"):  # the failed set-up bound nothing
        wide.fill_quad(QUAD, 0.0, -1.0)
    tb.fill_quad(QUAD, 1.0, 0.0)  # still bound to its own pixels
    assert tb.error == bevel.ErrorCode.OK


@pytest.mark.parametrize("points, message", [
    (QUAD[:7], "must hold 8 coordinates, not 7"),
    ([float(v) for v in QUAD], "must be integers"),
    (QUAD[:7] + [2**31], "must fit in 32 bits"),
    (np.array(QUAD, dtype=np.float64), "must be integers"),
    ("12345678", "must be a sequence of integers"),
])
def test_bad_points_raise_and_draw_nothing(points, message):
    pixels = blank()
    target = bevel.Target(pixels)
    target.set_up(0, 45, 30)
    with pytest.raises(ValueError, match=message):
        target.fill_quad(points, 0.0, -1.0)
    np.testing.assert_array_equal(pixels, blank())
    assert target.error == bevel.ErrorCode.OK


def test_points_as_pairs_and_arrays_equal_flat_points():
    results = []
    for points in (QUAD, list(zip(QUAD[0::2], QUAD[1::2])), np.array(QUAD, np.int64).reshape(4, 2),
                   np.array(QUAD, np.int32)):
        pixels = blank()
        target = bevel.Target(pixels)
        target.set_up(2, 100, 40)
        target.fill_quad(points, 0.0, -1.0)
        results.append(pixels)
    for r in results[1:]:
        np.testing.assert_array_equal(r, results[0])


def test_error_codes_are_the_headers():
    assert [(c.name, int(c)) for c in bevel.ErrorCode] == [
        ("OK", 0), ("BAD_BITMAP", 1), ("NULL_POINTER", 6), ("UNPAIRED_EDGE", 8),
        ("NOT_SET_UP", 12)]


def test_a_bound_array_cannot_be_resized_under_the_target():
    # resize(refcheck=False) would free the memory the library draws into.
    pixels = blank(32, 32)
    owner = np.zeros((64, 64), np.uint32)
    view = owner[:32]
    targets = [bevel.Target(pixels), bevel.Target(view)]
    for array in (pixels, owner):
        with pytest.raises(ValueError, match="cannot resize"):
            array.resize((1, 1), refcheck=False)
    for target in targets:
        target.set_up(0, 60.0, 30.0)
        target.fill_quad(QUAD, 0.0, -1.0)
    del targets, target
    pixels.resize((1, 1), refcheck=False)  # free again once no Target holds it
    owner.resize((1, 1), refcheck=False)


def test_strides_that_reach_outside_the_buffer_are_refused():
    sixteen = np.zeros(4, np.uint32)
    claims = np.lib.stride_tricks.as_strided(sixteen, shape=(4096, 4096), strides=(16384, 4))
    assert claims.flags.c_contiguous
    with pytest.raises(ValueError, match="pixels reach outside the memory they view"):
        bevel.Target(claims)
    # Within their buffer, views of every kind are taken.
    owner = blank(8, 8)
    bevel.Target(np.lib.stride_tricks.as_strided(owner, shape=(4, 8), strides=(32, 4)))
    bevel.Target(np.frombuffer(bytearray(64 * 4), np.uint32).reshape(8, 8))
