// Find mode as the user works it, shared by the tests of what arrives and
// of the fonts it finds among: F6, the query typed on the keyboard, the
// result lines as a screen reader reads them, Enter.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output_arrival.h"

namespace findtest {

using namespace kavo;
using outtest::Action;

inline const int kFindEdit = 804, kFindList = 805;

// The lines of the results, as a screen reader reads them.
inline std::vector<std::wstring> ResultLines(HWND kavo) {
  std::vector<std::wstring> lines;
  HWND list = GetDlgItem(kavo, kFindList);
  DWORD_PTR count = 0;
  SendMessageTimeoutW(list, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 2000, &count);
  for (DWORD_PTR i = 0; i < count && i < 100; ++i) {
    wchar_t line[512] = L"";
    DWORD_PTR got = 0;
    SendMessageTimeoutW(list, LB_GETTEXT, i, LPARAM(line), SMTO_ABORTIFHUNG, 2000, &got);
    lines.push_back(line);
  }
  return lines;
}

inline bool FindModeOpen(HWND kavo) {
  HWND edit = GetDlgItem(kavo, kFindEdit);
  return edit && IsWindowVisible(edit) &&
         GuiThreadInfo(GetWindowThreadProcessId(kavo, nullptr)).hwndFocus == edit;
}

inline bool OpenFind(HWND kavo) {
  InjectTap(VK_F6);
  return PumpUntil([&] { return FindModeOpen(kavo); }, 3000);
}

// Each character by its key of the keyboard, with Shift where it needs it.
inline void TypeOnKeyboard(const std::wstring& text) {
  for (wchar_t c : text) {
    SHORT key = VkKeyScanW(c);
    ASSERT_NE(key, -1) << "no key types " << unsigned(c);
    if (key & 0x100)
      InjectChord(VK_SHIFT, LOBYTE(key));
    else
      InjectTap(LOBYTE(key));
  }
}

inline bool QueryStands(HWND kavo, const std::wstring& query) {
  return PumpUntil([&] {
    return ControlText(GetDlgItem(kavo, kFindEdit)) == query && !ResultLines(kavo).empty();
  }, 3000);
}

inline Action FindAndEnter(const std::wstring& query) {
  return {"F6, the query, Enter", [query](HWND kavo) {
            ASSERT_TRUE(OpenFind(kavo));
            TypeOnKeyboard(query);
            EXPECT_TRUE(QueryStands(kavo, query)) << Printable(query);
            InjectTap(VK_RETURN);
          }};
}

}  // namespace findtest
