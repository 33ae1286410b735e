// Drawing through DEPROC into a memory DC: the queries, text with attributes, the grey area below
// the document, table borders, the grid where no border exists, cell shading and the framed
// placeholder of an embedded object.
#include <gtest/gtest.h>
#include <map>
#include "wpdoc.h"

namespace {

// The queries are asked with a null block pointer, so every answer has to come without an open
// display. The numbers 5 and 11 are queries the engine does not support, and it answers 0 to them.
// SCOPED_TRACE names the query when a row of the table fails.
TEST(WpDeproc, QueriesAnswerTheDocumentEngine) {
    struct Case {
        WORD query;
        LONG_PTR want;
    } cases[] = {{DEINFO_LEVEL, 128},
                 {DEINFO_HEADERSIZE, 220},
                 {DEINFO_TYPEKEY, 0x10000},
                 {DEINFO_CAPS, 15},
                 {DEINFO_7, 9},
                 {DEINFO_KINDNAME, 0x10003},
                 {DEINFO_TYPECOUNT, 0},
                 {DEINFO_PAGESTATESIZE, 16},
                 {5, 0},
                 {11, 0},
                 {DEINFO_BLOCKSIZE, (LONG_PTR)sizeof(DEWPBLOCK)}};
    for (auto& k : cases) {
        SCOPED_TRACE(k.query);
        EXPECT_EQ(k.want, de_deproc(DEM_GETINFO, k.query, 0, nullptr));
    }
}

TEST(WpRender, TextIsDrawnAndTheAreaBelowIsGreyWithABlackTopLine) {
    TestDoc doc;
    ChunkText c;
    c.default_tabs().text("Hello world").para().end();
    doc.add(c);
    Display d(&doc, 300, 120);
    d.open();
    d.paint();
    LPVWFONTENTRY f = d.font_of(d.font);
    int h = f->line_height;
    // The text starts at the left edge, x 10, and fills rows 0 to h - 1. A count of dark pixels is
    // used rather than single pixels, so the check does not depend on glyph shapes.
    EXPECT_GT(d.dark(10, 0, 10 + (int)d.text_width("Hello world"), h), 20) << "the text is drawn";
    EXPECT_EQ(0, d.dark(0, 0, 9, h)) << "nothing left of the left edge";
    // The document is one line tall, so row h is the first row below it: the black line lies there
    // and the grey follows.
    EXPECT_EQ(RGB(0, 0, 0), d.pixel(150, h)) << "the grey area starts with a black line";
    EXPECT_EQ(RGB(128, 128, 128), d.pixel(150, h + 10));
    // Row 119 is the last of a display 120 pixels high, so the grey has to reach the bottom.
    EXPECT_EQ(RGB(128, 128, 128), d.pixel(150, 119));
}

TEST(WpRender, BoldAndItalicRunsUseTheirFonts) {
    // Each call builds a document and display of its own, so the two counts differ by the bold
    // attribute alone.
    auto ink = [](bool bold) {
        TestDoc doc;
        ChunkText c;
        c.default_tabs();
        if (bold) c.attr(2, 1);
        c.text("Inked words").para().end();
        doc.add(c);
        Display d(&doc, 300, 60);
        d.open();
        d.paint();
        return d.dark(0, 0, 300, 30);
    };
    EXPECT_GT(ink(true), ink(false) + 10) << "bold text puts down more ink";
    TestDoc doc;
    ChunkText c;
    c.default_tabs().text("a").attr(3, 1).text("b").attr(3, 0).text("c").para().end();
    doc.add(c);
    Display d(&doc, 300, 60);
    d.open();
    VWFONTREQ it = d.font;
    it.style = VWFONT_ITALIC;
    auto lines = d.lines(0);
    ASSERT_EQ(1u, lines.size());
    // The width is made of three runs: upright "a", italic "b" and upright "c". The overhang is
    // due where italic changes to upright, so it comes in once, after "b".
    EXPECT_EQ(d.text_width("ac") + d.font_of(it)->widths[(BYTE)'b'] + d.font_of(it)->overhang,
              lines[0].width)
        << "italic text followed by upright text adds the overhang once";
}

// One row of two cells 1440 twips wide (96 pixels) with the given borders and shading.
struct TableDisplay {
    TestDoc doc;
    Display* d;
    // The display is created after the table and its chunk are in doc, because it opens and paints
    // at once. In the chunk brk(20) closes a cell and brk(19) closes the row.
    TableDisplay(WORD border, BYTE style, WORD shading) {
        RowDef r;
        for (int i = 0; i < 2; ++i) {
            CellDef c{};
            c.width = 1440;
            c.shading = shading;
            for (auto& b : c.borders) b = CellBorder{border, 0, style};
            r.cells.push_back(c);
        }
        r.half_gap = 108;
        doc.tables.push_back({r});
        ChunkText t;
        t.default_tabs().table_begin(0).text("a").brk(20).text("b").brk(20).brk(19).table_end();
        t.end();
        doc.add(t);
        d = new Display(&doc, 300, 100);
        d->open();
        d->paint();
    }
    // The display points to doc. The destructor body runs before the members are destroyed, so doc
    // outlives it.
    ~TableDisplay() { delete d; }
};

TEST(WpRender, TableBordersGridAndShading) {
    {
        // 15 twips are 15 * 96 / 1440 = 1 pixel, so each border is a single column or row.
        TableDisplay t(15, 0, 0);
        // The row starts at the left edge (10); the boundary between the cells lies at 10 + 96.
        EXPECT_EQ(RGB(0, 0, 0), t.d->pixel(106, 8)) << "a border between the cells";
        EXPECT_EQ(RGB(0, 0, 0), t.d->pixel(10, 8)) << "the left border";
        EXPECT_EQ(RGB(0, 0, 0), t.d->pixel(60, 0)) << "the top border";
        t.d->save_png("table_borders.png");
    }
    {
        TableDisplay t(0, 0, 0);
        // Two pixels, one above the other, on the cell boundary: in a dotted line one is black and
        // the other is not. Either may be the black one, so the test does not fix where the dots
        // begin.
        COLORREF a = t.d->pixel(106, 6), b = t.d->pixel(106, 7);
        EXPECT_NE(a, b) << "without borders the grid is a dotted line";
        EXPECT_TRUE(a == RGB(0, 0, 0) || b == RGB(0, 0, 0));
    }
    {
        TableDisplay t(0, 0, 64);
        // The point is inside the first cell (x 10 to 106), to the right of its letter, so it
        // shows the background: 255 - 64 = 191.
        EXPECT_EQ(RGB(191, 191, 191), t.d->pixel(80, 8)) << "shading 64 gives grey 191";
    }
    {
        TableDisplay t(30, SOBORDER_DOUBLE, 0);
        // 30 twips is 2 pixels, drawn as 3: a line, a gap, a line.
        EXPECT_EQ(RGB(0, 0, 0), t.d->pixel(106, 8));
        EXPECT_NE(RGB(0, 0, 0), t.d->pixel(107, 8));
        EXPECT_EQ(RGB(0, 0, 0), t.d->pixel(108, 8));
    }
}

TEST(WpRender, EmbeddedObjectIsAFramedPlaceholderOnTheBaseline) {
    TestDoc doc;
    doc.objects.push_back(object_record(1440, 720, 15));
    ChunkText c;
    c.default_tabs().text("x").object(0).text("y").para().end();
    doc.add(c);
    Display d(&doc, 300, 120);
    d.open();
    auto lines = d.lines(0);
    ASSERT_EQ(1u, lines.size());
    // 720 twips are 48 pixels, and the frame adds one row above and one below.
    EXPECT_GE(lines[0].ascent, 48 + 2) << "the object raises the line";
    d.paint();
    int left = 10 + d.text_width("x");
    // The object stands on the baseline, with its one-pixel frame outside the 96 by 48 pixels of
    // content. The left frame is at left, the content runs from left + 1 to left + 96, and the
    // right frame is at left + 97. The top frame is at base - 50.
    int base = lines[0].ascent;
    EXPECT_EQ(RGB(0, 0, 0), d.pixel(left, base - 10)) << "left frame";
    EXPECT_EQ(RGB(224, 224, 224), d.pixel(left + 48, base - 4)) << "placeholder inside";
    EXPECT_EQ(RGB(0, 0, 0), d.pixel(left + 1 + 96, base - 10)) << "right frame, 1440 twips on";
    EXPECT_EQ(RGB(0, 0, 0), d.pixel(left + 48, base - 2 - 48)) << "top frame, 720 twips up";
}

TEST(WpRender, DraftModeShowsOnlyTheObjectFrame) {
    TestDoc doc;
    doc.objects.push_back(object_record(1440, 720, 15));
    ChunkText c;
    c.default_tabs().object(0).para().end();
    doc.add(c);
    Display d(&doc, 300, 120);
    d.mode = WPMODE_DRAFT;
    d.open();
    d.paint();
    int base = d.lines(0)[0].ascent;
    // The same point within the object is grey 224 in the test above; in Draft it keeps the white
    // of the page.
    EXPECT_EQ(RGB(255, 255, 255), d.pixel(10 + 48, base - 4)) << "no placeholder in Draft";
    EXPECT_EQ(RGB(0, 0, 0), d.pixel(10, base - 40)) << "but its frame";
}

// The rows of a rectangle that hold ink: the first and the last, -1 when none does.
struct InkRows {
    int top = -1, bottom = -1;
};
// r and bt are exclusive. top is set once, at the first row with ink, while bottom moves on with
// each later one: ink in rows 3, 4 and 7 gives 3 and 7, gaps ignored.
InkRows ink_rows(Display& d, int l, int t, int r, int bt) {
    InkRows k;
    for (int y = t; y < bt; ++y)
        if (d.dark(l, y, r, y + 1)) {
            if (k.top < 0) k.top = y;
            k.bottom = y;
        }
    return k;
}

TEST(WpRender, SuperscriptAndSubscriptAreSmallerAndRaisedOrLowered) {
    struct Shown {
        InkRows ink;
        LONG width, height;
        WORD ascent;
    };
    // Shows four letters with the attribute given, or plain for code 0, and returns what was
    // measured, since the display is gone when the call ends.
    auto show = [](BYTE code) {
        TestDoc doc;
        ChunkText c;
        c.default_tabs().height(48);
        if (code) c.attr(code, 1);
        c.text("XXXX");
        if (code) c.attr(code, 0);
        c.para().end();
        doc.add(c);
        Display d(&doc, 300, 80);
        d.open();
        auto lines = d.lines(0);
        EXPECT_EQ(1u, lines.size());
        d.paint();
        // The scan stops at the line's height, because the black line that opens the grey area
        // lies right below and would count as ink.
        return Shown{ink_rows(d, 10, 0, 200, lines[0].height), lines[0].width, lines[0].height,
                     lines[0].ascent};
    };
    Shown plain = show(0), up = show(11), down = show(10);
    ASSERT_GE(plain.ink.top, 0);
    // Text that was not drawn has both rows at -1, which would pass the checks for smaller and
    // raised letters below.
    ASSERT_GE(up.ink.top, 0) << "superscript text is drawn";
    ASSERT_GE(down.ink.top, 0) << "subscript text is drawn";
    // Last row minus first is one less than the rows covered; the same measure is used for all
    // three, so they compare evenly.
    int plain_h = plain.ink.bottom - plain.ink.top;
    EXPECT_LT(up.ink.bottom - up.ink.top, plain_h * 5 / 6) << "superscript letters are smaller";
    EXPECT_LT(down.ink.bottom - down.ink.top, plain_h * 5 / 6) << "subscript letters are smaller";
    EXPECT_LT(up.ink.bottom, plain.ink.bottom - 5)
        << "superscript stands above the baseline: bottom row " << up.ink.bottom << ", plain "
        << plain.ink.bottom;
    EXPECT_GT(down.ink.bottom, plain.ink.bottom + 2)
        << "subscript drops below the baseline: bottom row " << down.ink.bottom << ", plain "
        << plain.ink.bottom;
    EXPECT_LT(up.width, plain.width * 5 / 6) << "the smaller letters take less width";
    EXPECT_GE(up.height, plain.height) << "the line keeps the height of its full-size text";
    EXPECT_GE(down.height, plain.height);
    EXPECT_LE(down.ink.bottom, down.height - 1) << "the lowered text stays inside its line";
}

TEST(WpRender, TabLeadersFillTheGapBeforeTheTabsText) {
    struct Case {
        const char* name;
        LONG leader;
        bool ink;
    } cases[] = {
        {"none", 0, false},           {"blank", ' ', false},  {"dots", '.', true},
        {"other_is_dots", '*', true}, {"hyphens", '-', true}, {"underline", '_', true},
    };
    // Keeps the ink rows of each leader, by its character, for the comparisons between leaders
    // after the loop.
    std::map<LONG, InkRows> rows;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestDoc doc;
        ChunkText c;
        // A left-aligned stop at 2880 twips, which is 192 pixels from the left edge.
        c.tabs({{1, 0, 2880, k.leader}}).height(32).text("a").tab().text("b").para().end();
        doc.add(c);
        Display d(&doc, 300, 60);
        d.open();
        d.paint();
        VWFONTREQ big = d.font;
        big.size = 32;
        // The letter is drawn at height 32, so its width is taken from the font entry of that
        // size. The gap checked runs from its end to the stop.
        int from = 10 + d.font_of(big)->widths[(BYTE)'a'], to = 10 + 192;
        int bt = d.lines(0)[0].height;
        auto runs = d.runs(0, 0);
        // The runs are the text before the tab and the text after it; a leader adds no run. Their
        // x counts from the line's left edge, hence 192 here and 10 + 192 for pixels.
        ASSERT_EQ(2u, runs.size());
        EXPECT_EQ(192, runs[1].x) << "the leader does not move the text";
        int n = d.dark(from, 0, to, bt);
        if (k.ink)
            EXPECT_GT(n, 6) << "expected a leader between " << from << " and " << to;
        else
            EXPECT_EQ(0, n) << "expected no leader, got " << n << " dark pixels";
        EXPECT_GT(d.dark(to, 0, to + 12, bt), 0) << "the text after the tab";
        rows[k.leader] = ink_rows(d, from, 0, to, bt);
    }
    // Rows count downwards, so a smaller bottom row means a leader standing higher.
    EXPECT_LT(rows['-'].bottom, rows['.'].bottom - 2) << "hyphens stand above the dots";
    EXPECT_GE(rows['_'].bottom, rows['.'].bottom) << "the underline lies on or below the dots";
    EXPECT_EQ(rows['.'].bottom, rows['*'].bottom) << "any other leader is drawn as dots";

    // A right-aligned stop: the leader runs up to where the aligned text begins.
    TestDoc doc;
    ChunkText c;
    c.tabs({{2, 0, 2880, '.'}}).text("a").tab().text("wide text").para().end();
    doc.add(c);
    Display d(&doc, 300, 60);
    d.open();
    d.paint();
    auto runs = d.runs(0, 0);
    ASSERT_EQ(2u, runs.size());
    int text_x = 10 + runs[1].x;
    // At a right-aligned stop the text ends at 192, so text 50 pixels wide would start at 142, or
    // pixel 152.
    EXPECT_EQ(10 + 192 - d.text_width("wide text"), text_x);
    // Two pixels are left out at either end, so that the ink counted is the leader's and not that
    // of the letters beside it.
    EXPECT_GT(d.dark(10 + d.text_width("a") + 2, 0, text_x - 2, d.lines(0)[0].height), 3)
        << "dots up to the text";
}

} // namespace
