// The platform's own applications that KAVO types into (Notepad, WordPad),
// started by a test and read back, as the user would see their text.
#pragma once

#include <windows.h>

#include <string>

#include "kavo_test.h"

namespace kavo {

inline std::string Notepad() {
  char dir[MAX_PATH];
  GetWindowsDirectoryA(dir, MAX_PATH);
  return std::string(dir) + "\\notepad.exe";
}

inline std::string WordPad() {
  char dir[MAX_PATH] = "";
  GetEnvironmentVariableA("ProgramFiles", dir, MAX_PATH);
  return std::string(dir) + "\\Windows NT\\Accessories\\wordpad.exe";
}

// Another program's control, read with the message (GetWindowText
// answers a control of another process with its caption).
inline std::wstring ControlText(HWND control) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
    return L"<no answer>";
  std::wstring text(length + 1, L'\0');
  DWORD_PTR got = 0;
  SendMessageTimeoutW(control, WM_GETTEXT, length + 1, LPARAM(&text[0]), SMTO_ABORTIFHUNG, 2000,
                      &got);
  text.resize(got);
  return text;
}

// A program of the platform that the user types into: its frame and the
// edit control inside it. Ended by its own handle at the end.
struct Application {
  Process process;
  HWND frame = nullptr;
  HWND edit = nullptr;

  bool Start(const std::string& exe, const char* frameClass, const char* editClass) {
    if (!process.Start(exe)) return false;
    PumpUntil([&] {
      frame = FindVisibleWindow(process.pi.dwProcessId, frameClass);
      edit = frame ? FindWindowExA(frame, nullptr, editClass, nullptr) : nullptr;
      return edit != nullptr;
    }, 15000);
    return edit && PumpUntil([&] { return AnswersMessages(frame, 1000); }, 5000);
  }
  bool StartNotepad() { return Start(Notepad(), "Notepad", "Edit"); }
  bool StartWordPad() { return Start(WordPad(), "WORDPADTOP", "RichEdit20W"); }
  // In front with the keyboard focus in its edit control, as the user
  // leaves it before pressing the hotkey.
  bool MakeForeground() {
    SetForegroundWindow(frame);
    DWORD thread = GetWindowThreadProcessId(frame, nullptr);
    return PumpUntil([&] {
      return GetForegroundWindow() == frame && GuiThreadInfo(thread).hwndFocus == edit;
    }, 5000);
  }
  std::wstring Text() const { return ControlText(edit); }
  void Clear() {
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(edit, WM_SETTEXT, 0, LPARAM(L""), SMTO_ABORTIFHUNG, 2000, &answer);
  }
};

// The platform's Notepad, or its WordPad, started for a test.
inline bool StartTarget(Application& target, bool wordpad) {
  return wordpad ? target.StartWordPad() : target.StartNotepad();
}

}  // namespace kavo
