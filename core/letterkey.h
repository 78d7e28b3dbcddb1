// The key a person presses for a letter of the hotkey, on the keyboard
// layout the user types with.
#ifndef KAVO_LETTERKEY_H
#define KAVO_LETTERKEY_H

#include <windows.h>

// The virtual-key code of the key that types the letter A..Z, else of the
// key at the letter's place on a US keyboard (on a layout without Latin
// letters: the key that carries "я", "ζ" or "ז" for Z).
BYTE LetterKey(int letter);

#endif
