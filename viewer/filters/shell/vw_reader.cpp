// The buffered reader that puts a 2,048-byte window in front of an I/O object, the raw reads,
// seeks and tells on the object, companion files beside the viewed file, and the two decimal
// conversions; and binary reading: the unget, block reads and record windows that stop reads at a
// record's end. Compiled into every filter.
#include <cstdint>
#include <cstring>
#include <vwshell.h>

namespace {

// Shows the window from pos (inside it) up to the innermost record's end or the window's end, and
// hides what lies beyond.
void vw_show(VWBUFREADER* r, DWORD pos) {
    DWORD end = r->base + r->filled;
    DWORD stop = r->limit < end ? (r->limit > pos ? r->limit : pos) : end;
    r->hidden = end - stop;
    r->left = (SHORT)(stop - pos);
    r->current = r->window + (pos - r->base);
}

} // namespace

// The size of the file read, asked for once; VWREC_NONE when the object does not tell.
DWORD vw_file_size(VWBUFREADER* r) {
    if (r->size == VWREC_NONE) {
        DWORD size = 0;
        if (r->io->GetInfo && r->io->GetInfo(r->io, 0, IOINFO_SIZE, &size) == 0) r->size = size;
    }
    return r->size;
}

// A zero-filled reader over the object, locked for its life; null when memory is short.
VWBUFREADER* VWIOBUFOPEN(IOOBJ io) {
    HGLOBAL h = GlobalAlloc(GHND, sizeof(VWBUFREADER));
    VWBUFREADER* r = h ? (VWBUFREADER*)GlobalLock(h) : nullptr;
    if (!r) {
        if (h) GlobalFree(h);
        return nullptr;
    }
    r->io = io;
    r->handle = h;
    r->current = r->window;
    r->limit = VWREC_NONE;
    r->size = VWREC_NONE;
    return r;
}

// Frees the reader and hands back the object it wrapped, which stays open.
IOOBJ VWIOBUFCLOSE(VWBUFREADER* r) {
    if (!r) return nullptr;
    IOOBJ io = r->io;
    HGLOBAL h = r->handle;
    GlobalUnlock(h);
    GlobalFree(h);
    return io;
}

// The slow path of the read step. At the end of the innermost record it answers the end of the
// data and keeps the window, whose hidden bytes belong to what follows the record. Otherwise the
// next window from where the last one ended: the object may have been moved by someone else, so
// it is sought back first when it stands elsewhere. When nothing comes, the window stays empty
// with nothing left in it, so the position stays at the end and the next step tries again (a
// negative count would otherwise run down without bound).
int VWIOBUFREFILL(VWBUFREADER* r) {
    DWORD pos = r->base + r->filled - r->hidden;
    if (pos >= r->limit) {
        vw_show(r, pos);
        r->ended = TRUE;
        return -1;
    }
    if (r->hidden) {
        vw_show(r, pos);
        --r->left;
        return *r->current++;
    }
    r->base += r->filled;
    r->filled = 0;
    r->left = 0;
    r->current = r->window;
    DWORD at = 0;
    if (r->io->Tell(r->io, &at) != 0 || at != r->base) {
        if (r->io->Seek(r->io, IOSEEK_SET, (LONG)r->base) != 0) {
            r->ended = TRUE;
            return -1;
        }
    }
    DWORD got = 0;
    // An object that fails part way still hands over what it read: those bytes are the data at
    // this place however the window happens to lie (a window filled from further back holds them
    // too), and the failure comes back at the next refill, from behind them.
    r->io->Read(r->io, r->window, VWBUF_SIZE, &got);
    if (got > VWBUF_SIZE) got = 0;
    if (!got) {
        r->ended = TRUE;
        return -1;
    }
    r->filled = got;
    vw_show(r, r->base);
    --r->left;
    return *r->current++;
}

namespace {

// How many of the n bytes at p lie from 32 to top before the first that does not. For the two
// bounds the text filters use (255 and 126) eight bytes are looked at together, and the first
// byte that stops the run is found within them at once.
WORD vw_plain_length(const BYTE* p, WORD n, BYTE top) {
    WORD i = 0;
    if (top == 255 || top == 126) {
        for (; i + 8 <= n; i += 8) {
            uint64_t x = kv_load8(p + i);
            uint64_t stop = top == 255 ? kv_controls8(x) : kv_unprintable8(x);
            if (stop) return (WORD)(i + kv_first8(stop));
        }
    }
    while (i < n && p[i] >= 32 && p[i] <= top) ++i;
    return i;
}

} // namespace

WORD VWIOPUTPLAIN(VWBUFREADER* r, const VWSOBLOCK* so, BYTE top, WORD most) {
    if (r->left <= 0 || !most) return 0;
    const BYTE* p = r->current;
    WORD end = (WORD)r->left < most ? (WORD)r->left : most;
    WORD n;
    if (so->char_run) {
        n = so->char_run(p, end, top, so->user1, so->user2);
        if (n > end) n = end; // never past the bytes it was shown
    } else {
        n = vw_plain_length(p, end, top);
        for (WORD i = 0; i < n; ++i) so_call<SO_PUTCHAR>(so, p[i]);
    }
    if (!n) return 0;
    r->left = (SHORT)(r->left - n);
    r->current += n;
    return n;
}

// The reader's position: what lies behind the bytes not yet consumed.
DWORD VWIOBUFTELL(VWBUFREADER* r) {
    return vw_buf_pos(r);
}

// Moves the reader; a target inside the window costs no I/O. 0, or -1 when the object fails.
SHORT VWIOBUFSEEK(VWBUFREADER* r, LONG offset, WORD origin) {
    DWORD target;
    r->ended = FALSE;
    if (origin == IOSEEK_CUR) {
        target = VWIOBUFTELL(r) + (DWORD)offset;
    } else if (origin == IOSEEK_END) {
        DWORD at = 0;
        if (r->io->Seek(r->io, IOSEEK_END, offset) != 0 || r->io->Tell(r->io, &at) != 0) return -1;
        target = at;
    } else {
        target = (DWORD)offset;
    }
    if (target >= r->base && target < r->base + r->filled) {
        vw_show(r, target);
        return 0;
    }
    r->left = 0;
    r->filled = 0;
    r->hidden = 0;
    r->base = target;
    r->current = r->window;
    return r->io->Seek(r->io, IOSEEK_SET, (LONG)target) == 0 ? 0 : -1;
}

// Gives the byte just read back, unless it would step in front of the window or of the innermost
// record.
void vw_unget(VWBUFREADER* r, int c) {
    if (c < 0 || r->left < 0 || r->current <= r->window) return;
    DWORD start = r->depth ? r->start[r->depth - 1] : 0;
    if (VWIOBUFTELL(r) <= start) return;
    ++r->left;
    --r->current;
}

// Copies what the window shows, refilling it as it runs out, until count bytes or the end of the
// data.
DWORD vw_read_block(VWBUFREADER* r, LPVOID buf, DWORD count) {
    BYTE* out = (BYTE*)buf;
    DWORD got = 0;
    while (got < count) {
        if (r->left > 0) {
            DWORD n = (DWORD)r->left < count - got ? (DWORD)r->left : count - got;
            memcpy(out + got, r->current, n);
            r->current += n;
            r->left = (SHORT)(r->left - (SHORT)n);
            got += n;
            continue;
        }
        int c = VWIOBUFREFILL(r);
        if (c < 0) break;
        out[got++] = (BYTE)c;
    }
    return got;
}

// Begins a record inside its parent: the innermost open record, or the file when its size is
// known (a record may not end past either).
BOOL vw_rec_begin(VWBUFREADER* r, DWORD len) {
    if (r->depth >= VWREC_DEPTH) return FALSE;
    DWORD pos = VWIOBUFTELL(r);
    DWORD parent = r->depth ? r->end[r->depth - 1] : vw_file_size(r);
    if (pos > parent || len > parent - pos) return FALSE;
    r->start[r->depth] = pos;
    r->end[r->depth] = pos + len;
    ++r->depth;
    r->limit = pos + len;
    r->ended = FALSE;
    vw_show(r, pos);
    return TRUE;
}

// Ends the innermost record at its end, whatever of it was read.
SHORT vw_rec_end(VWBUFREADER* r) {
    if (!r->depth) return -1;
    DWORD end = r->end[--r->depth];
    r->limit = r->depth ? r->end[r->depth - 1] : VWREC_NONE;
    return VWIOBUFSEEK(r, (LONG)end, IOSEEK_SET);
}

// What the innermost record still holds.
DWORD vw_rec_left(VWBUFREADER* r) {
    if (!r->depth) return VWREC_NONE;
    DWORD pos = VWIOBUFTELL(r);
    return pos < r->limit ? r->limit - pos : 0;
}

// Forgets the open records; the window shows all it holds again.
void vw_rec_reset(VWBUFREADER* r) {
    DWORD pos = VWIOBUFTELL(r);
    r->depth = 0;
    r->limit = VWREC_NONE;
    r->ended = FALSE;
    if (pos >= r->base && pos <= r->base + r->filled) vw_show(r, pos);
}

// A raw read of up to count bytes at the object's position.
SHORT VWIOREAD(IOOBJ io, LPVOID buf, WORD count, LPWORD got) {
    DWORD n = 0;
    IOERR e = io->Read(io, buf, count, &n);
    *got = (WORD)(n > count ? count : n);
    return e == 0 ? 0 : -1;
}

// A raw seek.
SHORT VWIOSEEK(IOOBJ io, WORD origin, LONG offset) {
    return io->Seek(io, origin, offset) == 0 ? 0 : -1;
}

// The object's raw position, or all bits set on error.
DWORD VWIOTELL(IOOBJ io) {
    DWORD at = 0;
    return io->Tell(io, &at) == 0 ? at : 0xFFFFFFFF;
}

// Closes an object.
SHORT VWIOCLOSE(IOOBJ io) {
    io->Close(io);
    return 0;
}

// Opens a companion file for reading: the name as a path, else its bare name beside the viewed
// file; all bits set when neither opens.
IOOBJ VWIOOPENCOMPANION(IOOBJ io, LPCSTR name, WORD) {
    if (!name || !name[0] || !io->Open) return VWIO_NOOBJ;
    int len = lstrlen(name);
    if (len >= IOSPEC_MAXPATH) return VWIO_NOOBJ;
    IOOBJ out = nullptr;
    if (io->Open(&out, IOSPEC_DOSPATH, (LPVOID)name, IOFLAG_READ) == 0 && out) return out;
    LPCSTR bare = name;
    for (LPCSTR p = name; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') bare = p + 1;
    return vw_io_open_sibling(io, bare);
}

// The file of a bare name in the viewed file's directory, opened for reading.
IOOBJ vw_io_open_sibling(IOOBJ io, LPCSTR bare) {
    if (!io || !io->Open || !bare || !bare[0]) return VWIO_NOOBJ;
    IOSPECNAMED spec{};
    spec.io = io;
    lstrcpyn(spec.name, bare, IOSPEC_MAXPATH);
    IOOBJ out = nullptr;
    if (io->Open(&out, IOSPEC_SIBLING, &spec, IOFLAG_READ) == 0 && out) return out;
    return VWIO_NOOBJ;
}

// A companion file with a reader of its own; all bits set when either step fails.
VWBUFREADER* VWIOBUFOPENCOMPANION(VWBUFREADER* r, LPCSTR name, WORD unused) {
    return vw_buf_open_io(VWIOOPENCOMPANION(r->io, name, unused));
}

// A companion reader over an object just opened; all bits set when there is none.
VWBUFREADER* vw_buf_open_io(IOOBJ io) {
    if (io == VWIO_NOOBJ) return VWIO_NOREADER;
    VWBUFREADER* c = VWIOBUFOPEN(io);
    if (!c) {
        io->Close(io);
        return VWIO_NOREADER;
    }
    return c;
}

// Frees a companion reader and closes its object.
SHORT VWIOBUFCLOSECOMPANION(VWBUFREADER* r) {
    IOOBJ io = VWIOBUFCLOSE(r);
    if (io) io->Close(io);
    return 0;
}

// Decimal text to a signed 32-bit number: leading blanks, a sign, digits up to the first other
// character. Only the first 19 characters are looked at, as the shell's 20-byte buffer held.
LONG VWATOL(LPCSTR text) {
    char buf[20];
    lstrcpyn(buf, text, sizeof buf);
    const char* p = buf;
    while (*p == ' ' || *p == '\t') ++p;
    bool neg = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    DWORD v = 0;
    while (*p >= '0' && *p <= '9') v = v * 10 + (DWORD)(*p++ - '0');
    return neg ? (LONG)(0u - v) : (LONG)v;
}

// The same as a signed 16-bit number.
SHORT VWATOI(LPCSTR text) {
    return (SHORT)VWATOL(text);
}
