// The buffered reader that puts a 2,048-byte window in front of an I/O object, the raw reads,
// seeks and tells on the object, companion files beside the viewed file, and the two decimal
// conversions. Compiled into every filter.
#include <cstring>
#include <vwshell.h>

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

// The slow path of the read step: the next window from where the last one ended. The object may
// have been moved by someone else, so it is sought back first when it stands elsewhere. When
// nothing comes, the window stays empty with nothing left in it, so the position stays at the end
// and the next step tries again (a negative count would otherwise run down without bound).
int VWIOBUFREFILL(VWBUFREADER* r) {
    r->base += r->filled;
    r->filled = 0;
    r->left = 0;
    DWORD at = 0;
    if (r->io->Tell(r->io, &at) != 0 || at != r->base) {
        if (r->io->Seek(r->io, IOSEEK_SET, (LONG)r->base) != 0) return -1;
    }
    DWORD got = 0;
    if (r->io->Read(r->io, r->window, VWBUF_SIZE, &got) != 0 || got > VWBUF_SIZE) got = 0;
    if (!got) return -1;
    r->filled = got;
    r->left = (SHORT)(got - 1);
    r->current = r->window + 1;
    return r->window[0];
}

// The reader's position: what lies behind the bytes not yet consumed.
DWORD VWIOBUFTELL(VWBUFREADER* r) {
    LONG left = r->left < 0 ? 0 : r->left;
    return r->base + r->filled - (DWORD)left;
}

// Moves the reader; a target inside the window costs no I/O. 0, or -1 when the object fails.
SHORT VWIOBUFSEEK(VWBUFREADER* r, LONG offset, WORD origin) {
    DWORD target;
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
        r->left = (SHORT)(r->base + r->filled - target);
        r->current = r->window + (r->filled - (DWORD)r->left);
        return 0;
    }
    r->left = 0;
    r->filled = 0;
    r->base = target;
    r->current = r->window;
    return r->io->Seek(r->io, IOSEEK_SET, (LONG)target) == 0 ? 0 : -1;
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
    IOSPECNAMED spec{};
    spec.io = io;
    lstrcpyn(spec.name, bare, IOSPEC_MAXPATH);
    out = nullptr;
    if (io->Open(&out, IOSPEC_SIBLING, &spec, IOFLAG_READ) == 0 && out) return out;
    return VWIO_NOOBJ;
}

// A companion file with a reader of its own; all bits set when either step fails.
VWBUFREADER* VWIOBUFOPENCOMPANION(VWBUFREADER* r, LPCSTR name, WORD unused) {
    IOOBJ io = VWIOOPENCOMPANION(r->io, name, unused);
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
