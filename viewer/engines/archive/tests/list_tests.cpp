// The archive engine's member list over archive chunks of the tests' own: the registry answers,
// the column texts, the list filled chunk by chunk as the section grows, the four sort modes,
// selection, the clipboard lines, scrolling and keys, and damaged chunks that end cleanly.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include <kvbytes.h>
#include "arc_private.h"
#include "detest.h"
#include "recorder.h"
#include "w16test.h"
#include <w16/dos.h>
#include <w16/impl/kernel_impl.h>
#include <w16/impl/testapi.h>
#include <fstream>
#include <filesystem>

namespace {

// One member as the filter lists it: the fields of its entry.
struct Member {
    std::string name, path, comment;
    WORD method = SOARCM_DEFLATED;
    WORD date = 0, time = 0;
    DWORD size = 0;
    std::string flags = "FFFF";
    bool with_path = true;
    WORD result = VWEXTRACT_DONE; // what the filter answers when asked to extract it
    bool cancel = false;          // the user presses Cancel while it is written
};

void put_field(std::vector<BYTE>& c, DWORD& at, WORD id, const void* data, WORD n) {
    kv_put16(&c[at], id);
    kv_put16(&c[at + 2], n);
    memcpy(&c[at + 4], data, n);
    at += 4 + n;
}

// An archive section as the chunker holds it: entries packed into 4,096-byte chunks (per_chunk
// entries each), the chunk table, and how many chunks are complete so far.
struct TestArchive {
    std::vector<Member> members;
    size_t per_chunk = 3;
    size_t shown = (size_t)-1; // complete chunks shown; the next is being built
    std::vector<HGLOBAL> chunks;
    HGLOBAL table = 0;

    size_t chunk_count() const { return (members.size() + per_chunk - 1) / per_chunk; }
    size_t complete_count() const { return shown < chunk_count() ? shown : chunk_count(); }
    void build() {
        free();
        std::vector<BYTE> t(sizeof(CHCHUNKENTRY) * (chunk_count() + 1));
        for (size_t c = 0; c < chunk_count(); ++c) {
            std::vector<BYTE> bytes(CHARC_CHUNKSIZE);
            DWORD at = 0;
            size_t first = c * per_chunk, i = 0;
            for (; i < per_chunk && first + i < members.size(); ++i) {
                const Member& m = members[first + i];
                kv_put16(&bytes[ch_arc_index_at((DWORD)i)], (WORD)at);
                put_field(bytes, at, SOARC_NAME, m.name.data(), (WORD)m.name.size());
                if (m.with_path)
                    put_field(bytes, at, SOARC_PATH, m.path.data(), (WORD)m.path.size());
                put_field(bytes, at, SOARC_METHOD, &m.method, 2);
                put_field(bytes, at, SOARC_COMMENT, m.comment.data(), (WORD)m.comment.size());
                put_field(bytes, at, SOARC_DATE, &m.date, 2);
                put_field(bytes, at, SOARC_TIME, &m.time, 2);
                put_field(bytes, at, SOARC_SIZE, &m.size, 4);
                put_field(bytes, at, SOARC_FLAGS, m.flags.data(), SOARC_FLAGCOUNT);
                kv_put16(&bytes[at], CHARC_ENDWORD);
                at += 2;
            }
            chunks.push_back(detest_block(bytes, CHARC_CHUNKSIZE));
            BYTE* e = &t[c * sizeof(CHCHUNKENTRY)];
            kv_put16(e + CHCE_ARC_FIRST, (WORD)first);
            kv_put16(e + CHCE_ARC_LAST, (WORD)(first + i - 1));
        }
        table = detest_block(t, (DWORD)t.size());
        refresh();
    }
    // Marks the chunks shown complete in the table.
    void refresh() {
        BYTE* t = (BYTE*)GlobalLock(table);
        for (size_t c = 0; c < chunk_count(); ++c)
            t[c * sizeof(CHCHUNKENTRY) + CHCEOFF_FLAGS] = c < complete_count() ? CHCE_COMPLETE : 0;
        GlobalUnlock(table);
    }
    // Overwrites bytes of a chunk, as damage.
    void damage(size_t chunk, DWORD at, std::vector<BYTE> bytes) {
        BYTE* c = (BYTE*)GlobalLock(chunks[chunk]);
        memcpy(c + at, bytes.data(), bytes.size());
        GlobalUnlock(chunks[chunk]);
    }
    void free() {
        for (HGLOBAL h : chunks) GlobalFree(h);
        chunks.clear();
        if (table) GlobalFree(table);
        table = 0;
    }
    ~TestArchive() { free(); }
};

TestArchive* g_arc = nullptr;
// The temporary files the view window was told of, with their paths and contents then.
std::vector<VWTEMPFILEREC> g_tempfiles;
std::vector<std::string> g_tempfile_paths, g_tempfile_data;

HGLOBAL test_get_chunk(WORD, WORD chunk, HGLOBAL) {
    return g_arc && chunk < g_arc->complete_count() ? g_arc->chunks[chunk] : 0;
}
BOOL test_section_info(HGLOBAL, WORD section, DESECINFO* out) {
    if (!g_arc || section != 0) return FALSE;
    memset(out, 0, sizeof *out);
    out->type = SOSECT_ARCHIVE;
    out->chunks = g_arc->table;
    out->last = (WORD)g_arc->complete_count();
    out->complete = g_arc->complete_count() == g_arc->chunk_count();
    return TRUE;
}
WORD test_total_chunks(WORD, HGLOBAL) {
    return g_arc ? (WORD)g_arc->complete_count() : 0;
}
// The filter's extraction: "data of NAME" written to the request's file, the member's result.
std::vector<SHORT> g_extracted;
void test_filter_special(DWORD_PTR a1, DWORD_PTR a2, DWORD_PTR a3, DWORD_PTR a4, DWORD_PTR,
                         HGLOBAL) {
    WORD* result = (WORD*)a4;
    *result = VWEXTRACT_DAMAGED;
    VWEXTRACTREQ* req = (VWEXTRACTREQ*)GlobalLock(VWSPECIAL_REQUEST(a1));
    if (!req) return;
    SHORT index = req->index;
    HFILE f = (HFILE)req->hFile;
    GlobalUnlock(VWSPECIAL_REQUEST(a1));
    g_extracted.push_back(index);
    if (!g_arc || index < 0 || (size_t)index >= g_arc->members.size()) return;
    const Member& m = g_arc->members[(size_t)index];
    std::string data = "data of " + m.name;
    _lwrite(f, data.data(), (UINT)data.size());
    if (m.cancel) SendMessage(((DEARCBLOCK*)a3)->hdr.display, ARCM_CANCEL, 0, 0);
    *result = ((VWEXTRACTPROGRESS)a2)((void*)a3, 100) ? VWEXTRACT_DONE : m.result;
}
const DECHUNKS test_arc_chunks = {.get_chunk = test_get_chunk,
                                  .section_info = test_section_info,
                                  .total_chunks = test_total_chunks,
                                  .filter_special = test_filter_special};

// DOS date and time words.
constexpr WORD dos_date(int y, int m, int d) {
    return (WORD)(((y - 1980) << 9) | (m << 5) | d);
}
constexpr WORD dos_time(int h, int m, int s) {
    return (WORD)((h << 11) | (m << 5) | (s / 2));
}

// An archive display: a view window and display window of recorder windows with scroll bars;
// the display window hands the list box's messages to the engine, as the view window's does.
struct ArcView {
    DeFonts fonts;
    DeSurface surf;
    DeOptions opt;
    DEARCBLOCK* b = nullptr;
    HWND view = 0, display = 0;
    ArcView(TestArchive* a, DWORD sort = ARCSORT_ARCHIVE, int width = 640, int height = 200)
        : surf(width, height) {
        g_arc = a;
        a->build();
        opt.set32(VWOPT_ARCSORT, sort);
        opt.intl('.', ',', '/', ':', "$", 1, 0);
        b = (DEARCBLOCK*)calloc(1, sizeof(DEARCBLOCK));
        detest_wire(&b->hdr, &surf, &opt);
        b->hdr.section_type = SOSECT_ARCHIVE;
        b->st.ch = &test_arc_chunks;
        DEARCBLOCK* blk = b;
        rec_hook([blk](HWND h, UINT msg, WPARAM wp, LPARAM lp, LRESULT* r) {
            if (msg == VWN_TEMPFILE && h == GetParent(blk->hdr.display)) {
                g_tempfiles.push_back(*(const VWTEMPFILEREC*)lp);
                g_tempfile_paths.push_back((const char*)g_tempfiles.back().file.spec);
                OFSTRUCT of{};
                HFILE f = OpenFile(g_tempfile_paths.back().c_str(), &of, OF_READ);
                char buf[64] = {};
                if (f != HFILE_ERROR) _lread(f, buf, sizeof buf - 1), _lclose(f);
                g_tempfile_data.push_back(buf);
                return false;
            }
            if (h != blk->hdr.display) return false;
            switch (msg) {
            case WM_MEASUREITEM:
            case WM_DRAWITEM:
            case WM_COMPAREITEM:
            case WM_VKEYTOITEM:
            case WM_CHARTOITEM:
            case WM_COMMAND:
            case WM_HSCROLL:
            case ARCM_CANCEL: *r = de_deproc((WORD)msg, (WORD)wp, lp, blk); return true;
            default: return false;
            }
        });
        view = detest_view_windows(&b->hdr, width, height);
        display = b->hdr.display;
    }
    ~ArcView() {
        if (b->st.flags & ARCS_OPEN) send(DEM_CLOSEDISPLAY);
        rec_hook(nullptr);
        detest_wire(&b->hdr, nullptr, nullptr);
        DestroyWindow(view);
        ::free(b);
        g_arc = nullptr;
    }
    LONG_PTR send(WORD msg, WORD wparam = 0, LPARAM lparam = 0) {
        return de_deproc(msg, wparam, lparam, b);
    }
    void open() { send(DEM_OPENDISPLAY); }
    HWND list() const { return b->st.list; }
    // The names of the members in list order.
    std::vector<std::string> names() {
        std::vector<std::string> out;
        LRESULT n = SendMessage(list(), LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            ARCENTRY e;
            arc_read_entry(b, (DWORD)SendMessage(list(), LB_GETITEMDATA, (WPARAM)i, 0), &e);
            out.push_back(e.name);
        }
        return out;
    }
    std::string clip() {
        VWCLIPREQ req{};
        req.size = sizeof req;
        req.format = VWCF_TEXT;
        if (send(DEM_RENDERCLIP, 0, (LPARAM)&req) != 1) return "<none>";
        std::string s((const char*)GlobalLock(req.handle));
        GlobalUnlock(req.handle);
        GlobalFree(req.handle);
        return s;
    }
};

class ArcList : public RecorderTest {
  public:
    ArcList() : RecorderTest({VWN_SELECTIONCHANGED}) {}
};

// Four members of different names, sizes and dates, three to a chunk.
void four(TestArchive& a) {
    a.members = {
        {"readme.txt", "", "first", SOARCM_STORED, dos_date(1999, 12, 31), dos_time(23, 59, 58),
         300},
        {"alpha.c", "src/lib", "", SOARCM_DEFLATED, dos_date(2000, 1, 1), dos_time(0, 0, 0), 20},
        {"zeta.bin", "", "", SOARCM_SHRUNK, dos_date(1995, 6, 15), dos_time(12, 30, 0), 9000},
        {"mid.doc", "docs", "a comment", 9, dos_date(2000, 1, 1), dos_time(9, 5, 4), 100},
    };
    a.members[0].with_path = false;
}

} // namespace

TEST(ArcEngine, RegistryAnswers) {
    struct Case {
        WORD query;
        LONG_PTR answer;
    } cases[] = {
        {DEINFO_LEVEL, 128},
        {DEINFO_HEADERSIZE, 220},
        {DEINFO_BLOCKSIZE, (LONG_PTR)sizeof(DEARCBLOCK)},
        {DEINFO_TYPEKEY, MAKELONG(SOSECT_ARCHIVE, VWCLASS_FILTER)},
        {DEINFO_CAPS, 3},
        {DEINFO_7, 12},
        {DEINFO_KINDNAME, MAKELONG(DEKIND_ARCHIVE, 1)},
        {DEINFO_PAGESTATESIZE, 10},
        {99, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(de_deproc(DEM_GETINFO, c.query, 0, nullptr), c.answer) << c.query;
    EXPECT_EQ(de_deproc(DEM_ENGINELOADED, 0, 0, nullptr), 0);
}

TEST(ArcEngine, DateTexts) {
    struct Case {
        WORD date, order;
        const char* text;
    } cases[] = {
        {dos_date(2000, 1, 1), 0, "01/01/00"},   {dos_date(1999, 12, 31), 0, "12/31/99"},
        {dos_date(1999, 12, 31), 1, "31/12/99"}, {dos_date(2007, 3, 9), 2, "07/03/09"},
        {dos_date(2107, 11, 2), 0, "11/02/07"},
    };
    for (const Case& c : cases) {
        DeOptions o;
        o.intl('.', ',', '/', ':', "$", 1, c.order);
        char out[16];
        arc_date_text(o.values[VWOPT_INTL].data(), c.date, out);
        EXPECT_STREQ(out, c.text);
    }
}

TEST(ArcEngine, TimeTexts) {
    struct Case {
        const char *am, *pm;
        WORD time;
        const char* text;
    } cases[] = {
        {"AM", "PM", dos_time(23, 59, 58), "11:59:58 PM"},
        {"AM", "PM", dos_time(12, 0, 0), "12:00:00 PM"},
        {"AM", "PM", dos_time(0, 5, 0), "12:05:00 AM"},
        {"AM", "PM", dos_time(24, 0, 0), "12:00:00 AM"},
        {"AM", "PM", dos_time(9, 5, 4), "09:05:04 AM"},
        {"AM", "", dos_time(17, 1, 2), "17:01:02 AM"},
        {"AM", "", dos_time(0, 1, 2), "12:01:02 AM"},
        {"", "", dos_time(0, 1, 2), "00:01:02 "},
        {"", "", dos_time(23, 0, 0), "23:00:00 "},
    };
    for (const Case& c : cases) {
        BYTE intl[32] = {};
        intl[2] = '/', intl[3] = ':';
        strcpy((char*)intl + 12, c.am);
        strcpy((char*)intl + 20, c.pm);
        char out[32];
        arc_time_text(intl, c.time, out);
        EXPECT_STREQ(out, c.text) << c.time;
    }
}

TEST_F(ArcList, OpenListsCompleteChunksAndGrows) {
    TestArchive a;
    four(a);
    a.per_chunk = 2;
    a.shown = 1;
    ArcView v(&a);
    v.open();
    EXPECT_EQ(rec_take(), "view:" + rec_name(VWN_SELECTIONCHANGED));
    EXPECT_EQ(v.names(), (std::vector<std::string>{"readme.txt", "alpha.c"}));
    a.shown = 2;
    a.refresh();
    EXPECT_EQ(v.send(DEM_SECTIONGREW), 1);
    EXPECT_EQ(v.names(),
              (std::vector<std::string>{"readme.txt", "alpha.c", "zeta.bin", "mid.doc"}));
    EXPECT_EQ(v.b->st.item_count, 4u);
}

TEST_F(ArcList, SortModes) {
    struct Case {
        DWORD sort;
        std::vector<std::string> names;
    } cases[] = {
        {ARCSORT_ARCHIVE, {"readme.txt", "alpha.c", "zeta.bin", "mid.doc"}},
        {ARCSORT_NAME, {"alpha.c", "mid.doc", "readme.txt", "zeta.bin"}},
        {ARCSORT_SIZE, {"alpha.c", "mid.doc", "readme.txt", "zeta.bin"}},
        {ARCSORT_DATE, {"zeta.bin", "readme.txt", "alpha.c", "mid.doc"}},
    };
    for (const Case& c : cases) {
        TestArchive a;
        four(a);
        ArcView v(&a, c.sort);
        v.open();
        EXPECT_EQ(v.names(), c.names) << c.sort;
    }
    // Changing the option rebuilds the list in the new order, without the selection.
    TestArchive a;
    four(a);
    ArcView v(&a);
    v.open();
    v.send(DEM_SELECTALL);
    v.opt.set32(VWOPT_ARCSORT, ARCSORT_NAME);
    v.send(DEM_OPTIONCHANGED, 0, VWOPTID(VWOPT_ARCSORT));
    EXPECT_EQ(v.names(), cases[1].names);
    EXPECT_EQ(SendMessage(v.list(), LB_GETSELCOUNT, 0, 0), 0);
}

TEST_F(ArcList, SelectAllAndClipboardLines) {
    TestArchive a;
    four(a);
    ArcView v(&a);
    v.open();
    rec_take();
    EXPECT_EQ(v.clip(), "");
    v.send(DEM_SELECTALL);
    EXPECT_EQ(rec_take(), ""); // select-all tells the view window nothing
    EXPECT_EQ(SendMessage(v.list(), LB_GETSELCOUNT, 0, 0), 4);
    // A time field of 0 (midnight) leaves the time column empty, as a date of 0 does the date's.
    EXPECT_EQ(v.clip(),
              "readme.txt\t12/31/99\t11:59:58 PM\t300 Bytes\tStored (no compression)\tfirst\r\n"
              "alpha.c\t01/01/00\t\t20 Bytes\tDeflated\tsrc\\lib\t\r\n"
              "zeta.bin\t06/15/95\t12:30:00 PM\t9000 Bytes\tShrunk\t\r\n"
              "mid.doc\t01/01/00\t09:05:04 AM\t100 Bytes\tUnknown\tdocs\ta comment\r\n");
    // A click on one item: the view window learns a selection exists.
    SendMessage(v.list(), LB_SETSEL, FALSE, -1);
    SendMessage(v.display, WM_COMMAND, ARC_LISTID, MAKELPARAM(v.list(), LBN_SELCHANGE));
    EXPECT_EQ(rec_take(), "view:" + rec_name(VWN_SELECTIONCHANGED));
    EXPECT_EQ(v.clip(), "");
    VWCLIPREQ bitmap{sizeof bitmap, 2, 0, 0, 0};
    EXPECT_EQ(v.send(DEM_RENDERCLIP, 0, (LPARAM)&bitmap), 0);
}

TEST_F(ArcList, DrawsColumnsAndSelection) {
    TestArchive a;
    four(a);
    ArcView v(&a);
    v.open();
    DeSurface& s = v.surf;
    LONG h = v.b->st.item_height;
    for (UINT i = 0; i < 2; ++i) {
        DRAWITEMSTRUCT di{ODT_LISTBOX,
                          ARC_LISTID,
                          i,
                          ODA_DRAWENTIRE,
                          (UINT)(i ? ODS_SELECTED : 0),
                          v.list(),
                          s.dc,
                          {0, (int)(i * h), 640, (int)((i + 1) * h)},
                          (DWORD_PTR)i};
        EXPECT_EQ(SendMessage(v.display, WM_DRAWITEM, ARC_LISTID, (LPARAM)&di), 1);
    }
    // The first item: dark text on white in the name and method columns.
    LONG m = v.b->st.max_width, avg = v.b->st.avg_width;
    EXPECT_GT(s.dark(m, 0, 14 * m, h), 0);
    EXPECT_GT(s.dark(14 * m + 45 * avg, 0, 14 * m + 60 * avg, h), 0);
    EXPECT_EQ(s.pixel(630, h / 2), RGB(255, 255, 255));
    // The selected second item is white on black.
    EXPECT_EQ(s.pixel(630, h + h / 2), RGB(0, 0, 0));
    EXPECT_GE(v.b->st.widest, ARC_MINRIGHT);
}

TEST_F(ArcList, ScrollingAndKeys) {
    TestArchive a;
    for (int i = 0; i < 40; ++i)
        a.members.push_back(
            {"m" + std::to_string(100 + i), "", "", 0, dos_date(2001, 1, 1), 0, (DWORD)i});
    ArcView v(&a);
    v.open();
    ASSERT_EQ(v.b->st.item_count, 40u);
    EXPECT_TRUE(IsWindowEnabled(v.b->hdr.vscroll));
    v.send(WM_VSCROLL, SB_BOTTOM);
    EXPECT_EQ(GetScrollPos(v.b->hdr.vscroll, SB_CTL), ARC_SCROLLMAX);
    v.send(WM_VSCROLL, SB_TOP);
    EXPECT_EQ(SendMessage(v.list(), LB_GETTOPINDEX, 0, 0), 0);
    EXPECT_EQ(GetScrollPos(v.b->hdr.vscroll, SB_CTL), 0);
    v.send(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(SendMessage(v.list(), LB_GETTOPINDEX, 0, 0), 1);
    // Right and Left in the list scroll the columns by the widest character; never below 0.
    EXPECT_EQ(SendMessage(v.display, WM_VKEYTOITEM, VK_RIGHT, MAKELPARAM(v.list(), 0)), -2);
    EXPECT_EQ(v.b->st.hoffset, (LONG)v.b->st.max_width);
    EXPECT_GT(GetScrollPos(v.b->hdr.hscroll, SB_CTL), 0);
    SendMessage(v.display, WM_VKEYTOITEM, VK_LEFT, MAKELPARAM(v.list(), 0));
    SendMessage(v.display, WM_VKEYTOITEM, VK_LEFT, MAKELPARAM(v.list(), 0));
    EXPECT_EQ(v.b->st.hoffset, 0);
    // Keys the display window has work the list the same way.
    v.send(WM_KEYDOWN, VK_RIGHT);
    EXPECT_EQ(v.b->st.hoffset, (LONG)v.b->st.max_width);
    v.send(WM_KEYDOWN, VK_END);
    EXPECT_EQ(SendMessage(v.list(), LB_GETCARETINDEX, 0, 0), 39);
    EXPECT_EQ(SendMessage(v.display, WM_VKEYTOITEM, 'A', MAKELPARAM(v.list(), 0)), -1);
    EXPECT_EQ(SendMessage(v.display, WM_VKEYTOITEM, VK_TAB, MAKELPARAM(v.list(), 0)), -2);
    EXPECT_EQ(GetFocus(), v.display);
    // A short list leaves the vertical bar off.
    TestArchive few;
    four(few);
    ArcView w(&few);
    w.open();
    EXPECT_FALSE(IsWindowEnabled(w.b->hdr.vscroll));
}

TEST_F(ArcList, LongNamesAndIdsAreWholeWords) {
    TestArchive a;
    a.members = {{std::string(256, 'n'), "", "", 0, 0, 0, 1}};
    ArcView v(&a);
    v.open();
    ARCENTRY e;
    ASSERT_TRUE(arc_read_entry(v.b, 0, &e));
    EXPECT_EQ(strlen(e.name), 256u);
    // A field of id 257 is not the name.
    a.damage(0, CHARCF_ID, {0x01, 0x01});
    ASSERT_TRUE(arc_read_entry(v.b, 0, &e));
    EXPECT_STREQ(e.name, "");
}

// The list-box procedure the engine exports makes its window the list of the display block that
// the parent display window holds in word 0; a parent without a block keeps nothing.
TEST(ArcListProc, StoresItsWindowAsTheDisplayBlocksList) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.cbWndExtra = 6;
    wc.lpszClassName = "ArcTestDisplay";
    RegisterClass(&wc);
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEARCBLOCK));
    ASSERT_TRUE(mem);
    HWND display = CreateWindow("ArcTestDisplay", "", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0, 0, 0);
    HWND list = CreateWindow("LISTBOX", "", WS_CHILD, 0, 0, 50, 50, display, 0, 0, 0);
    HWND alone = CreateWindow("LISTBOX", "", WS_OVERLAPPED, 0, 0, 50, 50, 0, 0, 0, 0);
    ASSERT_TRUE(display && list && alone);
    EXPECT_EQ(LXDEARCLBWNDPROC(list, WM_CREATE, 0, 0), 0);
    EXPECT_EQ(((LPDEARCBLOCK)GlobalLock(mem))->st.list, (HWND)0);
    GlobalUnlock(mem);
    SetWindowWord(display, 0, mem);
    EXPECT_EQ(LXDEARCLBWNDPROC(list, WM_CREATE, 0, 0), 0);
    EXPECT_EQ(LXDEARCLBWNDPROC(alone, WM_CREATE, 0, 0), 0);
    EXPECT_EQ(((LPDEARCBLOCK)GlobalLock(mem))->st.list, list);
    GlobalUnlock(mem);
    DestroyWindow(alone);
    DestroyWindow(display);
    GlobalFree(mem);
}

TEST_F(ArcList, DamagedChunksEndCleanly) {
    struct Case {
        const char* what;
        DWORD at;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"index word past the chunk", ch_arc_index_at(1), {0xF0, 0x0F}},
        {"field longer than the chunk", CHARCF_LENGTH, {0xFF, 0xFF}},
        {"no end word", 0, std::vector<BYTE>(CHARC_CHUNKSIZE - 8, 0x11)},
    };
    for (const Case& c : cases) {
        TestArchive a;
        four(a);
        ArcView v(&a);
        a.damage(0, c.at, c.bytes);
        v.open();
        v.send(DEM_SELECTALL);
        std::string text = v.clip();
        EXPECT_NE(text, "<none>") << c.what;
        DRAWITEMSTRUCT di{ODT_LISTBOX, ARC_LISTID,      0, ODA_DRAWENTIRE, 0, v.list(),
                          v.surf.dc,   {0, 0, 640, 20}, 1};
        SendMessage(v.display, WM_DRAWITEM, ARC_LISTID, (LPARAM)&di);
        // The undamaged chunk's member still reads.
        EXPECT_NE(text.find("mid.doc"), std::string::npos) << c.what;
    }
}

namespace {

// A host file's bytes, or "<none>".
std::string dos_file(const std::string& dos) {
    std::string host;
    w16_dos_to_host(dos.c_str(), &host);
    std::ifstream f(host, std::ios::binary);
    if (!f) return "<none>";
    return std::string(std::istreambuf_iterator<char>(f), {});
}

void dos_write(const std::string& dos, const std::string& bytes) {
    std::string host;
    w16_dos_to_host(dos.c_str(), &host);
    std::filesystem::create_directories(std::filesystem::path(host).parent_path());
    std::ofstream(host, std::ios::binary) << bytes;
}

// A fresh C:\OUT and what the message boxes said, answered from a script (IDNO when it runs out).
struct SaveRun {
    std::vector<std::string> boxes;
    std::vector<int> answers;
    SaveRun() {
        std::string host;
        w16_dos_to_host("C:\\OUT", &host);
        std::filesystem::remove_all(host);
        std::filesystem::create_directories(host);
        g_extracted.clear();
        w16_test_on_message_box([this](const W16MSGBOXRECORD& r) {
            boxes.push_back(r.text);
            if (answers.empty()) return (int)IDNO;
            int a = answers.front();
            answers.erase(answers.begin());
            return a;
        });
    }
    ~SaveRun() { w16_test_on_message_box(nullptr); }
    // Saves all members (or the selected ones) into the directory the dialog answers.
    void save(ArcView& v, DWORD command, const char* dir = "C:\\OUT\\ANY") {
        w16_test_answer_save_file(dir);
        v.opt.set32(VWOPT_ARCCOMMAND, command);
        v.send(DEM_OPTIONCHANGED, 0, VWOPTID(VWOPT_ARCCOMMAND));
    }
};

} // namespace

// Stored paths that would lead elsewhere are cut to parts inside the chosen directory; a name
// left empty or naming a device is refused (271) and ends the command; a file beside the
// directory survives.
TEST_F(ArcList, SavedPathsStayInTheChosenDirectory) {
    struct Case {
        const char *path, *name, *written;
    } cases[] = {
        {"../..", "x", "C:\\OUT\\x"},
        {"", "..\\..\\AUTOEXEC.BAT", "C:\\OUT\\AUTOEXEC.BAT"},
        {"/abs", "x", "C:\\OUT\\abs\\x"},
        {"", "C:\\x", "C:\\OUT\\x"},
        {"a/../..", "b", "C:\\OUT\\a\\b"},
        {"docs/old", "n.txt", "C:\\OUT\\docs\\old\\n.txt"},
        {"..", "", nullptr},
        {"sub", "CON", nullptr},
        {"", "lpt1.txt", nullptr},
    };
    for (const Case& c : cases) {
        SaveRun run;
        dos_write("C:\\x", "sentinel");
        dos_write("C:\\AUTOEXEC.BAT", "sentinel");
        TestArchive a;
        a.members = {
            {c.name, c.path, "", SOARCM_STORED, dos_date(2001, 2, 3), dos_time(4, 5, 6), 9}};
        ArcView v(&a);
        v.open();
        run.save(v, 2);
        if (c.written) {
            EXPECT_EQ(dos_file(c.written), std::string("data of ") + c.name) << c.name;
            EXPECT_TRUE(run.boxes.empty()) << c.name;
        } else {
            EXPECT_EQ(run.boxes, (std::vector<std::string>{"This file cannot be saved."}))
                << c.name;
            EXPECT_TRUE(g_extracted.empty()) << c.name;
        }
        EXPECT_EQ(dos_file("C:\\x"), "sentinel");
        EXPECT_EQ(dos_file("C:\\AUTOEXEC.BAT"), "sentinel");
        EXPECT_EQ(v.b->st.busy, FALSE);
    }
}

// Three members of which the second exists: Yes overwrites it, No skips it and the third is
// written, Cancel ends the command before the third.
TEST_F(ArcList, OverwriteQuestion) {
    struct Case {
        int answer;
        const char *second, *third;
    } cases[] = {
        {IDYES, "data of two", "data of three"},
        {IDNO, "old", "data of three"},
        {IDCANCEL, "old", "<none>"},
    };
    for (const Case& c : cases) {
        SaveRun run;
        run.answers = {c.answer};
        dos_write("C:\\OUT\\two", "old");
        TestArchive a;
        a.members = {{"one", "", "", 0, 0, 0, 1},
                     {"two", "", "", 0, 0, 0, 1},
                     {"three", "", "", 0, 0, 0, 1}};
        ArcView v(&a);
        v.open();
        run.save(v, 2);
        EXPECT_EQ(dos_file("C:\\OUT\\one"), "data of one");
        EXPECT_EQ(dos_file("C:\\OUT\\two"), c.second) << c.answer;
        EXPECT_EQ(dos_file("C:\\OUT\\three"), c.third) << c.answer;
        ASSERT_EQ(run.boxes.size(), 1u);
        EXPECT_EQ(run.boxes[0], "File already exists.  Do you want to overwrite this file?  two");
    }
}

// The selected members only, each with the member's DOS date and time; members that cannot be
// saved or whose data are damaged say so and end the command, leaving no file.
TEST_F(ArcList, SavesSelectedMembersAndSaysWhyOthersFail) {
    {
        SaveRun run;
        TestArchive a;
        four(a);
        ArcView v(&a);
        v.open();
        SendMessage(v.list(), LB_SETSEL, TRUE, 1);
        SendMessage(v.list(), LB_SETSEL, TRUE, 3);
        run.save(v, 1);
        EXPECT_EQ(g_extracted, (std::vector<SHORT>{1, 3}));
        EXPECT_EQ(dos_file("C:\\OUT\\src\\lib\\alpha.c"), "data of alpha.c");
        EXPECT_EQ(dos_file("C:\\OUT\\docs\\mid.doc"), "data of mid.doc");
        EXPECT_EQ(dos_file("C:\\OUT\\readme.txt"), "<none>");
        OFSTRUCT of{};
        HFILE f = OpenFile("C:\\OUT\\docs\\mid.doc", &of, OF_READ);
        WORD date = 0, time = 0;
        DosGetFileTime(f, &date, &time);
        _lclose(f);
        EXPECT_EQ(date, dos_date(2000, 1, 1));
        EXPECT_EQ(time, dos_time(9, 5, 4));
    }
    struct Case {
        const char* flags;
        WORD result;
        const char* box;
    } cases[] = {
        {"TFFT", 0, "This File is password encrypted."},
        {"TTFF", 0, "An unrecognized method was used to archive this file."},
        {"TFTF", 0,
         "The compression method used to archive this file is not supported at this time."},
        {"TFFF", 0, "This file cannot be saved."},
        {"FFFF", VWEXTRACT_DAMAGED, "There was an error in the compressed data."},
        {"FFFF", VWEXTRACT_SHORTWRITE, "The disk is full.  Cannot save the file."},
    };
    for (const Case& c : cases) {
        SaveRun run;
        TestArchive a;
        a.members = {{"bad", "", "", 0, 0, 0, 1}, {"after", "", "", 0, 0, 0, 1}};
        a.members[0].flags = c.flags;
        a.members[0].result = c.result;
        ArcView v(&a);
        v.open();
        run.save(v, 2);
        EXPECT_EQ(run.boxes, (std::vector<std::string>{c.box})) << c.flags;
        EXPECT_EQ(dos_file("C:\\OUT\\bad"), "<none>") << c.flags;
        EXPECT_EQ(dos_file("C:\\OUT\\after"), "<none>") << c.flags;
    }
}

// A path that would not fit the 260-byte path is refused (267) before anything is written.
TEST_F(ArcList, PathsLongerThanTheBufferAreRefused) {
    SaveRun run;
    TestArchive a;
    a.members = {{std::string(200, 'n'), std::string(120, 'p'), "", 0, 0, 0, 1}};
    ArcView v(&a);
    v.open();
    run.save(v, 2);
    EXPECT_EQ(run.boxes, (std::vector<std::string>{"File Not Created."}));
    EXPECT_TRUE(g_extracted.empty());
}

// Cancel while a member is written deletes it and ends the command.
TEST_F(ArcList, CancelDeletesTheMemberBeingWritten) {
    SaveRun run;
    TestArchive a;
    a.members = {
        {"one", "", "", 0, 0, 0, 1}, {"two", "", "", 0, 0, 0, 1}, {"three", "", "", 0, 0, 0, 1}};
    a.members[1].cancel = true;
    ArcView v(&a);
    v.open();
    run.save(v, 2);
    EXPECT_EQ(dos_file("C:\\OUT\\one"), "data of one");
    EXPECT_EQ(dos_file("C:\\OUT\\two"), "<none>");
    EXPECT_EQ(dos_file("C:\\OUT\\three"), "<none>");
    EXPECT_TRUE(run.boxes.empty());
    EXPECT_FALSE(v.b->st.busy);
    EXPECT_FALSE(v.b->st.cancel);
}

// The progress dialog: the bar filled in red to the percentage, Cancel telling the display
// window, and the progress routine answering 1 once cancelled.
TEST_F(ArcList, ProgressDialogShowsThePercentageAndCancels) {
    TestArchive a;
    four(a);
    ArcView v(&a);
    v.open();
    HWND dlg = CreateDialogIndirectParam(w16_self_instance(), &arc_progress_template, v.display,
                                         LXARCHPRCENTDLGFUNC, (LPARAM)v.display);
    ASSERT_TRUE(dlg);
    v.b->st.progress = dlg;
    HWND bar = GetDlgItem(dlg, ARC_PROGRESSBAR);
    ASSERT_TRUE(bar);
    ASSERT_TRUE(GetDlgItem(dlg, ARC_PROGRESSNAME));
    ASSERT_TRUE(GetDlgItem(dlg, IDCANCEL));
    RECT r;
    GetClientRect(bar, &r);
    for (int percent : {0, 40, 81, 100}) {
        EXPECT_EQ(LXARCHPERCENTFUNC(v.b, (DWORD)percent), 0);
        HDC dc = GetDC(bar);
        int edge = r.left + 1 + (r.right - r.left - 2) * percent / 100;
        COLORREF first = GetPixel(dc, r.left + 2, r.top + 2),
                 last = GetPixel(dc, r.right - 3, r.top + 2);
        COLORREF before = GetPixel(dc, edge - 2, r.top + 2),
                 after = GetPixel(dc, edge + 2, r.top + 2);
        ReleaseDC(bar, dc);
        EXPECT_EQ(first, percent ? RGB(255, 0, 0) : RGB(255, 255, 255)) << percent;
        EXPECT_EQ(last, percent == 100 ? RGB(255, 0, 0) : RGB(255, 255, 255)) << percent;
        if (percent && percent < 100) {
            EXPECT_EQ(before, RGB(255, 0, 0)) << percent;
            EXPECT_EQ(after, RGB(255, 255, 255)) << percent;
        }
    }
    SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(v.b->st.cancel);
    EXPECT_EQ(LXARCHPERCENTFUNC(v.b, 50), 1);
    arc_progress_close(v.b);
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_FALSE(v.b->st.cancel);
}

// Viewing the member at the caret writes it to a new temporary file with the member's extension
// and tells the view window, with the member's name, date, time and size.
TEST_F(ArcList, ViewingAMemberHandsATemporaryFileToTheViewWindow) {
    TestArchive a;
    four(a);
    ArcView v(&a);
    v.open();
    g_tempfiles.clear();
    g_tempfile_paths.clear();
    g_tempfile_data.clear();
    SendMessage(v.list(), LB_SETCARETINDEX, 3, 0);
    v.send(ARCM_VIEWCARET);
    SendMessage(v.list(), LB_SETCARETINDEX, 0, 0);
    SendMessage(v.display, WM_VKEYTOITEM, VK_RETURN, MAKELPARAM(v.list(), 0));
    ASSERT_EQ(g_tempfiles.size(), 2u);
    const VWTEMPFILEREC& t = g_tempfiles[0];
    EXPECT_EQ(t.size, sizeof(VWTEMPFILEREC));
    EXPECT_EQ(t.file.spec_type, 2u);
    EXPECT_STREQ(t.file.name, "mid.doc");
    EXPECT_EQ(t.file.delete_on_close, 1);
    EXPECT_EQ(t.dos_date, dos_date(2000, 1, 1));
    EXPECT_EQ(t.dos_time, dos_time(9, 5, 4));
    EXPECT_EQ(t.file_size, 100u);
    EXPECT_EQ(g_tempfile_data[0], "data of mid.doc");
    EXPECT_EQ(g_tempfile_data[1], "data of readme.txt");
    std::string p0 = g_tempfile_paths[0], p1 = g_tempfile_paths[1];
    EXPECT_EQ(p0.substr(p0.size() - 4), ".doc");
    EXPECT_EQ(p1.substr(p1.size() - 4), ".txt");
    EXPECT_NE(p0.find("~KVX"), std::string::npos);
    // The same member again, its first file kept: a new name, the first file untouched.
    SendMessage(v.list(), LB_SETCARETINDEX, 3, 0);
    v.send(ARCM_VIEWCARET);
    ASSERT_EQ(g_tempfiles.size(), 3u);
    EXPECT_NE(g_tempfile_paths[2], p0);
    EXPECT_EQ(g_tempfile_paths[2].substr(g_tempfile_paths[2].size() - 4), ".doc");
    EXPECT_EQ(g_tempfile_data[2], "data of mid.doc");
    EXPECT_FALSE(v.b->st.busy);
}

// A member that cannot be written whole for viewing says why (the disk-full text of viewing, or
// damaged data), hands the view window no file and leaves none in the temporary directory.
TEST_F(ArcList, ViewingAMemberThatFailsSaysWhyAndLeavesNoFile) {
    struct Case {
        WORD result;
        const char* box;
    } cases[] = {
        {VWEXTRACT_SHORTWRITE, "The disk is full.  Cannot decompress the file."},
        {VWEXTRACT_DAMAGED, "There was an error in the compressed data."},
    };
    // The directory temporary files go to, learnt from a name made there.
    char probe[260] = "";
    ASSERT_TRUE(GetTempFileName(GetTempDrive(0), "KVXT", 0, probe));
    OFSTRUCT of{};
    OpenFile(probe, &of, OF_DELETE);
    std::string temp;
    w16_dos_to_host(probe, &temp);
    temp = std::filesystem::path(temp).parent_path().string();
    for (const Case& c : cases) {
        SaveRun run;
        TestArchive a;
        a.members = {{"notes.txt", "", "", 0, 0, 0, 1}};
        a.members[0].result = c.result;
        ArcView v(&a);
        v.open();
        g_tempfiles.clear();
        auto kvx_files = [&] {
            int n = 0;
            for (const auto& f : std::filesystem::directory_iterator(temp))
                n += f.path().filename().string().find("~KVX") != std::string::npos;
            return n;
        };
        int before = kvx_files();
        SendMessage(v.list(), LB_SETCARETINDEX, 0, 0);
        v.send(ARCM_VIEWCARET);
        EXPECT_EQ(run.boxes, (std::vector<std::string>{c.box})) << c.result;
        EXPECT_TRUE(g_tempfiles.empty()) << c.result;
        EXPECT_EQ(kvx_files(), before) << c.result;
        EXPECT_FALSE(v.b->st.busy);
    }
}

namespace {

// A print job of the engine on a page surface, as the view window drives it: the page state
// before each page, the pages printed, the answer of the begin.
struct ArcPrint {
    DeSurface page;
    DEPRINTREC pr{};
    DEARCPAGESTATE ps{};
    std::vector<DEARCPAGESTATE> states;
    LONG_PTR begun = 0;
    ArcPrint(int width, int height) : page(width, height) {
        page.draw.out_kind = VWOUT_DEVICE;
        page.draw.format_kind = VWFMT_PRINTER;
        pr.area = {10, 10, height - 10, width - 10};
        pr.res = 96;
        pr.page_state = &ps;
    }
    // Prints every page (at most 400), or only the first when `one_page`.
    void run(ArcView& v, bool everything, bool one_page = false) {
        LPVWDRAWREC keep = v.b->hdr.draw;
        v.b->hdr.draw = &page.draw;
        pr.everything = everything;
        begun = v.send(DEM_PRINTBEGIN, 0, (LPARAM)&pr);
        for (LONG_PTR more = begun == 1; more && states.size() < 400;) {
            states.push_back(ps);
            page.clear();
            EXPECT_EQ(v.send(DEM_PRINTLAYOUT, 0, (LPARAM)&pr), 1);
            EXPECT_EQ(pr.mapping, (DWORD)DEPRINTMAP_DEVICE);
            more = v.send(DEM_PRINTPAGE, 0, (LPARAM)&pr);
            if (one_page) break;
        }
        EXPECT_EQ(v.send(DEM_PRINTEND, 0, (LPARAM)&pr), 1);
        v.b->hdr.draw = keep;
    }
    std::vector<int> currents() const {
        std::vector<int> out;
        for (const DEARCPAGESTATE& s : states) out.push_back(s.current);
        return out;
    }
};

// The read-ahead of the view window: one more chunk of the test archive complete.
void test_read_ahead(LPDEDISPLAYHDR h) {
    if (!g_arc) return;
    if (g_arc->shown < g_arc->chunk_count()) ++g_arc->shown;
    g_arc->refresh();
    if (g_arc->shown >= g_arc->chunk_count()) h->read_ended = 1;
}

// The print font's metrics on a page (the font the engine takes without a print font option).
TEXTMETRIC print_metrics(ArcView& v, DeSurface& page) {
    TEXTMETRIC tm{};
    VWFONTREQ req{};
    strcpy(req.face, "Arial");
    req.size = 20;
    LPVWDRAWREC keep = v.b->hdr.draw;
    v.b->hdr.draw = &page.draw;
    LPVWFONTENTRY f = v.b->hdr.get_font(&v.b->hdr, VWFONTKIND_LAYOUT, &req);
    if (f) {
        HGDIOBJ old = SelectObject(page.dc, f->font);
        GetTextMetrics(page.dc, &tm);
        SelectObject(page.dc, old);
        v.b->hdr.release_font(&v.b->hdr, f);
    }
    v.b->hdr.draw = keep;
    return tm;
}

void plain_members(TestArchive& a, int n) {
    for (int i = 0; i < n; ++i) {
        Member m{"m" + std::to_string(1000 + i) + ".txt", "", "", SOARCM_STORED,
                 dos_date(2001, 1 + i % 12, 1 + i % 28), dos_time(10, i % 60, 0), (DWORD)i};
        m.with_path = false;
        a.members.push_back(m);
    }
}

} // namespace

TEST_F(ArcList, PrintingEveryMemberReadsTheRestAndFillsPages) {
    TestArchive a;
    plain_members(a, 300);
    a.per_chunk = 40;
    a.shown = 2;
    ArcView v(&a);
    v.b->hdr.read_me_ahead = test_read_ahead;
    v.open();
    ASSERT_EQ(v.b->st.item_count, 80u);
    ArcPrint job(800, 600);
    job.pr.area.bottom = 575;
    job.run(v, true);
    ASSERT_EQ(job.begun, 1);
    EXPECT_EQ(v.b->st.item_count, 300u) << "the rest of the archive is read before printing";
    ASSERT_FALSE(job.states.empty());
    EXPECT_EQ(job.states[0].one, 1);
    EXPECT_EQ(job.states[0].first, 0);
    EXPECT_EQ(job.states[0].last, 299);
    EXPECT_EQ(job.states[0].number, 300);
    // Members without path or comment take one line each: a page holds as many as whole lines
    // fit the print area, and the last page the rest.
    TEXTMETRIC tm = print_metrics(v, job.page);
    LONG h = tm.tmHeight + tm.tmExternalLeading;
    ASSERT_GT(h, 0);
    int per_page = (int)((575 - 10) / h);
    ASSERT_NE((575 - 10) % h, 0) << "the page ends with room for part of a line";
    int pages = (300 + per_page - 1) / per_page;
    ASSERT_EQ((int)job.states.size(), pages);
    for (int p = 0; p < pages; ++p) EXPECT_EQ(job.states[(size_t)p].current, p * per_page) << p;
    EXPECT_EQ(job.ps.current, 300) << "the last page ends past the last member";

    // The selection: members 2, 5 and 9 of a list sorted by name, in list order; a page just
    // one line high holds one member each.
    TestArchive s;
    plain_members(s, 12);
    std::reverse(s.members.begin(), s.members.end());
    ArcView sv(&s, ARCSORT_NAME);
    sv.open();
    for (int i : {9, 2, 5}) SendMessage(sv.list(), LB_SETSEL, TRUE, i);
    ArcPrint one(800, (int)h + 20);
    one.pr.area.bottom = 10 + h;
    one.run(sv, false);
    ASSERT_EQ(one.begun, 1);
    EXPECT_EQ(one.currents(), (std::vector<int>{2, 5, 9}));
    EXPECT_EQ(one.states[0].number, 3);
    EXPECT_EQ(one.states[0].first, 2);
    EXPECT_EQ(one.states[0].last, 9);
}

TEST_F(ArcList, PrintingNothingAndMembersThatDoNotFit) {
    // An empty list and an empty selection print no page.
    TestArchive empty;
    ArcView ev(&empty);
    ev.open();
    ArcPrint none(400, 300);
    none.run(ev, true);
    EXPECT_EQ(none.begun, 0);
    EXPECT_TRUE(none.states.empty());
    TestArchive a;
    four(a);
    ArcView v(&a);
    v.open();
    ArcPrint unselected(400, 300);
    unselected.run(v, false);
    EXPECT_EQ(unselected.begun, 0);

    // A page of three lines: readme.txt (name, comment) and alpha.c (name, path) cannot share
    // it, so alpha.c starts the next page, which zeta.bin's one line fills; mid.doc's three
    // lines take the last page alone.
    LONG h = 0;
    {
        ArcPrint probe(800, 600);
        probe.run(v, true);
        ASSERT_EQ(probe.states.size(), 1u) << "four members fit a tall page";
        h = (probe.pr.drawn.bottom - 10) / 8; // 2 + 2 + 1 + 3 lines
        ASSERT_GT(h, 0);
    }
    ArcPrint small(800, 600);
    small.pr.area.bottom = 10 + 3 * h;
    small.run(v, true);
    EXPECT_EQ(small.currents(), (std::vector<int>{0, 1, 3})) << "zeta.bin joins alpha.c's page";
    // A page so narrow that the method breaks into two lines: the member's comment goes below
    // the second, not over it.
    TEXTMETRIC tm = print_metrics(v, small.page);
    ArcPrint narrow(800, 600);
    narrow.pr.area.right = 10 + 14 * tm.tmMaxCharWidth + 47 * tm.tmAveCharWidth;
    narrow.pr.area.bottom = 10 + 3 * h;
    narrow.run(v, true, true);
    LONG method_height = 0;
    {
        VWFONTREQ req{};
        strcpy(req.face, "Arial");
        req.size = 20;
        v.b->hdr.draw = &narrow.page.draw;
        LPVWFONTENTRY f = v.b->hdr.get_font(&v.b->hdr, VWFONTKIND_LAYOUT, &req);
        ASSERT_NE(f, nullptr);
        HGDIOBJ old = SelectObject(narrow.page.dc, f->font);
        RECT r = {(int)(10 + 14 * tm.tmMaxCharWidth + 43 * tm.tmAveCharWidth), 10,
                  (int)narrow.pr.area.right, 600};
        method_height =
            DrawText(narrow.page.dc, "Stored (no compression)", -1, &r, DT_CALCRECT | DT_WORDBREAK);
        SelectObject(narrow.page.dc, old);
        v.b->hdr.release_font(&v.b->hdr, f);
        v.b->hdr.draw = &v.surf.draw;
    }
    ASSERT_GT(method_height, h) << "the method breaks";
    EXPECT_EQ(narrow.pr.drawn.bottom, 10 + method_height + h) << "the comment follows the method";
    EXPECT_EQ(narrow.ps.current, 1) << "alpha.c starts the next page";
    // A page lower than any member still prints each one, one a page, and ends.
    ArcPrint tiny(800, 600);
    tiny.pr.area.bottom = 10 + h / 2;
    tiny.run(v, true);
    EXPECT_EQ(tiny.currents(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(ArcList, PrintedPageShowsTheColumnsInThePrintFont) {
    TestArchive a;
    four(a);
    ArcView v(&a);
    v.open();
    ArcPrint job(900, 400);
    job.run(v, true);
    ASSERT_EQ(job.states.size(), 1u);
    // The same texts drawn by hand at the columns of the print layout.
    DeSurface want(900, 400);
    VWFONTREQ req{};
    strcpy(req.face, "Arial");
    req.size = 20;
    v.b->hdr.draw = &job.page.draw;
    LPVWFONTENTRY f = v.b->hdr.get_font(&v.b->hdr, VWFONTKIND_LAYOUT, &req);
    ASSERT_NE(f, nullptr);
    HGDIOBJ old = SelectObject(want.dc, f->font);
    TEXTMETRIC tm{};
    GetTextMetrics(want.dc, &tm);
    SetBkMode(want.dc, TRANSPARENT);
    LONG M = tm.tmMaxCharWidth, A = tm.tmAveCharWidth, h = tm.tmHeight + tm.tmExternalLeading;
    LONG y = 10;
    auto text = [&](LONG x, const char* t) {
        RECT r = {(int)(10 + x), (int)y, 890, 390};
        DrawText(want.dc, t, -1, &r, DT_WORDBREAK | DT_NOPREFIX);
    };
    struct Line {
        const char *name, *date, *time, *size, *method, *path, *comment;
    } lines[] = {
        {"readme.txt", "12/31/99", "11:59:58 PM", "300 Bytes", "Stored (no compression)", "",
         "first"},
        {"alpha.c", "01/01/00", "", "20 Bytes", "Deflated", "src\\lib", ""},
        {"zeta.bin", "06/15/95", "12:30:00 PM", "9000 Bytes", "Shrunk", "", ""},
        {"mid.doc", "01/01/00", "09:05:04 AM", "100 Bytes", "Unknown", "docs", "a comment"},
    };
    for (const Line& l : lines) {
        text(0, l.name);
        text(14 * M, l.date);
        text(14 * M + 12 * A, l.time);
        text(14 * M + 27 * A, l.size);
        text(14 * M + 43 * A, l.method);
        y += h;
        for (const char* under : {l.path, l.comment})
            if (*under) {
                text(14 * A, under);
                y += h;
            }
    }
    SelectObject(want.dc, old);
    v.b->hdr.release_font(&v.b->hdr, f);
    v.b->hdr.draw = &v.surf.draw;
    EXPECT_EQ(job.pr.drawn.bottom, y);
    EXPECT_GT(job.page.dark(0, 0, 900, 400), 0);
    int differ = 0;
    for (int py = 0; py < 400; ++py)
        for (int px = 0; px < 900; ++px) differ += job.page.pixel(px, py) != want.pixel(px, py);
    EXPECT_EQ(differ, 0);
}
