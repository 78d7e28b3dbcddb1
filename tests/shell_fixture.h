// What the shell tests share: one started KAVO.exe with its main window,
// and readers for its settings key and its font list.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "kavo_test.h"
#include "resources/resource.h"

namespace shell {

using namespace kavo;

// The values every quit leaves behind.
inline const std::vector<std::string>& StoredNames() {
  static const std::vector<std::string> names = {"All_Charsets", "Facename", "HTML-Translation",
                                                 "HotkeyOrd",    "RTF-Info", "Recent",
                                                 "Restore-Clipboard"};
  return names;
}

struct Kavo {
  Process proc;
  HWND main = nullptr;

  // Started and settled: the window is created, minimised and idle.
  bool Start() {
    if (!proc.StartKavo()) return false;
    main = proc.WaitWindow(kMainClass, 10000);
    if (!main) return false;
    WaitForInputIdle(proc.pi.hProcess, 10000);
    return PumpUntil([&] { return IsIconic(main) && GetDlgItem(main, IDC_FONTCOMBO); }, 10000);
  }
  HWND Child(int id) const { return GetDlgItem(main, id); }
  // Command 999, then the exit code (0xFFFFFFFF when it did not end in time).
  DWORD Quit() {
    DWORD code = 0xFFFFFFFF;
    if (!proc.Quit(main, 10000, &code)) return 0xFFFFFFFF;
    return code;
  }
  std::string Title() const { return WindowTextA(main); }
  bool Answers() const { return AnswersMessages(main, 5000); }
  // Restored and in front, as the hotkey leaves it.
  bool BringUp() {
    SetForegroundWindow(main);
    ShowWindow(main, SW_RESTORE);
    return PumpUntil([&] { return GetForegroundWindow() == main && !IsIconic(main); }, 5000);
  }
  HWND Focus() const { return GuiThreadInfo(proc.pi.dwThreadId).hwndFocus; }
  bool Checked(int id) const { return SendMessageA(Child(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
};

inline std::vector<std::string> FontList(HWND combo) { return ComboItems(combo); }

inline std::string SelectedEntry(HWND combo) {
  return ComboText(combo, SendMessageA(combo, CB_GETCURSEL, 0, 0));
}

inline bool Contains(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// Every value of the settings key: name -> (type, bytes).
using Snapshot = std::map<std::string, std::pair<DWORD, std::vector<BYTE>>>;
inline Snapshot SettingsSnapshot() {
  Snapshot s;
  for (const std::string& name : ValueNames(HKEY_CURRENT_USER, kSettingsKey)) {
    RegValue v = ReadValue(HKEY_CURRENT_USER, kSettingsKey, name.c_str());
    s[name] = {v.type, v.data};
  }
  return s;
}

// Exactly those values, each REG_SZ with the bytes of its text and one NUL.
inline void ExpectStored(const std::map<std::string, std::string>& expected) {
  std::vector<std::string> names = ValueNames(HKEY_CURRENT_USER, kSettingsKey);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, StoredNames());
  for (const auto& [name, text] : expected) {
    RegValue v = ReadValue(HKEY_CURRENT_USER, kSettingsKey, name.c_str());
    EXPECT_EQ(v.type, DWORD(REG_SZ)) << name;
    std::vector<BYTE> bytes(text.begin(), text.end());
    bytes.push_back(0);
    EXPECT_EQ(v.data, bytes) << name << " holds \"" << v.Text() << "\"";
  }
}

inline std::string Stored(const char* name) {
  return ReadValue(HKEY_CURRENT_USER, kSettingsKey, name).Text();
}

}  // namespace shell
