#!/usr/bin/env python3
# The README's picture shows the scenes as they are: every scene file it was
# taken from has the checksum docs/images/biohazard.sources kept when
# tools/readme-picture took it, and the README shows that picture.
# Usage: readme_picture_test.py
import hashlib
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PICTURE = "docs/images/biohazard.png"


def main():
    problems = []
    if not os.path.isfile(os.path.join(ROOT, PICTURE)):
        problems.append("%s is missing" % PICTURE)
    with open(os.path.join(ROOT, "docs/images/biohazard.sources")) as f:
        rows = [line.split() for line in f if line.strip()]
    if not rows:
        problems.append("docs/images/biohazard.sources names no scene file")
    for digest, name in rows:
        with open(os.path.join(ROOT, name), "rb") as f:
            if hashlib.sha256(f.read()).hexdigest() != digest:
                problems.append("%s has changed since the picture was taken" % name)
    with open(os.path.join(ROOT, "README.md")) as f:
        if "(%s)" % PICTURE not in f.read():
            problems.append("README.md does not show %s" % PICTURE)
    for p in problems:
        print("FAIL " + p)
    if problems:
        print("run tools/readme-picture and commit the picture with the scene")
    print("%d problems" % len(problems))
    sys.exit(1 if problems else 0)


main()
