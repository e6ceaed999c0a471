"""HeadlessChromium: Debian's chromium started headless on a fresh profile,
driven over the DevTools protocol (one page, commands answered in order)."""
import base64
import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket


class HeadlessChromium:
    def __init__(self, binary="chromium", of=None):
        self.owner = of is None
        if of is not None:  # another tab of the browser `of`
            self.profile, self.process, self.port = of.profile, of.process, of.port
            self.next_id = 0
            self.console = []
            page = json.load(urllib.request.urlopen(urllib.request.Request(
                "http://127.0.0.1:%s/json/new?about:blank" % self.port, method="PUT")))
            self.target = page["id"]
            self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=120,
                                                      suppress_origin=True)
            self.call("Runtime.enable")
            self.call("Page.enable")
            return
        self.profile = tempfile.mkdtemp(prefix="zorvika-chromium-")
        flags = ["--headless=new", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--no-first-run", "--no-default-browser-check", "--mute-audio",
                 "--autoplay-policy=no-user-gesture-required",
                 "--user-data-dir=" + self.profile, "--remote-debugging-port=0"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # chromium refuses to run as root with it
        # Chromium's own scratch files go inside the profile, and with it.
        scratch = os.path.join(self.profile, "tmp")
        os.makedirs(scratch)
        self.process = subprocess.Popen([binary] + flags + ["about:blank"], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, env=dict(os.environ, TMPDIR=scratch))
        self.next_id = 0
        self.console = []  # the page's warnings, errors and uncaught exceptions, as text
        self.socket = websocket.create_connection(self._page_socket(), timeout=120, suppress_origin=True)
        self.call("Runtime.enable")
        self.call("Page.enable")  # before_each_page needs it

    def _page_socket(self):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 60
        while time.time() < deadline:
            if os.path.exists(port_file):
                with open(port_file) as f:
                    lines = f.read().split()
                if lines:
                    self.port = lines[0]
                    pages = json.load(urllib.request.urlopen("http://127.0.0.1:%s/json/list" % lines[0]))
                    for page in pages:
                        if page.get("type") == "page":
                            return page["webSocketDebuggerUrl"]
            if self.process.poll() is not None:
                raise RuntimeError("chromium exited with %s" % self.process.returncode)
            time.sleep(0.2)
        raise RuntimeError("chromium gave no DevTools address")

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            reply = json.loads(self.socket.recv())
            self._note(reply)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})

    def _note(self, message):
        method = message.get("method")
        params = message.get("params", {})
        if method == "Runtime.consoleAPICalled" and params.get("type") in ("warning", "error"):
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in params["args"]))
        elif method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            self.console.append(details.get("exception", {}).get("description") or details.get("text", ""))

    def phone(self, width, height, ratio):
        """A touch screen of width x height CSS pixels at `ratio` device pixels each."""
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=ratio,
                  mobile=True, screenOrientation={"type": "landscapePrimary", "angle": 90})
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def before_each_page(self, source):
        self.call("Page.addScriptToEvaluateOnNewDocument", source=source)

    def open(self, url):
        self._leave(lambda: self.call("Page.navigate", url=url))

    def reload(self):
        self._leave(lambda: self.call("Page.reload", ignoreCache=False))

    def _leave(self, go):
        """Runs `go` and waits for the new document, so nothing reads the old one."""
        self.evaluate("window.leftBehind = true")
        go()
        self.wait_for("!window.leftBehind && document.readyState != 'loading'", 60, "the new page")

    def evaluate(self, expression, await_promise=False):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=await_promise)
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"].get("text")))
        return result["result"].get("value")

    def wait_for(self, expression, timeout, what):
        deadline = time.time() + timeout
        while time.time() < deadline:
            try:
                if self.evaluate(expression):
                    return
            except RuntimeError:
                pass  # the page is still loading
            time.sleep(0.25)
        raise AssertionError("timed out after %d s waiting for %s" % (timeout, what))

    def tap(self, x, y):
        """A finger down and up at CSS pixel x, y (origin top-left)."""
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        time.sleep(0.15)  # held across a few frames, as a finger is
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def page_file(self, path):
        """The bytes of a file in the page's in-memory file system (what the
        game's own `screenshot` writes there), or None when it has none."""
        data = self.evaluate(
            "(function () { try { var d = Module.FS.readFile(%s); var s = '';"
            " for (var i = 0; i < d.length; i += 8192) s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));"
            " return btoa(s); } catch (e) { return ''; } })()" % json.dumps(path))
        return base64.b64decode(data) if data else None

    def tab(self):
        """A second page of the same browser (same profile, same storage)."""
        return HeadlessChromium(of=self)

    def close(self):
        if not self.owner:
            self.socket.close()
            urllib.request.urlopen("http://127.0.0.1:%s/json/close/%s" % (self.port, self.target)).read()
            return
        try:
            self.socket.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=10)
            # Its helper processes may still write as they go: try a few times.
            for _ in range(10):
                shutil.rmtree(self.profile, ignore_errors=True)
                if not os.path.exists(self.profile):
                    break
                time.sleep(0.2)
