// The property pages of the Works filter: the character or paragraph entry that covers a position,
// read from the 128-byte pages, and the character properties it gives, emitted where they change.
//   page offset size meaning
//   0           4    first position the page covers
//   4 + 6i      4    end position of entry i (the position after its last character)
//   8 + 6i      2    offset of its block from byte 4, 0xFFFF none
//   127         1    entries in the page (at most 20 are read)
//   block: a count byte, then the bytes, read only inside the page
//   character block: 0 bits (WKC_), 1 font id, 2 height in half points (0 keeps 24)
//   paragraph block: 0 flags (WKP_)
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

// The block of entry i of the page in the state: up to 3 bytes copied into out, the rest 0.
void wk_block(const WKSTATE* st, BYTE i, BYTE out[3]) {
    memset(out, 0, 3);
    WORD prop = kv_get16(st->page + 8 + 6 * i);
    if (prop == 0xFFFF || prop > WK_PAGE - 6) return;
    WORD at = (WORD)(4 + prop);
    WORD cch = st->page[at];
    WORD room = (WORD)(WK_PAGE - 1 - (at + 1));
    if (cch > room) cch = room;
    for (WORD k = 0; k < cch && k < 3; ++k) out[k] = st->page[at + 1 + k];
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
    BYTE b[3] = {0, 0, 0};
    for (WORD steps = 0; !found && steps < WK_PAGEMAX && wk_page(st, first, pages, page);
         ++steps) {
        BYTE count = st->page[127] > WK_RUNMAX ? WK_RUNMAX : st->page[127];
        for (BYTE i = index; i < count; ++i) {
            DWORD lim = kv_get32(st->page + 4 + 6 * i);
            if (lim <= pos) continue;
            wk_block(st, i, b);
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
        s->para = b[0];
    } else {
        s->chp_page = page;
        s->chp_index = index;
        s->chp_end = end;
        s->attrs = b[0];
        s->font = b[1];
        s->height = b[2] ? b[2] : 24;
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
