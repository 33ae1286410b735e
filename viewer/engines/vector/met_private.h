// The vector engine's display block and player state, and the routines its files share: the
// display (mapping, zoom, scrolling, selection, palettes, full screen), the player (passes,
// records, transforms, curves, paths, text and frames, object caches) and the output services
// (whole metafiles, clipboard, printing).
#pragma once

#include <deshell.h>
#include <kvchvector.h>
#include <kvio.h>
#include <kvview.h>
#include <vwfilter.h>

// Pass modes of the player, and the drawing mode of the block.
#define MET_NONE 0
#define MET_SCREEN 1
#define MET_PRINTER 2
#define MET_METAFILE 3
#define MET_BITMAP 4

// Zoom commands.
#define MET_ZOOMSEL 0
#define MET_ZOOMNONE 1
#define MET_ZOOMIN 2
#define MET_ZOOMOUT 3

// Block flags.
#define METF_AUTOSCROLL 0x02
#define METF_COMPLETE 0x04
#define METF_ALLSEL 0x08
#define METF_FULLSCREEN 0x10
#define METF_RCAPTURE 0x40
#define METF_ZOOMED 0x80
// Drawing flags.
#define METD_PROGRESS 0x01
#define METD_REPAINT 0x02

// The natural scale of a drawing that gives no units per inch.
#define MET_DEFAULT_UPI 576
// Viewport extents stay within the 16-bit GDI range.
#define MET_MAXEXTENT 32767
// A drawing of no size counts this many units on each axis; before its header, 640 x 480.
#define MET_EMPTYEXTENT 100
// Scroll line step in pixels.
#define MET_LINESTEP 8

// Caches of fonts, pens and brushes, most recently used first.
#define MET_FONTS 8
#define MET_PENS 10
#define MET_BRUSHES 10
#define MET_CACHEMAX 10
// Point lists grow in steps of this many points; the rewrite buffer holds one record.
#define MET_POINTSTEP 128
#define MET_REWRITE 1024
// Path figure counts and layout elements grow in steps of these.
#define MET_FIGURESTEP 10
#define MET_LAYOUTSTEP 20
// Colours palette animation gathers at most.
#define MET_ANIMCOLOURS 255
// The deepest nesting of groups and paths a pass follows; deeper levels share the last.
#define MET_MAXDEPTH 0x7FFF
// Bytes a transform stack holds at most: a drawing nests far less, and every point of a record
// passes every transform held.
#define MET_MAXSTACK 16384

typedef HGDIOBJ (*METCREATEFN)(const BYTE* elem);

// An object cache: elements of the records, most recently used first, with their objects.
typedef struct tagMETCACHE {
    WORD elem_size;
    HGDIOBJ handles[MET_CACHEMAX];
    METCREATEFN create;
    WORD count;
    WORD capacity;
    HGLOBAL elems; // capacity x elem_size bytes
} METCACHE;

// A list of points in logical units, locked while the pass runs.
typedef struct tagMETPOINTS {
    DWORD count;
    DWORD capacity;
    HGLOBAL h;
    POINT* p;
} METPOINTS;

// A stack of transform groups: each a word count and that many 28-byte records.
typedef struct tagMETXSTACK {
    WORD groups;
    WORD lost; // groups pushed past the stack's limit, stored empty or not at all
    DWORD used;
    DWORD capacity;
    HGLOBAL h;
} METXSTACK;

// One element of a text frame's layout: its place from the frame's left and top, and the span of
// the chunk it draws (characters of a text record, or the object record itself).
typedef struct tagMETELEM {
    SHORT x;
    SHORT y;
    const BYTE* first;
    const BYTE* last;
} METELEM;

// The player's state for a pass, and what outlives passes (the animation colours).
typedef struct tagMETPLAYER {
    METCACHE fonts, brushes, pens;
    METPOINTS poly;    // the current poly's points
    METPOINTS scratch; // flattened curves
    // The path store: complete figures, their point counts, their points.
    WORD figures;
    DWORD figure_cap;
    HGLOBAL h_counts;
    METPOINTS path;
    DWORD figure_start; // index in the path's points where the open figure starts
    DWORD poly_type;
    WORD path_depth;
    WORD group_depth;
    WORD skip_depth; // the group depth at which skipping began, 0 when not skipping
    BOOL active;     // some transform lacks SOVT_NOREWRITE
    BOOL translate_only;
    BOOL no_shear;
    BOOL figure_open;
    SHORT rotation; // total rotation of the pushed transforms, tenths of a degree
    BOOL animate;
    HRGN clip; // the drawing's clip region in device units, 0 for none
    BYTE rewrite[MET_REWRITE];
    METXSTACK group_stack, object_stack;
    // Settings.
    WORD fill_mode, bk_mode, rop, clip_mode;
    SHORT char_extra;
    COLORREF text_colour, bk_colour;
    SHORT dirx, diry;
    SHORT cpx, cpy;
    BOOL relative;
    WORD next_chunk;
    // Palette animation: the colours gathered, and whether gathering is over.
    HGLOBAL h_anim;
    WORD anim_count;
    BOOL anim_done;
    // The text frame.
    BOOL frame_open;
    SOVFRAME frame;
    WORD frame_group; // the group of the frame's transform in the group stack
    SHORT line_y;
    SHORT line_width;
    BOOL laid_out;
    WORD next_elem;
    WORD elem_count, elem_cap;
    HGLOBAL h_elems;
    SHORT indent_first, indent_left, indent_right;
    WORD spacing_line, spacing_para;
    WORD align;
    const BYTE* chunk;     // the chunk being drawn
    DWORD chunk_len;       // its content length
    const BYTE* rec;       // the record being executed, in the chunk
    const BYTE* rec_chars; // its characters in the chunk, for text records
    WORD chunk_index;
    WORD mode;
} METPLAYER;

// The display block: the common header, the chunk access, then the engine's own fields.
typedef struct tagDEVECBLOCK {
    DEDISPLAYHDR hdr;
    const DECHUNKS* ch;
    LONG ext_x, ext_y; // the drawing's size in its units, positive
    SHORT dirx, diry;
    SHORT left, top, right, bottom;
    WORD upi_x, upi_y;
    WORD vec_flags;     // the header's flags (SOVH_)
    COLORREF bk_colour; // the header's background
    WORD pal_count;
    HPALETTE palette;
    HGLOBAL mf_bits;
    HMETAFILE mf;
    BYTE placeable[22];
    BYTE mf_header[18];
    BOOL header_not_taken;
    BOOL first_time;
    WORD dev_palette;
    LONG screen_w, screen_h, ppi_x, ppi_y;
    DWORD size_mode;
    WORD zoom_cmd;
    LONG base_x, base_y; // the viewport extent of the size mode
    LONG vp_x, vp_y;     // the whole picture in pixels
    LONG win_x, win_y;   // extent x dir
    DWORD natural_w, natural_h;
    LONG pic_w, pic_h;
    LONG vis_w, vis_h;
    RECT sel; // picture pixels, right and bottom one past
    BOOL banding;
    BOOL selected;
    POINT outline[5];
    LONG scroll_x, scroll_y;
    LONG vmax, hmax;
    LONG client_w, client_h, client_l, client_t;
    BYTE flags;
    BYTE draw_flags;
    WORD mode;
    METPLAYER pl;
    HDC prog_dc;
    DWORD base_pos;
    WORD tracking;
    BYTE track[2][28];
    HWND full;
} DEVECBLOCK, *LPDEVECBLOCK;
DE_CHUNK_BLOCK(DEVECBLOCK, ch);

// ---- met_deproc.cpp ----
LONG_PTR met_deproc(WORD msg, WORD wp, LPARAM lp, LPVOID block);
// Between begin and end draw: the drawing record's DC, fetched for the outermost call.
HDC met_begin(DEVECBLOCK* b);
void met_end(DEVECBLOCK* b);
// The section's record as the engine reads it; false without one.
BOOL met_section(DEVECBLOCK* b, DESECINFO* out);
// Takes the vector header: box, directions, extents and units.
void met_take_header(DEVECBLOCK* b, const BYTE* header);
// Resets the block as at open (display capabilities and the client rectangle aside).
void met_reset(DEVECBLOCK* b);
// Whether the file is played as one metafile (ids 1508, 5000, 5006).
BOOL met_whole_kind(const DEVECBLOCK* b);
// Options through the header.
DWORD met_get_option(DEVECBLOCK* b, WORD id);
void met_set_option(DEVECBLOCK* b, WORD id, DWORD value);
// Finishes a progressive paint.
void met_finish_progress(DEVECBLOCK* b);

// ---- met_view.cpp: mapping, zoom, scrolling ----
void met_set_mapping(DEVECBLOCK* b, HDC dc);
void met_compute_zoom(DEVECBLOCK* b);
void met_apply_zoom(DEVECBLOCK* b);
void met_zoom_rect_changed(DEVECBLOCK* b);
void met_zoom_at(DEVECBLOCK* b, WORD cmd, const POINT* p);
void met_reset_zoom(DEVECBLOCK* b);
void met_scroll_ranges(DEVECBLOCK* b);
void met_scroll(DEVECBLOCK* b, BOOL vertical, WORD code, LONG amount);
void met_size(DEVECBLOCK* b, const RECT* r);
// The natural size of an extent at a resolution and units per inch (0 taken as 576).
DWORD met_natural(LONG extent, LONG ppi, WORD upi);

// ---- met_select.cpp: selection, keys, full screen ----
void met_clear_selection(DEVECBLOCK* b);
void met_select_all(DEVECBLOCK* b);
void met_draw_outline(DEVECBLOCK* b, HDC dc);
void met_band_track(DEVECBLOCK* b, int x, int y);
LONG_PTR met_mouse(DEVECBLOCK* b, WORD msg, WORD keys, LPARAM lp);
void met_key(DEVECBLOCK* b, WORD vk);
void met_full_screen(DEVECBLOCK* b);
W16EXPORT LRESULT LXMFULLSCREENWNDPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// ---- met_palette.cpp ----
HPALETTE met_make_palette(DEVECBLOCK* b, BOOL animation);
LONG_PTR met_palette_message(DEVECBLOCK* b, WORD msg, WORD wp);
// A colour as drawn: gathered into the animation palette and made palette-relative while
// animation is on.
COLORREF met_anim_colour(DEVECBLOCK* b, COLORREF c);
void met_anim_free(DEVECBLOCK* b);

// ---- met_player.cpp ----
void met_pass_start(DEVECBLOCK* b, HDC dc, HRGN update, WORD mode);
BOOL met_pass_chunk(DEVECBLOCK* b, HDC dc);
void met_pass_end(DEVECBLOCK* b, HDC dc);
BOOL met_draw_all(DEVECBLOCK* b, HDC dc, HRGN update, WORD mode);
// Executes one record; FALSE for an id outside the family, which ends its chunk.
BOOL met_record(DEVECBLOCK* b, HDC dc, WORD id, const BYTE* d, WORD len);
// Applies the drawing's clip (the path's with clip mode 1).
void met_apply_clip(DEVECBLOCK* b, HDC dc);

// ---- met_cache.cpp ----
void met_caches_start(METPLAYER* pl, HDC dc);
void met_caches_end(METPLAYER* pl, HDC dc);
// Selects the object of a record's element, from the cache or newly made.
void met_cache_select(METCACHE* c, HDC dc, const BYTE* elem);
// The element of the selected object (slot 0), or null.
const BYTE* met_cache_current(METCACHE* c);
void met_cache_unlock(METCACHE* c);

// ---- met_points.cpp: point lists ----
BOOL met_points_room(METPOINTS* l, DWORD n);
void met_points_add(METPOINTS* l, LONG x, LONG y);
void met_points_free(METPOINTS* l);
// Rounds a coordinate into the 16-bit range.
SHORT met_clamp16(LONG v);

// ---- met_curves.cpp: angles, curves, arcs ----
LONG met_cos(LONG tenths);
LONG met_sin(LONG tenths);
LONG met_angle(DEVECBLOCK* b, LONG cx, LONG cy, LONG px, LONG py);
LONG met_distance(LONG dx, LONG dy, LONG angle);
void met_flatten_bezier(const POINT* s, METPOINTS* out);
void met_spline_to_bezier(const METPOINTS* in, METPOINTS* out);
// Kinds of a flattened arc: an arc, a chord, a pie.
#define MET_ARC 0
#define MET_CHORD 1
#define MET_PIE 2
// Flattens an arc of the box's ellipse from the direction of start to that of end into out,
// counter-clockwise (or clockwise), turned by turn about the centre; closes chords and pies.
void met_flatten_arc(DEVECBLOCK* b, const RECT* box, POINT start, POINT end, BOOL cw, LONG turn,
                     int kind, METPOINTS* out);
// The circle through three points: its box; FALSE when the points lie on one line. *cw when the
// arc from the first through the second to the third runs clockwise.
BOOL met_circle3(DEVECBLOCK* b, const POINT p[3], RECT* box, BOOL* cw);
// The three points of an arc through three points (796 from the current point, the relative
// rule applied; 808 to 810 as given).
void met_three_points(DEVECBLOCK* b, WORD id, const BYTE* d, POINT p[3]);
// The box and end points of an arc around a centre (797, which moves the current point to the
// centre) or a pie at the current point (798); answers the sweep.
SHORT met_around_shape(DEVECBLOCK* b, WORD id, const BYTE* d, RECT* box, POINT* s, POINT* e);
// The point of the box's ellipse at an angle.
POINT met_ellipse_point(DEVECBLOCK* b, const RECT* box, LONG angle);
// Ellipse and rounded rectangle as Bezier points (13 and 25).
void met_ellipse_bezier(const RECT* box, POINT out[13]);
void met_rrect_bezier(const RECT* box, LONG w, LONG h, POINT out[25]);
// The ellipse of a centre and two axis ends: its box, its turn and its points as Bezier
// curves turned by it.
void met_ellipse3(DEVECBLOCK* b, const POINT p[3], RECT* box, LONG* turn);
void met_turn_points(DEVECBLOCK* b, POINT* pts, int n, POINT centre, LONG turn);
// Draws a point list by its poly type (into the path store while a path is open).
void met_draw_poly(DEVECBLOCK* b, HDC dc, DWORD type, METPOINTS* pts);

// ---- met_xform.cpp: transforms and rewriting ----
void met_push(DEVECBLOCK* b, METXSTACK* s, const BYTE* records, WORD n);
void met_pop(DEVECBLOCK* b, METXSTACK* s);
void met_stack_clear(METXSTACK* s);
void met_xform_flags(DEVECBLOCK* b);
void met_xform_points(DEVECBLOCK* b, POINT* pts, DWORD n);
// Offers a record to the rewriting step; TRUE with the rewritten record in the player's rewrite
// buffer (id, length, data) when it produced one.
BOOL met_rewrite(DEVECBLOCK* b, WORD id, const BYTE* d, WORD len);
// Moves the frame's transform (the one pushed by SOVO_BEGINFRAME) to a translation.
void met_frame_translate(DEVECBLOCK* b, LONG tx, LONG ty);

// ---- met_paths.cpp ----
void met_path_clear(METPLAYER* pl);
void met_path_add(DEVECBLOCK* b, const POINT* p, DWORD n);
void met_path_close_figure(DEVECBLOCK* b);
void met_path_end_figure(DEVECBLOCK* b);
void met_path_draw(DEVECBLOCK* b, HDC dc, WORD flags);
void met_path_clip(DEVECBLOCK* b, HDC dc);
void met_path_free(METPLAYER* pl);

// ---- met_text.cpp: text and frames ----
void met_text_out(DEVECBLOCK* b, HDC dc, LONG x, LONG y, WORD align, const BYTE* chars, WORD n);
void met_frame_begin(DEVECBLOCK* b, const BYTE* d);
void met_frame_record(DEVECBLOCK* b, HDC dc, WORD id, const BYTE* d, WORD len);
void met_frame_end(DEVECBLOCK* b);
void met_frame_free(METPLAYER* pl);
// The current font made again at escapement 0, with a style of the annotation tracking's bits
// when style is not -1; 0 when it cannot be made.
HFONT met_font_variant(DEVECBLOCK* b, const BYTE* elem, int style);

// ---- met_whole.cpp: whole metafiles ----
BOOL met_whole_load(DEVECBLOCK* b);
void met_whole_play(DEVECBLOCK* b, HDC dc);
void met_whole_delete(DEVECBLOCK* b);

// ---- met_output.cpp: clipboard and printing ----
LONG_PTR met_render_clip(DEVECBLOCK* b, LPVWCLIPREQ req);
LONG_PTR met_print(DEVECBLOCK* b, WORD msg, LPDEPRINTREC rec);
