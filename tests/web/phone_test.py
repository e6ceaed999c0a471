"""The browser build as a phone has it: the birth year typed on the on-screen
keyboard (text inserted as the soft keyboard inserts it, not key events)
through the age gate to a map.
Usage: phone_test.py PAGE_DIR [SHOT_DIR]  (SHOT_DIR keeps the screenshots)"""
import json
import os
import sys
import tempfile
import time
import unittest
import urllib.parse

from headless_chromium import HeadlessChromium
from web_game_test import PHONE, serve

PAGE_DIR = None
SHOT_DIR = None
DUMPS = "".join("@%g dump\n" % (1 + i * 0.5) for i in range(240))
LAST_DUMP = ("(function () { var e = window.zorvikaEvents || [];"
             " for (var i = e.length - 1; i >= 0; i--) if (e[i].indexOf('\"event\":\"dump\"') > 0) return e[i];"
             " return null; })()")
ENTRY = "document.getElementById('zorvika-text-entry')"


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


class Phone(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = serve(PAGE_DIR)
        cls.base = "http://127.0.0.1:%d/index.html" % cls.server.server_address[1]
        cls.browser = HeadlessChromium()
        cls.browser.phone(*PHONE)
        cls.page = Page(cls.browser)
        cls.shots = SHOT_DIR or tempfile.mkdtemp(prefix="zorvika-phone-shots-")
        os.makedirs(cls.shots, exist_ok=True)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.shutdown()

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


if __name__ == "__main__":
    PAGE_DIR = sys.argv[1]
    SHOT_DIR = sys.argv[2] if len(sys.argv) > 2 else None
    unittest.main(argv=sys.argv[:1], verbosity=2)
