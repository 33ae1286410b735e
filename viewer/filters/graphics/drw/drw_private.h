// What the files of the Micrografx drawing filter share: the record and object kinds it reads,
// the save data (the whole restart state of the drawing: reading position inside a record, the
// run-length state, the nesting of groups, paths and clip groups with their counts, the object's
// transforms, the text state, the current pen, brush and font and the font table), and the
// routines the reading and the objects share.
#pragma once

#include <initializer_list>
#include <so_vector.h>
#include <vwshell.h>

// Record types.
#define DRW_BACKGROUND 1
#define DRW_FACE 2
#define DRW_POINTS 6
#define DRW_OBJECT 7
#define DRW_TEXT 8
#define DRW_BOX 14
#define DRW_FONTENTRY 21
#define DRW_SIZE 27
#define DRW_TEXTFONT 31
#define DRW_LEVEL 33
#define DRW_RUNS 34
#define DRW_END 254

// Where the records start, and the header's defaults.
#define DRW_RECORDS 9
#define DRW_UNITS 480
// The byte of the packed data that escapes a run {255, count, value}.
#define DRW_ESCAPE 255
// Groups (clip groups among them) and paths open at once; fonts of the table; points an item
// of points holds; characters a text item holds; transform records of an object.
#define DRW_GROUPS 16
#define DRW_PATHS 8
#define DRW_FONTS 16
#define DRW_POINTBATCH 128
#define DRW_TEXTMAX 512
#define DRW_TRANSFORMS 2
// The common part of an object record, and the kind's own part (which the reading passes to
// its 21st byte).
#define DRW_COMMON 34
#define DRW_OWN 21
// The extended part follows with a format level above 1 in a record longer than this.
#define DRW_EXTENDED 67

// In-memory records, aligned (the vector records inside them are packed as their header
// declares).
// A path under way: its kind, the brush and pen it keeps, its box and transforms (a clipping
// path's clip group carries them), the members it had and has left.
typedef struct tagDRWPATH {
    BYTE kind;
    SOVLOGBRUSH brush;
    SOVLOGPEN pen;
    SHORT box[4];
    WORD xform_count;
    SOVTRANSFORM xform[DRW_TRANSFORMS];
    WORD count;
    WORD left;
} DRWPATH;

// An open group: members left, and whether it is the clip group of a clipping path.
typedef struct tagDRWGROUP {
    WORD left;
    WORD clip;
} DRWGROUP;

// A font table entry: the id the file gives it and its font.
typedef struct tagDRWFONT {
    BYTE id;
    SOVLOGFONT font;
} DRWFONT;

// The save data: everything the output depends on, from which any point of the drawing is
// reached again by reading on from the section's start.
typedef struct tagDRWSAVE {
    DWORD pos;      // the generic Tell and Seek keep the reading position here
    DWORD rec_left; // data bytes of the record under way not yet read
    DWORD run_left; // copies of the packed run not yet returned
    BYTE run_value;
    BYTE packed;  // record data are run-length packed
    WORD ended;   // the end record was met: nothing more is read
    BYTE kind;    // kind of the object under way
    BYTE pending; // the object waits for its points (1), its text (2) or its runs (3)
    WORD points_left;
    SHORT group_depth, path_depth; // -1: none open
    DRWGROUP groups[DRW_GROUPS];
    DRWPATH paths[DRW_PATHS];
    WORD clip_next;   // a clip group to open after the object's end, of this count
    DRWPATH clip;     // the clipping path it comes from
    SHORT angle;      // the object's angle, which a text object's fonts take
    WORD xform_count; // the transforms of the object under way
    SOVTRANSFORM xform[DRW_TRANSFORMS];
    SHORT text_x, text_y;
    WORD text_align;
    WORD text_len;
    WORD level;     // format level
    WORD runs_left; // runs still to come of the text object
    WORD close_figure;
    SOVLOGPEN pen;
    SOVLOGBRUSH brush;
    SOVLOGFONT font;
    WORD font_count;
    DRWFONT fonts[DRW_FONTS];
} DRWSAVE;

typedef struct tagDRWSTATE {
    DRWSAVE save;
    VWBUFREADER* r;
    SOVECTORHEADER header;
    BYTE points[DRW_POINTBATCH * 4];
    BYTE item[8 + DRW_TEXTMAX];
} DRWSTATE;

// ---- drw_read.cpp ----
SHORT drw_read(VWHFILE hFile, void* state);
// The next data byte of the record under way, unpacked; -1 at its end or the file's.
int drw_byte(DRWSTATE* st);
WORD drw_word(DRWSTATE* st);
DWORD drw_dword(DRWSTATE* st);
// Passes n data bytes of the record.
void drw_skip(DRWSTATE* st, DWORD n);
// An item through the slots; a words item.
void drw_item(DRWSTATE* st, WORD id, const void* data, WORD len);
void drw_words(DRWSTATE* st, WORD id, std::initializer_list<int> values);

// ---- drw_objects.cpp ----
// An object record: its items; TRUE when it completed the object.
BOOL drw_object(DRWSTATE* st);
// The end of the object under way, and of every group and path it completes.
void drw_end_object(DRWSTATE* st);
// Closes everything still open, innermost first.
void drw_close_all(DRWSTATE* st);
// The object's transforms cleared after its item.
void drw_clear_transforms(DRWSTATE* st);
// A font table entry, a text-object font, text runs and a text record.
void drw_font_entry(DRWSTATE* st);
BOOL drw_text_font(DRWSTATE* st);
BOOL drw_runs(DRWSTATE* st);
BOOL drw_text(DRWSTATE* st);
// The points of a point record: TRUE when the object is complete.
BOOL drw_points(DRWSTATE* st);
