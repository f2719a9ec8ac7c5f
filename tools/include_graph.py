#!/usr/bin/env python3
"""The engine's include graph, folder by folder, against the layering it keeps.

    tools/include_graph.py [ROOT]          figures: files, includes between folders, upward includes, loops
    tools/include_graph.py --check [ROOT]  exit 1 on an include the layering forbids

Layers, bottom to top: math -> core -> the modules -> runtime -> app. A folder may
include its own headers and those of any folder in a lower layer; modules may use
one another as long as no loop forms. Public headers (engine/include/engine/) belong
to the folder listed in OWNER below, so a new header needs a line there.
The check fails when core includes anything but math's and core's headers, when any
engine file includes a game header, when a file includes a higher layer, or when
folders include each other in a loop.
"""
import collections
import os
import re
import sys

LAYER = {"math": 0, "core": 1, "runtime": 3, "app": 4}  # app: the executables (app/, not checked here)
MODULES = ["input", "storage", "physics", "assets", "ui", "render", "tween", "audio", "net", "xml", "platform", "terrain"]
for m in MODULES:
    LAYER[m] = 2

# Which folder each public header belongs to.
OWNER = {
    "math.h": "math",
    "object.h": "core", "component.h": "core", "game_object.h": "core", "transform.h": "core",
    "reflection.h": "core", "reflection_fields.inl": "core", "routine.h": "core", "time.h": "core",
    "screen.h": "core", "random.h": "core", "debug.h": "core", "main_thread.h": "core",
    "result.h": "core", "resource.h": "core", "engine_system.h": "core", "data_file.h": "core",
    "input.h": "input",
    "settings.h": "storage", "player_prefs.h": "storage", "prefs_transaction.h": "storage",
    "resources.h": "assets", "scene_manager.h": "assets",
    "physics.h": "physics", "rigidbody.h": "physics", "collider.h": "physics", "joints.h": "physics",
    "wheel_collider.h": "physics",
    "camera.h": "render", "light.h": "render", "mesh_renderer.h": "render", "particle_system.h": "render",
    "text_mesh.h": "render", "picture_decode.h": "render", "mesh.h": "render",
    "ground_profile.h": "terrain",
    "gui.h": "ui", "screen_image.h": "ui", "screen_text.h": "ui",
    "easing.h": "tween", "tween.h": "tween",
    "audio_source.h": "audio",
    "http.h": "net",
    "xml.h": "xml",
    "engine.h": "runtime", "runner.h": "runtime", "application.h": "runtime", "input_replay.h": "runtime",
    "window.h": "platform", "display.h": "platform",
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def sources(root):
    """(path relative to root, owning folder) of every engine file."""
    out = []
    src = os.path.join(root, "engine", "src")
    for folder in sorted(os.listdir(src)):
        for dirpath, _, names in os.walk(os.path.join(src, folder)):
            for n in sorted(names):
                if n.endswith((".h", ".cpp", ".inl")):
                    out.append((os.path.relpath(os.path.join(dirpath, n), root), folder))
    inc = os.path.join(root, "engine", "include", "engine")
    for n in sorted(os.listdir(inc)):
        out.append((os.path.relpath(os.path.join(inc, n), root), OWNER.get(n)))
    return out


def target_folder(include, root):
    if include.startswith("game/"):
        return "game"
    if include.startswith("engine/"):
        return OWNER.get(include[len("engine/"):], "?" + include)
    first = include.split("/")[0]
    if "/" in include and os.path.isdir(os.path.join(root, "engine", "src", first)):
        return first
    return None  # a header next to the file


def loops(edges):
    """Strongly connected folder groups of more than one folder (Tarjan)."""
    graph = collections.defaultdict(set)
    for a, b in edges:
        graph[a].add(b)
    index, low, stack, on, groups, counter = {}, {}, [], set(), [], [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return groups


def main(argv):
    if "--help" in argv or "-h" in argv:
        print(__doc__.strip())
        return 0
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    unknown = [a for a in args if a.startswith("-")]
    if unknown or len(args) > 1:
        print("usage: tools/include_graph.py [--check] [ROOT]  (--help for more)", file=sys.stderr)
        return 2
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    if not os.path.isdir(os.path.join(root, "engine", "src")):
        print(f"include_graph: {root}: no engine/src folder here", file=sys.stderr)
        return 2
    files = sources(root)
    edges = collections.Counter()
    problems = []
    upward = 0
    for path, folder in files:
        if folder is None:
            problems.append(f"{path}: public header with no folder in tools/include_graph.py OWNER")
            continue
        with open(os.path.join(root, path), encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                to = target_folder(m.group(1), root)
                if to is None or to == folder:
                    continue
                where = f"{path}:{number}: includes \"{m.group(1)}\""
                if to == "game":
                    problems.append(f"{where}, a game header")
                    continue
                if to.startswith("?"):
                    problems.append(f"{where}, a public header with no folder in OWNER")
                    continue
                edges[(folder, to)] += 1
                if folder == "core" and to != "math":
                    problems.append(f"{where}: core includes only math's and core's headers")
                if LAYER[to] > LAYER[folder]:
                    upward += 1
                    if folder != "core":
                        problems.append(f"{where}: {folder} is below {to}")
    groups = loops(edges)
    for g in groups:
        problems.append("folders include each other in a loop: " + " <-> ".join(g))
    if check:
        for p in problems:
            print(p)
        return 1 if problems else 0
    print(f"files: {len(files)}")
    print(f"includes between folders: {sum(edges.values())}")
    print(f"upward includes: {upward}")
    print(f"loops: {len(groups)}" + "".join(f"\n  {' <-> '.join(g)}" for g in groups))
    for (a, b), n in sorted(edges.items()):
        mark = "  (upward)" if LAYER[b] > LAYER[a] else ""
        print(f"  {a} -> {b}: {n}{mark}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
