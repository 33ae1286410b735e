// Printing: the job that drives the display engine page by page on a printer DC (page state,
// printing draw record, job name, spooler document, copies, page header, the mapping of the
// engine's page onto the body, the border), VWM_PRINT and VWM_PRINTEX around it, and the abort
// procedure with the progress dialog it pumps. The Print and progress dialogs are the
// localization library's.
#include <cstring>
#include "vw_private.h"

namespace {

#define VW_JOBNAME_MAX 126
#define VW_JOBNAME_OPTION 128 // bytes of VWOPT_JOBNAME
#define VW_HEADER_GREY RGB(205, 205, 205)

// The print state every view window of the library shares.
struct VwPrintState {
    BOOL busy;
    HWND window;
    BOOL user_abort, error_abort;
    HWND progress; // the progress dialog of the job, 0 for none
    BOOL gone;     // the window was destroyed mid-job: the document is aborted
};
VwPrintState g_print;

// What a job is given: the printer, the options, and how it runs.
struct VwJob {
    LPVWINSTANCE vi;
    LPVWPRINTERINFO pi;
    LPBYTE options;
    BOOL print_dialog, progress_dialog, host_document;
    BOOL own_abort;  // install KVXVWPRINTABORTPROC
    ABORTPROC abort; // or this one (null: none)
    BOOL abort_given;
    // A range of pages (print range 3): pages from and to, from 1; the pages before it are laid
    // out on a scratch DC, not spooled, so that the engine reaches the first page of the range.
    BOOL page_range;
    DWORD from, to;
    LPVWDRAWREC draw;
    HDC scratch;
};

// The job name: the option with "%f" and "%F" both the file's display name, at most 126
// characters.
void vw_job_name(LPVWINSTANCE vi, LPBYTE options, char* out) {
    char pattern[VW_JOBNAME_OPTION + 1] = {};
    VWGETOPTION(options, VWOPTID(VWOPT_JOBNAME), 0, pattern);
    pattern[VW_JOBNAME_OPTION] = 0;
    int n = 0;
    for (const char* p = pattern; *p && n < VW_JOBNAME_MAX; ++p) {
        if (p[0] == '%' && (p[1] == 'f' || p[1] == 'F')) {
            for (const char* q = vi->name; *q && n < VW_JOBNAME_MAX; ++q) out[n++] = *q;
            ++p;
        } else {
            out[n++] = *p;
        }
    }
    out[n] = 0;
}

// The page header: grey strips inside the header rectangle, its frame, the job name on the
// left and the page number on the right in the header font.
void vw_print_header(LPVWINSTANCE vi, HDC dc, const VWPRINTERINFO* pi, LPBYTE options,
                     const char* job, WORD page) {
    SetMapMode(dc, MM_TEXT);
    SetWindowOrg(dc, 0, 0);
    SetViewportOrg(dc, 0, 0);
    RECT r = {pi->header.left, pi->header.top, pi->header.right, pi->header.bottom};
    int w = MulDiv(45, (int)pi->res, 1440);
    HBRUSH grey = CreateSolidBrush(VW_HEADER_GREY);
    RECT strips[4] = {{r.left, r.top, r.left + w, r.bottom},
                      {r.right - w, r.top, r.right, r.bottom},
                      {r.left, r.top, r.right, r.top + w},
                      {r.left, r.bottom - w, r.right, r.bottom}};
    for (const RECT& s : strips) FillRect(dc, &s, grey);
    DeleteObject(grey);
    FrameRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    VWFONTREQ req;
    memset(&req, 0, sizeof req);
    VWGETOPTION(options, VWOPTID(VWOPT_HEADERFONT), 0, &req);
    VWDRAWREC d;
    memset(&d, 0, sizeof d);
    d.screen_res = d.layout_res = (LONG)pi->res;
    d.layout_ic = d.display_ic = d.out_dc = dc;
    d.format_kind = VWFMT_PRINTER;
    DEDISPLAYHDR h;
    memset(&h, 0, sizeof h);
    h.draw = &d;
    LPVWFONTENTRY f = _VWGETFONT(&h, VWFONTKIND_LAYOUT, &req);
    HGDIOBJ old = f ? SelectObject(dc, f->font) : 0;
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    SetBkMode(dc, TRANSPARENT);
    RECT t = {r.left + 2 * w, r.top, r.right - 2 * w, r.bottom};
    DrawText(dc, job, -1, &t, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    char number[24];
    wsprintf(number, "Page %li", (long)page);
    DrawText(dc, number, -1, &t, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (old) SelectObject(dc, old);
    if (f) _VWRELEASEFONT(&h, f);
    (void)vi;
}

// The mapping the engine asked for in its layout answer.
void vw_print_mapping(HDC dc, LPDEPRINTREC rec, const VWRECT16& body) {
    LONG bw = body.right - body.left, bh = body.bottom - body.top;
    LONG lw = rec->logical.right - rec->logical.left, lh = rec->logical.bottom - rec->logical.top;
    switch (rec->mapping) {
    case DEPRINTMAP_DEVICE:
        SetMapMode(dc, MM_TEXT);
        SetWindowOrg(dc, 0, 0);
        SetViewportOrg(dc, 0, 0);
        rec->logical = DERECT32{body.top, body.left, body.bottom, body.right};
        break;
    case DEPRINTMAP_ASPECT:
    case DEPRINTMAP_STRETCH: {
        LONG vw = bw, vh = bh;
        if (rec->mapping == DEPRINTMAP_ASPECT && lw && lh) {
            long long alw = lw < 0 ? -lw : lw, alh = lh < 0 ? -lh : lh;
            if (alh * bw > (long long)bh * alw) {
                vh = bh;
                vw = (LONG)((long long)bh * alw / alh);
            } else {
                vw = bw;
                vh = (LONG)((long long)bw * alh / alw);
            }
        }
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowOrg(dc, (int)rec->logical.left, (int)rec->logical.top);
        SetWindowExt(dc, (int)lw, (int)lh);
        SetViewportOrg(dc, body.left, body.top);
        SetViewportExt(dc, (int)vw, (int)vh);
        break;
    }
    default: break;
    }
}

// The display block prints for the whole job: its draw record, options and printing flag are
// the job's, and come back however the job ends.
struct VwPrintSwitch {
    LPDEDISPLAYHDR h = nullptr;
    LPVWDRAWREC draw = nullptr;
    LPBYTE options = nullptr;
    void on(LPDEDISPLAYHDR block, LPVWDRAWREC d, LPBYTE o) {
        h = block;
        draw = h->draw;
        options = h->options;
        h->draw = d;
        h->options = o;
        h->flags |= DEHDR_PRINTING;
    }
    ~VwPrintSwitch() {
        if (!h) return;
        h->draw = draw;
        h->options = options;
        h->flags &= ~DEHDR_PRINTING;
        h->update_rgn = 0;
    }
};

// What the job holds and gives back on every way out, a bail-out in the engine included: the
// spooler document (aborted unless it ended), the DC made for the job, the page state, the
// window's state and the shared print state.
struct VwJobHold {
    LPVWINSTANCE vi = nullptr;
    LPVWPRINTERINFO pi = nullptr;
    BOOL doc_open = FALSE, own_dc = FALSE;
    HGLOBAL page_state = 0;
    HDC scratch = 0;
    ~VwJobHold() {
        if (g_print.progress) DestroyWindow(g_print.progress);
        g_print.progress = 0;
        if (scratch) DeleteDC(scratch);
        if (doc_open) AbortDoc(pi->dc);
        if (page_state) {
            GlobalUnlock(page_state);
            GlobalFree(page_state);
        }
        if (own_dc && pi->dc) {
            DeleteDC(pi->dc);
            pi->dc = 0;
            pi->flags &= ~VWPI_DC;
        }
        if (vi) {
            EnableWindow(vi->hwnd, TRUE);
            vw_notify(vi, VWN_MODAL, 1);
            if (vi->display) InvalidateRect(vi->display, nullptr, TRUE);
        }
        g_print.busy = FALSE;
        g_print.window = 0;
    }
};

// One copy: the engine begun, its pages spooled while it has more, the engine ended. FALSE
// when the job must stop.
BOOL vw_print_copy(VwJob* j, LPDEPRINTREC rec, const char* job, WORD copy) {
    LPVWINSTANCE vi = j->vi;
    LPVWPRINTERINFO pi = j->pi;
    HDC dc = pi->dc;
    LPDEDISPLAYHDR h = vi->block;
    WORD header = 0;
    VWGETOPTION(j->options, VWOPTID(VWOPT_PRINTHEADER), 0, &header);
    if (vi->active(DEM_PRINTBEGIN, 0, (LPARAM)rec, h) == 1) {
        for (WORD page = 1; !g_print.user_abort && !g_print.error_abort; ++page) {
            if (j->page_range && page > j->to) break;
            BOOL spool = !j->page_range || page >= j->from;
            HDC pdc = spool ? dc : j->scratch;
            if (spool && g_print.progress)
                SendMessage(g_print.progress, VWPD_SETPAGE, 0, MAKELPARAM(page, copy));
            if (spool && StartPage(dc) <= 0) {
                g_print.error_abort = TRUE;
                break;
            }
            j->draw->out_dc = pdc;
            if (header && spool) vw_print_header(vi, pdc, pi, j->options, job, page);
            vi->active(DEM_PRINTLAYOUT, 0, (LPARAM)rec, h);
            vw_print_mapping(pdc, rec, pi->body);
            int saved = SaveDC(pdc);
            POINT pts[2] = {{(int)rec->logical.left, (int)rec->logical.top},
                            {(int)rec->logical.right, (int)rec->logical.bottom}};
            LPtoDP(pdc, pts, 2);
            HRGN clip = CreateRectRgn(pts[0].x, pts[0].y, pts[1].x, pts[1].y);
            SelectClipRgn(pdc, clip);
            h->update_rgn = clip;
            LONG_PTR more = vi->active(DEM_PRINTPAGE, 0, (LPARAM)rec, h);
            h->update_rgn = 0;
            DeleteObject(clip);
            RestoreDC(pdc, saved);
            j->draw->out_dc = dc;
            // An engine that could not draw the page ends the job as the spooler would.
            if (more == -1) g_print.error_abort = TRUE;
            if (rec->border && spool) {
                HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
                HGDIOBJ br = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
                Rectangle(dc, (int)rec->logical.left, (int)rec->logical.top,
                          (int)rec->logical.right, (int)rec->logical.bottom);
                SelectObject(dc, pen);
                SelectObject(dc, br);
            }
            if (rec->delete_object) {
                DeleteObject(rec->delete_object);
                rec->delete_object = 0;
            }
            if (spool && EndPage(dc) <= 0) g_print.error_abort = TRUE;
            if (more != 1) break;
        }
    }
    vi->active(DEM_PRINTEND, 0, (LPARAM)rec, h);
    return !g_print.user_abort && !g_print.error_abort;
}

// The job, from the printer description and options given; answers its result.
LRESULT vw_print_job(VwJob* j) {
    LPVWINSTANCE vi = j->vi;
    LPVWPRINTERINFO pi = j->pi;
    if (g_print.busy) return VWPRINT_BUSY;
    g_print = VwPrintState{TRUE, vi->hwnd, FALSE, FALSE, 0, FALSE};
    VwJobHold hold;
    hold.vi = vi;
    hold.pi = pi;
    vw_notify(vi, VWN_MODAL, 0);
    EnableWindow(vi->hwnd, FALSE);
    WORD selected = 0;
    VWGETOPTION(j->options, VWOPTID(VWOPT_HASSELECTION), 0, &selected);
    VwPrintChoice c = {1, 0, 0, 1, 0, 0};
    VWGETOPTION(j->options, VWOPTID(VWOPT_PRINTRANGE), 0, &c.range);
    VWGETOPTION(j->options, VWOPTID(VWOPT_COLLATE), 0, &c.collate);
    VWGETOPTION(j->options, VWOPTID(VWOPT_COPIES), 0, &c.copies);
    if (c.range == 2 && !selected) c.range = 1;
    if (c.copies == 0) c.copies = 1;
    c.collate_here = c.collate;
    if (j->print_dialog) {
        LRESULT r = vw_print_dialog(vi, pi, j->options, &c);
        if (r) return r;
    }
    DWORD range = c.range, copies = c.copies;
    WORD collate = c.collate_here;
    if (!(pi->flags & VWPI_DC)) {
        if (!(pi->flags & VWPI_NAMES)) return VWPRINT_NOPRINTER;
        LPVOID dm = (pi->flags & VWPI_DEVMODE) && pi->devmode ? GlobalLock(pi->devmode) : nullptr;
        pi->dc = CreateDC(pi->driver, pi->device, pi->port, dm);
        if (dm) GlobalUnlock(pi->devmode);
        if (!pi->dc) return VWPRINT_NODC;
        pi->flags |= VWPI_DC;
        hold.own_dc = TRUE;
    }
    HDC dc = pi->dc;
    VWCALCPRINTERINFO(pi, j->options);
    DEPRINTREC rec;
    memset(&rec, 0, sizeof rec);
    // A range of pages prints from the start, only its pages spooled; only the selection
    // prints the selection.
    rec.everything = range == 2 ? 0 : 1;
    j->page_range = range == 3;
    if (j->page_range) {
        VWGETOPTION(j->options, VWOPTID(VWOPT_PRINTFROM), 0, &j->from);
        VWGETOPTION(j->options, VWOPTID(VWOPT_PRINTTO), 0, &j->to);
        if (j->from == 0) j->from = 1;
        if (j->to < j->from) j->to = j->from;
    }
    rec.area = DERECT32{pi->body.top, pi->body.left, pi->body.bottom, pi->body.right};
    rec.res = (LONG)pi->res;
    VWDRAWREC d;
    memset(&d, 0, sizeof d);
    d.screen_res = d.layout_res = (LONG)pi->res;
    SetRect(&d.layout_rect, pi->body.left, pi->body.top, pi->body.right, pi->body.bottom);
    d.out_rect = d.layout_rect;
    d.out_kind = VWOUT_DEVICE;
    d.format_kind = VWFMT_PRINTER;
    d.out_dc = d.layout_ic = d.display_ic = dc;
    d.nesting = 1;
    VwPrintSwitch sw;
    sw.on(vi->block, &d, j->options);
    j->draw = &d;
    if (j->page_range) {
        j->scratch = CreateCompatibleDC(dc);
        hold.scratch = j->scratch;
        if (!j->scratch) return VWPRINT_NOMEMORY;
    }
    if (j->own_abort)
        SetAbortProc(dc, KVXVWPRINTABORTPROC);
    else if (j->abort)
        SetAbortProc(dc, j->abort);
    if (j->progress_dialog) {
        LOPRINTABORTPARAM p;
        memset(&p, 0, sizeof p);
        lstrcpyn(p.file, vi->name, sizeof p.file);
        lstrcpyn(p.device, pi->device, sizeof p.device);
        lstrcpyn(p.port, pi->port, sizeof p.port);
        HWND dlg = 0;
        if (LOCREATEDIALOG((DWORD)MAKELONG(LODLG_PRINTABORT, VWDLG_CATEGORY), vi->hwnd, &p, &dlg) ||
            !dlg)
            return VWPRINT_NOPROGRESS;
        g_print.progress = dlg;
    }
    DWORD size = (DWORD)vi->active(DEM_GETINFO, DEINFO_PAGESTATESIZE, 0, nullptr);
    if (!size) return VWPRINT_NOPAGES;
    hold.page_state = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    rec.page_state = hold.page_state ? GlobalLock(hold.page_state) : nullptr;
    if (!rec.page_state) {
        if (hold.page_state) GlobalFree(hold.page_state);
        hold.page_state = 0;
        return VWPRINT_NOMEMORY;
    }
    char job[VW_JOBNAME_MAX + 1];
    vw_job_name(vi, j->options, job);
    if (!j->host_document) {
        DOCINFO di = {10, job, nullptr};
        if (StartDoc(dc, &di) <= 0) return VWPRINT_STARTDOC;
        hold.doc_open = TRUE;
    }
    WORD runs = (WORD)(collate ? (copies > 0xFFFF ? 0xFFFF : copies) : 1);
    for (WORD c = 0; c < runs; ++c)
        if (!vw_print_copy(j, &rec, job, c)) break;
    if (hold.doc_open && !g_print.gone && (!g_print.error_abort || g_print.user_abort)) {
        hold.doc_open = FALSE;
        EndDoc(dc);
    }
    if (g_print.user_abort) return VWPRINT_CANCELLED;
    if (g_print.error_abort) return VWPRINT_SPOOLER;
    return 0;
}

// The engine's type entry: its print capability.
BOOL vw_engine_prints(LPVWINSTANCE vi) {
    VWENGINEENTRY e;
    if (vi->slot.engine < 0 || !vw_engine_entry((DWORD)vi->slot.engine, &e) || vi->slot.type < 0 ||
        vi->slot.type >= e.type_count)
        return FALSE;
    return (e.types[vi->slot.type].caps & DECAPS_PRINT) != 0;
}

} // namespace

// Whether a job of this window runs: the messages that would close its file or change its
// section answer 2 meanwhile.
BOOL vw_printing(LPVWINSTANCE vi) {
    return g_print.busy && g_print.window == vi->hwnd;
}

BOOL vw_print_window_gone(LPVWINSTANCE vi) {
    if (!vw_printing(vi)) return FALSE;
    g_print.gone = TRUE;
    g_print.user_abort = TRUE;
    return TRUE;
}

// VWM_PRINT: the window's own printer and options, through the Print dialog; afterwards the
// draw record lays out with the printer's metrics.
LRESULT vw_print(LPVWINSTANCE vi) {
    if (!vi->active || !vi->block) return VWPRINT_NOENGINE;
    if (!vw_engine_prints(vi)) return VWPRINT_CANNOTPRINT;
    BYTE options[VWOPTIONBLOCK_SIZE];
    memcpy(options, vi->options, sizeof options);
    VwJob j = {vi, &vi->printer, options, TRUE, TRUE, FALSE, TRUE, nullptr, FALSE};
    LRESULT r = vw_print_job(&j);
    vw_printer_layout(vi);
    if (r == 0) {
        memcpy(vi->options, options, sizeof options);
        vw_apply_options(vi);
    }
    return r;
}

// VWM_PRINTEX: a printer and options from the host's record, on copies that are dropped after.
LRESULT vw_print_ex(LPVWINSTANCE vi, const VWPRINTREC* r) {
    if (!vi->active || !vi->block) return VWPRINT_NOENGINE;
    if (!r || r->size != sizeof(VWPRINTREC) || r->zero != 0) return VWPRINT_BADREC;
    BYTE options[VWOPTIONBLOCK_SIZE];
    memcpy(options, vi->options, sizeof options);
    if (r->flags & VWPR_RANGE) {
        DWORD range = r->selection ? 2 : 1;
        VWSETOPTION(options, VWOPTID(VWOPT_PRINTRANGE), 0, &range);
    }
    if (r->flags & VWPR_HEADER) {
        WORD header = r->header;
        VWSETOPTION(options, VWOPTID(VWOPT_PRINTHEADER), 0, &header);
    }
    if (r->flags & VWPR_JOBNAME) {
        char name[VW_JOBNAME_OPTION] = {};
        memcpy(name, r->job_name, sizeof r->job_name);
        name[sizeof r->job_name] = 0;
        VWSETOPTION(options, VWOPTID(VWOPT_JOBNAME), 0, name);
    }
    if (r->flags & VWPR_MARGINS) {
        DWORD m[4];
        memcpy(m, r->margins, sizeof m);
        VWSETOPTION(options, VWOPTID(VWOPT_PRINTMARGINS), 0, m);
    }
    if (r->flags & VWPR_FONT) {
        VWFONTREQ f;
        memset(&f, 0, sizeof f);
        memcpy(f.face, r->font_face, sizeof r->font_face);
        f.face[sizeof r->font_face - 1] = 0;
        f.size = r->font_size;
        VWSETOPTION(options, VWOPTID(VWOPT_PRINTFONT), 0, &f);
    }
    if (r->flags & VWPR_COLLATE) {
        WORD c = r->collate;
        VWSETOPTION(options, VWOPTID(VWOPT_COLLATE), 0, &c);
    }
    if (r->flags & VWPR_COPIES) {
        DWORD c = r->copies;
        VWSETOPTION(options, VWOPTID(VWOPT_COPIES), 0, &c);
    }
    VWPRINTERINFO pi;
    memset(&pi, 0, sizeof pi);
    if (r->flags & VWPR_NAMES) {
        lstrcpyn(pi.device, r->device, sizeof pi.device);
        lstrcpyn(pi.port, r->port, sizeof pi.port);
        lstrcpyn(pi.driver, r->driver, sizeof pi.driver);
        pi.flags |= VWPI_NAMES;
    }
    if ((r->flags & VWPR_DC) && r->dc) {
        pi.dc = r->dc;
        pi.flags |= VWPI_DC;
    }
    if ((r->flags & VWPR_DEVMODE) && r->devmode) {
        pi.devmode = r->devmode;
        pi.flags |= VWPI_DEVMODE;
    }
    BOOL given = (r->flags & VWPR_ABORTPROC) != 0;
    VwJob j = {vi,
               &pi,
               options,
               r->print_dialog != 0,
               r->progress_dialog != 0,
               r->host_document != 0,
               !given,
               given ? r->abort_proc : nullptr,
               given};
    return vw_print_job(&j);
}

// The abort procedure: every waiting message delivered, the progress dialog's through
// IsDialogMessage; non-zero while the user has not cancelled there.
W16EXPORT BOOL KVXVWPRINTABORTPROC(HDC, int) {
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        if (g_print.progress && IsDialogMessage(g_print.progress, &m)) continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    if (g_print.progress) {
        WORD cancelled = 0;
        SendMessage(g_print.progress, VWPD_QUERYABORT, 0, (LPARAM)&cancelled);
        if (cancelled) g_print.user_abort = TRUE;
    }
    return !g_print.user_abort;
}
