"""Shared fixtures of the Inkscape extension's tests, which CTest runs.

BEVEL_RENDER names bevel-render and BEVEL_INKSCAPE_EXTENSION the built
extension's folder; CTest sets both.  Inkscape's inkex comes from Inkscape's
own extensions folder.  Every test is skipped, saying why, where Inkscape or
its inkex is missing.
"""
import functools
import importlib.util
import os
import pathlib
import shutil
import subprocess
import sys

import numpy as np
import pytest

DOCUMENTS = pathlib.Path(__file__).resolve().parent / "documents"


@functools.lru_cache(maxsize=None)
def inkex_dir():
    """Inkscape's extensions folder, which holds inkex, or None."""
    inkscape = shutil.which("inkscape")
    if not inkscape:
        return None
    done = subprocess.run([inkscape, "--system-data-directory"], capture_output=True, text=True,
                          check=False)
    path = pathlib.Path(done.stdout.strip()) / "extensions"
    return path if (path / "inkex").is_dir() else None


def _missing():
    if not shutil.which("inkscape"):
        return "Inkscape is not installed (setup.sh --inkscape)"
    if inkex_dir() is None:
        return "Inkscape's extensions folder has no inkex"
    if importlib.util.find_spec("lxml") is None:
        return f"{sys.executable} has no lxml, which inkex needs"
    for name in ("BEVEL_RENDER", "BEVEL_INKSCAPE_EXTENSION"):
        if not os.environ.get(name):
            return f"{name} is not set (CTest sets it)"
    return None


@pytest.fixture(scope="session")
def extension():
    """The built extension's folder, with inkex importable in this process."""
    why = _missing()
    if why:
        pytest.skip(why)
    if str(inkex_dir()) not in sys.path:
        sys.path.insert(0, str(inkex_dir()))
    return pathlib.Path(os.environ["BEVEL_INKSCAPE_EXTENSION"])


@pytest.fixture(scope="session")
def bevel_render():
    return os.environ["BEVEL_RENDER"]


def extension_env(**changes):
    """The environment Inkscape gives its extensions: inkex on the path."""
    env = dict(os.environ)
    env["PYTHONPATH"] = os.pathsep.join(
        [str(inkex_dir())] + [p for p in [env.get("PYTHONPATH")] if p])
    for name, value in changes.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env


@pytest.fixture
def run_extension(extension):
    """Runs the extension as Inkscape does: its script with the selection's
    ids, the settings and the document's file; the result on standard
    output.  Returns the completed process."""
    def run(document, ids, *options, env=None, check=True):
        command = [sys.executable, str(extension / "bevel_render.py"),
                   *[f"--id={i}" for i in ids], *options, str(document)]
        done = subprocess.run(command, capture_output=True, env=env or extension_env(),
                              check=False, timeout=120)
        if check and done.returncode != 0:
            pytest.fail(f"the extension failed: {done.stderr.decode(errors='replace')}")
        return done
    return run


def read_png(data):
    """RGBA pixels of PNG bytes as Pillow reads them, independently of us."""
    import io  # pylint: disable=import-outside-toplevel
    from PIL import Image  # pylint: disable=import-outside-toplevel
    with Image.open(io.BytesIO(data)) as image:
        return np.array(image.convert("RGBA"))


def pytest_sessionfinish(session, exitstatus):
    # Every test skipped (Inkscape missing) shows in CTest as skipped
    # (SKIP_RETURN_CODE 77) rather than passed.
    reporter = session.config.pluginmanager.get_plugin("terminalreporter")
    if exitstatus in (0, 5) and reporter is not None:
        stats = reporter.stats
        if stats.get("skipped") and not stats.get("passed") and not stats.get("failed"):
            session.exitstatus = 77
