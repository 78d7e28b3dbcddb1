// The first row the strip's view shows: 0 for the entry's first row, more
// where the face draws rows beyond its 224 cells and the view has moved
// on. Below the selection and the screen reader's events, which both place
// cells by it.
#include "grid/grid.h"

#include "core/appstate.h"

static int TopRow;

int StripTopRow() { return TopRow; }

void SetStripTopRow(int row) { TopRow = row; }

int FirstShownCode() { return FirstGridChar + TopRow * GridColumns; }
