// Identification of memory objects through KV89FI's own export.
#include "ident_helpers.h"
#include <gtest/gtest.h>

FITYPEID identify(MEMIO& m) {
    FITYPEID id = 0xFFFF;
    m.pos = 12345;
    EXPECT_EQ(_FIIDHANDLE(m.obj(), &id), 0);
    EXPECT_EQ(m.pos, 0u) << "expected the object back at offset 0, got " << m.pos;
    EXPECT_EQ(m.closes, 0) << "identification must not close the object";
    return id;
}

FITYPEID identify(const std::vector<BYTE>& data, const std::string& name) {
    MEMIO m(data, name);
    return identify(m);
}
