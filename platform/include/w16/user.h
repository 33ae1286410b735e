// The USER family of w16: window classes, windows and messages, painting, input, focus and
// capture, timers, menus, dialogs and controls, the clipboard, DDE messages and the end of a
// session, with the Windows 3.1 message order and parameter packing.
#pragma once

#include "types.h"

// ---- the end of the session ----
#define EW_RESTARTWINDOWS 0x0042
#define EW_REBOOTSYSTEM 0x0043
#define EW_EXITANDEXECAPP 0x0044
// Ends every task and the session (EW_RESTARTWINDOWS: then starts a new one). Answers FALSE when
// a window refuses WM_QUERYENDSESSION; otherwise a task calling it does not come back.
W16EXPORT BOOL ExitWindows(DWORD code, UINT reserved);
// Ends every task, runs the DOS program with its arguments natively, then starts a new session.
W16EXPORT BOOL ExitWindowsExec(LPCSTR exe, LPCSTR params);
