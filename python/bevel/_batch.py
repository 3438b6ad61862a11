"""Many pictures on a pool of worker processes.

Each worker has a connection of its own: the caller's process hands it a few
jobs at a time and reads its pictures back as raw bytes straight into the
arrays it yields, so a picture is neither pickled nor copied on the way.
"""

import collections
import gc
import itertools
import multiprocessing
import os
import pickle
import selectors
import struct
import signal
import threading
from collections.abc import Mapping
from concurrent.futures.process import BrokenProcessPool

import numpy as np


def _send_picture(connection, picture):
    """The header as Connection.recv reads it (a length, then the pickle)
    and the picture's bytes after it, in one write where the connection
    takes it all, so that the reader seldom waits between the two."""
    header = pickle.dumps((picture.shape, picture.dtype.str))
    views = [memoryview(struct.pack("!i", len(header)) + header), memoryview(picture).cast("B")]
    while views:
        sent = os.writev(connection.fileno(), views)
        while views and sent >= len(views[0]):
            sent -= len(views.pop(0))
        if views:
            views[0] = views[0][sent:]


def _read_into(fd, array):
    view = memoryview(array).cast("B")
    while view:
        got = os.readv(fd, [view])
        if got == 0:
            raise EOFError
        view = view[got:]


def _sendable(error):
    """The error itself when it can travel to the caller's process, else
    one that says what it was."""
    try:
        pickle.dumps(error)
        return error
    except Exception:
        from . import Error
        return Error(f"{type(error).__name__}: {error}")


class _Refused:
    """A job the caller's process could not take as settings: the worker
    raises its error in the job's place."""

    __slots__ = ("error",)

    def __init__(self, error):
        self.error = error


def _settings_of(job):
    if not isinstance(job, Mapping):
        return _Refused(ValueError(
            f"a job must be a dictionary of settings, not {type(job).__name__}"))
    try:
        return dict(job)
    except Exception as e:
        return _Refused(_sendable(e))


def _serve(connection, return_exceptions, strangers):
    """A worker's loop: renders the jobs handed to it and sends each result
    as it is done, a header (the array's shape and type, or the error) and
    then the picture's bytes."""
    from . import _bevel, render
    # A pool already keeps every processor busy with whole pictures.
    _bevel._limit_host_threads(1)
    # A fork also holds the caller's ends of its own connection and of the
    # workers' started before it; kept open, they would hide from those
    # workers that the caller has stopped reading.
    for stranger in strangers:
        stranger.close()
    try:
        while (jobs := connection.recv()) is not None:
            for job in jobs:
                try:
                    if isinstance(job, _Refused):
                        raise job.error
                    picture = render(job)
                except Exception as e:
                    connection.send(_sendable(e))
                    if not return_exceptions:
                        break  # the caller drops this chunk's other jobs
                    continue
                _send_picture(connection, picture)
    except (EOFError, BrokenPipeError, ConnectionResetError):
        pass  # the caller stopped early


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


def _job_name(index, job):
    output = job.get("output") if isinstance(job, dict) else None
    return f"job {index}" + (f" (output {os.fspath(output)!r})" if output is not None else "")


def _crashed(index, job, exitcode):
    if exitcode is not None and exitcode < 0:
        try:
            how = f"signal {signal.Signals(-exitcode).name}"
        except ValueError:
            how = f"signal {-exitcode}"
    else:
        how = f"exit status {exitcode}"
    return BrokenProcessPool(
        f"{_job_name(index, job)} ended its worker process of render_many abruptly ({how})")


class _Chunk:
    """Jobs handed to one worker at once, and their results so far."""

    __slots__ = ("first", "jobs", "received", "complete", "results")

    def __init__(self, first, jobs):
        self.first = first  # the index of its first job among all
        self.jobs = jobs
        self.received = 0
        self.complete = False  # every result received, or an error that ends it
        self.results = collections.deque()  # received, not yet taken

    @property
    def size(self):
        return len(self.jobs)


class _Worker:
    __slots__ = ("process", "connection", "chunks", "stopping")

    def __init__(self, process, connection):
        self.process = process
        self.connection = connection
        self.chunks = collections.deque()  # handed out, results still to come
        self.stopping = False  # told that no more jobs come

    def tell_to_stop(self):
        self.stopping = True
        try:
            self.connection.send(None)
        except OSError:
            pass  # ended already: its chunks, if any, report it


class _Pool:
    """Worker processes, started as the first jobs go out, and the chunks in
    the order of the jobs."""

    def __init__(self, processes, return_exceptions):
        self.processes = processes
        self.return_exceptions = return_exceptions
        self.context = _worker_context()
        self.workers = []
        self.order = collections.deque()  # chunks, oldest first
        self.owing = selectors.DefaultSelector()  # the workers with chunks to do
        self.stopped = False
        self.handed = 0  # jobs handed out so far

    def start_worker(self):
        ours, theirs = multiprocessing.Pipe()
        strangers = ()
        if self.context.get_start_method() == "fork":
            strangers = (ours, *(w.connection for w in self.workers))
        process = self.context.Process(target=_serve, daemon=True,
                                       args=(theirs, self.return_exceptions, strangers))
        # Objects that exist now are left out of the workers' garbage
        # collections, which would otherwise write to (and so copy) every
        # page of this process that holds them.
        gc.freeze()
        try:
            process.start()
        finally:
            gc.unfreeze()
        theirs.close()
        worker = _Worker(process, ours)
        self.workers.append(worker)
        return worker

    def idlest_worker(self):
        """The worker with the fewest chunks to do, a new one while there
        are fewer than asked and each has one at least.  A worker told to
        stop takes no more."""
        open_ = [w for w in self.workers if not w.stopping]
        worker = min(open_, key=lambda w: len(w.chunks), default=None)
        if worker is None or (worker.chunks and len(self.workers) < self.processes):
            worker = self.start_worker()
        return worker

    def hand_out(self, jobs):
        chunk = _Chunk(self.handed, jobs)
        self.handed += len(jobs)
        self.give(chunk, jobs)
        self.order.append(chunk)

    def give(self, chunk, jobs):
        """Sends jobs of a chunk to a worker, another one if that one has
        ended."""
        while True:
            worker = self.idlest_worker()
            try:
                worker.connection.send(jobs)
                break
            except OSError:
                self.worker_ended(worker)
        if not worker.chunks:
            self.owing.register(worker.connection, selectors.EVENT_READ, worker)
        worker.chunks.append(chunk)
        if self.stopped:
            worker.tell_to_stop()  # a worker started after the others were told

    def worker_ended(self, worker):
        """A worker ended abruptly: the job it was rendering gets the error
        in its place, and the jobs it had still to do go to a new worker."""
        if worker.chunks:
            self.owing.unregister(worker.connection)
        worker.connection.close()
        worker.process.join(5)
        self.workers.remove(worker)
        undone = list(worker.chunks)
        worker.chunks.clear()
        if not undone:
            return
        head = undone[0]
        index = head.first + head.received
        head.results.append(_crashed(index, head.jobs[head.received], worker.process.exitcode))
        head.received += 1
        if not self.return_exceptions:
            head.complete = True  # the caller raises it; nothing after it is wanted
            return
        for chunk in undone:
            if chunk.received == chunk.size:
                chunk.complete = True
            else:
                self.give(chunk, chunk.jobs[chunk.received:])

    def stop(self):
        """No more jobs: each worker ends once its chunks are done."""
        self.stopped = True
        for worker in self.workers:
            if not worker.stopping:
                worker.tell_to_stop()

    def receive(self):
        """Waits for the next result of any worker and files it with its
        chunk."""
        for key, _ in self.owing.select():
            worker = key.data
            chunk = worker.chunks[0]
            try:
                result = self.read_result(worker.connection)
            except (EOFError, OSError):
                self.worker_ended(worker)
                continue
            chunk.results.append(result)
            chunk.received += 1
            failed = isinstance(result, BaseException) and not self.return_exceptions
            chunk.complete = failed or chunk.received == chunk.size
            if chunk.complete:
                worker.chunks.popleft()
                if not worker.chunks:
                    self.owing.unregister(worker.connection)

    @staticmethod
    def read_result(connection):
        header = connection.recv()
        if isinstance(header, BaseException):
            return header
        shape, dtype = header
        picture = np.empty(shape, dtype)
        _read_into(connection.fileno(), picture)
        return picture

    def next_result(self):
        """The oldest chunk's next result, waiting for it as needed; the
        chunk leaves the order with its last result."""
        head = self.order[0]
        while not head.results:
            self.receive()
        result = head.results.popleft()
        if not head.results and head.complete:
            self.order.popleft()
        return result

    def close(self):
        # Closing our ends tells a worker still busy (the caller stopped
        # early) that nobody reads its results any more: it ends at its
        # next send.
        self.owing.close()
        for worker in self.workers:
            worker.connection.close()
        for worker in self.workers:
            worker.process.join()


def _chunk_sizes(jobs, processes, chunksize):
    """The sizes of the chunks to hand out, one after the other: the given
    size, or for a list a share of what is left that shrinks toward the end
    so that the workers finish together (4 for an iterator of unknown
    length)."""
    if chunksize is not None:
        return itertools.repeat(chunksize)
    try:
        count = len(jobs)
    except TypeError:
        return itertools.repeat(4)

    def shrinking():
        left = count
        while True:
            size = max(1, min(16, left // (3 * processes)))
            left -= size
            yield size

    return shrinking()


def render_many(jobs, processes=None, *, chunksize=None, return_exceptions=False):
    """Renders settings dictionaries on a pool of worker processes.

    ``jobs`` is any iterable of dictionaries that bevel.render takes (the
    lines of a ``bevel-render --batch`` file, parsed, are such dictionaries:
    a job with "output" or "maps" also writes its files).  It is read as the
    work goes on, a few jobs ahead of the workers, and the pictures are
    yielded in the order of the jobs as they are done, so a long or endless
    stream never piles up in memory.

    processes: the number of worker processes, by default one per core (no
    more are started than there are chunks of jobs).  The library has one
    global context per process, so processes, not threads, are what render
    in parallel.  chunksize: jobs handed to a worker at once (by default up
    to 16, fewer toward the end of a list, 4 for an iterator of unknown
    length).

    A job that fails raises its error (ValueError or bevel.Error) from the
    iterator, and the jobs after it are dropped; with return_exceptions=True
    the error is yielded in the job's place instead and the rest go on.  A
    job that is not a dictionary fails so too.  A job whose worker process
    ends abruptly (a crash, a signal) fails with BrokenProcessPool naming
    the job; the other jobs of that worker go on in a new one.

    The workers are forks of this process when it runs no other thread, and
    otherwise come from multiprocessing's fork server, which imports the
    calling script again: guard its top level with
    ``if __name__ == "__main__":``, as multiprocessing asks.
    """
    if processes is None:
        from . import _bevel

        processes = _bevel._available_processors()
    if processes < 1:
        raise ValueError("processes must be at least 1")
    if chunksize is not None and chunksize < 1:
        raise ValueError("chunksize must be at least 1")
    sizes = _chunk_sizes(jobs, processes, chunksize)
    jobs = iter(jobs)
    pool = _Pool(processes, return_exceptions)
    try:
        def hand_out_next():
            chunk = [_settings_of(job) for job in itertools.islice(jobs, next(sizes))]
            if chunk:
                pool.hand_out(chunk)
            elif not pool.stopped:
                pool.stop()

        # Two chunks a worker in flight keep every worker busy while the
        # results of the oldest are read back.
        while len(pool.order) < 2 * processes and not pool.stopped:
            hand_out_next()
        while pool.order:
            result = pool.next_result()
            if isinstance(result, BaseException) and not return_exceptions:
                raise result
            yield result
            while len(pool.order) < 2 * processes and not pool.stopped:
                hand_out_next()
    finally:
        pool.close()
