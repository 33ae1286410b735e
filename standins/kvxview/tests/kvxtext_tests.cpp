// kvxview's text options as a user runs them: the text of RTF documents held against unrtf and
// LibreOffice, UTF-16 text with characters the ANSI set lacks, find (every hit where a plain
// search of the text finds it), select, keys that scroll a document, and the statuses of views
// that have no text or cannot be searched.
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include "kvgolden.h"
#include "kvxrun.h"
#include "w16test.h"

namespace {

// A text with every run of white space one blank, and none at its ends.
std::string squeeze(const std::string& s) {
    std::string out;
    bool blank = false;
    for (unsigned char c : s) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += (char)c;
    }
    return out;
}

// The characters of a UTF-8 text.
std::u32string code_points(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = (unsigned char)s[i];
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t v = n == 1 ? c : c & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + k < s.size(); ++k) v = v << 6 | (s[i + k] & 0x3F);
        out += v;
        i += n;
    }
    return out;
}

// unrtf's text of an RTF file: its "###" lines and the dashes that close them left out, its
// Latin-1 made UTF-8.
std::string unrtf_text(const std::string& rtf) {
    int status = -1;
    std::string out =
        shell_output("unrtf --text '" + rtf + "' | iconv -f latin1 -t utf-8", &status);
    EXPECT_EQ(status, 0) << "unrtf must be installed";
    std::string kept;
    size_t at = 0;
    while (at < out.size()) {
        size_t end = out.find('\n', at);
        std::string line = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.rfind("###", 0) != 0 && line != "-----------------") kept += line + "\n";
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return kept;
}

// LibreOffice's text of RTF files (in one run, with a profile of the test's own): one text for
// each, its byte-order mark left out.
std::vector<std::string> libreoffice_text(const std::vector<std::string>& rtfs) {
    std::string dir = w16test_root() + "/lotext";
    std::filesystem::remove_all(dir);
    std::string cmd = "soffice --headless -env:UserInstallation=file://" + dir +
                      "/profile --convert-to 'txt:Text (encoded):UTF8' --outdir '" + dir + "'";
    for (const std::string& r : rtfs) cmd += " '" + r + "'";
    int status = -1;
    shell_output(cmd + " >/dev/null 2>&1", &status);
    EXPECT_EQ(status, 0) << "soffice must be installed";
    std::vector<std::string> texts;
    for (const std::string& r : rtfs) {
        std::string stem = std::filesystem::path(r).stem().string();
        std::string t = shell_output("cat '" + dir + "/" + stem + ".txt'");
        if (t.rfind("\xEF\xBB\xBF", 0) == 0) t = t.substr(3);
        texts.push_back(t);
    }
    return texts;
}

// LibreOffice's RTF of an HTML page.
std::string libreoffice_rtf(const std::string& html) {
    std::string dir = w16test_root() + "/lortf";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    write_file("lortf/page.html", html);
    int status = -1;
    shell_output("cd '" + dir + "' && soffice --headless -env:UserInstallation=file://" + dir +
                     "/profile --infilter='HTML (StarWriter)' --convert-to rtf --outdir '" + dir +
                     "/out' page.html >/dev/null 2>&1",
                 &status);
    EXPECT_EQ(status, 0) << "soffice must be installed";
    return dir + "/out/page.rtf";
}

// The text of RTF documents is what unrtf and LibreOffice read from them, white space aside: the
// project's own, and one LibreOffice writes from a page with headings, accents, a line break and
// a table.
TEST(KvxviewText, RtfTextAgreesWithUnrtfAndLibreOffice) {
    std::vector<std::string> files = {
        write_file("own1.rtf",
                   "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0\\fs24 "
                   "{\\b Heading one}\\par Caf\\'e9 au lait and na\\'efve words,\\tab a tab "
                   "and\\line a line break.\\par\\trowd\\cellx2000\\cellx4000\\intbl North\\cell "
                   "South\\cell\\row\\trowd\\cellx2000\\cellx4000\\intbl 120\\cell 75\\cell\\row"
                   "\\pard After the table.\\par}"),
        write_file("own2.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\qc Centred"
                               "\\par\\pard\\li720 Indented {\\i italic} and {\\ul underlined} "
                               "text\\par\\page Second page\\par}"),
        libreoffice_rtf("<html><body><h1>Quarterly report</h1><p>Some <b>bold</b> and "
                        "<i>italic</i> text, caf&eacute; and na&iuml;ve.</p><p>A line<br>"
                        "break.</p><table border=\"1\"><tr><td>Region</td><td>Sales</td></tr>"
                        "<tr><td>North</td><td>120</td></tr></table><h2>After</h2><p>The "
                        "end.</p></body></html>"),
    };
    std::vector<std::string> lo = libreoffice_text(files);
    ASSERT_EQ(lo.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        ToolRun r = kvxview("--text '" + files[i] + "'");
        ASSERT_EQ(r.status, 0) << r.err;
        std::string ours = squeeze(r.out);
        EXPECT_FALSE(ours.empty());
        EXPECT_EQ(ours, squeeze(unrtf_text(files[i]))) << "unrtf";
        EXPECT_EQ(ours, squeeze(lo[i])) << "LibreOffice";
    }
}

// UTF-16 text with characters the ANSI set lacks: "?" in the text, boxes on the screen.
TEST(KvxviewText, Utf16CharactersWithoutAnAnsiFormAreBoxesAndQuestionMarks) {
    std::u16string t = u"\u65E5\u672C and caf\u00E9\r\n";
    std::string bytes = "\xFF\xFE";
    for (char16_t c : t) bytes += std::string{(char)(c & 0xFF), (char)(c >> 8)};
    std::string file = write_file("cjk.txt", bytes);
    ToolRun r = kvxview("--text '" + file + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 13), "?? and caf\xC3\xA9\n");
    std::string png = w16test_root() + "/cjk.png";
    r = kvxview("--size 240x40 --png '" + png + "' '" + file + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(kvgolden_compare(png, "standins/kvxview/tests/golden/cjk_boxes.png"), "");
}

// --find-all reports every hit a plain search of --text's output finds, at its character index,
// with its line; --backward finds the last; a missing text is status 4.
TEST(KvxviewText, FindAllAgreesWithAPlainSearchOfTheText) {
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "Line " + std::to_string(i) + (i % 37 == 5 ? " holds the needle, na\xEFve" : "") +
                " and more words\r\n";
    std::string file = write_file("hay.txt", text);
    ToolRun whole = kvxview("--type 4005 --text '" + file + "'");
    ASSERT_EQ(whole.status, 0) << whole.err;
    std::u32string all = code_points(whole.out);
    std::u32string needle = code_points("needle, na\xC3\xAFve");
    std::string expected;
    for (size_t at = all.find(needle); at != std::u32string::npos;
         at = all.find(needle, at + needle.size()))
        expected += std::to_string(at) + "\n";
    ASSERT_FALSE(expected.empty());
    ToolRun r =
        kvxview("--type 4005 --find-all --match-case --find 'needle, na\xC3\xAFve' '" + file + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string got;
    for (size_t at = 0; at < r.out.size();) {
        size_t tab = r.out.find('\t', at), end = r.out.find('\n', at);
        got += r.out.substr(at, tab - at) + "\n";
        EXPECT_NE(r.out.substr(tab, end - tab).find("holds the needle"), std::string::npos);
        at = end + 1;
    }
    EXPECT_EQ(got, expected);
    r = kvxview("--type 4005 --backward --find NEEDLE '" + file + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    size_t last = expected.rfind('\n', expected.size() - 2);
    EXPECT_EQ(r.out.substr(0, r.out.find('\t')),
              expected.substr(last + 1, expected.size() - last - 2))
        << "backward and in any case: the last hit";
    EXPECT_EQ(kvxview("--type 4005 --find haystack '" + file + "'").status, 4);
}

// What the views without text or search answer, and the selection options.
TEST(KvxviewText, StatusesOfTextFindAndSelect) {
    std::string file =
        write_file("short.txt", "A short text of some words\r\nand a second line\r\n");
    struct Case {
        const char* name;
        std::string args;
        int status;
        const char* err;
    } cases[] = {
        {"text_of_a_hex_dump", "--type 4001 --text", 4, ""},
        {"find_in_a_hex_dump", "--type 4001 --find short", 5, "answered -1"},
        {"select_all", "--select all", 0, ""},
        {"select_a_range", "--select 2-7", 0, ""},
        {"select_to_the_end", "--select 0-45", 0, ""},
        {"select_past_the_text", "--select 10-5000", 5, "outside the text"},
        {"select_backwards", "--select 7-2", 2, "--select needs"},
        {"select_nonsense", "--select some", 2, "--select needs"},
        {"find_too_long", "--find " + std::string(81, 'x'), 2, "--find needs"},
        {"find_all_alone", "--find-all", 2, "need --find"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ToolRun r = kvxview(k.args + " '" + file + "'");
        EXPECT_EQ(r.status, k.status) << r.err;
        EXPECT_NE(r.err.find(k.err), std::string::npos) << r.err;
    }
    Image plain, selected;
    ASSERT_EQ(picture("--size 300x60 '" + file + "'", "plain", &plain).status, 0);
    ASSERT_EQ(picture("--size 300x60 --select 2-7 '" + file + "'", "sel", &selected).status, 0);
    int changed = 0;
    for (size_t i = 0; i < plain.rgb.size() && i < selected.rgb.size(); ++i)
        changed += plain.rgb[i] != selected.rgb[i];
    EXPECT_GT(changed, 60) << "the selection shows";
}

// Page Down scrolls a document.
TEST(KvxviewText, KeysScrollADocument) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + "\r\n";
    std::string file = write_file("long.txt", text);
    Image top, down;
    ASSERT_EQ(picture("--size 200x100 '" + file + "'", "doc_top", &top).status, 0);
    ASSERT_EQ(
        picture("--size 200x100 --key PageDown --key PageDown '" + file + "'", "doc_down", &down)
            .status,
        0);
    EXPECT_NE(top.rgb, down.rgb) << "the view moved down";
}

// A text of more chunks than the idle timer reads in ten minutes of session time (one a tick of
// 80 ms) is still read to its end: the bound is real time.
TEST(KvxviewText, AFileOfManyChunksIsReadToItsEnd) {
    std::string text;
    const int lines = 3000000;
    text.reserve((size_t)lines * 9);
    for (int i = 0; i < lines; ++i) text += "p" + std::to_string(i) + "\n";
    std::string file = write_file("many_chunks.txt", text);
    text.clear();
    ToolRun r = kvxview("--text '" + file + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    std::string last = "\np" + std::to_string(lines - 1) + "\n";
    ASSERT_GT(r.out.size(), last.size());
    EXPECT_NE(r.out.find(last, r.out.size() - last.size() - 2), std::string::npos)
        << "the text ends with the last line";
    ToolRun info = kvxview("--info '" + file + "'");
    size_t at = info.out.find("type 0, ");
    ASSERT_NE(at, std::string::npos) << info.out;
    EXPECT_GT(std::stoul(info.out.substr(at + 8)), 7500u) << "more chunks than 600 s of ticks";
}

} // namespace

