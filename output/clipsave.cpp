// What the user had on the clipboard survives a paste of KAVO's own text:
// it is copied before KAVO empties the clipboard, KAVO's formats are then
// offered for delayed rendering, so that KAVO sees the application read
// them, and the copy goes back once the application has done with its
// paste. A copy that cannot be made whole is not made at all: the
// clipboard then behaves as it always has.
#include "output/output.h"

#include "core/appstate.h"
#include "core/platform.h"

// Windows 10 and later keep an entry that carries one of these formats out
// of the clipboard history and the cloud clipboard.
static const char HistoryFormatNames[] =
    "ExcludeClipboardContentFromMonitorProcessing\0"
    "CanIncludeInClipboardHistory\0"
    "CanUploadToCloudClipboard\0";

enum {
  ZeroBlockFlags = GMEM_MOVEABLE | GMEM_NODISCARD | GMEM_ZEROINIT,
  // A spreadsheet's copy may render dozens of large formats: above these
  // bounds nothing is kept, and KAVO's text stays on the clipboard.
  KeptFormatLimit = 32,
  KeptByteLimit = 8 * 1024 * 1024,
  KeepTimeLimit = 1000,
  OfferedFormatLimit = 3,  // Rich Text, the text, the Unicode text
  // How often KAVO looks whether the application has read and closed the
  // clipboard again; an application that never reads gets the longer wait,
  // and a clipboard held open the whole time keeps KAVO's text.
  RestorePollInterval = 50,
  RestoreWaitLimit = 10000
};

struct ClipboardEntry {
  UINT format;
  HANDLE data;
};

struct ClipboardKeepRecord {
  bool holding;  // the user's clipboard waits in kept[] to be put back
  bool read;  // the application has read KAVO's text since it was offered
  DWORD armedAt;
  int keptCount;
  ClipboardEntry offered[OfferedFormatLimit];
  ClipboardEntry kept[KeptFormatLimit];
};

// What is kept of the user's clipboard while a paste goes through it,
// made at the first such paste.
static ClipboardKeepRecord *ClipboardKeep;

// The system makes the other members of a family from any one of them:
// each family is kept once, where its first member stands, as the member
// that loses nothing (the Unicode text where the system has it) and
// copies as a block (the metafile as the one metafile).
static UINT FamilyKeeper(UINT format) {
  switch (format) {
  case CF_TEXT: case CF_OEMTEXT: case CF_UNICODETEXT:
    return IsWindows95Family() ? CF_TEXT : CF_UNICODETEXT;
  case CF_BITMAP: case CF_DIB: case CF_DIBV5: case CF_PALETTE: return CF_DIB;
  case CF_METAFILEPICT: case CF_ENHMETAFILE: return CF_ENHMETAFILE;
  }
  return format;
}

// The owner paints owner-display data itself, the display forms hold
// handles of the owner's choosing, and the system does not know what the
// private and GDI-object ranges hold.
static bool IsCopyable(UINT format) {
  switch (format) {
  case CF_OWNERDISPLAY: case CF_DSPBITMAP: case CF_DSPMETAFILEPICT: case CF_DSPENHMETAFILE:
    return false;
  }
  return format < CF_PRIVATEFIRST || format > CF_GDIOBJLAST;
}

static void FreeCopy(ClipboardEntry *entry) {
  if (entry->format == CF_ENHMETAFILE)
    DeleteEnhMetaFile((HENHMETAFILE)entry->data);
  else
    GlobalFree(entry->data);
}

// A copy of one format's data, its size counted against the bound in
// *room: the block byte for byte, or the metafile.
static HANDLE CopyFormatData(UINT format, HANDLE data, DWORD *room) {
  bool metafile = format == CF_ENHMETAFILE;
  DWORD size = metafile ? GetEnhMetaFileBits((HENHMETAFILE)data, 0, NULL) : GlobalSize(data);
  if (size > *room)
    return NULL;
  *room -= size;
  if (metafile)
    return CopyEnhMetaFileA((HENHMETAFILE)data, NULL);
  void *from = GlobalLock(data);
  HGLOBAL copy = from ? NewClipboardBlock(from, size) : NULL;
  GlobalUnlock(data);
  return copy;
}

static void ForgetKept(ClipboardKeepRecord *keep) {
  for (int i = 0; i < keep->keptCount; i++)
    FreeCopy(&keep->kept[i]);
  keep->keptCount = 0;
  keep->holding = false;
}

// What was not read of KAVO's earlier text, freed when the next text
// comes: the clipboard has stopped offering it by then.
static void ReleaseOffered(ClipboardKeepRecord *keep) {
  for (int i = 0; i < OfferedFormatLimit; i++) {
    GlobalFree(keep->offered[i].data);
    keep->offered[i].data = NULL;
  }
}

static bool IsKept(ClipboardKeepRecord *keep, UINT format) {
  for (int i = 0; i < keep->keptCount; i++)
    if (keep->kept[i].format == format)
      return true;
  return false;
}

// Every format in the clipboard's order, while the clipboard is open;
// false when one cannot be read or copied or a bound is passed.
static bool CopyUserClipboard(ClipboardKeepRecord *keep) {
  DWORD start = GetTickCount();
  DWORD room = KeptByteLimit;
  for (UINT listed = EnumClipboardFormats(0); listed != 0; listed = EnumClipboardFormats(listed)) {
    UINT format = FamilyKeeper(listed);
    if (!IsCopyable(format) || IsKept(keep, format))
      continue;
    if (keep->keptCount == KeptFormatLimit || GetTickCount() - start > KeepTimeLimit)
      return false;
    HANDLE data = GetClipboardData(format);
    HANDLE copy = data ? CopyFormatData(format, data, &room) : NULL;
    if (copy == NULL)
      return false;
    keep->kept[keep->keptCount].format = format;
    keep->kept[keep->keptCount++].data = copy;
  }
  return true;
}

// A paste whose copy still waits keeps that copy: the clipboard holds
// KAVO's earlier text by now, not the user's. Switched off while a copy
// waits, KAVO's new text stays: the copy is dropped.
static void KeepUserClipboard(HWND window) {
  ClipboardKeepRecord *keep = ClipboardKeep;
  if (keep == NULL)
    keep = ClipboardKeep = (ClipboardKeepRecord *)GlobalAlloc(GPTR, sizeof(*keep));
  if (keep == NULL)
    return;
  if (!AppState.RestoreClipboard) {
    ForgetKept(keep);
    return;
  }
  if (!keep->holding) {
    keep->holding = CopyUserClipboard(keep);
    if (!keep->holding)
      ForgetKept(keep);
  }
  ReleaseOffered(keep);
  keep->read = false;
  keep->armedAt = GetTickCount();
  if (keep->holding)
    SetTimer(window, RestoreTimerId, RestorePollInterval, NULL);
}

static void MarkOutOfHistory() {
  for (const char *name = HistoryFormatNames; *name; name += lstrlenA(name) + 1) {
    HGLOBAL block = GlobalAlloc(ZeroBlockFlags, sizeof(DWORD));
    if (block && SetClipboardData(RegisterClipboardFormatA(name), block) == NULL)
      GlobalFree(block);
  }
}

void EmptyForTransientText(HWND window) {
  KeepUserClipboard(window);
  EmptyClipboard();
  if (AppState.RestoreClipboard)
    MarkOutOfHistory();
}

bool OfferForPaste(UINT format, HGLOBAL block) {
  ClipboardKeepRecord *keep = ClipboardKeep;
  if (keep == NULL || !keep->holding)
    return false;
  for (int i = 0; i < OfferedFormatLimit; i++)
    if (keep->offered[i].data == NULL) {
      keep->offered[i].format = format;
      keep->offered[i].data = block;
      SetClipboardData(format, NULL);
      return true;
    }
  return false;
}

// The system's clipboard history, or a desktop's clipboard manager under
// Wine, may read the text before the application does; a read counts when
// it comes from the application in front, or from no window at all.
static bool IsReadByApplication() {
  HWND reader = GetOpenClipboardWindow();
  return reader == NULL ||
         GetWindowThreadProcessId(reader, NULL) == GetWindowThreadProcessId(GetForegroundWindow(), NULL);
}

// Called inside the reader's GetClipboardData: only SetClipboardData may
// be used here.
void RenderOfferedFormat(HWND window, UINT format) {
  ClipboardKeepRecord *keep = ClipboardKeep;
  if (keep == NULL)
    return;
  for (int i = 0; i < OfferedFormatLimit; i++) {
    ClipboardEntry *entry = &keep->offered[i];
    if (entry->data != NULL && entry->format == format && SetClipboardData(format, entry->data))
      entry->data = NULL;
  }
  if (IsReadByApplication())
    keep->read = true;
}

// Data that another program has put on the clipboard since then stays; a
// clipboard held open until the last try keeps KAVO's text.
static void FinishRestore(HWND window, ClipboardKeepRecord *keep, bool lastTry) {
  if (keep->holding && GetClipboardOwner() == window) {
    bool open = OpenClipboard(window);
    if (!open && !lastTry)
      return;
    if (open) {
      EmptyClipboard();
      for (int i = 0; i < keep->keptCount; i++)
        if (SetClipboardData(keep->kept[i].format, keep->kept[i].data) != NULL)
          keep->kept[i].data = NULL;
      CloseClipboard();
    }
  }
  ForgetKept(keep);
  KillTimer(window, RestoreTimerId);
}

// The application reads the text inside its paste, with the clipboard
// open; once KAVO can open it again, the application has closed it and
// holds what it read.
void PutBackAfterPaste(HWND window, WPARAM timer) {
  ClipboardKeepRecord *keep = ClipboardKeep;
  if (keep == NULL || timer != RestoreTimerId)
    return;
  bool late = GetTickCount() - keep->armedAt >= RestoreWaitLimit;
  if (keep->holding && !keep->read && !late)
    return;
  FinishRestore(window, keep, late);
}

// KAVO's text that nothing has read would leave with the process, and the
// user's copy with it: the copy goes back in its place first.
void PutBackBeforeExit(HWND window) {
  if (ClipboardKeep != NULL)
    FinishRestore(window, ClipboardKeep, true);
}
