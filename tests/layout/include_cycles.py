#!/usr/bin/env python3
"""Fails when the quoted #includes of the project form a cycle.

A header and the source files beside it with the same name are one unit
(a public header in host/include/bevelhost counts with its source in the
host's stage folders), so a cycle through a .cpp file counts too: a.h
includes b.h while b.cpp includes a.h ties a and b together as surely as
two headers that include each other.

    include_cycles.py SOURCE_DIR
"""
import os
import re
import sys

TREES = ["include", "src", "host", "cli", "python/src", "web/module", "tests", "bench", "fuzz"]
# Where a quoted include is looked for after the including file's own folder.
ROOTS = ["include", "src", "host", "host/include", "tests", "fuzz"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def sources(top):
    for tree in TREES:
        for folder, subfolders, names in os.walk(os.path.join(top, tree)):
            # The check's own fixture holds a cycle on purpose.
            subfolders[:] = [s for s in subfolders if s != "cycle_fixture"]
            for name in names:
                if name.endswith((".h", ".hpp", ".c", ".cpp")):
                    yield os.path.relpath(os.path.join(folder, name), top)


def resolve(top, including, spelled):
    for base in [os.path.dirname(including)] + ROOTS:
        candidate = os.path.normpath(os.path.join(base, spelled))
        if os.path.isfile(os.path.join(top, candidate)):
            return candidate
    return None  # a system or generated header


def unit_of(path):
    """The unit a file belongs to: its folder and name without extension,
    public host headers filed under the host tree."""
    stem = os.path.splitext(path)[0]
    if stem.startswith("host/include/bevelhost/"):
        return "host:" + os.path.basename(stem)
    if stem.startswith("host/"):
        return "host:" + os.path.basename(stem)
    return stem


def strongly_connected(graph):
    """Tarjan's components, iteratively (no recursion limit to meet)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, edges = work[-1]
            advanced = False
            for nxt in edges:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter
                    counter += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(graph[nxt]))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))
    return found


def main():
    top = sys.argv[1] if len(sys.argv) > 1 else "."
    units, why = {}, {}
    files = sorted(sources(top))
    for path in files:
        units.setdefault(unit_of(path), set())
    for path in files:
        with open(os.path.join(top, path), encoding="utf-8") as f:
            text = f.read()
        for spelled in INCLUDE.findall(text):
            target = resolve(top, path, spelled)
            if target is None:
                continue
            a, b = unit_of(path), unit_of(target)
            if a != b:
                units[a].add(b)
                why.setdefault((a, b), f"{path} includes {target}")
    cycles = strongly_connected(units)
    for component in cycles:
        members = set(component)
        print("include cycle among: " + ", ".join(component))
        for (a, b), reason in sorted(why.items()):
            if a in members and b in members:
                print("  " + reason)
    if cycles:
        return 1
    print(f"no include cycles among {len(units)} units of {len(files)} files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
