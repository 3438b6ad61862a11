#!/usr/bin/env python3
"""Peak memory and time of bevel-render at each of the host's limits.

Writes one input at each limit (the largest canvas, the most points, the
most facets, the largest shape file) into a temporary directory, renders it
under /usr/bin/time -v and prints a table for the README.

    python3 bench/host_limits.py build/default/cli/bevel-render [NAME-PART]
"""
import json
import math
import os
import subprocess
import sys
import tempfile


def square(side, inset):
    a, b = inset, side - inset
    return [[a, a], [b, a], [b, b], [a, b]]


def circle(points, cx, cy, r):
    return [[round(cx + r * math.cos(2 * math.pi * i / points), 4),
             round(cy + r * math.sin(2 * math.pi * i / points), 4)] for i in range(points)]


def comb(teeth, pitch, height, base):
    """Sharp teeth along the top: a fan of about 18 facets at each foot."""
    pts = []
    for i in range(teeth):
        pts.append([round(i * pitch, 4), base])
        pts.append([round((i + 0.5) * pitch, 4), base - height])
    pts += [[teeth * pitch, base], [teeth * pitch, base + 40], [0, base + 40]]
    return pts


def star(teeth, cx, cy, outer, inner):
    """Teeth around a circle: a fan at every foot."""
    pts = []
    for i in range(2 * teeth):
        r = outer if i % 2 == 0 else inner
        a = math.pi * i / teeth
        pts.append([round(cx + r * math.cos(a), 4), round(cy + r * math.sin(a), 4)])
    return pts


def padded_circle(points, cx, cy, r, digits):
    """A circle whose coordinates carry many decimals: a large file."""
    fmt = "%%.%df" % digits
    return "[" + ",".join("[%s,%s]" % (fmt % (cx + r * math.cos(2 * math.pi * i / points)),
                                        fmt % (cy + r * math.sin(2 * math.pi * i / points)))
                          for i in range(points)) + "]"


CASES = [
    ("largest canvas, 16384 x 16384", {"canvas": [16384, 16384], "contours": [square(16384, 100)]},
     ["--band", "40"]),
    ("largest canvas with --maps", {"canvas": [16384, 16384], "contours": [square(16384, 100)]},
     ["--band", "40", "--maps", "MAPS"]),
    ("wide band, 16000 on 16384 x 16384, one sample a pixel",
     {"canvas": [16384, 16384], "contours": [square(16384, 100)]},
     ["--band", "16000", "--samples", "1"]),
    ("most row crossings, 16.4 million on 16384 x 16384",
     {"canvas": [16384, 16384], "contours": [comb(1024, 8, 8000, 8100)]}, ["--band", "4"]),
    ("much facet work, 2000 fans of a 1000-pixel band on 16384 x 16384",
     {"canvas": [16384, 16384], "contours": [star(2000, 8192, 8192, 8000, 7980)]},
     ["--band", "1000"]),
    ("most points, 1048576 on 4096 x 4096",
     {"canvas": [4096, 4096], "contours": [circle(1 << 20, 2048, 2048, 2000)]}, ["--band", "8"]),
    ("most facets, 4094914 on 4096 x 4096 (round joins)",
     {"canvas": [4096, 4096], "contours": [comb(45000, 0.08, 2, 100)]},
     ["--band", "4", "--join", "round"]),
]


def run(renderer, directory, name, shape, args):
    path = os.path.join(directory, "shape.json")
    with open(path, "w") as f:
        if isinstance(shape, str):
            f.write(shape)
        else:
            json.dump(shape, f)
    size = os.path.getsize(path)
    args = [a.replace("MAPS", os.path.join(directory, "maps")) for a in args]
    out = os.path.join(directory, "out.png")
    result = subprocess.run(["/usr/bin/time", "-v", renderer, "--shape", path, "-o", out] + args,
                            capture_output=True, text=True)
    rss = wall = "?"
    for line in result.stderr.splitlines():
        if "Maximum resident set size" in line:
            rss = "%.0f MB" % (int(line.split()[-1]) / 1024)
        if "Elapsed (wall clock)" in line:
            wall = line.split()[-1]
    message = [l for l in result.stderr.splitlines() if l.startswith("bevel-render")]
    print("| %s | %.1f MB | %d | %s | %s | %s |" %
          (name, size / 1e6, result.returncode, rss, wall, message[0] if message else ""))
    sys.stdout.flush()


def main():
    renderer = sys.argv[1]
    only = sys.argv[2] if len(sys.argv) > 2 else ""  # part of a case's name
    cases = list(CASES)
    # Just under the 64 MiB file limit: 820 000 points with 34 decimals.
    cases.append(("largest shape file, 64 MiB", '{"canvas":[4096,4096],"contours":[' +
                  padded_circle(820000, 2048, 2048, 2000, 34) + "]}", ["--band", "8"]))
    print("| Input | File | Exit | Peak memory | Time | Message |")
    print("|---|---|---|---|---|---|")
    with tempfile.TemporaryDirectory() as directory:
        for name, shape, args in cases:
            if only in name:
                run(renderer, directory, name, shape, args)


if __name__ == "__main__":
    main()
