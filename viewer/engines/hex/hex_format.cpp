// The hex engine's reading and formatting: the file size, the one-page buffer read through the
// file object, and the text of one dump line (offset, two groups of eight bytes, the text column).
#include <cstring>
#include "hex_private.h"

// Appends the upper-case hex digits of v, at least min digits.
static int hex_digits(char* out, DWORD v, int min) {
    char tmp[8];
    int n = 0;
    do {
        tmp[n++] = "0123456789ABCDEF"[v & 15];
        v >>= 4;
    } while (v);
    while (n < min) tmp[n++] = '0';
    for (int i = 0; i < n; ++i) out[i] = tmp[n - 1 - i];
    return n;
}

// Appends blanks until the text from start reaches width.
static int hex_pad(char* out, int len, int start, int width) {
    while (len - start < width) out[len++] = ' ';
    return len;
}

// The line "%5.4lX:   %-24s- %-24s  %-16s": the offset in at least four digits right-aligned in
// five columns, each group byte as two digits and a blank, bytes outside 32 to 126 as '.'.
int hex_format_line(DWORD offset, const BYTE* bytes, int n, char* out) {
    if (n < 0) n = 0;
    if (n > HEX_BYTES_PER_LINE) n = HEX_BYTES_PER_LINE;
    char digits[8];
    int nd = hex_digits(digits, offset, 4);
    int len = 0;
    for (int i = nd; i < 5; ++i) out[len++] = ' ';
    memcpy(out + len, digits, nd);
    len += nd;
    memcpy(out + len, ":   ", 4);
    len += 4;
    for (int group = 0; group < 2; ++group) {
        int start = len;
        for (int i = group * 8; i < group * 8 + 8 && i < n; ++i) {
            len += hex_digits(out + len, bytes[i], 2);
            out[len++] = ' ';
        }
        len = hex_pad(out, len, start, 24);
        if (group == 0) {
            out[len++] = '-';
            out[len++] = ' ';
        }
    }
    out[len++] = ' ';
    out[len++] = ' ';
    int start = len;
    for (int i = 0; i < n; ++i)
        out[len++] = (bytes[i] < 32 || bytes[i] > 126) ? '.' : (char)bytes[i];
    len = hex_pad(out, len, start, 16);
    out[len] = 0;
    return len;
}

// Lines of a dump: one per 16 bytes, one more for a remainder.
DWORD hex_line_count(DWORD size) {
    return size / HEX_BYTES_PER_LINE + (size % HEX_BYTES_PER_LINE ? 1 : 0);
}

// Locks the page buffer, allocating it again when an allocation failed before.
LPBYTE hex_lock_page(LPHEXDISPLAY hx) {
    if (!hx->page_buf) {
        hx->page_buf = GlobalAlloc(GHND, HEX_PAGE_SIZE + 1);
        hx->page = HEX_NO_PAGE;
        if (!hx->page_buf) return nullptr;
    }
    return (LPBYTE)GlobalLock(hx->page_buf);
}

// Unlocks the page buffer.
void hex_unlock_page(LPHEXDISPLAY hx) {
    if (hx->page_buf) GlobalUnlock(hx->page_buf);
}

// Reads one page of the file into the locked buffer; a failed read leaves what it holds.
static void hex_read_page(LPHEXDISPLAY hx, LPBYTE buf, DWORD page) {
    IOOBJ io = (IOOBJ)hx->hdr.file;
    hx->page = page;
    if (!io) return;
    DWORD done = 0;
    if (io->Seek(io, IOSEEK_SET, (LONG)(page * HEX_PAGE_SIZE)) == IOERR_OK)
        io->Read(io, buf, HEX_PAGE_SIZE, &done);
}

// The bytes of one line, with the page that holds them read into the buffer when needed.
const BYTE* hex_line_bytes(LPHEXDISPLAY hx, LPBYTE buf, DWORD line, int* count) {
    *count = 0;
    if (!buf || line >= hx->lines) return nullptr;
    DWORD offset = line * HEX_BYTES_PER_LINE;
    DWORD page = offset / HEX_PAGE_SIZE;
    if (page != hx->page) hex_read_page(hx, buf, page);
    DWORD left = hx->size - offset;
    *count = left < HEX_BYTES_PER_LINE ? (int)left : HEX_BYTES_PER_LINE;
    return buf + offset % HEX_PAGE_SIZE;
}

// Measures the file (a failed seek leaves it empty) and reads its first page.
void hex_open_file(LPHEXDISPLAY hx) {
    IOOBJ io = (IOOBJ)hx->hdr.file;
    hx->page_buf = GlobalAlloc(GHND, HEX_PAGE_SIZE + 1);
    hx->page = HEX_NO_PAGE;
    hx->size = 0;
    if (io) {
        DWORD pos = 0;
        if (io->Seek(io, IOSEEK_END, 0) == IOERR_OK && io->Tell(io, &pos) == IOERR_OK)
            hx->size = pos;
        io->Seek(io, IOSEEK_SET, 0);
    }
    hx->lines = hex_line_count(hx->size);
    if (LPBYTE buf = hex_lock_page(hx)) {
        hex_read_page(hx, buf, 0);
        hex_unlock_page(hx);
    }
}

// Frees the page buffer.
void hex_free_page(LPHEXDISPLAY hx) {
    if (hx->page_buf) GlobalFree(hx->page_buf);
    hx->page_buf = 0;
    hx->page = HEX_NO_PAGE;
}
