// The read loops of the plain-text filter: 8-bit and 7-bit bytes, and UTF-16 in either byte
// order. Each loop works in stretches that end at a line end, at the end of the file, or after
// 2,048 characters or 10 tabs, so that no paragraph grows without bound; a read call takes at
// most a chunk's worth of input, so that no run of input that gives nothing holds it for long.
#include "tx_private.h"

namespace {

constexpr WORD k_max_chars = 2048;
constexpr WORD k_max_tabs = 10;

// Unicode of the Windows characters 0x80 to 0x9F (0 where the code page has none).
constexpr WORD k_ansi_high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The Windows character of a Unicode code, or 0 when it has none. Latin-1 above 0x9F is itself;
// the C1 controls 0x80 to 0x9F have no Windows form.
BYTE tx_ansi_of(WORD code) {
    if (code < 0x80 || code >= 0xA0) return code <= 0xFF ? (BYTE)code : 0;
    return 0;
}

BYTE tx_ansi_of_wide(WORD code) {
    BYTE b = tx_ansi_of(code);
    if (b || code <= 0xFF) return b;
    for (int i = 0; i < 32; ++i)
        if (k_ansi_high[i] == code) return (BYTE)(0x80 + i);
    return 0;
}

// CR and LF: one after the other of its kind pairs into one line end. Answers 1 when the code
// ends the stretch, 0 when it is dropped as the second of a pair, -1 when it is no line end.
int tx_line_end(LONG c, WORD* prev) {
    if (c != 10 && c != 13) return -1;
    if (*prev == (c == 10 ? 13 : 10)) {
        *prev = 0;
        return 0;
    }
    *prev = (WORD)c;
    return 1;
}

// Ends a stretch: keeps the last code in the save data and sends the break; true when the filter
// must return.
bool tx_end_stretch(TXSTATE* st, VWSOBLOCK* so, WORD prev, WORD kind) {
    st->last = prev;
    return so_call<SO_PUTBREAK>(so, kind, 0) == 1 || kind == SOBRK_EOF;
}

// Bytes the read call that started at start may still take from the reader's position.
DWORD tx_room(VWBUFREADER* r, DWORD start) {
    DWORD used = vw_buf_pos(r) - start;
    return used < VWREAD_INPUTMAX ? VWREAD_INPUTMAX - used : 0;
}

// Sends the printable bytes at the front of the reader's window (32 up to top) as characters, in
// one run through the reader, until another byte, the end of the window or of the room the read
// call has left, or until the stretch holds more than its most characters. True when a byte was
// sent (the last of them in *prev).
bool tx_plain_run(VWBUFREADER* r, VWSOBLOCK* so, BYTE top, DWORD room, WORD* chars, WORD* prev) {
    WORD n = *chars;
    DWORD most = n > k_max_chars ? 1 : k_max_chars + 1u - n;
    if (room < most) most = room;
    WORD sent = VWIOPUTPLAIN(r, so, top, (WORD)most);
    if (!sent) return false;
    *chars = (WORD)(n + sent);
    *prev = r->current[-1];
    return true;
}

// Passes over the NUL bytes at the front of the reader's window, as far as the room the read
// call has left, eight at a time while it can: they are dropped, so a long run of them costs
// little more than reading it. True when one was passed.
bool tx_nul_run(VWBUFREADER* r, DWORD room) {
    if (r->left <= 0) return false;
    const BYTE* p = r->current;
    const BYTE* end = p + ((DWORD)r->left < room ? (DWORD)r->left : room);
    while (end - p >= 8 && kv_get32(p) == 0 && kv_get32(p + 4) == 0) p += 8;
    while (p < end && *p == 0) ++p;
    if (p == r->current) return false;
    r->left = (SHORT)(r->left - (p - r->current));
    r->current = (BYTE*)p;
    return true;
}

// Keeps the unfinished stretch for the next read call, which goes on with it.
void tx_keep_stretch(TXSTATE* st, WORD chars, WORD tabs, WORD prev) {
    st->chars = chars;
    st->tabs = tabs;
    st->last = prev;
}

// The byte loops: 8-bit passes bytes 127 to 255 and most controls on, 7-bit drops them. A read
// call returns once it has taken its most input, in the middle of a stretch or not.
void tx_read_bytes(TXSTATE* st, VWSOBLOCK* so) {
    VWBUFREADER* r = st->reader;
    bool seven = st->id == FIT_VIEWAS_ASCII || st->id == FIT_VIEWAS_ANSI;
    bool drop_bs = seven || st->id == FIT_VIEWAS_ASCII8;
    BYTE top = seven ? 126 : 255;
    DWORD start = VWIOBUFTELL(r);
    for (;;) {
        WORD chars = st->chars, tabs = st->tabs, prev = st->last, kind = SOBRK_PARA;
        for (;;) {
            DWORD room = tx_room(r, start);
            if (!room) return tx_keep_stretch(st, chars, tabs, prev);
            // The byte at the front of the window: a plain one starts a run, a NUL a run of NULs;
            // any other, or an empty window, goes to the byte's own handling below (a line end's
            // second byte costs no empty run).
            int front = r->left > 0 ? *r->current : -1;
            if (front >= 32 && front <= top && tx_plain_run(r, so, top, room, &chars, &prev)) {
                // The byte behind the run is no plain one, unless the run ended with the window
                // or with the room: it goes on at once to the byte's own handling below.
                if (chars > k_max_chars) break;
                if (!tx_room(r, start)) continue;
            } else if (front == 0 && tx_nul_run(r, room)) {
                prev = 0;
                continue;
            }
            int c = VWIOGETC(r);
            if (c < 0) {
                kind = SOBRK_EOF;
                break;
            }
            int le = tx_line_end(c, &prev);
            if (le == 0) continue;
            if (le == 1) break;
            if (c >= 32 && c <= 126) {
                so_call<SO_PUTCHAR>(so, (WORD)c);
                ++chars;
            } else if (c == 9) {
                so_call<SO_PUTSPECIALCHARX>(so, SOCHAR_TAB, SOCF_COUNT);
                ++chars;
                ++tabs;
            } else if (c == 12) {
                so_call<SO_PUTSPECIALCHARX>(so, SOCHAR_PAGEBREAK, SOCF_COUNT);
                ++chars;
            } else if (c == 0 || (c == 8 && seven)) {
                prev = 0;
                continue;
            } else if ((c == 8 && drop_bs) || seven) {
                prev = (WORD)c;
                continue;
            } else {
                so_call<SO_PUTCHAR>(so, (WORD)c);
                ++chars;
            }
            prev = (WORD)c;
            if (chars > k_max_chars || tabs > k_max_tabs) break;
        }
        st->chars = st->tabs = 0;
        if (tx_end_stretch(st, so, prev, kind)) return;
    }
}

// One UTF-16 code in the file's byte order, or -1 at the end of the file (at either byte).
LONG tx_get_code(VWBUFREADER* r, bool big) {
    int a = VWIOGETC(r);
    if (a < 0) return -1;
    int b = VWIOGETC(r);
    if (b < 0) return -1;
    return big ? (a << 8 | b) : (b << 8 | a);
}

// A Unicode character: its Windows form when it has one, else the character without an ANSI form
// (a surrogate pair counts as one such character).
void tx_put_wide(VWBUFREADER* r, bool big, VWSOBLOCK* so, WORD code) {
    BYTE b = tx_ansi_of_wide(code);
    if (b || code == 0) {
        so_call<SO_PUTCHAR>(so, b);
        return;
    }
    if (code >= 0xD800 && code <= 0xDBFF) {
        DWORD at = VWIOBUFTELL(r);
        LONG next = tx_get_code(r, big);
        if (next < 0xDC00 || next > 0xDFFF) VWIOBUFSEEK(r, (LONG)at, IOSEEK_SET);
    }
    so_call<SO_PUTSPECIALCHARX>(so, SOCHAR_NOANSI, SOCF_COUNT);
}

// The UTF-16 loops; a read call returns once it has taken its most input.
void tx_read_wide(TXSTATE* st, VWSOBLOCK* so) {
    VWBUFREADER* r = st->reader;
    bool big = st->big_endian != 0;
    DWORD start = VWIOBUFTELL(r);
    for (;;) {
        WORD chars = st->chars, tabs = st->tabs, prev = st->last, kind = SOBRK_PARA;
        for (;;) {
            if (!tx_room(r, start)) return tx_keep_stretch(st, chars, tabs, prev);
            LONG c = tx_get_code(r, big);
            if (c < 0) {
                kind = SOBRK_EOF;
                break;
            }
            int le = tx_line_end(c, &prev);
            if (le == 0) continue;
            if (le == 1) break;
            if (c == 0x2029) {
                prev = (WORD)c;
                break;
            }
            if (c == 0xFEFF) {
                prev = (WORD)c;
                continue;
            }
            if (c == 9) {
                so_call<SO_PUTSPECIALCHARX>(so, SOCHAR_TAB, SOCF_COUNT);
                ++tabs;
            } else if (c == 0x2028) {
                so_call<SO_PUTSPECIALCHARX>(so, SOCHAR_LINEBREAK, SOCF_COUNT);
            } else {
                tx_put_wide(r, big, so, (WORD)c);
            }
            ++chars;
            prev = (WORD)c;
            if (chars > k_max_chars || tabs > k_max_tabs) break;
        }
        st->chars = st->tabs = 0;
        if (tx_end_stretch(st, so, prev, kind)) return;
    }
}

} // namespace

// Emits stretches until the chunker says stop or the file ends.
SHORT tx_read(VWHFILE, void* state) {
    TXSTATE* st = (TXSTATE*)state;
    VWSOBLOCK* so = vw_so(st);
    if (!st->reader)
        so_call<SO_PUTBREAK>(so, SOBRK_EOF, 0);
    else if (st->unicode)
        tx_read_wide(st, so);
    else
        tx_read_bytes(st, so);
    return 0;
}
