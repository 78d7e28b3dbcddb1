// The resources of the built KAVO.exe: menu "M", accelerator table "M" and
// the version block. Another process's menu cannot be read under Wine, so
// the menu is loaded here from the program file itself.
#include <cstdio>

#include "shell_fixture.h"

using namespace shell;

namespace {

// Compares menu, accelerators and version data stored in the program file with tables written out
// here, entry by entry and in order. The fixture maps the file as data before a test and frees it
// afterwards, so none of the program's code runs. Describe flattens the menu tree into text lines,
// which lets one vector comparison cover order, ids, texts and flags. The version test works from
// the file's path and needs no fixture.
struct Resources : testing::Test {
  HMODULE module = nullptr;
  void SetUp() override {
    module = LoadLibraryExA(KavoExe().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr) << KavoExe() << " error " << GetLastError();
  }
  void TearDown() override {
    // TearDown also runs after a failed assertion in SetUp, when the handle is still null.
    if (module) FreeLibrary(module);
  }
};

// One line per item: level, id, text and the flags that matter.
void Describe(HMENU menu, const std::string& level, std::vector<std::string>* out) {
  // An invalid menu gives -1 here, so the loop adds no lines and the comparison fails on the
  // missing items.
  int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    char text[256] = "";
    MENUITEMINFOA info{};
    // The structure is set up anew for each item because GetMenuItemInfoA overwrites cch with the
    // length of the text it returned; reused, it would cut the next text.
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = sizeof text;
    if (!GetMenuItemInfoA(menu, i, TRUE, &info)) {
      out->push_back("unreadable");
      continue;
    }
    std::string line = level;
    // A separator ends here, without id or flags: in a popup it reads "item -".
    if (info.fType & MFT_SEPARATOR) {
      out->push_back(line + " -");
      continue;
    }
    if (info.hSubMenu)
      line += " popup ";
    else
      line += " " + std::to_string(info.wID) + " ";
    line += text;
    // MFS_GRAYED is the two-bit value 3, so either bit brings the mark.
    if (info.fState & MFS_GRAYED) line += " [grayed]";
    if (info.fState & MFS_CHECKED) line += " [checked]";
    // MFT_STRING is 0 and separators have already left the loop, so any bit still set is an
    // unexpected item type and makes the line differ.
    if (info.fType & ~(MFT_STRING | MFT_SEPARATOR)) line += " [type " + std::to_string(info.fType) + "]";
    out->push_back(line);
    // The popup's own line is already in the list, so its items follow it directly. They get the
    // level "item" at whatever depth they stand.
    if (info.hSubMenu) Describe(info.hSubMenu, "item", out);
  }
}

TEST_F(Resources, MenuM) {
  HMENU menu = LoadMenuA(module, "M");
  ASSERT_NE(menu, nullptr);
  std::vector<std::string> items;
  Describe(menu, "bar", &items);
  // The menu belongs to no window, so it must be destroyed here, popups included. The lines are
  // copies and outlive it.
  DestroyMenu(menu);
  const std::vector<std::string> expected = {
      "bar 110 &Abort!",
      "bar 121 &Font",
      "bar popup &Copy",
      "item 151 &Character\tEnter",
      "item 111 &Find Character\tF6",
      "item -",
      "item 150 Language: [grayed] [checked]",
      "item 152 &Date (long)    \tF2",
      "item 153 &Time\tF3",
      "item 157 &Macro\tCtrl+M",
      "item -",
      "item 154 &Numbers 1..10\tCtrl+1",
      "item 155 &Weekdays\tF7",
      "item 156 M&onths\tF8",
      "bar popup &Options",
      "item 101 &Include font information\tAlt+I",
      "item 105 &HTML-Translation\tAlt+H",
      "item 108 All Character &sets\tAlt+S",
      "item 109 &Restore the clipboard after pasting",
      "item -",
      "item 102 &Change Hotkey...\tF4",
      "item 106 Change &Macro...\tF5",
      "item 103 Install &Fonts...\tF9",
      "item 107 &Uninstall KAVO",
      "item -",
      "item 104 Toggle window &position\tTab",
      "bar 901 &?",
  };
  EXPECT_EQ(items, expected);
}

TEST_F(Resources, AcceleratorsM) {
  HACCEL table = LoadAcceleratorsA(module, "M");
  ASSERT_NE(table, nullptr);
  ACCEL got[32];
  // With room for 32 entries, a table longer than the expected 13 shows in the count instead of
  // being cut to a matching length.
  int n = CopyAcceleratorTableA(table, got, 32);
  const ACCEL expected[] = {
      {FVIRTKEY | FALT, 'I', IDM_FONTINFO},   {FVIRTKEY, VK_F9, IDM_INSTALLFONTS},
      {FVIRTKEY, VK_TAB, IDM_POSITION},       {FVIRTKEY, VK_F2, IDM_DATE},
      {FVIRTKEY, VK_F3, IDM_TIME},            {FVIRTKEY, VK_F7, IDM_WEEKDAYS},
      {FVIRTKEY, VK_F8, IDM_MONTHS},          {FVIRTKEY, VK_F4, IDM_HOTKEY},
      {FVIRTKEY | FALT, 'H', IDM_HTML},       {FVIRTKEY | FCONTROL, 'M', IDM_MACRO},
      {FVIRTKEY, VK_F5, IDM_EDITMACRO},       {FVIRTKEY | FALT, 'S', IDM_ALLCHARSETS},
      {FVIRTKEY, VK_F6, IDM_FIND},
  };
  // Must stop the test on a mismatch, since the loop uses n to index the expected table.
  ASSERT_EQ(n, 13);
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(testing::Message() << "entry " << i);
    // For example, a last entry read as 0x81 becomes 0x01, plain FVIRTKEY.
    EXPECT_EQ(got[i].fVirt & ~0x80, expected[i].fVirt);  // 0x80 marks the last entry
    EXPECT_EQ(got[i].key, expected[i].key);
    EXPECT_EQ(got[i].cmd, expected[i].cmd);
  }
  DestroyAcceleratorTable(table);
}

TEST(Version, BlockOfKavoExe) {
  std::string exe = KavoExe();
  DWORD ignored = 0;
  // A size of 0 means that the file has no readable version block.
  DWORD size = GetFileVersionInfoSizeA(exe.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::vector<BYTE> block(size);
  ASSERT_TRUE(GetFileVersionInfoA(exe.c_str(), 0, size, block.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT len = 0;
  // The pointers that VerQueryValueA returns lead into block, so they are valid only while it
  // lives and are not freed.
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &len));
  // The high word is the major and the low word the minor number: 0x00010008 is 1.8.
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010008u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010008u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);
  WORD* translation = nullptr;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                             reinterpret_cast<void**>(&translation), &len));
  // One translation entry is two WORDs, language and code page, so 4 bytes must be there before
  // both are read.
  ASSERT_GE(len, 4u);
  EXPECT_EQ(translation[0], 0x0409);
  EXPECT_EQ(translation[1], 0x04E4);
  const struct { const char* name; const char* text; } strings[] = {
      {"FileDescription", "Resident Character Map \xB7 32-Bit"},
      {"InternalName", "KAVO"},
      {"OriginalFilename", "KAVO.EXE"},
  };
  for (const auto& s : strings) {
    char* value = nullptr;
    // The folder name is the translation pair checked above, in hex: 0409 and 04E4.
    std::string path = std::string("\\StringFileInfo\\040904E4\\") + s.name;
    ASSERT_TRUE(VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &len))
        << s.name;
    EXPECT_STREQ(value, s.text);
  }
}

}  // namespace
