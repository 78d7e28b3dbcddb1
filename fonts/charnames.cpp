#include "fonts/fonts.h"

#include "shell/appstate.h"

#include "charnames.inc"

enum {
  LongStep = NameSteps - 1,
  WordCodeBits = 5,
  WordCodeMask = (1 << WordCodeBits) - 1,
  BitsPerByte = 8
};

static const char CodePointFormat[] = "U+%04X";
static const char NameGap[] = "  ";
static const char UndefinedFormat[] = "not defined in code page %u";
static const char UndefinedSymbolText[] = "not defined in the Symbol encoding";

// The longest tip: a code point, the gap and the longest name.
static_assert(sizeof("U+0000") + sizeof(NameGap) + CharNameLongest <= CharTipSize,
              "the tip text holds every name");

static int WordCode(int index) {
  int bit = index * WordCodeBits;
  int pair = NameWords[bit / BitsPerByte] | NameWords[bit / BitsPerByte + 1] << BitsPerByte;
  return (pair >> (bit % BitsPerByte)) & WordCodeMask;
}

// The names are stored in capitals; shown, each word and each part after a
// hyphen begins with a capital and goes on in small letters.
static char *AppendWord(char *out, int number) {
  int index = 0;
  while (number > 0)
    if (WordCode(index++) == NameWordEnd)
      number--;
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
bool CharacterName(WCHAR character, char *name) {
  const BYTE *next = NameList, *end = NameList + sizeof(NameList);
  WCHAR code = 0;
  while (next < end) {
    BYTE step = *next++;
    if (step == LongStep) {
      code = (WCHAR)(next[0] | next[1] << BitsPerByte);
      next += 2;
    } else {
      code = (WCHAR)(code + step + 1);
    }
    char *out = name;
    while (next < end && *next >= NameSteps) {
      int word = *next++ - NameSteps;
      if (word >= ShortWordCount)
        word = ShortWordCount + ((word - ShortWordCount) << BitsPerByte | *next++);
      if (code != character)
        continue;
      if (out != name)
        *out++ = ' ';
      out = AppendWord(out, word);
    }
    if (code == character) {
      *out = '\0';
      return true;
    }
  }
  return false;
}

// A byte the entry's code page leaves undefined is said so; a character
// without a name (a control code, a private-use code) shows its code alone.
void FormatCharTip(BYTE code, char *text) {
  WCHAR character;
  if (!EntryCodePoint(code, &character)) {
    UINT page = AppState.CharsetCodePage;
    if (AppState.SymbolEncoding)
      lstrcpyA(text, UndefinedSymbolText);
    else
      wvsprintfA(text, UndefinedFormat, (va_list)&page);
    return;
  }
  UINT number = character;
  wvsprintfA(text, CodePointFormat, (va_list)&number);
  char *gap = text + lstrlenA(text);
  lstrcpyA(gap, NameGap);
  if (!CharacterName(character, gap + sizeof(NameGap) - 1))
    *gap = '\0';
}
