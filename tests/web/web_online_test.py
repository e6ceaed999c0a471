"""The page against the online games server on loopback: the page's origin is
the only one the server answers (CORS), the page signs in through the
browser's fetch, and a player of the native game and the page's player see
each other on the board.
Usage: web_online_test.py PAGE_DIR  (the server and the native game from
ZORVIKA_GAMES_SERVER and ZORVIKA_BINARY; skipped without them)"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse
import urllib.request

import web_game_test

SERVER = os.environ.get("ZORVIKA_GAMES_SERVER", "")
GAME = os.environ.get("ZORVIKA_BINARY", "")
MENU = ("--set zorv_notFirstTime=1 --set zorv_signedGooglePlay=1 "
        "--set-string zorv_max_ad_content_rating=MA --set zorv_npa=0")


def native(folder, store, script, args):
    """One headless run of the native game; its events."""
    script_file = os.path.join(folder, store + ".txt")
    events = os.path.join(folder, store + ".jsonl")
    with open(script_file, "w") as f:
        f.write(script)
    subprocess.run([GAME, "--headless", "--store", os.path.join(folder, store), "--script", script_file,
                    "--events", events] + args.split(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=120, check=False)
    with open(events) as f:
        return [json.loads(line) for line in f if line.startswith("{")]


def board_texts(events, prefix):
    dumps = [e for e in events if e["event"] == "dump"]
    if not dumps:
        return []
    return [o["widgets"]["text"]["content"] for o in dumps[-1]["objects"]
            if o["name"].startswith(prefix) and "text" in o["widgets"]]


@unittest.skipUnless(SERVER and GAME, "needs ZORVIKA_GAMES_SERVER and ZORVIKA_BINARY")
class WebOnline(web_game_test.OnPhone):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.folder = tempfile.mkdtemp(prefix="zorvika-web-online-")
        origin = "http://127.0.0.1:%d" % cls.server.server_address[1]
        cls.games = subprocess.Popen([SERVER, "serve", "--db", "sqlite:" + os.path.join(cls.folder, "s.db"),
                                      "--port", "0", "--workers", "1", "--game", GAME, "--origin", origin],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = cls.games.stdout.readline()  # "games server: listening on http://127.0.0.1:PORT"
        cls.games_url = line[line.index("http://"):].strip() if "http://" in line else ""

    @classmethod
    def tearDownClass(cls):
        cls.games.terminate()
        cls.games.wait(timeout=30)
        shutil.rmtree(cls.folder, ignore_errors=True)
        super().tearDownClass()

    events = web_game_test.WebGame.events  # its event readers, not its tests
    wait_event = web_game_test.WebGame.wait_event

    def board(self):
        with urllib.request.urlopen(self.games_url + "/v1/board", timeout=5) as r:
            return json.load(r)

    def test_page_and_native_player_see_each_other(self):
        self.assertTrue(self.games_url, "the games server did not start")
        online = "--games-server " + self.games_url + " "
        # The native player: a game while not signed in, sent at the next start's sign-in.
        native(self.folder, "a.db", "@0.5 autoplay on\n@40 autoplay off\n@110 press OnClickCancelContinue\n@120 quit\n",
               online + "--scene 1 --set zorv_currentLvl=1")
        native(self.folder, "a.db", "@2000 quit\n", online + MENU)
        deadline = time.time() + 60
        while time.time() < deadline and not any(r["total"] > 0 for r in self.board()["top"]):
            time.sleep(0.2)
        counted = [r["name"] for r in self.board()["top"] if r["total"] > 0]
        self.assertEqual(len(counted), 1, "the native player's game was not counted")

        # The page: signs in (an account of its own), opens the board, sees the native player.
        self.browser.open(self.url_of("@6 press OnLeaderboardClick\n@9 dump\n", online + MENU))
        self.wait_event("games", "e.call == 'signInResult' && e.ok", 30, "the page's sign-in")
        self.wait_event("dump", "true", 30, "the page's board")
        rows = board_texts(self.events("dump"), "GamesLeaderboardEntry")
        self.assertTrue(any(counted[0] in r for r in rows), "the page does not see %s in %s" % (counted[0], rows))
        names = [r["name"] for r in self.board()["top"]]
        self.assertEqual(len(names), 2, "the page's account is on the board")

        # And the native player sees the page's.
        look = native(self.folder, "a.db", "@400 press OnLeaderboardClick\n@1200 dump\n@1201 quit\n", online + MENU)
        rows = board_texts(look, "GamesLeaderboardEntry")
        for name in names:
            self.assertTrue(any(name in r for r in rows), "the native player does not see %s in %s" % (name, rows))

    def url_of(self, script, args):
        return self.base + "?" + urllib.parse.urlencode({"script": script, "args": args})


if __name__ == "__main__":
    web_game_test.PAGE_DIR = web_game_test.OnPhone.page_dir = sys.argv[1]
    unittest.main(argv=sys.argv[:1], verbosity=2)
