// The breaks of text sections: paragraph, section and file ends, table rows and cells,
// sub-documents; and the routines of a rebuilt continuation chunk that count what an earlier
// chunk already holds without writing it.
#include "ch_private.h"

namespace {

// The break answers stop: the filter returns from its read.
WORD ch_stop(CHSTATE* st) {
    st->bStopped = TRUE;
    return 1;
}

// Writes a break token.
void ch_put_break(CHSTATE* st, BYTE kind) {
    BYTE t[3] = {0xFF, SOTOK_BREAK, kind};
    ch_put_bytes(st, t, 3);
}

// Remembers the point just behind a break as where a full chunk is cut, with the filter's state.
void ch_mark_cut(CHSTATE* st) {
    su_capture(st);
    st->wLastParaEnd = st->wUsed;
    st->dwLastParaEndCount = st->dwCount;
    st->cut = ch_table_pos(st);
}

// Marks the building entry complete with its length and end count.
void ch_entry_done(CHSTATE* st) {
    if (!(st->wMode & CHM_BUILD)) return;
    CHCHUNKENTRY* e = ch_entry(st, st->wChunk);
    e->wLength = st->wUsed;
    e->dwEndCount = st->dwCount;
    if (!(e->bFlags & CHCE_COMPLETE)) {
        e->bFlags |= CHCE_COMPLETE;
        ++st->cur->wComplete;
    }
}

// True when a rebuilt chunk has reached the break its build ended at. A row end adds nothing to
// the count, so the paragraph end before it has the same count: the chunk's length tells them
// apart.
bool ch_rebuilt_end(const CHSTATE* st) {
    return !(st->wMode & CHM_BUILD) && !st->bContEnd && st->dwCount == st->dwEndCount &&
           st->wUsed >= st->wEndLength;
}

WORD ch_break_para(CHSTATE* st) {
    if (!ch_room(st, 3)) return ch_stop(st);
    ch_put_break(st, SOBRK_PARA);
    ch_counted(st);
    if (st->bClosed) return ch_stop(st);
    if (ch_rebuilt_end(st)) {
        ch_end_here(st, st->wUsed);
        return ch_stop(st);
    }
    if ((st->wMode & CHM_BUILD) && !(st->wMode & CHM_TABLE)) ch_mark_cut(st);
    ch_para_start(st);
    return 0;
}

WORD ch_break_eof(CHSTATE* st) {
    if (st->dwCount || st->wUsed > st->wPrologue) st->cur->wFlags &= (WORD)~CHSF_EMPTY;
    if (!ch_room(st, 3)) return ch_stop(st);
    ch_put_break(st, SOBRK_EOF);
    ch_end_here(st, st->wUsed);
    ++st->dwCount;
    ch_entry_done(st);
    if (st->wMode & CHM_BUILD) {
        st->cur->wFlags |= CHSF_COMPLETE;
        st->sFileComplete = -1;
    }
    st->bSectionEnded = TRUE;
    return ch_stop(st);
}

WORD ch_break_section(CHSTATE* st) {
    if (st->bClosed) return ch_stop(st);
    if (st->dwCount || st->wUsed > st->wPrologue) st->cur->wFlags &= (WORD)~CHSF_EMPTY;
    if ((st->wMode & CHM_BUILD) && !(st->cur->wFlags & CHSF_COMPLETE)) {
        ch_add_section(st);
        st->cur->wFlags |= CHSF_COMPLETE;
    }
    ++st->dwCount;
    ch_end_here(st, st->wUsed);
    ch_entry_done(st);
    st->bSectionEnded = TRUE;
    return ch_stop(st);
}

WORD ch_break_row(CHSTATE* st) {
    if (!ch_room(st, 3)) return ch_stop(st);
    ch_table_snap(st);
    ch_put_break(st, SOBRK_TABLEROW);
    ++st->wRow;
    st->wCell = 0;
    st->bRowStored = FALSE;
    ch_para_start(st);
    if (st->wMode & CHM_BUILD) {
        if (st->bTableNew && st->dwRowsStored < st->wRow) {
            st->dwRowsStored = st->wRow;
            ch_table_count_row(st);
        }
        ch_mark_cut(st);
        return 0;
    }
    if (ch_rebuilt_end(st)) {
        ch_end_here(st, st->wUsed);
        return ch_stop(st);
    }
    return 0;
}

WORD ch_break_cell(CHSTATE* st) {
    if (!ch_room(st, 3)) return 0;
    ch_put_break(st, SOBRK_TABLECELL);
    ch_counted(st);
    ch_para_start(st);
    ++st->wCell;
    return 0;
}

} // namespace

// A break in a text section.
WORD ch_text_break(CHSTATE* st, WORD kind) {
    switch (kind) {
    case SOBRK_PARA: return ch_break_para(st);
    case SOBRK_EOF: return ch_break_eof(st);
    case SOBRK_SECTION: return ch_break_section(st);
    case SOBRK_SUBDOCBEGIN:
        ch_text_set_off(st);
        ch_so<SO_PUTBREAK>(st, &_SOSUBDOCPUTBREAK);
        ++st->wSubdocDepth;
        return 0;
    case SOBRK_TABLEROW: return ch_break_row(st);
    case SOBRK_TABLECELL: return ch_break_cell(st);
    default: return 0;
    }
}

// The break routine inside a sub-document: counts the nesting and drops everything; when the
// depth returns to 0 the routines of the surrounding text come back. A file or section end inside
// a sub-document leaves it first, so that an unbalanced sub-document cannot keep the section from
// ending.
W16EXPORT WORD _SOSUBDOCPUTBREAK(WORD kind, DWORD, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    if (kind == SOBRK_SUBDOCBEGIN) {
        ++st->wSubdocDepth;
        return 0;
    }
    if (kind != SOBRK_SUBDOCEND && kind != SOBRK_EOF && kind != SOBRK_SECTION) return 0;
    st->wSubdocDepth = kind == SOBRK_SUBDOCEND && st->wSubdocDepth ? st->wSubdocDepth - 1 : 0;
    if (st->wSubdocDepth) return 0;
    if (st->wMode & CHM_SKIP)
        ch_skip_set(st);
    else
        ch_text_set_on(st);
    if (kind == SOBRK_SUBDOCEND) return 0;
    return (st->wMode & CHM_SKIP) ? _SOPUTDELETEDBREAK(kind, 0, u1, 0) : ch_text_break(st, kind);
}

// A break while skipping: paragraph and cell ends are counted, a sub-document is entered, every
// kind answers 0. A section or file end ends the skip and is handled as text.
W16EXPORT WORD _SOPUTDELETEDBREAK(WORD kind, DWORD, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    switch (kind) {
    case SOBRK_SUBDOCBEGIN:
        ch_text_set_off(st);
        ++st->wSubdocDepth;
        ch_so<SO_PUTBREAK>(st, &_SOSUBDOCPUTBREAK);
        return 0;
    case SOBRK_PARA:
    case SOBRK_TABLECELL:
        ++st->dwCount;
        if (kind == SOBRK_PARA) st->wMode |= CHM_SKIPPARA;
        ch_skip_check(st);
        // The skip ends on this break: the paragraph it starts begins the chunk, as it did when
        // the chunk was built, and takes its properties.
        if (!(st->wMode & CHM_SKIP)) ch_para_start(st);
        return 0;
    case SOBRK_EOF:
    case SOBRK_SECTION:
        st->wMode &= (WORD) ~(CHM_SKIP | CHM_SKIPPARA);
        ch_text_set_on(st);
        return ch_text_break(st, kind);
    default: return 0;
    }
}

// A character an earlier chunk holds: counted, not written.
W16EXPORT WORD _SOPUTDELETEDCHAR(WORD, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    if (st->bClosed) return 0;
    ++st->dwCount;
    ch_skip_check(st);
    return 0;
}

// A flagged or special character an earlier chunk holds: counted when flags bit 0 is set.
W16EXPORT WORD _SOPUTDELETEDCHARX(WORD, WORD flags, SOUSER u1, SOUSER) {
    CHSTATE* st = ch_st(u1);
    if (st->bClosed || !(flags & SOCF_COUNT)) return 0;
    ++st->dwCount;
    ch_skip_check(st);
    return 0;
}

// A string an earlier chunk holds, counted as the string writer counts it; when the count
// reaches where the chunk's content starts, the rest of the string is written.
W16EXPORT WORD _SOPUTDELETEDSTRING(LPCSTR s, WORD n, SOUSER u1, SOUSER u2) {
    CHSTATE* st = ch_st(u1);
    if (!s || st->bClosed) return 0;
    for (WORD i = 0; i < n; ++i) {
        if (st->charmap[(BYTE)s[i]] < 2) continue;
        ++st->dwCount;
        ch_skip_check(st);
        if (!(st->wMode & CHM_SKIP)) {
            return i + 1 < n ? _SOPUTSTRING(s + i + 1, (WORD)(n - i - 1), u1, u2) : 0;
        }
    }
    return 0;
}
