// Find mode's matching in the test's own process, against the installed
// fonts of the prefix: queries to results, the entry each result comes
// from and their order; code points; a pasted character; the words of
// every language, the mnemonics; no result; bad queries; the recent list
// read from the registry. Names and phrases are checked against the
// generators' check files, the entries' bytes against the system's code
// pages and the Symbol encoding of the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <map>
#include <string>
#include <vector>

#include "find/find.h"
#include "fonts/fonts.h"
#include "kavo_test.h"
#include "core/appstate.h"

#include "charnames_check.inc"
#include "findorder_check.inc"
#include "findwords_check.inc"

using kavo::Utf8;

namespace {

struct Found {
  unsigned character;
  std::string entry;
  int code;
  std::string line;
  std::wstring wide;
  bool face;  // shown from a face, not an entry
  bool sequence;  // an emoji sequence of several code points
};

std::wstring Widen(const std::string& ansi) {
  std::wstring w(ansi.size() + 1, L'\0');
  int n = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, &w[0], int(w.size()));
  w.resize(n > 0 ? size_t(n - 1) : 0);
  return w;
}

std::string Visible(const std::string& entry) {
  std::string s;
  for (char c : entry) s += (unsigned char)c == 0xA0 ? std::string("\xC2\xB7") : std::string(1, c);
  return s;
}

std::vector<Found> Query(const std::wstring& query) {
  std::vector<Found> found;
  int count = RunFindQuery(query.c_str());
  for (int i = 0; i < count; ++i) {
    const FindResult* r = FoundResult(i);
    char text[FindLineSize] = {};
    FormatFindLine(i, text);
    WCHAR wide[FindLineSize] = {};
    int length = FormatFindLineWide(i, wide);
    EXPECT_EQ(length, int(std::wstring(wide).size()));
    // The code page's line is the Unicode one where the code page holds it.
    std::wstring narrow = Widen(text);
    EXPECT_EQ(narrow.size(), size_t(length));
    std::wstring line(1, wchar_t(r->Character));
    line += L"  " + std::wstring(wide);
    bool face = r->Entry == NoEntry;
    found.push_back({r->CodePoint, face ? "" : FindEntryText(r->Entry), r->Code, Utf8(line), line,
                     face, r->Sequence != NoSequence});
  }
  return found;
}

std::string Dump(const std::vector<Found>& found) {
  std::string s;
  for (size_t i = 0; i < found.size() && i < 12; ++i) s += "\n  " + Visible(found[i].line);
  return s;
}

// The order's model, written from docs/find.md: a query and a name or
// phrase are split into words at blanks and hyphens, folded to small
// letters (the Turkish i's alike, the final sigma as sigma).
std::wstring Fold(std::wstring text) {
  for (wchar_t& c : text) {
    if (c == 0x0130 || c == 0x0131) c = L'i';
    if (c == 0x03C2) c = 0x03C3;
    if (c == 0x2019) c = L'\'';
    if (c == 0x1E9E) c = 0x00DF;
  }
  if (!text.empty()) CharLowerBuffW(&text[0], DWORD(text.size()));
  return text;
}

std::vector<std::wstring> Parts(const std::wstring& text) {
  std::vector<std::wstring> parts;
  std::wstring part;
  for (wchar_t c : text + L" ") {
    if (c == L' ' || c == L'-') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  return parts;
}

std::wstring Trimmed(const std::wstring& query) {
  size_t first = query.find_first_not_of(L' '), last = query.find_last_not_of(L' ');
  return first == std::wstring::npos ? L"" : query.substr(first, last - first + 1);
}

// (rank, language, kind, words beyond the query); rank 1 a mnemonic, 2 the
// whole query, 3 whole words, 4 words begun, 9 no match; language 0 the
// keyboard's, 1 English, 2 another; kind 0 the Unicode name, 1 another own
// name, 2 a keyword.
using Key = std::tuple<int, int, int, int>;
const Key kNoMatch{9, 0, 0, 0};

// A letter's name counts as its words after "Letter": "pi" is the whole
// of Greek Small Letter Pi.
bool IsLettersOwnName(const std::vector<std::wstring>& words, std::vector<std::wstring> parts) {
  auto letter = std::find(parts.begin(), parts.end(), L"letter");
  if (letter == parts.end()) return false;
  std::vector<std::wstring> own(letter + 1, parts.end()), query = words;
  std::sort(own.begin(), own.end());
  std::sort(query.begin(), query.end());
  return own == query;
}

// The query's words: split at blanks, hyphens and underscores, the colons
// around a shortcode left out.
std::vector<std::wstring> QueryWords(const std::wstring& query) {
  std::wstring text = Trimmed(query);
  for (wchar_t& c : text) if (c == L'_') c = L' ';
  std::vector<std::wstring> words;
  for (std::wstring word : Parts(text)) {
    while (!word.empty() && word[0] == L':') word.erase(0, 1);
    while (!word.empty() && word.back() == L':') word.pop_back();
    if (!word.empty()) words.push_back(word);
  }
  return words;
}

Key KeyOf(const std::wstring& query, const std::wstring& text, int language, int kind,
          bool name = false) {
  if (language == kMnemonicLanguage)
    return text == Trimmed(query) ? Key{1, 0, kind, 0} : kNoMatch;
  // A shortcode ranks as English.
  if (language == kChatLanguage) language = 0;
  std::vector<std::wstring> words = QueryWords(Fold(query));
  if (words.size() > QueryWordLimit) words.resize(QueryWordLimit);
  if (words.empty()) return kNoMatch;
  std::vector<std::wstring> parts = Parts(Fold(text));
  bool whole = true;
  for (const std::wstring& w : words) {
    bool begun = false, filled = false;
    for (const std::wstring& p : parts) {
      begun = begun || p.compare(0, w.size(), w) == 0;
      filled = filled || p == w;
    }
    if (!begun) return kNoMatch;
    whole = whole && filled;
  }
  int beyond = std::max(0, int(parts.size()) - int(words.size()));
  int keyboard = PhraseLanguageOf(LOWORD(GetKeyboardLayout(0)));
  int rank = !whole ? 4 : beyond == 0 ? 2 : 3;
  if (rank == 3 && name && IsLettersOwnName(words, parts)) rank = 2, beyond = 0;
  // The Unicode name is a kind of its own only as the whole query.
  if (name && rank != 2) kind = 1;
  return Key{rank, language == keyboard ? 0 : language == 0 ? 1 : 2, kind,
             std::min(beyond, 15)};
}

struct Expected {
  Key key = kNoMatch;      // the best over the name and the phrases
  Key nameKey = kNoMatch;
  bool holds = false;      // an own name holds the query's whole words
  bool variant = false;
  std::vector<std::wstring> shown;  // the phrases of the best key
  // What the order decides by before the words beyond the query: the
  // rank and the language, the Unicode name (0), another own name (1), a
  // keyword of a character whose own name holds the query (2) or a keyword
  // only (3), a base or a variant; then the words beyond.
  std::tuple<int, int, int, bool, int> Order() const {
    auto [rank, language, kind, beyond] = key;
    return {rank, language, kind < 2 ? kind : holds ? 2 : 3, variant, beyond};
  }
};

void Note(Expected& x, const Key& key) {
  auto [rank, language, kind, beyond] = key;
  x.holds = x.holds || (kind < 2 && rank >= 2 && rank <= 3);
}

std::map<unsigned, Expected> ExpectedOrder(const std::wstring& query) {
  std::map<unsigned, Expected> out;
  for (const ExpectedName& e : kExpectedNames) {
    Expected& x = out[e.code];
    x.key = x.nameKey = KeyOf(query, std::wstring(e.name, e.name + strlen(e.name)), 0, 0, true);
    Note(x, x.key);
  }
  for (const ExpectedTraits& t : kExpectedTraits) out[t.code].variant = t.traits >> kVariantBit & 1;
  for (const ExpectedPhrase& p : kExpectedPhrases) {
    Expected& x = out[p.code];
    Key key = KeyOf(query, p.text, p.language, p.keyword ? 2 : 1);
    Note(x, key);
    if (key < x.key) x.shown.clear();
    if (key <= x.key && key < x.nameKey) x.shown.push_back(p.text);
    x.key = std::min(x.key, key);
  }
  return out;
}

// The character that byte `code` of an entry stands for, by the system's
// code page of its character set or the Symbol encoding of its face.
unsigned ReadEntry(const std::string& entry, int code) {
  std::string face = entry.substr(0, entry.find('\xA0'));
  if (IsSymbolEncodingFace(face.c_str())) return kExpectedSymbol[code - 32];
  // Wingdings and its kind, as their tables have them on the NT family.
  if (BYTE map = SymbolFaceMapOf(face.c_str())) return ReadCell({map, ReadNothing, 0}, BYTE(code)).CodePoint;
  BYTE charset = ANSI_CHARSET;
  size_t tag = entry.find("\xA0/");
  if (tag != std::string::npos) charset = CharsetFromTag(entry.c_str() + tag + 2);
  if (charset == SYMBOL_CHARSET) return 0xF000u + unsigned(code);
  char b = char(code);
  WCHAR c = 0;
  MultiByteToWideChar(CodePageOfCharset(charset), MB_ERR_INVALID_CHARS, &b, 1, &c, 1);
  return c;
}

// Both characters are found, `before` ahead of `after`.
void ExpectBefore(const wchar_t* query, unsigned before_char, unsigned after_char) {
  std::vector<Found> found = Query(query);
  size_t before = found.size(), after = found.size();
  for (size_t i = 0; i < found.size(); ++i) {
    if (found[i].sequence) continue;
    if (found[i].character == before_char) before = i;
    if (found[i].character == after_char) after = i;
  }
  EXPECT_LT(before, after) << Utf8(query) << Dump(found);
  EXPECT_LT(after, found.size()) << Utf8(query) << Dump(found);
}

class FindMatch : public testing::Test {
 protected:
  void SetUp() override {
    kavo::DeleteSettings();
    lstrcpyA(AppState.FaceName, "Arial");
    AppState.CurrentCharset = ANSI_CHARSET;
    CollectFindEntries(nullptr);
    LoadRecentPicks();
  }
};

struct QueryRow {
  const wchar_t* query;
  unsigned first;
  const char* entry;  // the first result's entry; nullptr: a face of "Arial"
  int code;
};

// The first result, its entry and byte: the current face (Arial, Western)
// where it holds the character, its other character sets next, the Symbol
// face for the signs only it has.
const QueryRow kRows[] = {
    {L"not eq", 0x2260, "Symbol\xA0TT\xA0/sy", 185},
    {L"NOT EQUAL", 0x2260, "Symbol\xA0TT\xA0/sy", 185},
    {L"e acute", 0x00E9, "Arial\xA0TT", 233},
    {L"acute e", 0x00E9, "Arial\xA0TT", 233},
    {L"E acute", 0x00C9, "Arial\xA0TT", 201},
    {L"euro", 0x20AC, "Arial\xA0TT", 128},
    {L"small l stroke", 0x0142, nullptr, 0},
    {L"U+2192", 0x2192, "Symbol\xA0TT\xA0/sy", 174},
    {L"u+2192", 0x2192, "Symbol\xA0TT\xA0/sy", 174},
    {L"2192", 0x2192, "Symbol\xA0TT\xA0/sy", 174},
    {L"  00e9 ", 0x00E9, "Arial\xA0TT", 233},
    {L"\x2260", 0x2260, "Symbol\xA0TT\xA0/sy", 185},
    {L"\x0142", 0x0142, nullptr, 0},
    {L"\x00E9", 0x00E9, "Arial\xA0TT", 233},
    {L"a", 0x0061, "Arial\xA0TT", 97},
    {L"hyphen-minus", 0x002D, "Arial\xA0TT", 45},
    {L"alpha", 0x03B1, nullptr, 0},
    {L"Alpha", 0x0391, nullptr, 0},
    {L"0x2192", 0x2192, "Symbol\xA0TT\xA0/sy", 174},
    {L"U+e9", 0x00E9, "Arial\xA0TT", 233},
};

TEST_F(FindMatch, FirstResultAndItsEntry) {
  for (const QueryRow& row : kRows) {
    std::vector<Found> found = Query(row.query);
    std::string label = Utf8(row.query);
    ASSERT_FALSE(found.empty()) << label;
    EXPECT_EQ(found[0].character, row.first) << label << Dump(found);
    if (row.entry) {
      EXPECT_EQ(Visible(found[0].entry), Visible(row.entry)) << label << Dump(found);
      EXPECT_EQ(found[0].code, row.code) << label;
    } else {
      EXPECT_EQ(found[0].entry.compare(0, 10, "Arial\xA0TT\xA0/"), 0) << label << Dump(found);
    }
  }
}

// Every result answers the query by its name or a phrase, its entry's
// byte stands for it, the ranks, the languages, the own names before the
// keywords, the bases before the variants and the words beyond the query
// never go back (after the character itself or its code point; the finer
// rules are the table of first results), the line shows the phrase when
// the name ranks lower, and a list under the limit leaves out no character
// an entry holds.
void ExpectTheOrderOfTheRule(const std::vector<std::wstring>& queries) {
  for (const std::wstring& query : queries) {
    std::map<unsigned, Expected> expected = ExpectedOrder(query);
    std::vector<Found> found = Query(query);
    std::string label = Utf8(query);
    ASSERT_FALSE(found.empty()) << label;
    EXPECT_LE(found.size(), size_t(FindResultLimit)) << label;
    size_t i = 0;
    if (query.size() == 1 && found[0].character == query[0]) i = 1;
    std::tuple<int, int, int, bool, int> last{0, 0, 0, false, 0};
    std::map<unsigned, bool> listed;
    for (; i < found.size(); ++i) {
      const Found& f = found[i];
      // A sequence has no name of the names table: its place is its own
      // rule's (find_sequence_test).
      if (f.sequence) continue;
      const Expected& x = expected[f.character];
      listed[f.character] = true;
      std::string at = label + ": " + Visible(f.line);
      ASSERT_NE(x.key, kNoMatch) << at;
      if (!f.face) EXPECT_EQ(ReadEntry(f.entry, f.code), f.character) << at;
      EXPECT_LE(last, x.Order()) << label << " out of order at " << Visible(f.line)
                                 << Dump(found);
      last = x.Order();
      const std::wstring& line = f.wide;
      std::wstring head = line.substr(0, line.find(L"  \x2014  "));
      if (x.nameKey <= x.key) {
        EXPECT_NE(head.back(), L')') << at;
      } else {
        size_t open = head.rfind(L" (");
        ASSERT_NE(open, std::wstring::npos) << at;
        std::wstring shown = head.substr(open + 2, head.size() - open - 3);
        EXPECT_NE(std::find(x.shown.begin(), x.shown.end(), shown), x.shown.end()) << at;
      }
    }
    if (found.size() == size_t(FindResultLimit)) continue;
    for (const auto& [code, x] : expected) {
      BYTE byte;
      if (x.key != kNoMatch && !listed[code] && ChooseFindEntry(WCHAR(code), nullptr, true, &byte) != NoEntry)
        ADD_FAILURE() << label << " leaves out U+" << std::hex << code << Dump(found);
    }
  }
}

TEST_F(FindMatch, EveryResultMatchesInTheOrderOfTheRule) {
  ExpectTheOrderOfTheRule({
      L"arrow", L"e acute", L"not eq", L"latin small e", L"greek small", L"dagger", L"sign",
      L"a", L"times", L"quote", L"slash", L"\x043D\x0435 \x0440\x0430\x0432\x043D\x043E",
      L"ungleich", L"->", L"small alpha", L"grad", L"u umlaut", L"KREUZ", L"fl\x00E8" L"che",
      L"\x03B2\x03AD\x03BB\x03BF\x03C2", L"ok", L"12", L"half", L"(c)", L"yen"});
  // Every arrow of an installed entry: those of the Symbol face at least.
  std::vector<Found> arrows = Query(L"arrow");
  for (unsigned arrow : {0x2190u, 0x2191u, 0x2192u, 0x2193u, 0x2194u, 0x21D0u, 0x21D2u, 0x21D4u}) {
    bool seen = false;
    for (const Found& f : arrows) seen = seen || f.character == arrow;
    EXPECT_TRUE(seen) << std::hex << arrow << Dump(arrows);
  }
}

// The first result of everyday queries, in every language whatever the
// keyboard, and of the compose mnemonics.
struct WordRow {
  const wchar_t* query;
  unsigned first;
};

const WordRow kWordRows[] = {
    {L"times", 0x00D7}, {L"multiply", 0x00D7}, {L"divide", 0x00F7}, {L"quote", 0x0022},
    {L"double quote", 0x0022}, {L"tm", 0x2122}, {L"trademark", 0x2122}, {L"degrees", 0x00B0},
    {L"backslash", 0x005C}, {L"pipe", 0x007C}, {L"underscore", 0x005F},
    {L"hash", 0x0023}, {L"nbsp", 0x00A0}, {L"squared", 0x00B2}, {L"u umlaut", 0x00FC},
    {L"c hacek", 0x010D}, {L"small alpha", 0x03B1}, {L"right arrow", 0x2192},
    {L"slash", 0x002F}, {L"backtick", 0x0060}, {L"long dash", 0x2014}, {L"euros", 0x20AC},
    // Mnemonics: as typed, capitals apart.
    {L"->", 0x2192}, {L"=/", 0x2260}, {L"/=", 0x2260}, {L"oc", 0x00A9}, {L"'e", 0x00E9},
    {L"'E", 0x00C9}, {L"ss", 0x00DF}, {L"<<", 0x00AB}, {L"12", 0x00BD},
    // Other languages' words, in their case or not.
    {L"\x043D\x0435 \x0440\x0430\x0432\x043D\x043E", 0x2260},            // не равно
    {L"\x041D\x0415 \x0420\x0410\x0412\x041D\x041E", 0x2260},            // НЕ РАВНО
    {L"ungleich", 0x2260}, {L"Grad", 0x00B0}, {L"grad", 0x00B0},
    {L"Anf\x00FChrungszeichen", 0x0022},                                   // Anführungszeichen
    {L"\x0433\x0440\x0430\x0434\x0443\x0441", 0x00B0},                   // градус
    {L"non \x00E9gal", 0x2260}, {L"no igual", 0x2260}, {L"diverso", 0x2260},  // non égal
    {L"r\x00F3\x017Cne", 0x2260},                                           // różne
    {L"e\x015Fit de\x011Fildir", 0x2260},                                   // eşit değildir
    {L"\x03B4\x03B5\x03BD \x03B5\x03AF\x03BD\x03B1\x03B9 \x03AF\x03C3\x03BF", 0x2260},  // δεν είναι ίσο
    {L"\x043A\x0430\x0432\x044B\x0447\x043A\x0438", 0x00AB},             // кавычки
    {L"STRZA\x0141KA W PRAWO", 0x2192},                                     // strzałka w prawo
    {L"E\x015E\x0130T DE\x011E\x0130LD\x0130R", 0x2260},                       // EŞİT DEĞİLDİR
};

TEST_F(FindMatch, EverydayWordsAndMnemonicsFindTheLikeliestFirst) {
  for (const WordRow& row : kWordRows) {
    std::vector<Found> found = Query(row.query);
    std::string label = Utf8(row.query);
    ASSERT_FALSE(found.empty()) << label;
    EXPECT_EQ(found[0].character, row.first) << label << Dump(found);
  }
}

// The likeliest first for short words: a letter's own name, the small
// letter for a query without capitals, a programmer's or typist's spelling,
// a short hexadecimal word before its code point.
const WordRow kLikeliestRows[] = {
    {L"pi", 0x03C0}, {L"Pi", 0x03A0}, {L"beta", 0x03B2}, {L"mu", 0x03BC}, {L"omega", 0x03C9},
    {L"ae", 0x00E6}, {L"be", 0x0431}, {L"de", 0x0434}, {L"c cedilla", 0x00E7},
    {L"n tilde", 0x00F1}, {L"a ring", 0x00E5}, {L"A ring", 0x00C5}, {L"thorn", 0x00FE},
    {L"eth", 0x00F0}, {L"!=", 0x2260}, {L"sqrt", 0x221A}, {L"1/2", 0x00BD}, {L"1/4", 0x00BC},
    {L"3/4", 0x00BE}, {L"(c)", 0x00A9}, {L"(r)", 0x00AE}, {L"<<", 0x00AB}, {L">>", 0x00BB},
    {L"ff", 0x00FF}, {L"U+ff", 0x00FF}, {L"0xff", 0x00FF}, {L"00ad", 0x00AD}, {L"U+AD", 0x00AD},
};

TEST_F(FindMatch, ShortWordsFindTheLikeliestFirst) {
  for (const WordRow& row : kLikeliestRows) {
    std::vector<Found> found = Query(row.query);
    std::string label = Utf8(row.query);
    ASSERT_FALSE(found.empty()) << label;
    EXPECT_EQ(found[0].character, row.first) << label << Dump(found);
  }
  // A letter before the symbols made of it or named like it.
  struct Pair { const wchar_t* query; unsigned before, after; };
  for (const Pair& p : {Pair{L"pi", 0x03C0, 0x03D6}, Pair{L"pi", 0x03A0, 0x220F},
                        Pair{L"mu", 0x039C, 0x00B5}, Pair{L"omega", 0x03A9, 0x03D6}}) {
    ExpectBefore(p.query, p.before, p.after);
  }
  // Two or three hexadecimal letters are words first, their code point
  // after every word.
  for (const wchar_t* query : {L"ae", L"ab", L"be", L"de", L"ad"}) {
    std::vector<Found> found = Query(query);
    unsigned code = unsigned(wcstoul(query, nullptr, 16));
    ASSERT_GE(found.size(), 2u) << Utf8(query);
    EXPECT_EQ(found.back().character, code) << Utf8(query) << Dump(found);
  }
}

// The likelier of two characters comes first: fewer words beyond the query.
TEST_F(FindMatch, FewerWordsBeyondTheQueryFirst) {
  struct Pair { const wchar_t* query; unsigned before, after; };
  for (const Pair& p : {Pair{L"small alpha", 0x03B1, 0x03AC}, Pair{L"right arrow", 0x2192, 0x2194},
                        Pair{L"slash", 0x002F, 0x2044}, Pair{L"times", 0x00D7, 0x2297}}) {
    ExpectBefore(p.query, p.before, p.after);
  }
}

// The meant character first among thousands: its own name before the
// characters that have the query only as a keyword, the base before its
// variants, the common before the rare, a typist's spelling before a
// compose sequence, the shortcodes of chat apps with or without colons.
const WordRow kMeantRows[] = {
    {L"bullet", 0x2022}, {L"heart", 0x2764}, {L"fire", 0x1F525}, {L"airplane", 0x2708},
    {L"keyboard", 0x2328}, {L"bicycle", 0x1F6B2}, {L"bell", 0x1F514}, {L"half", 0x00BD},
    {L"yen", 0x00A5}, {L"small alpha", 0x03B1}, {L"smiley", 0x263A}, {L"bullet point", 0x2022},
    {L"(c)", 0x00A9}, {L"(r)", 0x00AE}, {L"(tm)", 0x2122}, {L"...", 0x2026}, {L"<=", 0x2264},
    {L"->", 0x2192}, {L":+1:", 0x1F44D}, {L"+1", 0x1F44D}, {L":tada:", 0x1F389},
    {L"tada", 0x1F389}, {L":joy:", 0x1F602}, {L":white_check_mark:", 0x2705},
    {L"white_check_mark", 0x2705}, {L"white check mark", 0x2705}, {L":heart:", 0x2764},
    {L" :fire: ", 0x1F525}, {L"hand", 0x270B}, {L"bird", 0x1F426},
};

// With the NT family's Unicode controls, among a desktop's faces (the rig
// kind of find_meant_test), which draw the emoji.
class FindMeant : public FindMatch {
 protected:
  void SetUp() override {
    AppState.UnicodeControls = true;
    FindMatch::SetUp();
  }
  void TearDown() override { AppState.UnicodeControls = false; }
};

TEST_F(FindMeant, TheMeantCharacterFirst) {
  for (const WordRow& row : kMeantRows) {
    std::vector<Found> found = Query(row.query);
    std::string label = Utf8(row.query);
    ASSERT_FALSE(found.empty()) << label;
    EXPECT_EQ(found[0].character, row.first) << label << Dump(found);
  }
  struct Pair { const wchar_t* query; unsigned before, after; };
  for (const Pair& p : {Pair{L"bicycle", 0x1F6B2, 0x1F6B3}, Pair{L"bell", 0x1F514, 0x1F515},
                        Pair{L"fire", 0x1F525, 0x1F692}, Pair{L"airplane", 0x2708, 0x1F6EC},
                        Pair{L"(c)", 0x00A9, 0x24D2}, Pair{L"heart", 0x2764, 0x1F48C},
                        Pair{L"yen", 0x00A5, 0x1F4B4}, Pair{L"small alpha", 0x03B1, 0x0251},
                        Pair{L"half", 0x00BD, 0x1F313}, Pair{L"bullet", 0x2022, 0x1F685}}) {
    ExpectBefore(p.query, p.before, p.after);
  }
  // A query that is the whole own name of one character and a keyword of
  // twenty and more ("hand": ✋'s shortcode): that one first, then the
  // keywords of those whose own name holds the query, then the others, as
  // the order's model has them.
  std::map<unsigned, Expected> expected = ExpectedOrder(L"hand");
  int keywords = 0;
  for (const auto& [code, x] : expected) keywords += x.key == Key{2, 0, 2, 0};
  EXPECT_GE(keywords, 20);
  ExpectTheOrderOfTheRule({L"hand", L"heart", L"fire", L"bell", L"keyboard", L"half", L"moon",
                           L":white_check_mark:", L"smile", L"bird", L"sun"});
}

// Between characters that rank equal, the words of the keyboard's
// language come first, then the code point.
TEST_F(FindMatch, KeyboardLanguageFirstBetweenEquals) {
  WORD language = PRIMARYLANGID(LOWORD(GetKeyboardLayout(0)));
  // "caret" is ^ in English and the guillemets in German; "proportional"
  // ∝ in English, ~ in German, ∝ elsewhere (two English words of it answer,
  // none of ~); "karo" ♦ in German, and elsewhere too, where its German
  // short name comes before the Polish keyword of ◊; "paragraph" ¶ in
  // English and elsewhere (an English keyword of both, but ¶'s own alias
  // "paragraph sign" holds it), § in German.
  struct Row { const wchar_t* query; unsigned english, german, other; };
  for (const Row& row : {Row{L"caret", 0x005E, 0x00AB, 0x005E},
                         Row{L"proportional", 0x221D, 0x007E, 0x221D},
                         Row{L"karo", 0x2666, 0x2666, 0x2666},
                         Row{L"paragraph", 0x00B6, 0x00A7, 0x00B6}}) {
    std::vector<Found> found = Query(row.query);
    ASSERT_GE(found.size(), 2u) << Utf8(row.query);
    unsigned first = language == LANG_ENGLISH  ? row.english
                     : language == LANG_GERMAN ? row.german
                                               : row.other;
    EXPECT_EQ(found[0].character, first) << Utf8(row.query) << Dump(found);
  }
}

// Any query up to the query's limit gives a list or an empty list of
// well-formed lines: control codes, a pasted emoji or half of one,
// right-to-left text, blanks, punctuation that begins no mnemonic, words
// longer than a word's room, more words than are matched.
TEST_F(FindMatch, BadQueriesGiveAListOrNone) {
  std::wstring manyWords;
  for (int i = 0; i < 31; ++i) manyWords += L"a ";
  const std::vector<std::wstring> queries = {
      L"\x0001\x0002\x001B", L"\xD83D\xDE00", L"\xD83D", L"\xDE00 sign", L"\x05E9\x05DC\x05D5\x05DD",
      L"\x202E" L"arrow\x202C", L"\x0627\x0644", L"          ", L"!?;,.", L"~~~~", L"- - -", L"'",
      L"\x00AD\x200B\xFEFF", std::wstring(63, L'a'), std::wstring(63, L'-'), std::wstring(63, 0xFFFF),
      std::wstring(63, 0x00DF), std::wstring(63, 0x0130), manyWords, L"U+", L"U+FFFFF", L"u+-1",
      L"\x0000"};
  for (const std::wstring& query : queries) {
    std::vector<Found> found = Query(query);
    std::string label = Utf8(query);
    EXPECT_LE(found.size(), size_t(FindResultLimit)) << label;
    std::map<unsigned, bool> seen;
    for (const Found& f : found) {
      EXPECT_EQ(ReadEntry(f.entry, f.code), f.character) << label << ": " << Visible(f.line);
      EXPECT_FALSE(seen[f.character]) << label << ": twice " << Visible(f.line);
      seen[f.character] = true;
      EXPECT_EQ(f.wide.substr(1, 4), L"  U+") << label << ": " << Visible(f.line);
    }
  }
  // Only the keyboard's own words: a query of only blanks is the empty one.
  EXPECT_EQ(Query(L"          ").size(), Query(L"").size());
}

TEST_F(FindMatch, TheLineNamesCharacterCodeNameAndEntry) {
  std::vector<Found> found = Query(L"not equal to");
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found[0].line, "\xE2\x89\xA0  U+2260  Not Equal To  \xE2\x80\x94  Symbol, 185");
  found = Query(L"small l stroke");
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found[0].line.substr(0, 37), "\xC5\x82  U+0142  Latin Small Letter L With");
  EXPECT_NE(found[0].line.find("  \xE2\x80\x94  Arial ("), std::string::npos) << found[0].line;
}

TEST_F(FindMatch, NoResult) {
  for (const wchar_t* query : {L"zzzz", L"not qqq", L"U+0007", L"U+12345", L"\x4E00", L"cafe",
                               L"\x2260\x2260", L""})
    EXPECT_TRUE(Query(query).empty()) << Utf8(query) << Dump(Query(query));
}

// The recent list as stored: items of four hex digits, a blank and an
// entry, tab-separated; a face that is gone gives way to the rule.
TEST_F(FindMatch, RecentPicksFromTheRegistry) {
  ASSERT_TRUE(kavo::ResetSettings(
      {{"Recent", "2260 Symbol\xA0TT\xA0/sy\t0142 Arial\xA0TT\xA0/ce\t00E9 Gone Face\xA0TT\t"
                  "zz\t20AC Arial\xA0TT"}}));
  LoadRecentPicks();
  std::vector<Found> found = Query(L"");
  ASSERT_EQ(found.size(), 4u) << Dump(found);
  EXPECT_EQ(found[0].character, 0x2260u);
  EXPECT_EQ(found[1].character, 0x0142u);
  EXPECT_EQ(Visible(found[1].entry), Visible("Arial\xA0TT\xA0/ce"));
  EXPECT_EQ(found[2].character, 0x00E9u);
  EXPECT_EQ(Visible(found[2].entry), Visible("Arial\xA0TT"));
  EXPECT_EQ(found[3].character, 0x20ACu);
  // Written back as read.
  SaveRecentPicks();
  std::string stored;
  ASSERT_TRUE(kavo::ReadString(HKEY_CURRENT_USER, kavo::kSettingsKey, "Recent", &stored));
  EXPECT_EQ(Visible(stored), Visible("2260 Symbol\xA0TT\xA0/sy\t0142 Arial\xA0TT\xA0/ce\t"
                                     "00E9 Gone Face\xA0TT\t20AC Arial\xA0TT"));
}

}  // namespace

namespace {

// A recent pick of a symbol face's glyph beyond the plane, stored as its
// byte's private-use code, names the character Unicode has for it, as the
// tip over its cell does: Wingdings' byte 33 is U+1F589 Lower Left Pencil.
TEST_F(FindMatch, RecentSymbolFacePickNamesItsCharacter) {
  ASSERT_TRUE(kavo::ResetSettings({{"Recent", "F021 Wingdings\xA0TT\xA0/sy"}}));
  LoadRecentPicks();
  std::vector<Found> found = Query(L"");
  ASSERT_EQ(found.size(), 1u) << Dump(found);
  EXPECT_EQ(found[0].code, 33);
  EXPECT_EQ(found[0].character, 0x1F589u) << Dump(found);
  EXPECT_NE(found[0].line.find("U+1F589  Lower Left Pencil  \xE2\x80\x94  Wingdings, 33"),
            std::string::npos) << found[0].line;
}

}  // namespace
