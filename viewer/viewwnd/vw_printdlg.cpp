// The common Print and Print Setup dialogs of a view window, run through the localization
// library: the DEVNAMES block of the window's printer, the names taken back from the one the
// dialog returns, the DEVMODE, the information context and the print choices kept.
#include <algorithm>
#include <cstring>
#include "vw_private.h"

namespace {

// DEVNAMES as the view window builds it: 392 bytes, the driver at 8, the device at 136 and the
// port at 264, the default flag 0.
HGLOBAL vw_devnames(const VWPRINTERINFO* pi) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 392);
    char* p = h ? (char*)GlobalLock(h) : nullptr;
    if (!p) {
        if (h) GlobalFree(h);
        return 0;
    }
    DEVNAMES dn = {8, 136, 264, 0};
    memcpy(p, &dn, sizeof dn);
    lstrcpyn(p + 8, pi->driver, 128);
    lstrcpyn(p + 136, pi->device, 128);
    lstrcpyn(p + 264, pi->port, 128);
    GlobalUnlock(h);
    return h;
}


// The window takes what an accepted dialog returned: the DEVMODE, the three names, the
// information context; the printer is noted as changed in the option block.
void vw_take_printer(LPVWPRINTERINFO pi, PRINTDLG* pd, LPBYTE options) {
    if (pd->hDevMode != pi->devmode && (pi->flags & VWPI_DEVMODE) && pi->devmode)
        GlobalFree(pi->devmode);
    pi->devmode = pd->hDevMode;
    pd->hDevMode = 0;
    if (pi->devmode)
        pi->flags |= VWPI_DEVMODE;
    else
        pi->flags &= ~VWPI_DEVMODE;
    if (vw_names_from_devnames(pd->hDevNames, pi->driver, pi->device, pi->port, 128))
        pi->flags |= VWPI_NAMES;
    if (pd->hDC) {
        if ((pi->flags & VWPI_IC) && pi->ic) DeleteDC(pi->ic);
        pi->ic = pd->hDC;
        pd->hDC = 0;
        pi->flags |= VWPI_IC;
    }
    BYTE note = 0;
    VWSETOPTION(options, VWOPTID(VWOPT_PRINTERCHANGED), 0, &note);
}

void vw_free_blocks(PRINTDLG* pd) {
    if (pd->hDevNames) GlobalFree(pd->hDevNames);
    if (pd->hDevMode) GlobalFree(pd->hDevMode);
    pd->hDevNames = pd->hDevMode = 0;
}

} // namespace

WORD vw_recompute(void* info, LPBYTE options) {
    return VWCALCPRINTERINFO((LPVWPRINTERINFO)info, options);
}

BOOL vw_names_from_devnames(HGLOBAL h, char* driver, char* device, char* port, int cap) {
    const char* base = h ? (const char*)GlobalLock(h) : nullptr;
    if (!base) return FALSE;
    DWORD size = GlobalSize(h);
    BOOL ok = size >= sizeof(DEVNAMES);
    if (ok) {
        DEVNAMES dn;
        memcpy(&dn, base, sizeof dn);
        auto copy = [&](WORD off, char* out) {
            out[0] = 0;
            if (off < sizeof dn || off >= size) return;
            lstrcpyn(out, base + off, (int)std::min<DWORD>((DWORD)cap, size - off));
        };
        copy(dn.wDriverOffset, driver);
        copy(dn.wDeviceOffset, device);
        copy(dn.wOutputOffset, port);
        ok = driver[0] && device[0] && port[0];
    }
    GlobalUnlock(h);
    return ok;
}

LRESULT vw_print_dialog(LPVWINSTANCE vi, LPVWPRINTERINFO pi, LPBYTE options, VwPrintChoice* c) {
    PRINTDLG pd;
    memset(&pd, 0, sizeof pd);
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = vi->hwnd;
    if (pi->flags & VWPI_NAMES) {
        pd.hDevNames = vw_devnames(pi);
        if (!pd.hDevNames) return VWPRINT_NOMEMORY;
    }
    HGLOBAL given_devmode = (pi->flags & VWPI_DEVMODE) ? pi->devmode : 0;
    pd.hDevMode = given_devmode;
    WORD selected = 0;
    VWGETOPTION(options, VWOPTID(VWOPT_HASSELECTION), 0, &selected);
    if (c->range == 2 && !selected) c->range = 1;
    pd.Flags = PD_RETURNIC | PD_NOPAGENUMS | PD_DISABLEPRINTTOFILE | PD_SHOWHELP;
    if (!selected) pd.Flags |= PD_NOSELECTION;
    if (c->range == 2) pd.Flags |= PD_SELECTION;
    if (c->collate) pd.Flags |= PD_COLLATE;
    pd.nFromPage = pd.nToPage = 0xFFFF;
    pd.nMinPage = 1;
    pd.nMaxPage = 9999;
    pd.nCopies = (UINT)std::min<DWORD>(c->copies, 0xFFFF);
    LOPRINTPARAM param = {&pd, pi, (DWORD_PTR)options, vw_recompute};
    const DWORD request = (DWORD)MAKELONG(LODLG_PRINT, VWDLG_CATEGORY);
    WORD r = LODODIALOG(request, vi->hwnd, &param);
    DWORD err = r ? CommDlgExtendedError() : 0;
    if (r && (err == PDERR_PRINTERNOTFOUND || err == PDERR_DEFAULTDIFFERENT)) {
        // The window's printer is gone or no longer the default: once more on the default one.
        vw_free_blocks(&pd);
        if (given_devmode) {
            pi->devmode = 0;
            pi->flags &= ~VWPI_DEVMODE;
        }
        given_devmode = 0;
        r = LODODIALOG(request, vi->hwnd, &param);
    }
    if (r) {
        // The DEVMODE the dialog left stays the window's; the names block goes.
        if (pd.hDevNames) GlobalFree(pd.hDevNames);
        pi->devmode = pd.hDevMode;
        if (pi->devmode)
            pi->flags |= VWPI_DEVMODE;
        else
            pi->flags &= ~VWPI_DEVMODE;
        return VWPRINT_CANCELLED;
    }
    vw_take_printer(pi, &pd, options);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
    c->collate = (pd.Flags & PD_COLLATE) ? 1 : 0;
    VWSETOPTION(options, VWOPTID(VWOPT_COLLATE), 0, &c->collate);
    c->copies = pd.nCopies ? pd.nCopies : 1;
    VWSETOPTION(options, VWOPTID(VWOPT_COPIES), 0, &c->copies);
    c->collate_here = c->collate;
    if (c->copies > 1 && !c->collate) {
        DEVMODE* dm = pi->devmode ? (DEVMODE*)GlobalLock(pi->devmode) : nullptr;
        if (dm && GlobalSize(pi->devmode) >= sizeof(DEVMODE) && (dm->dmFields & DM_COPIES)) {
            dm->dmCopies = (SHORT)std::min<DWORD>(c->copies, 0x7FFF);
        } else {
            c->collate_here = 1; // the driver cannot: every copy is printed here
        }
        if (dm) GlobalUnlock(pi->devmode);
    }
    c->range = (pd.Flags & PD_SELECTION) ? 2 : (pd.Flags & PD_PAGENUMS) ? 3 : 1;
    VWSETOPTION(options, VWOPTID(VWOPT_PRINTRANGE), 0, &c->range);
    if (c->range == 3) {
        c->from = pd.nFromPage;
        c->to = pd.nToPage;
        VWSETOPTION(options, VWOPTID(VWOPT_PRINTFROM), 0, &c->from);
        VWSETOPTION(options, VWOPTID(VWOPT_PRINTTO), 0, &c->to);
    }
    // A DC made for the job's printer before the dialog is for the printer no longer chosen.
    return 0;
}

LRESULT vw_print_setup(LPVWINSTANCE vi) {
    LPVWPRINTERINFO pi = &vi->printer;
    if (!(pi->flags & VWPI_NAMES)) return 0;
    PRINTDLG pd;
    memset(&pd, 0, sizeof pd);
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = vi->hwnd;
    pd.hDevNames = vw_devnames(pi);
    if (!pd.hDevNames) return 0;
    pd.hDevMode = (pi->flags & VWPI_DEVMODE) ? pi->devmode : 0;
    pd.Flags = PD_PRINTSETUP | PD_RETURNIC | PD_SHOWHELP;
    LOPRINTPARAM param = {&pd, pi, (DWORD_PTR)vi->options, vw_recompute};
    WORD r = LODODIALOG((DWORD)MAKELONG(LODLG_PRINTSETUP, VWDLG_CATEGORY), vi->hwnd, &param);
    if (r) {
        if (pd.hDevNames) GlobalFree(pd.hDevNames);
        if (pd.hDevMode != pi->devmode && pd.hDevMode) GlobalFree(pd.hDevMode);
        return 0;
    }
    vw_take_printer(pi, &pd, vi->options);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
    vw_apply_options(vi);
    vw_printer_changed(vi);
    return 1;
}
