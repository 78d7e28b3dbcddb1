// Find mode's entries in the test's own process, among the thousands of
// the MANYFACES rig: when the memory for them runs out, the entries kept
// so far are searched, nothing is read beyond them, and a collection with
// memory again finds everything; on a system that cannot tell a face's
// glyphs, a private-use code gives every symbol face.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "find/find.h"
#include "kavo_test.h"
#include "core/appstate.h"

namespace {

using HeapAllocEntry = LPVOID(WINAPI*)(HANDLE, DWORD, SIZE_T);
using HeapReAllocEntry = LPVOID(WINAPI*)(HANDLE, DWORD, LPVOID, SIZE_T);
HeapAllocEntry g_alloc;
HeapReAllocEntry g_realloc;
int g_allowed;  // allocations that still succeed

LPVOID WINAPI ScarceAlloc(HANDLE heap, DWORD flags, SIZE_T size) {
  return g_allowed-- > 0 ? g_alloc(heap, flags, size) : nullptr;
}
LPVOID WINAPI ScarceReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T size) {
  return g_allowed-- > 0 ? g_realloc(heap, flags, block, size) : nullptr;
}

// Collects the entries with only `allowed` allocations granted.
void CollectWithMemoryFor(int allowed) {
  g_allowed = allowed;
  g_alloc = HeapAllocEntry(kavo::PatchImport(reinterpret_cast<void*>(&HeapAlloc),
                                             reinterpret_cast<void*>(&ScarceAlloc)));
  g_realloc = HeapReAllocEntry(kavo::PatchImport(reinterpret_cast<void*>(&HeapReAlloc),
                                                 reinterpret_cast<void*>(&ScarceReAlloc)));
  CollectFindEntries(nullptr);
  if (g_alloc) kavo::PatchImport(reinterpret_cast<void*>(&ScarceAlloc), reinterpret_cast<void*>(g_alloc));
  if (g_realloc)
    kavo::PatchImport(reinterpret_cast<void*>(&ScarceReAlloc), reinterpret_cast<void*>(g_realloc));
}

// Every result names an entry whose text is a face's.
void ExpectSoundResults(const wchar_t* query, int allowed) {
  int count = RunFindQuery(query);
  EXPECT_LE(count, int(FindResultLimit));
  for (int i = 0; i < count; ++i) {
    const FindResult* r = FoundResult(i);
    ASSERT_GE(r->Entry, 0) << allowed;
    EXPECT_GT(lstrlenA(FindEntryText(r->Entry)), 0) << allowed;
    char line[FindLineSize] = {};
    FormatFindLine(i, line);
  }
}

TEST(FindEntries, MemoryRunningOutKeepsWhatWasCollected) {
  lstrcpyA(AppState.FaceName, "Wingdings");
  AppState.CurrentCharset = SYMBOL_CHARSET;
  // None at all; the first block of entries and its order (256 entries,
  // without a face of the Symbol encoding, whose signs are then found in
  // none); two growths.
  for (int allowed : {0, 1, 2, 4}) {
    CollectWithMemoryFor(allowed);
    ASSERT_TRUE(g_alloc && g_realloc) << "the program imports no heap functions";
    if (allowed < 2) EXPECT_EQ(RunFindQuery(L"not equal"), 0) << allowed;
    for (const wchar_t* query : {L"not equal", L"U+2260", L"a", L"U+F06C", L"e acute", L""})
      ExpectSoundResults(query, allowed);
  }
  CollectFindEntries(nullptr);
  ASSERT_GT(RunFindQuery(L"not equal"), 0);
  EXPECT_EQ(FoundResult(0)->Character, 0x2260);
  EXPECT_EQ(RunFindQuery(L"U+F06C"), 2);
}

// The entries stand in the order the font list sorts by, lstrcmpiA's,
// equal texts as the system gave them: among the thousands of the rig's
// faces and character sets, with and without the memory for the sort keys
// the collection compares by.
TEST(FindEntries, OrderIsTheFontListsOrder) {
  for (int allowed : {1000, 2, 0}) {
    CollectWithMemoryFor(allowed);
    int count = FindEntryCount();
    ASSERT_GT(count, 255) << allowed;
    std::vector<int> expected;
    for (int entry = 0; entry < count; ++entry) expected.push_back(entry);
    std::stable_sort(expected.begin(), expected.end(), [](int a, int b) {
      return lstrcmpiA(FindEntryText(a), FindEntryText(b)) < 0;
    });
    for (int i = 0; i < count; ++i)
      ASSERT_EQ(FindEntryText(FindEntryInOrder(i)), std::string(FindEntryText(expected[i])))
          << allowed << ": at " << i;
  }
  CollectFindEntries(nullptr);
}

// A face that two font files install, or a character set listed untagged
// beside the Western one, is one entry, as the font list lists it once
// (the desktop's fonts have both).
TEST(FindEntries, EachEntryOnce) {
  for (int allowed : {1000, 0}) {
    CollectWithMemoryFor(allowed);
    for (int i = 1; i < FindEntryCount(); ++i)
      EXPECT_NE(lstrcmpiA(FindEntryText(FindEntryInOrder(i - 1)), FindEntryText(FindEntryInOrder(i))),
                0)
          << allowed << ": " << FindEntryText(FindEntryInOrder(i));
  }
  CollectFindEntries(nullptr);
}

using GetProcAddressEntry = FARPROC(WINAPI*)(HMODULE, LPCSTR);
GetProcAddressEntry g_getProcAddress;

// A system of the Windows 95 family, and Windows NT 4.0, lacks the
// function that tells a face's glyphs.
FARPROC WINAPI WithoutGlyphIndices(HMODULE module, LPCSTR name) {
  if (HIWORD(name) && lstrcmpA(name, "GetGlyphIndicesA") == 0) return nullptr;
  return g_getProcAddress(module, name);
}

std::vector<std::string> PrivateUseEntries(const wchar_t* query) {
  std::vector<std::string> entries;
  int count = RunFindQuery(query);
  for (int i = 0; i < count; ++i) {
    std::string entry = FindEntryText(FoundResult(i)->Entry);
    entries.push_back(entry.substr(0, entry.find('\xA0')));
    EXPECT_EQ(FoundResult(i)->Code, 0x4A);
  }
  return entries;
}

// Where the glyphs cannot be asked for, every byte of a symbol face
// counts, as its grid shows them all: U+F04A, which none of Wine's symbol
// faces draws, gives each of them, the current face first.
TEST(FindEntries, PrivateUseCodeWithoutGlyphIndices) {
  lstrcpyA(AppState.FaceName, "Webdings");
  AppState.CurrentCharset = SYMBOL_CHARSET;
  CollectFindEntries(nullptr);
  EXPECT_TRUE(PrivateUseEntries(L"U+F04A").empty());
  g_getProcAddress = GetProcAddressEntry(kavo::PatchImport(
      reinterpret_cast<void*>(&GetProcAddress), reinterpret_cast<void*>(&WithoutGlyphIndices)));
  ASSERT_TRUE(g_getProcAddress) << "the program imports no GetProcAddress";
  CollectFindEntries(nullptr);
  kavo::PatchImport(reinterpret_cast<void*>(&WithoutGlyphIndices),
                    reinterpret_cast<void*>(g_getProcAddress));
  EXPECT_EQ(PrivateUseEntries(L"U+F04A"),
            (std::vector<std::string>{"Webdings", "Marlett", "Wingdings"}));
  CollectFindEntries(nullptr);
}

}  // namespace
