#!/usr/bin/python3
"""Frame rate of one autoplayed map in play, in headless Chromium (the
browser build at a phone's 915x412 CSS pixels, device-pixel ratio 2.6) and in
the desktop window build under a virtual display, on the same machine; then
a field of 200 live balls on Road at the phone's full device pixels, with the
page's own work per animation frame (milliseconds inside the callback) beside
the desktop window's frame with 200 balls (bench/FrameTimeBench, when built).
Usage: frame_rate.py PAGE_DIR DESKTOP_BINARY [FROM TO] [--runs N]
(FROM TO in engine seconds; the 200-ball page runs N times, default 1, each
printed with the machine's load average, then the best by median work: on a
shared machine the best run is the nearest to what the code does)"""
import json
import os
import subprocess
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
from headless_chromium import HeadlessChromium  # noqa: E402
from web_game_test import serve  # noqa: E402

# Tube with the human-limited player: from about 130 s on its field fills
# with 40 to 70 live balls, the crowd this benchmark is about.
SCENE, MAP = 7, 8
ARGS = ("--scene %d --set zorv_currentLvl=%d --autoplay human --seed 3"
        " --set-string zorv_max_ad_content_rating=G --set zorv_npa=1" % (SCENE, MAP))


def rate(dumps):
    """Frames per second between the first two dumps, and the live balls then."""
    a, b = dumps[0], dumps[1]
    balls = [sum(1 for o in d["objects"] if o["tag"].startswith("Enemy") and not o["tag"].endswith("Orig")
                 and o["active"]) for d in (a, b)]
    return (b["frame"] - a["frame"]) / (b["t"] - a["t"]), balls


def browser(page, start, end):
    server = serve(page)
    b = HeadlessChromium()
    try:
        b.phone(915, 412, 2.6)
        query = urllib.parse.urlencode({"args": ARGS, "script": "@%g dump\n@%g dump\n" % (start, end)})
        b.open("http://127.0.0.1:%d/index.html?%s" % (server.server_address[1], query))
        deadline = time.time() + end * 3 + 60
        while time.time() < deadline:
            lines = b.evaluate("window.zorvikaEvents || []")
            dumps = [json.loads(l) for l in lines if '"event":"dump"' in l]
            if len(dumps) >= 2:
                return rate(dumps)
            time.sleep(1)
        raise RuntimeError("the page gave no two dumps")
    finally:
        b.close()
        server.shutdown()


# Road with 200 balls kept live (the page's ?crowd): the player's trigger
# is off, so the crowd rolls past instead of ending the game.
CROWD, CROWD_ARGS = 200, ("--scene 2 --set zorv_currentLvl=2 --seed 3"
                          " --set-string zorv_max_ad_content_rating=G --set zorv_npa=1")
# Times each animation-frame callback the page runs.
FRAME_WORK = """(function () {
  var ask = window.requestAnimationFrame.bind(window);
  window.frameWork = [];
  window.requestAnimationFrame = function (callback) {
    return ask(function (t) {
      var start = performance.now();
      callback(t);
      if (window.frameWorkOn) window.frameWork.push(performance.now() - start);
    });
  };
})();"""


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def browser_crowd(page, start=20.0, end=30.0):
    """Frames per second, live balls, the game's screen and the work per frame (ms) between two dumps."""
    server = serve(page)
    b = HeadlessChromium()
    try:
        b.phone(915, 412, 2.6)
        b.before_each_page(FRAME_WORK)
        query = urllib.parse.urlencode({"args": CROWD_ARGS, "crowd": CROWD,
                                        "script": "@%g dump\n@%g dump\n" % (start, end)})
        b.open("http://127.0.0.1:%d/index.html?%s" % (server.server_address[1], query))
        deadline = time.time() + end * 3 + 60
        dumps = []
        while time.time() < deadline and len(dumps) < 2:
            lines = b.evaluate("window.zorvikaEvents || []")
            dumps = [json.loads(l) for l in lines if '"event":"dump"' in l]
            if dumps and not b.evaluate("window.frameWorkOn || false"):
                b.evaluate("window.frameWork = []; window.frameWorkOn = true")
            time.sleep(0.05)
        if len(dumps) < 2:
            raise RuntimeError("the page gave no two dumps")
        work = b.evaluate("window.frameWorkOn = false, window.frameWork")
        fps, balls = rate(dumps)
        return fps, balls, dumps[0]["screen"], work
    finally:
        b.close()
        server.shutdown()


def desktop_crowd(binary):
    """The desktop window's frame with 200 balls, as bench/FrameTimeBench prints it, or None."""
    bench = os.path.join(os.path.dirname(os.path.abspath(binary)), "..", "bench", "FrameTimeBench")
    if not os.path.exists(bench):
        return None
    out = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", bench,
                          "--benchmark_filter=BM_MapFrame200BallsDialog"], capture_output=True, text=True)
    lines = [l.strip() for l in out.stdout.splitlines() if "window frame, Road in play" in l]
    return lines[0] if lines else None


def desktop(binary, start, end):
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "s.txt")
        with open(script, "w") as f:
            f.write("@%g dump\n@%g dump\n@%g quit\n" % (start, end, end + 0.1))
        events = os.path.join(tmp, "e.jsonl")
        subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 2379x1071x24", binary, "--store",
                        os.path.join(tmp, "p.db"), "--script", script, "--events", events] + ARGS.split(),
                       check=True, stderr=subprocess.DEVNULL)
        with open(events) as f:
            dumps = [json.loads(l) for l in f if '"event":"dump"' in l]
        return rate(dumps)


def print_crowd(fps, balls, screen, work, load):
    print("browser, Road with %d balls kept live, game at %dx%d px: %.1f frames/s (%d to %d live balls),"
          " load average %.1f" % (CROWD, screen["width"], screen["height"], fps, balls[0], balls[1], load))
    print("  page's work per animation frame over %d frames: mean %.2f ms, median %.2f, 95th percentile %.2f,"
          " most %.2f" % (len(work), sum(work) / len(work), percentile(work, 0.5), percentile(work, 0.95),
                          max(work)))


if __name__ == "__main__":
    argv = sys.argv[1:]
    runs = 1
    if "--runs" in argv:
        at = argv.index("--runs")
        runs = int(argv[at + 1])
        del argv[at:at + 2]
    page, binary = argv[0], argv[1]
    start, end = (float(argv[2]), float(argv[3])) if len(argv) > 3 else (135.0, 145.0)
    for name, run in (("browser (headless Chromium, 915x412 @ 2.6)", lambda: browser(page, start, end)),
                      ("desktop window (Xvfb, 2379x1071)", lambda: desktop(binary, start, end))):
        load = os.getloadavg()[0]
        fps, balls = run()
        print("%-45s %6.1f frames/s  (%d to %d live balls, engine %g to %g s), load average %.1f"
              % (name, fps, balls[0], balls[1], start, end, load))
    results = []
    for _ in range(runs):
        load = os.getloadavg()[0]
        results.append(browser_crowd(page) + (load,))
        print_crowd(*results[-1])
    if runs > 1:
        print("best of %d:" % runs)
        print_crowd(*min(results, key=lambda r: percentile(r[3], 0.5)))
    print("desktop (load average %.1f): " % os.getloadavg()[0] + (desktop_crowd(binary) or "bench/FrameTimeBench not built"))
