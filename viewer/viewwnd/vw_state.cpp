// The library-wide state of the view window library: one copy per process, shared by every view
// window, as the library's data segment was shared by every task.
#include "vw_private.h"

VWSTATE vw_state;
