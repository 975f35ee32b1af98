#!/usr/bin/env python3
"""Checks that the project's libraries link as a tree.

Configures the source tree into a temporary folder with CMake's --graphviz,
reads the link graph of the project's static libraries and fails when
  - two libraries reach each other (a cycle), or
  - a platform layer (src/platform) links a library of the game.
Usage: check.py <source dir> [cmake]
"""
import os
import re
import subprocess
import sys
import tempfile

# The layers under src/platform and the libraries they are built from. They
# know nothing of the game.
PLATFORM = {"cad_audio", "cad_db", "cad_files", "cad_forms", "cad_input", "cad_music", "cad_res",
            "cad_res_format", "cad_shell", "cad_style"}


def read_graph(dot_text):
    labels = {}
    for node, label, shape in re.findall(r'"(node\d+)" \[ label = "([^"]+)", shape = (\w+)', dot_text):
        labels[node] = (label, shape)
    libraries = {label for label, shape in labels.values() if shape == "octagon" and label.startswith("cad_")}
    edges = {}
    for a, b in re.findall(r'"(node\d+)" -> "(node\d+)"', dot_text):
        la, lb = labels[a][0], labels[b][0]
        if la in libraries and lb in libraries and la != lb:
            edges.setdefault(la, set()).add(lb)
    return libraries, edges


def find_cycle(libraries, edges):
    state = {}  # 1: on the current path, 2: done
    path = []

    def visit(lib):
        state[lib] = 1
        path.append(lib)
        for nxt in sorted(edges.get(lib, ())):
            if state.get(nxt) == 1:
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        path.pop()
        state[lib] = 2
        return None

    for lib in sorted(libraries):
        if lib not in state:
            found = visit(lib)
            if found:
                return found
    return None


def main():
    source = sys.argv[1]
    cmake = sys.argv[2] if len(sys.argv) > 2 else "cmake"
    with tempfile.TemporaryDirectory() as tmp:
        dot = os.path.join(tmp, "libraries.dot")
        subprocess.run([cmake, "-S", source, "-B", os.path.join(tmp, "build"), "-G", "Ninja",
                        "--graphviz=" + dot], check=True, stdout=subprocess.DEVNULL)
        with open(dot, encoding="utf-8") as f:
            libraries, edges = read_graph(f.read())
    if len(libraries) < 5:
        print("too few project libraries found in the graph: %s" % sorted(libraries))
        return 1
    failures = []
    cycle = find_cycle(libraries, edges)
    if cycle:
        failures.append("libraries link in a cycle: " + " -> ".join(cycle))
    for lib in sorted(PLATFORM & libraries):
        game = sorted(edges.get(lib, set()) - PLATFORM)
        if game:
            failures.append("platform layer %s links game libraries %s" % (lib, game))
    for line in failures:
        print(line)
    for lib in sorted(libraries):
        print("%s -> %s" % (lib, " ".join(sorted(edges.get(lib, ())))))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
