#!/usr/bin/env python3
"""Soaks the saved-ride store with real games on TraxLevel-2's recorded ride.

    tools/ride_store_soak.py kill [N]   N times: a faster ride into a folder holding a slower best, killed
                                        (SIGKILL) at a random instant of its run; the next start must find
                                        every named file, no file nobody names, the best time beside its
                                        own replay
    tools/ride_store_soak.py pairs [N]  N times: two games finishing rides into one fresh folder at once;
                                        both must be kept (the faster the best, two recent replays, the
                                        total score adding both, two rides counted)

Options: --game PATH (default build/release/stuntbike). Prints one line of figures; exit 1 on a fault.
"""
import glob
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
KEY = "best.TraxLevel-2.Playerbike1"


def delayed_ride(work, delay):
    """TraxLevel-2's recorded ride with every event `delay` seconds later (0.2 s: a clean, slower ride)."""
    path = os.path.join(work, "ride_%.2f.input" % delay)
    with open(os.path.join(ROOT, "tests/scenarios/rides/TraxLevel-2.input")) as src, open(path, "w") as out:
        for line in src:
            if line.startswith("at "):
                at, rest = line[3:].split(" ", 1)
                out.write("at %r %s" % (float(at) + delay, rest))
    return path


def start(game, data, dump, ride=None):
    args = [game, "--headless", "--data-dir", data, "--dump", dump, "--setting", "ads.enabled=false"]
    args += ["--scene", "TraxLevel-2", "--input", ride, "--seconds", "15"] if ride else ["--scene", "MenuNew",
                                                                                          "--seconds", "0.3"]
    return subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def saved(game, data):
    """The saved keys a fresh start finds, and what is wrong with the folder."""
    dump = data + ".json"
    start(game, data, dump).wait()
    prefs = json.load(open(dump))["prefs"]
    faults, named = [], set()
    for key, value in prefs.items():
        if isinstance(value, str) and (key.startswith("best.") or key.startswith("rides.recent.")):
            named.add(value)
            if not os.path.isfile(os.path.join(data, "rides", value)):
                faults.append("%s names a missing file" % key)
    for f in glob.glob(os.path.join(data, "rides", "*", "*")):
        if os.path.relpath(f, os.path.join(data, "rides")) not in named:
            faults.append("%s is named by no key" % f)
    if prefs.get(KEY + ".replay"):
        finish = finish_of(os.path.join(data, "rides", prefs[KEY + ".replay"]))
        if finish != prefs[KEY]:
            faults.append("best %s beside a replay of %s" % (prefs[KEY], finish))
    return prefs, faults


def finish_of(replay):
    """The finish time a replay file records, in hundredths."""
    with open(replay) as f:
        return round(float([l for l in f if l.startswith("#! finish ")][0].split()[2]) * 100)


def main():
    args = sys.argv[1:]
    game = os.path.join(ROOT, "build/release/stuntbike")
    if "--game" in args:
        i = args.index("--game")
        game = args[i + 1]
        del args[i:i + 2]
    if not args or args[0] not in ("kill", "pairs"):
        print(__doc__.strip())
        return 2
    runs = int(args[1]) if len(args) > 1 else 100
    work = tempfile.mkdtemp(prefix="ride_store_soak_")
    fast, slow = delayed_ride(work, 0), delayed_ride(work, 0.2)
    bad = 0
    try:
        if args[0] == "kill":
            base = os.path.join(work, "base")
            start(game, base, base + ".ride.json", slow).wait()
            seen = set()
            for n in range(runs):
                data = os.path.join(work, "k")
                shutil.rmtree(data, ignore_errors=True)
                shutil.copytree(base, data)
                p = start(game, data, data + ".ride.json", fast)
                time.sleep(random.uniform(0, 0.35))
                p.send_signal(signal.SIGKILL)
                p.wait()
                prefs, faults = saved(game, data)
                seen.add(prefs.get(KEY))
                if faults:
                    bad += 1
                    print("run %d: %s" % (n, "; ".join(faults)))
            print("kill: %d runs, %d inconsistent; best times found: %s" % (runs, bad, sorted(seen)))
        else:
            for n in range(runs):
                data = os.path.join(work, "p")
                shutil.rmtree(data, ignore_errors=True)
                a, b = start(game, data, data + ".a.json", fast), start(game, data, data + ".b.json", slow)
                a.wait()
                b.wait()
                prefs, faults = saved(game, data)
                want = {"replays.recent": 2, "Scoredata": 1000, "stats.rides": 2}
                faults += ["%s is %s" % (k, prefs.get(k)) for k, v in want.items() if prefs.get(k) != v]
                times = [finish_of(os.path.join(data, "rides", prefs[k])) for k in prefs if k.startswith("rides.recent.")]
                if times and prefs.get(KEY) != min(times):
                    faults.append("the best is %s, not the faster ride's %s" % (prefs.get(KEY), min(times)))
                if faults:
                    bad += 1
                    print("run %d: %s" % (n, "; ".join(faults)))
            print("pairs: %d runs, %d lost a ride or were inconsistent" % (runs, bad))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
