// What the run time's tests share: a fixture that plays the forms host for each test (the
// stand-in's table installed in the host task's word) and checks at the end that every host
// string and every GDI object made during the test was given back.
#pragma once

#include <gtest/gtest.h>
#include <w16/impl/gdi_impl.h>
#include <w16/impl/testapi.h>
#include <borun500.h>
#include "formshost.h"

class HostTest : public testing::Test {
  protected:
    void SetUp() override {
        fh_install();
        gdi_objects_ = w16_gdi_object_count();
    }
    void TearDown() override {
        EXPECT_EQ(fh_live_strings(), 0) << "host strings left alive";
        EXPECT_EQ(w16_gdi_object_count(), gdi_objects_) << "GDI objects left alive";
        fh_uninstall();
    }
    int gdi_objects_ = 0;
};

// Sets one w16 setting for the length of a scope.
struct ScopedSetting {
    const char* name;
    ScopedSetting(const char* n, const char* v) : name(n) { setenv(n, v, 1); }
    ~ScopedSetting() { unsetenv(name); }
};
