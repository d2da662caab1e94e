#!/usr/bin/env python3
"""Prints the folder-to-folder include graph of the game and the engine, and checks its shape.

Nodes are the game's top folders (game, art, mission, combat, ...) and the engine's modules
(platform/core, platform/render, ...). An edge A -> B is any `#include "B/..."` in a file of
A, resolved against the tree (an include of a file that does not exist, e.g. one behind
__has_include, is no edge). Each edge is printed with the headers it names.

Fails (exit 1) on:
  - an edge from platform/ into a game folder or app/ (the engine names no game class);
  - an edge from game/ or art/ to anything but platform/ (the leaves every game folder uses);
  - an edge into app/ from anywhere but app/ (the app builds the engine and the game);
  - a cycle, once the design's edges listed in DESIGN are taken out.

The design's edges are the ones the game's classes make through the static fields and calls
that every scene shares: a folder low in the game reads the running mission's flags or hits
the player. They run up against the folders' order, so each one is listed here, by the header
it includes, with its reason; anything else that closes a cycle is drift to be fixed (what two
folders share goes to game/).

Usage: tools/include-graph.py [ROOT]   (ROOT defaults to the repository holding this script)
"""
import os
import re
import sys
from collections import defaultdict

GAME_FOLDERS = ["game", "art", "ads", "frontend", "enemies", "combat", "mission", "scripting",
                "screens", "flight", "app"]
LEAVES = {"game", "art"}

# (from folder, included header) -> why the design wants it.
DESIGN = {
    ("combat", "mission/GameController.h"):
        "the mission's static flags (isPause, isGameOver, isMissionComplete, PlayerHealth, "
        "FireActionCameraBullet) and Instance: a shot, a hit or a kill reads and sets them",
    ("enemies", "mission/GameController.h"):
        "a patrol stops when no mission runs (GameController::Instance)",
    ("enemies", "mission/FPSInputController.h"):
        "the alarm: FPSInputController::firstFire, the static the player's first shot sets",
    ("enemies", "mission/HealthHandler.h"):
        "an enemy bullet's hit on the player",
    ("combat", "flight/FlightOnDead.h"):
        "a target's death calls its death hook (FlightOnDead::OnDead): the flight template's "
        "kill call",
    ("ads", "mission/GameController.h"):
        "a rewarded ad's grant clears the running mission and loads the next "
        "(GameController::Instance)",
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def node_of(path):
    """The graph node of a repository-relative path, or None outside the scanned folders."""
    parts = path.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    if parts[0] in GAME_FOLDERS and len(parts) > 1:
        return parts[0]
    return None


def top(node):
    return node.split("/")[0]


def scan(root):
    edges = defaultdict(lambda: defaultdict(set))  # from -> to -> {(header, file)}
    for base in ["platform"] + GAME_FOLDERS:
        for dirpath, _, files in os.walk(os.path.join(root, base)):
            for name in files:
                if not name.endswith((".h", ".cpp")):
                    continue
                full = os.path.join(dirpath, name)
                rel = os.path.relpath(full, root)
                src = node_of(rel)
                if src is None:
                    continue
                with open(full, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for header in INCLUDE.findall(text):
                    dst = node_of(header)
                    if dst is None or dst == src or not os.path.exists(os.path.join(root, header)):
                        continue
                    edges[src][dst].add((header, rel))
    return edges


def find_cycle(graph):
    """One cycle (a list of nodes, first repeated last) of `graph`, or None."""
    state = {}
    stack = []

    def visit(n):
        state[n] = 1
        stack.append(n)
        for m in sorted(graph.get(n, ())):
            if state.get(m) == 1:
                return stack[stack.index(m):] + [m]
            if m not in state:
                found = visit(m)
                if found:
                    return found
        stack.pop()
        state[n] = 2
        return None

    for n in sorted(graph):
        if n not in state:
            found = visit(n)
            if found:
                return found
    return None


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(
        os.path.dirname(os.path.abspath(__file__)))
    edges = scan(root)
    problems = []
    rest = defaultdict(set)  # the graph without the design's edges
    used = set()

    print("Game folders (folder -> folder: headers; the engine's modules in brackets)")
    for src in sorted(edges):
        if top(src) == "platform":
            continue
        modules = sorted(d.split("/")[1] for d in edges[src] if top(d) == "platform")
        print(f"  {src} -> [{', '.join(modules)}]")
    for src in sorted(edges):
        for dst in sorted(edges[src]):
            headers = sorted({h for h, _ in edges[src][dst]})
            design = [h for h in headers if (src, h) in DESIGN]
            plain = [h for h in headers if (src, h) not in DESIGN]
            used.update((src, h) for h in design)
            if top(dst) != "platform":
                print(f"  {src} -> {dst}: {', '.join(headers)}")
                for h in design:
                    print(f"      design: {h}: {DESIGN[(src, h)]}")
            if plain:
                rest[src].add(dst)
            files = sorted({f for _, f in edges[src][dst]})
            if top(src) == "platform" and top(dst) != "platform":
                problems.append(f"{src} -> {dst}: the engine includes game code ({', '.join(files)})")
            if src in LEAVES and top(dst) != "platform":
                problems.append(f"{src} -> {dst}: {src}/ depends on platform/ only "
                                f"({', '.join(files)})")
            if dst == "app" and src != "app":
                problems.append(f"{src} -> app: only the app includes app/ ({', '.join(files)})")

    engine = sorted({(s, d) for s in edges for d in edges[s]
                     if top(s) == "platform" and top(d) == "platform"})
    print("Engine modules (module -> module)")
    for s in sorted({s for s, _ in engine}):
        print(f"  {s} -> {', '.join(d for s2, d in engine if s2 == s)}")

    cycle = find_cycle(rest)
    if cycle:
        problems.append("cycle not of the design: " + " -> ".join(cycle))
    for key in sorted(set(DESIGN) - used):
        print(f"note: design edge {key[0]} -> {key[1]} is no longer made; drop it from DESIGN")

    if problems:
        for p in problems:
            print("FAIL: " + p, file=sys.stderr)
        return 1
    print("ok: no engine-to-game edge, leaves depend on platform only, "
          "no cycle but the design's")
    return 0


if __name__ == "__main__":
    sys.exit(main())
