// What the files of the Windows metafile filter share: the save data (the restart state of the
// section), the working state behind it (the drawing's header, the object table, the poly record
// being converted), and the routines the reading, the objects and the window transforms share.
#pragma once

#include <initializer_list>
#include <utility>
#include <so_vector.h>
#include <vwshell.h>

// Record functions the filter reads.
#define WMF_EOF 0x0000
#define WMF_SETBKMODE 0x0102
#define WMF_SETMAPMODE 0x0103
#define WMF_SETRELABS 0x0105
#define WMF_SETPOLYFILLMODE 0x0106
#define WMF_SETTEXTCHAREXTRA 0x0108
#define WMF_SELECTOBJECT 0x012D
#define WMF_SETTEXTALIGN 0x012E
#define WMF_DIBCREATEPATTERNBRUSH 0x0142
#define WMF_DELETEOBJECT 0x01F0
#define WMF_CREATEPATTERNBRUSH 0x01F9
#define WMF_SETBKCOLOR 0x0201
#define WMF_SETTEXTCOLOR 0x0209
#define WMF_SETWINDOWORG 0x020B
#define WMF_SETWINDOWEXT 0x020C
#define WMF_LINETO 0x0213
#define WMF_MOVETO 0x0214
#define WMF_CREATEPENINDIRECT 0x02FA
#define WMF_CREATEFONTINDIRECT 0x02FB
#define WMF_CREATEBRUSHINDIRECT 0x02FC
#define WMF_CREATEPALETTE 0x00F7
#define WMF_POLYGON 0x0324
#define WMF_POLYLINE 0x0325
#define WMF_ELLIPSE 0x0418
#define WMF_FLOODFILL 0x0419
#define WMF_RECTANGLE 0x041B
#define WMF_SETPIXEL 0x041F
#define WMF_TEXTOUT 0x0521
#define WMF_POLYPOLYGON 0x0538
#define WMF_ROUNDRECT 0x061C
#define WMF_PATBLT 0x061D
#define WMF_ESCAPE 0x0626
#define WMF_DRAWTEXT 0x062F
#define WMF_CREATEREGION 0x06FF
#define WMF_ARC 0x0817
#define WMF_PIE 0x081A
#define WMF_CHORD 0x0830
#define WMF_EXTTEXTOUT 0x0A32
#define WMF_LASTFUNCTION 0xFFFF

// A record: dword size in words, word function, then its parameters.
#define WMF_RECHEAD 6
// Records the section announcement looks at, at most.
#define WMF_SCANRECORDS 50
// Points an item of points holds, polygons a path of a poly-polygon holds.
#define WMF_POINTS 128
#define WMF_POLYGONS 128
// Characters a text item keeps.
#define WMF_TEXTMAX 1024
// The object table's first size when the header names none, and its growth.
#define WMF_OBJECTSTEP 128

// Flags of the window transform records (transform records of so_vector.h).
#define WMFX_OFF SOVT_NOREWRITE
#define WMFX_OFFSET (SOVT_MOVEX | SOVT_MOVEY)
#define WMFX_SCALE (SOVT_XX | SOVT_YY)

#pragma pack(push, 1)
// The save data: everything the output of a section depends on beyond the file position, kept
// from the section's start, from which every chunk of the section is rebuilt.
typedef struct tagWMFSAVE {
    DWORD pos;
    WORD first_read;
    WORD para_align;
    WORD text_flags;
    WORD bk_mode;
    WORD update_cp;
    SHORT ext_x, ext_y; // the current window extent, 0 for the base extent
    WORD transforms;    // window transform records in force, 1 or 2
    SOVTRANSFORM a;
    SOVTRANSFORM b;
    SOVLOGPEN pen; // as last emitted
    SOVLOGBRUSH brush;
    SOVLOGFONT font;
    WORD index_base; // the object index of slot 0
} WMFSAVE;
#pragma pack(pop)
static_assert(offsetof(WMFSAVE, a) == 20 && offsetof(WMFSAVE, pen) == 76,
              "the save data keeps the record's first 76 bytes");

// A poly record being converted, which may end a chunk between its items.
typedef struct tagWMFPOLY {
    BOOL active;
    WORD function;
    DWORD end;      // file offset of the record's end
    DWORD counts;   // poly-polygon: offset of the next polygon's count
    DWORD points;   // offset of the next point
    WORD polygons;  // poly-polygon: polygons of the record
    WORD polygon;   // the polygon under way
    WORD left;      // points of it left
    BOOL in_path;   // a path of up to 128 polygons is open
    WORD in_group;  // polygons of the open path
} WMFPOLY;

typedef struct tagWMFSTATE {
    WMFSAVE save;
    VWBUFREADER* r;
    WORD whole; // whole-metafile mode: the engine plays the file itself
    WORD row;   // the row of the id table the file was opened as
    DWORD start; // file offset of the metafile header
    SOVECTORHEADER header;
    WORD map_mode;
    SHORT base_x, base_y; // the base window extent
    SHORT org_x, org_y;   // the window origin the section scan found
    WORD relative;
    HGLOBAL h_objects; // the object table: file offsets of the creating records, 0 for free
    DWORD* objects;
    DWORD object_count;
    WMFPOLY poly;
    BYTE points[WMF_POINTS * 4];
    BYTE text[WMF_TEXTMAX + 16];
} WMFSTATE;

// ---- wmf_read.cpp ----
SHORT wmf_read(VWHFILE hFile, void* state);
// The next record at the reader's position: its size in bytes and function, inside a record
// window of its parameters; FALSE at the end of the metafile (an end record, or a record too
// small or running past the file).
BOOL wmf_record(WMFSTATE* st, DWORD* size, WORD* function);
// Items through the slots.
void wmf_item(WMFSTATE* st, WORD id, const void* data, WORD len);
void wmf_words(WMFSTATE* st, WORD id, std::initializer_list<int> values);
// A colour of the file, palette-relative when the file has a palette.
DWORD wmf_colour(const WMFSTATE* st, DWORD c);

// ---- wmf_objects.cpp ----
BOOL wmf_objects_alloc(WMFSTATE* st, DWORD count);
void wmf_objects_clear(WMFSTATE* st);
void wmf_object_add(WMFSTATE* st, DWORD at);
void wmf_object_delete(WMFSTATE* st, WORD index);
void wmf_object_select(WMFSTATE* st, WORD index);
void wmf_window_origin(WMFSTATE* st, SHORT x, SHORT y);
void wmf_window_extent(WMFSTATE* st, SHORT x, SHORT y);
