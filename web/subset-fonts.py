#!/usr/bin/python3
"""Font files for the page: the faces the game opens, cut down to the characters its own
texts use (the five language files, the default designs, ASCII and Latin-1), so the page
loads quickly; fuller faces are written beside the page for names that need more.

usage: subset-fonts.py ASSETS_DIR OUT_ASSETS_DIR FULL_FONTS_DIR
Writes OUT_ASSETS_DIR/../fonts-subset/{NotoSans-Regular.ttf,NotoSansCJK-Regular.ttc},
and into FULL_FONTS_DIR the two fuller faces the page
fetches when a text first holds a character the cut-down faces lack: fuller-han.otf (the
Simplified Chinese face's ideographs, kana and punctuation) and fuller-hangul.otf (the
Korean face's syllables and jamo).
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

LATIN = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"
CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"


def characters(assets):
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars |= set(chr(c) for c in range(0xA0, 0x180))
    chars |= set("\u2026\u2013\u2014\u2018\u2019\u201c\u201d\u00b7\u2022\u00d7\u2190\u2191\u2192\u2193\u25b6\u25a0\u3000\u3001\u3002\uff01\uff08\uff09\uff0c\uff1a\uff1f\ufffd")
    for root, _, files in os.walk(assets):
        for name in files:
            if name.endswith((".txt", ".json", ".xml")):
                with open(os.path.join(root, name), encoding="utf-8", errors="ignore") as f:
                    chars |= set(f.read())
    return "".join(sorted(c for c in chars if c >= " "))


def options():
    o = subset.Options()
    o.layout_features = ["*"]
    o.name_IDs = ["*"]
    o.notdef_outline = True
    o.hinting = False
    o.desubroutinize = False
    return o


def subset_font(font, text):
    s = subset.Subsetter(options())
    s.populate(text=text)
    s.subset(font)


# The fuller faces: (file, face in the collection, code point ranges).
FULLER = [
    ("fuller-han.otf", 2, [(0x20, 0x7E), (0x3000, 0x30FF), (0x3400, 0x4DBF), (0x4E00, 0x9FFF),
                          (0xF900, 0xFAFF), (0xFF00, 0xFFEF)]),
    ("fuller-hangul.otf", 1, [(0x20, 0x7E), (0x1100, 0x11FF), (0x3000, 0x303F), (0x3130, 0x318F),
                              (0xAC00, 0xD7AF), (0xFF00, 0xFFEF)]),
]


def write_fuller(full):
    """Each fuller face, unless one newer than the collection and this script is there (the
    cut takes most of a minute)."""
    newest = max(os.path.getmtime(CJK), os.path.getmtime(os.path.abspath(__file__)))
    for name, index, ranges in FULLER:
        out = os.path.join(full, name)
        if os.path.exists(out) and os.path.getmtime(out) > newest:
            continue
        face = TTCollection(CJK).fonts[index]
        cmap = face.getBestCmap()
        wanted = [c for c in cmap if any(a <= c <= b for a, b in ranges)]
        o = options()
        o.layout_features = []
        s = subset.Subsetter(o)
        s.populate(unicodes=wanted)
        s.subset(face)
        face.save(out + ".part")
        os.replace(out + ".part", out)
        print("subset-fonts: %s, %d characters, %d bytes" % (name, len(wanted), os.path.getsize(out)))


def main():
    assets, out_assets, full = sys.argv[1:4]
    text = characters(assets)
    out = os.path.join(os.path.dirname(out_assets.rstrip("/")), "fonts-subset")
    os.makedirs(out, exist_ok=True)
    os.makedirs(full, exist_ok=True)
    if os.path.exists(LATIN):
        font = TTFont(LATIN)
        subset_font(font, text)
        font.save(os.path.join(out, os.path.basename(LATIN)))
    if os.path.exists(CJK):
        collection = TTCollection(CJK)
        # The game opens the first four faces: Japanese, Korean, Simplified and Traditional
        # Chinese, in that order.
        faces = collection.fonts[:4]
        for face in faces:
            subset_font(face, text)
        collection.fonts = faces
        collection.save(os.path.join(out, os.path.basename(CJK)))
        # Only the fuller faces go beside the page: it never fetches the whole ones (20 MB
        # that a host would otherwise serve for nothing).
        write_fuller(full)
    print("subset-fonts: %d characters" % len(text))


if __name__ == "__main__":
    main()
