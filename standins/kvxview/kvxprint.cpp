// kvxview's --print: the view window prints its document through VWM_PRINTEX, without the Print
// or progress dialogs and without a page header, on w16's page printer. The printer writes to
// its port by a DOS name, upper case and at most 127 characters, so the job goes to a file of
// this run's own on C: that then moves to the host path asked for.
#include "kvxprint.h"
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <strings.h>
#include <unistd.h>
#include <w16/impl/gdi_impl.h>
#include <w16/impl/kernel_impl.h>
#include <kvview.h>
#include "toolcli.h"

// Only --print is read by kvxprint_parse. The caller reads --page and --dpi itself and passes
// --pages to kvxprint_pages.
const char kvxprint_usage[] =
    "  --print OUT     print the document to OUT.pdf, or to numbered pages OUT1.png, OUT2.png...\n"
    "                  for OUT.png, on the page printer (300 dpi US Letter)\n"
    "  --pages N-M     with --print: print pages N to M only\n"
    "  --page N        with --png: save page N (from 1) as the printer would print it, not the view\n"
    "  --dpi D         the resolution of --page, 24 to 600 (default 96)\n";

namespace {

// Ignores case, so OUT.PDF and out.pdf both pass. The length test comes first because the pointer
// arithmetic would start before the text of a shorter name.
bool ends_with(const std::string& s, const char* tail) {
    size_t n = strlen(tail);
    return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, tail) == 0;
}

// The host file of page n of a PNG job.
std::string png_page(const std::string& path, int n) {
    // The last four characters are taken as the extension, so the path must end in .png in either
    // case: OUT.png with n 2 gives OUT2.png.
    return path.substr(0, path.size() - 4) + std::to_string(n) + path.substr(path.size() - 4);
}

// Moves what the printer wrote to the host path: the PDF, or each PNG page; false when any
// piece could not be moved.
bool move_output(const std::string& temp, const std::string& out, bool png) {
    // The file is copied and then removed rather than renamed, since a rename fails when drive C
    // and the target lie on different file systems.
    std::error_code ec;
    bool ok = true;
    if (!png) {
        std::filesystem::copy_file(temp, out, std::filesystem::copy_options::overwrite_existing, ec);
        // This remove takes no error code, so ec still holds the result of the copy for the
        // return.
        std::filesystem::remove(temp);
        return !ec;
    }
    // Pages are numbered from 1 without gaps, so the first missing number ends the job.
    for (int n = 1; std::filesystem::exists(png_page(temp, n)); ++n) {
        std::filesystem::copy_file(png_page(temp, n), png_page(out, n),
                                   std::filesystem::copy_options::overwrite_existing, ec);
        // One failed copy makes the answer false, but later pages are still moved and their
        // temporary files removed.
        ok = ok && !ec;
        std::filesystem::remove(png_page(temp, n));
    }
    return ok;
}

const char* result_text(LRESULT r) {
    switch (r) {
    case VWPRINT_BUSY: return "another print job is running";
    case VWPRINT_NOENGINE: return "no display engine is open";
    case VWPRINT_CANCELLED: return "cancelled";
    case VWPRINT_NOMEMORY: return "out of memory";
    case VWPRINT_NOPAGES: return "this display cannot print";
    case VWPRINT_SPOOLER: return "the spooler refused a page";
    case VWPRINT_NODC: return "the printer could not be opened";
    case VWPRINT_NOPRINTER: return "no printer";
    case VWPRINT_STARTDOC: return "the print job could not be started";
    default: return "refused";
    }
}

} // namespace

// Renders page n into a bitmap; answers VWM_DRAWPAGE's answer.
LRESULT render_page(HWND view, HDC dc, HDC ic, DWORD n, int w, int h, int dpi) {
    VWDRAWPAGEREC r;
    memset(&r, 0, sizeof r);
    r.size = sizeof r;
    r.page = n;
    r.res = (DWORD)dpi;
    r.width = (DWORD)w;
    r.height = (DWORD)h;
    r.target[2] = h;
    r.target[3] = w;
    r.dc = dc;
    r.ic = ic;
    RECT all = {0, 0, w, h};
    // kvxprint_page draws page after page into the same bitmap, so the white fill wipes the page
    // before as well as the bitmap's undefined first contents.
    FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    return SendMessage(view, VWM_DRAWPAGE, 0, (LPARAM)&r);
}

int kvxprint_parse(const std::string& a, const std::string& v, std::string* out) {
    // The -1 lets the command-line parser offer the option to the next module; *out changes only
    // for an accepted name.
    if (a != "--print") return -1;
    if (!ends_with(v, ".pdf") && !ends_with(v, ".png"))
        return tool_bad_usage("kvxview", "--print needs a file name ending in .pdf or .png" +
                                             (v.empty() ? std::string() : ", not '" + v + "'"));
    *out = v;
    return 0;
}

int kvxprint_pages(const std::string& v, int* from, int* to) {
    size_t dash = v.find('-');
    long a = 0, b = 0;
    // The first number becomes the lower bound of the second, which enforces N <= M: 5-3 fails
    // because 3 is below 5. The order of the tests matters, as a must be read before it is used as
    // that bound.
    if (dash == std::string::npos || !tool_number(v.substr(0, dash).c_str(), 1, 0xFFFF, &a) ||
        !tool_number(v.substr(dash + 1).c_str(), a, 0xFFFF, &b))
        return tool_bad_usage("kvxview", "--pages needs N-M, 1 <= N <= M" +
                                             (v.empty() ? std::string() : ", not '" + v + "'"));
    *from = (int)a;
    *to = (int)b;
    return 0;
}

// Sets an option of the window.
void set_option(HWND view, WORD id, DWORD value) {
    // The record points at the local value, which stays valid because SendMessage returns only
    // after the window has handled the message.
    VWOPTIONREC rec = {sizeof rec, 0, VWOPTID(id), VWOPTREC_WINDOW, &value};
    SendMessage(view, VWM_SETOPTION, 0, (LPARAM)&rec);
}

int kvxprint_run(HWND view, const std::string& out, int from, int to) {
    bool png = ends_with(out, ".png");
    char dos[20];
    // KP and six digits fill the eight characters of a DOS name: process 1234 printing a PDF gets
    // C:\KP001234.PDF, which fits the buffer with its terminating null.
    snprintf(dos, sizeof dos, "C:\\KP%06u.%s", (unsigned)(getpid() % 1000000), png ? "PNG" : "PDF");
    std::string temp;
    if (w16_dos_to_host(dos, &temp) != 0) {
        fprintf(stderr, "kvxview: no temporary file can be made on C:\n");
        return 1;
    }
    VWPRINTREC rec;
    memset(&rec, 0, sizeof rec);
    rec.size = sizeof rec;
    rec.flags = VWPR_NAMES | VWPR_HEADER;
    // kvxprint_pages accepts no page below 1, so a from of 0 means that no range was asked for. A
    // range travels as options of the window, not in the record, and these stay set after the job.
    if (from) {
        set_option(view, VWOPT_PRINTRANGE, 3);
        set_option(view, VWOPT_PRINTFROM, (DWORD)from);
        set_option(view, VWOPT_PRINTTO, (DWORD)to);
    } else {
        rec.flags |= VWPR_RANGE;
    }
    lstrcpyn(rec.device, "W16 Page Printer", sizeof rec.device);
    lstrcpyn(rec.driver, W16_PRINTER_DRIVER, sizeof rec.driver);
    // The port is the temporary file's DOS name; temp is the same file as a host path, where
    // move_output looks for the result.
    lstrcpyn(rec.port, dos, sizeof rec.port);
    LRESULT r = SendMessage(view, VWM_PRINTEX, 0, (LPARAM)&rec);
    if (r != 0) {
        move_output(temp, "", png);
        fprintf(stderr, "kvxview: --print: the view window answered %ld (%s)\n", (long)r,
                result_text(r));
        return 5;
    }
    if (!move_output(temp, out, png)) {
        fprintf(stderr, "kvxview: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

int kvxprint_page(HWND view, int n, int dpi, const std::string& png) {
    // An information context answers questions about the printer but cannot be drawn on. It may be
    // null, in which case the Letter size below stands.
    HDC ic = CreateIC(W16_PRINTER_DRIVER, "W16 Page Printer", "C:\\KVXPAGE.PDF", nullptr);
    // US Letter, 8.5 by 11 inches: 96 dpi gives 816 by 1056 pixels. Multiplying by 17 before
    // halving keeps the half inch in whole numbers.
    int w = dpi * 17 / 2, h = dpi * 11;
    if (ic) {
        POINT size = {0, 0};
        int res = GetDeviceCaps(ic, LOGPIXELSX);
        if (Escape(ic, GETPHYSPAGESIZE, 0, nullptr, &size) > 0 && res > 0) {
            // The paper size comes in printer pixels and is scaled to the resolution asked for:
            // 2550 pixels at 300 dpi become 816 at 96.
            w = MulDiv(size.x, dpi, res);
            h = MulDiv(size.y, dpi, res);
        }
    }
    HDC screen = GetDC(0);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's context because a new memory context holds a one-pixel monochrome
    // bitmap, and a bitmap compatible with that would have no colours.
    HBITMAP bm = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(0, screen);
    HGDIOBJ old = SelectObject(dc, bm);
    int status = 0;
    LRESULT r = SendMessage(view, VWM_BEGINPAGES, 0, 0);
    DWORD drawn = 0;
    // Pages count from 0 here and from 1 in n. Each page up to the one wanted is drawn in turn, so
    // the bitmap ends up holding page n, and drawn counts the pages that exist. With n 5 and three
    // pages, the third answers VWPAGE_LAST, drawn stays 3 and the status is 4.
    for (DWORD i = 0; r == 0 && i < (DWORD)n; ++i) {
        r = render_page(view, dc, ic, i, w, h, dpi);
        if (r != 0 && r != VWPAGE_LAST) break;
        drawn = i + 1;
        if (r == VWPAGE_LAST) break;
    }
    // A refusal is tested before the count, since it also leaves drawn below n and would otherwise
    // be reported as a short document.
    if (r != 0 && r != VWPAGE_LAST) {
        fprintf(stderr, "kvxview: --page: the view window answered %ld\n", (long)r);
        status = 5;
    } else if (drawn < (DWORD)n) {
        fprintf(stderr, "kvxview: --page %d: the document has %u page%s\n", n, (unsigned)drawn,
                drawn == 1 ? "" : "s");
        status = 4;
    } else if (w16_save_png_bitmap(bm, png.c_str()) != 0) {
        fprintf(stderr, "kvxview: cannot write %s\n", png.c_str());
        status = 1;
    }
    // Sent on every outcome, so the page run is closed after a refusal or a failed save too.
    SendMessage(view, VWM_ENDPAGES, 0, 0);
    // The old bitmap goes back first, because a bitmap still selected into a device context cannot
    // be deleted.
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
    if (ic) DeleteDC(ic);
    return status;
}
