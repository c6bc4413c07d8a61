"""A small DevTools-protocol client for the page tests: starts headless Chromium on a
fresh profile, talks to one tab over its websocket, dispatches touch events, reads the
console and decodes screenshots. Waits are counted in the page's animation frames."""
import base64
import json
import os
import re
import shutil
import struct
import subprocess
import tempfile
import time
import zlib

import websocket

BROWSERS = ("/usr/bin/chromium-headless-shell", "/usr/lib/chromium/headless_shell",
            "/usr/bin/chromium")
# A guard against a browser that stops answering, not a wait: every step waits for frames,
# or (while the page loads, before it draws any) for the page's own hooks.
SOCKET_TIMEOUT = 120
# Longest one call waits inside the page before it answers; well under SOCKET_TIMEOUT.
PAGE_WAIT_SLICE_SECONDS = 20


def find_browser():
    for path in BROWSERS:
        if os.access(path, os.X_OK):
            return path
    return None


class Browser:
    def __init__(self, width=390, height=844, scale=3):
        self.profile = tempfile.mkdtemp(prefix="petri-web-test-")
        args = [find_browser(), "--headless", "--remote-debugging-port=0",
                "--user-data-dir=" + self.profile, "--use-gl=angle", "--use-angle=swiftshader",
                "--enable-unsafe-swiftshader", "--no-first-run", "--mute-audio",
                # CI containers give /dev/shm a few megabytes: Chromium's shared memory
                # there runs out under a WebGL page and the tab dies.
                "--disable-dev-shm-usage",
                "--autoplay-policy=no-user-gesture-required",
                "--window-size=%d,%d" % (width, height), "about:blank"]
        # Chromium refuses to run as root inside its sandbox.
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                        text=True)
        self.ws_url = None
        for line in self.process.stderr:
            m = re.search(r"DevTools listening on (ws://\S+)", line)
            if m:
                self.ws_url = m.group(1)
                break
        if not self.ws_url:
            raise RuntimeError("the browser did not start")
        self.size = (width, height, scale)
        self.browser = Connection(self.ws_url)

    def new_tab(self):
        target = self.browser.call("Target.createTarget", url="about:blank")["targetId"]
        port = re.search(r"ws://[^:/]+:(\d+)/", self.ws_url).group(1)
        tab = Tab(Connection("ws://127.0.0.1:%s/devtools/page/%s" % (port, target)))
        width, height, scale = self.size
        tab.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                 deviceScaleFactor=scale, mobile=True)
        tab.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        return tab

    def close(self):
        try:
            self.browser.call("Browser.close")
        except Exception:
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.process.stderr.close()
        shutil.rmtree(self.profile, ignore_errors=True)


class Connection:
    def __init__(self, url):
        self.ws = websocket.create_connection(url, timeout=SOCKET_TIMEOUT, suppress_origin=True)
        self.next_id = 0
        self.events = []

    def call(self, method, **params):
        self.next_id += 1
        mine = self.next_id
        self.ws.send(json.dumps({"id": mine, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == mine:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)


class Tab:
    def __init__(self, connection):
        self.c = connection
        self.console = []
        self.last_error = ""
        self.call("Runtime.enable")
        self.call("Page.enable")

    def call(self, method, **params):
        result = self.c.call(method, **params)
        self._take_events()
        return result

    def _take_events(self):
        for e in self.c.events:
            if e["method"] == "Runtime.consoleAPICalled":
                self.console.append(" ".join(str(a.get("value", a.get("description", "")))
                                             for a in e["params"]["args"]))
            elif e["method"] == "Runtime.exceptionThrown":
                self.console.append("exception: " +
                                    e["params"]["exceptionDetails"].get("text", ""))
        self.c.events = []

    def eval(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, awaitPromise=True,
                           returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError("page: %s" % result["exceptionDetails"])
        return result["result"].get("value")

    def open(self, url):
        self.call("Page.navigate", url=url)

    def frames(self, count):
        """Lets the page draw `count` animation frames."""
        self.eval("new Promise(r => { let n = %d; const f = () => (--n <= 0 ? r(0) : "
                  "requestAnimationFrame(f)); requestAnimationFrame(f); })" % max(1, count))

    def wait_for(self, expression, frames, step=10):
        """Lets frames pass until `expression` is true in the page; False after `frames`."""
        waited = 0
        while waited <= frames:
            try:
                if self.eval(expression):
                    return True
            except RuntimeError as e:
                self.last_error = str(e)[:600]  # the page is still loading, or failed
            self.frames(step)
            waited += step
        return False

    def wait_until(self, expression, seconds):
        """Waits until `expression` is true in the page, checked on every animation frame,
        for at most `seconds`: for the page's loading, which on a slow machine takes however
        long it takes and draws no game frames meanwhile. Each call waits in the page for a
        slice of that, so the socket always hears back within its own guard."""
        deadline = time.monotonic() + seconds
        while True:
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                return False
            slice_ms = int(min(remaining, PAGE_WAIT_SLICE_SECONDS) * 1000)
            try:
                if self.eval(
                        "new Promise(r => { const end = performance.now() + %d;"
                        " const f = () => { let ok = false; try { ok = !!(%s); } catch (e) {}"
                        " if (ok) r(true); else if (performance.now() > end) r(false);"
                        " else requestAnimationFrame(f); }; f(); })" % (slice_ms, expression)):
                    return True
            except RuntimeError as e:
                self.last_error = str(e)[:600]  # the page is between documents: ask again

    def wait_console(self, pattern, frames, count=1):
        regex = re.compile(pattern)
        waited = 0
        while waited <= frames:
            self._take_events()
            if sum(1 for line in self.console if regex.search(line)) >= count:
                return True
            self.frames(10)
            waited += 10
        return False

    def tap(self, x, y, frames_held=3):
        """A finger down and up at CSS pixel (x, y), through the browser's touch events."""
        self.call("Input.dispatchTouchEvent", type="touchStart",
                  touchPoints=[{"x": x, "y": y, "id": 1}])
        self.frames(frames_held)
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        self.frames(3)

    def screenshot(self, path=None, clip=None, scale=1):
        """The page as shown; `clip` (x, y, w, h in CSS pixels) takes only that part, at
        `scale` pixels per CSS pixel."""
        params = {"format": "png"}
        if clip:
            params["clip"] = {"x": clip[0], "y": clip[1], "width": clip[2], "height": clip[3],
                              "scale": scale}
        data = base64.b64decode(self.call("Page.captureScreenshot", **params)["data"])
        if path:
            with open(path, "wb") as f:
                f.write(data)
        return decode_png(data)


def decode_png(data):
    """(width, height, rows of RGB tuples) of an 8-bit RGB or RGBA PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos = 8
    idat = b""
    width = height = channels = 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "unexpected PNG format"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows = []
    prev = bytearray(stride)
    i = 0
    for _ in range(height):
        kind = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, channels)])
        prev = line
    return width, height, rows
