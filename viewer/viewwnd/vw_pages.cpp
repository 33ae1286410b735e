// Page rendering for hosts: the printed pages of the open file drawn one at a time into a DC of
// the host's, through the engine's print messages, with a cache of the engine's page state at
// the start of every page reached, so that any page reached can be drawn again in any order.
// The cache belongs to the file it was made for: closing the file or opening another ends it.
#include <cstring>
#include "vw_private.h"

namespace {

#define VW_PAGESTEP 10
// Idle steps a page may run to read ahead to the next section, far beyond any file's need.
#define VW_PAGE_READSTEPS 100000

// An entry of the page cache.
//   offset size field
//   0      2    global block of the engine's page state at the page's start, 0 none yet
//   2      2    section of the page
//   4      2    1: the first page of its section
#pragma pack(push, 1)
typedef struct tagVWPAGEENTRY {
    HGLOBAL state;
    WORD section;
    WORD first;
} VWPAGEENTRY;
#pragma pack(pop)
static_assert(sizeof(VWPAGEENTRY) == 6, "VWPAGEENTRY is 6 bytes");

VWPAGEENTRY vw_page_entry(LPVWINSTANCE vi, DWORD n) {
    VWPAGEENTRY e{};
    VWPAGEENTRY* p = (VWPAGEENTRY*)GlobalLock(vi->pages);
    if (p) {
        e = p[n];
        GlobalUnlock(vi->pages);
    }
    return e;
}

void vw_page_set(LPVWINSTANCE vi, DWORD n, const VWPAGEENTRY& e) {
    VWPAGEENTRY* p = (VWPAGEENTRY*)GlobalLock(vi->pages);
    if (!p) return;
    p[n] = e;
    GlobalUnlock(vi->pages);
}

// A zero-filled moveable block of a page state's size.
HGLOBAL vw_state_block(DWORD size) {
    return GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
}

void vw_copy_block(HGLOBAL to, HGLOBAL from, DWORD size) {
    LPVOID t = GlobalLock(to);
    LPVOID f = GlobalLock(from);
    if (t && f) memcpy(t, f, size);
    if (f) GlobalUnlock(from);
    if (t) GlobalUnlock(to);
}

// What a page holds while it is drawn, given back on every way out, a bail-out in the engine
// included: the working state blocks and the display block's draw record.
struct VwPageHold {
    LPDEDISPLAYHDR h = nullptr;
    LPVWDRAWREC draw = nullptr;
    HGLOBAL work = 0, second = 0;
    LPVOID locked = nullptr;
    ~VwPageHold() {
        if (h) {
            h->draw = draw;
            h->update_rgn = 0;
        }
        if (locked) GlobalUnlock(work);
        if (work) GlobalFree(work);
        if (second) GlobalFree(second);
    }
};

// The target's mapping for the engine's mapping value; FALSE when it leaves the mapping alone.
BOOL vw_page_mapping(HDC dc, BOOL metafile, LPDEPRINTREC rec, const VWDRAWPAGEREC* r) {
    if (rec->mapping == DEPRINTMAP_DEVICE)
        rec->logical = DERECT32{0, 0, (LONG)(WORD)r->height, (LONG)(WORD)r->width};
    else if (rec->mapping != DEPRINTMAP_ASPECT && rec->mapping != DEPRINTMAP_STRETCH)
        return FALSE;
    LONG lw = rec->logical.right - rec->logical.left, lh = rec->logical.bottom - rec->logical.top;
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrg(dc, (int)rec->logical.left, (int)rec->logical.top);
    SetWindowExt(dc, (int)lw, (int)lh);
    if (metafile) return TRUE;
    LONG tl = (SHORT)r->target[1], tt = (SHORT)r->target[0];
    LONG tw = (SHORT)r->target[3] - tl, th = (SHORT)r->target[2] - tt;
    LONG vw = tw, vh = th;
    if (rec->mapping == DEPRINTMAP_ASPECT && lw && lh) {
        long long a = (long long)th * lw, b = (long long)tw * lh;
        if ((a < 0 ? -a : a) >= (b < 0 ? -b : b)) {
            vh = (LONG)((long long)tw * lh / lw);
        } else {
            vw = (LONG)((long long)th * lw / lh);
        }
    }
    SetViewportOrg(dc, (int)tl, (int)tt);
    SetViewportExt(dc, (int)vw, (int)vh);
    return TRUE;
}

// The rectangle of the record in the target's device units.
void vw_page_drawn(HDC dc, const DERECT32& from, LONG* out) {
    POINT p[2] = {{(int)from.left, (int)from.top}, {(int)from.right, (int)from.bottom}};
    LPtoDP(dc, p, 2);
    out[0] = p[0].y;
    out[1] = p[0].x;
    out[2] = p[1].y;
    out[3] = p[1].x;
}

} // namespace

// VWM_ENDPAGES: every stored state and the cache freed. Answers 0.
LRESULT vw_pages_end(LPVWINSTANCE vi) {
    if (vi->pages) {
        for (DWORD i = 0; i < vi->page_count; ++i) {
            VWPAGEENTRY e = vw_page_entry(vi, i);
            if (e.state) GlobalFree(e.state);
        }
        GlobalFree(vi->pages);
    }
    vi->pages = 0;
    vi->page_count = vi->page_cap = 0;
    return 0;
}

// VWM_BEGINPAGES: a new cache with page 0, the first page of section 0.
LRESULT vw_pages_begin(LPVWINSTANCE vi) {
    if (!vi->active || !vi->block) return VWMERR_NOFILE;
    vw_pages_end(vi);
    vi->pages = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, VW_PAGESTEP * sizeof(VWPAGEENTRY));
    if (!vi->pages) return VWMERR_NOMEMORY;
    vi->page_cap = VW_PAGESTEP;
    vi->page_count = 1;
    vw_page_set(vi, 0, VWPAGEENTRY{0, 0, 1});
    return 0;
}

// VWM_DRAWPAGE: page n drawn into the host's DC; 0 with more pages to come, 22 for the file's
// last page.
LRESULT vw_pages_draw(LPVWINSTANCE vi, LPVWDRAWPAGEREC r) {
    if (!vi->active || !vi->block) return VWMERR_NOFILE;
    if (!vi->pages) return VWPAGE_NOTBEGUN;
    if (!r || r->size < VWDRAWPAGEREC_MIN || r->size > sizeof *r || r->zero) return VWMERR_BADARG;
    DWORD n = r->page;
    if (n >= vi->page_count) return VWPAGE_NOTREACHED;
    // Room for the entry of the next page; a cache that cannot grow stays as it was.
    if (n + 1 >= vi->page_cap) {
        HGLOBAL m = GlobalReAlloc(vi->pages, (vi->page_cap + VW_PAGESTEP) * sizeof(VWPAGEENTRY),
                                  GMEM_MOVEABLE | GMEM_ZEROINIT);
        if (!m) return VWMERR_NOMEMORY;
        vi->pages = m;
        vi->page_cap += VW_PAGESTEP;
    }
    HDC dc = r->dc;
    BOOL metafile = GetDeviceCaps(dc, TECHNOLOGY) == DT_METAFILE;
    VWPAGEENTRY e = vw_page_entry(vi, n);
    if (e.section != vi->section) vw_change_section(vi, e.section);
    if (e.section != vi->section || !vi->active || !vi->block) return VWPAGE_NOSECTION;
    DWORD size = (DWORD)vi->active(DEM_GETINFO, DEINFO_PAGESTATESIZE, 0, nullptr);
    if (!size) return VWPAGE_NOSTATE;
    VwPageHold hold;
    hold.work = vw_state_block(size);
    if (!hold.work) return VWMERR_NOMEMORY;
    DEPRINTREC rec;
    memset(&rec, 0, sizeof rec);
    rec.everything = 1;
    rec.area = DERECT32{0, 0, (LONG)(WORD)r->height, (LONG)(WORD)r->width};
    rec.res = (LONG)r->res;
    LPDEDISPLAYHDR h = vi->block;
    DEPROCFN proc = vi->active;
    BOOL pages = TRUE;
    if (e.first) {
        hold.second = vw_state_block(size);
        if (!hold.second) return VWMERR_NOMEMORY;
        rec.page_state = GlobalLock(hold.second);
        // An engine that does not begin exactly with 1 has no pages in this section.
        pages = proc(DEM_PRINTBEGIN, 0, (LPARAM)&rec, h) == 1;
        GlobalUnlock(hold.second);
        vw_copy_block(hold.work, hold.second, size);
        if (!e.state) {
            e.state = hold.second;
            vw_page_set(vi, n, e);
            hold.second = 0;
        }
    } else {
        vw_copy_block(hold.work, e.state, size);
    }
    hold.locked = GlobalLock(hold.work);
    rec.page_state = hold.locked;
    VWDRAWREC d;
    memset(&d, 0, sizeof d);
    d.screen_res = d.layout_res = (LONG)r->res;
    SetRect(&d.layout_rect, 0, 0, (WORD)r->width, (WORD)r->height);
    d.out_rect = d.layout_rect;
    d.out_kind = metafile ? VWOUT_METAFILE : VWOUT_DEVICE;
    d.format_kind = VWFMT_PRINTER;
    d.out_dc = d.display_ic = dc;
    d.layout_ic = r->ic ? r->ic : dc;
    d.nesting = 1;
    hold.h = h;
    hold.draw = h->draw;
    h->draw = &d;
    LONG_PTR more = 0;
    if (pages) {
        proc(DEM_PRINTLAYOUT, 0, (LPARAM)&rec, h);
        if (r->ic) {
            SetMapMode(r->ic, MM_ANISOTROPIC);
            SetWindowOrg(r->ic, 0, 0);
            SetViewportOrg(r->ic, 0, 0);
            SetWindowExt(r->ic, (WORD)r->width, (WORD)r->height);
            SetViewportExt(r->ic, (WORD)r->width, (WORD)r->height);
        }
        int saved = SaveDC(dc);
        BOOL mapped = vw_page_mapping(dc, metafile, &rec, r);
        POINT pts[2] = {{(int)rec.logical.left, (int)rec.logical.top},
                        {(int)rec.logical.right, (int)rec.logical.bottom}};
        LPtoDP(dc, pts, 2);
        HRGN clip = CreateRectRgn(pts[0].x, pts[0].y, pts[1].x, pts[1].y);
        if (!metafile) SelectClipRgn(dc, clip);
        h->update_rgn = clip;
        more = proc(DEM_PRINTPAGE, 0, (LPARAM)&rec, h);
        h->update_rgn = 0;
        DeleteObject(clip);
        memset(r->drawn, 0, sizeof r->drawn);
        if (mapped) vw_page_drawn(dc, rec.mapping == DEPRINTMAP_DEVICE ? rec.drawn : rec.logical, r->drawn);
        RestoreDC(dc, saved);
    }
    BOOL full = r->size == sizeof *r;
    if (full) r->palette = 0;
    if (rec.delete_object) {
        if (full && (r->flags & VWDP_PALETTE))
            r->palette = (HPALETTE)rec.delete_object;
        else
            DeleteObject(rec.delete_object);
    }
    // An engine that could not draw the page leaves the cache as it was.
    if (more == -1) return VWMERR_NOMEMORY;
    if (more) {
        if (n + 1 == vi->page_count) {
            GlobalUnlock(hold.work);
            hold.locked = nullptr;
            vw_page_set(vi, n + 1, VWPAGEENTRY{hold.work, e.section, 0});
            hold.work = 0;
            ++vi->page_count;
        }
        return 0;
    }
    // The section ends with this page: the next page is the next section's first, read ahead
    // to when the file is not read that far yet.
    for (DWORD i = 0; i < VW_PAGE_READSTEPS && !(vi->flags & VWF_READDONE) &&
                      vi->sections_known <= e.section;
         ++i)
        vw_idle(vi);
    if (vi->sections_known <= e.section) return VWPAGE_LAST;
    if (n + 1 == vi->page_count) {
        vw_page_set(vi, n + 1, VWPAGEENTRY{0, (WORD)(e.section + 1), 1});
        ++vi->page_count;
    }
    return 0;
}
