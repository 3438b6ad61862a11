"""Runs seeded random scenarios through the shared library and through the
reference model, comparing every result, error code and target byte.

Usage: compare_with_model.py LIBRARY [SCENARIOS] [SEED] [--narrow] [--from N]

With --narrow every facet's corners lie within 16384 pixels of the origin,
so no difference of two corners needs more than 32 bits, and the library
must match the model that wraps its integer arithmetic to 32 bits as well.
A failing scenario prints its seed and call index so that it can be rerun.
"""
import ctypes
import math
import random
import struct
import sys

from reference_model import Model, f32

NAN = float('nan')


def load(path):
    lib = ctypes.CDLL(path)
    lib.BevelSetTarget.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int32,
                                   ctypes.c_float, ctypes.c_float]
    for name in ('BevelFillTriangle', 'BevelFillQuad'):
        getattr(lib, name).argtypes = [ctypes.c_void_p, ctypes.c_double, ctypes.c_double]
    return lib


def header_bytes(width, height, planes=1, bits=32):
    return struct.pack('<IiiHHIIiiII', 40, width, height, planes, bits, 0, 0, 0, 0, 0, 0)


def coordinate(rng, span, narrow):
    kind = rng.random()
    if kind < 0.15:  # on a pixel edge or centre
        return (rng.randint(-4, span + 4) * 2 + rng.randint(0, 1)) * 32768
    if kind < 0.2:  # a few units off a centre
        return rng.randint(-4, span + 4) * 65536 + 32768 + rng.randint(-3, 3)
    if kind < 0.22 and narrow:
        return rng.choice([16383 * 65536, -16384 * 65536]) + rng.randint(0, 65535)
    if kind < 0.22:
        return rng.choice([0x7FFFFFFF, -0x80000000, 0x7FFFFFFF - rng.randint(0, 1 << 20),
                           -0x80000000 + rng.randint(0, 1 << 20)])
    if kind < 0.25:  # far away, but within 32767 pixels of the rest
        return rng.randint(-3000, 3000) * 65536 + rng.randint(0, 65535)
    return rng.randint(-8 * 65536, (span + 8) * 65536)


def direction(rng):
    kind = rng.random()
    if kind < 0.8:
        t = rng.uniform(0, 2 * math.pi)
        return math.cos(t), math.sin(t)
    return rng.choice([(0.0, 0.0), (2.0, 0.0), (NAN, 0.0), (1e300, -1e300), (0.6, -0.8),
                       (-3.5, 7.25), (1.0, 0.0), (0.0, -1.0)])


def angle(rng):
    if rng.random() < 0.8:
        return f32(rng.uniform(-400, 400))
    return f32(rng.choice([0, 30, 45, 60, 90, 135, 180, 270, -90, 1e20, math.inf, NAN, 360]))


def run(lib, scenarios, seed, narrow=False, first=0):
    failures = 0
    for n in range(first, first + scenarios):
        rng = random.Random(seed * 1000003 + n)
        model = Model(wrap32=narrow)
        # The library's context carries over between scenarios, so each
        # scenario begins with a successful set-up and a cleared error.
        # Mostly small targets; some large enough for the per-facet paths
        # that only pay off on big facets.
        big = rng.random() < 0.08
        width, height = (rng.randint(64, 100), rng.randint(64, 100)) if big else \
            (rng.randint(1, 48), rng.randint(1, 48))
        mine = bytearray(rng.getrandbits(8) for _ in range(width * height * 4))
        for i in range(0, len(mine), 4):
            if rng.random() < 0.7:
                mine[i] = mine[i + 1] = 0xFF
        theirs = (ctypes.c_uint8 * len(mine)).from_buffer_copy(mine)
        header = header_bytes(width, height)
        hbuf = ctypes.create_string_buffer(header, 40)
        style = rng.choice(list(range(15)) + [15, -1, 255])
        a, e = angle(rng), angle(rng)
        r_lib = lib.BevelSetTarget(hbuf, theirs, style, a, e)
        r_mod = model.set_target(header, mine, style, a, e)
        lib.BevelClearError()
        model.error = 0
        calls = [('set', r_lib, r_mod)]
        for c in range(rng.randint(1, 25)):
            kind = rng.random()
            if kind < 0.05:
                # A set-up that fails: binding, style and light must stay.
                bad = header_bytes(rng.choice([16385, -5]), height, 1, rng.choice([32, 24]))
                r_lib = lib.BevelSetTarget(ctypes.create_string_buffer(bad, 40), theirs,
                                           rng.randint(0, 14), angle(rng), angle(rng))
                r_mod = model.set_target(bad, mine, 0, 0, 0)
                calls.append(('bad set', r_lib, r_mod))
                continue
            shape = 3 if kind < 0.4 else 4
            pts = [coordinate(rng, max(width, height), narrow) for _ in range(2 * shape)]
            if rng.random() < 0.1 and shape == 4:  # a quad with P3 on the inner line
                pts[6] = pts[4] - (pts[2] - pts[0])
                pts[7] = pts[5] - (pts[3] - pts[1])
                limit = 16384 * 65536 if narrow else 0x80000000
                pts = [max(-limit, min(limit - 1, v)) for v in pts]
            nx, ny = direction(rng)
            arr = (ctypes.c_int32 * len(pts))(*pts)
            fill = lib.BevelFillTriangle if shape == 3 else lib.BevelFillQuad
            r_lib = fill(arr, nx, ny)
            r_mod = model.fill(pts, nx, ny)
            calls.append((('tri', 'quad')[shape - 3], r_lib, r_mod, pts, nx, ny))
            if r_lib != r_mod or lib.BevelGetError() != model.error or bytes(theirs) != bytes(mine):
                failures += 1
                diff = [i for i in range(len(mine)) if theirs[i] != mine[i]]
                print(f'scenario {n} (seed {seed}) call {c}: {calls[-1]} style {style} '
                      f'light {a}/{e} size {width}x{height}')
                print(f'  result lib {r_lib} model {r_mod}, error lib {lib.BevelGetError()} '
                      f'model {model.error}, {len(diff)} bytes differ, first at '
                      f'{[(i // 4 % width, i // 4 // width, i % 4, theirs[i], mine[i]) for i in diff[:4]]}')
                break
    return failures


def main():
    narrow = '--narrow' in sys.argv
    args = [a for a in sys.argv[1:] if a != '--narrow']
    first = 0
    if '--from' in args:  # rerun from one scenario on, e.g. a failing one
        i = args.index('--from')
        first = int(args[i + 1])
        del args[i:i + 2]
    lib = load(args[0])
    scenarios = int(args[1]) if len(args) > 1 else 300
    seed = int(args[2]) if len(args) > 2 else 1
    failures = run(lib, scenarios, seed, narrow, first)
    print(f'{scenarios - failures} passed, {failures} failed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
