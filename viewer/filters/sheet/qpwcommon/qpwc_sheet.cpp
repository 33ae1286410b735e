// The sheet header both Quattro Pro builds share: the records from the sheet's 202 record up to
// its extent (name, default width, column widths, objects passed over), the search for its first
// cell record and its column information.
#include "qpwcommon.h"

namespace {

// Record 907: its body and as many further steps of 65,536 bytes as it takes to reach the 802
// record after it; a step that would leave the file ends the search.
BOOL qpw_pass_object(QPWCOMMON* q, WORD len) {
    if (!qpw_skip(q, len)) return FALSE;
    for (;;) {
        WORD next = qpw_word(q);
        if (vw_ended(q->r)) return FALSE;
        if (next == QPR_OBJECTEND) {
            qpw_seek(q, qpw_tell(q) - 2);
            return TRUE;
        }
        if (!qpw_skip(q, 65534)) return FALSE;
    }
}

} // namespace

SHORT qpw_sheet_header(QPWCOMMON* q, QPWSHEETHEAD* h) {
    memset(h, 0, sizeof *h);
    h->def_width = 9;
    for (;;) {
        WORD len = 0;
        DWORD at = qpw_tell(q);
        WORD type = qpw_header(q, &len);
        DWORD body = qpw_tell(q);
        switch (type) {
        case QPR_END: return -1;
        case QPR_DEFWIDTH: {
            LONG w = ((LONG)(SHORT)qpw_word(q) + 72) / 144;
            h->def_width = w < 0 ? 0 : w;
            break;
        }
        case QPR_SHEETNAME: {
            WORD n = 0;
            for (; n < QPW_SHEETNAME - 1 && n < len; ++n) {
                int c = VWIOGETC(q->r);
                if (c <= 0) break;
                h->name[n] = (char)c;
            }
            h->name[n] = 0;
            break;
        }
        case QPR_EXTENT: {
            DWORD rows = 0;
            for (WORD k = 0; k + 6 <= len; k = (WORD)(k + 6)) {
                WORD col = qpw_word(q);
                qpw_word(q);
                WORD row = qpw_word(q);
                if (vw_ended(q->r)) return -1;
                // Column bytes of cells reach 255 at the most; so do the columns of a sheet.
                if (col > QPW_COLUMNS - 1) col = QPW_COLUMNS - 1;
                if (col > h->last_col) h->last_col = col;
                if ((DWORD)row + 1 > rows) rows = (DWORD)row + 1;
                ++h->entries;
            }
            h->rows = (WORD)(rows > 0xFFFF ? 0xFFFF : rows);
            qpw_seek(q, body + len);
            return 0;
        }
        case QPR_SHEET:
            h->sheet = qpw_byte(q);
            strcpy(h->name, "Sheet ");
            vw_column_letters(h->sheet, h->name + 6);
            break;
        case QPR_COLWIDTH:
            if (!h->width_pos) h->width_pos = at;
            break;
        case QPR_OBJECT:
            if (!qpw_pass_object(q, len)) return -1;
            continue;
        default: break;
        }
        qpw_seek(q, body + len);
    }
}

// The sheet's end and the next sheet end the search, so an empty sheet takes no cells of another.
DWORD qpw_first_cell(QPWCOMMON* q) {
    DWORD first = qpw_tell(q);
    for (;;) {
        DWORD at = qpw_tell(q);
        WORD len = 0;
        WORD type = qpw_header(q, &len);
        if (qpw_is_cell(type)) return at;
        if (type == QPR_NOCELLS || type == QPR_ENDSHEET || type == QPR_SHEET || type == QPR_END)
            return first;
        qpw_seek(q, at + 4 + len);
    }
}

// The 216 records follow each other in column order from the first.
void qpw_columns(QPWCOMMON* q, VWSOBLOCK* so, const QPWSHEETHEAD* h, WORD count) {
    DWORD next_pos = h->width_pos;
    LONG next_col = -1;
    WORD next_len = 0;
    if (next_pos) {
        qpw_seek(q, next_pos);
        qpw_header(q, &next_len);
        next_col = qpw_word(q);
    }
    for (WORD c = 0; c < count; ++c) {
        SOCOLUMNREC col = {};
        col.wSize = SOCOLUMN_SIZE;
        col.dwWidth = (DWORD)h->def_width;
        if (next_col == c) {
            qpw_seek(q, next_pos + 6);
            col.dwWidth = (DWORD)(((qpw_word(q) & 0x3FFF) + 72) / 144);
            next_pos += 4 + (DWORD)next_len;
            qpw_seek(q, next_pos);
            WORD type = qpw_header(q, &next_len);
            next_col = type == QPR_COLWIDTH ? (LONG)qpw_word(q) : -1;
        }
        vw_column_letters(c, col.szName);
        so_call<SO_PUTCOLUMNINFO>(so, &col);
    }
    so_call<SO_ENDCOLUMNINFO>(so);
}
