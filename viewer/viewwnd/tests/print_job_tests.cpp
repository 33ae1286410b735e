// Print jobs of a view window over the document engine, the hex engine and the scripted filter,
// on w16's page printer writing numbered PNG pages: the answers of VWM_PRINT and VWM_PRINTEX
// for a cancelled Print dialog or what the engine cannot do (no page state), a bad record,
// spooler failures injected through the printer (no page left behind), copies, a host's own
// document on its DC, and the file kept while the window prints.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include <w16/impl/gdi_impl.h>
#include <w16/impl/testapi.h>
#include <kvview.h>
#include "kvviewtest.h"
#include "w16test.h"

namespace {

namespace fs = std::filesystem;

const char k_doc[] = "type 0\nc first paragraph\np\nc second paragraph\np\neof\n";

class ViewPrint : public ViewTest {
  protected:
    static void SetUpTestSuite() {
        // The library may stay loaded from one suite to the next: every suite starts it with
        // the same default printer.
        w16test_set_up_printer("C:\\VPD.PDF");
        load("VWPRINT", {"KV89VW.DLL", "KV89FA.DLL", "KD89WP.DLL", "KD89HEX.DLL"}, {"KS89SCR.DLL"});
    }
    static void TearDownTestSuite() { unload(); }
    void TearDown() override {
        unsetenv("W16_PRINTER_FAIL");
        ViewTest::TearDown();
    }
    // A request on the page printer, pages to C:\PJ<n>.PNG; no dialogs and no header.
    VWPRINTREC request() {
        VWPRINTREC r = view_print_request("C:\\PJ.PNG");
        for (int n = 1; n < 20; ++n) fs::remove(page(n));
        return r;
    }
    std::string page(int n) { return w16test_root() + "/PJ" + std::to_string(n) + ".PNG"; }
    int pages() {
        int n = 0;
        while (fs::exists(page(n + 1))) ++n;
        return n;
    }
    LRESULT print(VWPRINTREC* r) { return SendMessage(host.view, VWM_PRINTEX, 0, (LPARAM)r); }
};

TEST_F(ViewPrint, ADocumentPrintsItsPages) {
    view(k_doc);
    VWPRINTREC r = request();
    r.flags |= VWPR_JOBNAME;
    lstrcpy(r.job_name, "%F - %f");
    EXPECT_EQ(0, print(&r));
    EXPECT_EQ(1, pages());
    r = request();
    r.flags |= VWPR_COPIES | VWPR_COLLATE;
    r.copies = 3;
    r.collate = 1;
    EXPECT_EQ(0, print(&r));
    EXPECT_EQ(3, pages()) << "three collated copies, the engine run three times";
}

TEST_F(ViewPrint, AnswersForWhatCannotBeDone) {
    struct Case {
        const char* name;
        void (*change)(VWPRINTREC*);
        LRESULT answer;
    } cases[] = {
        {"print_dialog_cancelled", [](VWPRINTREC* r) { r->print_dialog = 1; }, VWPRINT_CANCELLED},
        {"bad_size", [](VWPRINTREC* r) { r->size = 508; }, VWPRINT_BADREC},
        {"second_word", [](VWPRINTREC* r) { r->zero = 1; }, VWPRINT_BADREC},
        {"no_printer", [](VWPRINTREC* r) { r->flags &= ~VWPR_NAMES; }, VWPRINT_NOPRINTER},
        {"unknown_driver", [](VWPRINTREC* r) { lstrcpy(r->driver, "NOSUCH"); }, VWPRINT_NODC},
    };
    view(k_doc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VWPRINTREC r = request();
        c.change(&r);
        if (r.print_dialog)
            w16_test_on_modal([](HWND dlg) { SendMessage(dlg, WM_COMMAND, IDCANCEL, 0); });
        EXPECT_EQ(c.answer, print(&r));
        EXPECT_EQ(0, pages());
    }
    w16_test_on_modal([](HWND dlg) { SendMessage(dlg, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(VWPRINT_CANCELLED, SendMessage(host.view, VWM_PRINT, 0, 0)) << "Print cancelled";
    VWPRINTREC r = request();
    SendMessage(host.view, VWM_CLOSEFILE, 0, 0);
    EXPECT_EQ(VWPRINT_NOENGINE, print(&r));
}

TEST_F(ViewPrint, TheHexEngineKeepsNoPageState) {
    view("0123456789abcdef", 4001);
    VWPRINTREC r = request();
    EXPECT_EQ(VWPRINT_NOPAGES, print(&r));
    EXPECT_EQ(VWPRINT_CANNOTPRINT, SendMessage(host.view, VWM_PRINT, 0, 0));
    EXPECT_EQ(0, pages());
}

TEST_F(ViewPrint, SpoolerFailuresAbortTheDocument) {
    view(k_doc);
    struct Case {
        const char* fail;
        LRESULT answer;
    } cases[] = {{"STARTDOC", VWPRINT_STARTDOC}, {"NEWFRAME", VWPRINT_SPOOLER}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fail);
        setenv("W16_PRINTER_FAIL", c.fail, 1);
        VWPRINTREC r = request();
        EXPECT_EQ(c.answer, print(&r));
        EXPECT_EQ(0, pages()) << "nothing is left spooled";
        unsetenv("W16_PRINTER_FAIL");
        r = request();
        EXPECT_EQ(0, print(&r)) << "a later job runs";
    }
}

TEST_F(ViewPrint, AHostDocumentOnItsOwnDcIsLeftToTheHost) {
    view(k_doc);
    VWPRINTREC r = request();
    HDC dc = CreateDC(W16_PRINTER_DRIVER, "W16 Page Printer", "C:\\PJ.PNG", nullptr);
    ASSERT_NE(0, dc);
    DOCINFO di = {10, "host job", nullptr};
    ASSERT_GT(StartDoc(dc, &di), 0);
    r.flags = VWPR_DC | VWPR_HEADER | VWPR_ABORTPROC;
    r.dc = dc;
    r.host_document = 1;
    r.abort_proc = nullptr;
    EXPECT_EQ(0, print(&r));
    EXPECT_GT(EndDoc(dc), 0) << "the DC and its document are still the host's to end";
    DeleteDC(dc);
    EXPECT_EQ(1, pages());
}

TEST_F(ViewPrint, TheFileStaysWhileTheWindowPrints) {
    view(k_doc);
    VWPRINTREC r = request();
    r.flags |= VWPR_ABORTPROC;
    static HWND g_view;
    static LRESULT g_close, g_view_again, g_retype;
    g_view = host.view;
    g_close = g_view_again = g_retype = -1;
    // An abort procedure that, as a host reacting to a message mid-job would, asks the window
    // to close its file and to view another.
    r.abort_proc = [](HDC, int) -> BOOL {
        if (g_close == -1) {
            g_close = SendMessage(g_view, VWM_CLOSEFILE, 0, 0);
            VWVIEWFILE vf;
            memset(&vf, 0, sizeof vf);
            vf.size = sizeof vf;
            g_view_again = SendMessage(g_view, VWM_VIEWFILE, 0, (LPARAM)&vf);
            DWORD type = 4001;
            VWOPTIONREC o = {sizeof o, 0, VWOPTID(VWOPT_UNKNOWNTYPE), VWOPTREC_WINDOW, &type};
            g_retype = SendMessage(g_view, VWM_SETOPTION, 0, (LPARAM)&o);
        }
        return TRUE;
    };
    EXPECT_EQ(0, print(&r));
    EXPECT_EQ(VWPRINT_BUSY, g_close);
    EXPECT_EQ(VWPRINT_BUSY, g_view_again);
    EXPECT_EQ(VWPRINT_BUSY, g_retype);
    EXPECT_EQ(1, pages());
    VWFILEINFO fi{};
    fi.size = sizeof fi;
    EXPECT_EQ(0, SendMessage(host.view, VWM_GETFILEINFO, 0, (LPARAM)&fi)) << "the file is open";
}

// A host that destroys the printing window, or its parent, mid-job (its abort procedure runs
// every message): the job ends first, the spooler document aborted with no page left, and the
// window goes without anything of it used again.
TEST_F(ViewPrint, DestroyingThePrintingWindowEndsTheJobFirst) {
    std::string doc = "type 0\n";
    for (int i = 0; i < 200; ++i) doc += "c paragraph " + std::to_string(i) + "\np\n";
    for (bool parent : {false, true}) {
        SCOPED_TRACE(parent ? "the parent" : "the window");
        if (parent) {
            // A new host for the second row: the first destroyed only the view window.
            kvxhost_destroy(&host);
            ASSERT_TRUE(kvxhost_create(&host, width, height));
        }
        view(doc + "eof\n");
        VWPRINTREC r = request();
        r.flags |= VWPR_ABORTPROC;
        static HWND g_view, g_destroyed;
        static int g_calls;
        g_view = host.view;
        g_destroyed = parent ? host.top : host.view;
        g_calls = 0;
        r.abort_proc = [](HDC, int) -> BOOL {
            if (++g_calls == 1) DestroyWindow(g_destroyed);
            return TRUE;
        };
        EXPECT_EQ(VWPRINT_CANCELLED, print(&r));
        EXPECT_FALSE(IsWindow(g_view));
        EXPECT_EQ(1, g_calls) << "nothing more of the job ran";
        EXPECT_EQ(0, pages());
        if (parent) host.top = 0;
        host.view = 0;
    }
}

// A page of 4.25 x 5.5 inches at 96 dpi drawn into a memory bitmap of its size.
struct PageTarget {
    HDC dc = 0;
    HBITMAP bm = 0;
    HGDIOBJ old = 0;
    static const int w = 408, h = 528;
    PageTarget() {
        HDC screen = GetDC(0);
        dc = CreateCompatibleDC(screen);
        bm = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(0, screen);
        old = SelectObject(dc, bm);
    }
    ~PageTarget() {
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
    }
    void clear() {
        RECT r = {0, 0, w, h};
        FillRect(dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
    }
    std::vector<COLORREF> pixels() {
        std::vector<COLORREF> p;
        for (int y = 0; y < h; y += 2)
            for (int x = 0; x < w; x += 2) p.push_back(GetPixel(dc, x, y));
        return p;
    }
    int dark() {
        int n = 0;
        for (COLORREF c : pixels()) n += GetRValue(c) < 128;
        return n;
    }
};

LRESULT draw_page(HWND view, PageTarget* t, DWORD page, WORD size = sizeof(VWDRAWPAGEREC)) {
    VWDRAWPAGEREC r;
    memset(&r, 0, sizeof r);
    r.size = size;
    r.page = page;
    r.res = 96;
    r.width = PageTarget::w;
    r.height = PageTarget::h;
    r.target[2] = PageTarget::h;
    r.target[3] = PageTarget::w;
    r.dc = t->dc;
    t->clear();
    return SendMessage(view, VWM_DRAWPAGE, 0, (LPARAM)&r);
}

TEST_F(ViewPrint, PagesAreReachedInOrderAndDrawnAgainAlike) {
    std::string script = "type 0\n";
    for (int i = 0; i < 120; ++i) script += "c paragraph " + std::to_string(i) + "\np\n";
    script += "eof\n";
    view(script);
    PageTarget t;
    EXPECT_EQ(VWPAGE_NOTBEGUN, draw_page(host.view, &t, 0));
    EXPECT_EQ(0, SendMessage(host.view, VWM_BEGINPAGES, 0, 0));
    EXPECT_EQ(VWPAGE_NOTREACHED, draw_page(host.view, &t, 1)) << "page 1 before page 0";
    EXPECT_EQ(VWMERR_BADARG, draw_page(host.view, &t, 0, 60)) << "a record below 64 bytes";
    LRESULT r = 0;
    std::vector<std::vector<COLORREF>> seen;
    DWORD n = 0;
    for (; n < 10 && (r = draw_page(host.view, &t, n)) == 0; ++n) seen.push_back(t.pixels());
    ASSERT_EQ(VWPAGE_LAST, r) << "the pages end";
    seen.push_back(t.pixels());
    ASSERT_GE(n, 2u) << "120 paragraphs take more than two small pages";
    EXPECT_GT(t.dark(), 0) << "the last page has text";
    EXPECT_EQ(VWPAGE_LAST, draw_page(host.view, &t, n)) << "the last page again";
    EXPECT_EQ(VWPAGE_NOTREACHED, draw_page(host.view, &t, n + 1));
    EXPECT_EQ(0, draw_page(host.view, &t, 1));
    EXPECT_TRUE(seen[1] == t.pixels()) << "page 1 drawn again is the same";
    EXPECT_TRUE(seen[0] != seen[1]);
    EXPECT_EQ(0, draw_page(host.view, &t, 0, VWDRAWPAGEREC_MIN)) << "64 bytes draw";
    SendMessage(host.view, VWM_CLOSEFILE, 0, 0);
    view(k_doc);
    EXPECT_EQ(VWPAGE_NOTBEGUN, draw_page(host.view, &t, 0)) << "the cache ended with its file";
    EXPECT_EQ(0, SendMessage(host.view, VWM_ENDPAGES, 0, 0));
}

TEST_F(ViewPrint, PagesHopToTheNextSection) {
    view("type 0\nc first section\np\nsec\ntype 0\nc second section\np\neof\n");
    PageTarget t;
    ASSERT_EQ(0, SendMessage(host.view, VWM_BEGINPAGES, 0, 0));
    EXPECT_EQ(0, draw_page(host.view, &t, 0)) << "a later section follows";
    EXPECT_EQ(VWPAGE_LAST, draw_page(host.view, &t, 1));
    VWTOOLDOC d = kvxhost_doc(&host);
    EXPECT_EQ(1, d.current) << "the window shows the second section";
}

TEST_F(ViewPrint, TheHexEngineHasNoPagesToDraw) {
    view("0123456789abcdef", 4001);
    PageTarget t;
    ASSERT_EQ(0, SendMessage(host.view, VWM_BEGINPAGES, 0, 0));
    EXPECT_EQ(VWPAGE_NOSTATE, draw_page(host.view, &t, 0));
}

} // namespace

namespace {

// VWM_PRINT and VWM_PRINTSETUP over the window's own printer, the default one of WIN.INI,
// through the localization library's Print, Print Setup and progress dialogs.
class ViewPrintDialog : public ViewTest {
  protected:
    static void SetUpTestSuite() {
        w16test_set_up_printer("C:\\VPD.PDF");
        load("VWPDLG", {"KV89VW.DLL", "KV89FA.DLL", "KD89WP.DLL"}, {"KS89SCR.DLL"});
    }
    static void TearDownTestSuite() {
        unload();
        WriteProfileString("windows", "device", nullptr);
    }
    std::string pdf() { return w16test_root() + "/VPD.PDF"; }
    int helps(LPARAM context) {
        int n = 0;
        for (const auto& m : notes) n += m.msg == VWN_HELP && m.lp == context;
        return n;
    }
};

TEST_F(ViewPrintDialog, PrintRunsTheDialogThenWritesThePdf) {
    view(k_doc);
    fs::remove(pdf());
    w16_test_on_modal([](HWND dlg) {
        EXPECT_EQ(w16_test_dialog_id(dlg), 1001u) << "the library's Print template";
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, rad2))) << "no selection to print";
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, chx1))) << "no printing to a file";
        SendMessage(dlg, WM_COMMAND, pshHelp, 0);
        SendMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(0, SendMessage(host.view, VWM_PRINT, 0, 0));
    EXPECT_EQ(1, w16test_pdf_pages(pdf()));
    EXPECT_EQ(1, helps(MAKELONG(15003, 8))) << "Help reaches the host with the dialog's request";
    fs::remove(pdf());
    w16_test_on_modal([](HWND dlg) { SendMessage(dlg, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(VWPRINT_CANCELLED, SendMessage(host.view, VWM_PRINT, 0, 0));
    EXPECT_FALSE(fs::exists(pdf())) << "nothing printed";
}

TEST_F(ViewPrintDialog, EnterInTheProgressDialogCancelsTheJob) {
    view(k_doc);
    fs::remove(pdf());
    w16_test_on_modal([](HWND dlg) {
        SendMessage(dlg, WM_COMMAND, IDOK, 0);
        w16_test_press(VK_RETURN); // read by the progress dialog once printing runs
    });
    EXPECT_EQ(VWPRINT_CANCELLED, SendMessage(host.view, VWM_PRINT, 0, 0));
    EXPECT_LE(w16test_pdf_pages(pdf()), 0) << "the document was aborted";
}

// Three copies, collating off: a printer whose DEVMODE has DM_COPIES gets the count and prints
// each page three times from one run of the engine; on one without, the window runs the engine
// three times. The document comes out three times either way.
TEST_F(ViewPrintDialog, UncollatedCopiesGoToThePrinterOrAreRunHere) {
    for (const char* nocopies : {"0", "1"}) {
        SCOPED_TRACE(nocopies);
        setenv("W16_PRINTER_NOCOPIES", nocopies, 1);
        // A new window takes the default printer, and its DEVMODE, as the setting makes it.
        kvxhost_destroy(&host);
        ASSERT_TRUE(kvxhost_create(&host, width, height));
        view(k_doc);
        fs::remove(pdf());
        w16_test_on_modal([](HWND dlg) {
            SetDlgItemInt(dlg, edt3, 3, FALSE);
            CheckDlgButton(dlg, chx2, 0);
            SendMessage(dlg, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(0, SendMessage(host.view, VWM_PRINT, 0, 0));
        EXPECT_EQ(3, w16test_pdf_pages(pdf()));
        // The dialog's count stays with the window's options, and so with the next window's.
        set_option(VWOPT_COPIES, 1);
    }
    unsetenv("W16_PRINTER_NOCOPIES");
}

TEST_F(ViewPrintDialog, PrintSetupTakesTheChosenPrinter) {
    view(k_doc);
    WriteProfileString("devices", "Second Printer", "W16PRN,C:\\SECOND.PDF");
    w16_test_on_modal([](HWND dlg) {
        SendMessage(dlg, WM_COMMAND, pshHelp, 0);
        SendDlgItemMessage(dlg, cmb1, CB_SETCURSEL, 0, 0);
        CheckRadioButton(dlg, rad3, rad4, rad4);
        int n = (int)SendDlgItemMessage(dlg, cmb1, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) {
            char t[128];
            SendDlgItemMessage(dlg, cmb1, CB_GETLBTEXT, (WPARAM)i, (LPARAM)t);
            if (!strncmp(t, "Second Printer", 14))
                SendDlgItemMessage(dlg, cmb1, CB_SETCURSEL, i, 0);
        }
        SendMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(1, SendMessage(host.view, VWM_PRINTSETUP, 0, 0));
    EXPECT_EQ(1, helps(MAKELONG(15008, 8)));
    fs::remove(w16test_root() + "/SECOND.PDF");
    w16_test_on_modal([](HWND dlg) {
        EXPECT_NE(GetWindowTextLength(GetDlgItem(dlg, stc1)), 0);
        char t[128];
        GetDlgItemText(dlg, stc1, t, sizeof t);
        EXPECT_STREQ(t, "Second Printer on C:\\SECOND.PDF");
        SendMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(0, SendMessage(host.view, VWM_PRINT, 0, 0));
    EXPECT_EQ(1, w16test_pdf_pages(w16test_root() + "/SECOND.PDF")) << "printed on the choice";
    w16_test_on_modal([](HWND dlg) { SendMessage(dlg, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(0, SendMessage(host.view, VWM_PRINTSETUP, 0, 0)) << "cancelled";
    WriteProfileString("devices", "Second Printer", nullptr);
}

} // namespace
