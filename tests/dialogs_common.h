// What the dialog tests share: one KAVO with a known registry state, its
// dialogs found by caption, keys and clicks, and the places they must be.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "kavo_test.h"

namespace dlgtest {

constexpr WORD kHotkeyCommand = 102, kMacroCommand = 106, kAboutCommand = 901;
constexpr int kComboId = 101, kEditId = 101, kDeleteId = 102;
constexpr int kNoticeId = 101, kSentenceId = 102;
constexpr wchar_t kHotkeyCaption[] = L"Change Hotkey";
constexpr wchar_t kMacroCaption[] = L"Change Macro";
constexpr wchar_t kAboutCaption[] = L"About - Character Map \u00B7 32-Bit";
constexpr wchar_t kErrorCaption[] = L"Error";
// KAVO's notice text, from which the default macro comes.
constexpr char kNoticeText[] =
    "KAVO Version 1.8\r\nResident Character Map\r\nCopyright \xA9 1996 Norvan\r\nAll rights reserved.";
constexpr char kSentence[] =
    "KAVO is running in the background and can be activated any time. Hotkey: ";

// One KAVO.exe the test started after preparing the registry.
struct Kavo {
  kavo::Process process;
  HWND main = nullptr;
  DWORD thread = 0;
  bool Start();
  // Command 999, a clean exit with code 0.
  bool Quit();
};

// A hotkey Alt+Ctrl+letter held by this test process for as long as the
// object lives, so that KAVO cannot have it.
struct HeldHotkey {
  int id;
  bool held;
  HeldHotkey(int id, BYTE letter);
  ~HeldHotkey();
};

// Visible top-level dialog of process pid with this caption, waited for.
HWND WaitDialog(DWORD pid, const wchar_t* caption, DWORD timeout_ms = 5000);
bool WaitGone(HWND w, DWORD timeout_ms = 5000);

// Alt+Ctrl+letter, or one key, as injected key events.
void PressHotkey(BYTE letter);
void PressKey(BYTE vk, bool shift = false);
// Restored, in the foreground and at its place on the 1024 desktop.
bool IsUp(HWND main);
// From the recorder window in the foreground, Alt+Ctrl+letter; true when
// KAVO came up and its caret stands on the selected cell.
bool BringUp(Kavo& kavo, kavo::KeyRecorder& recorder, BYTE letter, DWORD timeout_ms = 3000);
// Posts the command to the main window and waits for the dialog.
HWND OpenDialog(Kavo& kavo, WORD command, const wchar_t* caption);
// Presses a dialog's button as a click would.
void Click(HWND dialog, int id);
// Empty when the window is centred in the work area, else what differs.
std::string CentreMismatch(HWND w);
// What "HotkeyOrd" / another value holds now ("<missing>" when absent).
std::string Stored(const char* name);

// Checks the box "Hotkey cannot be assigned..." owned by the dialog and
// closes it with its OK button.
void ExpectHotkeyErrorBox(DWORD pid, HWND dialog);
// Opens the About dialog, returns the text of static 102 and closes it.
std::string AboutSentence(Kavo& kavo);
// Caret of KAVO's thread: window and rectangle.
struct Caret {
  HWND window;
  RECT rect;
};
Caret CaretOf(const Kavo& kavo);
bool SameCaret(const Caret& a, const Caret& b);
// "no caret", or the caret's window handle and rectangle, for a failure message.
std::string Describe(const Caret& caret);
}  // namespace dlgtest
