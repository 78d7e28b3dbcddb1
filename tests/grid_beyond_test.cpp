// The strip's rows beyond the entry's 224 cells, in the running KAVO: the
// keys, the wheel and the blocks move through every character the face
// draws, the screen reader hears each cell by its character and name, the
// view scrolls without a wrong pixel, and a character of those rows
// arrives in Notepad and WordPad as itself. A face with nothing beyond,
// and the Windows 95 family, keep the edges of the 224 cells.
#include <gtest/gtest.h>

#include <oleacc.h>

#include <functional>
#include <string>
#include <vector>

#include "find_keys.h"
#include "grid_common.h"
#include "output_arrival.h"
#include "windows_family.h"

using kavo::Printable;

namespace {

const char kDejaVu[] = "DejaVu Sans\xA0TT";
const char kSymbol[] = "Symbol\xA0TT\xA0/sy";

struct ComThread {
  ComThread() { CoInitialize(nullptr); }
  ~ComThread() { CoUninitialize(); }
};

using gridtest::Child;

std::wstring NameOf(IAccessible* a, LONG id) {
  BSTR text = nullptr;
  if (a->get_accName(Child(id), &text) != S_OK || !text) return L"(none)";
  std::wstring s(text, SysStringLen(text));
  SysFreeString(text);
  return s;
}

// The character a cell's name begins with, a pair of surrogates beyond the
// plane; 0 for a name without one.
DWORD LeadingCodePoint(const std::wstring& name) {
  if (name.size() >= 2 && name[0] >= 0xD800 && name[0] < 0xDC00)
    return 0x10000 + ((DWORD(name[0]) - 0xD800) << 10) + (name[1] - 0xDC00);
  return name.empty() || name == L"(none)" ? 0 : name[0];
}

// The strip as a screen reader has it: the focused cell and the focus
// events it heard, each asked for its name at once.
struct Heard {
  LONG child;
  std::wstring name;
};
std::vector<Heard> g_heard;
HWND g_watched = nullptr;

void CALLBACK HearFocus(HWINEVENTHOOK, DWORD, HWND w, LONG object, LONG child, DWORD, DWORD) {
  if (w != g_watched || object != OBJID_CLIENT) return;
  std::wstring name = gridtest::EventObjectName(w, object, child);
  g_heard.push_back({child, name});
}

struct Reader {
  IAccessible* strip = nullptr;
  HWINEVENTHOOK hook = nullptr;
  explicit Reader(const gridtest::Kavo& kavo) {
    g_watched = kavo.main;
    g_heard.clear();
    AccessibleObjectFromWindow(kavo.main, DWORD(OBJID_CLIENT), IID_IAccessible,
                               reinterpret_cast<void**>(&strip));
    hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, HearFocus,
                           kavo.process.pi.dwProcessId, 0, WINEVENT_OUTOFCONTEXT);
  }
  ~Reader() {
    if (hook) UnhookWinEvent(hook);
    if (strip) strip->Release();
    g_watched = nullptr;
  }
  LONG Focused() const {
    VARIANT v;
    VariantInit(&v);
    strip->get_accFocus(&v);
    return v.vt == VT_I4 ? v.lVal : 0;
  }
  std::wstring FocusedName() const { return NameOf(strip, Focused()); }
  // Waits until the focused cell's name begins with the character and a
  // focus event named that cell so.
  bool WaitFor(DWORD codePoint, std::string* seen) {
    bool ok = kavo::PumpUntil([&] {
      std::wstring name = FocusedName();
      if (LeadingCodePoint(name) != codePoint) return false;
      for (const Heard& h : g_heard)
        if (h.child == Focused() && h.name == name) return true;
      return false;
    }, 4000);
    *seen = "focused " + Printable(FocusedName()) + "; heard ";
    for (size_t i = g_heard.size() > 3 ? g_heard.size() - 3 : 0; i < g_heard.size(); ++i)
      *seen += std::to_string(g_heard[i].child) + " " + Printable(g_heard[i].name) + "; ";
    return ok;
  }
  // The focused cell lies on one of the seven rows the frame shows.
  bool FocusedCellShown(HWND main) const {
    LONG x = 0, y = 0, w = 0, h = 0;
    if (strip->accLocation(&x, &y, &w, &h, Child(Focused())) != S_OK) return false;
    POINT at = {x, y};
    ScreenToClient(main, &at);
    return at.y >= 60 && at.y + h <= 60 + 7 * h + 1;
  }
};

enum Kind { Type, Key, CtrlKey, Wheel };

struct Step {
  const char* what;
  Kind kind;
  int value;         // the character typed, the key, or the wheel's notches (down > 0)
  DWORD expected;    // the code point the selection then has
};

void Act(const gridtest::Kavo& kavo, const Step& s) {
  switch (s.kind) {
    case Type: PostMessageA(kavo.main, WM_CHAR, WPARAM(s.value), 1); break;
    case Key: kavo::InjectTap(BYTE(s.value)); break;
    case CtrlKey: kavo::InjectChord(VK_CONTROL, BYTE(s.value)); break;
    case Wheel: {
      RECT r;
      GetWindowRect(kavo.main, &r);
      PostMessageA(kavo.main, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA * s.value),
                   MAKELPARAM(r.left + 100, r.top + 120));
      break;
    }
  }
}

void RunSteps(gridtest::Kavo& kavo, const std::vector<Step>& steps) {
  Reader reader(kavo);
  ASSERT_TRUE(reader.strip);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    Act(kavo, s);
    std::string seen;
    EXPECT_TRUE(reader.WaitFor(s.expected, &seen)) << seen;
    EXPECT_TRUE(reader.FocusedCellShown(kavo.main)) << seen;
  }
}

// Whether the Western code page holds a character (the eight letters of
// Latin Extended-A and -B among them).
bool WesternHolds(WCHAR c) {
  char byte = 0;
  BOOL lost = FALSE;
  return WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, &c, 1, &byte, 1, nullptr, &lost) == 1 &&
         !lost;
}

// The character at a place of the rows beyond in DejaVu Sans, by the
// face's own glyphs: after the Windows code page's last, U+00FF, the rows
// go on from U+0100 through what the face draws and the page does not
// hold.
DWORD DejaVuBeyond(int place) {
  HDC dc = GetDC(nullptr);
  HFONT font = CreateFontA(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                           "DejaVu Sans");
  HGDIOBJ previous = SelectObject(dc, font);
  DWORD found = 0;
  for (WCHAR c = 0x100; c < 0x2000 && !found; ++c) {
    WORD glyph = 0;
    if (GetGlyphIndicesW(dc, &c, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 &&
        glyph != 0xFFFF && !WesternHolds(c) && place-- == 0)
      found = c;
  }
  SelectObject(dc, previous);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
  return found;
}

bool StartRestored(gridtest::Kavo& kavo, const char* entry) {
  return kavo.Start({{"Facename", entry}}) && kavo.ShowRestored();
}

bool IsWindows95Family() {
  const char* family = getenv("KAVO_WINDOWS_FAMILY");
  return family && *family;
}

}  // namespace

// Through DejaVu Sans, which draws Latin Extended-A and most of -B beyond
// the Windows code page: every move lands on the character the rows hold
// in code point order, and the screen reader hears it.
TEST(StripBeyond, KeysWheelAndBlocks) {
  if (IsWindows95Family()) GTEST_SKIP() << "the NT family's rows";
  ComThread com;
  gridtest::Kavo kavo;
  ASSERT_TRUE(StartRestored(kavo, kDejaVu));
  UINT lines = 0;
  SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  ASSERT_EQ(lines, 3u) << "the prefix's wheel setting the table counts with";
  const std::vector<Step> steps = {
      {"typed 255", Type, 255, 0xFF},
      {"Right from the last cell", Key, VK_RIGHT, DejaVuBeyond(0)},
      {"Left back", Key, VK_LEFT, 0xFF},
      {"Down from the bottom row", Key, VK_DOWN, DejaVuBeyond(31)},
      {"Up back", Key, VK_UP, 0xFF},
      {"Page Down from the bottom row", Key, VK_NEXT, DejaVuBeyond(223)},
      {"Page Up back", Key, VK_PRIOR, 0xFF},
      {"Page Up to the first row", Key, VK_PRIOR, 0x3F},
      {"Ctrl+Down: Latin Extended-A", CtrlKey, VK_DOWN, 0x100},
      {"Ctrl+Down: Latin Extended-B", CtrlKey, VK_DOWN, 0x180},
      {"Ctrl+Down: IPA Extensions", CtrlKey, VK_DOWN, 0x250},
      {"Ctrl+Up: Latin Extended-B", CtrlKey, VK_UP, 0x180},
      {"Ctrl+Up: Latin Extended-A", CtrlKey, VK_UP, 0x100},
      {"Ctrl+Up: the first cell", CtrlKey, VK_UP, 0x20},
      {"the wheel, within the entry's rows", Wheel, 1, 0x20AC},
      {"the wheel again", Wheel, 1, 0xE0},
      {"the wheel into the rows beyond", Wheel, 1, DejaVuBeyond(64)},
      {"the wheel back up", Wheel, -3, 0x20},
      {"Ctrl+Home", CtrlKey, VK_HOME, 0x20},
  };
  RunSteps(kavo, steps);

  // Ctrl+End: the face's last character, beyond the plane; nothing after.
  Reader reader(kavo);
  kavo::InjectChord(VK_CONTROL, VK_END);
  ASSERT_TRUE(kavo::PumpUntil([&] { return LeadingCodePoint(reader.FocusedName()) > 0xFFFF; },
                              4000))
      << Printable(reader.FocusedName());
  std::wstring last = reader.FocusedName();
  for (BYTE key : {VK_RIGHT, VK_DOWN, VK_NEXT}) {
    kavo::InjectTap(key);
    kavo::PumpFor(300);
    EXPECT_EQ(Printable(reader.FocusedName()), Printable(last));
  }
  EXPECT_TRUE(reader.FocusedCellShown(kavo.main));
  EXPECT_TRUE(kavo.Quit());
}

// The tip and the screen reader name a cell beyond by its character and
// name, its description by its code point alone: it has no Alt code.
TEST(StripBeyond, CellsAreNamedWithoutAnAltCode) {
  if (IsWindows95Family()) GTEST_SKIP() << "the NT family's rows";
  ComThread com;
  gridtest::Kavo kavo;
  ASSERT_TRUE(StartRestored(kavo, kDejaVu));
  Reader reader(kavo);
  PostMessageA(kavo.main, WM_CHAR, 255, 1);
  kavo::InjectTap(VK_RIGHT);
  std::string seen;
  ASSERT_TRUE(reader.WaitFor(0x100, &seen)) << seen;
  EXPECT_EQ(Printable(reader.FocusedName()),
            Printable(L"\x0100  Latin Capital Letter A With Macron"));
  BSTR text = nullptr;
  ASSERT_EQ(reader.strip->get_accDescription(Child(reader.Focused()), &text), S_OK);
  EXPECT_EQ(Printable(std::wstring(text, SysStringLen(text))), "U+0100");
  SysFreeString(text);
  EXPECT_TRUE(kavo.Quit());
}

// A scroll by a row paints what a full paint of the same view paints.
TEST(StripBeyond, ScrolledRowsLookAsAFullPaint) {
  if (IsWindows95Family()) GTEST_SKIP() << "the NT family's rows";
  gridtest::Kavo kavo;
  ASSERT_TRUE(StartRestored(kavo, kDejaVu));
  PostMessageA(kavo.main, WM_CHAR, 255, 1);
  for (BYTE key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_UP}) {
    kavo::InjectTap(key);
    kavo::PumpFor(150);
  }
  RECT grid = {12, 60, 620, 60 + 7 * gridtest::GridOf(kavo.main).cellHeight};
  auto picture = [&](kavo::Capture* shot) {
    kavo::PumpFor(300);
    return kavo::CaptureClient(kavo.main, shot);
  };
  kavo::Capture scrolled, full;
  ASSERT_TRUE(picture(&scrolled));
  InvalidateRect(kavo.main, nullptr, TRUE);
  ASSERT_TRUE(picture(&full));
  int differ = 0;
  for (int y = grid.top; y < grid.bottom; ++y)
    for (int x = grid.left; x < grid.right; ++x)
      differ += scrolled.At(x, y) != full.At(x, y);
  // The caret's cell may differ by the blink.
  EXPECT_LE(differ, gridtest::GridOf(kavo.main).cellWidth *
                        (gridtest::GridOf(kavo.main).cellHeight + 1));
  EXPECT_TRUE(kavo.Quit());
}

// A face with nothing beyond its cells (a symbol face), and on the Windows
// 95 family every face, keeps the edges: Right, Down and Page Down at the
// last cell, Ctrl+End and the wheel leave the selection where it was.
TEST(StripBeyond, NothingBeyondKeepsTheEdges) {
  ComThread com;
  std::vector<const char*> entries = {kSymbol};
  if (IsWindows95Family()) entries.push_back(kDejaVu);
  for (const char* entry : entries) {
    SCOPED_TRACE(entry);
    gridtest::Kavo kavo;
    ASSERT_TRUE(StartRestored(kavo, entry));
    RECT seen{};
    PostMessageA(kavo.main, WM_CHAR, 255, 1);
    ASSERT_TRUE(gridtest::WaitCaretAt(kavo, 255, &seen));
    const Step steps[] = {{"Right", Key, VK_RIGHT, 0}, {"Down", Key, VK_DOWN, 0},
                          {"Page Down", Key, VK_NEXT, 0}, {"Ctrl+End", CtrlKey, VK_END, 0},
                          {"Ctrl+Down", CtrlKey, VK_DOWN, 0}, {"the wheel", Wheel, 1, 0}};
    for (const Step& s : steps) {
      Act(kavo, s);
      kavo::PumpFor(300);
      EXPECT_TRUE(gridtest::WaitCaretAt(kavo, 255, &seen)) << s.what;
    }
    EXPECT_TRUE(kavo.Quit());
  }
}

// What arrives: the character after the entry's last cell, typed, as its
// HTML reference, by a double click, and with font information in WordPad
// in DejaVu Sans; the face's last character beyond the plane as a pair of
// surrogates; the recent picks keep it by its face.
TEST(StripBeyond, ArrivesAsItself) {
  if (IsWindows95Family()) GTEST_SKIP() << "the NT family's rows";
  using outtest::Action;
  const Action afterLast = {"255, Right, Enter", [](HWND w) {
                              PostMessageA(w, WM_CHAR, 255, 0);
                              kavo::InjectTap(VK_RIGHT);
                              kavo::InjectTap(VK_RETURN);
                            }};
  const Action doubleClick = {"255, Down, double click", [](HWND w) {
                                PostMessageA(w, WM_CHAR, 255, 0);
                                kavo::InjectTap(VK_DOWN);
                                kavo::PumpFor(200);
                                // The view has moved a row: the bottom row's
                                // first cell is the first character beyond.
                                gridtest::Grid g = gridtest::GridOf(w);
                                POINT at = g.CellOrigin(224);
                                LPARAM place = MAKELPARAM(at.x + 2, at.y + 2);
                                PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, place);
                                PostMessageA(w, WM_LBUTTONUP, 0, place);
                                PostMessageA(w, WM_LBUTTONDBLCLK, MK_LBUTTON, place);
                              }};
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> settings;
    Action action;
    std::wstring expected;
  };
  const std::vector<Case> cases = {
      {"typed", {}, afterLast, L"\x0100"},
      {"HTML", {{"HTML-Translation", "YES"}}, afterLast, L"&#256;"},
      {"double click", {}, doubleClick, L"\x0100"},
      {"font information", {{"RTF-Info", "YES"}}, afterLast, L"\x0100"},
  };
  kavo::Application notepad;
  ASSERT_TRUE(notepad.StartNotepad());
  for (const Case& c : cases) {
    outtest::Kavo kavo;
    auto settings = c.settings;
    settings.push_back({"Facename", kDejaVu});
    ASSERT_TRUE(kavo.Start(settings)) << c.name;
    outtest::Deliver(notepad, kavo, c.action, outtest::IsWide(c.expected), c.name);
    EXPECT_TRUE(kavo.Quit()) << c.name;
  }
  std::string stored;
  ASSERT_TRUE(kavo::ReadString(HKEY_CURRENT_USER, kavo::kSettingsKey, "Recent", &stored));
  EXPECT_EQ(stored.substr(0, 18), "00100 DejaVu Sans");

  // Beyond the plane, in WordPad, with font information: the face's last
  // character, which the strip names before Enter.
  kavo::Application wordpad;
  ASSERT_TRUE(wordpad.StartWordPad());
  outtest::Kavo kavo;
  ASSERT_TRUE(kavo.Start({{"Facename", kDejaVu}, {"RTF-Info", "YES"}}));
  wordpad.Clear();
  ASSERT_TRUE(wordpad.MakeForeground());
  ASSERT_TRUE(kavo.BringUpHeld());
  ComThread com;
  IAccessible* strip = nullptr;
  AccessibleObjectFromWindow(kavo.hwnd, DWORD(OBJID_CLIENT), IID_IAccessible,
                             reinterpret_cast<void**>(&strip));
  ASSERT_TRUE(strip);
  kavo::InjectChord(VK_CONTROL, VK_END);
  std::wstring name;
  kavo::PumpUntil([&] {
    VARIANT v;
    VariantInit(&v);
    strip->get_accFocus(&v);
    name = v.vt == VT_I4 ? NameOf(strip, v.lVal) : L"";
    return LeadingCodePoint(name) > 0xFFFF;
  }, 4000);
  strip->Release();
  ASSERT_GT(LeadingCodePoint(name), 0xFFFFu) << Printable(name);
  kavo::InjectTap(VK_RETURN);
  std::wstring pair = name.substr(0, 2);
  kavo::PumpUntil([&] { return wordpad.Text() == pair && IsIconic(kavo.hwnd); },
                  outtest::kArrivalLimit);
  EXPECT_EQ(Printable(wordpad.Text()), Printable(pair));
  EXPECT_TRUE(kavo.Quit());
}

// Find mode's Shift+Enter shows the selected result in the strip: a
// character no code page holds in its face's entry, the view scrolled to
// it in the rows beyond; one of a code page on its entry's cell. Find mode
// is closed, nothing is delivered, and the strip stays up.
TEST(StripBeyond, FindShowsTheResultInTheStrip) {
  if (IsWindows95Family()) GTEST_SKIP() << "the NT family's rows";
  ComThread com;
  struct Case {
    const wchar_t* query;
    DWORD expected;
    const char* title;
  };
  const Case cases[] = {{L"U+2713", 0x2713, "DejaVu"},
                        {L"U+0100", 0x100, nullptr},
                        {L"U+00E9", 0xE9, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Printable(c.query));
    gridtest::Kavo kavo;
    ASSERT_TRUE(kavo.Start({{"Facename", "Liberation Mono\xA0TT"}}) && kavo.ShowRestored());
    Reader reader(kavo);
    ASSERT_TRUE(findtest::OpenFind(kavo.main));
    findtest::TypeOnKeyboard(c.query);
    ASSERT_TRUE(findtest::QueryStands(kavo.main, c.query));
    kavo::PumpUntil([&] { return !findtest::ResultLines(kavo.main).empty(); }, 3000);
    kavo::InjectChord(VK_SHIFT, VK_RETURN);
    std::string seen;
    EXPECT_TRUE(reader.WaitFor(c.expected, &seen)) << seen;
    EXPECT_TRUE(reader.FocusedCellShown(kavo.main));
    EXPECT_FALSE(findtest::FindModeOpen(kavo.main));
    EXPECT_FALSE(IsIconic(kavo.main));
    if (c.title) EXPECT_NE(gridtest::Title(kavo.main).find(c.title), std::string::npos)
        << gridtest::Title(kavo.main);
    EXPECT_TRUE(kavo.Quit());
  }
}

// ---- An icon face and a face of 57,000 characters (the rig's icon kind) ----

namespace {

struct BlockRow {
  DWORD first, last;
  const char* name;
};
const BlockRow kBlocks[] = {
#include "blocks_check.inc"
};

// The entry the font list shows for a face in the Western set.
std::string WesternEntryOf(const char* face) {
  for (const gridtest::FontReport& r : gridtest::EnumerateFonts(face, DEFAULT_CHARSET))
    if (r.charset == ANSI_CHARSET) return r.entry;
  return "";
}


}  // namespace

// Font Awesome's icons live in the private use area beyond its entry's
// cells: the last of them (Ctrl+End) arrives as itself, typed into
// Notepad, as its HTML reference, and in WordPad with font information in
// Font Awesome, which gives it its look.
TEST(StripIcons, AnIconArrivesAsItself) {
  std::string entry = WesternEntryOf("FontAwesome");
  ASSERT_FALSE(entry.empty()) << "Font Awesome in the font list";
  WCHAR icon = 0xF8FF;
  while (icon > 0xE000 && !kavo::FaceHasGlyph("FontAwesome", icon)) --icon;
  ASSERT_GT(icon, 0xF000);
  const outtest::Action lastIcon = {"Ctrl+End, Enter", [](HWND w) {
                                      kavo::InjectChord(VK_CONTROL, VK_END);
                                      kavo::PumpFor(300);
                                      kavo::InjectTap(VK_RETURN);
                                    }};
  struct Case {
    const char* name;
    const char* option;
    std::wstring expected;
  };
  const Case cases[] = {{"typed", nullptr, std::wstring(1, icon)},
                        {"HTML", "HTML-Translation", L"&#" + std::to_wstring(icon) + L";"},
                        {"font information", "RTF-Info", std::wstring(1, icon)}};
  kavo::Application notepad;
  ASSERT_TRUE(notepad.StartNotepad());
  for (const Case& c : cases) {
    outtest::Kavo kavo;
    std::vector<std::pair<std::string, std::string>> settings = {{"Facename", entry}};
    if (c.option) settings.push_back({c.option, "YES"});
    ASSERT_TRUE(kavo.Start(settings)) << c.name;
    outtest::Deliver(notepad, kavo, lastIcon, outtest::IsWide(c.expected), c.name);
    EXPECT_TRUE(kavo.Quit()) << c.name;
  }
  kavo::Application wordpad;
  ASSERT_TRUE(wordpad.StartWordPad());
  outtest::Kavo kavo;
  ASSERT_TRUE(kavo.Start({{"Facename", entry}, {"RTF-Info", "YES"}}));
  outtest::Deliver(wordpad, kavo, lastIcon, outtest::IsWide(std::wstring(1, icon)), "WordPad");
  EXPECT_TRUE(kavo.Quit());
  std::string copy;
  ASSERT_TRUE(outtest::CopyFromWordPad(wordpad, &copy));
  EXPECT_NE(copy.find("FontAwesome"), std::string::npos) << copy;
}

// Unifont: Ctrl+Down goes from block to block, each time to the first
// character of the next block the face draws beyond the Western code page
// (Blocks.txt as the build took it); Ctrl+End to its last character, at
// or beyond the plane's last it draws, after which nothing follows.
TEST(StripIcons, UnifontBlocksAndItsEnd) {
  ComThread com;
  std::string entry = WesternEntryOf("Unifont");
  ASSERT_FALSE(entry.empty()) << "Unifont in the font list";
  gridtest::Kavo kavo;
  ASSERT_TRUE(StartRestored(kavo, entry.c_str()));
  PostMessageA(kavo.main, WM_CHAR, 255, 1);
  std::vector<Step> steps;
  size_t block = 0;
  while (kBlocks[block].last < 0x100) ++block;
  for (int jump = 0; jump < 12; ++jump, ++block) {
    DWORD first = 0;
    for (; !first; ++block)
      for (DWORD c = kBlocks[block].first; c <= kBlocks[block].last && !first; ++c)
        if (kavo::FaceHasGlyph("Unifont", WCHAR(c)) && !WesternHolds(WCHAR(c))) first = c;
    --block;
    steps.push_back({kBlocks[block].name, CtrlKey, VK_DOWN, first});
  }
  RunSteps(kavo, steps);
  Reader reader(kavo);
  kavo::InjectChord(VK_CONTROL, VK_END);
  DWORD lastInPlane = 0xFFFF;
  while (lastInPlane > 0x100 && !kavo::FaceHasGlyph("Unifont", WCHAR(lastInPlane))) --lastInPlane;
  ASSERT_TRUE(kavo::PumpUntil([&] {
    return LeadingCodePoint(reader.FocusedName()) >= lastInPlane;
  }, 4000)) << Printable(reader.FocusedName());
  std::wstring last = reader.FocusedName();
  for (BYTE key : {VK_RIGHT, VK_DOWN}) {
    kavo::InjectTap(key);
    kavo::PumpFor(300);
    EXPECT_EQ(Printable(reader.FocusedName()), Printable(last));
  }
  EXPECT_TRUE(kavo.Quit());
}

// Font Awesome's icons are found by their own names, split at "_": the
// line names the icon and its face, and Enter on it delivers it as itself.
// A name Unicode's characters answer to too ("cog", a word of the gear)
// lists them first, the icon after them.
TEST(StripIcons, IconsAreFoundByTheirNames) {
  std::string entry = WesternEntryOf("FontAwesome");
  ASSERT_FALSE(entry.empty()) << "Font Awesome in the font list";
  struct Case {
    const wchar_t* query;
    WCHAR icon;
    const wchar_t* line;  // the icon's line after its character
    WCHAR first;          // the first result, which Enter delivers
  };
  const Case cases[] = {
      {L"star empty", 0xF006, L"  U+F006  star empty  \x2014  FontAwesome", 0xF006},
      {L"zoom in", 0xF00E, L"  U+F00E  zoom in  \x2014  FontAwesome", 0xF00E},
      {L"cog", 0xF013, L"  U+F013  cog  \x2014  FontAwesome", 0x2699}};
  kavo::Application notepad;
  ASSERT_TRUE(notepad.StartNotepad());
  for (const Case& c : cases) {
    outtest::Kavo kavo;
    ASSERT_TRUE(kavo.Start({{"Facename", "Liberation Sans\xA0TT"}})) << Printable(c.query);
    std::vector<std::wstring> lines;
    outtest::Action find = {"F6, the name, Enter", [&](HWND w) {
                              ASSERT_TRUE(findtest::OpenFind(w));
                              findtest::TypeOnKeyboard(c.query);
                              EXPECT_TRUE(findtest::QueryStands(w, c.query));
                              lines = findtest::ResultLines(w);
                              kavo::InjectTap(VK_RETURN);
                            }};
    outtest::Deliver(notepad, kavo, find, outtest::IsWide(std::wstring(1, c.first)),
                     Printable(c.query));
    std::wstring wanted = std::wstring(1, c.icon) + c.line;
    bool listed = false;
    for (const std::wstring& line : lines) listed = listed || line == wanted;
    EXPECT_TRUE(listed) << Printable(wanted) << " among " << lines.size() << " lines, first "
                        << (lines.empty() ? "" : Printable(lines[0]));
    EXPECT_TRUE(kavo.Quit());
  }
}

// Shift+Enter on an icon found by its name shows it in Font Awesome's
// rows beyond, where the screen reader reads it by its glyph and name.
TEST(StripIcons, AFoundIconShowsInTheStripByItsName) {
  ComThread com;
  gridtest::Kavo kavo;
  ASSERT_TRUE(StartRestored(kavo, "Liberation Sans\xA0TT"));
  Reader reader(kavo);
  ASSERT_TRUE(findtest::OpenFind(kavo.main));
  findtest::TypeOnKeyboard(L"star empty");
  ASSERT_TRUE(findtest::QueryStands(kavo.main, L"star empty"));
  kavo::PumpUntil([&] { return !findtest::ResultLines(kavo.main).empty(); }, 3000);
  kavo::InjectChord(VK_SHIFT, VK_RETURN);
  std::string seen;
  EXPECT_TRUE(reader.WaitFor(0xF006, &seen)) << seen;
  EXPECT_EQ(Printable(reader.FocusedName()), Printable(L"\xF006  U+F006  star empty"));
  EXPECT_NE(gridtest::Title(kavo.main).find("FontAwesome"), std::string::npos)
      << gridtest::Title(kavo.main);
  EXPECT_TRUE(kavo.Quit());
}
