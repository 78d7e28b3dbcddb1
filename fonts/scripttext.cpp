// A text drawn with the system's script functions (usp10.dll, looked up
// the first time one is drawn; Windows 2000 and later and Wine have them):
// an emoji sequence shows as its face joins it, one glyph where the face
// has one for the whole, each character from a face that has it where the
// given one lacks it. Without them it is drawn as its characters.
#include "fonts/fonts.h"

#include "fonts/scripttext.h"

static const char ScriptLibraryName[] = "usp10.dll";
static const char ScriptAnalyseName[] = "ScriptStringAnalyse";
static const char ScriptOutName[] = "ScriptStringOut";
static const char ScriptFreeName[] = "ScriptStringFree";

enum {
  UnicodeCharset = -1,
  ScriptFlags = SSA_GLYPHS | SSA_FALLBACK,
  GlyphSlack = 16
};

static ScriptFunctions Functions;
static bool LookedUp;

const ScriptFunctions *SystemScriptFunctions() {
  if (LookedUp)
    return &Functions;
  LookedUp = true;
  HMODULE library = LoadLibraryA(ScriptLibraryName);
  if (library == NULL)
    return &Functions;
  Functions.Analyse = (ScriptAnalyseEntry)GetProcAddress(library, ScriptAnalyseName);
  Functions.Out = (ScriptOutEntry)GetProcAddress(library, ScriptOutName);
  Functions.Free = (ScriptFreeEntry)GetProcAddress(library, ScriptFreeName);
  if (Functions.Out == NULL || Functions.Free == NULL)
    Functions.Analyse = NULL;
  return &Functions;
}

void DrawScriptText(HDC dc, int x, int top, const RECT *clip, const WCHAR *text, int length) {
  const ScriptFunctions *script = SystemScriptFunctions();
  UINT align = SetTextAlign(dc, TA_LEFT | TA_TOP);
  SCRIPT_STRING_ANALYSIS analysis;
  UINT options = clip ? ETO_CLIPPED : 0;
  if (script->Analyse == NULL || length == 0 ||
      FAILED(script->Analyse(dc, text, length, 2 * length + GlyphSlack, UnicodeCharset, ScriptFlags,
                           0, NULL, NULL, NULL, NULL, NULL, &analysis)))
    ExtTextOutW(dc, x, top, options, clip, text, length, NULL);
  else {
    script->Out(analysis, x, top, options, clip, 0, 0, FALSE);
    script->Free(&analysis);
  }
  SetTextAlign(dc, align);
}
