// The dialogs a view window runs through the localization library: the option dialogs on a
// working copy of its option block, Print Setup, and Find over the running engine's search, each
// inside a modal state that ends however the dialog ends.
#include <cstring>
#include "vw_private.h"

namespace {

// The modal state around a dialog: the parent told at its start (0) and end (1); unless it
// answers that it handles it, the top-level ancestor is disabled meanwhile. It ends however the
// dialog ends, a bail-out included.
struct VwModal {
    HWND top = 0;
    LPVWINSTANCE vi;
    explicit VwModal(LPVWINSTANCE v) : vi(v) {
        if (vw_notify(vi, VWN_MODAL, 0) == VWN_PARENTHANDLES) return;
        top = vi->hwnd;
        while (GetParent(top)) top = GetParent(top);
        EnableWindow(top, FALSE);
    }
    ~VwModal() {
        vw_notify(vi, VWN_MODAL, 1);
        if (top) EnableWindow(top, TRUE);
    }
};

// An option dialog over a working copy of the window's block: OK keeps the copy and applies
// its changes (0), Cancel drops it (20), any other end 18.
LRESULT vw_option_dialog(LPVWINSTANCE vi, DWORD request) {
    BYTE work[VWOPTIONBLOCK_SIZE];
    memcpy(work, vi->options, sizeof work);
    WORD r;
    if (LOWORD(request) == LODLG_PRINTOPTIONS) {
        if (!vw_state.has_printer) return VWMERR_DIALOG;
        LOPRINTPARAM param = {nullptr, &vi->printer, (DWORD_PTR)work, vw_recompute};
        r = LODODIALOG(request, vi->hwnd, &param);
        // The dialog recomputed the metrics for the working copy; they follow the kept block.
        if (r != LODLG_DONE) VWCALCPRINTERINFO(&vi->printer, vi->options);
    } else {
        r = LODODIALOG(request, vi->hwnd, work);
    }
    if (r == LODLG_ENDED) return VWMERR_CANCELLED;
    if (r != LODLG_DONE) return VWMERR_DIALOG;
    memcpy(vi->options, work, sizeof work);
    vw_apply_options(vi);
    return 0;
}

// Find: the caller's record, or the default search (forward, any case, from the position).
// Answers as the engine's search does, 1 for any answer but found (0); -1 when cancelled.
LRESULT vw_find_dialog(LPVWINSTANCE vi, LPVWFINDREC caller) {
    VWFINDREC rec;
    if (caller) {
        memcpy(&rec, caller, sizeof rec);
    } else {
        memset(&rec, 0, sizeof rec);
        rec.size = sizeof rec;
        rec.case_mode = VWFIND_ANYCASE;
        rec.from_top = VWFIND_FROMPOSITION;
        rec.direction = VWFIND_FORWARD;
    }
    WORD r = LODODIALOG((DWORD)MAKELONG(LODLG_FIND, VWDLG_CATEGORY), vi->hwnd, &rec);
    if (r != LODLG_DONE) return (LRESULT)-1;
    LRESULT found = SendMessage(vi->hwnd, VWM_FIND, 0, (LPARAM)&rec);
    if (caller) memcpy(caller, &rec, sizeof rec);
    return found != 0 ? 1 : 0;
}

} // namespace

LRESULT vw_dialog(LPVWINSTANCE vi, DWORD request, LPARAM param) {
    if (HIWORD(request) != VWDLG_CATEGORY) return VWMERR_BADARG;
    switch (LOWORD(request)) {
    case LODLG_PRINTOPTIONS:
    case LODLG_DISPLAYOPTIONS:
    case LODLG_CLIPBOARDOPTIONS: {
        VwModal modal(vi);
        return vw_option_dialog(vi, request);
    }
    case LODLG_PRINTSETUP: {
        VwModal modal(vi);
        return vw_print_setup(vi);
    }
    case LODLG_FIND: {
        VwModal modal(vi);
        return vw_find_dialog(vi, (LPVWFINDREC)param);
    }
    default: return VWMERR_BADARG;
    }
}
