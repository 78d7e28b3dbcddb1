// The menu bar as it opens, in the test's own process: the real main window
// procedure and class menu "M" of the resources linked into this program.
// Entering the menu bar (WM_INITMENU) sets the three option check marks and
// the checkboxes from the options, and rebuilds the grayed "Language:" line
// from the keyboard layout. The same program runs in the German prefix.
#include <gtest/gtest.h>

#include <string>

#include "kavo_test.h"
#include "resources/resource.h"
#include "core/appstate.h"
#include "shell/shell.h"

namespace {

#ifdef KAVO_GERMAN_PREFIX
const WORD kLayout = 0x0407;
const char kLanguageLine[] = "\xA0" "Germany, German";
#else
const WORD kLayout = 0x0409;
const char kLanguageLine[] = "\xA0" "United States, English";
#endif

// The main window as KAVO creates it, from its own class and menu, shown
// restored and active so that the focus can move.
struct MainWindow {
  HWND hwnd = nullptr;
  HMENU menu = nullptr;
  MainWindow() {
    HINSTANCE self = GetModuleHandleA(nullptr);
    AppState.ModuleInstance = self;
    AppState.UiFont = HFONT(GetStockObject(ANSI_VAR_FONT));
    AppState.HotkeyLetter = 0;  // no hotkey: this process is not KAVO
    lstrcpyA(AppState.FaceName, "Tahoma\xA0TT");
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = MainWindowProc;
    wc.hInstance = self;
    wc.hIcon = LoadIconA(self, "I");
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = HBRUSH(GetStockObject(LTGRAY_BRUSH));
    wc.lpszMenuName = "M";
    wc.lpszClassName = "clsPLON";
    RegisterClassExA(&wc);  // once per process; later fixtures reuse it
    hwnd = CreateWindowExA(0, "clsPLON", "Character Map",
                           WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, 192, 0, 640,
                           232, nullptr, nullptr, self, nullptr);
    if (!hwnd) return;
    menu = GetMenu(hwnd);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd);
    kavo::PumpUntil([&] { return GetForegroundWindow() == hwnd; }, 3000);
  }
  ~MainWindow() {
    // WM_DESTROY posts the quit message that ends KAVO's loop; this
    // program's pump must not see it.
    DestroyWindow(hwnd);
    MSG msg;
    PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  }
  LRESULT InitMenu() { return SendMessageA(hwnd, WM_INITMENU, WPARAM(menu), 0); }
  bool MenuChecked(UINT id) const {
    return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0;
  }
  bool BoxChecked(int id) const { return IsDlgButtonChecked(hwnd, id) == BST_CHECKED; }
};

struct LanguageItem {
  std::string text;
  UINT state = 0, type = 0, id = 0;
  bool found = false;
};

LanguageItem ReadLanguageItem(HMENU menu) {
  LanguageItem item;
  char text[256] = {};
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING | MIIM_STATE | MIIM_ID | MIIM_FTYPE;
  info.dwTypeData = text;
  info.cch = sizeof text;
  item.found = GetMenuItemInfoA(menu, IDM_LANGUAGE, FALSE, &info) != 0;
  item.text = text;
  item.state = info.fState;
  item.type = info.fType;
  item.id = info.wID;
  return item;
}

// What the system itself names the keyboard layout's locale.
std::string LocaleLine(LCID locale) {
  char country[128] = {}, language[128] = {};
  GetLocaleInfoA(locale, LOCALE_SENGCOUNTRY, country, sizeof country);
  GetLocaleInfoA(locale, LOCALE_SENGLANGUAGE, language, sizeof language);
  return std::string("\xA0") + country + ", " + language;
}

TEST(MenuLine, NamesTheKeyboardLayoutsCountryAndLanguage) {
  WORD layout = LOWORD(HandleToUlong(GetKeyboardLayout(0)));
  ASSERT_EQ(layout, kLayout) << "the prefix's keyboard layout";
  ASSERT_EQ(LocaleLine(layout), kLanguageLine);
  MainWindow w;
  ASSERT_TRUE(w.hwnd);
  ASSERT_TRUE(w.menu);
  ASSERT_EQ(ReadLanguageItem(w.menu).text, "Language:") << "the resource's text";
  // Enabled and unchecked first: the line must be set, not just kept.
  ModifyMenuA(w.menu, IDM_LANGUAGE, MF_BYCOMMAND | MF_STRING, IDM_LANGUAGE, "stale");
  ASSERT_EQ(GetMenuState(w.menu, IDM_LANGUAGE, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), 0u);

  for (int round = 0; round < 2; ++round) {  // the second entry builds it afresh
    SCOPED_TRACE(round);
    EXPECT_EQ(w.InitMenu(), 0);
    LanguageItem item = ReadLanguageItem(w.menu);
    ASSERT_TRUE(item.found);
    EXPECT_EQ(item.text, kLanguageLine);
    EXPECT_EQ(item.id, UINT(IDM_LANGUAGE));
    EXPECT_EQ(item.type, UINT(MFT_STRING));
    EXPECT_EQ(item.state, UINT(MF_GRAYED | MF_CHECKED));
    UINT flags = GetMenuState(w.menu, IDM_LANGUAGE, MF_BYCOMMAND);
    EXPECT_TRUE(flags & MF_GRAYED);
    EXPECT_TRUE(flags & MF_CHECKED);
  }
  // Still between the separator and the date in the "Copy" popup, after
  // the character and finding one.
  HMENU copy = GetSubMenu(w.menu, 2);
  ASSERT_TRUE(copy);
  EXPECT_EQ(GetMenuItemID(copy, 0), UINT(IDM_CHARACTER));
  EXPECT_EQ(GetMenuItemID(copy, 1), UINT(IDM_FIND));
  EXPECT_EQ(GetMenuItemID(copy, 3), UINT(IDM_LANGUAGE));
  EXPECT_EQ(GetMenuItemID(copy, 4), UINT(IDM_DATE));
  EXPECT_EQ(GetMenuItemCount(copy), 11);
}

// Check marks and checkboxes show the options as they are now, whatever
// they showed before; entering the menu changes no option and leaves the
// keyboard with the main window.
TEST(MenuLine, CheckMarksAndCheckboxesFollowTheOptions) {
  MainWindow w;
  ASSERT_TRUE(w.hwnd);
  struct State {
    bool fontInfo, html, allCharsets, restore;
  } const states[] = {
      {false, false, false, true}, {true, false, false, false}, {false, true, false, true},
      {false, false, true, false},
      {true, true, true, true},  // as two "YES" values in the registry leave it
      {true, false, true, false},  {false, true, true, true},  {false, false, false, false},
  };
  for (const State& s : states) {
    SCOPED_TRACE(testing::Message() << "font info " << s.fontInfo << ", html " << s.html
                                    << ", all charsets " << s.allCharsets << ", restore "
                                    << s.restore);
    // Everything shown the other way round first.
    CheckMenuItem(w.menu, IDM_FONTINFO, MF_BYCOMMAND | (s.fontInfo ? MF_UNCHECKED : MF_CHECKED));
    CheckMenuItem(w.menu, IDM_HTML, MF_BYCOMMAND | (s.html ? MF_UNCHECKED : MF_CHECKED));
    CheckMenuItem(w.menu, IDM_ALLCHARSETS,
                  MF_BYCOMMAND | (s.allCharsets ? MF_UNCHECKED : MF_CHECKED));
    CheckMenuItem(w.menu, IDM_RESTORECLIP, MF_BYCOMMAND | (s.restore ? MF_UNCHECKED : MF_CHECKED));
    CheckDlgButton(w.hwnd, IDC_FONTINFO, s.fontInfo ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(w.hwnd, IDC_HTML, s.html ? BST_UNCHECKED : BST_CHECKED);
    SetFocus(AppState.FontCombo);
    ASSERT_EQ(GetFocus(), AppState.FontCombo);
    AppState.IncludeFontInfo = s.fontInfo;
    AppState.HtmlTranslation = s.html;
    AppState.AllCharsets = s.allCharsets;
    AppState.RestoreClipboard = s.restore;

    EXPECT_EQ(w.InitMenu(), 0);
    EXPECT_EQ(w.MenuChecked(IDM_FONTINFO), s.fontInfo);
    EXPECT_EQ(w.MenuChecked(IDM_HTML), s.html);
    EXPECT_EQ(w.MenuChecked(IDM_ALLCHARSETS), s.allCharsets);
    EXPECT_EQ(w.MenuChecked(IDM_RESTORECLIP), s.restore);
    EXPECT_EQ(w.BoxChecked(IDC_FONTINFO), s.fontInfo);
    EXPECT_EQ(w.BoxChecked(IDC_HTML), s.html);
    EXPECT_EQ(AppState.IncludeFontInfo, s.fontInfo);
    EXPECT_EQ(AppState.HtmlTranslation, s.html);
    EXPECT_EQ(AppState.AllCharsets, s.allCharsets);
    EXPECT_EQ(GetFocus(), w.hwnd);
    // No other item of the options popup gains a check mark.
    for (UINT id : {IDM_HOTKEY, IDM_EDITMACRO, IDM_INSTALLFONTS, IDM_UNINSTALL, IDM_POSITION})
      EXPECT_FALSE(w.MenuChecked(id)) << id;
  }
  AppState.IncludeFontInfo = AppState.HtmlTranslation = AppState.AllCharsets = false;
  AppState.RestoreClipboard = false;
}

// "All Character sets" fills the list anew and stays on the Arial entry, so
// the strip, which draws as before, is not painted again; a change of the
// fonts themselves paints all of it, since a face of the same name may now
// draw other glyphs.
TEST(MenuBar, AllCharsetsRefillPaintsOnlyWhatChanged) {
  MainWindow w;
  ASSERT_TRUE(w.hwnd);
  AppState.AllCharsets = false;
  SendMessageA(w.hwnd, WM_COMMAND, IDM_ALLCHARSETS, 0);
  ASSERT_STREQ(AppState.FontEntry, "Arial\xA0TT");
  RECT client{}, update{};
  GetClientRect(w.hwnd, &client);
  for (const char* title : {"Arial, TT  -  Character Map", "Arial (Ansi), TT  -  Character Map"}) {
    SCOPED_TRACE(title);
    ValidateRect(w.hwnd, nullptr);
    SendMessageA(w.hwnd, WM_COMMAND, IDM_ALLCHARSETS, 0);
    char shown[128] = {};
    GetWindowTextA(w.hwnd, shown, sizeof shown);
    EXPECT_STREQ(shown, title);
    EXPECT_STREQ(AppState.FontEntry, "Arial\xA0TT");
    EXPECT_FALSE(GetUpdateRect(w.hwnd, &update, FALSE));
  }
  ValidateRect(w.hwnd, nullptr);
  SendMessageA(w.hwnd, WM_FONTCHANGE, 0, 0);
  ASSERT_TRUE(GetUpdateRect(w.hwnd, &update, FALSE));
  EXPECT_TRUE(EqualRect(&update, &client));
  AppState.AllCharsets = false;
}

}  // namespace
