"""render_many on worker processes: the serial results, in order, with the
jobs read as the work goes on."""
import contextlib
import faulthandler
import itertools
import multiprocessing
import os
import signal
import threading
from concurrent.futures.process import BrokenProcessPool

import numpy as np
import pytest

import bevel
from conftest import read_png

JOBS = [{"text": f"Job {i:02d}", "size": 24 + i, "style": i % 15, "azimuth": 24 * i}
        for i in range(20)]
JOBS += [{"demo": demo, "band": 8 + i, "sunken": i % 2 == 1}
         for i, demo in enumerate(["star", "ring", "rounded-rect", "star"])]


def assert_same(results, expected):
    assert len(results) == len(expected)
    for got, want in zip(results, expected):
        assert got.dtype == want.dtype and got.flags.writeable
        np.testing.assert_array_equal(got, want)


@contextlib.contextmanager
def at_most(seconds):
    """Fails the test instead of letting a hang run into CTest's timeout."""
    def hung(signum, frame):
        # Not an OSError (TimeoutError is one), which a wait for a process
        # would take for "not started yet" and swallow.
        pytest.fail(f"still waiting after {seconds} s")
    previous = signal.signal(signal.SIGALRM, hung)
    signal.alarm(seconds)
    try:
        yield
    finally:
        signal.alarm(0)
        signal.signal(signal.SIGALRM, previous)


def test_four_processes_equal_serial():
    assert bevel._batch._worker_context().get_start_method() == "fork"
    serial = [bevel.render(job) for job in JOBS]
    assert_same(list(bevel.render_many(JOBS, processes=4)), serial)
    assert_same(list(bevel.render_many(JOBS, processes=4, chunksize=5)), serial)


def test_workers_from_the_fork_server_while_threads_run():
    # Another thread alive: the workers must not be forks of this process.
    stop = threading.Event()
    thread = threading.Thread(target=stop.wait)
    thread.start()
    try:
        assert bevel._batch._worker_context().get_start_method() == "forkserver"
        assert_same(list(bevel.render_many(JOBS[:6], processes=4)),
                    [bevel.render(job) for job in JOBS[:6]])
    finally:
        stop.set()
        thread.join()


def test_reads_the_jobs_as_it_goes():
    taken = []

    def endless():
        for i in itertools.count():
            taken.append(i)
            yield {"text": str(i), "size": 20}

    results = bevel.render_many(endless(), processes=2, chunksize=1)
    first = list(itertools.islice(results, 3))
    results.close()
    np.testing.assert_array_equal(first[2], bevel.render(text="2", size=20))
    assert len(taken) <= 3 + 2 * 2 + 1, "read far ahead of the workers"


def test_stopping_early_does_not_wait_on_unread_pictures():
    # Pictures far larger than a connection's buffer, left unread: every
    # worker must notice that nobody reads them, the last started too.
    big = [{"text": "Bevel", "size": 400} for _ in range(12)]
    with at_most(60):
        results = bevel.render_many(big, processes=3, chunksize=2)
        next(results)
        results.close()


def test_starts_no_more_workers_than_there_are_chunks():
    results = bevel.render_many(JOBS[:2], processes=8)
    next(results)
    assert len(multiprocessing.active_children()) <= 2
    results.close()


def test_a_worker_that_dies_breaks_the_pool(monkeypatch):
    render = bevel.render

    def dies_on_moon(job):  # the forked workers inherit it
        if job.get("text") == "moon":
            os._exit(3)
        return render(job)

    monkeypatch.setattr(bevel, "render", dies_on_moon)
    jobs = JOBS[:3] + [{"text": "moon"}] + JOBS[3:6]
    with at_most(60), pytest.raises(BrokenProcessPool):
        list(bevel.render_many(jobs, processes=2, chunksize=1))


def test_a_crashing_job_is_named_and_returned_in_its_place(monkeypatch):
    render = bevel.render

    def crashes_on_moon(job):  # the forked workers inherit it
        if job.get("text") == "moon":
            faulthandler.disable()  # pytest's, which would print the worker's stack
            os.kill(os.getpid(), signal.SIGSEGV)
        return render(job)

    monkeypatch.setattr(bevel, "render", crashes_on_moon)
    jobs = JOBS[:3] + [{"text": "moon", "output": "moon.png"}] + JOBS[3:8]
    serial = [render(job) for job in JOBS[:8]]
    for chunksize in (1, 3, None):
        with at_most(60):
            results = list(bevel.render_many(jobs, processes=2, chunksize=chunksize,
                                              return_exceptions=True))
        crash = results.pop(3)
        assert isinstance(crash, BrokenProcessPool)
        assert str(crash) == ("job 3 (output 'moon.png') ended its worker process of "
                              "render_many abruptly (signal SIGSEGV)")
        assert_same(results, serial)
    with at_most(60), pytest.raises(BrokenProcessPool, match="job 3"):
        list(bevel.render_many(jobs, processes=2, chunksize=1))


@pytest.mark.parametrize("job", [5, "demo=star", None, ["demo", "star"]])
def test_a_job_that_is_not_a_dictionary_fails_in_its_place(job):
    results = list(bevel.render_many([JOBS[0], job, JOBS[1]], processes=2,
                                     return_exceptions=True))
    assert isinstance(results[1], ValueError)
    assert str(results[1]).startswith("a job must be a dictionary of settings, not ")
    assert_same([results[0], results[2]], [bevel.render(JOBS[0]), bevel.render(JOBS[1])])
    with pytest.raises(ValueError, match="a job must be a dictionary"):
        list(bevel.render_many([job], processes=1))


def test_a_failing_job_raises_in_its_place_or_is_returned():
    jobs = [JOBS[0], {"demo": "moon"}, JOBS[1], {"text": "A", "font": "/no/such.ttf"}, JOBS[2]]
    results = bevel.render_many(jobs, processes=2, chunksize=1)
    np.testing.assert_array_equal(next(results), bevel.render(JOBS[0]))
    with pytest.raises(ValueError, match='setting "demo" must be'):
        next(results)
    returned = list(bevel.render_many(jobs, processes=2, return_exceptions=True))
    assert isinstance(returned[1], ValueError)
    assert isinstance(returned[3], bevel.Error) and "cannot load font" in str(returned[3])
    for i in (0, 2, 4):
        np.testing.assert_array_equal(returned[i], bevel.render(jobs[i]))


def test_jobs_with_outputs_write_their_files(tmp_path):
    jobs = [dict(job, output=tmp_path / f"{i}.png") for i, job in enumerate(JOBS[:4])]
    pictures = list(bevel.render_many(jobs, processes=4))
    for i, picture in enumerate(pictures):
        np.testing.assert_array_equal(read_png(tmp_path / f"{i}.png"), picture)


@pytest.mark.parametrize("options", [{"processes": 0}, {"chunksize": 0}])
def test_bad_pool_options(options):
    with pytest.raises(ValueError):
        list(bevel.render_many(JOBS[:1], **options))
