// The data-bound list against the stand-in's data control and list control (a real LISTBOX):
// visible rows and fills, the scroll bar's 16-bit scaling, the row height when the list leaves
// the metrics unanswered, direct moves, every key, and random sequences of keys and relative
// moves that must keep the loaded rows consecutive, at most k, and the selection on the record.
#include <random>
#include "bvtest.h"

namespace {

// Fixture holding one data control and the list control bound to it. A test calls make first,
// since the handles start at 0, and expect_window then checks the loaded rows against the top
// record the library returned.
class DataList : public HostTest {
  protected:
    // A list box whose client area is 100 pixels high, rows of 16 pixels.
    void make(LONG records, int row_height = 16) {
        // The data control comes first because the list control is created with its handle.
        data = fh_data_control_new(records);
        // The border takes one pixel above and one below, so 102 leaves the 100 that give 100 / 16
        // + 1 = 7 visible rows in the tests below.
        list = fh_list_control_new(data, fh_form_window(), RECT{0, 0, 120, 102}, row_height);
        box = fh_list_box(list);
    }
    // The controls go before the base class counts what is left alive. The tests that free their
    // controls in a loop set both handles to 0, which the checks here skip.
    void TearDown() override {
        if (list) fh_control_free(list);
        if (data) fh_control_free(data);
        HostTest::TearDown();
    }
    // Records count from 1 in the data control and the rows, from 0 in the library.
    void expect_window(LONG top, LONG k) {
        std::vector<LONG> rows = fh_list_rows(list);
        // A fatal check, since front() and back() below are undefined on an empty vector.
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front(), top + 1) << "row 0 shows the top record";
        EXPECT_LE((LONG)rows.size(), k) << "at most k rows are loaded";
        for (size_t i = 1; i < rows.size(); ++i)
            ASSERT_EQ(rows[i], rows[i - 1] + 1) << "rows are consecutive at row " << i;
        EXPECT_EQ(SendMessage(box, LB_GETCOUNT, 0, 0), (LRESULT)rows.size());
        EXPECT_EQ(fh_data_cursor(data), rows.back()) << "the cursor stands on the bottom row";
    }
    HCTL data = 0, list = 0;
    HWND box = 0;
};

TEST_F(DataList, VisibleRowsAndAFullLoad) {
    make(100);
    EXPECT_EQ(BVDATALISTSIZE(list, box), 7) << "100 / 16 + 1";
    BVDATALOAD(box, data, list, 5);
    EXPECT_EQ(fh_list_rows(list).size(), 14u) << "two screens, more than the 5 asked for";
    expect_window(0, 14);
    BVDATALOAD(box, data, list, 30);
    EXPECT_EQ(fh_list_rows(list).size(), 30u);
    int lo, hi;
    GetScrollRange(box, SB_VERT, &lo, &hi);
    // 100 records less the 7 visible rows.
    EXPECT_EQ(hi, 93);
    EXPECT_EQ(GetScrollPos(box, SB_VERT), 0);
}

// The messages a control was sent, as "message:wParam".
std::vector<std::string> sent(HCTL ctl) {
    // A log line starts with the message and wParam; a data request also ends with its action. So
    // a BOF query becomes "4140:0:16" and a list message "1186:1".
    std::vector<std::string> out;
    for (const std::string& line : fh_control_log(ctl)) {
        size_t a = line.find(' '), b = line.find(' ', a + 1);
        std::string m = line.substr(0, a) + ":" + line.substr(a + 1, b - a - 1);
        if (line.find("action") != std::string::npos) m += ":" + line.substr(line.rfind(' ') + 1);
        out.push_back(m);
    }
    return out;
}

TEST_F(DataList, AFullLoadSendsItsMessagesInOrder) {
    make(3);
    BVDATALOAD(box, data, list, 0);
    // Three records make four pairs of 1187 and 1188: the last pair belongs to the move past the
    // end, which takes no row. Redraw is stopped (1196:0) before the fill and resumed (65535 is
    // 0xFFFF) after the scroll bar is set.
    std::vector<std::string> want_list = {
        "8236:0", "1191:0", "1196:0", "1186:1", "1187:0", "1188:0", "1187:0", "1188:0",
        "1187:0", "1188:0", "1187:0", "1188:0", "1186:0", "8236:0", "8236:0", "1196:65535"};
    EXPECT_EQ(sent(list), want_list);
    std::vector<std::string> want_data = {"4140:0:16", "4140:0:17", "4143:0:67",
                                          "4143:0:64", "4143:0:65", "4143:0:65",
                                          "4143:0:65", "4140:0:21", "4140:0:21"};
    EXPECT_EQ(sent(data), want_data) << "BOF, EOF, last, first, next until none is taken";
    EXPECT_EQ(fh_list_rows(list), (std::vector<LONG>{1, 2, 3}));
}

TEST_F(DataList, TheScrollBarIsScaledInto16Bits) {
    // The range is (records - 7) / divisor. 32772 records give 32765, which needs no scaling; one
    // record more gives 32766, already halved to 16383. 40000 gives 39993 / 2 = 19996, and
    // position 39000 becomes 19500.
    struct Row {
        LONG records;
        int range;
        LONG position;
        int shown;
    } rows[] = {
        {100000, 24998, 50000, 12500}, {32772, 32765, 32000, 32000}, // one divisor
        {32773, 16383, 32000, 16000},  {40000, 19996, 39000, 19500}, {7, 0, 3, 0}, {3, 0, 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.records);
        make(r.records);
        BVVSETSCROLLRANGE(box, data, list);
        BVVSETSCROLLPOS(box, data, list, r.position);
        int lo, hi;
        GetScrollRange(box, SB_VERT, &lo, &hi);
        EXPECT_EQ(hi, r.range);
        EXPECT_EQ(GetScrollPos(box, SB_VERT), r.shown);
        // Freed in the loop because make overwrites the handles; zeroed below so that TearDown
        // does not free them again.
        fh_control_free(list);
        fh_control_free(data);
        list = data = 0;
    }
}

TEST_F(DataList, AnUnansweredRowHeightTakesTheListBoxItemHeight) {
    // A row height of 0 stands for a list that leaves the metrics unanswered.
    make(50, 0);
    int item = (int)SendMessage(box, LB_GETITEMHEIGHT, 0, 0);
    ASSERT_GT(item, 0);
    EXPECT_EQ(BVDATALISTSIZE(list, box), 100 / item + 1);
    BVDATALOAD(box, data, list, 1);
    EXPECT_EQ((int)fh_list_rows(list).size(), 2 * (100 / item + 1));
}

TEST_F(DataList, DirectMovesClampToTheRecords) {
    make(40);
    struct Row {
        LONG target, current, lands;
    } rows[] = {{0, 5, 1}, {-7, 1, 1}, {41, 1, 40}, {1000, 40, 40}, {12, 40, 12}, {13, 12, 13}};
    BVDATAMOVE(data, list, BVDA_MOVEFIRST);
    LONG at = 1;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.target);
        BVDATAMOVEDIRECT(data, list, at, fh_data_cursor(data));
        // The record where the last move landed is passed as the current one, so the moves form a
        // chain: 40 to 12, then 12 to 13.
        EXPECT_EQ(BVDATAMOVEDIRECT(data, list, r.target, at), r.lands);
        EXPECT_EQ(fh_data_cursor(data), r.lands);
        at = r.lands;
    }
    // A key the list does not handle answers -1 instead of a top record.
    EXPECT_EQ(BVDATAKEYDOWN(box, data, list, VK_LEFT, 0, 0, 0, 3, 0, 0), -1);
}

TEST_F(DataList, AnEmptyRecordSetLoadsNothingAndRestoresTheCursor) {
    make(0);
    HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    // A known cursor is set first, so that the comparison after the load shows whether it was put
    // back.
    SetCursor(arrow);
    BVDATALOAD(box, data, list, 5);
    EXPECT_TRUE(fh_list_rows(list).empty());
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_EQ(BVBOF(data, list), 1);
    EXPECT_EQ(BVEOF(data, list), 1);
}

TEST_F(DataList, HomeAFullLoadAndADirectMoveReachTheSameFirstRecord) {
    make(500);
    BVDATALOAD(box, data, list, 0);
    EXPECT_EQ(fh_list_rows(list).front(), 1) << "the load starts at the first record";
    LONG top = BVDATAKEYDOWN(box, data, list, VK_END, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(fh_list_current(list), 499) << "End: the last record, counted from 0";
    // The top record returned for End is handed back in, as the library is told the window's
    // position on each call.
    top = BVDATAKEYDOWN(box, data, list, VK_HOME, 0, 0, 0, 499, top, 0);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(fh_list_current(list), 0);
    EXPECT_EQ(fh_list_rows(list).front(), 1) << "Home shows the data control's first record";
    EXPECT_EQ(BVDATAMOVEDIRECT(data, list, 0, fh_data_cursor(data)), 1);
    EXPECT_EQ(fh_data_cursor(data), 1) << "and a direct move to 0 stands on it";
}

// The current record after a key, from a window whose top record is 0 and which shows records
// 0 to 6 (V = 7, pages of 5).
TEST_F(DataList, EveryKey) {
    // Row 6 spans pixels 96 to 112 of a 100-pixel client area, so moving down from 5 to 6 must
    // scroll to show it whole. Pages move by 5: 3 goes to 8 downwards and stops at 0 upwards.
    struct Row {
        const char* name;
        WORD key;
        LONG current, want;
        bool slides; // the first visible record moved
    } rows[] = {
        {"down_inside", VK_DOWN, 2, 3, false},
        {"down_to_the_bottom_edge", VK_DOWN, 5, 6, true},
        {"up_at_the_top", VK_UP, 0, 0, false},
        {"up", VK_UP, 4, 3, false},
        {"page_down", VK_NEXT, 3, 8, true},
        {"page_up_to_zero", VK_PRIOR, 3, 0, false},
        {"end", VK_END, 1, 199, true},
        {"home", VK_HOME, 4, 0, false},
        {"down_at_the_last", VK_DOWN, 199, 199, false},
        {"page_down_at_the_last", VK_NEXT, 199, 199, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        make(200);
        BVDATALOAD(box, data, list, 0);
        LONG top = 0;
        // Record 199 is not among the first 14 loaded rows, so End brings the window there before
        // the key under test.
        if (r.current > 100) top = BVDATAKEYDOWN(box, data, list, VK_END, 0, 0, 0, 0, 0, 0);
        // The list box index counts from the first loaded row, so adding the top record gives the
        // first visible record.
        LONG before = top + (LONG)SendMessage(box, LB_GETTOPINDEX, 0, 0);
        LONG got = BVDATAKEYDOWN(box, data, list, r.key, 0, 0, 0, r.current, top, 0);
        // The reported record is compared only when the key changes it; at either end there may be
        // no new report to read.
        if (r.current != r.want) {
            EXPECT_EQ(fh_list_current(list), r.want);
        }
        LONG first = got + (LONG)SendMessage(box, LB_GETTOPINDEX, 0, 0);
        if (r.slides) {
            EXPECT_GT(first, before) << "the rows scrolled down";
        } else {
            EXPECT_EQ(first, before) << "only the selection moved";
        }
        EXPECT_GE(r.want, first) << "the record is visible";
        EXPECT_LE(r.want, first + 6);
        EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), r.want - got) << "selected";
        expect_window(got, 14);
        fh_control_free(list);
        fh_control_free(data);
        list = data = 0;
    }
}

TEST_F(DataList, TheBackOffOfARefusedFirstRowStopsAtTheLoadedRows) {
    make(300);
    BVDATALOAD(box, data, list, 0);
    // From here the list refuses to put a requested row first, which makes the library try the row
    // above.
    fh_list_refuse_top(list, true);
    size_t logged = fh_control_log(list).size();
    LONG top = BVDATAMOVEREL(box, data, list, 0, 5, 0, 5, 0);
    EXPECT_EQ(top, 0);
    int asked = 0;
    // Only the lines logged since the call count; rfind with position 0 tests whether a line
    // starts with "1197 ".
    for (size_t i = logged; i < fh_control_log(list).size(); ++i)
        asked += fh_control_log(list)[i].rfind("1197 ", 0) == 0;
    EXPECT_EQ(asked, 6) << "rows 5 down to 0, then no further";
    EXPECT_EQ(SendMessage(box, LB_GETTOPINDEX, 0, 0), 0);
}

TEST_F(DataList, RandomKeysAndMovesKeepTheWindowConsecutive) {
    make(1000);
    BVDATALOAD(box, data, list, 0);
    // The fixed seed repeats the same sequence, so a failing step number can be reproduced.
    std::mt19937 rng(28);
    const WORD keys[] = {VK_DOWN, VK_UP, VK_NEXT, VK_PRIOR, VK_HOME, VK_END};
    LONG top = 0, current = 0;
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE(step);
        // Two steps in three are keys, the rest relative moves.
        if (rng() % 3) {
            WORD key = keys[rng() % 6];
            size_t logged = fh_control_log(list).size();
            LONG got = BVDATAKEYDOWN(box, data, list, key, 0, 0, 20, current, top, 0);
            ASSERT_GE(got, 0);
            top = got;
            // The current record is taken over only if this key logged a 1198 message; otherwise
            // the earlier value stands.
            for (size_t i = logged; i < fh_control_log(list).size(); ++i)
                if (fh_control_log(list)[i].rfind("1198 ", 0) == 0) current = fh_list_current(list);
        } else {
            LONG delta = (LONG)(rng() % 121) - 60;
            // Deltas run from -60 to 60; about one in ten is stretched to as much as 900 either
            // way, far outside the 20 loaded rows.
            if (rng() % 10 == 0) delta *= 15;
            LONG first = top + (LONG)SendMessage(box, LB_GETTOPINDEX, 0, 0);
            // The expected record is the first visible one plus delta, held within 0 to 999.
            current = std::max((LONG)0, std::min((LONG)999, first + delta));
            top = BVDATAMOVEREL(box, data, list, 20, current, top, delta, 0);
        }
        expect_window(top, 20);
        std::vector<LONG> rows = fh_list_rows(list);
        // The selection is checked only when the current record is loaded and its row lies wholly
        // inside the client area.
        if (current >= top && current < top + (LONG)rows.size()) {
            RECT rc, client;
            SendMessage(box, LB_GETITEMRECT, (WPARAM)(current - top), (LPARAM)&rc);
            GetClientRect(box, &client);
            if (rc.top >= 0 && rc.bottom <= client.bottom) {
                ASSERT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), current - top)
                    << "the selection is on the current record";
            }
        }
        // A fatal failure inside expect_window returns only from that helper, so the loop has to
        // stop itself.
        if (HasFatalFailure()) return;
    }
}

} // namespace
