// Metafiles: a metafile DC records the GDI calls made on it as Windows metafile (WMF) records;
// CloseMetaFile makes the metafile (in memory, or on disk when a file was named), and the calls
// that copy, load, hand over and free metafiles.
//
// Header (18 bytes): 0 mtType (1 memory, 2 disk), 2 mtHeaderSize (9 words), 4 mtVersion (0x300),
// 6 mtSize (words, header included), 10 mtNoObjects, 12 mtMaxRecord (words), 16 mtNoParameters.
// Record: 0 rdSize (words, these 6 bytes included), 4 rdFunction, 6 parameters (16-bit words,
// mostly in the reverse order of the call's arguments). The last record is 3 words of function 0.
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <w16/impl/kernel_impl.h>
#include "gdi_private.h"

struct W16MFREC {
    std::vector<uint8_t> data;  // the records so far (the header is added at the end)
    std::string path;           // DOS path of a disk metafile, "" for memory
    std::vector<HGDIOBJ> slots; // the metafile's object table: handle recorded in each slot
    size_t max_objects = 0;
    uint32_t max_record = 0;
};

namespace {

void put16(std::vector<uint8_t>* v, uint32_t w) {
    v->push_back((uint8_t)w);
    v->push_back((uint8_t)(w >> 8));
}

void put32(std::vector<uint8_t>* v, uint32_t w) {
    put16(v, w & 0xFFFF);
    put16(v, w >> 16);
}

// Starts a record of the function; answers its offset for finish_record.
size_t start_record(W16MFREC* m, WORD func) {
    size_t at = m->data.size();
    put32(&m->data, 0);
    put16(&m->data, func);
    return at;
}

void finish_record(W16MFREC* m, size_t at) {
    if (m->data.size() & 1) m->data.push_back(0);
    uint32_t words = (uint32_t)((m->data.size() - at) / 2);
    m->data[at] = (uint8_t)words;
    m->data[at + 1] = (uint8_t)(words >> 8);
    m->data[at + 2] = (uint8_t)(words >> 16);
    m->data[at + 3] = (uint8_t)(words >> 24);
    if (words > m->max_record) m->max_record = words;
}

// Coordinates leave memory as 16-bit values.
uint32_t w16v(int v) {
    if (v > 32767) v = 32767;
    if (v < -32768) v = -32768;
    return (uint32_t)(uint16_t)(int16_t)v;
}

void put_bytes(std::vector<uint8_t>* v, const void* p, size_t n) {
    const uint8_t* b = (const uint8_t*)p;
    v->insert(v->end(), b, b + n);
    if (n & 1) v->push_back(0);
}

std::vector<W16MFREC*>& open_recorders() {
    static std::vector<W16MFREC*>* v = new std::vector<W16MFREC*>;
    return *v;
}

// Writes the record that creates obj in the metafile and answers its slot, or -1.
int record_create(W16MFREC* m, HGDIOBJ h) {
    W16GDIOBJ* o = gdi_obj(h, 0);
    if (!o) return -1;
    for (size_t i = 0; i < m->slots.size(); ++i)
        if (m->slots[i] == h) return (int)i;
    size_t at;
    switch (o->kind) {
    case GK_PEN:
        at = start_record(m, META_CREATEPENINDIRECT);
        put16(&m->data, o->pen.lopnStyle);
        put16(&m->data, w16v(o->pen.lopnWidth.x));
        put16(&m->data, w16v(o->pen.lopnWidth.y));
        put32(&m->data, o->pen.lopnColor);
        break;
    case GK_BRUSH:
        if (o->pattern) {
            // Pattern brushes travel as a 24-bit DIB of their pattern.
            at = start_record(m, META_DIBCREATEPATTERNBRUSH);
            put16(&m->data, BS_DIBPATTERN);
            put16(&m->data, DIB_RGB_COLORS);
            W16SURFACE* s = o->pattern;
            BITMAPINFOHEADER bh{40, s->w, s->h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
            put_bytes(&m->data, &bh, 40);
            size_t stride = (((size_t)s->w * 24 + 31) / 32) * 4;
            std::vector<uint8_t> row(stride);
            for (int y = s->h - 1; y >= 0; --y) {
                std::fill(row.begin(), row.end(), 0);
                for (int x = 0; x < s->w; ++x) {
                    uint32_t c = s->px[(size_t)y * s->w + x];
                    if (o->pattern_mono) c = c ? 0xFFFFFF : 0;
                    row[(size_t)x * 3] = (uint8_t)c;
                    row[(size_t)x * 3 + 1] = (uint8_t)(c >> 8);
                    row[(size_t)x * 3 + 2] = (uint8_t)(c >> 16);
                }
                put_bytes(&m->data, row.data(), stride);
            }
        } else {
            at = start_record(m, META_CREATEBRUSHINDIRECT);
            put16(&m->data, o->brush.lbStyle);
            put32(&m->data, o->brush.lbColor);
            put16(&m->data, w16v(o->brush.lbHatch));
        }
        break;
    case GK_FONT: {
        at = start_record(m, META_CREATEFONTINDIRECT);
        const LOGFONT& f = o->font;
        for (int v : {f.lfHeight, f.lfWidth, f.lfEscapement, f.lfOrientation, f.lfWeight})
            put16(&m->data, w16v(v));
        const BYTE b[8] = {f.lfItalic,       f.lfUnderline,     f.lfStrikeOut, f.lfCharSet,
                           f.lfOutPrecision, f.lfClipPrecision, f.lfQuality,   f.lfPitchAndFamily};
        put_bytes(&m->data, b, 8);
        put_bytes(&m->data, f.lfFaceName, LF_FACESIZE);
        break;
    }
    case GK_PALETTE:
        at = start_record(m, META_CREATEPALETTE);
        put16(&m->data, 0x300);
        put16(&m->data, (uint32_t)o->palette.size());
        put_bytes(&m->data, o->palette.data(), o->palette.size() * sizeof(PALETTEENTRY));
        break;
    case GK_REGION: {
        // Region object: next, type 6, count, size in bytes, scans, widest scan, bounds, then
        // each band as count of x values, top, bottom, the x pairs and the count again.
        at = start_record(m, META_CREATEREGION);
        std::vector<std::vector<RECT>> bands;
        for (const RECT& r : o->rgn.rects) {
            if (bands.empty() || bands.back()[0].top != r.top) bands.push_back({});
            bands.back().push_back(r);
        }
        size_t bytes = 20, widest = 0;
        for (auto& b : bands) {
            bytes += 8 + b.size() * 4;
            widest = std::max(widest, b.size() * 2);
        }
        RECT box;
        rgn_box(o->rgn, &box);
        for (uint32_t w : {0u, 6u, 0u, (uint32_t)bytes, (uint32_t)bands.size(), (uint32_t)widest})
            put16(&m->data, w);
        for (int v : {box.left, box.top, box.right, box.bottom}) put16(&m->data, w16v(v));
        for (auto& b : bands) {
            put16(&m->data, (uint32_t)b.size() * 2);
            put16(&m->data, w16v(b[0].top));
            put16(&m->data, w16v(b[0].bottom));
            for (const RECT& r : b) {
                put16(&m->data, w16v(r.left));
                put16(&m->data, w16v(r.right));
            }
            put16(&m->data, (uint32_t)b.size() * 2);
        }
        break;
    }
    default: return -1;
    }
    finish_record(m, at);
    size_t slot = 0;
    while (slot < m->slots.size() && m->slots[slot]) ++slot;
    if (slot == m->slots.size()) m->slots.push_back(0);
    m->slots[slot] = h;
    if (m->slots.size() > m->max_objects) m->max_objects = m->slots.size();
    return (int)slot;
}

// Appends the header and the closing record; answers the metafile's bytes.
std::vector<uint8_t> finish(W16MFREC* m) {
    size_t at = start_record(m, 0);
    finish_record(m, at);
    std::vector<uint8_t> out;
    put16(&out, m->path.empty() ? 1 : 2);
    put16(&out, 9);
    put16(&out, 0x300);
    put32(&out, (uint32_t)((m->data.size() + 18) / 2));
    put16(&out, (uint32_t)m->max_objects);
    put32(&out, m->max_record);
    put16(&out, 0);
    out.insert(out.end(), m->data.begin(), m->data.end());
    return out;
}

// Writes a disk metafile, unless a read-only setting covers its path or it names something other
// than a regular file.
bool write_host(const std::string& dos, const std::vector<uint8_t>& data) {
    std::string full, host;
    if (w16_dos_fullpath(dos.c_str(), &full) != 0 || w16_dos_to_host(full.c_str(), &host) != 0 ||
        w16_dos_readonly(full, host))
        return false;
    int err = 0;
    int fd = w16_host_open(host, O_WRONLY | O_CREAT | O_TRUNC, &err);
    FILE* f = fd < 0 ? nullptr : fdopen(fd, "wb");
    if (!f) {
        if (fd >= 0) close(fd);
        return false;
    }
    bool ok = fwrite(data.data(), 1, data.size(), f) == data.size();
    return fclose(f) == 0 && ok;
}

HMETAFILE new_metafile(std::vector<uint8_t> data, const std::string& path) {
    W16GDIOBJ* o = new W16GDIOBJ;
    o->kind = GK_METAFILE;
    o->data = std::move(data);
    o->path = path;
    return gdi_add(o);
}

} // namespace

W16MFREC* gdi_mf(HDC hdc) {
    W16DC* dc = gdi_dc(hdc);
    return dc && dc->kind == DC_METAFILE ? (W16MFREC*)dc->ext : nullptr;
}

void gdi_mf_rec(W16MFREC* m, WORD func, std::initializer_list<int> params) {
    size_t at = start_record(m, func);
    for (int p : params) put16(&m->data, w16v(p));
    finish_record(m, at);
}

void gdi_mf_colour(W16MFREC* m, WORD func, COLORREF c, std::initializer_list<int> after) {
    size_t at = start_record(m, func);
    put32(&m->data, c);
    for (int p : after) put16(&m->data, w16v(p));
    finish_record(m, at);
}

void gdi_mf_text(W16MFREC* m, int x, int y, const char* s, int n) {
    size_t at = start_record(m, META_TEXTOUT);
    put16(&m->data, (uint32_t)n);
    put_bytes(&m->data, s, (size_t)n);
    put16(&m->data, w16v(y));
    put16(&m->data, w16v(x));
    finish_record(m, at);
}

void gdi_mf_exttext(W16MFREC* m, int x, int y, UINT options, const RECT* r, const char* s, int n,
                    const int* dx) {
    size_t at = start_record(m, META_EXTTEXTOUT);
    put16(&m->data, w16v(y));
    put16(&m->data, w16v(x));
    put16(&m->data, (uint32_t)n);
    if (!r) options &= ~(UINT)(ETO_OPAQUE | ETO_CLIPPED);
    put16(&m->data, options);
    if (options & (ETO_OPAQUE | ETO_CLIPPED))
        for (int v : {r->left, r->top, r->right, r->bottom}) put16(&m->data, w16v(v));
    put_bytes(&m->data, s, (size_t)n);
    for (int i = 0; dx && i < n; ++i) put16(&m->data, w16v(dx[i]));
    finish_record(m, at);
}

void gdi_mf_poly(W16MFREC* m, WORD func, const POINT* pts, const int* counts, int npolys) {
    size_t at = start_record(m, func);
    int total = 0;
    if (func == META_POLYPOLYGON) {
        put16(&m->data, (uint32_t)npolys);
        for (int k = 0; k < npolys; ++k) put16(&m->data, (uint32_t)counts[k]);
    }
    for (int k = 0; k < npolys; ++k) total += counts[k];
    if (func != META_POLYPOLYGON) put16(&m->data, (uint32_t)total);
    for (int i = 0; i < total; ++i) {
        put16(&m->data, w16v(pts[i].x));
        put16(&m->data, w16v(pts[i].y));
    }
    finish_record(m, at);
}

// Records the selection of obj (creating it in the metafile first); a region becomes the clip.
void gdi_mf_select(W16MFREC* m, HGDIOBJ obj) {
    W16GDIOBJ* o = gdi_obj(obj, 0);
    if (!o) return;
    int slot = record_create(m, obj);
    if (slot < 0) return;
    WORD func = o->kind == GK_REGION    ? META_SELECTCLIPREGION
                : o->kind == GK_PALETTE ? META_SELECTPALETTE
                                        : META_SELECTOBJECT;
    gdi_mf_rec(m, func, {slot});
}

// Records a region call: the region (and brush) made objects of the metafile first.
void gdi_mf_region(W16MFREC* m, WORD func, HRGN rgn, HBRUSH brush, int w, int h) {
    int r = record_create(m, rgn);
    if (r < 0) return;
    if (func == META_FILLREGION || func == META_FRAMEREGION) {
        int b = record_create(m, brush);
        if (b < 0) return;
        if (func == META_FRAMEREGION)
            gdi_mf_rec(m, func, {h, w, b, r});
        else
            gdi_mf_rec(m, func, {b, r});
        return;
    }
    gdi_mf_rec(m, func, {r});
}

// Records a DIB call: the parameters, then the DIB's header, colour table and bits.
void gdi_mf_dib(W16MFREC* m, WORD func, std::initializer_list<int> params, const void* bmi,
                const void* bits, UINT usage, int rows) {
    W16DIBINFO di;
    if (!gdi_dib_info(bmi, gdi_avail(bmi), usage, nullptr, &di) || !bits) return;
    size_t image =
        di.compression == BI_RGB ? di.stride * (size_t)(rows > 0 ? rows : di.h) : di.image_size;
    size_t at = start_record(m, func);
    for (int p : params) put16(&m->data, w16v(p));
    put_bytes(&m->data, bmi, di.header_size);
    put_bytes(&m->data, bits, image);
    finish_record(m, at);
}

// Records BitBlt or StretchBlt from a DC as the source pixels in a 24-bit DIB.
void gdi_mf_blt(W16MFREC* m, int x, int y, int w, int h, W16DC* src, int xs, int ys, int ws, int hs,
                DWORD rop, bool stretch) {
    if (!src || !src->surf || ws == 0 || hs == 0) return;
    int aw = ws < 0 ? -ws : ws, ah = hs < 0 ? -hs : hs;
    POINT s0 = gdi_lp_to_dp(src, POINT{ws < 0 ? xs + ws : xs, hs < 0 ? ys + hs : ys});
    s0.x += src->origin.x;
    s0.y += src->origin.y;
    size_t stride = (((size_t)aw * 24 + 31) / 32) * 4;
    std::vector<uint8_t> bits(stride * ah, 0);
    for (int r = 0; r < ah; ++r) {
        uint8_t* row = bits.data() + stride * (ah - 1 - r);
        for (int c = 0; c < aw; ++c) {
            int sx = s0.x + c, sy = s0.y + r;
            uint32_t v = 0;
            if (sx >= 0 && sy >= 0 && sx < src->surf->w && sy < src->surf->h) {
                size_t i = (size_t)sy * src->surf->w + sx;
                v = src->surf->indexed() ? src->surf->pal[src->surf->idx[i]] : src->surf->px[i];
            }
            row[c * 3] = (uint8_t)v;
            row[c * 3 + 1] = (uint8_t)(v >> 8);
            row[c * 3 + 2] = (uint8_t)(v >> 16);
        }
    }
    BITMAPINFOHEADER bh{40, aw, ah, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    int sxr = ws < 0 ? aw : 0, syr = hs < 0 ? ah : 0;
    if (stretch)
        gdi_mf_dib(m, META_DIBSTRETCHBLT,
                   {(int)(rop & 0xFFFF), (int)(rop >> 16), hs, ws, syr, sxr, h, w, y, x}, &bh,
                   bits.data(), DIB_RGB_COLORS, ah);
    else
        gdi_mf_dib(m, META_DIBBITBLT, {(int)(rop & 0xFFFF), (int)(rop >> 16), 0, 0, h, w, y, x},
                   &bh, bits.data(), DIB_RGB_COLORS, ah);
}

// An object about to be deleted leaves the table of every metafile being recorded.
void gdi_mf_deleted(HGDIOBJ h) {
    for (W16MFREC* m : open_recorders())
        for (size_t i = 0; i < m->slots.size(); ++i)
            if (m->slots[i] == h) {
                gdi_mf_rec(m, META_DELETEOBJECT, {(int)i});
                m->slots[i] = 0;
            }
}

// A metafile DC deleted without CloseMetaFile drops its recording.
void gdi_mf_dc_freed(W16DC* dc) {
    W16MFREC* m = (W16MFREC*)dc->ext;
    if (!m) return;
    auto& open = open_recorders();
    open.erase(std::find(open.begin(), open.end(), m));
    delete m;
    dc->ext = nullptr;
}

// A DC that records into a metafile: in memory for NULL, else the DOS file written at the close.
W16EXPORT HDC CreateMetaFile(LPCSTR file) {
    HDC hdc = gdi_new_dc(DC_METAFILE);
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return 0;
    W16MFREC* m = new W16MFREC;
    if (file && *file) m->path = file;
    dc->ext = m;
    open_recorders().push_back(m);
    return hdc;
}

W16EXPORT HMETAFILE CloseMetaFile(HDC hdc) {
    W16MFREC* m = gdi_mf(hdc);
    if (!m) return 0;
    std::vector<uint8_t> data = finish(m);
    std::string path = m->path;
    auto& open = open_recorders();
    open.erase(std::find(open.begin(), open.end(), m));
    gdi_dc(hdc)->ext = nullptr;
    delete m;
    DeleteDC(hdc);
    if (!path.empty() && !write_host(path, data)) return 0;
    return new_metafile(std::move(data), path);
}

W16EXPORT BOOL DeleteMetaFile(HMETAFILE mf) {
    if (!gdi_obj(mf, GK_METAFILE)) return FALSE;
    return DeleteObject(mf);
}

// Copies the metafile to a DOS file (a disk metafile) or, for NULL, into memory.
W16EXPORT HMETAFILE CopyMetaFile(HMETAFILE mf, LPCSTR file) {
    W16GDIOBJ* o = gdi_obj(mf, GK_METAFILE);
    if (!o) return 0;
    std::vector<uint8_t> data = o->data;
    std::string path = file && *file ? file : "";
    if (data.size() >= 2) data[0] = path.empty() ? 1 : 2;
    if (!path.empty() && !write_host(path, data)) return 0;
    return new_metafile(std::move(data), path);
}

// Reads a disk metafile; its header must be one and its size must fit the file.
W16EXPORT HMETAFILE GetMetaFile(LPCSTR file) {
    std::string host;
    if (!file || w16_dos_to_host(file, &host) != 0) return 0;
    int err = 0;
    int fd = w16_host_open(host, O_RDONLY, &err);
    FILE* f = fd < 0 ? nullptr : fdopen(fd, "rb");
    if (!f) {
        if (fd >= 0) close(fd);
        return 0;
    }
    std::vector<uint8_t> data;
    uint8_t buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0 && data.size() < 64u * 1024 * 1024)
        data.insert(data.end(), buf, buf + n);
    fclose(f);
    if (!gdi_mf_header_ok(data.data(), data.size())) return 0;
    return new_metafile(std::move(data), file);
}

// Hands the metafile's bytes over in a global block; the handle is no longer valid.
W16EXPORT HGLOBAL GetMetaFileBits(HMETAFILE mf) {
    W16GDIOBJ* o = gdi_obj(mf, GK_METAFILE);
    if (!o) return 0;
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, (DWORD)o->data.size());
    void* p = GlobalLock(g);
    if (!p) return 0;
    memcpy(p, o->data.data(), o->data.size());
    GlobalUnlock(g);
    DeleteObject(mf);
    return g;
}

// Makes a memory metafile of a global block's bytes (the block then belongs to the metafile).
W16EXPORT HMETAFILE SetMetaFileBits(HGLOBAL bits) {
    const uint8_t* p = (const uint8_t*)GlobalLock(bits);
    if (!p) return 0;
    size_t n = GlobalSize(bits);
    std::vector<uint8_t> data;
    if (gdi_mf_header_ok(p, n)) data.assign(p, p + n);
    GlobalUnlock(bits);
    if (data.empty()) return 0;
    GlobalFree(bits);
    return new_metafile(std::move(data), "");
}

W16API const uint8_t* w16_metafile_bytes(HMETAFILE mf, size_t* size) {
    W16GDIOBJ* o = gdi_obj(mf, GK_METAFILE);
    if (!o) return nullptr;
    *size = o->data.size();
    return o->data.data();
}
