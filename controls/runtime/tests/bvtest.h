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
        warm_up();
        gdi_objects_ = w16_gdi_object_count();
    }
    // USER makes its system-colour brushes, the controls' fonts and the system icons once, at
    // their first use, and keeps them: use them first so that the count sees only what a test
    // makes.
    static void warm_up() {
        static bool done = false;
        if (done) return;
        done = true;
        for (const char* cls : {"STATIC", "LISTBOX", "EDIT", "BUTTON"}) {
            HWND h = CreateWindow(cls, "x", WS_POPUP | WS_VISIBLE | WS_BORDER, 0, 0, 50, 50, 0, 0,
                                  0, nullptr);
            UpdateWindow(h);
            DestroyWindow(h);
        }
        LoadIcon(0, IDI_APPLICATION);
        for (int i = 0; i <= COLOR_BTNHIGHLIGHT; ++i) {
            HDC dc = GetDC(0);
            RECT r{0, 0, 1, 1};
            FillRect(dc, &r, (HBRUSH)(i + 1));
            ReleaseDC(0, dc);
        }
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
