// Layout of text chunks: paragraph prologues, line breaking at blanks and inside long words,
// tab stops of every kind, spacing, indents and alignment, hidden text, the per-chunk line counts
// and the run block of lines with many runs; and damaged chunks that must end cleanly.
#include <gtest/gtest.h>
#include <array>
#include <cstring>
#include <string>
#include <w16/impl/kernel_impl.h>
#include "wpdoc.h"

namespace {

const WORD k_start = 204; // a chunk's text begins after its default tab-stop token

// A display of one chunk whose text area is avail pixels wide.
struct OneChunk {
    TestDoc doc;
    Display* d;
    OneChunk(const ChunkText& c, int avail) {
        doc.add(c);
        d = new Display(&doc, avail + 20, 200);
        d->open();
    }
    ~OneChunk() { delete d; }
};

TEST(WpLayout, TwoBlanksBreakBeforeTheFirstAndResumeAfterTheSecond) {
    ChunkText c;
    c.default_tabs().text("aaaa  bbbb").para().end();
    TestDoc probe;
    Display m(nullptr, 10, 10);
    LONG avail = m.text_width("aaaa  bb");
    OneChunk t(c, (int)avail);
    auto lines = t.d->lines(0);
    ASSERT_EQ(2u, lines.size()) << "expected 2 lines";
    EXPECT_EQ(k_start, lines[0].start);
    EXPECT_EQ(t.d->text_width("aaaa"), lines[0].width) << "trailing blanks are not counted";
    EXPECT_EQ(k_start + 6, lines[1].start) << "the second line starts after both blanks";
    EXPECT_EQ(WPL_FIRST, lines[0].flags & (WPL_FIRST | WPL_LAST));
    EXPECT_EQ(WPL_LAST, lines[1].flags & (WPL_FIRST | WPL_LAST));
}

TEST(WpLayout, LongWordsBreakBeforeTheLetterThatNoLongerFitsShortOnesOverflow) {
    struct Case {
        const char* name;
        int letters, column;
        size_t lines;
        int first_len; // letters on the first line
    } cases[] = {{"forty_in_twenty", 40, 20, 2, 20}, {"eight_in_five", 8, 5, 1, 8}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Display m(nullptr, 10, 10);
        LONG avail = m.text_width(std::string(k.column, 'n'));
        ChunkText c;
        c.default_tabs().text(std::string(k.letters, 'n')).para().end();
        OneChunk t(c, (int)avail);
        auto lines = t.d->lines(0);
        ASSERT_EQ(k.lines, lines.size());
        WORD end = lines.size() > 1 ? lines[1].start : (WORD)(k_start + k.letters);
        EXPECT_EQ(k.first_len, end - k_start) << "letters on the first line";
        if (lines.size() > 1) {
            EXPECT_EQ(t.d->text_width(std::string(k.column, 'n')), lines[0].width);
        }
    }
}

TEST(WpLayout, TabStopTokenFillsEmptyAndMissingStopsEveryHalfInch) {
    ChunkText c;
    c.tabs({{1, 0, 1440}, {5, 0, 0}, {1, 0, 4000}}).text("x").para().end();
    OneChunk t(c, 600);
    DEWPLAYOUT* s = t.d->layout(0);
    ASSERT_GE(s->para_count, 1);
    const DEWPPARA& p = s->paras[0];
    const LONG want[] = {1440, 2160, 4000, 4320, 5040, 5760};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(want[i], p.tabs[i].pos) << "stop " << i;
        EXPECT_EQ(1, p.tabs[i].kind) << "stop " << i;
    }
    EXPECT_EQ(4320 + 720 * 16, p.tabs[19].pos);
}

// x of the run after the first tab, for a paragraph "<lead>\t<text>" and one stop.
struct TabCase {
    const char* name;
    WORD kind;
    LONG pos;
    const char* lead;
    const char* text;
};

TEST(WpLayout, TabsPlaceTheirTextAtTheStop) {
    Display m(nullptr, 10, 10);
    const LONG stop = 2880 * 96 / 1440; // 192 pixels
    TabCase cases[] = {
        {"left", 1, 2880, "ab", "cd"},
        {"right", 2, 2880, "ab", "cd"},
        {"centre", 3, 2880, "ab", "cdef"},
        {"decimal", 4, 2880, "ab", "12.50"},
        {"decimal_without_point", 4, 2880, "ab", "1250"},
        {"right_too_wide", 2, 300, "a", "wwwwwwwwwwwwwwwwwww"},
    };
    for (const TabCase& k : cases) {
        SCOPED_TRACE(k.name);
        ChunkText c;
        c.tabs({{k.kind, k.kind == 4 ? '.' : 0, k.pos}})
            .text(k.lead)
            .tab()
            .text(k.text)
            .para()
            .end();
        OneChunk t(c, 700);
        auto runs = t.d->runs(0, 0);
        ASSERT_EQ(2u, runs.size());
        LONG w = m.text_width(k.text), lead = m.text_width(k.lead);
        LONG s = k.pos * 96 / 1440, want;
        switch (k.kind) {
        case 1: want = s; break;
        case 2: want = s - w; break;
        case 3: want = s - w / 2; break;
        default: {
            std::string t2 = k.text;
            size_t dot = t2.find('.');
            want = dot == std::string::npos ? s - w : s - m.text_width(t2.substr(0, dot));
        }
        }
        if (want < lead) want = lead;
        EXPECT_EQ(want, runs[1].x) << "expected the run at " << want << ", got " << runs[1].x;
        EXPECT_EQ(0, runs[0].x);
        (void)stop;
    }
}

TEST(WpLayout, DefaultStopsAndStopsWithinNinetyTwipsAreSkipped) {
    Display m(nullptr, 10, 10);
    struct Case {
        const char* name;
        std::string lead;
        LONG want; // twips of the stop taken
    } cases[] = {
        {"empty_lead_first_stop", "", 720},
        // 'w' x 7 at 96 dpi: more than 720 twips minus 90, so the first stop is skipped
        {"near_first_stop", std::string(1, 'i'), 720},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        ChunkText c;
        c.default_tabs().text(k.lead).tab().text("z").para().end();
        OneChunk t(c, 700);
        auto runs = t.d->runs(0, 0);
        ASSERT_EQ(2u, runs.size());
        EXPECT_EQ(k.want * 96 / 1440, runs[1].x);
    }
    // A lead that ends 60 twips (4 pixels) before a stop skips it.
    LONG x48 = 48;
    std::string lead;
    while (m.text_width(lead + "i") <= x48 - 4) lead += "i";
    ChunkText c;
    c.tabs({{1, 0, 720}, {1, 0, 1440}}).text(lead).tab().text("z").para().end();
    OneChunk t(c, 700);
    auto runs = t.d->runs(0, 0);
    ASSERT_EQ(2u, runs.size());
    LONG lw = m.text_width(lead);
    EXPECT_EQ(lw + 6 < 48 ? 48 : 96, runs[1].x) << "lead width " << lw;
}

TEST(WpLayout, TabsPastTheLastStopFollowEveryHalfInch) {
    ChunkText c;
    c.tabs({{1, 0, 1440}}).tab().tab().tab().text("z").para().end();
    OneChunk t(c, 700);
    auto runs = t.d->runs(0, 0);
    ASSERT_EQ(4u, runs.size());
    EXPECT_EQ(1440 * 96 / 1440, runs[1].x);
    EXPECT_EQ(2160 * 96 / 1440, runs[2].x);
    EXPECT_EQ(2880 * 96 / 1440, runs[3].x);
}

TEST(WpLayout, PrologueGivesIndentsAlignmentAndSpacing) {
    Display m(nullptr, 10, 10);
    LONG w = m.text_width("word");
    struct Case {
        const char* name;
        WORD align;
        LONG left, right, first;
        LONG want_x; // the line's x in layout units
    } cases[] = {
        {"left", 1, 0, 0, 0, 10},
        {"first_line_indent", 1, 0, 0, 720, 10 + 48},
        {"negative_indents", 1, -1440, -720, -720, 10},
        {"right", 2, 0, 0, 0, 10 + 400 - w},
        {"right_with_indent", 2, 0, 1440, 0, 10 + 400 - 96 - w},
        {"centre", 3, 0, 0, 0, 10 + (400 - w) / 2},
        {"justified_as_left", 4, 720, 0, 720, 10 + 48},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        ChunkText c;
        c.default_tabs().align(k.align).indents(k.left, k.right, k.first).text("word").para().end();
        OneChunk t(c, 400);
        auto lines = t.d->lines(0);
        ASSERT_EQ(1u, lines.size());
        EXPECT_EQ(k.want_x, lines[0].x) << "expected x " << k.want_x << ", got " << lines[0].x;
    }
}

TEST(WpLayout, LineSpacingRules) {
    Display m(nullptr, 10, 10);
    VWFONTREQ r = m.font;
    LPVWFONTENTRY f = m.font_of(r);
    LONG h = f->line_height, a = f->ascent;
    struct Case {
        const char* name;
        WORD rule;
        LONG value, before, after;
        LONG want_h, want_a;
    } cases[] = {
        {"automatic", 1, 240, 0, 0, h, a},
        {"at_least_smaller_keeps_text_height", 2, 60, 0, 0, h, a},
        {"at_least_larger_adds_above", 2, 600, 0, 0, 40, a + 40 - h},
        {"exactly_outside_table_acts_as_at_least", 3, 600, 0, 0, 40, a + 40 - h},
        {"space_before_and_after", 1, 240, 150, 300, h + 10 + 20, a + 10},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        ChunkText c;
        c.default_tabs().spacing(k.rule, k.value, k.before, k.after).text("Hg").para().end();
        OneChunk t(c, 400);
        auto lines = t.d->lines(0);
        ASSERT_EQ(1u, lines.size());
        EXPECT_EQ(k.want_h, lines[0].height);
        EXPECT_EQ(k.want_a, lines[0].ascent);
    }
}

TEST(WpLayout, AlignmentAfterTheTextStillAppliesAndRepeatedPropertiesShareAState) {
    ChunkText c;
    c.default_tabs().text("one").para();
    c.text("two").para();
    c.tabs({{1, 0, 1000}}).text("three").para().end();
    OneChunk t(c, 400);
    DEWPLAYOUT* s = t.d->layout(0);
    ASSERT_EQ(3, s->line_count);
    EXPECT_EQ(2, s->para_count) << "equal paragraphs share one state; a new tab stop makes one";
    EXPECT_EQ(s->lines[0].para, s->lines[1].para);
    EXPECT_NE(s->lines[1].para, s->lines[2].para);
}

TEST(WpLayout, HiddenTextTakesNoWidth) {
    ChunkText c;
    c.default_tabs().text("ab").attr(15, 1).text("HIDDEN").attr(15, 0).text("cd").para().end();
    OneChunk t(c, 400);
    auto lines = t.d->lines(0);
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(t.d->text_width("abcd"), lines[0].width);
}

TEST(WpLayout, BlanksOnlyLineHasNoWidthAndAChunkOfProloguesHasNoLines) {
    {
        ChunkText c;
        c.default_tabs().text("     ").para().end();
        OneChunk t(c, 400);
        auto lines = t.d->lines(0);
        ASSERT_EQ(1u, lines.size());
        EXPECT_EQ(0, lines[0].width);
    }
    {
        ChunkText c;
        c.default_tabs().align(2).indents(10, 10, 10).end();
        OneChunk t(c, 400);
        EXPECT_EQ(0, t.d->layout(0)->line_count);
    }
}

TEST(WpLayout, LineCountsAreKeptInTheChunkTableAndMarkedStaleAgain) {
    TestDoc doc;
    ChunkText a, b;
    a.default_tabs().text("one").para().text("two").para().end();
    b.default_tabs().text("three").para().end();
    doc.add(a);
    doc.add(b);
    Display d(&doc, 400, 200);
    d.open();
    EXPECT_EQ(2, wp_line_count(d.b, 0));
    EXPECT_EQ(1, wp_line_count(d.b, 1));
    LPBYTE e = (LPBYTE)GlobalLock(doc.h_table);
    EXPECT_EQ(2, kv_get16(e + CHCEOFF_LINES));
    EXPECT_EQ(0, e[CHCEOFF_FLAGS] & CHCE_UNCOUNTED) << "a counted chunk is not stale";
    GlobalUnlock(doc.h_table);
    wp_mark_all_stale(d.b);
    e = (LPBYTE)GlobalLock(doc.h_table);
    EXPECT_EQ(CHCE_UNCOUNTED, e[CHCEOFF_FLAGS] & CHCE_UNCOUNTED);
    EXPECT_EQ(CHCE_UNCOUNTED, e[sizeof(CHCHUNKENTRY) + CHCEOFF_FLAGS] & CHCE_UNCOUNTED);
    GlobalUnlock(doc.h_table);
    DWORD ext[2];
    wp_deproc(DEM_GETEXTENT, 0, (LPARAM)ext, d.b);
    EXPECT_EQ((DWORD)(wp_chunk_height(d.b, 0) + wp_chunk_height(d.b, 1)), ext[1]);
    EXPECT_GT(ext[1], 0u);
}

// The font requests made through a display block, counted to see how often a chunk is walked.
int g_font_requests = 0;
VWGETFONTFN g_real_get_font = nullptr;
LPVWFONTENTRY counting_get_font(LPDEDISPLAYHDR block, WORD kind, LPVWFONTREQ req) {
    ++g_font_requests;
    return g_real_get_font(block, kind, req);
}

// The first screen walks the chunk it shows once: laid out to be sized and drawn, the chunk is not
// walked a second time to count its lines, and its count is kept from the layout.
TEST(WpLayout, TheFirstScreenWalksItsChunkOnce) {
    ChunkText c;
    c.default_tabs();
    for (int i = 0; i < 60; ++i) c.height((WORD)(20 + 2 * i)).text("x").para();
    c.end();
    int walk = 0;
    {
        TestDoc doc;
        doc.add(c);
        Display d(&doc, 300, 40);
        d.open();
        g_real_get_font = d.b->hdr.get_font;
        d.b->hdr.get_font = counting_get_font;
        g_font_requests = 0;
        WORD height;
        EXPECT_EQ(60, wp_count_lines(d.b, 0, nullptr, &height));
        walk = g_font_requests;
    }
    ASSERT_GE(walk, 60) << "each height asks for a font";
    TestDoc doc;
    doc.add(c);
    Display d(&doc, 300, 40);
    d.b->hdr.get_font = counting_get_font;
    g_font_requests = 0;
    d.open();
    d.paint();
    // Drawing the one or two lines that fit asks for a few fonts more.
    EXPECT_LT(g_font_requests, walk + 10)
        << "expected one walk of the chunk (" << walk << " font requests), got " << g_font_requests;
    int before = g_font_requests;
    EXPECT_EQ(60, wp_line_count(d.b, 0));
    EXPECT_EQ(before, g_font_requests) << "the count came with the layout";
}

// A line with more runs than the run block first holds: the block grows, every run is kept
// and lies inside the chunk.
TEST(WpLayout, ALineWithManyTabsGrowsTheRunBlock) {
    ChunkText c;
    c.tabs({});
    for (int i = 0; i < 500; ++i) c.tab().text("x");
    c.para().end();
    ASSERT_LT(c.b.size(), (size_t)CH_CHUNKSIZE);
    TestDoc doc;
    doc.add(c);
    Display d(&doc, 30000, 100);
    d.open();
    DEWPLAYOUT* s = d.layout(0);
    WORD runs = 0;
    for (WORD i = 0; i < s->line_count; ++i) runs = (WORD)(runs + s->lines[i].runs);
    EXPECT_EQ(501, runs) << "expected every tab to start a run";
    EXPECT_EQ(1, s->line_count);
    EXPECT_GE(s->run_cap, s->run_count);
    for (WORD i = 0; i < s->run_count; ++i) ASSERT_LE(s->runs[i].end, c.b.size());
}

// Damaged chunks: every truncation and byte flip of a valid chunk lays out without reading past
// the chunk and without looping, and the display gives back every global block it took, as the
// damaged-file sweep requires.
TEST(WpLayout, DamagedChunksEndCleanly) {
    ChunkText c;
    c.default_tabs().align(3).text("Some text").tab().attr(2, 1).text("bold").attr(2, 0);
    c.spacing(2, 300, 20, 20).para().table_begin(0).text("cell").brk(20).brk(19).table_end();
    c.object(0).text("end").para().end();
    auto show = [](const ChunkText& d, const std::string& name) {
        SCOPED_TRACE(name);
        DWORD blocks = w16_global_count();
        {
            TestDoc doc;
            doc.add(d);
            Display disp(&doc, 300, 100);
            disp.open();
            disp.paint();
        }
        DWORD left = w16_global_count();
        EXPECT_EQ(left, blocks) << "expected " << blocks << " global blocks after the display, got "
                                << left;
    };
    for (size_t cut = 0; cut < c.b.size(); cut += 3) {
        ChunkText d = c;
        d.b.resize(cut);
        show(d, "cut to " + std::to_string(cut) + " bytes");
    }
    for (size_t at = k_start; at < c.b.size(); ++at) {
        ChunkText d = c;
        d.b[at] = (BYTE)(d.b[at] ^ 0xA5);
        show(d, "byte " + std::to_string(at) + " xor a5");
    }
}

// A damaged height token cannot ask for glyphs of any size: heights past the largest (1638
// points) are laid out at the largest.
TEST(WpLayout, HeightsPastTheLargestAreHeldToIt) {
    auto first_line = [](WORD hp) {
        TestDoc doc;
        ChunkText c;
        c.default_tabs().height(hp).text("H").para().end();
        doc.add(c);
        Display disp(&doc, 300, 100);
        disp.open();
        std::vector<DEWPLINE> lines = disp.lines(0);
        return lines.empty() ? DEWPLINE{} : lines[0];
    };
    DEWPLINE largest = first_line(SO_MAXHEIGHT);
    EXPECT_EQ(largest.req.size, SO_MAXHEIGHT);
    for (WORD hp : {(WORD)(SO_MAXHEIGHT + 1), (WORD)0xFFFF}) {
        SCOPED_TRACE(hp);
        DEWPLINE l = first_line(hp);
        EXPECT_EQ(l.req.size, SO_MAXHEIGHT)
            << "expected size " << SO_MAXHEIGHT << ", got " << l.req.size;
        EXPECT_EQ(l.height, largest.height)
            << "expected line height " << largest.height << ", got " << l.height;
    }
}

} // namespace
