// Test and tool helper: vector chunks in readable form, one item a line by its name with its data
// as numbers, colours in hexadecimal, characters quoted and transforms in brackets.
#include <cstdio>
#include <kvchvector.h>
#include "chdecode.h"

namespace {

// Appends a formatted piece.
void put(ChText& out, const char* f, long a = 0, long b = 0) {
    constexpr size_t k_most = 64;
    int n = snprintf(out.room(k_most), k_most, f, a, b);
    if (n > 0) out.size += (size_t)n < k_most ? (size_t)n : k_most - 1;
}

// Offsets of a colour dword in an item's fixed part; -1 for none.
int colour_at(WORD id) {
    switch (id) {
    case SOVA_TEXTCOLOR:
    case SOVA_BKCOLOR: return 0;
    case SOVO_FLOODFILL:
    case SOVO_PIXEL: return 4;
    case SOVA_PEN: return SOVLP_COLOUR;
    case SOVA_BRUSH: return SOVLB_COLOUR;
    default: return -1;
    }
}

// Appends characters quoted, bytes outside printable ASCII (and the quote and backslash) as
// escapes.
void quoted(ChText& out, const BYTE* p, DWORD n) {
    out.append(" \"");
    for (DWORD i = 0; i < n; ++i) {
        BYTE c = p[i];
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\')
            out.append((const char*)&c, 1);
        else
            put(out, "\\x%02lX", c);
    }
    out.append("\"");
}

// Appends the fixed part of an item: 16-bit values, a colour as one dword, a font's face as text.
void fixed_part(ChText& out, WORD id, const BYTE* d, WORD fixed) {
    int colour = colour_at(id);
    WORD end = id == SOVA_FONT ? SOVLF_FACE : fixed;
    for (WORD i = 0; i < end;) {
        if ((int)i == colour) {
            put(out, " %08lX", (long)kv_get32(d + i));
            i += 4;
        } else if (id == SOVA_FONT && i >= 10 && i < SOVLF_FACE) {
            put(out, " %ld", d[i]);
            i += 1;
        } else {
            put(out, " %ld", (SHORT)kv_get16(d + i));
            i += 2;
        }
    }
    if (id == SOVA_FONT) {
        DWORD n = 0;
        while (n < 32 && d[SOVLF_FACE + n]) ++n;
        quoted(out, d + SOVLF_FACE, n);
    }
}

// Appends one item's readable line.
void item_text(ChText& out, WORD id, const BYTE* d, WORD len) {
    const char* name = sov_name(id);
    if (!*name) {
        put(out, "item %ld (%ld bytes)", id, len);
        for (WORD i = 0; i < len && i < 32; ++i) put(out, " %02lX", d[i]);
        return (void)out.append("\n");
    }
    out.append(name);
    if (!sov_whole(id, d, len)) {
        put(out, " short (%ld bytes)\n", len);
        return;
    }
    SOVITEMFORM f = sov_form(id);
    fixed_part(out, id, d, f.fixed);
    if (f.kind == SOVLEN_TEXT) quoted(out, d + f.fixed, kv_get16(d + f.count));
    if (f.kind == SOVLEN_TRANSFORMS) {
        WORD n = kv_get16(d + f.count);
        for (WORD t = 0; t < n; ++t) {
            const BYTE* r = d + f.fixed + t * SOVTRANSFORM_SIZE;
            put(out, " [%02lX", r[0]);
            for (int i = 2; i < SOVTRANSFORM_SIZE; i += 2) put(out, " %ld", (SHORT)kv_get16(r + i));
            out.append("]");
        }
    }
    if (f.kind == SOVLEN_POINTS)
        for (WORD i = 0; i + 4 <= len; i += 4)
            put(out, " (%ld,%ld)", (SHORT)kv_get16(d + i), (SHORT)kv_get16(d + i + 2));
    out.append("\n");
}

} // namespace

void chdecode_vector_append(ChText& out, const BYTE* b, size_t size) {
    size_t at = 0;
    while (at + 2 <= size) {
        WORD id = kv_get16(b + at + CHVI_ID);
        if (id == CHVEC_END) return (void)out.append("{end}\n");
        if (at + CHVI_DATA > size) break;
        WORD len = kv_get16(b + at + CHVI_LENGTH);
        if (at + CHVI_DATA + len > size) break;
        item_text(out, id, b + at + CHVI_DATA, len);
        at += CHVI_DATA + len;
    }
    out.append("{truncated}\n");
}

std::string chdecode_vector(const BYTE* b, size_t size) {
    ChText out;
    chdecode_vector_append(out, b, size);
    return std::string(out.data.get(), out.size);
}
