#include "fonts/fonts.h"

#include "core/appstate.h"

// Wine's antialiased rasteriser ends the whole process on some glyphs of
// some faces at the grid's sizes; its black-and-white one draws them.
HFONT CreateEntryFont(int height, int weight, BYTE charset, const char *face) {
  BYTE quality = AppState.WineAdaptations ? NONANTIALIASED_QUALITY : DRAFT_QUALITY;
  return CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, quality, 0, face);
}

HFONT CreateCellFont(int height, BYTE charset, const char *face) {
  int weight = charset == SYMBOL_CHARSET ? FW_EXTRALIGHT : FW_THIN;
  return CreateEntryFont(height, weight, charset, face);
}
