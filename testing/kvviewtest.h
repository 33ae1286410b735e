// Test helper: a view window of the viewer (its library loaded once for a suite from a library
// directory of the test's own) driven as a user drives it: documents of the scripted filter, the
// notes its parent receives, keys, the mouse, the display's pixels, positions, selection and find.
#pragma once

#include <gtest/gtest.h>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>
#include <functional>
#include "kvxhost.h"

// A note the view window sent its parent.
struct ViewNote {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};

// The fixture of a test executable's view-window tests; an executable has one such suite, since a
// view window library let go keeps its classes and cannot be loaded again in the same session.
class ViewTest : public testing::Test {
  public:
    // Copies modules of build/bin and build/test-bin into C:\DIR and loads KV89VW from there.
    static void load(const char* dir, std::initializer_list<const char*> bin,
                     std::initializer_list<const char*> test_bin);
    static void unload();

  protected:
    static KvxHost host;
    std::vector<ViewNote> notes;
    // A test's own answer to a note, after it is recorded (0 without one).
    std::function<LRESULT(UINT, WPARAM, LPARAM)> answer;
    int width = 320, height = 240;

    void SetUp() override;
    void TearDown() override;
    // Views a script as a test document (or bytes as any type), reads it to its end and gives the
    // display the focus; options set first with set_option stay with the window.
    void view(const std::string& script, WORD type = 4900);
    LRESULT set_option(WORD id, DWORD value);
    HWND display();
    void pump();
    void key(UINT vk, bool shift = false);
    void mouse(UINT msg, int x, int y);
    // Two clicks at a point, after a pause that keeps them apart from any click before.
    void double_click(int x, int y);
    // The display's pixels as it shows them, and as a full repaint draws them.
    std::vector<uint32_t> pixels();
    std::vector<uint32_t> repainted();
    LRESULT query(DWORD kind, DWORD pos = 0, DWORD* out = nullptr);
    DWORD at(DWORD kind);
    LRESULT select(DWORD start, DWORD end);
    LRESULT find(const std::string& text, WORD from_top = 1, WORD direction = 1, WORD mode = 1);
    // The last note of a kind, -1 when there was none.
    LPARAM last(UINT msg);
};

// A VWM_PRINTEX request on w16's page printer writing to a DOS port (.PDF, or .PNG pages), with
// no dialogs and no page header.
VWPRINTREC view_print_request(const char* port);

// Pixels that differ between two pictures of the same size (a size difference counts too).
int view_differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b);
