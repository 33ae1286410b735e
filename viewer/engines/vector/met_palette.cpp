// The vector engine's palettes: the section's own palette or, for a drawing that gives none, the
// animation palette that gathers the colours it draws on a 256-colour display; and the palette
// messages of the display window.
#include <cstring>
#include "met_private.h"

namespace {

// Entries of the animation palette: all reserved for animation but black and white at its ends.
HPALETTE met_animation_palette() {
    // LOGPALETTE already contains one entry, so 255 more make 256.
    HGLOBAL h = GlobalAlloc(GHND, sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
    LOGPALETTE* lp = h ? (LOGPALETTE*)GlobalLock(h) : nullptr;
    if (!lp) {
        if (h) GlobalFree(h);
        return 0;
    }
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    // AnimatePalette changes only entries marked PC_RESERVED. The mark lets met_anim_colour fill
    // them one by one later, while entries 0 and 255, set below without it, keep black and white.
    for (int i = 0; i < 256; ++i) lp->palPalEntry[i] = {0, 0, 0, PC_RESERVED};
    lp->palPalEntry[0] = {0, 0, 0, 0};
    lp->palPalEntry[255] = {255, 255, 255, 0};
    HPALETTE pal = CreatePalette(lp);
    GlobalUnlock(h);
    GlobalFree(h);
    return pal;
}

// The section's palette: each entry red, green, blue from its stored bytes, not collapsed.
HPALETTE met_section_palette(DEVECBLOCK* b) {
    DESECINFO s;
    if (!met_section(b, &s) || !s.palette || !s.palette_count) return 0;
    const BYTE* src = (const BYTE*)GlobalLock(s.palette);
    if (!src) return 0;
    WORD n = s.palette_count;
    // The stated count is held to what the block can contain: a count of 256 over a block with
    // room for 100 entries gives 100, so the loop stays inside the locked memory.
    DWORD have = GlobalSize(s.palette) / CHVP_SIZE;
    if (n > have) n = (WORD)have;
    HGLOBAL h = GlobalAlloc(GHND, sizeof(LOGPALETTE) + (DWORD)n * sizeof(PALETTEENTRY));
    LOGPALETTE* lp = h ? (LOGPALETTE*)GlobalLock(h) : nullptr;
    HPALETTE pal = 0;
    if (lp && n) {
        lp->palVersion = 0x300;
        lp->palNumEntries = n;
        for (WORD i = 0; i < n; ++i) {
            const BYTE* e = src + (DWORD)i * CHVP_SIZE;
            lp->palPalEntry[i] = {e[CHVP_RED], e[CHVP_GREEN], e[CHVP_BLUE], PC_NOCOLLAPSE};
        }
        pal = CreatePalette(lp);
        b->pal_count = n;
    }
    if (lp) GlobalUnlock(h);
    if (h) GlobalFree(h);
    // The stored palette is unlocked but not freed, since it belongs to the section.
    GlobalUnlock(s.palette);
    return pal;
}

} // namespace

// Makes the palette for a pass; the caller owns it. A result of 0 means drawing without one: for a
// whole metafile, or for a colour-gathering drawing when animation is not wanted or the device
// palette is not 256 entries.
HPALETTE met_make_palette(DEVECBLOCK* b, BOOL animation) {
    if (met_whole_kind(b)) return 0;
    if (b->vec_flags & SOVH_GATHERPALETTE) {
        if (!animation || b->dev_palette != 256) return 0;
        b->pal_count = 256;
        return met_animation_palette();
    }
    return met_section_palette(b);
}

// Realizes the engine's palette for a palette message and returns how many entries were remapped,
// 0 when there was nothing to do.
LONG_PTR met_palette_message(DEVECBLOCK* b, WORD msg, WORD wp) {
    if (b->header_not_taken) return 0;
    // The window that caused the change gets this message as well. Realizing again in answer to it
    // could go round without end.
    if (msg == WM_PALETTECHANGED && (HWND)wp == b->hdr.display) return 0;
    if (!b->palette) return 0;
    // A progressive pass already holds a DC, which is used as it is and must not be released here.
    BOOL own = (b->draw_flags & METD_PROGRESS) && b->prog_dc;
    HDC dc = own ? b->prog_dc : (b->hdr.display ? GetDC(b->hdr.display) : 0);
    if (!dc) return 0;
    // When another window changed the palette, this one is selected as a background palette so
    // that it does not take the colours back.
    HPALETTE old = SelectPalette(dc, b->palette, msg == WM_PALETTECHANGED);
    UINT changed = RealizePalette(dc);
    if (old) {
        SelectPalette(dc, old, TRUE);
        RealizePalette(dc);
    }
    if (!own) ReleaseDC(b->hdr.display, dc);
    if (changed && b->hdr.display) InvalidateRect(b->hdr.display, nullptr, TRUE);
    return (LONG_PTR)changed;
}

// Gathers a colour into the animation palette. A colour's index in the table is also its palette
// entry: the first colour, say pure red, goes to index 1 and sets entry 1. Index 0 stands for
// black, from the zero-filled block, matching the palette's fixed black.
COLORREF met_anim_colour(DEVECBLOCK* b, COLORREF c) {
    METPLAYER* pl = &b->pl;
    if (!pl->animate) return c;
    COLORREF rgb = c & 0x00FFFFFF;
    if (!pl->h_anim) {
        pl->h_anim = GlobalAlloc(GHND, (MET_ANIMCOLOURS + 1) * sizeof(COLORREF));
        pl->anim_count = pl->h_anim ? 1 : 0;
    }
    COLORREF* t = pl->h_anim ? (COLORREF*)GlobalLock(pl->h_anim) : nullptr;
    if (t) {
        WORD i = 0;
        while (i < pl->anim_count && t[i] != rgb) ++i;
        // Once a full pass is done or the table is full, new colours are no longer added, but they
        // are still returned with the palette flag.
        if (i == pl->anim_count && !pl->anim_done && pl->anim_count < MET_ANIMCOLOURS) {
            t[i] = rgb;
            ++pl->anim_count;
            PALETTEENTRY e = {GetRValue(rgb), GetGValue(rgb), GetBValue(rgb), 0};
            if (b->palette) AnimatePalette(b->palette, i, 1, &e);
        }
        GlobalUnlock(pl->h_anim);
    }
    return rgb | SOVCOLOR_PALRGB;
}

// Forgets the gathered colours. Clearing anim_done lets the next animated pass collect them
// afresh.
void met_anim_free(DEVECBLOCK* b) {
    if (b->pl.h_anim) GlobalFree(b->pl.h_anim);
    b->pl.h_anim = 0;
    b->pl.anim_count = 0;
    b->pl.anim_done = FALSE;
}
