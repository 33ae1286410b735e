// Pictures of embedded objects drawn through a second pipeline: the picture's bytes opened as a
// file of their own (a byte range, a storage path, a linked file kept inside the viewed file's
// directory tree, hex digits decoded), identified, filtered, chunked and drawn by the bitmap or
// drawing engine through its print messages, scaled to the object's rectangle with its crops.
#include <cstring>
#include <exception>
#include <kvole.h>
#include "vw_objects.h"

// Puts an opened object on the chain; a full chain closes it and answers false.
bool vw_obj_chain_add(VWOBJIO* chain, IOOBJ io) {
    if (!io) return false;
    if (chain->count >= VWOBJ_CHAIN) {
        io->Close(io);
        return false;
    }
    chain->io[chain->count++] = io;
    return true;
}

// The size of an object, by seeking to its end, then back to 0; false when it cannot tell.
bool vw_obj_size(IOOBJ io, DWORD* size) {
    DWORD end = 0;
    if (io->Seek(io, IOSEEK_END, 0) != IOERR_OK || io->Tell(io, &end) != IOERR_OK) return false;
    *size = end;
    return io->Seek(io, IOSEEK_SET, 0) == IOERR_OK;
}

namespace {

// ---- a picture held in memory (decoded from hex digits) ----

// An I/O object over a moveable block of bytes: its routines, then its own state.
typedef struct tagVWMEMIO {
    IORTNS r;
    HGLOBAL self;
    HGLOBAL data;
    DWORD size;
    DWORD pos;
} VWMEMIO;

IOERR vw_mem_close(IOOBJ io) {
    VWMEMIO* m = (VWMEMIO*)io;
    HGLOBAL self = m->self;
    if (m->data) GlobalFree(m->data);
    GlobalUnlock(self);
    GlobalFree(self);
    return IOERR_OK;
}

IOERR vw_mem_read(IOOBJ io, LPVOID buf, DWORD count, LPDWORD done) {
    VWMEMIO* m = (VWMEMIO*)io;
    DWORD n = m->pos < m->size ? m->size - m->pos : 0;
    if (count < n) n = count;
    if (n) {
        LPCBYTE p = (LPCBYTE)GlobalLock(m->data);
        if (!p) return IOERR_IO;
        memcpy(buf, p + m->pos, n);
        GlobalUnlock(m->data);
    }
    m->pos += n;
    if (done) *done = n;
    return n || !count ? IOERR_OK : IOERR_ENDOFSTREAM;
}

IOERR vw_mem_write(IOOBJ, LPCVOID, DWORD, LPDWORD done) {
    if (done) *done = 0;
    return IOERR_IO;
}

IOERR vw_mem_seek(IOOBJ io, WORD origin, LONG offset) {
    VWMEMIO* m = (VWMEMIO*)io;
    long long base = origin == IOSEEK_SET ? 0 : origin == IOSEEK_CUR ? m->pos : m->size;
    long long to = base + offset;
    if (to < 0 || to > (long long)m->size) return IOERR_OUTOFRANGE;
    m->pos = (DWORD)to;
    return IOERR_OK;
}

IOERR vw_mem_tell(IOOBJ io, LPDWORD pos) {
    *pos = ((VWMEMIO*)io)->pos;
    return IOERR_OK;
}

IOERR vw_mem_info(IOOBJ io, WORD, WORD type, LPVOID out) {
    if (type == IOINFO_SIZE && out) {
        *(LPDWORD)out = ((VWMEMIO*)io)->size;
        return IOERR_OK;
    }
    return IOERR_BADINFO;
}

// An I/O object owning data (a moveable block of size bytes); null when memory runs out, the
// block then freed.
IOOBJ vw_mem_open(HGLOBAL data, DWORD size) {
    HGLOBAL self = GlobalAlloc(GHND, sizeof(VWMEMIO));
    VWMEMIO* m = self ? (VWMEMIO*)GlobalLock(self) : nullptr;
    if (!m) {
        if (self) GlobalFree(self);
        GlobalFree(data);
        return nullptr;
    }
    m->r = IORTNS{vw_mem_close, vw_mem_read, vw_mem_write, vw_mem_seek,
                  vw_mem_tell,  vw_mem_info, IOOPEN};
    m->self = self;
    m->data = data;
    m->size = size;
    return (IOOBJ)m;
}

int vw_hex_digit(BYTE c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes of hex digit pairs read from io (blanks and line ends between them passed over),
// with room for a lead of lead bytes in front; false on any other character or a lone digit.
bool vw_hex_decode(IOOBJ io, DWORD length, DWORD lead, HGLOBAL* out, DWORD* size) {
    DWORD most = length / 2 + lead;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, most ? most : 1);
    LPBYTE p = h ? (LPBYTE)GlobalLock(h) : nullptr;
    if (!p) {
        if (h) GlobalFree(h);
        return false;
    }
    DWORD n = lead;
    int high = -1;
    bool ok = true;
    BYTE buf[4096];
    for (DWORD left = length; left && ok;) {
        DWORD want = left < sizeof buf ? left : (DWORD)sizeof buf, got = 0;
        if (io->Read(io, buf, want, &got) != IOERR_OK || got == 0) break;
        left -= got;
        for (DWORD i = 0; i < got && ok; ++i) {
            int v = vw_hex_digit(buf[i]);
            if (v < 0) {
                ok = buf[i] == ' ' || buf[i] == '\r' || buf[i] == '\n' || buf[i] == '\t';
            } else if (high < 0) {
                high = v;
            } else {
                if (n < most) p[n++] = (BYTE)(high << 4 | v);
                high = -1;
            }
        }
    }
    GlobalUnlock(h);
    if (!ok || high >= 0 || n == lead) {
        GlobalFree(h);
        return false;
    }
    *out = h;
    *size = n;
    return true;
}

// Puts a bitmap file header in front of a device-independent bitmap of size bytes (lead 14
// included): the file size and where the pixels start behind the header and colour table.
bool vw_dib_header(HGLOBAL h, DWORD size) {
    LPBYTE p = (LPBYTE)GlobalLock(h);
    if (!p) return false;
    bool ok = size >= 14 + 40;
    if (ok) {
        DWORD info = kv_get32(p + 14), bits = kv_get16(p + 14 + 14), used = kv_get32(p + 14 + 32);
        DWORD colours = bits <= 8 ? (used && used <= (1u << bits) ? used : 1u << bits) : used;
        if (kv_get32(p + 14 + 16) == 3 && colours == 0) colours = 3; // bit-field masks
        ok = info >= 12 && info <= 256 && colours <= 256;
        p[0] = 'B';
        p[1] = 'M';
        kv_put32(p + 2, size);
        kv_put32(p + 6, 0);
        kv_put32(p + 10, 14 + info + 4 * colours);
    }
    GlobalUnlock(h);
    return ok;
}

// ---- names a document may give ----

// Whether a name component is a DOS device (CON, AUX, PRN, NUL, COM1-9, LPT1-9, CLOCK$), with
// or without an extension.
bool vw_device_name(const char* s, int len) {
    int n = 0;
    while (n < len && s[n] != '.') ++n;
    char b[8];
    if (n < 3 || n > 6) return false;
    for (int i = 0; i < n; ++i) b[i] = (char)(s[i] >= 'a' && s[i] <= 'z' ? s[i] - 32 : s[i]);
    b[n] = 0;
    if (!strcmp(b, "CON") || !strcmp(b, "AUX") || !strcmp(b, "PRN") || !strcmp(b, "NUL") ||
        !strcmp(b, "CLOCK$"))
        return true;
    return n == 4 && (!memcmp(b, "COM", 3) || !memcmp(b, "LPT", 3)) && b[3] >= '1' && b[3] <= '9';
}

// A relative path that stays below its directory: no drive, no root, no "." or ".." component,
// no device name, no empty component; its slashes become backslashes in out.
bool vw_relative_path(LPCSTR path, char* out, int size) {
    int len = lstrlen(path);
    if (len == 0 || len >= size) return false;
    if (path[0] == '\\' || path[0] == '/') return false;
    for (int i = 0; i < len; ++i)
        if (path[i] == ':') return false;
    int start = 0;
    for (int i = 0; i <= len; ++i) {
        if (i < len && path[i] != '\\' && path[i] != '/') continue;
        int n = i - start;
        if (n == 0) return false;
        if (path[start] == '.' && (n == 1 || (n == 2 && path[start + 1] == '.'))) return false;
        if (vw_device_name(path + start, n)) return false;
        start = i + 1;
    }
    for (int i = 0; i <= len; ++i) out[i] = path[i] == '/' ? '\\' : path[i];
    return true;
}

// Opens a file beside the viewed file by a name below its directory.
IOOBJ vw_open_sibling(LPVWINSTANCE vi, LPCSTR name) {
    if (!vi->file) return nullptr;
    IOSPECNAMED spec;
    memset(&spec, 0, sizeof spec);
    spec.io = vi->file;
    lstrcpyn(spec.name, name, sizeof spec.name);
    IOOBJ io = nullptr;
    if (IOOPEN(&io, IOSPEC_SIBLING, &spec, IOFLAG_READ) != IOERR_OK) return nullptr;
    return io;
}

// Opens each name of a storage path inside the object before it (storages, the last a stream or
// a storage); a path of more than most names, or an empty name, is refused.
IOOBJ vw_open_storage_path(IOOBJ from, LPCSTR path, int most, VWOBJIO* chain) {
    char names[SOOBJ_NAMESIZE];
    lstrcpyn(names, path, sizeof names);
    int len = lstrlen(names), depth = 0;
    for (int i = 0; i <= len; ++i)
        if (i == len || names[i] == '\\') ++depth;
    if (len == 0 || depth > most) return nullptr;
    IOOBJ cur = from;
    int start = 0;
    for (int i = 0; i <= len; ++i) {
        if (i < len && names[i] != '\\') continue;
        if (i == start) return nullptr;
        bool last = i == len;
        IOSPECNAMED spec;
        memset(&spec, 0, sizeof spec);
        spec.io = cur;
        memcpy(spec.name, names + start, (size_t)(i - start));
        IOOBJ next = nullptr;
        IOERR r = IOOPEN(&next, last ? IOSPEC_SUBSTREAM : IOSPEC_SUBSTORAGE, &spec, IOFLAG_READ);
        if (r != IOERR_OK && last) r = IOOPEN(&next, IOSPEC_SUBSTORAGE, &spec, IOFLAG_READ);
        if (r != IOERR_OK || !vw_obj_chain_add(chain, next)) return nullptr;
        cur = next;
        start = i + 1;
    }
    return cur;
}

// What a picture needs through the second pipeline, torn down in reverse on every way out.
struct VwNested {
    LPVWINSTANCE vi = nullptr;
    VWOBJIO chain{};
    HGLOBAL filter = 0;
    bool chunker = false;
    VWENGINESLOT slot{-1, -1, nullptr};
    HGLOBAL block_mem = 0;
    LPDEDISPLAYHDR h = nullptr;
    bool opened = false;
    HGLOBAL state = 0;
    DEPRINTREC pr{};
    VWDRAWREC draw{};
    bool began = false;
    // After a bail-out (the destructor runs while it unwinds) the engine closes after the error,
    // which frees all it holds; otherwise its print run ends and it closes.
    ~VwNested() noexcept(false) {
        bool error = std::uncaught_exceptions() > 0;
        if (began && !error) slot.proc(DEM_PRINTEND, 0, (LPARAM)&pr, h);
        if (opened) slot.proc(error ? DEM_CLOSEAFTERERROR : DEM_CLOSEDISPLAY, 0, 0, h);
        if (state) {
            GlobalUnlock(state);
            GlobalFree(state);
        }
        if (block_mem) {
            GlobalUnlock(block_mem);
            GlobalFree(block_mem);
        }
        if (slot.proc) vw_slot_release(&slot, nullptr, nullptr);
        if (chunker) _CHDEINIT(filter);
        if (filter) vw_fa_close(filter);
        vw_obj_close(&chain);
    }
};

// Opens the picture, its filter and its chunker; the section type of section 0 in *type.
bool vw_nested_open(VwNested* n, LPCBYTE rec, WORD* id, WORD* type, CHSECTION* info) {
    IOOBJ io = vw_obj_open(n->vi, rec, &n->chain);
    *id = kv_get16(rec + SOOBJ_FILETYPE);
    // An OLE object without a picture of its own shows the presentation it carries.
    if (!io && (kv_get32(rec + SOOBJ_KIND) & (SOOBJK_OLE1 | SOOBJK_OLE2))) {
        vw_obj_close(&n->chain);
        io = vw_obj_open_pres(n->vi, rec, &n->chain, id);
    }
    if (!io) return false;
    if (*id == 0) {
        FITYPEID found = 0;
        if (_FIIDHANDLE(io, &found) == -1 || found == 0 || found == FIT_UNKNOWN) return false;
        *id = found;
        io->Seek(io, IOSEEK_SET, 0);
    }
    WORD result = 0, err = 0;
    n->filter = vw_fa_open(io, *id, &result, &err);
    if (!n->filter) return false;
    n->chunker = true;
    if (!_CHINIT(n->filter)) {
        n->chunker = false;
        return false;
    }
    WORD section = 0, first = 0;
    _CHREADAHEAD(n->filter, &section, &first);
    const CHSECTION* s = _CHLOCKSECTIONINFO(n->filter, 0);
    bool ok =
        s && !(s->wFlags & CHSF_EMPTY) && (s->wType == SOSECT_BITMAP || s->wType == SOSECT_VECTOR);
    if (ok) {
        *type = s->wType;
        *info = *s;
    }
    _CHUNLOCKSECTIONINFO(n->filter, 0);
    return ok;
}

// The natural size of section 0 in pixels of 90 to the inch: a bitmap's pixels, a drawing's box
// by its units per inch (its units as they are when it gives none).
bool vw_section_size(WORD type, const CHSECTION* s, WORD* w, WORD* h) {
    long long sw, sh;
    if (type == SOSECT_BITMAP) {
        sw = kv_get16(s->bmHeader + SOBMH_WIDTH);
        sh = kv_get16(s->bmHeader + SOBMH_HEIGHT);
    } else {
        LPCBYTE v = s->vecHeader;
        sw = (long long)(SHORT)kv_get16(v + SOVH_RIGHT) - (SHORT)kv_get16(v + SOVH_LEFT);
        sh = (long long)(SHORT)kv_get16(v + SOVH_BOTTOM) - (SHORT)kv_get16(v + SOVH_TOP);
        if (sw < 0) sw = -sw;
        if (sh < 0) sh = -sh;
        WORD ux = kv_get16(v + SOVH_UNITSX), uy = kv_get16(v + SOVH_UNITSY);
        if (ux) sw = sw * VWOBJ_SIZERES / ux;
        if (uy) sh = sh * VWOBJ_SIZERES / uy;
    }
    if (sw <= 0 || sh <= 0) return false;
    *w = (WORD)(sw > 0x7FFF ? 0x7FFF : sw);
    *h = (WORD)(sh > 0x7FFF ? 0x7FFF : sh);
    return true;
}

// Fills the nested display block's header from the view window's own, for the new chunker, the
// section and the engine; it has no window, no scroll bars and no annotations of its own.
void vw_nested_header(LPVWINSTANCE vi, LPDEDISPLAYHDR h, DEPROCFN proc, HGLOBAL filter, WORD id,
                      WORD type, IOOBJ io) {
    vw_fill_header(vi, h, proc);
    h->filter = filter;
    h->section = 0;
    h->type_id = id;
    h->section_type = type;
    h->file_class = VWCLASS_FILTER;
    h->file = io;
    h->instance = nullptr;
    h->display = 0;
    h->hscroll = h->vscroll = 0;
    h->popup = 0;
}

// The window of the visible part of the engine's logical page and the viewport it fills in the
// device rectangle: the crops cut off (in the picture's own units, as parts of its natural
// size), the aspect ratio kept and the result centred as the record's flags ask. False for a
// natural size of 0 or crops that leave nothing.
bool vw_obj_scale(LPCBYTE rec, const DERECT32& logical, const RECT& dev, LONG win[4],
                  LONG view[4]) {
    long long nw = kv_get32(rec + SOOBJ_OWNWIDTH), nh = kv_get32(rec + SOOBJ_OWNHEIGHT);
    long long cl = kv_get32(rec + SOOBJ_CROPS), ct = kv_get32(rec + SOOBJ_CROPS + 4);
    long long cr = kv_get32(rec + SOOBJ_CROPS + 8), cb = kv_get32(rec + SOOBJ_CROPS + 12);
    if (nw <= 0 || nh <= 0 || cl + cr >= nw || ct + cb >= nh) return false;
    long long lw = (long long)logical.right - logical.left;
    long long lh = (long long)logical.bottom - logical.top;
    if (lw == 0 || lh == 0) return false;
    // Crops and sizes are 32-bit values of the file: their products take 128 bits.
    long long vl = logical.left + (long long)((__int128)lw * cl / nw);
    long long vr = logical.right - (long long)((__int128)lw * cr / nw);
    long long vt = logical.top + (long long)((__int128)lh * ct / nh);
    long long vb = logical.bottom - (long long)((__int128)lh * cb / nh);
    long long ww = vr - vl, wh = vb - vt;
    if (ww == 0 || wh == 0) return false;
    long long dw = dev.right - dev.left, dh = dev.bottom - dev.top;
    WORD flags = kv_get16(rec + SOOBJ_FLAGS);
    OLEWIDE tw, th, ox, oy;
    ole_fit_aspect(dw, dh, ww < 0 ? -ww : ww, wh < 0 ? -wh : wh, (flags & SOOBJF_ASPECT) != 0,
                   (flags & SOOBJF_CENTRE) != 0, &tw, &th, &ox, &oy);
    ox += dev.left;
    oy += dev.top;
    const OLEWIDE all[8] = {vl, vt, ww, wh, ox, oy, tw, th};
    for (OLEWIDE v : all)
        if (v < -(OLEWIDE)0x7FFFFFFF || v > (OLEWIDE)0x7FFFFFFF) return false;
    win[0] = (LONG)vl;
    win[1] = (LONG)vt;
    win[2] = (LONG)ww;
    win[3] = (LONG)wh;
    view[0] = (LONG)ox;
    view[1] = (LONG)oy;
    view[2] = (LONG)tw;
    view[3] = (LONG)th;
    return true;
}

// The nested pipeline's drawing: begin, lay out, scale and draw the one page into the target.
bool vw_nested_draw(VwNested* n, LPCBYTE rec, const VWOBJTARGET* t, HPALETTE* palette) {
    WORD id = 0, type = 0;
    CHSECTION info;
    if (!vw_nested_open(n, rec, &id, &type, &info)) return false;
    DEPROCFN proc = vw_slot_choose(&n->slot, type, VWCLASS_FILTER, nullptr, nullptr);
    if (!proc) return false;
    DWORD size = (DWORD)proc(DEM_GETINFO, DEINFO_BLOCKSIZE, 0, nullptr);
    n->block_mem = size >= sizeof(DEDISPLAYHDR) ? GlobalAlloc(GHND, size) : 0;
    if (!n->block_mem) return false;
    n->h = (LPDEDISPLAYHDR)GlobalLock(n->block_mem);
    vw_nested_header(n->vi, n->h, proc, n->filter, id, type, n->chain.io[n->chain.count - 1]);
    VWDRAWREC& d = n->draw;
    LONG dw = t->dev.right - t->dev.left, dh = t->dev.bottom - t->dev.top;
    d.screen_res = d.layout_res = t->res;
    SetRect(&d.layout_rect, 0, 0, (int)dw, (int)dh);
    d.out_rect = d.layout_rect;
    d.out_kind = VWOUT_DEVICE;
    d.format_kind = VWFMT_PRINTER;
    d.out_dc = d.layout_ic = d.display_ic = t->dc;
    d.nesting = 1;
    n->h->draw = &d;
    n->opened = true;
    proc(DEM_OPENDISPLAY, 0, 0, n->h);
    DWORD ps = (DWORD)proc(DEM_GETINFO, DEINFO_PAGESTATESIZE, 0, nullptr);
    n->state = ps ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, ps) : 0;
    if (!n->state) return false;
    DEPRINTREC& pr = n->pr;
    pr.everything = 1;
    pr.area = DERECT32{0, 0, dh, dw};
    pr.res = t->res;
    pr.page_state = GlobalLock(n->state);
    n->began = true;
    if (proc(DEM_PRINTBEGIN, 0, (LPARAM)&pr, n->h) != 1) return false;
    proc(DEM_PRINTLAYOUT, 0, (LPARAM)&pr, n->h);
    if (pr.mapping == DEPRINTMAP_DEVICE) pr.logical = pr.area;
    LONG win[4], view[4];
    if (!vw_obj_scale(rec, pr.logical, t->dev, win, view)) return false;
    HDC dc = t->dc;
    int saved = SaveDC(dc);
    SetMapMode(dc, MM_TEXT);
    SetWindowOrg(dc, 0, 0);
    SetViewportOrg(dc, 0, 0);
    HRGN clip = CreateRectRgn(t->dev.left, t->dev.top, t->dev.right, t->dev.bottom);
    IntersectClipRect(dc, t->dev.left, t->dev.top, t->dev.right, t->dev.bottom);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrg(dc, (int)win[0], (int)win[1]);
    SetWindowExt(dc, (int)win[2], (int)win[3]);
    SetViewportOrg(dc, (int)view[0], (int)view[1]);
    SetViewportExt(dc, (int)view[2], (int)view[3]);
    n->h->update_rgn = clip;
    struct Restore {
        HDC dc;
        int saved;
        HRGN clip;
        LPDEDISPLAYHDR h;
        ~Restore() {
            h->update_rgn = 0;
            RestoreDC(dc, saved);
            DeleteObject(clip);
        }
    } restore{dc, saved, clip, n->h};
    LONG_PTR more = proc(DEM_PRINTPAGE, 0, (LPARAM)&pr, n->h);
    if (pr.delete_object) {
        if (palette)
            *palette = (HPALETTE)pr.delete_object;
        else
            DeleteObject(pr.delete_object);
    }
    return more != -1;
}

} // namespace

// Closes what vw_obj_open opened, the last opened first.
void vw_obj_close(VWOBJIO* chain) {
    while (chain->count) {
        IOOBJ io = chain->io[--chain->count];
        if (io) io->Close(io);
    }
}

// A linked file of the document: by its last name component beside the viewed file, else by the
// path as given when that is a relative path below the viewed file's directory. A path is never
// opened as it stands: not a device, another drive, a network path or a path climbing above the
// directory.
IOOBJ vw_obj_open_linked(LPVWINSTANCE vi, LPCSTR path) {
    int len = lstrlen(path), cut = 0;
    for (int i = 0; i < len; ++i)
        if (path[i] == '\\' || path[i] == '/' || path[i] == ':') cut = i + 1;
    char rel[SOOBJ_NAMESIZE];
    IOOBJ io = nullptr;
    if (cut < len && vw_relative_path(path + cut, rel, sizeof rel)) io = vw_open_sibling(vi, rel);
    if (!io && cut > 0 && vw_relative_path(path, rel, sizeof rel)) io = vw_open_sibling(vi, rel);
    return io;
}

// Offsets inside a source record (the first at 80, the second at 604).
#define VWSRC_LINK (SOOBJ_LINKNAME - SOOBJ_DATAKIND)
#define VWSRC_STORAGE (SOOBJ_STREAMPATH - SOOBJ_DATAKIND)
#define VWSRC_OFFSET (SOOBJ_DATAOFFSET - SOOBJ_DATAKIND)
#define VWSRC_LENGTH (SOOBJ_DATALENGTH - SOOBJ_DATAKIND)

// Reads a device-independent bitmap of len bytes from io into memory behind a bitmap file
// header; the memory object goes onto the chain. Null when it cannot be read or is not one.
IOOBJ vw_obj_dib_file(IOOBJ io, DWORD len, VWOBJIO* chain) {
    if (len == 0 || len > 0xFFFFFFFFu - 14) return nullptr;
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, len + 14);
    LPBYTE p = data ? (LPBYTE)GlobalLock(data) : nullptr;
    DWORD got = 0;
    if (p) io->Read(io, p + 14, len, &got);
    if (p) GlobalUnlock(data);
    if (!p || got != len || !vw_dib_header(data, len + 14)) {
        if (data) GlobalFree(data);
        return nullptr;
    }
    IOOBJ mem = vw_mem_open(data, len + 14);
    return vw_obj_chain_add(chain, mem) ? mem : nullptr;
}

// Opens the bytes a source record names: a linked file, then a storage path of at most depth
// names inside it (or inside the document), then a byte range of what those opened (or of the
// document) checked against its size; the hex-digit and device-independent-bitmap forms are
// decoded into memory. A stream the document's filter opens takes the linked file's place.
IOOBJ vw_obj_open_source(LPVWINSTANCE vi, LPCBYTE src_rec, int depth, VWOBJIO* chain) {
    DWORD src = kv_get32(src_rec);
    if (src & SOOBJD_ICON) return nullptr;
    IOOBJ cur = nullptr;
    if (src & SOOBJD_STREAM) {
        // The document's filter opens the stream; a storage path or a byte range applies to it.
        if (!vi->filter) return nullptr;
        IOOBJ io = nullptr;
        WORD result = 0xFFFF;
        _CHDOFILTERSPECIAL(SOSPECIAL_OBJSTREAM, kv_get32(src_rec + VWSRC_OFFSET), (DWORD_PTR)&io,
                           (DWORD_PTR)&result, 0, vi->filter);
        if (result != 0) {
            if (io) io->Close(io);
            return nullptr;
        }
        if (!vw_obj_chain_add(chain, io)) return nullptr;
        cur = io;
    } else if (src & SOOBJD_PATH) {
        char path[SOOBJ_NAMESIZE];
        lstrcpyn(path, (LPCSTR)src_rec + VWSRC_LINK, sizeof path);
        cur = vw_obj_open_linked(vi, path);
        if (!vw_obj_chain_add(chain, cur)) return nullptr;
    }
    if (src & SOOBJD_STORAGE) {
        char path[SOOBJ_NAMESIZE];
        lstrcpyn(path, (LPCSTR)src_rec + VWSRC_STORAGE, sizeof path);
        IOOBJ from = cur ? cur : vi->file;
        if (!from) return nullptr;
        cur = vw_open_storage_path(from, path, depth, chain);
        if (!cur) return nullptr;
    }
    if (src & SOOBJD_BYTES) {
        IOOBJ base = cur ? cur : vi->file;
        // The value at 596 of a filter's stream is its id: the range starts at the stream's start.
        DWORD total = 0, off = (src & SOOBJD_STREAM) ? 0 : kv_get32(src_rec + VWSRC_OFFSET),
              len = kv_get32(src_rec + VWSRC_LENGTH);
        if (!base || !vw_obj_size(base, &total) || len == 0 || off >= total || len > total - off)
            return nullptr;
        IOSPECRANGE range{base, off, off + len - 1};
        IOOBJ io = nullptr;
        if (IOOPEN(&io, IOSPEC_RANGE, &range, IOFLAG_READ) != IOERR_OK) return nullptr;
        if (!vw_obj_chain_add(chain, io)) return nullptr;
        cur = io;
        if (src & SOOBJD_HEX) {
            DWORD lead = (src & SOOBJD_DIB) ? 14 : 0, size = 0;
            HGLOBAL data = 0;
            if (!vw_hex_decode(io, len, lead, &data, &size)) return nullptr;
            if ((src & SOOBJD_DIB) && !vw_dib_header(data, size)) {
                GlobalFree(data);
                return nullptr;
            }
            cur = vw_mem_open(data, size);
            if (!vw_obj_chain_add(chain, cur)) return nullptr;
        } else if (src & SOOBJD_DIB) {
            cur = vw_obj_dib_file(io, len, chain);
            if (!cur) return nullptr;
        }
    }
    if (!cur || chain->count == 0) {
        vw_obj_close(chain);
        return nullptr;
    }
    cur->Seek(cur, IOSEEK_SET, 0);
    return cur;
}

// Opens a picture's bytes by the first source record (see vw_obj_open_source).
IOOBJ vw_obj_open(LPVWINSTANCE vi, LPCBYTE rec, VWOBJIO* chain) {
    chain->count = 0;
    return vw_obj_open_source(vi, rec + SOOBJ_DATAKIND, SOOBJ_MAXDEPTH, chain);
}

// The icon of an icon object (source bit 8): the icon of the record's index (596) in the file it
// names, a file found as a linked file is (only inside the viewed file's directory tree); 0 when
// there is none.
HICON vw_obj_icon(LPVWINSTANCE vi, LPCBYTE rec) {
    char name[SOOBJ_NAMESIZE];
    lstrcpyn(name, (LPCSTR)rec + SOOBJ_LINKNAME, sizeof name);
    IOOBJ io = vw_obj_open_linked(vi, name);
    if (!io) return 0;
    char path[260] = "";
    IOERR r = io->GetInfo(io, 0, IOINFO_FULLPATH, path);
    io->Close(io);
    if (r != IOERR_OK || !path[0]) return 0;
    DWORD index = kv_get32(rec + SOOBJ_DATAOFFSET);
    if (index >= 0xFFFF) return 0;
    HICON icon = ExtractIcon(w16_self_instance(), path, (UINT)index);
    return (WORD)icon > 1 ? icon : 0;
}

// An icon drawn into a 32 x 32 bitmap on the window colour, stretched onto the target.
bool vw_obj_draw_icon(HICON icon, const VWOBJTARGET* t) {
    HDC mem = CreateCompatibleDC(t->dc);
    HBITMAP bm = mem ? CreateCompatibleBitmap(t->dc, 32, 32) : 0;
    bool ok = false;
    if (bm) {
        HGDIOBJ old = SelectObject(mem, bm);
        RECT all{0, 0, 32, 32};
        FillRect(mem, &all, (HBRUSH)(COLOR_WINDOW + 1));
        DrawIcon(mem, 0, 0, icon);
        ok = StretchBlt(t->dc, t->dev.left, t->dev.top, t->dev.right - t->dev.left,
                        t->dev.bottom - t->dev.top, mem, 0, 0, 32, 32, SRCCOPY) != 0;
        SelectObject(mem, old);
        DeleteObject(bm);
    }
    if (mem) DeleteDC(mem);
    return ok;
}

// Measures a picture through its filter and chunker, without an engine; an icon is 32 x 32.
bool vw_obj_measure(LPVWINSTANCE vi, LPCBYTE rec, WORD* w, WORD* h) {
    if (kv_get32(rec + SOOBJ_DATAKIND) & SOOBJD_ICON) {
        HICON icon = vw_obj_icon(vi, rec);
        if (!icon) return false;
        DestroyIcon(icon);
        *w = *h = 32;
        return true;
    }
    bool ok = false;
    try {
        VwNested n;
        n.vi = vi;
        WORD id = 0, type = 0;
        CHSECTION info;
        ok = vw_nested_open(&n, rec, &id, &type, &info) && vw_section_size(type, &info, w, h);
    } catch (const W16ThrowException& e) {
        // The bail-out jumped to the catch point of the message being handled: it is armed again
        // for the outer work, and the picture counts as one that cannot be rendered.
        UTPUSHBAILOUT(const_cast<LPCATCHBUF>(e.target));
        ok = false;
    }
    return ok;
}

// Draws a picture through a second engine (see vw_objects.h).
bool vw_obj_render(LPVWINSTANCE vi, LPCBYTE rec, const VWOBJTARGET* t, HPALETTE* palette) {
    if (palette) *palette = 0;
    if (kv_get32(rec + SOOBJ_DATAKIND) & SOOBJD_ICON) {
        HICON icon = vw_obj_icon(vi, rec);
        bool drawn = icon && vw_obj_draw_icon(icon, t);
        if (icon) DestroyIcon(icon);
        return drawn;
    }
    bool ok = false;
    try {
        VwNested n;
        n.vi = vi;
        ok = vw_nested_draw(&n, rec, t, palette);
    } catch (const W16ThrowException& e) {
        UTPUSHBAILOUT(const_cast<LPCATCHBUF>(e.target));
        ok = false;
    }
    if (!ok && palette && *palette) {
        DeleteObject(*palette);
        *palette = 0;
    }
    return ok;
}
