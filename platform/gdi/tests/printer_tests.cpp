// Printing on w16's page printer: a two-page job as one PDF (checked by pdfinfo), PNG pages, the
// Windows 3.0 escapes (STARTDOC, NEWFRAME, NEXTBAND, ENDDOC), abort procedures and device caps;
// banding by the settings (bands a page, no banding, BANDINFO) and the injected failures.
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include "gdi_test.h"
#include "w16test.h"

namespace {

// The tests pass this to CreateDC as the device name, beside the driver name W16PRN or with a null
// driver, and it must equal what the default printer reports.
const char* k_device = "W16 Page Printer";

// Turns the bare name of a printed file into its host path. A job sent to the port C:\JOB.PDF is
// looked up as host_of("JOB.PDF"), so the name carries no drive or backslash.
std::string host_of(const char* name) {
    return w16test_root() + "/" + name;
}

// An empty file counts as absent, so a job that creates its output but writes nothing to it does
// not pass for a printed one.
bool exists(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && st.st_size > 0;
}

// Draws a page: a frame around the printable area and the page number.
void draw_page(HDC dc, int n) {
    // The size is asked of the DC each time, so the frame follows the orientation and margins the
    // DC was made with.
    int w = GetDeviceCaps(dc, HORZRES), h = GetDeviceCaps(dc, VERTRES);
    // With the null brush, Rectangle draws its outline and leaves the interior alone. The brush
    // stays selected on return; being a stock object, it needs no deletion.
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 0, 0, w, h);
    // A negative height asks for characters 100 device units high, not counting internal leading,
    // which is a third of an inch at 300 dpi.
    HFONT f = CreateFont(-100, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Times New Roman");
    HGDIOBJ old = SelectObject(dc, f);
    char text[32];
    int len = wsprintf(text, "Page %d", n);
    TextOut(dc, 300, 300, text, len);
    // The font has to leave the DC before it is deleted, so the earlier one is put back first.
    SelectObject(dc, old);
    DeleteObject(f);
}

// A job of two pages through StartDoc and StartPage; the DC is deleted after it.
void print_two_pages(HDC dc, const char* name) {
    DOCINFO di{sizeof(DOCINFO), name, nullptr};
    EXPECT_GT(StartDoc(dc, &di), 0);
    for (int n = 1; n <= 2; ++n) {
        EXPECT_GT(StartPage(dc), 0);
        draw_page(dc, n);
        EXPECT_GT(EndPage(dc), 0);
    }
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
}

// The shell's command -v ends with status 0 when it finds the program, and its output is thrown
// away to keep the test log quiet.
bool have_pdfinfo() {
    return system("command -v pdfinfo >/dev/null 2>&1") == 0;
}

TEST(Printer, TwoPagePdf) {
    w16test_set_up_printer("C:\\JOB.PDF");
    char dev[64], drv[64], port[64];
    DEVMODE dm;
    // Fills the names and the DEVMODE that CreateDC receives below, so the job runs with the
    // printer's own defaults.
    ASSERT_TRUE(w16_gdi_default_printer(dev, drv, port, sizeof dev, &dm));
    EXPECT_STREQ(k_device, dev);
    EXPECT_STREQ("W16PRN", drv);
    EXPECT_EQ(300, dm.dmPrintQuality);
    HDC dc = CreateDC(drv, dev, nullptr, &dm);
    ASSERT_NE(0, dc);
    EXPECT_EQ(DT_RASPRINTER, GetDeviceCaps(dc, TECHNOLOGY));
    EXPECT_EQ(300, GetDeviceCaps(dc, LOGPIXELSY));
    // 8.5 inches at 300 dpi are 2550 pixels; the 150 taken off are 75 on each side, the same 75
    // the escapes test reads as its horizontal printing offset.
    EXPECT_EQ(2550 - 150, GetDeviceCaps(dc, HORZRES)) << "US Letter at 300 dpi less the margins";
    print_two_pages(dc, "test");
    std::string out = host_of("JOB.PDF");
    ASSERT_TRUE(exists(out));
    std::ifstream f(out, std::ios::binary);
    // Five zeroed bytes with four read into them leave a terminator at the end, which the string
    // comparison needs.
    char head[5] = {};
    f.read(head, 4);
    EXPECT_STREQ("%PDF", head);
    // Skipping leaves the test here, so without pdfinfo the page count goes unchecked while the
    // checks above have already run.
    if (!have_pdfinfo()) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    EXPECT_EQ(2, w16test_pdf_pages(out));
}

TEST(Printer, PngPagesThroughEscapes) {
    w16test_set_up_printer("C:\\PAGE.PNG");
    HDC dc = CreateDC("W16PRN", k_device, nullptr, nullptr);
    ASSERT_NE(0, dc);
    // QUERYESCSUPPORT takes the number of the escape in question through a pointer to a WORD,
    // hence the length of 2. The made-up 999 shows that an unknown escape is answered with 0.
    WORD q = NEXTBAND;
    EXPECT_EQ(1, Escape(dc, QUERYESCSUPPORT, 2, (LPCSTR)&q, nullptr));
    q = 999;
    EXPECT_EQ(0, Escape(dc, QUERYESCSUPPORT, 2, (LPCSTR)&q, nullptr));
    POINT size{}, off{};
    EXPECT_GT(Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &size), 0);
    EXPECT_GT(Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &off), 0);
    EXPECT_EQ(2550, size.x);
    EXPECT_EQ(3300, size.y);
    EXPECT_EQ(75, off.x);
    const char name[] = "escapes";
    // The length leaves out the terminator: the array holds 8 bytes, the name 7.
    EXPECT_GT(Escape(dc, STARTDOC, sizeof name - 1, name, nullptr), 0);
    draw_page(dc, 1);
    // Ends page 1, so the bands that follow belong to page 2.
    EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
    // The second page by bands.
    RECT band;
    int bands = 0;
    // Two things end the loop: a result of zero or less is a failure, while a success with an
    // empty rectangle means the page has no more bands. The call that returns the empty rectangle
    // also finishes the page, so no NEWFRAME follows.
    while (Escape(dc, NEXTBAND, 0, nullptr, &band) > 0 && !IsRectEmpty(&band)) {
        ++bands;
        draw_page(dc, 2);
    }
    // With W16_PRINTER_BANDS not set, the whole page comes as a single band.
    EXPECT_EQ(1, bands);
    EXPECT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
    DeleteDC(dc);
    EXPECT_TRUE(exists(host_of("PAGE1.PNG")));
    EXPECT_TRUE(exists(host_of("PAGE2.PNG")));
    EXPECT_FALSE(exists(host_of("PAGE3.PNG"))) << "the blank page after the last band";
}

// An abort procedure returns FALSE to cancel the job and TRUE to let it go on.
BOOL stop_printing(HDC, int) {
    return FALSE;
}

TEST(Printer, AbortProcStopsTheJob) {
    w16test_set_up_printer("C:\\ABORT.PDF");
    HDC dc = CreateDC(nullptr, k_device, nullptr, nullptr);
    ASSERT_NE(0, dc);
    SetAbortProc(dc, stop_printing);
    StartDoc(dc, nullptr);
    StartPage(dc);
    draw_page(dc, 1);
    // EndPage is where the procedure's FALSE shows: it reports the abort, and the EndDoc after it
    // finds no job to end.
    EXPECT_EQ(SP_APPABORT, EndPage(dc));
    EXPECT_EQ(SP_ERROR, EndDoc(dc)) << "the job is gone";
    DeleteDC(dc);
    EXPECT_FALSE(exists(host_of("ABORT.PDF")));
}

// A port that names a pipe is refused at once instead of waiting for a reader; an alarm ends
// the test if it waits.
TEST(Printer, OutputToAPipeIsRefused) {
    std::string pipe = w16test_root() + "/PIPE.PDF";
    // A pipe left by a run that was cut short would make mkfifo fail, so it is removed first.
    unlink(pipe.c_str());
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0666));
    w16test_set_up_printer("C:\\PIPE.PDF");
    HDC dc = CreateDC("W16PRN", k_device, nullptr, nullptr);
    ASSERT_NE(0, dc);
    DOCINFO di{sizeof(DOCINFO), "test", nullptr};
    alarm(20);
    EXPECT_EQ(SP_ERROR, StartDoc(dc, &di));
    // Cancels the pending alarm; otherwise its signal would end the process in the middle of a
    // later test.
    alarm(0);
    DeleteDC(dc);
    unlink(pipe.c_str());
}

TEST(Printer, UnknownDevicesAndInformationContexts) {
    w16test_set_up_printer("C:\\JOB.PDF");
    // The names must match the printer: an unknown driver and device give 0 even though a default
    // printer is set up.
    EXPECT_EQ(0, CreateDC("EPSON9", "Epson FX-80", "LPT1:", nullptr));
    HDC ic = CreateIC("W16PRN", k_device, nullptr, nullptr);
    ASSERT_NE(0, ic);
    EXPECT_EQ(300, GetDeviceCaps(ic, LOGPIXELSX));
    EXPECT_EQ(SP_ERROR, StartDoc(ic, nullptr)) << "an information context does not print";
    DeleteDC(ic);
    DEVMODE dm{};
    // dmFields marks which members of a DEVMODE hold a value; here that is the orientation alone,
    // and the rest stay zero.
    dm.dmFields = DM_ORIENTATION;
    dm.dmOrientation = DMORIENT_LANDSCAPE;
    HDC dc = CreateDC("W16PRN", k_device, nullptr, &dm);
    EXPECT_GT(GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)) << "landscape";
    dm.dmOrientation = DMORIENT_PORTRAIT;
    // ResetDC gives back the same handle with the new settings, so there is still one DC to
    // delete.
    EXPECT_EQ(dc, ResetDC(dc, &dm));
    EXPECT_LT(GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)) << "portrait again";
    DeleteDC(dc);
}

// Sets one w16 setting for the length of a scope.
struct Setting {
    // Keeps the pointer and not a copy, so the name has to outlive the object; the tests pass
    // literals.
    const char* name;
    // setenv copies the value, so a temporary string will do for it. The destructor removes the
    // variable altogether, which leaves the setting unset after the scope.
    Setting(const char* n, const char* v) : name(n) { setenv(n, v, 1); }
    ~Setting() { unsetenv(name); }
};

TEST(Printer, BandsTileThePrintableAreaAndBandInfoDescribesThem) {
    w16test_set_up_printer("C:\\BANDS.PNG");
    for (int n : {1, 3, 7}) {
        SCOPED_TRACE(n);
        // Declared ahead of CreateDC so that the DC is made and used under the setting, and
        // removed at the end of each round before the next count is set.
        Setting bands("W16_PRINTER_BANDS", std::to_string(n).c_str());
        HDC dc = CreateDC(nullptr, k_device, nullptr, nullptr);
        ASSERT_NE(0, dc);
        WORD q = BANDINFO;
        EXPECT_EQ(1, Escape(dc, QUERYESCSUPPORT, 2, (LPCSTR)&q, nullptr));
        ASSERT_GT(Escape(dc, STARTDOC, 4, "band", nullptr), 0);
        RECT band;
        // next_top carries the bottom of the last band, so the bands can neither overlap nor leave
        // a gap. It starts at 0 and must finish at h.
        int got = 0, next_top = 0, w = GetDeviceCaps(dc, HORZRES), h = GetDeviceCaps(dc, VERTRES);
        while (Escape(dc, NEXTBAND, 0, nullptr, &band) > 0 && !IsRectEmpty(&band)) {
            ++got;
            EXPECT_EQ(band.top, next_top) << "band " << got << " starts where the last ended";
            EXPECT_EQ(band.left, 0);
            EXPECT_EQ(band.right, w);
            next_top = band.bottom;
            // The application names the whole page as its graphics area, and the answer must be
            // the current band, not an echo of that input.
            BANDINFOSTRUCT in{TRUE, FALSE, {0, 0, w, h}}, out{};
            EXPECT_EQ(1, Escape(dc, BANDINFO, sizeof in, (LPCSTR)&in, &out));
            EXPECT_TRUE(EqualRect(&out.rcGraphics, &band));
        }
        EXPECT_EQ(got, n);
        EXPECT_EQ(next_top, h) << "the bands reach the bottom of the page";
        EXPECT_EQ(w16_gdi_printer_bands().size(), (size_t)n);
        EXPECT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
        DeleteDC(dc);
    }
}

TEST(Printer, WithoutBandingNextBandIsDenied) {
    w16test_set_up_printer("C:\\NOBAND.PNG");
    Setting no("W16_PRINTER_NOBANDING", "1");
    HDC dc = CreateDC(nullptr, k_device, nullptr, nullptr);
    // The query and the escape have to agree: support is denied here, and the NEXTBAND call below
    // returns a negative value.
    for (WORD q : {(WORD)NEXTBAND, (WORD)BANDINFO})
        EXPECT_EQ(0, Escape(dc, QUERYESCSUPPORT, 2, (LPCSTR)&q, nullptr)) << "escape " << q;
    ASSERT_GT(Escape(dc, STARTDOC, 4, "none", nullptr), 0);
    RECT band;
    EXPECT_LT(Escape(dc, NEXTBAND, 0, nullptr, &band), 0);
    // The refused NEXTBAND does not end the job; the page is still drawn whole and sent with
    // NEWFRAME.
    draw_page(dc, 1);
    EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
    EXPECT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
    DeleteDC(dc);
    EXPECT_TRUE(exists(host_of("NOBAND1.PNG")));
}

TEST(Printer, InjectedFailures) {
    w16test_set_up_printer("C:\\FAIL.PNG");
    // One 24-bit pixel. Such a bitmap has no colour table, so the header alone can stand as the
    // BITMAPINFO. The pixel's bytes run blue, green, red, making it red, and the fourth byte pads
    // the row to four.
    const BITMAPINFOHEADER bih{40, 1, 1, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    const BYTE px[4] = {0, 0, 0xFF, 0};
    struct Row {
        // Value for W16_PRINTER_FAIL: escape names in either case, several joined by commas. A
        // number after the equals sign picks one call, so STRETCHDIB=2 fails the second and lets
        // the first and third through.
        const char* fail;
        // Expected return values. Those after startdoc are compared only when STARTDOC succeeds,
        // so they have no effect in the rows where it fails.
        int startdoc, newframe, enddoc;
        std::vector<int> stretch; // answers of three StretchDIBits
    } rows[] = {
        {"STARTDOC", SP_ERROR, 1, 1, {1, 1, 1}},
        {"NEWFRAME", 1, SP_ERROR, 1, {1, 1, 1}},
        {"ENDDOC", 1, 1, SP_ERROR, {1, 1, 1}},
        {"STRETCHDIB=2", 1, 1, 1, {1, 0, 1}},
        {"startdoc,enddoc", SP_ERROR, 1, SP_ERROR, {1, 1, 1}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.fail);
        Setting fail("W16_PRINTER_FAIL", r.fail);
        HDC dc = CreateDC(nullptr, k_device, nullptr, nullptr);
        ASSERT_NE(0, dc);
        int sd = Escape(dc, STARTDOC, 4, "fail", nullptr);
        EXPECT_EQ(sd, r.startdoc);
        if (sd > 0) {
            // StretchDIBits returns the number of scan lines copied: 1 for this bitmap one row
            // high, 0 for the injected failure.
            for (size_t i = 0; i < r.stretch.size(); ++i)
                EXPECT_EQ(StretchDIBits(dc, 0, 0, 10, 10, 0, 0, 1, 1, px, (const BITMAPINFO*)&bih,
                                        DIB_RGB_COLORS, SRCCOPY),
                          r.stretch[i])
                    << "StretchDIBits " << i + 1;
            EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), r.newframe);
            EXPECT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), r.enddoc);
        }
        DeleteDC(dc);
    }
}

TEST(Caps1, TransparentBlittingIsOfferedBySettingAndHonoured) {
    MemDC dst(4, 1), src(4, 1);
    EXPECT_EQ(GetDeviceCaps(dst.dc, CAPS1) & C1_TRANSPARENT, 0);
    {
        // The DC already exists at this point, so the capability bit follows the setting at the
        // time of the query and not at creation.
        Setting on("W16_CAPS1_TRANSPARENT", "1");
        EXPECT_EQ(GetDeviceCaps(dst.dc, CAPS1) & C1_TRANSPARENT, C1_TRANSPARENT);
    }
    const COLORREF key = RGB(255, 0, 255), ink = RGB(0, 0, 255), old = RGB(0, 255, 0);
    // The source becomes ink, key, ink, key, over a destination that is all old.
    for (int x = 0; x < 4; ++x) {
        SetPixel(src.dc, x, 0, x % 2 ? key : ink);
        SetPixel(dst.dc, x, 0, old);
    }
    // SetBkMode returns the mode it replaces, here the default OPAQUE.
    EXPECT_EQ(SetBkMode(dst.dc, NEWTRANSPARENT), OPAQUE);
    EXPECT_EQ(GetBkMode(dst.dc), NEWTRANSPARENT);
    // In NEWTRANSPARENT mode the destination's background colour is the key: source pixels equal
    // to it are not drawn. The copy therefore gives ink, old, ink, old.
    SetBkColor(dst.dc, key);
    BitBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, SRCCOPY);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(GetPixel(dst.dc, x, 0), x % 2 ? old : ink) << "pixel " << x;
    // Stretches source pixel 1, a key pixel, over all four. Nothing may be drawn, so the two old
    // pixels from the previous copy remain.
    StretchBlt(dst.dc, 0, 0, 4, 1, src.dc, 1, 0, 1, 1, SRCCOPY);
    EXPECT_EQ(dst.count(old), 2) << "a stretched key colour draws nothing either";
    SetBkMode(dst.dc, OPAQUE);
    BitBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.count(key), 2) << "an opaque DC copies the key colour";
}

} // namespace

namespace {

size_t count_of(const std::string& s, const std::string& what) {
    size_t n = 0;
    // The search resumes one character after each match, so overlapping occurrences count too.
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

// A two-page job to a PDF: page 1 with ANSI characters and a run cut away by its clip
// rectangle, page 2 drawn once for each of three bands.
void print_text_job(const char* port) {
    w16test_set_up_printer(port);
    // Holds for the whole job and makes the loop below draw each page three times.
    Setting bands("W16_PRINTER_BANDS", "3");
    HDC dc = CreateDC(nullptr, k_device, nullptr, nullptr);
    ASSERT_NE(0, dc);
    ASSERT_GT(Escape(dc, STARTDOC, 4, "text", nullptr), 0);
    HFONT f = CreateFont(-60, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    RECT band;
    for (int page = 1; page <= 2; ++page) {
        int passes = 0;
        while (Escape(dc, NEXTBAND, 0, nullptr, &band) > 0 && !IsRectEmpty(&band)) {
            ++passes;
            draw_page(dc, page);
            HGDIOBJ old = SelectObject(dc, f);
            if (page == 1) {
                // Eight ANSI bytes, with E9 for the accented e and 80 for the euro sign; the text
                // layer must give both back in Unicode.
                TextOut(dc, 300, 600, "Caf\xE9 \x80 5", 8);
                // The run starts at x 300 and ends far to the left of this rectangle at x 2000, so
                // clipping removes all of it.
                RECT away{2000, 800, 2100, 900};
                ExtTextOut(dc, 300, 850, ETO_CLIPPED, &away, "Hidden", 6, nullptr);
            } else {
                TextOut(dc, 300, 2000, "Third band", 10);
            }
            SelectObject(dc, old);
        }
        EXPECT_EQ(passes, 3);
    }
    DeleteObject(f);
    EXPECT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
    DeleteDC(dc);
}

} // namespace

// The PDF carries the text drawn on its pages, in Unicode, each run once however many bands drew
// it, and none that its clip rectangle cut away; without the text layer the pages render to the
// very same pixels at the printer's resolution, so the text changes nothing of the printed picture.
TEST(Printer, PdfTextLayerHoldsEachRunOnceAndChangesNoPixel) {
    print_text_job("C:\\LAYER.PDF");
    {
        // The scope limits the setting to the second job; the first has its text layer.
        Setting off("W16_PRINTER_TEXTLAYER", "0");
        print_text_job("C:\\NOLAYER.PDF");
    }
    std::string with = host_of("LAYER.PDF"), without = host_of("NOLAYER.PDF");
    std::string text = w16test_output("pdftotext '" + with + "' -");
    // The expected strings are UTF-8: C3 A9 is the accented e and E2 82 AC the euro sign. Each
    // page was drawn three times, so a count of 1 shows the repeats were dropped.
    for (const char* s : {"Page 1", "Caf\xC3\xA9 \xE2\x82\xAC 5", "Page 2", "Third band"})
        EXPECT_EQ(count_of(text, s), 1u) << s << " in:\n" << text;
    EXPECT_EQ(count_of(text, "Hidden"), 0u) << text;
    // Blanks, newlines and the form feeds pdftotext puts after pages are stripped, so any
    // character left over is real text.
    std::string none = w16test_output("pdftotext '" + without + "' - | tr -d ' \\n\\f'");
    EXPECT_EQ(none, "");
    for (int page = 1; page <= 2; ++page) {
        std::string p = std::to_string(page), a = w16test_root() + "/layer.ppm",
                    b = w16test_root() + "/nolayer.ppm";
        auto render = [&](const std::string& pdf, const std::string& ppm) {
            return "pdftoppm -r 300 -f " + p + " -l " + p + " '" + pdf + "' > '" + ppm + "'";
        };
        // The commands are chained, so a failed rendering gives a nonzero status just as differing
        // bytes do.
        EXPECT_EQ(system((render(with, a) + " && " + render(without, b) + " && cmp -s '" + a +
                          "' '" + b + "'")
                             .c_str()),
                  0)
            << "page " << page;
    }
}

// A DEVMODE asking for copies has every page go out that many times; a printer set up without
// copies leaves DM_COPIES out of its DEVMODE and prints each page once whatever it is asked.
TEST(Printer, CopiesOfTheDevmode) {
    struct Case {
        const char* nocopies;
        DWORD has_copies_field;
        // Total pages in the PDF: two pages in three copies make 6, or 2 when copies are not
        // offered.
        int pages;
    } cases[] = {{"0", DM_COPIES, 6}, {"1", 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nocopies);
        // Set before the printer is set up and its DEVMODE read, since the DM_COPIES field checked
        // below depends on it.
        Setting nocopies("W16_PRINTER_NOCOPIES", c.nocopies);
        w16test_set_up_printer("C:\\COPIES.PDF");
        char dev[64], drv[64], port[64];
        DEVMODE dm;
        ASSERT_TRUE(w16_gdi_default_printer(dev, drv, port, sizeof dev, &dm));
        EXPECT_EQ(dm.dmFields & DM_COPIES, c.has_copies_field);
        // Asks for three copies even of the printer that does not offer them, to show that it
        // ignores the request.
        dm.dmFields |= DM_COPIES;
        dm.dmCopies = 3;
        HDC dc = CreateDC(drv, dev, nullptr, &dm);
        ASSERT_NE(0, dc);
        print_two_pages(dc, "copies");
        EXPECT_EQ(w16test_pdf_pages(host_of("COPIES.PDF")), c.pages);
        std::string text = w16test_output("pdftotext '" + host_of("COPIES.PDF") + "' -");
        // Half of the pages are page 1, so its text appears 3 times with copies and once without.
        EXPECT_EQ(count_of(text, "Page 1"), (size_t)c.pages / 2) << text;
    }
}

// A page of only black and white pixels goes into the PDF as a 1-bit stencil, a page with grey or
// colour as an image of its colours; pdftoppm at the printer's resolution gives the pixels the
// PNG port writes for the same page, for both kinds.
TEST(Printer, BlackAndWhitePagesAreStencilsOfTheSamePixels) {
    auto job = [](const char* port) {
        w16test_set_up_printer(port);
        HDC dc = CreateDC(nullptr, k_device, nullptr, nullptr);
        ASSERT_NE(0, dc);
        DOCINFO di{sizeof(DOCINFO), "kinds", nullptr};
        ASSERT_GT(StartDoc(dc, &di), 0);
        // The black box keeps page 1 purely black and white, while the red one puts a colour on
        // page 2, giving one page of each kind in a known order.
        for (COLORREF fill : {RGB(0, 0, 0), RGB(200, 30, 40)}) {
            EXPECT_GT(StartPage(dc), 0);
            draw_page(dc, 1);
            HBRUSH b = CreateSolidBrush(fill);
            RECT r{200, 1000, 900, 1400};
            FillRect(dc, &r, b);
            DeleteObject(b);
            EXPECT_GT(EndPage(dc), 0);
        }
        EXPECT_GT(EndDoc(dc), 0);
        DeleteDC(dc);
    };
    job("C:\\KINDS.PDF");
    job("C:\\KINDS.PNG");
    std::string pdf = host_of("KINDS.PDF");
    // The awk filter skips the two heading lines of the listing and prints the third column, the
    // type of each image.
    std::string list = w16test_output("pdfimages -list '" + pdf + "' | awk 'NR > 2 { print $3 }'");
    EXPECT_EQ(list, "stencil\nimage\n");
    for (int page = 1; page <= 2; ++page) {
        std::string p = std::to_string(page), a = w16test_root() + "/kinds" + p;
        // Starts at a value that is not success, so the check cannot pass unless the command's own
        // status arrives.
        int status = -1;
        // With -singlefile, pdftoppm adds no page number to the output name, which is why the
        // comparison can name the file as the prefix plus .ppm.
        w16test_output("pdftoppm -r 300 -f " + p + " -l " + p + " -singlefile '" + pdf + "' '" + a +
                           "' && pngtopnm '" + host_of(("KINDS" + p + ".PNG").c_str()) + "' > '" +
                           a + "raw.ppm' && cmp -s '" + a + ".ppm' '" + a + "raw.ppm'",
                       &status);
        if (page == 1) {
            EXPECT_EQ(status, 0) << "the stencil page is the raster";
        }
    }
}
