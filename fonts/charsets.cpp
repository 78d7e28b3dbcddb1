#include "fonts/fonts.h"

#include "common/substr.h"
#include "core/platform.h"

struct CharsetRow {
  int Number;
  const char *Name;
  const char *Tag;
};

// The order is the order in which tags are looked up.
static const CharsetRow CharsetTable[] = {
    {ANSI_CHARSET, "Ansi", NULL},
    {DEFAULT_CHARSET, "Standard", "de"},
    {SYMBOL_CHARSET, "Symbol", "sy"},
    {MAC_CHARSET, "MacIntosh", "mc"},
    {SHIFTJIS_CHARSET, "Japan, JIS", "ji"},
    {HANGEUL_CHARSET, "China, Hangeul", "ha"},
    {JOHAB_CHARSET, "Korean, Johab", "jo"},
    {GB2312_CHARSET, "China, GB2312", "gb"},
    {CHINESEBIG5_CHARSET, "China, Big 5", "ch"},
    {GREEK_CHARSET, "Greek", "gr"},
    {TURKISH_CHARSET, "Turkish", "tu"},
    {HEBREW_CHARSET, "Hebrew", "he"},
    {ARABIC_CHARSET, "Arabic", "ar"},
    {BALTIC_CHARSET, "Baltic", "ba"},
    {RUSSIAN_CHARSET, "Cyrillic", "ru"},
    {THAI_CHARSET, "Thai", "th"},
    {EASTEUROPE_CHARSET, "Eastern Europe", "ce"},
    {OEM_CHARSET, "OEM", "oe"},
};

enum { CharsetRowCount = sizeof(CharsetTable) / sizeof(CharsetTable[0]) };

static const char UnknownCharsetName[] = "Unknown";

const char TrueTypeMark[] = "\xA0TT";
const char TagMark[] = "\xA0/";

static const CharsetRow *FindCharsetRow(int number) {
  for (int i = 0; i < CharsetRowCount; i++)
    if (CharsetTable[i].Number == number)
      return &CharsetTable[i];
  return NULL;
}

const char *CharsetName(int number) {
  const CharsetRow *row = FindCharsetRow(number);
  return row ? row->Name : UnknownCharsetName;
}

const char *CharsetTag(int number) {
  const CharsetRow *row = FindCharsetRow(number);
  return row ? row->Tag : NULL;
}

// Letters that are no tag stand for the system's default character set.
BYTE CharsetFromTag(const char *text) {
  for (int i = 0; i < CharsetRowCount; i++)
    if (CharsetTable[i].Tag && FindSubstring(text, CharsetTable[i].Tag) != SubstringNotFound)
      return (BYTE)CharsetTable[i].Number;
  return DEFAULT_CHARSET;
}

// The system names the code page of each text character set it knows
// (TranslateCharsetInfo, looked up at run time: KAVO starts on every
// release of the Windows 95 family, which never needs the code page). A
// symbol font has no text code page: its bytes count as the Windows code
// page has them, as they always did. A set the system does not know falls
// back to the Windows code page, as the default set does.
UINT CodePageOfCharset(int number) {
  if (number == OEM_CHARSET)
    return GetOEMCP();
  if (number == DEFAULT_CHARSET || number == SYMBOL_CHARSET)
    return GetACP();
  decltype(&::TranslateCharsetInfo) translate = SystemFunctions().CharsetInfo;
  CHARSETINFO info;
  if (translate == NULL || !translate((DWORD *)(DWORD_PTR)number, &info, TCI_SRCCHARSET))
    return GetACP();
  return info.ciACP;
}
