#include "core/appstate.h"

// The first two lines take 42 characters, so the default macro offered by
// the Macro dialog starts with the maker's line.
const char NoticeText[] =
    "KAVO Version 1.8\r\n"
    "Resident Character Map\r\n"
    "Copyright \xA9 1996 Norvan\r\n"
    "All rights reserved.";
