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

const char kvxprint_usage[] =
    "  --print OUT     print the document to OUT.pdf, or to numbered pages OUT1.png, OUT2.png...\n"
    "                  for OUT.png, on the page printer (300 dpi US Letter)\n";

namespace {

bool ends_with(const std::string& s, const char* tail) {
    size_t n = strlen(tail);
    return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, tail) == 0;
}

// The host file of page n of a PNG job.
std::string png_page(const std::string& path, int n) {
    return path.substr(0, path.size() - 4) + std::to_string(n) + path.substr(path.size() - 4);
}

// Moves what the printer wrote to the host path: the PDF, or each PNG page; false when any
// piece could not be moved.
bool move_output(const std::string& temp, const std::string& out, bool png) {
    std::error_code ec;
    bool ok = true;
    if (!png) {
        std::filesystem::copy_file(temp, out, std::filesystem::copy_options::overwrite_existing, ec);
        std::filesystem::remove(temp);
        return !ec;
    }
    for (int n = 1; std::filesystem::exists(png_page(temp, n)); ++n) {
        std::filesystem::copy_file(png_page(temp, n), png_page(out, n),
                                   std::filesystem::copy_options::overwrite_existing, ec);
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

int kvxprint_parse(const std::string& a, const std::string& v, std::string* out) {
    if (a != "--print") return -1;
    if (!ends_with(v, ".pdf") && !ends_with(v, ".png"))
        return tool_bad_usage("kvxview", "--print needs a file name ending in .pdf or .png" +
                                             (v.empty() ? std::string() : ", not '" + v + "'"));
    *out = v;
    return 0;
}

int kvxprint_run(HWND view, const std::string& out) {
    bool png = ends_with(out, ".png");
    char dos[20];
    snprintf(dos, sizeof dos, "C:\\KP%06u.%s", (unsigned)(getpid() % 1000000), png ? "PNG" : "PDF");
    std::string temp;
    if (w16_dos_to_host(dos, &temp) != 0) {
        fprintf(stderr, "kvxview: no temporary file can be made on C:\n");
        return 1;
    }
    VWPRINTREC rec;
    memset(&rec, 0, sizeof rec);
    rec.size = sizeof rec;
    rec.flags = VWPR_NAMES | VWPR_HEADER | VWPR_RANGE;
    lstrcpyn(rec.device, "W16 Page Printer", sizeof rec.device);
    lstrcpyn(rec.driver, W16_PRINTER_DRIVER, sizeof rec.driver);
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
