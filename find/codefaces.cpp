// The faces that draw a character beyond the code pages of the entries,
// on the NT family: the grid cannot show it, find mode offers it from the
// current face when that face draws it, else from the first installed face
// that does. What a face draws is asked once per face, when a query first
// needs it, and kept until the fonts change.
#include "find/find.h"

#include "common/substr.h"
#include "core/appstate.h"
#include "core/platform.h"

enum {
  FirstSupplementary = 0x10000,
  LastCodePoint = 0x10FFFF,
  // A face's entries are mostly neighbours in the list: a face is looked
  // for among the last ones taken.
  RecentFaceWindow = 8,
  FirstFaceCapacity = 128,
  // The font file's character map ('cmap', read little-endian) and its
  // Unicode subtables of format 12, the one that reaches beyond the plane.
  CmapTag = 0x70616D63,
  CmapHeaderSize = 4,
  CmapRecordSize = 8,
  FullUnicodeFormat = 12,
  FullHeaderSize = 16,
  FullGroupSize = 12,
  WindowsPlatform = 3,
  FullUnicodeEncoding = 10,
  UnicodePlatform = 0,
  // The tables of outlines GDI draws, and those of colour bitmaps it does
  // not (read little-endian as GetFontData takes them).
  GlyfTag = 0x66796C67,
  CffTag = 0x20464643,
  ColourBitmapTag = 0x54444243,  // CBDT
  StrikeBitmapTag = 0x78696273,  // sbix
  CoverageUnknown = -1,
  // The blanks and marks of format of General Punctuation.
  FirstBlank = 0x2000,
  LastBlank = 0x200F,
  FirstSeparator = 0x2028,
  LastSeparator = 0x202F,
  FirstMathBlank = 0x205F,
  LastFormat = 0x206F,
  // The choice for a character, kept while the current face stays: a key
  // in the query asks again for the same characters.
  ChoiceSlots = 8192,
  ChoiceProbes = 16
};

struct FaceChoice {
  DWORD CodePoint;  // 0: the slot is free
  int Face;
};

// Pairs of the first and the last code point of each run a face draws, in
// ascending order; CoverageUnknown until asked.
struct CoverageRuns {
  DWORD *Runs;
  int RunCount;
};

// The plane's characters and those beyond it are asked apart: most
// queries never need the font file's own map.
struct FaceCoverage {
  char Face[LF_FACESIZE];
  CoverageRuns Plane, Beyond;
  HFONT Outlines;  // the face's font its outlines are asked in, made once
};

static FaceCoverage *Faces;
static int FaceCount, FaceCapacity;
// The current face's place among them, kept while it stays the same.
static int CurrentFace = NoEntry;
static char CurrentFaceName[LF_FACESIZE];
static bool FacesKnown;
// The collection of the entries the faces were listed from.
static int FacesOfCollection;
static FaceChoice Choices[ChoiceSlots];

static void ForgetChoices() {
  for (int i = 0; i < ChoiceSlots; i++)
    Choices[i].CodePoint = 0;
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

static void FreeCoverage(CoverageRuns *runs) {
  if (runs->Runs != NULL)
    HeapFree(GetProcessHeap(), 0, runs->Runs);
  runs->Runs = NULL;
  runs->RunCount = CoverageUnknown;
}

static void FreeRuns() {
  for (int i = 0; i < FaceCount; i++) {
    FreeCoverage(&Faces[i].Plane);
    FreeCoverage(&Faces[i].Beyond);
    if (Faces[i].Outlines != NULL)
      DeleteObject(Faces[i].Outlines);
  }
  FaceCount = 0;
  CurrentFaceName[0] = '\0';
  ForgetChoices();
}


static bool IsFaceTaken(const char *face) {
  for (int i = FaceCount - 1; i >= 0 && i >= FaceCount - RecentFaceWindow; i--)
    if (IsSameText(Faces[i].Face, face))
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
      FaceCoverage *faces = (FaceCoverage *)GrowFaces(Faces, capacity * sizeof(FaceCoverage));
      if (faces == NULL)
        break;
      Faces = faces;
      FaceCapacity = capacity;
    }
    FaceCoverage *taken = &Faces[FaceCount++];
    lstrcpynA(taken->Face, face, LF_FACESIZE);
    taken->Plane.Runs = taken->Beyond.Runs = NULL;
    taken->Plane.RunCount = taken->Beyond.RunCount = CoverageUnknown;
    taken->Outlines = NULL;
  }
  FacesKnown = true;
}

static DWORD BigEndian(const BYTE *at, int size) {
  DWORD value = 0;
  for (int i = 0; i < size; i++)
    value = value << 8 | at[i];
  return value;
}

// The runs beyond the plane, from the face's format-12 subtable; the
// system's functions tell only the plane's characters.
static int ReadFullRuns(const BYTE *cmap, DWORD size, DWORD *runs, int room) {
  if (size < FullHeaderSize)
    return 0;
  DWORD tables = BigEndian(cmap + 2, 2);
  for (DWORD t = 0; t < tables && CmapHeaderSize + (t + 1) * CmapRecordSize <= size; t++) {
    const BYTE *record = cmap + CmapHeaderSize + t * CmapRecordSize;
    DWORD platform = BigEndian(record, 2), encoding = BigEndian(record + 2, 2);
    DWORD offset = BigEndian(record + 4, 4);
    bool full = (platform == WindowsPlatform && encoding == FullUnicodeEncoding) ||
                platform == UnicodePlatform;
    if (!full || offset > size - FullHeaderSize || BigEndian(cmap + offset, 2) != FullUnicodeFormat)
      continue;
    DWORD groups = BigEndian(cmap + offset + 12, 4);
    if (groups > (size - offset - FullHeaderSize) / FullGroupSize)
      continue;
    int count = 0;
    for (DWORD g = 0; g < groups && count + 2 <= room; g++) {
      const BYTE *group = cmap + offset + FullHeaderSize + g * FullGroupSize;
      DWORD first = BigEndian(group, 4), last = BigEndian(group + 4, 4);
      if (last < FirstSupplementary || first > last || last > LastCodePoint)
        continue;
      runs[count++] = first < (DWORD)FirstSupplementary ? (DWORD)FirstSupplementary : first;
      runs[count++] = last;
    }
    return count;
  }
  return 0;
}

static DWORD *NewRuns(int pairs) {
  return (DWORD *)HeapAlloc(GetProcessHeap(), 0, (pairs ? pairs : 1) * 2 * sizeof(DWORD));
}

static void AskPlane(HDC dc, CoverageRuns *plane) {
  decltype(&::GetFontUnicodeRanges) unicodeRanges = SystemFunctions().UnicodeRanges;
  DWORD setSize = unicodeRanges ? unicodeRanges(dc, NULL) : 0;
  GLYPHSET *set = setSize ? (GLYPHSET *)HeapAlloc(GetProcessHeap(), 0, setSize) : NULL;
  if (set == NULL)
    return;
  if (unicodeRanges(dc, set) != 0 && (plane->Runs = NewRuns((int)set->cRanges)) != NULL) {
    for (DWORD i = 0; i < set->cRanges; i++) {
      plane->Runs[2 * i] = set->ranges[i].wcLow;
      plane->Runs[2 * i + 1] = set->ranges[i].wcLow + set->ranges[i].cGlyphs - 1;
    }
    plane->RunCount = (int)set->cRanges;
  }
  HeapFree(GetProcessHeap(), 0, set);
}

static void AskBeyond(HDC dc, CoverageRuns *beyond) {
  DWORD size = GetFontData(dc, CmapTag, 0, NULL, 0);
  if (size == GDI_ERROR || size < CmapHeaderSize)
    return;
  BYTE *cmap = (BYTE *)HeapAlloc(GetProcessHeap(), 0, size);
  if (cmap == NULL)
    return;
  int room = (int)(size / FullGroupSize);
  if (GetFontData(dc, CmapTag, 0, cmap, size) == size && (beyond->Runs = NewRuns(room)) != NULL)
    beyond->RunCount = ReadFullRuns(cmap, size, beyond->Runs, 2 * room) / 2;
  HeapFree(GetProcessHeap(), 0, cmap);
}

static bool HasTable(HDC dc, DWORD tag) { return GetFontData(dc, tag, 0, NULL, 0) != GDI_ERROR; }

// A face of colour bitmaps only (Noto Color Emoji) has a character map for
// every emoji, but GDI draws none of them: in find mode's line, in the
// preview and in WordPad they would stand empty.
static bool HasOnlyColourBitmaps(HDC dc) {
  return !HasTable(dc, GlyfTag) && !HasTable(dc, CffTag) &&
         (HasTable(dc, ColourBitmapTag) || HasTable(dc, StrikeBitmapTag));
}

static HFONT CreateFaceFont(const char *face) {
  LOGFONTA pattern = {};
  pattern.lfCharSet = DEFAULT_CHARSET;
  lstrcpynA(pattern.lfFaceName, face, LF_FACESIZE);
  return CreateFontIndirectA(&pattern);
}

// A face that cannot be asked draws nothing KAVO can tell.
static void AskCoverage(HDC dc, FaceCoverage *face, CoverageRuns *runs) {
  runs->RunCount = 0;
  HFONT font = CreateFaceFont(face->Face);
  HGDIOBJ previous = SelectObject(dc, font);
  if (HasOnlyColourBitmaps(dc))
    ;
  else if (runs == &face->Plane)
    AskPlane(dc, runs);
  else
    AskBeyond(dc, runs);
  SelectObject(dc, previous);
  DeleteObject(font);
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

// The face's font is kept until the fonts change: a query's results come
// from a few faces, and a key asks for many characters of each.
static bool DrawsOutline(HDC dc, FaceCoverage *face, DWORD codePoint) {
  static const MAT2 Identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  if (codePoint >= FirstSupplementary || IsBlank(codePoint))
    return true;
  if (face->Outlines == NULL && (face->Outlines = CreateFaceFont(face->Face)) == NULL)
    return true;
  HGDIOBJ previous = SelectObject(dc, face->Outlines);
  GLYPHMETRICS metrics;
  DWORD size = GetGlyphOutlineW(dc, (UINT)codePoint, GGO_NATIVE, &metrics, 0, NULL, &Identity);
  SelectObject(dc, previous);
  return size != 0 && size != GDI_ERROR;
}

static bool FaceDraws(HDC *dc, FaceCoverage *face, DWORD codePoint) {
  CoverageRuns *runs = codePoint < FirstSupplementary ? &face->Plane : &face->Beyond;
  if (runs->RunCount == CoverageUnknown) {
    if (*dc == NULL)
      *dc = GetDC(NULL);
    AskCoverage(*dc, face, runs);
  }
  int low = 0, high = runs->RunCount;
  while (low < high) {
    int middle = (low + high) / 2;
    if (runs->Runs[2 * middle + 1] < codePoint)
      low = middle + 1;
    else
      high = middle;
  }
  if (low == runs->RunCount || runs->Runs[2 * low] > codePoint)
    return false;
  if (*dc == NULL)
    *dc = GetDC(NULL);
  return DrawsOutline(*dc, face, codePoint);
}

static int FaceNamed(const char *name) {
  for (int i = 0; i < FaceCount; i++)
    if (IsSameText(Faces[i].Face, name))
      return i;
  return NoEntry;
}

int ChooseCodePointFace(DWORD codePoint, const char *stored) {
  ListFaces();
  HDC dc = NULL;
  int chosen = NoEntry;
  if (!IsSameText(CurrentFaceName, AppState.FaceName)) {
    lstrcpynA(CurrentFaceName, AppState.FaceName, LF_FACESIZE);
    CurrentFace = FaceNamed(CurrentFaceName);
    ForgetChoices();
  }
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

const char *CodePointFaceName(int face) { return Faces[face].Face; }

// For the sequences of several characters (find/sequences.cpp), which ask
// each face about each of their characters.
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
