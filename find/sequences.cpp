// The emoji sequences find mode offers on the NT family, in the table
// tools/emojiseq.py generates: each sequence's code points and words. A
// base with skin tones and a flag keep the parts CLDR's rule makes their
// words of (the base's words and the tones' names; the word for a flag
// and the region's name), not a copy of each name. A query is matched by
// one pass over the table's words, marking those its words begin, and
// one over the phrases.
#include "find/sequences.h"

#include "common/substr.h"
#include "core/appstate.h"
#include "fonts/fonts.h"

#include "emojiseq.inc"

enum {
  BitsPerByte = 8,
  CodeBytes = 3,
  BegunMark = 1,
  WholeMarkShift = 8,
  PresentationSelector = 0xFE0F,
  Joiner = 0x200D,
  FirstSelector = 0xFE00,
  LastSelector = 0xFE0F,
  FirstTag = 0xE0000,
  LastTag = 0xE007F,
  FirstCyrillic = 0x0400,
  LastCyrillic = 0x04FF,
  // A Russian query word of this many letters also answers with another
  // ending: "флаг германии" finds the flag whose region is "Германия".
  InflectedLeast = 5,
  EnglishLanguage = 0,
  HexFormatDigits = 4,
  PlaneEnd = 0x10000,
  HighSurrogate = 0xD800,
  LowSurrogate = 0xDC00,
  SurrogateEnd = 0xE000,
  SurrogateBits = 10
};

static_assert(SequenceCount <= (int)SequenceLimit, "the sequences fit the results' numbers");
static_assert(SequenceCodePointLimit <= (int)SequenceCodesRoom, "a sequence's code points fit");
static_assert(SequenceUnitLimit < (int)FoundUnitsSize, "a sequence's units fit the state");

static const WCHAR CodeGap[] = L" ";
static const WCHAR NameGap[] = L"  ";
static const WCHAR PresentationName[] = L"";

// Where each word begins, how many parts its hyphens make, and each
// phrase's place: made at the first query.
static int WordStart[SequenceWordCount];
static BYTE WordParts[SequenceWordCount];
static bool Indexed;
// Per query: the marks of each word and of each group's phrases.
static WORD WordMarks[SequenceWordCount];

static void IndexWords() {
  if (Indexed)
    return;
  const BYTE *at = SequenceLetters;
  for (int word = 0; word < SequenceWordCount; word++) {
    WordStart[word] = (int)(at - SequenceLetters);
    WordParts[word] = 1;
    for (; *at; at++) {
      if (*at == SequenceRareLetter)
        at++;
      else if (SequenceAlphabet[*at - 1] == '-')
        WordParts[word]++;
    }
    at++;
  }
  Indexed = true;
}

static const BYTE *NextLetter(const BYTE *at, WCHAR *letter) {
  int code = *at;
  if (code == 0) {
    *letter = 0;
    return at;
  }
  at++;
  if (code == SequenceRareLetter)
    code += *at++;
  *letter = SequenceFolded[code - 1];
  return at;
}

// A word ends at its end, and a name's word before its colon or comma.
static bool EndsPart(WCHAR letter) {
  return letter == 0 || letter == '-' || letter == ':' || letter == ',' || letter == 0xFF1A;
}

// BegunMark when the query word begins the part at `at`, WholeMark too
// when it is the whole part; a long Cyrillic word also with another last
// letter.
static int MatchPart(const BYTE *at, const WCHAR *word) {
  int length = 0;
  while (word[length])
    length++;
  bool inflected = length >= InflectedLeast && word[length - 1] >= FirstCyrillic &&
                   word[length - 1] <= LastCyrillic;
  WCHAR letter;
  for (int i = 0; i < length; i++) {
    at = NextLetter(at, &letter);
    if (letter != word[i])
      return inflected && i == length - 1 && !EndsPart(letter) ? BegunMark : 0;
  }
  NextLetter(at, &letter);
  return EndsPart(letter) ? BegunMark | BegunMark << 1 : BegunMark;
}

static WORD MarkWord(int word, const FoldedQuery *query) {
  WORD marks = 0;
  const BYTE *at = SequenceLetters + WordStart[word];
  for (bool start = true;; start = false) {
    WCHAR letter;
    if (start || at[-1] != 0) {
      for (int q = 0; q < query->Count; q++) {
        if (query->Words[q][0] == 0)
          continue;
        int match = MatchPart(at, query->Words[q]);
        marks |= (WORD)((match & BegunMark) << q | (match >> 1) << (q + WholeMarkShift));
      }
    }
    // On to the next part, after a hyphen.
    do
      at = NextLetter(at, &letter);
    while (letter != 0 && letter != '-');
    if (letter == 0)
      return marks;
  }
}

// A phrase's marks and parts; the byte after it.
struct PhraseMarks {
  WORD Marks;
  int Parts;
  int Language;
  bool Name;
};

static const BYTE *ReadWord(const BYTE *at, int *word) {
  int number = *at++ - FirstSequenceWordByte;
  if (number >= ShortSequenceWords)
    number = ShortSequenceWords + ((number - ShortSequenceWords) << BitsPerByte | *at++);
  *word = number;
  return at;
}

static const BYTE *ReadPhrase(const BYTE *at, const BYTE *end, PhraseMarks *phrase) {
  phrase->Language = *at % SequenceNameMark;
  phrase->Name = *at >= SequenceNameMark;
  phrase->Marks = 0;
  phrase->Parts = 0;
  for (at++; at < end && *at >= FirstSequenceWordByte;) {
    int word;
    at = ReadWord(at, &word);
    phrase->Marks |= WordMarks[word];
    phrase->Parts += WordParts[word];
  }
  return at;
}

static const BYTE *GroupBegin(int group) { return SequencePhrases + GroupStart[group]; }
static const BYTE *GroupEnd(int group) { return SequencePhrases + GroupStart[group + 1]; }

// The marks and parts of a group's name in a language (a tone's, the word
// for a flag); none when the language has none.
static bool GroupName(int group, int language, PhraseMarks *name) {
  const BYTE *end = GroupEnd(group);
  for (const BYTE *at = GroupBegin(group); at < end;) {
    at = ReadPhrase(at, end, name);
    if (name->Language == language && name->Name)
      return true;
  }
  return false;
}

static int CodeCount(int sequence) {
  return (SequenceCodeStart[sequence + 1] - SequenceCodeStart[sequence]) / CodeBytes;
}

static DWORD CodeAt(int sequence, int i) {
  const BYTE *at = SequenceCodes + SequenceCodeStart[sequence] + i * CodeBytes;
  return at[0] | at[1] << BitsPerByte | (DWORD)at[2] << (2 * BitsPerByte);
}

static bool IsTone(DWORD code) { return code >= FirstTone && code < (DWORD)(FirstTone + ToneCount); }

// The tones' names in a language, together; false where one lacks it.
static bool ToneNames(int sequence, int language, PhraseMarks *tones) {
  tones->Marks = 0;
  tones->Parts = 0;
  for (int i = 0; i < CodeCount(sequence); i++) {
    PhraseMarks name;
    DWORD code = CodeAt(sequence, i);
    if (!IsTone(code))
      continue;
    if (!GroupName(FirstToneGroup + (int)(code - FirstTone), language, &name))
      return false;
    tones->Marks |= name.Marks;
    tones->Parts += name.Parts;
  }
  return true;
}

static void Answer(int sequence, WORD marks, int parts, int language, bool variant,
                   const FoldedQuery *query, SequenceMatchFound found) {
  WORD all = (WORD)((1 << query->Count) - 1);
  if ((marks & all) != all)
    return;
  bool whole = (marks >> WholeMarkShift & all) == all;
  int beyond = parts > query->Count ? parts - query->Count : 0;
  FindRank rank = !whole ? RankBegun : beyond == 0 ? RankExact : RankFilled;
  found(sequence, rank, beyond, language, variant);
}

static void MatchGroup(int sequence, int group, const FoldedQuery *query,
                       SequenceMatchFound found) {
  const BYTE *end = GroupEnd(group);
  PhraseMarks phrase;
  for (const BYTE *at = GroupBegin(group); at < end;) {
    at = ReadPhrase(at, end, &phrase);
    Answer(sequence, phrase.Marks, phrase.Parts, phrase.Language, false, query, found);
  }
}

// A base's phrase with the tones' names: the base's words alone make the
// sequence a variant of its base.
static void MatchToned(int sequence, const FoldedQuery *query, SequenceMatchFound found) {
  int group = SequenceGroup[sequence];
  const BYTE *end = GroupEnd(group);
  PhraseMarks phrase, tones = {};
  int toneLanguage = -1;
  for (const BYTE *at = GroupBegin(group); at < end;) {
    at = ReadPhrase(at, end, &phrase);
    if (phrase.Language != toneLanguage) {
      toneLanguage = phrase.Language;
      if (!ToneNames(sequence, toneLanguage, &tones))
        tones.Marks = 0, tones.Parts = 0;
    }
    WORD all = (WORD)((1 << query->Count) - 1);
    bool alone = (phrase.Marks & all) == all;
    Answer(sequence, phrase.Marks | tones.Marks, phrase.Parts + tones.Parts, phrase.Language,
           alone, query, found);
  }
  if (SequenceExtra[sequence] != NoGroup)
    MatchGroup(sequence, SequenceExtra[sequence], query, found);
}

// The region's name with the language's word for a flag.
static void MatchFlag(int sequence, const FoldedQuery *query, SequenceMatchFound found) {
  int group = SequenceGroup[sequence];
  const BYTE *end = GroupEnd(group);
  PhraseMarks region, word;
  for (const BYTE *at = GroupBegin(group); at < end;) {
    at = ReadPhrase(at, end, &region);
    if (!GroupName(FlagGroup, region.Language, &word))
      word.Marks = 0, word.Parts = 0;
    Answer(sequence, region.Marks | word.Marks, region.Parts + word.Parts, region.Language, false,
           query, found);
  }
}

void MatchSequences(const FoldedQuery *query, SequenceMatchFound found) {
  if (query->Count == 0)
    return;
  IndexWords();
  for (int word = 0; word < SequenceWordCount; word++)
    WordMarks[word] = MarkWord(word, query);
  for (int s = 0; s < SequenceCount; s++) {
    switch (SequenceKind[s]) {
    case KindOwn: MatchGroup(s, SequenceGroup[s], query, found); break;
    case KindToned: MatchToned(s, query, found); break;
    case KindFlag: MatchFlag(s, query, found); break;
    }
  }
}

int EmojiSequenceCount() { return SequenceCount; }

int SequenceCodePoints(int sequence, DWORD *codes) {
  int count = CodeCount(sequence);
  for (int i = 0; i < count; i++)
    codes[i] = CodeAt(sequence, i);
  return count;
}

int SequenceUnits(int sequence, WCHAR *units) {
  int used = 0;
  for (int i = 0; i < CodeCount(sequence); i++)
    used += CodePointUnits(CodeAt(sequence, i), units + used);
  units[used] = 0;
  return used;
}

// Compared without their U+FE0F too: a pasted emoji may lack it.
static bool SameCodes(int sequence, const DWORD *codes, int count, bool strict) {
  int i = 0, j = 0, total = CodeCount(sequence);
  for (;; i++, j++) {
    while (!strict && i < total && CodeAt(sequence, i) == PresentationSelector)
      i++;
    while (!strict && j < count && codes[j] == PresentationSelector)
      j++;
    if (i == total || j == count)
      return i == total && j == count;
    if (CodeAt(sequence, i) != codes[j])
      return false;
  }
}

int FindSequence(const DWORD *codes, int count) {
  for (int strict = 1; strict >= 0; strict--)
    for (int s = 0; s < SequenceCount; s++)
      if (SameCodes(s, codes, count, strict != 0))
        return s;
  return NoSequence;
}

int FindSequenceOfUnits(const WCHAR *units, int length) {
  DWORD codes[SequenceCodesRoom];
  int count = 0;
  for (int i = 0; i < length; i++) {
    if (count == SequenceCodesRoom)
      return NoSequence;
    DWORD code = units[i];
    if (code >= HighSurrogate && code < LowSurrogate && i + 1 < length &&
        units[i + 1] >= LowSurrogate && units[i + 1] < SurrogateEnd) {
      code = PlaneEnd + ((code - HighSurrogate) << SurrogateBits) + (units[i + 1] - LowSurrogate);
      i++;
    }
    codes[count++] = code;
  }
  return count > 1 ? FindSequence(codes, count) : NoSequence;
}

DWORD SequenceBase(int sequence) { return SequenceBases[sequence]; }
DWORD SequenceBaseId(int sequence) { return BaseSequence + sequence; }
bool IsPresentationSequence(int sequence) { return SequenceKind[sequence] == KindPresentation; }

static WCHAR *AppendWide(WCHAR *out, const WCHAR *end, const WCHAR *text) {
  while (*text && out < end)
    *out++ = *text++;
  *out = 0;
  return out;
}

// The words of the phrase at `at`, blank between them.
static WCHAR *AppendPhrase(WCHAR *out, const WCHAR *end, const BYTE *at, const BYTE *stop) {
  bool first = true;
  for (at++; at < stop && *at >= FirstSequenceWordByte; first = false) {
    int word;
    at = ReadWord(at, &word);
    if (!first && out < end)
      *out++ = ' ';
    WCHAR letter;
    for (const BYTE *l = SequenceLetters + WordStart[word]; *l && out < end; l++) {
      int code = *l == SequenceRareLetter ? SequenceRareLetter + *++l : *l;
      letter = SequenceAlphabet[code - 1];
      *out++ = letter;
    }
  }
  *out = 0;
  return out;
}

// The group's name in the language, or where it has none its first phrase
// there; false when the language has no phrase.
static bool AppendGroupName(WCHAR **out, const WCHAR *end, int group, int language) {
  if (group == NoGroup)
    return false;
  const BYTE *stop = GroupEnd(group), *first = NULL;
  for (const BYTE *at = GroupBegin(group); at < stop;) {
    PhraseMarks phrase;
    const BYTE *next = ReadPhrase(at, stop, &phrase);
    if (phrase.Language == language && (phrase.Name || first == NULL))
      first = at;
    if (phrase.Language == language && phrase.Name)
      break;
    at = next;
  }
  if (first == NULL)
    return false;
  *out = AppendPhrase(*out, end, first, stop);
  return true;
}

static bool AppendExtraName(WCHAR **out, const WCHAR *end, int group, int language) {
  const BYTE *stop = GroupEnd(group);
  for (const BYTE *at = GroupBegin(group); at < stop;) {
    PhraseMarks phrase;
    const BYTE *next = ReadPhrase(at, stop, &phrase);
    if (phrase.Language == language && phrase.Name) {
      *out = AppendPhrase(*out, end, at, stop);
      return true;
    }
    at = next;
  }
  return false;
}

// The name CLDR gives in the language, made by the sequence's rule.
static void LanguageName(int sequence, int language, WCHAR *text, const WCHAR *end) {
  WCHAR *out = text;
  *out = 0;
  int group = SequenceGroup[sequence];
  switch (SequenceKind[sequence]) {
  case KindToned:
    if (SequenceExtra[sequence] != NoGroup &&
        AppendExtraName(&out, end, SequenceExtra[sequence], language))
      return;
    if (!AppendGroupName(&out, end, group, language))
      return;
    out = AppendWide(out, end, ToneSeparator[language]);
    for (int i = 0, tones = 0; i < CodeCount(sequence); i++) {
      DWORD code = CodeAt(sequence, i);
      if (!IsTone(code))
        continue;
      if (tones++ > 0)
        out = AppendWide(out, end, ToneJoiner);
      AppendGroupName(&out, end, FirstToneGroup + (int)(code - FirstTone), language);
    }
    return;
  case KindFlag:
    if (!AppendGroupName(&out, end, FlagGroup, language))
      return;
    out = AppendWide(out, end, FlagSeparator[language]);
    AppendGroupName(&out, end, group, language);
    return;
  case KindOwn:
    AppendGroupName(&out, end, group, language);
    return;
  }
  // A presentation has its character's name.
  char name[CharTipSize];
  if (CodePointName(CodeAt(sequence, 0), name))
    for (const char *c = name; *c && out < end; c++)
      *out++ = (BYTE)*c;
  *out = 0;
}

// English names are shown as the other names: each word, and each part
// after a hyphen, with a capital.
static void Capitalise(WCHAR *text) {
  for (int i = 0; text[i]; i++)
    if ((i == 0 || text[i - 1] == ' ' || text[i - 1] == '-') && text[i] >= 'a' && text[i] <= 'z')
      text[i] = (WCHAR)(text[i] - ('a' - 'A'));
}

void SequenceName(int sequence, int language, WCHAR *text) {
  IndexWords();
  LanguageName(sequence, language, text, text + SequenceTextSize - 1);
  if (language == EnglishLanguage && SequenceKind[sequence] != KindPresentation)
    Capitalise(text);
}

static const WCHAR HexDigits[] = L"0123456789ABCDEF";

int FormatSequenceHead(int sequence, WCHAR *text) {
  WCHAR *out = text, *end = text + SequenceTextSize - 1;
  for (int i = 0; i < CodeCount(sequence); i++) {
    DWORD code = CodeAt(sequence, i);
    int digits = HexFormatDigits;
    while (digits < 6 && code >> (4 * digits))
      digits++;
    if (i > 0)
      out = AppendWide(out, end, CodeGap);
    out = AppendWide(out, end, L"U+");
    for (int d = digits - 1; d >= 0 && out < end; d--)
      *out++ = HexDigits[code >> (4 * d) & 0xF];
  }
  out = AppendWide(out, end, NameGap);
  WCHAR name[SequenceTextSize];
  SequenceName(sequence, EnglishLanguage, name);
  out = AppendWide(out, end, name[0] ? name : PresentationName);
  return (int)(out - text);
}

// The characters a face has to draw: the joiner, the variation selectors
// and the tag characters only steer how the others join.
static bool IsSteering(DWORD code) {
  return code == Joiner || (code >= FirstSelector && code <= LastSelector) ||
         (code >= FirstTag && code <= LastTag);
}

// Whether the face draws every character, and, with `steering`, maps the
// joiner, selectors and tags as well.
static bool FaceDrawsSequence(int face, int sequence, bool steering) {
  for (int i = 0; i < CodeCount(sequence); i++) {
    DWORD code = CodeAt(sequence, i);
    if ((steering || !IsSteering(code)) && !CodePointFaceDraws(face, code))
      return false;
  }
  return true;
}

int ChooseSequenceFace(int sequence, const char *stored) {
  int candidates[SequenceCodesRoom];
  int count = 0;
  // Each character's own face, the stored and the current one first: a
  // character no face draws leaves the sequence out.
  for (int i = 0; i < CodeCount(sequence); i++) {
    DWORD code = CodeAt(sequence, i);
    if (IsSteering(code))
      continue;
    int face = ChooseCodePointFace(code, stored);
    if (face == NoEntry)
      return NoEntry;
    candidates[count++] = face;
  }
  const char *preferred[] = {stored, AppState.FaceName};
  for (int p = 0; p < 2; p++)
    for (int i = 0; i < count && preferred[p] != NULL; i++)
      if (IsSameText(CodePointFaceName(candidates[i]), preferred[p]) &&
          FaceDrawsSequence(candidates[i], sequence, false))
        return candidates[i];
  for (int steering = 1; steering >= 0; steering--)
    for (int i = 0; i < count; i++)
      if (FaceDrawsSequence(candidates[i], sequence, steering != 0))
        return candidates[i];
  for (int steering = 1; steering >= 0; steering--)
    for (int face = 0; face < CodePointFaceCount(); face++)
      if (FaceDrawsSequence(face, sequence, steering != 0))
        return face;
  return NoEntry;
}
