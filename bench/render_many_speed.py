"""How much faster render_many is than rendering one job after the other.

    PYTHONPATH=build/default/python /usr/bin/python3 bench/render_many_speed.py

1000 small labels (eight characters at 48 pixels per em, styles in turn),
first one after the other in this process, then with render_many on every
core (a new pool for each run, its start included).  The baseline and the
pool run in turns, each several times; the figures are the fastest of each.
The load average before and after says how quiet the machine was; the
processor time each way (this process's, and the workers') shows what the
pool adds to the work whatever the load, and the time to the first picture
what starting the workers costs.
"""
import argparse
import os
import resource
import time

import bevel


def labels(count):
    return [{"text": f"Label{i:03d}", "size": 48, "style": i % 15} for i in range(count)]


def cpu(who):
    usage = resource.getrusage(who)
    return usage.ru_utime + usage.ru_stime


def timed(work):
    """Wall time, this process's processor time, that of the children that
    ended meanwhile (the pool's workers, joined when it shuts down), and the
    time until the first picture came."""
    start = time.perf_counter(), cpu(resource.RUSAGE_SELF), cpu(resource.RUSAGE_CHILDREN)
    first = None
    kept = []  # both ways keep every picture until the end
    for picture in work():
        if first is None:
            first = time.perf_counter() - start[0]
        kept.append(picture)
    end = time.perf_counter(), cpu(resource.RUSAGE_SELF), cpu(resource.RUSAGE_CHILDREN)
    return (*(b - a for a, b in zip(start, end)), first)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--jobs", type=int, default=1000)
    parser.add_argument("--processes", type=int, default=os.cpu_count())
    parser.add_argument("--repetitions", type=int, default=5)
    args = parser.parse_args()
    jobs = labels(args.jobs)
    print(f"{len(jobs)} labels, {args.processes} processes, {os.cpu_count()} cores, "
          f"load average {os.getloadavg()[0]:.1f}")
    serial, pooled = [], []
    for _ in range(args.repetitions):
        serial.append(timed(lambda: (bevel.render(job) for job in jobs)))
        pooled.append(timed(lambda: bevel.render_many(jobs, args.processes)))
    best_serial, best_pooled = min(serial), min(pooled)
    print(f"one after the other: {best_serial[0] * 1000:.0f} ms "
          f"({best_serial[0] / len(jobs) * 1e6:.0f} us a label), "
          f"processor {best_serial[1] * 1000:.0f} ms")
    print(f"render_many:         {best_pooled[0] * 1000:.0f} ms, processor "
          f"{best_pooled[1] * 1000:.0f} ms here and {best_pooled[2] * 1000:.0f} ms in the workers, "
          f"first picture after {best_pooled[3] * 1000:.0f} ms")
    print(f"speed-up:            {best_serial[0] / best_pooled[0]:.1f} x")
    print(f"load average after:  {os.getloadavg()[0]:.1f}")


if __name__ == "__main__":
    main()
