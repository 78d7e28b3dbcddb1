// Each part loads and saves its own settings: the record's (core/) and the
// recent picks (find/).
#include "shell/shell.h"

#include "core/appstate.h"
#include "find/find.h"

void LoadAllSettings() {
  LoadSettings();
  LoadRecentPicks();
}

void SaveAllSettings() {
  SaveSettings();
  SaveRecentPicks();
}
