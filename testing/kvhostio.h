// Tool helper: an I/O object over a host file, read through the host directly, for the tools that
// run the viewer's libraries over files outside the session's drives. Any host path works (names
// outside the ANSI set, '*' or '?', paths of any length); only regular files are opened.
#pragma once

#include <string>
#include <kvio.h>

// A host file for reading as a caller-supplied object, not yet opened by IOOPEN: for a library
// that opens the object itself, and closes it when it closes what it opened. Null when the file
// cannot be read, with the cause in *why ("no such file or directory", "is a directory",
// "permission denied", "is not a regular file", ...). A FIFO or a device is refused before it is
// opened, so it never blocks the tool nor feels the open.
IOOBJ kvhostio_new(const char* host_path, std::string* why = nullptr);
// Opens a host file for reading as a caller-supplied object through IOOPEN (a root storage when
// it carries the compound-file signature); null when it cannot be opened, with the cause in *why.
IOOBJ kvhostio_open(const char* host_path, std::string* why = nullptr);
