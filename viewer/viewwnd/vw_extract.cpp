// Text extraction: the plain text of one chunk with the chunk offset of each character, for each
// kind of section that has text: document tokens, the text cells of a sheet, the text fields of a
// database's records and the text items of a drawing. Tag marks in document text go to the
// caller, which makes annotations of them.
#include <kvchcell.h>
#include <kvchvector.h>
#include "vw_private.h"

namespace {

#define VW_CR 13

// Appends a character with its offset while room is left.
void vw_put(VWEXTRACT* x, BYTE ch, DWORD offset) {
    if (x->count >= x->room) return;
    x->text[x->count] = ch;
    x->offsets[x->count++] = (WORD)(offset > 0xFFFF ? 0xFFFF : offset);
}

// Appends a run of bytes as characters with their offsets, stopping at a zero byte when asked.
void vw_put_run(VWEXTRACT* x, LPCBYTE chunk, DWORD at, DWORD n, BOOL stop_at_zero) {
    for (DWORD i = 0; i < n; ++i) {
        if (stop_at_zero && chunk[at + i] == 0) return;
        vw_put(x, chunk[at + i], at + i);
    }
}


// The text carried by a vector item: where its character count and characters lie in its data
// (so_vector.h's forms) and whether a carriage return follows; FALSE for an item without text.
BOOL vw_item_text(WORD id, DWORD* count_at, DWORD* text_at, BOOL* cr) {
    SOVITEMFORM f = sov_form(id);
    if (f.kind != SOVLEN_TEXT) return FALSE;
    *count_at = f.count, *text_at = f.fixed, *cr = id != SOVO_FRAMETEXT;
    return TRUE;
}

} // namespace

// A document chunk (up to its end token or its 4,096 bytes): every byte but 0 and 0xFF is a
// character; special and flagged characters not marked hidden give theirs, every break a
// carriage return; typed tag marks go to the caller.
void vw_extract_document(LPCBYTE chunk, DWORD size, VWEXTRACT* x) {
    DWORD len = size < CH_CHUNKSIZE ? size : CH_CHUNKSIZE;
    for (DWORD at = 0; at < len;) {
        BYTE ch = chunk[at];
        if (ch != 0xFF) {
            if (ch) vw_put(x, ch, at);
            ++at;
            continue;
        }
        DWORD n = ch_token_size(chunk, len, at);
        if (!n) return;
        LPCBYTE t = chunk + at + CHTOK_DATA;
        switch (chunk[at + 1]) {
        case SOTOK_SPECIALCHAR: {
            BYTE c = ch_special_text(t[CHCHAR_VALUE], VW_CR);
            if (!(t[CHCHAR_FLAGS] & SOCF_HIDDEN) && c) vw_put(x, c, at);
            break;
        }
        case SOTOK_CHARX:
            if (!(t[CHCHAR_FLAGS] & SOCF_HIDDEN)) vw_put(x, t[CHCHAR_VALUE], at);
            break;
        case SOTOK_BREAK: vw_put(x, VW_CR, at); break;
        case SOTOK_BEGINTAG:
        case SOTOK_ENDTAG:
            if (x->tag)
                x->tag(x->ctx, chunk[at + 1] == SOTOK_ENDTAG, kv_get32(t + CHTAG_TYPE),
                       kv_get32(t + CHTAG_ID), (WORD)at);
            break;
        default: break;
        }
        at += n;
    }
}

// A cell chunk: the cells its index words name, as many as its entry counts; each text cell's
// characters and a carriage return. Empty cells and cells of other kinds give nothing.
void vw_extract_cells(LPCBYTE chunk, DWORD size, DWORD cells, VWEXTRACT* x) {
    if (size < CHCELL_CHUNKSIZE) return;
    if (cells > CHCELL_MAXINDEX) cells = CHCELL_MAXINDEX;
    for (DWORD i = 0; i < cells; ++i) {
        WORD at = kv_get16(chunk + ch_index_at(i));
        if (at & CHCELL_EMPTY || (DWORD)at + CHTC_TEXT > CHCELL_INDEXTOP) continue;
        if (kv_get16(chunk + at) != CHCELL_TEXT) continue;
        DWORD n = kv_get16(chunk + at + CHTC_LENGTH), from = (DWORD)at + CHTC_TEXT;
        if (from + n > CHCELL_CHUNKSIZE) n = CHCELL_CHUNKSIZE - from;
        vw_put_run(x, chunk, from, n, FALSE);
        vw_put(x, VW_CR, from + n);
    }
}

// A field chunk of records with the section's field table: every text field of a record (fixed
// of storage 11, its length from the field, or variable of storage 12, its length before it)
// gives its characters up to a zero byte and a carriage return; each record ends with one more.
void vw_extract_fields(LPCBYTE chunk, DWORD size, DWORD records, LPCBYTE fields, WORD nfields,
                       VWEXTRACT* x) {
    if (size < CHCELL_CHUNKSIZE || !fields || !nfields) return;
    DWORD last = 0;
    for (DWORD r = 0; r < records; ++r) {
        for (WORD f = 0; f < nfields; ++f) {
            DWORD i = r * nfields + f;
            if (i >= CHCELL_MAXINDEX) return;
            WORD at = kv_get16(chunk + ch_index_at(i));
            LPCBYTE fd = fields + (DWORD)f * CHFLD_SIZE;
            WORD storage = kv_get16(fd + SOFLD_STORAGE);
            if ((at & CHCELL_EMPTY) || at >= CHCELL_INDEXTOP) continue;
            DWORD from = at, n;
            if (storage == SOSTORE_TEXT) {
                n = kv_get16(fd + SOFLD_PRECISION);
            } else if (storage == SOSTORE_VARTEXT && (DWORD)at + CHVF_TEXT <= CHCELL_INDEXTOP) {
                n = kv_get16(chunk + at + CHVF_LENGTH);
                from = (DWORD)at + CHVF_TEXT;
            } else {
                continue;
            }
            if (from + n > CHCELL_CHUNKSIZE) n = CHCELL_CHUNKSIZE - from;
            vw_put_run(x, chunk, from, n, TRUE);
            last = from + n;
            vw_put(x, VW_CR, last);
        }
        vw_put(x, VW_CR, last);
    }
}

// A vector chunk's items up to the end mark: the text items' characters, each followed by a
// carriage return but for a frame's runs; a frame's end and paragraph end give one each.
void vw_extract_drawing(LPCBYTE chunk, DWORD size, VWEXTRACT* x) {
    for (DWORD at = 0; at + CHVI_DATA <= size;) {
        WORD id = kv_get16(chunk + at + CHVI_ID);
        if (id == CHVEC_END) return;
        DWORD n = kv_get16(chunk + at + CHVI_LENGTH), data = at + CHVI_DATA;
        if (data + n > size) return;
        DWORD count_at, text_at;
        BOOL cr;
        if (id == SOVO_ENDFRAME || id == SOVO_FRAMEPARAEND) {
            vw_put(x, VW_CR, at);
        } else if (vw_item_text(id, &count_at, &text_at, &cr) && count_at + 2 <= n) {
            DWORD count = kv_get16(chunk + data + count_at);
            if (text_at > n) text_at = n;
            if (count > n - text_at) count = n - text_at;
            vw_put_run(x, chunk, data + text_at, count, FALSE);
            if (cr) vw_put(x, VW_CR, data + text_at + count);
        }
        at = data + n;
    }
}
