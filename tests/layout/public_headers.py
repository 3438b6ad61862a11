#!/usr/bin/env python3
"""Fails unless host/include/bevelhost holds exactly what applications need:
every public header includes only public headers (or bevel.h), so that the
installed headers stand alone, and every one is reached from the sources
of an application (the command line, the Python module, the page), so
that the host's internals stay in its stage folders.

    public_headers.py SOURCE_DIR
"""
import os
import re
import sys

APPLICATIONS = ["cli", "python/src", "web/module"]
PUBLIC = "host/include"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def includes(path):
    with open(path, encoding="utf-8") as f:
        return INCLUDE.findall(f.read())


def main():
    top = sys.argv[1] if len(sys.argv) > 1 else "."
    public_dir = os.path.join(top, PUBLIC, "bevelhost")
    public = {"bevelhost/" + name for name in os.listdir(public_dir)}
    problems = []
    for header in sorted(public):
        for spelled in includes(os.path.join(top, PUBLIC, header)):
            if spelled not in public and spelled != "bevel.h":
                problems.append(f"{PUBLIC}/{header} includes the internal {spelled}")
    reached, pending = set(), []
    for app in APPLICATIONS:
        for folder, _, names in os.walk(os.path.join(top, app)):
            for name in names:
                if name.endswith((".h", ".cpp")):
                    pending += includes(os.path.join(folder, name))
    while pending:
        header = pending.pop()
        if header in public and header not in reached:
            reached.add(header)
            pending += includes(os.path.join(top, PUBLIC, header))
    for header in sorted(public - reached):
        problems.append(f"{PUBLIC}/{header} is included by no application: move it to its stage")
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f"{len(public)} public headers, each reached from an application")
    return 0


if __name__ == "__main__":
    sys.exit(main())
