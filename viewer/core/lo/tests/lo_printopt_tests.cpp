// Print Options over a small option store and a printer description, driven as a user drives it:
// the margin texts in inches and centimetres, the spin steps and their bounds, the header switch
// written at once and drawn in the sample, the job name on OK, help from More Print Options,
// and Options... of the Print dialog running it on the printer chosen there.
#include <gtest/gtest.h>
#include <cstring>
#include <kvdeproto.h>
#include <w16/commdlg.h>
#include <w16/impl/testapi.h>
#include "lo_optstore.h"
#include "w16test.h"

namespace {

// What the recompute routine saw at each call: the information context and flags.
struct Recompute {
    HDC ic;
    WORD flags;
};
std::vector<Recompute> g_recomputes;

WORD recompute(void* info, LPBYTE) {
    const VWPRINTERINFO* pi = (const VWPRINTERINFO*)info;
    g_recomputes.push_back({pi->ic, pi->flags});
    return 1;
}

VWRECT16 rect16(int l, int t, int r, int b) {
    VWRECT16 v;
    v.left = (short)l, v.top = (short)t, v.right = (short)r, v.bottom = (short)b;
    return v;
}

// A letter page at 100 pixels an inch: printable a quarter inch in, a header strip and a body.
VWPRINTERINFO letter() {
    VWPRINTERINFO pi;
    memset(&pi, 0, sizeof pi);
    pi.phys = rect16(0, 0, 850, 1100);
    pi.printable = rect16(25, 25, 825, 1075);
    pi.header = rect16(100, 100, 750, 200);
    pi.body = rect16(100, 220, 750, 1000);
    pi.res = 100;
    return pi;
}

void set_margins(DWORD top, DWORD bottom, DWORD left, DWORD right) {
    DWORD m[4] = {top, bottom, left, right};
    g_bytes[VWOPT_PRINTMARGINS] = std::string((const char*)m, sizeof m);
}

DWORD margin(int i) {
    DWORD m[4] = {0, 0, 0, 0};
    memcpy(m, g_bytes[VWOPT_PRINTMARGINS].data(),
           std::min(sizeof m, g_bytes[VWOPT_PRINTMARGINS].size()));
    return m[i];
}

// An arrow of a margin's spin button, as the spin button reports it.
void arrow(HWND dlg, int spin, WORD code) {
    SendMessage(dlg, WM_VSCROLL, code, MAKELPARAM(GetDlgItem(dlg, spin), 0));
}

// The colour of a point of the dialog's client area as the screen shows it.
uint32_t pixel(HWND dlg, int x, int y) {
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    if (!w16_test_window_pixels(dlg, &px, &w, &h)) return 0xFFFFFFFF;
    RECT wr;
    GetWindowRect(dlg, &wr);
    POINT o = {x, y};
    ClientToScreen(dlg, &o);
    int px_x = o.x - wr.left, px_y = o.y - wr.top;
    if (px_x < 0 || px_y < 0 || px_x >= w || px_y >= h) return 0xFFFFFFFF;
    return px[(size_t)px_y * w + px_x];
}

// The Print dialog's request as the view window makes it: all pages, one copy.
PRINTDLG print_request(HWND owner) {
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = owner;
    pd.Flags = PD_SHOWHELP;
    pd.nFromPage = pd.nToPage = 0xFFFF;
    pd.nMinPage = 1, pd.nMaxPage = 9999, pd.nCopies = 1;
    return pd;
}

class LoPrintOptions : public LoStoreTest {
  protected:
    LoPrintOptions() : LoStoreTest("LOPOPARENT") {}
    VWPRINTERINFO pi = letter();
    LOPRINTPARAM param = {nullptr, &pi, 1, recompute};
    void SetUp() override {
        LoStoreTest::SetUp();
        g_recomputes.clear();
    }
    WORD run() { return LODODIALOG(MAKELONG(LODLG_PRINTOPTIONS, VWDLG_CATEGORY), parent, &param); }
};

// A margin, the arrow pressed on it, and the texts before and after.
struct MarginCase {
    bool inches;
    DWORD twips;
    WORD code;
    DWORD after;
    const char* shown;
    const char* shown_after;
};

TEST_F(LoPrintOptions, MarginsShowInTheirUnitsAndStepWithinTheirBounds) {
    static const MarginCase k_cases[] = {
        {true, 1440, SB_LINEUP, 1800, "1.00in", "1.25in"},
        {true, 5760, SB_LINEUP, 5760, "4.00in", "4.00in"},
        {true, 5700, SB_LINEUP, 6060, "3.95in", "4.20in"},
        {true, 6060, SB_LINEUP, 6060, "4.20in", "4.20in"},
        {true, 360, SB_LINEDOWN, 360, "0.25in", "0.25in"},
        {true, 400, SB_LINEDOWN, 40, "0.27in", "0.02in"},
        {true, 40, SB_LINEDOWN, 40, "0.02in", "0.02in"},
        {true, 1440, SB_THUMBTRACK, 1440, "1.00in", "1.00in"},
        {false, 1418, SB_LINEUP, 1702, "2.5cm", "3.0cm"},
        {false, 1133, SB_LINEDOWN, 849, "2.0cm", "1.5cm"},
        {false, 567, SB_LINEUP, 851, "1.0cm", "1.5cm"},
        {false, 400, SB_LINEDOWN, 116, "0.7cm", "0.2cm"},
    };
    for (const MarginCase& c : k_cases) {
        SCOPED_TRACE(std::to_string(c.twips) + (c.inches ? " in" : " cm"));
        g_opts[VWOPT_UNITS] = c.inches ? 1 : 0;
        // The case's margin is the left one (503, spin 603); the others stay at 1000.
        set_margins(1000, 1000, c.twips, 1000);
        g_recomputes.clear();
        static const MarginCase* current;
        current = &c;
        w16_test_on_modal([](HWND dlg) {
            EXPECT_EQ(w16_test_dialog_id(dlg), 1002u);
            EXPECT_EQ(text_of(dlg, 503), current->shown);
            size_t before = g_recomputes.size();
            arrow(dlg, 603, current->code);
            EXPECT_EQ(text_of(dlg, 503), current->shown_after);
            EXPECT_EQ(margin(2), current->after);
            EXPECT_EQ(margin(0), 1000u);
            EXPECT_EQ(g_recomputes.size(), before + 1) << "the layout follows each step";
            press(dlg, IDCANCEL);
        });
        EXPECT_EQ(run(), LODLG_ENDED);
    }
}

TEST_F(LoPrintOptions, EachSpinButtonMovesItsOwnMarginThroughItsArrows) {
    g_opts[VWOPT_UNITS] = 1;
    set_margins(1440, 1440, 1440, 1440);
    w16_test_on_modal([](HWND dlg) {
        // The real spin buttons: the upper half of 601 (top), the lower half of 602 (bottom).
        for (int id : {601, 602}) {
            HWND spin = GetDlgItem(dlg, id);
            ASSERT_NE(spin, (HWND)0);
            RECT r;
            GetClientRect(spin, &r);
            int y = id == 601 ? 1 : r.bottom - 2;
            SendMessage(spin, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.right / 2, y));
            SendMessage(spin, WM_LBUTTONUP, 0, MAKELPARAM(r.right / 2, y));
        }
        EXPECT_EQ(text_of(dlg, 501), "1.25in");
        EXPECT_EQ(text_of(dlg, 502), "0.75in");
        EXPECT_EQ(text_of(dlg, 503), "1.00in");
        EXPECT_EQ(text_of(dlg, 504), "1.00in");
        press(dlg, IDCANCEL);
    });
    run();
    EXPECT_EQ(margin(0), 1800u);
    EXPECT_EQ(margin(1), 1080u);
    EXPECT_EQ(margin(2), 1440u);
    EXPECT_EQ(margin(3), 1440u);
}

TEST_F(LoPrintOptions, HeaderBoxWritesAtOnceAndTheSampleDrawsTheHeader) {
    g_opts[VWOPT_PRINTHEADER] = 0;
    w16_test_on_modal([](HWND dlg) {
        // The sample area and the page picture in it, as the dialog lays them out.
        HWND box = GetDlgItem(dlg, 215);
        RECT a;
        GetClientRect(box, &a);
        MapWindowPoints(box, dlg, (POINT*)&a, 2);
        a.left += 6, a.right -= 6, a.top += 20, a.bottom -= 6;
        long ah = a.bottom - a.top, aw = a.right - a.left;
        long w = 850 * ah / 1100;
        long left = a.left + (aw - w) / 2;
        // The middle of the header strip, of the body and of the margin beside the body.
        int hx = (int)(left + 425 * w / 850), hy = (int)(a.top + 150 * ah / 1100);
        int by = (int)(a.top + 600 * ah / 1100);
        int mx = (int)(left + 60 * w / 850);
        uint32_t white = pixel(dlg, hx, by);
        EXPECT_EQ(white, 0xFFFFFFu) << "the printable area is white";
        EXPECT_EQ(pixel(dlg, hx, hy), white) << "no header while it is off";
        EXPECT_EQ(pixel(dlg, mx, by), white);
        EXPECT_EQ(pixel(dlg, (int)left + 1, (int)a.top + 1), 0xC0C0C0u) << "the page is light grey";
        click(dlg, 401);
        EXPECT_EQ(g_opts[VWOPT_PRINTHEADER], 1u) << "written at the click";
        EXPECT_FALSE(g_recomputes.empty());
        EXPECT_EQ(pixel(dlg, hx, hy), 0x808080u) << "the header is drawn grey";
        press(dlg, IDCANCEL);
    });
    EXPECT_EQ(run(), LODLG_ENDED);
}

TEST_F(LoPrintOptions, JobNameIsWrittenOnOkAndHelpComesFromAnyDepth) {
    g_bytes[VWOPT_JOBNAME] = std::string(128, 'J'); // no zero byte in its field
    w16_test_on_modal([](HWND dlg) {
        EXPECT_EQ(text_of(dlg, 505), std::string(120, 'J'))
            << "shown bounded by its field, cut at the typing limit";
        SetDlgItemText(dlg, 505, "%f on the printer");
        press(dlg, 102);
        press(dlg, 103);
        press(dlg, IDOK);
    });
    w16_test_on_modal([](HWND more) {
        EXPECT_EQ(w16_test_dialog_id(more), 1004u);
        press(more, 102);
        press(more, IDCANCEL);
    });
    EXPECT_EQ(run(), LODLG_DONE);
    EXPECT_EQ(g_bytes[VWOPT_JOBNAME].c_str(), std::string("%f on the printer"));
    EXPECT_EQ(g_helps, (std::vector<LPARAM>{539290, 539295}));
}

TEST_F(LoPrintOptions, PrintDialogOptionsRunsOnTheChosenPrinterAndPutsTheWindowsBack) {
    w16test_set_up_printer("C:\\LOPO.PDF");
    PRINTDLG pd = print_request(parent);
    pi.flags = VWPI_NAMES;
    pi.ic = 0;
    LOPRINTPARAM p{&pd, &pi, 1, recompute};
    static VWPRINTERINFO* seen;
    seen = &pi;
    w16_test_on_modal([](HWND dlg) {
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, psh2)));
        press(dlg, psh2);
        EXPECT_EQ(seen->ic, (HDC)0) << "the window's context is put back";
        EXPECT_EQ(seen->flags, (WORD)VWPI_NAMES);
        ASSERT_GE(g_recomputes.size(), 2u);
        EXPECT_EQ(g_recomputes.back().ic, (HDC)0) << "the layout is computed again for it";
        press(dlg, IDCANCEL);
    });
    w16_test_on_modal([](HWND opts) {
        EXPECT_EQ(w16_test_dialog_id(opts), 1002u);
        EXPECT_NE(seen->ic, (HDC)0) << "an information context of the chosen printer";
        EXPECT_TRUE(seen->flags & VWPI_IC);
        EXPECT_EQ(g_recomputes.back().ic, seen->ic);
        press(opts, IDOK);
    });
    EXPECT_EQ(LODODIALOG(MAKELONG(LODLG_PRINT, 8), parent, &p), LODLG_ENDED);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
}

TEST_F(LoPrintOptions, PrintDialogOptionsWithoutAPrinterDoesNothing) {
    w16test_set_up_printer("C:\\LOPO.PDF");
    PRINTDLG pd = print_request(parent);
    LOPRINTPARAM p{&pd, &pi, 1, recompute};
    static PRINTDLG* current;
    current = &pd;
    w16_test_on_modal([](HWND dlg) {
        // No printer chosen: the dialog's blocks are gone.
        GlobalFree(current->hDevMode);
        current->hDevMode = 0;
        press(dlg, psh2);
        EXPECT_TRUE(g_recomputes.empty()) << "Print Options did not run";
        EXPECT_EQ(w16_test_dialog_id(w16_test_modal_window()), 1001u);
        press(dlg, IDCANCEL);
    });
    EXPECT_EQ(LODODIALOG(MAKELONG(LODLG_PRINT, 8), parent, &p), LODLG_ENDED);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
}

TEST_F(LoPrintOptions, APageWithoutExtentDrawsNoSample) {
    pi.phys = rect16(0, 0, 0, 1100);
    w16_test_on_modal([](HWND dlg) {
        HWND box = GetDlgItem(dlg, 215);
        RECT a;
        GetClientRect(box, &a);
        MapWindowPoints(box, dlg, (POINT*)&a, 2);
        uint32_t face = pixel(dlg, a.left + 2, a.bottom - 3);
        EXPECT_EQ(pixel(dlg, (a.left + a.right) / 2, (a.top + a.bottom) / 2), face);
        press(dlg, IDCANCEL);
    });
    EXPECT_EQ(run(), LODLG_ENDED);
}

} // namespace
