// What the system offers, decided once at start: the functions a Windows 95
// may lack, in one table; the Windows family, how keys reach an
// application, the Unicode windows, the monitors and the scale, in
// AppState.
#ifndef KAVO_PLATFORM_H
#define KAVO_PLATFORM_H

#include <windows.h>
#include <oleacc.h>
#include <usp10.h>

// Every function of the system that a Windows 95 (or an NT 4) may lack,
// each typed by the system's own declaration so that a look-up can only
// be stored as the function it is. Null where the system lacks it.
struct SystemFunctionTable {
  // USER32: a screen reader's events (the first Windows 95 release lacks
  // them), the monitor functions (Windows 95 and NT 4 lack them), and a
  // thread's keyboard focus (the first Windows 95 release lacks it).
  decltype(&::SendInput) SendInput;
  decltype(&::NotifyWinEvent) WinEventNotify;
  decltype(&::CreateWindowExW) CreateWindowWide;
  decltype(&::SendMessageW) SendMessageWide;
  decltype(&::GetMessageW) GetMessageWide;
  decltype(&::DispatchMessageW) DispatchMessageWide;
  decltype(&::MonitorFromWindow) MonitorOfWindow;
  decltype(&::MonitorFromPoint) MonitorOfPoint;
  decltype(&::GetMonitorInfoA) MonitorInfo;
  decltype(&::GetGUIThreadInfo) GuiThreadInfo;
  // GDI32: a character set's code page (the Windows 95 family never needs
  // it), and what a face draws (Windows 2000 and later).
  decltype(&::TranslateCharsetInfo) CharsetInfo;
  decltype(&::GetGlyphIndicesA) GlyphIndices;
  decltype(&::GetFontUnicodeRanges) UnicodeRanges;
  // Active Accessibility, the strings it hands out and COM, loaded at the
  // first question of a screen reader (LoadAccessFunctions).
  decltype(&::LresultFromObject) ResultFromObject;
  decltype(&::AccessibleObjectFromWindow) ObjectFromWindow;
  decltype(&::CreateStdAccessibleObject) StandardObject;
  decltype(&::SysAllocString) AllocString;
  decltype(&::CoInitialize) ComStart;
  // The script functions, loaded when find mode first opens on the NT
  // family (LoadScriptFunctions); Windows NT 4.0 lacks them.
  decltype(&::ScriptStringAnalyse) ScriptAnalyse;
  decltype(&::ScriptStringOut) ScriptOut;
  decltype(&::ScriptStringFree) ScriptFree;
};

// The table, its entries of USER32 and GDI32 looked up once, at its first
// use (at start); those of the libraries loaded late when they are loaded.
const SystemFunctionTable &SystemFunctions();
// The functions that tell what a face draws, looked up anew with each
// collection of the fonts' entries, as the monitor functions are with
// each decision of them.
void LookUpFaceFunctionsAgain();
// The libraries loaded late, once each: false where one of their
// functions is missing (their entries are then all null).
bool LoadAccessFunctions();
bool LoadScriptFunctions();

// Windows 95, 98 and ME, which have no Unicode text, controls or messages.
bool IsWindows95Family();
// Whether a system of this GetVersion answer has Unicode key events.
bool HasUnicodeKeyEvents(DWORD version);

// The decisions made once at start, each into its fields of AppState.
void ChooseKeyDelivery();
void ChooseFindControls();
void ChooseMonitorFunctions();
void ChooseScale();

// The language of the keyboard the user types with: the locale of every
// date, time and name text and the tie-breaker of find mode's results.
LANGID KeyboardLanguage();

#endif
