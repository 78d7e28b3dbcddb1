// The selected character with font information: the Rich Text document and
// the plain character on the clipboard, byte for byte, and what a real Rich
// Text reader (a RichEdit control of this process) makes of the document.
#include <gtest/gtest.h>

#include <richedit.h>

#include <algorithm>

#include "fonts/fonts.h"
#include "kavo_test.h"
#include "output/output.h"
#include "output_keys.h"
#include "core/appstate.h"

using namespace kavo;
using namespace outtest;

namespace {

// One expected result: a face, charset and byte on the input side, and the exact bytes wanted
// under each of the two clipboard formats. The three tests that walk kCases share these rows, so a
// changed row alters the expectation in all of them.
struct RtfCase {
  const char* face;
  int charset;
  int code;
  const char* document;
  const char* plain;
};

// Bytes above 127 stand raw in the document. The last three rows are RTF's own special characters,
// which need a backslash there but not in the plain text: code 123 gives \{ in one and { in the
// other. Each hex escape is followed by a character that is no hex digit, since C++ would
// otherwise read that into the number.
const RtfCase kCases[] = {
    {"Arial", 0, 233,
     "{\\rtf1\\ansi {\\fonttbl{\\f0\\fcharset0 Arial;}}\\sectd\\pard\\plain\\f0 \xE9}", "\xE9"},
    {"Terminal", 255, 233,
     "{\\rtf1\\ansi {\\fonttbl{\\f0\\fcharset255 Terminal;}}\\sectd\\pard\\plain\\f0 \xE9}",
     "\xE9"},
    {"Symbol", 2, 97,
     "{\\rtf1\\ansi {\\fonttbl{\\f0\\fcharset2 Symbol;}}\\sectd\\pard\\plain\\f0 a}", "a"},
    {"Liberation Sans", 238, 200,
     "{\\rtf1\\ansi {\\fonttbl{\\f0\\fcharset238 Liberation Sans;}}\\sectd\\pard\\plain\\f0 \xC8}",
     "\xC8"},
    {"Arial", 0, 123,
     "{\\rtf1\\ansi {\\fonttbl{\\f0\\fcharset0 Arial;}}\\sectd\\pard\\plain\\f0 \\{}", "{"},
    {"Arial", 0, 92,
     "{\\rtf1\\ansi {\\fonttbl{\\f0\\fcharset0 Arial;}}\\sectd\\pard\\plain\\f0 \\\\}", "\\"},
    {"Arial", 0, 125,
     "{\\rtf1\\ansi {\\fonttbl{\\f0\\fcharset0 Arial;}}\\sectd\\pard\\plain\\f0 \\}}", "}"},
};

// Works on the global AppState and leaves IncludeFontInfo on, so whoever calls this has to switch
// it off again afterwards.
void Select(const RtfCase& c) {
  lstrcpyA(AppState.FaceName, c.face);
  AppState.CurrentCharset = BYTE(c.charset);
  AppState.CurrentChar = c.code;
  AppState.IncludeFontInfo = true;
  AppState.HtmlTranslation = false;
}

// The clipboard data up to its NUL, with the check that the NUL is there.
std::string Data(UINT format) {
  // The bracketed markers match no expected text, so a missing format or terminator shows up by
  // name in the failed comparison.
  std::vector<BYTE> bytes;
  if (!ClipboardBytes(format, &bytes)) return "<no data>";
  auto nul = std::find(bytes.begin(), bytes.end(), BYTE(0));
  if (nul == bytes.end()) return "<no NUL>";
  return std::string(bytes.begin(), nul);
}

// The recorder is created first and the owner then brought to the front. When the output call
// minimises the owner, the recorder is the window that becomes active and receives the keys.
class OutputRtf : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rec.Create());
    ASSERT_TRUE(owner.Create());
    SetForegroundWindow(owner.hwnd);
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == owner.hwnd; }, 3000));
  }
  // AppState outlives the test, so the flag would carry over into later tests of the same process.
  void TearDown() override { AppState.IncludeFontInfo = false; }
  KeyRecorder rec;
  StandInWindow owner;
};

// The whole action in process: minimised first, so that the window below is
// active again, then both formats, then Shift+Insert.
TEST_F(OutputRtf, DocumentAndPlainCharacterOnTheClipboard) {
  const UINT rtf = RichTextFormat();
  for (const RtfCase& c : kCases) {
    SCOPED_TRACE(c.document);
    // The previous round left the owner minimised.
    ShowWindow(owner.hwnd, SW_RESTORE);
    SetForegroundWindow(owner.hwnd);
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == owner.hwnd; }, 3000));
    // Overwrites the last round's result. The first two rows both expect the byte E9 as plain
    // text, so without this a call that wrote nothing would pass the second.
    ASSERT_TRUE(PutText(CF_TEXT, "old"));
    Select(c);
    rec.Clear();
    OutputSelectedChar(owner.hwnd);
    EXPECT_TRUE(IsIconic(owner.hwnd));
    EXPECT_TRUE(PumpUntil([&] { return rec.keys.size() >= 4; }, 3000));
    // Shift+Insert is four events, two presses and two releases. The extra wait lets any surplus
    // key arrive, so that the comparison below catches it.
    PumpFor(50);
    EXPECT_EQ(Describe(rec.keys), Describe(ShiftInsert()));
    EXPECT_EQ(GetForegroundWindow(), rec.hwnd);
    EXPECT_EQ(Data(rtf), c.document);
    EXPECT_EQ(Data(CF_TEXT), c.plain);
    std::vector<UINT> formats = ClipboardFormats();
    EXPECT_NE(std::find(formats.begin(), formats.end(), rtf), formats.end());
    EXPECT_NE(std::find(formats.begin(), formats.end(), UINT(CF_TEXT)), formats.end());
  }
}

// Where the system has Unicode text (Windows 2000 and later), the
// character the grid shows (as the entry's code page reads the byte, or
// the Symbol encoding) stands beside the document and the byte, which stay
// as they are: a plain-text application pastes that character.
TEST_F(OutputRtf, UnicodeTextOfTheEntrysCodePage) {
  struct Case {
    const char* face;
    int charset;
    int code;
    unsigned character;
  };
  // The face can outweigh the charset: Standard Symbols PS is listed as ANSI, yet byte 229 is
  // expected as the summation sign 2211, while Marlett, with the symbol charset, is expected to
  // give the plain letter J.
  const Case cases[] = {{"Arial", RUSSIAN_CHARSET, 192, 0x0410},
                        {"Liberation Sans", EASTEUROPE_CHARSET, 200, 0x010C},
                        {"DejaVu Sans", HEBREW_CHARSET, 224, 0x05D0},
                        {"Arial", ANSI_CHARSET, 233, 0x00E9},
                        {"Symbol", SYMBOL_CHARSET, 97, 0x03B1},
                        {"Standard Symbols PS", ANSI_CHARSET, 229, 0x2211},
                        {"Marlett", SYMBOL_CHARSET, 74, 'J'}};
  const UINT rtf = RichTextFormat();
  AppState.UnicodeKeyInput =
      (SendInputEntry)GetProcAddress(GetModuleHandleA("user32.dll"), "SendInput");
  AppState.WineAdaptations = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.charset));
    ShowWindow(owner.hwnd, SW_RESTORE);
    SetForegroundWindow(owner.hwnd);
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == owner.hwnd; }, 3000));
    lstrcpyA(AppState.FaceName, c.face);
    AppState.CurrentCharset = BYTE(c.charset);
    // Code page and symbol flag depend on the charset and face just set, so they are renewed in
    // each round; values left from the previous row would belong to another font.
    AppState.CharsetCodePage = CodePageOfCharset(c.charset);
    AppState.SymbolEncoding = IsSymbolEncodingFace(c.face);
    AppState.CurrentChar = c.code;
    AppState.IncludeFontInfo = true;
    rec.Clear();
    OutputSelectedChar(owner.hwnd);
    EXPECT_TRUE(PumpUntil([&] { return rec.keys.size() >= 4; }, 3000));
    PumpFor(50);
    EXPECT_EQ(Describe(rec.keys), Describe(ShiftInsert()));
    // None of these codes is a brace or a backslash, so the byte goes into the expected document
    // unescaped.
    const std::string byte(1, char(c.code));
    EXPECT_EQ(Data(rtf), "{\\rtf1\\ansi {\\fonttbl{\\f0\\fcharset" + std::to_string(c.charset) +
                             " " + c.face + ";}}\\sectd\\pard\\plain\\f0 " + byte + "}");
    EXPECT_EQ(Data(CF_TEXT), byte);
    std::vector<BYTE> wide;
    ASSERT_TRUE(ClipboardBytes(CF_UNICODETEXT, &wide));
    // One UTF-16 unit and its terminator take four bytes; the assertion also guards the four
    // indexes read below.
    ASSERT_GE(wide.size(), 4u);
    // Low byte first: 10 04 gives 0410. The unit after it must be zero, so exactly one character
    // was placed.
    EXPECT_EQ(unsigned(wide[0] | wide[1] << 8), c.character);
    EXPECT_EQ(unsigned(wide[2] | wide[3] << 8), 0u);
  }
  AppState.UnicodeKeyInput = NULL;
  AppState.SymbolEncoding = false;
}

// The document builder on its own gives the same bytes.
TEST(OutputRtfDocument, EdgeCasesByteForByte) {
  for (const RtfCase& c : kCases) {
    Select(c);
    char document[RtfDocumentSize] = "";
    BuildRtfDocument(document);
    EXPECT_EQ(std::string(document), c.document);
  }
  // A plain TEST has no TearDown to reset the flag.
  AppState.IncludeFontInfo = false;
}

struct StreamSource {
  std::string text;
  size_t at = 0;
};

// The control calls this repeatedly until it is given zero bytes. A 60-byte document asked for in
// 4096-byte pieces yields 60, then 0, which ends the reading. The return value 0 means no error.
DWORD CALLBACK ReadStream(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
  auto* s = reinterpret_cast<StreamSource*>(cookie);
  LONG n = LONG(std::min(size_t(wanted), s->text.size() - s->at));
  memcpy(buffer, s->text.data() + s->at, n);
  s->at += n;
  *given = n;
  return 0;
}

// The code page a reader uses for the bytes of a font of that character set.
UINT CodePageOf(int charset) {
  if (charset == OEM_CHARSET) return CP_OEMCP;
  CHARSETINFO info{};
  // With TCI_SRCCHARSET the first argument is the charset number itself, cast to a pointer, and
  // not the address of one.
  if (!TranslateCharsetInfo(reinterpret_cast<DWORD*>(INT_PTR(charset)), &info, TCI_SRCCHARSET))
    return CP_ACP;
  return info.ciACP;
}

TEST(OutputRtfReader, RichEditReadsCharacterFaceAndCharset) {
  // Loading the library registers the RichEdit20A window class, without which the window below
  // can't be created.
  ASSERT_NE(LoadLibraryA("riched20.dll"), nullptr);
  for (const RtfCase& c : kCases) {
    SCOPED_TRACE(c.document);
    HWND edit = CreateWindowExA(0, "RichEdit20A", "", WS_POPUP, 0, 0, 200, 50, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(edit, nullptr);
    StreamSource source{c.document};
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, ReadStream};
    // SendMessage returns only when the stream has been read, so the local source and stream live
    // long enough.
    SendMessageA(edit, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));

    WCHAR text[8] = {};
    // The size is in bytes, and 1200 asks for UTF-16, so the result doesn't pass through an ANSI
    // code page.
    GETTEXTEX get{sizeof text, GT_DEFAULT, 1200, nullptr, nullptr};
    LRESULT length = SendMessageA(edit, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get),
                                  reinterpret_cast<LPARAM>(text));
    WCHAR want = 0;
    char byte = char(c.code);
    MultiByteToWideChar(CodePageOf(c.charset), 0, &byte, 1, &want, 1);
    // Exactly one character also shows that the escapes and group braces were taken as markup: the
    // ending \{} leaves just {.
    EXPECT_EQ(length, 1);
    EXPECT_EQ(unsigned(text[0]), unsigned(want)) << "code page " << CodePageOf(c.charset);

    // Selects the character itself, so that SCF_SELECTION reports its font.
    SendMessageA(edit, EM_SETSEL, 0, 1);
    CHARFORMAT2A format{};
    // The control tells the structure's version by its size, so this must be set before the
    // message is sent.
    format.cbSize = sizeof format;
    SendMessageA(edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    EXPECT_STREQ(format.szFaceName, c.face);
    EXPECT_EQ(int(format.bCharSet), c.charset);
    DestroyWindow(edit);
  }
}

}  // namespace
