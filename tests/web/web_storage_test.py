"""The page's lasting storage under strain: a copy that stalls or fails is
told in the game and retried until the stored balance is the shown one, a
score posted just before the tab closes is kept, a link from another host
carries only look-and-feel options, and the page's storage keeps nothing but
the store and the games file.
Usage: web_storage_test.py PAGE_DIR"""
import base64
import os
import sqlite3
import sys
import tempfile
import urllib.parse

from web_game_test import OnPhone, WebGame, serve

# The browser's storage as a full disk leaves it: window.zorvikaDisk "stall"
# makes every copy hang without an answer, "full" makes every write fail.
DISK = """
window.zorvikaDisk = 'ok';
(function () {
  var transaction = IDBDatabase.prototype.transaction;
  var put = IDBObjectStore.prototype.put;
  IDBDatabase.prototype.transaction = function () {
    if (window.zorvikaDisk !== 'stall') return transaction.apply(this, arguments);
    var request = { set onsuccess(f) {}, set onerror(f) {} };
    var store = { put: function () { return request; }, delete: function () { return request; },
                  get: function () { return request; }, index: function () { return this; },
                  openKeyCursor: function () { return request; } };
    return { objectStore: function () { return store; }, set onerror(f) {}, set oncomplete(f) {} };
  };
  IDBObjectStore.prototype.put = function () {
    if (window.zorvikaDisk === 'full') throw new DOMException('The disk is full.', 'QuotaExceededError');
    return put.apply(this, arguments);
  };
})();
"""

# Balls tapped for 30 s, a dump a second, then the map left through the exit dialog.
TAPS = "".join("@%.2f tap-object Enemy%d\n" % (4 + i * 0.25, 1 + i % 5) for i in range(120))
LONG_MAP = TAPS + "".join("@%d dump\n" % t for t in range(1, 40)) + "@36 press OnClickExit\n@36.5 press OnYesClickExit\n"

GAMES_FILE = "/store/prefs.games.db"


class OnPhoneStorage(OnPhone):
    """The page on a phone, with WebGame's helpers but none of its tests."""
    url = WebGame.url
    events = WebGame.events
    wait_event = WebGame.wait_event
    wait_stored = WebGame.wait_stored
    player = staticmethod(WebGame.player)

    def files(self, path):
        """The bytes of `path` and its companions in the page's file system, by suffix."""
        found = self.browser.evaluate(
            "(function () { var out = {}; ['', '-journal', '-wal'].forEach(function (side) {"
            " try { var b = FS.readFile('%s' + side), s = '';"
            " for (var i = 0; i < b.length; i++) s += String.fromCharCode(b[i]);"
            " out[side] = btoa(s); } catch (e) {} }); return out; })()" % path)
        return {side: base64.b64decode(data) for side, data in found.items()}

    def best(self, path):
        with tempfile.TemporaryDirectory(prefix="zorvika-games-") as folder:
            for side, data in self.files(path).items():
                with open(os.path.join(folder, "g.db" + side), "wb") as f:
                    f.write(data)
            db = sqlite3.connect(os.path.join(folder, "g.db"))
            try:
                return dict(db.execute("SELECT leaderboard, best FROM scores").fetchall())
            finally:
                db.close()


class PageStorage(OnPhoneStorage):
    def test_a_copy_that_stalls_or_fails_is_told_and_lands_once_there_is_room(self):
        b = self.browser
        b.before_each_page(DISK)
        for mode in ("stall", "full"):
            with self.subTest(mode):
                b.open(self.url(LONG_MAP, "--scene 1 --set zorv_currentLvl=1"))
                self.wait_event("store", "e.key == 'OverallScore'", 60, "the first coins stored")
                self.wait_stored()
                b.evaluate("window.zorvikaDisk = '%s'" % mode)
                shown = ("e.objects.some(function (o) { return o.name == 'StoreNoticeText' &&"
                         " o.widgets.text.enabled; })")
                self.wait_event("dump", shown, 60, "the strip telling the player progress waits")
                self.assertTrue(b.evaluate("Module.zorvikaStorage.busy()"), "the copy still waits")
                b.evaluate("window.zorvikaDisk = 'ok'")
                self.wait_event("scene", "e.index == 0", 90, "the menu after leaving the map")
                shown_coins = [e["value"] for e in self.events("store") if e.get("key") == "OverallScore"][-1]
                self.wait_stored()
                b.evaluate("window.zorvikaDisk = 'ok'")
                b.open(self.url("@1 dump\n", "--scene 1"))
                self.wait_event("dump", "true", 60, "the first dump after reopening")
                self.assertEqual(self.player(self.events("dump")[0])["ballCountScore"], shown_coins,
                                 "the stored balance is the one the game showed")
                self.assertEqual(b.evaluate("Module.notices"), [], "no notice says storage is refused")


class GamesFileOnClose(OnPhoneStorage):
    def test_a_best_posted_just_before_the_tab_closes_is_kept(self):
        b = self.browser
        signed_in = ("--set zorv_notFirstTime=1 --set zorv_signedGooglePlay=1 --set zorv_allTimeScore=900"
                     " --set-string zorv_max_ad_content_rating=MA --set zorv_npa=0")
        b.open("about:blank")
        tab = b.tab()
        try:
            tab.open(self.url("@1.5 press OnLeaderboardClick\n", signed_in))
            tab.wait_for("(window.zorvikaEvents || []).some(function (l) { var e = JSON.parse(l);"
                         " return e.event == 'games' && e.call == 'postScore' && e.score == 900; })", 60,
                         "the all-time total posted")
            tab.wait_for("!Module.zorvikaStorage.busy()", 30, "the page's copies done")
        finally:
            tab.close()
        b.open(self.base)
        self.wait_event("scene", "true", 60, "the menu of the page opened again")
        self.assertIn(900, self.best(GAMES_FILE).values(), "the posted best was lost with the tab")


class LinkFromElsewhere(OnPhoneStorage):
    def test_a_link_from_another_host_carries_only_look_and_feel(self):
        other = serve(self.page_dir, "127.0.0.2")
        try:
            query = {"script": "@3 press OnClickContinue\n@4 quit\n",
                     "args": "--scene 1 --events /store/notes.txt --autoplay --orientation landscape-left"}
            self.browser.open("http://127.0.0.2:%d/index.html?%s" % (other.server_address[1],
                                                                     urllib.parse.urlencode(query)))
            self.wait_event("scene", "e.index == 0", 60, "the menu: a link picks no map")
            notices = self.browser.evaluate("Module.notices")
            self.assertIn("A link may only change how the game looks; ignored in a link: --scene, --events,"
                          " --autoplay, ?script", notices)
            self.assertEqual(self.browser.evaluate("Module.arguments"),
                             ["--orientation", "landscape-left", "--store", "/store/prefs.db"])
            self.assertFalse(self.browser.evaluate("FS.analyzePath('/store/notes.txt').exists"))
        finally:
            other.shutdown()
            other.server_close()

    def test_the_pages_storage_keeps_only_the_store_and_the_games_file(self):
        b = self.browser
        b.open(self.url("@1 dump\n", "--events /store/notes.txt"))
        b.wait_for("window.zorvikaExit !== undefined", 60, "the refused run's end")
        self.assertEqual(b.evaluate("window.zorvikaExit"), 2)
        self.assertTrue(any("lies in the page's storage" in line for line in b.evaluate("window.zorvikaErrors")))
        # A file left there by an older page is gone at the next start, from
        # the lasting storage too, and the store stays.
        b.open(self.url("@1 dump\n", "--set kept=42"))
        self.wait_event("dump", "true", 60, "the first dump")
        b.evaluate("FS.writeFile('/store/notes.txt', new Uint8Array(1 << 20)); Module.zorvikaStorage.sync()")
        self.wait_stored()
        b.open(self.url("@1 dump\n"))
        self.wait_event("dump", "true", 60, "the first dump after the stray file")
        self.wait_stored()
        self.assertFalse(b.evaluate("FS.analyzePath('/store/notes.txt').exists"))
        stored = b.evaluate("new Promise(function (done) { var open = indexedDB.open('/store');"
                            " open.onsuccess = function () { var keys = open.result.transaction('FILE_DATA')"
                            ".objectStore('FILE_DATA').getAllKeys(); keys.onsuccess = function () {"
                            " done(keys.result); }; }; })", await_promise=True)
        self.assertNotIn("/store/notes.txt", stored)
        self.assertIn("/store/prefs.db", stored)


if __name__ == "__main__":
    import unittest
    OnPhone.page_dir = sys.argv[1]
    import web_game_test
    web_game_test.PAGE_DIR = sys.argv[1]
    loader = unittest.TestLoader()
    suite = unittest.TestSuite(loader.loadTestsFromTestCase(c)
                               for c in (PageStorage, GamesFileOnClose, LinkFromElsewhere))
    sys.exit(0 if unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful() else 1)
