/*
 * Runs the program from its command line to its exit code. An uninstall request or a copy already
 * running ends it early; otherwise it registers the window class, loads the settings, creates the
 * font and the minimised main window, and pumps messages until quit. Settings are saved and the
 * font is deleted after the loop, and a confirmed uninstall starts last. The steps share their
 * results through AppState, so their order matters.
 */
#include "shell/shell.h"

#include "common/install.h"
#include "core/appstate.h"
#include "core/platform.h"
#include "find/find.h"
#include "grid/grid.h"
#include "output/output.h"
#include "resources/resource.h"

static const char InitialTitle[] = "Character Map";
static const char ResourceName[] = "M";
static const char IconName[] = "I";
static const char UiFaceName[] = "MS Sans Serif";

enum {
  MainClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS,
  MainWindowStyle = WS_MINIMIZE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX,
  UiFontHeight = -11,
  UiFontPitch = VARIABLE_PITCH | FF_SWISS
};

// A copy already running is brought to the front instead, with whatever
// dialog it has open.
static bool ActivateRunningCopy() {
  HWND running = FindWindowA(KavoWindowClass, NULL);
  if (running == NULL)
    return false;
  MessageBeep(MB_OK);
  // With no dialog open this gives the main window itself, so one path serves both cases.
  HWND popup = GetLastActivePopup(running);
  SetForegroundWindow(popup);
  if (IsIconic(popup))
    ShowWindow(popup, SW_RESTORE);
  return true;
}

static bool RegisterMainClass() {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = MainClassStyle;
  windowClass.lpfnWndProc = MainWindowProc;
  windowClass.hInstance = AppState.ModuleInstance;
  windowClass.hIcon = LoadIconA(AppState.ModuleInstance, IconName);
  windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
  windowClass.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
  windowClass.lpszMenuName = ResourceName;
  windowClass.lpszClassName = KavoWindowClass;
  return RegisterClassExA(&windowClass) != 0;
}

static void CreateUiFont() {
  AppState.UiFont = CreateFontA(Scaled(UiFontHeight), 0, 0, 0, FW_THIN, FALSE, FALSE, FALSE,
                                ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DRAFT_QUALITY, UiFontPitch, UiFaceName);
  // A stock font stands in when creation fails; the DeleteObject at exit does no harm to a stock
  // object.
  if (AppState.UiFont == NULL)
    AppState.UiFont = (HFONT)GetStockObject(ANSI_VAR_FONT);
}

static HWND CreateMainWindow() {
  int width = Scaled(MainWindowWidth);
  // Flush with the right edge of the primary screen: 1024 pixels across and a width of 300 give x
  // = 724.
  int x = GetSystemMetrics(SM_CXSCREEN) - width;
  return CreateWindowExA(0, KavoWindowClass, InitialTitle, MainWindowStyle, x, 0,
                         width, Scaled(MainWindowHeight), NULL, NULL,
                         AppState.ModuleInstance, NULL);
}

// The window is neither maximised nor sized through the system menu.
static void TrimSystemMenu(HWND window) {
  HMENU menu = GetSystemMenu(window, FALSE);
  DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
  DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
}

// Enter, Escape and Tab in the font list give the keyboard back to the grid.
static bool IsComboHandback(const MSG &message) {
  if (message.hwnd != AppState.FontCombo || message.message != WM_KEYDOWN)
    return false;
  return message.wParam == VK_RETURN || message.wParam == VK_ESCAPE || message.wParam == VK_TAB;
}

static void RunMessageLoop(HWND window, HACCEL accelerators) {
  MSG message;
  // Above zero, so that both WM_QUIT (0) and a failed call (-1) end the loop.
  while (AppState.GetInput(&message, NULL, 0, 0) > 0) {
    // Comes first, so that it also sees the messages which the steps below consume.
    TrackTipInput(window, &message);
    if (TranslateAcceleratorA(window, accelerators, &message))
      continue;
    if (HandleFindKey(window, &message))
      continue;
    // The key is swallowed here: the combo box never gets it, and without TranslateMessage no
    // WM_CHAR follows in the grid.
    if (IsComboHandback(message)) {
      SetFocus(window);
      continue;
    }
    TranslateMessage(&message);
    AppState.DispatchInput(&message);
  }
}

int RunCharacterMap(HINSTANCE instance) {
  AppState.ModuleInstance = instance;
  // Asked before the look for a running copy, which would otherwise be brought forward and end
  // this process; RunUninstaller closes that copy itself.
  if (IsUninstallRequest(GetCommandLineA())) {
    RunUninstaller();
    return ExitNormal;
  }
  BuildDateNameTables();
  ChooseKeyDelivery();
  ChooseFindControls();
  ChooseMonitorFunctions();
  // Must precede CreateMainWindow, or the search by class would find this process's own window.
  if (ActivateRunningCopy())
    return ExitNormal;
  if (!RegisterMainClass())
    return ExitNoWindowClass;
  LoadAllSettings();
  // The font and the window are both sized through Scaled, so the scale is settled before either
  // is made.
  ChooseScale();
  CreateUiFont();
  HWND window = CreateMainWindow();
  if (window == NULL) {
    DeleteObject(AppState.UiFont);
    return ExitNoMainWindow;
  }
  TrimSystemMenu(window);
  ShowWindow(window, SW_MINIMIZE);
  UpdateWindow(window);
  HACCEL accelerators = LoadAcceleratorsA(instance, ResourceName);
  RunMessageLoop(window, accelerators);
  PutBackBeforeExit(window);
  SaveAllSettings();
  DeleteObject(AppState.UiFont);
  // Started only now, so that the engine finds the program file no longer
  // in use and can delete it.
  StartChosenUninstall();
  return ExitNormal;
}
