// The view window's text positions and annotations over documents of the scripted filter in a
// view window: the chunk-text map across sections and its notes, text requests and conversions,
// tag annotations, and the annotation list with its order, removal, finding, going to, styles,
// tracking (colours, markers, overlaps), pointer events and limits.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <string>
#include <vector>
#include <w16/impl/testapi.h>
#include <kvdeproto.h>
#include <kvview.h>
#include "kvgolden.h"
#include "kvviewtest.h"
#include "w16test.h"

namespace {

class ViewText : public ViewTest {
  protected:
    static void SetUpTestSuite() {
        load("VWTEXT", {"KV89VW.DLL", "KV89FA.DLL", "KD89WP.DLL"}, {"KS89SCR.DLL"});
    }
    static void TearDownTestSuite() { unload(); }

    LRESULT convert(WORD direction, DWORD* display, DWORD* text) {
        VWCONVERTREC c = {};
        c.direction = direction;
        c.display = *display;
        c.text = *text;
        LRESULT r = SendMessage(host.view, VWM_CONVERTPOSITION, 0, (LPARAM)&c);
        *display = c.display;
        *text = c.text;
        return r;
    }
    // The display position of a text position.
    DWORD display_of(DWORD text) {
        DWORD d = 0;
        EXPECT_EQ(convert(VWCONV_TODISPLAY, &d, &text), 0) << "text position " << text;
        return d;
    }
    // The whole text through VWM_GETTEXT, chunk by chunk.
    std::string all_text() {
        std::string s;
        for (DWORD pos = 0;;) {
            VWGETTEXTREC g = {};
            g.pos = pos;
            if (SendMessage(host.view, VWM_GETTEXT, 0, (LPARAM)&g) != 0) break;
            if (g.text) {
                s.append((const char*)GlobalLock(g.text), g.count);
                GlobalUnlock(g.text);
                GlobalFree(g.text);
            }
            pos = g.first + (g.count ? g.count : 1);
        }
        return s;
    }
    LRESULT add_highlight(DWORD id, DWORD start, DWORD end, DWORD mask, DWORD display) {
        VWANNOREC r = {VWANNO_LONG1, 0, id, start, end, mask, 0, display};
        return SendMessage(host.view, VWM_ADDANNO, VWANNO_HIGHLIGHT, (LPARAM)&r);
    }
    LRESULT add_marker(DWORD id, DWORD at, WORD value) {
        BYTE r[VWANNO_SHORT2] = {};
        r[0] = VWANNO_SHORT2;
        memcpy(r + 4, &id, 4);
        memcpy(r + 8, &at, 4);
        memcpy(r + 20, &value, 2);
        return SendMessage(host.view, VWM_ADDANNO, VWANNO_MARKER, (LPARAM)r);
    }
    // Finds an annotation; its id in *id (0 when none).
    LRESULT find_anno(DWORD flags, DWORD value, DWORD pos = 0, VWANNOFINDREC* out = nullptr) {
        VWANNOFINDREC f = {sizeof f, 0, flags, value, pos, 0, 0, 0, 0};
        LRESULT r = SendMessage(host.view, VWM_FINDANNO, 0, (LPARAM)&f);
        if (out) *out = f;
        return r;
    }
    // Tracking as an engine does it, through the display block's callbacks: from start to pos.
    WORD track(DWORD start, DWORD pos, VWANNOTRACKREC* t) {
        HGLOBAL mem = (HGLOBAL)GetWindowWord(display(), 0);
        LPDEDISPLAYHDR h = (LPDEDISPLAYHDR)GlobalLock(mem);
        WORD a = h->start_anno_track(h, start, t);
        if (pos != start) a = h->track_anno(h, pos, t);
        GlobalUnlock(mem);
        return a;
    }
    // The events of annotations the parent hears, as "event id".
    std::vector<std::string> events;
    void hear_events() {
        answer = [this](UINT m, WPARAM, LPARAM lp) -> LRESULT {
            const VWANNOEVENTREC* r = (const VWANNOEVENTREC*)lp;
            if (m == VWN_ANNOEVENT && r)
                events.push_back(std::to_string(r->event) + " " + std::to_string(r->id));
            return 0;
        };
    }
};

// A script of paragraphs of one text each; sections separated by "sec".
std::string paragraphs(int n, const std::string& text, int sections = 1) {
    std::string s;
    for (int k = 0; k < sections; ++k) {
        s += (k ? "sec\n" : "") + std::string("type 0\n");
        for (int i = 0; i < n; ++i) s += "c " + text + " " + std::to_string(i) + "\np\n";
    }
    return s + "eof\n";
}

// Two sections of three chunks: six map entries in reading order, handed to the parent one by one
// with VWOPT_VIEWFLAGS 1 and then a last note without text; the second section's base is 3.
TEST_F(ViewText, TheMapCoversEveryChunkOfEverySection) {
    ASSERT_EQ(set_option(VWOPT_VIEWFLAGS, VWVIEW_TEXTAVAILABLE), 0);
    std::string handed;
    std::vector<WORD> indexes;
    int ends = 0;
    answer = [&](UINT m, WPARAM, LPARAM lp) -> LRESULT {
        if (m != VWN_TEXTAVAILABLE) return 0;
        if (!lp) {
            ++ends;
            return 0;
        }
        const VWCHUNKTEXT* t = (const VWCHUNKTEXT*)lp;
        indexes.push_back(t->index);
        handed.append((const char*)GlobalLock(t->text), t->count);
        GlobalUnlock(t->text);
        GlobalFree(t->text);
        GlobalFree(t->offsets);
        return 0;
    };
    view(paragraphs(150, std::string(56, 'w'), 2));
    EXPECT_EQ(indexes, (std::vector<WORD>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(ends, 1) << "the end of the text is told once";
    EXPECT_EQ(handed, all_text()) << "the notes hand over the text VWM_GETTEXT gives";
    DWORD second = (DWORD)handed.find("w 0\r", handed.find("w 149\r"));
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(HIWORD(display_of(second)), 3) << "section 1's first chunk is entry 3";
    w16_test_key(VK_CONTROL, TRUE);
    key(VK_NEXT);
    w16_test_key(VK_CONTROL, FALSE);
    pump();
    EXPECT_EQ(HIWORD(at(VWQP_SECTIONSTART)), 3) << "the engine of section 1 has base 3 x 65536";
}

// Memory that runs out while a chunk is mapped leaves it unmapped for the next idle step: with
// one of the last allocations of a reading step failing (the text blocks of the chunk just read,
// which the mapping makes after the chunker has read it), the map still ends with every chunk's
// text in order.
TEST_F(ViewText, AChunkMappedWhileMemoryRunsOutIsMappedLater) {
    const std::string script = paragraphs(150, std::string(56, 'w'), 2);
    auto open_file = [&] {
        std::ofstream(std::filesystem::path(w16test_root()) / "VIEWTEST.SCR", std::ios::binary)
            << script;
        bool open = false;
        ASSERT_EQ(kvxhost_view(&host, "C:\\VIEWTEST.SCR", 4900, &open), 0);
        ASSERT_TRUE(open);
    };
    // One idle step with allocations failing from the given one on (-1 none); the allocations
    // it asked for.
    auto step = [&](long fail_after, DWORD* failed) {
        DWORD calls = 0;
        w16_test_alloc_failure(fail_after < 0 ? 0x7FFFFFFF : fail_after);
        w16_test_advance(80);
        pump();
        w16_test_alloc_counts(&calls, failed);
        w16_test_alloc_failure(-1);
        return calls;
    };
    view(script);
    const std::string whole = all_text();
    SendMessage(host.view, VWM_CLOSEFILE, 0, 0);
    open_file();
    std::vector<DWORD> calls;
    DWORD failed = 0;
    for (int i = 0; i < 6; ++i) calls.push_back(step(-1, &failed));
    SendMessage(host.view, VWM_CLOSEFILE, 0, 0);
    int hit = 0;
    for (int i = 0; i < 6; ++i)
        for (DWORD back : {1u, 2u}) {
            if (calls[i] < back) continue;
            SCOPED_TRACE("step " + std::to_string(i) + ", allocation " +
                         std::to_string(calls[i] - back));
            open_file();
            for (int k = 0; k < i; ++k) step(-1, &failed);
            step((long)(calls[i] - back), &failed);
            hit += failed != 0;
            ASSERT_TRUE(kvxhost_read_ahead(&host, 600000));
            EXPECT_EQ(kvxhost_screen(&host), "");
            EXPECT_EQ(all_text(), whole) << "every chunk's text is mapped";
            SendMessage(host.view, VWM_CLOSEFILE, 0, 0);
        }
    EXPECT_GT(hit, 0) << "memory ran out while mapping";
}

// A chunk of hidden characters only gets a map entry without text and no note.
TEST_F(ViewText, AChunkWithoutTextHasAnEntryButNoNote) {
    ASSERT_EQ(set_option(VWOPT_VIEWFLAGS, VWVIEW_TEXTAVAILABLE), 0);
    std::vector<WORD> indexes;
    answer = [&](UINT m, WPARAM, LPARAM lp) -> LRESULT {
        if (m == VWN_TEXTAVAILABLE && lp) {
            const VWCHUNKTEXT* t = (const VWCHUNKTEXT*)lp;
            indexes.push_back(t->index);
            GlobalFree(t->text);
            GlobalFree(t->offsets);
        }
        return 0;
    };
    std::string s = "type 0\n";
    for (int i = 0; i < 1200; ++i) s += "x 41 4\n";
    view(s + "p\nc after\np\neof\n");
    ASSERT_FALSE(indexes.empty());
    EXPECT_NE(indexes.front(), 0) << "the hidden chunk is entry 0 and hands over nothing";
    DWORD d = display_of(0);
    EXPECT_GE(HIWORD(d), 1u) << "text position 0 lies after the empty entry";
}

// Every character's text position goes to a display position and back to itself.
TEST_F(ViewText, ConvertingEachWayGivesBackEveryTextPosition) {
    view(paragraphs(300, "words and more words", 1));
    std::string text = all_text();
    ASSERT_GT(text.size(), 4000u);
    int wrong = 0;
    DWORD last = 0;
    for (DWORD t = 0; t < text.size(); ++t) {
        DWORD d = 0, back = t;
        if (convert(VWCONV_TODISPLAY, &d, &back) != 0) {
            ++wrong;
            continue;
        }
        EXPECT_GE(d, last) << "display positions order like the text";
        last = d;
        DWORD tt = 0;
        if (convert(VWCONV_TOTEXT, &d, &tt) != 0 || tt != t) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    DWORD d = 0, t = (DWORD)text.size();
    EXPECT_EQ(convert(VWCONV_TODISPLAY, &d, &t), VWMERR_NOPOSITION) << "beyond the text";
    d = MAKELONG(0, 999);
    EXPECT_EQ(convert(VWCONV_TOTEXT, &d, &t), VWMERR_NOPOSITION) << "beyond the map";
}

// The answers of the text and position messages to records that are missing or wrong.
TEST_F(ViewText, TextAndPositionMessagesRefuseBadRequests) {
    view(paragraphs(3, "short"));
    DWORD a = 65536, b = 65535;
    const DWORD* pair[2] = {&a, &b};
    EXPECT_EQ(SendMessage(host.view, VWM_COMPAREPOSITIONS, 0, (LPARAM)pair), 1);
    EXPECT_EQ(SendMessage(host.view, VWM_GETTEXT, 0, 0), VWMERR_BADARG);
    EXPECT_EQ(SendMessage(host.view, VWM_CONVERTPOSITION, 0, 0), VWMERR_BADARG);
    VWCONVERTREC c = {};
    c.direction = 3;
    EXPECT_EQ(SendMessage(host.view, VWM_CONVERTPOSITION, 0, (LPARAM)&c), VWMERR_BADARG);
    VWGETTEXTREC g = {};
    g.pos = 100000;
    EXPECT_EQ(SendMessage(host.view, VWM_GETTEXT, 0, (LPARAM)&g), VWMERR_NOPOSITION);
    VWQUERYPOS q = {12, 0, VWQP_ANCHOR, 0, 0};
    EXPECT_EQ(SendMessage(host.view, VWM_QUERYPOSITION, 0, (LPARAM)&q), VWMERR_BADARG)
        << "a record of the wrong size";
}

// A tag of type 4097 begun in one chunk and ended in the next is one annotation over both; a
// text extracted again adds none.
TEST_F(ViewText, ATagAcrossChunksIsOneAnnotation) {
    std::string s = "type 0\n";
    for (int i = 0; i < 60; ++i) s += "c " + std::string(56, 'v') + "\np\n";
    s += "c before\ntag 4097 5\nc tagged\n";
    for (int i = 0; i < 60; ++i) s += "c " + std::string(56, 'u') + "\np\n";
    s += "endtag 4097 5\nc after\np\neof\n";
    view(s);
    VWANNOFINDREC f;
    ASSERT_EQ(find_anno(VWANNOSEL_EXACT | VWANNOFIND_FIRST, 0x82000000, 0, &f), 0);
    EXPECT_LT(HIWORD(f.start), HIWORD(f.end)) << "the annotation spans two chunks";
    all_text();
    VWANNOFINDREC g;
    EXPECT_EQ(find_anno(VWANNOSEL_EXACT | VWANNOFIND_LAST, 0x82000000, 0, &g), 0);
    EXPECT_EQ((DWORD)g.start, (DWORD)f.start)
        << "extracting the text again added no second annotation";
    EXPECT_EQ(find_anno(VWANNOSEL_EXACT | VWANNOFIND_AFTER, 0x82000000, f.start), 25);
}

// Annotations keep start order (equal starts after those there), and the find kinds walk it.
TEST_F(ViewText, AnnotationsKeepStartOrderAndAreFoundByKind) {
    view(paragraphs(3, "some text here"));
    DWORD p2 = display_of(2), p5 = display_of(5);
    EXPECT_EQ(add_highlight(1, p5, p5 + 2, 0, 0x9C), 0);
    EXPECT_EQ(add_highlight(2, p2, p2 + 2, 0, 0x9C), 0);
    EXPECT_EQ(add_highlight(3, p5, p5 + 2, 0, 0x9C), 0);
    struct Case {
        const char* name;
        DWORD kind, pos, id;
    } cases[] = {{"first", VWANNOFIND_FIRST, 0, 2},
                 {"last_is_the_second_5", VWANNOFIND_LAST, 0, 3},
                 {"from_5", VWANNOFIND_FROM, p5, 1},
                 {"after_2", VWANNOFIND_AFTER, p2, 1},
                 {"before_5", VWANNOFIND_BEFORE, p5, 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        VWANNOFINDREC f;
        ASSERT_EQ(find_anno(VWANNOSEL_BYMASK | k.kind, 0, k.pos, &f), 0);
        EXPECT_EQ((DWORD)f.id, k.id) << "expected id " << k.id << ", got " << f.id;
    }
    EXPECT_EQ(find_anno(VWANNOFIND_FIRST, 0), 25) << "without a match flag nothing matches";
    EXPECT_EQ(SendMessage(host.view, VWM_GOTOANNO, VWANNOSEL_EXACT | VWANNOFIND_FIRST, 3), 0);
    EXPECT_EQ(at(VWQP_ANCHOR), p5) << "going to an annotation puts the caret at its start";
}

// Tracking: a display value's colours from the 16-colour table (0x2000 leaves the text colour
// out, 0x4000 names a style record), a marker covering its one position, the later of two
// overlapping highlights applied but for one that ends after the other from a lower slot, and
// no change ahead when nothing lies ahead.
TEST_F(ViewText, TrackingGivesColoursMarkersAndTheOverlapRule) {
    view(paragraphs(3, "some text on a line"));
    VWOBJECTREC style = {sizeof style, 0, 4096, VWSTYLE_TEXT, 0, RGB(0, 128, 0), 0, 0};
    EXPECT_EQ(SendMessage(host.view, VWM_ADDOBJECT, 0, (LPARAM)&style), 0);
    EXPECT_EQ(SendMessage(host.view, VWM_ADDOBJECT, 0, (LPARAM)&style), VWMERR_BADARG)
        << "a key kept already";
    DWORD p = display_of(0);
    ASSERT_EQ(add_highlight(10, p + 1, p + 4, 0, 0x9C), 0);
    ASSERT_EQ(add_highlight(11, p + 6, p + 9, 0, MAKELONG(0x9C, VWANNODISP_NOTEXT)), 0);
    ASSERT_EQ(add_highlight(12, p + 11, p + 13, 0, MAKELONG(4096, VWANNODISP_STYLE)), 0);
    ASSERT_EQ(add_marker(13, p + 15, 7), 0);
    VWANNOTRACKREC t;
    WORD a = track(p, p + 2, &t);
    EXPECT_TRUE(a & VWTRACK_STYLE);
    EXPECT_TRUE(t.text_valid && t.back_valid);
    EXPECT_EQ((DWORD)t.text, RGB(255, 0, 0)) << "index 9 is red";
    EXPECT_EQ((DWORD)t.back, RGB(0, 0, 255)) << "index 12 is blue";
    track(p, p + 7, &t);
    EXPECT_FALSE(t.text_valid) << "0x2000 leaves the text colour out";
    EXPECT_TRUE(t.back_valid);
    track(p, p + 12, &t);
    EXPECT_TRUE(t.text_valid && !t.back_valid);
    EXPECT_EQ((DWORD)t.text, RGB(0, 128, 0)) << "the style record's colour";
    EXPECT_TRUE(track(p, p + 15, &t) & VWTRACK_MARKER);
    EXPECT_EQ((DWORD)t.marker, 7);
    EXPECT_FALSE(track(p, p + 16, &t) & VWTRACK_MARKER) << "a marker covers its position only";
    EXPECT_EQ(track(p + 100, p + 100, &t), 1) << "nothing ahead";
    EXPECT_EQ((DWORD)t.next, 0xFFFFFFFFu) << "no change comes";

    // Overlaps: B (later in start order) wins over A, unless B ends after A and came first.
    DWORD q = display_of(40);
    ASSERT_EQ(add_highlight(20, q, q + 10, 0, 0x01), 0);    // A, slot before B
    ASSERT_EQ(add_highlight(21, q + 2, q + 6, 0, 0x02), 0); // B inside A
    track(q, q + 4, &t);
    EXPECT_EQ((DWORD)t.back, RGB(0, 128, 0)) << "the later highlight is applied";
    DWORD r = display_of(60);
    ASSERT_EQ(add_highlight(31, r + 2, r + 12, 0, 0x03), 0); // later in start order, lower slot
    ASSERT_EQ(add_highlight(30, r, r + 8, 0, 0x04), 0);
    track(r, r + 4, &t);
    EXPECT_EQ((DWORD)t.back, RGB(0, 0, 128)) << "one ending later from a lower slot gives way";
}

// Removing with selector 0 keeps a document's tag annotations; removing the last frees the list.
TEST_F(ViewText, RemovingKeepsTagsAndTheLastFreesTheList) {
    view("type 0\nc a \ntag 4096 1\nc tagged\nendtag 4096 1\nc text\np\neof\n");
    ASSERT_EQ(find_anno(VWANNOSEL_EXACT | VWANNOFIND_FIRST, 0x81000000), 0);
    DWORD p = display_of(0);
    ASSERT_EQ(add_highlight(5, p, p + 1, 0, 0x9C), 0);
    SendMessage(host.view, VWM_REMOVEANNO, VWANNOSEL_OWNED, 0);
    EXPECT_EQ(find_anno(VWANNOSEL_EXACT | VWANNOFIND_FIRST, 5), 25) << "the host's went";
    EXPECT_EQ(find_anno(VWANNOSEL_EXACT | VWANNOFIND_FIRST, 0x81000000), 0) << "the tag stays";
    SendMessage(host.view, VWM_REMOVEANNO, VWANNOSEL_BYMASK, 0x81000000);
    EXPECT_EQ(find_anno(VWANNOSEL_BYMASK | VWANNOFIND_FIRST, 0), 25) << "the list is gone";
    EXPECT_EQ(add_highlight(6, p, p + 1, 0, 0x9C), 0) << "a new list is made";
}

// Moving the caret from inside a range with mask 12 to outside sends one leave, back one enter,
// within the range nothing.
TEST_F(ViewText, EnterAndLeaveFollowTheCaret) {
    view(paragraphs(3, "abcdefghijkl"));
    DWORD p = display_of(0);
    ASSERT_EQ(add_highlight(77, p + 3, p + 6, VWANNOEV_ENTER | VWANNOEV_LEAVE, 0x9C), 0);
    key(VK_HOME);
    hear_events();
    struct Step {
        const char* name;
        UINT vk;
        int times;
        std::vector<std::string> events;
    } steps[] = {{"into_the_range", VK_RIGHT, 3, {"4 77"}},
                 {"within_the_range", VK_RIGHT, 2, {}},
                 {"out_of_the_range", VK_RIGHT, 2, {"8 77"}},
                 {"back_into_it", VK_LEFT, 2, {"4 77"}}};
    for (const Step& k : steps) {
        SCOPED_TRACE(k.name);
        events.clear();
        for (int i = 0; i < k.times; ++i) key(k.vk);
        EXPECT_EQ(events, k.events);
    }
}

// A click and a double-click over a highlight reach the parent as events 1 and 2 of the
// annotations under the point that ask for them; a click beside them sends nothing.
TEST_F(ViewText, ClicksOverAHighlightReachTheParent) {
    view(paragraphs(3, "abcdefghijkl"));
    DWORD p = display_of(0), q = display_of(15);
    ASSERT_EQ(HIWORD(p), HIWORD(q));
    ASSERT_EQ(add_highlight(77, p, p + 14, VWANNOEV_CLICK | VWANNOEV_DOUBLECLICK, 0x9C), 0);
    ASSERT_EQ(add_highlight(78, p, p + 14, VWANNOEV_ENTER, 0x9C), 0);
    hear_events();
    struct Case {
        const char* name;
        int y;
        bool twice;
        std::vector<std::string> events;
    } cases[] = {{"click_inside", 5, false, {"1 77"}},
                 {"double_click_inside", 5, true, {"1 77", "2 77"}},
                 {"click_on_the_next_line", 30, false, {}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        key(VK_END);
        key(VK_DOWN);
        key(VK_DOWN);
        events.clear();
        if (k.twice) {
            double_click(20, k.y);
        } else {
            w16_test_advance(1000);
            mouse(WM_LBUTTONDOWN, 20, k.y);
            mouse(WM_LBUTTONUP, 20, k.y);
        }
        EXPECT_EQ(at(VWQP_ANCHOR) < p + 14, !k.events.empty()) << "where the click landed";
        std::vector<std::string> clicks;
        for (const std::string& e : events)
            if (e[0] == '1' || e[0] == '2') clicks.push_back(e);
        EXPECT_EQ(clicks, k.events);
    }
}

// A full list stores nothing and answers 13; a start outside the text map answers 15 and is not
// stored.
TEST_F(ViewText, AFullListAndAStartOutsideTheMapAreRefused) {
    view(paragraphs(3, "short text"));
    DWORD p = display_of(0);
    LRESULT r = 0;
    int stored = 0;
    for (; stored < 3000 && (r = add_highlight((DWORD)stored, p, p + 1, 0, 0x9C)) == 0; ++stored) {
    }
    EXPECT_EQ(r, VWMERR_NOMEMORY) << "after " << stored << " annotations";
    EXPECT_GT(stored, 1000);
    EXPECT_EQ(find_anno(VWANNOSEL_EXACT | VWANNOFIND_FIRST, (DWORD)stored), 25)
        << "the refused one was not stored";
    SendMessage(host.view, VWM_REMOVEANNO, VWANNOSEL_EXACT, 0);
    EXPECT_EQ(add_highlight(9999, p, p + 1, 0, 0x9C), 0) << "room again after a removal";
    EXPECT_EQ(add_highlight(5000, MAKELONG(0, 500), MAKELONG(4, 500), 0, 0x9C), VWMERR_BADARG);
    EXPECT_EQ(find_anno(VWANNOSEL_EXACT | VWANNOFIND_FIRST, 5000), 25) << "and not stored";
}

// A highlight in the third chunk of a document is drawn red on blue when its text is shown.
TEST_F(ViewText, AHighlightInTheThirdChunkIsDrawn) {
    view(paragraphs(150, std::string(56, 'h'), 1));
    std::string text = all_text();
    DWORD t = (DWORD)text.find("h 140\r");
    ASSERT_NE(t, std::string::npos);
    DWORD d = display_of(t - 10);
    ASSERT_GE(HIWORD(d), 2) << "the text lies in the third chunk";
    VWGOTOPOS g = {sizeof g, 0, VWGOTO_MIDDLE, d};
    ASSERT_EQ(SendMessage(host.view, VWM_GOTOPOSITION, 0, (LPARAM)&g), 0);
    SetFocus(host.top);
    auto blue = [&]() {
        int n = 0;
        for (uint32_t c : pixels()) n += c == 0x0000FF;
        return n;
    };
    EXPECT_EQ(blue(), 0);
    ASSERT_EQ(add_highlight(1, d, display_of(t + 2), 0, 0x9C), 0);
    EXPECT_GT(blue(), 100) << "the highlight's background is drawn";
    SendMessage(host.view, VWM_REMOVEANNO, VWANNOSEL_EXACT, 1);
    EXPECT_EQ(blue(), 0) << "and gone with it";
}

// A file's second section brings the tab strip with a tab for each section; a click on a tab
// shows that section. One golden picture of the window with its strip.
TEST_F(ViewText, TheTabStripShowsSectionsAndAClickChangesThem) {
    view("type 0\nname Intro\nc first section\np\nsec\ntype 0\nname Figures\nc second "
         "section\np\nsec\ntype 0\nname Notes\nc third section\np\neof\n");
    HWND strip = GetDlgItem(host.view, 3);
    ASSERT_NE(strip, 0) << "the strip appears at the second section";
    ASSERT_TRUE(IsWindowVisible(strip));
    EXPECT_EQ(SendMessage(strip, VWTM_GETCURRENT, 0, 0), 0);
    std::string out = w16test_root() + "/vw_tabs.png";
    ASSERT_EQ(kvxhost_save_png(&host, out), 0);
    EXPECT_EQ(kvgolden_compare(out, "viewer/viewwnd/tests/golden/vw_tabs.png"), "");
    RECT r;
    GetWindowRect(strip, &r);
    int b = (int)SendMessage(strip, VWTM_GETHEIGHT, 0, 0);
    // The second tab lies right of the two arrow buttons and the first tab.
    int x = 0;
    for (int px = r.left + 2 * b + 4; px < r.right; ++px) {
        w16_test_advance(1000);
        mouse(WM_LBUTTONDOWN, px, r.top + b / 2);
        mouse(WM_LBUTTONUP, px, r.top + b / 2);
        VWTOOLDOC d = kvxhost_doc(&host);
        if (d.current != 0) {
            x = px;
            EXPECT_EQ(d.current, 1) << "the first other tab is the second section's";
            break;
        }
    }
    EXPECT_GT(x, 0) << "a click on a tab changed the section";
    EXPECT_EQ(SendMessage(strip, VWTM_GETCURRENT, 0, 0), 1);
    SendMessage(host.view, VWM_CLOSEFILE, 0, 0);
    pump();
    EXPECT_FALSE(IsWindow(strip)) << "closing the file takes the strip away";
}

} // namespace
