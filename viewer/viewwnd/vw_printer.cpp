// The printer side of a view window: the default printer the library starts with, each window's
// printer description and information context, the page metrics computed from the options
// (VWCALCPRINTERINFO), and the draw record taking the printer's metrics for layout.
#include <cstring>
#include "vw_private.h"

namespace {

// Twips as device pixels at a resolution.
int vw_twips(int twips, int res) {
    return MulDiv(twips, res, 1440);
}

// The line height of the header font (VWOPT_HEADERFONT) on a printer context at its resolution,
// made through the font cache as every printer font is; without a cache (no view window yet) the
// font is made here for the measurement only.
int vw_header_font_height(HDC hdc, int res, LPBYTE options) {
    VWFONTREQ req;
    memset(&req, 0, sizeof req);
    VWGETOPTION(options, VWOPTID(VWOPT_HEADERFONT), 0, &req);
    VWDRAWREC d;
    memset(&d, 0, sizeof d);
    d.screen_res = d.layout_res = res;
    d.layout_ic = d.display_ic = hdc;
    d.format_kind = VWFMT_PRINTER;
    DEDISPLAYHDR h;
    memset(&h, 0, sizeof h);
    h.draw = &d;
    if (LPVWFONTENTRY e = _VWGETFONT(&h, VWFONTKIND_LAYOUT, &req)) {
        int height = e->line_height;
        _VWRELEASEFONT(&h, e);
        return height;
    }
    HFONT font = CreateFont(-MulDiv(req.size, res, 144), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                            DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            DEFAULT_QUALITY, VARIABLE_PITCH, req.face[0] ? req.face : "Arial");
    HGDIOBJ old = SelectObject(hdc, font);
    TEXTMETRIC tm;
    memset(&tm, 0, sizeof tm);
    GetTextMetrics(hdc, &tm);
    SelectObject(hdc, old);
    DeleteObject(font);
    return tm.tmHeight + tm.tmExternalLeading;
}

// A 16-bit rectangle.
VWRECT16 vw_rect16(int l, int t, int r, int b) {
    return VWRECT16{(SHORT)l, (SHORT)t, (SHORT)r, (SHORT)b};
}

} // namespace

// The default printer, as the common Print dialog answers it without a window: the names are
// copied out of its DEVNAMES block, each bounded by our fields.
void vw_default_printer() {
    vw_state.has_printer = FALSE;
    PRINTDLG pd;
    memset(&pd, 0, sizeof pd);
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_RETURNDEFAULT;
    if (!PrintDlg(&pd)) return;
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    vw_state.has_printer =
        vw_names_from_devnames(pd.hDevNames, vw_state.printer_driver, vw_state.printer_device,
                               vw_state.printer_port, sizeof vw_state.printer_device);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
}

// The page metrics of a printer description from the options: resolution, printable area,
// physical page, body (margins measured from the paper's edges) and, with a page header, the
// header with the body kept clear of it.
W16EXPORT WORD VWCALCPRINTERINFO(LPVWPRINTERINFO pi, LPBYTE options) {
    if (!pi || !options) return 0;
    HDC hdc = (pi->flags & VWPI_IC) ? pi->ic : (pi->flags & VWPI_DC) ? pi->dc : 0;
    if (!hdc) return 0;
    int res = GetDeviceCaps(hdc, LOGPIXELSX);
    if (res <= 0) res = 1;
    pi->res = (DWORD)res;
    DWORD margins[4] = {0, 0, 0, 0};
    VWGETOPTION(options, VWOPTID(VWOPT_PRINTMARGINS), 0, margins);
    int top = vw_twips(LOWORD(margins[0]), res), bottom = vw_twips(LOWORD(margins[1]), res);
    int left = vw_twips(LOWORD(margins[2]), res), right = vw_twips(LOWORD(margins[3]), res);
    int horz = GetDeviceCaps(hdc, HORZRES), vert = GetDeviceCaps(hdc, VERTRES);
    pi->printable = vw_rect16(0, 0, horz, vert);
    // A driver that cannot tell its offset and paper prints from the paper's corner on a page
    // the size of its printable area.
    POINT offset = {0, 0}, size = {horz, vert};
    if (Escape(hdc, GETPRINTINGOFFSET, 0, nullptr, &offset) <= 0) offset = POINT{0, 0};
    if (Escape(hdc, GETPHYSPAGESIZE, 0, nullptr, &size) <= 0) size = POINT{horz, vert};
    pi->phys = vw_rect16(-offset.x, -offset.y, size.x - offset.x, size.y - offset.y);
    pi->body = vw_rect16(left - offset.x, top - offset.y, size.x - offset.x - right,
                         size.y - offset.y - bottom);
    WORD header = 0;
    VWGETOPTION(options, VWOPTID(VWOPT_PRINTHEADER), 0, &header);
    if (header) {
        int gap = vw_twips(45, res);
        int height = vw_header_font_height(hdc, res, options);
        pi->header = vw_rect16(gap, gap, horz - gap, vw_twips(45 + 67, res) + height);
        int clear = pi->header.bottom + vw_twips(180, res);
        if (pi->body.top < clear) pi->body.top = (SHORT)clear;
    }
    pi->flags |= VWPI_METRICS;
    return 1;
}

// A new window's printer: the default printer's names and an information context for it, with
// the metrics from the window's options. A printer whose context cannot be made is no printer
// for this window or any later one.
void vw_printer_open(LPVWINSTANCE vi) {
    if (!vw_state.has_printer) return;
    LPVWPRINTERINFO pi = &vi->printer;
    lstrcpyn(pi->device, vw_state.printer_device, sizeof pi->device);
    lstrcpyn(pi->driver, vw_state.printer_driver, sizeof pi->driver);
    lstrcpyn(pi->port, vw_state.printer_port, sizeof pi->port);
    pi->flags = VWPI_NAMES;
    pi->ic = CreateIC(pi->driver, pi->device, pi->port, nullptr);
    if (!pi->ic) {
        vw_state.has_printer = FALSE;
        return;
    }
    pi->flags |= VWPI_IC;
    VWCALCPRINTERINFO(pi, vi->options);
}

// Has the draw record lay out with the printer's metrics when the window's printer has them:
// resolution, the body as layout rectangle, the information context and format kind 1.
// Without them it keeps what it has.
void vw_printer_layout(LPVWINSTANCE vi) {
    LPVWPRINTERINFO pi = &vi->printer;
    if (!(pi->flags & VWPI_METRICS) || !(pi->flags & VWPI_IC)) return;
    LPVWDRAWREC d = &vi->draw;
    d->layout_res = (LONG)pi->res;
    SetRect(&d->layout_rect, pi->body.left, pi->body.top, pi->body.right, pi->body.bottom);
    d->layout_ic = pi->ic;
    d->format_kind = VWFMT_PRINTER;
}

// A noted printer change: the metrics computed again from the window's options and taken into
// the draw record, when the library has a printer.
void vw_printer_changed(LPVWINSTANCE vi) {
    if (!vw_state.has_printer) return;
    if (VWCALCPRINTERINFO(&vi->printer, vi->options)) vw_printer_layout(vi);
}

// Lets go of a window's printer: its information context, DC and DEVMODE block.
void vw_printer_close(LPVWINSTANCE vi) {
    LPVWPRINTERINFO pi = &vi->printer;
    if ((pi->flags & VWPI_IC) && pi->ic) DeleteDC(pi->ic);
    if ((pi->flags & VWPI_DC) && pi->dc) DeleteDC(pi->dc);
    if ((pi->flags & VWPI_DEVMODE) && pi->devmode) GlobalFree(pi->devmode);
    if (vi->draw.layout_ic == pi->ic) vi->draw.layout_ic = vi->draw.display_ic;
    pi->ic = pi->dc = 0;
    pi->devmode = 0;
    pi->flags &= ~(VWPI_IC | VWPI_DC | VWPI_DEVMODE | VWPI_METRICS);
}
