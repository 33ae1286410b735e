// Internal declarations of KS89TIF6, the TIFF filter: its restart data (the directory queue, the
// current directory and the rows delivered), the record of the directory now loaded with the
// buffers made for it, and the routines its files share.
#pragma once

#include <so_bitmap.h>
#include <vwshell.h>

// The directory queue holds this many offsets; pushes beyond it are dropped.
#define TIF_QUEUE 19
// Directories a file may announce; the directories met are remembered so that a chain or a
// SubIFDs value that leads back to one of them ends the file there.
#define TIF_MOST_DIRS 256

// Compressions.
#define TIF_NONE 1
#define TIF_CCITT_RLE 2
#define TIF_CCITT_G3 3
#define TIF_CCITT_G4 4
#define TIF_LZW 5
#define TIF_PACKBITS 32773
#define TIF_JPEG 6

// The longest row of two-dimensional CCITT data: the reference row is kept in the save data.
#define TIF_REFERENCE_MAX 1536

#pragma pack(push, 1)
// The restart state of a chunk (VWSAVEDATA).
typedef struct tagTIFSAVE {
    DWORD queue[TIF_QUEUE];
    WORD queued;
    DWORD current; // offset of the directory of the current section
    DWORD rows;    // rows delivered in the current image
    DWORD ccitt_at;  // CCITT: bytes of the loaded strip consumed
    WORD ccitt_bit;  // and the bit (from the most significant) in the next byte
    WORD end_of_image; // the end of the facsimile block was met: the rest of the image is white
    BYTE reference[TIF_REFERENCE_MAX]; // the last CCITT row, for two-dimensional rows
} TIFSAVE;
#pragma pack(pop)

// The directory now loaded: the handled tags' values and what is made from them.
typedef struct tagTIFDIR {
    WORD width, height, bps, compression, photometric, fill, spp, rows_per_strip, predictor;
    BOOL has_width, has_height, has_fill;
    DWORD t4options; // bit 0: Group 3 rows one- or two-dimensional by a tag bit
    DWORD next;       // the next directory of the chain, 0 for none
    DWORD colormap;   // file offset of the ColorMap's values, 0 for none
    DWORD colormap_n; // values of the ColorMap
    WORD strips;
    HGLOBAL hoffsets, hcounts; // a dword a strip
    HGLOBAL hsub;              // the SubIFDs values
    DWORD subs;
    DWORD row_bytes;
    HGLOBAL hrow;    // one row, handed to the chunker
    HGLOBAL hdecode; // a whole decoded strip (LZW, PackBits)
    DWORD decode_cap;
    HGLOBAL hstrip; // one strip's raw bytes
    DWORD strip_cap;
    LONG loaded_strip; // -1: none
    HGLOBAL hlzw;      // the LZW string table
    DWORD strip_bytes; // bytes of the strip in the strip buffer
    HGLOBAL hreference;        // CCITT two-dimensional rows: the row before
    HGLOBAL hwhite, hblack;    // CCITT: the 13-bit lookup tables
    // Compression 6: the file offsets of the quantisation, DC and AC tables (a dword each), the
    // restart interval, the YCbCrSubSampling values and the TileByteCounts values.
    HGLOBAL hqtables, hdctables, hactables, hsubsampling, htilecounts;
    DWORD qtables, dctables, actables, subsamplings, tilecounts;
    WORD restart_interval;
} TIFDIR;

// ---- tif_jpeglib.cpp: the wrapper around libjpeg ----
// The longest header the JPEG path makes from a directory's tags (start of image, three
// quantisation and six Huffman tables, frame, restart interval, scan).
#define TIFJ_HEAD_MAX 2400
// The most memory the rows decoded last may take, and the MCU rows they cover at most.
#define TIFJ_RING_BYTES (8L * 1024 * 1024)
#define TIFJ_RING_MCU_ROWS 4
// The most memory libjpeg may take for one image.
#define TIFJ_MEMORY (64L * 1024 * 1024)
// Results of the wrapper's routines.
#define TIFJ_OK 0
#define TIFJ_BAD 1     // the library failed, or the frame is not one the filter shows
#define TIFJ_VERSION 2 // a frame of four, two or more than four components

struct TifJpeg;
// What a decoder starts from: the data's file offset, a header handed over before the data (none
// for a JFIF file), the JFIF checks of APP0 markers, and RGB components (not YCbCr).
typedef struct tagTifJpegSetup {
    DWORD data_at;
    const BYTE* head;
    DWORD head_bytes;
    BOOL jfif;
    BOOL rgb;
} TifJpegSetup;
// What the decoder found in the frame.
typedef struct tagTifJpegInfo {
    DWORD width, height;
    WORD components;
    WORD max_v; // the largest vertical sampling factor: an MCU row is 8 times as many rows
} TifJpegInfo;
// Bytes of the decoder block, which the filter keeps in a global block of its own.
DWORD tif_jpeg_size();
// Creates the decompressor over the raw object, reads the markers up to the first scan and
// starts decoding; TIFJ_OK or the failure (the decompressor is then destroyed).
int tif_jpeg_begin(TifJpeg* j, VWHFILE f, const TifJpegSetup* s, TifJpegInfo* info);
// Decodes the next output row (components bytes a pixel, red first); a failure destroys the
// decompressor.
int tif_jpeg_row(TifJpeg* j, BYTE* row);
// Destroys the decompressor, if there is one.
void tif_jpeg_end(TifJpeg* j);
BOOL tif_jpeg_live(const TifJpeg* j);
// Rows the live decompressor has delivered (0 without one).
DWORD tif_jpeg_rows(const TifJpeg* j);

typedef struct tagTIFSTATE {
    TIFSAVE save;
    BOOL big; // "MM"
    DWORD base;
    DWORD first;
    DWORD file_size;
    DWORD loaded; // offset of the directory in dir, 0 for none
    TIFDIR dir;
    DWORD seen[TIF_MOST_DIRS];
    WORD seen_count;
    // The JPEG path: a JFIF file, or the directory loaded has compression 6.
    BOOL jfif;
    DWORD jfif_at; // where the JPEG data start (after a MacBinary header: 128)
    HGLOBAL hjpeg; // the decoder block, locked while the filter lives
    TifJpeg* jpeg;
    TifJpegInfo jinfo;
    // The rows decoded last, row r at r mod ring_rows: a restart a few chunks back is served from
    // them before the live decoder goes on, instead of decoding the image again from its start.
    HGLOBAL hjrow;
    DWORD ring_rows;
    DWORD ring_row_bytes;
} TIFSTATE;

// ---- tif_dir.cpp: directories ----
// Reads the directory at offset into the state's record and checks it; 0, or the code of the
// check that failed.
int tif_read_dir(VWHFILE f, TIFSTATE* st, DWORD offset);
// Frees the value blocks and buffers of the loaded directory.
void tif_free_dir(TIFSTATE* st);
// The index-th dword of a block of dwords (0 past its end).
DWORD tif_value(HGLOBAL h, DWORD index);
// Reads up to count bytes at base + offset; answers the bytes read.
DWORD tif_read_at(VWHFILE f, TIFSTATE* st, DWORD offset, void* buf, DWORD count);

// ---- tif_strips.cpp: strips and rows ----
// Makes the buffers of the loaded directory; false when one cannot be had.
bool tif_prepare(TIFSTATE* st);
// Decodes row r into the row buffer; false when its strip cannot be read or decoded.
bool tif_read_row(VWHFILE f, TIFSTATE* st, WORD r, BYTE* row);
// Decodes an LZW strip into out (at most size bytes); answers the bytes written.
DWORD tif_lzw_decode(const BYTE* in, DWORD count, BYTE* out, DWORD size, BYTE* table);
// Decodes rows of row_bytes from a PackBits strip into out.
void tif_packbits_decode(const BYTE* in, DWORD count, BYTE* out, DWORD row_bytes, DWORD rows);
// The LZW string table's size in bytes.
DWORD tif_lzw_table_size();

// ---- tif_jpeg.cpp: the JPEG path ----
// The open of a JFIF file: 0, VWERR_BADFORMAT or VWERR_VERSION.
SHORT tif_jfif_open(VWHFILE f, TIFSTATE* st);
// Starts the decoder of the loaded compression 6 directory from its tags; false when its tables
// or frame cannot be had.
bool tif_jpeg_tiff_setup(VWHFILE f, TIFSTATE* st);
// Delivers JPEG rows until a break says stop or the image ends (true then); false when the
// decoder failed.
bool tif_jpeg_read(VWHFILE f, TIFSTATE* st, bool* ended);
// Brings the decoder to the rows delivered of the restored save data: the live decoder reads
// on to them, or a new one starts and drops the rows before them. False when it fails.
bool tif_jpeg_seek(VWHFILE f, TIFSTATE* st);
// Ends the decoder and frees its blocks.
void tif_jpeg_close(TIFSTATE* st);
// The image is decoded by the JPEG path.
inline bool tif_is_jpeg(const TIFSTATE* st) {
    return st->jfif || st->dir.compression == TIF_JPEG;
}

// ---- tif_ccitt.cpp: CCITT rows ----
// Compressions 2, 3 and 4.
bool tif_is_ccitt(const TIFDIR* d);
// Two-dimensional rows: Group 4, or Group 3 with T4Options bit 0.
bool tif_is_2d(const TIFDIR* d);
// Makes the lookup tables (and the reference-row buffer of two-dimensional data); false when one
// cannot be had.
bool tif_ccitt_setup(TIFDIR* d);
// Decodes the next row of the loaded strip into the decode buffer from the saved read position;
// b is the row's place in its strip (its first row takes an all-white reference).
void tif_ccitt_row(TIFSTATE* st, DWORD b);
