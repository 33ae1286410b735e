// LOINIT and LODEINIT: CTL3DV2 is taken on the first use when it is installed and complete, and
// let go with the last use; without it the library starts all the same.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <kvlocal.h>
#include <w16/impl/kernel_impl.h>
#include "w16test.h"

namespace {

// Where LoadLibrary finds CTL3DV2.DLL: the Windows system directory of the test session.
std::string installed_path() {
    // The host file behind the DOS path is needed because the tests copy and remove the library
    // with std::filesystem, which knows no DOS paths.
    std::string host;
    w16_dos_to_host("C:\\WINDOWS\\SYSTEM\\CTL3DV2.DLL", &host);
    return host;
}

void install(const char* standin) {
    std::filesystem::copy_file(w16test_test_bin(standin), installed_path(),
                               std::filesystem::copy_options::overwrite_existing);
}

// A variable that is not set counts as 0. The environment belongs to the process, so the counts
// can still be read after the library has been freed.
int env_count(const char* name) {
    const char* v = getenv(name);
    return v ? atoi(v) : 0;
}

class LoInit : public testing::Test {
  protected:
    void SetUp() override {
        // The environment outlasts a test, so counts left by an earlier one would spoil the exact
        // numbers expected here.
        unsetenv("CTL3D_REGISTERED");
        unsetenv("CTL3D_UNREGISTERED");
    }
    void TearDown() override {
        std::error_code ec;
        // With an error code the call does not throw, and a test that installed nothing has no
        // file to remove.
        std::filesystem::remove(installed_path(), ec);
    }
};

TEST_F(LoInit, TwoInitsOneDeinitKeepCtl3dLoaded) {
    install("CTL3DV2.DLL");
    EXPECT_EQ(LOINIT(nullptr), 0);
    EXPECT_EQ(LOINIT(nullptr), 0);
    EXPECT_NE(GetModuleHandle("CTL3DV2"), 0) << "expected CTL3DV2 loaded";
    EXPECT_EQ(env_count("CTL3D_REGISTERED"), 1) << "expected one registration";
    EXPECT_EQ(LODEINIT(), 0);
    EXPECT_NE(GetModuleHandle("CTL3DV2"), 0) << "expected CTL3DV2 still loaded";
    EXPECT_EQ(env_count("CTL3D_UNREGISTERED"), 0);
    EXPECT_EQ(LODEINIT(), 0);
    EXPECT_EQ(GetModuleHandle("CTL3DV2"), 0) << "expected CTL3DV2 freed";
    EXPECT_EQ(env_count("CTL3D_UNREGISTERED"), 1) << "expected one unregistration";
}

TEST_F(LoInit, AbsentCtl3dKeepsThePlainLook) {
    EXPECT_EQ(LOINIT(nullptr), 0);
    EXPECT_EQ(GetModuleHandle("CTL3DV2"), 0);
    EXPECT_EQ(LODEINIT(), 0);
    EXPECT_EQ(env_count("CTL3D_REGISTERED"), 0);
}

TEST_F(LoInit, IncompleteCtl3dIsFreedAndNotRegistered) {
    install("CTL3DV2P.DLL");
    EXPECT_EQ(LOINIT(nullptr), 0);
    EXPECT_EQ(GetModuleHandle("CTL3DV2"), 0) << "expected the incomplete library freed";
    EXPECT_EQ(env_count("CTL3D_REGISTERED"), 0);
    EXPECT_EQ(LODEINIT(), 0);
}

TEST_F(LoInit, ExtraDeinitDoesNotUnderflow) {
    // Were the use count to drop to -1 here, the LOINIT below would only bring it back to 0 and
    // not count as a first use.
    EXPECT_EQ(LODEINIT(), 0);
    install("CTL3DV2.DLL");
    EXPECT_EQ(LOINIT(nullptr), 0);
    EXPECT_NE(GetModuleHandle("CTL3DV2"), 0) << "expected a first use after the extra deinit";
    EXPECT_EQ(LODEINIT(), 0);
    EXPECT_EQ(GetModuleHandle("CTL3DV2"), 0);
}

} // namespace
