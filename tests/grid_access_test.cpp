// The running KAVO's strip read as a screen reader reads it, from this
// process through Active Accessibility: the client object of the main
// window with its 224 cells and its child windows, each cell's name and
// description in the entries of several character sets, the focus and its
// events as the keys, typing and the mouse move the selection, where a cell
// lies and what lies at a point, the default action that delivers a cell
// into Notepad, and the strip without Active Accessibility.
#include <gtest/gtest.h>

#include <oleacc.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "grid_common.h"
#include "output_keys.h"
#include "target_app.h"
#include "windows_family.h"

using namespace gridtest;
using kavo::Printable;

namespace {

constexpr int kCells = 224;
constexpr DWORD kEventWait = 4000;
using kavo::kAppDefaults;
// The prefix's own switch for one program: an empty override is a DLL
// that does not load.
constexpr char kOverrides[] = "Software\\Wine\\AppDefaults\\KAVO.exe\\DllOverrides";

LONG ChildOf(int code) { return code - 31; }

// The thread's COM, as a screen reader has it.
struct ComThread {
  ComThread() { CoInitialize(nullptr); }
  ~ComThread() { CoUninitialize(); }
};

// One reference to an interface, released at the end.
template <typename T>
struct Ref {
  T* p = nullptr;
  Ref() = default;
  explicit Ref(T* q) : p(q) {}
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() {
    if (p) p->Release();
  }
  T* operator->() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

// A string property of a child as text; "(none)" where it has none.
std::wstring Text(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*), IAccessible* a,
                  LONG id) {
  BSTR text = nullptr;
  HRESULT hr = (a->*get)(Child(id), &text);
  if (hr != S_OK || !text) return L"(none)";
  std::wstring s(text, SysStringLen(text));
  SysFreeString(text);
  return s;
}
std::wstring Name(IAccessible* a, LONG id) { return Text(&IAccessible::get_accName, a, id); }
std::wstring Description(IAccessible* a, LONG id) {
  return Text(&IAccessible::get_accDescription, a, id);
}

LONG Number(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*), IAccessible* a,
            LONG id) {
  VARIANT v;
  VariantInit(&v);
  if ((a->*get)(Child(id), &v) != S_OK || v.vt != VT_I4) return -1;
  return v.lVal;
}
LONG Role(IAccessible* a, LONG id) { return Number(&IAccessible::get_accRole, a, id); }
LONG State(IAccessible* a, LONG id) { return Number(&IAccessible::get_accState, a, id); }

// The child id a property gives, -1 for an object, 0 for none (or itself).
LONG Id(const VARIANT& v) {
  if (v.vt == VT_I4) return v.lVal;
  if (v.vt == VT_DISPATCH) {
    if (v.pdispVal) v.pdispVal->Release();
    return -1;
  }
  return 0;
}
LONG FocusOf(IAccessible* a) {
  VARIANT v;
  VariantInit(&v);
  a->get_accFocus(&v);
  return Id(v);
}
LONG SelectionOf(IAccessible* a) {
  VARIANT v;
  VariantInit(&v);
  a->get_accSelection(&v);
  return Id(v);
}

IAccessible* ClientObject(HWND w) {
  IAccessible* a = nullptr;
  AccessibleObjectFromWindow(w, DWORD(OBJID_CLIENT), IID_IAccessible,
                             reinterpret_cast<void**>(&a));
  return a;
}

// The children as a screen reader lists them: ids of simple elements, -1
// for each object, whose window is collected.
std::vector<LONG> Children(IAccessible* a, std::vector<HWND>* objectWindows) {
  LONG count = 0;
  a->get_accChildCount(&count);
  std::vector<VARIANT> got(size_t(count > 0 ? count : 0));
  LONG obtained = 0;
  std::vector<LONG> ids;
  if (count <= 0 || FAILED(AccessibleChildren(a, 0, count, got.data(), &obtained))) return ids;
  for (LONG i = 0; i < obtained; ++i) {
    if (got[i].vt == VT_DISPATCH && got[i].pdispVal) {
      IAccessible* child = nullptr;
      got[i].pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&child));
      if (child) {
        HWND window = nullptr;
        WindowFromAccessibleObject(child, &window);
        objectWindows->push_back(window);
        child->Release();
      }
    }
    ids.push_back(Id(got[i]));
  }
  return ids;
}

std::wstring Wide(const char* ascii) { return std::wstring(ascii, ascii + strlen(ascii)); }

// What a cell of a code-page entry reads: the character the page gives
// the byte, two blanks and a name; the Alt code and the code point.
std::wstring DescriptionOf(int code, wchar_t character) {
  char text[32];
  if (character)
    wsprintfA(text, "Alt + %04d, U+%04X", code, unsigned(character));
  else
    wsprintfA(text, "Alt + %04d", code);
  return Wide(text);
}

struct CellRead {
  int code;
  const wchar_t* name;
  const wchar_t* description;
};

struct EntryRead {
  const char* entry;
  UINT codePage;  // 0: not read through a code page
  std::vector<CellRead> cells;
};

// A Western, a Cyrillic and a Symbol entry, a symbol font that no table
// knows; a byte each encoding leaves undefined.
const EntryRead kEntries[] = {
    {"Liberation Sans\xA0TT",
     1252,
     {{233, L"\x00E9  Latin Small Letter E With Acute", L"Alt + 0233, U+00E9"},
      {32, L"   Space", L"Alt + 0032, U+0020"},
      {128, L"\x20AC  Euro Sign", L"Alt + 0128, U+20AC"},
      {38, L"&  Ampersand", L"Alt + 0038, U+0026"},
      {129, L"not defined in code page 1252", L"Alt + 0129"}}},
    {"Liberation Sans\xA0TT\xA0/ru",
     1251,
     {{192, L"\x0410  Cyrillic Capital Letter A", L"Alt + 0192, U+0410"},
      {255, L"\x044F  Cyrillic Small Letter Ya", L"Alt + 0255, U+044F"},
      {152, L"not defined in code page 1251", L"Alt + 0152"}}},
    {"Symbol\xA0TT\xA0/sy",
     0,
     {{97, L"\x03B1  Greek Small Letter Alpha", L"Alt + 0097, U+03B1"},
      {229, L"\x2211  N-Ary Summation", L"Alt + 0229, U+2211"},
      {127, L"not defined in the Symbol encoding", L"Alt + 0127"}}},
    {"Marlett\xA0TT\xA0/sy", 0, {{74, L"U+F04A", L"Alt + 0074, U+F04A"}}},
};

// Wingdings' glyphs read as the characters Unicode has for them, beyond the
// plane as a pair of surrogates; on the Windows 95 family as before.
const EntryRead kWingdingsNt = {
    "Wingdings\xA0TT\xA0/sy",
    0,
    {{74, L"\x263A  White Smiling Face", L"Alt + 0074, U+263A"},
     {36, L"\xD83D\xDC53  Eyeglasses", L"Alt + 0036, U+1F453"}}};
const EntryRead kWingdings95 = {"Wingdings\xA0TT\xA0/sy", 0,
                                {{74, L"U+F04A", L"Alt + 0074, U+F04A"}}};

bool StartWith(Kavo& kavo, const char* entry) {
  return kavo.Start({{"Facename", entry}, {"All_Charsets", "YES"}});
}

// ---- The events a screen reader hears -------------------------------------

struct Heard {
  DWORD event;
  LONG child;
  std::wstring name;
};
std::vector<Heard> g_heard;
HWND g_watched = nullptr;

// As a screen reader does: the object of each event asked for its name at
// once.
void CALLBACK HearEvent(HWINEVENTHOOK, DWORD event, HWND w, LONG object, LONG child, DWORD,
                        DWORD) {
  if (w != g_watched || object != OBJID_CLIENT) return;
  std::wstring name = EventObjectName(w, object, child);
  g_heard.push_back({event, child, name});
}

struct Listener {
  HWINEVENTHOOK hook = nullptr;
  explicit Listener(const Kavo& kavo) {
    g_watched = kavo.main;
    g_heard.clear();
    hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_NAMECHANGE, nullptr, HearEvent,
                           kavo.process.pi.dwProcessId, 0, WINEVENT_OUTOFCONTEXT);
  }
  ~Listener() {
    if (hook) UnhookWinEvent(hook);
    g_watched = nullptr;
  }
  // Waits until an event of that kind names the cell of code; what was
  // heard of that kind otherwise.
  bool WaitFor(DWORD event, int code, const std::wstring& name, std::string* heard) {
    bool ok = kavo::PumpUntil([&] {
      for (const Heard& h : g_heard)
        if (h.event == event && h.child == ChildOf(code) && h.name == name) return true;
      return false;
    }, kEventWait);
    heard->clear();
    for (const Heard& h : g_heard)
      if (h.event == event) *heard += std::to_string(h.child) + " " + Printable(h.name) + "; ";
    return ok;
  }
  int Count(DWORD event) const {
    int n = 0;
    for (const Heard& h : g_heard) n += h.event == event && h.child != CHILDID_SELF;
    return n;
  }
};

POINT CellCentreOnScreen(const Kavo& kavo, int code) {
  Grid g = GridOf(kavo.main);
  POINT at = g.CellOrigin(code);
  at.x += g.cellWidth / 2;
  at.y += g.cellHeight / 2;
  ClientToScreen(kavo.main, &at);
  return at;
}

void Click(POINT at) {
  SetCursorPos(at.x, at.y);
  kavo::PumpFor(50);
  INPUT in[2]{};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, in, sizeof in[0]);
}

}  // namespace

// The client object's children are the cells and then the child windows
// as the system's own object of the window gives them; every cell reads
// its character and name, and its Alt code and code point.
TEST(GridAccess, EveryCellIsReadByItsCharacterAndName) {
  ComThread com;
  const char* family = getenv("KAVO_WINDOWS_FAMILY");
  std::vector<EntryRead> entries(std::begin(kEntries), std::end(kEntries));
  entries.push_back(family && *family ? kWingdings95 : kWingdingsNt);
  for (const EntryRead& e : entries) {
    SCOPED_TRACE(e.entry);
    Kavo kavo;
    ASSERT_TRUE(StartWith(kavo, e.entry));
    Ref<IAccessible> client(ClientObject(kavo.main));
    ASSERT_TRUE(client);
    EXPECT_EQ(Printable(Name(client.p, CHILDID_SELF)), Title(kavo.main)) << "the title names it";
    EXPECT_EQ(Role(client.p, CHILDID_SELF), ROLE_SYSTEM_CLIENT);

    IAccessible* standard = nullptr;
    ASSERT_EQ(CreateStdAccessibleObject(kavo.main, OBJID_CLIENT, IID_IAccessible,
                                        reinterpret_cast<void**>(&standard)),
              S_OK);
    Ref<IAccessible> standardRef(standard);
    std::vector<HWND> windows, standardWindows, childWindows;
    std::vector<LONG> ids = Children(client.p, &windows);
    std::vector<LONG> standardIds = Children(standard, &standardWindows);
    ASSERT_EQ(ids.size(), kCells + standardIds.size());
    for (int i = 0; i < kCells; ++i) ASSERT_EQ(ids[size_t(i)], i + 1) << "child " << i;
    for (HWND w = GetWindow(kavo.main, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
      childWindows.push_back(w);
    EXPECT_EQ(windows, standardWindows) << "the child windows as the system gives them";
    EXPECT_EQ(windows, childWindows) << "the child windows in their order";
    EXPECT_EQ(standardIds.size(), 3u) << "the font list and the two check boxes";

    for (const CellRead& c : e.cells) {
      EXPECT_EQ(Printable(Name(client.p, ChildOf(c.code))), Printable(c.name)) << c.code;
      EXPECT_EQ(Printable(Description(client.p, ChildOf(c.code))), Printable(c.description)) << c.code;
    }
    // Every cell: a list item of its own character and a name, read as the
    // entry's code page reads the byte.
    for (int code = 32; code <= 255; ++code) {
      LONG id = ChildOf(code);
      ASSERT_EQ(Role(client.p, id), ROLE_SYSTEM_LISTITEM) << code;
      std::wstring name = Name(client.p, id);
      ASSERT_GT(name.size(), 3u) << code;
      if (!e.codePage) continue;
      char byte = char(code);
      wchar_t character = 0;
      bool defined =
          MultiByteToWideChar(e.codePage, MB_ERR_INVALID_CHARS, &byte, 1, &character, 1) == 1 &&
          !(character >= 0x80 && character <= 0x9F);
      if (!defined) character = 0;
      EXPECT_EQ(Printable(Description(client.p, id)), Printable(DescriptionOf(code, character))) << code;
      // A control character has no name: its code point stands alone.
      if (defined && (character < 32 || character == 127))
        EXPECT_EQ(Printable(name), Printable(DescriptionOf(code, character).substr(12))) << code;
      else if (defined)
        EXPECT_TRUE(name[0] == character && name.compare(1, 2, L"  ") == 0 && name.size() > 4)
            << code << ": " << Printable(name);
    }
    EXPECT_TRUE(kavo.Quit());
  }
}

// The focus is on the selected cell while the strip has it, and each move
// of the selection (keys, a typed character, a click, the strip coming up)
// is heard as one focus event naming the cell; a new entry renames it.
TEST(GridAccess, FocusFollowsTheSelectionWithItsEvents) {
  ComThread com;
  Kavo kavo;
  ASSERT_TRUE(StartWith(kavo, "Liberation Sans\xA0TT"));
  Listener listener(kavo);
  ASSERT_TRUE(listener.hook);
  std::string heard;
  ASSERT_TRUE(kavo.ShowRestored());
  EXPECT_TRUE(listener.WaitFor(EVENT_OBJECT_FOCUS, 169, L"\x00A9  Copyright Sign", &heard))
      << "the strip came up; heard: " << heard;
  Ref<IAccessible> client(ClientObject(kavo.main));
  ASSERT_TRUE(client);

  struct Move {
    const char* what;
    std::function<void()> act;
    int code;
    const wchar_t* name;
  };
  const Move moves[] = {
      {"Right", [] { kavo::InjectTap(VK_RIGHT); }, 170, L"\x00AA  Feminine Ordinal Indicator"},
      {"Down", [] { kavo::InjectTap(VK_DOWN); }, 202, L"\x00CA  Latin Capital Letter E With Circumflex"},
      {"Home", [] { kavo::InjectTap(VK_HOME); }, 192, L"\x00C0  Latin Capital Letter A With Grave"},
      {"End", [] { kavo::InjectTap(VK_END); }, 223, L"\x00DF  Latin Small Letter Sharp S"},
      {"Page Up", [] { kavo::InjectTap(VK_PRIOR); }, 63, L"?  Question Mark"},
      {"Left", [] { kavo::InjectTap(VK_LEFT); }, 62, L">  Greater-Than Sign"},
      {"typed", [&] { PostMessageA(kavo.main, WM_CHAR, 'A', 0); }, 65,
       L"A  Latin Capital Letter A"},
      {"click", [&] { Click(CellCentreOnScreen(kavo, 100)); }, 100, L"d  Latin Small Letter D"},
  };
  int previous = 169;
  for (const Move& m : moves) {
    SCOPED_TRACE(m.what);
    g_heard.clear();
    m.act();
    EXPECT_TRUE(listener.WaitFor(EVENT_OBJECT_FOCUS, m.code, m.name, &heard)) << heard;
    EXPECT_TRUE(listener.WaitFor(EVENT_OBJECT_SELECTION, m.code, m.name, &heard)) << heard;
    kavo::PumpFor(200);
    EXPECT_EQ(listener.Count(EVENT_OBJECT_FOCUS), 1) << "one event for one move";
    EXPECT_EQ(FocusOf(client.p), ChildOf(m.code));
    EXPECT_EQ(SelectionOf(client.p), ChildOf(m.code));
    LONG state = State(client.p, ChildOf(m.code));
    EXPECT_EQ(state & (STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSABLE |
                       STATE_SYSTEM_SELECTABLE),
              STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSABLE |
                  STATE_SYSTEM_SELECTABLE);
    EXPECT_EQ(State(client.p, ChildOf(previous)) & (STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED),
              0);
    RECT caret{};
    EXPECT_TRUE(WaitCaretAt(kavo, m.code, &caret)) << "the caret moves as before";
    previous = m.code;
  }

  // Ctrl+S: the same cell in the Symbol face is another sign.
  g_heard.clear();
  kavo::InjectChord(VK_CONTROL, 'S');
  EXPECT_TRUE(listener.WaitFor(EVENT_OBJECT_NAMECHANGE, 100, L"\x03B4  Greek Small Letter Delta",
                               &heard))
      << heard;
  EXPECT_NE(Title(kavo.main).find("Symbol"), std::string::npos);
  EXPECT_TRUE(kavo.Quit());
}

// A cell lies where the grid draws it and the caret marks it; the point
// of a cell is that cell; the directions go as the arrow keys do.
TEST(GridAccess, LocationHitTestAndNavigationFollowTheGrid) {
  ComThread com;
  Kavo kavo;
  ASSERT_TRUE(StartWith(kavo, "Liberation Sans\xA0TT"));
  ASSERT_TRUE(kavo.ShowRestored());
  Ref<IAccessible> client(ClientObject(kavo.main));
  ASSERT_TRUE(client);
  Grid g = GridOf(kavo.main);
  for (int code : {32, 63, 64, 169, 224, 255}) {
    SCOPED_TRACE(code);
    POINT at = g.CellOrigin(code);
    ClientToScreen(kavo.main, &at);
    LONG x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(client->accLocation(&x, &y, &w, &h, Child(ChildOf(code))), S_OK);
    EXPECT_EQ(x, at.x);
    EXPECT_EQ(y, at.y);
    EXPECT_EQ(w, g.cellWidth);
    EXPECT_EQ(h, g.cellHeight);
    VARIANT hit;
    VariantInit(&hit);
    ASSERT_EQ(client->accHitTest(x + w / 2, y + h / 2, &hit), S_OK);
    EXPECT_EQ(Id(hit), ChildOf(code));
    VariantInit(&hit);
    ASSERT_EQ(client->accHitTest(x, y, &hit), S_OK);
    EXPECT_EQ(Id(hit), ChildOf(code)) << "the cell's corner";
  }
  // The selected cell is where the caret is.
  RECT caret = CaretRect(kavo);
  POINT corner{caret.left, caret.top};
  ClientToScreen(kavo.main, &corner);
  LONG x = 0, y = 0, w = 0, h = 0;
  client->accLocation(&x, &y, &w, &h, Child(ChildOf(169)));
  EXPECT_EQ(x, corner.x);
  EXPECT_EQ(y, corner.y);
  EXPECT_EQ(w, caret.right - caret.left);

  // Over the preview the client itself; over the font list its window.
  POINT preview{20, 20}, list{90, 10};
  ClientToScreen(kavo.main, &preview);
  ClientToScreen(kavo.main, &list);
  VARIANT hit;
  VariantInit(&hit);
  client->accHitTest(preview.x, preview.y, &hit);
  EXPECT_EQ(hit.vt, VT_I4);
  EXPECT_EQ(Id(hit), CHILDID_SELF);
  VariantInit(&hit);
  client->accHitTest(list.x, list.y, &hit);
  EXPECT_EQ(Id(hit), -1) << "the font list's own object";

  struct Step {
    int from;
    LONG direction;
    int to;  // 0: none
  };
  const Step steps[] = {
      {63, NAVDIR_RIGHT, 64}, {64, NAVDIR_LEFT, 63},  {100, NAVDIR_UP, 68},
      {100, NAVDIR_DOWN, 132}, {63, NAVDIR_NEXT, 64}, {64, NAVDIR_PREVIOUS, 63},
      {40, NAVDIR_UP, 0},     {250, NAVDIR_DOWN, 0},  {32, NAVDIR_LEFT, 0},
      {255, NAVDIR_RIGHT, 0},
  };
  for (const Step& s : steps) {
    VARIANT end;
    VariantInit(&end);
    HRESULT hr = client->accNavigate(s.direction, Child(ChildOf(s.from)), &end);
    EXPECT_EQ(hr, s.to ? S_OK : S_FALSE) << s.from << " " << s.direction;
    EXPECT_EQ(Id(end), s.to ? ChildOf(s.to) : 0) << s.from << " " << s.direction;
  }
  VARIANT first;
  VariantInit(&first);
  EXPECT_EQ(client->accNavigate(NAVDIR_FIRSTCHILD, Child(CHILDID_SELF), &first), S_OK);
  EXPECT_EQ(Id(first), 1);

  // Selecting a cell moves the selection there, as a click does.
  EXPECT_EQ(client->accSelect(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION, Child(ChildOf(77))), S_OK);
  RECT seen{};
  EXPECT_TRUE(WaitCaretAt(kavo, 77, &seen));
  EXPECT_EQ(FocusOf(client.p), ChildOf(77));
  EXPECT_TRUE(kavo.Quit());
}

// The default action of a cell, "Insert", delivers it into the
// application the user came from, as Enter does.
TEST(GridAccess, DefaultActionInsertsIntoNotepad) {
  ComThread com;
  kavo::Application notepad;
  ASSERT_TRUE(notepad.StartNotepad());
  outtest::Kavo kavo;
  ASSERT_TRUE(kavo.Start());
  struct Pick {
    int code;
    const wchar_t* text;
  };
  for (const Pick& p : {Pick{233, L"\x00E9"}, Pick{128, L"\x20AC"}, Pick{38, L"&"}}) {
    SCOPED_TRACE(p.code);
    notepad.Clear();
    ASSERT_TRUE(notepad.MakeForeground());
    ASSERT_TRUE(kavo.BringUpHeld());
    Ref<IAccessible> client(ClientObject(kavo.hwnd));
    ASSERT_TRUE(client);
    EXPECT_EQ(Printable(Text(&IAccessible::get_accDefaultAction, client.p, ChildOf(p.code))),
              "Insert");
    EXPECT_EQ(client->accDoDefaultAction(Child(ChildOf(p.code))), S_OK);
    kavo::PumpUntil([&] { return notepad.Text() == p.text && IsIconic(kavo.hwnd); }, 5000);
    kavo::PumpFor(200);
    EXPECT_EQ(Printable(notepad.Text()), Printable(p.text));
    EXPECT_TRUE(IsIconic(kavo.hwnd));
  }
  // Up again, the strip has the cell last inserted selected.
  ASSERT_TRUE(notepad.MakeForeground());
  ASSERT_TRUE(kavo.BringUpHeld());
  Ref<IAccessible> client(ClientObject(kavo.hwnd));
  ASSERT_TRUE(client);
  EXPECT_EQ(FocusOf(client.p), ChildOf(38));
  EXPECT_TRUE(kavo.Quit());
}

// Where Active Accessibility cannot be loaded (here it is switched off for
// KAVO's process alone), KAVO starts and works, and its window is read as
// the system reads any window: its title and its child windows, no cell.
TEST(GridAccess, WithoutActiveAccessibilityTheStripWorksAsBefore) {
  ComThread com;
  struct Switch {
    ~Switch() { kavo::DeleteKeyTree(HKEY_CURRENT_USER, kOverrides); }
  } switchedOff;
  ASSERT_TRUE(kavo::WriteString(HKEY_CURRENT_USER, kOverrides, "oleacc", ""));
  Kavo kavo;
  ASSERT_TRUE(StartWith(kavo, "Liberation Sans\xA0TT"));

  DWORD_PTR answer = 1;
  ASSERT_TRUE(SendMessageTimeoutW(kavo.main, WM_GETOBJECT, 0, LPARAM(OBJID_CLIENT),
                                  SMTO_ABORTIFHUNG, 5000, &answer));
  EXPECT_EQ(answer, 0u) << "no object of its own";
  Ref<IAccessible> client(ClientObject(kavo.main));
  ASSERT_TRUE(client);
  EXPECT_EQ(Printable(Name(client.p, CHILDID_SELF)), Title(kavo.main));
  std::vector<HWND> windows;
  EXPECT_EQ(Children(client.p, &windows).size(), 3u);
  EXPECT_EQ(windows.size(), 3u) << "the child windows, no cell";

  ASSERT_TRUE(kavo.ShowRestored());
  kavo::InjectTap(VK_RIGHT);
  RECT seen{};
  EXPECT_TRUE(WaitCaretAt(kavo, 170, &seen));
  kavo::InjectChord(VK_CONTROL, 'S');
  EXPECT_TRUE(kavo::PumpUntil([&] { return Title(kavo.main).find("Symbol") != std::string::npos; },
                              3000));
  EXPECT_TRUE(kavo.Quit());
}
