#!/usr/bin/python3
"""The page's weight and start: each file of the browser build gzip-compressed
(what a first visit downloads, and the home-screen icons apart), and the
time from navigation to the first frame the game draws with a warm cache
(the service worker's copy), in headless Chromium on a phone's screen.
Usage: page_weight.py PAGE_DIR [STARTS]   (STARTS warm starts, default 5; the median is printed)"""
import gzip
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
from headless_chromium import HeadlessChromium  # noqa: E402
from web_game_test import serve  # noqa: E402

ANSWERED = "?args=--set-string%20zorv_max_ad_content_rating%3DG%20--set%20zorv_npa%3D1"


def weights(page):
    rows = []
    for folder, _, files in os.walk(page):
        for name in files:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                data = f.read()
            rows.append((os.path.relpath(path, page), len(data), len(gzip.compress(data, 9))))
    return sorted(rows)


def warm_starts(page, starts):
    server = serve(page)
    b = HeadlessChromium()
    try:
        b.phone(915, 412, 2.6)
        url = "http://127.0.0.1:%d/index.html%s" % (server.server_address[1], ANSWERED)
        b.open(url)
        b.wait_for("navigator.serviceWorker.controller != null", 120, "the page cached")
        times = []
        for _ in range(starts):
            b.open(url)
            b.wait_for("Module.firstFrameMs > 0", 120, "the first frame")
            times.append(b.evaluate("Module.firstFrameMs"))
        return times
    finally:
        b.close()
        server.shutdown()


if __name__ == "__main__":
    page = sys.argv[1]
    rows = weights(page)
    icons = [r for r in rows if r[0].startswith("icons/icon-")]
    visit = [r for r in rows if r not in icons]
    for name, size, packed in rows:
        print("%-24s %10d bytes %10d gzip" % (name, size, packed))
    print("first visit: %d bytes gzip; home-screen icons: %d more" % (sum(r[2] for r in visit),
                                                                    sum(r[2] for r in icons)))
    times = warm_starts(page, int(sys.argv[2]) if len(sys.argv) > 2 else 5)
    print("navigation to first drawn frame, warm cache: median %.0f ms (%s)"
          % (statistics.median(times), ", ".join("%.0f" % t for t in times)))
