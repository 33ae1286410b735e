// kvxview's copy, save and print options as a user runs them, with outside readers as the
// oracles: unrtf and LibreOffice read the saved RTF back to the source's text, the RTF filter
// reads it back to the same text with its bold and italic runs and its table cells, and the RTF
// copied to the clipboard is the saved file byte for byte; pdfinfo counts the pages printed to
// PDF as many as the PNG pages of the same print, and pdftoppm draws them at their size; a page
// rendered for a host has the printer's paper at the resolution asked. Bad option values and a
// format the document does not render give their exit statuses.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "kvxprogram.h"
#include "w16test.h"

namespace {

struct ToolRun {
    int status;
    std::string out, err;
};

std::string slurp(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Runs a command line in the test's directory, its output kept.
ToolRun run(const std::string& cmd) {
    std::string dir = w16test_root() + "/run";
    std::filesystem::create_directories(dir);
    int rc = system(("cd '" + w16test_root() + "' && " + cmd + " >'" + dir + "/out' 2>'" + dir +
                     "/err'")
                        .c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurp(dir + "/out"), slurp(dir + "/err")};
}

ToolRun kvxview(const std::string& args) {
    return run("W16_ROOT='" + w16test_root() + "/kvxroot' '" + w16test_bin("kvxview") + "' " +
               args);
}

std::string path(const std::string& name) {
    return w16test_root() + "/" + name;
}

std::string write_file(const std::string& name, const std::string& bytes) {
    std::ofstream(path(name), std::ios::binary) << bytes;
    return path(name);
}

// The words of a text, blanks of any kind between them.
std::string words(const std::string& s) {
    std::istringstream in(s);
    std::string w, out;
    while (in >> w) out += (out.empty() ? "" : " ") + w;
    return out;
}

// A document of three paragraphs with bold and italic runs, an accented letter, braces and a
// two-cell table.
const char k_source[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}\n"
    "\\pard\\plain\\f0\\fs24 A caf\\'e9 with {\\b bold words} and {\\i slanted ones}.\\par\n"
    "\\pard\\f1 Braces \\{kept\\} here.\\par\n"
    "\\trowd\\trgaph108\\cellx2000\\cellx4000\\pard\\intbl left cell\\cell right cell\\cell\\row\n"
    "\\pard After the table.\\par\n}";
const char k_words[] = "A café with bold words and slanted ones. Braces {kept} here. left cell "
                       "right cell After the table.";

class KvxCopy : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        source = write_file("source.rtf", k_source);
        ToolRun r = kvxview("--save-rtf '" + path("saved.rtf") + "' --copy '" + path("clip.rtf") +
                            "' --copy-format rtf '" + source + "'");
        ASSERT_EQ(0, r.status) << r.err;
    }
    static std::string source;
};
std::string KvxCopy::source;

// The text of a file through kvxview's plain-text copy, as UTF-8.
std::string text_copy(const std::string& file) {
    ToolRun r = kvxview("--copy '" + path("copy.txt") + "' '" + file + "'");
    EXPECT_EQ(0, r.status) << r.err;
    ToolRun u = run("iconv -f WINDOWS-1252 -t UTF-8 '" + path("copy.txt") + "'");
    return u.out;
}

TEST_F(KvxCopy, ThePlainTextCopyIsTheSourcesText) {
    EXPECT_EQ(k_words, words(text_copy(source)));
}

TEST_F(KvxCopy, OutsideReadersReadTheSavedRtfAsTheSourcesText) {
    // unrtf writes Latin-1, a header of "###" lines and a rule of dashes before the text.
    ToolRun u = run("unrtf --text '" + path("saved.rtf") +
                    "' | iconv -f ISO-8859-1 -t UTF-8 | grep -a -v -e '^###' -e '^-*$'");
    ASSERT_EQ(0, u.status) << u.err;
    EXPECT_EQ(k_words, words(u.out)) << "unrtf";
    std::string out = path("lo");
    std::filesystem::create_directories(out);
    ToolRun lo = run("HOME='" + out + "' soffice --headless --convert-to txt:Text --outdir '" + out +
                     "' '" + path("saved.rtf") + "'");
    ASSERT_EQ(0, lo.status) << lo.err;
    std::string text = slurp(out + "/saved.txt");
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text = text.substr(3);
    EXPECT_EQ(k_words, words(text)) << "LibreOffice";
}

TEST_F(KvxCopy, TheRtfFilterReadsTheSavedRtfBackWithItsRunsAndCells) {
    EXPECT_EQ(k_words, words(text_copy(path("saved.rtf"))));
    ToolRun r = kvxview("--copy '" + path("again.rtf") + "' --copy-format rtf '" +
                        path("saved.rtf") + "'");
    ASSERT_EQ(0, r.status) << r.err;
    std::string again = slurp(path("again.rtf"));
    EXPECT_NE(std::string::npos, again.find("\\b bold words")) << again;
    EXPECT_NE(std::string::npos, again.find("\\i slanted ones")) << again;
    EXPECT_NE(std::string::npos, again.find("left cell\\cell \r\nright cell\\cell \r\n\\row"))
        << again;
    EXPECT_NE(std::string::npos, again.find("\\trowd ")) << again;
}

TEST_F(KvxCopy, TheClipboardRtfIsTheSavedFile) {
    std::string saved = slurp(path("saved.rtf"));
    ASSERT_FALSE(saved.empty());
    EXPECT_TRUE(saved == slurp(path("clip.rtf")));
}

TEST_F(KvxCopy, BadValuesAndFormatsNotRendered) {
    struct Case {
        const char* name;
        std::string args;
        int status;
        const char* err;
    } cases[] = {
        {"unknown_format", "--copy x --copy-format jpeg '" + source + "'", 2, "--copy-format"},
        {"no_file_name", "--save-rtf", 2, "needs a file name"},
        {"picture_of_a_document", "--copy '" + path("x.bmp") + "' --copy-format dib '" + source + "'",
         4, "nothing was rendered as dib"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolRun r = kvxview(c.args);
        EXPECT_EQ(c.status, r.status) << r.err;
        EXPECT_NE(std::string::npos, r.err.find(c.err)) << r.err;
    }
}

// kvxview with the clipboard test engine as its only document engine, rendering a DIB and a
// metafile picture.
std::string clip_program() {
    std::string dir = kvx_program_dir("clipbin", {{true, "TESTCLIP.DLL", "KD89CLIP.DLL"}});
    std::filesystem::create_directories(w16test_root() + "/kvxroot/WINDOWS");
    std::ofstream(w16test_root() + "/kvxroot/WINDOWS/TESTCLIP.INI")
        << "[render]\r\n256=dib\r\n1024=wmf\r\n";
    return dir;
}

TEST(KvxCopyPictures, DibAndMetafileAreReadByNetpbmAndLibwmf) {
    std::string dir = clip_program();
    std::string file = write_file("pic.txt", "a picture stands here\r\n");
    auto copy = [&](const char* format, const char* out) {
        return run("W16_ROOT='" + w16test_root() + "/kvxroot' '" + dir + "/kvxview' --copy '" +
                   path(out) + "' --copy-format " + format + " '" + file + "'");
    };
    ToolRun dib = copy("dib", "pic.bmp");
    ASSERT_EQ(0, dib.status) << dib.err;
    ToolRun ppm = run("bmptopnm '" + path("pic.bmp") + "' | pnmnoraw");
    ASSERT_EQ(0, ppm.status) << ppm.err;
    EXPECT_NE(std::string::npos, ppm.out.find("P3\n2 2\n255\n")) << ppm.out;
    EXPECT_NE(std::string::npos, ppm.out.find("0 0 255 255 255 255")) << "blue, white on top\n"
                                                                       << ppm.out;
    ToolRun wmf = copy("metafile", "pic.wmf");
    ASSERT_EQ(0, wmf.status) << wmf.err;
    ToolRun svg = run("wmf2svg -o '" + path("pic.svg") + "' '" + path("pic.wmf") + "' && cat '" +
                      path("pic.svg") + "'");
    ASSERT_EQ(0, svg.status) << svg.err;
    EXPECT_NE(std::string::npos, svg.out.find("<svg")) << svg.out;
    ToolRun none = copy("palette", "pic.pal");
    EXPECT_EQ(4, none.status) << "the engine refuses palettes\n" << none.err;
}

TEST(KvxPrint, PdfPagesAreThePagesPrinted) {
    std::string doc = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\n";
    for (int i = 1; i <= 150; ++i)
        doc += "\\pard\\f0\\fs24 Paragraph number " + std::to_string(i) + " of the long document.\\par\n";
    doc += "}";
    std::string file = write_file("long.rtf", doc);
    ToolRun r = kvxview("--print '" + path("long.png") + "' '" + file + "'");
    ASSERT_EQ(0, r.status) << r.err;
    int png_pages = 0;
    while (std::filesystem::exists(path("long" + std::to_string(png_pages + 1) + ".png")))
        ++png_pages;
    ToolRun pdf = kvxview("--print '" + path("long.pdf") + "' '" + file + "'");
    ASSERT_EQ(0, pdf.status) << pdf.err;
    ToolRun info = run("pdfinfo '" + path("long.pdf") + "'");
    ASSERT_EQ(0, info.status) << info.err;
    size_t at = info.out.find("Pages:");
    ASSERT_NE(std::string::npos, at) << info.out;
    int pdf_pages = atoi(info.out.c_str() + at + 6);
    EXPECT_NE(std::string::npos, info.out.find("Title:           long.rtf"))
        << "the job name, the file's display name, is the title\n" << info.out;
    EXPECT_GT(pdf_pages, 2) << "150 paragraphs fill more than two letter pages";
    EXPECT_EQ(png_pages, pdf_pages) << "the PDF holds the pages the PNG print wrote";
    ToolRun ppm = run("pdftoppm -r 300 -f 1 -l 1 -png '" + path("long.pdf") + "' '" +
                      path("ppm") + "' && file '" + path("ppm") + "-1.png'");
    ASSERT_EQ(0, ppm.status) << ppm.err;
    EXPECT_NE(std::string::npos, ppm.out.find("2550 x 3300")) << ppm.out;
    ToolRun some = kvxview("--print '" + path("some.pdf") + "' --pages 2-3 '" + file + "'");
    ASSERT_EQ(0, some.status) << some.err;
    ToolRun some_info = run("pdfinfo '" + path("some.pdf") + "' | grep '^Pages:'");
    EXPECT_EQ(2, atoi(some_info.out.c_str() + 6)) << "M - N + 1 pages: " << some_info.out;
    ToolRun same = run("pdftoppm -r 40 -f 2 -l 2 '" + path("long.pdf") + "' > '" + path("a.ppm") +
                       "' && pdftoppm -r 40 -f 1 -l 1 '" + path("some.pdf") + "' > '" +
                       path("b.ppm") + "' && cmp '" + path("a.ppm") + "' '" + path("b.ppm") + "'");
    EXPECT_EQ(0, same.status) << "the first page printed is the document's page 2";
    // The PDF's text is the document's, in order: pdftotext's words are --text's.
    ToolRun printed = run("pdftotext -layout '" + path("long.pdf") + "' -");
    ToolRun text = kvxview("--text '" + file + "'");
    ASSERT_EQ(0, printed.status) << printed.err;
    EXPECT_NE(std::string::npos, printed.out.find("Paragraph number 150 ")) << printed.out;
    EXPECT_EQ(words(printed.out), words(text.out));
    ToolRun bad = kvxview("--print out.txt '" + file + "'");
    EXPECT_EQ(2, bad.status) << bad.err;

    ToolRun page = kvxview("--page 2 --dpi 300 --png '" + path("p2.png") + "' '" + file + "'");
    ASSERT_EQ(0, page.status) << page.err;
    ToolRun size = run("file '" + path("p2.png") + "'");
    EXPECT_NE(std::string::npos, size.out.find("2550 x 3300")) << "the printer's paper at 300 dpi";
    ToolRun beyond = kvxview("--page 99 --png '" + path("p99.png") + "' '" + file + "'");
    EXPECT_EQ(4, beyond.status) << beyond.err;
    EXPECT_NE(std::string::npos, beyond.err.find("the document has ")) << beyond.err;
    EXPECT_FALSE(std::filesystem::exists(path("p99.png")));
}

} // namespace
