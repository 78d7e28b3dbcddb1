/*
 * Starts the program under test with chosen settings, waits until it can be driven, and turns its
 * window into values a test can compare. Start comes first, because it fills in the window and
 * thread that the other helpers read. Expected caret positions are worked out from the live client
 * area, then polled against the caret the system reports. Font enumeration builds entry texts
 * independently of the running program.
 */
#include "grid_common.h"

#include <algorithm>

namespace gridtest {

const CharsetRow kCharsets[18] = {
    {0, "Ansi", nullptr},           {1, "Standard", "de"},        {2, "Symbol", "sy"},
    {77, "MacIntosh", "mc"},        {128, "Japan, JIS", "ji"},    {129, "China, Hangeul", "ha"},
    {130, "Korean, Johab", "jo"},   {134, "China, GB2312", "gb"}, {136, "China, Big 5", "ch"},
    {161, "Greek", "gr"},           {162, "Turkish", "tu"},       {177, "Hebrew", "he"},
    {178, "Arabic", "ar"},          {186, "Baltic", "ba"},        {204, "Cyrillic", "ru"},
    {222, "Thai", "th"},            {238, "Eastern Europe", "ce"}, {255, "OEM", "oe"},
};

const char* TagOf(int charset) {
  // Null means either an unlisted number or a listed row without a tag, such as 0.
  for (const CharsetRow& row : kCharsets)
    if (row.number == charset) return row.tag;
  return nullptr;
}

bool Kavo::Start(const std::vector<std::pair<std::string, std::string>>& values) {
  if (!kavo::ResetSettings(values) || !process.StartKavo()) return false;
  main = process.WaitWindow(kavo::kMainClass, 10000);
  if (!main) return false;
  thread = GetWindowThreadProcessId(main, nullptr);
  // The window is found while its creation still fills the font list; the
  // title names the font once the stored one is selected, and a message
  // sent is answered only from the message loop.
  return kavo::PumpUntil([&] {
    return Title(main).find(kTitleSuffix) != std::string::npos &&
           kavo::AnswersMessages(main, 100);
  }, 10000);
}

bool Kavo::ShowRestored(DWORD timeout_ms) {
  ShowWindow(main, SW_RESTORE);
  SetForegroundWindow(main);
  // Size, activation and a non-empty caret are awaited together, since injected keys go to
  // whichever window is active.
  return kavo::PumpUntil([&] {
    RECT r;
    GetWindowRect(main, &r);
    GUITHREADINFO info = kavo::GuiThreadInfo(thread);
    return !IsIconic(main) && r.right - r.left == kWindowWidth &&
           r.bottom - r.top == kWindowHeight && info.hwndActive == main &&
           info.hwndCaret == main && !IsRectEmpty(&info.rcCaret);
  }, timeout_ms);
}

bool Kavo::Quit() {
  if (!main) return false;
  // Starts at 1 so that an exit code never filled in cannot pass as success.
  DWORD code = 1;
  bool ok = process.Quit(main, 10000, &code) && code == 0;
  // Cleared even after a failure, so the destructor does not try to quit a second time.
  main = nullptr;
  return ok;
}

Kavo::~Kavo() {
  if (main && process.Running()) Quit();
}

POINT Grid::CellOrigin(int code) const {
  // Holds for codes 32 to 255. Code 169 is column 9 (169 % 32) and row 4 (169 / 32 - 1).
  return POINT{12 + (code % 32) * cellWidth, 60 + (code / 32 - 1) * cellHeight};
}

Grid GridOf(HWND main) {
  RECT rc{};
  GetClientRect(main, &rc);
  Grid g;
  g.width = rc.right;
  g.height = rc.bottom;
  // Division drops the remainder: a width of 700 gives cells of 21, with 4 pixels left over. An
  // empty client area gives a height of -7, so measure a restored window.
  g.cellWidth = (g.width - 24) / 32;
  g.cellHeight = (g.height - 56) / 8;
  return g;
}

RECT CaretRect(const Kavo& kavo) {
  GUITHREADINFO info = kavo::GuiThreadInfo(kavo.thread);
  RECT none{};
  return info.hwndCaret == kavo.main ? info.rcCaret : none;
}

bool WaitCaretAt(const Kavo& kavo, int code, RECT* seen, DWORD timeout_ms) {
  Grid g = GridOf(kavo.main);
  POINT at = g.CellOrigin(code);
  RECT want{at.x, at.y, at.x + g.cellWidth, at.y + g.cellHeight + 1};
  RECT last{};
  bool ok = kavo::PumpUntil([&] {
    last = CaretRect(kavo);
    return EqualRect(&last, &want) != 0;
  }, timeout_ms);
  // Filled on timeout too, so a failed test can print the last caret seen.
  if (seen) *seen = last;
  return ok;
}

std::string Title(HWND w) { return kavo::ToAnsi(kavo::WindowTextW(w)); }

int ComboSelection(HWND combo) { return int(SendMessageW(combo, CB_GETCURSEL, 0, 0)); }

std::string EntryTextOf(const LOGFONTA& font, const TEXTMETRICA& metrics) {
  std::string entry = font.lfFaceName;
  if (metrics.tmPitchAndFamily & TMPF_TRUETYPE) entry += "\xA0TT";
  if (const char* tag = TagOf(metrics.tmCharSet)) entry += std::string("\xA0/") + tag;
  return entry;
}

static int CALLBACK CollectFont(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD,
                                LPARAM value) {
  auto* out = reinterpret_cast<std::vector<FontReport>*>(value);
  out->push_back({font->lfFaceName, metrics->tmCharSet,
                  (metrics->tmPitchAndFamily & TMPF_TRUETYPE) != 0, EntryTextOf(*font, *metrics)});
  // Nonzero continues the enumeration; zero would end it after one font.
  return 1;
}

std::vector<FontReport> EnumerateFonts(const char* face, BYTE charset) {
  std::vector<FontReport> out;
  LOGFONTA pattern{};
  pattern.lfCharSet = charset;
  // Without a face the name stays empty, which matches every face.
  if (face) lstrcpynA(pattern.lfFaceName, face, LF_FACESIZE);
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesExA(dc, &pattern, CollectFont, reinterpret_cast<LPARAM>(&out), 0);
  ReleaseDC(nullptr, dc);
  return out;
}

}  // namespace gridtest
