// The stories that follow the main text in the character positions of a Word 6/7 document: the
// footnotes, the headers and footers, the macro text (never shown) and the annotations. At the
// end of the main text each footnote, header or footer and annotation goes out as one
// sub-document (break kinds 6 and 7) holding its text, in the stories' order; the entries of a
// story are bounded by its table of positions (n + 1 positions relative to the story's start),
// a story without a table being one entry.
//
// Story text carries no properties: its characters, tabs, line breaks and paragraph ends go out
// as they are, a field keeps its result and drops its instructions, other control characters
// give nothing. What is read is held to what the file can hold: positions past a story's end or
// going back are clipped, and all stories together never read more characters than the stream
// has bytes (a damaged piece table can map every position onto the same bytes).
#include "w6_private.h"

namespace {

// What one story's reading shares: the characters it may still read and its field state.
typedef struct tagW6NOTES {
    DWORD budget;     // characters all stories may still read
    BYTE field_depth; // fields open
    BYTE in_instr;    // inside a field's instructions
} W6NOTES;

// The file offset of a character position and how many characters follow it there; FALSE when
// no piece holds it.
BOOL w6_cp_fc(const W6STATE* st, DWORD cp, DWORD* fc, DWORD* left) {
    if (st->one_piece) {
        if (cp > 0xFFFFFFFFu - st->fcMin) return FALSE;
        *fc = st->fcMin + cp;
        *left = 0xFFFFFFFFu - *fc;
        return *left != 0;
    }
    // The last piece that starts at or before cp (positions never go back).
    WORD lo = 0, hi = st->piece_count;
    if (!hi || cp < st->pieces[0].cp) return FALSE;
    while (hi - lo > 1) {
        WORD mid = (WORD)(lo + (hi - lo) / 2);
        if (st->pieces[mid].cp <= cp)
            lo = mid;
        else
            hi = mid;
    }
    DWORD end = st->pieces[lo + 1].cp;
    if (cp >= end) return FALSE;
    DWORD off = cp - st->pieces[lo].cp;
    if (off > 0xFFFFFFFFu - st->pieces[lo].fc) return FALSE;
    *fc = st->pieces[lo].fc + off;
    *left = end - cp;
    return TRUE;
}

// One character of a story.
void w6_note_char(VWSOBLOCK* so, W6NOTES* n, int c) {
    switch (c) {
    case 19:
        if (n->field_depth < 255) ++n->field_depth;
        n->in_instr = 1;
        return;
    case 20: n->in_instr = 0; return;
    case 21:
        if (n->field_depth) --n->field_depth;
        n->in_instr = 0;
        return;
    default: break;
    }
    if (n->field_depth && n->in_instr) return;
    // Characters that go out as special characters.
    static const struct {
        BYTE c;
        WORD type;
    } k_specials[] = {{9, SOCHAR_TAB},
                      {11, SOCHAR_LINEBREAK},
                      {30, SOCHAR_HARDHYPHEN},
                      {31, SOCHAR_HYPHEN},
                      {160, SOCHAR_HARDSPACE}};
    for (const auto& sp : k_specials)
        if (c == sp.c) {
            so_call<SO_PUTSPECIALCHARX>(so, sp.type, (WORD)SOCF_COUNT);
            return;
        }
    if (c == 13)
        so_call<SO_PUTBREAK>(so, (WORD)SOBRK_PARA, (DWORD)0);
    else if (c >= 32)
        so_call<SO_PUTCHAR>(so, (WORD)c);
}

// The characters [from, to) of the text as one sub-document; FALSE when the text ended early.
BOOL w6_note(W6STATE* st, VWSOBLOCK* so, W6NOTES* n, DWORD from, DWORD to) {
    so_call<SO_PUTBREAK>(so, (WORD)SOBRK_SUBDOCBEGIN, (DWORD)0);
    n->field_depth = n->in_instr = 0;
    BOOL ok = TRUE;
    DWORD cp = from;
    while (cp < to && ok) {
        DWORD fc = 0, left = 0;
        if (!w6_cp_fc(st, cp, &fc, &left)) {
            ok = FALSE;
            break;
        }
        if (left > to - cp) left = to - cp;
        w6_seek(st, fc);
        for (DWORD i = 0; i < left; ++i) {
            int c = n->budget ? VWIOGETC(st->r) : -1;
            if (c < 0) {
                ok = FALSE;
                break;
            }
            --n->budget;
            w6_note_char(so, n, c);
        }
        cp += left;
    }
    so_call<SO_PUTBREAK>(so, (WORD)SOBRK_SUBDOCEND, (DWORD)0);
    return ok;
}

// A story of len characters from cp on, its entries bounded by its table of positions.
BOOL w6_story(W6STATE* st, VWSOBLOCK* so, W6NOTES* n, DWORD cp, DWORD len, const W6BIN* plc) {
    if (!len) return TRUE;
    if (!plc->count) return w6_note(st, so, n, cp, cp + len);
    // Entry i runs from position i to position i + 1, each held inside the story and after the
    // one before; the last position closes the last entry.
    DWORD prev = 0;
    w6_seek(st, plc->at);
    DWORD a = vw_get32(st->r);
    if (vw_ended(st->r)) return w6_note(st, so, n, cp, cp + len);
    if (a > len) a = len;
    for (DWORD i = 1; i < plc->count && a < len; ++i) {
        w6_seek(st, plc->at + 4 * i);
        DWORD b = vw_get32(st->r);
        if (vw_ended(st->r)) break;
        if (b > len) b = len;
        if (a < prev) a = prev;
        if (b > a) {
            if (!w6_note(st, so, n, cp + a, cp + b)) return FALSE;
            prev = b;
        }
        a = b;
    }
    return TRUE;
}

} // namespace

void w6_subdocs(W6STATE* st, VWSOBLOCK* so) {
    if (!st->r || !st->pieces) return;
    DWORD size = vw_file_size(st->r);
    W6NOTES n{};
    n.budget = size == VWREC_NONE ? 0 : size;
    // Where each story starts; a story that would start past the last position is not read.
    unsigned long long at = st->ccpText;
    struct {
        DWORD len;
        const W6BIN* plc;
    } stories[] = {{st->ccpFtn, &st->ftn_plc},
                   {st->ccpHdd, &st->hdd_plc},
                   {st->ccpMcr, nullptr},
                   {st->ccpAtn, &st->atn_plc}};
    for (const auto& s : stories) {
        if (at + s.len > 0xFFFFFFFFull) return;
        if (s.plc && !w6_story(st, so, &n, (DWORD)at, s.len, s.plc)) return;
        at += s.len;
    }
}
