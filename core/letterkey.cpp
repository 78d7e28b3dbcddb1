#include "core/letterkey.h"

#include "core/appstate.h"
#include "core/platform.h"

enum {
  LetterCount = 26,
  NoKey = 0xFF,         // VkKeyScan's low byte where no key types the character
  LanguageMask = 0x3FF,  // the primary language of a LANGID
  KeyNameSize = 64,
  LastScanCode = 0xFF,
  ScanCodeShift = 16  // where GetKeyNameText takes the scan code
};

// The X key symbols that a keyboard of the language puts at each letter's
// place, A to Z.
struct LetterPlaceRecord {
  WORD Language;
  const char *Symbols[LetterCount];
};

#include "letterkeys.inc"

static const LetterPlaceRecord *PlacesOfLanguage(LANGID language) {
  for (int i = 0; i < (int)(sizeof(LetterPlaces) / sizeof(LetterPlaces[0])); i++)
    if (LetterPlaces[i].Language == (language & LanguageMask))
      return &LetterPlaces[i];
  return NULL;
}

// Where the system names each key by the X key symbol it carries (Wine's
// X11 driver, which lays out the keys of a map it does not know with
// scan codes of its own), the key at the letter's place is the one whose
// name is the symbol the language's keyboard has there.
static BYTE KeyNamedAtPlace(int index, HKL layout) {
  const LetterPlaceRecord *places = PlacesOfLanguage(LOWORD((DWORD_PTR)layout));
  if (places == NULL)
    return 0;
  char name[KeyNameSize];
  for (UINT scan = 1; scan <= LastScanCode; scan++) {
    if (GetKeyNameTextA((LONG)(scan << ScanCodeShift), name, KeyNameSize) <= 0 ||
        lstrcmpA(name, places->Symbols[index]) != 0)
      continue;
    UINT key = MapVirtualKeyExA(scan, MAPVK_VSC_TO_VK, layout);
    if (key != 0)
      return (BYTE)key;
  }
  return 0;
}

// A key that types the letter is the one the user knows by it (on every
// Latin layout, whatever its place). On a layout without Latin letters it
// is the key at the letter's place: Windows gives that key the letter's
// own code, Wine one of its own.
BYTE LetterKey(int letter) {
  HKL layout = GetKeyboardLayout(0);
  SHORT typed = VkKeyScanExA((char)letter, layout);
  if (typed != -1 && LOBYTE(typed) != NoKey)
    return LOBYTE(typed);
  int index = letter - FirstHotkeyLetter;
  UINT key = MapVirtualKeyExA(LetterScanCodes[index], MAPVK_VSC_TO_VK, layout);
  if (key != 0)
    return (BYTE)key;
  if (AppState.KeysNamedBySymbol) {
    BYTE named = KeyNamedAtPlace(index, layout);
    if (named != 0)
      return named;
  }
  return (BYTE)letter;
}
