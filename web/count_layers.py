#!/usr/bin/python3
"""Lists what one frame of the page fills: every clear and draw call, which framebuffer it
went to, its GL state (blended? depth-tested? scissored?), whether its fragments read a
texture, and for the interface's quads how much of the target they cover. The big ones
(at least --min of the target) are printed one by one; the rest are summed per kind.

A software rasteriser's frame time follows the pixels filled, textured and blended ones
most, so this is where a frame's time goes.

usage: count_layers.py PAGE_FOLDER [--scale DPR] [--query SETTINGS] [--min FRACTION]"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "tests"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cdp  # noqa: E402
import test_page  # noqa: E402

# Wraps the WebGL 2 context before the page's scripts run. Frames are the page's animation
# frame callbacks; `window.__layers.want = true` records the next whole frame.
WRAPPER = r"""
(() => {
  const P = WebGL2RenderingContext.prototype;
  const ids = new WeakMap(); let nextId = 1;
  const id = (o) => { if (!o) return 0; if (!ids.has(o)) ids.set(o, nextId++); return ids.get(o); };
  const S = { fb: 0, vp: [0, 0, 1, 1], blend: false, depth: false, scissorOn: false,
              scissor: [0, 0, 0, 0], program: 0, tex: 0, arrayBuffer: 0, vao: 0,
              fbSize: {}, data: new Map(), vaoBuffer: new Map(), progMode: new Map(),
              shaderMode: new Map(), uMode: new Map(), locName: new WeakMap() };
  const L = window.__layers = { want: false, recording: false, frame: null, done: null };
  const rec = (e) => { if (L.recording) L.frame.push(e); };
  const wrap = (name, after) => {
    const f = P[name];
    P[name] = function (...a) {
      const r = f.apply(this, a);
      try { after.call(this, a, r); } catch (e) { L.error = String(e); }
      return r;
    };
  };
  wrap('bindFramebuffer', (a) => { if (a[0] !== 0x8CA8) S.fb = id(a[1]); });
  wrap('viewport', (a) => { S.vp = a.slice(0, 4); S.fbSize[S.fb] = [a[2], a[3]]; });
  wrap('scissor', (a) => { S.scissor = a.slice(0, 4); });
  const cap = (a, on) => {
    if (a[0] === 0x0BE2) S.blend = on;
    if (a[0] === 0x0B71) S.depth = on;
    if (a[0] === 0x0C11) S.scissorOn = on;
  };
  wrap('enable', (a) => cap(a, true));
  wrap('disable', (a) => cap(a, false));
  wrap('useProgram', (a) => { S.program = id(a[0]); });
  wrap('activeTexture', (a) => { S.unit = a[0] - 0x84C0; });
  wrap('bindTexture', (a) => { if ((S.unit || 0) === 0 && a[0] === 0x0DE1) S.tex = id(a[1]); });
  wrap('bindBuffer', (a) => {
    if (a[0] === 0x8892) { S.arrayBuffer = id(a[1]); if (S.vao) S.vaoBuffer.set(S.vao, S.arrayBuffer); }
  });
  wrap('bindVertexArray', (a) => { S.vao = id(a[0]); });
  wrap('bufferData', (a) => {
    if (a[0] !== 0x8892 || !a[1] || !a[1].buffer) return;
    // WebGL 2's form (target, view, usage, offset, length) or WebGL 1's (target, view, usage).
    let begin = a[1].byteOffset, length = a[1].byteLength;
    if (a.length >= 5) { begin += a[3] * a[1].BYTES_PER_ELEMENT; length = a[4] * a[1].BYTES_PER_ELEMENT; }
    if (length % 4 !== 0) { S.data.delete(S.arrayBuffer); return; }
    S.data.set(S.arrayBuffer, new Float32Array(a[1].buffer.slice(begin, begin + length)));
  });
  wrap('shaderSource', (a) => {
    const m = /#define SWITCH_uMode (\d+)/.exec(a[1]);
    S.shaderMode.set(id(a[0]), m ? +m[1] : (/uniform int uMode/.test(a[1]) ? -1 : null));
  });
  wrap('attachShader', (a) => {
    const m = S.shaderMode.get(id(a[1]));
    if (m !== undefined && m !== null) S.progMode.set(id(a[0]), m);
  });
  wrap('getUniformLocation', (a, r) => { if (r) S.locName.set(r, a[1]); });
  wrap('uniform1i', (a) => { if (a[0] && S.locName.get(a[0]) === 'uMode') S.uMode.set(S.program, a[1]); });
  const area = (r) => Math.max(0, r[2]) * Math.max(0, r[3]);
  const clip = (r, c) => {
    const x0 = Math.max(r[0], c[0]), y0 = Math.max(r[1], c[1]);
    const x1 = Math.min(r[0] + r[2], c[0] + c[2]), y1 = Math.min(r[1] + r[3], c[1] + c[3]);
    return [x0, y0, x1 - x0, y1 - y0];
  };
  const state = () => ({ fb: S.fb, target: S.vp.slice(2), blend: S.blend, depth: S.depth,
                         scissor: S.scissorOn ? S.scissor.slice() : null, program: S.program });
  wrap('clear', (a) => {
    let r = S.vp; if (S.scissorOn) r = clip(r, S.scissor);
    rec(Object.assign(state(), { op: 'clear', bits: a[0], pixels: area(r) }));
  });
  wrap('drawArrays', (a) => {
    const e = Object.assign(state(), { op: 'quad', count: a[2] });
    let mode = S.progMode.get(S.program);
    if (mode === -1) mode = S.uMode.get(S.program);
    e.mode = mode === undefined ? null : mode;
    e.textured = e.mode === 1 || e.mode === 2 || e.mode === null;
    const d = S.data.get(S.vaoBuffer.get(S.vao));
    if (d && a[2] === 4 && e.mode !== null) {
      let x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
      for (let i = a[1]; i < a[1] + 4; ++i) {
        x0 = Math.min(x0, d[i * 4]); x1 = Math.max(x1, d[i * 4]);
        y0 = Math.min(y0, d[i * 4 + 1]); y1 = Math.max(y1, d[i * 4 + 1]);
      }
      let r = clip([x0, y0, x1 - x0, y1 - y0], S.vp);
      if (S.scissorOn) r = clip(r, S.scissor);
      e.rect = r.map(Math.round); e.pixels = area(r);
    } else {
      e.pixels = area(S.vp);  // a full-target pass (the scene's copy, a post effect)
      e.whole = true;
    }
    rec(e);
  });
  const drawn3d = (a, instances) => rec(Object.assign(state(), { op: '3d', count: a[1],
                                                                instances: instances, textured: false }));
  wrap('drawElements', (a) => drawn3d(a, 1));
  wrap('drawElementsInstanced', (a) => drawn3d(a, a[4]));
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((t) => {
    if (L.recording) { L.recording = false; L.done = L.frame; }
    else if (L.want && !L.done) { L.want = false; L.recording = true; L.frame = []; }
    return cb(t);
  });
})();
"""


def describe(frame, screen, minimum):
    big = []
    sums = {}
    for e in frame:
        target = e["target"][0] * e["target"][1] or 1
        share = e.get("pixels", 0) / target
        if e["op"] == "clear":
            kind = "clear"
        elif e["op"] == "3d":
            kind = "3d " + ("blended" if e["blend"] else "opaque")
        else:
            kind = ("textured" if e["textured"] else "flat") + (" blended" if e["blend"] else " opaque")
        where = "screen" if e["fb"] == 0 else "fb%d %dx%d" % (e["fb"], e["target"][0], e["target"][1])
        key = (where, kind)
        s = sums.setdefault(key, [0, 0.0])
        s[0] += 1
        if e["op"] != "3d":
            s[1] += e.get("pixels", 0) / screen
        if e["op"] != "3d" and share >= minimum:
            big.append("  %-22s %-18s %5.0f%% of target%s%s%s" % (
                where, kind, 100 * share, " depth" if e["depth"] else "",
                " scissor" if e["scissor"] else "",
                "  rect %s" % e["rect"] if "rect" in e else ("  (whole target)" if e.get("whole") else "")))
    lines = ["passes covering at least %d%% of their target, in order:" % (100 * minimum)] + big
    lines.append("all calls per target and kind: count, pixels filled in screens "
                 "(3d draws: pixels not known here):")
    for (where, kind), (n, screens) in sorted(sums.items()):
        lines.append("  %-22s %-18s %4d calls  %5.2f screens" % (where, kind, n, screens))
    return "\n".join(lines)


def capture(tab):
    tab.eval("window.__layers.done = null; window.__layers.want = true")
    tab.wait_for("window.__layers.done !== null", 600, step=2)
    return json.loads(tab.eval("JSON.stringify(window.__layers.done)"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--scale", type=float, default=1, help="device pixel ratio")
    parser.add_argument("--query", default="", help="more address settings")
    parser.add_argument("--min", type=float, default=0.25, help="share of the target to list")
    args = parser.parse_args()
    test_page.PAGE = args.folder
    server, url = test_page.serve_page()
    browser = cdp.Browser(scale=args.scale)
    extra = "&" + args.query if args.query else ""
    try:
        tab = browser.new_tab()
        tab.call("Page.addScriptToEvaluateOnNewDocument", source=WRAPPER)
        game = test_page.Game(tab)
        for name, query in (("library", "seed=1"), ("dish at cap 150", "seed=1&designs=all&max-units=150")):
            tab.open(url + "?" + query + extra)
            game.started()
            tab.frames(120)
            frame = capture(tab)
            size = tab.eval("canvas.width + 'x' + canvas.height")
            w, h = (int(v) for v in size.split("x"))
            print("== %s, canvas %s, DPR %g: %d calls" % (name, size, args.scale, len(frame)))
            print(describe(frame, w * h, args.min), flush=True)
    finally:
        browser.close()
        server.shutdown()


if __name__ == "__main__":
    main()
