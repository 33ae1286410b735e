// Printer DCs: w16's page printer, named in WIN.INI ([windows] device=name,W16PRN,port and
// [devices] name=W16PRN,port). Each page is drawn by the raster core at the printer's resolution
// (300 dpi US Letter by default, with a margin) and written to the port's file: one PDF through
// cairo for a .PDF port (with the text drawn on it as the PDF's text), numbered PNG pages for a
// .PNG port; each page as many times as the DEVMODE's copies. The printing calls and Escape codes;
// banding by settings (W16_PRINTER_BANDS bands a page, W16_PRINTER_NOBANDING), a printer without
// DRAWPATTERNRECT (W16_PRINTER_PATTERNRECT=0) or without copies (W16_PRINTER_NOCOPIES=1), a PDF
// without its text (W16_PRINTER_TEXTLAYER=0), and failures a test can inject (W16_PRINTER_FAIL).
#include <cairo-pdf.h>
#include <cairo.h>
#include <sys/stat.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <w16/impl/kernel_impl.h>
#include "gdi_private.h"

namespace {

// A run of text drawn on the page, kept for the PDF's text layer: where its baseline starts and
// how wide it is in page pixels, its em height, its angle and its characters.
struct PageText {
    double x, y, width, em, angle;
    bool bold, italic;
    std::string utf8;
};

// The most copies of a page the printer makes for one DEVMODE.
#define W16_PRINTER_MAXCOPIES 999

struct Job {
    std::string device, port; // port: a DOS path
    bool info = false;
    int dpi = 300;
    int page_w = 2550, page_h = 3300; // the physical page in pixels
    int margin = 75;                  // pixels on every side
    W16SURFACE page;
    std::vector<PageText> texts; // the runs drawn on the page so far
    bool text_layer = true;      // W16_PRINTER_TEXTLAYER=0 leaves the PDF's text out
    int copies = 1;              // times each page goes out (the DEVMODE's dmCopies)
    bool in_doc = false, in_page = false, implicit_page = false, banded = false;
    int pages = 0;
    cairo_surface_t* pdf = nullptr;
    std::string host; // host path of the output
    bool png = false;
    ABORTPROC abort = nullptr;
    int bands = 1;           // bands NEXTBAND divides a page into
    bool no_banding = false; // QUERYESCSUPPORT denies NEXTBAND, as a printer without banding
    int band = 0;            // bands of the current page given out so far
    RECT last_band{};
    // Injected failures: STARTDOC, NEWFRAME (every page end) and ENDDOC fail, and the n-th
    // StretchDIBits of the job answers 0 (0: none).
    bool fail_startdoc = false, fail_newframe = false, fail_enddoc = false;
    int fail_stretch = 0, stretches = 0;
};

// The bands NEXTBAND gave out since the last StartDoc of any job, for the tests.
std::vector<RECT>& band_log() {
    static auto* v = new std::vector<RECT>;
    return *v;
}

int setting_int(const char* name, int def, int lo, int hi) {
    std::string v = w16_setting(name, "");
    if (v.empty()) return def;
    int n = atoi(v.c_str());
    return n >= lo && n <= hi ? n : def;
}

// Splits "a,b,c" at commas, trimming blanks.
std::vector<std::string> fields(const char* s) {
    std::vector<std::string> out;
    std::string cur;
    for (const char* p = s;; ++p) {
        if (*p == ',' || *p == 0) {
            size_t a = cur.find_first_not_of(' '), b = cur.find_last_not_of(' ');
            out.push_back(a == std::string::npos ? "" : cur.substr(a, b - a + 1));
            cur.clear();
            if (!*p) break;
        } else {
            cur += *p;
        }
    }
    return out;
}

Job* job_of(HDC hdc) {
    W16DC* dc = gdi_dc(hdc);
    return dc && dc->kind == DC_PRINTER ? (Job*)dc->ext : nullptr;
}

bool ends_with(const std::string& s, const char* ext) {
    size_t n = strlen(ext);
    return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, ext) == 0;
}

// The host file of page n of a PNG job: the port's name with the page number before ".PNG".
std::string png_page(const std::string& host, int n) {
    return host.substr(0, host.size() - 4) + std::to_string(n) + host.substr(host.size() - 4);
}

// The page's text as text of the PDF, so that readers find, select and extract it: each run in
// an outline font at its place, stretched to the width it has on the page, in white on the white
// paper and under the page's picture, so that no pixel of the printed page changes.
void write_text_layer(cairo_t* cr, const std::vector<PageText>& texts) {
    for (const PageText& t : texts) {
        cairo_save(cr);
        cairo_select_font_face(cr, "sans-serif",
                               t.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                               t.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, t.em);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, t.utf8.c_str(), &ext);
        cairo_translate(cr, t.x, t.y);
        cairo_rotate(cr, -t.angle);
        if (ext.x_advance > 0 && t.width > 0) cairo_scale(cr, t.width / ext.x_advance, 1.0);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_move_to(cr, 0, 0);
        cairo_show_text(cr, t.utf8.c_str());
        cairo_restore(cr);
    }
}

// Appends a character as UTF-8.
void put_utf8(std::string* out, uint32_t u) {
    if (u < 0x80) {
        *out += (char)u;
    } else if (u < 0x800) {
        *out += (char)(0xC0 | u >> 6);
        *out += (char)(0x80 | (u & 0x3F));
    } else {
        *out += (char)(0xE0 | u >> 12);
        *out += (char)(0x80 | (u >> 6 & 0x3F));
        *out += (char)(0x80 | (u & 0x3F));
    }
}

// A page of only black and white pixels as a 1-bit mask (set where black); null for a page of
// other colours. Most printed pages are text and rules: the PDF then holds a stencil of an
// eighth of a grey image's bytes and a 24th of the colour one's, with the same pixels.
cairo_surface_t* black_and_white(const W16SURFACE& page) {
    cairo_surface_t* m = cairo_image_surface_create(CAIRO_FORMAT_A1, page.w, page.h);
    if (cairo_surface_status(m) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(m);
        return nullptr;
    }
    cairo_surface_flush(m);
    unsigned char* bits = cairo_image_surface_get_data(m);
    int stride = cairo_image_surface_get_stride(m);
    // One pass, 32 pixels a word: a word of only white pixels (most of a page) is told by one
    // AND over them; any pixel neither black nor white ends it.
    for (int y = 0; y < page.h; ++y) {
        // Cairo keeps A1 pixels in 32-bit words of the machine's order, the first pixel in the
        // lowest bit on a little-endian machine.
        uint32_t* row = (uint32_t*)(bits + (size_t)y * stride);
        const uint32_t* src = page.px.data() + (size_t)y * page.w;
        for (int x0 = 0; x0 < page.w; x0 += 32) {
            int n = page.w - x0 < 32 ? page.w - x0 : 32;
            uint32_t all = 0xFFFFFF;
            for (int b = 0; b < n; ++b) all &= src[x0 + b];
            if ((all & 0xFFFFFF) == 0xFFFFFF) continue;
            uint32_t word = 0;
            for (int b = 0; b < n; ++b) {
                uint32_t p = src[x0 + b] & 0xFFFFFF;
                if (p == 0) {
                    word |= 1u << b;
                } else if (p != 0xFFFFFF) {
                    cairo_surface_destroy(m);
                    return nullptr;
                }
            }
            row[x0 >> 5] = word;
        }
    }
    cairo_surface_mark_dirty(m);
    return m;
}

// Paints one copy of the page onto the PDF: the text layer, then the page over it (the black
// mask on the white paper, or the opaque colour image); false when cairo failed.
bool write_pdf_page(Job* j, cairo_surface_t* mono) {
    cairo_t* cr = cairo_create(j->pdf);
    cairo_scale(cr, 72.0 / j->dpi, 72.0 / j->dpi);
    if (j->text_layer) write_text_layer(cr, j->texts);
    cairo_surface_t* img = nullptr;
    if (mono) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_pattern_t* mask = cairo_pattern_create_for_surface(mono);
        cairo_pattern_set_filter(mask, CAIRO_FILTER_NEAREST);
        cairo_mask(cr, mask);
        cairo_pattern_destroy(mask);
    } else {
        img = cairo_image_surface_create_for_data((unsigned char*)j->page.px.data(),
                                                  CAIRO_FORMAT_RGB24, j->page_w, j->page_h,
                                                  j->page_w * 4);
        cairo_set_source_surface(cr, img, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
    }
    cairo_show_page(cr);
    cairo_status_t st = cairo_status(cr);
    cairo_destroy(cr);
    if (img) cairo_surface_destroy(img);
    return st == CAIRO_STATUS_SUCCESS;
}

void begin_page(W16DC* dc, Job* j, bool implicit) {
    j->page.w = j->page_w;
    j->page.h = j->page_h;
    j->page.bits = 24;
    j->page.px.assign((size_t)j->page_w * j->page_h, 0xFFFFFF);
    j->texts.clear();
    j->in_page = true;
    j->implicit_page = implicit;
    j->banded = false;
    j->band = 0;
    dc->surf = &j->page;
    gdi_dc_clip_changed(dc);
}

// Writes the page out; answers a Windows print result (> 0, or an SP_ error).
int end_page(W16DC* dc, Job* j) {
    if (!j->in_page) return SP_ERROR;
    j->in_page = false;
    dc->surf = nullptr;
    gdi_dc_clip_changed(dc);
    cairo_surface_t* mono = j->pdf ? black_and_white(j->page) : nullptr;
    // The page goes out as many times as the DEVMODE asked for copies.
    for (int copy = 0; copy < j->copies; ++copy) {
        ++j->pages;
        if (j->png) {
            RECT all{0, 0, j->page_w, j->page_h};
            if (gdi_write_png(&j->page, all, png_page(j->host, j->pages).c_str()) != 0)
                return SP_OUTOFDISK;
        } else if (j->pdf && !write_pdf_page(j, mono)) {
            return SP_OUTOFDISK;
        }
    }
    if (mono) cairo_surface_destroy(mono);
    return 1;
}

bool page_blank(const Job* j) {
    for (uint32_t p : j->page.px)
        if ((p & 0xFFFFFF) != 0xFFFFFF) return false;
    return true;
}

void close_output(Job* j, bool remove_file) {
    if (j->pdf) {
        cairo_surface_finish(j->pdf);
        cairo_surface_destroy(j->pdf);
        j->pdf = nullptr;
    }
    if (remove_file) {
        if (j->png)
            for (int n = 1; n <= j->pages; ++n) remove(png_page(j->host, n).c_str());
        else
            remove(j->host.c_str());
    }
    j->in_doc = j->in_page = false;
    j->page.px.clear();
    j->page.px.shrink_to_fit();
}

// The page's size and resolution: the settings, then what the DEVMODE asks for.
void set_page(Job* j, const DEVMODE* dm) {
    j->dpi = setting_int("W16_PRINTER_DPI", 300, 72, 1200);
    j->copies = 1;
    if (dm && (dm->dmFields & DM_COPIES) && dm->dmCopies > 1 &&
        w16_setting("W16_PRINTER_NOCOPIES", "") != "1")
        j->copies = dm->dmCopies < W16_PRINTER_MAXCOPIES ? dm->dmCopies : W16_PRINTER_MAXCOPIES;
    int margin_hundredths = setting_int("W16_PRINTER_MARGIN", 25, 0, 200);
    int w100 = 850, h100 = 1100; // page size in hundredths of an inch
    if (dm) {
        if ((dm->dmFields & DM_PAPERSIZE) && dm->dmPaperSize == DMPAPER_A4) w100 = 827, h100 = 1169;
        if ((dm->dmFields & DM_PAPERSIZE) && dm->dmPaperSize == DMPAPER_LEGAL) h100 = 1400;
        if ((dm->dmFields & DM_PRINTQUALITY) && dm->dmPrintQuality >= 72 &&
            dm->dmPrintQuality <= 1200)
            j->dpi = dm->dmPrintQuality;
        if ((dm->dmFields & DM_ORIENTATION) && dm->dmOrientation == DMORIENT_LANDSCAPE)
            std::swap(w100, h100);
    }
    j->page_w = w100 * j->dpi / 100;
    j->page_h = h100 * j->dpi / 100;
    j->margin = margin_hundredths * j->dpi / 100;
}

// The banding and failure settings of a new job: W16_PRINTER_FAIL lists STARTDOC, NEWFRAME,
// ENDDOC and STRETCHDIB=n, separated by commas.
void set_faults(Job* j) {
    j->bands = setting_int("W16_PRINTER_BANDS", 1, 1, 1000);
    j->no_banding = w16_setting("W16_PRINTER_NOBANDING", "") == "1";
    j->text_layer = w16_setting("W16_PRINTER_TEXTLAYER", "") != "0";
    std::string fail = w16_setting("W16_PRINTER_FAIL", "");
    for (const std::string& f : fields(fail.c_str())) {
        if (!strcasecmp(f.c_str(), "STARTDOC")) j->fail_startdoc = true;
        if (!strcasecmp(f.c_str(), "NEWFRAME")) j->fail_newframe = true;
        if (!strcasecmp(f.c_str(), "ENDDOC")) j->fail_enddoc = true;
        if (!strncasecmp(f.c_str(), "STRETCHDIB=", 11)) j->fail_stretch = atoi(f.c_str() + 11);
    }
}

// The DC's resolution and printable area from its job.
void place(W16DC* dc, const Job* j) {
    dc->dpi_x = dc->dpi_y = j->dpi;
    dc->origin = POINT{j->margin, j->margin};
    rgn_set_rect(&dc->vis, j->margin, j->margin, j->page_w - j->margin, j->page_h - j->margin);
    gdi_dc_clip_changed(dc);
}

} // namespace

HDC gdi_create_printer_dc(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init,
                          bool info) {
    char line[256];
    std::string drv = driver ? driver : "", dev = device ? device : "", port;
    if (!dev.empty() && GetProfileString("devices", dev.c_str(), "", line, sizeof line) > 0) {
        std::vector<std::string> f = fields(line);
        if (drv.empty()) drv = f[0];
        if (f.size() > 1) port = f[1];
    } else if (GetProfileString("windows", "device", "", line, sizeof line) > 0) {
        std::vector<std::string> f = fields(line);
        if (f.size() >= 3 && (dev.empty() || !strcasecmp(f[0].c_str(), dev.c_str()))) {
            dev = f[0];
            if (drv.empty()) drv = f[1];
            port = f[2];
        }
    }
    if (strcasecmp(drv.c_str(), W16_PRINTER_DRIVER) != 0) return 0;
    if (output && *output) port = output;
    Job* j = new Job;
    j->device = dev;
    j->port = port;
    j->info = info;
    set_page(j, (const DEVMODE*)init);
    set_faults(j);
    HDC hdc = gdi_new_dc(DC_PRINTER);
    W16DC* dc = gdi_dc(hdc);
    if (!dc) {
        delete j;
        return 0;
    }
    dc->ext = j;
    place(dc, j);
    return hdc;
}

// Takes a new DEVMODE between pages (paper, orientation, resolution); answers the DC.
W16EXPORT HDC ResetDC(HDC hdc, const DEVMODE* dm) {
    Job* j = job_of(hdc);
    if (!j || j->in_page) return 0;
    set_page(j, dm);
    place(gdi_dc(hdc), j);
    if (j->pdf)
        cairo_pdf_surface_set_size(j->pdf, j->page_w * 72.0 / j->dpi, j->page_h * 72.0 / j->dpi);
    return hdc;
}

void gdi_printer_dc_free(W16DC* dc) {
    Job* j = (Job*)dc->ext;
    if (!j) return;
    if (j->in_doc) close_output(j, true);
    dc->surf = nullptr;
    delete j;
    dc->ext = nullptr;
}

int gdi_printer_caps(W16DC* dc, int index, bool* known) {
    Job* j = (Job*)dc->ext;
    *known = true;
    int pw = j->page_w - 2 * j->margin, ph = j->page_h - 2 * j->margin;
    switch (index) {
    case TECHNOLOGY: return DT_RASPRINTER;
    case HORZRES: return pw;
    case VERTRES: return ph;
    case HORZSIZE: return (pw * 254 + j->dpi * 5) / (j->dpi * 10);
    case VERTSIZE: return (ph * 254 + j->dpi * 5) / (j->dpi * 10);
    case LOGPIXELSX:
    case LOGPIXELSY:
    case ASPECTX:
    case ASPECTY: return j->dpi;
    case ASPECTXY: return j->dpi * 1414 / 1000;
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case SIZEPALETTE:
    case NUMRESERVED: return 0;
    case RASTERCAPS:
        return RC_BITBLT | RC_BANDING | RC_SCALING | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV |
               RC_BIGFONT | RC_STRETCHBLT | RC_STRETCHDIB;
    default: *known = false; return 0;
    }
}

// Opens the job's output; answers a job number (> 0) or SP_ERROR.
W16EXPORT int StartDoc(HDC hdc, const DOCINFO* di) {
    Job* j = job_of(hdc);
    if (!j || j->info || j->in_doc || j->fail_startdoc) return SP_ERROR;
    band_log().clear();
    std::string port = di && di->lpszOutput && *di->lpszOutput ? di->lpszOutput : j->port;
    std::string full;
    if (w16_dos_fullpath(port.c_str(), &full) != 0 ||
        w16_dos_to_host(full.c_str(), &j->host) != 0 || w16_dos_readonly(full, j->host))
        return SP_ERROR;
    // Output goes to a regular file: a pipe or a device at the port's path is refused.
    struct stat st;
    if (lstat(j->host.c_str(), &st) == 0 && !S_ISREG(st.st_mode) &&
        (stat(j->host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)))
        return SP_ERROR;
    j->png = ends_with(port, ".PNG");
    j->pages = 0;
    if (!j->png) {
        j->pdf = cairo_pdf_surface_create(j->host.c_str(), j->page_w * 72.0 / j->dpi,
                                          j->page_h * 72.0 / j->dpi);
        if (cairo_surface_status(j->pdf) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(j->pdf);
            j->pdf = nullptr;
            return SP_ERROR;
        }
        // The document's name is the PDF's title, as a spooler would list the job.
        if (di && di->lpszDocName && *di->lpszDocName)
            cairo_pdf_surface_set_metadata(j->pdf, CAIRO_PDF_METADATA_TITLE,
                                           w16_ansi_to_utf8(di->lpszDocName).c_str());
    }
    j->in_doc = true;
    return 1;
}

W16EXPORT int StartPage(HDC hdc) {
    Job* j = job_of(hdc);
    if (!j || !j->in_doc) return SP_ERROR;
    if (j->in_page) end_page(gdi_dc(hdc), j);
    begin_page(gdi_dc(hdc), j, false);
    return 1;
}

// Ends the page, asking the abort procedure first whether to go on.
W16EXPORT int EndPage(HDC hdc) {
    Job* j = job_of(hdc);
    if (!j || !j->in_doc || !j->in_page) return SP_ERROR;
    if (j->abort && !j->abort(hdc, 0)) {
        AbortDoc(hdc);
        return SP_APPABORT;
    }
    if (j->fail_newframe) return SP_ERROR;
    return end_page(gdi_dc(hdc), j);
}

// Ends the job; a page begun by NEWFRAME on which nothing was drawn is left out.
W16EXPORT int EndDoc(HDC hdc) {
    Job* j = job_of(hdc);
    if (!j || !j->in_doc || j->fail_enddoc) return SP_ERROR;
    int rc = 1;
    if (j->in_page) {
        if (j->implicit_page && page_blank(j) && j->pages > 0) {
            j->in_page = false;
            gdi_dc(hdc)->surf = nullptr;
        } else {
            rc = end_page(gdi_dc(hdc), j);
        }
    }
    close_output(j, false);
    return rc > 0 ? 1 : rc;
}

// Drops the job and what it wrote.
W16EXPORT int AbortDoc(HDC hdc) {
    Job* j = job_of(hdc);
    if (!j || !j->in_doc) return SP_ERROR;
    gdi_dc(hdc)->surf = nullptr;
    close_output(j, true);
    return 1;
}

W16EXPORT int SetAbortProc(HDC hdc, ABORTPROC proc) {
    Job* j = job_of(hdc);
    if (!j) return SP_ERROR;
    j->abort = proc;
    return 1;
}

// The printer escapes of Windows 3.0 that the system uses; 0 for codes the device lacks.
W16EXPORT int Escape(HDC hdc, int code, int count, LPCSTR in, void* out) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return SP_ERROR;
    Job* j = job_of(hdc);
    static const int k_supported[] = {
        NEWFRAME, ABORTDOC,        NEXTBAND,          QUERYESCSUPPORT,  SETABORTPROC,    STARTDOC,
        ENDDOC,   GETPHYSPAGESIZE, GETPRINTINGOFFSET, GETSCALINGFACTOR, DRAWPATTERNRECT, BANDINFO};
    // The setting W16_PRINTER_PATTERNRECT=0 makes a printer without DRAWPATTERNRECT, as many
    // drivers of Windows 3.1 were.
    bool patterns = setting_int("W16_PRINTER_PATTERNRECT", 1, 0, 1) != 0;
    if (code == QUERYESCSUPPORT) {
        if (!j || !in || count < 2) return 0;
        int asked = (uint8_t)in[0] | (uint8_t)in[1] << 8;
        if (j->no_banding && (asked == NEXTBAND || asked == BANDINFO)) return 0;
        if (asked == DRAWPATTERNRECT && !patterns) return 0;
        for (int c : k_supported)
            if (c == asked) return 1;
        return 0;
    }
    if (!j || (code == DRAWPATTERNRECT && !patterns)) return 0;
    switch (code) {
    case STARTDOC: {
        std::string name = in && count > 0 ? std::string(in, strnlen(in, (size_t)count)) : "";
        DOCINFO di{sizeof(DOCINFO), name.c_str(), nullptr};
        int rc = StartDoc(hdc, &di);
        if (rc > 0) begin_page(dc, j, true);
        return rc;
    }
    case NEWFRAME: {
        int rc = EndPage(hdc);
        if (rc > 0) begin_page(dc, j, true);
        return rc;
    }
    case NEXTBAND: {
        RECT* r = (RECT*)out;
        if (!r || !j->in_page || j->no_banding) return SP_ERROR;
        if (j->band < j->bands) {
            // Strips of the printable page from the top, then an empty band that ends the page.
            j->banded = true;
            int pw = j->page_w - 2 * j->margin, ph = j->page_h - 2 * j->margin;
            *r = RECT{0, ph * j->band / j->bands, pw, ph * (j->band + 1) / j->bands};
            ++j->band;
            j->last_band = *r;
            band_log().push_back(*r);
            return 1;
        }
        SetRectEmpty(r);
        int rc = EndPage(hdc);
        if (rc > 0) begin_page(dc, j, true);
        return rc;
    }
    case BANDINFO: {
        // The band holds whatever the page holds: graphics and text over the whole band.
        if (!out || j->no_banding) return out ? SP_ERROR : 0;
        BANDINFOSTRUCT* b = (BANDINFOSTRUCT*)out;
        b->fGraphics = TRUE;
        b->fText = TRUE;
        b->rcGraphics = j->last_band;
        return 1;
    }
    case ENDDOC: return EndDoc(hdc);
    case ABORTDOC: return AbortDoc(hdc);
    case SETABORTPROC: return SetAbortProc(hdc, (ABORTPROC)(void*)in);
    case GETPHYSPAGESIZE:
        if (!out) return SP_ERROR;
        *(POINT*)out = POINT{j->page_w, j->page_h};
        return 1;
    case GETPRINTINGOFFSET:
        if (!out) return SP_ERROR;
        *(POINT*)out = POINT{j->margin, j->margin};
        return 1;
    case GETSCALINGFACTOR:
        if (!out) return SP_ERROR;
        *(POINT*)out = POINT{0, 0};
        return 1;
    case DRAWPATTERNRECT: {
        if (!in || count < (int)sizeof(DRAWPATRECT)) return SP_ERROR;
        const DRAWPATRECT* p = (const DRAWPATRECT*)in;
        COLORREF c = p->wStyle == 1 ? RGB(255, 255, 255)
                     : p->wStyle == 2
                         ? RGB(255 - 255 * p->wPattern / 100, 255 - 255 * p->wPattern / 100,
                               255 - 255 * p->wPattern / 100)
                         : RGB(0, 0, 0);
        RECT r{p->ptPosition.x + dc->origin.x, p->ptPosition.y + dc->origin.y,
               p->ptPosition.x + p->ptSize.x + dc->origin.x,
               p->ptPosition.y + p->ptSize.y + dc->origin.y};
        gdi_fill_rect(dc, r, gdi_solid(gdi_dc_value(dc, c)), R2_COPYPEN);
        return 1;
    }
    default: return 0;
    }
}

void gdi_printer_text(W16DC* dc, POINT baseline, int width, const char* s, int n,
                      const W16FONTREAL* f, const RECT* clip) {
    Job* j = dc->kind == DC_PRINTER ? (Job*)dc->ext : nullptr;
    if (!j || !j->pdf || !j->text_layer || !j->in_page || n <= 0) return;
    // A run is noted where its baseline starts: on the page, inside the rectangle it is cut to,
    // and inside the band being drawn, since a banding application draws the page once a band.
    auto inside = [&](const RECT& r) {
        return baseline.x >= r.left && baseline.x < r.right && baseline.y >= r.top &&
               baseline.y < r.bottom;
    };
    if (!inside(RECT{0, 0, j->page_w, j->page_h}) || (clip && !inside(*clip))) return;
    if (j->banded) {
        RECT band = j->last_band;
        OffsetRect(&band, dc->origin.x, dc->origin.y);
        if (!inside(band)) return;
    }
    PageText t;
    t.x = baseline.x;
    t.y = baseline.y;
    t.width = width;
    t.em = f->tm.tmHeight - f->tm.tmInternalLeading;
    if (t.em <= 0) t.em = f->tm.tmHeight > 0 ? f->tm.tmHeight : 1;
    t.angle = f->escapement * M_PI / 1800.0;
    t.bold = f->tm.tmWeight >= FW_BOLD;
    t.italic = f->tm.tmItalic != 0;
    for (int i = 0; i < n; ++i) {
        uint32_t u = gdi_char_code(f->charset, (unsigned char)s[i]);
        // Controls and the holes of the character set carry no text.
        put_utf8(&t.utf8, u < 0x20 || (u >= 0x7F && u < 0xA0) ? ' ' : u);
    }
    j->texts.push_back(std::move(t));
}

// Whether the StretchDIBits now asked of the printer DC is the one its job is to fail.
bool gdi_printer_fail_stretch(W16DC* dc) {
    Job* j = dc->kind == DC_PRINTER ? (Job*)dc->ext : nullptr;
    return j && j->fail_stretch && ++j->stretches == j->fail_stretch;
}

W16API std::vector<RECT> w16_gdi_printer_bands() {
    return band_log();
}

W16API void w16_gdi_printer_devmode(const char* device, DEVMODE* dm) {
    memset(dm, 0, sizeof *dm);
    lstrcpyn(dm->dmDeviceName, device ? device : "", CCHDEVICENAME);
    dm->dmSpecVersion = DM_SPECVERSION;
    dm->dmSize = sizeof(DEVMODE);
    // W16_PRINTER_NOCOPIES=1 makes a printer that cannot print copies itself, as many drivers
    // of Windows 3.1 were: its DEVMODE leaves DM_COPIES out.
    dm->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PRINTQUALITY | DM_COLOR | DM_YRESOLUTION;
    if (w16_setting("W16_PRINTER_NOCOPIES", "") != "1") dm->dmFields |= DM_COPIES;
    dm->dmOrientation = DMORIENT_PORTRAIT;
    dm->dmPaperSize = DMPAPER_LETTER;
    dm->dmCopies = 1;
    dm->dmPrintQuality = (SHORT)setting_int("W16_PRINTER_DPI", 300, 72, 1200);
    dm->dmYResolution = dm->dmPrintQuality;
    dm->dmColor = DMCOLOR_COLOR;
}

W16API BOOL w16_gdi_default_printer(char* device, char* driver, char* port, int size, DEVMODE* dm) {
    char line[256];
    if (GetProfileString("windows", "device", "", line, sizeof line) <= 0) return FALSE;
    std::vector<std::string> f = fields(line);
    if (f.size() < 3 || f[0].empty()) return FALSE;
    if (device) lstrcpyn(device, f[0].c_str(), size);
    if (driver) lstrcpyn(driver, f[1].c_str(), size);
    if (port) lstrcpyn(port, f[2].c_str(), size);
    if (dm) w16_gdi_printer_devmode(f[0].c_str(), dm);
    return TRUE;
}
