// KS89RTF through the chunker and the document engine: the restart check over every fixture
// (each chunk rebuilt alone from its saved state gives the same bytes), the engine's lines of
// RTF documents (their text, start, width and height), a row of more cells than a row keeps,
// damaged or huge input that still gives a document, a file LibreOffice writes, and one golden
// picture per feature.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include "rtfcalls.h"
#include "rtf_fixtures.h"
#include "kvgolden.h"
#include "w16test.h"
#include "wpdoc.h"

namespace {

const std::string& k_head = rtf_head();

TEST(RtfChunks, RestartCheckOverEveryFixture) {
    for (const RtfDoc& f : rtf_long_documents()) {
        SCOPED_TRACE(f.name);
        ChRestartReport r =
            ch_restart_check([&] { return chdoc_open(rtf_filter(), rtf_bytes(f.rtf), RTF_ID); });
        ASSERT_TRUE(r.ok) << r.failure;
        ASSERT_FALSE(r.built.empty());
        EXPECT_GE(r.built[0].size(), 2u) << "the fixture fills several chunks";
    }
    std::vector<KvFixture> all = ks89rtf_fixtures();
    for (const KvFixture& f : ks89rtf_crashers()) all.push_back(f);
    for (const KvFixture& f : all) {
        SCOPED_TRACE(f.name);
        ChRestartReport r =
            ch_restart_check([&] { return chdoc_open(rtf_filter(), f.bytes, f.id); });
        EXPECT_TRUE(r.ok) << r.failure;
    }
}

// The restart check over one document: every chunk rebuilt alone gives the same bytes.
void expect_restarts(const std::string& rtf) {
    ChRestartReport r =
        ch_restart_check([&] { return chdoc_open(rtf_filter(), rtf_bytes(rtf), RTF_ID); });
    EXPECT_TRUE(r.ok) << r.failure;
}

// The engine from KD89WP.DLL, showing a document the chunker holds.
struct Shown {
    ChDoc d;
    HINSTANCE lib = 0;
    Display* disp = nullptr;
    Shown(const std::string& rtf, int w = 500, int h = 400, bool restarts = true) {
        if (restarts) expect_restarts(rtf);
        d = rtf_doc(rtf);
        lib = LoadLibrary(chdoc_bin_path("KD89WP.DLL").c_str());
        disp = new Display(nullptr, w, h);
        if (lib >= 32) disp->proc = (DEPROCFN)GetProcAddress(lib, MAKEINTRESOURCE(DEPROC_ORDINAL));
        disp->b->hdr.filter = d.hFile;
        disp->open();
    }
    ~Shown() {
        delete disp;
        if (lib >= 32) FreeLibrary(lib);
        chdoc_close(d);
    }
};

TEST(RtfLayout, LinesOfASmallDocument) {
    Shown s(k_head + "\\f1\\fs24 {\\b Title}\\par\\pard\\tx2880 left\\tab right\\par "
                     "\\li720 indented text that is long enough to wrap onto a second line of the "
                     "window\\par\\pard\\qc centred\\par}");
    ASSERT_TRUE(s.d.chunker);
    // Arial 12 pt is 16 pixels high with 18-pixel lines; the text area runs from 10 to 490.
    // The tab stop at two inches sits 192 pixels right of the edge, the indent of half an inch
    // is 48 pixels on every line of its paragraph, a centred line lies midway.
    std::string got = s.disp->dump(0);
    EXPECT_EQ(got, "268 x10 w32 h18 |Title|\n"
                   "294 x10 w222 h18 |left\tright|\n"
                   "324 x58 w423 h18 |indented text that is long enough to wrap onto a second "
                   "line of |\n"
                   "388 x58 w77 h18 |the window|\n"
                   "423 x224 w52 h18 |centred|\n"
                   "433 x250 w0 h18 ||\n")
        << got;
    std::vector<DEWPRUN> runs = s.disp->runs(0, 1);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].x, 192) << "the text after the tab starts at the stop";
}

TEST(RtfLayout, TableRowsAreLinesOfCells) {
    Shown s(k_head + "\\f1\\fs20 " + rtf_table(2, 3) + "after\\par}");
    ASSERT_TRUE(s.d.chunker);
    std::vector<DEWPLINE> ls = s.disp->lines(0);
    ASSERT_GE(ls.size(), 3u) << s.disp->dump(0);
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        EXPECT_TRUE(ls[r].flags & WPL_ROW) << "line " << r << " is a table row";
        std::vector<DEWPRUN> cells = s.disp->runs(0, (WORD)r);
        // The row's break after the last cell's own break makes a run of that token alone.
        ASSERT_GE(cells.size(), 3u);
        for (size_t c = 3; c < cells.size(); ++c) EXPECT_LE(cells[c].end - cells[c].start, 3);
        for (int c = 1; c < 3; ++c)
            EXPECT_EQ(cells[c].x - cells[c - 1].x, 120) << "cells are 1800 twips apart";
    }
    EXPECT_EQ(s.disp->line_text(0, (WORD)(ls.size() - 2)), "after");
}

// A row whose last cell lacks its own cell control word: the row end closes that cell, and the
// cell's text is still drawn.
TEST(RtfLayout, ALastCellClosedOnlyByTheRowEndIsShown) {
    Shown s(k_head +
            "\\f1\\trowd\\cellx1440\\cellx2880\\pard\\intbl a\\cell WWW\\row\\pard after\\par}");
    ASSERT_TRUE(s.d.chunker);
    std::vector<DEWPLINE> ls = s.disp->lines(0);
    ASSERT_GE(ls.size(), 2u) << s.disp->dump(0);
    ASSERT_TRUE(ls[0].flags & WPL_ROW);
    EXPECT_EQ(s.disp->runs(0, 0).size(), 3u) << "two cells and the row end";
    s.disp->paint();
    EXPECT_GT(s.disp->dark(10 + 96, 0, 10 + 192, ls[0].height - 1), 10)
        << "the second cell's text is drawn";
}

// The text of every line of every chunk, lines ended by "|".
std::string all_text(Shown& s) {
    std::string shown;
    for (WORD c = 0; c < s.disp->b->st.chunk_count; ++c)
        for (WORD i = 0; i < s.disp->lines(c).size(); ++i) shown += s.disp->line_text(c, i) + "|";
    return shown;
}

// The mended fault seen from the screen: a row defined with 60 cells, of which the row keeps
// 50, still shows with the text after it.
TEST(RtfLayout, ARowOfMoreCellsThanARowKeepsStillShows) {
    std::string defs, cells;
    for (int i = 1; i <= 60; ++i) {
        defs += "\\clbrdrb\\brdrs\\cellx" + std::to_string(i * 200);
        cells += "c" + std::to_string(i) + "\\cell ";
    }
    Shown s(k_head + "\\trowd" + defs + "\\pard\\intbl " + cells + "\\row\\pard after\\par}", 800);
    ASSERT_TRUE(s.d.chunker);
    std::string shown = all_text(s);
    EXPECT_NE(shown.find("after|"), std::string::npos) << shown;
    s.disp->paint();
    EXPECT_GT(s.disp->dark(0, 0, 800, 60), 100) << "the row is drawn";
}

// Damaged and huge input through the chunker and the engine: a document (perhaps empty), never
// a crash or a hang.
TEST(RtfLayout, DamagedInputGivesADocument) {
    std::string nest = "{\\rtf1\\ansi ";
    for (int i = 0; i < 100000; ++i) nest += "{\\b ";
    std::vector<RtfDoc> cases = rtf_damaged_documents();
    cases.push_back({"deep_nesting", nest + "x"});
    for (const RtfDoc& f : cases) {
        SCOPED_TRACE(f.name);
        Shown s(f.rtf);
        ASSERT_TRUE(s.d.chunker) << "the document opens: error " << s.d.err;
        s.disp->paint();
    }
}

TEST(RtfLayout, AHugeSingleParagraphIsShown) {
    std::string big = "{\\rtf1\\ansi ";
    big.reserve(10u << 20);
    while (big.size() < (10u << 20)) big += "{\\b bold} plain words and more words ";
    big += "\\par}";
    // The restart check of a long paragraph runs over the long_paragraph fixture; here each
    // rebuilt chunk would read the paragraph from its start.
    Shown s(big, 500, 400, false);
    ASSERT_TRUE(s.d.chunker) << "error " << s.d.err;
    EXPECT_GT(s.disp->b->st.chunk_count, 1000);
    EXPECT_EQ(s.disp->line_text(0, 0).substr(0, 16), "bold plain words");
}

// Runs a command; true when it ran and succeeded.
bool run(const std::string& cmd) {
    int rc = system(cmd.c_str());
    return rc != -1 && WIFEXITED(rc) && WEXITSTATUS(rc) == 0;
}

// An RTF file LibreOffice writes from an HTML document of the test's own: the converted bytes,
// or nothing when LibreOffice is not installed.
std::string libreoffice_rtf(const std::string& html) {
    if (!run("command -v soffice >/dev/null 2>&1")) return "";
    std::string dir = w16test_root() + "/lo";
    std::filesystem::create_directories(dir);
    {
        std::ofstream f(dir + "/doc.html", std::ios::binary);
        f << html;
    }
    std::string cmd = "cd '" + dir + "' && soffice --headless -env:UserInstallation=file://" + dir +
                      "/profile --infilter='HTML (StarWriter)' --convert-to rtf --outdir '" + dir +
                      "/out' doc.html >/dev/null 2>&1";
    if (!run(cmd)) return "";
    std::ifstream f(dir + "/out/doc.rtf", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(RtfLibreOffice, AConvertedDocumentShowsItsHeadingTextAndTable) {
    std::string rtf = libreoffice_rtf(
        "<html><body><h1>Quarterly report</h1><p>Some <b>bold</b> and <i>italic</i> text.</p>"
        "<table border=\"1\"><tr><td>Region</td><td>Sales</td></tr><tr><td>North</td>"
        "<td>120</td></tr></table><p>After the table.</p></body></html>");
    if (rtf.empty()) GTEST_SKIP() << "soffice is not installed";
    Shown s(rtf, 600);
    ASSERT_TRUE(s.d.chunker);
    std::string text = "|" + all_text(s);
    for (const char* want :
         {"|Quarterly report|", "|Some bold and italic text.|", "|After the table.|"})
        EXPECT_NE(text.find(want), std::string::npos) << "expected " << want << " in " << text;
    std::vector<DEWPLINE> ls = s.disp->lines(0);
    int rows = 0;
    for (WORD i = 0; i < ls.size(); ++i)
        if (ls[i].flags & WPL_ROW) {
            std::vector<DEWPRUN> cells = s.disp->runs(0, i);
            EXPECT_GE(cells.size(), 2u);
            ++rows;
        }
    EXPECT_EQ(rows, 2) << s.disp->dump(0);
    EXPECT_GT(ls[0].height, ls.back().height) << "the heading is larger than the body text";
}

// One picture per feature, drawn by the engine from an RTF text and compared with its reviewed
// golden PNG.
TEST(RtfGolden, EachFeatureLooksAsReviewed) {
    for (const RtfDoc& f : rtf_feature_documents()) {
        SCOPED_TRACE(f.name);
        Shown s(f.rtf, 360, 100);
        ASSERT_TRUE(s.d.chunker);
        s.disp->paint();
        std::string name = std::string("rtf_") + f.name + ".png";
        s.disp->save_png(name.c_str());
        std::string diff = kvgolden_compare(w16test_root() + "/" + name,
                                            "viewer/filters/document/rtf/tests/golden/" + name);
        EXPECT_EQ(diff, "");
    }
}

} // namespace
