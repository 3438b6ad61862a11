"""Rendering bevel jobs on a Dask cluster.

Every worker process has its own copy of the library, so the jobs spread over
the cluster's worker processes; with one thread a worker (the library has one
global context a process, and bevel serialises calls within a process) none
of them waits for a lock.  The jobs are the dictionaries bevel.render takes,
the lines of a ``bevel-render --batch`` file.  The package must be
importable on every worker (``cmake --install``, or
``pip install --no-build-isolation .``, on each machine).

    python3 dask_render.py jobs.jsonl          # a LocalCluster on this machine
    python3 dask_render.py jobs.jsonl tcp://scheduler:8786
"""
import json
import sys

import bevel
from dask.distributed import Client, LocalCluster, as_completed


def render_on_cluster(client, jobs):
    """The pictures of the jobs, in their order."""
    futures = client.map(bevel.render, list(jobs), pure=False)
    return client.gather(futures)


def render_as_completed(client, jobs):
    """(index, picture) pairs as the workers finish them, for long lists."""
    futures = client.map(bevel.render, list(jobs), pure=False)
    index = {future.key: i for i, future in enumerate(futures)}
    for future, picture in as_completed(futures, with_results=True):
        yield index[future.key], picture


def main(argv):
    with open(argv[1]) as f:
        jobs = [json.loads(line) for line in f if line.strip()]
    if len(argv) > 2:
        client = Client(argv[2])
    else:
        client = Client(LocalCluster(n_workers=4, threads_per_worker=1, processes=True))
    with client:
        for i, picture in render_as_completed(client, jobs):
            print(f"job {i + 1}: {picture.shape[1]} x {picture.shape[0]}"
                  + (f" -> {jobs[i]['output']}" if "output" in jobs[i] else ""))


if __name__ == "__main__":
    main(sys.argv)
