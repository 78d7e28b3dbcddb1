// The settings of the record kept in the current user's registry; each
// part above keeps its own values beside them.
#include "core/appstate.h"

#include "common/regstr.h"
#include "common/substr.h"

static const char HotkeyValueName[] = "HotkeyOrd";
static const char FaceValueName[] = "Facename";
static const char FontInfoValueName[] = "RTF-Info";
static const char HtmlValueName[] = "HTML-Translation";
static const char AllCharsetsValueName[] = "All_Charsets";
static const char RestoreClipboardValueName[] = "Restore-Clipboard";
static const char YesText[] = "YES";
static const char NoText[] = "NO";

enum {
  DecimalBase = 10,
  HexBase = 16,
  LargeStoredNumber = 0xFFFFFF
};

static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Adds one digit; a number that has grown past any letter code stays large
// instead of wrapping around into the range of letters.
static int AddDigit(int value, int base, int digit) {
  return value > LargeStoredNumber ? value : value * base + digit;
}

// A stored number: blanks, then a signed decimal number or "$" and hex
// digits; whatever follows the digits is ignored, no digits give 0.
static int ParseStoredNumber(const char *text) {
  int value = 0;
  while (*text == ' ')
    text++;
  if (*text == '$') {
    text++;
    for (int digit; (digit = HexDigitValue(*text)) >= 0; text++)
      value = AddDigit(value, HexBase, digit);
    return value;
  }
  bool negative = false;
  if (*text == '+' || *text == '-')
    negative = (*text++ == '-');
  for (; IsDigit(*text); text++)
    value = AddDigit(value, DecimalBase, *text - '0');
  return negative ? -value : value;
}

static bool IsStoredAs(const char *name, const char *text) {
  char stored[RegTextSize];
  ReadRegString(HKEY_CURRENT_USER, SettingsKey, name, stored, RegTextSize);
  return IsSameText(stored, text);
}

static bool ReadYesSetting(const char *name) { return IsStoredAs(name, YesText); }

static void WriteYesSetting(const char *name, bool value) {
  WriteRegString(HKEY_CURRENT_USER, SettingsKey, name, value ? YesText : NoText);
}

void LoadSettings() {
  char stored[RegTextSize];
  ReadRegString(HKEY_CURRENT_USER, SettingsKey, HotkeyValueName, stored, RegTextSize);
  AppState.HotkeyLetter = ParseStoredNumber(stored);
  if (AppState.HotkeyLetter < FirstHotkeyLetter || AppState.HotkeyLetter > LastHotkeyLetter)
    AppState.HotkeyLetter = DefaultHotkeyLetter;

  // A face entry too long for the font fields counts as missing.
  ReadRegString(HKEY_CURRENT_USER, SettingsKey, FaceValueName, AppState.FaceName, FaceNameSize);
  lstrcpyA(AppState.FontEntry, AppState.FaceName);

  AppState.IncludeFontInfo = ReadYesSetting(FontInfoValueName);
  AppState.HtmlTranslation = ReadYesSetting(HtmlValueName);
  AppState.AllCharsets = ReadYesSetting(AllCharsetsValueName);
  // The user's clipboard kept is what a paste is expected to leave, so only
  // a stored "NO" turns the restore off.
  AppState.RestoreClipboard = !IsStoredAs(RestoreClipboardValueName, NoText);
}

void SaveSettings() {
  WriteYesSetting(FontInfoValueName, AppState.IncludeFontInfo);
  WriteYesSetting(HtmlValueName, AppState.HtmlTranslation);
  WriteYesSetting(AllCharsetsValueName, AppState.AllCharsets);
  WriteYesSetting(RestoreClipboardValueName, AppState.RestoreClipboard);
  WriteRegString(HKEY_CURRENT_USER, SettingsKey, FaceValueName, AppState.FontEntry);
  char number[RegTextSize];
  int letter = AppState.HotkeyLetter;
  wvsprintfA(number, "%i", (va_list)&letter);
  WriteRegString(HKEY_CURRENT_USER, SettingsKey, HotkeyValueName, number);
}
