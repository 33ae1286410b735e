// Tool helper: an I/O object over a host file, read through the host directly, for the tools that
// run the viewer's libraries over files outside the session's drives.
#pragma once

#include <kvio.h>

// Opens a host file for reading as a caller-supplied object; null when it cannot be opened.
IOOBJ kvhostio_open(const char* host_path);
