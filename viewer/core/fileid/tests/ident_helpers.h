// Identification of memory objects through KV89FI's own export, for the tests.
#pragma once

#include <string>
#include <vector>
#include "fi_exports.h"
#include "kvmemio.h"

// Identifies the bytes under the file name; fails the test when the object is not left at 0.
FITYPEID identify(const std::vector<BYTE>& data, const std::string& name = "FILE");
FITYPEID identify(KvMemIo& m);
