// KAVO's benchmark: runs under Wine from tools/bench.sh, measures KAVO
// against references run alternately in the same run, and writes one
// Markdown table. Every figure is a median; nothing here passes or fails
// a build, the table only says whether each target is met.
//   kavo_bench OUT.md KAVO.exe REFERENCE.exe FONTS-REFERENCE.exe PROBE.dll [MODE]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench_probe.h"
#include "kavo_test.h"

namespace {

using kavo::Process;

constexpr const char* kReferenceClass = "KavoBenchReference";
constexpr int kFontInfoCheck = 802;
constexpr WORD kFontInfoCommand = 101;
constexpr WORD kAllCharsetsCommand = 108;
constexpr DWORD kArrivalTimeoutMs = 3000;
constexpr SIZE_T kProbeCheckBytes = 256 * 1024;

// ---- Clock and figures --------------------------------------------------

double Now() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return double(t.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Worst(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

std::string Format(const char* format, double value) {
  char text[64];
  snprintf(text, sizeof text, format, value);
  return text;
}

// The system DPI, which the rows measured at another DPI than 96 name.
int SystemDpi() {
  HDC screen = GetDC(nullptr);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// The font entries the system reports, which the rows of the run among
// thousands of them name.
int CALLBACK CountEntry(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  return 1;
}

int FontEntries() {
  int count = 0;
  LOGFONTA pattern{};
  pattern.lfCharSet = DEFAULT_CHARSET;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExA(screen, &pattern, CountEntry, LPARAM(&count), 0);
  ReleaseDC(nullptr, screen);
  return count;
}

bool g_many_faces = false;

std::string AtDpi() {
  if (g_many_faces) return Format(" with %.0f font entries", FontEntries());
  return SystemDpi() == 96 ? "" : Format(" at %.0f DPI", SystemDpi());
}
// Where Notepad stands in the hotkey row: empty on the one screen. With
// Notepad on a second monitor, the monitor KAVO must come up on, and how
// often it came up elsewhere.
std::string g_notepadPlace;
HMONITOR g_hotkeyMonitor;
int g_elsewhere;

struct Row {
  std::string measure, kavo, reference, ratio, target, met;
};
std::vector<Row> g_rows;
std::vector<std::string> g_notes;

void AddRatioRow(const std::string& measure, double kavo, double reference, const char* unit,
                 double target) {
  double ratio = reference > 0 ? kavo / reference : 0;
  Row row{measure, Format("%.2f ", kavo) + unit, Format("%.2f ", reference) + unit,
          Format("%.3f", ratio), "", ""};
  if (target > 0) {
    row.target = Format("<= %.2f", target);
    row.met = ratio <= target ? "yes" : "no";
  }
  g_rows.push_back(row);
}

// What the run is doing, for the log of tools/bench.sh.
void Progress(const char* step) {
  fprintf(stderr, "bench: %s\n", step);
  fflush(stderr);
}

// ---- Windows of other programs -----------------------------------------

// Nothing of the window or its children waits to be painted.
bool IsPainted(HWND window) {
  if (GetUpdateRect(window, nullptr, FALSE)) return false;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (GetUpdateRect(child, nullptr, FALSE)) return false;
  return true;
}

// Nothing waits to be painted and the painting has ended. BeginPaint
// empties the update region as a paint begins, so IsPainted holds while
// the last paint still draws; a message sent to the window is answered
// between two messages, never inside a paint.
bool IsPaintedAndIdle(HWND window) {
  if (!IsPainted(window)) return false;
  DWORD_PTR answer;
  SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &answer);
  return IsPainted(window);
}

// Time from now until the window is painted, bounded by a second.
double WaitPainted(HWND window, double start) {
  while (!IsPainted(window) && Now() - start < 1000) {
  }
  return Now() - start;
}

HWND WaitForWindow(const char* cls, DWORD timeout_ms) {
  double start = Now();
  for (;;) {
    if (HWND w = FindWindowA(cls, nullptr)) return w;
    if (Now() - start > timeout_ms) return nullptr;
    Sleep(0);
  }
}

// Brings KAVO's window up as its hotkey does, and waits until it is in
// front and painted.
bool BringUp(HWND kavo) {
  SetForegroundWindow(kavo);
  ShowWindow(kavo, SW_RESTORE);
  return kavo::PumpUntil(
      [&] { return GetForegroundWindow() == kavo && !IsIconic(kavo) && IsPainted(kavo); }, 3000);
}

// ---- Start and quit ----------------------------------------------------

struct StartTimes {
  std::vector<double> ready, exit, quit;
};

// One start: from CreateProcess until the program's window exists and its
// thread answers; then command 999, and the time until the process ended.
bool TimeOneStart(const std::string& exe, const char* cls, StartTimes* times) {
  Process process;
  double start = Now();
  if (!process.Start(exe)) return false;
  double ready = 0;
  for (;;) {
    HWND w = kavo::FindProcessWindow(process.pi.dwProcessId, cls);
    if (w && SendMessageTimeoutA(w, WM_NULL, 0, 0, SMTO_NORMAL, 5000, nullptr)) {
      ready = Now();
      double quit = Now();
      PostMessageA(w, WM_COMMAND, kavo::kQuitCommand, 0);
      if (WaitForSingleObject(process.pi.hProcess, 10000) != WAIT_OBJECT_0) return false;
      double end = Now();
      times->ready.push_back(ready - start);
      times->exit.push_back(end - start);
      times->quit.push_back(end - quit);
      return true;
    }
    if (Now() - start > 10000) return false;
    Sleep(0);
  }
}

// KAVO, the reference and the reference that also enumerates the fonts
// once at start (the floor of a start that fills a font list); with
// `previous`, KAVO against another build of KAVO given as the reference, so
// that a change is measured against the program before it.
void BenchStartAndQuit(const std::string& kavo_exe, const std::string& reference_exe,
                       const std::string& fonts_exe, bool previous = false) {
  StartTimes kavo, reference, fonts;
  const int runs = 41;
  struct Program {
    const std::string& exe;
    const char* cls;
    StartTimes* times;
  };
  const Program programs[] = {{kavo_exe, kavo::kMainClass, &kavo},
                              {reference_exe, previous ? kavo::kMainClass : kReferenceClass,
                               &reference},
                              {fonts_exe, kReferenceClass, &fonts}};
  const int count = previous ? 2 : 3;
  // One unmeasured start of each warms the caches of all.
  for (int k = 0; k < count; k++) TimeOneStart(programs[k].exe, programs[k].cls, programs[k].times);
  kavo = reference = fonts = StartTimes();
  // The order turns in every round, so that what one start leaves to the
  // wineserver afterwards weighs on all alike.
  for (int i = 0; i < runs; i++)
    for (int k = 0; k < count; k++) {
      const Program& p = programs[(i + k) % count];
      TimeOneStart(p.exe, p.cls, p.times);
    }
  AddRatioRow("Start to window ready", Median(kavo.ready), Median(reference.ready), "ms", 0);
  AddRatioRow("Start to exit after command 999", Median(kavo.exit), Median(reference.exit), "ms",
              previous ? 1.03 : 1.10);
  if (!previous)
    AddRatioRow("Start to exit after command 999 (reference: the same, enumerating the fonts once)",
                Median(kavo.exit), Median(fonts.exit), "ms", 1.10);
  AddRatioRow("of which command 999 to exit", Median(kavo.quit), Median(reference.quit), "ms", 0);
}

// ---- Paint -------------------------------------------------------------

double TimeMove(HWND kavo, WPARAM key) {
  double start = Now();
  SendMessageA(kavo, WM_KEYDOWN, key, 0);
  return WaitPainted(kavo, start);
}

double TimeFullRepaint(HWND kavo) {
  double start = Now();
  InvalidateRect(kavo, nullptr, TRUE);
  return WaitPainted(kavo, start);
}

void BenchPaint(HWND kavo) {
  std::vector<double> moves, repaints;
  for (int i = 0; i < 300; i++) {
    moves.push_back(TimeMove(kavo, i % 2 ? VK_LEFT : VK_RIGHT));
    repaints.push_back(TimeFullRepaint(kavo));
  }
  AddRatioRow("Selection move with its paint" + AtDpi() + " (reference: full repaint)",
              Median(moves),
              Median(repaints), "ms", 0.2);
}

// ---- Font list ---------------------------------------------------------

int CALLBACK AddToCombo(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM combo) {
  SendMessageA(reinterpret_cast<HWND>(combo), CB_ADDSTRING, 0, LPARAM(font->lfFaceName));
  return 1;
}

// The platform's share: the same enumeration into a sorted combo box of
// this process.
double TimeReferenceFill(HWND combo, bool all) {
  double start = Now();
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  HDC dc = GetDC(combo);
  LOGFONTA pattern{};
  const BYTE listed[] = {ANSI_CHARSET, SYMBOL_CHARSET, OEM_CHARSET};
  if (all) {
    pattern.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExA(dc, &pattern, AddToCombo, LPARAM(combo), 0);
  } else {
    for (BYTE charset : listed) {
      pattern.lfCharSet = charset;
      EnumFontFamiliesExA(dc, &pattern, AddToCombo, LPARAM(combo), 0);
    }
  }
  ReleaseDC(combo, dc);
  return Now() - start;
}

HWND KavoCombo(HWND kavo) { return GetDlgItem(kavo, 801); }

void BenchRefill(HWND kavo) {
  HWND own = CreateWindowExA(0, "COMBOBOX", "", WS_POPUP | CBS_DROPDOWNLIST | CBS_SORT |
                             CBS_HASSTRINGS, 0, 0, 170, 320, nullptr, nullptr, nullptr, nullptr);
  std::vector<double> kavo_times, reference_times, per_entry;
  for (int i = 0; i < 40; i++) {
    double start = Now();
    SendMessageA(kavo, WM_COMMAND, kAllCharsetsCommand, 0);
    double took = WaitPainted(kavo, start);
    LRESULT entries = SendMessageA(KavoCombo(kavo), CB_GETCOUNT, 0, 0);
    kavo_times.push_back(took);
    if (entries > 0) per_entry.push_back(took * 1000 / double(entries));
    // The list now shows what this refill chose; the reference fills the
    // same character sets.
    bool all = i % 2 == 0;
    reference_times.push_back(TimeReferenceFill(own, all));
  }
  DestroyWindow(own);
  AddRatioRow("Font list refill, command 108 (reference: the same enumeration)",
              Median(kavo_times), Median(reference_times), "ms", 3.0);
  g_rows.push_back({"Font list refill per entry", Format("%.1f us", Median(per_entry)), "", "", "",
                    ""});
}

// A face chosen from the list as a click does (selection, then the list's
// close-up notification), each time another of the first entries, until
// the window is painted in it; against a full repaint in the same face.
void BenchFontSelection(HWND kavo) {
  HWND combo = KavoCombo(kavo);
  LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  std::vector<double> selections, repaints;
  for (int i = 0; i < 40 && count > 0; i++) {
    double start = Now();
    SendMessageA(combo, CB_SETCURSEL, WPARAM(i % std::min<LRESULT>(count, 8)), 0);
    SendMessageA(kavo, WM_COMMAND, MAKEWPARAM(801, CBN_CLOSEUP), LPARAM(combo));
    selections.push_back(WaitPainted(kavo, start));
    repaints.push_back(TimeFullRepaint(kavo));
  }
  AddRatioRow("Font selection from the list with its paint (reference: full repaint)",
              Median(selections), Median(repaints), "ms", 0);
}

// ---- The rows beyond the entry's cells --------------------------------------

// Selects the entry of that text in KAVO's list as a click does; false
// where the list lacks it.
bool SelectEntry(HWND kavo, const char* entry) {
  HWND combo = KavoCombo(kavo);
  LRESULT item = SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(entry));
  if (item == CB_ERR) return false;
  SendMessageA(combo, CB_SETCURSEL, WPARAM(item), 0);
  SendMessageA(kavo, WM_COMMAND, MAKEWPARAM(801, CBN_CLOSEUP), LPARAM(combo));
  WaitPainted(kavo, Now());
  return true;
}

// From a key that the system takes in until the window has asked for its
// paint and is painted; bounded by two seconds.
double TimeInjectedChord(HWND kavo, BYTE modifier, BYTE key) {
  double start = Now();
  keybd_event(modifier, 0, 0, 0);
  keybd_event(key, 0, 0, 0);
  keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
  keybd_event(modifier, 0, KEYEVENTF_KEYUP, 0);
  while (IsPainted(kavo) && Now() - start < 2000) {
  }
  return WaitPainted(kavo, start);
}

// A move between the entry's last row and the first row beyond scrolls
// the view by a row: the pixels move and the new row is painted, against
// a full repaint of the same view. Then Ctrl+End in Unifont (added to the
// session for the row, its repertoire forgotten by the change of the
// fonts each time), against a full repaint.
void BenchRows(HWND kavo) {
  if (!SelectEntry(kavo, "DejaVu Sans\xA0TT")) {
    g_notes.push_back("DejaVu Sans is not listed: no figures of the rows beyond.");
    return;
  }
  SendMessageA(kavo, WM_CHAR, 255, 0);
  WaitPainted(kavo, Now());
  std::vector<double> scrolls, repaints;
  for (int i = 0; i < 200; i++) {
    scrolls.push_back(TimeMove(kavo, i % 2 ? VK_UP : VK_DOWN));
    repaints.push_back(TimeFullRepaint(kavo));
  }
  AddRatioRow("Scroll by one row into the rows beyond, with its paint (reference: full repaint)",
              Median(scrolls), Median(repaints), "ms", 0.5);
}

// Ctrl+End in Unifont, the face of 57,000 characters (tools/bench.sh's
// fifth run, in a prefix that also sees it), its repertoire forgotten by a
// change of the fonts before each time, against a full repaint.
void BenchUnifontEnd(HWND kavo) {
  std::vector<double> ends, fulls;
  for (int i = 0; i < 9; i++) {
    SendMessageA(kavo, WM_FONTCHANGE, 0, 0);
    WaitPainted(kavo, Now());
    if (!SelectEntry(kavo, "Unifont")) break;
    SendMessageA(kavo, WM_CHAR, ' ', 0);
    WaitPainted(kavo, Now());
    ends.push_back(TimeInjectedChord(kavo, VK_CONTROL, VK_END));
    fulls.push_back(TimeFullRepaint(kavo));
  }
  if (ends.empty()) {
    g_notes.push_back("Unifont is not listed: no figure of Ctrl+End in it.");
    return;
  }
  AddRatioRow("Ctrl+End in Unifont, its repertoire read for the first time, with its paint "
              "(reference: full repaint)",
              Median(ends), Median(fulls), "ms", 2.0);
}

// ---- Find mode ------------------------------------------------------------

constexpr WORD kFindCommand = 111;
constexpr int kFindEdit = 804, kFindList = 805;

bool FindModeShown(HWND kavo) { return IsWindowVisible(GetDlgItem(kavo, kFindEdit)) != FALSE; }

// F6's command until find mode is painted, with the recent picks listed;
// then each key of a query (typed, then taken back) until its results are
// painted; against a full repaint of the strip with find mode closed. The
// second query's characters lie beyond the code pages: their faces answer.
void BenchFindQuery(HWND kavo, const char* query, const std::string& what, bool opensToo);

void BenchFirstQuery(HWND kavo);

void BenchFind(HWND kavo) {
  BenchFindQuery(kavo, "not equal", "", true);
  BenchFindQuery(kavo, "check mark", " beyond the code pages", false);
  BenchFirstQuery(kavo);
}

// The first key of a query after the fonts changed (WM_FONTCHANGE: what
// the faces draw is forgotten, as at a start): F6 and the key at once, and
// the same after two seconds in which a person looks at the strip, while
// KAVO may ask the faces ahead. Three of each, alternated.
void BenchFirstQuery(HWND kavo) {
  std::vector<double> at_once, after_pause;
  for (int i = 0; i < 6; i++) {
    bool pause = i % 2 != 0;
    SendMessageA(kavo, WM_FONTCHANGE, 0, 0);
    kavo::PumpUntil([&] { return IsPainted(kavo); }, 2000);
    if (pause) kavo::PumpFor(2000);
    double start = Now();
    SendMessageA(kavo, WM_COMMAND, kFindCommand, 0);
    WaitPainted(kavo, start);
    HWND edit = GetDlgItem(kavo, kFindEdit);
    start = Now();
    SendMessageA(edit, WM_CHAR, 'n', 1);
    (pause ? after_pause : at_once).push_back(WaitPainted(kavo, start));
    PostMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 1);
    kavo::PumpUntil([&] { return !FindModeShown(kavo) && IsPainted(kavo); }, 2000);
  }
  g_rows.push_back({"The first key of a query after the fonts changed" + AtDpi() + ", F6 and the key at once",
                    Format("%.2f ms", Median(at_once)), "", "", "", ""});
  Row paused{"The same, F6 and the key two seconds after the change" + AtDpi(),
             Format("%.2f ms", Median(after_pause)), "", "", "<= 20 ms", ""};
  paused.met = Median(after_pause) <= 20 ? "yes" : "no";
  g_rows.push_back(paused);
}

// Whether the results of the last key fit the list: its scroll bar is
// gone.
bool ResultsFit(HWND kavo) {
  return !(GetWindowLongA(GetDlgItem(kavo, kFindList), GWL_STYLE) & WS_VSCROLL);
}

void BenchFindQuery(HWND kavo, const char* query, const std::string& what, bool opensToo) {
  std::vector<double> opens, keys, repaints, fitting;
  for (int i = 0; i < 20; i++) {
    double start = Now();
    SendMessageA(kavo, WM_COMMAND, kFindCommand, 0);
    opens.push_back(WaitPainted(kavo, start));
    HWND edit = GetDlgItem(kavo, kFindEdit);
    for (int k = 0; query[k]; k++) {
      start = Now();
      SendMessageA(edit, WM_CHAR, WPARAM((unsigned char)query[k]), 1);
      keys.push_back(WaitPainted(kavo, start));
      if (ResultsFit(kavo)) fitting.push_back(keys.back());
    }
    for (int k = 0; query[k]; k++) {
      start = Now();
      SendMessageA(edit, WM_CHAR, VK_BACK, 1);
      keys.push_back(WaitPainted(kavo, start));
      if (ResultsFit(kavo) && query[k + 1]) fitting.push_back(keys.back());
    }
    PostMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 1);
    kavo::PumpUntil([&] { return !FindModeShown(kavo) && IsPainted(kavo); }, 2000);
    for (int r = 0; r < 3; r++) repaints.push_back(TimeFullRepaint(kavo));
  }
  if (opensToo)
    AddRatioRow("F6 to find mode painted" + AtDpi() + " (reference: full repaint)", Median(opens),
                Median(repaints), "ms", g_many_faces ? 1.5 : 1.0);
  AddRatioRow("A key in the query" + what + " to its results painted" + AtDpi() +
                  " (reference: full repaint)",
              Median(keys), Median(repaints), "ms", 0.6);
  g_rows.push_back({"of which the slowest key" + what + AtDpi(), Format("%.2f ms", Worst(keys)),
                    "", "", "", ""});
  if (!fitting.empty())
    AddRatioRow("of which the keys" + what + " whose results fit the list" + AtDpi() +
                    " (" + std::to_string(fitting.size()) + " of " + std::to_string(keys.size()) + ")",
                Median(fitting), Median(repaints), "ms", 0.6);
  // The first F6 collects the font entries, which later ones keep.
  if (opensToo && !opens.empty())
    g_rows.push_back({"of which the first F6" + AtDpi(), Format("%.2f ms", opens.front()), "", "",
                      "", ""});
}

// ---- Output into Notepad ------------------------------------------------

std::string NotepadExe() {
  char dir[MAX_PATH] = "";
  GetWindowsDirectoryA(dir, MAX_PATH);
  return std::string(dir) + "\\notepad.exe";
}

struct Notepad {
  Process process;
  HWND frame = nullptr, edit = nullptr;
  bool Start() {
    if (!process.Start(NotepadExe())) return false;
    kavo::PumpUntil([&] {
      frame = kavo::FindVisibleWindow(process.pi.dwProcessId, "Notepad");
      edit = frame ? FindWindowExA(frame, nullptr, "Edit", nullptr) : nullptr;
      return edit != nullptr;
    }, 15000);
    return edit && kavo::PumpUntil([&] { return kavo::AnswersMessages(frame, 1000); }, 5000);
  }
  // In front with the keyboard focus in its text, as the user leaves it
  // before pressing the hotkey.
  bool MakeForeground() {
    SetForegroundWindow(frame);
    DWORD thread = GetWindowThreadProcessId(frame, nullptr);
    return kavo::PumpUntil([&] {
      return GetForegroundWindow() == frame && kavo::GuiThreadInfo(thread).hwndFocus == edit;
    }, 3000);
  }
  LRESULT Length() const { return SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0); }
  void Clear() { SendMessageW(edit, WM_SETTEXT, 0, LPARAM(L"")); }
};

// For the log of a lost output: where KAVO's keyboard was before the keys,
// and which window is in front now.
void LogLostOutput(HWND kavo, HWND focus_before, const Notepad& notepad) {
  char focus_class[64] = "", front_class[64] = "";
  HWND front = GetForegroundWindow();
  GetClassNameA(focus_before, focus_class, sizeof focus_class);
  GetClassNameA(front, front_class, sizeof front_class);
  fprintf(stderr, "bench: lost: focus before the keys %s; now KAVO %s, in front %s%s\n",
          focus_class, IsIconic(kavo) ? "minimised" : "up", front_class,
          front == notepad.frame ? " (Notepad)" : front == kavo ? " (KAVO)" : "");
}

// Notepad in front, KAVO brought up over it with its hotkey, then the keys
// of the user; the time runs from the keys until Notepad's text has grown,
// or is negative when nothing arrived in time.
double TimeOutput(HWND kavo, Notepad* notepad, const std::function<void()>& keys) {
  if (notepad->Length() > 20000) notepad->Clear();
  if (!notepad->MakeForeground()) return -1;
  kavo::InjectHotkey('Z');
  if (!kavo::PumpUntil([&] { return GetForegroundWindow() == kavo && !IsIconic(kavo); }, 3000))
    return -1;
  LRESULT before = notepad->Length();
  HWND focus = kavo::GuiThreadInfo(GetWindowThreadProcessId(kavo, nullptr)).hwndFocus;
  double start = Now();
  keys();
  while (notepad->Length() <= before) {
    if (Now() - start > kArrivalTimeoutMs) {
      LogLostOutput(kavo, focus, *notepad);
      return -1;
    }
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    Sleep(0);
  }
  return Now() - start;
}

void SetFontInfo(HWND kavo, bool on) {
  bool checked = SendMessageA(GetDlgItem(kavo, kFontInfoCheck), BM_GETCHECK, 0, 0) == BST_CHECKED;
  if (checked != on) SendMessageA(kavo, WM_COMMAND, kFontInfoCommand, 0);
}

// The times of the outputs that arrived; a run stops early when five in a
// row are lost.
std::vector<double> Latencies(HWND kavo, Notepad* notepad, int runs,
                              const std::function<void()>& keys) {
  std::vector<double> times;
  for (int i = 0, lost_in_row = 0; i < runs && lost_in_row < 5; i++) {
    double t = TimeOutput(kavo, notepad, keys);
    lost_in_row = t < 0 ? lost_in_row + 1 : 0;
    if (t >= 0) times.push_back(t);
  }
  return times;
}

void AddLatencyRow(const std::string& measure, const std::vector<double>& times, int runs) {
  if (times.empty()) {
    g_rows.push_back({measure, "not arrived", "", "", "", ""});
    return;
  }
  std::string kavo = Format("%.1f ms", Median(times)) + Format(" (worst %.1f ms", Worst(times));
  if (int(times.size()) < runs) kavo += Format(", %.0f lost", double(runs - int(times.size())));
  g_rows.push_back({measure, kavo + ")", "", "", "", ""});
}

bool g_plain_arrives = false;

void BenchNotepad(HWND kavo, Notepad* notepad) {
  const int runs = 30;
  auto enter = [] { kavo::InjectTap(VK_RETURN); };
  SetFontInfo(kavo, false);
  auto plain = Latencies(kavo, notepad, runs, enter);
  g_plain_arrives = !plain.empty();
  AddLatencyRow("Enter to the character in Notepad (Alt code)", plain, runs);
  SetFontInfo(kavo, true);
  AddLatencyRow("Enter to the character in Notepad (Include font information)",
                Latencies(kavo, notepad, runs, enter), runs);
  SetFontInfo(kavo, false);
  AddLatencyRow("F3 (time snippet) to the text in Notepad",
                Latencies(kavo, notepad, runs, [] { kavo::InjectTap(VK_F3); }), runs);
}

// ---- Hotkey to a painted window -----------------------------------------

BOOL CALLBACK FindSecondMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM found) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (GetMonitorInfoA(monitor, &info) && !(info.dwFlags & MONITORINFOF_PRIMARY))
    *reinterpret_cast<HMONITOR*>(found) = monitor;
  return TRUE;
}

// Notepad moved onto a monitor other than the primary; null when there is
// none.
HMONITOR MoveToSecondMonitor(HWND frame) {
  HMONITOR second = nullptr;
  EnumDisplayMonitors(nullptr, nullptr, FindSecondMonitor, LPARAM(&second));
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (!second || !GetMonitorInfoA(second, &info)) return nullptr;
  MoveWindow(frame, info.rcWork.left + 100, info.rcWork.top + 300, 400, 300, TRUE);
  return second;
}

// From the hotkey, injected while Notepad is in front and the window is
// minimised, until the window is restored, in front and has nothing left
// to paint; kNotUp when it did not come within 3 s, kNoStart when the
// window would not minimise or Notepad would not come in front first (no
// hotkey sent).
constexpr double kNotUp = -1, kNoStart = -2;
double TimeHotkey(HWND window, BYTE letter, const std::function<void()>& minimise,
                  Notepad* notepad, double* to_idle = nullptr) {
  minimise();
  if (!kavo::PumpUntil([&] { return IsIconic(window) != FALSE; }, 3000)) {
    fprintf(stderr, "bench: not minimised\n");
    return kNoStart;
  }
  // Wine sometimes keeps the window just minimised in front through the
  // first request; the request is then repeated.
  bool front = false;
  for (int attempt = 0; attempt < 10 && !front; attempt++) {
    SetForegroundWindow(notepad->frame);
    front = kavo::PumpUntil([&] { return GetForegroundWindow() == notepad->frame; }, 300);
  }
  if (!front || !notepad->MakeForeground()) {
    char cls[64] = "";
    GetClassNameA(GetForegroundWindow(), cls, sizeof cls);
    fprintf(stderr, "bench: Notepad not in front: %s\n", cls);
    return kNoStart;
  }
  // The time runs from the letter: holding the modifiers until the system
  // counts them held is the rig's, not the window's.
  const BYTE modifiers[] = {VK_MENU, VK_CONTROL};
  kavo::InjectModifiersHeld(modifiers, 2);
  double start = Now();
  kavo::InjectTap(letter);
  kavo::InjectKey(VK_CONTROL, true);
  kavo::InjectKey(VK_MENU, true);
  while (GetForegroundWindow() != window || IsIconic(window) || !IsPainted(window)) {
    if (Now() - start > 3000) {
      char cls[64] = "";
      GetClassNameA(GetForegroundWindow(), cls, sizeof cls);
      fprintf(stderr, "bench: not up: in front %s, %s, %s\n", cls,
              IsIconic(window) ? "minimised" : "restored", IsPainted(window) ? "painted" : "unpainted");
      return kNotUp;
    }
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  }
  double spent = Now() - start;
  if (to_idle) {
    while (!IsPaintedAndIdle(window) && Now() - start < 3000) {
    }
    *to_idle = Now() - start;
  }
  // Where it came up, once it has settled at its place (after the time).
  if (g_hotkeyMonitor &&
      !kavo::PumpUntil([&] {
        return MonitorFromWindow(window, MONITOR_DEFAULTTONULL) == g_hotkeyMonitor;
      }, 1000))
    g_elsewhere++;
  return spent;
}

void BenchHotkey(HWND kavo, Notepad* notepad, const std::string& reference_exe) {
  Process reference_process;
  HWND reference = nullptr;
  if (reference_process.Start(reference_exe))
    reference = reference_process.WaitWindow(kReferenceClass);
  if (!reference) {
    g_rows.push_back({"Hotkey to the painted window" + AtDpi(), "reference did not start", "", "",
                      "", ""});
    return;
  }
  auto kavo_down = [&] { SendMessageA(kavo, WM_KEYDOWN, VK_ESCAPE, 0); };
  auto reference_down = [&] { SendMessageA(reference, WM_SYSCOMMAND, SC_MINIMIZE, 0); };
  std::vector<double> kavo_times, reference_times, kavo_idle, reference_idle;
  int not_up[2] = {0, 0}, no_start = 0;
  // Each goes first in every other pair.
  for (int i = 0; i < 41; i++) {
    for (int turn = 0; turn < 2; turn++) {
      bool kavo_turn = (i + turn) % 2 == 0;
      HMONITOR expected = g_hotkeyMonitor;
      if (!kavo_turn) g_hotkeyMonitor = nullptr;
      double idle = 0;
      double t = kavo_turn ? TimeHotkey(kavo, 'Z', kavo_down, notepad, &idle)
                           : TimeHotkey(reference, 'Y', reference_down, notepad, &idle);
      g_hotkeyMonitor = expected;
      if (t >= 0) (kavo_turn ? kavo_times : reference_times).push_back(t);
      if (t >= 0) (kavo_turn ? kavo_idle : reference_idle).push_back(idle);
      else if (t == kNotUp) not_up[kavo_turn ? 0 : 1]++;
      else no_start++;
    }
  }
  std::string lost;
  if (not_up[0] || not_up[1])
    lost = Format(", %.0f", not_up[0]) + Format(" and %.0f not up within 3 s", not_up[1]);
  if (no_start)
    lost += Format(", %.0f runs left out: Notepad not in front before the key", no_start);
  if (g_hotkeyMonitor)
    lost += Format(", %.0f times not on Notepad's monitor", g_elsewhere);
  AddRatioRow("Hotkey to the painted window" + AtDpi() + g_notepadPlace +
              " (reference: a minimal window on "
              "its own hotkey" + lost + ")", Median(kavo_times), Median(reference_times), "ms", 1.25);
  AddRatioRow("of which until the painting has ended" + AtDpi(), Median(kavo_idle),
              Median(reference_idle), "ms", 0);
  DWORD code;
  reference_process.Quit(reference, 10000, &code);
}

// ---- Soak ----------------------------------------------------------------

struct Probe {
  HANDLE block = nullptr;
  ProbeCounts* counts = nullptr;
  HHOOK hook = nullptr;
  UINT request = 0;
  LONG serial = 0;

  bool Attach(HWND kavo, const std::string& dll) {
    block = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                               sizeof(ProbeCounts), kProbeBlockName);
    counts = static_cast<ProbeCounts*>(MapViewOfFile(block, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    HMODULE module = LoadLibraryA(dll.c_str());
    auto hook_proc = reinterpret_cast<HOOKPROC>(GetProcAddress(module, "ProbeHook"));
    if (!counts || !hook_proc) return false;
    hook = SetWindowsHookExA(WH_GETMESSAGE, hook_proc, module,
                             GetWindowThreadProcessId(kavo, nullptr));
    request = RegisterWindowMessageA(kProbeMessageName);
    return hook != nullptr;
  }
  // The counts of KAVO's process, or false when the probe did not answer.
  bool Read(HWND kavo, ProbeCounts* out) {
    PostMessageA(kavo, request, ++serial, 0);
    if (!kavo::PumpUntil([&] { return counts->serial == serial; }, 5000)) return false;
    *out = *counts;
    return true;
  }
  ~Probe() {
    if (hook) UnhookWindowsHookEx(hook);
  }
};

// The counting in this process: one font more is one GDI object more and
// no USER object; one menu and one icon more are two USER objects more (an
// icon brings bitmaps of its own, so GDI is not compared there); a heap
// block shows in the private memory.
bool ProbeCountsRight(const std::string& dll) {
  HMODULE module = LoadLibraryA(dll.c_str());
  auto measure = reinterpret_cast<void (*)(ProbeCounts*)>(GetProcAddress(module, "ProbeMeasure"));
  if (!measure) return false;
  // Whatever the first count or the icon's first load create once is
  // made before the counts that are compared.
  HICON system_icon = LoadIconA(nullptr, IDI_APPLICATION);
  ProbeCounts before{}, font_more{}, handles_more{};
  measure(&before);
  measure(&before);
  HFONT font = CreateFontA(20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Tahoma");
  measure(&font_more);
  DeleteObject(font);
  HMENU menu = CreateMenu();
  HICON icon = CopyIcon(system_icon);
  void* block = HeapAlloc(GetProcessHeap(), 0, kProbeCheckBytes);
  measure(&handles_more);
  DestroyMenu(menu);
  DestroyIcon(icon);
  HeapFree(GetProcessHeap(), 0, block);
  fprintf(stderr, "bench: probe counts GDI %ld, %ld with a font; USER %ld, %ld with a font, "
          "%ld with a menu and an icon; private %lld KiB, %lld KiB with a heap block\n",
          before.gdi_objects, font_more.gdi_objects, before.user_objects,
          font_more.user_objects, handles_more.user_objects, before.private_bytes / 1024,
          handles_more.private_bytes / 1024);
  return font_more.gdi_objects == before.gdi_objects + 1 &&
         font_more.user_objects == before.user_objects &&
         handles_more.user_objects == before.user_objects + 2 &&
         handles_more.private_bytes >= before.private_bytes + kProbeCheckBytes;
}

// What the user has copied before the outputs: a text and a private block
// of 64 KiB, which KAVO copies before each output and puts back after it.
bool PutUserCopy() {
  if (!kavo::PumpUntil([] { return OpenClipboard(nullptr) != 0; }, 2000)) return false;
  EmptyClipboard();
  bool ok = true;
  const std::pair<UINT, size_t> blocks[] = {
      {CF_UNICODETEXT, sizeof(L"copied")}, {RegisterClipboardFormatA("KAVO bench copy"), 65536}};
  for (const auto& b : blocks) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, b.second);
    if (b.first == CF_UNICODETEXT) {
      memcpy(GlobalLock(block), L"copied", b.second);
      GlobalUnlock(block);
    }
    if (!SetClipboardData(b.first, block)) {
      ok = false;
      GlobalFree(block);
    }
  }
  CloseClipboard();
  return ok;
}

void BenchSoak(HWND kavo, Notepad* notepad, const std::string& probe_dll) {
  Probe probe;
  if (!ProbeCountsRight(probe_dll)) {
    g_rows.push_back({"Soak", "probe does not count right", "", "", "", ""});
    return;
  }
  if (!probe.Attach(kavo, probe_dll)) {
    g_rows.push_back({"Soak", "probe not attached", "", "", "", ""});
    return;
  }
  struct Phase {
    const char* name;
    int count;
    std::function<void(int)> step;
    bool outputs;
  };
  int arrived = 0;
  auto output = [&](int) {
    if (TimeOutput(kavo, notepad, [] { kavo::InjectTap(VK_RETURN); }) >= 0) arrived++;
  };
  SetFontInfo(kavo, !g_plain_arrives);
  bool copied = PutUserCopy();
  std::vector<Phase> phases = {
      {"10,000 selection moves", 10000,
       [&](int i) { TimeMove(kavo, i % 2 ? VK_LEFT : VK_RIGHT); }, false},
      {"1,000 full repaints", 1000, [&](int) { TimeFullRepaint(kavo); }, false},
      {"200 font list refills", 200,
       [&](int) {
         SendMessageA(kavo, WM_COMMAND, kAllCharsetsCommand, 0);
         WaitPainted(kavo, Now());
       },
       false},
      {"500 outputs into Notepad", 500, output, true},
  };
  for (auto& phase : phases) {
    BringUp(kavo);
    ProbeCounts first{}, last{};
    bool read = true;
    for (int i = 0; i < phase.count; i++) {
      if (i == 100) read &= probe.Read(kavo, &first);
      phase.step(i);
    }
    BringUp(kavo);
    read &= probe.Read(kavo, &last);
    if (!read) {
      g_rows.push_back({std::string("Soak: ") + phase.name, "probe did not answer", "", "", "", ""});
      continue;
    }
    double memory = double(last.private_bytes - first.private_bytes) / 1024;
    LONG gdi = last.gdi_objects - first.gdi_objects;
    LONG user = last.user_objects - first.user_objects;
    std::string name = phase.name;
    if (phase.outputs)
      name += Format(" (%.0f arrived", double(arrived)) +
              (copied && IsClipboardFormatAvailable(RegisterClipboardFormatA("KAVO bench copy"))
                   ? ", the user's copy of 64 KiB back at the end)"
                   : ")");
    Row row{std::string("Soak: ") + name + ", growth after the first 100",
            Format("%+.0f KiB", memory) + Format(", GDI %+.0f", double(gdi)) +
                Format(", USER %+.0f", double(user)),
            Format("%.0f KiB private", double(first.private_bytes) / 1024) +
                Format(", %.0f GDI", double(first.gdi_objects)) +
                Format(", %.0f USER", double(first.user_objects)),
            "", "<= 64 KiB, no objects", ""};
    row.met = memory <= 64 && gdi <= 0 && user <= 0 ? "yes" : "no";
    g_rows.push_back(row);
  }
}

// ---- Table ---------------------------------------------------------------

// How the figures are taken, printed under the table.
const char* const kMethod[] = {
    "Medians of alternated runs in this one run: 41 starts of KAVO and of the reference, "
    "300 moves and 300 full repaints, 40 refills of each, 40 font selections and 40 full "
    "repaints, 30 outputs per row.",
    "Find mode: 20 times F6's command (sent) until the window and its children are painted, "
    "then the 9 keys of \"not equal\" and 9 Backspaces sent to the query one by one, each "
    "until the results are painted; Escape, and 3 full repaints of the strip with find mode "
    "closed as the reference; again with the 10 keys of \"check mark\", whose characters lie "
    "beyond the code pages and come from the faces that draw them. Then six times WM_FONTCHANGE "
    "sent (what the faces draw is forgotten, as at a start), F6's command and the key n until "
    "its results are painted: alternately at once and after two seconds, as a person looks at "
    "the strip before typing.",
    "Start: from CreateProcess until the window exists and its thread answers WM_NULL (ready), "
    "then command 999 posted and the wait for the process handle (exit). The reference is "
    "tests/bench/bench_reference.cpp: a window program without run-time library, built with "
    "KAVO's flags, that reads five registry values at start and writes them at exit; the "
    "second reference is the same program built to enumerate the fonts of KAVO's three "
    "character sets once before its message loop. The three take turns.",
    "Paint: from the key (WM_KEYDOWN sent), InvalidateRect or the font list's close-up "
    "notification until GetUpdateRect finds nothing invalid in the window or its children.",
    "Hotkey: Notepad in front and the window minimised (KAVO by Escape, the reference by "
    "SC_MINIMIZE), then Alt+Ctrl+Z (KAVO) or Alt+Ctrl+Y (the reference) injected, until the "
    "window is restored, in front and painted as above; 41 of each, alternated. The reference "
    "is the start reference's window, of KAVO's size at the system's DPI, restored by its own "
    "hotkey. GetUpdateRect finds nothing invalid once the last paint has begun (BeginPaint "
    "empties the update region): the row below it waits, after that, until a WM_NULL sent to "
    "the window is answered with still nothing invalid, that is until the painting has ended.",
    "At another DPI (tools/bench.sh's second run, in a prefix of that system DPI on a 1600x900 "
    "screen) only the hotkey, the paint and the find mode rows are measured; among thousands of "
    "font entries (the third run, in a prefix that sees the rig's many faces, "
    "tests/rig/many_faces.py) only the find mode rows.",
    "On two monitors (tools/bench.sh's fourth run, the rig's Xorg with the primary 1024x768 and "
    "a second 1280x1024 right of it, a prefix without a virtual desktop) only the hotkey row is "
    "measured, with Notepad moved onto the second monitor: KAVO comes up there, the reference "
    "where it stood, on the primary.",
    "Output: from the injected key until Notepad's text has grown (WM_GETTEXTLENGTH); lost: "
    "nothing arrived within 3 s.",
    "Soak: counted inside KAVO's process by a message-hook DLL (tests/bench/bench_probe.cpp), "
    "since GetGuiResources answers 0 under Wine. GDI objects: handle values 1..0xFFFF that "
    "GetObjectType accepts; USER objects: the process's windows, and the even handle values "
    "that IsMenu, CopyAcceleratorTable or GetIconInfo accept; private memory: committed "
    "private pages summed with VirtualQuery. The counting is checked in the benchmark's own "
    "process first (a font, a menu and an icon, a heap block must show).",
};

std::string Table(bool method) {
  std::string out =
      "| Measure | KAVO | Reference | Ratio | Target | Met |\n"
      "|---|---|---|---|---|---|\n";
  for (const Row& r : g_rows)
    out += "| " + r.measure + " | " + r.kavo + " | " + r.reference + " | " + r.ratio + " | " +
           r.target + " | " + r.met + " |\n";
  for (const std::string& note : g_notes) out += "\n" + note + "\n";
  if (!method) return out;
  out += "\n";
  for (const char* line : kMethod) out += std::string("- ") + line + "\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) return 2;
  std::string out = argv[1], kavo_exe = argv[2], reference_exe = argv[3], fonts_exe = argv[4],
              probe_dll = argv[5];
  // "scaled": the second run, at another DPI, of the rows the DPI changes;
  // "manyfaces": the third, among thousands of font entries, of the find
  // mode rows alone; "monitors": the fourth, on two monitors, of the
  // hotkey row alone with Notepad on the second monitor; "find": the find
  // mode rows alone, for a quick look at a change there.
  std::string mode = argc > 6 ? argv[6] : "";
  bool monitors = mode == "monitors";
  // "previous": start and quit alone, against another build of KAVO given
  // as the reference.
  if (mode == "previous") {
    kavo::ResetSettings({});
    BenchStartAndQuit(kavo_exe, reference_exe, fonts_exe, true);
    g_notes.push_back("Reference of this run: another build of KAVO, " + reference_exe + ".");
    FILE* f = fopen(out.c_str(), "wb");
    if (!f) return 1;
    fputs(Table(true).c_str(), f);
    fclose(f);
    return 0;
  }
  g_many_faces = mode == "manyfaces";
  bool unifont = mode == "unifont", findOnly = mode == "find";
  bool scaled = mode == "scaled" || monitors || g_many_faces || unifont || findOnly;
  SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
  if (!scaled) {
    Progress("start and quit");
    BenchStartAndQuit(kavo_exe, reference_exe, fonts_exe);
  }

  // The running program starts from the stored defaults every time.
  kavo::ResetSettings({});
  Process kavo_process;
  HWND kavo = nullptr;
  if (kavo_process.Start(kavo_exe)) kavo = kavo_process.WaitWindow();
  Notepad notepad;
  const char* failed = !kavo              ? "KAVO's window did not appear"
                       : !notepad.Start()   ? "Notepad did not come up"
                       : !BringUp(kavo)     ? "KAVO's window did not come to the front"
                                            : nullptr;
  if (failed) {
    g_notes.push_back(std::string(failed) + ": no figures of the running program.");
  } else if (unifont) {
    Progress("Ctrl+End in Unifont");
    BenchUnifontEnd(kavo);
  } else if (monitors) {
    HMONITOR second = MoveToSecondMonitor(notepad.frame);
    g_notepadPlace = " with Notepad on the second monitor";
    Progress("hotkey, Notepad on the second monitor");
    g_hotkeyMonitor = second;
    if (second) BenchHotkey(kavo, &notepad, reference_exe);
    if (!second) g_notes.push_back("No second monitor: no figures on two monitors.");
  } else {
    if (!g_many_faces && !findOnly) {
      Progress("hotkey");
      BenchHotkey(kavo, &notepad, reference_exe);
      BringUp(kavo);
      Progress("paint");
      BenchPaint(kavo);
      Progress("rows beyond");
      BenchRows(kavo);
      BringUp(kavo);
    }
    Progress("find mode");
    BenchFind(kavo);
    BringUp(kavo);
  }
  if (!failed && !scaled) {
    Progress("font list refill");
    BenchRefill(kavo);
    Progress("font selection");
    BenchFontSelection(kavo);
    BringUp(kavo);
    Progress("output into Notepad");
    BenchNotepad(kavo, &notepad);
    Progress("soak");
    BenchSoak(kavo, &notepad, probe_dll);
  }
  if (kavo) {
    DWORD code;
    kavo_process.Quit(kavo, 10000, &code);
  }
  notepad.process.Terminate();

  std::string table = Table(!scaled);
  FILE* f = fopen(out.c_str(), "wb");
  if (!f) return 1;
  fputs(table.c_str(), f);
  fclose(f);
  return 0;
}
