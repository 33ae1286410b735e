// Tests of the engine shell over an engine definition of the tests' own: the registry answers by
// type entry, which messages reach the engine's procedure, where the chunk access is put (and
// that a query's type-entry index is never written over), and the scroll-bar notes and changes.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include <kvview.h>
#include <deshell.h>

namespace {

// What the test engine's procedure was handed.
struct Call {
    // These fields follow the parameter order of test_proc, which fills a record by position;
    // reordering one without the other would mix up msg and wparam, as both are WORDs and would
    // still compile.
    WORD msg, wparam;
    LPARAM lparam;
    LPVOID block;
};
// Shared by the tests that go through the shell. The query test expects it empty without clearing
// it first, so a test that makes calls has to empty it again before it ends.
std::vector<Call> g_calls;

// The return value differs from both fixed answers (1 and 2) and from 0, so a test can tell from
// the result alone whether the answer came from here, from the answer table or from the shell.
LONG_PTR test_proc(WORD msg, WORD wparam, LPARAM lparam, LPVOID block) {
    g_calls.push_back({msg, wparam, lparam, block});
    return 0x1234;
}

// This stub and the two after it only fill the table: the tests compare the address of
// k_test_chunks and call nothing through it.
HGLOBAL no_chunk(WORD, WORD, HGLOBAL) {
    return 0;
}
BOOL no_section(HGLOBAL, WORD, DESECINFO*) {
    return FALSE;
}
WORD no_chunks(WORD, HGLOBAL) {
    return 0;
}
const DECHUNKS k_test_chunks = {no_chunk, no_section, no_chunks};

// The definition takes this table as a bare pointer without a count, so the row of zeros has to
// stay last.
const DEANSWER k_answers[] = {{DEM_9, 1}, {WM_ENABLE, 2}, {0, 0}};

// The block of a chunk-reading test engine.
struct TestBlock {
    // The shell receives the block as an untyped pointer and puts the chunk access behind the
    // display header, so hdr stays first and ch directly after it.
    DEDISPLAYHDR hdr;
    const DECHUNKS* ch;
    // A guard field: a write that runs past ch changes it, which the chunk access test checks.
    DWORD after;
};
DE_CHUNK_BLOCK(TestBlock, ch);

} // namespace

// Three type entries, fixed answers and a chunk access of the tests' own.
DE_ENGINE_DEF = {
    .block_size = 300,
    .type_count = 3,
    .types = {{.section_type = 1,
               .file_class = VWCLASS_FILTER,
               .caps = 15,
               .info7 = 7,
               .kind = DEKIND_SPREADSHEET},
              {.section_type = 2,
               .file_class = VWCLASS_FILTER,
               .caps = 3,
               .info7 = 8,
               .kind = DEKIND_DATABASE},
              {.section_type = 6,
               .file_class = VWCLASS_MEDIA,
               .caps = 1,
               .info7 = 9,
               .kind = DEKIND_DRAWING}},
    .page_state_size = 16,
    .answers = k_answers,
    .proc = test_proc,
    .chunks = &k_test_chunks,
};

namespace {

// One engine of one type entry, all else left out.
const DEENGINEDEF k_single = {
    .types = {{.section_type = 0, .file_class = VWCLASS_HEX, .kind = DEKIND_HEX}},
    .proc = test_proc,
};

struct QueryCase {
    const char* name;
    const DEENGINEDEF* def;
    // An int rather than a WORD, so that -1 for "no block" stays distinct from the real index
    // 0xFFFF, which has a row of its own.
    int index; // -1: no block
    WORD query;
    LONG_PTR want;
};

// A type key carries the file class in its high word and the section type in its low word: entry
// 2, a media class with section type 6, answers 0x40006. An index past the entries answers for the
// last one, so 7 and 0xFFFF give that key too. k_single leaves its type count out and reports 0,
// yet its one entry still answers for index 4.
TEST(DeShell, QueriesAnswerTheTypeEntryAskedAbout) {
    const QueryCase cases[] = {
        {"level", &de_engine_def, 0, DEINFO_LEVEL, DE_PROTOCOL_LEVEL},
        {"header_size", &de_engine_def, 0, DEINFO_HEADERSIZE, 220},
        {"block_size", &de_engine_def, 2, DEINFO_BLOCKSIZE, 300},
        {"type_count", &de_engine_def, -1, DEINFO_TYPECOUNT, 3},
        {"page_state_size", &de_engine_def, 0, DEINFO_PAGESTATESIZE, 16},
        {"key_of_entry_0", &de_engine_def, 0, DEINFO_TYPEKEY, 0x10001},
        {"key_of_entry_1", &de_engine_def, 1, DEINFO_TYPEKEY, 0x10002},
        {"key_of_entry_2", &de_engine_def, 2, DEINFO_TYPEKEY, 0x40006},
        {"key_without_block_is_entry_0", &de_engine_def, -1, DEINFO_TYPEKEY, 0x10001},
        {"key_past_the_entries_is_the_last", &de_engine_def, 7, DEINFO_TYPEKEY, 0x40006},
        {"key_of_index_ffff", &de_engine_def, 0xFFFF, DEINFO_TYPEKEY, 0x40006},
        {"caps_of_entry_1", &de_engine_def, 1, DEINFO_CAPS, 3},
        {"info7_of_entry_2", &de_engine_def, 2, DEINFO_7, 9},
        {"kind_of_entry_0", &de_engine_def, 0, DEINFO_KINDNAME, 0x10001},
        {"kind_of_entry_1", &de_engine_def, 1, DEINFO_KINDNAME, 0x10002},
        {"undefined_0", &de_engine_def, 0, 0, 0},
        {"undefined_5", &de_engine_def, 0, 5, 0},
        {"undefined_11", &de_engine_def, 0, 11, 0},
        {"single_count_is_0", &k_single, -1, DEINFO_TYPECOUNT, 0},
        {"single_key_of_any_index", &k_single, 4, DEINFO_TYPEKEY, 0x30000},
        {"single_kind", &k_single, 0, DEINFO_KINDNAME, 0x10006},
        {"single_caps", &k_single, 0, DEINFO_CAPS, 0},
        {"single_block_size_left_out", &k_single, 0, DEINFO_BLOCKSIZE, 0},
    };
    for (const QueryCase& k : cases) {
        SCOPED_TRACE(k.name);
        // For -1 this yields 0xFFFF, but the value goes unused then, because the call below passes
        // a null block instead of its address.
        WORD index = (WORD)k.index;
        // For a query the block is the address of a 16-bit index and not a display block, and the
        // query number travels in wparam.
        LONG_PTR got = de_dispatch(k.def, DEM_GETINFO, k.query, 0, k.index < 0 ? nullptr : &index);
        EXPECT_EQ(got, k.want) << "expected 0x" << std::hex << k.want << ", got 0x" << got;
    }
    // Checked once after the loop, since a single stray call from any row would leave an entry
    // behind.
    EXPECT_TRUE(g_calls.empty()) << "a query reached the engine's procedure";
}

// Covers three ways a message can end: a fixed answer from k_answers, given with or without a
// block; 0 from the shell for engine load and unload and for a paint without a block; or the
// procedure's own result when a display message comes with a block.
TEST(DeShell, OnlyDisplayMessagesWithABlockReachTheEngine) {
    // Its content doesn't matter here, because test_proc records the address and doesn't look
    // inside.
    TestBlock block{};
    struct Case {
        const char* name;
        WORD msg;
        LPVOID block;
        LONG_PTR want;
        bool reaches;
    } cases[] = {
        {"message_9", DEM_9, nullptr, 1, false},
        {"enable_with_block", WM_ENABLE, &block, 2, false},
        {"engine_loaded", DEM_ENGINELOADED, nullptr, 0, false},
        {"engine_unloaded", DEM_ENGINEUNLOADED, nullptr, 0, false},
        {"paint_without_block", DEM_PAINT, nullptr, 0, false},
        {"paint", DEM_PAINT, &block, 0x1234, true},
        {"mouse", WM_LBUTTONDOWN, &block, 0x1234, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        g_calls.clear();
        // The lparam has different non-zero words, 5 and 6, so a cut to 16 bits or a swap of the
        // halves would show in the comparison below.
        LONG_PTR got = de_deproc(k.msg, 3, 0x50006, k.block);
        EXPECT_EQ(got, k.want) << "expected 0x" << std::hex << k.want << ", got 0x" << got;
        // An ASSERT rather than an EXPECT, because the checks below index g_calls[0], which must
        // exist.
        ASSERT_EQ(g_calls.size(), k.reaches ? 1u : 0u);
        if (!k.reaches) continue;
        EXPECT_EQ(g_calls[0].msg, k.msg);
        EXPECT_EQ(g_calls[0].wparam, 3);
        EXPECT_EQ(g_calls[0].lparam, 0x50006);
        EXPECT_EQ(g_calls[0].block, k.block);
    }
    // Leaves the list empty for the query test, whatever order the tests run in.
    g_calls.clear();
}

TEST(DeShell, ChunkAccessGoesIntoDisplayBlocksOnly) {
    TestBlock block{};
    // Any non-zero pattern would do; a zero written over a zeroed field would go unnoticed.
    block.after = 0xA5A5A5A5;
    de_attach_chunks(&de_engine_def, DEM_OPENDISPLAY, &block);
    EXPECT_EQ(block.ch, &k_test_chunks);
    EXPECT_EQ(block.after, 0xA5A5A5A5u) << "the field after the chunk access was written";

    // A query's block is the 16-bit type-entry index: nothing may be written there.
    for (WORD msg : {DEM_GETINFO, DEM_ENGINELOADED, DEM_ENGINEUNLOADED}) {
        SCOPED_TRACE(msg);
        // As large as the block the shell would write to, so a wrong write lands inside this array
        // and is found, where a real two-byte index would have its neighbours overwritten.
        BYTE around[sizeof(DECHUNKBLOCK)];
        memset(around, 0xEE, sizeof around);
        de_attach_chunks(&de_engine_def, msg, around);
        for (size_t i = 0; i < sizeof around; ++i)
            ASSERT_EQ(around[i], 0xEE) << "byte " << i << " of a query's block was written";
    }

    // Starts zeroed, so a null ch afterwards means that the shell stored no chunk access for a
    // definition without one.
    TestBlock other{};
    de_attach_chunks(&k_single, DEM_OPENDISPLAY, &other);
    EXPECT_EQ(other.ch, nullptr) << "an engine without chunk access got one";
    // No expectation follows: the check is that a null block is passed over without a crash.
    de_attach_chunks(&de_engine_def, DEM_PAINT, nullptr);
}

// The scroll notes the view window heard: message and value.
std::vector<std::pair<UINT, LPARAM>> g_notes;

LRESULT note_parent(HWND h, UINT m, WPARAM w, LPARAM l) {
    // Relies on the scroll notes being numbered in one run between these two ends. Recorded notes
    // still go on to DefWindowProc like the rest.
    if (m >= VWN_VSCROLLPOS && m <= VWN_HSCROLLENABLE) g_notes.push_back({m, l});
    return DefWindowProc(h, m, w, l);
}

class DeScroll : public testing::Test {
  protected:
    // Zero until the window exists, so TearDown can tell whether there is something to destroy.
    HWND view = 0;
    DEDISPLAYHDR h{};
    void SetUp() override {
        WNDCLASS wc{};
        wc.lpfnWndProc = note_parent;
        wc.hInstance = w16_self_instance();
        wc.lpszClassName = "DESHELLVIEW";
        // The result is left unchecked: SetUp runs for each test and the class isn't unregistered,
        // so a second registration in the same process fails and the first one goes on serving.
        RegisterClass(&wc);
        view = CreateWindow("DESHELLVIEW", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, 0, 0,
                            w16_self_instance(), nullptr);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // windows without checks of their own. TearDown still runs.
        ASSERT_NE(view, 0);
        h.display = CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 280, 180, view,
                                 (HMENU)1, w16_self_instance(), nullptr);
        h.hscroll = CreateWindow("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0, 180, 280, 20,
                                 view, (HMENU)2, w16_self_instance(), nullptr);
        h.vscroll = CreateWindow("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 280, 0, 20, 180,
                                 view, (HMENU)3, w16_self_instance(), nullptr);
        ASSERT_TRUE(h.display && h.hscroll && h.vscroll);
        g_notes.clear();
    }
    void TearDown() override {
        // Destroying the view takes its three child windows along, so they need no cleanup of
        // their own.
        if (view) DestroyWindow(view);
        g_notes.clear();
    }
};

// The rows share the same two bars, so their order counts. A new scroll-bar control has the range
// 0 to 0, which would clip a position; the range rows therefore come before 250 and 17 are set.
// Switching off comes before switching on, so that both changes can be seen.
TEST_F(DeScroll, EachChangeIsToldToTheViewAndPutIntoItsBar) {
    struct Case {
        const char* name;
        BOOL vertical;
        WORD what;
        LPARAM value;
        UINT note;
    } cases[] = {
        {"vertical_range", TRUE, DESCROLL_RANGE, MAKELONG(0, 1000), VWN_VSCROLLRANGE},
        {"vertical_pos", TRUE, DESCROLL_POS, 250, VWN_VSCROLLPOS},
        {"vertical_off", TRUE, DESCROLL_ENABLE, DESCROLL_OFF, VWN_VSCROLLENABLE},
        {"vertical_on", TRUE, DESCROLL_ENABLE, DESCROLL_ON, VWN_VSCROLLENABLE},
        {"horizontal_range", FALSE, DESCROLL_RANGE, MAKELONG(2, 40), VWN_HSCROLLRANGE},
        {"horizontal_pos", FALSE, DESCROLL_POS, 17, VWN_HSCROLLPOS},
        {"horizontal_off", FALSE, DESCROLL_ENABLE, DESCROLL_OFF, VWN_HSCROLLENABLE},
        {"horizontal_on", FALSE, DESCROLL_ENABLE, DESCROLL_ON, VWN_HSCROLLENABLE},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        g_notes.clear();
        de_set_scroll(&h, k.vertical, k.what, k.value);
        // Exactly one note: a change told twice, or told for the other bar as well, fails here.
        ASSERT_EQ(g_notes.size(), 1u);
        EXPECT_EQ(g_notes[0].first, k.note)
            << "expected note " << k.note << ", got " << g_notes[0].first;
        EXPECT_EQ(g_notes[0].second, k.value);
        HWND bar = k.vertical ? h.vscroll : h.hscroll;
        if (k.what == DESCROLL_ENABLE) {
            EXPECT_EQ(IsWindowEnabled(bar), k.value == DESCROLL_ON);
        } else if (k.what == DESCROLL_POS) {
            EXPECT_EQ(GetScrollPos(bar, SB_CTL), (int)k.value);
        } else {
            // Starting values that no row expects, so a read that fills in nothing can't pass.
            int lo = -1, hi = -1;
            GetScrollRange(bar, SB_CTL, &lo, &hi);
            // A range is packed with its minimum in the low word and its maximum in the high word:
            // MAKELONG(2, 40) has to read back as 2 and 40.
            EXPECT_EQ(lo, LOWORD(k.value));
            EXPECT_EQ(hi, HIWORD(k.value));
        }
    }
}

TEST_F(DeScroll, WithoutADisplayWindowNothingIsTold) {
    // The display handle stays null, which leaves no window to reach the view from; just the
    // vertical bar is lent from the fixture.
    DEDISPLAYHDR none{};
    none.vscroll = h.vscroll;
    de_set_scroll(&none, TRUE, DESCROLL_POS, 0);
    // The range has to be set before position 7, which an empty range would clip to 0.
    de_set_scroll(&none, TRUE, DESCROLL_RANGE, MAKELONG(0, 10));
    de_set_scroll(&none, TRUE, DESCROLL_POS, 7);
    EXPECT_TRUE(g_notes.empty());
    EXPECT_EQ(GetScrollPos(h.vscroll, SB_CTL), 7) << "the bar still follows";
    // With no window to send to, both calls answer 0, the value a caller gets for an unhandled
    // message.
    EXPECT_EQ(de_tell(&none, VWN_SELECTIONCHANGED, 0, 0), 0);
    EXPECT_EQ(de_default(&none, WM_USER, 0, 0), 0);
}

} // namespace
