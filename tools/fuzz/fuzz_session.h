// The w16 session every fuzz driver and seed replay runs in: begun on first use on a fresh
// temporary drive C:, and ended when the process exits.
#pragma once

// Begins the session once; later calls do nothing.
void fuzz_session_begin();
