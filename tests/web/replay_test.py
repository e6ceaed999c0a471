"""Replays of the page: a game the swipe player slides through in headless
Chromium at phone size is recorded on the page's real clock and kept in the
games file in the browser's storage. The native binary refuses it as another
build (its physics and maths come from another compiler and part from the
page's within a few minutes of play); the page's own build under Node.js
re-runs it on this machine to the same report line and events, dumps of
every position included, and so does the page watching it (?replayfile=).
A finished game's replay is offered as "save replay".
Usage: replay_test.py PAGE_DIR [NATIVE_BINARY]"""
import json
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

from web_game_test import OnPhone

PAGE_DIR = None
SHOT_DIR = os.environ.get("ZORVIKA_SHOTS")
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
NATIVE = os.path.join(ROOT, "build", "release", "app", "zorvika")
CONTENT = os.path.join(ROOT, "content")
GAME = ("--set-string zorv_max_ad_content_rating=G --set zorv_npa=0 --set zorv_currentLvl=1 --scene 1"
        " --autoplay swipe --report")
# A dump a second: every object's position and every ball's velocity, as
# printed doubles, so equal dumps mean the simulations agree bit for bit.
DUMPS = "".join("@%d dump\n" % t for t in range(1, 16))
# A player's start: the age gate, the consent and play in the menu.
MENU = ("@0.1 type InputFieldYear 1990\n@0.2 press OnClickConfirmYear\n@0.3 press OnClickEuConsentYes\n"
        "@0.4 press OnPlayClick\n@0.5 autoplay swipe\n")
READ_FILE = "(function (p) { try { return Array.from(FS.readFile(p)); } catch (e) { return null; } })('%s')"


def game_events(lines):
    """The JSON events from the map scene's load on, but the store's picture and flush at exit."""
    out, in_game = [], False
    for line in lines:
        if not line.startswith("{"):
            continue
        event = json.loads(line)
        in_game = in_game or event["event"] == "scene"
        # (the built-in player's own log lines are no part of the game: its touches are)
        player = event["event"] == "log" and event["line"].startswith("autoplay ")
        if in_game and event["event"] != "prefs" and not event.get("flush") and not player:
            out.append(event)
    return out


class PageReplay(OnPhone):
    def play(self, query):
        self.browser.open(self.base + "?" + urllib.parse.urlencode(query))
        self.browser.wait_for("window.zorvikaExit !== undefined", 120, "the game's end")
        return self.browser.evaluate("window.zorvikaEvents")

    def kept_replay(self, folder):
        """The newest replay of the games file in the page's storage (with its log beside it)."""
        for side in ("", "-wal"):
            data = self.browser.evaluate(READ_FILE % ("/store/prefs.games.db" + side))
            if data is not None:
                with open(os.path.join(folder, "g.db" + side), "wb") as f:
                    f.write(bytes(data))
        db = sqlite3.connect(os.path.join(folder, "g.db"))
        try:
            return db.execute("SELECT bytes FROM replays ORDER BY id DESC LIMIT 1").fetchone()[0]
        finally:
            db.close()

    def test_a_page_game_re_runs_on_this_machine_and_in_the_page_to_the_same_end(self):
        folder = tempfile.mkdtemp(prefix="zorvika-page-replay-")
        self.addCleanup(shutil.rmtree, folder, True)
        lines = self.play({"args": GAME + " --until 16", "script": DUMPS})
        report = [line for line in lines if line.startswith("Biohazard: ")]
        self.assertEqual(len(report), 1, lines[-5:])
        replay = os.path.join(folder, "page.rpl")
        with open(replay, "wb") as f:
            f.write(self.kept_replay(folder))
        dumps = os.path.join(folder, "dumps.txt")
        with open(dumps, "w") as f:
            f.write(DUMPS)
        refused = subprocess.run([NATIVE, "--headless", "--replay", replay, "--report"], capture_output=True,
                                 text=True, timeout=60)
        self.assertEqual(refused.returncode, 3)
        self.assertRegex(refused.stderr, r"^replay refused: other build: recorded by \S+ web, this is \S+\n$")
        # The verifier: the page's build, headless under Node.js, on this machine's files.
        node = os.path.join(os.path.dirname(os.path.abspath(PAGE_DIR)), "node", "zorvika-node.js")
        events = os.path.join(folder, "node.jsonl")
        run = subprocess.run(["node", "--no-experimental-fetch", node, "--headless", "--content", CONTENT,
                              "--replay", replay, "--report", "--events", events, "--script", dumps],
                             capture_output=True, text=True, timeout=120)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout.splitlines(), report)
        with open(events) as f:
            native = game_events(f.read().splitlines())
        page = game_events(lines)
        self.assertGreaterEqual(len([e for e in page if e["event"] == "dump"]), 14)
        self.assertEqual(native, page, "the verifier's re-run parts from the page's game")
        # Watched in the page, the page's own build plays it to the same events.
        # (it then holds its last frame until the viewer leaves)
        served = os.path.join(PAGE_DIR, "test-page.rpl")
        with open(served, "wb") as f, open(replay, "rb") as g:
            f.write(g.read())
        try:
            self.browser.open(self.base + "?" + urllib.parse.urlencode({"replayfile": "test-page.rpl",
                                                                         "script": DUMPS}))
            self.browser.wait_for("(window.zorvikaEvents || []).filter(function (l) { return l[0] == '{'; }).length"
                                  " >= %d" % (len(native) + 1), 120, "the watched replay's events")
            watched = game_events(self.browser.evaluate("window.zorvikaEvents"))
        finally:
            os.remove(served)
        self.assertEqual(watched[:len(native)], native, "the page's re-run parts from the verifier's")

    def test_a_page_game_started_from_the_menu_re_runs_under_the_verifier(self):
        # The menu leaves the ad service with the video's load on its way when the map starts.
        folder = tempfile.mkdtemp(prefix="zorvika-page-replay-")
        self.addCleanup(shutil.rmtree, folder, True)
        lines = self.play({"args": "--report --until 12", "script": MENU})
        report = [line for line in lines if line.startswith("Biohazard: ")]
        self.assertEqual(len(report), 1, lines[-5:])
        replay = os.path.join(folder, "page.rpl")
        with open(replay, "wb") as f:
            f.write(self.kept_replay(folder))
        node = os.path.join(os.path.dirname(os.path.abspath(PAGE_DIR)), "node", "zorvika-node.js")
        events = os.path.join(folder, "node.jsonl")
        run = subprocess.run(["node", "--no-experimental-fetch", node, "--headless", "--content", CONTENT,
                              "--replay", replay, "--report", "--events", events],
                             capture_output=True, text=True, timeout=120)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout.splitlines(), report)
        page = game_events(lines)
        page = page[next(i for i, e in enumerate(page) if e["event"] == "scene" and e["index"] != 0):]
        with open(events) as f:
            native = game_events(f.read().splitlines())
        self.assertTrue(any(e["event"] == "ad" and e["action"] == "loaded" for e in page), "the video's load")
        self.assertEqual(native, page, "the verifier's re-run parts from the page's game")

    def test_a_game_given_up_offers_its_replay_for_download(self):
        # A map left alone is lost within 60 s; giving up shows the results.
        give_up = "".join("@%d press OnClickCancelContinue\n" % t for t in range(20, 75, 5))
        b = self.browser
        b.open(self.base + "?" + urllib.parse.urlencode({"args": "--set zorv_currentLvl=1 --scene 1",
                                                         "script": give_up}))
        b.wait_for("!document.getElementById('save-replay').hidden", 120, "the results' save replay")
        self.assertTrue(b.evaluate("document.getElementById('save-replay').download").startswith("zorvika-1-"))
        magic = b.evaluate("fetch(document.getElementById('save-replay').href).then(function (r) {"
                           " return r.arrayBuffer(); }).then(function (a) {"
                           " return String.fromCharCode.apply(null, new Uint8Array(a).slice(0, 4)); })",
                           await_promise=True)
        self.assertEqual(magic, "ZRPL")
        if SHOT_DIR:
            b.screenshot(os.path.join(SHOT_DIR, "save-replay.png"))


if __name__ == "__main__":
    PAGE_DIR = OnPhone.page_dir = sys.argv[1]
    if len(sys.argv) > 2:
        NATIVE = sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
