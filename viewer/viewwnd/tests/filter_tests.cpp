// Tests of the filter path of the open document: a view window whose library directory (C:\VWF)
// holds copies of the filter-access library, KS89TEXT, the scripted test filter, the hex engine
// and the recording test engine. Text and scripted files are opened, read ahead on idle steps and
// through the display-block callback, their sections changed and their chunks shown; filters that
// refuse, bail out or make no progress end on the error screen.
#include <gtest/gtest.h>
#include <cstring>
#include <sstream>
#include "vw_private.h"
#include "vw_unit.h"
#include "chdecode.h"
#include <w16/impl/kernel_impl.h>
#include <w16/impl/testapi.h>

namespace {

namespace fs = std::filesystem;

// Notifications the parent received, by message.
std::vector<UINT> g_notes;

LRESULT parent_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == VWN_FILECHANGED || m == VWN_DISPLAYCHANGED) g_notes.push_back(m);
    if (m >= VWN_SELECTIONCHANGED && m <= VWN_KEYDOWN) return 0;
    return DefWindowProc(h, m, w, l);
}

class FilterPath : public testing::Test {
  protected:
    HWND top = 0;
    static void SetUpTestSuite() {
        ASSERT_TRUE(vw_startup(w16_self_instance()));
        WNDCLASS wc{};
        wc.lpfnWndProc = parent_proc;
        wc.hInstance = w16_self_instance();
        wc.lpszClassName = "VWFPARENT";
        RegisterClass(&wc);
    }
    void SetUp() override {
        vwtest_user_dir("VWFUSER");
        fs::remove_all(vwtest_host("VWF"));
        fs::create_directories(vwtest_host("VWF"));
        for (const char* f : {"KV89FA.DLL", "KS89TEXT.DLL", "KD89HEX.DLL"})
            fs::copy_file(w16test_bin(f), vwtest_host(std::string("VWF/") + f));
        fs::copy_file(w16test_test_bin("KS89SCR.DLL"), vwtest_host("VWF/KS89SCR.DLL"));
        fs::copy_file(w16test_test_bin("TESTDOC.DLL"), vwtest_host("VWF/KD89TDOC.DLL"));
        lstrcpy(vw_state.libdir, "C:\\VWF\\");
        fs::remove_all(vwtest_host("TESTDOC"));
        fs::create_directories(vwtest_host("TESTDOC"));
        top = CreateWindow("VWFPARENT", "", WS_POPUP | WS_VISIBLE, 0, 0, 600, 300, 0, 0,
                           w16_self_instance(), nullptr);
        ASSERT_NE(top, 0);
        g_notes.clear();
    }
    void TearDown() override {
        if (top) DestroyWindow(top);
    }
    HWND view() {
        return CreateWindow("KVXVIEWER89", "", WS_CHILD | WS_VISIBLE, 0, 0, 600, 300, top, (HMENU)1,
                            w16_self_instance(), nullptr);
    }
    // Writes a file on C: and has the view window view it.
    static LRESULT view_file(HWND v, const char* name, const std::string& bytes, WORD id) {
        vwtest_write(vwtest_host(name), std::vector<BYTE>(bytes.begin(), bytes.end()));
        std::string dos = std::string("C:\\") + name;
        VWVIEWFILE rec{};
        rec.size = sizeof rec;
        rec.spec_type = 2;
        rec.spec = (LPVOID)dos.c_str();
        rec.type_id = id;
        return SendMessage(v, VWM_VIEWFILE, 0, (LPARAM)&rec);
    }
    static VWTOOLDOC doc(HWND v) {
        VWTOOLDOC d{};
        EXPECT_TRUE(VWTOOLDOCINFO(v, &d));
        return d;
    }
    // Idle steps until read-ahead reached the end of the file; the steps taken.
    static int idle_to_end(HWND v, int limit = 10000) {
        int n = 0;
        while (n < limit && doc(v).file_class == VWCLASS_FILTER && !doc(v).read_done) {
            SendMessage(v, VWM_IDLE, 0, 0);
            ++n;
        }
        return n;
    }
    static bool file_open(HWND v) {
        VWFILEINFO fi;
        return vwtest_file_info(v, &fi) == 0;
    }
    // The events the test engine recorded.
    static std::vector<std::string> events() {
        std::ifstream f(vwtest_host("TESTDOC/EVENTS.TXT"));
        std::vector<std::string> out;
        for (std::string line; std::getline(f, line);) out.push_back(line);
        return out;
    }
    static size_t count(const std::vector<std::string>& ev, const std::string& prefix) {
        size_t n = 0;
        for (auto& e : ev)
            if (e.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    static std::string joined(const std::vector<std::string>& ev) {
        std::string s;
        for (auto& e : ev) s += e + "\n";
        return s;
    }
    // Repaints the display window, so the engine shows its chunks.
    static void repaint(HWND v) {
        LPVWINSTANCE vi = instance(v);
        HWND d = vi->display;
        GlobalUnlock(GetWindowWord(v, VWW_INSTANCE));
        InvalidateRect(d, nullptr, TRUE);
        UpdateWindow(d);
    }
    // The decoded text of the chunks the engine showed of a section.
    static std::string shown_text(WORD section, WORD chunks) {
        std::string text;
        for (WORD c = 0; c < chunks; ++c) {
            std::string name =
                "TESTDOC/S" + std::to_string(section) + "C" + std::to_string(c) + ".BIN";
            text += chdecode_text(vwtest_read(vwtest_host(name)));
        }
        return text;
    }
    static LPVWINSTANCE instance(HWND v) {
        return (LPVWINSTANCE)GlobalLock(GetWindowWord(v, VWW_INSTANCE));
    }
    // The screen pair of a view window, as numbers of table 1 (title 16 and text 0: none).
    static std::pair<int, int> screen(HWND v) {
        LPVWINSTANCE vi = instance(v);
        std::pair<int, int> p = {LOWORD(vi->screen_title), LOWORD(vi->screen_text)};
        GlobalUnlock(GetWindowWord(v, VWW_INSTANCE));
        return p;
    }
    // Presses a key, with Control held when asked, in the display window.
    static void press(HWND v, UINT vk, bool ctrl = false) {
        LPVWINSTANCE vi = instance(v);
        HWND d = vi->display;
        GlobalUnlock(GetWindowWord(v, VWW_INSTANCE));
        SetFocus(d);
        if (ctrl) w16_test_key(VK_CONTROL, TRUE);
        w16_test_key(vk, TRUE);
        w16_test_key(vk, FALSE);
        if (ctrl) w16_test_key(VK_CONTROL, FALSE);
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
};

// Script lines of n paragraphs of about 60 characters: about 70 fill a chunk.
std::string paragraphs(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s +=
            "c paragraph " + std::to_string(i) + " of words that fill the chunks of a section\np\n";
    return s;
}

// A text of numbered lines, long enough for several chunks.
std::string numbered_lines(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "line " + std::to_string(i) + " of the plain text\r\n";
    return s;
}

TEST_F(FilterPath, TextFileIsReadAheadIntoChunksTheEngineShows) {
    HWND v = view();
    std::string text = numbered_lines(600);
    ASSERT_EQ(view_file(v, "LINES.TXT", text, 0), 0);
    VWFILEINFO fi;
    ASSERT_EQ(vwtest_file_info(v, &fi), 0);
    EXPECT_TRUE(fi.type_id >= 4000 && fi.type_id <= 4005) << "a text id, got " << fi.type_id;
    VWDISPLAYINFO di;
    vwtest_display_info(v, &di);
    EXPECT_EQ(di.display_type, (DWORD)VWDT_DOCUMENT);
    EXPECT_EQ(doc(v).read_done, 0) << "one chunk is built at the open, the rest on idle";
    int steps = idle_to_end(v);
    VWTOOLDOC d = doc(v);
    ASSERT_EQ(d.read_done, 1) << "after " << steps << " idle steps";
    EXPECT_EQ(d.sections, 1);
    VWTOOLSECTION s{};
    ASSERT_TRUE(VWTOOLSECTIONINFO(v, 0, &s));
    EXPECT_EQ(s.type, SOSECT_TEXT);
    EXPECT_TRUE(s.flags & CHSF_COMPLETE) << "flags " << s.flags;
    ASSERT_GE(s.chunks, 5) << "about 20 KB of text in 4 KB chunks";
    EXPECT_FALSE(VWTOOLSECTIONINFO(v, 1, &s)) << "no section 1";
    std::vector<std::string> ev = events();
    ASSERT_FALSE(ev.empty());
    EXPECT_EQ(ev[0], "open 0 0");
    EXPECT_EQ(ev[1], "class 0 1");
    EXPECT_EQ(count(ev, "grew 0"), (size_t)s.chunks - 1)
        << "each chunk after the first read at the open grows the section:\n"
        << joined(ev);
    fs::remove(vwtest_host("TESTDOC/EVENTS.TXT"));
    repaint(v);
    ev = events();
    EXPECT_EQ(count(ev, "show 0"), (size_t)s.chunks);
    std::string shown = shown_text(0, s.chunks);
    for (int i : {0, 1, 299, 599}) {
        std::string line = "line " + std::to_string(i) + " of the plain text";
        EXPECT_NE(shown.find(line), std::string::npos) << "expected \"" << line << "\" in chunks";
    }
    EXPECT_EQ(SendMessage(v, VWM_CLOSEFILE, 0, 0), 0);
    EXPECT_EQ(events().back(), "close 0 0");
    EXPECT_EQ(doc(v).sections, 0) << "the chunker is gone with the file";
    DestroyWindow(v);
}

TEST_F(FilterPath, HexViewStillOpensWithoutAFilter) {
    HWND v = view();
    ASSERT_EQ(view_file(v, "NOTE.TXT", "some words\r\n", 4001), 0);
    VWDISPLAYINFO di;
    vwtest_display_info(v, &di);
    EXPECT_EQ(di.display_type, (DWORD)VWDT_HEX);
    VWTOOLDOC d = doc(v);
    EXPECT_EQ(d.file_class, VWCLASS_HEX);
    EXPECT_EQ(d.sections, 0) << "no chunker for the hex view";
    SendMessage(v, VWM_IDLE, 0, 0);
    EXPECT_EQ(doc(v).read_done, 1);
    EXPECT_TRUE(events().empty()) << "the document engine was not asked";
    DestroyWindow(v);
}

const char k_two_sections[] = "type 0\nname First part\nc hello\np\nsec\n"
                              "type 0\nname Second part\nc world\np\neof\n";

TEST_F(FilterPath, SectionsAreAnnouncedAndChangedTo) {
    HWND v = view();
    ASSERT_EQ(view_file(v, "TWO.SCR", k_two_sections, 4900), 0);
    EXPECT_EQ(doc(v).sections, 1) << "only section 0 is known after the open";
    press(v, VK_NEXT, true);
    EXPECT_EQ(doc(v).current, 0) << "a section not found yet cannot be shown";
    idle_to_end(v);
    ASSERT_EQ(doc(v).sections, 2);
    const char* names[] = {"First part", "Second part"};
    for (WORD i = 0; i < 2; ++i) {
        SCOPED_TRACE(names[i]);
        VWTOOLSECTION s{};
        ASSERT_TRUE(VWTOOLSECTIONINFO(v, i, &s));
        EXPECT_STREQ(s.name, names[i]);
        EXPECT_EQ(s.type, SOSECT_TEXT);
        EXPECT_EQ(s.chunks, 1);
    }
    press(v, VK_NEXT, true);
    EXPECT_EQ(doc(v).current, 1);
    std::string ev = joined(events());
    EXPECT_NE(ev.find("close 0 0\nopen 1 0\nclass 1 1\n"), std::string::npos) << ev;
    repaint(v);
    EXPECT_NE(shown_text(1, 1).find("world"), std::string::npos) << joined(events());
    size_t before = events().size();
    press(v, VK_NEXT, true);
    EXPECT_EQ(doc(v).current, 1) << "beyond the last section nothing changes";
    EXPECT_EQ(events().size(), before);
    press(v, VK_PRIOR, true);
    EXPECT_EQ(doc(v).current, 0);
    repaint(v);
    EXPECT_NE(shown_text(0, 1).find("hello"), std::string::npos);
    DestroyWindow(v);
}

// The engine reads ahead itself (End): its own section grows chunk by chunk, and the read-ahead
// ends when a chunk of the next section comes. That section can then be changed to, although no
// idle step has run.
TEST_F(FilterPath, EngineReadsAheadUntilItsSectionEnds) {
    std::string script =
        "type 0\nname Long\n" + paragraphs(400) + "sec\ntype 0\nname Tail\nc tail words\np\neof\n";
    HWND v = view();
    ASSERT_EQ(view_file(v, "LONG.SCR", script, 4900), 0);
    press(v, VK_END);
    std::vector<std::string> ev = events();
    size_t reads = count(ev, "readme 0");
    VWTOOLSECTION s{};
    ASSERT_TRUE(VWTOOLSECTIONINFO(v, 0, &s));
    EXPECT_GE(s.chunks, 5);
    EXPECT_EQ(count(ev, "grew 0"), (size_t)s.chunks - 1)
        << "every chunk of section 0 after the first was told:\n"
        << joined(ev);
    EXPECT_EQ(reads, (size_t)s.chunks) << "the last read brought section 1's first chunk";
    EXPECT_EQ(doc(v).sections, 2) << "the view window knows the section the engine reached";
    press(v, VK_NEXT, true);
    EXPECT_EQ(doc(v).current, 1) << "and it can be shown";
    DestroyWindow(v);
}

TEST_F(FilterPath, FilterRefusalsAnswerTheirResultAndScreen) {
    HWND v = view();
    const struct {
        int code;
        LRESULT result;
        int title, text;
    } cases[] = {
        {2, 9, 17, 36},  {3, 10, 18, 40}, {4, 11, 19, 37}, {5, 12, 18, 38},
        {6, 13, 17, 32}, {7, 14, 17, 47}, {9, 2, 17, 51},  {1, 2, 16, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE("refuse " + std::to_string(c.code));
        std::string script = "refuse " + std::to_string(c.code) + "\n";
        EXPECT_EQ(view_file(v, "NO.SCR", script, 4900), c.result);
        EXPECT_EQ(screen(v), std::make_pair(c.title, c.text));
        VWTOOLDOC d = doc(v);
        int title = c.title == 16 ? 0 : c.title;
        EXPECT_EQ(std::make_pair((int)LOWORD(d.screen_title), (int)LOWORD(d.screen_text)),
                  std::make_pair(title, c.text))
            << "the tool record names the screen shown";
        EXPECT_FALSE(file_open(v));
    }
    EXPECT_TRUE(events().empty()) << joined(events());
    DestroyWindow(v);
}

// A filter that gives up, or whose read makes no progress, ends on the error screen "could not
// view this file" with the file closed, whether at the open (the open answers a failure) or on a
// later idle step; further idle steps do nothing.
TEST_F(FilterPath, FailingFiltersEndOnTheErrorScreen) {
    const struct {
        const char* name;
        std::string script;
        bool at_open;
    } cases[] = {
        {"bail_at_open", "type 0\nc some\nbail\n", true},
        {"section_call_fails", "failsection\n", true},
        {"stuck_at_open", "type 0\nc some\nstuck\n", true},
        {"bail_on_idle", "type 0\n" + paragraphs(300) + "bail\n", false},
        {"stuck_on_idle", "type 0\n" + paragraphs(300) + "stuck\n", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(vwtest_host("TESTDOC/EVENTS.TXT"));
        HWND v = view();
        LRESULT r = view_file(v, "FAIL.SCR", c.script, 4900);
        if (c.at_open) {
            EXPECT_EQ(r, 2) << "a bail-out in the open is no success";
        } else {
            ASSERT_EQ(r, 0);
            idle_to_end(v, 100);
            std::vector<std::string> ev = events();
            ASSERT_FALSE(ev.empty());
            EXPECT_EQ(ev.back(), "closeerror 0 0") << joined(ev);
        }
        EXPECT_EQ(screen(v), std::make_pair(21, 33));
        EXPECT_FALSE(file_open(v));
        EXPECT_EQ(doc(v).sections, 0);
        EXPECT_EQ(vw_state.timer_uses, 0) << "the file's use of the shared timer was given back";
        size_t n = events().size();
        for (int i = 0; i < 50; ++i) SendMessage(v, VWM_IDLE, 0, 0);
        EXPECT_EQ(events().size(), n) << "idle steps after the error do nothing";
        DestroyWindow(v);
    }
}

// A bail-out in the open (inside the chunker's start when the filter's first section call fails,
// or in the first read-ahead, which leaves the chunk being built locked) still has every block
// the chunker made freed when the error screen closes the file.
TEST_F(FilterPath, BailOutsInTheOpenLeaveNoBlocks) {
    HWND v = view();
    ASSERT_EQ(view_file(v, "WARM.TXT", "warm up\r\n", 0), 0);
    SendMessage(v, VWM_CLOSEFILE, 0, 0);
    const char* scripts[] = {"failsection\n", "type 0\nc some\nbail\n", "type 0\nc some\nstuck\n",
                             "refuse 2\n"};
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        DWORD before = w16_global_count();
        EXPECT_NE(view_file(v, "FAIL.SCR", script, 4900), 0);
        EXPECT_EQ(w16_global_count(), before) << "global blocks before and after the failed open";
    }
    DestroyWindow(v);
}

// An engine whose first paint bails out while the view window opens the file (the paint runs
// inside the view window's own message, under its catch point): the error screen shows, and the
// window's blocks, its instance among them, are all given back when it goes.
TEST_F(FilterPath, BailOutInTheFirstPaintLeavesNoBlocks) {
    HWND warm = view();
    ASSERT_EQ(view_file(warm, "WARM.TXT", "warm up\r\n", 0), 0);
    DestroyWindow(warm);
    DWORD before = w16_global_count();
    vwtest_write(vwtest_host("TESTDOC/BAILPAINT"), {});
    HWND v = view();
    EXPECT_EQ(view_file(v, "PAINT.TXT", "words to paint\r\n", 4000), 6)
        << "expected the open to answer no memory";
    EXPECT_EQ(screen(v), std::make_pair(21, 32));
    fs::remove(vwtest_host("TESTDOC/BAILPAINT"));
    DestroyWindow(v);
    EXPECT_EQ(w16_global_count(), before) << "global blocks before the window and after it";
}

// An empty file's first section is complete with nothing written (flags 9, not just 8): it is
// still the empty file of result 10.
TEST_F(FilterPath, EmptyTextFileIsReportedEmpty) {
    HWND v = view();
    EXPECT_EQ(view_file(v, "EMPTY.TXT", "", 4000), 10);
    EXPECT_EQ(screen(v), std::make_pair(18, 40));
    EXPECT_FALSE(file_open(v));
    EXPECT_EQ(view_file(v, "EMPTY.SCR", "type 0\nname Nothing\neof\n", 4900), 10);
    EXPECT_EQ(view_file(v, "FIRST.SCR", "type 0\nsec\ntype 0\nc words\np\neof\n", 4900), 10)
        << "a first section that a section break ends with nothing in it";
    EXPECT_EQ(view_file(v, "ONE.TXT", "x", 4000), 0) << "one character is content";
    DestroyWindow(v);
}

TEST_F(FilterPath, HostHearsOfFilesAndDisplays) {
    HWND v = view();
    ASSERT_EQ(view_file(v, "A.TXT", "alpha\r\n", 0), 0);
    EXPECT_EQ(g_notes, (std::vector<UINT>{VWN_DISPLAYCHANGED, VWN_FILECHANGED}));
    g_notes.clear();
    SendMessage(v, VWM_CLOSEFILE, 0, 0);
    EXPECT_EQ(g_notes, (std::vector<UINT>{VWN_DISPLAYCHANGED, VWN_FILECHANGED}));
    g_notes.clear();
    EXPECT_EQ(view_file(v, "B.SCR", "refuse 2\n", 4900), 9);
    EXPECT_EQ(g_notes, (std::vector<UINT>{VWN_FILECHANGED}))
        << "a refused file opened no display; its file object was closed again";
    DestroyWindow(v);
}

} // namespace
