#!/usr/bin/python3
"""The page in headless Chromium, played by touch: the library's cards, a run in the dish
with a unit picked, a new design that survives a reload, a save that storage refuses, and
a second tab on the same data.

usage: test_page.py PAGE_FOLDER [unittest arguments]"""
import os
import re
import sys
import threading
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import cdp  # noqa: E402
import serve  # noqa: E402

PAGE = None
DEFAULT_DESIGNS = ["1001", "1002", "1003", "1004", "1005", "1006", "1007", "1008"]
# Seconds the page may take to load and draw its first frame: generous, since a small
# machine compiling the WebAssembly and starting software WebGL is slow. Every wait after
# that is counted in the game's frames (at most; each returns as soon as it holds).
LOAD_SECONDS = 300
SECOND_LINES = 5


class Game:
    """The game in one tab: where its controls are drawn, and taps on them."""

    def __init__(self, tab):
        self.tab = tab

    def started(self):
        return self.tab.wait_until("typeof window.petriFirstFrameMs === 'number'", LOAD_SECONDS)

    def _text(self, function, argument=None):
        arg = "null" if argument is None else repr(argument)
        return self.tab.eval(
            "(() => { const p = Module.ccall('%s', 'number', %s, %s);"
            " const s = UTF8ToString(p); Module._free(p); return s; })()"
            % (function, "['string']" if argument is not None else "[]",
               "[%s]" % arg if argument is not None else "[]"))

    def scale(self):
        return self.tab.eval("[canvas.width / canvas.clientWidth, canvas.height]")

    def to_css(self, x, y):
        ratio, height = self.scale()
        return x / ratio, (height - y) / ratio

    def where(self, name):
        """(x, y, w, h) in CSS pixels from the top-left, and the text, of each shown control
        called `name`."""
        out = []
        ratio, height = self.scale()
        for line in self._text("petri_where", name).splitlines():
            head, _, text = line.partition("|")
            parts = head.split()
            if len(parts) < 6:
                continue
            x, y, w, h = (float(v) for v in parts[2:6])
            out.append(((x / ratio, (height - y - h) / ratio, w / ratio, h / ratio), text))
        return out

    def shown(self, prefix):
        return set(self._text("petri_shown", prefix).split())

    def units(self):
        return [self.to_css(float(x), float(y))
                for _, x, y in (line.split() for line in self._text("petri_units").splitlines())]

    def tap(self, name):
        found = self.where(name)
        if not found:
            raise AssertionError("no %s on screen" % name)
        (x, y, w, h), _ = found[0]
        self.tab.tap(x + w / 2, y + h / 2)

    def wait_shown(self, name, frames=900):
        return self.tab.wait_for(
            "(() => { const p = Module.ccall('petri_where', 'number', ['string'], [%r]);"
            " const s = UTF8ToString(p); Module._free(p); return !s.includes(' hidden'); })()"
            % name, frames)


def serve_page():
    server = serve.make_server(PAGE)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


class PageTest(unittest.TestCase):
    def setUp(self):
        if not cdp.find_browser():
            self.skipTest("no headless Chromium (scripts/install-web-deps installs it)")
        self.server, self.url = serve_page()
        self.browser = cdp.Browser()
        self.tab = self.browser.new_tab()
        self.game = Game(self.tab)

    def tearDown(self):
        self.browser.close()
        self.server.shutdown()
        self.server.server_close()

    def open(self, query="seed=1&fixed-step&verbose", game=None):
        game = game or self.game
        game.tab.open(self.url + "?" + query)
        self.assertTrue(game.started(), "the library's first frame never came:\n" +
                        "\n".join(game.tab.console[-20:]))
        self.assertTrue(game.wait_shown("BTN_Select"), "the library did not show:\n" +
                        "\n".join(game.tab.console[-20:]) + "\n" + game.tab.last_error)
        game.tab.frames(20)

    def card_is_drawn(self, rect):
        """True when the picture part of a card (above its label) holds a drawn model:
        enough pixels away from the card's own background colour."""
        x, y, w, h = rect
        _, _, rows = self.tab.screenshot(clip=(x + w * 0.15, y + h * 0.1, w * 0.7, h * 0.55))
        pixels = [p for row in rows for p in row]
        background = sorted(pixels)[len(pixels) // 2]
        far = sum(1 for p in pixels if sum(abs(a - b) for a, b in zip(p, background)) > 60)
        return far > len(pixels) * 0.01

    def test_library_dish_and_pick_by_touch(self):
        self.open("seed=1&fixed-step&verbose&report")
        cards = {}
        for design in DEFAULT_DESIGNS:
            found = self.game.where("BTN_Detail_" + design)
            self.assertEqual(len(found), 1, "card of design %s" % design)
            cards[design] = found[0][0]
        for design, rect in cards.items():
            self.assertTrue(self.card_is_drawn(rect), "the card of %s shows no model" % design)

        self.game.tap("BTN_Select")
        self.assertTrue(self.game.wait_shown("Toggle_1001"), "Select showed no ticks")
        self.game.tap("Toggle_1001")
        self.game.tap("Toggle_1004")
        self.game.tap("BTN_Play")
        self.assertTrue(self.game.wait_shown("BTN_Start"), "Play did not open the dish")
        self.tab.frames(30)  # the dish settles in before a player reaches for Start
        self.game.tap("BTN_Start")
        # The dish reports a table line each simulated second.
        self.assertTrue(self.tab.wait_console(r"^t=\d+ population=\d+", 60 * (SECOND_LINES + 3),
                                              count=SECOND_LINES),
                        "the dish reported no table:\n" + "\n".join(self.tab.console[-30:]))
        self.game.tap("BTN_Pause")
        self.tab.frames(10)
        units = self.game.units()
        self.assertTrue(units, "no unit on screen")
        ratio, _ = self.game.scale()
        width = self.tab.eval("canvas.clientWidth")
        height = self.tab.eval("canvas.clientHeight")
        for x, y in units:
            if 0 < x < width and 0 < y < height:
                self.tab.tap(x, y)
                if self.tab.wait_console("Select!", 20):
                    break
        self.assertTrue(any("Select!" in line for line in self.tab.console),
                        "no unit was picked by a tap")
        self.assertTrue(self.game.wait_shown("btn_close", 60), "the unit's panel did not open")

    def test_new_design_survives_reload(self):
        self.open()
        before = self.game.shown("BTN_Detail_")
        self.game.tap("BTN_Add")
        self.assertTrue(self.game.wait_shown("BTN_Create"), "New did not open the designer")
        self.tab.frames(30)
        self.game.tap("BTN_Create")
        self.assertTrue(self.tab.wait_for(
            "(() => { const p = Module.ccall('petri_shown', 'number', ['string'],"
            " ['BTN_Detail_']); const s = UTF8ToString(p); Module._free(p);"
            " return s.split('\\n').filter(x => x).length > %d; })()" % len(before), 600),
            "Create added no card:\n" + "\n".join(self.tab.console[-20:]))
        created = self.game.shown("BTN_Detail_") - before
        self.assertEqual(len(created), 1)
        self.open()
        self.assertTrue(created <= self.game.shown("BTN_Detail_"),
                        "the new card is gone after a reload")

    def test_refused_save_is_told_and_nothing_is_stored(self):
        self.open()
        before = self.game.shown("BTN_Detail_")
        # Storage full: every write to it fails from here on.
        self.tab.eval("Storage.prototype.setItem = function () {"
                      " throw new DOMException('full', 'QuotaExceededError'); }; true")
        self.game.tap("BTN_Add")
        self.assertTrue(self.game.wait_shown("BTN_Create"), "New did not open the designer")
        self.tab.frames(30)
        self.game.tap("BTN_Create")
        self.tab.frames(60)
        self.assertTrue(self.tab.eval("Module.PetriStorage.state.failures > 0"),
                        "the save never reached storage")
        self.assertTrue(self.game.wait_shown("BTN_Create", 60),
                        "the designer closed as if the design were saved")
        self.assertTrue(self.game.wait_shown("Text_Message", 60), "the failure was not told")
        (_, message), = self.game.where("Text_Message")
        self.assertTrue(message.strip(), "the failure message is empty")
        self.open()
        self.assertEqual(self.game.shown("BTN_Detail_"), before)

    def test_a_tapped_text_field_takes_the_on_screen_keyboard(self):
        self.open()
        self.game.tap("BTN_Add")
        self.assertTrue(self.game.wait_shown("Input_Name"), "New did not open the designer")
        self.tab.frames(30)
        (_, before), = self.game.where("Input_Name")
        self.assertFalse(self.tab.eval("document.activeElement.id === 'keyboard'"))
        self.game.tap("Input_Name")
        self.assertTrue(self.tab.wait_for("document.activeElement.id === 'keyboard'", 60),
                        "tapping the name field raised no keyboard")
        # What a phone's keyboard commits: text into the focused box, no key events (in
        # lower case: the name field would fold capitals).
        self.tab.call("Input.insertText", text="zq")
        self.assertTrue(self.tab.wait_for(
            "(() => { const p = Module.ccall('petri_where', 'number', ['string'],"
            " ['Input_Name']); const s = UTF8ToString(p); Module._free(p);"
            " return s.includes('zq'); })()", 60),
            "the typed text did not reach the field: %r" % self.game.where("Input_Name"))
        (_, after), = self.game.where("Input_Name")
        self.assertEqual(after.count("zq"), 1, "typed once, arrived %r" % after)
        # A delete key takes exactly the last character back.
        self.tab.call("Input.dispatchKeyEvent", type="rawKeyDown", key="Backspace",
                      code="Backspace", windowsVirtualKeyCode=8)
        self.tab.call("Input.dispatchKeyEvent", type="keyUp", key="Backspace",
                      code="Backspace", windowsVirtualKeyCode=8)
        self.tab.frames(20)
        (_, deleted), = self.game.where("Input_Name")
        self.assertEqual(deleted, after.replace("zq", "z"))
        # Leaving the field lets the keyboard go.
        self.game.tap("BTN_Create")
        self.assertTrue(self.tab.wait_for("document.activeElement.id !== 'keyboard'", 120),
                        "the keyboard stayed up after the field was left")
        self.assertNotEqual(before, after)

    def test_dish_is_drawn_within_its_pixel_budget_and_scaled_up(self):
        # A phone-sized canvas at three device pixels per CSS pixel is over the budget.
        # The address ticks designs and plays: the page opens on the running dish.
        self.tab.open(self.url + "?seed=1&fixed-step&fps&designs=all&max-units=150"
                      "&scene-pixels=400000&frame-pixels=0")
        self.assertTrue(self.game.started(), "the first frame never came")
        self.assertTrue(self.tab.wait_console(r"^fps=.* scene=\d+x\d+ population=[1-9]", 900),
                        "the dish reported no frames:\n" + "\n".join(self.tab.console[-20:]))
        line = [l for l in self.tab.console if l.startswith("fps=")][-1]
        scene_w, scene_h = (int(v) for v in re.search(r"scene=(\d+)x(\d+)", line).groups())
        canvas_w, canvas_h = self.tab.eval("[canvas.width, canvas.height]")
        self.assertLessEqual(scene_w * scene_h, 400000)
        self.assertGreater(scene_w * scene_h, 390000, "the scene is drawn smaller than it may be")
        self.assertAlmostEqual(scene_w / scene_h, canvas_w / canvas_h, delta=0.01)
        # The scaled picture reaches the screen: the dish's middle shows the dish and its
        # units (many colours), not a cleared or empty target.
        width = self.tab.eval("canvas.clientWidth")
        height = self.tab.eval("canvas.clientHeight")
        _, _, rows = self.tab.screenshot(clip=(width * 0.25, height * 0.35, width * 0.5,
                                               height * 0.3))
        colours = {p for row in rows for p in row}
        self.assertGreater(len(colours), 50, "the dish is not on screen")

    def test_canvas_is_drawn_within_its_frame_budget_and_taps_land_where_drawn(self):
        # (address setting, most canvas pixels, fewest): a budget the phone's screen is
        # over, and the page's own choice where WebGL is drawn in software (this browser),
        # one pixel per CSS pixel.
        css_w, css_h = 390, 844
        for setting, most, fewest in (("&frame-pixels=700000", 700000, 660000),
                                      ("", css_w * css_h, css_w * css_h)):
            with self.subTest(setting=setting or "default"):
                self.tab.open(self.url + "?seed=1&fixed-step&fps" + setting)
                self.assertTrue(self.game.started(), "the first frame never came")
                self.tab.console = []  # lines from the page before
                self.assertTrue(self.tab.wait_console(r"^fps=.* scene=\d+x\d+", 900),
                                "no frames reported:\n" + "\n".join(self.tab.console[-20:]))
                canvas_w, canvas_h = self.tab.eval("[canvas.width, canvas.height]")
                self.assertEqual(self.tab.eval("[canvas.clientWidth, canvas.clientHeight]"),
                                 [css_w, css_h])
                self.assertLessEqual(canvas_w * canvas_h, most)
                self.assertGreaterEqual(canvas_w * canvas_h, fewest)
                self.assertAlmostEqual(canvas_w / canvas_h, css_w / css_h, delta=0.01)
                # The renderer draws the canvas's pixels, not the device's.
                line = [l for l in self.tab.console if l.startswith("fps=")][-1]
                self.assertIn("scene=%dx%d" % (canvas_w, canvas_h), line)
                # A tap where Select is drawn still selects.
                self.assertTrue(self.game.wait_shown("BTN_Select"), "no Select button")
                self.game.tap("BTN_Select")
                self.assertTrue(self.game.wait_shown("Toggle_1001"), "Select showed no ticks")

    def test_second_tab_is_told_the_data_is_in_use(self):
        self.open()
        second = Game(self.browser.new_tab())
        self.open(game=second)
        self.assertTrue(second.tab.eval("Module.PetriStorage.state.inUse"))
        self.assertIn("another tab", second.tab.eval(
            "document.getElementById('notice').style.display === 'block' &&"
            " document.getElementById('notice').textContent"))
        self.assertFalse(self.tab.eval("Module.PetriStorage.state.inUse"))


if __name__ == "__main__":
    PAGE = sys.argv.pop(1)
    unittest.main()
