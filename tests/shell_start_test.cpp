// KAVO.exe from start to exit: the first start, a second copy, the close
// confirmation, the end of the session, and a main window that is refused.
#include <cstdio>

#include "shell_fixture.h"

using namespace shell;

namespace {

// One expected child control. A bottom of 0 in rect means that the lower edge is not compared, and
// the text of the font list is left out of the comparison as well.
struct ChildSpec {
  int id;
  const char* cls;
  const char* text;
  LONG style;
  RECT rect;  // client pixels of the main window
};

// MapWindowPoints with a null source window reads the points as screen coordinates. Passing the
// RECT as two points converts both corners in one call.
RECT ClientRectOf(HWND child, HWND parent) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

TEST(Start, FirstStartWithoutSettings) {
  ASSERT_TRUE(DeleteSettings());
  Kavo kavo;
  ASSERT_TRUE(kavo.Start());
  char cls[64] = "";
  GetClassNameA(kavo.main, cls, sizeof cls);
  EXPECT_STREQ(cls, "clsPLON");
  LONG style = GetWindowLongA(kavo.main, GWL_STYLE);
  // The bits add up as 0x20000000 + 0x00C00000 + 0x00080000 + 0x00040000 + 0x00020000 =
  // 0x20CE0000. The mask keeps other style bits, such as WS_VISIBLE, out of the comparison, so
  // WS_MAXIMIZEBOX needs its own check below.
  const LONG frame = WS_MINIMIZE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
  EXPECT_EQ(style & frame, frame) << std::hex << style;
  EXPECT_EQ(frame, LONG(0x20CE0000));
  EXPECT_EQ(style & WS_MAXIMIZEBOX, 0) << std::hex << style;
  EXPECT_TRUE(IsIconic(kavo.main));
  EXPECT_EQ(GetWindowLongA(kavo.main, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  // The key is written at exit only.
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kSettingsKey));

  // Styles are compared as whole values, so an extra or a lost bit fails the test. The combo box's
  // value includes WS_VSCROLL (0x00200000), which the loop adds to the style it reads.
  const ChildSpec children[] = {
      {IDC_FONTINFO, "Button", "&Include font information", 0x50000403, {260, 8, 420, 28}},
      {IDC_HTML, "Button", "&HTML-Translation", 0x50000403, {260, 26, 420, 44}},
      {IDC_FONTCOMBO, "ComboBox", "", 0x50200303, {80, 4, 250, 0}},
  };
  HWND expected_order[3] = {};
  for (int i = 0; i < 3; ++i) {
    const ChildSpec& c = children[i];
    HWND w = kavo.Child(c.id);
    ASSERT_NE(w, nullptr) << c.id;
    expected_order[i] = w;
    GetClassNameA(w, cls, sizeof cls);
    EXPECT_STREQ(cls, c.cls) << c.id;
    char text[128] = "?";
    GetWindowTextA(w, text, sizeof text);
    if (c.id != IDC_FONTCOMBO) EXPECT_STREQ(text, c.text) << c.id;
    LONG child_style = GetWindowLongA(w, GWL_STYLE);
    // Wine's combo box hands WS_VSCROLL on to its drop-down list.
    if (c.id == IDC_FONTCOMBO) child_style |= WS_VSCROLL;
    EXPECT_EQ(child_style, c.style) << c.id << std::hex << " style " << child_style;
    EXPECT_EQ(GetDlgCtrlID(w), c.id);
    RECT r = ClientRectOf(w, kavo.main);
    EXPECT_EQ(r.left, c.rect.left) << c.id;
    EXPECT_EQ(r.top, c.rect.top) << c.id;
    EXPECT_EQ(r.right, c.rect.right) << c.id;
    if (c.rect.bottom) EXPECT_EQ(r.bottom, c.rect.bottom) << c.id;
    EXPECT_FALSE(kavo.Checked(c.id)) << c.id;
  }
  // Created in this order: checkboxes, then the font list.
  EXPECT_EQ(GetWindow(kavo.main, GW_CHILD), expected_order[0]);
  // A new child window goes to the bottom of its siblings' Z order, so walking from GW_CHILD with
  // GW_HWNDNEXT gives the order of creation. That is also the order in which dialog-style tabbing
  // would visit them.
  EXPECT_EQ(GetWindow(expected_order[0], GW_HWNDNEXT), expected_order[1]);
  EXPECT_EQ(GetWindow(expected_order[1], GW_HWNDNEXT), expected_order[2]);
  // The drop-down list is a top-level window and not a child of the main window, so it is looked
  // up by process and class.
  HWND drop = FindProcessWindow(kavo.proc.pi.dwProcessId, "ComboLBox");
  ASSERT_NE(drop, nullptr);
  printf("font list: combo style %08lX, its drop-down list %08lX\n",
         GetWindowLongA(kavo.Child(IDC_FONTCOMBO), GWL_STYLE), GetWindowLongA(drop, GWL_STYLE));
  EXPECT_NE(GetWindowLongA(drop, GWL_STYLE) & WS_VSCROLL, 0);
  // The list's height of 320 includes the drop-down part.
  RECT dropped{};
  SendMessageA(kavo.Child(IDC_FONTCOMBO), CB_GETDROPPEDCONTROLRECT, 0,
               reinterpret_cast<LPARAM>(&dropped));
  printf("dropped rectangle of the font list: %ld,%ld-%ld,%ld\n", dropped.left, dropped.top,
         dropped.right, dropped.bottom);
  // Wine answers 296 here, not the 320 the list was created with: it takes
  // the change of the text field's height from the new font off the list.
  EXPECT_EQ(dropped.left, 80);
  EXPECT_EQ(dropped.top, 4);
  EXPECT_EQ(dropped.right, 250);
  // The range accepts both heights: 296 and 320 are above 280 and not above 320.
  EXPECT_GT(dropped.bottom - dropped.top, 280);
  EXPECT_LE(dropped.bottom - dropped.top, 320);

  HWND combo = kavo.Child(IDC_FONTCOMBO);
  std::vector<std::string> list = FontList(combo);
  std::string selected = SelectedEntry(combo);
  printf("first start: %zu list entries, selected \"%s\", title \"%s\"\n", list.size(),
         selected.c_str(), kavo.Title().c_str());
  ASSERT_FALSE(list.empty());
  EXPECT_TRUE(Contains(list, selected));
  // The title must start with the part of the entry before the \xA0: "Tahoma\xA0TT" would need a
  // title beginning with "Tahoma". An entry without \xA0 is compared whole, because find then
  // returns npos.
  EXPECT_EQ(kavo.Title().rfind(selected.substr(0, selected.find('\xA0')), 0), 0u)
      << kavo.Title();

  EXPECT_EQ(kavo.Quit(), 0u);
  ExpectStored({{"RTF-Info", "NO"},
                {"HTML-Translation", "NO"},
                {"All_Charsets", "NO"},
                {"Facename", selected},
                {"HotkeyOrd", "90"}});
}

// The first copy loads "NO", then the registry is changed to "YES" while it runs. The second copy
// must end with code 0 and leave the registry as it is, and the first must come up restored. The
// first copy's exit then turns "YES" back into "NO", which shows that it never reloaded the value.
TEST(Start, SecondStartBringsTheFirstToTheFront) {
  ASSERT_TRUE(DeleteSettings());
  ASSERT_TRUE(WriteString(HKEY_CURRENT_USER, kSettingsKey, "RTF-Info", "NO"));
  Kavo first;
  ASSERT_TRUE(first.Start());
  // The starting condition for the check further down: if the first copy were in front already,
  // that check would prove less.
  EXPECT_NE(GetForegroundWindow(), first.main);
  // Changed behind the first copy's back: a second copy that read or wrote
  // anything would show it.
  ASSERT_TRUE(WriteString(HKEY_CURRENT_USER, kSettingsKey, "RTF-Info", "YES"));
  ASSERT_TRUE(WriteString(HKEY_CURRENT_USER, kSettingsKey, "Sentinel", "untouched"));
  Snapshot before = SettingsSnapshot();

  Process second;
  ASSERT_TRUE(second.StartKavo());
  // A value that no check expects, so a code that was never filled in cannot pass for 0.
  DWORD code = 1234;
  ASSERT_TRUE(second.WaitExit(10000, &code));
  EXPECT_EQ(code, 0u);
  // Restoring and activating cross process boundaries and may finish after the second copy has
  // gone, so both are polled.
  EXPECT_TRUE(PumpUntil([&] { return !IsIconic(first.main) && GetForegroundWindow() == first.main; },
                        5000))
      << "iconic " << IsIconic(first.main) << ", foreground " << GetForegroundWindow();
  EXPECT_EQ(SettingsSnapshot(), before);
  EXPECT_EQ(FindWindowA(kMainClass, nullptr), first.main);

  EXPECT_EQ(first.Quit(), 0u);
  // The first copy stores what it loaded, and leaves foreign values alone.
  EXPECT_EQ(Stored("RTF-Info"), "NO");
  EXPECT_EQ(Stored("Sentinel"), "untouched");
}

// ---- Close confirmation ------------------------------------------------

HWND FindChild(HWND parent, const char* cls, const char* text) {
  for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    char c[64] = "", t[256] = "";
    GetClassNameA(w, c, sizeof c);
    GetWindowTextA(w, t, sizeof t);
    // Only direct children are searched. The class is compared without regard to case, the text
    // exactly, and a null text accepts the first child of the class.
    if (lstrcmpiA(c, cls) == 0 && (!text || lstrcmpA(t, text) == 0)) return w;
  }
  return nullptr;
}

// WM_CLOSE is posted because a sent one would not return while the window procedure is still
// showing its question. The result is null if no box turned up within 5 seconds. A box that exists
// but never became visible is still returned, and then fails the visibility checks in
// ExpectCloseBox.
HWND WaitCloseBox(Kavo& kavo) {
  PostMessageA(kavo.main, WM_CLOSE, 0, 0);
  HWND box = nullptr;
  // Found as soon as it exists; its texts and buttons are set up before it shows.
  PumpUntil([&] {
    box = FindProcessWindow(kavo.proc.pi.dwProcessId, "#32770");
    return box && IsWindowVisible(box);
  }, 5000);
  return box;
}

// A failed ASSERT in here leaves only this helper; the calling test goes on with its next
// statement.
void ExpectCloseBox(HWND box) {
  char text[256] = "";
  GetWindowTextA(box, text, sizeof text);
  EXPECT_STREQ(text, "Character Map");
  EXPECT_NE(FindChild(box, "Static", "Remove Character Map from memory?"), nullptr);
  struct { int id; const char* text; bool deflt; } buttons[] = {
      {IDYES, "&Yes", false}, {IDNO, "&No", true}, {IDCANCEL, "Cancel", false}};
  // The count catches an extra button, which the lookup by id below would not notice.
  int visible = 0;
  for (HWND w = GetWindow(box, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    char c[64] = "";
    GetClassNameA(w, c, sizeof c);
    if (lstrcmpiA(c, "Button") == 0 && IsWindowVisible(w)) ++visible;
  }
  EXPECT_EQ(visible, 3);
  for (const auto& b : buttons) {
    HWND w = GetDlgItem(box, b.id);
    ASSERT_NE(w, nullptr) << b.id;
    EXPECT_TRUE(IsWindowVisible(w)) << b.id;
    GetWindowTextA(w, text, sizeof text);
    EXPECT_STREQ(text, b.text);
    // The low style bits hold the button type, and exactly the button marked deflt may have
    // BS_DEFPUSHBUTTON. Pressing Enter at once therefore means No.
    LONG type = GetWindowLongA(w, GWL_STYLE) & BS_TYPEMASK;
    EXPECT_EQ(type == BS_DEFPUSHBUTTON, b.deflt) << b.text;
  }
}

// One process goes through all four answers, so a refused close must leave it able to ask again.
// The answer that quits has to stay last, since nothing is left to ask after it.
TEST(Start, CloseAsksAndOnlyYesQuits) {
  ASSERT_TRUE(DeleteSettings());
  Kavo kavo;
  ASSERT_TRUE(kavo.Start());
  ASSERT_TRUE(kavo.BringUp());
  PostMessageA(kavo.main, WM_COMMAND, IDM_FONTINFO, 0);  // a state worth saving
  ASSERT_TRUE(PumpUntil([&] { return kavo.Checked(IDC_FONTINFO); }, 3000));

  struct { int answer; bool by_click; bool quits; } answers[] = {
      {IDNO, true, false}, {IDCANCEL, false, false}, {IDNO, false, false}, {IDYES, true, true}};
  for (const auto& a : answers) {
    SCOPED_TRACE(testing::Message() << "answer " << a.answer << (a.by_click ? " clicked" : " sent"));
    HWND box = WaitCloseBox(kavo);
    ASSERT_NE(box, nullptr);
    ExpectCloseBox(box);
    if (a.by_click)
      SendMessageA(GetDlgItem(box, a.answer), BM_CLICK, 0, 0);
    else
      PostMessageA(box, WM_COMMAND, MAKEWPARAM(a.answer, BN_CLICKED), 0);
    // The old box must be gone before the next round, or WaitCloseBox could find it again instead
    // of the new one.
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(box); }, 5000));
    DWORD code = 1234;
    if (a.quits) {
      ASSERT_TRUE(kavo.proc.WaitExit(10000, &code));
      EXPECT_EQ(code, 0u);
    } else {
      // Half a second without an exit counts as staying open. The missing key then shows that a
      // refused close saves nothing either.
      EXPECT_FALSE(kavo.proc.WaitExit(500, &code));
      EXPECT_TRUE(kavo.Answers());
      EXPECT_TRUE(IsWindow(kavo.main));
      EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kSettingsKey));
    }
  }
  ExpectStored({{"RTF-Info", "YES"}, {"HTML-Translation", "NO"}, {"HotkeyOrd", "90"}});
}

// ---- End of the session ------------------------------------------------

TEST(Start, EndSessionSavesOnlyWhenTheSessionEnds) {
  for (BOOL ending : {TRUE, FALSE}) {
    SCOPED_TRACE(ending ? "session ends" : "session goes on");
    ASSERT_TRUE(DeleteSettings());
    Kavo kavo;
    ASSERT_TRUE(kavo.Start());
    PostMessageA(kavo.main, WM_COMMAND, IDM_HTML, 0);
    ASSERT_TRUE(PumpUntil([&] { return kavo.Checked(IDC_HTML); }, 3000));
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutA(kavo.main, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 5000,
                                    &answer));
    EXPECT_NE(answer, 0u);
    // The call returns only after the window procedure has handled the message, so the registry
    // can be read right away without polling.
    ASSERT_TRUE(SendMessageTimeoutA(kavo.main, WM_ENDSESSION, ending, 0, SMTO_ABORTIFHUNG, 5000,
                                    &answer));
    // Still running here, so the values checked next come from WM_ENDSESSION and not from the save
    // at exit.
    ASSERT_TRUE(kavo.proc.Running());
    if (ending) {
      ExpectStored({{"RTF-Info", "NO"},
                    {"HTML-Translation", "YES"},
                    {"All_Charsets", "NO"},
                    {"Facename", SelectedEntry(kavo.Child(IDC_FONTCOMBO))},
                    {"HotkeyOrd", "90"}});
    } else {
      EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kSettingsKey));
    }
    EXPECT_EQ(kavo.Quit(), 0u);
    // In the round with FALSE this is the first time anything is written, which shows that the
    // option was kept in memory until the exit.
    EXPECT_EQ(Stored("HTML-Translation"), "YES");
  }
}

// ---- A main window that cannot be created ------------------------------

// Another program's CBT hook on KAVO's thread vetoes the creation of the
// main window (HCBT_CREATEWND answered with 1): CreateWindowExA really
// fails, and the process must not wait in a loop without a window.
TEST(Start, RefusedMainWindowEndsWithNonZeroCode) {
  ASSERT_TRUE(DeleteSettings());
  std::string dll = TestDir() + "\\shell_refuse_hook.dll";
  HMODULE hook_module = LoadLibraryA(dll.c_str());
  ASSERT_NE(hook_module, nullptr) << dll;
  // A 32-bit stdcall export may carry its argument size: three arguments of 4 bytes give "@12".
  // The plain name is tried when the decorated one is not exported.
  FARPROC entry = GetProcAddress(hook_module, "RefuseMainWindow@12");
  if (!entry) entry = GetProcAddress(hook_module, "RefuseMainWindow");
  auto refuse = reinterpret_cast<HOOKPROC>(entry);
  ASSERT_NE(refuse, nullptr);

  Process kavo;
  std::string exe = KavoExe();
  std::string line = "\"" + exe + "\"";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  // Suspended, so that the hook is in place before the program's first instruction can create a
  // window. Filling kavo.pi directly hands the handles to Process, whose destructor ends the
  // program and closes them even if an ASSERT leaves the test early.
  ASSERT_TRUE(CreateProcessA(exe.c_str(), &line[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                             nullptr, nullptr, &si, &kavo.pi));
  // A hook on a thread of another process needs its procedure in a DLL, which the system loads
  // into that process.
  HHOOK hook = SetWindowsHookExA(WH_CBT, refuse, hook_module, kavo.pi.dwThreadId);
  EXPECT_NE(hook, nullptr);
  ResumeThread(kavo.pi.hThread);
  DWORD code = 1234;
  bool ended = kavo.WaitExit(10000, &code);
  // Removed before the ASSERT below, which may leave the test.
  if (hook) UnhookWindowsHookEx(hook);
  ASSERT_TRUE(ended) << "KAVO kept running without its window";
  EXPECT_EQ(code, 254u);
  EXPECT_EQ(FindWindowA(kMainClass, nullptr), nullptr);
  // It never reached its message loop, so nothing was saved.
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kSettingsKey));
  // Only after the hook is gone, because its procedure lives in this module.
  FreeLibrary(hook_module);
}

}  // namespace
