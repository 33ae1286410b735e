// Tool helper: an I/O object over a host file, read through the host directly, for the tools that
// run the viewer's libraries over files outside the session's drives.
#pragma once

#include <kvio.h>

// A host file for reading as a caller-supplied object, not yet opened by IOOPEN: for a library
// that opens the object itself, and closes it when it closes what it opened. Null when the file
// cannot be opened.
IOOBJ kvhostio_new(const char* host_path);
// Opens a host file for reading as a caller-supplied object through IOOPEN (a root storage when
// it carries the compound-file signature); null when it cannot be opened.
IOOBJ kvhostio_open(const char* host_path);
