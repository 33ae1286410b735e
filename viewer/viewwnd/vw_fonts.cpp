// The font cache shared by every view window: ten entries, each a font made for one request,
// kind and resolution with its metrics and 256 character widths, handed to engines by pointer,
// counted by use and kept in most-recently-used order.
#include <cstring>
#include "vw_private.h"

namespace {

struct FontCache {
    HGLOBAL mem;
    LPVWFONTENTRY entries; // VWFONT_CACHE_SIZE entries, locked while the cache exists
    LPVWFONTENTRY head;    // most recently used first; entries in use form its front
    WORD refs;
};
FontCache g_cache;

// Character sets chosen by the low five bits of the attribute word, from 16.
const BYTE k_charsets[] = {SHIFTJIS_CHARSET, 129, 136, ANSI_CHARSET, OEM_CHARSET, 77};

// The pixel height of a request for a kind of font.
int font_pixel_height(LPDEDISPLAYHDR block, WORD kind, const VWFONTREQ* req) {
    LPVWDRAWREC d = block ? block->draw : nullptr;
    LONG res = 96;
    if (d) res = kind == VWFONTKIND_LAYOUT ? d->layout_res : d->screen_res;
    return MulDiv(req->size, (int)res, 144);
}

// The logical font of a request: the style template of (style & 15), the height, face, character
// set and pitch the request names.
void font_logfont(const VWFONTREQ* req, int pixel, LPCSTR face, LOGFONT* lf) {
    memset(lf, 0, sizeof *lf);
    WORD style = req->style & 15;
    lf->lfWeight = (style & VWFONT_BOLD) ? FW_BOLD : FW_NORMAL;
    lf->lfItalic = (style & VWFONT_ITALIC) ? 1 : 0;
    lf->lfUnderline = (style & VWFONT_UNDERLINE) ? 1 : 0;
    lf->lfStrikeOut = (style & VWFONT_STRIKEOUT) ? 1 : 0;
    lf->lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf->lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf->lfQuality = DEFAULT_QUALITY;
    lf->lfHeight = -pixel;
    lstrcpyn(lf->lfFaceName, face, LF_FACESIZE);
    if (req->attrs & VWFONTATTR_PITCH) {
        lf->lfCharSet = DEFAULT_CHARSET;
        lf->lfPitchAndFamily = LOBYTE(req->attrs);
    } else if (req->attrs & VWFONTATTR_CHARSET) {
        WORD n = req->attrs & 0x1F;
        lf->lfCharSet = (n >= 16 && n <= 21) ? k_charsets[n - 16] : DEFAULT_CHARSET;
    } else {
        lf->lfCharSet = DEFAULT_CHARSET;
        lf->lfPitchAndFamily = VARIABLE_PITCH;
    }
}

// Makes the font of a request in an entry, measured on the context of its kind.
void font_make(LPDEDISPLAYHDR block, LPVWFONTENTRY e, WORD kind, const VWFONTREQ* req, int pixel) {
    LPVWDRAWREC d = block ? block->draw : nullptr;
    HDC ic = d ? (kind == VWFONTKIND_LAYOUT ? d->layout_ic : d->display_ic) : 0;
    HDC own = 0;
    if (!ic) ic = own = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    LPCSTR face = req->face[0] ? req->face : "Arial";
    LOGFONT lf;
    font_logfont(req, pixel, face, &lf);
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(ic, font);
    TEXTMETRIC tm;
    memset(&tm, 0, sizeof tm);
    GetTextMetrics(ic, &tm);
    // A face that has no size near the one asked is replaced by one that has.
    if (GetDeviceCaps(ic, TECHNOLOGY) != DT_METAFILE &&
        (tm.tmAscent * 10 < pixel * 7 || tm.tmAscent * 10 > pixel * 15)) {
        SelectObject(ic, old);
        DeleteObject(font);
        lstrcpyn(lf.lfFaceName, "Small Fonts", LF_FACESIZE);
        font = CreateFontIndirect(&lf);
        old = SelectObject(ic, font);
        GetTextMetrics(ic, &tm);
    }
    e->font = font;
    e->log_height = -pixel;
    e->kind = kind;
    e->kind_copy = kind;
    e->overhang = (WORD)tm.tmOverhang;
    e->line_height = (WORD)(tm.tmHeight + tm.tmExternalLeading);
    e->ascent = (WORD)(tm.tmAscent + tm.tmExternalLeading);
    e->descent = (WORD)tm.tmDescent;
    e->avg_width = (WORD)tm.tmAveCharWidth;
    memcpy(&e->req, req, sizeof e->req);
    int widths[256];
    if (!GetCharWidth(ic, 0, 255, widths)) {
        for (int c = 0; c < 256; ++c) {
            char ch = (char)c;
            widths[c] = LOWORD(GetTextExtent(ic, &ch, 1));
        }
    }
    for (int c = 0; c < 256; ++c) e->widths[c] = (WORD)(widths[c] - tm.tmOverhang);
    SelectObject(ic, old);
    if (own) DeleteDC(own);
}

// Takes the font of an entry out of every context of the draw record, so it can be deleted.
void font_deselect(LPDEDISPLAYHDR block) {
    LPVWDRAWREC d = block ? block->draw : nullptr;
    if (!d) return;
    HGDIOBJ sys = GetStockObject(SYSTEM_FONT);
    if (d->out_dc) SelectObject(d->out_dc, sys);
    if (d->layout_ic) SelectObject(d->layout_ic, sys);
    if (d->display_ic) SelectObject(d->display_ic, sys);
}

// Moves an entry to the front of the order.
void font_to_head(LPVWFONTENTRY e, LPVWFONTENTRY prev) {
    if (!prev) return;
    prev->next = e->next;
    e->next = g_cache.head;
    g_cache.head = e;
}

// Whether an entry was made for this request, height and kind.
bool font_matches(const VWFONTENTRY* e, const VWFONTREQ* req, int pixel, WORD kind) {
    return e->req.style == req->style && e->req.attrs == req->attrs && e->log_height == -pixel &&
           lstrcmp(e->req.face, req->face) == 0 && e->kind == kind;
}

} // namespace

// Creates the cache with the first view window; later windows share it.
bool vw_fonts_create() {
    if (g_cache.refs++) return true;
    g_cache.mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT,
                              sizeof(VWFONTENTRY) * VWFONT_CACHE_SIZE);
    if (!g_cache.mem) {
        g_cache.refs = 0;
        return false;
    }
    g_cache.entries = (LPVWFONTENTRY)GlobalLock(g_cache.mem);
    for (int i = 0; i < VWFONT_CACHE_SIZE; ++i) {
        g_cache.entries[i].self = &g_cache.entries[i];
        g_cache.entries[i].next = i + 1 < VWFONT_CACHE_SIZE ? &g_cache.entries[i + 1] : nullptr;
    }
    g_cache.head = g_cache.entries;
    return true;
}

// Frees the cache with the last view window, deleting every font it made.
void vw_fonts_free() {
    if (g_cache.refs == 0 || --g_cache.refs) return;
    for (int i = 0; i < VWFONT_CACHE_SIZE; ++i)
        if (g_cache.entries[i].in_use && g_cache.entries[i].font)
            DeleteObject(g_cache.entries[i].font);
    GlobalUnlock(g_cache.mem);
    GlobalFree(g_cache.mem);
    g_cache = FontCache{};
}

// The cached font of a request (made when it is new), with one more use; null for a null request,
// without a cache, or when all ten entries are held by users.
W16EXPORT LPVWFONTENTRY _VWGETFONT(LPDEDISPLAYHDR block, WORD kind, LPVWFONTREQ req) {
    if (!req || !g_cache.entries) return nullptr;
    if (req->face[0]) req->face[31] = 0;
    int pixel = font_pixel_height(block, kind, req);
    LPVWFONTENTRY e = g_cache.head, prev = nullptr;
    LPVWFONTENTRY free_e = nullptr, free_prev = nullptr;
    for (; e && e->in_use; prev = e, e = e->next) {
        if (font_matches(e, req, pixel, kind)) {
            ++e->uses;
            font_to_head(e, prev);
            return e;
        }
        if (e->uses == 0) {
            free_e = e;
            free_prev = prev;
        }
    }
    if (e) {
        e->in_use = 1;
        e->uses = 0;
    } else if (free_e) {
        e = free_e;
        prev = free_prev;
        font_deselect(block);
        DeleteObject(e->font);
        e->font = 0;
    } else {
        return nullptr;
    }
    font_make(block, e, kind, req, pixel);
    ++e->uses;
    font_to_head(e, prev);
    return e;
}

// Drops one use of an entry; its font stays cached.
W16EXPORT void _VWRELEASEFONT(LPDEDISPLAYHDR, LPVWFONTENTRY entry) {
    if (entry && entry->uses) --entry->uses;
}

// Selects an entry's font into the draw record's output DC; answers the font it replaced.
W16EXPORT HFONT _VWSELECTFONT(LPDEDISPLAYHDR block, LPVWFONTENTRY entry) {
    if (!entry || !entry->font || !block || !block->draw || !block->draw->out_dc) return 0;
    return (HFONT)SelectObject(block->draw->out_dc, entry->font);
}
