// The system's script functions (usp10.dll: Windows 2000 and later, and
// Wine), looked up once at run time for every part that draws with them.
#ifndef KAVO_SCRIPTTEXT_H
#define KAVO_SCRIPTTEXT_H

#include <windows.h>
#include <usp10.h>

typedef HRESULT(WINAPI *ScriptAnalyseEntry)(HDC dc, const void *text, int length, int glyphs,
                                            int charset, DWORD flags, int width,
                                            SCRIPT_CONTROL *control, SCRIPT_STATE *state,
                                            const int *dx, SCRIPT_TABDEF *tabs,
                                            const BYTE *classes, SCRIPT_STRING_ANALYSIS *analysis);
typedef HRESULT(WINAPI *ScriptOutEntry)(SCRIPT_STRING_ANALYSIS analysis, int x, int y, UINT options,
                                        const RECT *clip, int selectedFrom, int selectedTo,
                                        BOOL disabled);
typedef HRESULT(WINAPI *ScriptFreeEntry)(SCRIPT_STRING_ANALYSIS *analysis);

struct ScriptFunctions {
  ScriptAnalyseEntry Analyse;  // NULL where the system lacks any of the three
  ScriptOutEntry Out;
  ScriptFreeEntry Free;
};

// Looked up the first time they are asked for.
const ScriptFunctions *SystemScriptFunctions();

#endif
