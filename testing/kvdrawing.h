// Test helper: the description kit of presentation and drawing fixtures. A drawing is pages of
// objects (lines, coded shapes, freeforms, arcs, groups) over an optional master page, each
// object with its box, pen, fill, turn and text of paragraphs and runs, and the colour tables
// the pages take their colours from. Writers of the drawing formats lay a description out in
// their file's own records; tests read the same description back for what the file must show.
#pragma once

#include <array>
#include <string>
#include <vector>
#include <w16/types.h>

typedef std::array<BYTE, 3> KvRgb;

enum KvDrawKind {
    KVD_LINE = 0,
    KVD_SHAPE = 1,
    KVD_FREEFORM = 2,
    KVD_ARC = 3,
    KVD_GROUP = 4,
    KVD_POLY = 5, // a point list in the drawing's units (poly gives its form)
    KVD_PATH = 6, // members first..last drawn as one outline (filled or clipping)
    KVD_TEXT = 7, // lines of text from an origin (left, top), a paragraph a line
};

// Forms of a KVD_POLY point list (the vector items' poly types).
enum KvDrawPoly { KVP_POLYLINE = 1, KVP_POLYGON = 2, KVP_BEZIER = 3, KVP_CLOSEDBEZIER = 4 };
// How a KVD_ARC closes.
enum KvDrawClosure { KVA_ARC = 0, KVA_PIE = 1, KVA_CHORD = 2 };

// Placeholders of a page: the title and the body.
enum KvDrawRole { KVD_PLAIN = 0, KVD_TITLE = 1, KVD_BODY = 2 };

struct KvDrawRun {
    std::string text;
    int font = 0;    // index into the drawing's fonts
    int size = 24;   // points
    int style = 0;   // 2 italic, 4 underline, 0x100 strike-out
    int colour = 1;  // palette index
    int dx = 0;      // KVD_TEXT: the run's offset from its line's start, in the drawing's units
    bool char_height = false; // size is the characters' height (a negative LOGFONT height), not
                              // the cell's
};

struct KvDrawPara {
    std::vector<KvDrawRun> runs;
    bool bullet = false;
    BYTE bullet_char = 0x95;
    int level = 0; // indent level 0..4
    int align = 0; // 0 left, 1 centre, 2 right, 3 justified
    int spacing = 100;
    int after = 0;
};

struct KvDrawObject {
    int kind = KVD_SHAPE;
    int role = KVD_PLAIN;
    int left = 0, top = 0, right = 0, bottom = 0; // a line: its two end points
    int shape = 0xFFD;  // shape code: 0xFFD rectangle, 0xFFE rounded, 0xFFF ellipse, 0..14
    int orientation = 0;
    int adjust = 0;     // in 1/21600 of the width or height
    bool flipped = false;
    bool upright = false;
    int fill_type = 4;  // 0 hollow, 2 background, 4 solid, 1/3/5-7 patterned
    int pattern = 0;
    int fill = 2;       // palette indices
    int pattern_bg = 0;
    int line_style = 1; // 0 none
    int line_width = 1;
    int line = 1;
    int start = 0, sweep = 0;          // arcs, in 1/16 degree
    int first = 0, last = 0;           // groups: member object indices
    std::vector<std::pair<int, int>> points; // freeforms
    bool closed = true;
    int src_left = 0, src_top = 0, src_right = 0, src_bottom = 0; // freeform source bounds
    bool frame = false;   // carries a frame record
    int text_offset = 0;  // with a frame: the text offset (0: none)
    int rotation = 0;     // with a frame: turned by this many 1/16 degree about its centre
    std::vector<KvDrawPara> text; // empty: no text
    bool final_mark = true;       // the text ends with a paragraph mark
    int poly = KVP_POLYLINE;      // KVD_POLY: its form
    int closure = KVA_ARC;        // KVD_ARC: arc, pie or chord
    int radius = 0;               // a rounded rectangle's corner size in units (0: from adjust)
    int turn = 0;                 // tenths of a degree counter-clockwise about the box's centre
    int hatch = -1;               // 0-5: the fill is that hatch style in the fill colour
    bool clip = false;            // KVD_PATH: a clipping path, clipping the objects that follow
                                  // its members, as many as it has members
    bool baseline = false;        // KVD_TEXT: the origin is on the first line's baseline, not
                                  // its top
    bool opaque_hatch = false;    // a hatch drawn over the pattern background colour
};

struct KvDrawPage {
    std::vector<KvDrawObject> objects;
    bool show_master = true;
    bool follow_master_scheme = true;
    int scheme = 0;
};

struct KvDrawFont {
    std::string face = "Arial";
    int weight = 400;
};

// The indent of a ruler level: wrapped lines and the first line.
struct KvDrawIndent {
    int wrapped = 0, first = 0;
};

struct KvDrawing {
    int left = 0, top = 0, right = 5760, bottom = 4320; // page bounds
    int units = 576;                                    // units an inch
    KvDrawPage master;
    std::vector<KvDrawPage> pages;
    std::vector<std::vector<KvRgb>> schemes; // colour schemes of different lengths
    std::vector<KvRgb> colours;              // the document colour table
    int palette_size = 16;
    int background = -1; // the palette index pages are laid on (-1: white)
    std::vector<KvDrawFont> fonts = {KvDrawFont{}};
    std::array<KvDrawIndent, 5> ruler = {};

    // The colour of palette index i on a page whose scheme is s: the scheme's, then the table's.
    bool colour(int s, int i, KvRgb* out) const;
    // Every page's text, paragraphs ending in a line break, pages apart by an empty line.
    std::string text() const;
};

// The height of a run's font in the drawing's units (its size is in points).
int kvdrawing_font_units(const KvDrawing& d, const KvDrawRun& r);

// The sample presentation: three slides over a master with title and body placeholders, bullets,
// turned and flipped shapes, a freeform, an arc, a group after its members, and schemes of
// different lengths.
KvDrawing kvdrawing_sample();
