"""The browser build in headless Chromium on a phone-sized touch screen: the
page draws the game, a finger reaches its buttons, tapped balls pay coins,
the coins outlive a reload, a browser without lasting storage is told
about once while the game runs on, and a second tab waits for the first.
Usage: web_game_test.py PAGE_DIR [SHOT_DIR]  (SHOT_DIR keeps the screenshots)"""
import functools
import http.server
import json
import os
import shutil
import sys
import tempfile
import threading
import unittest
import urllib.parse

from PIL import Image

from headless_chromium import HeadlessChromium

PAGE_DIR = None
SHOT_DIR = None
PHONE = (915, 412, 2.6)  # a phone held in landscape: CSS pixels and device-pixel ratio

# Balls are tapped through the script while they roll in; the exit dialog
# then saves the coins, as a player leaving the map would.
TAPS = "".join("@%.2f tap-object Enemy%d\n" % (4 + i * 0.25, 1 + i % 5) for i in range(24))
MAP_SCRIPT = "@1 dump\n" + TAPS + "@7 dump\n@11 press OnClickExit\n@11.5 press OnYesClickExit\n"


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".wasm": "application/wasm"})

    def log_message(self, *args):
        pass


def serve(directory, host="127.0.0.1", handler=QuietHandler):
    """Serves `directory` on a free port of `host`; the server's page_dir is the folder."""
    server = http.server.ThreadingHTTPServer((host, 0), functools.partial(handler, directory=directory))
    server.page_dir = directory
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class OnPhone(unittest.TestCase):
    """A class of tests that play the page in one headless browser on a phone's
    screen: the page served from `page_dir` by `handler`, its address `base`."""
    page_dir = None  # the built page, set before the tests run
    handler = QuietHandler

    @classmethod
    def setUpClass(cls):
        cls.server = serve(cls.page_dir, handler=cls.handler)
        cls.base = "http://127.0.0.1:%d/index.html" % cls.server.server_address[1]
        cls.browser = HeadlessChromium()
        cls.browser.phone(*PHONE)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.shutdown()


def colours_of(png):
    """How many distinct colours the picture has, and its size."""
    image = Image.open(png).convert("RGB")
    return len(set(image.getdata())), image.size


class WebGame(OnPhone):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.shots = SHOT_DIR or tempfile.mkdtemp(prefix="zorvika-web-shots-")
        os.makedirs(cls.shots, exist_ok=True)

    @classmethod
    def tearDownClass(cls):
        # Kept only in a SHOT_DIR asked for: nothing is left in the temporary folder.
        if not SHOT_DIR:
            shutil.rmtree(cls.shots, ignore_errors=True)
        super().tearDownClass()

    def url(self, script, args=""):
        query = {"script": script}
        if args:
            query["args"] = args
        return self.base + "?" + urllib.parse.urlencode(query)

    def events(self, name):
        lines = self.browser.evaluate("window.zorvikaEvents || []")
        found = [json.loads(line) for line in lines if line.startswith("{")]
        return [e for e in found if e["event"] == name]

    def wait_event(self, name, condition, timeout, what):
        expression = ("(window.zorvikaEvents || []).some(function (l) { var e = JSON.parse(l); return e.event == '%s'"
                      " && (%s); })" % (name, condition))
        self.browser.wait_for(expression, timeout, what)

    def wait_stored(self):
        self.browser.wait_for("!Module.zorvikaStorage.busy()", 30, "the store's copy to lasting storage")

    def screenshot(self, name):
        path = os.path.join(self.shots, name)
        self.browser.screenshot(path)
        return path

    def assert_drawn(self, png):
        colours, size = colours_of(png)
        self.assertEqual(size, (round(PHONE[0] * PHONE[2]), round(PHONE[1] * PHONE[2])),
                         "the screenshot is taken at the phone's device pixels")
        self.assertGreater(colours, 500, "%s: a drawn scene has shading, not a few flat colours" % png)

    def test_0_a_link_to_the_page_cannot_rewrite_progress(self):
        # Another loopback address stands in for the shipped page's host.
        other = serve(PAGE_DIR, "127.0.0.2")
        try:
            query = {"script": "@1 quit\n", "args": "--set OverallScore=0 --set-string zorv_note=x --seed 3"}
            self.browser.open("http://127.0.0.2:%d/index.html?%s" % (other.server_address[1],
                                                                     urllib.parse.urlencode(query)))
            # (a link's script is refused too: the game starts and plays on)
            self.wait_event("scene", "true", 60, "the first scene")
            written = [e.get("key") for e in self.events("store")]
            self.assertNotIn("OverallScore", written)
            self.assertNotIn("zorv_note", written)
            notices = self.browser.evaluate("Module.notices")
            self.assertTrue(any("ignored in a link: --set, --set-string" in n for n in notices), notices)
        finally:
            other.shutdown()
            other.server_close()

    def test_1_finger_on_play_opens_a_map_and_back_pauses_it(self):
        b = self.browser
        dumps = "".join("@%d dump\n" % t for t in range(1, 60))
        answered = "--set-string zorv_max_ad_content_rating=G --set zorv_npa=1"  # the age question, answered
        b.open(self.url(dumps, answered + " --set zorv_currentLvl=1"))
        self.wait_event("dump", "true", 60, "the menu's dump")
        self.assert_drawn(self.screenshot("menu.png"))
        dump = self.events("dump")[0]
        play = next(o for o in dump["objects"] if o["name"] == "PlayButton")
        width, height = dump["screen"]["width"], dump["screen"]["height"]
        self.assertAlmostEqual(width / height, PHONE[0] / PHONE[1], places=2, msg="the game fills the page")
        # Dump positions are game pixels from the bottom-left; touches are CSS pixels from the top-left.
        css = PHONE[0] / width
        b.tap(play["pos"][0] * css, (height - play["pos"][1]) * css)
        self.wait_event("scene", "e.index == 1", 30, "the chosen map after the finger pressed PLAY")
        self.wait_event("dump", "e.scene == 1", 30, "a dump of the map")
        b.evaluate("history.back()")  # the phone's back gesture
        paused = ("e.scene == 1 && e.objects.some(function (o) { return o.tag == 'Player' &&"
                  " o.components.PlayerManager.enemyDestroyEnabled === false; })")
        self.wait_event("dump", paused, 30, "the map paused by the back gesture")
        self.assertEqual(b.evaluate("location.search.indexOf('script=') > 0"), True, "the page stayed")

    def test_2_tapped_balls_pay_coins_that_outlive_a_reload(self):
        b = self.browser
        b.open(self.url(MAP_SCRIPT, "--scene 1"))
        self.wait_event("scene", "e.index == 1", 60, "the first map")
        self.wait_event("dump", "true", 30, "the map's first dump")
        before = self.player(self.events("dump")[0])["ballCountScore"]
        self.wait_event("dump", "e.t >= 7", 60, "the map in play")
        self.assert_drawn(self.screenshot("map.png"))
        self.wait_event("store", "e.key == 'OverallScore' && e.value > %d" % before, 60,
                        "coins for the tapped balls saved")
        # Coins are stored hit by hit: the balance to compare is the one the
        # game left the map with, not the first hit's.
        self.wait_event("scene", "e.index == 0", 60, "the menu after leaving the map")
        paid = [e["value"] for e in self.events("store") if e.get("key") == "OverallScore"][-1]
        self.wait_stored()
        b.reload()
        self.wait_event("dump", "true", 60, "the first dump after the reload")
        self.assertEqual(self.player(self.events("dump")[0])["ballCountScore"], paid,
                         "the reloaded page starts with the coins saved before it")
        self.assertEqual(b.evaluate("document.getElementById('notice').hidden"), True,
                         "no storage notice where storage works")

    def test_3_refused_storage_is_told_once_and_the_game_runs_on(self):
        b = self.browser
        b.before_each_page("IDBFactory.prototype.open = function () {"
                           " throw new DOMException('The user denied permission.', 'SecurityError'); };")
        b.open(self.url(MAP_SCRIPT, "--scene 1"))
        self.wait_event("dump", "e.t >= 7", 60, "the map in play without lasting storage")
        self.assert_drawn(self.screenshot("map-no-storage.png"))
        self.wait_event("store", "e.key == 'OverallScore'", 60, "coins kept in memory on leaving the map")
        self.assertEqual(b.evaluate("Module.notices"),
                         ["This browser does not keep saved progress (The user denied permission.);"
                          " the game runs on without it."])
        self.assertFalse(b.evaluate("document.getElementById('notice').hidden"), "the notice is on the page")

    def test_4_a_second_tab_waits_until_the_first_closes(self):
        b = self.browser
        b.open("about:blank")
        first = b.tab()
        try:
            first.open(self.url(MAP_SCRIPT, "--scene 1"))
            first.wait_for("(window.zorvikaEvents || []).length > 0", 60, "the first tab's game")
            b.call("Page.bringToFront")
            b.open(self.url("@1 dump\n", "--scene 1"))
            b.wait_for("Module.notices.some(function (n) {"
                       " return n.indexOf('The game is open in another tab') == 0; })", 30,
                       "the second tab told the game is open in another tab")
            self.assertFalse(b.evaluate("document.getElementById('notice').hidden"))
            self.assertEqual(b.evaluate("window.zorvikaEvents.length"), 0, "the second tab does not play")
        finally:
            first.close()  # the first tab goes: the second one starts
        self.wait_event("dump", "true", 60, "the second tab's game after the first closed")
        # (this tab's IndexedDB is refused since test 3, and says so in its place)
        self.assertTrue(b.evaluate("document.getElementById('notice').hidden || document.getElementById('notice')"
                                   ".textContent.indexOf('another tab') < 0"), "the notice went")

    def test_5_draw_from_skips_drawing_and_then_shoots_every_frame(self):
        b = self.browser
        script = "@1 screenshot /tmp/early.png\n@40.05 screenshot /tmp/late.png\n@40.1 dump\n"
        b.open(self.url(script, "--map 1 --autoplay swipe --draw-from 40"
                                " --set-string zorv_max_ad_content_rating=G --set zorv_npa=1"))
        self.wait_event("dump", "e.t >= 40", 240, "the map at 40 s")
        warned = [e["message"] for e in self.events("warning")]
        self.assertTrue(any("early.png" in m and "no frame has been drawn yet" in m for m in warned), warned)
        late = b.page_file("/tmp/late.png")
        self.assertTrue(late, "the shot after --draw-from was written in the page")
        path = os.path.join(self.shots, "draw-from.png")
        with open(path, "wb") as f:
            f.write(late)
        colours, _ = colours_of(path)
        self.assertGreater(colours, 500, "the late shot is a drawn scene")
        self.assertTrue(any(e.get("key") == "OverallScore" for e in self.events("store")),
                        "the game played on through the quiet frames")

    @staticmethod
    def player(dump):
        return next(o for o in dump["objects"] if o["tag"] == "Player")["components"]["PlayerManager"]


if __name__ == "__main__":
    PAGE_DIR = OnPhone.page_dir = sys.argv[1]
    SHOT_DIR = sys.argv[2] if len(sys.argv) > 2 else None
    unittest.main(argv=sys.argv[:1], verbosity=2)
