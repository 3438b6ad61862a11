"""Finding bevel-render and running it, for the Inkscape extension.

Never through a shell: the program and its arguments go to subprocess as a
list, so nothing from the document is ever read as a command.
"""
import os
import shutil
import subprocess

NAME = "bevel-render"
# The file `cmake --install` writes beside the extension: the bevel-render
# of the same prefix.
LOCATION_FILE = "bevel_render.location"
# Long enough for a large picture at many samples; a live preview that
# takes longer is better stopped with a message than left hanging.
TIMEOUT_SECONDS = 600
MESSAGE_LIMIT = 300


class ProgramError(Exception):
    """bevel-render is missing or failed; the text is for the message box."""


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
        f"{NAME} was not found: not beside the extension ({here}) nor on PATH. Install it "
        f"(cmake --install BUILD --component {NAME}) or give its path on the dialog's "
        "Picture page.")


def _short(line):
    line = line.strip()
    return line if len(line) <= MESSAGE_LIMIT else line[:MESSAGE_LIMIT] + "..."


def run(program, outline, arguments, output):
    """Renders the SVG file `outline` into the PNG file `output`; returns
    bevel-render's warnings.  Raises ProgramError with its one-line error."""
    command = [program, outline, *arguments, "-o", output]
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
