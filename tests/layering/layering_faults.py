#!/usr/bin/env python3
"""Runs the layering check on small source trees, each holding one fault, and
on a clean one; fails when the check misses a fault or its chain."""

import subprocess
import sys
import tempfile
from pathlib import Path

CHECK = sys.argv[1]

CLEAN = {
    "db/fb/Query.h": "#pragma once\n",
    "shared/Low.h": '#include "fb/Query.h"\n',
    "shared/data/Link.h": '#include "db/fb/Query.h"\n',
    "settings/Store.h": '#include "fb/Query.h"\n',
    "settings/Store.cpp": '#include "Store.h"\n#include "shared/Low.h"\n#include "data/Link.h"\n',
    "webview/print/Pages.h": '#include "shared/Low.h"\n',
    "webview/View.h": '#include "print/Pages.h"\n',
    "main/Window.cpp": '#include "settings/Store.h"\n#include "webview/View.h"\n',
    "shared/CMakeLists.txt": "kelmora_add_room(shared LINKS db)\n",
    "settings/CMakeLists.txt": "kelmora_add_room(settings LINKS shared)\n",
    "webview/CMakeLists.txt": "kelmora_add_room(webview LINKS shared)\n",
    "main/CMakeLists.txt": "kelmora_add_room(main LINKS settings webview CORE Key.h Key.cpp)\n",
}

# name: (files added to the clean tree, lines the report must hold)
FAULTS = {
    "circle through sources": (
        {"shared/A.h": "#pragma once\n", "shared/A.cpp": '#include "A.h"\n#include "B.h"\n',
         "shared/B.h": "#pragma once\n", "shared/B.cpp": '#include "B.h"\n#include "A.h"\n'},
        ["circle of 4 files (shared/A, shared/B), one way round: shared/A -> shared/B -> shared/A", "circles=1"]),
    "include up a layer": (
        {"settings/Up.cpp": '#include "main/Window.h"\n', "main/Window.h": "#pragma once\n"},
        ["include up a layer: settings/Up.cpp:1: settings/Up -> main/Window", "upward_includes=1"]),
    "relative include up a layer": (
        {"shared/Up.cpp": '#include "../settings/Store.h"\n'},
        ["include up a layer: shared/Up.cpp:1: shared/Up -> settings/Store", "upward_includes=1"]),
    "database layer includes a helper": (
        {"db/fb/Up.cpp": '#include "shared/Low.h"\n'},
        ["include up a layer: db/fb/Up.cpp:1: db/fb/Up -> shared/Low", "upward_includes=1"]),
    "web view includes the settings": (
        {"webview/Look.cpp": '#include "settings/Store.h"\n'},
        ["include across a layer: webview/Look.cpp:1: webview/Look -> settings/Store", "sideways_includes=1"]),
    "include across a layer": (
        {"marks/Editor.cpp": '#include "search/Window.h"\n', "search/Window.h": "#pragma once\n"},
        ["include across a layer: marks/Editor.cpp:1: marks/Editor -> search/Window", "sideways_includes=1"]),
    "link up a layer": (
        {"settings/CMakeLists.txt": "kelmora_add_room(settings LINKS shared main)\n"},
        ["room settings links main, which is not below it", "upward_links=1"]),
    "room in no layer": (
        {"attic/Old.cpp": '#include "shared/Low.h"\n'},
        ["room attic is in no layer"]),
}


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = Path(root) / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stdout


def main():
    failures = []
    code, out = run(CLEAN)
    if code != 0:
        failures.append(f"clean tree failed:\n{out}")
    for name, (added, expected) in FAULTS.items():
        code, out = run({**CLEAN, **added})
        missing = [line for line in expected if line not in out.splitlines()]
        if code == 0 or missing:
            failures.append(f"{name}: exit {code}, missing {missing}:\n{out}")
    print("\n".join(failures) or "every fault found")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
