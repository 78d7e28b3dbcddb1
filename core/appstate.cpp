#include "core/appstate.h"

const char SettingsKey[] = "SOFTWARE\\Norvan\\KAVO";
const char MacroValueName[] = "MacroText";

// Three lines: two marked with a middle dot, the last one indented by two
// no-break spaces and completed by the hotkey text when painted.
static const char UsageHint[] =
    "\xB7 Select character\r\n\xB7 Press ENTER.\r\n\xA0\xA0Hotkey: ";

AppStateRecord AppState = {
    InitialChar,          // CurrentChar
    ANSI_CHARSET,         // CurrentCharset
    "",                   // FaceName
    "",                   // FontEntry
    DefaultHotkeyLetter,  // HotkeyLetter
    "[undefined]",        // HotkeyText
    false,                // WindowAtBottom
    false,                // IncludeFontInfo
    false,                // HtmlTranslation
    false,                // AllCharsets
    NoticeText,
    UsageHint,
    {'R', 'O', 'P', 'Q', 'K', 'L', 'M', 'G', 'H', 'I'},  // NumpadScanCodes
    NULL,                 // ModuleInstance
    NULL,                 // UiFont
    NULL,                 // FontCombo
    NULL,                 // FontInfoCheck
    NULL,                 // HtmlCheck
    "",                   // ScratchText
    0,                    // CellWidth
    0,                    // CellHeight
    {},                   // MonthNames
    {},                   // WeekdayNames
    false,                // UninstallPending
    WesternCodePage,      // CharsetCodePage, that of CurrentCharset
    NULL,                 // UnicodeKeyInput, decided at start
    false,                // WineAdaptations, decided at start
    false,                // SymbolEncoding, that of FaceName
    NULL,                 // TipWindow, made when first shown
    {0, 0},               // TipPoint
    BaseDpi,              // Dpi, decided at start
    NULL,                 // WinEventNotify, decided at start
    NULL,                 // FindEdit, made when find mode first opens
    NULL,                 // FindList
    false,                // UnicodeControls, decided at start
    NULL,                 // CreateControl, decided at start
    NULL,                 // SendControl
    NULL,                 // GetInput
    NULL,                 // DispatchInput
    false,                // RestoreClipboard, from the settings
    NULL,                 // ClipboardKeep, made at the first paste
    NULL,                 // MonitorOfWindow, decided at start
    NULL,                 // MonitorOfPoint
    NULL,                 // MonitorInfo
    NULL,                 // StripMonitor, chosen when the strip comes up
    0,                    // MonitorCount, counted at start
    NULL,                 // MessageBoxHook, set while a message box opens
    0,                    // FoundCodePoint: none until find mode delivers one
    "",                   // FoundFace
    0,                    // FoundAtChar
    "",                   // FoundAtEntry
    0,                    // SymbolFaceMap, that of FaceName: none
    L"",                  // FoundUnits: no sequence
    L""                   // FoundStatus
};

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

