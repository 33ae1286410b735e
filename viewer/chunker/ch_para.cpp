// Paragraph properties of text chunks: the inserting routines that place a property token at the
// end of the paragraph's prologue, before its first character, whatever the order the filter sends
// them in, and that hand a property the paragraph already has a token of to its updating form, so
// that the routines stay installed from one paragraph to the next; and the paragraph's tab stops.
#include <initializer_list>
#include "ch_private.h"

namespace {

// Moves the offsets remembered behind an insertion point by the inserted size.
void ch_shift_offsets(CHSTATE* st, WORD at, WORD n) {
    SHORT* offs[] = {&st->offMargins, &st->offIndents, &st->offAlign, &st->offSpacing,
                     &st->offTabs};
    for (SHORT* o : offs)
        if (*o >= 0 && (WORD)*o >= at) *o = (SHORT)(*o + n);
    if (st->wLastCounted > at) st->wLastCounted = (WORD)(st->wLastCounted + n);
}

// Inserts bytes at an offset of the chunk, moving what follows forward.
void ch_insert_at(CHSTATE* st, WORD at, const BYTE* b, WORD n) {
    memmove(st->chunk + at + n, st->chunk + at, st->wUsed - at);
    memcpy(st->chunk + at, b, n);
    st->wUsed = (WORD)(st->wUsed + n);
}

// Makes room for a prologue token of n bytes. A full chunk is cut or continued first; a paragraph
// that goes on in the next chunk with its properties takes the token there, as its rebuild does.
bool ch_prologue_room(CHSTATE* st, WORD n) {
    if (st->bClosed) return false;
    if (st->wUsed + n <= CH_CONTENTMAX) return true;
    if (!ch_room(st, n) || st->bParaNoProps) return false;
    return st->wUsed + n <= CH_CONTENTMAX;
}

// Inserts a property token at the end of the prologue; a token that does not fit is dropped.
// Answers true when it was written.
bool ch_insert_token(CHSTATE* st, SHORT* off, BYTE code, const BYTE* data, WORD n) {
    WORD total = (WORD)(n + CHTOK_DATA);
    if (!ch_prologue_room(st, total)) return false;
    BYTE t[2 + CHSPACE_SIZE] = {0xFF, code};
    memcpy(t + CHTOK_DATA, data, n);
    WORD at = (WORD)(st->wParaStart + st->wPrologue);
    ch_shift_offsets(st, at, total);
    ch_insert_at(st, at, t, total);
    *off = (SHORT)at;
    st->wPrologue = (WORD)(st->wPrologue + total);
    return true;
}

// Writes new values over a token's data.
void ch_update_token(CHSTATE* st, SHORT off, const BYTE* data, WORD n) {
    if (st->bClosed || off < 0) return;
    memcpy(st->chunk + off + CHTOK_DATA, data, n);
}

// The data of a spacing token: rule, then the three distances.
void ch_pack_spacing(BYTE* d, WORD m, LONG a, LONG b, LONG c) {
    kv_put16(d + CHSPACE_RULE, m);
    kv_put32(d + CHSPACE_VALUE, (DWORD)a);
    kv_put32(d + CHSPACE_BEFORE, (DWORD)b);
    kv_put32(d + CHSPACE_AFTER, (DWORD)c);
}

// The data of a token of dwords (indents, margins), in the order given.
void ch_pack_dwords(BYTE* d, std::initializer_list<LONG> values) {
    for (LONG v : values) {
        kv_put32(d, (DWORD)v);
        d += 4;
    }
}

} // namespace

// Paragraph alignment: a token inserted, or the paragraph's token updated.
W16EXPORT WORD _SOPUTPARAALIGN(WORD a, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    if (st->offAlign >= 0) return _SOUPDATEPARAALIGN(a, u1, 0);
    BYTE d[2];
    kv_put16(d, a);
    ch_insert_token(st, &st->offAlign, SOTOK_PARAALIGN, d, 2);
    return 0;
}

W16EXPORT WORD _SOUPDATEPARAALIGN(WORD a, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    BYTE d[2];
    kv_put16(d, a);
    ch_update_token(st, st->offAlign, d, 2);
    return 0;
}

// Paragraph indents (left, right, first line): a token inserted, or the paragraph's updated.
W16EXPORT WORD _SOPUTPARAINDENTS(LONG l, LONG r, LONG f, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    if (st->offIndents >= 0) return _SOUPDATEPARAINDENTS(l, r, f, u1, 0);
    BYTE d[12];
    ch_pack_dwords(d, {l, r, f});
    ch_insert_token(st, &st->offIndents, SOTOK_PARAINDENTS, d, 12);
    return 0;
}

W16EXPORT WORD _SOUPDATEPARAINDENTS(LONG l, LONG r, LONG f, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    BYTE d[12];
    ch_pack_dwords(d, {l, r, f});
    ch_update_token(st, st->offIndents, d, 12);
    return 0;
}

// Page margins: a token inserted, or the paragraph's token updated.
W16EXPORT WORD _SOPUTMARGINS(LONG l, LONG r, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    if (st->offMargins >= 0) return _SOUPDATEPAGEMARGINS(l, r, u1, 0);
    BYTE d[8];
    ch_pack_dwords(d, {l, r});
    ch_insert_token(st, &st->offMargins, SOTOK_MARGINS, d, 8);
    return 0;
}

W16EXPORT WORD _SOUPDATEPAGEMARGINS(LONG l, LONG r, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    BYTE d[8];
    ch_pack_dwords(d, {l, r});
    ch_update_token(st, st->offMargins, d, 8);
    return 0;
}

// Line spacing and the space before and after: a token inserted, or the paragraph's updated.
W16EXPORT WORD _SOPUTPARASPACING(WORD m, LONG a, LONG b, LONG c, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    if (st->offSpacing >= 0) return _SOUPDATEPARASPACING(m, a, b, c, u1, 0);
    BYTE d[CHSPACE_SIZE];
    ch_pack_spacing(d, m, a, b, c);
    ch_insert_token(st, &st->offSpacing, SOTOK_PARASPACING, d, CHSPACE_SIZE);
    return 0;
}

W16EXPORT WORD _SOUPDATEPARASPACING(WORD m, LONG a, LONG b, LONG c, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    BYTE d[CHSPACE_SIZE];
    ch_pack_spacing(d, m, a, b, c);
    ch_update_token(st, st->offSpacing, d, CHSPACE_SIZE);
    return 0;
}

// Starts the paragraph's tab stops: a new empty block, or the block it has emptied.
W16EXPORT WORD _SOSTARTTABSTOPS(SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    st->wTabIndex = 0;
    if (st->offTabs < 0) {
        BYTE zero[2] = {0, 0};
        if (ch_insert_token(st, &st->offTabs, SOTOK_TABSTOPS, zero, 2)) st->wTabCount = 0;
        return 0;
    }
    if (st->bClosed) return 0;
    for (WORD i = 0; i < st->wTabCount; ++i) {
        kv_put16(st->chunk + st->offTabs + ch_tabs_token_size(i) + SOTABSTOP_KIND, SOTAB_EMPTY);
    }
    return 0;
}

// One tab stop: over the next record of the block, or appended to it.
W16EXPORT WORD _SOPUTTABSTOP(LPCVOID rec, SOUSER u1, SOUSER u2) {
    CHSTATE* st = ch_st(u1);
    if (!rec || st->bClosed) return 0;
    if (st->offTabs < 0) {
        _SOSTARTTABSTOPS(u1, u2);
        if (st->offTabs < 0) return 0;
    }
    if (st->wTabIndex < st->wTabCount) {
        memcpy(st->chunk + st->offTabs + ch_tabs_token_size(st->wTabIndex), rec, SOTABSTOP_SIZE);
    } else {
        if (st->bParaNoProps || !ch_prologue_room(st, SOTABSTOP_SIZE) || st->offTabs < 0) return 0;
        WORD at = (WORD)(st->offTabs + ch_tabs_token_size(st->wTabCount));
        SHORT tabs = st->offTabs;
        st->offTabs = -1;
        ch_shift_offsets(st, at, SOTABSTOP_SIZE);
        st->offTabs = tabs;
        ch_insert_at(st, at, (const BYTE*)rec, SOTABSTOP_SIZE);
        ++st->wTabCount;
        kv_put16(st->chunk + st->offTabs + CHTABS_COUNT, st->wTabCount);
        st->wPrologue = (WORD)(st->wPrologue + SOTABSTOP_SIZE);
    }
    ++st->wTabIndex;
    return 0;
}
