"""What renders the picture, for the Inkscape extension: bevel-render, or
where there is none the Python module bevel.

bevel-render runs without a shell: the program and its arguments go to
subprocess as a list, so nothing from the document is ever read as a
command.
"""
import importlib
import os
import shutil
import subprocess
import warnings

NAME = "bevel-render"
# The file `cmake --install` writes beside the extension: the bevel-render
# of the same prefix.
LOCATION_FILE = "bevel_render.location"
# Long enough for a large picture at many samples; a live preview that
# takes longer is better stopped with a message than left hanging.
TIMEOUT_SECONDS = 600
MESSAGE_LIMIT = 300


class ProgramError(Exception):
    """Nothing renders, or the render failed; the text is for the message box."""


def _executable(path):
    return path and os.path.isfile(path) and os.access(path, os.X_OK)


def _installed(here):
    try:
        with open(os.path.join(here, LOCATION_FILE), encoding="utf-8") as f:
            return f.readline().strip()
    except OSError:
        return None


def find_program(given=None):
    """The bevel-render to run: `given` (the dialog's setting), else
    $BEVEL_RENDER, else the one installed with this extension, else one
    beside this file, else one on PATH.  Raises ProgramError naming where
    it looked when there is none."""
    if given:
        if _executable(given):
            return given
        raise ProgramError(f"{NAME} '{given}' (the dialog's program) is not an executable file")
    here = os.path.dirname(os.path.abspath(__file__))
    from_env = os.environ.get("BEVEL_RENDER")
    for candidate in (from_env, _installed(here), os.path.join(here, NAME)):
        if _executable(candidate):
            return candidate
    on_path = shutil.which(NAME)
    if on_path:
        return on_path
    raise ProgramError(
        f"{NAME} was not found: not beside the extension ({here}) nor on PATH, and Python "
        f"has no module bevel. Install {NAME} (cmake --install BUILD --component {NAME}) or "
        "give its path on the dialog's Picture page.")


def _short(line):
    line = line.strip()
    return line if len(line) <= MESSAGE_LIMIT else line[:MESSAGE_LIMIT] + "..."


def _arguments(settings):
    """Settings as bevel-render's options: a flag alone when it is on."""
    arguments = []
    for name, value in settings.items():
        if isinstance(value, bool):
            arguments += ["--" + name] if value else []
        else:
            arguments += ["--" + name, repr(value) if isinstance(value, float) else str(value)]
    return arguments


class CommandLine:
    """bevel-render, run on the outline's SVG file."""

    def __init__(self, program):
        self.program = program

    def render(self, outline, settings, output):
        """Renders the SVG file `outline` into the PNG file `output`; returns
        bevel-render's warnings.  Raises ProgramError with its one-line
        error."""
        command = [self.program, outline, *_arguments(settings), "-o", output]
        try:
            done = subprocess.run(command, capture_output=True, text=True, errors="replace",
                                  timeout=TIMEOUT_SECONDS, check=False)
        except subprocess.TimeoutExpired:
            raise ProgramError(f"{NAME} took longer than {TIMEOUT_SECONDS} seconds") from None
        except OSError as e:
            raise ProgramError(f"{NAME} could not be started: {e.strerror}") from None
        lines = [line for line in done.stderr.splitlines() if line.strip()]
        if done.returncode != 0:
            last = lines[-1] if lines else f"it stopped with status {done.returncode}"
            raise ProgramError(f"{NAME} failed: {_short(last)}")
        return [_short(line) for line in lines if ": warning:" in line]


class PythonModule:
    """The Python module bevel, in this interpreter."""

    def __init__(self, module):
        self.module = module

    def render(self, outline, settings, output):
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            try:
                self.module.render(dict(settings), shape=outline, output=output)
            except Exception as e:  # pylint: disable=broad-except
                first = (str(e).strip().splitlines() or [type(e).__name__])[0]
                raise ProgramError(f"the Python module bevel failed: {_short(first)}") from None
        return [_short(str(w.message)) for w in caught]


def find_renderer(given=None):
    """bevel-render as find_program finds it, else the Python module bevel
    where this interpreter has it (never in place of a program the dialog
    names)."""
    try:
        return CommandLine(find_program(given))
    except ProgramError:
        if given:
            raise
        try:
            return PythonModule(importlib.import_module("bevel"))
        except (ImportError, OSError):
            pass
        raise
