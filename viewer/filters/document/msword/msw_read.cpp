// The Word for DOS and Write text reader: the summary of a Word document once, the state a read
// starts from (rebuilt from the restart data), the text loop over character and paragraph runs,
// the text bytes, and graphics imports named by hidden text.
#include <cstring>
#include "msw_private.h"

namespace {

// The summary page of a Word document: title, author, keywords and comments, each a string of
// the page that a word of it indexes; read only inside the page.
void msw_summary(MSWSTATE* st, VWSOBLOCK* so) {
    BYTE page[MSW_PAGE];
    VWIOBUFSEEK(st->reader, (LONG)st->pn_summary * MSW_PAGE, IOSEEK_SET);
    DWORD got = vw_read_block(st->reader, page, MSW_PAGE);
    if (got < 10) return;
    memset(page + got, 0, MSW_PAGE - got);
    static const struct {
        BYTE at, entry;
    } k_fields[] = {{2, SOHDR_AUTHOR}, {0, SOHDR_TITLE}, {6, SOHDR_KEYWORDS}, {8, SOHDR_COMMENTS}};
    for (const auto& f : k_fields) {
        BYTE index = page[f.at];
        if (!index) continue;
        BYTE rec[4] = {f.entry, 0, 0, 0};
        so_call<SO_BEGINTAG>(so, (DWORD)SOTAG_HEADER, (DWORD)0xFFFFFFFF, (LPCVOID)rec);
        for (WORD i = index; i < MSW_PAGE && page[i]; ++i) so_call<SO_PUTCHAR>(so, (WORD)page[i]);
        so_call<SO_ENDTAG>(so, (DWORD)SOTAG_HEADER, (DWORD)0xFFFFFFFF);
    }
}

// A decimal number of the import: digits with at most three decimals after a full stop, other
// characters ignored, in inches, as twips.
LONG msw_inches(const char* s, const char* end) {
    LONG v = 0;
    int decimals = -1;
    BOOL digit = FALSE;
    for (; s < end; ++s) {
        if (*s == '.' && decimals < 0) {
            decimals = 0;
        } else if (*s >= '0' && *s <= '9' && decimals < 3) {
            v = v * 10 + (*s - '0');
            digit = TRUE;
            if (decimals >= 0) ++decimals;
        }
    }
    if (!digit) return 0;
    v *= 1440;
    for (int i = 0; i < decimals; ++i) v /= 10;
    return v;
}

// A text byte. 0 when a break asked the read to stop.
int msw_byte(MSWSTATE* st, VWSOBLOCK* so, int c, DWORD pos) {
    BOOL special = (st->attrs & MSWC_SPECIAL) != 0;
    BOOL hidden = (st->attrs & MSWC_HIDDEN) != 0;
    WORD v = st->variant;
    switch (c) {
    case 1:
    case 2:
    case 3:
        if (special)
            so_call<SO_PUTSPECIALCHARX>(so, (WORD)(SOCHAR_PAGENUMBER + c - 1), (WORD)SOCF_COUNT);
        else
            so_call<SO_PUTCHARX>(so, (WORD)c, (WORD)SOCF_COUNT);
        return MSW_GOON;
    case 4:
    case 5:
    case 7:
    case 8: so_call<SO_PUTCHARX>(so, (WORD)(special ? 32 : c), (WORD)SOCF_COUNT); return MSW_GOON;
    case 9:
        if (special)
            so_call<SO_PUTCHAR>(so, (WORD)' ');
        else
            so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_TAB, (WORD)SOCF_COUNT);
        return MSW_GOON;
    case 10:
        msw_graphics_import(st, so);
        st->save.block = pos + 1;
        st->save.offset = 0;
        if (st->in_table && st->ends_cell) {
            ++st->row_breaks;
            return so_call<SO_PUTBREAK>(so, (WORD)SOBRK_TABLECELL, (DWORD)0) ? 0 : MSW_GOON;
        }
        return so_call<SO_PUTBREAK>(so, (WORD)SOBRK_PARA, (DWORD)0) ? 0 : MSW_GOON;
    case 11:
        msw_graphics_import(st, so);
        so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_LINEBREAK, (WORD)SOCF_COUNT);
        return MSW_GOON;
    case 12:
        so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_PAGEBREAK, (WORD)SOCF_COUNT);
        return MSW_GOON;
    case 14:
        if (v == MSW_WORD4 || v == MSW_WRITE)
            so_call<SO_PUTCHAR>(so, (WORD)14);
        else
            so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_PAGEBREAK, (WORD)SOCF_COUNT);
        return MSW_GOON;
    case 15: so_call<SO_PUTCHAR>(so, (WORD)(special ? 45 : 32)); return MSW_GOON;
    case 31:
        so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_HYPHEN, (WORD)SOCF_COUNT);
        return MSW_GOON;
    case 196:
        if (special || v == MSW_WRITE)
            so_call<SO_PUTCHAR>(so, (WORD)196);
        else
            so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_HARDHYPHEN, (WORD)SOCF_COUNT);
        return MSW_GOON;
    case 255:
        if (v == MSW_WRITE)
            so_call<SO_PUTCHAR>(so, (WORD)255);
        else
            so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_HARDSPACE, (WORD)SOCF_COUNT);
        return MSW_GOON;
    default: break;
    }
    if (c < 32) return MSW_GOON;
    if (hidden && c <= 195 && v != MSW_WRITE) {
        if (c == '.' && st->hidden_len == 0)
            st->hidden[st->hidden_len++] = '.';
        else if (st->hidden_len > 0 && st->hidden_len < MSW_HIDDEN)
            st->hidden[st->hidden_len++] = (char)(c >= 'A' && c <= 'Z' ? c + 32 : c);
        st->hidden[st->hidden_len] = 0;
        if (st->suppress) return MSW_GOON;
    }
    so_call<SO_PUTCHAR>(so, (WORD)c);
    return MSW_GOON;
}

// The margins every section has: the section's own properties give none.
void msw_margins(VWSOBLOCK* so) {
    so_call<SO_PUTMARGINS>(so, (LONG)1440, (LONG)(1440 + 8640));
}

// Reads until the chunk is full or the text ends.
SHORT msw_loop(MSWSTATE* st, VWSOBLOCK* so) {
    VWBUFREADER* r = st->reader;
    DWORD pos = st->save.block;
    VWIOBUFSEEK(r, (LONG)pos, IOSEEK_SET);
    for (;;) {
        if (pos >= st->eot_main) {
            if (pos >= st->eot) break;
            st->eot_main = st->eot;
        }
        // The next section: its entry, and the margins again.
        while (pos >= st->section_end && pos < st->eot && st->save.section_entry &&
               st->save.section_entry < st->section_last) {
            st->save.section_entry += 10;
            msw_load_section(st);
            msw_margins(so);
        }
        // A new paragraph run is taken only where a paragraph starts: a damaged run that ends
        // inside a paragraph leaves the paragraph its properties, so that no row ends (and no
        // chunk is cut) in the middle of one.
        if (pos >= st->pap.end && st->para_start) {
            BYTE style = st->style;
            msw_find_run(st, &st->pap, pos, st->pn_para, st->pn_para_end);
            st->save.pap_page = st->pap.page;
            st->save.block = pos;
            st->save.offset = 0;
            int props = msw_para_props(st, so);
            if (!props) return 1;
            if (props == MSW_SKIPPARA) {
                // A picture took the paragraph's place: on after its run.
                pos = st->save.block;
                st->para_start = TRUE;
                continue;
            }
            if (style != st->style) st->chp.end = pos;
        }
        if (pos >= st->chp.end) {
            msw_find_run(st, &st->chp, pos, (WORD)((st->eot + 127) / MSW_PAGE), st->pn_para);
            st->save.chp_page = st->chp.page;
            msw_char_props(st, so);
        }
        st->para_start = FALSE;
        DWORD limit = st->eot_main;
        if (st->pap.end > pos && st->pap.end < limit) limit = st->pap.end;
        if (st->chp.end < limit) limit = st->chp.end;
        if (st->section_end > pos && st->section_end < limit) limit = st->section_end;
        // Runs that do not move on are read byte by byte, so damaged runs cannot stall.
        if (limit <= pos) limit = pos + 1;
        VWIOBUFSEEK(r, (LONG)pos, IOSEEK_SET);
        while (pos < limit) {
            int c = VWIOGETC(r);
            if (c < 0) {
                pos = st->eot;
                break;
            }
            ++pos;
            if (c == 10) st->para_start = TRUE;
            int res = msw_byte(st, so, c, pos - 1);
            if (res == 0) return 0;
            if (c == 10 || pos >= st->chp.end || (pos >= st->pap.end && st->para_start) ||
                pos >= st->section_end)
                break;
        }
    }
    if (st->in_table) {
        if (st->ends_cell && st->cells < 49) ++st->cells;
        st->save.block = st->eot;
        if (!msw_row_end(st, so, st->prev_height)) return 1;
        st->in_table = 0;
        so_call<SO_ENDTABLE>(so);
    }
    so_call<SO_PUTBREAK>(so, (WORD)SOBRK_EOF, (DWORD)0);
    return -1;
}

} // namespace

// The section-table entry the restart data names: {32-bit end as a text position (the file
// offset less 128), 16-bit not used, 32-bit file offset of the section's properties, -1 none}.
// An end of 0 or of -128 to -1 stands for the end of the text, and so does an entry that the
// table's page or the file cannot hold. The properties give nothing: every section has the same
// margins.
void msw_load_section(MSWSTATE* st) {
    VWBUFREADER* r = st->reader;
    DWORD at = st->save.section_entry;
    st->section_loaded = at;
    st->section_end = st->eot;
    if (!at || at > st->section_last) return;
    VWIOBUFSEEK(r, (LONG)at, IOSEEK_SET);
    DWORD end = vw_get32(r);
    vw_get16(r);
    vw_get32(r); // the properties
    if (vw_ended(r)) {
        // Nothing past it either: this section runs to the end of the text.
        st->section_last = at;
        return;
    }
    LONG signed_end = (LONG)end;
    if (end != 0 && !(signed_end >= -128 && signed_end < 0)) {
        unsigned long long file_end = (unsigned long long)end + MSW_PAGE;
        st->section_end = file_end < st->eot ? (DWORD)file_end : st->eot;
    }
}

// A pending graphics import: the hidden text ".g." with a file name and, after semicolons, the
// height and the width in inches, as a graphic object by file name.
void msw_graphics_import(MSWSTATE* st, VWSOBLOCK* so) {
    if (st->hidden_len > 3 && strncmp(st->hidden, ".g.", 3) == 0) {
        const char* name = st->hidden + 3;
        const char* end = st->hidden + st->hidden_len;
        const char* semi = (const char*)memchr(name, ';', (size_t)(end - name));
        const char* name_end = semi ? semi : end;
        LONG h = 0, w = 0;
        if (semi) {
            const char* second = (const char*)memchr(semi + 1, ';', (size_t)(end - semi - 1));
            h = msw_inches(semi + 1, second ? second : end);
            if (second) {
                const char* third =
                    (const char*)memchr(second + 1, ';', (size_t)(end - second - 1));
                w = msw_inches(second + 1, third ? third : end);
            }
        }
        static BYTE rec[SOOBJ_SIZE];
        SOGRAPHICOBJ o{};
        o.kind = SOOBJK_PICTURE;
        o.own_height = o.height = (DWORD)h;
        o.own_width = o.width = (DWORD)w;
        for (auto& b : o.borders) b = {0, 0, SOBORDER_NONE};
        so_put_object(rec, o);
        kv_put32(rec + SOOBJ_DATAKIND, SOOBJD_FILENAME);
        size_t n = (size_t)(name_end - name);
        if (n >= SOOBJ_NAMESIZE) n = SOOBJ_NAMESIZE - 1;
        memcpy(rec + SOOBJ_LINKNAME, name, n);
        so_call<SO_PUTGRAPHICOBJECT>(so, (LPCVOID)rec);
    }
    st->hidden_len = 0;
    st->hidden[0] = 0;
    st->suppress = FALSE;
}

// The read: the summary once, a pending row end, the margins, then the text from the restart
// data's position.
SHORT msw_read(VWHFILE hFile, void* state) {
    MSWSTATE* st = (MSWSTATE*)state;
    st->reader = (VWBUFREADER*)hFile;
    if (!st->reader) return -1;
    VWSOBLOCK* so = vw_so(st);
    if (!st->save.summary_done) {
        st->save.summary_done = 1;
        if (st->pn_summary) msw_summary(st, so);
    }
    if (st->save.row_pending) {
        so_call<SO_ENDTABLE>(so);
        st->save.row_pending = 0;
    }
    st->save.block += st->save.offset;
    st->save.offset = 0;
    msw_margins(so);
    if (st->save.section_entry != st->section_loaded || !st->section_end) msw_load_section(st);
    // The working state is rebuilt: runs looked up again, everything sent again.
    st->chp.page = st->save.chp_page;
    st->pap.page = st->save.pap_page;
    st->chp.count = st->pap.count = 0xFF;
    st->chp.end = st->pap.end = 0;
    st->chp_known = st->para_known = FALSE;
    st->prev_in_table = st->prev_ends_cell = 0;
    st->prev_cellpos = 0;
    st->in_table = st->ends_cell = 0;
    st->had_tabs = FALSE;
    st->cells = 0;
    st->row_breaks = 0;
    st->hidden_len = 0;
    st->suppress = FALSE;
    st->style = 30;
    st->para_start = TRUE;
    return msw_loop(st, so);
}
