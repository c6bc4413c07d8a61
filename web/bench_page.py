#!/usr/bin/python3
"""Measures the page in headless Chromium with its software WebGL: the time from opening
the page to the library's first frame, and the dish's frames a second at a population cap
of 150. With --screenshots DIR it also photographs the library, the designer and the dish
in a 390x844 viewport at device pixel ratio 3, in English and in Japanese.

usage: bench_page.py PAGE_FOLDER [--screenshots DIR] [--scale DPR] [--scene-pixels N]"""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "tests"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cdp  # noqa: E402
import test_page  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--screenshots")
    parser.add_argument("--scale", type=float, default=3, help="device pixel ratio")
    parser.add_argument("--scene-pixels", help="the page's pixel budget for the dish")
    args = parser.parse_args()
    test_page.PAGE = args.folder
    server, url = test_page.serve_page()
    browser = cdp.Browser(scale=args.scale)
    budget = "" if args.scene_pixels is None else "&scene-pixels=" + args.scene_pixels
    try:
        tab = browser.new_tab()
        game = test_page.Game(tab)
        loads = []
        for _ in range(3):
            tab.open(url + "?seed=1")
            game.started()
            loads.append(tab.eval("window.petriFirstFrameMs"))
        print("first frame of the library: %s ms (best %.0f)" %
              (", ".join("%.0f" % v for v in loads), min(loads)))

        tab.open(url + "?seed=1&fps&designs=all&max-units=150" + budget)
        game.started()
        tab.wait_console(r"^fps=", 1200, count=12)
        readings = [line for line in tab.console if line.startswith("fps=")]
        for line in readings:
            print(line)
        values = [float(re.match(r"fps=([\d.]+)", l).group(1)) for l in readings[4:]]
        if values:
            print("dish at cap 150: %.1f frames a second (median of %d seconds)" %
                  (sorted(values)[len(values) // 2], len(values)))

        if args.screenshots:
            os.makedirs(args.screenshots, exist_ok=True)
            for language in ("en", "ja"):
                tab.open(url + "?seed=1")
                game.started()
                game.wait_shown("BTN_Select")
                tab.frames(30)
                if language == "ja":
                    game.tap("BTN_Setting")
                    game.wait_shown("BTN_Japanese")
                    tab.frames(20)
                    game.tap("BTN_Japanese")
                    tab.frames(10)
                    game.tap("BTN_Close")
                    tab.frames(40)
                shot = lambda name: tab.screenshot(
                    os.path.join(args.screenshots, "%s-%s.png" % (name, language)))
                shot("library")
                game.tap("BTN_Add")
                game.wait_shown("BTN_Create")
                tab.frames(40)
                shot("designer")
                tab.open(url + "?seed=1&designs=all" + budget)
                game.started()
                tab.frames(400)
                shot("dish")
            # Japanese stays chosen for the next visit: put English back.
    finally:
        browser.close()
        server.shutdown()


if __name__ == "__main__":
    main()
