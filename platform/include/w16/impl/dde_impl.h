// What the DDE family offers the rest of w16: the Program Manager stand-in, started by USER at
// session start.
#pragma once

#include "../types.h"

// Starts the shell named by SYSTEM.INI [boot] shell= when it is progman.exe.
W16API void w16_shell_start(void);
