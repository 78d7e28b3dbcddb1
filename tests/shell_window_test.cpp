// The main window at work: the two output options and their exclusion,
// through menu commands and checkbox clicks, and the keys that leave the
// font list.
#include <cstdio>

#include "shell_fixture.h"

using namespace shell;

namespace {

const char kTimesEntry[] = "Times New Roman\xA0TT";

// What KAVO holds right now, through the settings it saves when the
// session ends.
std::pair<std::string, std::string> SavedOptions(Kavo& kavo) {
  DWORD_PTR answer = 0;
  SendMessageTimeoutA(kavo.main, WM_ENDSESSION, TRUE, 0, SMTO_ABORTIFHUNG, 5000, &answer);
  return {Stored("RTF-Info"), Stored("HTML-Translation")};
}

struct Step {
  const char* what;
  bool click;  // BM_CLICK on the checkbox, else WM_COMMAND posted as the menu does
  int id;
  bool font_info, html;
  bool times;  // the window title names the Times New Roman entry
};

void RunSteps(Kavo& kavo, const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.click)
      SendMessageA(kavo.Child(s.id), BM_CLICK, 0, 0);
    else
      PostMessageA(kavo.main, WM_COMMAND, MAKEWPARAM(s.id, 0), 0);
    EXPECT_TRUE(PumpUntil([&] {
      return kavo.Checked(IDC_FONTINFO) == s.font_info && kavo.Checked(IDC_HTML) == s.html;
    }, 3000)) << "checkboxes " << kavo.Checked(IDC_FONTINFO) << kavo.Checked(IDC_HTML);
    auto saved = SavedOptions(kavo);
    EXPECT_EQ(saved.first, s.font_info ? "YES" : "NO");
    EXPECT_EQ(saved.second, s.html ? "YES" : "NO");
    std::string title = kavo.Title();
    EXPECT_EQ(title.rfind("Times New Roman", 0) == 0, s.times) << title;
    // The keyboard goes back to the grid after every change.
    EXPECT_EQ(kavo.Focus(), kavo.main);
  }
}

TEST(Options, TogglesExcludeEachOther) {
  ASSERT_TRUE(DeleteSettings());
  ASSERT_TRUE(WriteString(HKEY_CURRENT_USER, kSettingsKey, "Facename", "Tahoma\xA0TT"));
  Kavo kavo;
  ASSERT_TRUE(kavo.Start());
  ASSERT_TRUE(kavo.BringUp());
  HWND combo = kavo.Child(IDC_FONTCOMBO);
  std::vector<std::string> list = FontList(combo);
  printf("font list (%zu):", list.size());
  for (const std::string& e : list) printf(" [%s]", e.c_str());
  printf("\n");
  ASSERT_TRUE(Contains(list, kTimesEntry)) << "the prefix aliases Times New Roman";
  ASSERT_EQ(kavo.Title().rfind("Tahoma", 0), 0u) << kavo.Title();

  RunSteps(kavo, {
      {"menu: font information on", false, IDM_FONTINFO, true, false, false},
      {"menu: HTML on clears font information", false, IDM_HTML, false, true, true},
      {"menu: font information on clears HTML, font stays", false, IDM_FONTINFO, true, false, true},
      {"menu: font information off", false, IDM_FONTINFO, false, false, true},
      {"menu: HTML on again", false, IDM_HTML, false, true, true},
      {"menu: HTML off", false, IDM_HTML, false, false, true},
  });
  // Back to another face, so that the clicks show the switch to Times again.
  auto tahoma = std::find(list.begin(), list.end(), "Tahoma\xA0TT");
  ASSERT_NE(tahoma, list.end());
  SendMessageA(combo, CB_SETCURSEL, WPARAM(tahoma - list.begin()), 0);
  PostMessageA(kavo.main, WM_COMMAND, MAKEWPARAM(IDC_FONTCOMBO, CBN_CLOSEUP), LPARAM(combo));
  ASSERT_TRUE(PumpUntil([&] { return kavo.Title().rfind("Tahoma", 0) == 0; }, 3000))
      << kavo.Title();
  RunSteps(kavo, {
      {"click: font information on", true, IDC_FONTINFO, true, false, false},
      {"click: HTML on clears font information", true, IDC_HTML, false, true, true},
      {"click: font information on clears HTML", true, IDC_FONTINFO, true, false, true},
      {"click: font information off", true, IDC_FONTINFO, false, false, true},
      {"click: HTML on", true, IDC_HTML, false, true, true},
      {"click: HTML off", true, IDC_HTML, false, false, true},
      {"click: font information on at the end", true, IDC_FONTINFO, true, false, true},
  });
  EXPECT_EQ(SelectedEntry(combo), kTimesEntry);
  EXPECT_EQ(kavo.Title(), "Times New Roman, TT  -  Character Map");
  EXPECT_EQ(kavo.Quit(), 0u);
  ExpectStored({{"RTF-Info", "YES"}, {"HTML-Translation", "NO"}, {"Facename", kTimesEntry}});
}

// Both stored as "YES": switching one off leaves the other on.
TEST(Options, SwitchingOneOffLeavesTheOther) {
  const Step cases[] = {
      {"menu: font information off", false, IDM_FONTINFO, false, true, false},
      {"click: HTML off", true, IDC_HTML, true, false, false},
  };
  for (const Step& s : cases) {
    ASSERT_TRUE(DeleteSettings());
    ASSERT_TRUE(WriteString(HKEY_CURRENT_USER, kSettingsKey, "Facename", "Tahoma\xA0TT"));
    ASSERT_TRUE(WriteString(HKEY_CURRENT_USER, kSettingsKey, "RTF-Info", "YES"));
    ASSERT_TRUE(WriteString(HKEY_CURRENT_USER, kSettingsKey, "HTML-Translation", "YES"));
    Kavo kavo;
    ASSERT_TRUE(kavo.Start());
    ASSERT_TRUE(kavo.BringUp());
    EXPECT_TRUE(kavo.Checked(IDC_FONTINFO));
    EXPECT_TRUE(kavo.Checked(IDC_HTML));
    RunSteps(kavo, {s});
    EXPECT_EQ(kavo.Quit(), 0u);
    ExpectStored({{"RTF-Info", s.font_info ? "YES" : "NO"},
                  {"HTML-Translation", s.html ? "YES" : "NO"},
                  {"Facename", "Tahoma\xA0TT"}});
  }
}

// ---- Keys in the font list ---------------------------------------------

// The keyboard focus of KAVO's thread moved to the font list, as a click
// would leave it, without opening the list.
bool FocusFontList(Kavo& kavo) {
  HWND combo = kavo.Child(IDC_FONTCOMBO);
  DWORD self = GetCurrentThreadId();
  if (!AttachThreadInput(self, kavo.proc.pi.dwThreadId, TRUE)) return false;
  SetFocus(combo);
  AttachThreadInput(self, kavo.proc.pi.dwThreadId, FALSE);
  return PumpUntil([&] { return kavo.Focus() == combo; }, 3000);
}

LONG WindowTop(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  return r.top;
}

TEST(FontListKeys, TabMovesTheWindowEnterAndEscapeGiveTheFocusBack) {
  ASSERT_TRUE(DeleteSettings());
  Kavo kavo;
  ASSERT_TRUE(kavo.Start());
  ASSERT_TRUE(kavo.BringUp());
  RECT area;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  const LONG top = area.top, bottom = area.bottom - 232;
  ASSERT_TRUE(PumpUntil([&] { return WindowTop(kavo.main) == top; }, 3000))
      << WindowTop(kavo.main);
  RECT r;
  GetWindowRect(kavo.main, &r);
  EXPECT_EQ(r.right - r.left, 640);
  EXPECT_EQ(r.bottom - r.top, 232);
  HWND combo = kavo.Child(IDC_FONTCOMBO);
  std::string entry = SelectedEntry(combo);

  struct { const char* what; BYTE vk; LONG window_top; bool focus_on_list; } const keys[] = {
      // Tab is an accelerator: the command moves the window, and the
      // WM_INITMENU that TranslateAccelerator sends first for a menu command
      // gives the focus to the main window.
      {"Tab: to the bottom", VK_TAB, bottom, false},
      {"Enter: focus back, nothing typed", VK_RETURN, bottom, false},
      {"Tab: back to the top", VK_TAB, top, false},
      {"Escape: focus back, the window stays", VK_ESCAPE, top, false},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(k.what);
    ASSERT_TRUE(FocusFontList(kavo));
    ASSERT_EQ(GetForegroundWindow(), kavo.main);
    InjectTap(k.vk);
    HWND want_focus = k.focus_on_list ? combo : kavo.main;
    EXPECT_TRUE(PumpUntil([&] {
      return WindowTop(kavo.main) == k.window_top && kavo.Focus() == want_focus;
    }, 3000)) << "top " << WindowTop(kavo.main) << ", focus " << kavo.Focus();
    PumpFor(200);  // anything else the key set off has happened by now
    EXPECT_EQ(kavo.Focus(), want_focus);
    EXPECT_FALSE(IsIconic(kavo.main));
    EXPECT_EQ(SelectedEntry(combo), entry);
    EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  }
  // Escape in the grid itself minimises.
  InjectTap(VK_ESCAPE);
  EXPECT_TRUE(PumpUntil([&] { return IsIconic(kavo.main) != 0; }, 3000));
  EXPECT_EQ(kavo.Quit(), 0u);
}

}  // namespace
