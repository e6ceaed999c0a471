"""The browser build as a phone has it: the birth year typed on the on-screen
keyboard (text inserted as the soft keyboard inserts it, not key events)
through the age gate to a map; a picture asking to turn a phone held upright;
the game inside a notched screen's safe area; the page installed: started
offline from the service worker's copy with the stored coins, and replaced
whole by a newer build at the next start.
Usage: phone_test.py PAGE_DIR [SHOT_DIR]  (SHOT_DIR keeps the screenshots)"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

from web_game_test import PHONE, OnPhone, QuietHandler

PAGE_DIR = None
SHOT_DIR = None
DUMPS = "".join("@%g dump\n" % (1 + i * 0.5) for i in range(240))
LAST_DUMP = ("(function () { var e = window.zorvikaEvents || [];"
             " for (var i = e.length - 1; i >= 0; i--) if (e[i].indexOf('\"event\":\"dump\"') > 0) return e[i];"
             " return null; })()")
ENTRY = "document.getElementById('zorvika-text-entry')"
ANSWERED = "--set-string zorv_max_ad_content_rating=G --set zorv_npa=1"  # the age question, answered
WEB_SOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "app", "web")


class SwitchableHandler(QuietHandler):
    """Serves whichever build the server points at now, or, with none, answers nothing."""

    def send_head(self):
        if self.server.page_dir is None:
            self.close_connection = True
            return None
        return super().send_head()

    def translate_path(self, path):
        self.directory = self.server.page_dir
        return super().translate_path(path)


def second_build(page_dir, into):
    """The same page as another build: two files changed, the service worker written anew."""
    shutil.copytree(page_dir, into)
    with open(os.path.join(into, "index.html")) as f:
        html = f.read()
    with open(os.path.join(into, "index.html"), "w") as f:
        f.write(html.replace("<title>", '<meta name="test-build" content="second"><title>'))
    with open(os.path.join(into, "page.js"), "a") as f:
        f.write("\nwindow.testBuild = 'second';\n")
    subprocess.run(["cmake", "-DPAGE_DIR=" + into, "-DTEMPLATE=" + os.path.join(WEB_SOURCES, "sw.js.in"),
                    "-P", os.path.join(WEB_SOURCES, "PageVersion.cmake")], check=True)


class Page:
    """One page of the game in the browser, read through its dumps and events."""

    def __init__(self, browser):
        self.b = browser

    def last_dump(self):
        line = self.b.evaluate(LAST_DUMP)
        return json.loads(line) if line else None

    def wait_dump(self, check, timeout, what):
        deadline = time.time() + timeout
        while time.time() < deadline:
            dump = self.last_dump()
            if dump and check(dump):
                return dump
            time.sleep(0.25)
        raise AssertionError("timed out after %d s waiting for %s" % (timeout, what))

    def events(self, name):
        lines = self.b.evaluate("(window.zorvikaEvents || []).filter(function (l) {"
                                " return l.indexOf('\"event\":\"%s\"') > 0; })" % name)
        return [json.loads(line) for line in lines]

    def stored(self, key):
        writes = [e["value"] for e in self.events("store") if e.get("key") == key]
        return writes[-1] if writes else None

    def css(self, dump, obj):
        """The CSS pixel at the middle of a widget (dumps count game pixels from the bottom-left)."""
        scale = PHONE[0] / dump["screen"]["width"]
        return obj["pos"][0] * scale, (dump["screen"]["height"] - obj["pos"][1]) * scale

    def tap_widget(self, name):
        dump = self.last_dump()
        x, y = self.css(dump, find(dump, name))
        self.b.tap(x, y)


def find(dump, name):
    return next(o for o in dump["objects"] if o["name"] == name)


def shows(name, widget):
    return lambda dump: find(dump, name)["widgets"].get(widget, {}).get("enabled") is True


def hidden(name, widget):
    return lambda dump: find(dump, name)["widgets"].get(widget, {}).get("enabled") is False


def field_text(text):
    return lambda dump: find(dump, "InputFieldYear")["widgets"]["input"]["text"] == text


class Phone(OnPhone):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.page = Page(cls.browser)
        cls.shots = SHOT_DIR or tempfile.mkdtemp(prefix="zorvika-phone-shots-")
        os.makedirs(cls.shots, exist_ok=True)

    @classmethod
    def tearDownClass(cls):
        # Kept only in a SHOT_DIR asked for: nothing is left in the temporary folder.
        if not SHOT_DIR:
            shutil.rmtree(cls.shots, ignore_errors=True)
        super().tearDownClass()

    def url(self, args, script=DUMPS):
        return self.base + "?" + urllib.parse.urlencode({"args": args, "script": script})

    def wait_entry_focused(self):
        self.browser.wait_for("document.activeElement == %s" % ENTRY, 20, "the page's input element focused")

    def test_1_birth_year_on_the_soft_keyboard_through_the_age_gate_to_a_map(self):
        b, page = self.browser, self.page
        b.open(self.url("--today 2024-05-01"))
        dump = page.wait_dump(shows("InputFieldYear", "input"), 60, "the age dialog")
        page.tap_widget("InputFieldYear")
        self.wait_entry_focused()
        self.assertEqual(b.evaluate(ENTRY + ".inputMode"), "numeric", "the keyboard offers digits")
        box = b.evaluate("(function (r) { return [r.left + r.width / 2, r.top + r.height / 2]; })("
                         + ENTRY + ".getBoundingClientRect())")
        middle = page.css(dump, find(dump, "InputFieldYear"))
        self.assertAlmostEqual(box[0], middle[0], delta=2, msg="the element sits over the field")
        self.assertAlmostEqual(box[1], middle[1], delta=2, msg="the element sits over the field")
        b.screenshot(os.path.join(self.shots, "age-gate-keypad.png"))

        # The keyboard's enter confirms like OK: a year in the future is refused.
        b.call("Input.insertText", text="2030")
        page.wait_dump(field_text("2030"), 20, "the inserted digits in the field")
        for kind in ("keyDown", "keyUp"):
            b.call("Input.dispatchKeyEvent", type=kind, key="Enter", code="Enter", windowsVirtualKeyCode=13)
        page.wait_dump(shows("DialogInvalidYear", "image"), 20, "the invalid-year dialog after enter")
        page.tap_widget("ButtonInvalidYearCancel")
        page.wait_dump(hidden("DialogInvalidYear", "image"), 20, "the invalid-year dialog closed")
        b.wait_for("%s == null" % ENTRY, 20, "the input element gone once the field lost focus")

        # Back in the field the element holds its text; a replaced selection
        # reaches the field as backspaces and typing.
        page.tap_widget("InputFieldYear")
        self.wait_entry_focused()
        self.assertEqual(b.evaluate(ENTRY + ".value"), "2030")
        b.evaluate(ENTRY + ".select()")
        b.call("Input.insertText", text="1990")
        page.wait_dump(field_text("1990"), 20, "the replaced year in the field")
        page.tap_widget("ConfirmButton")
        page.wait_dump(shows("EuConsentDialog", "image"), 20, "the consent dialog after OK")
        self.assertEqual(page.stored("zorv_max_ad_content_rating"), "MA")
        b.wait_for("%s == null" % ENTRY, 20, "the input element gone with the age dialog")

        page.tap_widget("EuConsentYesButton")
        page.wait_dump(hidden("EuConsentDialog", "image"), 20, "the consent dialog answered")
        self.assertEqual(page.stored("zorv_npa"), 0)
        page.tap_widget("PlayButton")
        page.wait_dump(lambda d: d["scene"] == 1, 30, "the first map after PLAY")

    def test_2_held_upright_the_page_asks_to_turn_the_phone(self):
        b = self.browser
        b.open(self.url(ANSWERED))
        self.page.wait_dump(lambda d: True, 60, "the menu")
        turn = "getComputedStyle(document.getElementById('turn')).display"
        self.assertEqual(b.evaluate(turn), "none", "held sideways the game shows")
        b.call("Emulation.setDeviceMetricsOverride", width=PHONE[1], height=PHONE[0], deviceScaleFactor=PHONE[2],
               mobile=True, screenOrientation={"type": "portraitPrimary", "angle": 0})
        try:
            b.wait_for("%s == 'flex'" % turn, 10, "the turn picture in portrait")
            b.wait_for("document.querySelector('#turn img').naturalWidth > 0", 10, "the picture loaded")
            b.screenshot(os.path.join(self.shots, "turn-phone.png"))
        finally:
            b.phone(*PHONE)
        b.wait_for("%s == 'none'" % turn, 10, "the game back when turned")

    def test_3_a_notched_screen_keeps_the_game_inside_its_safe_area(self):
        b = self.browser
        inset = 40  # CSS pixels of notch on the left, of rounded corner on the right
        b.call("Emulation.setSafeAreaInsetsOverride", insets={"left": inset, "right": inset // 2})
        try:
            b.open(self.url(ANSWERED))
            dump = self.page.wait_dump(lambda d: True, 60, "the menu")
            box = b.evaluate("(function (r) { return [r.left, r.right]; })"
                             "(document.getElementById('canvas').getBoundingClientRect())")
            self.assertEqual(box, [inset, PHONE[0] - inset // 2])
            width = dump["screen"]["width"]
            self.assertAlmostEqual(width / dump["screen"]["height"], (box[1] - box[0]) / PHONE[1], places=2,
                                   msg="the game lays itself out on the safe area, not the whole screen")
        finally:
            b.call("Emulation.setSafeAreaInsetsOverride", insets={})


class Installed(OnPhone):
    """A browser of its own on an address of its own: the service worker's copy and its versions."""
    handler = SwitchableHandler

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.page = Page(cls.browser)
        cls.scratch = tempfile.mkdtemp(prefix="zorvika-builds-")

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def open(self, args, script="@1 dump\n"):
        self.browser.open(self.base + "?" + urllib.parse.urlencode({"args": args, "script": script}))

    def caches(self):
        return sorted(self.browser.evaluate("caches.keys()", await_promise=True))

    def test_1_offline_the_page_starts_from_its_copy_with_the_stored_coins(self):
        b = self.browser
        self.open(ANSWERED + " --set OverallScore=4321")
        self.page.wait_dump(lambda d: True, 60, "the first start")
        b.wait_for("!Module.zorvikaStorage.busy()", 30, "the store's copy to lasting storage")
        b.wait_for("navigator.serviceWorker.controller != null", 60, "the page's files cached")
        # No network at all: the page's emulated offline, and for the service
        # worker's own fetches (which the page's emulation does not reach) a
        # server that answers nothing.
        b.call("Network.enable")
        b.call("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
               uploadThroughput=-1)
        self.server.page_dir = None
        try:
            self.open("--scene 1 --set zorv_currentLvl=1")
            dump = self.page.wait_dump(lambda d: d["scene"] == 1, 60, "the map started offline")
            player = next(o for o in dump["objects"] if o["tag"] == "Player")
            self.assertEqual(player["components"]["PlayerManager"]["ballCountScore"], 4321)
            self.assertEqual(b.evaluate("fetch('not-in-the-copy.txt').then(function () { return 'online'; },"
                                        " function () { return 'offline'; })", await_promise=True), "offline",
                             "the network was really off")
        finally:
            self.server.page_dir = PAGE_DIR
            b.call("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                   uploadThroughput=-1)

    def test_2_a_new_build_replaces_the_cached_one_whole_at_the_next_start(self):
        b = self.browser
        self.open(ANSWERED)
        b.wait_for("navigator.serviceWorker.controller != null", 60, "the first build cached")
        first = self.caches()
        self.assertEqual(len(first), 1)
        self.server.page_dir = os.path.join(self.scratch, "second")
        second_build(PAGE_DIR, self.server.page_dir)

        # This start runs one build whole: the first, while the second is
        # cached beside it, or the second if it was cached before the game loaded.
        self.open(ANSWERED)
        self.page.wait_dump(lambda d: True, 60, "the game after the second build was served")
        build = b.evaluate("[window.testBuild || null, (document.querySelector('meta[name=test-build]')"
                           " || {}).content || null]")
        self.assertIn(build, ([None, None], ["second", "second"]), "files of one build only")
        if build[0] is None:
            b.wait_for("window.newBuildWaiting = window.newBuildWaiting || false, navigator.serviceWorker"
                       ".getRegistration().then(function (r) { window.newBuildWaiting = !!(r && r.waiting); }),"
                       " window.newBuildWaiting", 60, "the second build cached")

        # The next start is the second build's, both changed files, and its cache alone is left.
        self.open(ANSWERED)
        b.wait_for("window.testBuild == 'second'", 60, "the second build's script")
        self.assertEqual(b.evaluate("document.querySelector('meta[name=test-build]').content"), "second")
        self.page.wait_dump(lambda d: True, 60, "the game on the second build")
        b.wait_for("caches.keys().then(function (k) { window.cacheCount = k.length; }), window.cacheCount == 1",
                   30, "the first build's cache removed")
        self.assertNotEqual(self.caches(), first)


if __name__ == "__main__":
    PAGE_DIR = OnPhone.page_dir = sys.argv[1]
    SHOT_DIR = sys.argv[2] if len(sys.argv) > 2 else None
    unittest.main(argv=sys.argv[:1], verbosity=2)
