// The faces that draw a character beyond the code pages of the entries,
// on the NT family: the grid cannot show it, find mode offers it from the
// current face when that face draws it, else from the first installed face
// that does. What a face draws is asked of fonts/repertoire.cpp, once per
// face when a query first needs it, and kept until the fonts change.
#include "find/find.h"

#include "common/substr.h"
#include "core/appstate.h"

enum {
  // A face's entries are mostly neighbours in the list: a face is looked
  // for among the last ones taken.
  RecentFaceWindow = 8,
  FirstFaceCapacity = 128,
  // The choice for a character, kept while the current face stays: a key
  // in the query asks again for the same characters.
  ChoiceSlots = 8192,
  ChoiceProbes = 16,
  // The faces asked ahead at a time: a slice takes a few milliseconds.
  FacesAheadSlice = 16,
  FirstSupplementary = 0x10000,
  // The blanks and marks of format of General Punctuation.
  FirstBlank = 0x2000,
  LastBlank = 0x200F,
  FirstSeparator = 0x2028,
  LastSeparator = 0x202F,
  FirstMathBlank = 0x205F,
  LastFormat = 0x206F
};

struct FaceChoice {
  DWORD CodePoint;  // 0: the slot is free
  int Face;
};

// The faces in the list's order, each by its repertoire, with the font its
// outlines are asked in, made once.
struct FaceRecord {
  int Repertoire;
  HFONT Outlines;
};

static FaceRecord *Faces;
static int FaceCount, FaceCapacity;
// The current face's place among them, kept while it stays the same.
static int CurrentFace = NoEntry;
static char CurrentFaceName[LF_FACESIZE];
static bool FacesKnown;
// The collection of the entries the faces were listed from.
static int FacesOfCollection;
static FaceChoice Choices[ChoiceSlots];
// The faces, in the list's order, whose repertoires were asked ahead.
static int FacesAhead;

// Counted up each time the choices are forgotten: what was chosen from
// them (a sequence's face) is then chosen anew.
static int ChoiceGeneration = 1;

static void ForgetChoices() {
  for (int i = 0; i < ChoiceSlots; i++)
    Choices[i].CodePoint = 0;
  ChoiceGeneration++;
}


static FaceChoice *ChoiceSlot(DWORD codePoint) {
  for (int probe = 0; probe < ChoiceProbes; probe++) {
    FaceChoice *slot = &Choices[(codePoint + probe) % ChoiceSlots];
    if (slot->CodePoint == codePoint || slot->CodePoint == 0)
      return slot;
  }
  return NULL;
}

static void *GrowFaces(void *block, int size) {
  HANDLE heap = GetProcessHeap();
  return block ? HeapReAlloc(heap, 0, block, size) : HeapAlloc(heap, 0, size);
}

// What the faces draw is asked anew with the entries: the fonts have
// changed.
static void FreeRuns() {
  for (int i = 0; i < FaceCount; i++)
    if (Faces[i].Outlines != NULL)
      DeleteObject(Faces[i].Outlines);
  ForgetRepertoires();
  FaceCount = 0;
  FacesAhead = 0;
  CurrentFaceName[0] = '\0';
  ForgetChoices();
}


static bool IsFaceTaken(const char *face) {
  for (int i = FaceCount - 1; i >= 0 && i >= FaceCount - RecentFaceWindow; i--)
    if (IsSameText(RepertoireFace(Faces[i].Repertoire), face))
      return true;
  return false;
}

// The faces of the entries in the list's order, asked again after the
// entries were collected anew; the symbol faces draw their own signs, not
// the characters of Unicode.
static void ListFaces() {
  if (FacesKnown && FacesOfCollection == FindEntriesCollection())
    return;
  FreeRuns();
  FacesOfCollection = FindEntriesCollection();
  for (int i = 0; i < FindEntryCount(); i++) {
    int entry = FindEntryInOrder(i);
    const char *face = FindEntryFace(entry);
    if (FindEntryCharset(entry) == SYMBOL_CHARSET || IsFaceTaken(face))
      continue;
    if (FaceCount == FaceCapacity) {
      int capacity = FaceCapacity ? FaceCapacity * 2 : FirstFaceCapacity;
      FaceRecord *faces = (FaceRecord *)GrowFaces(Faces, capacity * sizeof(FaceRecord));
      if (faces == NULL)
        break;
      Faces = faces;
      FaceCapacity = capacity;
    }
    int repertoire = RepertoireOf(face);
    if (repertoire == NoRepertoire)
      break;
    Faces[FaceCount].Repertoire = repertoire;
    Faces[FaceCount++].Outlines = NULL;
  }
  FacesKnown = true;
}

static int FaceNamed(const char *name) {
  for (int i = 0; i < FaceCount; i++)
    if (IsSameText(RepertoireFace(Faces[i].Repertoire), name))
      return i;
  return NoEntry;
}

// A face whose map has the character may still draw it empty (DejaVu Math
// TeX Gyre's check mark): its outline is asked once the map says yes. The
// plane's characters only; beyond it the map is taken at its word. The
// blanks and the marks of format have no outline of their own.
static bool IsBlank(DWORD codePoint) {
  return (codePoint >= FirstBlank && codePoint <= LastBlank) ||
         (codePoint >= FirstSeparator && codePoint <= LastSeparator) ||
         (codePoint >= FirstMathBlank && codePoint <= LastFormat);
}

static HFONT CreateFaceFont(const char *face) {
  LOGFONTA pattern = {};
  pattern.lfCharSet = DEFAULT_CHARSET;
  lstrcpynA(pattern.lfFaceName, face, LF_FACESIZE);
  return CreateFontIndirectA(&pattern);
}

// The face's font is kept until the fonts change: a query's results come
// from a few faces, and a key asks for many characters of each.
static bool DrawsOutline(HDC dc, FaceRecord *face, DWORD codePoint) {
  static const MAT2 Identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  if (codePoint >= FirstSupplementary || IsBlank(codePoint))
    return true;
  if (face->Outlines == NULL &&
      (face->Outlines = CreateFaceFont(RepertoireFace(face->Repertoire))) == NULL)
    return true;
  HGDIOBJ previous = SelectObject(dc, face->Outlines);
  GLYPHMETRICS metrics;
  DWORD size = GetGlyphOutlineW(dc, (UINT)codePoint, GGO_NATIVE, &metrics, 0, NULL, &Identity);
  SelectObject(dc, previous);
  return size != 0 && size != GDI_ERROR;
}

static bool FaceDraws(HDC *dc, FaceRecord *face, DWORD codePoint) {
  if (!RepertoireDraws(face->Repertoire, codePoint, dc))
    return false;
  if (*dc == NULL)
    *dc = GetDC(NULL);
  return DrawsOutline(*dc, face, codePoint);
}

// The faces as the fonts are now, the current one among them; the
// choices are forgotten where either changed.
static void PrepareChoices() {
  ListFaces();
  if (!IsSameText(CurrentFaceName, AppState.FaceName)) {
    lstrcpynA(CurrentFaceName, AppState.FaceName, LF_FACESIZE);
    CurrentFace = FaceNamed(CurrentFaceName);
    ForgetChoices();
  }
}

int CodePointChoiceGeneration() {
  PrepareChoices();
  return ChoiceGeneration;
}

int ChooseCodePointFace(DWORD codePoint, const char *stored) {
  PrepareChoices();
  HDC dc = NULL;
  int chosen = NoEntry;
  int storedFace = stored ? FaceNamed(stored) : NoEntry;
  FaceChoice *slot = storedFace == NoEntry ? ChoiceSlot(codePoint) : NULL;
  if (slot != NULL && slot->CodePoint == codePoint)
    return slot->Face;
  int preferred[] = {storedFace, CurrentFace};
  for (int p = 0; p < 2 && chosen == NoEntry; p++)
    if (preferred[p] != NoEntry && FaceDraws(&dc, &Faces[preferred[p]], codePoint))
      chosen = preferred[p];
  for (int i = 0; i < FaceCount && chosen == NoEntry; i++)
    if (FaceDraws(&dc, &Faces[i], codePoint))
      chosen = i;
  if (dc != NULL)
    ReleaseDC(NULL, dc);
  if (slot != NULL) {
    slot->CodePoint = codePoint;
    slot->Face = chosen;
  }
  return chosen;
}

bool ReadFacesAhead() {
  ListFaces();
  HDC dc = NULL;
  for (int n = 0; n < FacesAheadSlice && FacesAhead < FaceCount; n++, FacesAhead++)
    RepertoireRunCount(Faces[FacesAhead].Repertoire, &dc);
  if (dc != NULL)
    ReleaseDC(NULL, dc);
  return FacesAhead < FaceCount;
}

const char *CodePointFaceName(int face) { return RepertoireFace(Faces[face].Repertoire); }

// For the sequences of several characters (find/sequences.cpp), which ask
// each face about each of their characters, and an icon face's names.
int CodePointFaceCount() {
  ListFaces();
  return FaceCount;
}

bool CodePointFaceDraws(int face, DWORD codePoint) {
  HDC dc = NULL;
  bool draws = FaceDraws(&dc, &Faces[face], codePoint);
  if (dc != NULL)
    ReleaseDC(NULL, dc);
  return draws;
}

int CodePointFaceRepertoire(int face) { return Faces[face].Repertoire; }
