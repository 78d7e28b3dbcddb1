/*
 * Turns one code point into Unicode key events for the application, or into a decimal HTML
 * reference as text.
 */
#include "output/output.h"

#include "fonts/fonts.h"
#include "shell/appstate.h"

enum { UnitLimit = 2, EventsPerUnit = 2, FirstNumericReference = 128 };

void TypeCodePoint(DWORD codePoint) {
  WCHAR units[UnitLimit];
  int count = CodePointUnits(codePoint, units);
  INPUT events[UnitLimit * EventsPerUnit] = {};
  for (int i = 0; i < count * EventsPerUnit; i++) {
    events[i].type = INPUT_KEYBOARD;
    // With two units, events 0 to 3 are first unit down, up, then second unit down, up.
    events[i].ki.wScan = units[i / EventsPerUnit];
    events[i].ki.dwFlags = KEYEVENTF_UNICODE | (i % EventsPerUnit ? KEYEVENTF_KEYUP : 0);
  }
  AppState.UnicodeKeyInput(count * EventsPerUnit, events, sizeof(INPUT));
}

void HtmlCodePointText(DWORD codePoint, char *text) {
  text[0] = '\0';
  // Code point 127 leaves the text empty; 960 gives "&#960;".
  if (codePoint >= FirstNumericReference)
    wvsprintfA(text, "&#%lu;", (va_list)&codePoint);
}
