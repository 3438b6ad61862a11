#!/usr/bin/python3
"""Geometric error of bevel-render's plane band on the demo star.

Renders `--demo star` on a 400 x 400 canvas with band 20 and compares the
position map with an exact miter chisel computed here from the star's own
corners: every side's plane holds between the bisectors of its two corners,
and a pixel takes the lowest plane that holds there (the distance to the
nearest side line within its corner bisectors).  Prints the mean and the
largest difference in pixels over the band, and the share of the error near
the concave corners.

    bench/star_chisel_error.py build/default/cli/bevel-render [bevel-render options]

Needs numpy and Pillow (Debian's python3-numpy and python3-pil).
"""

import math
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

CANVAS = 400
BAND = 20.0


def star_points():
    # The demo star: ten corners around (160, 160), radii 155 and 64.
    pts = []
    for i in range(10):
        r = 155.0 if i % 2 == 0 else 64.0
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((160.0 + r * math.cos(a), 160.0 + r * math.sin(a)))
    # Centred on the canvas the way bevel-render centres a shape: a whole
    # pixel move of round((canvas - extent) / 2 - min).
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    dx = round((CANVAS - (max(xs) - min(xs))) / 2 - min(xs))
    dy = round((CANVAS - (max(ys) - min(ys))) / 2 - min(ys))
    return np.array([(x + dx, y + dy) for x, y in pts])


def inside(pts, px, py):
    # Even-odd crossings of a ray to the right, half-open in y.
    result = np.zeros(px.shape, dtype=bool)
    n = len(pts)
    for i in range(n):
        ax, ay = pts[i]
        bx, by = pts[(i + 1) % n]
        crosses = (ay <= py) != (by <= py)
        with np.errstate(divide="ignore", invalid="ignore"):
            x = ax + (py - ay) * (bx - ax) / (by - ay)
        result ^= crosses & (px < x)
    return result


def miter_chisel(pts, px, py):
    """Distance to the nearest side line, each side's plane limited to the
    wedge between the bisectors at its two ends."""
    n = len(pts)
    # Orientation: the demo star runs clockwise on screen (filled on the
    # left of (-dy, dx) when the signed area is positive).
    area = 0.5 * sum(pts[i][0] * pts[(i + 1) % n][1] - pts[(i + 1) % n][0] * pts[i][1]
                     for i in range(n))
    sign = 1.0 if area > 0 else -1.0
    u = []
    for i in range(n):
        d = pts[(i + 1) % n] - pts[i]
        u.append(d / np.hypot(*d))
    normal = [sign * np.array([-v[1], v[0]]) for v in u]  # inward
    best = np.full(px.shape, np.inf)
    for i in range(n):
        a = pts[i]
        b = pts[(i + 1) % n]
        m = normal[i]
        d = (px - a[0]) * m[0] + (py - a[1]) * m[1]
        ok = d >= 0
        # The bisector at each end: the side's plane holds where it lies no
        # farther than the neighbour's plane... on this side's half of the
        # corner, that is on the side of the bisector that contains the side.
        for v, other, along in ((a, normal[(i - 1) % n], u[i]), (b, normal[(i + 1) % n], -u[i])):
            diff = m - other
            if np.hypot(*diff) < 1e-12:
                continue
            f = (px - v[0]) * diff[0] + (py - v[1]) * diff[1]
            ref = along[0] * diff[0] + along[1] * diff[1]
            ok &= f * ref >= 0
        best = np.where(ok, np.minimum(best, d), best)
    return best


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    exe = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        cmd = [exe, "--demo", "star", "--canvas", f"{CANVAS}x{CANVAS}", "--band", str(BAND),
               "--style", "plane", "--maps", tmp, "-o", tmp + "/star.png"] + sys.argv[2:]
        subprocess.run(cmd, check=True)
        pos = np.array(Image.open(tmp + "/position.png"), dtype=np.int64)

    pts = star_points()
    py, px = np.mgrid[0:CANVAS, 0:CANVAS].astype(float) + 0.5
    filled = inside(pts, px, py)
    exact = miter_chisel(pts, px, py)
    band = filled & (exact < BAND)
    got = np.where(pos == 65535, 1023, pos).astype(float)
    want = np.minimum(1023.0, np.floor(1024.0 * exact / BAND))
    err = np.abs(got - want) * BAND / 1024.0  # in pixels
    e = err[band]

    # Near a concave corner: within the band of an inner corner.
    near = np.zeros(px.shape, dtype=bool)
    for i in range(1, 10, 2):
        near |= np.hypot(px - pts[i][0], py - pts[i][1]) < 1.5 * BAND
    share = err[band & near].sum() / max(e.sum(), 1e-300)

    print(f"band pixels {e.size}, mean error {e.mean():.4f} px, largest {e.max():.3f} px, "
          f"share at the concave corners {100 * share:.1f}%")


if __name__ == "__main__":
    main()
