// What the system offers, decided once at start and kept in AppState: the
// functions a Windows 95 may lack, the Windows family, how keys reach an
// application, the Unicode windows, the monitors and the scale.
#ifndef KAVO_PLATFORM_H
#define KAVO_PLATFORM_H

#include <windows.h>

// A function of USER32 that a Windows 95 may lack, looked up at run time;
// NULL where it is missing.
FARPROC UserEntry(const char *name);
// Windows 95, 98 and ME, which have no Unicode text, controls or messages.
bool IsWindows95Family();
// Whether a system of this GetVersion answer has Unicode key events.
bool HasUnicodeKeyEvents(DWORD version);

// The decisions made once at start, each into its fields of AppState.
void ChooseKeyDelivery();
void ChooseAccessEvents();
void ChooseFindControls();
void ChooseMonitorFunctions();
void ChooseScale();

// The language of the keyboard the user types with: the locale of every
// date, time and name text and the tie-breaker of find mode's results.
LANGID KeyboardLanguage();

#endif
