#!/usr/bin/env python3
# Runs every line of the shell blocks of README.md and docs/*.md that starts
# the game, as it stands, from the repository root, with the binary under
# test in place of build/release/app/zorvika. A line that starts a game must
# name its own --store, never the player's save. Window lines run only with
# a display. Files the commands name under /tmp/ go to a folder of this run's
# own, so two runs at once (two build flavours) do not share a store.
# A command may be followed by the outcome it promises, which is checked:
#   # prints: TEXT         its standard output holds TEXT
#   # stores: KEY=VALUE .. its --store holds each value after the run
# Usage: readme_commands_test.py BINARY
import os
import re
import shlex
import subprocess
import glob
import json
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROGRAM = "build/release/app/zorvika"
NO_GAME = {"--help", "--help-script", "--version", "--list-maps", "prefs", "replays", "replay-export"}


PROMISE = re.compile(r"^#\s*(prints|stores):\s*(.*)$")


def commands(text):
    """(line number, command, [(kind, what)]) for each game command of a text."""
    block = None
    found = []
    for number, line in enumerate(text.splitlines(), 1):
        fence = re.match(r"^\s*```(\w*)", line)
        if fence:
            block = None if block is not None else fence.group(1)
            continue
        if block != "sh":
            continue
        promise = PROMISE.match(line.strip())
        if promise and found:
            found[-1][2].append((promise.group(1), promise.group(2).strip()))
        elif line.strip().startswith(PROGRAM + " "):
            found.append((number, re.sub(r"\s+#.*$", "", line.strip()), []))
        elif line.strip() and not line.strip().startswith("#"):
            found.append((number, None, []))  # another command: a promise after it is not the game's
    return [f for f in found if f[1]]


def broken_promises(binary, args, stdout, promises, env):
    """What the run promised and did not do."""
    out = []
    for kind, what in promises:
        if kind == "prints" and what not in stdout:
            out.append("promised to print %r" % what)
        if kind == "stores":
            store = args[args.index("--store") + 1] if "--store" in args else None
            run = subprocess.run([binary, "prefs", store], capture_output=True, text=True, env=env) if store else None
            values = json.loads(run.stdout) if run and run.returncode == 0 else {}
            for pair in what.split():
                key, _, value = pair.partition("=")
                held = values.get(key)
                if str(held) != value:
                    out.append("promised to store %s=%s, the store holds %s" % (key, value, held))
    return out


def documents():
    """README.md and every page of docs/, as (name, text)."""
    for path in [os.path.join(ROOT, "README.md")] + sorted(glob.glob(os.path.join(ROOT, "docs", "*.md"))):
        with open(path) as f:
            yield os.path.relpath(path, ROOT), f.read()


def main():
    binary = os.path.abspath(sys.argv[1])
    lines = [("%s:%d" % (name, number), line, promises)
             for name, text in documents() for number, line, promises in commands(text)]
    ran = failed = skipped = 0
    private = tempfile.mkdtemp(prefix="zorvika-readme-")
    examples_named = set()
    for place, line, promises in lines:
        words = shlex.split(line)
        args = [re.sub(r"^/tmp/", private + "/", a) for a in words[1:]]
        examples_named.update(a for a in args if a.startswith("examples/"))
        starts_game = not (set(args) & NO_GAME)
        where = "%s: %s" % (place, line)
        # A replay's re-run keeps its store in memory.
        if starts_game and "--store" not in args and "--replay" not in args:
            print("FAIL %s\n  starts the game without --store: it would write the player's save" % where)
            failed += 1
            continue
        if "--replay" in args and "--headless" not in args:
            print("skip %s (watched in a window until Escape)" % where)
            skipped += 1
            continue
        if starts_game and "--headless" not in args and not os.environ.get("DISPLAY"):
            print("skip %s (no display)" % where)
            skipped += 1
            continue
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", ASAN_OPTIONS="detect_leaks=0")
        try:
            run = subprocess.run([binary] + args, cwd=ROOT, env=env, capture_output=True, text=True, timeout=600)
            status = run.returncode
        except subprocess.TimeoutExpired:
            status = "timeout"
        ran += 1
        broken = broken_promises(binary, args, run.stdout, promises, env) if status == 0 else []
        if status != 0:
            failed += 1
            print("FAIL %s\n  exit %s\n%s" % (where, status, (run.stderr if status != "timeout" else "")[-2000:]))
        elif broken:
            failed += 1
            print("FAIL %s\n  %s" % (where, "\n  ".join(broken)))
        else:
            print("ok   %s%s" % (where, " (%d promises kept)" % len(promises) if promises else ""))
    for name in sorted(os.listdir(os.path.join(ROOT, "examples"))):
        if "examples/" + name not in examples_named:
            print("FAIL examples/%s is named by no command of README.md or docs/, so nothing tries it" % name)
            failed += 1
    if ran == 0:
        print("FAIL no game command found in README.md or docs/")
        failed += 1
    subprocess.run(["rm", "-rf", private])
    print("%d passed, %d failed, %d skipped" % (ran - min(failed, ran), failed, skipped))
    sys.exit(1 if failed else 0)


main()
