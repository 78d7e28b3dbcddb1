// The Unicode blocks, from the standard's own list (generated at build
// time, the names kept as numbers of their words): the strip tells the
// block of the selected character and moves from block to block.
#include "fonts/fonts.h"

#include "blocks.inc"

enum { ColumnSize = 16 };

int BlockCount() { return BlockTotal; }

static DWORD BlockLast(int block) {
  return BlockFirsts[block] + (DWORD)BlockColumns[block] * ColumnSize - 1;
}

int BlockOf(DWORD codePoint) {
  int low = 0, high = BlockTotal;
  while (low < high) {
    int middle = (low + high) / 2;
    if (BlockLast(middle) < codePoint)
      low = middle + 1;
    else
      high = middle;
  }
  return low < BlockTotal && BlockFirsts[low] <= codePoint ? low : (int)NoBlock;
}

DWORD BlockFirst(int block) { return BlockFirsts[block]; }

static const char *BlockWord(int number) {
  const char *word = BlockWords;
  for (; number > 0; number--)
    word += lstrlenA(word) + 1;
  return word;
}

void BlockName(int block, char *name) {
  const BYTE *code = BlockNameCodes;
  for (int skipped = 0; skipped < block; code++)
    if (*code == BlockNameEnd)
      skipped++;
  name[0] = '\0';
  for (; *code != BlockNameEnd; code++) {
    int number = *code;
    if (number >= BlockWordTwoBytes) {
      number = (number - BlockWordTwoBytes) << 8 | code[1];
      code++;
    }
    if (name[0] != '\0')
      lstrcatA(name, " ");
    lstrcatA(name, BlockWord(number));
  }
}
