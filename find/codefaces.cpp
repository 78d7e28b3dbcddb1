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
  ChoiceProbes = 16
};

struct FaceChoice {
  DWORD CodePoint;  // 0: the slot is free
  int Face;
};

// The faces in the list's order, each by its repertoire.
static int *Faces;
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

// What the faces draw is asked anew with the entries: the fonts have
// changed.
static void FreeRuns() {
  ForgetRepertoires();
  FaceCount = 0;
  CurrentFaceName[0] = '\0';
  ForgetChoices();
}


static bool IsFaceTaken(const char *face) {
  for (int i = FaceCount - 1; i >= 0 && i >= FaceCount - RecentFaceWindow; i--)
    if (IsSameText(RepertoireFace(Faces[i]), face))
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
      int *faces = (int *)GrowFaces(Faces, capacity * sizeof(int));
      if (faces == NULL)
        break;
      Faces = faces;
      FaceCapacity = capacity;
    }
    int repertoire = RepertoireOf(face);
    if (repertoire == NoRepertoire)
      break;
    Faces[FaceCount++] = repertoire;
  }
  FacesKnown = true;
}

static int FaceNamed(const char *name) {
  for (int i = 0; i < FaceCount; i++)
    if (IsSameText(RepertoireFace(Faces[i]), name))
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
    if (preferred[p] != NoEntry && RepertoireDraws(Faces[preferred[p]], codePoint, &dc))
      chosen = preferred[p];
  for (int i = 0; i < FaceCount && chosen == NoEntry; i++)
    if (RepertoireDraws(Faces[i], codePoint, &dc))
      chosen = i;
  if (dc != NULL)
    ReleaseDC(NULL, dc);
  if (slot != NULL) {
    slot->CodePoint = codePoint;
    slot->Face = chosen;
  }
  return chosen;
}

const char *CodePointFaceName(int face) { return RepertoireFace(Faces[face]); }

int CodePointFaceCount() {
  ListFaces();
  return FaceCount;
}

int CodePointFaceRepertoire(int face) { return Faces[face]; }
