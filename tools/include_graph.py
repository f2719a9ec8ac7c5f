#!/usr/bin/env python3
"""The include graph of the engine, folder by folder and unit by unit, against its ranks.

    tools/include_graph.py [ROOT]          figures: files, includes between folders, upward includes,
                                           circles between units (engine/, and game/ with app/)
    tools/include_graph.py --check [ROOT]  exit 1 on an include the ranks forbid, a circle in engine/,
                                           game/state above the bottom or a new circle in game/

Every engine folder has a rank (RANK below, bottom to top): math, core, then the
modules in tiers, then platform (the host layer: window, sound device, pads), then
runtime, then app. A folder may include its own headers and those of any folder of
a lower rank, never one of its own rank or above, so no two folders of a tier know
each other. Public headers (engine/include/engine/) belong to the folder listed in
OWNER below, so a new header needs a line there.

A unit is a source and its header in one folder with one name (a public header is
a unit of its own: what the engine promises, apart from how a folder keeps it). The check fails when any engine file
includes a game header, when a file includes a folder of its own rank or above,
when folders include each other in a loop, or when units of engine/ include each
other in a circle.
It also fails when a file of game/ or app/ reaches past the engine's public headers
into engine/src: their include folder is the repo root, so the compiler finds such a
header and nothing else would catch it.

The game's folders have ranks too (GAME_TIERS). The check fails when game/state
includes another game folder, when a game folder has no rank, or when game units
include each other in a circle other than the one left (KNOWN_GAME_CIRCLE); that
circle and the includes of a game folder of the same rank or above are printed,
not yet failed on.
"""
import collections
import os
import re
import sys

# Bottom to top; folders in one tuple share a rank.
TIERS = [
    ("math",),
    ("core",),
    ("xml", "net", "storage", "input", "tween"),  # need only core
    ("assets", "physics"),  # physics reads its settings from storage
    ("ui",),  # screen images and texts: assets (pictures, fonts), input (touches)
    ("render", "audio"),  # render draws ui's elements; both fill the resources assets finds
    ("terrain",),  # ground: physics bodies and render meshes
    ("platform",),  # the host layer above the modules
    ("runtime",),
    ("app",),  # the executables (app/, not checked here)
]
RANK = {folder: rank for rank, tier in enumerate(TIERS) for folder in tier}

# ---- game/ ----
# The game's folders, bottom to top. game/state is the bottom: it includes no other game
# folder (fails the check). The files straight in game/ (the type list, the run's start)
# and app/ are the top. An include of a folder of the same rank or above is counted and
# printed, not yet failed on.
GAME_TIERS = [
    ("state",),  # enums, keys, sizes, the rigs' control flags
    ("events", "services"),
    ("options",),
    ("audio",),
    ("track",),
    ("ride",),
    ("bests",),  # the ride log watches the ride
    ("legacy",),
    ("results",),
    ("frontend",),
    ("rigs", "promo", "online", "playtest"),  # online: the rankings client reads saved rides
    ("",),  # game/ itself: the type list, the run's start
]
GAME_RANK = {folder: rank for rank, tier in enumerate(GAME_TIERS) for folder in tier}
GAME_TOP = len(GAME_TIERS)  # app/
# The one circle of game units left, printed and not yet failed on; any other circle fails.
KNOWN_GAME_CIRCLE = {
    "game/audio/ride_sounds", "game/audio/wheel_impact", "game/bests/ride_log", "game/bests/ride_store",
    "game/frontend/selected_bike_data", "game/results/gamewinfinal", "game/results/level_complete",
    "game/results/results_screen", "game/ride/body_trigger_cs", "game/ride/cam_trigger", "game/ride/camer",
    "game/ride/destination_check", "game/ride/motorcycle_controller", "game/ride/pause_screen",
    "game/ride/try_again_pop",
}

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
SOURCE_EXT = (".h", ".cpp", ".inl")


def sources(root):
    """(path relative to root, owning folder) of every engine file."""
    out = []
    src = os.path.join(root, "engine", "src")
    for folder in sorted(os.listdir(src)):
        for dirpath, _, names in os.walk(os.path.join(src, folder)):
            for n in sorted(names):
                if n.endswith(SOURCE_EXT):
                    out.append((os.path.relpath(os.path.join(dirpath, n), root), folder))
    inc = os.path.join(root, "engine", "include", "engine")
    for n in sorted(os.listdir(inc)):
        out.append((os.path.relpath(os.path.join(inc, n), root), OWNER.get(n)))
    return out


def tree_files(root, top):
    """Every source under root/top (game/, app/), relative to root."""
    out = []
    for dirpath, _, names in os.walk(os.path.join(root, top)):
        for n in sorted(names):
            if n.endswith(SOURCE_EXT):
                out.append(os.path.relpath(os.path.join(dirpath, n), root))
    return sorted(out)


def private_engine_includes(root):
    """Problems: game/ and app/ files that include an engine header other than a public one."""
    out = []
    public = os.path.join(root, "engine", "include")
    for path in [p for top in ("game", "app") for p in tree_files(root, top)]:
        with open(os.path.join(root, path), encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                inc = os.path.normpath(m.group(1))
                parts = inc.split("/")
                private = any(a == "engine" and b in ("src", "include") for a, b in zip(parts, parts[1:]))
                if not private and inc.startswith("engine/"):
                    private = not os.path.isfile(os.path.join(public, inc))
                if private:
                    out.append(f"{path}:{number}: includes \"{m.group(1)}\", "
                               "not a public engine header (engine/include/engine/)")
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


def resolve(include, path, root):
    """The file (relative to root) an include names, or None outside the tree (system, third party)."""
    here = os.path.dirname(path)
    for candidate in (
        os.path.join("engine", "include", include),
        os.path.join("engine", "src", include),
        include,
        os.path.join(here, include),
    ):
        candidate = os.path.normpath(candidate)
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def unit_of(path):
    """A source and its header (same folder, same name) are one unit: the path without the extension."""
    return os.path.splitext(path)[0]


def components(graph):
    """Strongly connected groups of more than one node (Tarjan), each sorted."""
    index, low, stack, on, groups, counter = {}, {}, [], set(), [], [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(graph.get(v, ())):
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

    sys.setrecursionlimit(max(10000, sys.getrecursionlimit()))
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return groups


def loops(edges):
    """Folder groups that include each other in a loop."""
    graph = collections.defaultdict(set)
    for a, b in edges:
        graph[a].add(b)
    return components(graph)


def short(unit):
    for prefix in (os.path.join("engine", "src") + os.sep, ""):
        if unit.startswith(prefix):
            return unit[len(prefix):]
    return unit


def unit_circles(files, root):
    """Circles between the units of `files`; includes leaving the set are not followed."""
    graph = collections.defaultdict(set)
    units = {unit_of(p) for p in files}
    for path in files:
        a = unit_of(path)
        with open(os.path.join(root, path), encoding="utf-8") as f:
            for line in f:
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = resolve(m.group(1), path, root)
                if target is None:
                    continue
                b = unit_of(target)
                if b != a and b in units:
                    graph[a].add(b)
    return components(graph)


def game_folder(path):
    """The game folder of a path under game/ ("" for game/ itself), or None for app/."""
    parts = path.split(os.sep) if os.sep in path else path.split("/")
    if parts[0] != "game":
        return None
    return parts[1] if len(parts) > 2 else ""


def game_includes(files, root):
    """(folder edges, upward includes, problems) of the game's files against GAME_TIERS."""
    edges = collections.Counter()
    upward, problems = [], []
    for path in files:
        folder = game_folder(path)
        rank = GAME_TOP if folder is None else GAME_RANK.get(folder)
        if rank is None:
            problems.append(f"{path}: game/{folder} has no rank in tools/include_graph.py GAME_TIERS")
            continue
        with open(os.path.join(root, path), encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m or not m.group(1).startswith("game/"):
                    continue
                to = game_folder(m.group(1))
                if to == folder:
                    continue
                where = f"{path}:{number}: includes \"{m.group(1)}\""
                if to not in GAME_RANK:
                    problems.append(f"{where}: game/{to} has no rank in tools/include_graph.py GAME_TIERS")
                    continue
                edges[(folder if folder is not None else "app", to)] += 1
                if folder == "state":
                    problems.append(f"{where}: game/state is the bottom of the game and includes no other folder")
                elif GAME_RANK[to] >= rank:
                    upward.append(f"{where}: {folder} is " + ("of the same rank as " if GAME_RANK[to] == rank
                                                             else "below ") + (to or "game/"))
    return edges, upward, problems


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
        if folder not in RANK:
            problems.append(f"{path}: engine/src/{folder} has no rank in tools/include_graph.py TIERS")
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
                if to not in RANK:
                    problems.append(f"{where}: engine/src/{to} has no rank in tools/include_graph.py TIERS")
                    continue
                edges[(folder, to)] += 1
                if RANK[to] >= RANK[folder]:
                    upward += 1
                    relation = "of the same rank as" if RANK[to] == RANK[folder] else "below"
                    problems.append(f"{where}: {folder} is {relation} {to}")
    groups = loops(edges)
    problems += private_engine_includes(root)
    for g in groups:
        problems.append("folders include each other in a loop: " + " <-> ".join(g))

    engine_circles = unit_circles([p for p, o in files if o], root)
    for c in engine_circles:
        problems.append("engine units include each other in a circle: " + " <-> ".join(map(short, c)))
    game_files = [p for top in ("game", "app") for p in tree_files(root, top)]
    game_circles = unit_circles(game_files, root)
    game_edges, game_upward, game_problems = game_includes(game_files, root)
    problems += game_problems
    known_circles = [c for c in game_circles if set(c) <= KNOWN_GAME_CIRCLE]
    for c in game_circles:
        if c not in known_circles:
            problems.append("game units include each other in a circle: " + " <-> ".join(c))

    if check:
        for p in problems:
            print(p)
        for c in known_circles:  # the next pass takes these; printed so they stay in sight
            print("not yet failed on: game units include each other in a circle: " + " <-> ".join(c))
        for u in game_upward:
            print("not yet failed on: " + u)
        return 1 if problems else 0
    print(f"files: {len(files)}")
    print(f"includes between folders: {sum(edges.values())}")
    print(f"upward includes: {upward}")
    print(f"loops: {len(groups)}" + "".join(f"\n  {' <-> '.join(g)}" for g in groups))
    print(f"engine unit circles: {len(engine_circles)}"
          + "".join(f"\n  {' <-> '.join(map(short, c))}" for c in engine_circles))
    print(f"game unit circles: {len(game_circles)} ({len(known_circles)} not yet failed on)"
          + "".join(f"\n  {' <-> '.join(c)}" for c in game_circles))
    print(f"game includes between folders: {sum(game_edges.values())}")
    print(f"game upward includes (not yet failed on): {len(game_upward)}")
    print(f"game folder loops: {len(loops(game_edges))}"
          + "".join(f"\n  {' <-> '.join(g or 'game/' for g in grp)}" for grp in loops(game_edges)))
    for (a, b), n in sorted(edges.items()):
        mark = "  (upward)" if RANK[b] >= RANK[a] else ""
        print(f"  {a} -> {b}: {n}{mark}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
