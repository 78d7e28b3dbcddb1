// The emoji sequences find mode offers on the NT family, in the table
// tools/emojiseq.py generates: each sequence's code points and words. A
// base with skin tones and a flag keep the parts CLDR's rule makes their
// words of (the base's words and the tones' names; the word for a flag
// and the region's name), not a copy of each name. An index made at the
// first query takes a query word to the word parts that begin with its
// first letter, and a word to the groups of phrases that hold it: a key
// looks at the words its query begins, the groups that hold them and the
// phrases of the sequences those groups can answer for, not at the whole
// table.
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

enum {
  LetterBuckets = 256,
  PartOffsetBits = 16,
  PartOffsetMask = (1 << PartOffsetBits) - 1,
  // Every part has a letter and the hyphen or the end after it.
  PartLimit = sizeof(SequenceLetters) / 2
};

// Where each word begins and how many parts its hyphens make; the word
// parts by their first folded letter (a bucket of its low byte), each a
// word's number and the part's offset in its letters; each word's groups.
// Made at the first query, in memory the program's image reserves.
static int WordStart[SequenceWordCount];
static BYTE WordParts[SequenceWordCount];
static int BucketStart[LetterBuckets + 1];
static DWORD Parts[PartLimit];
static int WordGroupStart[SequenceWordCount + 1];
static WORD WordGroups[SequenceGroupPostings];
static bool Indexed;
// Per query: the marks of each word and of all the words of each group,
// and the words and groups marked, to be cleared after it.
static WORD WordMarks[SequenceWordCount];
static WORD GroupMarks[SequenceGroupCount];
static int TouchedWords[SequenceWordCount];
static int TouchedWordCount;
static WORD TouchedGroups[SequenceGroupCount];
static int TouchedGroupCount;

static const BYTE *NextLetter(const BYTE *at, WCHAR *letter);
static const BYTE *ReadWord(const BYTE *at, int *word);
static const BYTE *GroupBegin(int group);
static const BYTE *GroupEnd(int group);

// The word parts, counted into their buckets in the first pass and placed
// in the second.
static void WalkParts(int *cursor, bool place) {
  for (int word = 0; word < SequenceWordCount; word++) {
    const BYTE *start = SequenceLetters + WordStart[word];
    for (const BYTE *at = start;;) {
      WCHAR first, letter;
      NextLetter(at, &first);
      int bucket = first % LetterBuckets;
      if (place)
        Parts[cursor[bucket]] = (DWORD)word << PartOffsetBits | (DWORD)(at - start);
      cursor[bucket]++;
      do
        at = NextLetter(at, &letter);
      while (letter != 0 && letter != '-');
      if (letter == 0)
        break;
    }
  }
}

// Each group once for each word it holds, counted in the first pass and
// placed in the second.
static WORD LastGroup[SequenceWordCount];

static void WalkGroups(int *cursor, bool place) {
  for (int word = 0; word < SequenceWordCount; word++)
    LastGroup[word] = NoGroup;
  for (int group = 0; group < SequenceGroupCount; group++)
    for (const BYTE *at = GroupBegin(group), *end = GroupEnd(group); at < end;) {
      if (*at < FirstSequenceWordByte) {
        at++;
        continue;
      }
      int word;
      at = ReadWord(at, &word);
      if (LastGroup[word] == group)
        continue;
      LastGroup[word] = (WORD)group;
      if (place)
        WordGroups[cursor[word]] = (WORD)group;
      cursor[word]++;
    }
}

static int Cursor[SequenceWordCount + LetterBuckets];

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
  WalkParts(Cursor, false);
  for (int b = 0; b < LetterBuckets; b++) {
    BucketStart[b + 1] = BucketStart[b] + Cursor[b];
    Cursor[b] = BucketStart[b];
  }
  WalkParts(Cursor, true);
  for (int w = 0; w < SequenceWordCount; w++)
    Cursor[w] = 0;
  WalkGroups(Cursor, false);
  for (int w = 0; w < SequenceWordCount; w++) {
    WordGroupStart[w + 1] = WordGroupStart[w] + Cursor[w];
    Cursor[w] = WordGroupStart[w];
  }
  WalkGroups(Cursor, true);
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
static int MatchPart(const BYTE *at, const WCHAR *word, int length) {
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

// Per query, the marks of each tone's name and of the word for a flag in
// each language, which thousands of sequences share.
static PhraseMarks ToneName[ToneCount][SequenceLanguageCount];
static PhraseMarks FlagWord[SequenceLanguageCount];

static void MarkSharedNames() {
  for (int language = 0; language < SequenceLanguageCount; language++) {
    for (int tone = 0; tone < ToneCount; tone++)
      if (!GroupName(FirstToneGroup + tone, language, &ToneName[tone][language]))
        ToneName[tone][language].Marks = 0, ToneName[tone][language].Parts = 0;
    if (!GroupName(FlagGroup, language, &FlagWord[language]))
      FlagWord[language].Marks = 0, FlagWord[language].Parts = 0;
  }
}

// The tones' names in a language, together.
static void ToneNames(int sequence, int language, PhraseMarks *tones) {
  tones->Marks = 0;
  tones->Parts = 0;
  for (int i = 0; i < CodeCount(sequence); i++) {
    DWORD code = CodeAt(sequence, i);
    if (!IsTone(code))
      continue;
    tones->Marks |= ToneName[code - FirstTone][language].Marks;
    tones->Parts += ToneName[code - FirstTone][language].Parts;
  }
}

static void Answer(int sequence, WORD marks, int parts, int language, bool name, bool variant,
                   const FoldedQuery *query, SequenceMatchFound found) {
  WORD all = (WORD)((1 << query->Count) - 1);
  if ((marks & all) != all)
    return;
  bool whole = (marks >> WholeMarkShift & all) == all;
  int beyond = parts > query->Count ? parts - query->Count : 0;
  FindRank rank = !whole ? RankBegun : beyond == 0 ? RankExact : RankFilled;
  found(sequence, rank, beyond, language, name, variant);
}

static void MatchGroup(int sequence, int group, const FoldedQuery *query,
                       SequenceMatchFound found) {
  const BYTE *end = GroupEnd(group);
  PhraseMarks phrase;
  for (const BYTE *at = GroupBegin(group); at < end;) {
    at = ReadPhrase(at, end, &phrase);
    Answer(sequence, phrase.Marks, phrase.Parts, phrase.Language, phrase.Name, false, query,
           found);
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
      ToneNames(sequence, toneLanguage, &tones);
    }
    WORD all = (WORD)((1 << query->Count) - 1);
    bool alone = (phrase.Marks & all) == all;
    Answer(sequence, phrase.Marks | tones.Marks, phrase.Parts + tones.Parts, phrase.Language,
           phrase.Name, alone, query, found);
  }
  if (SequenceExtra[sequence] != NoGroup)
    MatchGroup(sequence, SequenceExtra[sequence], query, found);
}

// The region's name with the language's word for a flag.
static void MatchFlag(int sequence, const FoldedQuery *query, SequenceMatchFound found) {
  int group = SequenceGroup[sequence];
  const BYTE *end = GroupEnd(group);
  PhraseMarks region;
  for (const BYTE *at = GroupBegin(group); at < end;) {
    at = ReadPhrase(at, end, &region);
    const PhraseMarks &word = FlagWord[region.Language];
    Answer(sequence, region.Marks | word.Marks, region.Parts + word.Parts, region.Language,
           region.Name, false, query, found);
  }
}

// A sequence whose groups together lack a query word is passed over
// without a look at its phrases.
static WORD AnyToneMarks, AnyFlagMarks;

static bool MayAnswer(int sequence, WORD all) {
  WORD marks = GroupMarks[SequenceGroup[sequence]];
  switch (SequenceKind[sequence]) {
  case KindToned:
    marks |= AnyToneMarks;
    if (SequenceExtra[sequence] != NoGroup)
      marks |= GroupMarks[SequenceExtra[sequence]];
    break;
  case KindFlag: marks |= AnyFlagMarks; break;
  case KindPresentation: return false;
  }
  return (marks & all) == all;
}

// Marks each word part the query word begins, and the groups of its word.
static void MarkQueryWord(const FoldedQuery *query, int q) {
  const WCHAR *text = query->Words[q];
  int length = 0;
  while (text[length])
    length++;
  int bucket = text[0] % LetterBuckets;
  for (int i = BucketStart[bucket]; i < BucketStart[bucket + 1]; i++) {
    int word = (int)(Parts[i] >> PartOffsetBits);
    int match = MatchPart(SequenceLetters + WordStart[word] + (Parts[i] & PartOffsetMask), text,
                          length);
    if (match == 0)
      continue;
    if (WordMarks[word] == 0)
      TouchedWords[TouchedWordCount++] = word;
    WordMarks[word] |= (WORD)((match & BegunMark) << q | (match >> 1) << (q + WholeMarkShift));
  }
}

static void MarkGroups() {
  for (int t = 0; t < TouchedWordCount; t++) {
    int word = TouchedWords[t];
    for (int i = WordGroupStart[word]; i < WordGroupStart[word + 1]; i++) {
      WORD group = WordGroups[i];
      if (GroupMarks[group] == 0)
        TouchedGroups[TouchedGroupCount++] = group;
      GroupMarks[group] |= WordMarks[word];
    }
  }
  AnyToneMarks = 0;
  for (int tone = 0; tone < ToneCount; tone++)
    AnyToneMarks |= GroupMarks[FirstToneGroup + tone];
  AnyFlagMarks = GroupMarks[FlagGroup];
}

void MatchSequences(const FoldedQuery *query, SequenceMatchFound found) {
  if (query->Count == 0)
    return;
  IndexWords();
  for (int q = 0; q < query->Count; q++)
    if (query->Words[q][0] != 0)
      MarkQueryWord(query, q);
  MarkGroups();
  MarkSharedNames();
  WORD all = (WORD)((1 << query->Count) - 1);
  for (int s = 0; s < SequenceCount; s++) {
    if (!MayAnswer(s, all))
      continue;
    switch (SequenceKind[s]) {
    case KindOwn: MatchGroup(s, SequenceGroup[s], query, found); break;
    case KindToned: MatchToned(s, query, found); break;
    case KindFlag: MatchFlag(s, query, found); break;
    }
  }
  for (int t = 0; t < TouchedWordCount; t++)
    WordMarks[TouchedWords[t]] = 0;
  for (int t = 0; t < TouchedGroupCount; t++)
    GroupMarks[TouchedGroups[t]] = 0;
  TouchedWordCount = TouchedGroupCount = 0;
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
  out = AppendWide(out, end, name);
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

// The face chosen for each sequence with no stored face, and the
// generation of the choices it was chosen among: a key in the query asks
// again for the same sequences, and each asking may ask many faces for
// their outlines.
struct SequenceChoice {
  int Generation;
  int Face;
};

static SequenceChoice SequenceChoices[SequenceLimit];

static int ChooseFaceOfSequence(int sequence, const char *stored);

int ChooseSequenceFace(int sequence, const char *stored) {
  if (stored != NULL)
    return ChooseFaceOfSequence(sequence, stored);
  SequenceChoice *choice = &SequenceChoices[sequence];
  int generation = CodePointChoiceGeneration();
  if (choice->Generation != generation) {
    choice->Face = ChooseFaceOfSequence(sequence, NULL);
    choice->Generation = generation;
  }
  return choice->Face;
}

static int ChooseFaceOfSequence(int sequence, const char *stored) {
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
