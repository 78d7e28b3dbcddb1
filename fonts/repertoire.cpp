// What a face draws, asked of the system once per face, when first needed,
// and kept until the fonts change: the Basic Multilingual Plane's runs
// (GetFontUnicodeRanges, Windows 2000 and later) and those beyond it (the
// face's format-12 character map). Find mode and the strip ask the same
// place.
#include "fonts/fonts.h"

#include "common/substr.h"
#include "core/platform.h"

enum {
  FirstSupplementary = 0x10000,
  LastCodePoint = 0x10FFFF,
  FirstFaceCapacity = 128,
  // The faces by their names: a bucket of the hash of a name.
  NameBuckets = 1024,
  NoFace = -1,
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
  CoverageUnknown = -1
};

// Pairs of the first and the last code point of each run a face draws, in
// ascending order; CoverageUnknown until asked.
struct CoverageRuns {
  DWORD *Runs;
  int RunCount;
};

// The plane's characters and those beyond it are asked apart: most
// questions never need the font file's own map.
struct FaceRepertoire {
  char Face[LF_FACESIZE];
  CoverageRuns Plane, Beyond;
  int NextInBucket;
};

static FaceRepertoire *Faces;
static int FaceCount, FaceCapacity;
// Counted up each time the repertoires are forgotten: what was made from
// them is then made anew.
static int Generation;
static int Buckets[NameBuckets];
static bool BucketsReady;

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

static void EmptyBuckets() {
  for (int i = 0; i < NameBuckets; i++)
    Buckets[i] = NoFace;
  BucketsReady = true;
}

void ForgetRepertoires() {
  for (int i = 0; i < FaceCount; i++) {
    FreeCoverage(&Faces[i].Plane);
    FreeCoverage(&Faces[i].Beyond);
  }
  FaceCount = 0;
  Generation++;
  EmptyBuckets();
}

int RepertoireGeneration() { return Generation; }

// Face names compare without case, as the system's do.
static int NameBucket(const char *face) {
  DWORD hash = 0;
  for (; *face; face++) {
    BYTE c = (BYTE)*face;
    hash = hash * 31 + (c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
  }
  return (int)(hash % NameBuckets);
}

int RepertoireOf(const char *face) {
  if (!BucketsReady)
    EmptyBuckets();
  int bucket = NameBucket(face);
  for (int i = Buckets[bucket]; i != NoFace; i = Faces[i].NextInBucket)
    if (IsSameText(Faces[i].Face, face))
      return i;
  if (FaceCount == FaceCapacity) {
    int capacity = FaceCapacity ? FaceCapacity * 2 : FirstFaceCapacity;
    FaceRepertoire *faces = (FaceRepertoire *)GrowFaces(Faces, capacity * sizeof(FaceRepertoire));
    if (faces == NULL)
      return NoRepertoire;
    Faces = faces;
    FaceCapacity = capacity;
  }
  FaceRepertoire *taken = &Faces[FaceCount];
  lstrcpynA(taken->Face, face, LF_FACESIZE);
  taken->Plane.Runs = taken->Beyond.Runs = NULL;
  taken->Plane.RunCount = taken->Beyond.RunCount = CoverageUnknown;
  taken->NextInBucket = Buckets[bucket];
  Buckets[bucket] = FaceCount;
  return FaceCount++;
}

const char *RepertoireFace(int repertoire) { return Faces[repertoire].Face; }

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
// preview, in the strip and in WordPad they would stand empty.
static bool HasOnlyColourBitmaps(HDC dc) {
  return !HasTable(dc, GlyfTag) && !HasTable(dc, CffTag) &&
         (HasTable(dc, ColourBitmapTag) || HasTable(dc, StrikeBitmapTag));
}

// A face that cannot be asked draws nothing KAVO can tell.
static void AskCoverage(HDC dc, FaceRepertoire *face, CoverageRuns *runs) {
  runs->RunCount = 0;
  LOGFONTA pattern = {};
  pattern.lfCharSet = DEFAULT_CHARSET;
  lstrcpynA(pattern.lfFaceName, face->Face, LF_FACESIZE);
  HFONT font = CreateFontIndirectA(&pattern);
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

static void AskOnce(FaceRepertoire *face, CoverageRuns *runs, HDC *dc) {
  if (runs->RunCount != CoverageUnknown)
    return;
  if (*dc == NULL)
    *dc = GetDC(NULL);
  AskCoverage(*dc, face, runs);
}

int RepertoireRunCount(int repertoire, HDC *dc) {
  if (repertoire < 0 || repertoire >= FaceCount)
    return 0;
  FaceRepertoire *face = &Faces[repertoire];
  AskOnce(face, &face->Plane, dc);
  AskOnce(face, &face->Beyond, dc);
  return face->Plane.RunCount + face->Beyond.RunCount;
}

void RepertoireRun(int repertoire, int index, DWORD *first, DWORD *last) {
  const FaceRepertoire &face = Faces[repertoire];
  const CoverageRuns &runs = index < face.Plane.RunCount ? face.Plane : face.Beyond;
  if (&runs == &face.Beyond)
    index -= face.Plane.RunCount;
  *first = runs.Runs[2 * index];
  *last = runs.Runs[2 * index + 1];
}

bool RepertoireDraws(int repertoire, DWORD codePoint, HDC *dc) {
  return RepertoireDrawsWithin(repertoire, codePoint, codePoint, dc);
}

// The first run that ends at or after `codePoint` begins at or before
// `last`; the two lie on the same side of the plane's end.
bool RepertoireDrawsWithin(int repertoire, DWORD codePoint, DWORD last, HDC *dc) {
  if (repertoire < 0 || repertoire >= FaceCount)
    return false;
  FaceRepertoire *face = &Faces[repertoire];
  CoverageRuns *runs = codePoint < FirstSupplementary ? &face->Plane : &face->Beyond;
  AskOnce(face, runs, dc);
  int low = 0, high = runs->RunCount;
  while (low < high) {
    int middle = (low + high) / 2;
    if (runs->Runs[2 * middle + 1] < codePoint)
      low = middle + 1;
    else
      high = middle;
  }
  return low < runs->RunCount && runs->Runs[2 * low] <= last;
}
