// Test and tool helper: decodes cell and field chunks, cell by cell and field by field, into
// readable lines.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <kvchcell.h>
#include <kvchunk.h>
#include "chdecode.h"

namespace {

// Appends formatted text.
__attribute__((format(printf, 2, 3))) void put(ChText& out, const char* f, ...) {
    // The most one call can add, its terminating zero included. Longer output is cut, so text of
    // unknown length goes through append instead.
    constexpr size_t k_most = 160;
    va_list ap;
    va_start(ap, f);
    int n = vsnprintf(out.room(k_most), k_most, f, ap);
    va_end(ap);
    // vsnprintf answers the length the whole text would have had, so a cut piece counts as the 159
    // characters really written. The terminating zero is left out of size, and the next append
    // overwrites it.
    if (n > 0) out.size += (size_t)n < k_most ? (size_t)n : k_most - 1;
}

// Appends text in quotes, bytes outside the printable ASCII range as \xHH.
void quoted(ChText& out, const BYTE* t, size_t n) {
    out.append("\"");
    for (size_t i = 0; i < n; ++i) {
        // The quote and the backslash are escaped as well, so that a bare quote can only be the
        // end of the text: a"b comes out as "a\x22b".
        if (t[i] >= 32 && t[i] < 127 && t[i] != '"' && t[i] != '\\')
            out.append((const char*)t + i, 1);
        else
            put(out, "\\x%02X", t[i]);
    }
    out.append("\"");
}

// Appends a value of a storage kind as a number where the kind is one, else its bytes.
void value(ChText& out, WORD storage, const BYTE* v, size_t n) {
    // The number kinds read their fixed width from v whatever n says; n matters only to the byte
    // dump. Callers have to check the record's extent before they call.
    BYTE b[8] = {};
    switch (storage) {
    case SOSTORE_LONG: return put(out, "%ld", (long)(LONG)kv_get32(v));
    case SOSTORE_ULONG: return put(out, "%lu", (unsigned long)kv_get32(v));
    case SOSTORE_FLOAT:
    case SOSTORE_FLOATBE: {
        // The two float kinds differ only in byte order. Once the bits are in a DWORD, memcpy
        // moves them into the float, as a pointer cast would break the aliasing rules. Nine
        // significant digits tell any two floats apart, and 17 do the same for doubles.
        DWORD d = storage == SOSTORE_FLOAT ? kv_get32(v) : kv_get32be(v);
        float f;
        memcpy(&f, &d, 4);
        return put(out, "%.9g", (double)f);
    }
    case SOSTORE_DOUBLE:
    case SOSTORE_DOUBLEBE: {
        // Brings both kinds into little-endian order in b: for the big-endian kind, v[7] becomes
        // b[0] and v[0] becomes b[7].
        for (int i = 0; i < 8; ++i) b[i] = storage == SOSTORE_DOUBLE ? v[i] : v[7 - i];
        double d;
        memcpy(&d, b, 8);
        return put(out, "%.17g", d);
    }
    case SOSTORE_ERROR: return put(out, "error %u", v[0]);
    default:
        out.append("bytes");
        for (size_t i = 0; i < n; ++i) put(out, " %02X", v[i]);
    }
}

// Appends the place of the i-th cell or field of the chunk.
void place(ChText& out, const ChCellView& v, DWORD i) {
    // A view filled by hand may hold 0 here, and per is a divisor below.
    DWORD per = v.per_line ? v.per_line : 1;
    // For a database, first is a record number, so only i is divided: with first 5, three fields a
    // record and i 4, the place is "rec 6 f1".
    if (v.type == SOSECT_DATABASE)
        return put(out, "rec %lu f%lu ", (unsigned long)(v.first + i / per),
                   (unsigned long)(i % per));
    // For a spreadsheet, first is a cell number, so it is added before the division: with first
    // 10, per 4 and i 3, n is 13 and the place is "r3 c1", or "r1 c3" when column-major.
    DWORD n = v.first + i, major = n / per, minor = n % per;
    put(out, "r%lu c%lu ", (unsigned long)(v.column_major ? minor : major),
        (unsigned long)(v.column_major ? major : minor));
}

// Appends a spreadsheet cell at offset at; false when its record lies outside the chunk.
bool cell(ChText& out, const BYTE* c, size_t size, WORD at) {
    // Each check comes before the read it covers: the type word first, then the fixed part of the
    // record, then the text whose length that fixed part gives. The offset is widened to size_t so
    // that the sums cannot wrap at 16 bits.
    if ((size_t)at + 2 > size) return false;
    WORD type = kv_get16(c + at);
    if (type == CHCELL_TEXT) {
        if ((size_t)at + CHTC_TEXT > size) return false;
        WORD n = kv_get16(c + at + CHTC_LENGTH);
        if ((size_t)at + CHTC_TEXT + n > size) return false;
        put(out, "text a%u b%u ", kv_get16(c + at + CHTC_ALIGN), kv_get16(c + at + CHTC_ATTR));
        quoted(out, c + at + CHTC_TEXT, n);
    } else if (type == CHCELL_DATA) {
        if ((size_t)at + CHDC_SIZE > size) return false;
        const BYTE* r = c + at + CHDC_RECORD;
        WORD storage = kv_get16(r + SODC_STORAGE);
        put(out,
            "data kind %u disp %u fmt 0x%04X parts 0x%04X prec %u align %u attr %u = ", storage,
            kv_get16(r + SODC_DISPLAY), kv_get16(r + SODC_FLAGS), kv_get16(r + SODC_PARTS),
            kv_get16(r + SODC_PRECISION), kv_get16(r + SODC_ALIGN), kv_get16(r + SODC_ATTR));
        value(out, storage, r + SODC_VALUE, SODC_VALUESIZE);
    } else {
        // An unknown type is shown by its number and does not end the decoding, since the next
        // cell is found through its own index word and not by the length of this one.
        put(out, "type %u", type);
    }
    return true;
}

// Appends a database field at offset at; false when its value lies outside the chunk.
bool field(ChText& out, const BYTE* c, size_t size, WORD at, WORD storage, WORD length) {
    // Variable text carries its length in the chunk itself; the size of other kinds follows from
    // the storage kind and length in the section's field table.
    if (storage == SOSTORE_VARTEXT) {
        if ((size_t)at + CHVF_TEXT > size) return false;
        WORD n = kv_get16(c + at + CHVF_LENGTH);
        if ((size_t)at + CHVF_TEXT + n > size) return false;
        quoted(out, c + at + CHVF_TEXT, n);
        return true;
    }
    DWORD n = ch_field_size(storage, length);
    if ((size_t)at + n > size) return false;
    if (storage == SOSTORE_TEXT) {
        quoted(out, c + at, n);
        return true;
    }
    out.append("= ");
    value(out, storage, c + at, n);
    return true;
}

} // namespace

ChCellView chdecode_cell_view(HGLOBAL file, WORD section, WORD chunk) {
    ChCellView v;
    CHCHUNKENTRY e{};
    CHSECTION* s = _CHLOCKSECTIONINFO(file, section);
    if (!s || (s->wType != SOSECT_SPREADSHEET && s->wType != SOSECT_DATABASE) ||
        !CHGETCHUNKENTRY(file, section, chunk, &e)) {
        _CHUNLOCKSECTIONINFO(file, section);
        return v;
    }
    const BYTE* b = (const BYTE*)&e;
    v.type = s->wType;
    v.per_line = s->wCellInfoCount;
    if (v.type == SOSECT_DATABASE) {
        v.first = kv_get32(b + CHCE_REC_FIRST);
        // The last record is inclusive: records 10 to 14 make a count of 5. The cell count below
        // works the same way.
        v.count = kv_get32(b + CHCE_REC_LAST) + 1 - v.first;
        // Without a field table the list stays empty, and chdecode_cells_append then writes no
        // lines for the chunk.
        const BYTE* f = s->hCellInfo ? (const BYTE*)GlobalLock(s->hCellInfo) : nullptr;
        for (WORD i = 0; f && i < s->wCellInfoCount; ++i)
            v.fields.push_back({kv_get16(f + i * CHFLD_SIZE + SOFLD_STORAGE),
                                kv_get16(f + i * CHFLD_SIZE + SOFLD_PRECISION)});
        if (f) GlobalUnlock(s->hCellInfo);
    } else {
        v.first = kv_get32(b + CHCE_CELL_FIRST);
        v.count = kv_get32(b + CHCE_CELL_LAST) + 1 - v.first;
        v.column_major = (s->wLayoutOptions & SOLAYOUT_COLUMNMAJOR) != 0;
        // per_line is the length of one run of consecutive cells. Column-major cells run down a
        // column, so the layout count replaces the cell-info count.
        if (v.column_major) v.per_line = s->dwLayoutCount;
    }
    if (!v.per_line) v.per_line = 1;
    _CHUNLOCKSECTIONINFO(file, section);
    return v;
}

void chdecode_cells_append(ChText& out, const BYTE* c, size_t size, const ChCellView& v) {
    // A chunk has one index word per cell or field: 3 records of 4 fields have 12. With no fields
    // this is 0, so the loop never reaches the division by fields.size().
    DWORD words = v.type == SOSECT_DATABASE ? v.count * (DWORD)v.fields.size() : v.count;
    for (DWORD i = 0; i < words; ++i) {
        // The limit on i is tested first, so that ch_index_at is only asked about indices below
        // it. The 2 is the size of the index word read below.
        if (i >= CHCELL_MAXINDEX || ch_index_at(i) + 2 > size) {
            put(out, "{bad index %lu}\n", (unsigned long)i);
            return;
        }
        // Written before the record is looked at, so that a {bad record} message stands behind the
        // place it belongs to.
        place(out, v, i);
        WORD at = kv_get16(c + ch_index_at(i));
        // Emptiness is a flag in the index word itself. It has to be tested before the word is
        // used as an offset, since no record is read for an empty cell.
        if (at & CHCELL_EMPTY) {
            out.append("empty\n");
            continue;
        }
        bool ok = true;
        if (v.type == SOSECT_DATABASE) {
            const auto& f = v.fields[i % v.fields.size()];
            ok = field(out, c, size, at, f.first, f.second);
        } else {
            ok = cell(out, c, size, at);
        }
        if (!ok) {
            put(out, "{bad record at %u}\n", at);
            // Text already appended for earlier cells stays in out; only the rest of the chunk is
            // given up.
            return;
        }
        out.append("\n");
    }
}
