// Paths and command lines assembled in fixed buffers: every append either
// fits whole or leaves the buffer as it was.
#ifndef KAVO_PATHTEXT_H
#define KAVO_PATHTEXT_H

// Appends `text` to the text in `buffer` (bufferSize bytes) when the whole
// of it fits; otherwise leaves the buffer as it was and answers false.
bool AppendText(char *buffer, int bufferSize, const char *text);

// Appends "\" unless the text already ends in one; false when it does not fit.
bool EndWithBackslash(char *buffer, int bufferSize);

// Appends the file `name` to the directory in `buffer`, with one "\"
// between them; false when it does not fit.
bool AppendFileName(char *buffer, int bufferSize, const char *name);

#endif
