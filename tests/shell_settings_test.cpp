// The settings store: the registry read itself (in this process), and what
// KAVO.exe loads from stored values and writes back at exit.
#include <cstdio>
#include <cstring>

#include "common/regstr.h"
#include "shell_fixture.h"

using namespace shell;

namespace {

// Tests the registry helpers directly on a scratch key, then the whole program on its real
// settings key. For the program, a case seeds the stored values, starts KAVO, reads its window,
// quits it and compares what it left in the registry. That order matters: values are loaded at the
// start and checked only after the exit. The case tables carry raw bytes, so data without a
// terminator or of the wrong type can be stored as well.
const char kScratchKey[] = "SOFTWARE\\Norvan\\KAVO Test";

struct ReadCase {
  const char* what;
  const char* path;   // key read from
  DWORD type;         // REG_NONE: no value written
  // A std::string keeps its length, so NULs inside count and a terminator is there only where a
  // row adds one: "ABC" is stored as 3 bytes.
  std::string data;   // stored bytes as they stand
  // Size in bytes handed to ReadRegString, with the terminator's place included.
  int result_size;
  std::string expected;
};

TEST(ReadRegString, AlwaysATerminatedTextInsideTheBuffer) {
  const std::string a260(260, 'A'), a261(261, 'A');
  // The rows sit on both sides of the limit. In 261 bytes, 260 characters and a NUL fit; 261
  // characters do not, and the result is then empty, not shortened. Likewise "Tahoma" needs 7
  // bytes, and with 6 it yields "" and not "Tahom". The type does not matter: a number is read as
  // its bytes, so "Z\0\0\0" gives "Z".
  const ReadCase cases[] = {
      {"plain text", kScratchKey, REG_SZ, std::string("Tahoma\xA0TT", 9) + '\0', 261, "Tahoma\xA0TT"},
      {"binary without terminator", kScratchKey, REG_BINARY, "ABC", 261, "ABC"},
      {"binary with a NUL inside", kScratchKey, REG_BINARY, std::string("AB\0CD", 5), 261, "AB"},
      {"binary of 260 bytes", kScratchKey, REG_BINARY, a260, 261, a260},
      {"binary of 261 bytes", kScratchKey, REG_BINARY, a261, 261, ""},
      {"text of 260 characters", kScratchKey, REG_SZ, a260 + '\0', 261, a260},
      {"text of 261 characters", kScratchKey, REG_SZ, a261 + '\0', 261, ""},
      {"text of 300 characters", kScratchKey, REG_SZ, std::string(300, 'B') + '\0', 261, ""},
      {"text without terminator", kScratchKey, REG_SZ, "NUL-less", 261, "NUL-less"},
      {"empty data", kScratchKey, REG_SZ, "", 261, ""},
      {"number", kScratchKey, REG_DWORD, std::string("Z\0\0\0", 4), 261, "Z"},
      {"result one byte too small", kScratchKey, REG_SZ, std::string("Tahoma") + '\0', 6, ""},
      {"result just large enough", kScratchKey, REG_SZ, std::string("Tahoma") + '\0', 7, "Tahoma"},
      {"200 characters into 128", kScratchKey, REG_SZ, std::string(200, 'C') + '\0', 128, ""},
      {"missing value", kScratchKey, REG_NONE, "", 261, ""},
      {"missing key", "SOFTWARE\\Norvan\\No Such Key", REG_NONE, "", 261, ""},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting each row without the key keeps the previous row's "Value" from answering for this
    // one.
    ASSERT_TRUE(DeleteKeyTree(HKEY_CURRENT_USER, kScratchKey));
    // Creates the key even when no "Value" follows, so that the row "missing value" differs from
    // "missing key".
    ASSERT_TRUE(WriteString(HKEY_CURRENT_USER, kScratchKey, "Other", "x"));
    if (c.type != REG_NONE)
      ASSERT_TRUE(WriteValue(HKEY_CURRENT_USER, kScratchKey, "Value", c.type, c.data.data(),
                             DWORD(c.data.size())));
    // Stale bytes in the result and guard bytes behind it.
    std::vector<char> buffer(c.result_size + 64, '#');
    ReadRegString(HKEY_CURRENT_USER, c.path, "Value", buffer.data(), c.result_size);
    // Comes before the text comparison, because building a std::string from an unterminated buffer
    // would read on past the result.
    const void* nul = memchr(buffer.data(), '\0', c.result_size);
    ASSERT_NE(nul, nullptr) << "no terminator inside the result";
    EXPECT_EQ(std::string(buffer.data()), c.expected);
    // The 64 bytes after the result must still be '#': for a size of 261 these are the bytes 261
    // to 324.
    EXPECT_EQ(std::string(buffer.data() + c.result_size, 64), std::string(64, '#'))
        << "written behind the result";
  }
  EXPECT_TRUE(DeleteKeyTree(HKEY_CURRENT_USER, kScratchKey));
}

TEST(WriteRegString, CreatesThePathAndWritesTextAndOneNul) {
  const char path[] = "SOFTWARE\\Norvan\\KAVO Test\\Deeper";
  // Removes the parent too, so the write has to create more than the last level of the path.
  ASSERT_TRUE(DeleteKeyTree(HKEY_CURRENT_USER, kScratchKey));
  WriteRegString(HKEY_CURRENT_USER, path, "Value", "Times New Roman\xA0TT");
  RegValue v = ReadValue(HKEY_CURRENT_USER, path, "Value");
  EXPECT_EQ(v.type, DWORD(REG_SZ));
  const char expected[] = "Times New Roman\xA0TT";
  // sizeof counts the literal's NUL: 18 characters make 19 bytes. Comparing the whole vector
  // catches a missing terminator as well as a second one.
  EXPECT_EQ(v.data, std::vector<BYTE>(expected, expected + sizeof expected));
  EXPECT_TRUE(DeleteKeyTree(HKEY_CURRENT_USER, kScratchKey));
}

// ---- KAVO.exe: stored values in, values at exit out ---------------------

struct Seed {
  const char* name;
  DWORD type;
  std::string data;  // bytes as written
};
// Adds the terminator that well-formed text has in the registry; rows for damaged data fill a Seed
// directly instead.
Seed Sz(const char* name, const std::string& text) { return {name, REG_SZ, text + '\0'}; }

struct StartCase {
  const char* what;
  std::vector<Seed> values;
  std::map<std::string, std::string> at_exit;  // values checked after the quit
  const char* title_start;                     // nullptr: not checked
};

void RunCase(const StartCase& c, bool facename_in_list) {
  SCOPED_TRACE(c.what);
  // Settings that a case does not seed are really absent, not left from an earlier run.
  ASSERT_TRUE(DeleteSettings());
  for (const Seed& s : c.values)
    ASSERT_TRUE(WriteValue(HKEY_CURRENT_USER, kSettingsKey, s.name, s.type, s.data.data(),
                           DWORD(s.data.size())));
  Kavo kavo;
  ASSERT_TRUE(kavo.Start());
  HWND combo = kavo.Child(IDC_FONTCOMBO);
  // List and title are read while the window exists; they are needed again after the quit.
  std::vector<std::string> list = FontList(combo);
  std::string title = kavo.Title();
  // rfind with position 0 can match only at the start, so this is a prefix test.
  if (c.title_start) EXPECT_EQ(title.rfind(c.title_start, 0), 0u) << title;
  std::map<std::string, std::string> expected = c.at_exit;
  // A case that says nothing about RTF-Info takes the checkbox as its expectation: what the window
  // shows must be what the exit stores.
  if (!expected.count("RTF-Info"))
    expected["RTF-Info"] = kavo.Checked(IDC_FONTINFO) ? "YES" : "NO";
  EXPECT_EQ(kavo.Checked(IDC_FONTINFO), expected["RTF-Info"] == "YES");
  // Without an entry in the case the box must be clear. count comes first because operator[] would
  // insert an empty "HTML-Translation", which would then be among the values handed to
  // ExpectStored.
  EXPECT_EQ(kavo.Checked(IDC_HTML), expected.count("HTML-Translation") &&
                                        expected["HTML-Translation"] == "YES");
  // The stored values may be read only after this, as KAVO writes them at exit.
  ASSERT_EQ(kavo.Quit(), 0u);
  ExpectStored(expected);
  if (facename_in_list) {
    std::string face = Stored("Facename");
    EXPECT_TRUE(Contains(list, face)) << "Facename \"" << face << "\" is no entry of the list";
    // Needed beside the title check, since an empty name is a prefix of any title.
    EXPECT_FALSE(face.empty());
    // Compares the part before the 0xA0 byte: "Tahoma\xA0TT" gives "Tahoma", which starts "Tahoma,
    // TT". A name without that byte is compared whole.
    EXPECT_EQ(title.rfind(face.substr(0, face.find('\xA0')), 0), 0u) << title;
  }
}

TEST(StoredValues, LoadAsDocumentedAndShowAtExit) {
  const std::string tahoma = "Tahoma\xA0TT";
  // Hotkeys are stored as decimal character codes. A rejected one comes back as 90, 'Z'; 97, a
  // small 'a', is among these. Reading stops at the first character that is no digit, so "66abc"
  // is 66, and "$" introduces hex: $42 is 4 * 16 + 2 = 66. Options count as set only for exactly
  // "YES".
  const StartCase cases[] = {
      {"hotkey 0", {Sz("HotkeyOrd", "0")}, {{"HotkeyOrd", "90"}}, nullptr},
      {"hotkey 97", {Sz("HotkeyOrd", "97")}, {{"HotkeyOrd", "90"}}, nullptr},
      {"hotkey negative", {Sz("HotkeyOrd", "-66")}, {{"HotkeyOrd", "90"}}, nullptr},
      {"hotkey 66abc", {Sz("HotkeyOrd", "66abc")}, {{"HotkeyOrd", "66"}}, nullptr},
      {"hotkey hex $42", {Sz("HotkeyOrd", "$42")}, {{"HotkeyOrd", "66"}}, nullptr},
      {"hotkey with blanks", {Sz("HotkeyOrd", "  70")}, {{"HotkeyOrd", "70"}}, nullptr},
      // Numbers too large for 32 bits must not wrap around into the letters.
      {"hotkey 2^32 + 66", {Sz("HotkeyOrd", "4294967362")}, {{"HotkeyOrd", "90"}}, nullptr},
      {"hotkey $100000042", {Sz("HotkeyOrd", "$100000042")}, {{"HotkeyOrd", "90"}}, nullptr},
      {"RTF-Info yes", {Sz("RTF-Info", "yes")}, {{"RTF-Info", "NO"}}, nullptr},
      {"RTF-Info Yes", {Sz("RTF-Info", "Yes")}, {{"RTF-Info", "NO"}}, nullptr},
      // The system's collation skips a soft hyphen; the stored text is not "YES".
      {"RTF-Info YE-S", {Sz("RTF-Info", "YE\xADS")}, {{"RTF-Info", "NO"}}, nullptr},
      {"both options YES",
       {Sz("RTF-Info", "YES"), Sz("HTML-Translation", "YES")},
       {{"RTF-Info", "YES"}, {"HTML-Translation", "YES"}, {"All_Charsets", "NO"}},
       nullptr},
      {"all settings",
       {Sz("HotkeyOrd", "75"), Sz("Facename", tahoma), Sz("RTF-Info", "YES"),
        Sz("HTML-Translation", "NO"), Sz("All_Charsets", "NO")},
       {{"HotkeyOrd", "75"}, {"Facename", tahoma}, {"RTF-Info", "YES"},
        {"HTML-Translation", "NO"}, {"All_Charsets", "NO"}},
       "Tahoma, TT"},
      {"all character sets",
       {Sz("All_Charsets", "YES"), Sz("Facename", tahoma)},
       {{"All_Charsets", "YES"}, {"Facename", tahoma}},
       "Tahoma ("},
  };
  for (const StartCase& c : cases) RunCase(c, true);
}

// Values KAVO never writes itself: they must not break the start, and the
// quit leaves sane values behind.
TEST(StoredValues, DamagedValuesStartNormally) {
  const std::string tahoma = "Tahoma\xA0TT";
  // Rows with an unusable Facename name no expected face; RunCase still demands that the one
  // stored at exit is in the list and in the title. The two number rows differ in what they prove:
  // the bytes of "Z" give 90 both as a number and as the fallback, while "66\0\0" would be 13878
  // as a number and gives 66 only when its bytes are read as text.
  const StartCase cases[] = {
      {"binary Facename of 261 bytes", {{"Facename", REG_BINARY, std::string(261, 'A')}},
       {{"HotkeyOrd", "90"}}, nullptr},
      {"Facename of 300 characters", {Sz("Facename", std::string(300, 'A'))},
       {{"HotkeyOrd", "90"}}, nullptr},
      {"Facename of 200 characters", {Sz("Facename", std::string(200, 'A'))},
       {{"HotkeyOrd", "90"}}, nullptr},
      {"binary Facename without terminator", {{"Facename", REG_BINARY, tahoma}},
       {{"Facename", tahoma}, {"HotkeyOrd", "90"}}, "Tahoma, TT"},
      {"number HotkeyOrd 90", {{"HotkeyOrd", REG_DWORD, std::string("Z\0\0\0", 4)}},
       {{"HotkeyOrd", "90"}}, nullptr},
      {"number HotkeyOrd read as its bytes \"66\"",
       {{"HotkeyOrd", REG_DWORD, std::string("66\0\0", 4)}}, {{"HotkeyOrd", "66"}}, nullptr},
      {"binary option without terminator", {{"RTF-Info", REG_BINARY, "YES"}},
       {{"RTF-Info", "YES"}, {"HotkeyOrd", "90"}}, nullptr},
  };
  for (const StartCase& c : cases) RunCase(c, true);
}

}  // namespace
