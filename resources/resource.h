/* Command and control identifiers of KAVO and KAVOINST, shared by the C++
   code and the resource scripts (windres reads this file too, so it holds
   nothing but #define lines). */
#ifndef KAVO_RESOURCE_H
#define KAVO_RESOURCE_H

/* Menu and accelerator commands of the main window */
#define IDM_FONTINFO      101
#define IDM_HOTKEY        102
#define IDM_INSTALLFONTS  103
#define IDM_POSITION      104
#define IDM_HTML          105
#define IDM_EDITMACRO     106
#define IDM_UNINSTALL     107
#define IDM_ALLCHARSETS   108
#define IDM_FIND          111
#define IDM_RESTORECLIP   109
#define IDM_ABORT         110
#define IDM_FONT          121
#define IDM_LANGUAGE      150
#define IDM_CHARACTER     151
#define IDM_DATE          152
#define IDM_TIME          153
#define IDM_NUMBERS       154
#define IDM_WEEKDAYS      155
#define IDM_MONTHS        156
#define IDM_MACRO         157
// Not a menu item: find mode's Enter on a character found beyond the code
// pages, delivered from the face that draws it.
#define IDM_FOUNDCHAR     158
// Find mode's Shift+Enter: the strip shows the selected character of the
// entry find mode has chosen (in the rows beyond for a face's character).
#define IDM_SHOWCHAR      159
#define IDM_ABOUT         901
#define IDM_QUIT          999

/* Child controls of the main window */
#define IDC_FONTCOMBO     801
#define IDC_FONTINFO      802
#define IDC_HTML          803
#define IDC_FINDEDIT      804
#define IDC_FINDLIST      805
#define IDC_FINDNOTE      806

/* Dialog controls */
#define IDC_HOTKEYLIST    101
#define IDC_MACROEDIT     101
#define IDC_MACRODELETE   102
#define IDC_ABOUTNOTICE   101
#define IDC_ABOUTHOTKEY   102
#define IDC_STATIC        (-1)

/* Version of both programs */
#define KAVO_VERSION_BINARY 1,8,0,0
#define KAVO_VERSION_TEXT   "1.8.0.0"

#endif
