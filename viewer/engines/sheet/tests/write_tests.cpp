// The export writers: the bytes of plain text, RTF (table and tab modes), Ami text and tag markup
// for small selections, their escapes, the Ami length header, a block grown before a cell whose
// escaped text passes the room kept free, DEM_RENDERRANGE's refusals and DEM_SAVERTF's answers.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <gtest/gtest.h>
#include "ssdoc.h"
#include "w16test.h"

namespace {

// A view of a sheet with everything selected.
struct Export {
    TestSheet sheet;
    SheetView view;
    // The sheet must be filled before it is passed in. The tests declare it ahead of the Export,
    // so it also outlives the view. Everything is selected at once, and clip() then covers the
    // whole sheet unless a test changes the selection.
    explicit Export(TestSheet* init) : view(init, 400, 200) {
        view.open();
        view.send(DEM_SELECTALL);
    }
    // The text of a clipboard format, without its terminating zero; checks the count given.
    std::string clip(DWORD format) {
        // The record starts with its size of 16. The warning is preset so that a writer which
        // touched it would be noticed below.
        VWCLIPREQ req = {16, format, 0, 0, VWCLIP_NOWARNING};
        // A refused format and a missing block both give this text, which a test can compare like
        // any other result.
        if (view.send(DEM_RENDERCLIP, 0, (LPARAM)&req) != 1 || !req.handle) return "<none>";
        const char* p = (const char*)GlobalLock(req.handle);
        // The count leaves out the zero byte at the end, so the byte at index req.bytes still
        // belongs to the block and can be checked.
        std::string s(p, req.bytes);
        EXPECT_EQ(p[req.bytes], 0) << "the text ends with a zero byte";
        EXPECT_EQ(req.warning, VWCLIP_NOWARNING) << "the warning is left as it was";
        // The block belongs to the caller, who unlocks and frees it. The text was copied out
        // before.
        GlobalUnlock(req.handle);
        GlobalFree(req.handle);
        return s;
    }
};

// Cells go in row by row. The mix is chosen for the writers: plain text, bold text set to the
// right, and a number with no alignment given, which RTF shows set to the right. Returning the
// pointer lets the sheet be filled inside the Export's own initialiser.
TestSheet* two_by_two(TestSheet* s) {
    s->column("A", 4);
    s->column("B", 6);
    s->cells = {ss_text("a"), ss_text("b", SOCALIGN_RIGHT, SOCATTR_BOLD), ss_text("c"),
                ss_number(2.5, SODISP_GENERAL)};
    return s;
}

TEST(SheetWriters, PlainTextOfTwoByTwo) {
    TestSheet s;
    Export e(two_by_two(&s));
    // A tab stands before each cell, the first one included, and each row ends with a line break.
    EXPECT_EQ(e.clip(VWCF_TEXT), "\ta\tb\r\n\tc\t2.5\r\n");
}

TEST(SheetWriters, PlainTextOfATableWithItsNames) {
    TestSheet s;
    s.type = SOSECT_DATABASE;
    s.field("NAME", SOSTORE_TEXT, 6, 6);
    s.field("NOTE", SOSTORE_VARTEXT, 0, 8);
    s.cells = {ss_text("Ann"), ss_text("x"), ss_text("Bo"), ss_empty()};
    Export e(&s);
    // The field names come out as a first row of their own. The empty cell still writes its tab,
    // so the columns stay in step.
    EXPECT_EQ(e.clip(VWCF_TEXT), "\tNAME\tNOTE\r\n\tAnn\tx\r\n\tBo\t\r\n");
}

TEST(SheetWriters, RtfTableOfTwoByTwo) {
    TestSheet s;
    // The cell edges add up: 4 characters are 4 x 225 = 900 twips, and 6 more characters add 1350,
    // which puts the second edge at 2250.
    Export e(two_by_two(&s));
    // Widths: characters x 15 x 15 twips per pixel at 96 pixels per inch.
    EXPECT_EQ(e.clip(VWCF_RTF),
              "{\\rtf1\\ansi \\deff0 \r\n{\\fonttbl\\f0\\fnil Arial;}\r\n"
              "\\trowd \\trgaph108 \\trleft-108 \r\n\\cellx900 \\cellx2250 \r\n\\pard \\intbl \r\n"
              "\\plain\\f0\\fs20 \\ql a\\cell \\pard \\intbl \r\n"
              "\\plain\\f0\\fs20 \\b \\qr b\\cell \\pard \\intbl \r\n"
              "\\row \\pard \\intbl \r\n"
              "\\plain\\f0\\fs20 \\ql c\\cell \\pard \\intbl \r\n"
              "\\plain\\f0\\fs20 \\qr 2.5\\cell \\pard \\intbl \r\n"
              "\\row \\pard \\intbl \r\n\\pard\\plain}");
}

TEST(SheetWriters, RtfEscapes) {
    TestSheet s;
    s.column("A", 8);
    // Braces and the backslash have a meaning in RTF and get a backslash before them. The byte E9
    // lies outside ASCII and is written as its hexadecimal code.
    s.cells = {ss_text("{x}\xE9\\")};
    Export e(&s);
    std::string rtf = e.clip(VWCF_RTF);
    EXPECT_NE(rtf.find("\\{x\\}\\'e9\\\\"), std::string::npos) << rtf;
}

// LibreOffice reads the RTF table back: every cell's text, the escaped braces, backslash and
// accented letter as they were, in the rows' order.
TEST(SheetWriters, RtfReadBackByLibreOffice) {
    TestSheet s;
    s.column("A", 8);
    s.column("B", 8);
    s.cells = {ss_text("{x}\xE9\\"), ss_text("second"), ss_number(2.5), ss_text("last")};
    Export e(&s);
    std::string dir = w16test_root() + "/lo_rtf";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/sheet.rtf", std::ios::binary) << e.clip(VWCF_RTF);
    // A profile inside the test directory keeps the run apart from the user's own settings and
    // from a copy that is already running.
    std::string cmd = "cd '" + dir + "' && soffice --headless -env:UserInstallation=file://" + dir +
                      "/profile --convert-to txt:Text sheet.rtf >/dev/null 2>&1";
    ASSERT_EQ(system(cmd.c_str()), 0) << "soffice (libreoffice-writer-nogui, in .ci/packages)";
    std::ifstream in(dir + "/sheet.txt", std::ios::binary);
    std::stringstream got;
    got << in.rdbuf();
    std::string text = got.str();
    size_t at = 0;
    // The text export writes UTF-8: the accented letter of the RTF's \'e9 is two bytes.
    for (const std::string& want : {std::string("{x}\xC3\xA9\\"), std::string("second"),
                                    std::string("2.5"), std::string("last")}) {
        // Each search starts behind the previous hit, so the texts must appear in the order of the
        // cells and not just somewhere in the file.
        size_t next = text.find(want, at);
        ASSERT_NE(next, std::string::npos) << "expected \"" << want << "\" after " << at << " in:\n"
                                           << text;
        at = next + want.size();
    }
}

TEST(SheetWriters, RtfTabsRepeatOnlyChangedStops) {
    TestSheet s;
    s.column("A", 4);
    s.column("B", 4);
    // The first two rows are text then number and need the same tab stops, the third is number
    // then text and needs others.
    s.cells = {ss_text("a"), ss_number(1), ss_text("b"), ss_number(2), ss_number(3), ss_text("c")};
    Export e(&s);
    // With this option set to 1 the RTF uses tabs in place of a table.
    e.view.opt.set32(VWOPT_SSCLIPMODE, 1);
    std::string rtf = e.clip(VWCF_RTF);
    // A column takes 1080 twips here. Text gets a left stop 180 twips into its column, a number a
    // right stop at the column's end: 180 and 2160 for these rows, 1080 and 1080 + 180 = 1260 for
    // the third.
    const std::string stops = "\\pard \\tx180 \\tqr\\tx2160 {}";
    size_t first = rtf.find(stops);
    ASSERT_NE(first, std::string::npos) << rtf;
    EXPECT_EQ(rtf.find(stops, first + 1), std::string::npos) << "the second row repeats none";
    EXPECT_NE(rtf.find("\\pard \\tqr\\tx1080 \\tx1260 {}"), std::string::npos)
        << "the third row's stops change\n"
        << rtf;
    EXPECT_NE(rtf.find("\\plain\\f0\\fs20 \\tab a\\plain\\f0\\fs20 \\tab 1\\par \r\n"),
              std::string::npos)
        << rtf;
}

TEST(SheetWriters, AmiLengthHeaders) {
    TestSheet s;
    s.column("A", 8);
    // Forty cells of 1800 letters are 72,000 bytes before any markup, more than a 16-bit length
    // can hold.
    for (int i = 0; i < 40; ++i) s.cells.push_back(ss_text(std::string(1800, 'w')));
    Export e(&s);
    e.view.opt.set32(VWOPT_SSCLIPMODE, 1);
    std::string ami = e.clip(VWCF_AMI12);
    ASSERT_GT(ami.size(), 70000u);
    EXPECT_EQ((BYTE)ami[0], 1);
    EXPECT_EQ(kv_get16((const BYTE*)ami.data() + 1), 0xFFFF) << "a word length of 65,536 or more";
    std::string pro = e.clip(VWCF_PROWRITE);
    EXPECT_EQ((BYTE)pro[0], 1);
    // This length takes four bytes after the first one and counts the header too, so the text
    // itself starts at offset 5.
    EXPECT_EQ(kv_get32((const BYTE*)pro.data() + 1), pro.size())
        << "Professional Write Plus keeps the exact length";
    EXPECT_EQ(pro.substr(5, 21), "<+@><:I0,0,0,0><:R1,1");
    EXPECT_EQ(pro.substr(pro.size() - 8), "\r\n>\r\n>\r\n");
}

TEST(SheetWriters, AmiEscapesAndTheTableFrame) {
    TestSheet s;
    s.column("A", 8);
    s.column("B", 8);
    // The expected text below shows the escapes: @ and < are doubled, > becomes <;> and [ becomes
    // <[>. The other three bytes are moved into printable letters: 01 + 20 is 21, written <*!>; C9
    // - 80 is 49, written <\I>; 85 - 40 is 45, written </E>, all in hexadecimal.
    s.cells = {ss_text("@a<b>[c\x01\xC9\x85", SOCALIGN_RIGHT, SOCATTR_BOLD), ss_text("d")};
    Export e(&s);
    std::string ami = e.clip(VWCF_AMI2);
    EXPECT_EQ((BYTE)ami[0], 7);
    EXPECT_EQ((BYTE)ami[1], 4);
    // The length word includes the four header bytes, so it equals the size of the whole text.
    EXPECT_EQ(kv_get16((const BYTE*)ami.data() + 2), ami.size());
    EXPECT_EQ(ami.substr(4, 7), "[frm]\r\n");
    EXPECT_NE(ami.find("\t\t\t 0 0 16 0 0 0 0 1 0 0 0 0\r\n<+A><:f200, Arial,0,0,0><+!>"
                       "@@a<<b<;><[>c<*!><\\I></E><-!><:f>\r\n\r\n>\r\n"),
              std::string::npos)
        << ami;
    EXPECT_NE(ami.find("\t\t[e]\r\n\t[tble]\r\n\r\n>\r\n>\r\n"), std::string::npos);
}

TEST(SheetWriters, TagMarkupSwitchesAttributesBetweenCells) {
    TestSheet s;
    s.column("A", 4);
    s.column("B", 4);
    s.cells = {ss_text("a<", 0, SOCATTR_BOLD), ss_text("b"), ss_empty(),
               ss_text("c", 0, SOCATTR_ITALIC)};
    Export e(&s);
    // A code is written only where an attribute changes, and it stands before the tab of the cell.
    // In "a<<<FW-1>" the first two signs are the escaped < and the third opens the code that ends
    // bold. The empty cell leaves just its tab.
    EXPECT_EQ(e.clip(VWCF_WSWIN),
              "<AL0><FNArial><PT100><FW700>\ta<<<FW-1>\tb\r\n\r\n\t<IT2>\tc\r\n\r\n");
    EXPECT_EQ(e.clip(VWCF_LEGACY), e.clip(VWCF_WSWIN)) << "one text for both";
    EXPECT_EQ(e.clip(VWCF_BITMAP), "<none>") << "no writer for a picture";
}

TEST(SheetWriters, ABlockGrowsBeforeACellOfLongEscapes) {
    TestSheet s;
    s.column("A", 8);
    // Each letter grows to four characters, so the 3000 bytes of the first cell become 12,000 in
    // the output.
    s.cells = {ss_text(std::string(3000, '\xE9')), ss_text("end")};
    Export e(&s);
    std::string rtf = e.clip(VWCF_RTF);
    size_t escapes = 0;
    for (size_t at = rtf.find("\\'e9"); at != std::string::npos; at = rtf.find("\\'e9", at + 4))
        ++escapes;
    // The full count shows that nothing was lost or doubled when the block grew, and the cell
    // after it shows that writing went on in the right place.
    EXPECT_EQ(escapes, 3000u);
    EXPECT_NE(rtf.find("\\ql end\\cell"), std::string::npos);
}

TEST(SheetWriters, RenderRange) {
    TestSheet s;
    Export e(two_by_two(&s));
    DWORD start = 0, end = 0;
    // The range runs from row 0 to row 1 in column 1, so only column B is written even though
    // everything is selected.
    ss_cell_position(e.view.b, 0, 1, FALSE, &start);
    ss_cell_position(e.view.b, 1, 1, FALSE, &end);
    // The record starts with its length of 32. The format goes at offset 8 and the two positions
    // at 12 and 16. The answer comes back in the same record, a 16-bit handle at 20 and the byte
    // count at 24.
    BYTE rec[32] = {32};
    kv_put32(rec + 8, VWCF_TEXT);
    kv_put32(rec + 12, start);
    kv_put32(rec + 16, end);
    ASSERT_EQ(e.view.send(DEM_RENDERRANGE, 0, (LPARAM)rec), 0);
    HGLOBAL h = kv_get16(rec + 20);
    ASSERT_TRUE(h);
    EXPECT_EQ(std::string((const char*)GlobalLock(h), kv_get32(rec + 24)), "\tb\r\n\t2.5\r\n");
    GlobalUnlock(h);
    GlobalFree(h);
    for (DWORD bad : {128u, 3u, 0u}) {
        kv_put32(rec + 8, bad);
        EXPECT_EQ(e.view.send(DEM_RENDERRANGE, 0, (LPARAM)rec), VWMERR_BADARG) << "format " << bad;
    }
    // The format is made valid again first, so that the end position is the only reason left to
    // refuse.
    kv_put32(rec + 8, VWCF_TEXT);
    kv_put32(rec + 16, MAKELONG(0, 40));
    EXPECT_EQ(e.view.send(DEM_RENDERRANGE, 0, (LPARAM)rec), VWMERR_BADARG) << "no such chunk";
}

TEST(SheetWriters, SaveRtfWritesTheWholeSectionOrSaysItFailed) {
    TestSheet s;
    Export e(two_by_two(&s));
    // The click narrows the selection to one cell before saving. If the writer followed the
    // selection, the file would differ from the full text compared below.
    e.view.send(WM_LBUTTONDOWN, 0, MAKELONG(60, 30));
    e.view.send(WM_LBUTTONUP, 0, MAKELONG(60, 30));
    std::string host = w16test_root() + "/SAVED.RTF";
    // This message answers 0 for success and 1 for failure, the reverse of DEM_RENDERCLIP, which
    // answers 1 when it has a block.
    EXPECT_EQ(e.view.send(DEM_SAVERTF, 0, (LPARAM) "C:\\SAVED.RTF"), 0);
    std::ifstream in(host, std::ios::binary);
    std::stringstream got;
    got << in.rdbuf();
    // The selection is widened again because clip() writes only what is selected, and the saved
    // file holds the whole section.
    e.view.send(DEM_SELECTALL);
    EXPECT_EQ(got.str(), e.clip(VWCF_RTF)) << "the whole section, whatever is selected";
    EXPECT_EQ(e.view.send(DEM_SAVERTF, 0, (LPARAM) "C:\\NO\\SUCH\\DIR\\X.RTF"), 1)
        << "a file that cannot be created is a failure";
}

} // namespace
