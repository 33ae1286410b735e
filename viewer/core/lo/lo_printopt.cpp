// Print Options (template 1002): the print and header fonts, the header switch, the job name, the
// four page margins stepped by their spin buttons, and a sample of the page drawn from the
// printer description. The margins and the header switch are written at once, the description
// recomputed and the sample redrawn, so the sample always shows what will print. The dialog
// keeps its parameter on its own window; the sample area is found again from group box 215
// each time it is drawn.
#include <cstring>
#include <kvdeproto.h>
#include <kvview.h>
#include "lo_private.h"

namespace {

constexpr int k_sample_box = 215;
constexpr int k_job_edit = 505;
constexpr int k_header_box = 401;
constexpr int k_margin_edit = 501; // 501 top, 502 bottom, 503 left, 504 right
constexpr int k_margin_spin = 601; // 601 top, 602 bottom, 603 left, 604 right
constexpr int k_job_limit = 120;

// The margin bounds in twips: the upper arrow stops at 4 inches, the lower one at a quarter inch.
constexpr DWORD k_margin_high = 5760;
constexpr DWORD k_margin_low = 360;

const int k_light[] = {227, 104, 105};

const LOPRINTPARAM* param_of(HWND dlg) {
    return (const LOPRINTPARAM*)GetWindowLong(dlg, DWL_USER);
}

bool in_inches(DWORD_PTR context) {
    return (lo_get(context, VWOPT_UNITS) & 1) != 0;
}

void read_margins(DWORD_PTR context, DWORD m[4]) {
    memset(m, 0, 4 * sizeof(DWORD));
    if (lo_state.options.get) lo_state.options.get(context, VWOPTID(VWOPT_PRINTMARGINS), 0, m);
}

void recompute(const LOPRINTPARAM* p) {
    if (p && p->recompute && p->printer_info) p->recompute(p->printer_info, (LPBYTE)p->context);
}

// The area the page picture fills: group box 215's client rectangle in dialog coordinates, in
// by 6 pixels at the sides and bottom and by 20 at the top, below its caption.
RECT sample_area(HWND dlg) {
    RECT r = {0, 0, 0, 0};
    HWND box = GetDlgItem(dlg, k_sample_box);
    if (!box) return r;
    GetClientRect(box, &r);
    MapWindowPoints(box, dlg, (POINT*)&r, 2);
    r.left += 6;
    r.right -= 6;
    r.top += 20;
    r.bottom -= 6;
    return r;
}

// A filled shape without pen covers its right and bottom edges: drawn a pixel wider and taller.
void fill_rect(HDC dc, int stock_brush, const RECT& r) {
    HGDIOBJ ob = SelectObject(dc, GetStockObject(stock_brush));
    HGDIOBJ op = SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, r.left, r.top, r.right + 1, r.bottom + 1);
    SelectObject(dc, op);
    SelectObject(dc, ob);
}

// A margin as shown: hundredths of an inch, or tenths of a centimetre rounded, all divisions
// truncating.
void lo_margin_text(DWORD twips, bool inches, char* out, int size) {
    char text[32];
    if (inches) {
        DWORD whole = twips / 1440, hundredths = (twips % 1440) * 100 / 1440;
        wsprintf(text, "%lu.%2.2luin", whole, hundredths);
    } else {
        DWORD whole = twips / 567, hundredths = (twips % 567) * 100 / 567;
        DWORD tenths = (hundredths + 5) / 10;
        if (tenths >= 10) {
            whole += 1;
            tenths = 0;
        }
        wsprintf(text, "%lu.%1.1lucm", whole, tenths);
    }
    lstrcpyn(out, text, size);
}

// One arrow step: up adds a step below the upper bound, down takes one off above the lower bound;
// a margin may pass a bound by less than a step and then moves no further that way.
DWORD lo_margin_step(DWORD twips, WORD code, bool inches) {
    DWORD step = inches ? 360 : 284;
    if (code == SB_LINEUP && twips < k_margin_high) return twips + step;
    if (code == SB_LINEDOWN && twips > k_margin_low) return twips - step;
    return twips;
}

// The page picture: the page in light grey with a black frame, the printable area white, the
// header grey when it prints, the body framed in mid grey.
void lo_draw_sample(HDC dc, RECT area, const VWPRINTERINFO* pi, bool header) {
    const VWRECT16& page = pi->phys;
    long pw = (long)page.right - page.left, ph = (long)page.bottom - page.top;
    long aw = (long)area.right - area.left, ah = (long)area.bottom - area.top;
    // A page of no extent, or no room to draw it in, shows no sample.
    if (pw <= 0 || ph <= 0 || aw <= 0 || ah <= 0) return;
    RECT pic = area;
    if (pw >= ph) {
        long h = ph * aw / pw;
        pic.top = area.top + (int)((ah - h) / 2);
        pic.bottom = pic.top + (int)h;
    } else {
        long w = pw * ah / ph;
        pic.left = area.left + (int)((aw - w) / 2);
        pic.right = pic.left + (int)w;
    }
    long qw = (long)pic.right - pic.left, qh = (long)pic.bottom - pic.top;
    // Left and top edges measured from the page's left and top, right and bottom edges from its
    // right and bottom; printer pixels are 16-bit, so the products fit in 32 bits.
    auto map = [&](const VWRECT16& r) {
        RECT m;
        m.left = pic.left + (int)(((long)r.left - page.left) * qw / pw);
        m.top = pic.top + (int)(((long)r.top - page.top) * qh / ph);
        m.right = pic.right - (int)(((long)page.right - r.right) * qw / pw);
        m.bottom = pic.bottom - (int)(((long)page.bottom - r.bottom) * qh / ph);
        return m;
    };
    HGDIOBJ ob = SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
    HGDIOBJ op = SelectObject(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, pic.left, pic.top, pic.right, pic.bottom);
    SelectObject(dc, op);
    SelectObject(dc, ob);
    fill_rect(dc, WHITE_BRUSH, map(pi->printable));
    if (header) fill_rect(dc, GRAY_BRUSH, map(pi->header));
    RECT body = map(pi->body);
    HPEN grey = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    ob = SelectObject(dc, GetStockObject(NULL_BRUSH));
    op = SelectObject(dc, grey ? (HGDIOBJ)grey : GetStockObject(BLACK_PEN));
    Rectangle(dc, body.left, body.top, body.right, body.bottom);
    SelectObject(dc, op);
    SelectObject(dc, ob);
    if (grey) DeleteObject(grey);
}

void draw_sample(HWND dlg, HDC dc) {
    const LOPRINTPARAM* p = param_of(dlg);
    if (!p || !p->printer_info) return;
    lo_draw_sample(dc, sample_area(dlg), (const VWPRINTERINFO*)p->printer_info,
                   lo_get(p->context, VWOPT_PRINTHEADER) != 0);
}

void redraw_sample(HWND dlg) {
    HDC dc = GetDC(dlg);
    if (!dc) return;
    draw_sample(dlg, dc);
    ReleaseDC(dlg, dc);
}

void show_margin(HWND dlg, int i, DWORD twips, bool inches) {
    char text[32];
    lo_margin_text(twips, inches, text, sizeof text);
    SetDlgItemText(dlg, k_margin_edit + i, text);
}

// One arrow of a margin's spin button: the margin moves by the code alone, all four are written,
// the description recomputed and the sample drawn.
void margin_scroll(HWND dlg, HWND spin, WORD code) {
    const LOPRINTPARAM* p = param_of(dlg);
    if (!p) return;
    int i = GetDlgCtrlID(spin) - k_margin_spin;
    if (i < 0 || i > 3) return;
    bool inches = in_inches(p->context);
    DWORD m[4];
    read_margins(p->context, m);
    m[i] = lo_margin_step(m[i], code, inches);
    show_margin(dlg, i, m[i], inches);
    if (lo_state.options.set) lo_state.options.set(p->context, VWOPTID(VWOPT_PRINTMARGINS), 0, m);
    recompute(p);
    redraw_sample(dlg);
}

HDC printer_ic(const LOPRINTPARAM* p) {
    const VWPRINTERINFO* pi = (const VWPRINTERINFO*)p->printer_info;
    return pi && (pi->flags & VWPI_IC) ? pi->ic : 0;
}

} // namespace

W16EXPORT BOOL LOPRINTOPTIONSDIALOG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        const LOPRINTPARAM* p = (const LOPRINTPARAM*)lp;
        DWORD_PTR c = p ? p->context : 0;
        SetWindowLong(dlg, DWL_USER, (LONG_PTR)lp);
        lo_show_font(dlg, 224, c, VWOPT_PRINTFONT);
        lo_show_font(dlg, 222, c, VWOPT_HEADERFONT);
        CheckDlgButton(dlg, k_header_box, lo_get(c, VWOPT_PRINTHEADER) ? BST_CHECKED : BST_UNCHECKED);
        // The job name is held in 128 bytes and may come without its zero byte.
        char job[129];
        memset(job, 0, sizeof job);
        if (lo_state.options.get) lo_state.options.get(c, VWOPTID(VWOPT_JOBNAME), 0, job);
        job[128] = 0;
        SendDlgItemMessage(dlg, k_job_edit, EM_LIMITTEXT, k_job_limit, 0);
        SetDlgItemText(dlg, k_job_edit, job);
        bool inches = in_inches(c);
        DWORD m[4];
        read_margins(c, m);
        for (int i = 0; i < 4; ++i) show_margin(dlg, i, m[i], inches);
        recompute(p);
        lo_dialog_init(dlg, (LPVOID)lp, c, k_light, 3);
        return TRUE;
    }
    if (lo_dialog_common(dlg, msg, wp, lp, LODLG_PRINTOPTIONS)) return TRUE;
    const LOPRINTPARAM* p = param_of(dlg);
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(dlg, &ps);
        if (dc) draw_sample(dlg, dc);
        EndPaint(dlg, &ps);
        return TRUE;
    }
    if (msg == WM_VSCROLL) {
        margin_scroll(dlg, (HWND)LOWORD(lp), (WORD)wp);
        return TRUE;
    }
    if (msg != WM_COMMAND || !p) return FALSE;
    DWORD_PTR c = p->context;
    switch (wp) {
    case IDOK: {
        char job[127];
        GetDlgItemText(dlg, k_job_edit, job, sizeof job);
        char value[128];
        memset(value, 0, sizeof value);
        lstrcpyn(value, job, sizeof value);
        if (lo_state.options.set) lo_state.options.set(c, VWOPTID(VWOPT_JOBNAME), 0, value);
        lo_dialog_end(dlg, 1);
        return TRUE;
    }
    case k_header_box:
        lo_put16(c, VWOPT_PRINTHEADER, IsDlgButtonChecked(dlg, k_header_box) ? 1 : 0);
        recompute(p);
        redraw_sample(dlg);
        return TRUE;
    case LOID_CHANGE: lo_change_font(dlg, 224, c, VWOPT_PRINTFONT, printer_ic(p), 0); return TRUE;
    case 105:
        lo_change_font(dlg, 222, c, VWOPT_HEADERFONT, printer_ic(p), 1);
        recompute(p);
        redraw_sample(dlg);
        return TRUE;
    case LOID_MORE:
        LODODIALOG((DWORD)MAKELONG(LODLG_PRINTMORE, VWDLG_CATEGORY), dlg, (LPVOID)p);
        return TRUE;
    default: return FALSE;
    }
}
