#!/usr/bin/env python3
"""The words find mode answers to, besides the Unicode names, for every
character the names table has (tools/charnames.py: the characters an entry
of the grid can show).

Sources, as Debian installs them (tools/deps.sh):
- the informal aliases of Unicode's NamesList.txt (its "=" lines), also
  through the canonical decomposition: a letter answers to its base letter
  and each alias of its combining marks ("u umlaut", "c hacek");
- the CLDR annotations, keywords and short name, in the languages below;
- the X.org compose table's mnemonics of two or three printable keys;
- tools/findwords.txt: the everyday words these sources lack;
- tools/shortcodes.txt: the shortcodes of chat apps (an underscore read as
  a blank), kept there from an npm package (tools/shortcode_extract.py).

A phrase is a character's own name (an informal alias, a CLDR short name, a
shortcode, a word or a typist's spelling of tools/findwords.txt) or one of
its keywords (a CLDR keyword, a compose mnemonic); the order of the results
(find/order.cpp) puts a character's own name first.

The table is stored as find/words.cpp reads it:
- the letters of every word, each a 1-based number into the alphabet
  (WCHARs, kept in their case, the most frequent first; a parallel table
  gives each letter's folded form), a word ended by 0; a number below
  Escape is one byte, a higher one the byte Escape and the number less
  Escape;
- the phrases in the names table's order, by name number: a step byte
  (0..Steps-2: "the next name with phrases is s+1 further"; Steps-1 is
  followed by the name number itself, two bytes, low first), then each
  phrase as a language byte Steps+language, or Steps+Languages+language
  for a keyword (the last two language numbers are those of the mnemonics
  and of the shortcodes), and
  its word numbers; a word number w below Short is the byte
  Steps+2*Languages+w, a higher one takes two bytes as in the names table.
- the pairs of a query character and its folded form, sorted, for every
  character that folds to a letter of the words.

Run:  findwords.py <include file> <check include file>
A missing source, or a language or source that yields nothing, ends the
build with a message naming it.
"""
import collections
import os
import re
import sys
import unicodedata
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import charnames  # noqa: E402

# Where Debian installs them; the build's check of a lost source
# (tests/findwords_sources_test.cmake) points them elsewhere.
NAMES_LIST = os.environ.get("KAVO_NAMES_LIST", "/usr/share/unicode/NamesList.txt")
ANNOTATIONS = os.environ.get("KAVO_ANNOTATIONS", "/usr/share/unicode/cldr/common/annotations")
COMPOSE = os.environ.get("KAVO_COMPOSE", "/usr/share/X11/locale/en_US.UTF-8/Compose")
KEYSYMS = os.environ.get("KAVO_KEYSYMS", "/usr/include/X11/keysymdef.h")
OWN_WORDS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "findwords.txt")
SHORTCODES = os.environ.get(
    "KAVO_SHORTCODES", os.path.join(os.path.dirname(os.path.abspath(__file__)), "shortcodes.txt"))

# (CLDR file, Windows primary language number), in the order of the table.
LANGUAGES = [("en", 0x09), ("de", 0x07), ("fr", 0x0C), ("es", 0x0A), ("it", 0x10),
             ("pt", 0x16), ("nl", 0x13), ("pl", 0x15), ("cs", 0x05), ("ru", 0x19),
             ("el", 0x08), ("tr", 0x1F)]
ENGLISH = 0
MNEMONIC = len(LANGUAGES)  # the language number of the mnemonics
# The shortcodes' language: matched as words, ranked as English, not one
# of the English names and words that the order counts.
CHAT = MNEMONIC + 1

STEPS = 16
LONG_WORD_BYTES = 2
# Fewer characters than this from one language or source means its data
# was lost, not that it is small.
LEAST_CHARACTERS = 100
LEAST_OWN = 10
MNEMONIC_KEYS = (2, 3)
RARE_LETTER_ESCAPE = 255
PHRASE_WORDS_MOST = 8

# Folding beyond Python's lower(): the Turkish i's answer to one another,
# the final sigma to the sigma, a typographic apostrophe to the typed one.
SPECIAL_FOLDS = {"\u0131": "i", "\u0130": "i", "\u03C2": "\u03C3", "\u2019": "'",
                 "\u1E9E": "\u00DF"}


def fail(message):
    # Named after the generator that runs: tools/emojiseq.py reads its
    # sources through read_source below too.
    sys.exit(os.path.splitext(os.path.basename(sys.argv[0]))[0] + ": " + message)


def fold(ch):
    if ch in SPECIAL_FOLDS:
        return SPECIAL_FOLDS[ch]
    low = ch.lower()
    return low if len(low) == 1 else ch


def fold_text(text):
    return "".join(fold(c) for c in text)


def read_source(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except OSError as error:
        fail("cannot read %s (%s); tools/deps.sh installs it" % (path, error.strerror))


def names_list_aliases():
    """{code point: [alias]} from the "=" lines under each code."""
    aliases = collections.defaultdict(list)
    code = None
    for line in read_source(NAMES_LIST).splitlines():
        match = re.match(r"([0-9A-F]{4,6})\t", line)
        if match:
            code = int(match.group(1), 16)
        elif code is not None and line.startswith("\t= "):
            for alias in line[3:].split(", "):
                alias = alias.strip()
                if alias:
                    aliases[code].append(alias)
        elif not line.startswith("\t"):
            code = None
    return aliases


def decomposed_aliases(code, aliases):
    """A letter's base letter followed by each alias of its marks: "u
    umlaut" for u with diaeresis; a capital says so first."""
    parts = unicodedata.normalize("NFD", chr(code))
    if len(parts) < 2 or not parts[0].isalpha():
        return []
    base = parts[0].lower()
    lead = "capital " if parts[0] != base else ""
    out = []
    for mark in parts[1:]:
        for alias in aliases.get(ord(mark), []):
            out.append(lead + base + " " + alias)
    return out


def annotations(language):
    """{code point: (short name, [keywords])} of one CLDR language."""
    path = os.path.join(ANNOTATIONS, language + ".xml")
    try:
        root = ElementTree.fromstring(read_source(path).encode("utf-8"))
    except ElementTree.ParseError as error:
        fail("%s is not well-formed (%s)" % (path, error))
    out = collections.defaultdict(lambda: [None, []])
    for item in root.iter("annotation"):
        cp = item.get("cp", "")
        if len(cp) != 1 or not item.text or item.get("draft") in ("unconfirmed", "provisional"):
            continue
        if item.get("type") == "tts":
            out[ord(cp)][0] = item.text.strip()
        else:
            out[ord(cp)][1] += [k.strip() for k in item.text.split("|") if k.strip()]
    return out


def keysym_characters():
    """{keysym name: character} of the printable ASCII keys."""
    keys = {}
    for match in re.finditer(r"#define XK_(\w+)\s+0x([0-9a-f]+)", read_source(KEYSYMS)):
        value = int(match.group(2), 16)
        if 0x21 <= value <= 0x7E:
            keys.setdefault(match.group(1), chr(value))
    return keys


def mnemonics():
    """{code point: [mnemonic]} of the compose sequences of two or three
    printable keys that give one character."""
    keys = keysym_characters()
    out = collections.defaultdict(list)
    pattern = re.compile(r'<Multi_key>((?:\s*<\w+>)+)\s*:\s*"((?:[^"\\]|\\.)*)"')
    for line in read_source(COMPOSE).splitlines():
        match = pattern.match(line)
        if not match:
            continue
        sequence = re.findall(r"<(\w+)>", match.group(1))
        text = match.group(2).encode("latin-1", "backslashreplace").decode("unicode_escape") \
            if "\\" in match.group(2) else match.group(2)
        if len(sequence) not in MNEMONIC_KEYS or len(text) != 1:
            continue
        if all(k in keys for k in sequence):
            mnemonic = "".join(keys[k] for k in sequence)
            if mnemonic not in out[ord(text)]:
                out[ord(text)].append(mnemonic)
    return out


def own_words():
    """{code point: [(language, phrase)]} from tools/findwords.txt."""
    codes = {language: i for i, (language, _) in enumerate(LANGUAGES)}
    # "keys": a programmer's or typist's spelling, matched as a mnemonic.
    codes["keys"] = MNEMONIC
    out = collections.defaultdict(list)
    for number, line in enumerate(read_source(OWN_WORDS).splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        match = re.match(r"U\+([0-9A-F]{4})\s+(\w+):\s*(.+)$", line)
        if not match or match.group(2) not in codes:
            fail("%s:%d: not \"U+XXXX language: word | word\"" % (OWN_WORDS, number))
        for phrase in match.group(3).split("|"):
            out[int(match.group(1), 16)].append((codes[match.group(2)], phrase.strip()))
    return out


def shortcodes():
    """{code point: [shortcode]} from tools/shortcodes.txt, an underscore
    read as a blank ("white_check_mark" is "white check mark")."""
    out = collections.defaultdict(list)
    for line in read_source(SHORTCODES).splitlines():
        if line.startswith("#") or not line.strip():
            continue
        fields = line.split("\t")
        out[int(fields[0][2:], 16)] += [f.replace("_", " ") for f in fields[1:] if f]
    return out


def collect(codes):
    """{code point: [(language, phrase, keyword)]}, each phrase once per
    character and none that only repeats the Unicode name; `keyword` for
    a CLDR keyword or a compose mnemonic, not for the character's own
    names."""
    aliases = names_list_aliases()
    languages = [annotations(language) for language, _ in LANGUAGES]
    composed = mnemonics()
    own = own_words()
    chat = shortcodes()
    table = {}
    sources = collections.defaultdict(set)  # the characters each source gives words
    for code in codes:
        phrases = [(ENGLISH, a, "alias", False) for a in aliases.get(code, [])]
        phrases += [(ENGLISH, a, "alias", False) for a in decomposed_aliases(code, aliases)]
        phrases += [(CHAT, s, "shortcode", False) for s in chat.get(code, [])]
        phrases += [(language, phrase, "own", False) for language, phrase in own.get(code, [])]
        for number, annotation in enumerate(languages):
            short, keywords = annotation.get(code, (None, []))
            phrases += [(number, short, LANGUAGES[number][0], False)] if short else []
            phrases += [(number, k, LANGUAGES[number][0], True) for k in keywords]
        phrases += [(MNEMONIC, m, "compose", True) for m in composed.get(code, [])]
        seen = {fold_text(unicodedata.name(chr(code), ""))}
        kept = []
        for language, phrase, source, keyword in phrases:
            phrase = " ".join(phrase.split()[:PHRASE_WORDS_MOST])
            key = phrase if language == MNEMONIC else fold_text(phrase)
            if phrase and (language, key) not in seen and key not in seen:
                seen.add((language, key) if language == MNEMONIC else key)
                kept.append((language, phrase, keyword))
                sources[source].add(code)
        if kept:
            table[code] = kept
    for source in ["alias", "compose", "own", "shortcode"] + [l for l, _ in LANGUAGES]:
        characters = len(sources[source])
        least = LEAST_OWN if source == "own" else LEAST_CHARACTERS
        if characters < least:
            fail("%s gives words for %d characters, fewer than %d: its data is missing"
                 % (source_name(source), characters, least))
    return table


def source_name(source):
    return {"alias": NAMES_LIST, "compose": COMPOSE, "own": OWN_WORDS,
            "shortcode": SHORTCODES}.get(
        source, os.path.join(ANNOTATIONS, source + ".xml"))


def letter_dictionary(words):
    """The letters, the most frequent first, and the words' letters as
    their 1-based numbers (a rare one the escape and a second byte), each
    word ended by 0; tools/emojiseq.py stores its words so too."""
    letter_uses = collections.Counter("".join(words))
    letters = [c for c, _ in sorted(letter_uses.items(), key=lambda item: (-item[1], item[0]))]
    if len(letters) > 2 * RARE_LETTER_ESCAPE:
        fail("%d letters, more than two bytes number" % len(letters))
    index = {c: i + 1 for i, c in enumerate(letters)}
    dictionary = []
    for word in words:
        for c in word:
            n = index[c]
            dictionary += [n] if n < RARE_LETTER_ESCAPE else [RARE_LETTER_ESCAPE, n - RARE_LETTER_ESCAPE]
        dictionary.append(0)
    return letters, dictionary


def build(codes):
    table = collect(codes)
    languages = len(LANGUAGES) + 2
    tokens = collections.Counter(t for phrases in table.values() for _, p, _ in phrases
                                 for t in p.split(" "))
    words = [w for w, _ in tokens.most_common()]
    number = {w: i for i, w in enumerate(words)}
    first_word = STEPS + 2 * languages
    long_leads = 0
    while (256 - first_word - long_leads) + 256 * long_leads < len(words):
        long_leads += 1
    short = 256 - first_word - long_leads
    letters, dictionary = letter_dictionary(words)
    stream, last = [], -1
    for index, code in enumerate(codes):
        if code not in table:
            continue
        step = index - last
        stream += [step - 1] if 1 <= step < STEPS else [STEPS - 1, index & 255, index >> 8]
        last = index
        for language, phrase, keyword in table[code]:
            stream.append(STEPS + language + (languages if keyword else 0))
            for token in phrase.split(" "):
                n = number[token]
                stream += [first_word + n] if n < short else \
                    [first_word + short + ((n - short) >> 8), (n - short) & 255]
    folded = {fold(c) for c in letters}
    pairs = sorted((c, fold(chr(c))) for c in range(0x20, 0x10000)
                   if not 0xD800 <= c < 0xE000 and fold(chr(c)) != chr(c)
                   and fold(chr(c)) in folded)
    return table, words, letters, dictionary, stream, pairs, short


def wide(ch):
    return "0x%04X" % ord(ch)


def write_include(path, table, words, letters, dictionary, stream, pairs, short):
    lines = [
        "// Generated by tools/findwords.py from NamesList.txt, the CLDR annotations,",
        "// the X.org compose table and tools/findwords.txt; do not edit.",
        "// %d phrases of %d characters: %d words in %d bytes, phrases in %d bytes,"
        % (sum(len(p) for p in table.values()), len(table), len(words), len(dictionary),
           len(stream)),
        "// %d folding pairs." % len(pairs),
        "",
        "enum {",
        "  PhraseSteps = %d," % STEPS,
        "  PhraseLanguageCount = %d," % (len(LANGUAGES) + 2),
        "  MnemonicLanguage = %d," % MNEMONIC,
        "  ChatLanguage = %d," % CHAT,
        "  ShortPhraseWords = %d," % short,
        "  PhraseWordCount = %d," % len(words),
        "  PhraseLetterCount = %d," % len(letters),
        "  RareLetterEscape = %d," % RARE_LETTER_ESCAPE,
        "  FoldPairCount = %d" % len(pairs),
        "};",
        "",
        "// Windows' primary language number of each language of the phrases.",
        "static const BYTE PhraseLanguages[] = {%s};"
        % ", ".join("0x%02X" % n for _, n in LANGUAGES),
        "// The letters of the words, and each one folded as a query is.",
        "static const WCHAR PhraseAlphabet[] = {%s};" % ", ".join(wide(c) for c in letters),
        "static const WCHAR PhraseFolded[] = {%s};"
        % ", ".join(wide(fold(c)) for c in letters),
        "static const BYTE PhraseWords[] = {",
    ]
    lines += charnames.c_bytes(dictionary)
    lines += ["};", "static const BYTE PhraseList[] = {"]
    lines += charnames.c_bytes(stream)
    lines += ["};", "// A query character and its folded form, by the first.",
              "static const WCHAR FoldFrom[] = {"]
    lines += charnames.c_bytes([c for c, _ in pairs])
    lines += ["};", "static const WCHAR FoldTo[] = {"]
    lines += charnames.c_bytes([ord(f) for _, f in pairs])
    lines += ["};"]
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def c_wide(text):
    """A wide literal; each escape ends its piece, so that no letter after
    it is read as one more hex digit."""
    pieces, plain = [], ""
    for c in text:
        if 0x20 <= ord(c) < 0x7F and c not in '"\\':
            plain += c
            continue
        pieces.append(plain + "\\x%04X" % ord(c))
        plain = ""
    pieces.append(plain)
    return " ".join('L"%s"' % piece for piece in pieces)


def write_check(path, table):
    """Every phrase with its character and language, for the tests."""
    lines = ["// Generated by tools/findwords.py for the tests; do not edit.", "",
             "// The language number of the mnemonics; 0 is English.",
             "static const int kMnemonicLanguage = %d;" % MNEMONIC,
             "// The language number of the shortcodes of chat apps.",
             "static const int kChatLanguage = %d;" % CHAT,
             "// keyword: a keyword, not one of the character's own names.",
             "struct ExpectedPhrase {",
             "  unsigned code; int language; const wchar_t *text; bool keyword;",
             "};",
             "static const ExpectedPhrase kExpectedPhrases[] = {"]
    for code in sorted(table):
        for language, phrase, keyword in table[code]:
            # A hex escape runs on into a following hex digit: end it.
            lines.append("    {0x%04X, %d, %s, %s}," % (code, language, c_wide(phrase),
                                                     "true" if keyword else "false"))
    lines += ["};"]
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    pages = {n: charnames.read_page(codec) for n, codec in charnames.CODE_PAGES}
    codes = sorted(charnames.named_characters(pages))
    table, words, letters, dictionary, stream, pairs, short = build(codes)
    write_include(sys.argv[1], table, words, letters, dictionary, stream, pairs, short)
    write_check(sys.argv[2], table)
    print("findwords: %d phrases of %d characters, %d words, %d bytes "
          "(%d of words, %d of phrases, %d of folding)"
          % (sum(len(p) for p in table.values()), len(table), len(words),
             len(dictionary) + len(stream) + 4 * len(pairs) + 4 * len(letters),
             len(dictionary), len(stream), 4 * len(pairs)))


if __name__ == "__main__":
    main()
