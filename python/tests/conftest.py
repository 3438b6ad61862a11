"""Shared fixtures of the package's tests, which CTest runs one file a test.

BEVEL_RENDER names the bevel-render program to compare with, and
BEVEL_SOURCE_DIR the source tree; CTest sets both.
"""
import os
import pathlib
import subprocess

import numpy as np
import pytest

SOURCE_DIR = pathlib.Path(os.environ.get("BEVEL_SOURCE_DIR",
                                         pathlib.Path(__file__).resolve().parents[2]))


@pytest.fixture
def bevel_render():
    """Runs bevel-render with arguments; returns the completed process."""
    program = os.environ.get("BEVEL_RENDER")
    if not program:
        pytest.skip("BEVEL_RENDER does not name bevel-render")

    def run(*args, check=True):
        return subprocess.run([program, *map(str, args)], capture_output=True, text=True,
                              check=check)
    return run


def read_png(path):
    """The pixels of a PNG file as Pillow reads it, independently of us."""
    from PIL import Image
    with Image.open(path) as image:
        return np.array(image)


def pytest_sessionfinish(session, exitstatus):
    # Every test skipped (a module such as dask missing) shows in CTest as
    # skipped (SKIP_RETURN_CODE 77) rather than passed.  A module skipped
    # whole ends with pytest's "no tests collected" (5); one without any
    # test, and nothing skipped, keeps that status and fails.
    reporter = session.config.pluginmanager.get_plugin("terminalreporter")
    if exitstatus in (0, 5) and reporter is not None:
        stats = reporter.stats
        if stats.get("skipped") and not stats.get("passed") and not stats.get("failed"):
            session.exitstatus = 77
