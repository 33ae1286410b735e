// The containers KS89BMP finds its bitmaps in: bitmap files, icon and cursor directories (one
// image a section, with the transparency mask folded into the rows), the preview records of Corel
// Draw 2.x and 4.0/5.0, the preview inside a Corel Draw 3.0 RIFF file, Word for Windows picture
// records and device-independent bitmaps inside metafile records.
#include <cstring>
#include "bmf_private.h"

namespace {

// The file header of a bitmap file, 14 bytes:
//   offset size meaning
//   0      2    type ("BM")
//   2      4    file size
//   6      4    reserved
//   10     4    offset of the pixels from the start of the file header
bool bmf_file_header(VWHFILE f, BMFSTATE* st) {
    DWORD start = bmf_tell(f);
    BYTE h[14];
    if (bmf_read(f, h, 14) != 14) return false;
    st->header_pos = start + 14;
    st->file_pixels = start + kv_get32(h + 10);
    return true;
}

// Skips forward; a size that would go backwards (2 GB or more) fails the walk.
bool bmf_forward(VWHFILE f, DWORD n) {
    return n < 0x80000000u && bmf_skip(f, (LONG)n);
}

// The RIFF walk of a Corel Draw 3.0 file: in the "page" list, the "imhd" chunk, whose data hold
// a bitmap file. False when the file is no RIFF file, the data end or a size leads nowhere.
bool bmf_riff_preview(VWHFILE f) {
    BYTE id[4];
    DWORD size = 0;
    if (bmf_read(f, id, 4) != 4 || memcmp(id, "RIFF", 4) || !bmf_forward(f, 8)) return false;
    for (;;) {
        if (bmf_read(f, id, 4) != 4 || !bmf_get32(f, &size)) return false;
        if (memcmp(id, "LIST", 4)) {
            if (!bmf_forward(f, size)) return false;
            continue;
        }
        if (bmf_read(f, id, 4) != 4) return false;
        if (memcmp(id, "page", 4)) {
            if (!bmf_forward(f, size >= 4 ? size - 4 : 0)) return false;
            continue;
        }
        for (;;) {
            if (bmf_read(f, id, 4) != 4 || !bmf_get32(f, &size)) return false;
            if (!memcmp(id, "imhd", 4)) return true;
            if (!bmf_forward(f, size)) return false;
        }
    }
}

// The metafile walk: past the header, record by record to the first one that carries a
// device-independent bitmap, the stream left at its bitmap header. False when the data end or a
// record of fewer than 3 words would not move the walk on.
bool bmf_metafile_bitmap(VWHFILE f) {
    WORD header_words = 0;
    if (!bmf_skip(f, 2) || !bmf_get16(f, &header_words)) return false;
    if (!bmf_forward(f, header_words > 2 ? (DWORD)(header_words - 2) * 2 : 0)) return false;
    for (;;) {
        DWORD words = 0;
        WORD function = 0;
        if (!bmf_get32(f, &words) || !bmf_get16(f, &function)) return false;
        switch (function) {
        case 0x0940: return bmf_forward(f, 16);
        case 0x0B41: return bmf_forward(f, 20);
        case 0x0F43: return bmf_forward(f, 22);
        default: break;
        }
        if (words < 3 || words > 0x3FFFFFFF || !bmf_forward(f, (words - 3) * 2)) return false;
    }
}

} // namespace

// The open of each id: where the image header is and where the pixels are. Only a Corel Draw
// 3.0 file without its preview and a metafile without a bitmap are refused (-1).
SHORT bmf_open_container(VWHFILE f, WORD id, BMFSTATE* st) {
    switch (id) {
    case 1500:
    case 1514: return bmf_file_header(f, st) ? VWERR_OK : VWERR_FAIL;
    case 1515:
    case 1516:
        st->kind = BMF_ICONS;
        if (!bmf_skip(f, 4) || !bmf_get16(f, &st->images)) return VWERR_FAIL;
        st->header_pos = bmf_tell(f);
        return VWERR_OK;
    case 1520: {
        DWORD d = 0;
        st->kind = BMF_COREL2;
        if (!bmf_seek(f, 28) || !bmf_get32(f, &d)) return VWERR_FAIL;
        st->header_pos = d + 2;
        return VWERR_OK;
    }
    case 1521: return bmf_riff_preview(f) && bmf_file_header(f, st) ? VWERR_OK : VWERR_FAIL;
    case 1537:
    case 1541: {
        BYTE h[40];
        st->header_pos = 34;
        if (!bmf_seek(f, 34) || bmf_read(f, h, 40) != 40) return VWERR_FAIL;
        WORD bits = kv_get16(h + 14);
        st->file_pixels = 34 + 40 + (bits <= 8 ? 4 * so_palette_size(bits) : 0);
        return VWERR_OK;
    }
    case 5003:
        st->kind = BMF_WORD;
        st->header_pos = bmf_tell(f) + 14;
        return VWERR_OK;
    case 5005:
        st->kind = BMF_METAFILE;
        if (!bmf_metafile_bitmap(f)) return VWERR_FAIL;
        st->header_pos = bmf_tell(f);
        return VWERR_OK;
    default: return VWERR_FAIL;
    }
}

// An icon or cursor directory entry, 16 bytes, one per image after the 6-byte directory head:
//   offset size meaning
//   0      1    width (0 for 256)
//   1      1    height (0 for 256)
//   2      1    colour count
//   3      1    reserved
//   4      2    planes (a cursor's hot spot x)
//   6      2    bits a pixel (a cursor's hot spot y)
//   8      4    bytes of the image
//   12     4    file offset of the image: its info header, palette, colour rows, mask rows
// The image's height is the entry's (the info header counts colour and mask rows together). The
// colour rows and the mask rows are DIB rows, each padded to 4 bytes; a mask larger than the mask
// buffer (above 64 x 64) is left out.
bool bmf_icon_header(VWHFILE f, BMFSTATE* st) {
    BYTE e[16], h[40];
    BMFSECTION* s = &st->sect;
    if (!bmf_seek(f, st->header_pos + 16u * st->image) || bmf_read(f, e, 16) != 16) return false;
    DWORD offset = kv_get32(e + 12);
    if (!bmf_seek(f, offset) || bmf_read(f, h, 40) != 40) return false;
    DWORD header = kv_get32(h);
    s->width = (LONG)kv_get32(h + 4);
    s->height = e[1] ? e[1] : 256;
    s->bits = kv_get16(h + 14);
    s->coding = kv_get16(h + 16);
    DWORD used = kv_get32(h + 32);
    s->entries = (WORD)(s->bits < 16 ? (used < 0x10000 ? used : 0xFFFF) : 0);
    if (s->width <= 0 || s->width > 0xFFFF || header > 0x10000) return false;
    DWORD width = (DWORD)s->width, height = (DWORD)s->height;
    DWORD table = s->bits <= 8
                      ? (used && used < so_palette_size(s->bits) ? used : so_palette_size(s->bits))
                      : 0;
    s->pixels = offset + header + 4 * table;
    DWORD colour = (((width * s->bits + 31) / 32) * 4) * height;
    DWORD stride = ((width + 31) / 32) * 4;
    if (stride * height <= BMF_MASK) {
        if (bmf_seek(f, s->pixels + colour)) {
            DWORD got = bmf_read(f, s->mask, stride * height);
            s->mask_stride = (WORD)stride;
            s->mask_rows = (WORD)(got / stride);
        }
    }
    return bmf_seek(f, offset + header);
}

bool bmf_icon_ok(VWHFILE f, BMFSTATE* st, WORD i) {
    BMFSECTION keep = st->sect;
    WORD image = st->image;
    DWORD pos = bmf_tell(f);
    st->image = i;
    bool ok = bmf_icon_header(f, st) && bmf_header_ok(&st->sect);
    st->sect = keep;
    st->image = image;
    bmf_seek(f, pos);
    return ok;
}

// A picture record (Corel Draw 2.x, Word for Windows), 14 bytes:
//   offset size meaning
//   0      2    type
//   2      2    width
//   4      2    height
//   6      2    bytes a row
//   8      1    planes
//   9      1    bits a pixel
//   10     4    where the pixels are: low word 0 and high word 0xFFFF when they follow the record,
//               else their file offset
// The image is 1 bit a pixel whatever the record says; Corel's sizes are one larger than its
// image.
bool bmf_picture_record(VWHFILE f, BMFSTATE* st) {
    BYTE r[14];
    if (bmf_read(f, r, 14) != 14) return false;
    BMFSECTION* s = &st->sect;
    LONG w = kv_get16(r + 2), h = kv_get16(r + 4);
    if (st->kind == BMF_COREL2) --w, --h;
    s->width = w;
    s->height = h;
    s->row_len = kv_get16(r + 6);
    s->bits = 1;
    s->coding = BMF_RAW;
    s->entries = 2;
    DWORD ptr = kv_get32(r + 10);
    s->pixels = (ptr & 0xFFFF) == 0 && (ptr >> 16) == 0xFFFF ? st->header_pos + 14 : ptr;
    return true;
}

// Folds the mask row of the row just decoded into it: a 4-bit row's masked pixels become 15, a
// 1-bit row's bytes are XORed with the row's own mask bytes (masked pixels invert); only mask
// bytes that were read take part. A mask byte covers 8 pixels, so at 8 bits and above there is
// no byte of the row it matches: those rows are left as decoded.
void bmf_apply_mask(BMFSTATE* st, BYTE* row) {
    BMFSECTION* s = &st->sect;
    DWORD r = st->save.rows;
    if (!s->mask_stride || r >= s->mask_rows || (s->bits != 1 && s->bits != 4)) return;
    const BYTE* mask = s->mask + r * s->mask_stride;
    for (DWORD i = 0; i < s->row_len; ++i) {
        if (s->bits == 1) {
            if (i >= s->mask_stride) break;
            row[i] ^= mask[i];
            continue;
        }
        if (i / 4 >= s->mask_stride) break;
        BYTE bits = mask[i / 4], shift = (BYTE)(6 - 2 * (i % 4));
        if (bits & (2 << shift)) row[i] |= 0xF0;
        if (bits & (1 << shift)) row[i] |= 0x0F;
    }
}
