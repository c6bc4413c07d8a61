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
# Tests whose checks do not depend on a phone's pixel density run at one device pixel per
# CSS pixel: software WebGL draws a 3x page nine times slower.
LIGHT = {"test_share_copies_the_code_and_import_pastes_it",
         "test_a_refused_clipboard_leaves_the_code_selected_and_says_so",
         "test_a_refused_paste_says_so_and_the_field_takes_a_paste_by_hand",
         "test_a_saved_run_survives_a_reload_and_plays_on",
         "test_a_name_beyond_the_shipped_faces_draws_once_its_face_arrives",
         "test_a_fuller_face_that_fails_to_come_is_told_and_the_name_is_kept"}
SECOND_LINES = 5
# Tests that need a screen denser than one pixel per CSS pixel, but not a phone's full three.
SCALES = {"test_sharpness_is_chosen_in_the_settings_and_kept_over_a_reload": 2}


class Game:
    """The game in one tab: where its controls are drawn, and taps on them."""

    def __init__(self, tab):
        self.tab = tab

    def started(self):
        return self.tab.wait_until("typeof window.petriFirstFrameMs === 'number'", LOAD_SECONDS)

    @staticmethod
    def _text_js(function, argument=None):
        """A script that evaluates to the text the page's `function` returns."""
        return ("(() => { const p = Module.ccall('%s', 'number', %s, %s);"
                " const s = UTF8ToString(p); Module._free(p); return s; })()"
                % (function, "['string']" if argument is not None else "[]",
                   "[%r]" % argument if argument is not None else "[]"))

    def _text(self, function, argument=None):
        return self.tab.eval(self._text_js(function, argument))

    def wait_text(self, function, argument, test, frames):
        """Waits up to `frames` frames until the script `test` holds of `s`, the text the
        page's `function` returns for `argument`."""
        return self.tab.wait_for("((s) => %s)(%s)" % (test, self._text_js(function, argument)),
                                 frames)

    def wait_cards(self, more_than, frames=600):
        """Waits until the library shows more than `more_than` cards."""
        return self.wait_text("petri_shown", "BTN_Detail_",
                              "s.split('\\n').filter(x => x).length > %d" % more_than, frames)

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

    def drag(self, x, y0, y1, steps=4):
        """A finger laid at (x, y0), moved to (x, y1) over a few frames and lifted."""
        self.tab.call("Input.dispatchTouchEvent", type="touchStart",
                      touchPoints=[{"x": x, "y": y0, "id": 1}])
        self.tab.frames(2)
        for i in range(1, steps + 1):
            self.tab.call("Input.dispatchTouchEvent", type="touchMove",
                          touchPoints=[{"x": x, "y": y0 + (y1 - y0) * i / steps, "id": 1}])
            self.tab.frames(1)
        self.tab.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        self.tab.frames(10)

    def reveal(self, name, band=(0.55, 0.95), tries=12):
        """Scrolls the list under `name` by finger, within the band of the screen's height
        the list takes, until the control sits inside that band; its rectangle, or None."""
        height = self.tab.eval("canvas.clientHeight")
        width = self.tab.eval("canvas.clientWidth")
        top, bottom = height * band[0], height * band[1]
        for _ in range(tries):
            found = self.where(name)
            if found:
                (x, y, w, h), _ = found[0]
                if y >= top and y + h <= bottom:
                    return found[0][0]
                near, far = top + (bottom - top) * 0.1, top + (bottom - top) * 0.9
                if y + h > bottom:
                    self.drag(width / 2, far, near)
                else:
                    self.drag(width / 2, near, far)
            else:
                self.tab.frames(10)
        return None

    def wait_shown(self, name, frames=900):
        return self.wait_text("petri_where", name, "!s.includes(' hidden')", frames)


def serve_page(withheld=()):
    server = serve.make_server(PAGE, withheld=withheld)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


class PageTest(unittest.TestCase):
    def setUp(self):
        if not cdp.find_browser():
            self.skipTest("no headless Chromium (scripts/install-web-deps installs it)")
        self.server, self.url = serve_page()
        name = self._testMethodName
        self.browser = cdp.Browser(scale=SCALES.get(name, 1 if name in LIGHT else 3))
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
        self.assertTrue(self.game.wait_cards(len(before)),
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
        self.assertTrue(
            self.game.wait_text("petri_where", "Input_Name", "s.includes('zq')", 60),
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

    def clipboard(self, allowed):
        """Grants or refuses this page's origin the clipboard, as a browser's site settings
        would."""
        origin = self.url.rstrip("/")
        if allowed:
            self.browser.browser.call("Browser.grantPermissions", origin=origin,
                                      permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
        else:
            for name in ("clipboard-read", "clipboard-write"):
                self.browser.browser.call("Browser.setPermission", permission={"name": name},
                                          setting="denied", origin=origin)
        # The clipboard answers a focused page only; a headless tab is never focused.
        self.tab.call("Emulation.setFocusEmulationEnabled", enabled=True)

    def share_from_the_designer(self, design):
        """Opens `design` in the designer and taps Share; the code the game shows."""
        self.game.tap("BTN_Detail_" + design)
        self.assertTrue(self.game.wait_shown("BTN_Share"), "the card opened no designer")
        self.tab.frames(30)
        self.assertIsNotNone(self.game.reveal("BTN_Share"), "Share never came on screen")
        # A list let go still glides a little: the tap waits until Share has come to rest
        # inside the band, where it is then drawn.
        self.tab.frames(30)
        self.assertIsNotNone(self.game.reveal("BTN_Share"), "Share glided off the screen")
        self.game.tap("BTN_Share")
        self.assertTrue(self.game.wait_shown("Input_ShareCode", 120), "Share showed no code")
        (_, code), = self.game.where("Input_ShareCode")
        self.assertTrue(code.startswith("PETRI1-"), code)
        return code

    def paste_and_import(self, code):
        """Import, Paste, Import: the field holds `code` and a new card appears."""
        before = self.game.shown("BTN_Detail_")
        self.game.tap("BTN_Import")
        self.assertTrue(self.game.wait_shown("BTN_ImportPaste"), "Import opened no panel")
        self.tab.frames(10)
        self.game.tap("BTN_ImportPaste")
        self.assertTrue(
            self.game.wait_text("petri_where", "Input_Code",
                                "s.endsWith('|' + %r + '\\n')" % code, 120),
            "Paste did not put the code in the field: %r" % self.game.where("Input_Code"))
        self.game.tap("BTN_ImportConfirm")
        self.assertTrue(self.game.wait_cards(len(before)),
            "the imported design has no card:\n" + "\n".join(self.tab.console[-20:]))
        self.assertEqual(len(self.game.shown("BTN_Detail_") - before), 1)

    def expect_share_title(self, words, message):
        """The page's share box comes to say `words` in its title."""
        title = "document.getElementById('share-title').textContent"
        self.assertTrue(self.tab.wait_for("%s.includes(%r)" % (title, words), 300),
                        "%s: %r" % (message, self.tab.eval(title)))

    def expect_share_hint(self, start, message):
        """The game's own hint under Share comes to begin with `start`."""
        self.assertTrue(self.game.wait_text("petri_where", "Text_ShareHint",
                                            "!s.includes(' hidden') && s.includes('|' + %r)"
                                            % start, 300),
                        "%s: %r" % (message, self.game.where("Text_ShareHint")))

    def test_share_copies_the_code_and_import_pastes_it(self):
        self.clipboard(True)
        self.open()
        code = self.share_from_the_designer("1003")
        self.expect_share_title("Copied to the clipboard", "the page never said the code was copied")
        self.expect_share_hint("Copied to the clipboard", "the game never said the code was copied")
        self.assertEqual(self.tab.eval("navigator.clipboard.readText()"), code)
        self.assertEqual(self.tab.eval("document.querySelector('#share textarea').value"), code)
        # A fresh page knows nothing of the copy: what Import pastes comes from the
        # clipboard itself.
        self.open()
        self.paste_and_import(code)

    def test_a_refused_clipboard_leaves_the_code_selected_and_says_so(self):
        self.clipboard(False)
        self.open()
        code = self.share_from_the_designer("1003")
        self.expect_share_title("Not copied", "the refusal was not told")
        self.expect_share_hint("Not copied", "the game did not tell the refusal")
        self.assertNotIn("Copied", self.tab.eval(
            "document.getElementById('share-title').textContent"))
        (_, shown), = self.game.where("Input_ShareCode")
        self.assertEqual(shown, code, "the game's own field lost the code")
        self.assertEqual(self.tab.eval(
            "(() => { const a = document.querySelector('#share textarea');"
            " return document.activeElement === a && a.selectionStart === 0 &&"
            " a.selectionEnd === a.value.length && a.value; })()"), code,
            "the code is not there selected for the player to copy")
        # The player closes the box by its own button, goes back to the library, and the
        # game still pastes what this tab copied.
        x, y, w, h = self.tab.eval(
            "(() => { const r = document.querySelector('#share button').getBoundingClientRect();"
            " return [r.x, r.y, r.width, r.height]; })()")
        self.tab.tap(x + w / 2, y + h / 2)
        self.assertEqual(self.tab.eval("document.getElementById('share').style.display"), "none")
        self.game.tap("BTN_Library")
        self.assertTrue(self.game.wait_shown("BTN_Import"), "the designer did not close")
        self.tab.frames(20)
        self.paste_and_import(code)

    def test_a_refused_paste_says_so_and_the_field_takes_a_paste_by_hand(self):
        # A code from elsewhere (another app), on a page that may not read the clipboard.
        self.clipboard(False)
        self.open()
        code = self.share_from_the_designer("1003")
        self.open()
        before = self.game.shown("BTN_Detail_")
        self.game.tap("BTN_Import")
        self.assertTrue(self.game.wait_shown("BTN_ImportPaste"), "Import opened no panel")
        self.tab.frames(10)
        self.game.tap("BTN_ImportPaste")
        self.assertTrue(self.game.wait_text("petri_where", "Text_ImportMessage",
                                            "s.includes('did not let the game read')", 120),
                        "the refused read was not told: %r" % self.game.where("Text_ImportMessage"))
        self.assertNotIn("holds no text", self.game.where("Text_ImportMessage")[0][1])
        # The field has the focus, with the phone's keyboard box under it: the player's own
        # paste there lands in the field.
        self.assertTrue(self.tab.wait_for("document.activeElement.id === 'keyboard'", 60),
                        "the field did not take the focus for a paste by hand")
        self.tab.call("Input.insertText", text=code)
        self.assertTrue(
            self.game.wait_text("petri_where", "Input_Code",
                                "s.endsWith('|' + %r + '\\n')" % code, 120),
            "the paste by hand did not reach the field: %r" % self.game.where("Input_Code"))
        self.game.tap("BTN_ImportConfirm")
        self.assertTrue(self.game.wait_cards(len(before)), "the pasted code made no card")
        self.assertEqual(len(self.game.shown("BTN_Detail_") - before), 1)

    def table(self, start=0):
        """The dish's table lines printed since console line `start`, by their second."""
        lines = {}
        for line in self.tab.console[start:]:
            m = re.match(r"^t=(\d+) (population=.*)$", line)
            if m:
                lines.setdefault(int(m.group(1)), []).append(m.group(2))
        return lines

    def test_a_saved_run_survives_a_reload_and_plays_on(self):
        # Paced by the page's own clock, as a player's page is: the run must not depend on
        # how the browser spaces its frames.
        query = "seed=1&verbose&report"
        self.open(query)
        self.game.tap("BTN_Select")
        self.assertTrue(self.game.wait_shown("Toggle_1001"), "Select showed no ticks")
        self.game.tap("Toggle_1001")
        self.game.tap("Toggle_1004")
        self.game.tap("BTN_Play")
        self.assertTrue(self.game.wait_shown("BTN_Start"), "Play did not open the dish")
        self.tab.frames(30)
        self.game.tap("BTN_Start")
        # Past the periodic save at ten simulated seconds and a few seconds on, so the
        # reload comes between two periodic saves.
        seconds = 13
        self.assertTrue(self.tab.wait_console(r"^t=\d+ population=", 60 * (seconds + 4),
                                              count=seconds),
                        "the dish reported no table:\n" + "\n".join(self.tab.console[-30:]))
        whole = self.table()
        last = max(whole)

        # The page is reloaded while the dish runs, as a player closing the tab would.
        start = len(self.tab.console)
        self.open(query)
        self.assertTrue(self.game.wait_shown("BTN_Resume", 120),
                        "the library offers no saved run after the reload")
        (_, offer), = self.game.where("SavedRunText")
        self.game.tap("BTN_Resume")
        # The dish is rebuilt up to where the page was left and handed over paused.
        self.assertTrue(self.game.wait_shown("BTN_Start", 60 * 120),
                        "the resumed dish was never handed over")
        self.tab.frames(10)
        rebuilt = self.table(start)
        detail = "offer %r\nbefore the reload %r\nrebuilt %r" % (offer, whole, rebuilt)
        # Nothing the player saw before the reload is lost: the page saved the run as it
        # went, and the rebuild reaches the second the player last saw and is, second by
        # second, the run that was played.
        self.assertGreaterEqual(max(rebuilt or [0]), last, "seconds lost:\n" + detail)
        self.assertEqual(sorted(rebuilt)[:last], list(range(1, last + 1)), detail)
        differ = [t for t in range(1, last + 1) if rebuilt[t] != whole[t]]
        self.assertEqual(differ, [], "the rebuilt run is not the run played:\n" + detail)
        # The rebuilt dish is the saved one: the hand-over has nothing to tell.
        self.assertEqual(self.game.shown("BTN_ResumeNotice"), set(), detail)
        # Start plays on from there: the next seconds follow on, none again, none missing.
        played = len(self.tab.console)
        self.game.tap("BTN_Start")
        table_lines = sum(1 for line in self.tab.console if re.match(r"^t=\d+ population=", line))
        self.assertTrue(self.tab.wait_console(r"^t=\d+ population=", 60 * 8,
                                              count=table_lines + 3),
                        "the resumed dish did not play on:\n" + detail)
        on = sorted(self.table(played))
        self.assertEqual(on[:3], [max(rebuilt) + 1, max(rebuilt) + 2, max(rebuilt) + 3],
                         "played on from %r:\n%s" % (on, detail))

    def create_named(self, name):
        """New, the name field tapped and `name` typed as a phone's keyboard commits it,
        Create; the new card's name label's rectangle."""
        before = self.game.shown("BTN_Detail_")
        self.game.tap("BTN_Add")
        self.assertTrue(self.game.wait_shown("Input_Name"), "New did not open the designer")
        self.tab.frames(20)
        (_, old), = self.game.where("Input_Name")
        self.game.tap("Input_Name")
        self.assertTrue(self.tab.wait_for("document.activeElement.id === 'keyboard'", 60))
        for _ in range(len(old) + 1):
            self.tab.call("Input.dispatchKeyEvent", type="rawKeyDown", key="Backspace",
                          code="Backspace", windowsVirtualKeyCode=8)
            self.tab.call("Input.dispatchKeyEvent", type="keyUp", key="Backspace",
                          code="Backspace", windowsVirtualKeyCode=8)
        self.tab.frames(5)
        self.tab.call("Input.insertText", text=name)
        self.tab.frames(10)
        (_, typed), = self.game.where("Input_Name")
        self.assertEqual(typed, name)
        self.game.tap("BTN_Create")
        self.assertTrue(self.game.wait_cards(len(before)),
            "Create added no card")
        self.tab.frames(10)
        return self.name_label(name)

    def name_label(self, name):
        found = [rect for rect, text in self.game.where("Name") if text == name]
        self.assertEqual(len(found), 1, "cards named %r: %r" % (name, self.game.where("Name")))
        return found[0]

    def ink(self, rect):
        """The label's pixels, and how many of them are far from its background."""
        _, _, rows = self.tab.screenshot(clip=rect)
        pixels = [p for row in rows for p in row]
        background = sorted(pixels)[len(pixels) // 2]
        far = sum(1 for p in pixels if sum(abs(a - b) for a, b in zip(p, background)) > 90)
        return pixels, far

    def test_a_name_beyond_the_shipped_faces_draws_once_its_face_arrives(self):
        # Two ideographs no interface text uses (so not in the shipped faces), and two Yi
        # syllables no face of the game has: those stay boxes whatever arrives.
        name, boxes = "\u9f39\u9f37", "\ua000\ua001"
        self.open()
        rect = self.create_named(name)
        self.assertTrue(self.tab.wait_console(r"fuller face fuller-han\.otf ready", 900),
                        "the fuller face never arrived:\n" + "\n".join(self.tab.console[-20:]))
        self.tab.frames(10)
        drawn, far = self.ink(self.name_label(name))
        self.assertGreater(far, 20, "the name's label holds no ink")
        # Every missing character draws as the same box, so two names of two boxes each
        # hold the same ink (148 and 148 pixels here when the ideographs are boxes too);
        # the ideographs' many strokes hold far more (211).
        _, far_boxes = self.ink(self.create_named(boxes))
        self.assertGreater(far_boxes, 20, "the boxes' label holds no ink")
        self.assertGreater(abs(far - far_boxes), far_boxes * 0.15,
                           "the name draws as boxes: %d pixels of ink, the boxes %d"
                           % (far, far_boxes))
        # The name round-trips through storage and a reload, and draws the same again.
        self.open()
        self.assertTrue(self.tab.wait_console(r"fuller face fuller-han\.otf ready", 900,
                                              count=2), "the fuller face did not come again")
        self.tab.frames(10)
        again, _ = self.ink(self.name_label(name))
        self.assertEqual(len(again), len(drawn))
        changed = sum(1 for a, b in zip(again, drawn) if sum(abs(x - y) for x, y in zip(a, b)) > 90)
        self.assertLess(changed, len(drawn) * 0.01, "the name draws otherwise after a reload")

    def notice_text(self):
        return self.tab.eval("document.getElementById('notice').style.display === 'block' &&"
                             " document.querySelector('#notice span').textContent")

    def test_a_fuller_face_that_fails_to_come_is_told_and_the_name_is_kept(self):
        # A server without the fuller Han face (as one that was never given it, or offline).
        self.server.shutdown()
        self.server.server_close()
        self.server, self.url = serve_page(withheld=("/fonts/fuller-han.otf",))
        asked = self.server.withheld_asked
        name = "\u9f39\u9f37"
        self.open()
        self.assertEqual(self.notice_text(), False, "a notice before any name needed the face")
        self.create_named(name)
        self.assertTrue(self.tab.wait_for(
            "document.getElementById('notice').style.display === 'block'", 300),
            "the missing face was not told:\n" + "\n".join(self.tab.console[-20:]))
        self.assertIn("could not be loaded", self.notice_text())
        # Asked for once, not again and again by the same name drawn every frame.
        self.tab.frames(120)
        self.assertEqual(len(asked), 1, asked)
        # The next name that needs it asks again; the player is not told a second time.
        self.tab.eval("document.getElementById('notice').style.display = 'none'")
        self.create_named("\u9f31\u9f32")
        for _ in range(30):
            if len(asked) >= 2:
                break
            self.tab.frames(10)
        self.tab.frames(60)
        self.assertEqual(len(asked), 2, asked)
        self.assertEqual(self.notice_text(), False, "told again within the same page")
        # The name is kept exactly: stored, reloaded, and shown again as typed.
        self.open()
        self.name_label(name)
        self.assertTrue(self.tab.wait_for(
            "document.getElementById('notice').style.display === 'block'", 300),
            "the reloaded page did not tell the missing face")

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

    def canvas_becomes(self, size, message, frames=300):
        self.assertTrue(self.tab.wait_for("canvas.width === %d && canvas.height === %d" % size,
                                          frames),
                        "%s: the canvas is %r" % (message, self.tab.eval("[canvas.width, canvas.height]")))

    def test_sharpness_is_chosen_in_the_settings_and_kept_over_a_reload(self):
        # Two device pixels per CSS pixel; this browser draws WebGL in software, so the
        # page's standard is one pixel per CSS pixel and High the screen's own two.
        css = (390, 844)
        one, two = css, (css[0] * 2, css[1] * 2)
        self.open()
        self.canvas_becomes(one, "the standard sharpness in software WebGL")
        self.game.tap("BTN_Setting")
        self.assertTrue(self.game.wait_shown("BTN_SharpnessHigh"), "the settings offer no sharpness")
        self.tab.frames(30)
        self.game.tap("BTN_SharpnessHigh")
        self.canvas_becomes(two, "High did not draw at the screen's own pixels", 120)
        # A tap still lands where the control is drawn on the re-fitted canvas.
        self.game.tap("BTN_Close")
        self.assertTrue(self.game.wait_text("petri_where", "BTN_SharpnessHigh",
                                            "s.includes(' hidden')", 120),
                        "Close, tapped on the sharper canvas, did not close the settings")
        # The choice is kept: the next load draws as sharp from its first frames.
        self.open()
        self.canvas_becomes(two, "the reloaded page forgot High")
        # A budget in the address wins for that load, and the choice is still kept after it.
        self.open("seed=1&fixed-step&verbose&frame-pixels=400000")
        width, height = self.tab.eval("[canvas.width, canvas.height]")
        self.assertLessEqual(width * height, 400000)
        self.assertGreater(width * height, one[0] * one[1])
        self.game.tap("BTN_Setting")
        self.assertTrue(self.game.wait_shown("BTN_SharpnessLow"), "the settings offer no sharpness")
        self.tab.frames(30)
        self.game.tap("BTN_SharpnessLow")
        self.tab.frames(30)
        self.assertEqual(self.tab.eval("[canvas.width, canvas.height]"), [width, height],
                         "the address's budget gave way to the setting")
        self.open()
        self.canvas_becomes(one, "Low, chosen under the address's budget, was not kept")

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
