#!/usr/bin/env python3
"""Draws the include graph of src/ and fails on a circle of files, on an
include that runs up (or across) the rooms' layers, or on a room whose
CMakeLists links a room that is not below it.

A node is one name in one folder: X.h and X.cpp together, since a circle runs
through what a header declares and its source defines. Usage:

    scripts/layering.py [SRC_DIR] [--dot FILE]
"""

import argparse
import re
import sys
from collections import defaultdict
from pathlib import Path

# Bottom first. A room includes only itself and the rooms of lower layers;
# the rooms of one layer do not include each other.
LAYERS = [
    ["db"],
    ["shared"],
    ["settings", "webview"],
    ["canon"],
    ["dictionary", "search", "marks", "about"],
    ["main"],
    ["app"],
]
LAYER_OF = {room: depth for depth, rooms in enumerate(LAYERS) for room in rooms}
# Rooms whose own folder is also an include root ("fb/X.h" in db, "data/X.h" in
# shared, "print/X.h" in webview).
ROOTED_ROOMS = ["db", "shared", "webview"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = {".h", ".cpp"}


def room_of(node: str) -> str:
    return node.split("/", 1)[0]


def node_of(src: Path, path: Path) -> str:
    return str(path.relative_to(src).with_suffix(""))


def resolve(src: Path, including: Path, name: str, by_basename: dict):
    """Finds the file an include names: beside the including file, under src/
    or a rooted room (qualified names), or by its name alone in any room."""
    for root in (including.parent, src, *(src / room for room in ROOTED_ROOMS)):
        candidate = (root / name).resolve()
        if candidate.is_file() and src.resolve() in candidate.parents:
            return candidate
    return by_basename.get(Path(name).name)


def read_graph(src: Path):
    files = sorted(p.resolve() for p in src.rglob("*") if p.suffix in SOURCE_SUFFIXES)
    by_basename = {p.name: p for p in files if p.suffix == ".h"}
    src = src.resolve()
    edges = defaultdict(set)  # node -> nodes it includes
    lines = {}  # (from node, to node) -> "file:line"
    sizes = defaultdict(int)  # node -> its files
    for path in files:
        text = path.read_text(encoding="utf-8", errors="replace")
        source = node_of(src, path)
        edges.setdefault(source, set())
        sizes[source] += 1
        for match in INCLUDE.finditer(text):
            target_file = resolve(src, path, match.group(1), by_basename)
            if target_file is None:
                continue
            target = node_of(src, target_file)
            if target == source:
                continue
            edges[source].add(target)
            line = text.count("\n", 0, match.start()) + 1
            lines.setdefault((source, target), f"{path.relative_to(src)}:{line}")
    return edges, lines, sizes


def circles(edges):
    """Strongly connected components of more than one node (Tarjan, iterative)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in sorted(edges):
        if start in index:
            continue
        work = [(start, iter(sorted(edges[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, ())))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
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


def chain_through(edges, component):
    """One closed path through a circle's members, for the reader to follow."""
    members = set(component)
    start = component[0]
    paths = {start: [start]}
    queue = [start]
    while queue:
        node = queue.pop(0)
        for child in sorted(edges[node] & members):
            if child == start:
                return paths[node] + [start]
            if child not in paths:
                paths[child] = paths[node] + [child]
                queue.append(child)
    return component


def wrong_way(edges, lines):
    """Includes from one room into another that is not in a lower layer."""
    found = []
    for source in sorted(edges):
        for target in sorted(edges[source]):
            a, b = room_of(source), room_of(target)
            if a != b and LAYER_OF.get(b, -1) >= LAYER_OF.get(a, -1):
                kind = "across" if LAYER_OF.get(b) == LAYER_OF.get(a) else "up"
                found.append((kind, lines[(source, target)], source, target))
    return found


ROOM_LINKS = re.compile(r"kelmora_add_room\(\s*(\w+)((?:\s+LINKS)?[^)]*)\)")


def wrong_links(src: Path):
    """Rooms whose library links a room that is not in a lower layer."""
    found = []
    for cmake in sorted(src.glob("*/CMakeLists.txt")):
        for match in ROOM_LINKS.finditer(cmake.read_text(encoding="utf-8")):
            room, rest = match.group(1), match.group(2).split()
            linked_rooms = []
            if rest[:1] == ["LINKS"]:
                for word in rest[1:]:
                    if word.isupper():  # the next keyword: CORE and its files
                        break
                    linked_rooms.append(word)
            for linked in linked_rooms:
                if LAYER_OF.get(linked, 99) >= LAYER_OF.get(room, -1):
                    found.append((room, linked))
    return found


def room_edges(edges):
    counts = defaultdict(int)
    for source, targets in edges.items():
        for target in targets:
            a, b = room_of(source), room_of(target)
            if a != b:
                counts[(a, b)] += 1
    return counts


def write_dot(edges, path: Path):
    rooms = defaultdict(list)
    for node in edges:
        rooms[room_of(node)].append(node)
    out = ["digraph includes {", "  rankdir=BT;", "  node [shape=box, fontsize=9];"]
    for room in sorted(rooms):
        out.append(f'  subgraph "cluster_{room}" {{ label="{room}";')
        out.extend(f'    "{node}";' for node in sorted(rooms[room]))
        out.append("  }")
    for source in sorted(edges):
        out.extend(f'  "{source}" -> "{target}";' for target in sorted(edges[source]))
    out.append("}")
    path.write_text("\n".join(out) + "\n", encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("src", nargs="?", default=str(Path(__file__).resolve().parent.parent / "src"))
    parser.add_argument("--dot", help="also write the file graph, grouped by room, as Graphviz")
    args = parser.parse_args()
    src = Path(args.src)

    edges, lines, sizes = read_graph(src)
    unknown = sorted({room_of(node) for node in edges} - LAYER_OF.keys())
    found_circles = circles(edges)
    found_wrong = wrong_way(edges, lines)
    found_links = wrong_links(src)

    print("rooms, bottom first: " + " <- ".join("/".join(rooms) for rooms in LAYERS))
    print("room includes (files including):")
    for (a, b), count in sorted(room_edges(edges).items(), key=lambda e: (LAYER_OF.get(e[0][0], 99), e[0])):
        print(f"  {a} -> {b}: {count}")
    for component in found_circles:
        files = sum(sizes[node] for node in component)
        print(f"circle of {files} files ({', '.join(component)}), one way round: "
              + " -> ".join(chain_through(edges, component)))
    for kind, where, source, target in found_wrong:
        print(f"include {kind} a layer: {where}: {source} -> {target}")
    for room, linked in found_links:
        print(f"room {room} links {linked}, which is not below it")
    for room in unknown:
        print(f"room {room} is in no layer")
    print(f"files={sum(sizes.values())}")
    print(f"circles={len(found_circles)}")
    print(f"largest_circle_files={max((sum(sizes[n] for n in c) for c in found_circles), default=0)}")
    print(f"upward_includes={sum(1 for f in found_wrong if f[0] == 'up')}")
    print(f"sideways_includes={sum(1 for f in found_wrong if f[0] == 'across')}")
    print(f"upward_links={len(found_links)}")
    if args.dot:
        write_dot(edges, Path(args.dot))
    return 1 if found_circles or found_wrong or found_links or unknown else 0


if __name__ == "__main__":
    sys.exit(main())
