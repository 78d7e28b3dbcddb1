// The keys and commands of the main window that start other programs or
// hand the keyboard back, through the real KAVO.exe: the quick-launch keys
// Ctrl+0 and F11 start their programs, Ctrl+6, Ctrl+7 and F12 start
// nothing, 6 and 7 select their digits, Escape and command 110 minimise and
// give the activation back, and command 103 minimises before the Fonts
// folder starts. Every process KAVO starts here is found through the
// process list (its parent is KAVO or another such process) and its
// windows, and is ended by its id.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "grid_common.h"
#include "kavo_test.h"

using gridtest::Kavo;

namespace {

const WORD kAbortCommand = 110, kInstallFontsCommand = 103;
const char kTestClass[] = "KavoLaunchTestWindow";

// ---- Processes ---------------------------------------------------------

struct ProcessEntry {
  DWORD parent;
  std::string exe;
};

std::map<DWORD, ProcessEntry> ProcessList() {
  std::map<DWORD, ProcessEntry> list;
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snap == INVALID_HANDLE_VALUE) return list;
  PROCESSENTRY32 e{};
  e.dwSize = sizeof e;
  for (BOOL ok = Process32First(snap, &e); ok; ok = Process32Next(snap, &e))
    list[e.th32ProcessID] = {e.th32ParentProcessID, e.szExeFile};
  CloseHandle(snap);
  return list;
}

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  return Lower(slash == std::string::npos ? path : path.substr(slash + 1));
}

// The processes KAVO started since `before` was taken: children of KAVO,
// their children, and so on. A program may hand over to another and end
// (write.exe does): what it started still counts, as every process that
// was not there before and whose parent is gone was started by one of ours.
struct Offspring {
  DWORD kavo = 0;
  std::set<DWORD> before;
  std::map<DWORD, std::string> seen;  // every one found so far, by id: exe

  void Begin(DWORD kavoPid) {
    kavo = kavoPid;
    before.clear();
    for (const auto& p : ProcessList()) before.insert(p.first);
  }
  // The ones alive now (and remembered in `seen`).
  std::map<DWORD, std::string> Alive() {
    std::map<DWORD, ProcessEntry> list = ProcessList();
    std::map<DWORD, std::string> alive;
    for (bool grew = true; grew;) {
      grew = false;
      for (const auto& [pid, e] : list) {
        if (before.count(pid) || alive.count(pid)) continue;
        bool ours = e.parent == kavo || alive.count(e.parent) || seen.count(e.parent) ||
                    (!list.count(e.parent) && !before.count(e.parent));
        if (!ours) continue;
        alive[pid] = e.exe;
        seen[pid] = e.exe;
        grew = true;
      }
    }
    return alive;
  }
};

bool EndProcess(DWORD pid) {
  HANDLE h = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
  if (!h) return GetLastError() == ERROR_INVALID_PARAMETER;  // already gone
  TerminateProcess(h, 0xDEAD);
  bool ended = WaitForSingleObject(h, 5000) == WAIT_OBJECT_0;
  CloseHandle(h);
  return ended;
}

// ---- Windows -----------------------------------------------------------

struct TopWindow {
  HWND hwnd;
  DWORD pid;
  std::string cls, title;
};

BOOL CALLBACK CollectWindow(HWND w, LPARAM lp) {
  if (!IsWindowVisible(w)) return TRUE;
  TopWindow t{w, 0, "", ""};
  GetWindowThreadProcessId(w, &t.pid);
  char text[256] = "";
  GetClassNameA(w, text, sizeof text);
  t.cls = text;
  text[0] = '\0';
  GetWindowTextA(w, text, sizeof text);
  t.title = text;
  reinterpret_cast<std::vector<TopWindow>*>(lp)->push_back(t);
  return TRUE;
}

std::vector<TopWindow> VisibleWindows() {
  std::vector<TopWindow> list;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&list));
  return list;
}

std::vector<TopWindow> WindowsOf(const std::map<DWORD, std::string>& processes) {
  std::vector<TopWindow> list;
  for (const TopWindow& t : VisibleWindows())
    if (processes.count(t.pid)) list.push_back(t);
  return list;
}

std::set<HWND> Handles(const std::vector<TopWindow>& list) {
  std::set<HWND> s;
  for (const TopWindow& t : list) s.insert(t.hwnd);
  return s;
}

// The visible windows but KAVO's tip, which names the character a key
// selected and is no window a key started.
std::set<HWND> OtherWindows() {
  std::set<HWND> s;
  for (const TopWindow& t : VisibleWindows())
    if (t.cls != "clsPLONTip") s.insert(t.hwnd);
  return s;
}

// Ends what KAVO started: first the owners of its windows, found through
// them, then whatever else of its offspring still runs. True when none is
// left within the time.
bool EndOffspring(Offspring& off) {
  for (const TopWindow& t : WindowsOf(off.Alive())) {
    printf("  ending %s (pid %lu) through its window \"%s\" [%s]\n", off.seen[t.pid].c_str(),
           t.pid, t.title.c_str(), t.cls.c_str());
    EndProcess(t.pid);
  }
  return kavo::PumpUntil([&] {
    for (const auto& [pid, exe] : off.Alive()) {
      printf("  ending %s (pid %lu), no window\n", exe.c_str(), pid);
      EndProcess(pid);
    }
    return off.Alive().empty();
  }, 10000);
}

// ---- Input and the test's own window -----------------------------------

void Press(BYTE vk, bool ctrl) {
  if (ctrl)
    kavo::InjectChord(VK_CONTROL, vk);
  else
    kavo::InjectTap(vk);
}

// The application the user came from: a plain window of the test.
struct TestWindow {
  HWND hwnd = nullptr;
  TestWindow() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = kTestClass;
    RegisterClassA(&wc);
    hwnd = CreateWindowExA(0, kTestClass, "KAVO launch test", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                           100, 300, 300, 200, nullptr, nullptr, wc.hInstance, nullptr);
  }
  ~TestWindow() { DestroyWindow(hwnd); }
  bool MakeForeground() {
    SetForegroundWindow(hwnd);
    return kavo::PumpUntil([&] { return GetForegroundWindow() == hwnd; }, 3000);
  }
};

bool Answers(HWND w) { return kavo::AnswersMessages(w, 5000); }

// KAVO restored and in front of the test window, as the hotkey leaves it.
bool BringUp(Kavo& kavo, TestWindow& test) {
  return test.MakeForeground() && kavo.ShowRestored();
}

// ---- Tests -------------------------------------------------------------

// Each program is seen through a new top-level window of a process that
// KAVO started; KAVO runs on and answers.
TEST(QuickLaunch, KeysStartTheirPrograms) {
  struct Case {
    const char* what;
    bool ctrl;
    BYTE vk;
    std::vector<std::string> programs;  // the window's owner is one of these
  } const cases[] = {
      {"Ctrl+0: Regedit", true, '0', {"regedit.exe"}},
      // Wine's write.exe hands over to WordPad and ends.
      {"F11: Write", false, VK_F11, {"write.exe", "wordpad.exe"}},
  };
  TestWindow test;
  ASSERT_TRUE(test.hwnd);
  Kavo kavo;
  ASSERT_TRUE(kavo.Start());
  const DWORD kavoPid = kavo.process.pi.dwProcessId;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(BringUp(kavo, test));
    Offspring off;
    off.Begin(kavoPid);
    Press(c.vk, c.ctrl);
    std::vector<TopWindow> shown;
    bool appeared = kavo::PumpUntil([&] {
      shown = WindowsOf(off.Alive());
      return !shown.empty();
    }, 20000);
    EXPECT_TRUE(appeared) << "no window of a program KAVO started";
    printf("%s: started", c.what);
    for (const auto& [pid, exe] : off.seen) printf(" %s (pid %lu)", exe.c_str(), pid);
    printf("\n");
    for (const TopWindow& t : shown) {
      std::string exe = BaseName(off.seen[t.pid]);
      printf("  window \"%s\" [%s] of %s\n", t.title.c_str(), t.cls.c_str(), exe.c_str());
      EXPECT_NE(std::find(c.programs.begin(), c.programs.end(), exe), c.programs.end()) << exe;
    }
    EXPECT_TRUE(kavo.process.Running());
    EXPECT_TRUE(Answers(kavo.main));
    EXPECT_TRUE(EndOffspring(off)) << "a started program is still running";
    EXPECT_TRUE(kavo.process.Running());
  }
  EXPECT_TRUE(kavo.Quit());
}

// Keys that start nothing and keys that select: each step is followed by
// Right when its own effect is none, so the step is known to be handled
// once the caret has moved one cell on from where the step left it.
TEST(QuickLaunch, DigitKeysWithoutCtrlSelectAndF12StartsNothing) {
  struct Step {
    const char* what;
    bool ctrl;
    BYTE vk;
    bool thenRight;
    int caretAt;  // the cell the caret marks afterwards
  } const steps[] = {
      {"Ctrl+6 does nothing", true, '6', true, 170},
      {"Ctrl+7 does nothing", true, '7', true, 171},
      {"6 selects the digit", false, '6', false, '6'},
      {"7 selects the digit", false, '7', false, '7'},
      {"F12: doklet.exe is not there", false, VK_F12, true, '7' + 1},
      {"Ctrl+6 after a selection", true, '6', true, '7' + 2},
  };
  TestWindow test;
  ASSERT_TRUE(test.hwnd);
  Kavo kavo;
  ASSERT_TRUE(kavo.Start());
  ASSERT_TRUE(BringUp(kavo, test));
  RECT seen;
  ASSERT_TRUE(gridtest::WaitCaretAt(kavo, 169, &seen)) << "the selection KAVO starts with";
  Offspring off;
  off.Begin(kavo.process.pi.dwProcessId);
  std::set<HWND> windows = OtherWindows();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    Press(s.vk, s.ctrl);
    if (s.thenRight) Press(VK_RIGHT, false);
    EXPECT_TRUE(gridtest::WaitCaretAt(kavo, s.caretAt, &seen))
        << "caret at " << seen.left << "," << seen.top;
    EXPECT_TRUE(off.Alive().empty()) << off.Alive().begin()->second;
    EXPECT_EQ(OtherWindows(), windows) << "a window appeared or went";
    EXPECT_FALSE(IsIconic(kavo.main));
    EXPECT_EQ(GetForegroundWindow(), kavo.main);
    EXPECT_TRUE(Answers(kavo.main));
  }
  EXPECT_TRUE(off.seen.empty()) << "KAVO started " << off.seen.begin()->second;
  EXPECT_TRUE(EndOffspring(off));
  EXPECT_TRUE(kavo.Quit());
}

// Escape and the Abort command minimise and the window the user came from
// is active again.
TEST(Minimise, EscapeAndAbortHandActivationBack) {
  struct Case {
    const char* what;
    bool key;
  } const cases[] = {{"Escape", true}, {"command 110", false}, {"Escape again", true}};
  TestWindow test;
  ASSERT_TRUE(test.hwnd);
  Kavo kavo;
  ASSERT_TRUE(kavo.Start());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(BringUp(kavo, test));
    if (c.key)
      Press(VK_ESCAPE, false);
    else
      PostMessageA(kavo.main, WM_COMMAND, MAKEWPARAM(kAbortCommand, 0), 0);
    EXPECT_TRUE(kavo::PumpUntil([&] {
      return IsIconic(kavo.main) && GetForegroundWindow() == test.hwnd;
    }, 3000)) << "iconic " << IsIconic(kavo.main) << ", foreground " << GetForegroundWindow();
    EXPECT_TRUE(kavo.process.Running());
  }
  EXPECT_TRUE(kavo.Quit());
}

// Install Fonts minimises first, then starts the Fonts folder through
// rundll32; what that does under this system is reported, and ended.
TEST(Minimise, InstallFontsMinimisesThenStartsTheFontsFolder) {
  TestWindow test;
  ASSERT_TRUE(test.hwnd);
  Kavo kavo;
  ASSERT_TRUE(kavo.Start());
  ASSERT_TRUE(BringUp(kavo, test));
  Offspring off;
  off.Begin(kavo.process.pi.dwProcessId);
  PostMessageA(kavo.main, WM_COMMAND, MAKEWPARAM(kInstallFontsCommand, 0), 0);
  EXPECT_TRUE(kavo::PumpUntil([&] {
    return IsIconic(kavo.main) && GetForegroundWindow() == test.hwnd;
  }, 3000)) << "iconic " << IsIconic(kavo.main) << ", foreground " << GetForegroundWindow();
  // The folder program either shows a window or ends by itself.
  std::vector<TopWindow> shown;
  bool settled = kavo::PumpUntil([&] {
    std::map<DWORD, std::string> alive = off.Alive();
    shown = WindowsOf(alive);
    return !shown.empty() || (!off.seen.empty() && alive.empty());
  }, 15000);
  printf("command 103: started");
  for (const auto& [pid, exe] : off.seen) printf(" %s (pid %lu)", exe.c_str(), pid);
  printf("; %s\n", !settled ? "still running without a window"
                   : shown.empty() ? "ended without a window" : "shows:");
  for (const TopWindow& t : shown) printf("  window \"%s\" [%s]\n", t.title.c_str(), t.cls.c_str());
  EXPECT_FALSE(off.seen.empty()) << "nothing started";
  for (const auto& [pid, exe] : off.seen) EXPECT_EQ(BaseName(exe).substr(0, 3), "run") << exe;
  EXPECT_TRUE(IsIconic(kavo.main));
  EXPECT_TRUE(kavo.process.Running());
  EXPECT_TRUE(Answers(kavo.main));
  EXPECT_TRUE(EndOffspring(off)) << "a started program is still running";
  EXPECT_TRUE(kavo.Quit());
}

}  // namespace
