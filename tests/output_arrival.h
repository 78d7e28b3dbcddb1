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
#include "target_app.h"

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

// WordPad's own copy of its text (Ctrl+A, Ctrl+C) as Rich Text, the
// witness of what it holds; under load its select-all and copy keys were
// once seen to leave the clipboard empty, so they are tried up to three
// times, and a retry is reported. False when the clipboard or WordPad
// could not be had.
inline bool CopyFromWordPad(Application& wordpad, std::string* copy) {
  for (int attempt = 1; attempt <= 3 && copy->empty(); ++attempt) {
    if (!ClearClipboard() || !wordpad.MakeForeground()) return false;
    InjectChord(VK_CONTROL, 'A');
    InjectChord(VK_CONTROL, 'C');
    PumpUntil([&] { return ClipboardText(RichTextFormat(), copy); }, kArrivalLimit);
    if (attempt > 1)
      printf("WordPad's copy, attempt %d: %s\n", attempt, copy->empty() ? "empty" : "taken");
  }
  return true;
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
  ASSERT_TRUE(kavo.BringUpHeld()) << label << ": " << kavo.Seen();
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
}  // namespace outtest
