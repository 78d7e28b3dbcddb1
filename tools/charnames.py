#!/usr/bin/env python3
"""The Unicode names of every character an entry of KAVO's grid can show,
and of the characters beyond the code pages that find mode reaches.

The characters: bytes 32..255 of each code page a character set of the
font list reads its bytes in (the Windows code pages, the Macintosh page,
the OEM pages of the system locales, the single-byte part of the East Asian
pages), decoded with Python's codecs and, where the system reads a byte
otherwise, as the system does; and the Symbol encoding's characters
(tools/chartables.py). Their names come from Python's unicodedata.
Beyond them: every named character of the blocks people type (BLOCKS
below) and every emoji of one code point, as Debian's unicode-data has
them (UnicodeData.txt, Blocks.txt and emoji-data.txt of its Unicode).

The table is stored small, as fonts/charnames.cpp reads it:
- a dictionary of words, each letter a 5-bit code of the alphabet below
  (code 31 ends a word), packed little-endian into bytes; frequent runs of
  words ("LATIN SMALL LETTER") are entries of their own;
- the names in ascending code point order, each a step byte followed by
  its word numbers. Step bytes are 0..Steps-1: a step s < Steps-1 means
  "the next code point is s+1 above the last", Steps-1 is followed by the
  code point itself (three bytes, low first). A word number w below Short
  is the byte Steps+w; a higher one takes two bytes,
  Steps+Short+((w-Short)>>8) and (w-Short)&255.

Run:  charnames.py <include file> <check include file>
The check file lists every code point with its name in the capitalisation
the program shows, and the code pages with Python's reading of each byte,
for the tests to compare the table and the system's code pages with.
"""
import collections
import os
import re
import sys
import unicodedata

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chartables import FIRST_GRID_CHAR, LAST_GRID_CHAR, symbol_map  # noqa: E402
from symbolfaces import symbol_face_maps  # noqa: E402

# (code page number, Python codec): the Windows pages TranslateCharsetInfo
# names for the character sets, the Macintosh page, the OEM pages of the
# system locales, and the East Asian pages (their lead bytes are no
# character alone and drop out).
CODE_PAGES = [(874, "cp874")] + [(n, "cp%d" % n) for n in range(1250, 1259)] + [
    (932, "cp932"), (936, "gbk"), (949, "cp949"), (950, "cp950"), (1361, "johab"),
    (10000, "mac_roman"),
] + [(n, "cp%d" % n) for n in (437, 720, 737, 775, 850, 852, 857, 862, 866)]

# Where the system's code page (Windows', and Wine's, which follows it)
# reads a byte otherwise than Python's codec, the grid shows the system's
# character: it is named too. By code page and byte, the Unicode name of
# the system's character; tests/fonts_names_test.cpp compares every byte of
# every page with the system and fails on a character missing here.
SYSTEM_READINGS = {
    (1255, 0xCA): "HEBREW POINT HOLAM HASER FOR VAV",  # Python: undefined
    (10000, 0xBD): "OHM SIGN",                          # Python: GREEK CAPITAL LETTER OMEGA
}

# Where Debian installs them; the build stops with the file it misses.
UNICODE_DATA = os.environ.get("KAVO_UNICODE_DATA", "/usr/share/unicode/UnicodeData.txt")
UNICODE_BLOCKS = os.environ.get("KAVO_UNICODE_BLOCKS", "/usr/share/unicode/Blocks.txt")
EMOJI_DATA = os.environ.get("KAVO_EMOJI_DATA", "/usr/share/unicode/emoji/emoji-data.txt")

# The blocks people type, by their names in Blocks.txt.
BLOCKS = [
    "General Punctuation", "Supplemental Punctuation", "Letterlike Symbols", "Number Forms",
    "Superscripts and Subscripts", "Currency Symbols", "Arrows", "Supplemental Arrows-A",
    "Supplemental Arrows-B", "Supplemental Arrows-C", "Miscellaneous Symbols and Arrows",
    "Mathematical Operators", "Supplemental Mathematical Operators",
    "Miscellaneous Mathematical Symbols-A", "Miscellaneous Mathematical Symbols-B",
    "Miscellaneous Technical", "Geometric Shapes", "Geometric Shapes Extended", "Box Drawing",
    "Block Elements", "Miscellaneous Symbols", "Dingbats", "Enclosed Alphanumerics",
    "Enclosed Alphanumeric Supplement", "Latin Extended-A", "Latin Extended-B",
    "Latin Extended Additional", "Latin Extended-C", "Latin Extended-D", "Latin Extended-E",
    "IPA Extensions", "Greek Extended", "Cyrillic Supplement",
]
# Fewer characters than this beyond the code pages means a source was lost.
LEAST_BEYOND = 5000

STEPS = 16          # step bytes; the last one is followed by the code point
CODE_POINT_BYTES = 3
WORD_END = 63
WORD_CODE_BITS = 6
MERGE_CANDIDATES = 30


def read_page(codec):
    """{byte: code point} of bytes 32..255 that the codec reads alone."""
    page = {}
    for byte in range(FIRST_GRID_CHAR, LAST_GRID_CHAR + 1):
        try:
            text = bytes([byte]).decode(codec)
        except UnicodeDecodeError:
            continue
        if len(text) == 1:
            page[byte] = ord(text)
    return page


def fail(message):
    sys.exit("charnames: " + message)


def read_lines(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read().splitlines()
    except OSError as error:
        fail("cannot read %s (%s); tools/deps.sh installs it" % (path, error.strerror))


def unicode_names():
    """{code point: name} of UnicodeData.txt, ranges and controls left out."""
    names = {}
    for line in read_lines(UNICODE_DATA):
        fields = line.split(";")
        if len(fields) > 1 and not fields[1].startswith("<"):
            names[int(fields[0], 16)] = fields[1]
    return names


def block_ranges():
    ranges = {}
    for line in read_lines(UNICODE_BLOCKS):
        match = re.match(r"([0-9A-F]+)\.\.([0-9A-F]+); (.+)$", line)
        if match:
            ranges[match.group(3)] = (int(match.group(1), 16), int(match.group(2), 16))
    missing = [b for b in BLOCKS if b not in ranges]
    if missing:
        fail("%s names no block %s" % (UNICODE_BLOCKS, ", ".join(missing)))
    return [ranges[b] for b in BLOCKS]


def emoji_characters():
    """The emoji of one code point: the Emoji property, the keycap bases of
    ASCII left out."""
    codes = set()
    for line in read_lines(EMOJI_DATA):
        match = re.match(r"([0-9A-F]+)(?:\.\.([0-9A-F]+))?\s*;\s*Emoji\s*#", line)
        if match:
            first = int(match.group(1), 16)
            last = int(match.group(2) or match.group(1), 16)
            codes.update(c for c in range(first, last + 1) if c >= 0x80)
    return codes


def page_characters(pages):
    """The characters the entries of the grid show."""
    codes = set(symbol_map().values())
    codes.update(ord(unicodedata.lookup(name)) for name in SYSTEM_READINGS.values())
    for page in pages.values():
        codes.update(page.values())
    return codes


def named_characters(pages):
    """{code point: Unicode name} of every character that has a name: the
    code pages' and those beyond them."""
    names = unicode_names()
    codes = page_characters(pages)
    table = {code: unicodedata.name(chr(code)) for code in codes if unicodedata.name(chr(code), "")}
    beyond = set(emoji_characters())
    # What the glyphs of Wingdings and its kind stand for (tools/symbolfaces.py).
    for face in symbol_face_maps():
        beyond.update(face.values())
    for first, last in block_ranges():
        beyond.update(range(first, last + 1))
    beyond = {c for c in beyond - codes if c in names}
    if len(beyond) < LEAST_BEYOND:
        fail("%d characters beyond the code pages, fewer than %d: the Unicode data is missing"
             % (len(beyond), LEAST_BEYOND))
    table.update((code, names[code]) for code in beyond)
    return dict(sorted(table.items()))


def title_case(name):
    """The capitalisation Windows' character map shows: each word and each
    part after a hyphen begins with a capital, the rest is small; a letter
    after a digit is a hex digit ("Ideograph-7A7A") and stays a capital."""
    out = []
    for i, ch in enumerate(name):
        out.append(ch.lower() if i and name[i - 1].isalpha() else ch)
    return "".join(out)


class Layout:
    """Words numbered by frequency and the byte size of the whole table."""

    def __init__(self, names, alphabet):
        uses = collections.Counter(w for words in names for w in words)
        self.words = [w for w, _ in uses.most_common()]
        self.number = {w: i for i, w in enumerate(self.words)}
        self.long_leads = 1
        while 256 - STEPS - self.long_leads + 256 * self.long_leads < len(self.words):
            self.long_leads += 1
        self.short = 256 - STEPS - self.long_leads
        self.fits = True
        codes = sum(len(w) + 1 for w in self.words)
        self.dictionary_bytes = (codes * WORD_CODE_BITS + 7) // 8 + 1
        self.word_bytes = sum(1 if self.number[w] < self.short else 2
                              for words in names for w in words)

    def size(self, step_bytes):
        return self.dictionary_bytes + self.word_bytes + step_bytes


def merge_runs(names, alphabet, step_bytes):
    """Joins the pair of neighbouring words whose joining makes the table
    smallest, again and again while it gets smaller."""
    best = Layout(names, alphabet).size(step_bytes)
    while True:
        pairs = collections.Counter()
        for words in names:
            pairs.update(zip(words, words[1:]))
        for (first, second), _ in pairs.most_common(MERGE_CANDIDATES):
            joined = []
            for words in names:
                out, i = [], 0
                while i < len(words):
                    if i + 1 < len(words) and words[i] == first and words[i + 1] == second:
                        out.append(first + " " + second)
                        i += 2
                    else:
                        out.append(words[i])
                        i += 1
                joined.append(out)
            layout = Layout(joined, alphabet)
            if layout.fits and layout.size(step_bytes) < best:
                best, names = layout.size(step_bytes), joined
                break
        else:
            return names


def encode_steps(codes):
    out, last = [], 0
    for code in codes:
        step = code - last
        out.append([step - 1] if 1 <= step < STEPS else
                   [STEPS - 1] + [code >> (8 * i) & 255 for i in range(CODE_POINT_BYTES)])
        last = code
    return out


def pack_words(words, alphabet):
    bits, count = 0, 0
    for word in words:
        for code in [alphabet.index(ch) for ch in word] + [WORD_END]:
            bits |= code << (WORD_CODE_BITS * count)
            count += 1
    size = (count * WORD_CODE_BITS + 7) // 8 + 1  # one byte more: a code is read as two bytes
    return list(bits.to_bytes(size, "little"))


def c_bytes(values, indent="    ", per_line=16):
    lines = []
    for i in range(0, len(values), per_line):
        lines.append(indent + ", ".join("%d" % v for v in values[i:i + per_line]) + ",")
    return lines


def build(pages):
    table = named_characters(pages)
    alphabet = "".join(sorted(set("".join(table.values()))))
    assert len(alphabet) < WORD_END, alphabet
    codes = sorted(table)
    steps = encode_steps(codes)
    step_bytes = sum(len(s) for s in steps)
    names = merge_runs([table[c].split(" ") for c in codes], alphabet, step_bytes)
    layout = Layout(names, alphabet)
    assert layout.fits
    stream = []
    for step, words in zip(steps, names):
        stream += step
        for word in words:
            n = layout.number[word]
            if n < layout.short:
                stream.append(STEPS + n)
            else:
                rest = n - layout.short
                stream += [STEPS + layout.short + (rest >> 8), rest & 255]
    dictionary = pack_words(layout.words, alphabet)
    return table, alphabet, dictionary, stream, layout


def write_include(path, table, alphabet, dictionary, stream, layout):
    longest = max(len(n) for n in table.values())
    lines = [
        "// Generated by tools/charnames.py from Python's unicodedata (Unicode %s),"
        % unicodedata.unidata_version,
        "// its codecs and Debian's unicode-data; do not edit.",
        "// %d names in %d bytes: %d of words, %d of names."
        % (len(table), len(dictionary) + len(stream), len(dictionary), len(stream)),
        "",
        "enum {",
        "  CharNameCount = %d," % len(table),
        "  CharNameLongest = %d," % longest,
        "  NameSteps = %d," % STEPS,
        "  ShortWordCount = %d," % layout.short,
        "  NameWordCount = %d," % len(layout.words),
        "  NameWordEnd = %d," % WORD_END,
        "  NameWordCodeBits = %d," % WORD_CODE_BITS,
        "  NameCodePointBytes = %d" % CODE_POINT_BYTES,
        "};",
        "",
        "// The letters of the names; a word's letters are 6-bit numbers into it.",
        'static const char NameAlphabet[] = "%s";' % alphabet,
        "static const BYTE NameWords[] = {",
    ]
    lines += c_bytes(dictionary)
    lines += ["};", "static const BYTE NameList[] = {"]
    lines += c_bytes(stream)
    lines += ["};"]
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def write_check(path, table, pages):
    lines = [
        "// Generated by tools/charnames.py from Python's unicodedata (Unicode %s)"
        % unicodedata.unidata_version,
        "// and codecs, for the tests; do not edit.",
        "",
        "struct ExpectedName { unsigned code; const char *name; };",
        "static const ExpectedName kExpectedNames[] = {",
    ]
    lines += ['    {0x%04X, "%s"},' % (c, title_case(n)) for c, n in sorted(table.items())]
    lines += ["};", "",
              "// The characters beyond the code pages, a subset of those above.",
              "static const unsigned kBeyondPages[] = {"]
    beyond = sorted(set(table) - page_characters(pages))
    lines += ["    " + ", ".join("0x%04X" % c for c in beyond[i:i + 12]) + ","
              for i in range(0, len(beyond), 12)]
    lines += ["};", "",
              "// Each code page's bytes 32..255 as Python reads them; 0 where it",
              "// reads none.",
              "struct ExpectedPage { unsigned number; const char *codec;"
              " unsigned short chars[224]; };",
              "static const ExpectedPage kExpectedPages[] = {"]
    for number, codec in CODE_PAGES:
        page = pages[number]
        chars = ["0x%04X" % page.get(b, 0) for b in range(FIRST_GRID_CHAR, LAST_GRID_CHAR + 1)]
        lines.append('    {%d, "%s", {' % (number, codec))
        for i in range(0, len(chars), 12):
            lines.append("        " + ", ".join(chars[i:i + 12]) + ",")
        lines.append("    }},")
    lines += ["};", "",
              "// The Symbol encoding's characters, byte 32 first; 0 where it has none.",
              "static const unsigned short kExpectedSymbol[224] = {"]
    symbols = symbol_map()
    chars = ["0x%04X" % symbols.get(b, 0) for b in range(FIRST_GRID_CHAR, LAST_GRID_CHAR + 1)]
    for i in range(0, len(chars), 12):
        lines.append("    " + ", ".join(chars[i:i + 12]) + ",")
    lines += ["};"]
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    pages = {number: read_page(codec) for number, codec in CODE_PAGES}
    table, alphabet, dictionary, stream, layout = build(pages)
    write_include(sys.argv[1], table, alphabet, dictionary, stream, layout)
    write_check(sys.argv[2], table, pages)
    print("charnames: %d names, %d bytes (%d of words, %d of names)"
          % (len(table), len(dictionary) + len(stream), len(dictionary), len(stream)))


if __name__ == "__main__":
    main()
