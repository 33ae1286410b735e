// The export writers over chunks of the engine test kit: the RTF and plain-text bytes of small
// ranges (escapes, fragments without a paragraph group, page breaks, shared row definitions, a
// row larger than the block's growth step, font families), the clipboard request's answers and
// warnings, a range of positions, memory running out, and the selection saved to a file.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <w16/impl/kernel_impl.h>
#include <w16/impl/testapi.h>
#include "wp_writers.h"
#include "wpdoc.h"

namespace {

// A scripted document and the display that shows it. The display is given a pointer to doc, so it
// must go first: the destructor's body deletes d before the member doc is destroyed. Deleting is
// harmless if open was not reached, as d is then still null.
struct Doc {
    TestDoc doc;
    Display* d = nullptr;
    ~Doc() { delete d; }
    // Comes after the chunks, tables, fonts and objects are added and before send, select or
    // render, which all go through d. Called once for a Doc, since d holds a single display.
    void open() {
        d = new Display(&doc, 1200, 300);
        d->open();
    }
    // The cast drops the const of lp, because some messages answer in the record they are given:
    // the clipboard and range requests get their handle, byte count and warning written back.
    LONG_PTR send(WORD msg, WORD wp, const void* lp) { return d->proc(msg, wp, (LPARAM)lp, d->b); }
    // Selects from one chunk offset to another (chunk in the high word).
    void select(DWORD start, DWORD end) {
        // The end is exclusive: 205 to 208 selects the three characters at 205, 206 and 207 of
        // chunk 0.
        VWSELECTREC s = {sizeof s, 0, start, end};
        send(DEM_SETSELECTION, 0, &s);
    }
    void select_all() { send(DEM_SELECTALL, 0, nullptr); }
    // The selection rendered in a format: the text (without its zero), the answer, the request.
    std::string render(DWORD format, LONG_PTR* answer = nullptr, VWCLIPREQ* out = nullptr) {
        // The handle starts at zero and the warning at VWCLIP_NOWARNING, so a test can tell a
        // field the engine set from one it left alone.
        VWCLIPREQ r = {sizeof r, format, 0, 0, VWCLIP_NOWARNING};
        LONG_PTR a = send(DEM_RENDERCLIP, 0, &r);
        if (answer) *answer = a;
        // The copy is taken before the block is freed below. Its handle may be compared with zero
        // afterwards but no longer locked or freed.
        if (out) *out = r;
        std::string s;
        if (r.handle) {
            const char* p = (const char*)GlobalLock(r.handle);
            EXPECT_EQ(0, p[r.bytes]) << "the text ends with a zero";
            // The length comes from the request and not from the closing zero, because the Ami
            // formats begin with a binary count that may itself hold zero bytes.
            s.assign(p, r.bytes);
            GlobalUnlock(r.handle);
            // The block belongs to the caller once the request has answered, so it is freed here
            // after the text is copied out.
            GlobalFree(r.handle);
        }
        return s;
    }
};

// The body of an RTF text: what follows the style sheet.
std::string body_of(const std::string& rtf) {
    // The marker is 11 characters long with its CR and LF, hence the 11 skipped. Without the
    // marker the whole text comes back, so a failing comparison shows what was written.
    size_t at = rtf.find("Normal;}}\r\n");
    return at == std::string::npos ? rtf : rtf.substr(at + 11);
}

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
size_t count_of(const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

// The first character after the token lies at this offset. In "xa{by" the x is at 204, so 205 to
// 208 takes "a{b".
const WORD k_start = 204; // the default tab-stop token every chunk begins with

TEST(WpWriters, RtfBodiesOfSmallRanges) {
    struct Case {
        const char* name;
        ChunkText text;
        DWORD from, to; // offsets in chunk 0
        const char* body;
    };
    // Offsets count the bytes of tokens as well as characters. In "one", break, "two" the letters
    // take 0 to 2, the break 3 to 5 and "tw" 6 and 7, so an end of k_start + 8 stops before the
    // "o". In the indents case \fi is relative to the left indent: 1879048192 + 771751936 =
    // 2650800128 does not fit a LONG, and 2147483647 is expected instead of a wrapped negative
    // number.
    Case cases[] = {
        {"brace_escaped_in_a_fragment",
         ChunkText().default_tabs().text("xa{by").para(), k_start + 1, k_start + 4,
         "\\plain \\f0 \\fs20 a\\{b}"},
        {"upper_half_as_hex",
         ChunkText().default_tabs().text("caf\xE9").para(), k_start, k_start + 4,
         "\\plain \\f0 \\fs20 caf\\'e9}"},
        {"page_break_writes_nothing",
         ChunkText().default_tabs().text("ab").special(SOCHAR_PAGEBREAK).text("c").para(),
         k_start, k_start + 7, "\\plain \\f0 \\fs20 abc}"},
        {"whole_paragraph_keeps_its_group",
         ChunkText().default_tabs().text("one").para().text("two").para(), k_start, k_start + 8,
         "\\pard \\ql \\li0 \\ri0 \\fi0 \\sl000 \\sb0 \\sa0 \r\n\\plain \\f0 \\fs20 "
         "one\\par \r\ntw}"},
        {"line_break_gets_a_paragraph_end",
         ChunkText().default_tabs().text("a").special(SOCHAR_LINEBREAK).text("b").para(), k_start,
         k_start + 6,
         "\\pard \\ql \\li0 \\ri0 \\fi0 \\sl000 \\sb0 \\sa0 \r\n\\plain \\f0 \\fs20 "
         "a\\line b\\par \r\n}"},
        {"indents_at_the_ends_of_their_range",
         ChunkText().default_tabs().indents(-771751936, 0, 1879048192).text("a").para().text("bc")
             .para(),
         k_start,
         k_start + 19,
         "\\pard \\ql \\li-771751936 \\ri0 \\fi2147483647 \\sl000 \\sb0 \\sa0 \r\n\\plain \\f0 "
         "\\fs20 a\\par \r\nb}"},
        {"bold_run_writes_full_formatting",
         ChunkText().default_tabs().text("a").attr(SOATTR_BOLD, 1).text("b").attr(SOATTR_BOLD, 0)
             .text("c").para(),
         k_start, k_start + 11, "\\plain \\f0 \\fs20 a\\plain \\f0 \\fs20 \\b b\\plain \\f0 \\fs20 c}"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doc t;
        t.doc.add(c.text.end());
        t.open();
        t.select(c.from, c.to);
        LONG_PTR answer = 0;
        VWCLIPREQ req;
        std::string rtf = t.render(VWCF_RTF, &answer, &req);
        EXPECT_EQ(1, answer);
        EXPECT_EQ(VWCLIP_NOWARNING, req.warning) << "no warning leaves the field alone";
        // Position 0 is asked for, so nothing may precede the header. The font table has one entry
        // more than the document has fonts: \f1, the TmsRmn entry that the Normal style refers to.
        EXPECT_EQ(0u, rtf.find("{\\rtf1 \\ansi \\deff0 \r\n{\\fonttbl\\f0\\fnil Arial;\r\n"
                               "\\f1\\froman TmsRmn;\r\n}\r\n{\\stylesheet{\\s0\\f1\\fs21\\oi0 "
                               "Normal;}}\r\n"))
            << rtf;
        EXPECT_EQ(c.body, body_of(rtf));
    }
}

// The expected text shows the mapping: a hard hyphen becomes "-", a page break leaves nothing
// between "c" and "d", a cell end is a tab, and row ends and line breaks are CR LF. The "f" has no
// line end because selecting all stops before the last paragraph break.
TEST(WpWriters, PlainTextKeepsCharactersTabsAndLineEnds) {
    Doc t;
    t.doc.tables.push_back({RowDef{0, 0, 1, 108, 1, 1, {CellDef{1000}, CellDef{1000}}}});
    ChunkText c;
    c.default_tabs().text("a").tab().text("b").special(SOCHAR_HARDHYPHEN).text("c");
    c.special(SOCHAR_PAGEBREAK).attr(SOATTR_BOLD, 1).text("d").para();
    c.table_begin(0).text("x").brk(SOBRK_TABLECELL).text("y").brk(SOBRK_TABLECELL);
    c.brk(SOBRK_TABLEROW).table_end().text("e").special(SOCHAR_LINEBREAK).text("f").para();
    t.doc.add(c.end());
    t.open();
    t.select_all();
    EXPECT_EQ("a\tb-cd\r\nx\ty\t\r\ne\r\nf", t.render(VWCF_TEXT));
}

TEST(WpWriters, RowsSharingAFormatHaveOneDefinition) {
    Doc t;
    // Cell widths add up to right edges in the RTF: 1000 and 1500 give \cellx1000 and \cellx2500.
    RowDef r{0, 0, 1, 108, 1, 2, {CellDef{1000}, CellDef{1500}}};
    // Border widths are written according to their style: 15 stays a single line of 15, 75 becomes
    // a thick line of 75 / 2 = 37, and a double border of 30 becomes 30 / 3 = 10. The side marked
    // SOBORDER_NONE must not appear at all.
    r.cells[0].borders[SOSIDE_BOTTOM] = CellBorder{15, 0, 0};
    r.cells[1].borders[SOSIDE_RIGHT] = CellBorder{75, 0, 0};
    r.cells[1].borders[SOSIDE_LEFT] = CellBorder{30, 0, SOBORDER_DOUBLE};
    r.cells[1].borders[SOSIDE_TOP] = CellBorder{30, 0, SOBORDER_NONE};
    t.doc.tables.push_back({r});
    ChunkText c;
    c.default_tabs().text("before").para().table_begin(0);
    // Both rows lie in the same table and use its one row format, so the writer should give \trowd
    // once and close each row with its own \row.
    for (int row = 0; row < 2; ++row) c.text("a").brk(SOBRK_TABLECELL).text("b").brk(SOBRK_TABLECELL).brk(SOBRK_TABLEROW);
    c.table_end().text("after").para();
    t.doc.add(c.end());
    t.open();
    t.select_all();
    std::string rtf = t.render(VWCF_RTF);
    EXPECT_EQ(1u, count_of(rtf, "\\trowd ")) << rtf;
    EXPECT_EQ(2u, count_of(rtf, "\\row ")) << rtf;
    EXPECT_NE(std::string::npos,
              rtf.find("\\trowd \\trgaph108 \\trql \\trleft0 \\clbrdrb\\brdrs \\brdrw15 "
                       "\\cellx1000 \\clbrdrr\\brdrth \\brdrw37 \\clbrdrl\\brdrdb \\brdrw10 "
                       "\\cellx2500 \\intbl "))
        << rtf;
    EXPECT_NE(std::string::npos, rtf.find("a\\cell \r\nb\\cell \r\n\\row \r\n")) << rtf;
}

// A row definition far longer than the block's growth step, after text that nearly fills the
// first block: each write makes its own room.
TEST(WpWriters, ALongRowDefinitionFindsRoom) {
    Doc t;
    RowDef r;
    r.half_gap = 108;
    // Each border takes 42 characters in the RTF, 8 for its side and 34 for its styles and width.
    // Four borders on 25 cells make 4200 characters for the borders alone.
    for (int i = 0; i < 25; ++i) {
        CellDef cell{300, 0, 128};
        for (CellBorder& b : cell.borders) b = CellBorder{30, 0, SOBORDER_DOUBLE | SOBORDER_SHADOW | SOBORDER_DOTTED};
        r.cells.push_back(cell);
    }
    t.doc.tables.push_back({r});
    ChunkText c;
    c.default_tabs().text(std::string(3500, 'x')).para().table_begin(0);
    for (int i = 0; i < 25; ++i) c.text("c").brk(SOBRK_TABLECELL);
    c.brk(SOBRK_TABLEROW).table_end().para();
    t.doc.add(c.end());
    t.open();
    t.select_all();
    std::string rtf = t.render(VWCF_RTF);
    EXPECT_EQ(25u, count_of(rtf, "\\cellx")) << "the row definition is written whole";
    EXPECT_EQ(100u, count_of(rtf, "\\brdrdb \\brdrsh \\brdrdot \\brdrw10 "));
    // The closing brace is written last, so finding it at the end shows the text was not cut off
    // after the long definition.
    EXPECT_EQ('}', rtf.back());
}

TEST(WpWriters, FontFamiliesNameTheirOwnFamily) {
    Doc t;
    t.doc.fonts = {{1, "Arial"}, {2, "Courier New"}, {3, "Wingdings"}, {4, "Times"}, {5, ""}};
    // The families stand in the order of the fonts above. A font's RTF number is its place in that
    // list, not its id: id 2 is \f1. Id 9 is not in the list and falls to \f5, the entry added
    // after the five fonts.
    t.doc.font_families = {0x1020, 0x1030, 0x1050, SOFAMILY_ROMAN, 0x1000};
    ChunkText c;
    c.default_tabs().font(2).text("a").font(9).text("b").para();
    t.doc.add(c.end());
    t.open();
    t.select_all();
    std::string rtf = t.render(VWCF_RTF);
    EXPECT_NE(std::string::npos,
              rtf.find("{\\fonttbl\\f0\\fswiss Arial;\r\n\\f1\\fmodern Courier New;\r\n"
                       "\\f2\\fdecor Wingdings;\r\n\\f3\\froman Times;\r\n\\f4\\fnil TmsRmn;\r\n"
                       "\\f5\\froman TmsRmn;\r\n}"))
        << rtf;
    EXPECT_NE(std::string::npos, rtf.find("\\f1 \\fs20 a\\f5 b")) << "an unknown id takes the default font";
}

TEST(WpWriters, ClipRequestsAnswerAndWarn) {
    Doc t;
    t.doc.objects.push_back(object_record(1440, 1440, 0));
    ChunkText c;
    c.default_tabs().text("pic").object(0).text("ture").para();
    t.doc.add(c.end());
    t.open();
    // Neither 0 nor 1, so the first check cannot pass unless the request's answer was really
    // stored.
    LONG_PTR answer = 9;
    VWCLIPREQ req;
    EXPECT_EQ("", t.render(VWCF_TEXT, &answer, &req));
    EXPECT_EQ(0, answer) << "nothing selected";
    t.select_all();
    EXPECT_EQ("", t.render(VWCF_BITMAP, &answer, &req));
    EXPECT_EQ(0, answer);
    EXPECT_EQ(0, req.handle);
    EXPECT_EQ(VWCLIP_NOWARNING, req.warning) << "a picture format leaves the request as it was";
    EXPECT_EQ("picture", t.render(VWCF_TEXT, &answer, &req)) << "all of it up to the last break";
    EXPECT_EQ(1, answer);
    // The low word tells the cause: 62 here for the object left out, 61 below for no memory, and
    // 63 in the Ami test for tables. The answer is still 1, since the text itself was rendered.
    EXPECT_EQ((DWORD)MAKELONG(62, 1), req.warning) << "the object was left out";

    // Allocation fails just for this one request and is switched back on before the checks, so
    // that nothing later runs without memory.
    w16_test_alloc_failure(0);
    std::string s = t.render(VWCF_RTF, &answer, &req);
    w16_test_alloc_failure(-1);
    EXPECT_EQ(0, answer);
    EXPECT_EQ(0, req.handle);
    EXPECT_EQ((DWORD)MAKELONG(61, 1), req.warning);
}

TEST(WpWriters, RangeRequestsRenderPositions) {
    Doc t;
    t.doc.add(ChunkText().default_tabs().text("hello world").para().end());
    t.open();
    // The record is filled byte by byte at its VWRR_ offsets. No selection is made: the range
    // comes from the start and end positions alone.
    BYTE req[VWRR_SIZE] = {};
    kv_put16(req, VWRR_SIZE);
    kv_put32(req + VWRR_FORMAT, VWCF_TEXT);
    kv_put32(req + VWRR_START, k_start + 6);
    kv_put32(req + VWRR_END, k_start + 11);
    ASSERT_EQ(0, t.send(DEM_RENDERRANGE, 0, req));
    HGLOBAL h = kv_get16(req + VWRR_HANDLE);
    ASSERT_NE(0, h);
    EXPECT_EQ(5u, kv_get32(req + VWRR_BYTES));
    // Six bytes are compared for a count of five, which takes in the closing zero.
    EXPECT_EQ(0, memcmp(GlobalLock(h), "world", 6));
    GlobalUnlock(h);
    GlobalFree(h);
    kv_put32(req + VWRR_FORMAT, VWCF_DIB);
    EXPECT_EQ(VWMERR_BADARG, t.send(DEM_RENDERRANGE, 0, req));
    // The record still held the handle freed above, so a zero here shows that a refused request
    // clears the field.
    EXPECT_EQ(0, kv_get16(req + VWRR_HANDLE));
    kv_put32(req + VWRR_FORMAT, VWCF_RTF);
    w16_test_alloc_failure(0);
    EXPECT_EQ(VWMERR_NOMEMORY, t.send(DEM_RENDERRANGE, 0, req));
    w16_test_alloc_failure(-1);
    EXPECT_EQ(0, kv_get16(req + VWRR_HANDLE));
}

// The whole of chunk 0 rendered through a range request.
std::string render_chunk(Doc* t, DWORD format) {
    BYTE req[VWRR_SIZE] = {};
    kv_put16(req, VWRR_SIZE);
    kv_put32(req + VWRR_FORMAT, format);
    // The start stays zero from the initializer. The range runs to the chunk's full size and so
    // includes the last paragraph break, which selecting all leaves out; the expected texts
    // therefore end with a paragraph's end.
    kv_put32(req + VWRR_END, CH_CHUNKSIZE);
    EXPECT_EQ(0, t->send(DEM_RENDERRANGE, 0, req));
    HGLOBAL h = kv_get16(req + VWRR_HANDLE);
    std::string s;
    if (h) {
        s.assign((const char*)GlobalLock(h), kv_get32(req + VWRR_BYTES));
        GlobalUnlock(h);
        GlobalFree(h);
    }
    return s;
}

TEST(WpWriters, MarkupWritersEscapeAndTagTheirText) {
    struct Case {
        const char* name;
        DWORD format;
        ChunkText text;
        const char* body; // after the header of the Ami family
    };
    // The Ami formats share this ending, so the cases below leave it out and the comparison
    // appends it.
    const char* ami_end = "<:f>\r\n\r\n<:f>\r\n>\r\n>\r\n";
    // Upper-half characters in Ami text are a mark and a lower character: 0xE9 - 0x80 = 0x69 gives
    // "\i", and 0xA9 - 0x40 = 0x69 gives "/i". In the legacy case italic is still on at the end of
    // the text, so the writer must close it with <IT0> after the paragraph.
    Case cases[] = {
        {"ami_at_sign_doubled_after_the_prologue", VWCF_AMI2,
         ChunkText().default_tabs().text("@home").para(),
         "<:I0,0,0,0><:R><+@><:S+-1><:f200, Arial,>@@home"},
        {"ami_brackets", VWCF_AMI12, ChunkText().default_tabs().text("a<b>[").para(),
         "<:I0,0,0,0><:R><+@><:S+-1><:f200, Arial,>a<<b<;><[>"},
        {"ami_bold_and_upper_half", VWCF_PROWRITE,
         ChunkText().default_tabs().attr(SOATTR_BOLD, 1).text("\xE9").attr(SOATTR_BOLD, 0)
             .text("\xA9").para(),
         "<:I0,0,0,0><:R><+@><:S+-1><:f200, Arial,><+!><\\i><-!></i>"},
        {"wswin_bold_word", VWCF_WSWIN,
         ChunkText().default_tabs().text("a ").attr(SOATTR_BOLD, 1).text("bold").attr(SOATTR_BOLD, 0)
             .text(" <b").para(),
         "<AL0><FNArial><PT100>a <FW700>bold<FW-1> <<b\r\n\r\n"},
        {"legacy_has_no_font_name", VWCF_LEGACY,
         ChunkText().default_tabs().text("a").attr(SOATTR_ITALIC, 1).text("b").para(),
         "<AL0><PT100>a<IT2>b\r\n\r\n<IT0>"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doc t;
        t.doc.add(c.text.end());
        t.open();
        std::string out = render_chunk(&t, c.format);
        // Relies on the numeric order of the format constants: the Ami family lies at or below
        // VWCF_PROWRITE, the other two markup formats above it.
        bool ami = c.format <= VWCF_PROWRITE;
        // The header is a byte of 1 and a count of the whole output, header included. The count
        // has 32 bits for VWCF_PROWRITE (1 + 4 = 5) and 16 bits for the other Ami formats (1 + 2 =
        // 3).
        size_t head = c.format == VWCF_PROWRITE ? 5 : ami ? 3 : 0;
        ASSERT_GE(out.size(), head);
        if (ami) {
            EXPECT_EQ(1, out[0]);
            DWORD count = head == 5 ? kv_get32((LPCBYTE)out.data() + 1)
                                    : kv_get16((LPCBYTE)out.data() + 1);
            EXPECT_EQ(out.size(), count) << "the header counts the text";
        }
        EXPECT_EQ(std::string(c.body) + (ami ? ami_end : ""), out.substr(head));
    }
}

TEST(WpWriters, AmiCountsAndTables) {
    Doc t;
    // 18 chunks of 3900 characters make 70200, more than a 16-bit count can hold.
    for (int i = 0; i < 18; ++i)
        t.doc.add(ChunkText().default_tabs().text(std::string(3900, 'a' + i)).para().end());
    t.open();
    t.select_all();
    VWCLIPREQ req;
    std::string pw = t.render(VWCF_PROWRITE, nullptr, &req);
    ASSERT_GT(pw.size(), 70000u);
    EXPECT_EQ(pw.size(), kv_get32((LPCBYTE)pw.data() + 1)) << "a 32-bit count of the text";
    std::string ami = t.render(VWCF_AMI2);
    // The 16-bit count stops at 0xFFFF when the text is too long for it; it must not wrap round to
    // a small number.
    EXPECT_EQ(0xFFFF, kv_get16((LPCBYTE)ami.data() + 1)) << "64 KB or more";

    Doc tab;
    tab.doc.tables.push_back({RowDef{0, 0, 1, 108, 1, 1, {CellDef{1000}}}});
    tab.doc.add(ChunkText().default_tabs().text("x").para().table_begin(0).text("c")
                    .brk(SOBRK_TABLECELL).brk(SOBRK_TABLEROW).table_end().text("y").para().end());
    tab.open();
    tab.select_all();
    LONG_PTR answer = 0;
    std::string cell = tab.render(VWCF_AMI2, &answer, &req);
    EXPECT_EQ(1, answer);
    EXPECT_EQ((DWORD)MAKELONG(63, 1), req.warning) << "Ami text cannot carry tables";
    EXPECT_NE(std::string::npos, cell.find("c\t")) << "a cell end is a tab";
    tab.render(VWCF_RTF, &answer, &req);
    EXPECT_EQ(VWCLIP_NOWARNING, req.warning) << "RTF carries tables";
}

std::string read_file(const std::string& path) {
    // Binary mode keeps each CR LF as it was written. A file that cannot be opened gives an empty
    // string, which then fails the comparison.
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(WpWriters, SavedRtfIsTheClipboardRtf) {
    Doc t;
    for (int i = 0; i < 8; ++i)
        t.doc.add(ChunkText().default_tabs().text(std::string(3000, 'a' + i)).para().end());
    t.open();
    t.select_all();
    std::string clip = t.render(VWCF_RTF);
    // Makes sure the text is long enough to be worth saving: 8 chunks of 3000 characters give
    // 24000, above the 20480 asked for.
    ASSERT_GT(clip.size(), 2u * 10240);
    std::string host = testing::TempDir() + "WP_SAVED.RTF";
    std::string dos = w16_host_to_dos(host);
    EXPECT_EQ(0, t.send(DEM_SAVERTF, 0, dos.c_str()));
    std::string saved = read_file(host);
    EXPECT_TRUE(clip == saved) << "the file holds the clipboard RTF";
    // The file must be gone before the last check, which takes its absence as proof that the save
    // without memory created nothing.
    unlink(host.c_str());

    std::string missing = w16_host_to_dos(testing::TempDir() + "no/such/dir/x.rtf");
    // A path that cannot be created answers 1, apart from the 0 of a finished save and the
    // VWMERR_NOMEMORY below.
    EXPECT_EQ(1, t.send(DEM_SAVERTF, 0, missing.c_str()));
    w16_test_alloc_failure(0);
    EXPECT_EQ(VWMERR_NOMEMORY, t.send(DEM_SAVERTF, 0, dos.c_str()));
    w16_test_alloc_failure(-1);
    EXPECT_NE(0, access(host.c_str(), F_OK)) << "nothing written without memory";
}

} // namespace
