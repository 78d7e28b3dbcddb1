// What the robustness tests share: a KAVO started from good settings, the
// message delivery that closes whatever dialog or box a message opens, and
// the one outcome every row of the table must end with.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "shell_fixture.h"

namespace robust {

using shell::Kavo;

// Stored before every row and expected back byte for byte at its end,
// unless the row itself is about the macro.
extern const char kGoodMacro[];

// The five settings in good form, kGoodMacro and two recent picks.
bool StoreGoodSettings();

// Visible dialogs and message boxes of the process.
std::vector<HWND> OpenDialogs(DWORD pid);
// The one of them the user can act on: the last opened, still enabled.
HWND ActiveDialog(DWORD pid);
// Closes every open dialog and box the way the user backs out of it:
// Cancel where there is one, then No, then OK. False when one stays.
bool CloseDialogs(DWORD pid, DWORD timeout_ms = 5000);

// Sends the message and waits until KAVO's window procedure has returned
// from it; a dialog or box it opens meanwhile is closed (counted in
// *closed when given). False when it did not return within timeout_ms.
bool Deliver(const Kavo& kavo, UINT msg, WPARAM wp, LPARAM lp, int* closed = nullptr,
             DWORD timeout_ms = 5000);
// The same for a window of KAVO's other than the main window.
bool DeliverTo(HWND target, DWORD pid, UINT msg, WPARAM wp, LPARAM lp, int* closed = nullptr,
               DWORD timeout_ms = 5000);

// A plain window of the test in the foreground: the keys and pastes KAVO
// sends after minimising land there.
struct Sink {
  HWND hwnd = nullptr;
  bool Create();
  bool MakeForeground();
  ~Sink();
};

// The MacroText value as it stands now.
kavo::RegValue StoredMacro();

// The outcome of every row: KAVO still runs and answers WM_NULL within
// 2 s, command 999 ends it with exit code 0, the seven settings are stored
// well-formed, and the macro is what it was before (missing stays missing).
void ExpectSoundEnd(Kavo& kavo, const kavo::RegValue& macro_before);

// The checks on the stored values alone; font_list is what the font list
// held last.
void ExpectWellFormedSettings(const std::vector<std::string>& font_list);

}  // namespace robust
