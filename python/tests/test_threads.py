"""Python threads may call bevel at once: one lock serialises the library,
the results are those of one call after the other, and the GIL is free
while a picture renders."""
import threading
import time

import numpy as np

import bevel

JOBS = [{"text": word, "size": 36, "style": style, "azimuth": 30 * style}
        for style, word in enumerate(["Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta"])]
JOBS += [{"demo": demo, "band": 10 + i, "style": 14 - i}
         for i, demo in enumerate(["star", "ring", "rounded-rect"])]

ONE = 65536


def run_threads(work, count):
    barrier = threading.Barrier(count)
    results = [None] * count
    errors = []

    def body(i):
        barrier.wait()
        try:
            results[i] = work(i)
        except Exception as e:  # reported below, not lost in the thread
            errors.append(e)
    threads = [threading.Thread(target=body, args=(i,)) for i in range(count)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert not errors, errors
    return results


def test_two_threads_render_what_one_renders_serially():
    serial = [bevel.render(job) for job in JOBS]
    # Each thread renders every job, starting at another one, three times.
    for _ in range(3):
        results = run_threads(lambda i: [bevel.render(job) for job in JOBS[i:] + JOBS[:i]], 2)
        for i, pictures in enumerate(results):
            for picture, expected in zip(pictures, serial[i:] + serial[:i]):
                np.testing.assert_array_equal(picture, expected)


def fan(pixels, style):
    target = bevel.Target(pixels)
    target.set_up(style, 60, 35)
    for k in range(40):
        x = (k % 8) * 8 * ONE
        target.fill_quad([x, 2 * ONE, x + 7 * ONE, 2 * ONE, x + 5 * ONE, 40 * ONE, x, 40 * ONE],
                         0.0, -1.0)
        target.fill_triangle([x + ONE, 60 * ONE, x + 7 * ONE, 44 * ONE, x, 44 * ONE], 0.6, 0.8)
        bevel.render(demo="star", band=6)  # rebinds the library in between
    return pixels


def test_targets_in_threads_equal_serial_targets():
    serial = [fan(np.full((64, 64), 0xFFFF, np.uint32), style) for style in (1, 8)]
    results = run_threads(lambda i: fan(np.full((64, 64), 0xFFFF, np.uint32), (1, 8)[i]), 2)
    for got, expected in zip(results, serial):
        np.testing.assert_array_equal(got, expected)


def test_the_gil_is_released_while_a_picture_renders():
    big = {"text": "Wide", "size": 1400, "band": 90, "style": "arc", "samples": 1}
    start = time.perf_counter()
    bevel.render(big)
    alone = time.perf_counter() - start
    done = threading.Event()
    ticks = []
    thread = threading.Thread(target=lambda: (bevel.render(big), done.set()))
    thread.start()
    while not done.is_set():
        ticks.append(time.perf_counter())
        time.sleep(0.001)
    thread.join()
    # With the GIL held for the whole render, this thread would stall once
    # for about the render's time.
    longest = max(np.diff(ticks)) if len(ticks) > 1 else alone
    assert longest < alone / 2, (longest, alone)
