// The test API of w16, for tests and hosts only (never for the system's own code): run a
// session's tasks until they all wait, advance the session clock, feed keyboard and mouse input,
// answer the next message box, dialog or popup menu from a script, and read what a window shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "../types.h"
#include "task.h"

// The session itself is started with w16_session_begin (impl/kernel_impl.h) and ended with
// w16_session_end; test executables run inside one already.

// Runs every task but the host until all wait for input. A task still running after timeout_ms
// of wall-clock time is ended and the run answers W16RUN_TIMEOUT, w16_test_error telling which
// task. W16RUN_ENDED when the session ended or restarted during the run.
W16API int w16_test_run(DWORD timeout_ms = 5000);
// The error of the last run ("" after a run that ended normally).
W16API std::string w16_test_error(void);
// Advances the session clock by ms, stopping at each moment a timer falls due and running the
// tasks until they wait there, so every timer fires as often as the time allows.
W16API int w16_test_advance(DWORD ms, DWORD timeout_ms = 5000);
