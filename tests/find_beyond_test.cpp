// Find mode beyond the code pages, in the test's own process with the
// NT family's Unicode controls: a named character no entry holds is found
// by its words, shown from the current face when it draws it, else from the
// first installed face that does, and not offered when no face draws it;
// the line names the face; the recent picks keep it in a form an older
// copy reads without harm; the Windows 95 family keeps to the entries.
// The prefix has DejaVu and Liberation: DejaVu Sans Mono draws the check
// mark, DejaVu Serif the interrobang but not the check mark, no face the
// bitcoin sign or anything beyond the Basic Multilingual Plane.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "find/find.h"
#include "fonts/fonts.h"
#include "kavo_test.h"
#include "core/appstate.h"

using kavo::Utf8;

namespace {

struct Found {
  unsigned codePoint;
  std::string face;  // empty for a result of an entry
  std::wstring line;
  int sequence;  // an emoji sequence (an arrow's emoji presentation), or NoSequence
};

std::vector<Found> Query(const std::wstring& query) {
  std::vector<Found> found;
  int count = RunFindQuery(query.c_str());
  for (int i = 0; i < count; ++i) {
    const FindResult* r = FoundResult(i);
    WCHAR wide[FindLineSize] = {};
    FormatFindLineWide(i, wide);
    std::string face = r->Entry == NoEntry ? CodePointFaceName(r->Face) : "";
    if (r->Entry == NoEntry) EXPECT_EQ(r->Code, 0) << Utf8(query);
    found.push_back({r->CodePoint, face, wide, r->Sequence});
  }
  return found;
}

std::string Dump(const std::vector<Found>& found) {
  std::string s;
  for (size_t i = 0; i < found.size() && i < 8; ++i) s += "\n  " + Utf8(found[i].line);
  return s;
}

// Whether the face draws the character, asked of the system as the grid
// would draw it (the witness for the plane's characters).
bool Draws(const std::string& face, unsigned codePoint) {
  return kavo::FaceHasGlyph(face.c_str(), WCHAR(codePoint));
}

class FindBeyond : public testing::Test {
 protected:
  void SetUp() override {
    kavo::DeleteSettings();
    UseFace("Liberation Sans");
    AppState.UnicodeControls = true;
    CollectFindEntries(nullptr);
    LoadRecentPicks();
  }
  void TearDown() override { AppState.UnicodeControls = false; }
  static void UseFace(const char* face) {
    lstrcpyA(AppState.FaceName, face);
    AppState.CurrentCharset = ANSI_CHARSET;
  }
};

struct BeyondRow {
  const wchar_t* query;
  std::vector<unsigned> first;  // any of them first
};

// Everyday queries a user types, and the code point and the pasted sign.
const BeyondRow kRows[] = {
    {L"check mark", {0x2713, 0x2714}},
    {L"black star", {0x2605}},
    {L"snowman", {0x2603, 0x26C4}},
    {L"interrobang", {0x203D}},
    {L"subscript two", {0x2082}},
    {L"U+2713", {0x2713}},
    {L"\x2713", {0x2713}},
    {L"one third", {0x2153}},
    {L"umbrella", {0x2602, 0x2614}},
};

// Liberation Sans draws none of them: each comes from a face that does,
// never from Liberation Sans.
TEST_F(FindBeyond, EverydayQueriesFromAFaceThatDrawsThem) {
  ASSERT_FALSE(Draws("Liberation Sans", 0x2713));
  for (const BeyondRow& row : kRows) {
    std::vector<Found> found = Query(row.query);
    std::string label = Utf8(row.query);
    ASSERT_FALSE(found.empty()) << label;
    bool expected = false;
    for (unsigned c : row.first) expected = expected || found[0].codePoint == c;
    EXPECT_TRUE(expected) << label << Dump(found);
    EXPECT_FALSE(found[0].face.empty()) << label << Dump(found);
    EXPECT_NE(found[0].face, "Liberation Sans") << label;
    EXPECT_TRUE(Draws(found[0].face, found[0].codePoint)) << label << ": " << found[0].face;
  }
}

// The current face when it draws the character, whatever comes first in
// the list; the first that does when it does not.
TEST_F(FindBeyond, TheCurrentFaceFirst) {
  UseFace("DejaVu Serif");
  std::vector<Found> found = Query(L"interrobang");
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found[0].face, "DejaVu Serif");
  ASSERT_FALSE(Draws("DejaVu Serif", 0x2713));
  found = Query(L"U+2713");
  ASSERT_FALSE(found.empty());
  EXPECT_NE(found[0].face, "DejaVu Serif");
  UseFace("DejaVu Sans Mono");
  found = Query(L"U+2713");
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found[0].face, "DejaVu Sans Mono");
  EXPECT_EQ(Utf8(found[0].line), "U+2713  Check Mark  \xE2\x80\x94  DejaVu Sans Mono");
}

// Wine's own Symbol face holds these signs at private-use codes, which
// arrive as boxes; a Unicode face draws each of them, so that one (an entry
// of a code page, or the face itself) goes first. Chosen as the current
// face, Symbol still shows its own; a private-use code still gives the
// lines of Wingdings and its kind.
TEST_F(FindBeyond, AUnicodeFaceBeforeTheSymbolEncoding) {
  for (const wchar_t* query : {L"U+2192", L"U+2194", L"U+221E", L"U+2260", L"U+221A", L"U+03C0",
                               L"U+2026", L"U+2022", L"\x2192", L"not equal", L"infinity"}) {
    int count = RunFindQuery(query);
    ASSERT_GT(count, 0) << Utf8(query);
    const FindResult* r = FoundResult(0);
    if (r->Entry != NoEntry)
      EXPECT_FALSE(IsSymbolEncodingFace(FindEntryFace(r->Entry)))
          << Utf8(query) << ": " << FindEntryText(r->Entry);
    else
      EXPECT_TRUE(Draws(CodePointFaceName(r->Face), r->CodePoint)) << Utf8(query);
  }
  UseFace("Symbol");
  AppState.CurrentCharset = SYMBOL_CHARSET;
  ASSERT_GT(RunFindQuery(L"U+221E"), 0);
  ASSERT_NE(FoundResult(0)->Entry, NoEntry);
  EXPECT_TRUE(IsSymbolEncodingFace(FindEntryFace(FoundResult(0)->Entry)))
      << FindEntryText(FoundResult(0)->Entry);
  EXPECT_EQ(FoundResult(0)->Code, 0xA5);
  UseFace("Liberation Sans");
  int count = RunFindQuery(L"U+F0A5");
  ASSERT_GT(count, 0);
  for (int i = 0; i < count; ++i) {
    ASSERT_NE(FoundResult(i)->Entry, NoEntry);
    EXPECT_NE(SymbolFaceMapOf(FindEntryFace(FoundResult(i)->Entry)), NoSymbolFaceMap)
        << FindEntryText(FoundResult(i)->Entry);
  }
}

// A character no installed face draws is not offered: the bitcoin sign,
// and every character beyond the plane in this prefix.
TEST_F(FindBeyond, NothingNoFaceDraws) {
  for (const wchar_t* query : {L"bitcoin", L"U+20BF", L"rocket", L"U+1F680", L"\xD83D\xDE80",
                               L"1F680", L"thumbs up sign"}) {
    for (const Found& f : Query(query)) {
      EXPECT_NE(f.codePoint, 0x20BFu) << Utf8(query);
      EXPECT_LT(f.codePoint, 0x10000u) << Utf8(query) << Dump(Query(query));
    }
  }
}

// Codes of hex letters, codes past the last code point, halves of a pair:
// a list within the limit, each character once, each from a face that
// draws it or an entry.
TEST_F(FindBeyond, AnyQuerySafe) {
  for (const wchar_t* query :
       {L"decade", L"U+10FFFF", L"U+110000", L"FFFFFF", L"U+FFFFFFFF", L"\xD83D", L"\xDE80\xD83D",
        L"\xD83D\xD83D", L"U+D800", L"U+0000F", L"arrow", L"sign", L"a b c d e f g h i j"}) {
    std::vector<Found> found = Query(query);
    EXPECT_LE(found.size(), size_t(FindResultLimit));
    for (size_t i = 0; i < found.size(); ++i) {
      EXPECT_LE(found[i].codePoint, 0x10FFFFu) << Utf8(query);
      for (size_t j = 0; j < i; ++j)
        EXPECT_FALSE(found[i].codePoint == found[j].codePoint &&
                     found[i].sequence == found[j].sequence) << Utf8(found[i].line);
      if (!found[i].face.empty() && found[i].codePoint < 0x10000)
        EXPECT_TRUE(Draws(found[i].face, found[i].codePoint)) << Utf8(found[i].line);
    }
  }
  std::vector<Found> found = Query(L"arrow");
  EXPECT_EQ(found.size(), size_t(FindResultLimit)) << "the arrows reach the limit";
}

// The Windows 95 family's query is an ANSI control: every result has its
// entry, as before.
// The prefix itself is of the NT family, so Wingdings' entries read as
// Unicode here; on the Windows 95 family they never do (SymbolFaceMapOf,
// output_symbolfaces_test).
TEST_F(FindBeyond, Windows95FamilyKeepsToTheEntries) {
  AppState.UnicodeControls = false;
  for (const wchar_t* query : {L"check mark", L"star", L"arrow", L"U+2713", L"interrobang"})
    for (const Found& f : Query(query)) EXPECT_TRUE(f.face.empty()) << Utf8(f.line);
  for (int i = 0, count = RunFindQuery(L"check mark"); i < count; ++i)
    EXPECT_NE(SymbolFaceMapOf(FindEntryFace(FoundResult(i)->Entry)), NoSymbolFaceMap)
        << FindEntryText(FoundResult(i)->Entry);
}

// A pick by face is stored as five or more digits and the face, so that a
// copy reading four digits and a blank leaves it out; read back, it is
// offered from its face while that face draws it.
TEST_F(FindBeyond, RecentPicksKeepTheFace) {
  RecordRecentCodePoint(0x2713, "DejaVu Sans Mono");
  ASSERT_TRUE(kavo::ResetSettings({}));
  SaveRecentPicks();
  std::string stored;
  ASSERT_TRUE(kavo::ReadString(HKEY_CURRENT_USER, kavo::kSettingsKey, "Recent", &stored));
  EXPECT_EQ(stored, "02713 DejaVu Sans Mono");
  ASSERT_TRUE(kavo::ResetSettings(
      {{"Recent", "02713 DejaVu Sans Mono\t2260 Symbol\xA0TT\xA0/sy\t0203D Gone Face\t"
                  "1F680 DejaVu Sans\t2713 DejaVu Serif\t1234567 DejaVu Sans\t02605 "}}));
  LoadRecentPicks();
  std::vector<Found> found = Query(L"");
  ASSERT_GE(found.size(), 3u) << Dump(found);
  EXPECT_EQ(found[0].codePoint, 0x2713u);
  EXPECT_EQ(found[0].face, "DejaVu Sans Mono");
  EXPECT_EQ(found[1].codePoint, 0x2260u);
  EXPECT_TRUE(found[1].face.empty());
  // A face that is gone gives way to one that draws it.
  EXPECT_EQ(found[2].codePoint, 0x203Du);
  EXPECT_TRUE(Draws(found[2].face, 0x203D)) << found[2].face;
  // Nothing draws the rocket here; the four digits name an entry that
  // holds no check mark (the check mark is already listed anyway); seven
  // digits are no item.
  for (const Found& f : found) EXPECT_NE(f.codePoint, 0x1F680u);
  SaveRecentPicks();
  ASSERT_TRUE(kavo::ReadString(HKEY_CURRENT_USER, kavo::kSettingsKey, "Recent", &stored));
  EXPECT_EQ(stored.find("02713 DejaVu Sans Mono\t2260 Symbol\xA0TT\xA0/sy\t0203D Gone Face"), 0u)
      << stored;
}

}  // namespace
