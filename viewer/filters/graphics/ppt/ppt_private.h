// What the files of the PowerPoint filter share: the state behind the save data, the entry
// access (records read through the directory in the file's byte order, on demand or from
// entries loaded whole), and the routines the open, the sections, the objects and the text
// share.
#pragma once

#include <initializer_list>
#include <so_vector.h>
#include <vwshell.h>
#include "pp_variant.h"

#define PP_SIGNATURE 0x0BADDEEDu
#define PP_FIRSTBYTE 0xED
#define PP_MASK30 0x3FFFFFFFu
#define PP_NONE 0xFFFFFFFFu
// Bytes of the records of fixed size.
#define PP_DOCUMENT 162
#define PP_SLIDE 38
#define PP_OBJECT 32
#define PP_FRAME 26
#define PP_RULER 26
#define PP_CHARFORMAT 12
#define PP_PARAFORMAT 24
#define PP_SCHEMESKIP 46
#define PP_LISTHEAD 18
#define PP_LOGFONT 50
// Item buffer of a piece of text: the count word and the characters, a tab's two spaces past
// the last position.
#define PP_PIECE 4008
#define PP_POINTS 128
#define PP_INDENTS 5

// A window on one directory entry: its bytes in memory (an entry loaded whole) or read through
// the buffered reader at its offset. Reads past its end give 0.
typedef struct tagPPCUR {
    const BYTE* mem;
    DWORD base; // stream offset of the entry (read through the reader)
    DWORD len;
    DWORD pos;
} PPCUR;

// A directory entry and, in the build that loads entries, its loaded bytes.
typedef struct tagPPSLOT {
    DWORD len;
    DWORD off;
    HGLOBAL h;
    BYTE* p;
    BYTE flags; // PPSLOT_
    WORD loads;
} PPSLOT;
#define PPSLOT_LOADED 4
#define PPSLOT_PINNED 8

// The fields of a PPSLIDE the drawing uses.
typedef struct tagPPSLIDEREC {
    DWORD text;    // directory indices
    DWORD objects;
    SHORT count;
    SHORT title;
    SHORT body;
    WORD flags;
    SHORT scheme;
    DWORD frames;
    DWORD polygons;
    BOOL show_master;
    BOOL follow_scheme;
} PPSLIDEREC;

// One drawing object as the drawing uses it, with what the preparation found for it.
typedef struct tagPPOBJ {
    WORD type, fill_type, line_style;
    BOOL has_text, has_frame, upright, flipped;
    SHORT l, t, r, b;
    BYTE pattern, fill, pattern_bg, line_width, line;
    WORD shape;  // shape word: orientation in the top 4 bits
    SHORT adjust;
    SHORT start, sweep;
    DWORD first, last; // group members
    DWORD text_pos;    // offset of its text record in the text entry, PP_NONE for none
    BOOL frame;        // a frame record was found
    WORD frame_flags;
    SHORT text_offset;
    SHORT angle;
    SHORT rcx, rcy;
    DWORD poly_pos;    // offset of its points in the polygon entry, PP_NONE for none
    WORD poly_count;
    BOOL poly_closed;
    SHORT sl, st, sr, sb; // source bounds of the points
    LONG next, prev;      // the drawing order
} PPOBJ;

typedef struct tagPPSTATE {
    BYTE save[16]; // the save data: the slide number at pp_variant.slide_at
    IOOBJ io;      // the file's object
    IOOBJ stream;  // the "PP40" stream the filter opened, or null
    IOOBJ data;    // what is read: the file or the stream
    VWBUFREADER* r;
    BOOL big;
    DWORD size; // bytes of the data
    WORD count; // directory entries
    HGLOBAL h_dir;
    PPSLOT* dir;
    DWORD document;
    DWORD master;  // the master's PPSLIDE
    DWORD slide_list;
    HGLOBAL h_slides;
    DWORD* slides; // PPSLIDE of slide k at k - 1
    WORD slide_count;
    WORD table_count;
    DWORD palette_info;
    DWORD colour_table;
    DWORD ruler_list;
    DWORD scheme_list;
    DWORD font_list;
    DWORD font_names;
    SHORT palette_size;
    SOVECTORHEADER header;
    SHORT highest; // the section's highest palette index
    // One read's working storage.
    HGLOBAL h_objs;
    PPOBJ* objs;
    DWORD obj_capacity;
    HGLOBAL h_text;
    BYTE* text;
    SOVLOGPEN pen;
    SOVLOGBRUSH brush;
    BOOL pen_sent, brush_sent;
    SHORT indents[3];
    SHORT spacing[2];
    WORD align;
    SOVLOGFONT font;
    HGLOBAL h_piece; // the item buffer of a piece of text (PP_PIECE bytes), made at the open so
    BYTE* piece;     // that the state stays small in the filter's local heap
    BYTE points[PP_POINTS * 4];
} PPSTATE;

// ---- ppt_entry.cpp ----
// A window on directory entry index; FALSE (and an empty window) for an index outside the
// directory or an entry that cannot be had.
BOOL pp_entry(PPSTATE* st, DWORD index, PPCUR* c);
// Values at the window's position, in the file's byte order; the position moves past them.
BYTE pp_u8(PPSTATE* st, PPCUR* c);
WORD pp_u16(PPSTATE* st, PPCUR* c);
DWORD pp_u32(PPSTATE* st, PPCUR* c);
inline SHORT pp_s16(PPSTATE* st, PPCUR* c) {
    return (SHORT)pp_u16(st, c);
}
void pp_bytes(PPSTATE* st, PPCUR* c, BYTE* out, DWORD n);
inline void pp_at(PPCUR* c, DWORD pos) {
    c->pos = pos;
}
// A box, as left, top, right, bottom whatever order the file keeps; a point as x, y.
void pp_rect(PPSTATE* st, PPCUR* c, SHORT* box);
void pp_point(PPSTATE* st, PPCUR* c, SHORT* pt);
// A field of n bits of a flags word whose Intel place starts at bit lo.
WORD pp_field(const PPSTATE* st, WORD w, int lo, int n);
// Where entry i of a list of the index-list form begins in the list's window (its count at byte
// 6, entries from byte 20 at the stride its head gives at byte 12, or at fixed where the build
// assumes one); PP_NONE outside the list or its window.
DWORD pp_list_at(PPSTATE* st, PPCUR* list, LONG i, DWORD fixed, DWORD need);
// The directory index that entry i of the list at directory index list holds.
DWORD pp_list_index(PPSTATE* st, DWORD list, LONG i);
// Frees the loaded bytes of one entry (the build that loads them), once.
void pp_unload(PPSTATE* st, DWORD index);
// Reads the directory; FALSE when it cannot be kept.
BOOL pp_directory(PPSTATE* st, WORD count, DWORD at);
void pp_release(PPSTATE* st);
// A slide record of the directory, zero when it is absent.
void pp_slide(PPSTATE* st, DWORD index, PPSLIDEREC* s);
// The directory index of the slide's record: slide n counted from 1, PP_NONE outside the table.
DWORD pp_slide_index(const PPSTATE* st, WORD n);
WORD pp_slide_number(const PPSTATE* st);
void pp_set_slide_number(PPSTATE* st, WORD n);

// ---- ppt_main.cpp ----
// The routines both builds give the shell.
SHORT pp_open(VWHFILE hFile, WORD id, LPCSTR name, VWFILTERINFO* info, void* state);
SHORT pp_section(VWHFILE hFile, void* state);
SHORT pp_close(VWHFILE hFile, void* state);
LONG pp_table_last(PPSTATE* st, PPCUR* c, DWORD skip);
// The scheme of a slide and the section's highest palette index from it.
DWORD pp_scheme(PPSTATE* st, const PPSLIDEREC* s, SHORT* highest);
// A block of n bytes zero-filled, the handle kept in *h; null when it cannot be had.
void* pp_alloc(HGLOBAL* h, DWORD n);
void pp_free(HGLOBAL* h);

// ---- ppt_objects.cpp ----
SHORT pp_read(VWHFILE hFile, void* state);
void pp_item(PPSTATE* st, WORD id, const void* data, WORD len);
void pp_words(PPSTATE* st, WORD id, std::initializer_list<int> values);
DWORD pp_index_colour(int i);

// ---- ppt_text.cpp ----
// The text of an object at its text position in the slide's text entry.
void pp_text(PPSTATE* st, const PPOBJ* o, DWORD text_entry, SHORT x);
// The position of the text record after the one at q.
DWORD pp_text_next(PPSTATE* st, PPCUR* c, DWORD q);
