// Directories of KS89TIF6: an image file directory read entry by entry into the record of the
// loaded directory (the handled tags kept, every other one dropped), its values in host order,
// the checks that make it an image the raster contract can carry, and the byte counts of strips
// made up when the directory has none.
#include <cstring>
#include <initializer_list>
#include "tif_private.h"

namespace {

// Bytes of a value of a field type: SHORT and SSHORT 2, LONG and SLONG 4, RATIONAL and SRATIONAL
// 8, any other type 1.
DWORD type_size(WORD type) {
    switch (type) {
    case 3:
    case 6: return 2;
    case 4:
    case 9: return 4;
    case 5:
    case 10: return 8;
    default: return 1;
    }
}

WORD get16(const TIFSTATE* st, const BYTE* p) {
    return st->big ? kv_get16be(p) : kv_get16(p);
}

DWORD get32(const TIFSTATE* st, const BYTE* p) {
    return st->big ? kv_get32be(p) : kv_get32(p);
}

// One directory entry as read (12 bytes: tag, type, count, value or offset).
struct Entry {
    WORD tag, type;
    DWORD count;
    BYTE field[4];
};

// The index-th value of raw values of a type as a number: BYTE, SHORT and LONG as they are, a
// RATIONAL as its numerator.
DWORD raw_value(const TIFSTATE* st, const BYTE* raw, WORD type, DWORD index) {
    switch (type_size(type)) {
    case 2: return get16(st, raw + 2 * index);
    case 4: return get32(st, raw + 4 * index);
    case 8: return get32(st, raw + 8 * index);
    default: return raw[index];
    }
}

// The types a handled tag's values may come in: BYTE, SHORT, LONG and RATIONAL.
bool convertible(WORD type) {
    return type == 1 || type == 3 || type == 4 || type == 5;
}

// The values of an entry as a block of dwords, read whole however many there are; the count is
// first bounded by what the file can hold. 0 when they cannot be had.
HGLOBAL entry_values(VWHFILE f, TIFSTATE* st, const Entry& e, DWORD* count) {
    DWORD size = type_size(e.type);
    DWORD n = e.count;
    if (n > st->file_size / size) n = st->file_size / size;
    *count = n;
    HGLOBAL out = GlobalAlloc(GHND, n ? n * 4 : 4);
    if (!out) return 0;
    DWORD bytes = n * size;
    HGLOBAL raw = 0;
    const BYTE* src = e.field;
    if (bytes > 4) {
        raw = GlobalAlloc(GHND, bytes);
        if (!raw) {
            GlobalFree(out);
            return 0;
        }
        src = (const BYTE*)GlobalLock(raw);
        tif_read_at(f, st, get32(st, e.field), (BYTE*)src, bytes);
    }
    DWORD* d = (DWORD*)GlobalLock(out);
    for (DWORD i = 0; i < n; ++i) d[i] = raw_value(st, src, e.type, i);
    GlobalUnlock(out);
    if (raw) {
        GlobalUnlock(raw);
        GlobalFree(raw);
    }
    return out;
}

// The first value of a tag used as one value (BitsPerSample gives one for each sample), capped at
// 65535: from the value field, or from the file when the values do not fit in it.
WORD one_value(VWHFILE f, TIFSTATE* st, const Entry& e) {
    BYTE b[8] = {};
    const BYTE* src = e.field;
    if (e.count > 4 / type_size(e.type)) {
        tif_read_at(f, st, get32(st, e.field), b, type_size(e.type));
        src = b;
    }
    DWORD v = raw_value(st, src, e.type, 0);
    return (WORD)(v > 0xFFFF ? 0xFFFF : v);
}

// Made-up byte counts for a directory without StripByteCounts: the distance to the next strip
// when that is larger, for the last strip the rest of the file; else the rest of the file, at
// most 4096.
HGLOBAL made_up_counts(TIFSTATE* st) {
    TIFDIR* d = &st->dir;
    HGLOBAL h = GlobalAlloc(GHND, d->strips ? d->strips * 4u : 4u);
    if (!h) return 0;
    DWORD* c = (DWORD*)GlobalLock(h);
    DWORD end = st->file_size > st->base ? st->file_size - st->base : 0;
    for (WORD i = 0; i < d->strips; ++i) {
        DWORD at = tif_value(d->hoffsets, i);
        DWORD next = i + 1 < d->strips ? tif_value(d->hoffsets, i + 1) : end;
        if (next > at)
            c[i] = next - at;
        else
            c[i] = end - at < 4096 ? end - at : 4096;
    }
    GlobalUnlock(h);
    return h;
}

// Checks the directory and completes it; 0 when it is an image the filter shows.
int check(TIFSTATE* st) {
    TIFDIR* d = &st->dir;
    if (!d->has_width) return 4;
    if (!d->has_height) return 5;
    if (!d->width) return 16;
    if (!d->height) return 17;
    // A JPEG directory finds its data from its TileByteCounts; every other one needs strips.
    bool jpeg = d->compression == TIF_JPEG;
    if (!jpeg && (!d->hoffsets || !d->strips)) return 6;
    if (d->bps != 1 && d->bps != 4 && d->bps != 8) return 12;
    DWORD depth = (DWORD)d->bps * d->spp;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 24) return 12;
    if (d->photometric > 3 && d->photometric != 6) return 9;
    if (d->predictor == 2 && d->bps != 8) return 18;
    if (d->predictor != 1 && d->predictor != 2) return 10;
    if (d->compression != TIF_NONE && d->compression != TIF_LZW &&
        d->compression != TIF_PACKBITS && !tif_is_ccitt(d) && !jpeg)
        return 1;
    // CCITT data are bilevel.
    if (tif_is_ccitt(d) && depth != 1) return 12;
    if (d->rows_per_strip > d->height || d->rows_per_strip == 0 || d->strips == 1)
        d->rows_per_strip = d->height;
    d->row_bytes = ((DWORD)d->width * depth + 7) / 8;
    if (d->row_bytes > 0xFFFF) return 16;
    // The row before a two-dimensional row is kept in the save data.
    if (tif_is_2d(d) && d->row_bytes > TIF_REFERENCE_MAX) return 16;
    if (jpeg) return 0;
    if (!d->hcounts && !(d->hcounts = made_up_counts(st))) return 2;
    // A strip is no longer than the file holds after its offset.
    DWORD* c = (DWORD*)GlobalLock(d->hcounts);
    DWORD end = st->file_size > st->base ? st->file_size - st->base : 0;
    for (WORD i = 0; i < d->strips; ++i) {
        DWORD at = tif_value(d->hoffsets, i), most = at < end ? end - at : 0;
        if (i * 4u < GlobalSize(d->hcounts) && c[i] > most) c[i] = most;
    }
    GlobalUnlock(d->hcounts);
    return 0;
}

} // namespace

DWORD tif_read_at(VWHFILE f, TIFSTATE* st, DWORD offset, void* buf, DWORD count) {
    DWORD at = st->base + offset;
    if (at < offset || VWIOSEEK((IOOBJ)f, IOSEEK_SET, (LONG)at) != 0) return 0;
    return vw_io_read_all((IOOBJ)f, buf, count);
}

DWORD tif_value(HGLOBAL h, DWORD index) {
    if (!h || (index + 1) * 4 > GlobalSize(h)) return 0;
    const DWORD* v = (const DWORD*)GlobalLock(h);
    DWORD out = v[index];
    GlobalUnlock(h);
    return out;
}

void tif_free_dir(TIFSTATE* st) {
    TIFDIR* d = &st->dir;
    for (HGLOBAL* h :
         {&d->hoffsets, &d->hcounts, &d->hsub, &d->hrow, &d->hdecode, &d->hstrip, &d->hlzw,
          &d->hreference, &d->hwhite, &d->hblack, &d->hqtables, &d->hdctables, &d->hactables,
          &d->hsubsampling, &d->htilecounts}) {
        if (!*h) continue;
        while (GlobalFlags(*h) & GMEM_LOCKCOUNT) GlobalUnlock(*h);
        GlobalFree(*h);
        *h = 0;
    }
    memset(d, 0, sizeof *d);
    st->loaded = 0;
}

int tif_read_dir(VWHFILE f, TIFSTATE* st, DWORD offset) {
    tif_free_dir(st);
    TIFDIR* d = &st->dir;
    d->bps = 1, d->spp = 1, d->predictor = 1, d->rows_per_strip = 0xFFFF, d->compression = 1;
    d->loaded_strip = -1;
    st->loaded = offset;
    BYTE b[12];
    if (tif_read_at(f, st, offset, b, 2) != 2) return -1;
    WORD n = get16(st, b);
    for (WORD i = 0; i < n; ++i) {
        if (tif_read_at(f, st, offset + 2 + 12u * i, b, 12) != 12) return -1;
        Entry e{get16(st, b), get16(st, b + 2), get32(st, b + 4), {b[8], b[9], b[10], b[11]}};
        if (!e.count) continue;
        DWORD count = 0;
        HGLOBAL* array = nullptr;
        switch (e.tag) {
        case 256: d->width = one_value(f, st, e), d->has_width = TRUE; break;
        case 257: d->height = one_value(f, st, e), d->has_height = TRUE; break;
        case 258: d->bps = one_value(f, st, e); break;
        case 259: d->compression = one_value(f, st, e); break;
        case 262: d->photometric = one_value(f, st, e); break;
        case 266: d->fill = one_value(f, st, e), d->has_fill = TRUE; break;
        case 277: d->spp = one_value(f, st, e); break;
        case 278: d->rows_per_strip = one_value(f, st, e); break;
        case 317: d->predictor = one_value(f, st, e); break;
        case 292: d->t4options = one_value(f, st, e); break;
        case 320:
            if (e.type != 3) return 1;
            d->colormap_n = e.count;
            d->colormap = e.count * 2 > 4 ? get32(st, e.field) : 0;
            break;
        case 273: array = &d->hoffsets; break;
        case 279: array = &d->hcounts; break;
        case 330: array = &d->hsub; break;
        case 515: d->restart_interval = one_value(f, st, e); break;
        case 519: array = &d->hqtables; break;
        case 520: array = &d->hdctables; break;
        case 521: array = &d->hactables; break;
        case 530: array = &d->hsubsampling; break;
        case 325: array = &d->htilecounts; break;
        default: continue;
        }
        if (!convertible(e.type)) return 1;
        if (!array) continue;
        if (*array) GlobalFree(*array);
        *array = entry_values(f, st, e, &count);
        if (!*array) return 2;
        if (e.tag == 273) d->strips = (WORD)(count < 0xFFFF ? count : 0xFFFF);
        if (e.tag == 330) d->subs = count;
        if (e.tag == 519) d->qtables = count;
        if (e.tag == 520) d->dctables = count;
        if (e.tag == 521) d->actables = count;
        if (e.tag == 530) d->subsamplings = count;
        if (e.tag == 325) d->tilecounts = count;
    }
    if (tif_read_at(f, st, offset + 2 + 12u * n, b, 4) == 4) {
        DWORD next = get32(st, b);
        if (next && tif_read_at(f, st, next, b + 4, 2) == 2) d->next = next;
    }
    return check(st);
}
