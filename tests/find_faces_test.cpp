// Find mode among the fonts of real desktops. In the prefix with
// thousands of entries (MANYFACES: the rig's fonts, Wine's own and 500
// faces of nine character sets each): every entry counts, the faces that
// sort last too, a private-use code gives a line for each symbol face
// that draws it, and a result arrives in Notepad. Among a Linux desktop's
// fonts (DESKTOPFONTS): the glyph of a result sits on the line's text as
// the grid draws it, in every face of the table.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "find_keys.h"

using namespace kavo;
using namespace outtest;
using namespace findtest;

namespace {

const char kLastFace[] = "Many Faces 0500";

struct Entry {
  std::string face, text;
  int charset;
};

int CALLBACK AddEntry(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD type, LPARAM list) {
  Entry entry{font->lfFaceName, font->lfFaceName, metrics->tmCharSet};
  if (type & TRUETYPE_FONTTYPE) entry.text += "\xA0TT";
  reinterpret_cast<std::vector<Entry>*>(list)->push_back(entry);
  return 1;
}

// Every face and character set the system reports, as find mode collects
// them.
std::vector<Entry> Entries() {
  std::vector<Entry> entries;
  LOGFONTA pattern{};
  pattern.lfCharSet = DEFAULT_CHARSET;
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesExA(dc, &pattern, AddEntry, LPARAM(&entries), 0);
  ReleaseDC(nullptr, dc);
  return entries;
}

// The entry text of a face's Western (or symbol) entry, as the setting
// Facename stores it.
std::string EntryOf(const std::string& face) {
  for (const Entry& e : Entries())
    if (e.face == face && (e.charset == ANSI_CHARSET || e.charset == SYMBOL_CHARSET))
      return e.text + (e.charset == SYMBOL_CHARSET ? "\xA0/sy" : "");
  return face;
}

// KAVO up over nothing else, with this face current, in find mode.
bool StartInFindMode(Kavo& kavo, const std::string& face) {
  return kavo.Start({{"Facename", EntryOf(face)}}) && kavo.BringUp() && OpenFind(kavo.hwnd);
}

// The query typed anew (F6 selects the old one), and the lines it gives.
std::vector<std::wstring> Ask(HWND kavo, const std::wstring& query, bool someResult = true) {
  InjectTap(VK_F6);
  PumpFor(100);
  TypeOnKeyboard(query);
  if (someResult) {
    EXPECT_TRUE(QueryStands(kavo, query)) << Printable(query);
  } else {
    PumpUntil([&] { return ControlText(GetDlgItem(kavo, kFindEdit)) == query; }, 3000);
    PumpFor(300);
  }
  return ResultLines(kavo);
}

std::string Dump(const std::vector<std::wstring>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size() && i < 8; ++i) text += "\n  " + Utf8(lines[i]);
  return text;
}

bool EndsWith(const std::wstring& line, const std::wstring& end) {
  return line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0;
}

TEST(ManyFaces, PrefixHasThousandsOfEntries) {
  std::vector<Entry> entries = Entries();
  std::set<std::string> faces;
  for (const Entry& e : entries) faces.insert(e.face);
  printf("%zu entries of %zu faces\n", entries.size(), faces.size());
  EXPECT_GE(entries.size(), 3000u);
  for (const char* face : {kLastFace, "Marlett", "Symbol", "Tahoma", "Webdings", "Wingdings"})
    EXPECT_EQ(faces.count(face), 1u) << face;
}

struct FirstRow {
  const char* face;  // the current face
  const wchar_t* query;
  wchar_t first;
  const wchar_t* entry;  // the end of the first line: its entry and byte
};

// The faces that sort after the thousands of others are found, in their
// every character set. Tahoma draws the not-equal sign itself, so it goes
// before Symbol's byte 185, which would arrive as a private-use code.
const FirstRow kFirstRows[] = {
    {"Tahoma", L"not equal", 0x2260, L"\x2014  Tahoma"},
    {"Tahoma", L"U+2260", 0x2260, L"\x2014  Tahoma"},
    {"Tahoma", L"E acute", 0x00C9, L"\x2014  Tahoma, 201"},
    {kLastFace, L"E acute", 0x00C9, L"\x2014  Many Faces 0500, 201"},
    {kLastFace, L"cyrillic small zhe", 0x0436, L"\x2014  Many Faces 0500 (Cyrillic), 230"},
    {kLastFace, L"L stroke", 0x0141, L"\x2014  Many Faces 0500 (Baltic), 217"},
};

TEST(ManyFaces, EveryEntryCounts) {
  for (const char* face : {"Tahoma", kLastFace}) {
    Kavo kavo;
    ASSERT_TRUE(StartInFindMode(kavo, face)) << face;
    for (const FirstRow& row : kFirstRows) {
      if (std::string(row.face) != face) continue;
      std::string label = std::string(row.face) + ", " + Utf8(row.query);
      std::vector<std::wstring> lines = Ask(kavo.hwnd, row.query);
      ASSERT_FALSE(lines.empty()) << label;
      EXPECT_EQ(lines[0][0], row.first) << label << Dump(lines);
      EXPECT_TRUE(EndsWith(lines[0], row.entry)) << label << Dump(lines);
    }
    EXPECT_TRUE(kavo.Quit()) << face;
  }
}

struct PrivateRow {
  const char* face;
  const wchar_t* query;
  std::vector<std::wstring> entries;  // the lines' entries, in order
};

// Each symbol face draws its own sign at a private-use code; under Wine
// its Wingdings, Marlett and Webdings hold a few glyphs each (wine.md):
// U+F06C both Wingdings and Marlett, U+F030 Marlett and Webdings, U+F04A
// none of them.
const PrivateRow kPrivateRows[] = {
    {"Wingdings", L"U+F06C", {L"Wingdings, 108", L"Marlett, 108"}},
    {"Marlett", L"U+F06C", {L"Marlett, 108", L"Wingdings, 108"}},
    {"Tahoma", L"U+F06C", {L"Marlett, 108", L"Wingdings, 108"}},
    {"Wingdings", L"U+F030", {L"Marlett, 48", L"Webdings, 48"}},
    {"Webdings", L"U+F030", {L"Webdings, 48", L"Marlett, 48"}},
    {"Wingdings", L"U+F04A", {}},
};

TEST(ManyFaces, PrivateUseCodeGivesEachSymbolFaceThatDrawsIt) {
  for (const PrivateRow& row : kPrivateRows) {
    std::string label = std::string(row.face) + ", " + Utf8(row.query);
    Kavo kavo;
    ASSERT_TRUE(StartInFindMode(kavo, row.face)) << label;
    std::vector<std::wstring> lines = Ask(kavo.hwnd, row.query, !row.entries.empty());
    ASSERT_EQ(lines.size(), row.entries.size()) << label << Dump(lines);
    for (size_t i = 0; i < lines.size(); ++i)
      EXPECT_TRUE(EndsWith(lines[i], L"\x2014  " + row.entries[i])) << label << Dump(lines);
    EXPECT_TRUE(kavo.Quit());
  }
}

// The Windows 95 family's list is an ANSI one whose lines begin with the
// code point; the entries are the same.
TEST(ManyFaces, Windows95FamilyUnderWine) {
  const char appDefaults[] = "Software\\Wine\\AppDefaults\\KAVO.exe";
  ASSERT_TRUE(WriteString(HKEY_CURRENT_USER, appDefaults, "Version", "win95"));
  Kavo kavo;
  ASSERT_TRUE(StartInFindMode(kavo, kLastFace));
  const std::pair<const wchar_t*, std::vector<std::wstring>> rows[] = {
      {L"not equal", {L"Symbol, 185"}},
      {L"E acute", {L"Many Faces 0500, 201"}},
      {L"U+F06C", {L"Marlett, 108", L"Wingdings, 108"}},
  };
  for (const auto& row : rows) {
    std::vector<std::wstring> lines = Ask(kavo.hwnd, row.first);
    ASSERT_GE(lines.size(), row.second.size()) << Utf8(row.first);
    EXPECT_EQ(lines[0].compare(0, 2, L"U+"), 0) << Dump(lines);
    for (size_t i = 0; i < row.second.size(); ++i)
      EXPECT_TRUE(EndsWith(lines[i], L"\x2014  " + row.second[i])) << Utf8(row.first) << Dump(lines);
  }
  EXPECT_TRUE(kavo.Quit());
  DeleteKeyTree(HKEY_CURRENT_USER, appDefaults);
}

TEST(ManyFaces, ResultArrivesInNotepad) {
  Application notepad;
  ASSERT_TRUE(notepad.StartNotepad());
  Kavo kavo;
  ASSERT_TRUE(kavo.Start({{"Facename", EntryOf(kLastFace)}}));
  Deliver(notepad, kavo, FindAndEnter(L"not equal"), IsWide(L"\x2260"), "not equal");
  Deliver(notepad, kavo, FindAndEnter(L"cyrillic small zhe"), IsWide(L"\x0436"), "zhe");
  EXPECT_TRUE(kavo.Quit());
}

// ---- The glyph on the line ------------------------------------------------

// The rows of ink of the first result line, in the glyph's column and in
// the first characters of its text ("U+0078", whose bottom is the text's
// baseline): top and bottom, -1 where there is none.
struct Ink {
  int glyphTop = -1, glyphBottom = -1, textTop = -1, textBottom = -1;
};

Ink FirstLineInk(HWND kavo) {
  Ink ink;
  Capture picture;
  HWND list = GetDlgItem(kavo, kFindList);
  if (!CaptureClient(list, &picture)) return ink;
  // The figures of the 96-DPI strip: the glyph left of the line's text,
  // the code point at its beginning; one line, of 18 pixels or more.
  const int textLeft = 30, codeRight = 66;
  const int lineHeight = int(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  uint32_t background = picture.At(1, 1);
  for (int y = 0; y < lineHeight && y < picture.height; ++y)
    for (int x = 0; x < codeRight && x < picture.width; ++x) {
      if (picture.At(x, y) == background) continue;
      int& top = x < textLeft ? ink.glyphTop : ink.textTop;
      int& bottom = x < textLeft ? ink.glyphBottom : ink.textBottom;
      if (top < 0) top = y;
      bottom = y;
    }
  return ink;
}

// Faces whose ascent and line spacing differ from the strip font's: the
// URW ones of a Linux desktop's Ghostscript first.
const char* const kGlyphFaces[] = {"C059", "Nimbus Sans", "P052", "DejaVu Serif",
                                   "Liberation Mono", "Noto Sans"};

TEST(GlyphOnTheLine, InEveryFaceAsTheGridDrawsIt) {
  for (const char* face : kGlyphFaces) {
    Kavo kavo;
    ASSERT_TRUE(StartInFindMode(kavo, face)) << face;
    // An x stands on the baseline of the text beside it.
    std::vector<std::wstring> lines = Ask(kavo.hwnd, L"U+0078");
    ASSERT_FALSE(lines.empty()) << face;
    EXPECT_NE(lines[0].find(std::wstring(L"\x2014  ") + Wide(face) + L", 120"), std::wstring::npos)
        << face << Dump(lines);
    PumpFor(200);
    Ink x = FirstLineInk(kavo.hwnd);
    ASSERT_GE(x.glyphBottom, 0) << face << ": no glyph drawn";
    ASSERT_GE(x.textBottom, 0) << face << ": no text drawn";
    EXPECT_LE(abs(x.glyphBottom - x.textBottom), 1)
        << face << ": the x ends on row " << x.glyphBottom << ", the text on " << x.textBottom;
    // A hyphen-minus sits between the baseline and the top of the digits,
    // not on the baseline as an underscore would.
    Ask(kavo.hwnd, L"U+002D");
    PumpFor(200);
    Ink hyphen = FirstLineInk(kavo.hwnd);
    ASSERT_GE(hyphen.glyphBottom, 0) << face << ": no hyphen drawn";
    EXPECT_LE(hyphen.glyphBottom, hyphen.textBottom - 2) << face << ": the hyphen ends on row "
                                                         << hyphen.glyphBottom << ", the text on "
                                                         << hyphen.textBottom;
    EXPECT_GT(hyphen.glyphTop, hyphen.textTop) << face;
    EXPECT_TRUE(kavo.Quit()) << face;
  }
}

// ---- The list on every key -------------------------------------------------

bool PasteQuery(HWND kavo, const std::wstring& query);

// The list as the screen shows it, its scroll bar included: the part of
// the strip's client area that the list covers.
Capture ListOnScreen(HWND kavo) {
  Capture strip, list;
  HWND box = GetDlgItem(kavo, kFindList);
  RECT place;
  GetWindowRect(box, &place);
  MapWindowPoints(nullptr, kavo, reinterpret_cast<POINT*>(&place), 2);
  if (!CaptureClient(kavo, &strip)) return list;
  list.width = place.right - place.left;
  list.height = place.bottom - place.top;
  for (int y = place.top; y < place.bottom; ++y)
    for (int x = place.left; x < place.right; ++x) list.pixels.push_back(strip.At(x, y));
  return list;
}

// Key by key into a query and back out of it, the list and its scroll bar
// show after each key what they show when drawn anew: no line of the
// query before stays, no line is left out, the scroll bar comes and goes
// with the results that overflow the list. The lines are the screen
// reader's of the same query pasted whole into a list filled anew. A
// repaint of the whole strip leaves the list as it stands, and the query
// its caret.
TEST(ListOnEveryKey, ShowsWhatItShowsDrawnAnew) {
  Kavo kavo;
  ASSERT_TRUE(StartInFindMode(kavo, "DejaVu Sans"));
  HWND list = GetDlgItem(kavo.hwnd, kFindList);
  const std::wstring query = L"heavy check";
  bool barSeen = false, barGone = false;
  auto check = [&](const std::wstring& typed) {
    ASSERT_TRUE(PumpUntil([&] { return ControlText(GetDlgItem(kavo.hwnd, kFindEdit)) == typed; },
                          3000));
    PumpFor(150);
    std::vector<std::wstring> lines = ResultLines(kavo.hwnd);
    Capture shown = ListOnScreen(kavo.hwnd);
    bool bar = (GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL) != 0;
    (bar ? barSeen : barGone) = true;
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    PumpFor(150);
    Capture anew = ListOnScreen(kavo.hwnd);
    ASSERT_EQ(shown.pixels.size(), anew.pixels.size());
    size_t differ = 0;
    for (size_t i = 0; i < shown.pixels.size(); ++i) differ += shown.pixels[i] != anew.pixels[i];
    EXPECT_EQ(differ, 0u) << "\"" << Utf8(typed) << "\": " << differ << " pixels differ";
    if (differ) {
      shown.SaveBmp("list-" + std::to_string(typed.size()) + "-shown.bmp");
      anew.SaveBmp("list-" + std::to_string(typed.size()) + "-anew.bmp");
    }
    // Find mode closed and opened again, the query pasted whole.
    InjectTap(VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(list); }, 3000));
    ASSERT_TRUE(PasteQuery(kavo.hwnd, typed));
    std::vector<std::wstring> asked = ResultLines(kavo.hwnd);
    EXPECT_EQ(lines, asked) << "\"" << Utf8(typed) << "\"" << Dump(lines) << Dump(asked);
  };
  InjectTap(VK_F6);
  PumpFor(100);
  for (size_t k = 1; k <= query.size(); ++k) {
    TypeOnKeyboard(query.substr(k - 1, 1));
    check(query.substr(0, k));
  }
  for (size_t k = query.size(); k-- > 1;) {
    InjectTap(VK_END);
    InjectTap(VK_BACK);
    check(query.substr(0, k));
  }
  EXPECT_TRUE(barSeen && barGone) << "the keys should both overflow the list and fit it";
  // The whole strip drawn again leaves the list as it stands.
  TypeOnKeyboard(L"c");
  PumpFor(300);
  Capture before = ListOnScreen(kavo.hwnd);
  InvalidateRect(kavo.hwnd, nullptr, TRUE);
  PumpFor(300);
  Capture after = ListOnScreen(kavo.hwnd);
  ASSERT_EQ(before.pixels.size(), after.pixels.size());
  EXPECT_TRUE(before.pixels == after.pixels) << "the strip's repaint changed the list";
  // The query keeps its caret through the hint's and the strip's repaints.
  EXPECT_EQ(GuiThreadInfo(GetWindowThreadProcessId(kavo.hwnd, nullptr)).hwndCaret,
            GetDlgItem(kavo.hwnd, kFindEdit));
  EXPECT_TRUE(kavo.Quit());
}

// ---- The words of the line ------------------------------------------------

bool PasteQuery(HWND kavo, const std::wstring& query) {
  if (!OpenClipboard(nullptr)) return false;
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (query.size() + 1) * sizeof(wchar_t));
  memcpy(GlobalLock(block), query.c_str(), (query.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(block);
  bool put = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
  CloseClipboard();
  if (!put) return false;
  InjectTap(VK_F6);
  PumpFor(100);
  InjectChord(VK_CONTROL, 'V');
  return QueryStands(kavo, query);
}

// The tallest solid block of the text colour, two pixels wide or more, in
// the first line's text: a face draws such a bar for a character it lacks
// (2 x 9 pixels at 96 DPI), while the strokes of letters are one pixel
// thin or short.
struct Block {
  int width = 0, height = 0;
};

Block TallestSolidBlock(HWND kavo) {
  Capture picture;
  Block biggest;
  HWND list = GetDlgItem(kavo, kFindList);
  if (!CaptureClient(list, &picture)) return biggest;
  // The 96-DPI figures: the line's text from 30 pixels on, 18 pixels high;
  // the first line is highlighted, its text in the highlight's text colour.
  const int textLeft = 30, lineHeight = 18;
  COLORREF ink = GetSysColor(COLOR_HIGHLIGHTTEXT);
  uint32_t text = Rgb(GetRValue(ink), GetGValue(ink), GetBValue(ink));
  auto solid = [&](int x, int y, int w, int h) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i)
        if (picture.At(i, j) != text) return false;
    return true;
  };
  for (int y = 0; y + 1 < lineHeight && y < picture.height; ++y)
    for (int x = textLeft; x + 1 < picture.width; ++x)
      for (int w = 2; x + w <= picture.width && solid(x, y, w, 2); ++w)
        for (int h = 2; y + h <= lineHeight && solid(x, y, w, h); ++h)
          if (h > biggest.height) biggest = {w, h};
  return biggest;
}

// The words a result was found by stand in its line as themselves,
// whatever their script: not one bar of a character the face lacks.
TEST(LineText, EveryWordShowsAsItself) {
  Kavo kavo;
  ASSERT_TRUE(StartInFindMode(kavo, "DejaVu Sans"));
  const std::wstring queries[] = {
      L"r\x00F3\x017Cne",                                          // różne
      L"e\x015Fit de\x011Fildir",                                  // eşit değildir
      L"\x043D\x0435 \x0440\x0430\x0432\x043D\x043E",             // не равно
      L"\x03B4\x03B5\x03BD \x03B5\x03AF\x03BD\x03B1\x03B9 \x03AF\x03C3\x03BF",  // δεν είναι ίσο
      L"ungleich"};
  for (const std::wstring& query : queries) {
    ASSERT_TRUE(PasteQuery(kavo.hwnd, query)) << Utf8(query);
    std::vector<std::wstring> lines = ResultLines(kavo.hwnd);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find(L"(" + query + L")"), std::wstring::npos) << Dump(lines);
    PumpFor(300);
    Block block = TallestSolidBlock(kavo.hwnd);
    EXPECT_LT(block.height, 6) << Utf8(query) << ": a bar of " << block.width << " x "
                               << block.height << " pixels";
  }
  EXPECT_TRUE(kavo.Quit());
}

}  // namespace

// ---- Among the faces of a Debian desktop ----------------------------------

namespace {

// The face a line names after its dash.
std::wstring LineFace(const std::wstring& line) {
  size_t dash = line.rfind(L"\x2014  ");
  if (dash == std::wstring::npos) return L"";
  std::wstring face = line.substr(dash + 3);
  return face.substr(0, face.find(L','));
}

// The size of the ink of the first line's glyph (left of its text) as the
// screen shows it, and of the face's own glyph for the same units drawn
// here at the line's size, unsmoothed as KAVO draws under Wine: two
// boxes for the halves of a pair, or another face's glyph, differ.
// The size of what differs from `background` in the picture's top left
// `width` x `height` pixels; 0 x 0 where nothing does.
SIZE InkSize(const Capture& picture, int width, int height, uint32_t background) {
  RECT ink = {width, height, -1, -1};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (picture.At(x, y) != background) {
        ink.left = std::min<LONG>(ink.left, x), ink.right = std::max<LONG>(ink.right, x);
        ink.top = std::min<LONG>(ink.top, y), ink.bottom = std::max<LONG>(ink.bottom, y);
      }
  SIZE size = {0, 0};
  if (ink.right >= 0) size = {ink.right - ink.left + 1, ink.bottom - ink.top + 1};
  return size;
}

SIZE LineGlyphInk(HWND kavo) {
  Capture picture;
  HWND list = GetDlgItem(kavo, kFindList);
  SIZE size = {0, 0};
  if (!CaptureClient(list, &picture)) return size;
  const int textLeft = 30, lineHeight = int(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  return InkSize(picture, textLeft - 2, std::min(lineHeight, picture.height), picture.At(1, 1));
}

SIZE FaceGlyphInk(const std::wstring& face, const std::wstring& units) {
  HDC dc = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  const int width = 64, height = 48;
  HBITMAP dib = CreateDib32(dc, width, height, &bits);
  HGDIOBJ oldBitmap = SelectObject(dc, dib);
  HFONT font = CreateFontW(-16, 0, 0, 0, FW_DONTCARE, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                           NONANTIALIASED_QUALITY, 0, face.c_str());
  HGDIOBJ oldFont = SelectObject(dc, font);
  RECT all = {0, 0, width, height};
  FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  ExtTextOutW(dc, 8, 8, 0, nullptr, units.c_str(), UINT(units.size()), nullptr);
  GdiFlush();
  Capture picture;
  CopyDibPixels(bits, width, height, &picture);
  SelectObject(dc, oldFont);
  DeleteObject(font);
  SelectObject(dc, oldBitmap);
  DeleteObject(dib);
  DeleteDC(dc);
  return InkSize(picture, width, height, Rgb(255, 255, 255));
}

// The code point a line names ("U+1F589"), as its units.
std::wstring LineUnits(const std::wstring& line) {
  size_t at = line.find(L"U+");
  if (at == std::wstring::npos) return L"";
  unsigned long code = wcstoul(line.c_str() + at + 2, nullptr, 16);
  if (code < 0x10000) return std::wstring(1, wchar_t(code));
  code -= 0x10000;
  return {wchar_t(0xD800 + (code >> 10)), wchar_t(0xDC00 + (code & 0x3FF))};
}

}  // namespace

// The prefix of DESKTOPFACES has the faces of the desktop the order and the
// lines were tried on: a colour emoji face, DejaVu's math face, FreeFont,
// STIX, TeX Gyre, Noto's symbols and cuneiform.
TEST(DesktopFaces, PrefixHasTheFacesOfADebianDesktop) {
  std::set<std::string> faces;
  for (const Entry& e : Entries()) faces.insert(e.face);
  for (const char* face : {"Noto Color Emoji", "DejaVu Math TeX Gyre", "FreeSerif", "STIXGeneral",
                           "TeXGyreSchola", "Noto Sans Symbols2", "Noto Sans Cuneiform",
                           "Symbola"})
    EXPECT_TRUE(faces.count(face)) << face;
}

// Every kind of face a result line comes from draws its glyph and the whole
// of its text: an emoji from a face of outlines, not from the colour
// bitmaps GDI cannot draw; a sign of a face whose ascent is far taller than
// the strip font's (DejaVu Math TeX Gyre's ✓, ➡ and ⬆, Noto Sans
// Cuneiform's ⍻) with its glyph and its text on the line, not pushed below
// it; a character beyond the plane from Noto Sans Symbols2.
TEST(DesktopFaces, EveryKindOfFaceDrawsItsLine) {
  struct Row { const wchar_t* query; const wchar_t* notFrom; };
  const Row rows[] = {{L"rocket", L"Noto Color Emoji"}, {L"thumbs up", L"Noto Color Emoji"},
                      {L":fire:", L"Noto Color Emoji"}, {L"check mark", nullptr},
                      {L"U+27A1", nullptr},             {L"U+2B06", nullptr},
                      {L"U+237B", nullptr},             {L"U+1F589", nullptr},
                      // Beyond the plane, from Noto's symbols.
                      {L"U+1F800", nullptr}};
  Kavo kavo;
  ASSERT_TRUE(StartInFindMode(kavo, "Liberation Sans"));
  for (const Row& row : rows) {
    std::vector<std::wstring> lines = Ask(kavo.hwnd, row.query);
    ASSERT_FALSE(lines.empty()) << Utf8(row.query);
    std::wstring face = LineFace(lines[0]);
    if (row.notFrom) EXPECT_NE(face, row.notFrom) << Utf8(row.query) << Dump(lines);
    PumpFor(200);
    Ink ink = FirstLineInk(kavo.hwnd);
    EXPECT_GE(ink.glyphBottom, 0) << Utf8(row.query) << ": no glyph drawn" << Dump(lines);
    EXPECT_GE(ink.textTop, 1) << Utf8(row.query) << ": no text drawn, or at the line's top";
    int lineHeight = int(SendMessageW(GetDlgItem(kavo.hwnd, kFindList), LB_GETITEMHEIGHT, 0, 0));
    EXPECT_LE(ink.textBottom, lineHeight - 2)
        << Utf8(row.query) << ": the text runs below the line of " << lineHeight;
    // One code point's glyph is the face's own (a sequence's the script
    // functions join).
    if (row.query[0] == 'U') {
      SIZE shown = LineGlyphInk(kavo.hwnd), own = FaceGlyphInk(face, LineUnits(lines[0]));
      EXPECT_GT(own.cx, 0) << Utf8(row.query) << ": " << Utf8(face) << " draws nothing";
      EXPECT_LE(abs(shown.cx - own.cx), 1) << Utf8(row.query) << " from " << Utf8(face) << ": "
                                           << shown.cx << " pixels wide, its own " << own.cx;
      EXPECT_LE(abs(shown.cy - own.cy), 1) << Utf8(row.query) << " from " << Utf8(face) << ": "
                                           << shown.cy << " pixels high, its own " << own.cy;
    }
  }
  EXPECT_TRUE(kavo.Quit());
}
