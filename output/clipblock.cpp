// The clipboard's blocks, made for KAVO's text and for the copy of the
// user's clipboard alike.
#include "output/output.h"

enum { ClipboardBlockFlags = GMEM_MOVEABLE | GMEM_NODISCARD };

// GlobalFree answers NULL once it has freed the block.
HGLOBAL NewClipboardBlock(const void *data, DWORD size) {
  HGLOBAL block = GlobalAlloc(ClipboardBlockFlags, size);
  void *target = block ? GlobalLock(block) : NULL;
  if (target == NULL)
    return GlobalFree(block);
  memcpy(target, data, size);
  GlobalUnlock(block);
  return block;
}
