// The application the user works in (the platform's Notepad or WordPad),
// the actions the user takes in KAVO, and one delivery as the user does
// it: shared by the tests of what arrives and of the clipboard around it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kavo_test.h"
#include "output_keys.h"

namespace outtest {

using namespace kavo;

const WORD kDateCommand = 152, kNumbersCommand = 154, kWeekdaysCommand = 155,
           kMonthsCommand = 156, kMacroCommand = 157;
const DWORD kArrivalLimit = 5000;
const char kMacro[] = "Caf\xE9 Norvan,\r\nKAVO";

inline std::wstring Wide(const std::string& ansi) {
  if (ansi.empty()) return std::wstring();
  int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), nullptr, 0);
  std::wstring w(size_t(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), &w[0], n);
  return w;
}

inline std::string Printable(const std::wstring& text) {
  std::string s;
  char item[16];
  for (wchar_t c : text) {
    if (c >= 32 && c < 127) {
      s += char(c);
    } else {
      wsprintfA(item, "<%04X>", unsigned(c));
      s += item;
    }
  }
  return s;
}

inline LANGID KeyboardLanguageHere() { return LOWORD(HandleToUlong(GetKeyboardLayout(0))); }

inline std::string FormatNow(bool date) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char text[401] = "";
  if (date)
    GetDateFormatA(KeyboardLanguageHere(), DATE_LONGDATE, &now, nullptr, text, sizeof text);
  else
    GetTimeFormatA(KeyboardLanguageHere(), 0, &now, nullptr, text, sizeof text);
  return text;
}

inline std::string NameLines(const char* picture, int count, int month, int day) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    SYSTEMTIME d{};
    d.wYear = 1980;
    d.wMonth = WORD(month ? month + i : 6);
    d.wDay = WORD(month ? 1 : day + i);
    char name[32] = "";
    GetDateFormatA(KeyboardLanguageHere(), 0, &d, picture, name, sizeof name);
    text += std::string(name) + "\t\r\n";
  }
  return text;
}

inline std::string NumberList(int lines) {
  std::string text;
  for (int i = 1; i <= lines; ++i) text += std::to_string(i) + ".\t\r\n";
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
  // In front with the keyboard focus in its edit control, as the user
  // leaves it before pressing the hotkey.
  bool MakeForeground() {
    SetForegroundWindow(frame);
    DWORD thread = GetWindowThreadProcessId(frame, nullptr);
    return PumpUntil([&] {
      return GetForegroundWindow() == frame && GuiThreadInfo(thread).hwndFocus == edit;
    }, 5000);
  }
  std::wstring Text() const {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(edit, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
      return L"<no answer>";
    std::wstring text(length + 1, L'\0');
    DWORD_PTR got = 0;
    SendMessageTimeoutW(edit, WM_GETTEXT, length + 1, LPARAM(&text[0]), SMTO_ABORTIFHUNG, 2000,
                        &got);
    text.resize(got);
    return text;
  }
  void Clear() {
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(edit, WM_SETTEXT, 0, LPARAM(L""), SMTO_ABORTIFHUNG, 2000, &answer);
  }
};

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

// What the user does in KAVO once it is up.
struct Action {
  const char* what;
  std::function<void(HWND)> act;
};

inline Action PickAndEnter(int code) {
  return {"Enter", [code](HWND kavo) {
            PostMessageA(kavo, WM_CHAR, WPARAM(code), 0);
            InjectTap(VK_RETURN);
          }};
}
inline Action Key(BYTE vk) {
  return {"key", [vk](HWND) { InjectTap(vk); }};
}
inline Action CtrlKey(BYTE vk) {
  return {"Ctrl+key", [vk](HWND) { InjectChord(VK_CONTROL, vk); }};
}
inline Action Command(WORD command) {
  return {"command", [command](HWND kavo) { PostMessageA(kavo, WM_COMMAND, command, 0); }};
}

// The texts that may stand in the application afterwards, as of now (a
// time changes while the case runs).
using Expected = std::function<std::vector<std::wstring>()>;

inline Expected IsWide(const std::wstring& text) {
  return [text] { return std::vector<std::wstring>{text}; };
}
// A text in the Windows code page of the session.
inline Expected Is(const std::string& text) { return IsWide(Wide(text)); }
inline Expected Now(bool date) {
  return [date] { return std::vector<std::wstring>{Wide(FormatNow(date))}; };
}


// One run: the application in front, the hotkey, the action; then the
// application's text is one of the expected ones and KAVO is minimised.
void Deliver(Application& target, Kavo& kavo, const Action& action, const Expected& expect,
             const std::string& label) {
  target.Clear();
  ASSERT_TRUE(target.MakeForeground()) << label;
  ASSERT_TRUE(kavo.BringUpHeld()) << label;
  std::vector<std::wstring> expected = expect();
  action.act(kavo.hwnd);
  // Every text that was right at some moment since the action counts.
  auto arrived = [&] {
    for (const std::wstring& e : expect()) expected.push_back(e);
    std::wstring now = target.Text();
    for (const std::wstring& e : expected)
      if (now == e) return true;
    return false;
  };
  PumpUntil([&] { return arrived() && IsIconic(kavo.hwnd); }, kArrivalLimit);
  // Anything that would arrive twice or late shows now.
  PumpFor(200);
  EXPECT_TRUE(arrived()) << label << ": " << Printable(target.Text()) << " instead of "
                         << Printable(expected.front());
  EXPECT_TRUE(IsIconic(kavo.hwnd)) << label;
}
// The platform's Notepad, or its WordPad, started for a test.
inline bool StartTarget(Application& target, bool wordpad) {
  return wordpad ? target.Start(WordPad(), "WORDPADTOP", "RichEdit20W")
                 : target.Start(Notepad(), "Notepad", "Edit");
}

}  // namespace outtest
