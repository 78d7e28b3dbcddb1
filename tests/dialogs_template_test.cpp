// The three dialog templates as KAVO.exe carries them: every control's
// class, id, text, place in dialog units and style, in template order.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "dialogs_common.h"

using namespace kavo;

namespace {

// One shape serves both the dialog and its controls, and both the parsed and the expected side, so
// that Describe can turn any pair into comparable text. For the dialog itself id is -1.
struct Item {
  std::string cls;  // upper case; "" for the dialog itself
  int id;
  std::wstring text;  // caption for the dialog
  int x, y, cx, cy;
  DWORD style;
};

// point_size and face keep their zero and empty defaults when the dialog's style lacks DS_SETFONT.
struct Template {
  Item dialog;
  WORD point_size = 0;
  std::wstring face;
  std::vector<Item> items;
};

// Reads one variable-length field and moves p past it, so calls must follow the template's field
// order. A first word of 0xFFFF announces an ordinal in the next word: 0xFFFF, 128 becomes "#128".
// An absent field is a single zero word and gives an empty string.
std::wstring ReadSzOrOrd(const WORD*& p) {
  if (*p == 0xFFFF) {
    std::wstring ord = L"#" + std::to_wstring(p[1]);
    p += 2;
    return ord;
  }
  std::wstring s(reinterpret_cast<const wchar_t*>(p));
  // The extra word is the terminator: "&OK" moves p by four words.
  p += s.size() + 1;
  return s;
}

// Brings the two ways a template can name a class to one spelling. An ordinal that is not in the
// map stays as it is, such as "#132", and so shows up in a mismatch.
std::string ClassName(const std::wstring& raw) {
  static const std::map<std::wstring, std::string> atoms = {
      {L"#128", "BUTTON"}, {L"#129", "EDIT"}, {L"#130", "STATIC"}, {L"#133", "COMBOBOX"}};
  auto it = atoms.find(raw);
  if (it != atoms.end()) return it->second;
  std::string s(raw.begin(), raw.end());
  for (char& c : s) c = char(toupper(static_cast<unsigned char>(c)));
  return s;
}

bool Parse(const void* data, Template* t) {
  const WORD* p = static_cast<const WORD*>(data);
  // The extended form begins with the words 1 and 0xFFFF, where the plain form has the two halves
  // of its style. Its layout differs, so it is refused before anything is written to *t.
  if (p[0] == 1 && p[1] == 0xFFFF) return false;  // the extended form is not expected
  const auto* head = static_cast<const DLGTEMPLATE*>(data);
  t->dialog = Item{"", -1, L"", head->x, head->y, head->cx, head->cy, head->style};
  p = reinterpret_cast<const WORD*>(head + 1);
  // Menu and class are read only to bring p to the caption.
  ReadSzOrOrd(p);  // menu
  ReadSzOrOrd(p);  // class
  t->dialog.text = ReadSzOrOrd(p);
  // The font fields exist only with this style bit; reading them without it would swallow the
  // start of the first control.
  if (head->style & DS_SETFONT) {
    t->point_size = *p++;
    t->face = ReadSzOrOrd(p);
  }
  for (int i = 0; i < head->cdit; ++i) {
    // Each control starts on a DWORD boundary, while the strings before it may end on any word. An
    // address ending in 6 is rounded up to 8; one ending in 8 stays.
    p = reinterpret_cast<const WORD*>((reinterpret_cast<uintptr_t>(p) + 3) & ~uintptr_t(3));
    const auto* item = reinterpret_cast<const DLGITEMTEMPLATE*>(p);
    // The id is an unsigned word in the template; the cast turns 0xFFFF into the -1 of the
    // expected rows.
    Item it{"", short(item->id), L"", item->x, item->y, item->cx, item->cy, item->style};
    p = reinterpret_cast<const WORD*>(item + 1);
    it.cls = ClassName(ReadSzOrOrd(p));
    it.text = ReadSzOrOrd(p);
    // The length of the creation data is in bytes, hence the BYTE pointer below; zero skips only
    // the length word itself.
    WORD extra = *p++;
    p = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(p) + extra);
    t->items.push_back(it);
  }
  return true;
}

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kModal = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_SETFONT |
                         DS_3DLOOK | DS_CENTERMOUSE;

struct Expected {
  const char* name;
  std::vector<Item> rows;  // the dialog first, then its controls in order
};

// Styles are compared bit for bit, so a row must list every flag. MACRO's group box runs from -10
// to 210 in a dialog 200 wide, and from 80 to 135 in one 125 high, so only its top edge crosses
// the dialog.
const Expected kTemplates[] = {
    {"HOTKEY",
     {{"", -1, L"Change Hotkey", 18, 18, 190, 80, kModal | DS_MODALFRAME},
      {"COMBOBOX", 101, L"", 75, 5, 32, 93,
       kChild | CBS_DROPDOWNLIST | CBS_DISABLENOSCROLL | WS_VSCROLL | WS_TABSTOP},
      {"BUTTON", IDOK, L"&OK", 120, 5, 60, 14, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP},
      {"BUTTON", IDCANCEL, L"&Abort", 120, 25, 60, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
      {"STATIC", -1, L"I", 139, 53, 21, 20, kChild | SS_ICON},
      {"STATIC", -1,
       L"Select a key combination (Hotkey). Once running, you may activate KAVO any time by "
       L"using this Hotkey.",
       10, 30, 100, 52, kChild | SS_CENTER | SS_NOPREFIX},
      {"STATIC", -1, L"<Alt> + <Ctrl> +", 10, 8, 61, 8, kChild | SS_RIGHT | SS_NOPREFIX}}},
    {"MACRO",
     {{"", -1, L"Change Macro", 18, 18, 200, 125, kModal | WS_THICKFRAME | DS_SYSMODAL},
      {"EDIT", 101, L"", 5, 5, 130, 60,
       kChild | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_BORDER | WS_VSCROLL |
           WS_HSCROLL | WS_TABSTOP},
      {"BUTTON", IDOK, L"&OK", 140, 5, 55, 14, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP},
      {"BUTTON", IDCANCEL, L"&Cancel", 140, 25, 55, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
      {"BUTTON", 102, L"&Delete", 45, 69, 50, 12, kChild | BS_PUSHBUTTON | WS_TABSTOP},
      {"STATIC", -1, L"I", 157, 45, 18, 20, kChild | SS_ICON},
      {"BUTTON", -1, L"", -10, 80, 220, 55, kChild | BS_GROUPBOX},
      {"STATIC", -1,
       L"You may paste this text (max. 200 characters) into your running application any "
       L"time.\nKey combination: [Ctrl]+[M]",
       20, 90, 155, 35, kChild | SS_CENTER | SS_NOPREFIX}}},
    {"ABOUT",
     {{"", -1, L"About - Character Map \u00B7 32-Bit", 19, 14, 200, 205, kModal | DS_MODALFRAME},
      {"BUTTON", IDOK, L"&OK", 75, 183, 50, 16, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP},
      {"STATIC", -1, L"I", 16, 11, 21, 20, kChild | SS_ICON},
      {"STATIC", -1,
       L"KAVO is a Character Map for\ninternational and special signs\nnot available on the "
       L"keyboard.",
       50, 8, 122, 24, kChild | SS_LEFT | SS_NOPREFIX | WS_GROUP},
      {"STATIC", 102, L"", 10, 46, 180, 24, kChild | SS_LEFT | SS_NOPREFIX | WS_GROUP},
      {"STATIC", 101, L"?", 15, 77, 170, 94, kChild | SS_CENTER | SS_NOPREFIX | WS_GROUP},
      {"BUTTON", -1, L"", 7, 0, 180, 36, kChild | BS_GROUPBOX},
      {"BUTTON", -1, L"", 10, 67, 180, 108, kChild | BS_GROUPBOX}}},
};

std::string Describe(const Item& i) {
  char text[200];
  wsprintfA(text, "%s id %d at %d,%d %dx%d style %08lX text \"%ls\"", i.cls.c_str(), i.id, i.x,
            i.y, i.cx, i.cy, i.style, i.text.c_str());
  return text;
}

// TRUE for WM_INITDIALOG lets the system set the default focus; zero leaves every other message to
// the default dialog handling.
INT_PTR CALLBACK Plain(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

class DialogTemplate : public testing::TestWithParam<Expected> {
 protected:
  void SetUp() override {
    // Mapped as data, the program gives up its resources without any of its code running.
    module_ = LoadLibraryExA(KavoExe().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module_, nullptr) << KavoExe();
  }
  void TearDown() override {
    // TearDown also runs after a failed assertion in SetUp, when there is no module to free.
    if (module_) FreeLibrary(module_);
  }
  HMODULE module_ = nullptr;
};

TEST_P(DialogTemplate, EveryControlInTemplateOrder) {
  const Expected& e = GetParam();
  HRSRC res = FindResourceA(module_, e.name, MAKEINTRESOURCEA(5));  // RT_DIALOG
  ASSERT_NE(res, nullptr);
  Template t;
  ASSERT_TRUE(Parse(LockResource(LoadResource(module_, res)), &t));
  EXPECT_EQ(t.point_size, 8);
  EXPECT_EQ(t.face, L"MS Sans Serif");
  std::vector<Item> got{t.dialog};
  got.insert(got.end(), t.items.begin(), t.items.end());
  // Must stop the test on a mismatch, since the loop below indexes e.rows by the size of got.
  ASSERT_EQ(got.size(), e.rows.size());
  for (size_t i = 0; i < got.size(); ++i)
    EXPECT_EQ(Describe(got[i]), Describe(e.rows[i])) << "row " << i;

  // Built from the template, every icon control shows the program icon.
  HWND dialog = CreateDialogParamA(module_, e.name, nullptr, Plain, 0);
  ASSERT_NE(dialog, nullptr);
  int icons = 0;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if ((GetWindowLongA(c, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) continue;
    char cls[16];
    GetClassNameA(c, cls, sizeof cls);
    // The style alone does not settle it: CBS_DROPDOWNLIST and SS_ICON are both 3, so HOTKEY's
    // combo box passes the check above and is dropped here by its class.
    if (lstrcmpiA(cls, "Static") != 0) continue;
    ++icons;
    EXPECT_NE(SendMessageA(c, STM_GETICON, 0, 0), 0) << "icon not loaded";
  }
  EXPECT_EQ(icons, 1);
  DestroyWindow(dialog);
}

// Each test is named after its template, as in
// Kavo/DialogTemplate.EveryControlInTemplateOrder/HOTKEY, so names in the table must be unique and
// fit for a test name.
INSTANTIATE_TEST_SUITE_P(Kavo, DialogTemplate, testing::ValuesIn(kTemplates),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
