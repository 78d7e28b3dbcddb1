#!/usr/bin/env python3
"""Where the letters A..Z lie on the keyboard, and what the layouts without
Latin letters put there, from X.org's keyboard data (Debian's xkb-data):

- the scan code of each letter's key: its place on the US layout
  (symbols/us, "basic") and that place's evdev key code (keycodes/evdev)
  less 8, the PC keyboard's scan code of the key;
- for each layout of a language whose keyboard types no Latin letter
  (Russian, Ukrainian, Belarusian, Bulgarian, Greek), the X key symbol at
  each letter's place on its default layout, which is the name the X11
  driver of Wine gives that key.

Run:  letterkeys.py <include file> [<check include file>]
The check file lists every layout's key symbols with their characters, one
line a letter, for the tests to press the key at a letter's place.
"""
import os
import re
import sys

XKB = "/usr/share/X11/xkb"
KEYSYMDEF = "/usr/include/X11/keysymdef.h"
# The language identifiers (the low 10 bits of a LANGID) and the X layouts
# of their keyboards.
LAYOUTS = (
    (0x19, "ru", "LANG_RUSSIAN"),
    (0x22, "ua", "LANG_UKRAINIAN"),
    (0x23, "by", "LANG_BELARUSIAN"),
    (0x02, "bg", "LANG_BULGARIAN"),
    (0x08, "gr", "LANG_GREEK"),
)
LETTERS = [chr(c) for c in range(ord("A"), ord("Z") + 1)]
EVDEV_OFFSET = 8  # an evdev key code is the PC scan code plus 8


def fail(message):
    sys.exit("letterkeys.py: " + message)


def read(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except OSError as error:
        fail("cannot read %s (%s)" % (path, error))


def strip_comments(text):
    return re.sub(r"//[^\n]*", "", text)


def sections(name):
    """The sections of one symbols file, {section: body}, and the default
    one: the section marked "default", else the first."""
    text = strip_comments(read(os.path.join(XKB, "symbols", name)))
    found = {}
    first = marked_default = None
    for match in re.finditer(r'((?:\w+\s+)*)xkb_symbols\s+"([^"]+)"\s*\{', text):
        start, depth = match.end(), 1
        i = start
        while depth and i < len(text):
            depth += {"{": 1, "}": -1}.get(text[i], 0)
            i += 1
        found[match.group(2)] = text[start:i - 1]
        first = first or match.group(2)
        if marked_default is None and "default" in match.group(1).split():
            marked_default = match.group(2)
    return found, marked_default or first


def first_levels(reference, seen=()):
    """Level 1 key symbol of each key of "file(section)" or "file", with
    its includes resolved, later lines winning."""
    match = re.fullmatch(r"(\w+)(?:\((\w[\w-]*)\))?", reference)
    if not match:
        return {}
    name, section = match.group(1), match.group(2)
    found, default = sections(name)
    section = section or default
    if section not in found:
        fail("no section %s in symbols/%s" % (section, name))
    if reference in seen:
        fail("symbols/%s includes itself" % reference)
    keys = {}
    body = found[section]
    for item in re.finditer(r'include\s+"([^"]+)"|key\s+<(\w+)>\s*\{([^;]*)\}\s*;', body):
        if item.group(1):
            for part in re.split(r"\+", item.group(1)):
                part = part.split(":")[0]
                if part:
                    keys.update(first_levels(part, seen + (reference,)))
            continue
        levels = re.search(r"\[\s*([^\],\s]+)", item.group(3))
        if levels and levels.group(1) != "NoSymbol":
            keys[item.group(2)] = levels.group(1)
    return keys


def evdev_codes():
    text = strip_comments(read(os.path.join(XKB, "keycodes", "evdev")))
    return {m.group(1): int(m.group(2)) for m in re.finditer(r"<(\w+)>\s*=\s*(\d+)\s*;", text)}


def keysym_characters():
    """Each key symbol's Unicode character, from the X.org protocol header."""
    text = read(KEYSYMDEF)
    chars = {}
    for m in re.finditer(r"#define XK_(\w+)\s+0x[0-9a-fA-F]+\s*/\*[ (]*U\+([0-9A-Fa-f]{4,6})", text):
        chars[m.group(1)] = int(m.group(2), 16)
    return chars


def main():
    if len(sys.argv) < 2:
        fail("usage: letterkeys.py <include file> [<check include file>]")
    us = first_levels("us(basic)")
    places = {}
    for key, symbol in us.items():
        if len(symbol) == 1 and symbol.isalpha():
            places[symbol.upper()] = key
    if sorted(places) != LETTERS:
        fail("symbols/us has no key for " + "".join(sorted(set(LETTERS) - set(places))))
    codes = evdev_codes()
    scans = []
    for letter in LETTERS:
        if places[letter] not in codes:
            fail("keycodes/evdev has no <%s>" % places[letter])
        scans.append(codes[places[letter]] - EVDEV_OFFSET)
    chars = keysym_characters()
    tables = []
    for language, layout, name in LAYOUTS:
        keys = first_levels(layout)
        row = []
        for letter in LETTERS:
            symbol = keys.get(places[letter])
            if not symbol:
                fail("symbols/%s has nothing at the place of %s" % (layout, letter))
            if len(symbol) == 1 and symbol.isalpha():
                fail("symbols/%s types the Latin letter %s" % (layout, symbol))
            # Wine names a key of an ASCII character by the character.
            if 0x20 < chars.get(symbol, 0) < 0x7F:
                symbol = chr(chars[symbol]).replace("\\", "\\\\").replace('"', '\\"')
            row.append(symbol)
        tables.append((language, layout, name, row))
    lines = [
        "// Generated by tools/letterkeys.py from xkb-data (symbols/us, keycodes/evdev,",
        "// symbols/" + ", symbols/".join(t[1] for t in tables) + "); do not edit.",
        "static const BYTE LetterScanCodes[LetterCount] = {",
        "    " + ", ".join("0x%02X" % s for s in scans) + "};",
        "static const LetterPlaceRecord LetterPlaces[] = {",
    ]
    for language, layout, name, row in tables:
        lines.append("    {0x%02X,  // %s, the X layout \"%s\"" % (language, name, layout))
        lines.append("     {" + ", ".join('"%s"' % s for s in row) + "}},")
    lines.append("};")
    with open(sys.argv[1], "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    if len(sys.argv) > 2:
        check = ["// Generated by tools/letterkeys.py: layout, letter, evdev key code, key",
                 "// symbol and its character at the letter's place.",
                 "static const struct { const char *Layout; char Letter; int KeyCode;",
                 "                      const char *Symbol; unsigned Character; } LetterPlaceCheck[] = {"]
        for language, layout, name, row in tables:
            for letter, symbol in zip(LETTERS, row):
                character = ord(symbol) if len(symbol) == 1 else chars.get(symbol, 0)
                check.append('    {"%s", \'%s\', %d, "%s", 0x%04X},' % (
                    layout, letter, codes[places[letter]], symbol, character))
        check.append("};")
        with open(sys.argv[2], "w", encoding="utf-8") as f:
            f.write("\n".join(check) + "\n")


if __name__ == "__main__":
    main()
