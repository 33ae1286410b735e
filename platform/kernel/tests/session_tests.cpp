// Session settings the kernel answers from: the Windows version that W16_WINVER names.
#include <gtest/gtest.h>
#include <cstdlib>
#include <w16/w16.h>

namespace {

// Sets W16_WINVER to one value after another and expects GetVersion to follow at once, answering
// 3.10 when the setting is absent or names no version.
TEST(WindowsVersion, FollowsTheSetting) {
    struct Case {
        const char* setting;
        // Major version in the low byte, minor in the high byte: 95 is 0x5F, so 3.95 gives 0x5F03.
        DWORD low;
    } cases[] = {{nullptr, 0x0A03}, {"3.10", 0x0A03}, {"3.0", 0x0003},
                 {"3.95", 0x5F03},  {"4.0", 0x0004},  {"junk", 0x0A03}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "unset");
        if (c.setting)
            setenv("W16_WINVER", c.setting, 1);
        else
            unsetenv("W16_WINVER");
        DWORD v = GetVersion();
        EXPECT_EQ(LOWORD(v), c.low) << "expected " << std::hex << c.low << ", got " << LOWORD(v);
        EXPECT_EQ(HIWORD(v), 0x0600) << "DOS 6.00";
    }
    unsetenv("W16_WINVER");
}

} // namespace
