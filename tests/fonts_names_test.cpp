// The names table against its source, and the tip text of every byte of
// every code page against the system's own code pages, in the test's own
// process. The expected names and Python's reading of each code page come
// from the generator's check file, made from Python's unicodedata and
// codecs in the same build.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "fonts/fonts.h"
#include "grid_common.h"
#include "core/appstate.h"

#include "charnames_check.inc"
#include "symbolfaces_check.inc"

namespace {

std::map<unsigned, std::string> ExpectedNames() {
  std::map<unsigned, std::string> names;
  for (const ExpectedName& e : kExpectedNames) names[e.code] = e.name;
  return names;
}

std::string Hex(unsigned code) {
  char text[16];
  snprintf(text, sizeof text, "U+%04X", code);
  return text;
}

bool IsControl(unsigned c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
bool IsPrivateUse(unsigned c) { return c >= 0xE000 && c <= 0xF8FF; }

// What the system's code page makes of a byte: 0 when it refuses it.
unsigned SystemChar(unsigned page, int byte) {
  char b = char(byte);
  WCHAR c = 0;
  return MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, &b, 1, &c, 1) == 1 ? c : 0;
}

std::string Tip(int byte) {
  char text[CellTipSize] = {};
  FormatCharTip(BYTE(byte), text);
  return text;
}

}  // namespace

// Every code point, beyond the Basic Multilingual Plane too; below it the
// name of a WCHAR is the same.
TEST(CharNames, EveryNameOfTheSourceAndNoOther) {
  std::map<unsigned, std::string> expected = ExpectedNames();
  ASSERT_GT(expected.size(), 800u + sizeof(kBeyondPages) / sizeof(kBeyondPages[0]));
  size_t found = 0;
  for (unsigned code = 0; code <= 0x10FFFF; code++) {
    char name[CharTipSize];
    if (!CodePointName(code, name)) {
      EXPECT_EQ(expected.count(code), 0u) << Hex(code) << " has no name in the table";
      continue;
    }
    found++;
    char wide[CharTipSize] = {};
    if (code <= 0xFFFF && (!CharacterName(WCHAR(code), wide) || std::string(wide) != name))
      ADD_FAILURE() << Hex(code) << " is named otherwise as a WCHAR: " << wide;
    auto e = expected.find(code);
    if (e == expected.end())
      ADD_FAILURE() << Hex(code) << " named " << name << " is not in the source";
    else
      EXPECT_EQ(std::string(name), e->second) << Hex(code);
  }
  EXPECT_EQ(found, expected.size());
}

// Windows' capitalisation: each word and each part after a hyphen.
TEST(CharNames, Capitalisation) {
  struct Case {
    unsigned code;
    const char* name;
  };
  const Case cases[] = {
      {0x00E9, "Latin Small Letter E With Acute"},
      {0x00A0, "No-Break Space"},
      {0x002D, "Hyphen-Minus"},
      {0x201E, "Double Low-9 Quotation Mark"},
      {0x2211, "N-Ary Summation"},
      {0x03B1, "Greek Small Letter Alpha"},
      {0x2713, "Check Mark"},
      {0x1F680, "Rocket"},
      {0x1F44D, "Thumbs Up Sign"},
      {0x20BF, "Bitcoin Sign"},
      {0x2082, "Subscript Two"},
      {0x1E9E, "Latin Capital Letter Sharp S"},
  };
  for (const Case& c : cases) {
    char name[CharTipSize] = {};
    EXPECT_TRUE(CodePointName(c.code, name)) << Hex(c.code);
    EXPECT_STREQ(name, c.name);
  }
}

// Every code page an entry can read its bytes in is one the table was made
// for: those of every character set of the table, and this system's own.
TEST(CharNames, EveryCodePageOfTheCharacterSetsIsCovered) {
  std::set<unsigned> covered;
  for (const ExpectedPage& p : kExpectedPages) covered.insert(p.number);
  std::set<unsigned> used = {GetACP(), GetOEMCP()};
  for (const gridtest::CharsetRow& row : gridtest::kCharsets) {
    used.insert(CodePageOfCharset(row.number));
    printf("character set %d: code page %u\n", row.number, CodePageOfCharset(row.number));
  }
  for (unsigned page : used) EXPECT_EQ(covered.count(page), 1u) << "code page " << page;
}

// The system's code page decides what the grid shows, so the tip goes by
// it, not by Python's codec; where the two differ the system's character
// must still be named. The differences are listed in the output.
TEST(CharNames, TipOfEveryByteOfEveryCodePage) {
  std::map<unsigned, std::string> names = ExpectedNames();
  AppState.CurrentCharset = ANSI_CHARSET;
  AppState.SymbolEncoding = false;
  for (const ExpectedPage& p : kExpectedPages) {
    if (!IsValidCodePage(p.number)) {
      printf("code page %u: not installed on this system\n", p.number);
      continue;
    }
    AppState.CharsetCodePage = p.number;
    for (int byte = 32; byte <= 255; byte++) {
      SCOPED_TRACE("code page " + std::to_string(p.number) + " byte " + std::to_string(byte));
      unsigned system = SystemChar(p.number, byte), python = p.chars[byte - 32];
      if (system != python)
        printf("code page %u byte %d: system %s, Python (%s) %s\n", p.number, byte,
               system ? Hex(system).c_str() : "none", p.codec,
               python ? Hex(python).c_str() : "none");
      std::string want;
      if (system == 0 || (system >= 0x80 && system <= 0x9F)) {
        want = "not defined in code page " + std::to_string(p.number);
      } else {
        want = Hex(system);
        auto name = names.find(system);
        if (name != names.end())
          want += "  " + name->second;
        else
          EXPECT_TRUE(IsControl(system) || IsPrivateUse(system))
              << Hex(system) << " has a name the table lacks";
      }
      EXPECT_EQ(Tip(byte), want);
    }
  }
}

TEST(CharNames, TipOfSymbolFaces) {
  std::map<unsigned, std::string> names = ExpectedNames();
  AppState.CurrentCharset = SYMBOL_CHARSET;
  AppState.CharsetCodePage = GetACP();
  AppState.SymbolEncoding = true;
  for (int byte = 32; byte <= 255; byte++) {
    unsigned c = kExpectedSymbol[byte - 32];
    std::string want = c ? Hex(c) + "  " + names[c] : "not defined in the Symbol encoding";
    EXPECT_EQ(Tip(byte), want) << "Symbol byte " << byte;
  }
  // A symbol font without a mapping of its own is named by its private-use
  // code alone.
  AppState.SymbolEncoding = false;
  EXPECT_EQ(Tip(74), "U+F04A");
  EXPECT_EQ(Tip(255), "U+F0FF");
}

// Wingdings and its kind by their face names, and every byte
// of each table as its source has it, beyond the plane too; Marlett and a
// face of the Symbol encoding have none. A glyph's tip names the character
// and the byte; a byte the table leaves out (Wingdings' 255, a logo) keeps
// its private-use code.
TEST(CharNames, SymbolFaceTablesAndTips) {
  const std::pair<const char*, BYTE> faces[] = {
      {"Wingdings", 1}, {"Wingdings 2", 2}, {"Wingdings 3", 3}, {"Webdings", 4},
      {"D050000L", 5},  {"Dingbats", 5},    {"Marlett", 0},     {"Symbol", 0},
      {"Wingdings 4", 0}};
  for (const auto& f : faces) EXPECT_EQ(SymbolFaceMapOf(f.first), f.second) << f.first;
  for (int map = 1; map <= 5; map++)
    for (int byte = 32; byte <= 255; byte++)
      EXPECT_EQ(ReadCell({BYTE(map), ReadNothing, 0}, BYTE(byte)).CodePoint, kSymbolFaceCheck[map - 1][byte - 32])
          << "table " << map << " byte " << byte;
  EXPECT_EQ(ReadCell({NoSymbolFaceMap, ReadNothing, 0}, 74).CodePoint, 0u);

  std::map<unsigned, std::string> names = ExpectedNames();
  AppState.CurrentCharset = SYMBOL_CHARSET;
  AppState.CharsetCodePage = GetACP();
  AppState.SymbolEncoding = false;
  SetEntrySymbolFaceMap(SymbolFaceMapOf("Wingdings"));
  for (int byte = 33; byte <= 254; byte++) {
    unsigned c = kSymbolFaceCheck[0][byte - 32];
    ASSERT_NE(c, 0u) << byte;
    EXPECT_EQ(Tip(byte), Hex(c) + "  " + names[c] + "  (byte " + std::to_string(byte) + ")")
        << "Wingdings byte " << byte;
  }
  EXPECT_EQ(Tip(255), "U+F0FF");
  SetEntrySymbolFaceMap(NoSymbolFaceMap);
}
