#!/usr/bin/python3
"""Times the page's start in headless Chromium, split into its steps, over several loads
with the browser's cache off (a player's first visit): from navigation to the page's own
script, the game's script, the packed data and the WebAssembly downloaded, the WebAssembly
compiled and started, the runtime ready (the data unpacked, main called), and the library's
first frame. Times are milliseconds from the navigation's start.

usage: time_first_frame.py PAGE_FOLDER [--loads N] [--scale DPR] [--query SETTINGS]"""
import argparse
import json
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "tests"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cdp  # noqa: E402
import test_page  # noqa: E402

# Runs before the page's scripts: marks the WebAssembly's start and the runtime's steps
# (the page's Module object gets two more hooks as the page sets it).
MARKS = r"""
(() => {
  const marks = window.__marks = {};
  const mark = (name) => { if (!(name in marks)) marks[name] = performance.now(); };
  // Each console line with its time, to find where a long step goes (with ?verbose).
  const lines = window.__lines = [];
  for (const k of ['log', 'warn']) {
    const f = console[k];
    console[k] = function (...a) { lines.push([performance.now(), a.join(' ')]); return f.apply(this, a); };
  }
  // Time spent inside the WebGL calls that wait for the shader compiler, before the first
  // frame (after it, ignored).
  const gl = window.__glTime = {};
  const P = WebGL2RenderingContext.prototype;
  for (const name of ['compileShader', 'linkProgram', 'getShaderParameter', 'getProgramParameter',
                      'getShaderInfoLog', 'getProgramInfoLog', 'getUniformLocation', 'useProgram',
                      'drawArrays', 'drawElements', 'texImage2D', 'bufferData', 'clear']) {
    const f = P[name];
    P[name] = function (...a) {
      if (window.petriFirstFrameMs) return f.apply(this, a);
      const t0 = performance.now();
      const r = f.apply(this, a);
      const e = gl[name] || (gl[name] = [0, 0, t0]);
      e[0] += performance.now() - t0; e[1] += 1;
      return r;
    };
  }
  const streaming = WebAssembly.instantiateStreaming;
  if (streaming) WebAssembly.instantiateStreaming = function (...a) {
    mark('wasm_asked');
    return streaming.apply(this, a).then((r) => { mark('wasm_ready'); return r; });
  };
  const plain = WebAssembly.instantiate;
  WebAssembly.instantiate = function (...a) {
    mark('wasm_asked');
    return plain.apply(this, a).then((r) => { mark('wasm_ready'); return r; });
  };
  let module;
  Object.defineProperty(window, 'Module', { configurable: true,
    get() { return module; },
    set(m) {
      module = m;
      if (m && typeof m === 'object' && !m.__timed) {
        m.__timed = true;
        m.preRun = [].concat(m.preRun || [], [() => mark('pre_run')]);
        const ready = m.onRuntimeInitialized;
        m.onRuntimeInitialized = function () { mark('runtime_ready'); if (ready) ready(); };
      }
    } });
})();
"""

READ = r"""
(() => {
  const r = {};
  for (const e of performance.getEntriesByType('resource')) {
    const name = e.name.split('/').pop().split('?')[0];
    if (['page.js', 'petri.js', 'petri.wasm', 'petri.data'].includes(name))
      r[name] = [e.startTime, e.responseEnd, e.encodedBodySize || e.transferSize];
  }
  const m = window.__marks;
  return JSON.stringify({ resources: r, marks: m });
})()
"""

STEPS = [
    ("page.js loaded", lambda d: d["resources"].get("page.js", [0, 0])[1]),
    ("petri.js loaded", lambda d: d["resources"].get("petri.js", [0, 0])[1]),
    ("petri.data loaded", lambda d: d["resources"].get("petri.data", [0, 0])[1]),
    ("petri.wasm loaded", lambda d: d["resources"].get("petri.wasm", [0, 0])[1]),
    ("wasm compiled + instantiated", lambda d: d["marks"].get("wasm_ready", 0)),
    ("runtime ready (main next)", lambda d: d["marks"].get("runtime_ready", 0)),
    ("library's first frame", lambda d: d["first"] or 0),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--loads", type=int, default=5)
    parser.add_argument("--scale", type=float, default=3)
    parser.add_argument("--query", default="")
    parser.add_argument("--gaps", type=float, default=0,
                        help="print the console lines that came this many ms after the one before")
    args = parser.parse_args()
    test_page.PAGE = args.folder
    server, url = test_page.serve_page()
    rows = []
    try:
        for _ in range(args.loads):
            browser = cdp.Browser(scale=args.scale)
            try:
                tab = browser.new_tab()
                tab.call("Network.enable")
                tab.call("Network.setCacheDisabled", cacheDisabled=True)
                tab.call("Page.addScriptToEvaluateOnNewDocument", source=MARKS)
                tab.open(url + "?seed=1" + ("&" + args.query if args.query else ""))
                game = test_page.Game(tab)
                game.started()
                data = json.loads(tab.eval(READ))
                # The page's own timer starts as its script runs, just after it loads.
                opened = data["resources"].get("page.js", [0, 0])[1]
                first = tab.eval("window.petriFirstFrameMs")
                data["first"] = opened + first if first is not None else 0
                rows.append([f(data) for _, f in STEPS])
                heap = tab.eval("HEAP8.length") / (1 << 20)
                if args.gaps:
                    for name, (ms, n, t0) in sorted(json.loads(tab.eval("JSON.stringify(window.__glTime)")).items(),
                                                    key=lambda kv: -kv[1][0]):
                        print("  %-20s %6.0f ms in %4d calls, first at %6.0f" % (name, ms, n, t0))
                    last = data["marks"].get("runtime_ready", 0)
                    for t, text in json.loads(tab.eval("JSON.stringify(window.__lines)")):
                        if t - last >= args.gaps:
                            print("  +%5.0f ms to %6.0f: %s" % (t - last, t, text[:110]))
                        last = t
                print("load: " + "  ".join("%s %.0f" % (n.split(" ")[0], v)
                                          for (n, _), v in zip(STEPS, rows[-1])) +
                      "  (WebAssembly memory %.0f MiB)" % heap, flush=True)
            finally:
                browser.close()
    finally:
        server.shutdown()
    print("step (ms from navigation)            median   min   max")
    for i, (name, _) in enumerate(STEPS):
        values = [r[i] for r in rows]
        print("%-34s %7.0f %5.0f %5.0f" % (name, statistics.median(values), min(values), max(values)))


if __name__ == "__main__":
    main()
