// Internal declarations of KS89BMP, the bitmap filter: its state (the restart data, the current
// image's parameters, the container and the row buffers), the layouts it reads, and the routines
// its files share (raw reading, the containers, the row decoders).
#pragma once

#include <so_bitmap.h>
#include <vwshell.h>

// Container kinds.
#define BMF_FILE 0     // a bitmap file (also Corel Draw 3.0, 4.0 and 5.0)
#define BMF_ICONS 1    // an icon or cursor directory
#define BMF_COREL2 2   // a Corel Draw 2.x preview record
#define BMF_WORD 4     // a Word for Windows picture record
#define BMF_METAFILE 5 // a bitmap inside a metafile

// Row codings.
#define BMF_RAW 0
#define BMF_RLE8 1
#define BMF_RLE4 2
#define BMF_PIX32 16 // rows of 32-bit pixels
#define BMF_PIX16 32 // rows of 16-bit pixels

// The bytes a mask of an icon or cursor image may take.
#define BMF_MASK 512

#pragma pack(push, 1)
// The restart state of a chunk (VWSAVEDATA, 13 bytes).
typedef struct tagBMFSAVE {
    DWORD pos;       // raw stream position
    WORD rows;       // rows delivered in the section
    WORD pending;    // rows are being filled because of a delta or end-of-bitmap code
    BYTE fill;       // value of pending fills (0)
    WORD stop_col;   // on the target row the pending fill stops at this column
    WORD target_row; // row (counted like rows) on which the pending fill stops
} BMFSAVE;
static_assert(sizeof(BMFSAVE) == 13, "BMFSAVE is 13 bytes");

// The parameters of the current image (VWSECTIONSAVE), given back with its section.
typedef struct tagBMFSECTION {
    DWORD image_size;
    LONG width;
    LONG height;     // the rows the section has (a top-down image's height made positive)
    WORD bits;       // of the source
    WORD row_len;    // delivered row length, the row buffer's size
    WORD xres, yres; // 0
    WORD entries;    // palette entries to send
    DWORD coding;    // BMF_ row coding
    DWORD pixels;    // file offset of the first row of pixels
    BYTE mask[BMF_MASK];
    WORD index;       // the image's index in its file
    WORD mask_stride; // bytes of a mask row, 0 without a mask
    WORD mask_rows;   // rows of the mask read
} BMFSECTION;
#pragma pack(pop)

// The filter state: the save data, the image parameters behind it, then what stays the same for
// the file (container, header position, images) and the row buffers.
typedef struct tagBMFSTATE {
    BMFSAVE save;
    BMFSECTION sect;
    WORD kind;
    DWORD header_pos;  // the image header, or the first icon directory entry
    DWORD file_pixels; // a bitmap file's offset of its pixels, found by the open
    WORD image;        // index of the image the next section announces
    WORD images;       // number of images
    HGLOBAL hrow;      // the delivered row
    DWORD row_cap;
    HGLOBAL hsrc; // a source row of 16- or 32-bit pixels
    DWORD src_cap;
} BMFSTATE;

// ---- bmf_main.cpp ----
// Reads up to count bytes at the stream position; answers the bytes read.
DWORD bmf_read(VWHFILE f, void* buf, DWORD count);
// Reads a little-endian word or double word; false when the data end first.
bool bmf_get16(VWHFILE f, WORD* v);
bool bmf_get32(VWHFILE f, DWORD* v);
bool bmf_seek(VWHFILE f, DWORD pos);
bool bmf_skip(VWHFILE f, LONG n);
DWORD bmf_tell(VWHFILE f);

// Whether an image header read into the section is one the filter shows: a bit count of 1, 4, 8,
// 16, 24 or 32 and a width and height (either sign) from 1 to 65,535.
bool bmf_header_ok(const BMFSECTION* s);

// ---- bmf_cont.cpp: the containers ----
SHORT bmf_open_container(VWHFILE f, WORD id, BMFSTATE* st);
// Reads an icon directory entry and its image header for the current image into the section;
// false when the image cannot be read.
bool bmf_icon_header(VWHFILE f, BMFSTATE* st);
// Whether image i of an icon directory can be announced (its entry and header read and shown);
// the state and the stream position are left as they were.
bool bmf_icon_ok(VWHFILE f, BMFSTATE* st, WORD i);
// Reads a picture record (Corel Draw 2.x, Word for Windows) into the section.
bool bmf_picture_record(VWHFILE f, BMFSTATE* st);
// Folds the icon's mask into a delivered row.
void bmf_apply_mask(BMFSTATE* st, BYTE* row);

// ---- bmf_rows.cpp: rows ----
SHORT bmf_stream_read(VWHFILE f, void* state);
