// Positions, the current-line cache, the vertical bar's units and find, over chunks written by
// the engine test kit: the query kinds, offsets inside tokens, line steps onto shorter lines,
// the section's base position, a long document's scaled bar, the match table of a chunk, case
// modes, matches that run across a chunk boundary, and find records that must be refused.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "wpdoc.h"

namespace {

// A display of a document wide enough that no line wraps, driven through DEPROC.
struct Doc {
    TestDoc doc;
    Display* d;
    explicit Doc(int width = 1200, int height = 200) { d = nullptr, w = width, h = height; }
    int w, h;
    void open() {
        d = new Display(&doc, w, h);
        d->open();
    }
    ~Doc() { delete d; }
    LONG_PTR send(WORD msg, WORD wp, const void* lp) { return d->proc(msg, wp, (LPARAM)lp, d->b); }
    // A query: its answer, the position in *out.
    LONG_PTR query(DWORD kind, DWORD pos, DWORD* out) {
        VWQUERYPOS q = {sizeof q, 0, kind, pos, 0xDEADBEEF};
        LONG_PTR r = send(DEM_QUERYPOSITION, 0, &q);
        *out = q.result;
        return r;
    }
    void select(DWORD start, DWORD end) {
        VWSELECTREC s = {sizeof s, 0, start, end};
        send(DEM_SETSELECTION, 0, &s);
    }
    DWORD anchor() { return at(VWQP_ANCHOR); }
    DWORD caret() { return at(VWQP_CARET); }
    DWORD at(DWORD kind) {
        DWORD p = 0;
        query(kind, 0, &p);
        return p;
    }
    LONG_PTR find(const std::string& text, WORD dir = VWFIND_FORWARD, WORD mode = VWFIND_ANYCASE,
                  WORD top = 0) {
        VWFINDREC f;
        memset(&f, 0, sizeof f);
        f.size = sizeof f;
        memcpy(f.text, text.data(), text.size() < 80 ? text.size() : 80);
        f.length = (WORD)text.size();
        f.case_mode = mode;
        f.from_top = top;
        f.direction = dir;
        return send(DEM_FIND, 0, &f);
    }
};

// Chunk 0: "Hello world", ten digits, forty letters, each a paragraph of its own.
void three_lines(Doc* t) {
    ChunkText c;
    c.text("Hello world").para().text("0123456789").para();
    c.text("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN").para().end();
    t->doc.add(c);
}

// Offsets of chunk 0's lines: 0 "Hello world" 11 break, 14 digits 24 break, 27 letters 67 break.
TEST(WpPositions, QueryKindsAnswerTheirPositionsOr25) {
    Doc t;
    three_lines(&t);
    t.open();
    struct Case {
        const char* name;
        DWORD kind, pos;
        LONG_PTR answer;
        DWORD result;
    } cases[] = {
        {"section_start", VWQP_SECTIONSTART, 99, 0, 0},
        {"section_end_is_the_last_break", VWQP_SECTIONEND, 0, 0, 67},
        {"next_char", VWQP_NEXTCHAR, 3, 0, 4},
        {"next_char_onto_the_break", VWQP_NEXTCHAR, 10, 0, 11},
        {"next_char_from_a_break_to_the_next_line", VWQP_NEXTCHAR, 11, 0, 14},
        {"next_char_at_the_end", VWQP_NEXTCHAR, 67, 25, 0},
        {"prev_char_at_the_start", VWQP_PREVCHAR, 0, 25, 0},
        {"prev_char_from_a_line_start", VWQP_PREVCHAR, 14, 0, 11},
        {"line_start", VWQP_LINESTART, 20, 0, 14},
        {"line_end_of_a_paragraph_is_its_break", VWQP_LINEEND, 20, 0, 24},
        {"line_up_on_the_first_line", VWQP_LINEUP, 5, 25, 0},
        {"line_up_same_entry", VWQP_LINEUP, 17, 0, 3},
        {"line_down_on_the_last_line", VWQP_LINEDOWN, 27 + 30, 25, 0},
        {"line_down_same_entry", VWQP_LINEDOWN, 8, 0, 22},
        {"next_word", VWQP_NEXTWORD, 1, 0, 6},
        {"prev_word", VWQP_PREVWORD, 8, 0, 6},
        {"anchor", VWQP_ANCHOR, 0, 0, 0},
        {"top_line", VWQP_TOPLINE, 0, 0, 0},
        {"last_shown_is_the_last_line_end", VWQP_LASTSHOWN, 0, 0, 67},
        {"kind_0", 0, 0, 25, 0},
        {"kind_15", 15, 0, 25, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DWORD out = 0;
        LONG_PTR r = t.query(k.kind, k.pos, &out);
        EXPECT_EQ(r, k.answer) << "expected answer " << k.answer << ", got " << r;
        if (r == 0) {
            EXPECT_EQ(out, k.result) << "expected " << k.result << ", got " << out;
        }
    }
    // Entry 30 of the letters moves down to nothing: it is the document's last line. Entry 30 of
    // a line above ten characters lands on that line's end.
    ChunkText c;
    c.text(std::string(40, 'x')).para().text("0123456789").para().end();
    Doc u;
    u.doc.add(c);
    u.open();
    DWORD out = 0;
    EXPECT_EQ(u.query(VWQP_LINEDOWN, 30, &out), 0);
    EXPECT_EQ(out, 53u) << "the line's end: its paragraph break after ten characters";
}

// An offset inside a token resolves to the next character shown; one in a paragraph's prologue
// goes on to its first character.
TEST(WpPositions, OffsetsInsideTokensSnapForward) {
    Doc t;
    ChunkText c;
    c.text("ab").attr(2, 1).text("cd").para().align(2).text("ef").para().end();
    t.doc.add(c);
    t.open();
    struct Case {
        const char* name;
        DWORD offset, expected;
    } cases[] = {{"attribute_code", 3, 6},
                 {"attribute_value", 5, 6},
                 {"break_token", 9, 15},
                 {"prologue_of_the_next_paragraph", 12, 15}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        t.select(k.offset, k.offset);
        EXPECT_EQ(t.anchor(), k.expected) << "expected " << k.expected << ", got " << t.anchor();
    }
}

DWORD g_base;
WORD base_of(LPDEDISPLAYHDR, LPDWORD out) {
    *out = g_base;
    return 1;
}

// Display positions carry the section's base: chunk 0 offset 5 of a section whose first map
// entry is 7 is 7 x 65536 + 5.
TEST(WpPositions, PositionsCarryTheSectionsBase) {
    Doc t;
    three_lines(&t);
    t.d = new Display(&t.doc, t.w, t.h);
    g_base = MAKELONG(0, 7);
    t.d->b->hdr.get_base_position = base_of;
    t.d->open();
    DWORD out = 0;
    ASSERT_EQ(t.query(VWQP_NEXTCHAR, 7 * 65536 + 4, &out), 0);
    EXPECT_EQ(out, 7u * 65536 + 5);
    EXPECT_EQ(t.at(VWQP_SECTIONSTART), 7u * 65536);
}

// A line of 600 characters keeps 511 entries and its final one; offsets beyond them resolve to
// the final entry.
TEST(WpPositions, TheLineCacheHoldsAtMost512Entries) {
    Doc t(20000, 60);
    ChunkText c;
    c.text(std::string(600, 'w')).para().end();
    t.doc.add(c);
    t.open();
    t.select(550, 550);
    EXPECT_EQ(t.anchor(), 600u) << "beyond the 511 entries: the final entry, the break";
    const DEWPLINECACHE& cache = t.d->b->st.cache;
    EXPECT_EQ(cache.count, WP_CACHE_MAX);
    EXPECT_EQ(cache.e[WP_CACHE_MAX - 1].code, WPCODE_BREAKEND);
    EXPECT_EQ(cache.e[WP_CACHE_MAX - 2].offset, 510);
}

// A character without an ANSI form takes one entry of the font's average width and is "?" to
// find.
TEST(WpPositions, ACharacterWithoutAnAnsiFormIsOneBoxWideEntry) {
    Doc t;
    ChunkText c;
    c.text("a").special(SOCHAR_NOANSI).text("b").para().end();
    t.doc.add(c);
    t.open();
    t.select(1, 1);
    const DEWPLINECACHE& cache = t.d->b->st.cache;
    ASSERT_EQ(cache.count, 4) << "a, the box, b and the final entry";
    EXPECT_EQ(cache.e[1].code, '?');
    VWFONTREQ r = t.d->font;
    EXPECT_EQ(cache.e[2].x - cache.e[1].x, t.d->font_of(r)->avg_width);
    EXPECT_EQ(t.find("a?b", VWFIND_FORWARD, 1, VWFIND_FROMTOP), 0);
    EXPECT_EQ(t.anchor(), 0u);
    EXPECT_EQ(t.caret(), 6u) << "the match ends at the paragraph break after b";
}

// The vertical bar: 20 units a chunk up to 1,638 chunks; beyond, the range is held to 32,767
// and thumb positions are scaled back to chunks.
TEST(WpScrollBar, ALongDocumentsRangeIsScaledAndItsThumbMapsBack) {
    struct Case {
        const char* name;
        int chunks;
        LONG shown_max;
        WORD thumb;
        WORD chunk;
    } cases[] = {{"three_chunks", 3, 59, 45, 2},
                 {"last_unscaled", 1638, 32759, 32759, 1637},
                 {"scaled", 2000, 32767, 16384, 1000},
                 {"scaled_end", 2000, 32767, 32767, 1999}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Doc t(300, 100);
        for (int i = 0; i < k.chunks; ++i) t.doc.add(ChunkText().text("x").para().end());
        t.open();
        EXPECT_EQ(t.d->b->st.vbar_shown[DESCROLL_RANGE], MAKELONG(0, k.shown_max));
        t.send(WM_VSCROLL, DESB_THUMBPOSITION, (const void*)(LPARAM)k.thumb);
        EXPECT_EQ(t.d->b->st.top.chunk, k.chunk)
            << "expected chunk " << k.chunk << ", got " << t.d->b->st.top.chunk;
    }
}

// The match table finds overlapping matches: "aa" in "aaaa" at 0, 1 and 2 backward; forward each
// find starts at the last match's end.
TEST(WpFind, OverlappingMatchesAndWhereTheNextFindStarts) {
    Doc t;
    t.doc.add(ChunkText().text("aaaa").para().end());
    t.open();
    ASSERT_EQ(t.find("aa", VWFIND_FORWARD, 1, VWFIND_FROMTOP), 0);
    EXPECT_EQ(t.anchor(), 0u);
    EXPECT_EQ(t.caret(), 2u);
    EXPECT_EQ(t.send(DEM_FINDNEXT, 0, nullptr), 0);
    EXPECT_EQ(t.anchor(), 2u) << "the next forward find starts at the match's end";
    EXPECT_EQ(t.send(DEM_FINDNEXT, VWFIND_FORWARD, nullptr), 1);
    for (DWORD start : {1u, 0u}) {
        EXPECT_EQ(t.send(DEM_FINDNEXT, VWFIND_BACKWARD, nullptr), 0);
        EXPECT_EQ(t.anchor(), start) << "backward finds start before the anchor";
    }
    EXPECT_EQ(t.send(DEM_FINDNEXT, 0, nullptr), 1) << "nothing before 0";
}

// Case modes, a search across a paragraph end, a text longer than the chunk's, and records that
// are refused.
TEST(WpFind, CaseModesParagraphEndsAndRefusedRecords) {
    Doc t;
    t.doc.add(ChunkText().text("one Word").para().text("two").para().end());
    t.open();
    struct Case {
        const char* name;
        std::string text;
        WORD mode;
        LONG_PTR answer;
        DWORD anchor;
    } cases[] = {{"exact_case_misses", "WORD", 1, 1, 0},
                 {"any_case_finds", "WORD", VWFIND_ANYCASE, 0, 4},
                 {"across_the_paragraph_end", "Word\ntwo", 1, 0, 4},
                 {"longer_than_the_text", std::string(40, 'o'), 1, 1, 0},
                 {"empty", "", 1, -1, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LONG_PTR r = t.find(k.text, VWFIND_FORWARD, k.mode, VWFIND_FROMTOP);
        EXPECT_EQ(r, k.answer) << "expected " << k.answer << ", got " << r;
        if (r == 0) {
            EXPECT_EQ(t.anchor(), k.anchor);
        }
    }
    VWFINDREC f;
    memset(&f, 'o', sizeof f);
    f.size = sizeof f;
    f.zero = 0;
    f.length = 81;
    f.direction = VWFIND_FORWARD;
    EXPECT_EQ(t.send(DEM_FIND, 0, &f), -1) << "a length beyond the 80-byte text";
    EXPECT_EQ(t.send(DEM_FIND, 0, nullptr), -1) << "no record";
    EXPECT_EQ(t.send(DEM_FINDNEXT, 3, nullptr), -1) << "a direction that is none";
}

// A word cut where a long paragraph goes on in the next chunk is found both ways and selected
// across the boundary.
TEST(WpFind, AMatchAcrossTwoChunksIsFoundBothWays) {
    Doc t;
    t.doc.add(ChunkText().text("one hel").end());
    t.doc.add(ChunkText().text("lo two").para().end());
    t.open();
    DWORD start = 4, end = MAKELONG(2, 1);
    ASSERT_EQ(t.find("hello", VWFIND_FORWARD, 1, VWFIND_FROMTOP), 0);
    EXPECT_EQ(t.anchor(), start);
    EXPECT_EQ(t.caret(), end) << "the selection ends in the second chunk";
    t.select(MAKELONG(6, 1), MAKELONG(6, 1));
    ASSERT_EQ(t.find("hello", VWFIND_BACKWARD, 1), 0);
    EXPECT_EQ(t.anchor(), start);
    EXPECT_EQ(t.caret(), end);
    t.select(MAKELONG(0, 1), MAKELONG(0, 1));
    EXPECT_EQ(t.find("hello", VWFIND_FORWARD, 1), 1) << "it starts before the caret";
}

// Chunk numbers past 32,767 are chunks like any other: a find from before them reaches a match
// beyond, a backward one comes back to it, and the line steps cross into them.
TEST(WpFind, ChunksPast32767AreSearchedAndStepped) {
    Doc t;
    const WORD last = 32770, hit = 32768;
    for (WORD c = 0; c <= last; ++c)
        t.doc.add(c == hit ? ChunkText().text("a needle").para().end()
                           : ChunkText().text("hay").para().end());
    t.open();
    DWORD from = MAKELONG(0, 32766), at = MAKELONG(2, hit), end = MAKELONG(8, hit);
    t.select(from, from);
    ASSERT_EQ(t.find("needle"), 0);
    EXPECT_EQ(t.anchor(), at);
    EXPECT_EQ(t.caret(), end);
    t.select(MAKELONG(0, last), MAKELONG(0, last));
    ASSERT_EQ(t.find("needle", VWFIND_BACKWARD), 0);
    EXPECT_EQ(t.anchor(), at);
    DWORD down = 0;
    ASSERT_EQ(t.query(VWQP_LINEDOWN, MAKELONG(0, 32767), &down), 0);
    EXPECT_EQ(HIWORD(down), 32768u) << "a line down from chunk 32,767 lands in the next chunk";
    DWORD end_of_section = 0;
    ASSERT_EQ(t.query(VWQP_SECTIONEND, 0, &end_of_section), 0);
    EXPECT_EQ(HIWORD(end_of_section), last);
}

} // namespace
