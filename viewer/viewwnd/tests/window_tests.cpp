// Tests of view windows driven through their host messages: record checks, no file, options per
// window and as defaults down to KV89PRF.BIN, the hex view of a file, the screen of a file that
// cannot be opened, and a creation that fails without leaving the window count raised.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include <kvio.h>
#include <kvview.h>
#include <kvbytes.h>
#include "vw_unit.h"
#include <w16/impl/kernel_impl.h>

namespace {

// What the parent answers to VWN_TEMPFILE, and the files it was handed.
LRESULT g_tempfile_answer = 0;
// Globals because a window procedure gets no fixture pointer. They outlive a test, so the test
// that reads them sets the answer and clears the list before it sends.
std::vector<std::string> g_tempfiles;

// Window procedure of the fixture's top window. Messages other than VWN_TEMPFILE get the default
// processing, so the window behaves as a plain parent.
LRESULT parent_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == VWN_TEMPFILE) {
        // The path is copied into a string at once, so the check after the send does not depend on
        // the record or on what its pointer leads to.
        g_tempfiles.push_back((const char*)((const VWTEMPFILEREC*)l)->file.spec);
        return g_tempfile_answer;
    }
    return DefWindowProc(h, m, w, l);
}

// The suite loads the library once, before any test asks for a view window by class name. Each
// test then gets its own top window, and view() makes children of it, so what a view window tells
// its parent arrives in parent_proc.
class ViewWindow : public testing::Test {
  protected:
    HWND top = 0;
    static void SetUpTestSuite() {
        // The library is loaded as a host loads it; its start-up registers the classes.
        std::string dos = w16_host_to_dos(w16test_bin("KV89VW.DLL"));
        // LoadLibrary answers an error code below 32 in place of a module handle, so a test
        // against 0 would let failures through.
        ASSERT_GE(LoadLibrary(dos.c_str()), 32);
    }
    // The user directory comes before any window, since the option tests look for KV89PRF.BIN in
    // this same VWUSER directory.
    void SetUp() override {
        vwtest_user_dir("VWUSER");
        top = vwtest_parent("VWTESTPARENT", parent_proc, 700, 300);
        ASSERT_NE(top, 0);
    }
    // Runs even when SetUp stopped at its assertion, hence the check for 0. Destroying the parent
    // also destroys view windows a test left behind when an ASSERT ended it early.
    void TearDown() override {
        if (top) DestroyWindow(top);
    }
    // Makes a visible view window that fills the parent; 0 when the creation fails, which one test
    // counts on. The test destroys it, and the moment it does so matters where options are saved
    // with the last window.
    HWND view() {
        return CreateWindow("KVXVIEWER89", "", WS_CHILD | WS_VISIBLE, 0, 0, 700, 300, top, (HMENU)1,
                            w16_self_instance(), nullptr);
    }
    // Sends a view-file record and returns the window's answer, 0 for success. The record lives on
    // the stack, which is enough because SendMessage returns after the message has been handled.
    static LRESULT view_file(HWND v, const char* dos, WORD id, WORD size = sizeof(VWVIEWFILE)) {
        VWVIEWFILE rec{};
        rec.size = size;
        rec.spec_type = 2;
        rec.spec = (LPVOID)dos;
        rec.type_id = id;
        return SendMessage(v, VWM_VIEWFILE, 0, (LPARAM)&rec);
    }
    // Fills an option record that points at the caller's variable and does not copy it. That
    // variable must live as long as the record is in use, and a get through the record writes into
    // it.
    static VWOPTIONREC option(DWORD id, DWORD flags, LPVOID value) {
        VWOPTIONREC r{};
        r.size = sizeof r;
        r.id = id;
        r.flags = flags;
        r.value = value;
        return r;
    }
};

// A temporary file reaches the parent, and is deleted afterwards unless the parent keeps it;
// a file that is not a temporary copy, or not named by a path, is never deleted.
TEST_F(ViewWindow, TempFilesGoToTheParentAndAreDeletedUnlessKept) {
    HWND v = view();
    ASSERT_NE(v, 0);
    // Answer 1 still ends in deletion, so a nonzero answer is not enough to keep the file: it
    // takes VWN_PARENTHANDLES. The last two rows answer 0 and keep the file through the delete
    // word and the kind of path.
    const struct {
        LRESULT answer;
        WORD delete_word;
        DWORD spec_type;
        bool deleted;
    } rows[] = {
        {0, 1, IOSPEC_ANSIPATH, true},
        {1, 1, IOSPEC_ANSIPATH, true},
        {VWN_PARENTHANDLES, 1, IOSPEC_ANSIPATH, false},
        {0, 0, IOSPEC_ANSIPATH, false},
        {0, 1, IOSPEC_DOSPATH, false},
    };
    const char* path = "C:\\VWTEMP.TXT";
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "answer " << r.answer << ", delete " << r.delete_word
                                        << ", spec " << r.spec_type);
        // Made afresh for every row, because the row before may have had it deleted.
        HFILE f = _lcreat(path, 0);
        ASSERT_NE(f, HFILE_ERROR);
        _lwrite(f, "member", 6);
        _lclose(f);
        VWTEMPFILEREC rec{};
        rec.size = sizeof rec;
        rec.file.size = sizeof rec.file;
        rec.file.spec_type = r.spec_type;
        rec.file.spec = (LPVOID)path;
        rec.file.has_name = 1;
        strcpy(rec.file.name, "notes.txt");
        rec.file.delete_on_close = r.delete_word;
        g_tempfile_answer = r.answer;
        g_tempfiles.clear();
        // The message goes to the view window, not the parent: the test expects it to pass the
        // record on and hand back the parent's own answer.
        EXPECT_EQ(SendMessage(v, VWN_TEMPFILE, 0, (LPARAM)&rec), r.answer);
        EXPECT_EQ(g_tempfiles, std::vector<std::string>{path});
        OFSTRUCT of;
        // OF_EXIST opens the file and closes it again, so HFILE_ERROR here means that the file is
        // gone.
        EXPECT_EQ(OpenFile(path, &of, OF_EXIST) == HFILE_ERROR, r.deleted);
        // Clears the file away after the rows that keep it. In the other rows the call fails and
        // its result is ignored.
        OpenFile(path, &of, OF_DELETE);
    }
    VWTEMPFILEREC bad{};
    bad.size = 84;
    g_tempfiles.clear();
    EXPECT_EQ(SendMessage(v, VWN_TEMPFILE, 0, (LPARAM)&bad), 0);
    // The parent's answer is still 0 from the last row, so the 0 above would look the same had the
    // record been passed on. The empty list is what tells the two apart.
    EXPECT_TRUE(g_tempfiles.empty()) << "a record of another size is not passed on";
    DestroyWindow(v);
}

TEST_F(ViewWindow, BadRecordsAnswerBadArg) {
    HWND v = view();
    ASSERT_NE(v, 0);
    // Each record is spoilt in one place: a wrong size, or for the file information a right size
    // with a nonzero second word. A BADARG answer can then be put down to that one field.
    VWVIEWFILE vf{};
    vf.size = 70;
    VWFILEINFO fi{};
    fi.size = sizeof fi;
    fi.zero = 1;
    DWORD value = 0;
    VWOPTIONREC opt = option(VWOPTID(VWOPT_COPIES), 2, &value);
    opt.size = 12;
    VWDISPLAYINFO di{};
    di.size = 140;
    const struct {
        const char* name;
        UINT msg;
        LPARAM lp;
    } cases[] = {
        {"viewfile_size_70", VWM_VIEWFILE, (LPARAM)&vf},
        {"viewfile_missing", VWM_VIEWFILE, 0},
        {"fileinfo_second_word", VWM_GETFILEINFO, (LPARAM)&fi},
        {"setoption_size_12", VWM_SETOPTION, (LPARAM)&opt},
        {"getoption_size_12", VWM_GETOPTION, (LPARAM)&opt},
        {"displayinfo_size_140", VWM_GETDISPLAYINFO, (LPARAM)&di},
        {"dialog_category_7", VWM_DODIALOG, MAKELONG(15005, 7)},
    };
    // The view-file message appears twice, with a wrong size and with no record at all, and both
    // must give the same answer.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SendMessage(v, c.msg, 0, c.lp), VWMERR_BADARG);
    }
    VWFILEINFO ok;
    EXPECT_EQ(vwtest_file_info(v, &ok), VWMERR_NOFILE)
        << "a size-70 view-file record changed nothing";
    DestroyWindow(v);
}

TEST_F(ViewWindow, NoFileAnswersNoFileWithNameAndType) {
    // No file is ever opened here. The file information still carries the display name set by
    // message, although its answer is an error, so callers may read the name after VWMERR_NOFILE.
    HWND v = view();
    SendMessage(v, VWM_SETDISPLAYNAME, 0, (LPARAM) "Report");
    VWFILEINFO fi;
    EXPECT_EQ(vwtest_file_info(v, &fi), VWMERR_NOFILE);
    EXPECT_STREQ(fi.name, "Report");
    EXPECT_STREQ(fi.path, "");
    VWDISPLAYINFO di;
    // Unlike the file information, the display information succeeds without a file and reports the
    // type VWDT_NONE.
    EXPECT_EQ(vwtest_display_info(v, &di), 0);
    EXPECT_EQ(di.display_type, (DWORD)VWDT_NONE);
    EXPECT_EQ(SendMessage(v, VWM_VSCROLL, 7, 10), 0) << "scrolling without an engine does nothing";
    EXPECT_EQ(SendMessage(v, VWM_PRINT, 0, 0), 3) << "printing without an engine";
    DestroyWindow(v);
}

TEST_F(ViewWindow, HexFileOpensWithTheHexEngine) {
    // The same file goes by two names: the host path used to write it and the DOS path C:\H17.BIN
    // the window opens.
    vwtest_write(vwtest_host("H17.BIN"), std::vector<BYTE>(17, 0x41));
    HWND v = view();
    ASSERT_EQ(view_file(v, "C:\\H17.BIN", 4001), 0);
    VWFILEINFO fi;
    ASSERT_EQ(vwtest_file_info(v, &fi), 0);
    EXPECT_STREQ(fi.name, "H17.BIN");
    EXPECT_EQ(fi.type_id, 4001u);
    EXPECT_STREQ(fi.path, "C:\\H17.BIN");
    VWDISPLAYINFO di;
    vwtest_display_info(v, &di);
    EXPECT_EQ(di.display_type, (DWORD)VWDT_HEX);
    EXPECT_STREQ(di.kind_name, "Hex");
    EXPECT_EQ(SendMessage(v, VWM_CLOSEFILE, 0, 0), 0);
    // Asked again after the close, so a file that stayed open behind a successful answer would
    // show.
    EXPECT_EQ(vwtest_file_info(v, &fi), VWMERR_NOFILE);
    DestroyWindow(v);
}

TEST_F(ViewWindow, FilesThatCannotBeViewedAnswerTheirResult) {
    // DOC.TXT really exists, so the last two cases fail over their type id and not over a missing
    // file.
    vwtest_write(vwtest_host("DOC.TXT"), {'a', 'b', 'c'});
    HWND v = view();
    const struct {
        const char* name;
        const char* spec;
        WORD id;
        LRESULT want;
    } cases[] = {
        {"missing_file", "C:\\NOWHERE\\GONE.BIN", 0, 7},
        {"media_has_no_engine", "C:\\DOC.TXT", 1700, 19},
        {"no_filter_for_the_id", "C:\\DOC.TXT", 1000, 4},
    };
    // One window serves all the cases, so each open also has to work on a window whose last open
    // failed.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(view_file(v, c.spec, c.id), c.want);
        VWFILEINFO fi;
        EXPECT_EQ(vwtest_file_info(v, &fi), VWMERR_NOFILE) << "a failed open leaves no file";
    }
    DestroyWindow(v);
}

TEST_F(ViewWindow, OptionsPerWindowAndAsDefaultsReachTheOptionFile) {
    // Both windows must be open together: the test compares their separate options, and later
    // needs the first one destroyed not to be the last.
    HWND a = view(), b = view();
    DWORD copies = 7, got = 0;
    VWOPTIONREC set = option(VWOPTID(VWOPT_COPIES), VWOPTREC_WINDOW, &copies);
    ASSERT_EQ(SendMessage(a, VWM_SETOPTION, 0, (LPARAM)&set), 0);
    // This record is used for every later read, and each one writes into got. Changing its flags
    // is enough to turn it from the window's options to the defaults.
    VWOPTIONREC get = option(VWOPTID(VWOPT_COPIES), VWOPTREC_WINDOW, &got);
    SendMessage(a, VWM_GETOPTION, 0, (LPARAM)&get);
    EXPECT_EQ(got, 7u);
    SendMessage(b, VWM_GETOPTION, 0, (LPARAM)&get);
    EXPECT_EQ(got, 1u) << "another window keeps its own copy";
    get.flags = VWOPTREC_DEFAULTS;
    SendMessage(b, VWM_GETOPTION, 0, (LPARAM)&get);
    EXPECT_EQ(got, 1u) << "the defaults are untouched by a window option";
    DWORD bogus = 0;
    VWOPTIONREC bad = option(VWOPTID(10099), 3, &bogus);
    EXPECT_EQ(SendMessage(b, VWM_SETOPTION, 0, (LPARAM)&bad), VWMERR_BADARG);
    DWORD margin = 720;
    DWORD margins[4] = {margin, margin, margin, margin};
    VWOPTIONREC defm = option(VWOPTID(VWOPT_PRINTMARGINS), VWOPTREC_DEFAULTS, margins);
    ASSERT_EQ(SendMessage(b, VWM_SETOPTION, 0, (LPARAM)&defm), 0);
    DWORD keep = VWVIEW_KEEPOPTIONS;
    // The flag is set on b alone. The view flags read from the file at offset 584 are therefore 0
    // if they come from a.
    VWOPTIONREC k = option(VWOPTID(VWOPT_VIEWFLAGS), VWOPTREC_WINDOW, &keep);
    SendMessage(b, VWM_SETOPTION, 0, (LPARAM)&k);
    DestroyWindow(b); // keeps its options: the defaults stay as set
    DestroyWindow(a); // the last window: its block becomes the defaults and is saved
    // Read after both windows are gone, since the file is written when the last one ends. Copies
    // of 7 can only come from a, as b and the defaults both answered 1.
    std::vector<BYTE> file = vwtest_read(vwtest_host("VWUSER/KV89PRF.BIN"));
    ASSERT_EQ(file.size(), 1276u);
    EXPECT_EQ(kv_get32(&file[0]), 1276u);
    EXPECT_EQ(kv_get32(&file[4]), 0u) << "no notes are saved";
    EXPECT_EQ(kv_get32(&file[212]), 7u) << "copies of the last window";
    EXPECT_EQ(kv_get32(&file[584]), 0u) << "view flags of the last window";
    HWND c = view();
    // get still asks for the defaults and got still holds 1 from the last read, so a 7 here comes
    // from this call.
    SendMessage(c, VWM_GETOPTION, 0, (LPARAM)&get);
    EXPECT_EQ(got, 7u) << "a new first window loads the saved defaults";
    DestroyWindow(c);
}

TEST_F(ViewWindow, FailedCreationLeavesNoWindowCounted) {
    // An ordinary window first, to show that creation works before it is made to fail. Its end may
    // write the option file, which is removed so that finding it later proves a later save.
    HWND first = view();
    ASSERT_NE(first, 0);
    DestroyWindow(first);
    std::filesystem::remove(vwtest_host("VWUSER/KV89PRF.BIN"));
    // A global class of the same name stands in front of the system scroll bar and refuses to be
    // created, so the view window's child scroll bars fail.
    WNDCLASS refuse{};
    refuse.style = CS_GLOBALCLASS;
    // Answering 0 to WM_NCCREATE makes CreateWindow fail. The lambda captures nothing, so it
    // converts to a plain window procedure.
    refuse.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        return m == WM_NCCREATE ? 0 : DefWindowProc(h, m, w, l);
    };
    refuse.hInstance = w16_self_instance();
    refuse.lpszClassName = "SCROLLBAR";
    ASSERT_NE(RegisterClass(&refuse), 0);
    EXPECT_EQ(view(), 0) << "scroll bars that cannot be made, no view window";
    EXPECT_TRUE(std::filesystem::exists(vwtest_host("VWUSER/KV89PRF.BIN")))
        << "the failed first window's last-window work saved the options";
    // The refusing class must go before the next view window, or its scroll bars would fail in the
    // same way.
    ASSERT_TRUE(UnregisterClass("SCROLLBAR", w16_self_instance()));
    // Removed again, so that the last check cannot be met by the file the failed creation left.
    std::filesystem::remove(vwtest_host("VWUSER/KV89PRF.BIN"));
    // Had the failed creation left the count raised, destroying this window would not count as the
    // last one and no file would appear.
    HWND again = view();
    ASSERT_NE(again, 0);
    DestroyWindow(again);
    EXPECT_TRUE(std::filesystem::exists(vwtest_host("VWUSER/KV89PRF.BIN")))
        << "the count went back to 0, so this window's end was the last one";
}

// Under an MDI client the view window's default processing is DefMDIChildProc: taking the focus
// activates it among the client's children, and a system command goes through the client. Under
// any other parent the same messages leave the MDI client's choice alone.
TEST_F(ViewWindow, MdiChildrenGetTheMdiDefaultProcessing) {
    // No window menu, and child ids that start at 100.
    CLIENTCREATESTRUCT ccs{0, 100};
    HWND client = CreateWindow("MDICLIENT", "", WS_CHILD | WS_VISIBLE, 0, 0, 700, 300, top, 0,
                               w16_self_instance(), &ccs);
    ASSERT_NE(client, 0);
    MDICREATESTRUCT mc{"KVXVIEWER89", "", w16_self_instance(), 0, 0, 300, 200, 0, 0};
    HWND a = (HWND)SendMessage(client, WM_MDICREATE, 0, (LPARAM)&mc);
    // Created second, so b is the active child until the focus message to a changes that.
    HWND b = (HWND)SendMessage(client, WM_MDICREATE, 0, (LPARAM)&mc);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_EQ(GetWindowWord(a, 2), 1) << "window word 2 marks the MDI child";
    EXPECT_EQ((HWND)LOWORD(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), b);
    // Sent straight to the window and not through SetFocus, so the change of active child has to
    // come from the window's own handling of the message.
    SendMessage(a, WM_SETFOCUS, 0, 0);
    EXPECT_EQ((HWND)LOWORD(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), a)
        << "expected the focused view window to become the active MDI child";
    SendMessage(a, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    // The low word of this answer is the active child and the high word is 1 when it is maximised.
    EXPECT_EQ(HIWORD(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), 1)
        << "expected SC_MAXIMIZE to maximise the child through the client";
    // A child of the top window and not of the client, so its window word 2 stays 0 and the same
    // focus message must leave a active.
    HWND plain = view();
    ASSERT_NE(plain, 0);
    EXPECT_EQ(GetWindowWord(plain, 2), 0);
    SendMessage(plain, WM_SETFOCUS, 0, 0);
    EXPECT_EQ((HWND)LOWORD(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), a)
        << "a view window outside the client does not touch its active child";
    DestroyWindow(plain);
    SendMessage(a, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(a)) << "WM_CLOSE of an MDI child is WM_MDIDESTROY to the client";
    // Takes b with it, as b is a child of the client and was not closed by itself.
    DestroyWindow(client);
}

// The library carries its icon 100 (the view window class's icon: a page of dump lines, the
// screen showing around it) and its splitter cursor 100.
TEST_F(ViewWindow, TheLibraryCarriesItsIconAndSplitterCursor) {
    HINSTANCE lib = GetModuleHandle("KV89VW");
    ASSERT_NE(lib, 0);
    HICON icon = LoadIcon(lib, MAKEINTRESOURCE(100));
    ASSERT_NE(icon, 0);
    EXPECT_NE(LoadCursor(lib, MAKEINTRESOURCE(100)), 0);
    HWND v = view();
    EXPECT_NE(GetClassWord(v, GCW_HICON), 0) << "the class was registered with the icon";
    DestroyWindow(v);
    HDC screen = GetDC(0);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bm = CreateCompatibleBitmap(screen, 40, 40);
    HGDIOBJ old = SelectObject(mem, bm);
    // Green occurs nowhere among the colours expected of the icon, so a green pixel means that the
    // icon is transparent there.
    HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));
    RECT all = {0, 0, 40, 40};
    FillRect(mem, &all, green);
    // Drawn 4 pixels in from both edges, and the table counts from the icon's own corner. The
    // border point 5, 10 is thus read at 9, 14 of the bitmap.
    DrawIcon(mem, 4, 4, icon);
    const struct {
        const char* name;
        int x, y;
        COLORREF want;
    } pixels[] = {
        {"outside_the_page", 1, 1, RGB(0, 128, 0)},
        {"cut_corner", 26, 1, RGB(0, 128, 0)},
        {"page_border", 5, 10, RGB(0, 0, 0)},
        {"page", 10, 16, RGB(255, 255, 255)},
        {"dump_line", 10, 15, RGB(0, 0, 128)},
        {"gap_between_groups", 15, 15, RGB(255, 255, 255)},
    };
    for (auto& p : pixels) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(GetPixel(mem, 4 + p.x, 4 + p.y), p.want);
    }
    // The bitmap is selected out first, because GDI does not delete one that is still selected
    // into a device context.
    SelectObject(mem, old);
    DeleteObject(green);
    DeleteObject(bm);
    DeleteDC(mem);
    ReleaseDC(0, screen);
}

// The text of the dump lines, checked exactly: the display window's pixels equal those of the
// expected lines drawn by the test in the same font at the same places.
TEST_F(ViewWindow, HexLinesDrawExactlyTheirText) {
    // 17 bytes give one full line of 16 and a second with 7F alone, so the padding of a short line
    // is checked too. 0D, 0A, 00 and 7F have to appear as dots in the text column.
    std::vector<BYTE> bytes = {'H', 'e', 'l', 'l', 'o',  ',',  ' ',  'w', 'o',
                               'r', 'l', 'd', '!', 0x0D, 0x0A, 0x00, 0x7F};
    vwtest_write(vwtest_host("H17.BIN"), bytes);
    HWND v = view();
    ASSERT_EQ(view_file(v, "C:\\H17.BIN", 4001), 0);
    HWND display = 0;
    // The view window has other children, its scroll bars among them, so the display window is
    // found by its class name.
    for (HWND c = GetWindow(v, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char cls[20] = {};
        GetClassName(c, cls, sizeof cls);
        if (lstrcmp(cls, "KVXDISPLAY89") == 0) display = c;
    }
    ASSERT_NE(display, 0);
    // Makes the window paint now; the pixels read below would otherwise be those from before the
    // paint.
    UpdateWindow(display);
    const char* lines[] = {
        " 0000:   48 65 6C 6C 6F 2C 20 77 - 6F 72 6C 64 21 0D 0A 00   Hello, world!...",
        " 0010:   7F                      -                           .               "};
    RECT rc;
    GetClientRect(display, &rc);
    HDC win = GetDC(display);
    HDC mem = CreateCompatibleDC(win);
    HBITMAP bm = CreateCompatibleBitmap(win, rc.right, rc.bottom);
    HGDIOBJ old_bm = SelectObject(mem, bm);
    // The lines are drawn with a transparent background, so the white laid down here is what the
    // window's background is compared with.
    PatBlt(mem, 0, 0, rc.right, rc.bottom, WHITENESS);
    HGDIOBJ old_font = SelectObject(mem, GetStockObject(OEM_FIXED_FONT));
    SetBkMode(mem, TRANSPARENT);
    TEXTMETRIC tm;
    HDC ic = GetDC(display);
    // The height of a line is measured in ANSI_FIXED_FONT while the text is drawn in
    // OEM_FIXED_FONT. Measuring the drawing font instead could move the second line and fail the
    // comparison.
    HGDIOBJ f = SelectObject(ic, GetStockObject(ANSI_FIXED_FONT));
    GetTextMetrics(ic, &tm);
    SelectObject(ic, f);
    ReleaseDC(display, ic);
    int line_h = tm.tmHeight + tm.tmExternalLeading;
    for (int i = 0; i < 2; ++i) TextOut(mem, 0, i * line_h, lines[i], lstrlen(lines[i]));
    int diff = 0;
    // Three line heights are compared though two lines are expected, so anything drawn in the
    // third counts as a difference. The test on rc.bottom keeps the reads inside the window.
    for (int y = 0; y < 3 * line_h && y < rc.bottom; ++y)
        for (int x = 0; x < rc.right; ++x)
            if (GetPixel(win, x, y) != GetPixel(mem, x, y)) ++diff;
    EXPECT_EQ(diff, 0) << "expected the window to show exactly the two dump lines";
    SelectObject(mem, old_font);
    SelectObject(mem, old_bm);
    DeleteObject(bm);
    DeleteDC(mem);
    ReleaseDC(display, win);
    DestroyWindow(v);
}

} // namespace
