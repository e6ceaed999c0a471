#!/usr/bin/env python3
# The folder map of docs/architecture.md is current: it names every folder
# the repository tracks, and every folder it names is there.
# Usage: docs_test.py
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def tracked_folders():
    files = subprocess.run(["git", "ls-files"], cwd=ROOT, capture_output=True, text=True, check=True).stdout.split()
    out = set()
    for f in files:
        parts = f.split("/")[:-1]
        for i in range(1, len(parts) + 1):
            out.add("/".join(parts[:i]) + "/")
    return out


def main():
    with open(os.path.join(ROOT, "docs", "architecture.md")) as f:
        text = f.read()
    table = text[text.index("## The folder map"):]
    named = set()
    for line in table.splitlines():
        cells = line.split("|")
        if len(cells) > 2:
            named.update(re.findall(r"`([\w.][\w./-]*/)`", cells[1]))
    problems = ["%s is in the repository but not in the folder map" % f for f in sorted(tracked_folders() - named)]
    problems += ["the folder map names %s, which is not there" % f for f in sorted(named)
                 if not os.path.isdir(os.path.join(ROOT, f))]
    for p in problems:
        print("FAIL " + p)
    print("%d folders named, %d problems" % (len(named), len(problems)))
    sys.exit(1 if problems else 0)


main()
