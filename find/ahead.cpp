// What the installed faces draw is asked ahead, a slice of faces on each
// tick of a timer: a moment after KAVO starts, when the strip comes up and
// after the fonts change. The first query that needs a face for a character
// beyond the code pages would otherwise ask every face at its first key
// (about 80 ms among 4,606 font entries). A timer's message waits behind
// the user's keys and the paint, so neither waits for more than one slice;
// the first tick, 300 ms after the start, leaves a start that is ended
// at once as quick as before. The answers are kept until the fonts change;
// on the Windows 95 family no face is asked.
#include "find/find.h"

#include "core/appstate.h"

enum {
  FacesAheadAtStart = 300,
  FacesAheadPeriod = USER_TIMER_MINIMUM
};

static void SetFacesAheadTimer(HWND window, UINT delay) {
  if (AppState.UnicodeControls)
    SetTimer(window, FacesAheadTimer, delay, NULL);
}

void StartReadingFacesAheadLater(HWND window) { SetFacesAheadTimer(window, FacesAheadAtStart); }

void StartReadingFacesAhead(HWND window) { SetFacesAheadTimer(window, FacesAheadPeriod); }

void HandleFacesAheadTimer(HWND window, WPARAM timer) {
  if (timer != FacesAheadTimer)
    return;
  // The entries are collected anew only while find mode is closed: the
  // results it shows name their entries by their places.
  if (!IsFindModeOpen())
    KeepFindEntries(window);
  if (ReadFacesAhead())
    SetFacesAheadTimer(window, FacesAheadPeriod);
  else
    KillTimer(window, FacesAheadTimer);
}
