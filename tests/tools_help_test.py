#!/usr/bin/env python3
# Every tool in tools/ given --help prints its usage, with each option it
# names explained, and exits 0 having done nothing else: the programs a tool
# would start to do its work (builds, installs, a display, a browser) are
# stand-ins here that record being called, no file of the repository
# changes, and the temporary folder stays empty.
# Usage: tools_help_test.py
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOOLS = os.path.join(ROOT, "tools")
# What doing the work would start.
WORKERS = ["sudo", "apt-get", "cmake", "ctest", "make", "xvfb-run", "emcmake", "emcc", "chromium",
           "dpkg-deb", "strip", "clang", "clang++", "convert", "fc-match"]


def tools():
    for name in sorted(os.listdir(TOOLS)):
        path = os.path.join(TOOLS, name)
        if os.path.isfile(path) and os.stat(path).st_mode & stat.S_IXUSR:
            yield name, path


def snapshot():
    """Size and modification time of every file the repository tracks."""
    names = subprocess.run(["git", "ls-files", "-z"], cwd=ROOT, capture_output=True, text=True,
                           check=True).stdout.split("\0")
    out = {}
    for n in filter(None, names):
        try:
            s = os.stat(os.path.join(ROOT, n))
            out[n] = (s.st_size, s.st_mtime_ns)
        except FileNotFoundError:
            out[n] = None
    return out


def stand_ins(folder, calls):
    os.makedirs(folder)
    for w in WORKERS:
        path = os.path.join(folder, w)
        with open(path, "w") as f:
            f.write("#!/bin/sh\necho %s >> '%s'\nexit 1\n" % (w, calls))
        os.chmod(path, 0o755)


def unexplained(text):
    """Options the usage lines name that the rest of the text does not explain."""
    m = re.search(r"usage:.*?(\n\s*\n|$)", text, re.IGNORECASE | re.DOTALL)
    usage, rest = (text[m.start():m.end()], text[m.end():]) if m else ("", text)
    option = r"(?<![\w-])(--[a-z][a-z-]*)"
    return sorted(set(re.findall(option, usage)) - set(re.findall(option, rest)) - {"--help"})


def main():
    failed = ran = 0
    work = tempfile.mkdtemp(prefix="zorvika-tools-help-")
    try:
        bin_dir, calls, tmp = os.path.join(work, "bin"), os.path.join(work, "calls"), os.path.join(work, "tmp")
        stand_ins(bin_dir, calls)
        before = snapshot()
        for name, path in tools():
            os.makedirs(tmp, exist_ok=True)
            if os.path.exists(calls):
                os.remove(calls)
            env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ.get("PATH", ""), TMPDIR=tmp)
            problems = []
            try:
                run = subprocess.run([path, "--help"], cwd=ROOT, env=env, capture_output=True, text=True,
                                     timeout=30, stdin=subprocess.DEVNULL)
                if run.returncode != 0:
                    problems.append("exit %d: %s" % (run.returncode, run.stderr.strip()[-300:]))
                text = run.stdout
                if not re.search(r"usage:", text, re.IGNORECASE):
                    problems.append("no usage line on stdout")
                if unexplained(text):
                    problems.append("named but not explained: " + ", ".join(unexplained(text)))
            except subprocess.TimeoutExpired:
                problems.append("still running after 30 s: --help did the work")
            if os.path.exists(calls):
                with open(calls) as f:
                    problems.append("started " + ", ".join(sorted(set(f.read().split()))))
            left = os.listdir(tmp)
            if left:
                problems.append("left in the temporary folder: " + ", ".join(sorted(left)))
                shutil.rmtree(tmp)
            after = snapshot()
            changed = sorted(n for n in before if before[n] != after.get(n))
            if changed:
                problems.append("changed " + ", ".join(changed[:5]))
                before = after
            ran += 1
            if problems:
                failed += 1
                print("FAIL tools/%s --help: %s" % (name, "; ".join(problems)))
            else:
                print("ok   tools/%s --help" % name)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if ran == 0:
        print("FAIL no tool found in tools/")
        failed = 1
    print("%d passed, %d failed" % (ran - failed, failed))
    sys.exit(1 if failed else 0)


main()
