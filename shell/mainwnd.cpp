#include "shell/shell.h"

#include "core/appstate.h"
#include "core/platform.h"
#include "core/screen.h"
#include "dialogs/dialogs.h"
#include "find/find.h"
#include "fonts/fonts.h"
#include "grid/grid.h"
#include "output/output.h"
#include "resources/resource.h"

static const char CloseText[] = "Remove Character Map from memory?";
static const char CloseCaption[] = "Character Map";
static const char FontsFolderCommand[] = "rundll32.exe Shell32.dll,Control_RunDLL main.cpl, @3 Fonts";
static const char FontInfoLabel[] = "&Include font information";
static const char HtmlLabel[] = "&HTML-Translation";
static const char ButtonClass[] = "Button";
static const char ComboClass[] = "COMBOBOX";
static const char CommaBlank[] = ", ";
static const char HotkeyDialogName[] = "HOTKEY";
static const char MacroDialogName[] = "MACRO";
static const char AboutDialogName[] = "ABOUT";

static const char ArialFace[] = "Arial";
static const char TimesFace[] = "Times New Roman";

enum {
  CheckboxStyle = WS_CHILD | WS_VISIBLE | BS_TOP | BS_AUTOCHECKBOX,
  ComboStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT | CBS_HASSTRINGS,
  CheckboxLeft = 260, CheckboxWidth = 160,
  FontInfoTop = 8, FontInfoHeight = 20,
  HtmlTop = 26, HtmlHeight = 18,
  ComboLeft = 80, ComboTop = 4, ComboWidth = 170, ComboHeight = 320,
  LanguageMenuFlags = MF_STRING | MF_CHECKED | MF_GRAYED,
  ListRepeat = 10,
  PageRows = 7,
  WheelLinesDefault = 3,
  SearchWholeList = -1,
  SystemCommandMask = 0xFFF0,  // the low four bits are the system's own
  LanguageLineSize = 401
};

// Sent, not posted, so the command has run when this returns. The high word of wParam is 0, as it
// is for a menu choice.
void SendCommand(HWND window, int command) {
  SendMessageA(window, WM_COMMAND, command, 0);
}

// GetKeyState sets the top bit of its 16-bit result while the key is down, which makes the value
// negative.
static bool IsCtrlDown() { return GetKeyState(VK_CONTROL) < 0; }

static void StartProgram(const char *commandLine) {
  WinExec(commandLine, SW_SHOWNORMAL);
}

// Yes alone gives true; No, Cancel and Escape leave the program running. The second button, No, is
// the default, so an Enter typed too early closes nothing.
bool ConfirmClose(HWND window) {
  return ShowMessageBox(window, CloseText, CloseCaption,
                        MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_SYSTEMMODAL) == IDYES;
}

// Places and sizes are those of the 96-DPI strip, scaled to the screen.
static HWND CreateChild(HWND window, const char *className, const char *text, int id,
                        DWORD style, int x, int y, int width, int height) {
  HWND child = CreateWindowExA(0, className, text, style, Scaled(x), Scaled(y), Scaled(width),
                               Scaled(height), window,
                               (HMENU)(INT_PTR)id, AppState.ModuleInstance, NULL);
  // The control keeps using this font without owning it, so UiFont has to outlive the controls;
  // RunCharacterMap deletes it after the message loop.
  SendMessageA(child, WM_SETFONT, (WPARAM)AppState.UiFont, 0);
  return child;
}

static void CreateMainWindowContent(HWND window) {
  AppState.CurrentChar = InitialChar;
  if (RegisterWindowHotkey(window, AppState.HotkeyLetter))
    SetHotkeyText();
  else
    AppState.HotkeyLetter = 0;
  CreateChild(window, ButtonClass, FontInfoLabel, IDC_FONTINFO, CheckboxStyle, CheckboxLeft,
              FontInfoTop, CheckboxWidth, FontInfoHeight);
  CheckDlgButton(window, IDC_FONTINFO, AppState.IncludeFontInfo);
  CreateChild(window, ButtonClass, HtmlLabel, IDC_HTML, CheckboxStyle, CheckboxLeft, HtmlTop,
              CheckboxWidth, HtmlHeight);
  CheckDlgButton(window, IDC_HTML, AppState.HtmlTranslation);
  AppState.FontCombo = CreateChild(window, ComboClass, NULL, IDC_FONTCOMBO, ComboStyle,
                                   ComboLeft, ComboTop, ComboWidth, ComboHeight);
  RegisterTipClass();
  FillFontList(window);
  SelectFont(window, AppState.FaceName, true);
}

// Switching one output option on switches the other off; HTML output is
// shown in the font an HTML page would use.
static void ApplyFontInfoOption(HWND window, bool on) {
  AppState.IncludeFontInfo = on;
  // When the menu or a key made the change, the box has not toggled itself and must be set here.
  // After a click this repeats the state it already has.
  CheckDlgButton(window, IDC_FONTINFO, on);
  // Switching off leaves the other option alone: both may be off, but these two handlers don't
  // leave both on.
  if (on) {
    AppState.HtmlTranslation = false;
    CheckDlgButton(window, IDC_HTML, BST_UNCHECKED);
  }
  // A click leaves the keyboard with the check box; without this the next arrow key would not
  // reach HandleKeyDown.
  SetFocus(window);
}

// The counterpart of ApplyFontInfoOption, which also changes the face. Switching HTML off again
// does not bring the earlier face back.
static void ApplyHtmlOption(HWND window, bool on) {
  AppState.HtmlTranslation = on;
  CheckDlgButton(window, IDC_HTML, on);
  if (on) {
    AppState.IncludeFontInfo = false;
    CheckDlgButton(window, IDC_FONTINFO, BST_UNCHECKED);
    SelectTrueTypeFace(window, TimesFace);
  }
  SetFocus(window);
}

// An automatic check box toggles before it sends BN_CLICKED, so the handlers read the new state
// here instead of flipping the one in AppState.
static bool IsChecked(HWND window, int id) {
  return IsDlgButtonChecked(window, id) == BST_CHECKED;
}

static void ShowFontList(HWND window) {
  SetFocus(AppState.FontCombo);
  SendMessageA(AppState.FontCombo, CB_SHOWDROPDOWN, TRUE, 0);
}

// The face changes when the list closes, not while the user walks through it. As the list opens,
// the current face is selected in it, searching from the first entry because the start index is
// -1.
static void HandleFontComboNotification(HWND window, int notification) {
  if (notification == CBN_CLOSEUP)
    SelectFont(window, NULL, false);
  else if (notification == CBN_DROPDOWN)
    SendMessageA(AppState.FontCombo, CB_SELECTSTRING, (WPARAM)SearchWholeList, (LPARAM)AppState.FaceName);
}

// Modal: returns once the dialog has ended, with the result it ended with. A dialog that can't be
// created gives no IDOK, so ChangeHotkey treats it like a cancelled one.
static INT_PTR OpenDialog(HWND window, const char *name, DLGPROC procedure) {
  return DialogBoxParamA(AppState.ModuleInstance, name, window, procedure, 0);
}

// A new hotkey shows in the hint, so the window is painted anew.
static void ChangeHotkey(HWND window) {
  if (OpenDialog(window, HotkeyDialogName, HotkeyDialogProc) == IDOK)
    InvalidateRect(window, NULL, TRUE);
  PlaceCaret(window);
}

static void EditMacro(HWND window) {
  OpenDialog(window, MacroDialogName, MacroDialogProc);
  PlaceCaret(window);
}

// The pick leaves first; only a pick that left is kept among the recent
// ones. The preview shows the grid's character again.
static void DeliverSelectedChar(HWND window) {
  ForgetFoundCharacter();
  // A character of the rows beyond the entry's cells leaves as itself,
  // from the entry's face, as find mode's characters beyond the code pages
  // do.
  if (AppState.CurrentChar > LastGridChar)
    DeliverCodePoint(window, ReadStripCell(AppState.CurrentChar).CodePoint, AppState.FaceName);
  else
    OutputSelectedChar(window);
  RecordRecentPick();
}

// A character find mode found beyond the code pages leaves from its face;
// the preview and the status line show it until the selection moves.
static void DeliverFoundChar(HWND window) {
  const char *face;
  DWORD codePoint = PickedFaceResult(&face);
  if (codePoint == 0)
    return;
  // A sequence leaves whole and stays one pick.
  const WCHAR *units, *status;
  int count = PickedSequence(&units, &status);
  ShowFoundCharacter(codePoint, face, units, status);
  if (count > 0) {
    DeliverUnits(window, units, count, face);
    RecordRecentSequence(units, face);
    return;
  }
  DeliverCodePoint(window, codePoint, face);
  RecordRecentCodePoint(codePoint, face);
}

// Find mode has chosen the entry and the selection: the view goes to it.
static void ShowChosenChar(HWND window) {
  ForgetFoundCharacter();
  SelectStripCode(window, AppState.CurrentChar);
  ShowSelectionTip(window);
  AnnounceSelection(window);
}

static void OpenFind(HWND window) {
  HideTip(window);
  OpenFindMode(window);
}

static void InstallFonts(HWND window) {
  MinimiseMainWindow(window);
  StartProgram(FontsFolderCommand);
}

static void TogglePosition(HWND window) {
  SetStripAtBottom(!IsStripAtBottom());
  PlaceMainWindow(window);
}

// Entries kept for find mode come from the old list and go first. The current face may be missing
// from the new list, so Arial is asked for instead.
static void RefillFontList(HWND window) {
  ForgetFindEntries();
  FillFontList(window);
  SelectTrueTypeFace(window, ArialFace);
}

// A face installed anew under the name of the current one draws other
// glyphs, so the strip is painted anew even where its entry stays; what
// each face draws is asked again.
static void HandleFontChange(HWND window) {
  ForgetRepertoires();
  RefillFontList(window);
  InvalidateRect(window, NULL, TRUE);
  StartReadingFacesAhead(window);
}

// The fonts themselves are as they were: the list is filled anew with the
// other choice of character sets, as after a change of the fonts.
static void ToggleAllCharsets(HWND window) {
  AppState.AllCharsets = !AppState.AllCharsets;
  RefillFontList(window);
  SelectFont(window, NULL, false);
}

static void HandleCommand(HWND window, int command, int notification) {
  switch (command) {
  case IDM_FONTINFO: ApplyFontInfoOption(window, !AppState.IncludeFontInfo); break;
  case IDM_HTML: ApplyHtmlOption(window, !AppState.HtmlTranslation); break;
  case IDC_FONTINFO:
    if (notification == BN_CLICKED)
      ApplyFontInfoOption(window, IsChecked(window, IDC_FONTINFO));
    break;
  case IDC_HTML:
    if (notification == BN_CLICKED)
      ApplyHtmlOption(window, IsChecked(window, IDC_HTML));
    break;
  case IDC_FONTCOMBO: HandleFontComboNotification(window, notification); break;
  case IDM_HOTKEY: ChangeHotkey(window); break;
  case IDM_EDITMACRO: EditMacro(window); break;
  case IDM_ABOUT: OpenDialog(window, AboutDialogName, AboutDialogProc); break;
  case IDM_INSTALLFONTS: InstallFonts(window); break;
  case IDM_POSITION: TogglePosition(window); break;
  case IDM_UNINSTALL: UninstallFromMenu(window); break;
  case IDM_ALLCHARSETS: ToggleAllCharsets(window); break;
  case IDM_RESTORECLIP: AppState.RestoreClipboard = !AppState.RestoreClipboard; break;
  case IDM_ABORT: MinimiseMainWindow(window); break;
  case IDM_FONT: ShowFontList(window); break;
  case IDM_FIND: OpenFind(window); break;
  case IDC_FINDEDIT: case IDC_FINDLIST: HandleFindNotification(window, command, notification); break;
  case IDM_CHARACTER: DeliverSelectedChar(window); break;
  case IDM_FOUNDCHAR: DeliverFoundChar(window); break;
  case IDM_SHOWCHAR: ShowChosenChar(window); break;
  case IDM_DATE: InsertLongDate(window); break;
  case IDM_TIME: InsertTime(window); break;
  case IDM_NUMBERS: InsertNumberList(window, ListRepeat); break;
  case IDM_WEEKDAYS: InsertWeekdayNames(window); break;
  case IDM_MONTHS: InsertMonthNames(window); break;
  case IDM_MACRO: InsertMacroText(window); break;
  case IDM_QUIT: PostQuitMessage(0); break;
  }
}

// The language line shows in whose words dates, times and names arrive.
static void UpdateLanguageLine(HMENU menu) {
  char text[LanguageLineSize];
  LCID locale = KeyboardLanguage();
  text[0] = (char)NoBreakSpace;
  text[1] = '\0';
  int used = lstrlenA(text);
  GetLocaleInfoA(locale, LOCALE_SENGCOUNTRY, text + used, LanguageLineSize - used);
  lstrcatA(text, CommaBlank);
  used = lstrlenA(text);
  GetLocaleInfoA(locale, LOCALE_SENGLANGUAGE, text + used, LanguageLineSize - used);
  ModifyMenuA(menu, IDM_LANGUAGE, MF_BYCOMMAND | LanguageMenuFlags, IDM_LANGUAGE, text);
}

static UINT CheckFlag(bool on) { return MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED); }

// Runs as the menu is about to open. Ticks are taken from AppState at this point, which is why the
// handlers that change an option don't touch the menu.
static void PrepareMenu(HWND window, HMENU menu) {
  SetFocus(window);
  CheckMenuItem(menu, IDM_FONTINFO, CheckFlag(AppState.IncludeFontInfo));
  CheckDlgButton(window, IDC_FONTINFO, AppState.IncludeFontInfo);
  CheckMenuItem(menu, IDM_HTML, CheckFlag(AppState.HtmlTranslation));
  CheckDlgButton(window, IDC_HTML, AppState.HtmlTranslation);
  CheckMenuItem(menu, IDM_ALLCHARSETS, CheckFlag(AppState.AllCharsets));
  CheckMenuItem(menu, IDM_RESTORECLIP, CheckFlag(AppState.RestoreClipboard));
  UpdateLanguageLine(menu);
}

// Posted, so it is handled after the minimising call has returned. It comes back through
// HandleSystemCommand, which passes it over (0xF140 is not SC_HOTKEY, 0xF150), and DefWindowProcA
// starts the screen saver.
static void StartScreenSaver(HWND window) {
  MinimiseMainWindow(window);
  PostMessageA(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
}

// Page Down within the entry's rows ends in their bottom row, as it always
// did; from that row it goes on into the rows beyond.
static void MovePage(HWND window, int rowOffset) {
  bool withinEntry = AppState.CurrentChar + GridColumns <= LastGridChar;
  for (int step = 0; step < PageRows; step++) {
    if (withinEntry && AppState.CurrentChar + rowOffset > LastGridChar) {
      MoveSelection(window, 0);
      break;
    }
    MoveSelection(window, rowOffset);
  }
}

// The first character of the next Unicode block the face has beyond the
// entry's code page, or of the previous one (the entry's first cell before
// the first); the selection itself where there is none.
static int NextBlockCode(bool forward) {
  int at = AppState.CurrentChar - LastGridChar - 1;
  int count = BeyondCount();
  if (at < 0)
    return forward && count > 0 ? LastGridChar + 1 : (int)FirstGridChar;
  int block = BlockOf(BeyondCharacter(at));
  int own = block == NoBlock ? at : BeyondIndexFrom(BlockFirst(block));
  if (!forward) {
    if (own == 0)
      return FirstGridChar;
    int previous = BlockOf(BeyondCharacter(own - 1));
    return LastGridChar + 1 + (previous == NoBlock ? own - 1 : BeyondIndexFrom(BlockFirst(previous)));
  }
  int next = at + 1;
  if (block != NoBlock && block + 1 < BlockCount())
    next = BeyondIndexFrom(BlockFirst(block + 1));
  return next < count ? LastGridChar + 1 + next : AppState.CurrentChar;
}

// Ctrl with the keys that go to the ends and from block to block, where
// the face has rows beyond the entry's cells; elsewhere Ctrl changes
// nothing of the key.
static bool HandleFaceKey(HWND window, WPARAM key) {
  if (!IsCtrlDown() || (key != VK_HOME && key != VK_END && key != VK_DOWN && key != VK_UP) ||
      BeyondCount() == 0)
    return false;
  switch (key) {
  case VK_HOME: SelectStripCode(window, FirstGridChar); break;
  case VK_END: SelectStripCode(window, LastStripCode()); break;
  case VK_DOWN: SelectStripCode(window, NextBlockCode(true)); break;
  case VK_UP: SelectStripCode(window, NextBlockCode(false)); break;
  }
  return true;
}

// The wheel's notches, each the system's lines (rows here), or a page;
// only where the face has rows beyond the entry's cells.
static void HandleWheel(HWND window, WPARAM wParam) {
  static int pending;
  if (BeyondCount() == 0)
    return;
  UINT lines = WheelLinesDefault;
  SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  int rows = lines == WHEEL_PAGESCROLL || lines > (UINT)PageRows ? PageRows : (int)lines;
  pending += (short)HIWORD(wParam);
  int notches = pending / WHEEL_DELTA;
  pending -= notches * WHEEL_DELTA;
  if (notches == 0 || rows == 0)
    return;
  HideTip(window);
  ScrollStripRows(window, -notches * rows);
  AnnounceSelection(window);
}

// The selection keys, with or without Ctrl: the tip then names the
// character they moved to.
static bool HandleSelectionKey(HWND window, WPARAM key) {
  int column = AppState.CurrentChar % GridColumns;
  if (HandleFaceKey(window, key)) {
    ShowSelectionTip(window);
    AnnounceSelection(window);
    return true;
  }
  switch (key) {
  case VK_PRIOR: MovePage(window, -GridColumns); break;
  case VK_NEXT: MovePage(window, GridColumns); break;
  case VK_END: MoveSelection(window, GridColumns - 1 - column); break;
  case VK_HOME: MoveSelection(window, -column); break;
  case VK_LEFT: MoveSelection(window, -1); break;
  case VK_UP: MoveSelection(window, -GridColumns); break;
  case VK_RIGHT: MoveSelection(window, 1); break;
  case VK_DOWN: MoveSelection(window, GridColumns); break;
  default: return false;
  }
  ShowSelectionTip(window);
  AnnounceSelection(window);
  return true;
}

// The other keys that act with or without Ctrl.
static bool HandlePlainKey(HWND window, WPARAM key) {
  switch (key) {
  case VK_BACK: SendCommand(window, IDM_FONTINFO); return true;
  case VK_TAB: SendCommand(window, IDM_POSITION); return true;
  case VK_RETURN: SendCommand(window, IDM_CHARACTER); return true;
  case VK_ESCAPE: SendCommand(window, IDM_ABORT); return true;
  case VK_F1: SendCommand(window, IDM_ABOUT); return true;
  case VK_F2: SendCommand(window, IDM_DATE); return true;
  case VK_F3: SendCommand(window, IDM_TIME); return true;
  case VK_F7: SendCommand(window, IDM_WEEKDAYS); return true;
  case VK_F8: SendCommand(window, IDM_MONTHS); return true;
  case VK_F9: SendCommand(window, IDM_INSTALLFONTS); return true;
  case VK_F11: StartProgram("write.exe"); return true;
  case VK_F12: StartProgram("doklet.exe"); return true;
  }
  return false;
}

// Ctrl+key: quick-launch programs, snippets and font shortcuts.
static void HandleCtrlKey(HWND window, WPARAM key) {
  // Virtual key codes of digits and letters equal the ASCII digits and capitals, so these
  // constants match with or without Shift.
  switch (key) {
  case VK_SPACE: StartScreenSaver(window); break;
  case '0': StartProgram("Regedit.exe"); break;
  case '1': case '2': case '3': case '4': case '5':
    // '3' - '0' is 3, so Ctrl+3 asks for 30 and Ctrl+5 for 50.
    InsertNumberList(window, ListRepeat * (int)(key - '0'));
    break;
  case '8': StartProgram("Explorer /n,,\\Windows"); break;
  case '9': StartProgram("Explorer /n,,\\Windows\\System"); break;
  case 'A': SelectTrueTypeFace(window, ArialFace); break;
  case 'C': SelectTrueTypeFace(window, "Courier New"); break;
  case 'D': SendCommand(window, IDM_DATE); break;
  case 'F': SendCommand(window, IDM_FONT); break;
  case 'L': SelectTrueTypeFace(window, "MS LineDraw"); break;
  case 'N': SelectTrueTypeFace(window, "Multinational Ext"); break;
  case 'P': StartProgram("Explorer /e,/root,C:\\WINDOWS\\Startm~1"); break;
  case 'R': SelectTrueTypeFace(window, TimesFace); break;
  case 'S': SelectTrueTypeFace(window, "Symbol"); break;
  case 'T': SelectTrueTypeFace(window, "Tahoma"); break;
  case 'U': SendCommand(window, IDM_TIME); break;
  case 'V': SelectTrueTypeFace(window, "Verdana"); break;
  case 'W': SelectTrueTypeFace(window, "WingDings"); break;
  case 'X': StartProgram("Explorer /n,,\\"); break;
  case 'Y': StartProgram("Explorer /n,,\\PROGRA~1"); break;
  case 'Z': SendCommand(window, IDM_TIME); break;
  }
}

// The first two handlers don't look at Ctrl, so Ctrl+Left moves like Left. A key they take does
// not reach HandleCtrlKey; a key given to both would lose its Ctrl meaning.
static void HandleKeyDown(HWND window, WPARAM key) {
  if (HandleSelectionKey(window, key) || HandlePlainKey(window, key))
    return;
  if (IsCtrlDown())
    HandleCtrlKey(window, key);
}

// Keys already handled in HandleKeyDown can arrive here again as characters, Enter as 13 for
// instance. The range is therefore tested before CurrentChar changes.
static void SelectTypedChar(HWND window, WPARAM code) {
  if (code < FirstGridChar || code > LastGridChar)
    return;
  AppState.CurrentChar = (int)code;
  // The character is set already; a step of 0 leaves the rest of a selection change to
  // MoveSelection.
  MoveSelection(window, 0);
  ShowSelectionTip(window);
  AnnounceSelection(window);
}

// Placing the window can send WM_SIZE again from within this call. The nested call ends by itself,
// because PlaceMainWindow moves nothing once the window stands in its place.
static void HandleSize(HWND window) {
  if (IsIconic(window)) {
    HideTip(window);
    CloseFindMode(window);
  } else
    PlaceMainWindow(window);
}

// With find mode open the keyboard belongs to the query, which a screen
// reader reads itself; otherwise it hears the selected cell.
static void HandleSetFocus(HWND window) {
  if (!KeepFindFocus(window))
    AnnounceSelection(window);
}

// A dialog or message box of the strip's own that takes the activation
// (it disables the main window first) leaves the strip where it is: a
// minimise then would hand the activation to the application below, which
// comes up over the dialog.
static bool IsOwnWindow(HWND other) {
  return other != NULL && GetWindowThreadProcessId(other, NULL) == GetCurrentThreadId();
}

static void HandleActivate(HWND window, WPARAM state, LPARAM other) {
  if (LOWORD(state) != WA_INACTIVE) {
    StartReadingFacesAhead(window);
    return;
  }
  HideTip(window);
  if (!IsWindowEnabled(window) || IsOwnWindow((HWND)other))
    return;
  MinimiseMainWindow(window);
}

// Find mode has its own hint while it is open, and covers the grid.
static void HandlePaint(HWND window) {
  PaintMainWindow(window, FindModeHint(), IsFindModeOpen());
  PlaceCaret(window);
}

// A window hotkey of the system comes as this command while the
// application the user types into is still in front.
static void HandleSystemCommand(HWND window, WPARAM command) {
  // For example 0xF153 & 0xFFF0 gives 0xF150, which is SC_HOTKEY; compared unmasked, it would be
  // missed.
  if ((command & SystemCommandMask) == SC_HOTKEY)
    ChooseStripMonitor(window);
}

static void HandleSettingChange(HWND window, WPARAM setting) {
  if (setting == SPI_SETWORKAREA)
    RefitMainWindow(window);
}

// The tip and the screen reader's names were those of the old entry.
static void HandleEntryChange(HWND window) {
  HideTip(window);
  ResetStripView(window);
  AnnounceEntry(window);
}

// Another keyboard layout may put the hotkey's letter on another key.
static void HandleLayoutChange(HWND window) {
  if (AppState.HotkeyLetter != 0)
    RegisterWindowHotkey(window, AppState.HotkeyLetter);
}

// A yes ends the message loop but does not destroy the window, so RunCharacterMap can still pass
// its handle to PutBackBeforeExit.
static void HandleClose(HWND window) {
  if (ConfirmClose(window))
    PostQuitMessage(0);
}

// A session that ends takes the process with it and the message loop never
// ends, so the settings are saved here.
static void HandleEndSession(WPARAM ending) {
  // Zero means that the session goes on after all, for instance because another program refused to
  // end.
  if (ending)
    SaveAllSettings();
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_CREATE:
    CreateMainWindowContent(window);
    StartReadingFacesAheadLater(window);
    return 0;
  case WM_DESTROY: PostQuitMessage(0); return 0;
  case WM_SIZE: HandleSize(window); return 0;
  case WM_ACTIVATE: HandleActivate(window, wParam, lParam); return 0;
  case WM_PAINT: HandlePaint(window); return 0;
  case WM_CLOSE: HandleClose(window); return 0;
  case WM_FONTCHANGE: HandleFontChange(window); return 0;
  case WM_KEYDOWN: HandleKeyDown(window, wParam); return 0;
  case WM_CHAR: SelectTypedChar(window, wParam); return 0;
  case WM_COMMAND: HandleCommand(window, LOWORD(wParam), HIWORD(wParam)); return 0;
  case WM_INITMENU: PrepareMenu(window, (HMENU)wParam); return 0;
  case WM_LBUTTONDOWN: SelectAtPoint(window, lParam); return 0;
  case WM_LBUTTONDBLCLK: SendCommand(window, IDM_CHARACTER); return 0;
  case WM_MOUSEWHEEL: HandleWheel(window, wParam); return 0;
  case WM_TIMER:
    HandleTipTimer(window, wParam);
    HandleFacesAheadTimer(window, wParam);
    PutBackAfterPaste(window, wParam);
    return 0;
  case WM_RENDERFORMAT: RenderOfferedFormat(window, (UINT)wParam); return 0;
  case WM_HOTKEY:
    if (wParam != HotkeyId)
      break;
    ChooseStripMonitor(window);
    ActivateFromHotkey(window);
    return 0;
  case WM_SYSCOMMAND: HandleSystemCommand(window, wParam); break;
  case WM_DISPLAYCHANGE: RefitMainWindow(window); break;
  case WM_SETTINGCHANGE: HandleSettingChange(window, wParam); break;
  case WM_ENDSESSION: HandleEndSession(wParam); return 0;
  case WM_INPUTLANGCHANGE: HandleLayoutChange(window); break;
  case WM_ENTRYCHANGED: HandleEntryChange(window); return 0;
  case WM_HANDEDOVER: ReleaseFocusAfterHandOver(window); return 0;
  case WM_SETFOCUS: HandleSetFocus(window); return 0;
  case WM_GETOBJECT: return AnswerObjectRequest(window, wParam, lParam);
  case WM_MEASUREITEM: MeasureFindLine((MEASUREITEMSTRUCT *)lParam); return TRUE;
  case WM_DRAWITEM: DrawFindLine((const DRAWITEMSTRUCT *)lParam); return TRUE;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
