// The metafile player: PlayMetaFile, PlayMetaFileRecord and EnumMetaFile. Every record is checked
// against the data before it is read: a record that runs past the end, or whose size is zero,
// ends the play with FALSE; parameters a record lacks count as zero; object slots are checked
// against the table the header declares.
#include <cstring>
#include "gdi_private.h"

namespace {

// One record's parameters with bounds: words past the record read as 0.
struct Params {
    // Points at the first parameter word, just past the record's 6-byte size and function, and is
    // borrowed from the caller's record.
    const uint8_t* p;
    size_t n; // words
    // Signed 16-bit read, for coordinates and extents: the word 0xFFFF gives -1 here and 65535
    // through u().
    int s(size_t i) const { return i < n ? (int16_t)gdi_rd16(p + i * 2) : 0; }
    uint32_t u(size_t i) const { return i < n ? gdi_rd16(p + i * 2) : 0; }
    // The low word comes first, as put32 in metafile.cpp writes it.
    uint32_t dw(size_t i) const { return u(i) | u(i + 1) << 16; }
    const uint8_t* bytes(size_t word, size_t count) const {
        // Offsets are in words but count is in bytes. A count of 0 still tests that the word
        // offset is not past the end, which is how the DIB readers use it.
        return word * 2 + count <= n * 2 ? p + word * 2 : nullptr;
    }
};

// Puts a new object in the lowest free slot; an object that finds none is deleted.
void keep(HANDLETABLE* table, int nhandles, HGDIOBJ h) {
    if (!h) return;
    // The recorder also takes the lowest free slot, so the numbers in later select and delete
    // records match this table without being stored in the create record.
    for (int i = 0; i < nhandles; ++i)
        if (!table->objectHandle[i]) {
            table->objectHandle[i] = h;
            return;
        }
    // No slot would ever refer to the object, so nothing else could delete it.
    DeleteObject(h);
}

HGDIOBJ slot(HANDLETABLE* table, int nhandles, int i) {
    // A slot number outside the table gives 0, the same as an empty slot.
    return i >= 0 && i < nhandles ? table->objectHandle[i] : 0;
}

std::vector<POINT> points(const Params& a, size_t first, size_t count) {
    std::vector<POINT> v;
    // Stops at the last point that lies wholly inside the record, so callers detect a truncated
    // list by comparing the size with the count they asked for.
    for (size_t i = 0; i < count && first + 2 * i + 1 < a.n; ++i)
        v.push_back(POINT{a.s(first + 2 * i), a.s(first + 2 * i + 1)});
    return v;
}

// A region from its metafile form (see metafile.cpp), every count checked.
HRGN region_of(const Params& a) {
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    // Word 4 holds the number of bands, and the first band follows the ten words of fixed fields
    // and bounds.
    size_t scans = a.u(4), at = 10;
    for (size_t k = 0; k < scans && at + 3 <= a.n; ++k) {
        size_t count = a.u(at);
        int top = a.s(at + 1), bottom = a.s(at + 2);
        // A band needs its three leading words, its x values and the repeated count. One that does
        // not fit ends the loop, and the bands already read are kept.
        if (at + 3 + count + 1 > a.n) break;
        // The x values come in left, right pairs. With a count of 4 the band makes two rectangles
        // sharing top and bottom; an odd last value is ignored.
        for (size_t i = 0; i + 1 < count; i += 2) {
            HRGN one = CreateRectRgn(a.s(at + 3 + i), top, a.s(at + 4 + i), bottom);
            CombineRgn(r, r, one, RGN_OR);
            DeleteObject(one);
        }
        // With 4 x values the next band starts 3 + 4 + 1 = 8 words further on.
        at += 3 + count + 1;
    }
    return r;
}

// A copy of record bytes in a global block: aligned, and bounded for the DIB readers, which
// check sizes against the block a pointer lies in.
struct GlobalCopy {
    // This struct owns the block and frees it when the caller's scope ends, so it is passed by
    // pointer; a copied struct would free the block twice.
    HGLOBAL h = 0;
    uint8_t* p = nullptr;
    ~GlobalCopy() {
        if (!h) return;
        GlobalUnlock(h);
        GlobalFree(h);
    }
};

// The DIB at word w of the record (header and table, then bits), copied out.
bool dib_at(const Params& a, size_t w, GlobalCopy* copy, const BITMAPINFO** bmi, const void** bits,
            UINT usage) {
    // Success here also means w <= a.n, so the subtraction below cannot wrap around.
    const uint8_t* p = a.bytes(w, 0);
    if (!p) return false;
    size_t avail = (a.n - w) * 2;
    W16DIBINFO di;
    if (!gdi_dib_info(p, avail, usage, nullptr, &di)) return false;
    copy->h = GlobalAlloc(GMEM_MOVEABLE, (DWORD)avail);
    copy->p = (uint8_t*)GlobalLock(copy->h);
    // The early return leaves the handle in copy, whose destructor releases it.
    if (!copy->p) return false;
    memcpy(copy->p, p, avail);
    *bmi = (const BITMAPINFO*)copy->p;
    *bits = copy->p + di.header_size;
    return true;
}

// Plays one record; answers false for a record GDI cannot play. A RestoreDC never goes back past
// the saved state numbered base (the one PlayMetaFile keeps for itself).
bool play(HDC hdc, HANDLETABLE* table, int nh, WORD func, const Params& a, int base) {
    // Parameters are mostly stored last argument first, so the highest index is usually the first
    // argument after hdc. Calls that are reached have their own result ignored; false comes from
    // malformed parameters or an unhandled function.
    switch (func) {
    case META_SETBKCOLOR: SetBkColor(hdc, a.dw(0)); break;
    case META_SETTEXTCOLOR: SetTextColor(hdc, a.dw(0)); break;
    case META_SETBKMODE: SetBkMode(hdc, a.s(0)); break;
    case META_SETMAPMODE: SetMapMode(hdc, a.s(0)); break;
    case META_SETROP2: SetROP2(hdc, a.s(0)); break;
    case META_SETPOLYFILLMODE: SetPolyFillMode(hdc, a.s(0)); break;
    case META_SETSTRETCHBLTMODE: SetStretchBltMode(hdc, a.s(0)); break;
    case META_SETTEXTCHAREXTRA: SetTextCharacterExtra(hdc, a.s(0)); break;
    case META_SETTEXTJUSTIFICATION: SetTextJustification(hdc, a.s(1), a.s(0)); break;
    case META_SETTEXTALIGN: SetTextAlign(hdc, a.u(0)); break;
    case META_SETWINDOWORG: SetWindowOrg(hdc, a.s(1), a.s(0)); break;
    case META_SETWINDOWEXT: SetWindowExt(hdc, a.s(1), a.s(0)); break;
    case META_SETVIEWPORTORG: SetViewportOrg(hdc, a.s(1), a.s(0)); break;
    case META_SETVIEWPORTEXT: SetViewportExt(hdc, a.s(1), a.s(0)); break;
    case META_OFFSETWINDOWORG: OffsetWindowOrg(hdc, a.s(1), a.s(0)); break;
    case META_OFFSETVIEWPORTORG: OffsetViewportOrg(hdc, a.s(1), a.s(0)); break;
    case META_SCALEWINDOWEXT: ScaleWindowExt(hdc, a.s(3), a.s(2), a.s(1), a.s(0)); break;
    case META_SCALEVIEWPORTEXT: ScaleViewportExt(hdc, a.s(3), a.s(2), a.s(1), a.s(0)); break;
    case META_LINETO: LineTo(hdc, a.s(1), a.s(0)); break;
    case META_MOVETO: MoveTo(hdc, a.s(1), a.s(0)); break;
    case META_EXCLUDECLIPRECT: ExcludeClipRect(hdc, a.s(3), a.s(2), a.s(1), a.s(0)); break;
    case META_INTERSECTCLIPRECT: IntersectClipRect(hdc, a.s(3), a.s(2), a.s(1), a.s(0)); break;
    case META_OFFSETCLIPRGN: OffsetClipRgn(hdc, a.s(1), a.s(0)); break;
    case META_ARC: Arc(hdc, a.s(7), a.s(6), a.s(5), a.s(4), a.s(3), a.s(2), a.s(1), a.s(0)); break;
    case META_PIE: Pie(hdc, a.s(7), a.s(6), a.s(5), a.s(4), a.s(3), a.s(2), a.s(1), a.s(0)); break;
    case META_CHORD:
        Chord(hdc, a.s(7), a.s(6), a.s(5), a.s(4), a.s(3), a.s(2), a.s(1), a.s(0));
        break;
    case META_ELLIPSE: Ellipse(hdc, a.s(3), a.s(2), a.s(1), a.s(0)); break;
    case META_RECTANGLE: Rectangle(hdc, a.s(3), a.s(2), a.s(1), a.s(0)); break;
    case META_ROUNDRECT: RoundRect(hdc, a.s(5), a.s(4), a.s(3), a.s(2), a.s(1), a.s(0)); break;
    case META_PATBLT: PatBlt(hdc, a.s(5), a.s(4), a.s(3), a.s(2), a.dw(0)); break;
    case META_SAVEDC: SaveDC(hdc); break;
    case META_RESTOREDC: {
        W16DC* dc = gdi_dc(hdc);
        int depth = dc ? (int)dc->saved.size() : 0, n = a.s(0);
        // A negative n counts back from the newest saved state, so -1 means the state numbered
        // depth. With base 1 and depth 1, -1 gives target 1 and is skipped; after a META_SAVEDC
        // depth is 2, the target is 2 and the restore runs.
        int target = n < 0 ? depth + n + 1 : n;
        if (target > base) RestoreDC(hdc, n);
        break;
    }
    case META_SETPIXEL: SetPixel(hdc, a.s(3), a.s(2), a.dw(0)); break;
    case META_FLOODFILL: FloodFill(hdc, a.s(3), a.s(2), a.dw(0)); break;
    case META_EXTFLOODFILL: ExtFloodFill(hdc, a.s(4), a.s(3), a.dw(1), a.u(0)); break;
    case META_TEXTOUT: {
        size_t n = a.u(0), words = (n + 1) / 2;
        const uint8_t* s = a.bytes(1, n);
        // The position follows the padded string. For n = 5 the text takes words 1 to 3, y is word
        // 4 and x word 5, so the record needs 6 parameter words.
        if (!s || a.n < 1 + words + 2) return false;
        TextOut(hdc, a.s(1 + words + 1), a.s(1 + words), (const char*)s, (int)n);
        break;
    }
    case META_EXTTEXTOUT: {
        size_t n = a.u(2);
        UINT opt = a.u(3);
        size_t at = 4;
        RECT r{};
        bool has_rect = (opt & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
        // The rectangle is present only when one of these options is set, and it moves the string
        // from word 4 to word 8.
        if (has_rect) {
            r = RECT{a.s(4), a.s(5), a.s(6), a.s(7)};
            at = 8;
        }
        const uint8_t* s = a.bytes(at, n);
        if (!s) return false;
        size_t dxat = at + (n + 1) / 2;
        std::vector<int> dx;
        // The spacing array is optional and used only when complete. With a rectangle and n = 5,
        // the string starts at word 8, the spacing at 8 + 3 = 11, and 16 words are needed;
        // otherwise ExtTextOut gets a null array.
        if (a.n >= dxat + n)
            for (size_t i = 0; i < n; ++i) dx.push_back(a.s(dxat + i));
        ExtTextOut(hdc, a.s(1), a.s(0), opt, has_rect ? &r : nullptr, (const char*)s, (UINT)n,
                   dx.empty() ? nullptr : dx.data());
        break;
    }
    case META_POLYGON:
    case META_POLYLINE: {
        size_t n = a.u(0);
        std::vector<POINT> v = points(a, 1, n);
        // A triangle needs the count and 6 coordinate words; with fewer, nothing is drawn.
        if (v.size() != n) return false;
        if (func == META_POLYGON)
            Polygon(hdc, v.data(), (int)n);
        else
            Polyline(hdc, v.data(), (int)n);
        break;
    }
    case META_POLYPOLYGON: {
        size_t np = a.u(0), total = 0;
        // All the counts must be present before they are summed, because words past the end read
        // as 0 and would pass for empty polygons.
        if (a.n < 1 + np) return false;
        std::vector<int> counts;
        for (size_t k = 0; k < np; ++k) {
            counts.push_back((int)a.u(1 + k));
            total += a.u(1 + k);
        }
        // The points of all polygons follow the counts as one run, so they start at word 1 + np.
        std::vector<POINT> v = points(a, 1 + np, total);
        if (v.size() != total) return false;
        PolyPolygon(hdc, v.data(), counts.data(), (int)np);
        break;
    }
    case META_CREATEPENINDIRECT: {
        LOGPEN lp{(UINT)a.u(0), POINT{a.s(1), a.s(2)}, a.dw(3)};
        keep(table, nh, CreatePenIndirect(&lp));
        break;
    }
    case META_CREATEBRUSHINDIRECT: {
        LOGBRUSH lb{(UINT)a.u(0), a.dw(1), a.s(3)};
        // For these styles lbHatch stands for a pattern's handle or data, which a number from a
        // record cannot supply. A solid brush of lbColor fills the slot instead, keeping later
        // slot numbers in step.
        if (lb.lbStyle == BS_PATTERN || lb.lbStyle == BS_DIBPATTERN) lb.lbStyle = BS_SOLID;
        keep(table, nh, CreateBrushIndirect(&lb));
        break;
    }
    case META_DIBCREATEPATTERNBRUSH: {
        // Word 0 is the style and word 1 the colour usage; the packed DIB starts at word 2.
        const uint8_t* p = a.bytes(2, 0);
        if (!p) return false;
        size_t n = (a.n - 2) * 2;
        HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, (DWORD)n);
        void* q = GlobalLock(g);
        if (!q) return false;
        memcpy(q, p, n);
        GlobalUnlock(g);
        keep(table, nh, CreateDIBPatternBrush(g, a.u(1)));
        GlobalFree(g);
        break;
    }
    case META_CREATEFONTINDIRECT: {
        // The five numeric fields come first, then eight single-byte fields and the full face
        // name, 8 + LF_FACESIZE bytes in all.
        const uint8_t* b = a.bytes(5, 8 + LF_FACESIZE);
        if (!b) return false;
        LOGFONT lf{a.s(0), a.s(1), a.s(2), a.s(3), a.s(4), b[0], b[1],
                   b[2],   b[3],   b[4],   b[5],   b[6],   b[7], {}};
        // One byte less than the field is copied; the last stays 0 from the initialiser, so the
        // name is terminated even if the record's is not.
        memcpy(lf.lfFaceName, b + 8, LF_FACESIZE - 1);
        keep(table, nh, CreateFontIndirect(&lf));
        break;
    }
    case META_CREATEPALETTE: {
        size_t n = a.u(1);
        const uint8_t* e = a.bytes(2, n * 4);
        if (!e || n == 0) return false;
        // The version and count words and the entries are put together in an aligned buffer, after
        // the check that all n entries are present.
        std::vector<uint8_t> buf(4 + n * 4);
        memcpy(buf.data(), a.p, 4);
        memcpy(buf.data() + 4, e, n * 4);
        keep(table, nh, CreatePalette((const LOGPALETTE*)buf.data()));
        break;
    }
    case META_CREATEREGION: keep(table, nh, region_of(a)); break;
    case META_SELECTOBJECT: SelectObject(hdc, slot(table, nh, a.s(0))); break;
    case META_SELECTCLIPREGION: SelectClipRgn(hdc, slot(table, nh, a.s(0))); break;
    case META_SELECTPALETTE: SelectPalette(hdc, slot(table, nh, a.s(0)), FALSE); break;
    case META_REALIZEPALETTE: RealizePalette(hdc); break;
    case META_DELETEOBJECT: {
        int i = a.s(0);
        if (HGDIOBJ h = slot(table, nh, i)) {
            DeleteObject(h);
            // Clearing the slot lets keep() reuse it, as the recorder does, and stops the clean-up
            // after the play from deleting the handle a second time.
            table->objectHandle[i] = 0;
        }
        break;
    }
    // The brush slot is word 0 and the region slot word 1, as gdi_mf_region writes them.
    case META_FILLREGION: FillRgn(hdc, slot(table, nh, a.s(1)), slot(table, nh, a.s(0))); break;
    case META_FRAMEREGION:
        FrameRgn(hdc, slot(table, nh, a.s(3)), slot(table, nh, a.s(2)), a.s(1), a.s(0));
        break;
    case META_INVERTREGION: InvertRgn(hdc, slot(table, nh, a.s(0))); break;
    case META_PAINTREGION: PaintRgn(hdc, slot(table, nh, a.s(0))); break;
    case META_DIBBITBLT:
    case META_DIBSTRETCHBLT:
    case META_STRETCHDIB:
    case META_SETDIBTODEV: {
        const BITMAPINFO* bmi;
        const void* bits;
        // Declared outside the branches because bits and bmi point into its block, which has to
        // last until the drawing call returns.
        GlobalCopy copy;
        if (func == META_DIBBITBLT) {
            if (!dib_at(a, 8, &copy, &bmi, &bits, DIB_RGB_COLORS)) return false;
            int w = a.s(5), h = a.s(4);
            // The record counts the source y from the top, while StretchDIBits counts it from the
            // bottom of a bottom-up DIB. For a DIB 20 high, source y 5 and h 10, the result is 20
            // - 5 - 10 = 5.
            StretchDIBits(hdc, a.s(7), a.s(6), w, h, a.s(3), bmi->bmiHeader.biHeight - a.s(2) - h,
                          w, h, bits, bmi, DIB_RGB_COLORS, a.dw(0));
        } else if (func == META_DIBSTRETCHBLT) {
            if (!dib_at(a, 10, &copy, &bmi, &bits, DIB_RGB_COLORS)) return false;
            StretchDIBits(hdc, a.s(9), a.s(8), a.s(7), a.s(6), a.s(5),
                          bmi->bmiHeader.biHeight - a.s(4) - a.s(3), a.s(3), a.s(2), bits, bmi,
                          DIB_RGB_COLORS, a.dw(0));
        } else if (func == META_STRETCHDIB) {
            if (!dib_at(a, 11, &copy, &bmi, &bits, a.u(2))) return false;
            // Here the source y is passed on as recorded, and word 2 gives the colour usage for
            // both the DIB check and the call.
            StretchDIBits(hdc, a.s(10), a.s(9), a.s(8), a.s(7), a.s(6), a.s(5), a.s(4), a.s(3),
                          bits, bmi, a.u(2), a.dw(0));
        } else {
            if (!dib_at(a, 9, &copy, &bmi, &bits, a.u(0))) return false;
            SetDIBitsToDevice(hdc, a.s(8), a.s(7), a.s(6), a.s(5), a.s(4), a.s(3), a.u(2), a.u(1),
                              bits, bmi, a.u(0));
        }
        break;
    }
    case META_ESCAPE:
    case META_SETRELABS:
    // These are accepted without effect, so they count as played.
    case META_SETMAPPERFLAGS: break;
    default: return false;
    }
    return true;
}

// Walks the records of a metafile's bytes, calling fn(record, words) for each until the closing
// record; answers false when a record runs past the end or has a size of zero.
template <class F> bool walk(const uint8_t* p, size_t n, F&& fn) {
    if (!gdi_mf_header_ok(p, n)) return false;
    // The header size is stored in words: 9 gives byte 18, where the first record starts.
    size_t at = (size_t)gdi_rd16(p + 2) * 2;
    while (at + 6 <= n) {
        uint32_t words = gdi_rd32(p + at);
        // Three words are the size and function alone, so less could not be a record and 0 would
        // never advance. Dividing the remaining bytes keeps a huge size from overflowing the
        // comparison.
        if (words < 3 || words > (n - at) / 2) return false;
        WORD func = (WORD)gdi_rd16(p + at + 4);
        if (func == 0) return true;
        // A callback that stops the walk is not a data error, so the answer is still true;
        // EnumMetaFile keeps its own flag to tell the cases apart.
        if (!fn(p + at, (size_t)words)) return true;
        at += (size_t)words * 2;
    }
    // The data ended without a closing record of function 0.
    return false;
}

} // namespace

bool gdi_mf_header_ok(const uint8_t* p, size_t n) {
    // 18 bytes are the whole header, so callers may read its other fields, such as the object
    // count at offset 10, once this succeeds.
    if (!p || n < 18) return false;
    uint32_t type = gdi_rd16(p), hsize = gdi_rd16(p + 2), version = gdi_rd16(p + 4);
    return (type == 1 || type == 2) && hsize == 9 && (version == 0x300 || version == 0x100);
}

W16EXPORT BOOL PlayMetaFileRecord(HDC hdc, HANDLETABLE* table, const METARECORD* rec, UINT nh) {
    // rdSize is the sole bound on the parameter reads, so the caller must supply a record that
    // really holds that many words.
    if (!rec || !table || !gdi_dc(hdc) || rec->rdSize < 3) return FALSE;
    Params a{(const uint8_t*)rec->rdParm, (size_t)rec->rdSize - 3};
    // Base 0 lets a META_RESTOREDC record reach any state saved on the DC, since this call saves
    // none itself.
    return play(hdc, table, (int)nh, rec->rdFunction, a, 0);
}

// Plays every record onto the DC; the DC's state is the same afterwards and the objects the
// metafile made are deleted.
W16EXPORT BOOL PlayMetaFile(HDC hdc, HMETAFILE mf) {
    size_t n = 0;
    const uint8_t* p = w16_metafile_bytes(mf, &n);
    if (!p || !gdi_dc(hdc) || !gdi_mf_header_ok(p, n)) return FALSE;
    int nh = (int)gdi_rd16(p + 10);
    // The extra element keeps the table non-empty when the header declares no objects; nh stays
    // the limit for slot numbers.
    std::vector<HGDIOBJ> slots((size_t)nh + 1, 0);
    HANDLETABLE* table = (HANDLETABLE*)slots.data();
    int saved = SaveDC(hdc);
    bool ok = walk(p, n, [&](const uint8_t* rec, size_t words) {
        Params a{rec + 6, words - 3};
        // The result is ignored, so a record that cannot be played is skipped and the rest still
        // run. The final answer tells only whether the walk reached the closing record.
        play(hdc, table, nh, (WORD)gdi_rd16(rec + 4), a, saved);
        return true;
    });
    // The restore comes before the deletions so that the metafile's pens, brushes and fonts are no
    // longer selected in the DC when they are deleted.
    RestoreDC(hdc, saved);
    for (HGDIOBJ h : slots)
        if (h) DeleteObject(h);
    return ok;
}

// Calls proc for every record with the object table; stops when proc answers 0.
W16EXPORT BOOL EnumMetaFile(HDC hdc, HMETAFILE mf, MFENUMPROC proc, LPARAM data) {
    size_t n = 0;
    // p points into the metafile's own storage, so mf has to stay alive until the walk ends.
    const uint8_t* p = w16_metafile_bytes(mf, &n);
    if (!p || !proc || !gdi_mf_header_ok(p, n)) return FALSE;
    int nh = (int)gdi_rd16(p + 10);
    std::vector<HGDIOBJ> slots((size_t)nh + 1, 0);
    HANDLETABLE* table = (HANDLETABLE*)slots.data();
    std::vector<uint8_t> copy;
    bool stopped = false;
    bool ok = walk(p, n, [&](const uint8_t* rec, size_t words) {
        // proc gets a writable copy, so its changes do not reach the metafile. The buffer is
        // reused for the next record, and proc must not keep the pointer.
        copy.assign(rec, rec + words * 2);
        if (!proc(hdc, table, (METARECORD*)copy.data(), nh, data)) {
            stopped = true;
            return false;
        }
        return true;
    });
    for (HGDIOBJ h : slots)
        if (h) DeleteObject(h);
    return ok && !stopped;
}
