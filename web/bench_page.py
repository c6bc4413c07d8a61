#!/usr/bin/python3
"""Measures the page in headless Chromium with its software WebGL: the time from opening
the page to the library's first frame, and the dish's frames a second at a population cap
of 150. With --screenshots DIR it also photographs the library, the designer and the dish
in a 390x844 viewport at device pixel ratio 3, in English and in Japanese.

With --sweep it measures the frames a second of the library and of the dish at each device
pixel ratio given (say --sweep 1,2,3), one browser per ratio, with the page's address
settings from --query (say --query "frame-pixels=0").

usage: bench_page.py PAGE_FOLDER [--screenshots DIR] [--scale DPR] [--scene-pixels N]
                     [--sweep DPRS] [--query SETTINGS]"""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "tests"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cdp  # noqa: E402
import test_page  # noqa: E402


def median_fps(tab, skip=3, count=10):
    """The median of the page's fps lines after the first `skip` (the page settling)."""
    tab.console = []
    tab.wait_console(r"^fps=", 2400, count=skip + count)
    readings = [line for line in tab.console if line.startswith("fps=")]
    values = sorted(float(re.match(r"fps=([\d.]+)", l).group(1)) for l in readings[skip:])
    last = readings[-1] if readings else ""
    return (values[len(values) // 2] if values else 0.0), last


def sweep(url, ratios, query):
    extra = "&" + query if query else ""
    for ratio in ratios:
        browser = cdp.Browser(scale=ratio)
        try:
            tab = browser.new_tab()
            game = test_page.Game(tab)
            tab.open(url + "?seed=1&fps" + extra)
            game.started()
            library, line = median_fps(tab)
            buffer = tab.eval("canvas.width + 'x' + canvas.height")
            tab.open(url + "?seed=1&fps&designs=all&max-units=150" + extra)
            game.started()
            dish, dish_line = median_fps(tab)
            print("dpr=%s canvas=%s library=%.1f dish=%.1f fps  (%s)" %
                  (ratio, buffer, library, dish, dish_line), flush=True)
        finally:
            browser.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--screenshots")
    parser.add_argument("--scale", type=float, default=3, help="device pixel ratio")
    parser.add_argument("--scene-pixels", help="the page's pixel budget for the dish")
    parser.add_argument("--sweep", help="device pixel ratios to measure, comma-separated")
    parser.add_argument("--query", default="", help="more address settings for --sweep")
    args = parser.parse_args()
    test_page.PAGE = args.folder
    server, url = test_page.serve_page()
    if args.sweep:
        try:
            sweep(url, [float(v) for v in args.sweep.split(",")], args.query)
        finally:
            server.shutdown()
        return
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
