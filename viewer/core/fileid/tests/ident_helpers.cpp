// Identification of memory objects through KV89FI's own export.
#include "ident_helpers.h"
#include <gtest/gtest.h>

FITYPEID identify(KvMemIo& m) {
    FITYPEID id = 0xFFFF;
    // The position starts away from 0, so the check after the call passes only when identification
    // itself has moved the object back to the start.
    m.pos = 12345;
    EXPECT_EQ(_FIIDHANDLE(kvmemio_obj(&m), &id), 0);
    EXPECT_EQ(m.pos, 0u) << "expected the object back at offset 0, got " << m.pos;
    EXPECT_EQ(m.closes, 0) << "identification must not close the object";
    return id;
}

FITYPEID identify(const std::vector<BYTE>& data, const std::string& name) {
    KvMemIo m = kvmemio_kept(data, name);
    return identify(m);
}
