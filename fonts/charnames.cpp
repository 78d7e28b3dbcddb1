#include "fonts/fonts.h"

#include "core/appstate.h"

#include "charnames.inc"

enum {
  LongStep = NameSteps - 1,
  WordCodeBits = NameWordCodeBits,
  WordCodeMask = (1 << WordCodeBits) - 1,
  BitsPerByte = 8,
  BegunMark = 1,
  WholeMark = 2,
  WholeMarkShift = 8
};

static const char CodePointFormat[] = "U+%04X";
static_assert(WordCodeBits + BitsPerByte - 1 <= 2 * BitsPerByte, "a letter's code lies within two bytes");
static const char NameGap[] = "  ";
static const char UndefinedFormat[] = "not defined in code page %u";
static const char UndefinedSymbolText[] = "not defined in the Symbol encoding";
static const char ByteFormat[] = "  (byte %u)";

// The longest tip: a code point, the gap and the longest name.
static_assert(sizeof("U+0000") + sizeof(NameGap) + CharNameLongest <= CharTipSize,
              "the tip text holds every name");

static_assert(sizeof("U+10000") + sizeof(NameGap) + CharNameLongest + sizeof("  (byte 255)") <=
                  CellTipSize,
              "the tip text of a symbol face holds every name");

static const BYTE *const NameEnd = NameList + sizeof(NameList);

static int WordCode(int index) {
  int bit = index * WordCodeBits;
  int pair = NameWords[bit / BitsPerByte] | NameWords[bit / BitsPerByte + 1] << BitsPerByte;
  return (pair >> (bit % BitsPerByte)) & WordCodeMask;
}

// Where each word of the dictionary begins, found once: a word is then read
// without walking every word before it.
static WORD WordStart[NameWordCount];
static BYTE WordParts[NameWordCount];
static bool WordsIndexed;

static bool EndsNameWord(int code) {
  return code == NameWordEnd || NameAlphabet[code] == ' ' || NameAlphabet[code] == '-';
}

static void IndexWords() {
  if (WordsIndexed)
    return;
  int index = 0;
  for (int word = 0; word < NameWordCount; word++) {
    WordStart[word] = (WORD)index;
    int code;
    do {
      code = WordCode(index++);
      WordParts[word] = (BYTE)(WordParts[word] + EndsNameWord(code));
    } while (code != NameWordEnd);
  }
  WordsIndexed = true;
}

// The names are stored in capitals; shown, each word and each part after a
// hyphen begins with a capital and goes on in small letters.
static char *AppendWord(char *out, int number) {
  IndexWords();
  int index = WordStart[number];
  bool wordGoesOn = false;
  for (int code; (code = WordCode(index++)) != NameWordEnd; out++) {
    char letter = NameAlphabet[code];
    bool isLetter = letter >= 'A';
    *out = wordGoesOn && isLetter ? (char)(letter | ('a' - 'A')) : letter;
    wordGoesOn = isLetter;
  }
  return out;
}

// The names follow one another in code point order, each a step from the
// last code point and its word numbers.
static const BYTE *ReadStep(const BYTE *next, DWORD *code) {
  BYTE step = *next++;
  if (step == LongStep) {
    *code = 0;
    for (int i = NameCodePointBytes - 1; i >= 0; i--)
      *code = *code << BitsPerByte | next[i];
    return next + NameCodePointBytes;
  }
  *code += step + 1;
  return next;
}

static bool IsWordByte(const BYTE *next) { return next < NameEnd && *next >= NameSteps; }

static const BYTE *ReadWord(const BYTE *next, int *word) {
  int number = *next++ - NameSteps;
  if (number >= ShortWordCount)
    number = ShortWordCount + ((number - ShortWordCount) << BitsPerByte | *next++);
  *word = number;
  return next;
}

void CharacterNameAt(int nameAt, char *name) {
  char *out = name;
  for (const BYTE *next = NameList + nameAt; IsWordByte(next);) {
    int word;
    next = ReadWord(next, &word);
    if (out != name)
      *out++ = ' ';
    out = AppendWord(out, word);
  }
  *out = '\0';
}

// By halving in the code points of the names, found once (NamedCharacter).
bool CodePointName(DWORD codePoint, char *name) {
  int nameAt, low = 0, high = CharNameCount;
  NamedCharacter(0, &nameAt);
  while (low < high) {
    int middle = (low + high) / 2;
    DWORD code = NamedCharacter(middle, &nameAt);
    if (code == codePoint) {
      CharacterNameAt(nameAt, name);
      return true;
    }
    if (code < codePoint)
      low = middle + 1;
    else
      high = middle;
  }
  return false;
}

bool CharacterName(WCHAR character, char *name) { return CodePointName(character, name); }

// Whether a query word begins the name word at `index`: BegunMark, with
// WholeMark when it is the whole word.
static int MatchAt(int index, const char *word) {
  for (; *word; word++, index++) {
    int code = WordCode(index);
    if (code == NameWordEnd || NameAlphabet[code] != *word)
      return 0;
  }
  return EndsNameWord(WordCode(index)) ? BegunMark | WholeMark : BegunMark;
}

// A dictionary entry may hold several name words ("LATIN SMALL LETTER"):
// each query word is tried at the start of each of them.
static WORD MarkDictionaryWord(int index, const char *const *words, int count) {
  WORD marks = 0;
  for (bool atStart = true;; index++) {
    int code = WordCode(index);
    if (code == NameWordEnd)
      return marks;
    for (int q = 0; atStart && q < count; q++) {
      int match = MatchAt(index, words[q]);
      marks |= (WORD)((match & BegunMark) << q | (match >> 1) << (q + WholeMarkShift));
    }
    atStart = EndsNameWord(code);
  }
}

// One pass over the names: the query words are first resolved to the
// dictionary entries they begin, so a name is tested by its word numbers.
static WORD WordMarks[NameWordCount];

void MatchCharacterNames(const char *const *words, int count, NameMatchFound found) {
  IndexWords();
  for (int word = 0; word < NameWordCount; word++)
    WordMarks[word] = MarkDictionaryWord(WordStart[word], words, count);
  WORD all = (WORD)((1 << count) - 1);
  DWORD code = 0;
  int ordinal = 0;
  for (const BYTE *next = NameList; next < NameEnd; ordinal++) {
    next = ReadStep(next, &code);
    int nameAt = (int)(next - NameList);
    WORD marks = 0;
    int parts = 0;
    for (int word; IsWordByte(next);) {
      next = ReadWord(next, &word);
      marks |= WordMarks[word];
      parts += WordParts[word];
    }
    if ((marks & all) == all)
      found(code, ordinal, (marks >> WholeMarkShift & all) == all, parts - count, nameAt);
  }
}

// Found once: a character matched by other words than its name is then
// shown with its name without a walk through the table.
static DWORD NamedCodes[CharNameCount];
static int NamedAt[CharNameCount];
static bool NamesIndexed;

static_assert((int)CharNameCount <= (int)NamedCharacterLimit, "every named character has its number");

int NamedCharacterCount() { return CharNameCount; }

DWORD NamedCharacter(int ordinal, int *nameAt) {
  if (!NamesIndexed) {
    DWORD code = 0;
    int index = 0;
    for (const BYTE *next = NameList; next < NameEnd; index++) {
      next = ReadStep(next, &code);
      NamedCodes[index] = code;
      NamedAt[index] = (int)(next - NameList);
      for (int word; IsWordByte(next);)
        next = ReadWord(next, &word);
    }
    NamesIndexed = true;
  }
  *nameAt = NamedAt[ordinal];
  return NamedCodes[ordinal];
}

// The glyph of a symbol face is named by the character it stands for,
// and by its byte, which is what the face itself knows it by.
static void FormatSymbolFaceTip(const CellContent &cell, char *text) {
  wvsprintfA(text, CodePointFormat, (va_list)&cell.CodePoint);
  lstrcatA(text, NameGap);
  if (!CodePointName(cell.CodePoint, text + lstrlenA(text)))
    text[lstrlenA(text) - (sizeof(NameGap) - 1)] = '\0';
  UINT byte = cell.Code;
  wvsprintfA(text + lstrlenA(text), ByteFormat, (va_list)&byte);
}

// A byte the entry's code page leaves undefined is said so; a character
// without a name (a control code, a private-use code) shows its code alone.
void FormatCharTip(int code, char *text) {
  CellContent cell = ReadStripCell(code);
  if (cell.Kind == CellSymbolFace) {
    FormatSymbolFaceTip(cell, text);
    return;
  }
  if (!HoldsCharacter(cell)) {
    UINT page = AppState.CharsetCodePage;
    if (AppState.SymbolEncoding)
      lstrcpyA(text, UndefinedSymbolText);
    else
      wvsprintfA(text, UndefinedFormat, (va_list)&page);
    return;
  }
  wvsprintfA(text, CodePointFormat, (va_list)&cell.CodePoint);
  char *gap = text + lstrlenA(text);
  lstrcpyA(gap, NameGap);
  // An icon of the rows beyond has its face's own name for it.
  char *name = gap + sizeof(NameGap) - 1;
  if (!CodePointName(cell.CodePoint, name) &&
      !(cell.Kind == CellBeyond && IconNameOf(RepertoireOf(AppState.FaceName), cell.CodePoint, name)))
    *gap = '\0';
}
