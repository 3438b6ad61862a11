"""Many pictures on a pool of worker processes."""

import collections
import itertools
import multiprocessing
import os
import threading
from concurrent.futures import ProcessPoolExecutor


def _one_thread_a_worker():
    from . import _bevel  # in the worker
    _bevel._limit_host_threads(1)


def _render_chunk(jobs, return_exceptions):
    from . import render  # in the worker
    results = []
    for job in jobs:
        try:
            results.append(render(job))
        except Exception as e:
            if not return_exceptions:
                raise
            results.append(e)
    return results


def _worker_context():
    # A process with one thread forks cleanly, and forked workers start at
    # once.  With other threads about, a fork could copy a lock that one of
    # them holds; then the workers come from a clean server process instead,
    # which imports bevel once.
    if threading.active_count() == 1 and "fork" in multiprocessing.get_all_start_methods():
        return multiprocessing.get_context("fork")
    context = multiprocessing.get_context("forkserver")
    context.set_forkserver_preload(["bevel"])
    return context


def _chunk_size(jobs, processes):
    # Enough chunks for every worker to take several, so that the last ones
    # finish together; larger chunks for many small jobs save hand-overs.
    try:
        count = len(jobs)
    except TypeError:
        return 4
    return max(1, min(16, count // (8 * processes)))


def render_many(jobs, processes=None, *, chunksize=None, return_exceptions=False):
    """Renders settings dictionaries on a pool of worker processes.

    ``jobs`` is any iterable of dictionaries that bevel.render takes (the
    lines of a ``bevel-render --batch`` file, parsed, are such dictionaries:
    a job with "output" or "maps" also writes its files).  It is read as the
    work goes on, a few jobs ahead of the workers, and the pictures are
    yielded in the order of the jobs as they are done, so a long or endless
    stream never piles up in memory.

    processes: the number of worker processes, by default one per core.  The
    library has one global context per process, so processes, not threads,
    are what render in parallel.  chunksize: jobs handed to a worker at once
    (by default up to 16, fewer for short lists, 4 for an iterator of
    unknown length).

    A job that fails raises its error (ValueError or bevel.Error) from the
    iterator, and the jobs after it are dropped; with return_exceptions=True
    the error is yielded in the job's place instead and the rest go on.

    The workers are forks of this process when it runs no other thread, and
    otherwise come from multiprocessing's fork server, which imports the
    calling script again: guard its top level with
    ``if __name__ == "__main__":``, as multiprocessing asks.
    """
    if processes is None:
        processes = os.cpu_count() or 1
    if processes < 1:
        raise ValueError("processes must be at least 1")
    if chunksize is None:
        chunksize = _chunk_size(jobs, processes)
    if chunksize < 1:
        raise ValueError("chunksize must be at least 1")
    jobs = iter(jobs)
    pool = ProcessPoolExecutor(processes, mp_context=_worker_context(),
                               initializer=_one_thread_a_worker)
    try:
        pending = collections.deque()

        def submit_next():
            chunk = [dict(job) for job in itertools.islice(jobs, chunksize)]
            if chunk:
                pending.append(pool.submit(_render_chunk, chunk, return_exceptions))
            return bool(chunk)

        # Two chunks a worker in flight keep every worker busy while the
        # results of the oldest are handed back.
        while len(pending) < 2 * processes and submit_next():
            pass
        while pending:
            results = pending.popleft().result()
            submit_next()
            yield from results
    finally:
        pool.shutdown(wait=True, cancel_futures=True)
