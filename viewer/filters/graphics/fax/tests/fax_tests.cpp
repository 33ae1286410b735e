// KS89FAX: every fixture shows its first page pixel for pixel and rebuilds chunk for chunk; raw
// fax files that netpbm's pbmtog3 writes (1728, 2048 and 2432 wide, rows aligned, two pages)
// against g3topbm's decoding; the height of a page of empty rows held to 65,535; damaged files
// ending in a picture or the error screen.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include "chbitmap.h"
#include "chdoc.h"
#include "fax_fixtures.h"
#include "kvccitt.h"
#include "kvharness.h"
#include "w16test.h"

namespace {

std::string filter() {
    return chdoc_bin_path("KS89FAX.DLL");
}

std::string host(const std::string& name) {
    return w16test_root() + "/" + name;
}

class FaxFile : public testing::TestWithParam<FaxCase> {};

TEST_P(FaxFile, ShowsItsFirstPageAndRebuildsEveryChunk) {
    const FaxCase& c = GetParam();
    // The check answers with text, empty when the picture and the rebuilt chunks agree, so
    // comparing it with "" prints the reason for a failure.
    EXPECT_EQ(
        chbitmap_fixture_check(filter(), c.file, 1505, {c.image}, SOBMF_BILEVEL | SOBMF_ZEROWHITE),
        "");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FaxFile, testing::ValuesIn(fax_cases()),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(FaxDamaged, EndInAPictureOrTheErrorScreen) {
    KvFixtureEnds e = kvharness_fixture_ends(filter(), ks89fax_fixtures());
    EXPECT_EQ(e.faults, "");
    // Both endings have to occur: a filter that turned every fixture into the error screen would
    // report no fault yet fail here.
    EXPECT_GT(e.pictures, 0);
    EXPECT_GT(e.errors, 0);
    // No end-of-line code anywhere: no width decodes, the section fails.
    for (const KvFixture& f : ks89fax_fixtures()) {
        if (f.name != "standard_1728_fax_no_eol") continue;
        ChDoc d = chdoc_open(filter(), f.bytes, f.id);
        EXPECT_FALSE(d.chunker);
        chdoc_close(d);
    }
}

// 100,000 empty rows: the page is held to 65,535 rows, shown to its end.
TEST(FaxDamaged, HundredThousandRowsAreHeldTo65535) {
    // A row takes 1728 / 8 = 216 bytes, so the 100,000 rows make 21,600,000 zero bytes.
    std::vector<BYTE> rows((size_t)216 * 100000, 0);
    std::vector<BYTE> file = kvccitt_encode(rows, 1728, 100000, {KVCCITT_G3, false, true, true});
    ChDoc d = chdoc_open(filter(), file, 1505);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    ChBitmap b = chdoc_bitmap(d, 0);
    EXPECT_EQ(b.w, 1728);
    EXPECT_EQ(b.h, 65535);
    chdoc_close(d);
}

struct ToolCase {
    const char* name;
    int w, h;
    // Pasted unquoted into the shell command, so an empty string adds no argument.
    const char* options; // pbmtog3's
    bool two_pages;
};

// pbmtog3 makes its output 1728 wide unless told otherwise, so the wider pages need -nofixedwidth.
// The names end up in test names and file names, which is why they keep to letters, digits and
// underscores.
const ToolCase k_tools[] = {
    {"standard", 1728, 90, "", false},
    {"align8", 1728, 60, "-align8", false},
    {"wide_2048", 2048, 40, "-nofixedwidth", false},
    {"wide_2432", 2432, 40, "-nofixedwidth", false},
    {"two_pages", 1728, 50, "", true},
    {"long_page", 1728, 700, "", false},
};

class FaxTools : public testing::TestWithParam<ToolCase> {};

TEST_P(FaxTools, ShowsWhatG3topbmDecodes) {
    const ToolCase& c = GetParam();
    std::string pbm = host(std::string(c.name) + ".pbm"), g3 = host(std::string(c.name) + ".g3"),
                out = host(std::string(c.name) + "_out.pbm");
    char cmd[768];
    // The doubled percent sign leaves a single one for the shell, so the threshold reads 40%. The
    // && stops the chain at the first failing tool, and the nonzero status then ends the test.
    snprintf(cmd, sizeof cmd,
             "convert-im6.q16 -size %dx%d gradient:white-black -swirl 500 -threshold 40%% "
             "-type Bilevel '%s' && pbmtog3 -reversebits %s '%s' > '%s'",
             c.w, c.h, pbm.c_str(), c.options, pbm.c_str(), g3.c_str());
    ASSERT_EQ(chbitmap_run(cmd), 0) << cmd;
    // g3topbm runs before a second page is appended, so the expected picture holds the first page
    // alone.
    ASSERT_EQ(chbitmap_run("g3topbm -reversebits '" + g3 + "' > '" + out + "'"), 0);
    if (c.two_pages) {
        std::string other = host(std::string(c.name) + "_2.pbm");
        // The >> adds the second page to the same file. The height check below then wants 50 rows,
        // not 50 + 20 = 70, which shows that the pages are kept apart.
        snprintf(cmd, sizeof cmd,
                 "convert-im6.q16 -size 1728x20 xc:black '%s' && pbmtog3 -reversebits '%s' >> '%s'",
                 other.c_str(), other.c_str(), g3.c_str());
        ASSERT_EQ(chbitmap_run(cmd), 0) << cmd;
    }
    ChDoc d = chdoc_open(filter(), chbitmap_read_file(g3), 1505);
    // ASSERT leaves the test here, so chdoc_read_all is not reached for a document that has no
    // chunker.
    ASSERT_TRUE(d.chunker) << "open error " << d.err;
    chdoc_read_all(d);
    EXPECT_EQ(chbitmap_differs_rgb(d, 0, chbitmap_tool_rgb(out)), "");
    EXPECT_EQ(chdoc_bitmap(d, 0).h, c.h);
    chdoc_close(d);
    ChRestartReport r =
        ch_restart_check([&] { return chdoc_open(filter(), chbitmap_read_file(g3), 1505); });
    EXPECT_TRUE(r.ok) << r.failure;
}

INSTANTIATE_TEST_SUITE_P(Tools, FaxTools, testing::ValuesIn(k_tools),
                         [](const auto& i) { return std::string(i.param.name); });

// kvxview's sample page shows what g3topbm decodes of it.
TEST(FaxSample, ShowsWhatG3topbmDecodes) {
    // Without W16_SOURCE in the environment the sample is looked for under the current directory.
    std::string src = getenv("W16_SOURCE") ? getenv("W16_SOURCE") : ".";
    std::string g3 = src + "/standins/kvxview/sample/LUMIVEX.G3", out = host("sample.pbm");
    ASSERT_EQ(chbitmap_run("g3topbm -reversebits '" + g3 + "' > '" + out + "'"), 0);
    ChDoc d = chdoc_open(filter(), chbitmap_read_file(g3), 1505);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    EXPECT_EQ(chbitmap_differs_rgb(d, 0, chbitmap_tool_rgb(out)), "");
    chdoc_close(d);
}

} // namespace
