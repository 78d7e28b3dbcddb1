#!/usr/bin/python3
"""Writes a Wingdings face as Windows has it into DIR (wingding.ttf): a
symbol-charset face, each glyph under the private-use code U+F000 + byte
where Windows' own Wingdings has one, its outline that of the character
Unicode has for the byte (tools/dingbats.txt), copied from Symbola. Wine's
own Wingdings draws 49 of its bytes. The same file on every run.
    symbol_faces.py DIR
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._c_m_a_p import cmap_format_4

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "..", "..", "tools", "dingbats.txt")
SOURCE = "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf"
FACE = "WINGDINGS"
FAMILY = "Wingdings"
PRIVATE_BASE = 0xF000
SYMBOL_CODE_PAGE_BIT = 1 << 31
WINDOWS, SYMBOL_ENCODING, ENGLISH = 3, 0, 0x409


def wingdings_bytes():
    """{byte: code point} of Windows' Wingdings."""
    table = {}
    with open(TABLE, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            face, byte, code = line.rstrip("\n").split("\t")
            if face == FACE:
                table[int(byte)] = int(code[2:], 16)
    return table


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    table = wingdings_bytes()
    options = subset.Options()
    options.hinting = False
    options.layout_features = []
    options.drop_tables += ["GSUB", "GPOS", "GDEF", "kern", "FFTM"]
    font = TTFont(SOURCE, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(set(table.values())))
    subsetter.subset(font)
    unicode_glyphs = font.getBestCmap()
    missing = sorted(b for b, c in table.items() if c not in unicode_glyphs)
    if missing:
        sys.exit("symbol_faces.py: Symbola has no glyph for the bytes %s" % missing)
    symbol = cmap_format_4(4)
    symbol.platformID, symbol.platEncID, symbol.language = WINDOWS, SYMBOL_ENCODING, 0
    symbol.cmap = {PRIVATE_BASE + b: unicode_glyphs[c] for b, c in table.items()}
    font["cmap"].tables = [symbol]
    os2 = font["OS/2"]
    os2.ulCodePageRange1, os2.ulCodePageRange2 = SYMBOL_CODE_PAGE_BIT, 0
    os2.usFirstCharIndex = PRIVATE_BASE + min(table)
    os2.usLastCharIndex = PRIVATE_BASE + max(table)
    name = font["name"]
    name.names = []
    for number, text in ((1, FAMILY), (2, "Regular"), (3, FAMILY + " test face"), (4, FAMILY),
                         (5, "Version 1.0"), (6, FAMILY)):
        name.setName(text, number, WINDOWS, SYMBOL_ENCODING, ENGLISH)
    font.save(os.path.join(folder, "wingding.ttf"))


if __name__ == "__main__":
    main()
