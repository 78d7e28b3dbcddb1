// The keyboard is the user's again after every use of the strip: a person's
// keys, typed at the X server as a keyboard types them (Debian's xdotool,
// started from this Windows program), with Notepad or WordPad and KAVO each
// started as a desktop starts a program (explorer /desktop=...). After the
// hotkey and a way out of the strip (Escape, a pick, find mode's Enter, a
// click back, Tab, the screen reader's default action), the word typed next
// stands in the application, whole and once.
#include <gtest/gtest.h>
#include <oleacc.h>
#include <windows.h>

#include <string>
#include <vector>

#include "kavo_test.h"
#include "target_app.h"

namespace {

using kavo::PumpUntil;

constexpr DWORD kWaitLimit = 5000;
std::string DesktopName() {
  char name[256] = "";
  DWORD needed = 0;
  GetUserObjectInformationA(GetThreadDesktop(GetCurrentThreadId()), UOI_NAME, name, sizeof name,
                            &needed);
  return name;
}

// A program started as the desktop starts one: by its explorer, on this
// test's own desktop. explorer hands it over and may end at once.
bool StartAsDesktopDoes(const std::string& program) {
  RECT screen{};
  GetWindowRect(GetDesktopWindow(), &screen);
  char size[32];
  wsprintfA(size, "%ix%i", int(screen.right - screen.left), int(screen.bottom - screen.top));
  char windows[MAX_PATH];
  GetWindowsDirectoryA(windows, MAX_PATH);
  std::string line = std::string(windows) + "\\explorer.exe /desktop=" + DesktopName() + "," +
                     size + " " + program;
  std::vector<char> text(line.begin(), line.end());
  text.push_back('\0');
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, text.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return false;
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return true;
}

void Xdo(const std::string& arguments, int keys = 1) { kavo::RunXdotool(arguments, keys); }

struct FoundWindow {
  const char* cls;
  HWND found = nullptr;
};

BOOL CALLBACK MatchClass(HWND w, LPARAM lp) {
  auto* search = reinterpret_cast<FoundWindow*>(lp);
  char cls[64] = "";
  GetClassNameA(w, cls, sizeof cls);
  if (lstrcmpA(cls, search->cls) != 0 || !IsWindowVisible(w)) return TRUE;
  search->found = w;
  return FALSE;
}

HWND WaitTopWindow(const char* cls) {
  FoundWindow search{cls};
  PumpUntil([&] {
    EnumWindows(MatchClass, LPARAM(&search));
    return search.found != nullptr;
  }, 15000);
  return search.found;
}

// Ends a process that the desktop started for this test, by its window.
void EndProgramOf(HWND window) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  HANDLE process = pid ? OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid) : nullptr;
  if (!process) return;
  TerminateProcess(process, 0);
  WaitForSingleObject(process, 5000);
  CloseHandle(process);
}

struct Target {
  const char* exe;
  const char* frameClass;
  const char* editClass;
};

const Target kNotepad{"notepad.exe", "Notepad", "Edit"};
const Target kWordPad{"\"C:\\Program Files\\Windows NT\\Accessories\\wordpad.exe\"", "WORDPADTOP",
                      "RichEdit20W"};

// The ways out of the strip that a round takes.
enum class Way { Escape, Pick, FindPick, ClickBack, Tab, DefaultAction };

const char* WayName(Way way) {
  switch (way) {
    case Way::Escape: return "Escape";
    case Way::Pick: return "Enter";
    case Way::FindPick: return "find mode's Enter";
    case Way::ClickBack: return "a click back";
    case Way::Tab: return "Tab, then Escape";
    case Way::DefaultAction: return "the screen reader's default action";
  }
  return "?";
}

struct ComThread {
  ComThread() { CoInitialize(nullptr); }
  ~ComThread() { CoUninitialize(); }
};

// Notepad or WordPad, and KAVO, both started by the desktop; KAVO keeps
// its settings' defaults, the copyright sign selected.
class Session {
 public:
  explicit Session(const Target& target) : target_(target) {}
  ~Session() {
    if (kavo_) {
      DWORD_PTR answer = 0;
      SendMessageTimeoutA(kavo_, WM_COMMAND, kavo::kQuitCommand, 0, SMTO_ABORTIFHUNG, 2000,
                          &answer);
      PumpUntil([&] { return !IsWindow(kavo_); }, 5000);
      if (IsWindow(kavo_)) EndProgramOf(kavo_);
    }
    if (frame_) EndProgramOf(frame_);
  }

  bool Start() {
    kavo::DeleteSettings();
    if (!StartAsDesktopDoes(target_.exe)) return false;
    frame_ = WaitTopWindow(target_.frameClass);
    edit_ = frame_ ? FindWindowExA(frame_, nullptr, target_.editClass, nullptr) : nullptr;
    if (!edit_) return false;
    if (!StartAsDesktopDoes(kavo::KavoExe())) return false;
    PumpUntil([&] {
      kavo_ = FindWindowA(kavo::kMainClass, nullptr);
      return kavo_ && IsIconic(kavo_) && kavo::AnswersMessages(kavo_, 1000);
    }, 15000);
    return kavo_ != nullptr;
  }

  // Where the mouse clicks into the application: below the strip at the
  // top of the screen.
  POINT TypingPoint() const {
    RECT r{};
    GetWindowRect(edit_, &r);
    RECT strip{};
    GetWindowRect(kavo_, &strip);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    if (p.y < 300) p.y = (r.bottom + 300) / 2;
    return p;
  }

  // The click puts the caret where it falls, so the user goes on at the
  // end of the text.
  void ClickIntoTarget() {
    POINT p = TypingPoint();
    Xdo("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1");
    PumpUntil([&] { return GetForegroundWindow() == frame_; }, kWaitLimit);
    Xdo("key ctrl+End", 2);
  }

  std::wstring Text() const { return ReadText(edit_); }

  static std::wstring ReadText(HWND edit) {
    std::wstring text = kavo::ControlText(edit);
    // WordPad ends its text with its paragraph mark.
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n')) text.pop_back();
    return text;
  }

  // The user types a word; it is expected at the end of the text, once.
  void Type(const std::string& word) {
    expected_ += std::wstring(word.begin(), word.end());
    Xdo("type --delay 20 \"" + word + "\"", int(word.size()) * 2);
  }

  bool ShowsExpected() {
    return PumpUntil([&] { return Text() == expected_; }, kWaitLimit);
  }

  bool StripUp() {
    return PumpUntil([&] {
      return !IsIconic(kavo_) && GetForegroundWindow() == kavo_ && IsWindowVisible(kavo_);
    }, kWaitLimit);
  }

  // Down, with the application in front and its keyboard focus back in
  // its edit control, as a person sees it before typing on.
  bool StripDown() {
    DWORD thread = GetWindowThreadProcessId(frame_, nullptr);
    return PumpUntil([&] {
      return IsIconic(kavo_) && GetForegroundWindow() == frame_ &&
             kavo::GuiThreadInfo(thread).hwndFocus == edit_;
    }, kWaitLimit);
  }

  void Hotkey() { Xdo("key ctrl+alt+z", 3); }

  // One round: the hotkey, the way out, and what it delivers.
  void LeaveBy(Way way) {
    Hotkey();
    ASSERT_TRUE(StripUp()) << "the hotkey did not bring the strip up";
    switch (way) {
      case Way::Escape: Xdo("key Escape"); break;
      case Way::Pick:
        // The strip's selection, whichever it is now: one character more.
        Xdo("key Return");
        PumpUntil([&] { return Text().size() == expected_.size() + 1; }, kWaitLimit);
        if (Text().size() == expected_.size() + 1 && Text().compare(0, expected_.size(), expected_) == 0)
          expected_ = Text();
        break;
      case Way::FindPick:
        Xdo("key F6");
        Xdo("type --delay 20 euro", 8);
        EXPECT_TRUE(QueryReads(L"euro"));
        Xdo("key Return");
        expected_ += L"\x20AC";
        break;
      case Way::ClickBack: ClickIntoTarget(); break;
      case Way::Tab: {
        RECT before{};
        GetWindowRect(kavo_, &before);
        Xdo("key Tab");
        PumpUntil([&] {
          RECT now{};
          GetWindowRect(kavo_, &now);
          return now.top != before.top;
        }, kWaitLimit);
        Xdo("key Escape");
        break;
      }
      case Way::DefaultAction: {
        IAccessible* client = nullptr;
        ASSERT_EQ(AccessibleObjectFromWindow(kavo_, DWORD(OBJID_CLIENT), IID_IAccessible,
                                             reinterpret_cast<void**>(&client)),
                  S_OK);
        VARIANT child;
        VariantInit(&child);
        child.vt = VT_I4;
        child.lVal = 169 - 31;  // the copyright sign's cell
        EXPECT_EQ(client->accDoDefaultAction(child), S_OK);
        client->Release();
        expected_ += L"\x00A9";
        break;
      }
    }
    ASSERT_TRUE(StripDown()) << "the strip did not hand the keyboard back";
    // Whatever the way out delivered stands there before the user types on.
    ASSERT_TRUE(ShowsExpected()) << kavo::Printable(Text());
  }

  // After the hand-over the next word the user types arrives whole, once,
  // and with no modifier: a held Ctrl or Alt would turn it into shortcuts.
  void RoundTrip(Way way, int round) {
    SCOPED_TRACE(std::string("round ") + std::to_string(round) + ", " + WayName(way));
    LeaveBy(way);
    if (HasFatalFailure()) return;
    Type(" w" + std::to_string(round));
    EXPECT_TRUE(ShowsExpected()) << "expected ..." << kavo::Printable(Tail(expected_)) << ", got ..."
                                 << kavo::Printable(Tail(Text()));
    if (Text() != expected_) expected_ = Text();  // the next round starts from what is there
  }

  // The options' boxes and the number of entries in the font list.
  std::string OptionsState() const {
    auto checked = [&](int id) {
      return SendMessageA(GetDlgItem(kavo_, id), BM_GETCHECK, 0, 0) == BST_CHECKED ? "1" : "0";
    };
    return std::string(checked(802)) + checked(803) + " " +
           std::to_string(SendMessageA(GetDlgItem(kavo_, 801), CB_GETCOUNT, 0, 0));
  }

  // Alt and an option's letter, as a person presses them: the option
  // changes, and Escape then minimises the strip.
  void OptionKeyThenEscape(const char* key, int round) {
    SCOPED_TRACE(std::string("round ") + std::to_string(round) + ", " + key + ", Escape");
    Hotkey();
    ASSERT_TRUE(StripUp());
    std::string before = OptionsState();
    Xdo(std::string("key ") + key, 2);
    EXPECT_TRUE(PumpUntil([&] { return OptionsState() != before; }, kWaitLimit)) << before;
    Xdo("key Escape");
    ASSERT_TRUE(StripDown()) << "Escape did not minimise the strip (the menu bar open?)";
    Type(" w" + std::to_string(round));
    EXPECT_TRUE(ShowsExpected()) << kavo::Printable(Tail(Text()));
  }

  // A dialog of KAVO's opened by its key comes up active and over the
  // application; Escape closes it, and Escape then minimises the strip.
  void DialogThenEscape(const char* key, const wchar_t* caption, int round) {
    SCOPED_TRACE(std::string("round ") + std::to_string(round) + ", " + key);
    Hotkey();
    ASSERT_TRUE(StripUp());
    Xdo(std::string("key ") + key);
    DWORD pid = 0;
    GetWindowThreadProcessId(kavo_, &pid);
    HWND dialog = nullptr;
    EXPECT_TRUE(PumpUntil([&] {
      dialog = kavo::FindVisibleWindow(pid, "#32770", caption);
      return dialog && GetForegroundWindow() == dialog;
    }, kWaitLimit)) << "the dialog is not in front";
    if (!dialog) return;
    EXPECT_TRUE(Above(dialog, frame_)) << "the application covers the dialog";
    Xdo("key Escape");
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, kWaitLimit));
    EXPECT_TRUE(StripUp()) << "the strip is not in front after the dialog";
    Xdo("key Escape");
    ASSERT_TRUE(StripDown());
    Type(" w" + std::to_string(round));
    EXPECT_TRUE(ShowsExpected()) << kavo::Printable(Tail(Text()));
  }

  // The top-level window `upper` stands above `lower` in the order.
  static bool Above(HWND upper, HWND lower) {
    for (HWND w = GetWindow(upper, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
      if (w == lower) return true;
    return false;
  }

  void TypeFirstWord() {
    ClickIntoTarget();
    Type("s0");
  }

  // Find mode's query shows what the user typed.
  bool QueryReads(const std::wstring& query) {
    return PumpUntil([&] {
      HWND edit = FindWindowExA(kavo_, nullptr, "Edit", nullptr);
      return edit && IsWindowVisible(edit) && ReadText(edit) == query;
    }, kWaitLimit);
  }

 private:
  static bool HasFatalFailure() { return ::testing::Test::HasFatalFailure(); }
  static std::wstring Tail(const std::wstring& text) {
    return text.size() > 24 ? text.substr(text.size() - 24) : text;
  }

  Target target_;
  HWND frame_ = nullptr;
  HWND edit_ = nullptr;
  HWND kavo_ = nullptr;
  std::wstring expected_;
};

const Way kEveryWay[] = {Way::Escape,    Way::Pick, Way::FindPick,
                         Way::ClickBack, Way::Tab,  Way::DefaultAction};

// The first use after KAVO's start and every way out after it, once each,
// into Notepad and into WordPad.
void EveryWayOut(const Target& target) {
  ComThread com;
  Session session(target);
  ASSERT_TRUE(session.Start());
  session.TypeFirstWord();
  ASSERT_TRUE(session.ShowsExpected());
  int round = 0;
  for (Way way : kEveryWay) session.RoundTrip(way, ++round);
  // And once more each, now that the strip has been up before.
  for (Way way : kEveryWay) session.RoundTrip(way, ++round);
}

TEST(Handover, EveryWayOutIntoNotepad) { EveryWayOut(kNotepad); }

TEST(Handover, EveryWayOutIntoWordPad) { EveryWayOut(kWordPad); }

// Alt+I, Alt+H and Alt+S do their work and leave no menu open: Escape
// minimises the strip and the next word arrives. Under Wine the release of
// Alt after such a key opened the menu bar ("&Abort!" highlighted), and
// Escape only closed it again.
TEST(Handover, OptionKeysLeaveNoMenuOpen) {
  Session session(kNotepad);
  ASSERT_TRUE(session.Start());
  session.TypeFirstWord();
  ASSERT_TRUE(session.ShowsExpected());
  int round = 0;
  for (const char* key : {"alt+i", "alt+h", "alt+s", "alt+i"})
    session.OptionKeyThenEscape(key, ++round);
}

// The Hotkey dialog (F4) and the About box (F1) come up over the
// application the strip came from, not behind it.
TEST(Handover, DialogsComeUpOverTheApplication) {
  Session session(kNotepad);
  ASSERT_TRUE(session.Start());
  session.TypeFirstWord();
  ASSERT_TRUE(session.ShowsExpected());
  session.DialogThenEscape("F4", L"Change Hotkey", 1);
  session.DialogThenEscape("F1", nullptr, 2);
  session.DialogThenEscape("F4", L"Change Hotkey", 3);
}

// A long sequence, as a day's work has it: 24 rounds, the ways mixed, in
// one session.
TEST(Handover, LongSequenceIntoNotepad) {
  ComThread com;
  Session session(kNotepad);
  ASSERT_TRUE(session.Start());
  session.TypeFirstWord();
  ASSERT_TRUE(session.ShowsExpected());
  const Way order[] = {Way::FindPick, Way::Escape,   Way::FindPick, Way::ClickBack,
                       Way::Pick,     Way::FindPick, Way::Escape,   Way::Tab};
  for (int round = 1; round <= 24; ++round) session.RoundTrip(order[round % 8], round);
}

}  // namespace
