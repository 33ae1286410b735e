// The NE tables: the segment table a row a segment with its type, place, sizes and flag texts;
// the resident and nonresident name tables a row a name; and the modules the program imports
// from. A table ends at its count, its end mark, or where the file ends.
#include "exe_private.h"

namespace {

// The segment table's column headings.
const WORD k_segment_heads[] = {13135, 13136, 13137, 13138, 13139, 13140};

// A size of up to 65536 bytes: the high word with as few digits as it needs, then the low word
// with four.
void exe_size(EXECTX* c, DWORD size) {
    exe_fmtnum(c, HIWORD(size), 16, 1);
    exe_hex4(c, LOWORD(size));
}

// The flag texts of a segment, in their order.
void exe_segment_flags(EXECTX* c, WORD flags, BOOL data) {
    BOOL one = (flags & 0x87) == 1;
    if (flags & 0x80)
        exe_text(c, data ? 13144 : 13145);
    else
        exe_text(c, data ? 13146 : 13147);
    if (one) exe_text(c, (flags & 0x20) ? 13148 : 13149);
    exe_text(c, (flags & 0x40) ? 13150 : 13151);
    if (data)
        exe_text(c, (flags & 0x200) ? 13152 : 13153);
    else
        exe_text(c, (flags & 0x200) ? 13154 : 13155);
    if (c->st->ne.ver >= 5) {
        WORD iopl = flags & 0xC00;
        exe_text(c, iopl == 0xC00 ? 13156 : iopl == 0x800 ? 13157 : 13158);
        if (flags & 0x2000) exe_text(c, 13159);
        if (flags & 0x4000) exe_text(c, 13160);
    }
    if (flags & 0x100) exe_text(c, 13161);
    if (flags & 8) exe_text(c, 13162);
    exe_text(c, (flags & 0x10) ? 13163 : 13164);
    exe_text(c, (flags & 0x1000) ? 13165 : 13166);
    if (!one) exe_text(c, (flags & 0x20) ? 13167 : 13168);
}

// One row of the segment table from its entry: sector offset, length, flags, minimum
// allocation.
void exe_segment_row(EXECTX* c, WORD number, const WORD* seg) {
    WORD shift = c->st->ne.align;
    DWORD offset = shift < 32 ? (DWORD)seg[0] << shift : 0;
    WORD type = seg[2] & 7;
    exe_tab(c);
    exe_fmtnum(c, number, 16, 1);
    exe_tab(c);
    if (type == 0) {
        exe_text(c, 13143);
    } else if (type == 1) {
        exe_text(c, 13142);
    } else {
        exe_text(c, 13141);
        exe_dec(c, type);
    }
    exe_tab(c);
    exe_hex8(c, offset);
    exe_tab(c);
    exe_size(c, seg[1] == 0 && offset != 0 ? 0x10000 : seg[1]);
    exe_tab(c);
    exe_size(c, seg[3] == 0 ? 0x10000 : seg[3]);
    exe_tab(c);
    exe_segment_flags(c, seg[2], type != 0);
}

// Reads the next entry of a name table: its name and ordinal. 0 at the table's end mark or where
// the file ends inside the entry; else the name's length.
WORD exe_name_entry(VWBUFREADER* r, char* name, WORD* ordinal) {
    int n = VWIOGETC(r);
    if (n <= 0) return 0;
    for (int i = 0; i < n; ++i) {
        int ch = VWIOGETC(r);
        if (ch < 0) return 0;
        name[i] = (char)ch;
    }
    name[n] = 0;
    int lo = VWIOGETC(r);
    int hi = VWIOGETC(r);
    if (lo < 0 || hi < 0) return 0;
    *ordinal = (WORD)(lo | hi << 8);
    return (WORD)n;
}

// A row of column headings in double underline, each after a tab.
void exe_column_heads(EXECTX* c, const WORD* texts, WORD count) {
    for (WORD i = 0; i < count; ++i) {
        exe_tab(c);
        exe_attr(c, SOATTR_DUNDERLINE, SOATTR_ON);
        exe_text(c, texts[i]);
        exe_attr(c, SOATTR_DUNDERLINE, SOATTR_OFF);
    }
}

} // namespace

// One line of the segment section: the heading, the column headings, then a row a segment.
BOOL exe_neseg_line(EXECTX* c) {
    EXEFILTERSTATE* st = c->st;
    EXESAVE* s = &st->save;
    switch (s->line) {
    case 0:
        exe_heading(c, 13134);
        s->line = 1;
        return FALSE;
    case 1:
        exe_column_heads(c, k_segment_heads, 6);
        s->line = 2;
        return FALSE;
    case 2: break;
    default: s->line = -1; return FALSE;
    }
    if (s->repeat >= st->ne.cseg) {
        s->line = -1;
        return FALSE;
    }
    BYTE b[8];
    DWORD at = st->mz.lfanew + st->ne.segtab + 8u * s->repeat;
    if (exe_build.ReadRecord(c->r, at, b, 8) != 8) {
        if (exe_build.wFlags & EXEB_SEGMENTBAIL) so_call<SO_BAILOUT>(c->so, 2);
        s->line = -1;
        return FALSE;
    }
    for (int i = 0; i < 4; ++i) st->segEntry[i] = kv_get16(b + 2 * i);
    ++s->repeat;
    exe_segment_row(c, s->repeat, st->segEntry);
    return FALSE;
}

// One line of a name section: its heading, the column headings, then a row a name.
BOOL exe_nenames_line(EXECTX* c) {
    EXESAVE* s = &c->st->save;
    switch (s->line) {
    case 0:
    case 3:
        exe_heading(c, s->state == EXESTATE_NERESNAMES ? 13169 : 13170);
        s->line = 1;
        return FALSE;
    case 1: {
        static const WORD heads[] = {13171, 13172};
        exe_column_heads(c, heads, 2);
        s->line = 2;
        return FALSE;
    }
    case 2: break;
    default: s->line = -1; return FALSE;
    }
    char name[256];
    WORD ordinal = 0;
    if (!exe_name_entry(c->r, name, &ordinal)) {
        s->line = -1;
        return FALSE;
    }
    ++s->repeat;
    exe_tab(c);
    exe_dec(c, ordinal);
    exe_tab(c);
    exe_string(c, name);
    return FALSE;
}

// One line of the module-reference section: its heading, then a row a module the program
// imports from.
BOOL exe_nemodref_line(EXECTX* c) {
    EXEFILTERSTATE* st = c->st;
    EXESAVE* s = &st->save;
    if (s->line == 0) {
        exe_heading(c, 13173);
        s->line = 1;
        return FALSE;
    }
    if (s->line != 1 || s->repeat >= st->ne.cmod) {
        s->line = -1;
        return FALSE;
    }
    DWORD base = st->mz.lfanew;
    BOOL inside = exe_seek(c->r, base + st->ne.modtab + 2u * s->repeat);
    WORD w = vw_get16(c->r);
    if (!inside || vw_ended(c->r)) {
        s->line = -1;
        return FALSE;
    }
    exe_tab(c);
    exe_counted_string(c, base + st->ne.imptab + w);
    ++s->repeat;
    return FALSE;
}
