// The LZW decoder of a graph's stored chart properties. Every code of 12 bits has its dictionary
// entry, so a stream that fills the dictionary never writes past it; every fault of a damaged
// stream ends the data with the bytes expanded so far.
#include "qpw_lzw.h"

namespace {

// The next code of width bits at bit position pos, most significant bit first, from the three
// bytes at the position's byte (bytes past the data read as 0); FALSE when the code would take
// bits past the data's end.
BOOL qpw_lzw_code(const BYTE* in, DWORD len, DWORD pos, int width, WORD* code) {
    if ((pos + (DWORD)width + 7) / 8 > len) return FALSE;
    DWORD at = pos / 8;
    DWORD bits = 0;
    for (DWORD k = 0; k < 3; ++k) bits = bits << 8 | (at + k < len ? in[at + k] : 0);
    *code = (WORD)(bits >> (24 - (int)(pos % 8) - width) & ((1u << width) - 1));
    return TRUE;
}

} // namespace

DWORD qpw_lzw_expand(QPWLZWAREA* w, const BYTE* in, DWORD len, BYTE* out, DWORD cap, int* how) {
    for (WORD c = 0; c < 256; ++c) {
        w->prefix[c] = 0;
        w->suffix[c] = (BYTE)c;
    }
    // The end and the checks below are bounded: the bit position only grows, by at least 9 a
    // code, and every string is unwound into the stack, which it may not outgrow.
    if (len > 0xFFFFFFFFu / 8) len = 0xFFFFFFFFu / 8;
    DWORD pos = 0, got = 0;
    int width = 9, end = QPWLZW_EXHAUSTED;
    WORD next = QPW_LZWFIRST, prev = 0;
    BOOL first = TRUE; // the first code of the data or after a clear: a byte, no entry
    WORD code = 0;
    while (qpw_lzw_code(in, len, pos, width, &code)) {
        pos += (DWORD)width;
        if (code == QPW_LZWEND) {
            end = QPWLZW_END;
            break;
        }
        if (code == QPW_LZWCLEAR) {
            width = 9;
            next = QPW_LZWFIRST;
            first = TRUE;
            continue;
        }
        if (first) {
            if (code > 255) {
                end = QPWLZW_NOTLITERAL;
                break;
            }
            if (got < cap) out[got++] = (BYTE)code;
            prev = code;
            first = FALSE;
            continue;
        }
        if (code > next) {
            end = QPWLZW_PASTFREE;
            break;
        }
        if (next >= QPW_LZWCODES) {
            end = QPWLZW_FULL;
            break;
        }
        // Unwinds the string of the code (for the next free code: that of the previous code,
        // its first byte added after it) from its last byte back to its first.
        DWORD depth = 0;
        WORD c = code == next ? prev : code;
        if (code == next) ++depth; // the slot of its last byte, filled below
        while (c > 255 && depth < QPW_LZWSTACK) {
            w->stack[depth++] = w->suffix[c];
            c = w->prefix[c];
        }
        if (depth >= QPW_LZWSTACK) {
            end = QPWLZW_DEEP;
            break;
        }
        BYTE head = (BYTE)c;
        w->stack[depth++] = head;
        if (code == next) w->stack[0] = head;
        w->prefix[next] = prev;
        w->suffix[next] = head;
        ++next;
        if (next == (1u << width) - 1 && width < 12) ++width;
        prev = code;
        // A string that would pass the end of the output is dropped.
        if (depth <= cap - got)
            while (depth) out[got++] = w->stack[--depth];
    }
    if (how) *how = end;
    return got;
}
