#!/usr/bin/python3
"""Writes COUNT faces of a desktop with thousands of fonts into DIR, with the
fontconfig file that shows them beside the rig's own fonts: renamed copies
of one small subset of DejaVu Sans that keeps its code page ranges, so each
face is listed in all its character sets. The same files on every run.
    many_faces.py DIR COUNT
"""
import io
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

SOURCE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
# Latin, Greek and Cyrillic letters: what the character sets of the
# code page ranges show.
KEPT = (list(range(0x20, 0x7F)) + list(range(0xA0, 0x180)) + list(range(0x391, 0x3CA))
        + list(range(0x401, 0x460)))
FAMILY_NAMES = (1, 4, 16, 18, 21)
POSTSCRIPT_NAME = 6
CONF = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <dir>/usr/share/fonts/truetype/liberation</dir>
  <dir>%s</dir>
  <cachedir prefix="xdg">fontconfig</cachedir>
</fontconfig>
"""


def subset_source():
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.hinting = False
    options.drop_tables += ["GSUB", "GPOS", "GDEF", "kern", "FFTM"]
    font = TTFont(SOURCE, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=KEPT)
    subsetter.subset(font)
    return font


def main():
    folder, count = sys.argv[1], int(sys.argv[2])
    os.makedirs(folder, exist_ok=True)
    font = subset_source()
    if not font["OS/2"].ulCodePageRange1:
        sys.exit("many_faces.py: the subset lost its code page ranges")
    # The copies differ only in the digits of their names, so the font is
    # made once and the digits replaced in its bytes (the table checksums
    # are not checked by the rasteriser that reads them).
    pattern = "Many Faces %04d"
    for record in font["name"].names:
        if record.nameID in FAMILY_NAMES:
            record.string = pattern % 0
        elif record.nameID == POSTSCRIPT_NAME:
            record.string = (pattern % 0).replace(" ", "")
    stream = io.BytesIO()
    font.save(stream, reorderTables=False)
    data = stream.getvalue()
    forms = [form for name in (pattern % 0, (pattern % 0).replace(" ", ""))
             for form in (name.encode("utf-16-be"), name.encode("latin-1")) if form in data]
    if (pattern % 0).encode("utf-16-be") not in forms:
        sys.exit("many_faces.py: the family name of the subset was not written as expected")
    for number in range(1, count + 1):
        copy = data
        for form in forms:
            digits = ("%04d" % number).encode("utf-16-be" if b"\0" in form else "latin-1")
            copy = copy.replace(form, form[:-len(digits)] + digits)
        with open(os.path.join(folder, "many%04d.ttf" % number), "wb") as out:
            out.write(copy)
    with open(os.path.join(folder, "fonts.conf"), "w") as conf:
        conf.write(CONF % os.path.abspath(folder))


if __name__ == "__main__":
    main()
