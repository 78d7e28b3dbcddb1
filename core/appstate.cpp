#include "core/appstate.h"

const char SettingsKey[] = "SOFTWARE\\Norvan\\KAVO";
const char MacroValueName[] = "MacroText";

// Every field starts as its declaration says: the record is constant-
// initialised, with no code run before the program starts.
AppStateRecord AppState;

int __fastcall Scaled(int pixels) { return MulDiv(pixels, AppState.Dpi, BaseDpi); }

int HexDigitValue(int c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

