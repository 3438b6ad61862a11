"""Judges trig_check's differences with a high-precision reference.

    decide_rounding.py [--jobs N] [--list FILE] TRIG_CHECK [trig_check options...]

runs trig_check and decides, for every result that differs from the C
library's, with mpmath (300 bits) which of the two is the correctly rounded
double.  Counts the differences where the C library is not correctly rounded
(ours is the right one; --list writes them all to FILE, one per line with the
angle) and fails when ours is not correctly rounded anywhere it was checked,
or when trig_check fails.
"""
import argparse
import multiprocessing
import struct
import subprocess
import sys

import mpmath


def correctly_rounded(function, argument):
    """The double nearest to sin or cos of the double argument."""
    with mpmath.workprec(300):
        exact = (mpmath.sin if function == "sin" else mpmath.cos)(mpmath.mpf(argument))
    # Narrowing to 53 bits rounds to nearest, ties to even.
    with mpmath.workprec(53):
        return float(+exact)


def judge(line):
    """(ours is right, description) for one difference line."""
    fields = line.split()
    function, bits = fields[0], int(fields[1], 16)
    argument, ours, libm = (float.fromhex(v) for v in fields[2:5])
    right = correctly_rounded(function, argument)
    angle = struct.unpack("<f", struct.pack("<I", bits))[0]
    return ours == right, "%s(%r) at angle %r (0x%08X): ours %s, libm %s, correct %s" % (
        function, argument, angle, bits, ours.hex(), libm.hex(), right.hex())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--jobs", type=int, default=1)
    parser.add_argument("--list", help="write every difference where libm is wrong here")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()

    run = subprocess.run(args.command, capture_output=True, text=True)
    lines = run.stdout.splitlines()
    differences = [line for line in lines if line.split()[0] in ("sin", "cos")]
    for line in lines:
        if line.split()[0] not in ("sin", "cos"):
            print(line)
    with multiprocessing.Pool(args.jobs) as pool:
        verdicts = pool.map(judge, differences, chunksize=256)
    libm_wrong = [text for ours_right, text in verdicts if ours_right]
    ours_wrong = [text for ours_right, text in verdicts if not ours_right]
    if args.list:
        with open(args.list, "w") as listing:
            listing.writelines(text + "\n" for text in libm_wrong)
    for text in libm_wrong[:5]:
        print("libm not correctly rounded: " + text)
    for text in ours_wrong:
        print("OURS NOT CORRECTLY ROUNDED: " + text)
    print("%d differences: %d where libm is not correctly rounded, %d where ours is not" %
          (len(verdicts), len(libm_wrong), len(ours_wrong)))
    if run.returncode != 0:
        print(run.stderr, end="")
        print("trig_check failed with exit status %d" % run.returncode)
        return 1
    return 1 if ours_wrong else 0


if __name__ == "__main__":
    sys.exit(main())
