#!/usr/bin/env python3
"""Runs the README's commands as a reader would, in order, in one shell:
from a scratch directory with a scratch home, against a build tree.

Shell blocks run as written, with `build/default` meaning the build tree
under test. A C block is saved as frame.c and a CMake block as
CMakeLists.txt, as the text says, and Python blocks run with the build
tree's package on the path. Blocks that set up the machine, build the
project, install into the system's Python or serve the page are left to
CI itself, which runs them.

    readme_commands.py README.md BUILD_DIR [PYTHON]

PYTHON is the interpreter the build's package is for (default python3).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

LEFT_TO_CI = ("setup.sh", "cmake --workflow", "http.server", "pip install", "venv",
              "--component python")
FENCE = re.compile(r"^```(\w*)\s*$")


def blocks(text):
    """(kind, code) for every code block: "sh" for indented ones, else the
    fence's language."""
    lines = text.splitlines()
    i, previous_blank = 0, True
    while i < len(lines):
        fence = FENCE.match(lines[i])
        if fence:
            end = i + 1
            while end < len(lines) and not lines[end].startswith("```"):
                end += 1
            yield fence.group(1) or "text", "\n".join(lines[i + 1:end]) + "\n"
            i, previous_blank = end + 1, False
            continue
        if previous_blank and lines[i].startswith("    ") and lines[i].strip():
            end = i
            while end < len(lines) and (lines[end].startswith("    ") or not lines[end].strip()):
                end += 1
            code = "\n".join(line[4:] for line in lines[i:end]).strip() + "\n"
            yield "sh", code
            i, previous_blank = end, True
            continue
        previous_blank = not lines[i].strip()
        i += 1


def script(readme, build, python):
    parts = ["set -euo pipefail"]
    for kind, code in blocks(readme):
        if kind == "sh":
            if any(word in code for word in LEFT_TO_CI):
                continue
            parts.append(f"echo '$ {code.splitlines()[0][:70]}'")
            parts.append(code.replace("build/default", build))
        elif kind in ("c", "cmake", "python"):
            name = {"c": "frame.c", "cmake": "CMakeLists.txt", "python": "readme.py"}[kind]
            parts.append(f"cat > {name} <<'README_BLOCK'\n{code}README_BLOCK")
            if kind == "python":
                parts.append(f"PYTHONPATH={build}/python {python} readme.py")
    return "\n".join(parts) + "\n"


def main():
    readme_path, build = sys.argv[1], os.path.abspath(sys.argv[2])
    python = sys.argv[3] if len(sys.argv) > 3 else "python3"
    with open(readme_path, encoding="utf-8") as f:
        text = script(f.read(), build, python)
    scratch = tempfile.mkdtemp(prefix="bevel-readme-")
    try:
        home, work = os.path.join(scratch, "home"), os.path.join(scratch, "work")
        os.makedirs(home)
        os.makedirs(work)
        env = {k: v for k, v in os.environ.items() if not k.startswith(("PKG_CONFIG", "PYTHON"))}
        env["HOME"] = home
        result = subprocess.run(["bash", "-c", text], cwd=work, env=env)
        if result.returncode != 0:
            print(f"a README command failed (exit {result.returncode}); the script was:\n{text}")
        return result.returncode
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
