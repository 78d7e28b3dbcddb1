// The key events of the delivery operations and of the HTML references, as
// they arrive at the foreground window of this process: in the Windows
// form (Alt codes, Shift+Insert) unless a test makes the platform decision.
#include <gtest/gtest.h>

#include <map>

#include "kavo_test.h"
#include "fonts/fonts.h"
#include "core/platform.h"
#include "output/output.h"
#include "output_keys.h"
#include "core/appstate.h"

using namespace kavo;
using namespace outtest;

namespace {

// Runs one operation with the recorder in front and gives the events it
// sent, once count of them arrived (and a moment for any extra).
template <typename Operation>
std::vector<KeyEvent> Record(KeyRecorder& rec, size_t count, Operation operation,
                             DWORD settle_ms = 50) {
  rec.Clear();
  operation();
  PumpUntil([&] { return rec.keys.size() >= count; }, 5000);
  PumpFor(settle_ms);
  return rec.keys;
}

class OutputKeys : public testing::Test {
 protected:
  void SetUp() override {
    Platform(false, false);
    Entry("Arial", ANSI_CHARSET);
    ASSERT_TRUE(rec.Create());
    ASSERT_TRUE(rec.MakeForeground());
  }
  void TearDown() override {
    Platform(false, false);
    Entry("Arial", ANSI_CHARSET);
  }
  // The selected entry, as selecting its font leaves the state.
  static void Entry(const char* face, int charset) {
    lstrcpyA(AppState.FaceName, face);
    AppState.CurrentCharset = BYTE(charset);
    AppState.CharsetCodePage = CodePageOfCharset(charset);
    AppState.SymbolEncoding = IsSymbolEncodingFace(face);
    SetEntrySymbolFaceMap(SymbolFaceMapOf(face));
  }
  // The two answers of the decision at start, as a system would give them.
  static void Platform(bool unicodeKeys, bool wine) {
    AppState.UnicodeKeyInput =
        unicodeKeys ? (SendInputEntry)GetProcAddress(GetModuleHandleA("user32.dll"), "SendInput")
                    : NULL;
    AppState.WineAdaptations = wine;
  }
  KeyRecorder rec;
};

// The decision made at start: on Wine every typed character becomes one
// Unicode key event pair that gives the character Windows composes from
// the Alt code, the plain paste becomes Ctrl+V, and handing over to the
// application releases the hotkey's modifiers; without it the Windows form
// comes back.
TEST_F(OutputKeys, PlatformDecisionChangesTypingAndPaste) {
  ChooseKeyDelivery();
  ASSERT_EQ(AppState.WineAdaptations, OnWine());
  if (OnWine()) ASSERT_NE(AppState.UnicodeKeyInput, nullptr);
  if (!OnWine()) GTEST_SKIP() << "Windows keeps Alt codes and Shift+Insert";

  struct Case {
    int code;
    unsigned wide;
  };
  // 128 and 159 lie outside Latin-1 in the Windows code page.
  const Case cases[] = {{233, 0xE9}, {128, 0x20AC}, {159, 0x178}, {65, 'A'}, {32, ' '}};
  for (const Case& c : cases) {
    std::vector<KeyEvent> got = Record(rec, 2, [&] { TypeAltCode(BYTE(c.code)); });
    EXPECT_EQ(Describe(got), Describe(UnicodeKey(c.code))) << c.code;
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].scan, c.wide) << c.code;
    EXPECT_TRUE(AllInjected(got));
    // The recorder is an ANSI window: the character comes back as the byte.
    EXPECT_EQ(rec.chars, std::vector<unsigned>{unsigned(c.code)}) << c.code;
  }
  std::vector<KeyEvent> got = Record(rec, 16, [] { TypeHtmlEntity(233); });
  EXPECT_EQ(Describe(got), Describe(UnicodeKeys("&eacute;")));
  EXPECT_EQ(rec.Chars(), "&eacute;");
  got = Record(rec, 4, [] { SendPlatformPaste(); });
  EXPECT_EQ(Describe(got), Describe(CtrlV()));

  // Handing over to the application below releases Ctrl, then Alt.
  StandInWindow main;
  ASSERT_TRUE(main.Create());
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == main.hwnd; }, 3000));
  got = Record(rec, 2, [&] { HandOverToTarget(main.hwnd); });
  EXPECT_EQ(Describe(got), "11/00^ 12/00^ ");
  EXPECT_EQ(GetForegroundWindow(), rec.hwnd);

  Platform(false, false);
  ShowWindow(main.hwnd, SW_RESTORE);
  SetForegroundWindow(main.hwnd);
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == main.hwnd; }, 3000));
  got = Record(rec, 0, [&] { HandOverToTarget(main.hwnd); });
  EXPECT_EQ(Describe(got), "");
  got = Record(rec, 10, [] { TypeAltCode(233); });
  EXPECT_EQ(Describe(got), Describe(AltCode(233)));
  got = Record(rec, 4, [] { SendPlatformPaste(); });
  EXPECT_EQ(Describe(got), Describe(ShiftInsert()));
}

// The systems by their GetVersion answers: the NT family from Windows 2000
// on has Unicode key events; the 95 family and NT 4 do not.
TEST(OutputKeyPlatform, UnicodeKeyEventsFromWindows2000On) {
  struct Case {
    const char* system;
    DWORD version;
    bool unicode;
  };
  const Case cases[] = {
      {"Windows 95", 0xC3B60004, false},   {"Windows 98", 0xC0000A04, false},
      {"Windows ME", 0xC0005A04, false},   {"Windows NT 4.0", 0x05650004, false},
      {"Windows 2000", 0x08930005, true},  {"Windows XP", 0x0A280105, true},
      {"Windows 8 and later", 0x23F00206, true},
  };
  for (const Case& c : cases) EXPECT_EQ(HasUnicodeKeyEvents(c.version), c.unicode) << c.system;
}

// The selected character set gives the code page, the code page and the
// platform give the keys. The character is written out for an English
// session (Windows code page 1252, OEM 437) and a Russian one (1251, 866).
struct CharsetRow {
  const char* name;
  int charset;
  UINT page;  // kWindowsPage, kOemPage, or the page itself
  int code;
  unsigned english;
  unsigned russian;
};
const UINT kWindowsPage = 0, kOemPage = 1;

const CharsetRow kCharsetRows[] = {
    {"Cyrillic", RUSSIAN_CHARSET, 1251, 192, 0x0410, 0x0410},
    {"Greek", GREEK_CHARSET, 1253, 193, 0x0391, 0x0391},
    {"Eastern Europe", EASTEUROPE_CHARSET, 1250, 165, 0x0104, 0x0104},
    {"Turkish", TURKISH_CHARSET, 1254, 208, 0x011E, 0x011E},
    {"Baltic", BALTIC_CHARSET, 1257, 192, 0x0104, 0x0104},
    {"Hebrew", HEBREW_CHARSET, 1255, 224, 0x05D0, 0x05D0},
    {"Arabic", ARABIC_CHARSET, 1256, 199, 0x0627, 0x0627},
    {"Thai", THAI_CHARSET, 874, 161, 0x0E01, 0x0E01},
    {"Western", ANSI_CHARSET, 1252, 233, 0x00E9, 0x00E9},
    {"Western euro sign", ANSI_CHARSET, 1252, 128, 0x20AC, 0x20AC},
    {"Standard", DEFAULT_CHARSET, kWindowsPage, 233, 0x00E9, 0x0439},
    {"Symbol", SYMBOL_CHARSET, kWindowsPage, 224, 0x00E0, 0x0430},
    {"a number no system knows", 100, kWindowsPage, 233, 0x00E9, 0x0439},
    {"OEM", OEM_CHARSET, kOemPage, 130, 0x00E9, 0x0412},
};

std::vector<Key> UnicodePair(unsigned character) {
  return {{VK_PACKET, character, false}, {VK_PACKET, character, false}};
}

TEST_F(OutputKeys, CharsetCodePageAndKeys) {
  ASSERT_TRUE(OnWine()) << "the rows name the characters Wine's code pages give";
  const bool russian = GetACP() == 1251;
  ASSERT_TRUE(russian || GetACP() == 1252) << GetACP();
  for (const CharsetRow& row : kCharsetRows) {
    SCOPED_TRACE(row.name);
    UINT page = row.page == kWindowsPage ? GetACP() : row.page == kOemPage ? GetOEMCP() : row.page;
    ASSERT_EQ(CodePageOfCharset(row.charset), page);
    const unsigned character = russian ? row.russian : row.english;
    const BYTE code = BYTE(row.code);
    Entry("Arial", row.charset);

    // The 95 family and NT 4: the Alt code, whatever the set.
    Platform(false, false);
    std::vector<KeyEvent> got = Record(rec, 10, [&] { TypeEntryChar(code); });
    EXPECT_EQ(Describe(got), Describe(AltCode(row.code)));

    // Windows 2000 and later: the Alt code for the Windows code page, one
    // Unicode pair for any other.
    Platform(true, false);
    bool ownPage = page == GetACP();
    got = Record(rec, ownPage ? 10 : 2, [&] { TypeEntryChar(code); });
    EXPECT_EQ(Describe(got), Describe(ownPage ? AltCode(row.code) : UnicodePair(character)));

    // Wine: one Unicode pair, the character the grid shows.
    Platform(true, true);
    got = Record(rec, 2, [&] { TypeEntryChar(code); });
    EXPECT_EQ(Describe(got), Describe(UnicodePair(character)));
  }
}

// A face of the Symbol encoding, or one whose bytes Unicode has characters
// for (Wingdings), types the sign its grid shows wherever the
// system has Unicode key events, whatever character set it is listed with;
// the 95 family keeps the Alt code of the byte. A symbol font that no
// table knows (Marlett) keeps the Windows-code-page reading.
TEST_F(OutputKeys, SymbolEncodingKeys) {
  ASSERT_TRUE(OnWine());
  struct Case {
    const char* face;
    int charset;
    int code;
    unsigned character;  // 0: the byte in the Windows code page
  };
  const Case cases[] = {
      {"Symbol", SYMBOL_CHARSET, 97, 0x03B1},
      {"Symbol", SYMBOL_CHARSET, 229, 0x2211},
      {"Symbol", SYMBOL_CHARSET, 230, 0x239B},
      {"Standard Symbols PS", ANSI_CHARSET, 165, 0x221E},
      {"Standard Symbols L", ANSI_CHARSET, 34, 0x2200},
      {"Wingdings", SYMBOL_CHARSET, 252, 0x2713},
      {"Marlett", SYMBOL_CHARSET, 74, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.code));
    Entry(c.face, c.charset);
    WCHAR own = 0;
    const char byte = char(c.code);
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, &byte, 1, &own, 1), 1);
    const unsigned character = c.character ? c.character : own;
    Platform(false, false);
    std::vector<KeyEvent> got = Record(rec, 10, [&] { TypeEntryChar(BYTE(c.code)); });
    EXPECT_EQ(Describe(got), Describe(AltCode(c.code)));
    Platform(true, false);
    got = Record(rec, c.character ? 2 : 10, [&] { TypeEntryChar(BYTE(c.code)); });
    EXPECT_EQ(Describe(got), Describe(c.character ? UnicodePair(character) : AltCode(c.code)));
    Platform(true, true);
    got = Record(rec, 2, [&] { TypeEntryChar(BYTE(c.code)); });
    EXPECT_EQ(Describe(got), Describe(UnicodePair(character)));
  }
}

// A byte that its entry's two-byte code page cannot read alone goes as it
// did before: the Alt code, and under Wine the Windows-code-page character.
TEST_F(OutputKeys, LeadByteOfATwoBytePageGoesAsBefore) {
  ASSERT_TRUE(OnWine());
  const UINT japanese = CodePageOfCharset(SHIFTJIS_CHARSET);
  ASSERT_EQ(japanese, 932u);
  const BYTE lead = 0x81;
  WCHAR own = 0;
  ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, (const char*)&lead, 1, &own, 1), 1);
  Platform(true, false);
  Entry("MS Gothic", SHIFTJIS_CHARSET);
  std::vector<KeyEvent> got = Record(rec, 10, [&] { TypeEntryChar(lead); });
  EXPECT_EQ(Describe(got), Describe(AltCode(lead)));
  Platform(true, true);
  got = Record(rec, 2, [&] { TypeEntryChar(lead); });
  EXPECT_EQ(Describe(got), Describe(UnicodePair(own)));
}

TEST_F(OutputKeys, AltCodeIsAltWithFourKeypadDigits) {
  struct Case {
    int code;
    const char* keys;
  };
  const Case cases[] = {
      {65, "12/00v 60/52v 60/52^ 60/52v 60/52^ 66/4Dv 66/4D^ 65/4Cv 65/4C^ 12/00^ "},
      {255, "12/00v 60/52v 60/52^ 62/50v 62/50^ 65/4Cv 65/4C^ 65/4Cv 65/4C^ 12/00^ "},
      {200, "12/00v 60/52v 60/52^ 62/50v 62/50^ 60/52v 60/52^ 60/52v 60/52^ 12/00^ "},
      {32, "12/00v 60/52v 60/52^ 60/52v 60/52^ 63/51v 63/51^ 62/50v 62/50^ 12/00^ "},
  };
  for (const Case& c : cases) {
    std::vector<KeyEvent> got = Record(rec, 10, [&] { TypeAltCode(BYTE(c.code)); });
    EXPECT_EQ(Describe(got), c.keys) << "code " << c.code;
    EXPECT_TRUE(AllInjected(got));
    // Windows composes the character when Alt goes up; Wine does not.
    printf("Alt code %d: %zu characters composed\n", c.code, rec.chars.size());
  }
}

TEST_F(OutputKeys, PasteKeystrokes) {
  std::vector<KeyEvent> got = Record(rec, 4, [] { SendPlatformPaste(); });
  EXPECT_EQ(Describe(got), "10/00v 2D/00v 2D/00^ 10/00^ ");
  got = Record(rec, 4, [] { SendCtrlV(); });
  EXPECT_EQ(Describe(got), "11/00v 56/00v 56/00^ 11/00^ ");

  // Without Ctrl the paste is Shift+Insert.
  ASSERT_GE(GetKeyState(VK_CONTROL), 0);
  got = Record(rec, 4, [] { SendPasteKeystroke(); });
  EXPECT_EQ(Describe(got), Describe(ShiftInsert()));

  // With Ctrl held, as after Ctrl+1 or Ctrl+M, it is Ctrl+V, and the Ctrl
  // it sends is released again although the key is still held.
  InjectKey(VK_CONTROL, false);
  ASSERT_TRUE(PumpUntil([] { return GetKeyState(VK_CONTROL) < 0; }, 3000));
  got = Record(rec, 4, [] { SendPasteKeystroke(); });
  InjectKey(VK_CONTROL, true);
  PumpUntil([] { return GetKeyState(VK_CONTROL) >= 0; }, 3000);
  EXPECT_EQ(Describe(got), "11/00v 56/00v 56/00^ 11/00^ ");
  EXPECT_TRUE(AllInjected(got));
}

// Every name of the HTML table, by code, as the document lists them.
std::map<int, std::string> DocumentNames() {
  std::map<int, std::string> names{{34, "quot"}, {38, "amp"}, {60, "lt"}, {62, "gt"},
                                   {153, "trade"}, {159, "Yuml"}};
  const char* rows[] = {
      "nbsp iexcl cent pound curren yen brvbar sect uml copy ordf laquo not shy reg macr",
      "deg plusmn sup2 sup3 acute micro para middot cedil sup1 ordm raquo frac14 frac12 frac34 iquest",
      "Agrave Aacute Acirc Atilde Auml Aring AElig Ccedil Egrave Eacute Ecirc Euml Igrave Iacute Icirc Iuml",
      "ETH Ntilde Ograve Oacute Ocirc Otilde Ouml times Oslash Ugrave Uacute Ucirc Uuml Yacute THORN szlig",
      "agrave aacute acirc atilde auml aring aelig ccedil egrave eacute ecirc euml igrave iacute icirc iuml",
      "eth ntilde ograve oacute ocirc otilde ouml divide oslash ugrave uacute ucirc uuml yacute thorn yuml",
  };
  int code = 160;
  for (const char* row : rows) {
    std::string r = row;
    for (size_t start = 0; start < r.size();) {
      size_t end = r.find(' ', start);
      if (end == std::string::npos) end = r.size();
      names[code++] = r.substr(start, end - start);
      start = end + 1;
    }
  }
  return names;
}

TEST(OutputHtmlTable, DocumentTableHas102Names) {
  std::map<int, std::string> names = DocumentNames();
  EXPECT_EQ(names.size(), 102u);
  EXPECT_EQ(names.rbegin()->first, 255);
}

// Every code from 0 to 255: the named ones as &name;, the rest of 128..159
// as &#nnn;, everything else below 128 as the character itself.
TEST_F(OutputKeys, HtmlReferencesOfEveryCode) {
  std::map<int, std::string> names = DocumentNames();
  for (int code = 0; code <= 255; ++code) {
    std::string text;
    if (names.count(code))
      text = "&" + names[code] + ";";
    else if (code >= 128)
      text = "&#" + std::to_string(code) + ";";
    else
      text = std::string(1, char(code));
    std::vector<Key> want = AltCodes(text);
    // Anything sent beyond the expected events shows at the start of the
    // next code's recording, or after the last one.
    std::vector<KeyEvent> got =
        Record(rec, want.size(), [&] { TypeHtmlEntity(BYTE(code)); }, 0);
    ASSERT_EQ(Describe(got), Describe(want)) << "code " << code << ", expected " << text;
  }
  rec.Clear();
  PumpFor(100);
  EXPECT_TRUE(rec.keys.empty());
}

TEST_F(OutputKeys, HtmlEdgeCases) {
  struct Case {
    int code;
    const char* text;
    size_t events;
  };
  const Case cases[] = {
      {65, "A", 10},          {39, "'", 10},          {32, " ", 10},
      {38, "&amp;", 50},      {128, "&#128;", 60},    {150, "&#150;", 60},
      {152, "&#152;", 60},    {154, "&#154;", 60},    {153, "&trade;", 70},
      {159, "&Yuml;", 60},    {177, "&plusmn;", 80},  {255, "&yuml;", 60},
  };
  for (const Case& c : cases) {
    std::vector<KeyEvent> got = Record(rec, c.events, [&] { TypeHtmlEntity(BYTE(c.code)); });
    EXPECT_EQ(got.size(), c.events) << c.code;
    EXPECT_EQ(Describe(got), Describe(AltCodes(c.text))) << c.code;
  }
  // The ampersand of 38 goes out as the digits 0038, then a, m, p and ;.
  std::vector<KeyEvent> amp = Record(rec, 50, [] { TypeHtmlEntity(38); });
  std::string digits;
  for (const KeyEvent& e : amp)
    if (!e.up && e.vk >= VK_NUMPAD0 && e.vk <= VK_NUMPAD9) digits += char('0' + e.vk - VK_NUMPAD0);
  EXPECT_EQ(digits, "00380097010901120059");
}

// Every entry but a Western one names the character its grid shows: by its
// HTML 4 name where it has one, by its code point otherwise, and a
// character below 128 without meaning in markup as itself. The Western
// entry's references stay those of the table above.
TEST_F(OutputKeys, HtmlNamesTheCharacterOfTheEntry) {
  struct Case {
    const char* face;
    int charset;
    int code;
    const char* text;
  };
  const Case cases[] = {
      {"Symbol", SYMBOL_CHARSET, 97, "&alpha;"},
      {"Symbol", SYMBOL_CHARSET, 68, "&Delta;"},
      {"Symbol", SYMBOL_CHARSET, 229, "&sum;"},
      {"Symbol", SYMBOL_CHARSET, 165, "&infin;"},
      {"Symbol", SYMBOL_CHARSET, 163, "&le;"},
      {"Symbol", SYMBOL_CHARSET, 214, "&radic;"},
      {"Symbol", SYMBOL_CHARSET, 34, "&forall;"},
      {"Symbol", SYMBOL_CHARSET, 174, "&rarr;"},
      {"Symbol", SYMBOL_CHARSET, 169, "&hearts;"},
      {"Symbol", SYMBOL_CHARSET, 38, "&amp;"},
      {"Symbol", SYMBOL_CHARSET, 49, "1"},
      {"Symbol", SYMBOL_CHARSET, 230, "&#9115;"},
      {"Standard Symbols PS", ANSI_CHARSET, 212, "&trade;"},
      {"Arial", RUSSIAN_CHARSET, 192, "&#1040;"},
      {"Arial", RUSSIAN_CHARSET, 65, "A"},
      {"Arial", GREEK_CHARSET, 193, "&Alpha;"},
      {"Arial", GREEK_CHARSET, 225, "&alpha;"},
      {"Arial", EASTEUROPE_CHARSET, 165, "&#260;"},
      {"Arial", EASTEUROPE_CHARSET, 150, "&ndash;"},
      {"Arial", EASTEUROPE_CHARSET, 128, "&euro;"},
      {"Arial", ANSI_CHARSET, 128, "&#128;"},
      {"Arial", ANSI_CHARSET, 150, "&#150;"},
      {"Arial", ANSI_CHARSET, 153, "&trade;"},
  };
  for (const Case& c : cases) {
    Entry(c.face, c.charset);
    char text[16] = "?";
    HtmlEntityText(BYTE(c.code), text);
    std::string want = c.text;
    if (want.size() == 1) want.clear();  // typed as itself
    EXPECT_EQ(std::string(text), want) << c.face << " " << c.charset << " " << c.code;
  }
  // Typed, the reference is plain ASCII, whatever the platform.
  Entry("Symbol", SYMBOL_CHARSET);
  std::vector<KeyEvent> got = Record(rec, 70, [] { TypeHtmlEntity(97); });
  EXPECT_EQ(Describe(got), Describe(AltCodes("&alpha;")));
}

}  // namespace
