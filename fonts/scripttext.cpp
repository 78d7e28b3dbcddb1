// A text drawn with the system's script functions (usp10.dll, looked up
// the first time one is drawn; Windows 2000 and later and Wine have them):
// an emoji sequence shows as its face joins it, one glyph where the face
// has one for the whole, each character from a face that has it where the
// given one lacks it. Without them it is drawn as its characters.
#include "fonts/fonts.h"

#include <usp10.h>

static const char ScriptLibraryName[] = "usp10.dll";
static const char ScriptAnalyseName[] = "ScriptStringAnalyse";
static const char ScriptOutName[] = "ScriptStringOut";
static const char ScriptFreeName[] = "ScriptStringFree";

typedef HRESULT(WINAPI *ScriptAnalyseEntry)(HDC dc, const void *text, int length, int glyphs,
                                            int charset, DWORD flags, int width,
                                            SCRIPT_CONTROL *control, SCRIPT_STATE *state,
                                            const int *dx, SCRIPT_TABDEF *tabs,
                                            const BYTE *classes, SCRIPT_STRING_ANALYSIS *analysis);
typedef HRESULT(WINAPI *ScriptOutEntry)(SCRIPT_STRING_ANALYSIS analysis, int x, int y, UINT options,
                                        const RECT *clip, int selectedFrom, int selectedTo,
                                        BOOL disabled);
typedef HRESULT(WINAPI *ScriptFreeEntry)(SCRIPT_STRING_ANALYSIS *analysis);

enum {
  UnicodeCharset = -1,
  ScriptFlags = SSA_GLYPHS | SSA_FALLBACK,
  GlyphSlack = 16
};

static ScriptAnalyseEntry ScriptAnalyse;
static ScriptOutEntry ScriptOut;
static ScriptFreeEntry ScriptFree;
static bool LookedUp;

static void LookUpScriptFunctions() {
  LookedUp = true;
  HMODULE library = LoadLibraryA(ScriptLibraryName);
  if (library == NULL)
    return;
  ScriptAnalyse = (ScriptAnalyseEntry)GetProcAddress(library, ScriptAnalyseName);
  ScriptOut = (ScriptOutEntry)GetProcAddress(library, ScriptOutName);
  ScriptFree = (ScriptFreeEntry)GetProcAddress(library, ScriptFreeName);
  if (ScriptOut == NULL || ScriptFree == NULL)
    ScriptAnalyse = NULL;
}

void DrawScriptText(HDC dc, int x, int top, const RECT *clip, const WCHAR *text, int length) {
  if (!LookedUp)
    LookUpScriptFunctions();
  UINT align = SetTextAlign(dc, TA_LEFT | TA_TOP);
  SCRIPT_STRING_ANALYSIS analysis;
  UINT options = clip ? ETO_CLIPPED : 0;
  if (ScriptAnalyse == NULL || length == 0 ||
      FAILED(ScriptAnalyse(dc, text, length, 2 * length + GlyphSlack, UnicodeCharset, ScriptFlags,
                           0, NULL, NULL, NULL, NULL, NULL, &analysis)))
    ExtTextOutW(dc, x, top, options, clip, text, length, NULL);
  else {
    ScriptOut(analysis, x, top, options, clip, 0, 0, FALSE);
    ScriptFree(&analysis);
  }
  SetTextAlign(dc, align);
}
