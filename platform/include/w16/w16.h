// Everything the system's own code includes to reach w16: one header per family.
#pragma once

#include "types.h"
#include "kernel.h"
#include "module.h"
#include "rect.h"
#include "gdi.h"
#include "user.h"
#include "dialogs.h"
#include "commdlg.h"
#include "dde.h"
#include "toolhelp.h"
#include "ver.h"
#include "shell.h"
