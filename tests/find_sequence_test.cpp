// Find mode's emoji sequences of several code points, in the test's own
// process with the NT family's Unicode controls, in the prefix of a
// desktop's fonts (Symbola draws the regional indicators, the skin tones,
// the keycap mark and most emoji; no face draws U+1FAF7 Leftwards Pushing
// Hand): found as people ask, in the languages of find mode, a variant
// after its base; offered only where a face draws each of its characters
// but the joiner, selectors and tags; the line names its code points, its
// name and its face; the recent picks keep it; the Windows 95 family has
// none of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/appstate.h"
#include "find/find.h"
#include "find/sequences.h"
#include "emojiseq_check.inc"
#include "kavo_test.h"

using kavo::Utf8;

namespace {

struct Found {
  std::vector<unsigned> codes;  // a character's code point, or a sequence's
  bool sequence;
  std::string face;
  std::wstring line;
};

std::vector<Found> Query(const std::wstring& query) {
  std::vector<Found> found;
  int count = RunFindQuery(query.c_str());
  for (int i = 0; i < count; ++i) {
    const FindResult* r = FoundResult(i);
    Found f{{r->CodePoint}, r->Sequence != NoSequence, "", L""};
    if (f.sequence) {
      DWORD codes[SequenceCodesRoom];
      int n = SequenceCodePoints(r->Sequence, codes);
      f.codes.assign(codes, codes + n);
    }
    if (r->Entry == NoEntry) f.face = CodePointFaceName(r->Face);
    WCHAR wide[FindLineSize] = {};
    FormatFindLineWide(i, wide);
    f.line = wide;
    found.push_back(f);
  }
  return found;
}

std::string Dump(const std::vector<Found>& found) {
  std::string s;
  for (size_t i = 0; i < found.size() && i < 10; ++i) s += "\n  " + Utf8(found[i].line);
  return s;
}

class FindSequence : public testing::Test {
 protected:
  void SetUp() override {
    kavo::DeleteSettings();
    lstrcpyA(AppState.FaceName, "Liberation Sans");
    AppState.CurrentCharset = ANSI_CHARSET;
    AppState.UnicodeControls = true;
    CollectFindEntries(nullptr);
    LoadRecentPicks();
  }
  void TearDown() override { AppState.UnicodeControls = false; }
};

const std::vector<unsigned> kGermany = {0x1F1E9, 0x1F1EA};
const std::vector<unsigned> kThumbsUp = {0x1F44D};

struct SequenceRow {
  const wchar_t* query;
  std::vector<unsigned> first;
  const wchar_t* line;  // what the first line holds, or nullptr
};

// As people ask: in English, German and Russian (a Russian word with its
// ending, "германии" for "Германия"), by the base and its tone, by the
// joined emoji's name, pasted.
const SequenceRow kRows[] = {
    {L"flag germany", kGermany, L"U+1F1E9 U+1F1EA  Flag: Germany  \x2014  Symbola"},
    {L"germany", kGermany, nullptr},
    {L"Flagge Deutschland", kGermany,
     L"U+1F1E9 U+1F1EA  Flag: Germany (Flagge: Deutschland)  \x2014  "},
    {L"\x0444\x043B\x0430\x0433 \x0433\x0435\x0440\x043C\x0430\x043D\x0438\x0438", kGermany,
     L"(\x0444\x043B\x0430\x0433: \x0413\x0435\x0440\x043C\x0430\x043D\x0438\x044F)"},
    {L"thumbs up medium skin tone", {0x1F44D, 0x1F3FD}, L"Thumbs Up: Medium Skin Tone"},
    {L"woman technologist", {0x1F469, 0x200D, 0x1F4BB}, L"U+1F469 U+200D U+1F4BB  Woman Technologist"},
    {L"pirate flag", {0x1F3F4, 0x200D, 0x2620, 0xFE0F}, L"Pirate Flag"},
    {L"rainbow flag", {0x1F3F3, 0xFE0F, 0x200D, 0x1F308}, L"Rainbow Flag"},
    {L"keycap 1", {0x31, 0xFE0F, 0x20E3}, L"U+0031 U+FE0F U+20E3  Keycap: 1"},
    {L"\xD83C\xDDE9\xD83C\xDDEA", kGermany, nullptr},
    {L"Daumen hoch mittlere Hautfarbe", {0x1F44D, 0x1F3FD}, L"(Daumen hoch: mittlere Hautfarbe)"},
};

TEST_F(FindSequence, FoundAsPeopleAsk) {
  for (const SequenceRow& row : kRows) {
    std::vector<Found> found = Query(row.query);
    std::string label = Utf8(row.query);
    ASSERT_FALSE(found.empty()) << label;
    EXPECT_EQ(found[0].codes, row.first) << label << Dump(found);
    if (row.line)
      EXPECT_NE(found[0].line.find(row.line), std::wstring::npos) << label << Dump(found);
    EXPECT_FALSE(found[0].face.empty()) << label;
  }
}

// "thumbs up": the character first, its five tones after it, in order.
TEST_F(FindSequence, AVariantAfterItsBase) {
  std::vector<Found> found = Query(L"thumbs up");
  ASSERT_GE(found.size(), 6u) << Dump(found);
  EXPECT_EQ(found[0].codes, kThumbsUp) << Dump(found);
  EXPECT_FALSE(found[0].sequence);
  for (unsigned tone = 0; tone < 5; ++tone)
    EXPECT_EQ(found[1 + tone].codes, (std::vector<unsigned>{0x1F44D, 0x1F3FB + tone}))
        << tone << Dump(found);
  // Each result once.
  for (size_t i = 0; i < found.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      EXPECT_FALSE(found[i].codes == found[j].codes && found[i].sequence == found[j].sequence)
          << Utf8(found[i].line);
}

// Every sequence of emoji-test.txt is in the table with its code points, in
// its order, and the English name its rule's parts make is the file's name
// (the case of the first letters apart): the parts of a base and its tones,
// of a flag and its region give every name back.
TEST_F(FindSequence, EveryNameFromItsParts) {
  ASSERT_EQ(EmojiSequenceCount(), int(sizeof(kExpectedSequences) / sizeof(kExpectedSequences[0])));
  auto lower = [](std::wstring text) {
    for (wchar_t& c : text)
      if (c >= 'A' && c <= 'Z') c = wchar_t(c - 'A' + 'a');
    return text;
  };
  int presentations = 0;
  for (int i = 0; i < EmojiSequenceCount(); ++i) {
    const ExpectedSequence& expected = kExpectedSequences[i];
    DWORD codes[SequenceCodesRoom];
    int count = SequenceCodePoints(i, codes);
    std::vector<unsigned> want, got(codes, codes + count);
    for (unsigned c : expected.codes)
      if (c) want.push_back(c);
    EXPECT_EQ(got, want) << i;
    EXPECT_EQ(::FindSequence(codes, count), i) << Utf8(expected.english);
    if (expected.kind == 3) {  // an emoji presentation has its character's name
      ++presentations;
      continue;
    }
    WCHAR name[SequenceTextSize] = {};
    SequenceName(i, 0, name);
    EXPECT_EQ(Utf8(lower(name)), Utf8(lower(expected.english))) << i;
  }
  EXPECT_EQ(presentations, 207);
}

// The German and the Russian words of one flag, each with the flag's word
// and the region's name, as CLDR derives them.
TEST_F(FindSequence, TheWordsOfOneFlag) {
  int germany = FindSequenceOfUnits(L"\xD83C\xDDE9\xD83C\xDDEA", 4);
  ASSERT_NE(germany, NoSequence);
  struct { int language; const wchar_t* name; } rows[] = {
      {0, L"Flag: Germany"},
      {PhraseLanguageOf(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT)), L"Flagge: Deutschland"},
      {PhraseLanguageOf(MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT)),
       L"\x0444\x043B\x0430\x0433: \x0413\x0435\x0440\x043C\x0430\x043D\x0438\x044F"},
  };
  for (const auto& row : rows) {
    WCHAR name[SequenceTextSize] = {};
    SequenceName(germany, row.language, name);
    EXPECT_EQ(Utf8(name), Utf8(row.name)) << row.language;
  }
  for (const wchar_t* query : {L"Flagge", L"Deutschland", L"\x0413\x0435\x0440\x043C\x0430\x043D\x0438\x044F"}) {
    bool listed = false;
    for (const Found& f : Query(query)) listed = listed || f.codes == kGermany;
    EXPECT_TRUE(listed) << Utf8(query);
  }
}

// No face here draws U+1FAF7: none of its sequences is offered, by name,
// by its tone or pasted; every sequence offered is drawn by its face.
TEST_F(FindSequence, NotOfferedWhereNoFaceDrawsIt) {
  for (const wchar_t* query : {L"leftwards pushing hand", L"pushing hand medium skin tone",
                               L"\xD83E\xDEF7\xD83C\xDFFD", L"medium skin tone"}) {
    for (const Found& f : Query(query)) {
      EXPECT_NE(f.codes.front(), 0x1FAF7u) << Utf8(query) << Dump(Query(query));
      if (!f.sequence) continue;
      for (unsigned c : f.codes) {
        if (c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0000 && c <= 0xE007F))
          continue;
        bool draws = false;
        for (int i = 0; i < CodePointFaceCount(); ++i)
          if (f.face == CodePointFaceName(i)) draws = CodePointFaceDraws(i, c);
        EXPECT_TRUE(draws) << Utf8(f.line) << " U+" << std::hex << c;
      }
    }
  }
}

// The Windows 95 family's ANSI controls hold no sequence.
TEST_F(FindSequence, NoneOnTheWindows95Family) {
  AppState.UnicodeControls = false;
  for (const wchar_t* query : {L"flag germany", L"thumbs up", L"keycap 1", L"woman technologist"})
    for (const Found& f : Query(query)) EXPECT_FALSE(f.sequence) << Utf8(f.line);
}

// A sequence is kept as its code points with a hyphen between them and its
// face: an older copy reads the first code point, finds no blank after it
// and leaves the item out, as it leaves out a pick beyond the plane's four
// digits. Read back, it is offered again from its face; an unknown
// sequence is dropped.
TEST_F(FindSequence, RecentPicksKeepTheSequence) {
  RecordRecentCodePoint(0x2713, "DejaVu Sans");
  RecordRecentSequence(L"\xD83C\xDDE9\xD83C\xDDEA", "Symbola");
  RecordRecentSequence(L"1\xFE0F\x20E3", "Symbola");
  SaveRecentPicks();
  std::string stored;
  ASSERT_TRUE(kavo::ReadString(HKEY_CURRENT_USER, kavo::kSettingsKey, "Recent", &stored));
  EXPECT_EQ(stored, "0031-FE0F-20E3 Symbola\t1F1E9-1F1EA Symbola\t02713 DejaVu Sans");
  ASSERT_TRUE(kavo::ResetSettings(
      {{"Recent", "1F1E9-1F1EA Symbola\t1F1E9-1F1E9 Symbola\t1F44D-1F3FD Symbola\t"
                  "1F44D-1F3FD\t02713 DejaVu Sans\t0031-FE0F-20E3 Symbola"}}));
  LoadRecentPicks();
  std::vector<Found> found = Query(L"");
  ASSERT_EQ(found.size(), 4u) << Dump(found);
  EXPECT_EQ(found[0].codes, kGermany);
  EXPECT_EQ(found[0].face, "Symbola");
  EXPECT_EQ(found[1].codes, (std::vector<unsigned>{0x1F44D, 0x1F3FD}));
  EXPECT_EQ(found[2].codes, (std::vector<unsigned>{0x2713}));
  EXPECT_EQ(found[3].codes, (std::vector<unsigned>{0x31, 0xFE0F, 0x20E3}));
}

}  // namespace
