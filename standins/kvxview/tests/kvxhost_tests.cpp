// Tests of the view-window host that kvxview and the damaged-file sweep share, in a library
// directory of its own (C:\HOSTLIB) with the scripted test filter and the document engine: the
// read-ahead bound on the session clock, and the error screen told from the tool record.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <w16/impl/screen.h>
#include <w16/impl/task.h>
#include "kvxhost.h"
#include "w16test.h"

namespace {

namespace fs = std::filesystem;

// The view window library is loaded once for the suite: a view library let go keeps its window
// classes, so a second load in the same session is refused by its LibMain.
class Host : public testing::Test {
  protected:
    static KvxHost host;
    static void SetUpTestSuite() {
        fs::path dir = fs::path(w16test_root()) / "HOSTLIB";
        fs::create_directories(dir);
        for (const char* f : {"KV89VW.DLL", "KV89FA.DLL", "KD89WP.DLL"})
            fs::copy_file(w16test_bin(f), dir / f, fs::copy_options::overwrite_existing);
        fs::copy_file(w16test_test_bin("KS89SCR.DLL"), dir / "KS89SCR.DLL",
                      fs::copy_options::overwrite_existing);
        std::string why;
        ASSERT_TRUE(kvxhost_load(&host, w16_self_instance(), "C:\\HOSTLIB", &why)) << why;
    }
    static void TearDownTestSuite() { kvxhost_unload(&host); }
    void SetUp() override { ASSERT_TRUE(kvxhost_create(&host, 320, 240)); }
    void TearDown() override { kvxhost_destroy(&host); }
    // Writes a script on C: and has the view window view it as a test script.
    LRESULT view_script(const char* name, const std::string& script, bool* open) {
        std::ofstream(fs::path(w16test_root()) / name, std::ios::binary) << script;
        return kvxhost_view(&host, std::string("C:\\") + name, 4900, open);
    }
};

KvxHost Host::host;

// About 70 paragraphs fill a chunk, and the idle timer reads one chunk every 80 ms: 1,400
// paragraphs need about 20 steps, more than a bound of 800 ms allows.
TEST_F(Host, ReadAheadStopsAtTheBoundOfSessionTime) {
    std::string script = "type 0\n";
    for (int i = 0; i < 1400; ++i)
        script += "c paragraph " + std::to_string(i) + " of words that fill the chunks\np\n";
    script += "eof\n";
    bool open = false;
    ASSERT_EQ(view_script("LONG.SCR", script, &open), 0);
    ASSERT_TRUE(open);
    DWORD start = w16_clock_now();
    EXPECT_FALSE(kvxhost_read_ahead(&host, 800)) << "expected the bound to end the reading";
    EXPECT_EQ(w16_clock_now() - start, 800u) << "expected 10 steps of 80 ms";
    EXPECT_EQ(kvxhost_doc(&host).read_done, 0);
    EXPECT_TRUE(kvxhost_read_ahead(&host, 60000));
    EXPECT_EQ(kvxhost_doc(&host).read_done, 1);
    EXPECT_EQ(kvxhost_screen(&host), "") << "a file read to its end shows no screen message";
}

// A refused open leaves the error screen, which the host reads back as localized text; a filter
// code the view window shows no message for is told as the filter's refusal, not as a library
// that could not be had (both answer result 2).
TEST_F(Host, RefusedOpenShowsTheErrorScreen) {
    const struct {
        const char* name;
        const char* script;
        const char* screen;
        const char* failure;
    } cases[] = {
        {"no_data", "refuse 3\n", "Empty: This file contains no data",
         "Empty: This file contains no data"},
        {"bad_format", "refuse 2\n", "Error: View window has encountered a bad file",
         "Error: View window has encountered a bad file"},
        {"code_without_message", "refuse 1\n", "",
         "The format filter refused the file (the view window shows no message)"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool open = true;
        LRESULT r = view_script("NO.SCR", c.script, &open);
        EXPECT_NE(r, 0);
        EXPECT_FALSE(open);
        EXPECT_EQ(kvxhost_screen(&host), c.screen);
        EXPECT_EQ(kvxhost_open_failure(&host, r), c.failure);
    }
}

// Dark pixels of the screen inside a rectangle (the host's windows stand at its top left).
int dark_on_screen(int l, int t, int r, int b) {
    const uint32_t* px = w16_screen_pixels();
    int n = 0;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) {
            uint32_t c = px[(size_t)y * w16_screen_width() + x];
            if (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 100) ++n;
        }
    return n;
}

// The caret blinks on the session clock while a long file is read ahead; a saved picture is the
// view without the keyboard focus, so no caret stands before the indented first line, whether
// the window never had the focus or had it until the picture was taken.
TEST_F(Host, SavedPictureShowsNoCaret) {
    std::string script = "type 0\n";
    for (int i = 0; i < 1400; ++i)
        script += "c           paragraph " + std::to_string(i) + " of words that fill chunks\np\n";
    script += "eof\n";
    for (bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "focused" : "never_focused");
        kvxhost_destroy(&host);
        ASSERT_TRUE(kvxhost_create(&host, 320, 240));
        bool open = false;
        ASSERT_EQ(view_script("CARET.SCR", script, &open), 0);
        ASSERT_TRUE(kvxhost_read_ahead(&host, 60000));
        if (focused) SetFocus(host.view);
        kvxhost_pump();
        std::string png = w16test_root() + "/caret.png";
        ASSERT_EQ(kvxhost_save_png(&host, png), 0);
        EXPECT_GT(dark_on_screen(0, 0, 300, 16), 40) << "the first line is drawn";
        EXPECT_EQ(dark_on_screen(0, 0, 30, 16), 0) << "expected no caret before the text";
    }
}

} // namespace
