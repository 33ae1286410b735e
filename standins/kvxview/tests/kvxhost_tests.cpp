// Tests of the view-window host that kvxview and the damaged-file sweep share, in a library
// directory of its own (C:\HOSTLIB) with the scripted test filter and the document engine: the
// read-ahead bound on the session clock, and the error screen told from the tool record.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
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

// A refused open leaves the error screen, which the host reads back as localized text.
TEST_F(Host, RefusedOpenShowsTheErrorScreen) {
    bool open = true;
    LRESULT r = view_script("NO.SCR", "refuse 3\n", &open);
    EXPECT_NE(r, 0);
    EXPECT_FALSE(open);
    EXPECT_EQ(kvxhost_screen(&host), "Empty: This file contains no data");
    EXPECT_EQ(kvxhost_result_text(r), "This file contains no data");
}

} // namespace
