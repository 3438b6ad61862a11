"""The Dask recipe (python/examples/dask_render.py) on a LocalCluster of
several worker processes gives the serial results."""
import sys

import numpy as np
import pytest

import bevel
from conftest import SOURCE_DIR

distributed = pytest.importorskip("distributed")
sys.path.insert(0, str(SOURCE_DIR / "python" / "examples"))
import dask_render  # noqa: E402

# Debian's tornado is newer than its distributed expects.
pytestmark = pytest.mark.filterwarnings("ignore:make_current is deprecated:DeprecationWarning")

JOBS = [{"text": f"Dask {i}", "size": 30, "style": i % 15} for i in range(12)]
JOBS.append({"demo": "star", "band": 12, "sunken": True})


@pytest.fixture(scope="module")
def client():
    with distributed.LocalCluster(n_workers=3, threads_per_worker=1, processes=True,
                                  dashboard_address=None, silence_logs=40) as cluster:
        with distributed.Client(cluster, timeout="60s") as client:
            yield client


def test_recipe_gives_the_serial_results_in_order(client):
    serial = [bevel.render(job) for job in JOBS]
    pictures = dask_render.render_on_cluster(client, JOBS)
    assert len(pictures) == len(serial)
    for got, want in zip(pictures, serial):
        np.testing.assert_array_equal(got, want)
    # Three workers, each a process of its own with its own library.
    pids = client.run(lambda: __import__("os").getpid())
    assert len(set(pids.values())) == 3


def test_recipe_as_completed(client):
    got = dict(dask_render.render_as_completed(client, JOBS))
    assert sorted(got) == list(range(len(JOBS)))
    for i, picture in got.items():
        np.testing.assert_array_equal(picture, bevel.render(JOBS[i]))


def test_errors_come_back_as_the_hosts(client):
    future = client.submit(bevel.render, {"demo": "moon"}, pure=False)
    with pytest.raises(ValueError, match='setting "demo" must be'):
        future.result(timeout=60)
