// BVHOST.EXE run as a new user would run it, "w16 BVHOST.EXE form.png" from a shell: the form's
// picture is written, and it is the reviewed one.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "kvgolden.h"
#include "w16test.h"

namespace {

TEST(BvHost, TheLauncherRunsTheFormAndSavesItsPicture) {
    std::string out = w16test_root() + "/form.png", drive = w16test_root() + "/child";
    std::string cmd = "W16_ROOT='" + drive + "' '" + w16test_bin("w16") + "' BVHOST.EXE '" + out +
                      "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    KvPicture pic;
    ASSERT_TRUE(kvgolden_read(out, &pic));
    EXPECT_EQ(pic.w, 500);
    EXPECT_EQ(pic.h, 340);
    EXPECT_EQ(kvgolden_compare(out, "standins/formshost/tests/golden/form.png"), "");
}

} // namespace
