#!/usr/bin/python3
"""Font files for the page: the faces the game opens, cut down to the characters its own
texts use (the five language files, the default designs, ASCII and Latin-1), so the page
loads quickly; the whole faces are kept beside the page for names that need more.

usage: subset-fonts.py ASSETS_DIR OUT_ASSETS_DIR FULL_FONTS_DIR
Writes OUT_ASSETS_DIR/../fonts-subset/{NotoSans-Regular.ttf,NotoSansCJK-Regular.ttc} and
copies the whole faces into FULL_FONTS_DIR.
"""
import os
import shutil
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
        shutil.copyfile(LATIN, os.path.join(full, os.path.basename(LATIN)))
    if os.path.exists(CJK):
        collection = TTCollection(CJK)
        # The game opens the first four faces: Japanese, Korean, Simplified and Traditional
        # Chinese, in that order.
        faces = collection.fonts[:4]
        for face in faces:
            subset_font(face, text)
        collection.fonts = faces
        collection.save(os.path.join(out, os.path.basename(CJK)))
        full_cjk = os.path.join(full, os.path.basename(CJK))
        if not os.path.exists(full_cjk) or os.path.getsize(full_cjk) != os.path.getsize(CJK):
            shutil.copyfile(CJK, full_cjk)
    print("subset-fonts: %d characters" % len(text))


if __name__ == "__main__":
    main()
