#!/usr/bin/env python3
"""The emoji sequences find mode offers on the NT family: every
fully-qualified sequence of more than one code point in Unicode's
emoji-test.txt (flags, skin tones, keycaps, joined emoji), with its CLDR
words in the languages of find mode (tools/findwords.py).

Sources, as Debian installs them (tools/deps.sh):
- emoji-test.txt of unicode-data: the sequences and their English names;
- the CLDR annotations and annotationsDerived of unicode-cldr-core: each
  sequence's short name ("tts") and keywords in each language.

Where CLDR derives a sequence's words by a rule, the table keeps the
rule's parts, and the generator checks in every language that the rule
gives CLDR's words exactly; a sequence the rule does not give exactly is
kept with its own words:
- a base and its skin tones: the name is the base's name, the language's
  separator and the tones' names, the keywords the base's and the tones'
  names ("thumbs up: medium skin tone");
- a flag of two regional indicators: the language's word for a flag, its
  separator and the region's name ("Flagge: Deutschland");
- the emoji presentation of one code point (its U+FE0F): the words of the
  character, which the table of find mode's words has already.

The table is stored as find/sequences.cpp reads it:
- the letters of every word as in tools/findwords.py (1-based numbers into
  the alphabet, one byte, a rare letter the escape and a second byte, 0
  ends the word);
- groups of phrases, each phrase a header byte (the language, plus
  NameMark for the short name), the number of its words and the words,
  each one byte below 128, else two (high byte with 128 added, then low);
- for each sequence its kind, its code points (three bytes each, low
  first), its group and its base.

Run:  emojiseq.py <include file> <check include file>
A missing source, or fewer sequences or words than Unicode 15 has, ends
the build with a message naming it.
"""
import collections
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import findwords  # noqa: E402

EMOJI_TEST = os.environ.get("KAVO_EMOJI_TEST", "/usr/share/unicode/emoji/emoji-test.txt")
CLDR = os.environ.get("KAVO_CLDR", "/usr/share/unicode/cldr/common")
LANGUAGES = findwords.LANGUAGES
ENGLISH = findwords.ENGLISH

# Unicode 15 has 2,485 sequences of several code points; far fewer means
# the source was lost or cut short.
LEAST_SEQUENCES = 2400
LEAST_LANGUAGE_SEQUENCES = 2000
PRESENTATION = 0xFE0F
TONES = list(range(0x1F3FB, 0x1F400))
REGIONAL = range(0x1F1E6, 0x1F200)
NAME_MARK = 16
FIRST_WORD_BYTE = 2 * NAME_MARK  # below it a phrase's header, from it its words
RARE_LETTER_ESCAPE = findwords.RARE_LETTER_ESCAPE
KIND_OWN, KIND_TONED, KIND_FLAG, KIND_PRESENTATION = range(4)
BASE_SEQUENCE = 0x200000  # a base that is a sequence: this plus its number
NAME_SEPARATORS = [": ", "\u202f: ", " : ", "："]
TONE_JOINER = ", "
SEPARATOR_MARKS = r"[:,\uFF1A\u202F]"
NO_GROUP = 0xFFFF
NO_BASE = 0
ENGLISH_NAMES = {}


def fail(message):
    sys.exit("emojiseq: " + message)


# A lost source ends the build with its name, as for find mode's words.
read_source = findwords.read_source


def sequences():
    """[(code points, English name)] of the fully-qualified sequences of
    several code points, in emoji-test.txt's order."""
    out = []
    pattern = re.compile(r"([0-9A-F ]+?)\s*;\s*fully-qualified\s*#\s*\S+\s+E[\d.]+\s+(.+)$")
    for line in read_source(EMOJI_TEST).splitlines():
        match = pattern.match(line)
        if match:
            codes = [int(c, 16) for c in match.group(1).split()]
            if len(codes) > 1:
                out.append((codes, match.group(2).strip()))
    if len(out) < LEAST_SEQUENCES:
        fail("%s has %d sequences, fewer than %d" % (EMOJI_TEST, len(out), LEAST_SEQUENCES))
    return out


def annotations(language):
    """{text without U+FE0F: (short name, [keywords])} of one language,
    its own annotations and the derived ones."""
    out = {}
    for folder in ("annotations", "annotationsDerived"):
        path = os.path.join(CLDR, folder, language + ".xml")
        try:
            root = ElementTree.fromstring(read_source(path).encode("utf-8"))
        except ElementTree.ParseError as error:
            fail("%s is not well-formed (%s)" % (path, error))
        for item in root.iter("annotation"):
            if not item.text or item.get("draft") in ("unconfirmed", "provisional"):
                continue
            entry = out.setdefault(item.get("cp", ""), [None, []])
            if item.get("type") == "tts":
                entry[0] = item.text.strip()
            else:
                entry[1] = [k.strip() for k in item.text.split("|") if k.strip()]
    return out


def key_of(codes):
    return "".join(chr(c) for c in codes if c != PRESENTATION)


def words_of(short, keywords):
    """The phrases of a character: its short name first, then each keyword
    that is not the short name."""
    phrases = [short] if short else []
    return phrases + [k for k in keywords if k != short]


def learn_separator(data, pairs):
    """The separator a language writes between a base's name and its
    part, the most frequent among those that make the names."""
    counts = collections.Counter()
    for whole, base, part in pairs:
        for separator in NAME_SEPARATORS:
            if whole == base + separator + part:
                counts[separator] += 1
    return counts.most_common(1)[0][0] if counts else ": "


class Table:
    def __init__(self):
        self.groups = []  # each: [(language, is name, phrase)]

    def group(self, phrases):
        self.groups.append(phrases)
        return len(self.groups) - 1


def build():
    seqs = sequences()
    data = [annotations(language) for language, _ in LANGUAGES]
    index = {key_of(codes): i for i, (codes, _) in enumerate(seqs)}
    ENGLISH_NAMES.update({entry[0]: key for key, entry in data[ENGLISH].items() if entry[0]})
    table = Table()
    tone_groups = []
    for tone in TONES:
        tone_groups.append(table.group([(n, True, data[n][chr(tone)][0])
                                        for n in range(len(LANGUAGES))
                                        if data[n].get(chr(tone), [None])[0]]))
    tone_name = [{n: data[n].get(chr(t), [None])[0] for n in range(len(LANGUAGES))} for t in TONES]
    # The separators, learned from the sequences the rules would give.
    tone_separator, flag_separator, flag_word = [], [], []
    for n in range(len(LANGUAGES)):
        pairs = []
        flags = []
        for codes, _ in seqs:
            entry = data[n].get(key_of(codes))
            if not entry or not entry[0]:
                continue
            tones = [c for c in codes if c in TONES]
            base = data[n].get(key_of([c for c in codes if c not in TONES]))
            if tones and base and base[0]:
                pairs.append((entry[0], base[0], TONE_JOINER.join(tone_name[TONES.index(t)][n] or ""
                                                                   for t in tones)))
            if len(codes) == 2 and all(c in REGIONAL for c in codes) and len(entry[1]) == 1:
                flags.append(entry)
        tone_separator.append(learn_separator(data[n], pairs))
        words = collections.Counter(e[1][0] for e in flags)
        word = words.most_common(1)[0][0] if words else ""
        flag_word.append(word)
        flag_separator.append(learn_separator(data[n], [(e[0], word, e[0][len(word):].lstrip(
            ": \u202f：")) for e in flags]))
    flag_group = table.group([(n, True, flag_word[n]) for n in range(len(LANGUAGES))
                              if flag_word[n]])
    base_groups = {}
    records = []
    per_language = collections.Counter()
    for number, (codes, english) in enumerate(seqs):
        key = key_of(codes)
        own = [data[n].get(key) for n in range(len(LANGUAGES))]
        for n, entry in enumerate(own):
            if entry and entry[0]:
                per_language[n] += 1
        kind, group, base, extra_group = KIND_OWN, None, 0, NO_GROUP
        tones = [c for c in codes if c in TONES]
        base_key = key_of([c for c in codes if c not in TONES])
        if len(key) == 1:
            kind, base = KIND_PRESENTATION, ord(key)
        elif tones and toned_base(data, own, base_key, tones, tone_name, english) is not None:
            kind = KIND_TONED
            base_key = toned_base(data, own, base_key, tones, tone_name, english)
            if base_key not in base_groups:
                base_groups[base_key] = table.group(own_phrases(data, base_key, None))
            group = base_groups[base_key]
            extra = toned_extra(data, own, base_key, tones, tone_name, tone_separator)
            extra_group = table.group(extra) if extra else NO_GROUP
            if len(base_key) == 1:
                base = ord(base_key)
            elif base_key in index:
                base = BASE_SEQUENCE + index[base_key]
            else:
                base = NO_BASE
        elif len(codes) == 2 and all(c in REGIONAL for c in codes) and \
                flag_rule_holds(own, flag_word, flag_separator):
            kind = KIND_FLAG
            group = table.group([(n, True, own[n][0][len(flag_word[n] + flag_separator[n]):])
                                 for n in range(len(LANGUAGES)) if own[n] and own[n][0]])
        if kind == KIND_OWN:
            if key in base_groups:
                group = base_groups[key]
            else:
                group = table.group(own_phrases(data, key, english))
                base_groups[key] = group
        records.append((kind, codes, group, base, extra_group))
    for n, (language, _) in enumerate(LANGUAGES):
        if per_language[n] < LEAST_LANGUAGE_SEQUENCES:
            fail("%s gives words for %d sequences, fewer than %d: its data is missing"
                 % (os.path.join(CLDR, "annotationsDerived", language + ".xml"),
                    per_language[n], LEAST_LANGUAGE_SEQUENCES))
    return seqs, table, records, tone_groups, flag_group, tone_separator, flag_separator


def own_phrases(data, key, english):
    phrases = []
    for n in range(len(LANGUAGES)):
        short, keywords = data[n].get(key, (None, []))
        if n == ENGLISH and not short:
            short = english
        for i, phrase in enumerate(words_of(short, keywords)):
            phrases.append((n, i == 0 and short is not None, phrase))
    return phrases


def toned_base(data, own, base_key, tones, tone_name, english):
    """The base a toned sequence's words are derived from: the sequence
    without its tones, or else the character or sequence whose English
    name is the sequence's without its tones' names ("kiss: person,
    person" is the kiss); None when CLDR has no words for it."""
    if base_key not in data[ENGLISH]:
        name = (own[ENGLISH] or (english, []))[0] or english
        for tone in tones:
            tone = tone_name[TONES.index(tone)][ENGLISH]
            name = name.replace(", " + tone, "").replace(": " + tone + ", ", ": ")
            name = name.replace(": " + tone, "")
        base_key = ENGLISH_NAMES.get(name)
    if base_key is None:
        return None
    for n in range(len(LANGUAGES)):
        base = data[n].get(base_key)
        if own[n] and own[n][0] and (not base or not base[0]):
            return None
        if not own[n] and base and base[0]:
            return None
        if None in [tone_name[TONES.index(t)][n] for t in tones] and own[n]:
            return None
    return base_key


def toned_extra(data, own, base_key, tones, tone_name, separator):
    """What the rule does not give: a language's name where its words are
    more than the base's and the tones' (a conjunction, another order),
    and the keywords neither has."""
    extra = []
    for n in range(len(LANGUAGES)):
        if not own[n] or not own[n][0]:
            continue
        base = data[n][base_key]
        names = [tone_name[TONES.index(t)][n] for t in tones]
        if own[n][0] != base[0] + separator[n] + TONE_JOINER.join(names):
            extra.append((n, True, own[n][0]))
        extra += [(n, False, k) for k in own[n][1]
                  if k not in base[1] and k not in names and k != own[n][0]]
    return extra


def flag_rule_holds(own, word, separator):
    for n in range(len(LANGUAGES)):
        if not own[n] or not own[n][0]:
            continue
        short, keywords = own[n]
        if not word[n] or not short.startswith(word[n] + separator[n]) or keywords != [word[n]]:
            return False
    return True


def tokens(phrase):
    return phrase.split()


def encode(table, records):
    """The letters, the phrases of the groups and the sequences' bytes."""
    uses = collections.Counter(t for group in table.groups for _, _, p in group
                               for t in tokens(p))
    words = [w for w, _ in uses.most_common()]
    number = {w: i for i, w in enumerate(words)}
    letters, dictionary = findwords.letter_dictionary(words)
    leads = 1
    while (256 - FIRST_WORD_BYTE - leads) + 256 * leads < len(words):
        leads += 1
    short = 256 - FIRST_WORD_BYTE - leads
    phrases, starts = [], []
    for group in table.groups:
        starts.append(len(phrases))
        for language, is_name, phrase in group:
            phrases.append(language + (NAME_MARK if is_name else 0))
            for t in tokens(phrase):
                n = number[t]
                phrases += [FIRST_WORD_BYTE + n] if n < short else \
                    [FIRST_WORD_BYTE + short + ((n - short) >> 8), (n - short) & 255]
    starts.append(len(phrases))
    codes, code_starts = [], []
    for _, points, _, _, _ in records:
        code_starts.append(len(codes))
        for c in points:
            codes += [c & 255, (c >> 8) & 255, c >> 16]
    code_starts.append(len(codes))
    postings = len({(number[t], g) for g, group in enumerate(table.groups)
                    for _, _, p in group for t in tokens(p)})
    return words, letters, dictionary, phrases, starts, codes, code_starts, short, postings


def units(codes):
    return sum(2 if c >= 0x10000 else 1 for c in codes)


def c_wide_array(name, texts):
    return ["static const WCHAR %s[][%d] = {" % (name, max(len(t) for t in texts) + 1)] + \
        ["    {%s}," % ", ".join(["0x%04X" % ord(c) for c in t] + ["0"]) for t in texts] + ["};"]


def write_include(path, seqs, table, records, tone_groups, flag_group, tone_separator,
                  flag_separator):
    words, letters, dictionary, phrases, starts, codes, code_starts, short, postings = \
        encode(table, records)
    kinds = collections.Counter(kind for kind, _, _, _, _ in records)
    b = findwords.charnames.c_bytes
    lines = [
        "// Generated by tools/emojiseq.py from emoji-test.txt and the CLDR annotations;",
        "// do not edit. %d sequences (%d of a base and skin tones, %d flags, %d"
        % (len(records), kinds[KIND_TONED], kinds[KIND_FLAG], kinds[KIND_PRESENTATION]),
        "// presentations of one character, %d with words of their own); %d groups"
        % (kinds[KIND_OWN], len(table.groups)),
        "// of phrases, %d words in %d bytes, phrases in %d bytes, code points in %d bytes."
        % (len(words), len(dictionary), len(phrases), len(codes)),
        "",
        "enum {",
        "  SequenceCount = %d," % len(records),
        "  SequenceCodePointLimit = %d," % max(len(r[1]) for r in records),
        "  SequenceUnitLimit = %d," % max(units(r[1]) for r in records),
        "  SequenceLanguageCount = %d," % len(LANGUAGES),
        "  SequenceWordCount = %d," % len(words),
        "  SequenceLetterCount = %d," % len(letters),
        "  SequenceGroupCount = %d," % len(table.groups),
        "  SequenceGroupPostings = %d," % postings,
        "  SequenceRareLetter = %d," % RARE_LETTER_ESCAPE,
        "  SequenceNameMark = %d," % NAME_MARK,
        "  FirstSequenceWordByte = %d," % FIRST_WORD_BYTE,
        "  ShortSequenceWords = %d," % short,
        "  KindOwn = %d, KindToned = %d, KindFlag = %d, KindPresentation = %d,"
        % (KIND_OWN, KIND_TONED, KIND_FLAG, KIND_PRESENTATION),
        "  BaseSequence = 0x%X," % BASE_SEQUENCE,
        "  FirstTone = 0x%X," % TONES[0],
        "  ToneCount = %d," % len(TONES),
        "  FlagGroup = %d," % flag_group,
        "  FirstToneGroup = %d," % tone_groups[0],
        "  NoGroup = 0x%X," % NO_GROUP,
        "  NoBase = %d" % NO_BASE,
        "};",
        "static_assert(FirstToneGroup + ToneCount <= SequenceGroupCount, \"the tones' groups\");",
        "",
        "static const WCHAR SequenceAlphabet[] = {%s};" % ", ".join(findwords.wide(c) for c in letters),
        "static const WCHAR SequenceFolded[] = {%s};"
        % ", ".join(findwords.wide(findwords.fold(c)) for c in letters),
        "static const BYTE SequenceLetters[] = {",
    ]
    lines += b(dictionary) + ["};", "static const BYTE SequencePhrases[] = {"]
    lines += b(phrases) + ["};", "static const DWORD GroupStart[] = {"]
    lines += b(starts) + ["};", "static const BYTE SequenceCodes[] = {"]
    lines += b(codes) + ["};", "static const WORD SequenceCodeStart[] = {"]
    lines += b(code_starts) + ["};", "static const BYTE SequenceKind[] = {"]
    lines += b([r[0] for r in records]) + ["};", "// The group of each sequence's words; for a presentation none.",
                                           "static const WORD SequenceGroup[] = {"]
    lines += b([r[2] if r[2] is not None else 0 for r in records])
    lines += ["};", "// A base character's code point, or BaseSequence and the base sequence.",
              "static const DWORD SequenceBases[] = {"]
    lines += b([r[3] for r in records]) + ["};"]
    lines += ["// The words a toned sequence has beyond its rule's, or NoGroup.",
              "static const WORD SequenceExtra[] = {"]
    lines += b([r[4] for r in records]) + ["};"]
    lines += ["// Between a base's name and its tones, and a flag's word and its region."]
    lines += c_wide_array("ToneSeparator", tone_separator)
    lines += c_wide_array("FlagSeparator", flag_separator)
    lines += ["static const WCHAR ToneJoiner[] = {%s, 0};"
              % ", ".join("0x%04X" % ord(c) for c in TONE_JOINER)]
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    return len(dictionary) + len(phrases) + len(codes) + 4 * len(starts) + 2 * len(code_starts) \
        + 7 * len(records) + 4 * len(letters)


def write_check(path, seqs, records, table):
    """Each sequence's code points, kind and its English and German and
    Russian short names, for the tests."""
    lines = ["// Generated by tools/emojiseq.py for the tests; do not edit.", "",
             "struct ExpectedSequence { unsigned codes[12]; int kind; const wchar_t *english; };",
             "static const ExpectedSequence kExpectedSequences[] = {"]
    for (codes, english), record in zip(seqs, records):
        lines.append("    {{%s}, %d, %s}," % (", ".join("0x%X" % c for c in codes), record[0],
                                              findwords.c_wide(english)))
    lines += ["};"]
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    seqs, table, records, tone_groups, flag_group, tone_separator, flag_separator = build()
    size = write_include(sys.argv[1], seqs, table, records, tone_groups, flag_group,
                         tone_separator, flag_separator)
    write_check(sys.argv[2], seqs, records, table)
    kinds = collections.Counter(kind for kind, _, _, _, _ in records)
    print("emojiseq: %d sequences (%d toned, %d flags, %d presentations, %d own), %d groups, "
          "%d bytes" % (len(records), kinds[KIND_TONED], kinds[KIND_FLAG],
                        kinds[KIND_PRESENTATION], kinds[KIND_OWN], len(table.groups), size))


if __name__ == "__main__":
    main()
