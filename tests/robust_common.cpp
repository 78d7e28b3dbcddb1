/*
 * Sets up known settings, delivers messages to a running KAVO while backing out of the dialogs
 * they raise, and checks the state KAVO leaves behind. The dialog helpers build on one search of
 * the process's visible dialogs; DeliverTo uses it to keep a message from hanging behind a modal
 * box. A test reads the stored macro first, delivers its messages, then calls ExpectSoundEnd,
 * which ends KAVO and compares the registry with that earlier reading.
 */
#include "robust_common.h"

#include <algorithm>

namespace robust {

using namespace kavo;

const char kGoodMacro[] = "Good macro \xE9\xF1\xDF\r\n\xA9 1996";

bool StoreGoodSettings() {
  // These values satisfy the checks below: 90 is the code of Z, the last hotkey letter allowed,
  // and Recent holds two items parted by a tab, each starting with four hex digits and a blank.
  return ResetSettings({{"HotkeyOrd", "90"},
                        {"Facename", "Tahoma\xA0TT"},
                        {"RTF-Info", "NO"},
                        {"HTML-Translation", "NO"},
                        {"All_Charsets", "NO"},
                        {"Restore-Clipboard", "YES"},
                        {"MacroText", kGoodMacro},
                        {"Recent", "00E9 Tahoma\xA0TT\t2260 Symbol\xA0TT\xA0/sy"}});
}

namespace {

struct DialogSearch {
  DWORD pid;
  std::vector<HWND> found;
};

// Class #32770 is that of message boxes as well as dialogs. A longer class name is cut to fit cls
// and still cannot compare equal.
BOOL CALLBACK CollectDialog(HWND w, LPARAM lp) {
  auto* s = reinterpret_cast<DialogSearch*>(lp);
  DWORD owner = 0;
  GetWindowThreadProcessId(w, &owner);
  char cls[16] = "";
  if (owner == s->pid && IsWindowVisible(w) && GetClassNameA(w, cls, sizeof cls) &&
      lstrcmpA(cls, "#32770") == 0)
    s->found.push_back(w);
  return TRUE;
}

// The button that backs out of a dialog or box without changing anything.
int BackOutButton(HWND dialog) {
  // Cancel goes before No, so a box with Yes, No and Cancel is cancelled and one with Yes and No
  // gets No. A dialog with neither gets IDOK.
  for (int id : {IDCANCEL, IDNO})
    if (GetDlgItem(dialog, id)) return id;
  return IDOK;
}

// The system calls this in the sending thread, and only while that thread handles messages, which
// is why DeliverTo pumps as it waits.
void CALLBACK MarkDone(HWND, UINT, ULONG_PTR done, LRESULT) {
  *reinterpret_cast<bool*>(done) = true;
}

}  // namespace

std::vector<HWND> OpenDialogs(DWORD pid) {
  DialogSearch s{pid, {}};
  EnumWindows(CollectDialog, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

// A modal dialog disables its owner, so of two nested dialogs the enabled one is the inner one,
// which has to be answered first.
HWND ActiveDialog(DWORD pid) {
  for (HWND w : OpenDialogs(pid))
    if (IsWindowEnabled(w)) return w;
  return nullptr;
}

bool CloseDialogs(DWORD pid, DWORD timeout_ms) {
  HWND asked = nullptr;
  return PumpUntil([&] {
    HWND w = ActiveDialog(pid);
    // Dialogs that are open but all disabled mean waiting on; success needs none left at all.
    if (!w) return OpenDialogs(pid).empty();
    // Asked once; a dialog still on its way out is not asked again.
    if (w != asked) {
      int id = BackOutButton(w);
      PostMessageA(w, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(w, id)));
      asked = w;
    }
    return false;
  }, timeout_ms);
}

// SendMessageCallbackA returns at once, so this thread stays free to close a modal box that holds
// up the target's answer; a plain SendMessage would block behind it. The count in closed is added
// to, not reset, and closed may be null.
bool DeliverTo(HWND target, DWORD pid, UINT msg, WPARAM wp, LPARAM lp, int* closed,
               DWORD timeout_ms) {
  // Static: a late answer after a timeout must still find its flag.
  static bool done_flags[64];
  static unsigned next_flag = 0;
  // The flags are used in turn: the 65th call takes the first one again, so an answer can come up
  // to 63 calls late without touching a flag in use.
  bool* done = &done_flags[next_flag++ % 64];
  *done = false;
  if (!SendMessageCallbackA(target, msg, wp, lp, MarkDone, reinterpret_cast<ULONG_PTR>(done)))
    return false;
  HWND asked = nullptr;
  return PumpUntil([&] {
    if (*done) return true;
    HWND w = ActiveDialog(pid);
    // A dialog that is the target, or the parent of the target control, stays open: closing it
    // would take the target away during delivery.
    if (w && w != asked && w != target && GetParent(target) != w) {
      int id = BackOutButton(w);
      PostMessageA(w, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(w, id)));
      asked = w;
      if (closed) ++*closed;
    }
    return false;
  }, timeout_ms);
}

bool Deliver(const Kavo& kavo, UINT msg, WPARAM wp, LPARAM lp, int* closed, DWORD timeout_ms) {
  return DeliverTo(kavo.main, kavo.proc.pi.dwProcessId, msg, wp, lp, closed, timeout_ms);
}

// ---- Sink ----------------------------------------------------------------

static LRESULT CALLBACK SinkProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  // Alt alone would open the system menu's keyboard loop in this thread.
  if (msg == WM_SYSCOMMAND && (wp & 0xFFF0) == SC_KEYMENU) return 0;
  return DefWindowProcA(w, msg, wp, lp);
}

bool Sink::Create() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = SinkProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "KavoRobustSink";
  // The result is not checked: for a second Sink the class is already registered, and creating the
  // window works with that one.
  RegisterClassA(&wc);
  hwnd = CreateWindowExA(0, wc.lpszClassName, "KAVO robustness sink",
                         WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 400, 300, 150, nullptr, nullptr,
                         wc.hInstance, nullptr);
  return hwnd && MakeForeground();
}

bool Sink::MakeForeground() {
  SetForegroundWindow(hwnd);
  return PumpUntil([&] { return GetForegroundWindow() == hwnd; }, 3000);
}

Sink::~Sink() {
  // DestroyWindow works only in the thread that created the window, so a Sink must end in the
  // thread that called Create.
  if (hwnd) DestroyWindow(hwnd);
}

// ---- Outcome -------------------------------------------------------------

RegValue StoredMacro() { return ReadValue(HKEY_CURRENT_USER, kSettingsKey, "MacroText"); }

static bool IsYesNo(const std::string& s) { return s == "YES" || s == "NO"; }

static bool IsHotkeyText(const std::string& s) {
  if (s == "0") return true;
  // Whole texts are compared, so "65" to "90" pass while "065" and "97" do not.
  for (int letter = 'A'; letter <= 'Z'; ++letter)
    if (s == std::to_string(letter)) return true;
  return false;
}

// The recent picks: at most 20 items, tab-separated, each four hex digits,
// a blank and an entry text; none at all is well-formed too.
static bool IsRecentText(const std::string& s) {
  if (s.empty()) return true;
  int items = 0;
  for (size_t start = 0;; ++items) {
    size_t end = s.find('\t', start);
    std::string item = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The size test comes first so that item[4] exists. The first character that is no upper-case
    // hex digit must be at index 4: "00E9 Tahoma" passes, "00e9 Tahoma" fails at index 2. A
    // trailing tab leaves an empty last item, which fails too.
    if (item.size() < 5 || item.find_first_not_of("0123456789ABCDEF") != 4 || item[4] != ' ')
      return false;
    // The last item is not yet counted here: 20 items arrive with items at 19 and pass, 21 arrive
    // with 20 and fail.
    if (end == std::string::npos) return items < 20;
    start = end + 1;
  }
}

void ExpectWellFormedSettings(const std::vector<std::string>& font_list) {
  for (const std::string& name : shell::StoredNames()) {
    RegValue v = ReadValue(HKEY_CURRENT_USER, kSettingsKey, name.c_str());
    ASSERT_TRUE(v.exists) << name << " missing";
    EXPECT_EQ(v.type, DWORD(REG_SZ)) << name;
    ASSERT_FALSE(v.data.empty()) << name << " of 0 bytes";
    EXPECT_EQ(v.data.back(), 0) << name << " without its NUL";
    // With the NUL at the end checked above, a count of one rules out a NUL inside the text.
    EXPECT_EQ(std::count(v.data.begin(), v.data.end(), BYTE(0)), 1) << name << ": text plus one NUL";
    std::string text = v.Text();
    if (name == "Facename")
      EXPECT_TRUE(shell::Contains(font_list, text)) << "Facename \"" << text << "\" is no entry";
    else if (name == "HotkeyOrd")
      EXPECT_TRUE(IsHotkeyText(text)) << "HotkeyOrd \"" << text << "\"";
    else if (name == "Recent")
      EXPECT_TRUE(IsRecentText(text)) << "Recent \"" << text << "\"";
    else
      EXPECT_TRUE(IsYesNo(text)) << name << " \"" << text << "\"";
  }
}

void ExpectSoundEnd(Kavo& kavo, const RegValue& macro_before) {
  ASSERT_TRUE(kavo.proc.Running()) << "KAVO ended";
  ASSERT_TRUE(AnswersMessages(kavo.main, 2000)) << "no answer to WM_NULL within 2 s";
  // Read while KAVO still runs, as the combo box goes with its window. The settings are read after
  // the exit, so they include anything written on the way out.
  std::vector<std::string> list = shell::FontList(kavo.Child(IDC_FONTCOMBO));
  ASSERT_EQ(kavo.Quit(), 0u) << "command 999 did not end KAVO with exit code 0";
  ExpectWellFormedSettings(list);
  RegValue macro = StoredMacro();
  EXPECT_EQ(macro.exists, macro_before.exists) << "MacroText";
  EXPECT_EQ(macro.type, macro_before.type) << "MacroText";
  EXPECT_TRUE(macro.data == macro_before.data) << "MacroText now \"" << macro.Text() << "\"";
}

}  // namespace robust
