#!/usr/bin/env python3
"""Whole-game figures of one build, or of two side by side: an autoplayed game
(seed 3) on each map from start to the success dialog, run by the real binary.

  instructions  callgrind's count for the whole game, and the part outside
                Bullet (everything but the calls from the game and engine into
                Bullet's libraries, what Bullet calls counted with Bullet)
  wall          x real time of the same game on the disk of --disk, best and
                median of --runs, the builds run in turn, with the load average
  syncs         fdatasync and fsync calls of one game, by strace: on fresh
                stores (the preference store and the games service's), and
                of a second game on the stores the first left

Usage: bench/game_figures.py NEW_BINARY [--old OLD_BINARY] [--maps Road,Hill]
       [--figures instructions,wall,syncs] [--runs 5] [--jobs 4] [--disk DIR]
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(os.path.dirname(HERE), "content")
# name, map number, scene index: as the map table has them.
MAPS = [("Biohazard", 1, 1), ("Road", 2, 2), ("Desert", 3, 3), ("City", 4, 4), ("Rock", 5, 5),
        ("River", 6, 5), ("Parking", 7, 6), ("Tube", 8, 7), ("Hill", 9, 8)]
UNTIL = 185.1  # the success dialog opens in the first frame past 185 s


def game_command(binary, m, folder):
    _, number, scene = m
    return [binary, "--headless", "--seed", "3", "--content", CONTENT, "--store", os.path.join(folder, "p.db"),
            "--set", "zorv_currentLvl=%d" % number, "--scene", str(scene), "--autoplay", "--until", str(UNTIL),
            "--events", os.path.join(folder, "events.jsonl")]


def won(folder):
    with open(os.path.join(folder, "events.jsonl")) as f:
        return '"key":"zorvShowLvl","value":1' in f.read()


def split_callgrind(path):
    """(total, inside Bullet) from a callgrind output file."""
    names, ob, cob, in_call, total, bullet = {}, None, None, False, 0, 0

    def name(v):
        m = re.match(r"\((\d+)\)(?: (.*))?$", v)
        if not m:
            return v
        if m.group(2):
            names[m.group(1)] = m.group(2)
        return names.get(m.group(1))

    def is_bullet(o):
        return o is not None and "libBullet" in o

    with open(path) as f:
        for line in f:
            c = line[0]
            if c.isdigit() or c in "+-*":
                parts = line.split()
                cost = int(parts[1]) if len(parts) > 1 else 0
                if in_call:
                    target = cob if cob is not None else ob
                    if is_bullet(target) and not is_bullet(ob):
                        bullet += cost
                    in_call, cob = False, None
                else:
                    total += cost
            elif line.startswith("ob="):
                ob = name(line[3:].strip())
            elif line.startswith("cob="):
                cob = name(line[4:].strip())
            elif line.startswith("calls="):
                in_call = True
    return total, bullet


def instructions(binary, m):
    with tempfile.TemporaryDirectory(prefix="zorvika-figures-") as folder:
        out = os.path.join(folder, "cg.out")
        subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out] + game_command(binary, m, folder),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        total, bullet = split_callgrind(out)
        return total, bullet, won(folder)


def wall(binary, m, disk):
    with tempfile.TemporaryDirectory(prefix="zorvika-figures-", dir=disk) as folder:
        load = os.getloadavg()[0]
        start = time.monotonic()
        subprocess.run(game_command(binary, m, folder), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        return UNTIL / (time.monotonic() - start), load, won(folder)


def syncs(binary, m, disk):
    """(first game on fresh stores, a second game on the stores it left)"""
    counts = []
    with tempfile.TemporaryDirectory(prefix="zorvika-figures-", dir=disk) as folder:
        for run in range(2):
            trace = os.path.join(folder, "strace-%d.txt" % run)
            subprocess.run(["strace", "-f", "-e", "trace=fdatasync,fsync", "-o", trace] + game_command(binary, m, folder),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            with open(trace) as f:
                counts.append(sum(1 for line in f if re.search(r"\b(fdatasync|fsync)\(", line)))
    return counts


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("new")
    p.add_argument("--old")
    p.add_argument("--maps", default=",".join(m[0] for m in MAPS))
    p.add_argument("--figures", default="instructions,wall,syncs")
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--jobs", type=int, default=4)
    p.add_argument("--disk", default="/var/tmp", help="folder for the stores of the timed and traced games")
    a = p.parse_args()
    maps = [m for m in MAPS if m[0] in a.maps.split(",")]
    builds = [("old", a.old), ("new", a.new)] if a.old else [("new", a.new)]
    figures = a.figures.split(",")
    print("load average at start: %.1f" % os.getloadavg()[0])

    if "instructions" in figures:
        print("\n| map | build | instructions | inside Bullet | outside Bullet | won |")
        print("|---|---|---|---|---|---|")
        with ThreadPoolExecutor(a.jobs) as pool:
            jobs = {(m[0], b): pool.submit(instructions, path, m) for m in maps for b, path in builds}
        for m in maps:
            for b, _ in builds:
                total, bullet, ok = jobs[(m[0], b)].result()
                print("| %s | %s | %s | %s | %s | %s |" % (m[0], b, f"{total:,}", f"{bullet:,}", f"{total - bullet:,}",
                                                          "yes" if ok else "NO"))
            if a.old:
                (to, bo, _), (tn, bn, _) = (jobs[(m[0], "old")].result(), jobs[(m[0], "new")].result())
                print("| %s | new/old | %.2fx | %.2fx | %.2fx | |" % (m[0], tn / to, bn / bo, (tn - bn) / (to - bo)))
        sys.stdout.flush()

    if "wall" in figures:
        print("\n| map | build | x real time, best | median | load average (1 min) during the runs |")
        print("|---|---|---|---|---|")
        for m in maps:
            runs = {b: [] for b, _ in builds}
            for _ in range(a.runs):  # in turn, so both see the same machine
                for b, path in builds:
                    runs[b].append(wall(path, m, a.disk))
            for b, _ in builds:
                speeds = [r[0] for r in runs[b]]
                loads = [r[1] for r in runs[b]]
                print("| %s | %s | %.0fx | %.0fx | %.1f to %.1f |" % (m[0], b, max(speeds), statistics.median(speeds),
                                                                    min(loads), max(loads)))
            sys.stdout.flush()

    if "syncs" in figures:
        print("\n| map | build | fdatasync + fsync, first game (fresh stores) | second game (the stores kept) |")
        print("|---|---|---|---|")
        for m in maps:
            for b, path in builds:
                first, second = syncs(path, m, a.disk)
                print("| %s | %s | %d | %d |" % (m[0], b, first, second))


if __name__ == "__main__":
    main()
