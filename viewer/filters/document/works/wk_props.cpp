// The property pages of the Works filter: the character or paragraph entry that covers a position,
// read from the 128-byte pages, and the character properties it gives, emitted where they change.
//   page offset size meaning
//   0           4    first position the page covers
//   4 + 4i      4    end position of entry i (the position after its last character)
//   4 + 4n + i  1    offset of entry i's block from the page's start, 0 none
//   127         1    n, the entries in the page (at most 24 fit and are read)
//   block: a count byte, then the bytes, read only inside the page (before byte 127)
//   character block: 0 bits (WKF_), 1 (not read), 2 font id, 3 underline when not 0, 4 height
//     in half points (0 keeps 24)
//   paragraph block: 0-2 (not read), then entries of an id byte and its value up to an id 0 or
//     the block's end: 0x0E the bullet (1 byte, not 0: bulleted); 1-byte values for 0x05, 0x07,
//     0x08, 0x0A-0x0D, 2-byte values for 0x11-0x17; any other id ends the entries
#include <cstring>
#include "wk_private.h"

namespace {

// The page of a table, read into the state unless it is there already; FALSE past the table or
// the stream.
BOOL wk_page(WKSTATE* st, DWORD first, WORD pages, WORD page) {
    if (page >= pages) return FALSE;
    DWORD at = first + (DWORD)page * WK_PAGE;
    if (at < first || at > st->size || st->size - at < WK_PAGE) return FALSE;
    if (st->page_held && st->page_at == at) return TRUE;
    st->page_held = FALSE;
    VWIOBUFSEEK(st->reader, (LONG)at, IOSEEK_SET);
    if (vw_read_block(st->reader, st->page, WK_PAGE) != WK_PAGE) return FALSE;
    st->page_at = at;
    st->page_held = TRUE;
    return TRUE;
}

// The block of entry i of the n in the page in the state: its bytes (at most the page holds
// before its count byte) and their number; 0 when the entry has none.
WORD wk_block(const WKSTATE* st, BYTE n, BYTE i, const BYTE** bytes) {
    BYTE at = st->page[4 + 4 * n + i];
    if (at == 0 || at >= WK_PAGE - 1) return 0;
    WORD cch = st->page[at];
    WORD room = (WORD)(WK_PAGE - 1 - (at + 1));
    *bytes = st->page + at + 1;
    return cch > room ? room : cch;
}

// The bullet flag of a paragraph block: its entries from byte 3, each an id and a value of the
// size the id has, up to an id 0 or one of unknown size.
BYTE wk_para_flags(const BYTE* b, WORD cch) {
    for (WORD at = 3; at < cch;) {
        BYTE id = b[at];
        WORD size = id == 0x05 || id == 0x07 || id == 0x08 || (id >= 0x0A && id <= 0x0E) ? 1
                    : id >= 0x11 && id <= 0x17                                           ? 2
                                                                                         : 0;
        if (size == 0 || cch - at - 1 < size) break;
        if (id == 0x0E && b[at + 1]) return WKP_BULLET;
        at = (WORD)(at + 1 + size);
    }
    return 0;
}

} // namespace

// Finds the entry that covers pos, stepping on from the page and entry the restart data hold,
// and takes its properties into the restart data; without one the properties are the defaults and
// the entry runs to the end of the text. TRUE when an entry was found.
BOOL wk_find_entry(WKSTATE* st, BOOL para, DWORD pos) {
    // The restart data are packed: their fields are copied, never pointed at.
    WKSAVE* s = &st->save;
    WORD page = para ? s->pap_page : s->chp_page;
    BYTE index = para ? s->pap_index : s->chp_index;
    DWORD first = para ? st->pap_at : st->chp_at;
    WORD pages = para ? st->pap_pages : st->chp_pages;
    BOOL found = FALSE;
    DWORD end = st->eot;
    const BYTE* b = nullptr;
    WORD cch = 0;
    for (WORD steps = 0; !found && steps < WK_PAGEMAX && wk_page(st, first, pages, page);
         ++steps) {
        BYTE count = st->page[127] > WK_RUNMAX ? WK_RUNMAX : st->page[127];
        for (BYTE i = index; i < count; ++i) {
            DWORD lim = kv_get32(st->page + 4 + 4 * i);
            if (lim <= pos) continue;
            cch = wk_block(st, count, i, &b);
            index = i;
            end = lim;
            found = TRUE;
            break;
        }
        if (!found) {
            ++page;
            index = 0;
        }
    }
    if (para) {
        s->pap_page = page;
        s->pap_index = index;
        s->pap_end = end;
        s->para = cch ? wk_para_flags(b, cch) : 0;
    } else {
        s->chp_page = page;
        s->chp_index = index;
        s->chp_end = end;
        BYTE bits = cch > 0 ? b[0] : 0;
        s->attrs = (BYTE)((bits & WKF_BOLD ? WKC_BOLD : 0) | (bits & WKF_ITALIC ? WKC_ITALIC : 0) |
                          (bits & WKF_STRIKE ? WKC_STRIKE : 0) |
                          (bits & WKF_SPECIAL ? WKC_SPECIAL : 0) |
                          (cch > 3 && b[3] ? WKC_UNDERLINE : 0));
        s->font = cch > 2 ? b[2] : 0;
        s->height = cch > 4 && b[4] ? b[4] : 24;
    }
    return found;
}

// The character properties in force: all of them (before null, at the start of a read), or those
// that differ from the ones before.
void wk_emit_chars(const WKSAVE* now, VWSOBLOCK* so, const WKSAVE* before) {
    static const struct {
        BYTE bit;
        WORD attr;
    } k_attrs[] = {{WKC_BOLD, SOATTR_BOLD},
                   {WKC_ITALIC, SOATTR_ITALIC},
                   {WKC_UNDERLINE, SOATTR_UNDERLINE},
                   {WKC_STRIKE, SOATTR_STRIKEOUT}};
    for (const auto& a : k_attrs) {
        BOOL on = (now->attrs & a.bit) != 0;
        if (!before && !on) continue;
        if (before && on == ((before->attrs & a.bit) != 0)) continue;
        so_call<SO_PUTCHARATTR>(so, a.attr, on ? SOATTR_ON : SOATTR_OFF);
    }
    if (!before || before->height != now->height) so_call<SO_PUTCHARHEIGHT>(so, now->height);
    if (!before || before->font != now->font) so_call<SO_PUTCHARFONTBYID>(so, (DWORD)now->font);
}
