#!/usr/bin/env python3
# Runs every line of README.md's shell blocks that starts the game, as it
# stands, from the repository root, with the binary under test in place of
# build/release/app/zorvika. A line that starts a game must name its own
# --store, never the player's save. Window lines run only with a display.
# Files the commands name under /tmp/ go to a folder of this run's own, so
# two runs at once (two build flavours) do not share a store.
# Usage: readme_commands_test.py BINARY
import os
import re
import shlex
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROGRAM = "build/release/app/zorvika"
NO_GAME = {"--help", "--help-script", "--version", "prefs"}


def commands(readme):
    block = None
    for number, line in enumerate(readme.splitlines(), 1):
        fence = re.match(r"^\s*```(\w*)", line)
        if fence:
            block = None if block is not None else fence.group(1)
            continue
        if block == "sh" and line.strip().startswith(PROGRAM + " "):
            yield number, re.sub(r"\s+#.*$", "", line.strip())


def main():
    binary = os.path.abspath(sys.argv[1])
    with open(os.path.join(ROOT, "README.md")) as f:
        lines = list(commands(f.read()))
    ran = failed = skipped = 0
    private = tempfile.mkdtemp(prefix="zorvika-readme-")
    examples_named = set()
    for number, line in lines:
        words = shlex.split(line)
        args = [re.sub(r"^/tmp/", private + "/", a) for a in words[1:]]
        examples_named.update(a for a in args if a.startswith("examples/"))
        starts_game = not (set(args) & NO_GAME)
        where = "README.md:%d: %s" % (number, line)
        if starts_game and "--store" not in args:
            print("FAIL %s\n  starts the game without --store: it would write the player's save" % where)
            failed += 1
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
        if status != 0:
            failed += 1
            print("FAIL %s\n  exit %s\n%s" % (where, status, (run.stderr if status != "timeout" else "")[-2000:]))
        else:
            print("ok   %s" % where)
    for name in sorted(os.listdir(os.path.join(ROOT, "examples"))):
        if "examples/" + name not in examples_named:
            print("FAIL examples/%s is named by no README command, so nothing tries it" % name)
            failed += 1
    if ran == 0:
        print("FAIL no README command found")
        failed += 1
    subprocess.run(["rm", "-rf", private])
    print("%d passed, %d failed, %d skipped" % (ran - min(failed, ran), failed, skipped))
    sys.exit(1 if failed else 0)


main()
