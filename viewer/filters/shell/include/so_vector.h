// The vector family of stream-output records: what a drawing filter sends into a vector section
// and the chunker and the vector engine read back. The codes by name (item ids, poly types,
// header, transform and drawing flags, colour forms), the records each with its layout, and the
// lengths every reader checks an item's data against before it reads it.
#pragma once

#include <cstddef>
#include <kvbytes.h>

// ---- codes ----

// Flags of the vector header.
#define SOVH_GATHERPALETTE                                                                         \
    0x0001                        // no palette given: the engine gathers the colours it draws
                                  // into a palette of its own on 256-colour displays
#define SOVH_FILTERPALETTE 0x0002 // set by filters that send a palette; no reader acts on it
#define SOVH_YUP 0x0004           // the y axis points up: bottom lies below top in value
#define SOVH_XLEFT 0x0008         // the x axis points left: right lies below left in value

// Colour forms of the colours in items and in the header's background: an RGB colour with red in
// the low byte; with high byte 1 the low byte indexes the section's palette; with high byte 2 the
// RGB colour is palette-relative.
#define SOVCOLOR_INDEX 0x01000000u
#define SOVCOLOR_PALRGB 0x02000000u
#define SOVCOLOR_FORM(c) ((DWORD)(c) >> 24)

// Poly types of SOVO_BEGINPOLY.
#define SOVPOLY_POLYLINE 1
#define SOVPOLY_POLYGON 2
#define SOVPOLY_BEZIER 3       // cubic segments 0-1-2-3, 3-4-5-6, ...
#define SOVPOLY_CLOSEDBEZIER 4 // the same, closed and filled
#define SOVPOLY_SPLINE 5       // a curve through every point
#define SOVPOLY_CLOSEDSPLINE 6
#define SOVPOLY_POLYLINEFROMCP 7 // starts at the current point, which moves to its end
#define SOVPOLY_POLYGONFROMCP 8

// Flags of a transform record.
#define SOVT_NOREWRITE 0x01 // alone, this transform makes no primitive be rewritten
#define SOVT_ROTATE 0x02    // the rotation angle gives the four factors
#define SOVT_MOVEX 0x04     // x translation given
#define SOVT_MOVEY 0x08     // y translation given
#define SOVT_XX 0x10        // factor of x in x given
#define SOVT_YY 0x20        // factor of y in y given
#define SOVT_XY 0x40        // factor of y in x given
#define SOVT_YX 0x80        // factor of x in y given
#define SOVT_FACTORS (SOVT_XX | SOVT_YY | SOVT_XY | SOVT_YX)
#define SOVT_SHEAR (SOVT_XY | SOVT_YX)

// Flags of SOVO_DRAWPATH.
#define SOVDP_OUTLINE 1
#define SOVDP_FILL 2
// The clip mode of SOVA_CLIPMODE that clips to the current path; any other restores the clip.
#define SOVCLIP_PATH 1
// The relative mode of SOVA_RELATIVE: any value but 0 is relative.
#define SOVREL_ABSOLUTE 0
// Paragraph alignments of SOVA_PARAALIGN; any other value is left.
#define SOVALIGN_LEFT 1
#define SOVALIGN_RIGHT 2
#define SOVALIGN_CENTER 3
#define SOVALIGN_JUSTIFY 4
// The flag of a text frame's flag byte: the box is the bounding box of a turned frame.
#define SOVFRAME_ROTATED 0x01

// How the length of an item's data follows from it, beyond the fixed part.
#define SOVLEN_FIXED 0 // the fixed part alone
#define SOVLEN_TEXT                                                                                \
    1 // a word count of characters at the count offset, the characters
      // behind the fixed part
#define SOVLEN_TRANSFORMS                                                                          \
    2                   // a word count of 28-byte transform records at the count offset,
                        // the records behind the fixed part
#define SOVLEN_POINTS 3 // as many 4-byte points as the data holds (spare bytes ignored)

// Every vector item: its id, its name, the bytes of its fixed part, how the rest follows and the
// offset of its count. The ids, the name table of the tools and the length check of the readers
// are all made from this list. Layouts (offsets from the data's start; a box is four int16 left,
// top, right, bottom; a point two int16 x, y; angles int16 tenths of a degree counter-clockwise):
//   256 LOGFONT (SOVLOGFONT)           257 LOGPEN (SOVLOGPEN)      258 LOGBRUSH (SOVLOGBRUSH)
//   259 fill mode (1 alternate, 2 winding)  260 character extra   261 binary raster operation
//   262 text colour (dword)            263 background mode (1 transparent, 2 opaque)
//   264 background colour (dword)      265 word n, n transforms    266 clip mode
//   267 relative flag                  268 first-line, left and right indent
//   269 alignment (SOVALIGN_)          270 line and paragraph spacing in percent (0 = 100)
//   768, 769, 774, 799: box, start point at 8, end point at 12
//   770: box, DrawText format at 8, count at 10, characters at 12
//   771, 777: box              772, 785: point, colour (dword) at 4      773: two points
//   775: poly type (word); a word point count may follow, which no reader takes
//   778, 782: a word no reader takes, box at 2, count at 10, transforms at 12
//   781: flags (SOVDP_)        784: box, corner ellipse width at 8 and height at 10
//   786: point, text alignment at 4, count at 6, characters at 8     787: points
//   788, 789, 790, 800: box, start angle at 8, end angle at 10
//   791, 792, 793: point      794: text alignment, count at 2, characters at 4
//   795: x radius, y radius   796: a point on the arc, the end point (the arc starts at the
//   current point)            797: centre point, sweep angle at 4
//   798: x radius, y radius, start angle at 4, sweep at 6
//   801: box, angle at 8, a second angle at 10 (not used), text alignment at 12, count at 14,
//        characters at 16
//   802: box                  804: frame record (SOVFRAME)            806: count, characters at 2
//   808, 809, 810: start point, a point on the arc at 4, end point at 8
//   811: centre, end of the first axis at 4, end of the second axis at 8
//   812, 813, 814: as 811, start point at 12, end point at 16
//   776, 779, 780, 783, 803, 805, 807: no data
// clang-format off
#define SOV_ITEMS(X)                                                                              \
    X(256, SOVA_FONT,             50, SOVLEN_FIXED,      0)                                        \
    X(257, SOVA_PEN,              10, SOVLEN_FIXED,      0)                                        \
    X(258, SOVA_BRUSH,             8, SOVLEN_FIXED,      0)                                        \
    X(259, SOVA_POLYFILLMODE,      2, SOVLEN_FIXED,      0)                                        \
    X(260, SOVA_TEXTEXTRA,         2, SOVLEN_FIXED,      0)                                        \
    X(261, SOVA_DRAWMODE,          2, SOVLEN_FIXED,      0)                                        \
    X(262, SOVA_TEXTCOLOR,         4, SOVLEN_FIXED,      0)                                        \
    X(263, SOVA_BKMODE,            2, SOVLEN_FIXED,      0)                                        \
    X(264, SOVA_BKCOLOR,           4, SOVLEN_FIXED,      0)                                        \
    X(265, SOVA_OBJECTTRANSFORM,   2, SOVLEN_TRANSFORMS, 0)                                        \
    X(266, SOVA_CLIPMODE,          2, SOVLEN_FIXED,      0)                                        \
    X(267, SOVA_RELATIVE,          2, SOVLEN_FIXED,      0)                                        \
    X(268, SOVA_PARAINDENTS,       6, SOVLEN_FIXED,      0)                                        \
    X(269, SOVA_PARAALIGN,         2, SOVLEN_FIXED,      0)                                        \
    X(270, SOVA_PARASPACING,       4, SOVLEN_FIXED,      0)                                        \
    X(768, SOVO_ARC,              16, SOVLEN_FIXED,      0)                                        \
    X(769, SOVO_CHORD,            16, SOVLEN_FIXED,      0)                                        \
    X(770, SOVO_TEXTINBOX,        12, SOVLEN_TEXT,      10)                                        \
    X(771, SOVO_ELLIPSE,           8, SOVLEN_FIXED,      0)                                        \
    X(772, SOVO_FLOODFILL,         8, SOVLEN_FIXED,      0)                                        \
    X(773, SOVO_LINE,              8, SOVLEN_FIXED,      0)                                        \
    X(774, SOVO_PIE,              16, SOVLEN_FIXED,      0)                                        \
    X(775, SOVO_BEGINPOLY,         2, SOVLEN_FIXED,      0)                                        \
    X(776, SOVO_ENDPOLY,           0, SOVLEN_FIXED,      0)                                        \
    X(777, SOVO_RECTANGLE,         8, SOVLEN_FIXED,      0)                                        \
    X(778, SOVO_BEGINPATH,        12, SOVLEN_TRANSFORMS,10)                                        \
    X(779, SOVO_ENDPATH,           0, SOVLEN_FIXED,      0)                                        \
    X(780, SOVO_CLOSEFIGURE,       0, SOVLEN_FIXED,      0)                                        \
    X(781, SOVO_DRAWPATH,          2, SOVLEN_FIXED,      0)                                        \
    X(782, SOVO_BEGINGROUP,       12, SOVLEN_TRANSFORMS,10)                                        \
    X(783, SOVO_ENDGROUP,          0, SOVLEN_FIXED,      0)                                        \
    X(784, SOVO_ROUNDRECT,        12, SOVLEN_FIXED,      0)                                        \
    X(785, SOVO_PIXEL,             8, SOVLEN_FIXED,      0)                                        \
    X(786, SOVO_TEXT,              8, SOVLEN_TEXT,       6)                                        \
    X(787, SOVO_POLYPOINTS,        0, SOVLEN_POINTS,     0)                                        \
    X(788, SOVO_ARCANGLES,        12, SOVLEN_FIXED,      0)                                        \
    X(789, SOVO_CHORDANGLES,      12, SOVLEN_FIXED,      0)                                        \
    X(790, SOVO_PIEANGLES,        12, SOVLEN_FIXED,      0)                                        \
    X(791, SOVO_MOVETO,            4, SOVLEN_FIXED,      0)                                        \
    X(792, SOVO_LINETO,            4, SOVLEN_FIXED,      0)                                        \
    X(793, SOVO_RECTTO,            4, SOVLEN_FIXED,      0)                                        \
    X(794, SOVO_TEXTATCP,          4, SOVLEN_TEXT,       2)                                        \
    X(795, SOVO_ELLIPSEATCP,       4, SOVLEN_FIXED,      0)                                        \
    X(796, SOVO_ARCFROMCP,         8, SOVLEN_FIXED,      0)                                        \
    X(797, SOVO_ARCAROUND,         6, SOVLEN_FIXED,      0)                                        \
    X(798, SOVO_PIEATCP,           8, SOVLEN_FIXED,      0)                                        \
    X(799, SOVO_ARCCW,            16, SOVLEN_FIXED,      0)                                        \
    X(800, SOVO_ARCANGLESCW,      12, SOVLEN_FIXED,      0)                                        \
    X(801, SOVO_TEXTONELLIPSE,    16, SOVLEN_TEXT,      14)                                        \
    X(802, SOVO_FRAMEOBJECT,       8, SOVLEN_FIXED,      0)                                        \
    X(803, SOVO_FRAMEOBJECTEND,    0, SOVLEN_FIXED,      0)                                        \
    X(804, SOVO_BEGINFRAME,       18, SOVLEN_FIXED,      0)                                        \
    X(805, SOVO_ENDFRAME,          0, SOVLEN_FIXED,      0)                                        \
    X(806, SOVO_FRAMETEXT,         2, SOVLEN_TEXT,       0)                                        \
    X(807, SOVO_FRAMEPARAEND,      0, SOVLEN_FIXED,      0)                                        \
    X(808, SOVO_ARC3,             12, SOVLEN_FIXED,      0)                                        \
    X(809, SOVO_PIE3,             12, SOVLEN_FIXED,      0)                                        \
    X(810, SOVO_CHORD3,           12, SOVLEN_FIXED,      0)                                        \
    X(811, SOVO_ELLIPSE3,         12, SOVLEN_FIXED,      0)                                        \
    X(812, SOVO_ROTARC,           20, SOVLEN_FIXED,      0)                                        \
    X(813, SOVO_ROTPIE,           20, SOVLEN_FIXED,      0)                                        \
    X(814, SOVO_ROTCHORD,         20, SOVLEN_FIXED,      0)
// clang-format on

enum : WORD {
#define SOV_ID(n, id, ...) id = n,
    SOV_ITEMS(SOV_ID)
#undef SOV_ID
};
// The two ranges of ids: attributes and objects.
#define SOVA_FIRST 256
#define SOVA_LAST 270
#define SOVO_FIRST 768
#define SOVO_LAST 814

// Whether an id is an item of the family.
constexpr bool sov_known(WORD id) {
    return (id >= SOVA_FIRST && id <= SOVA_LAST) || (id >= SOVO_FIRST && id <= SOVO_LAST);
}

// Common offsets of the layouts above.
#define SOVD_BOX 0 // a box at the data's start
#define SOVD_AFTERBOX 8
#define SOVD_POINT2 4 // the second point of a run of points
#define SOVD_POINT3 8
#define SOVD_POINT4 12
#define SOVD_POINT5 16

// ---- records ----
#pragma pack(push, 1)

// The vector header of _SOPUTVECTORHEADER, copied into the section:
//   offset size meaning
//   0      2    size of the record (SOVECTORHEADER_SIZE)
//   2      2    left of the drawing's box, in its own units (int16)
//   4      2    top
//   6      2    right
//   8      2    bottom
//   10     2    horizontal units per inch
//   12     2    vertical units per inch
//   14     2    flags (SOVH_)
//   16     4    background colour (a colour form above)
typedef struct tagSOVECTORHEADER {
    WORD wSize;
    SHORT left;
    SHORT top;
    SHORT right;
    SHORT bottom;
    WORD wUnitsX;
    WORD wUnitsY;
    WORD wFlags;
    DWORD dwBkColor;
} SOVECTORHEADER;
#define SOVH_LEFT 2
#define SOVH_TOP 4
#define SOVH_RIGHT 6
#define SOVH_BOTTOM 8
#define SOVH_UNITSX 10
#define SOVH_UNITSY 12
#define SOVH_FLAGS 14
#define SOVH_BKCOLOR 16
#define SOVECTORHEADER_SIZE 20
static_assert(sizeof(SOVECTORHEADER) == SOVECTORHEADER_SIZE, "the vector header is 20 bytes");
static_assert(offsetof(SOVECTORHEADER, wUnitsX) == SOVH_UNITSX &&
                  offsetof(SOVECTORHEADER, wFlags) == SOVH_FLAGS &&
                  offsetof(SOVECTORHEADER, dwBkColor) == SOVH_BKCOLOR,
              "the vector header keeps its offsets");

// A transform record (inside items 265, 778 and 782):
//   offset size meaning
//   0      1    flags (SOVT_)
//   1      1    spare
//   2      2    pivot x
//   4      2    pivot y
//   6      2    translation x (SOVT_MOVEX)
//   8      2    translation y (SOVT_MOVEY)
//   10     4    factor of x in x: denominator, numerator (1/1 without SOVT_XX)
//   14     4    factor of y in y (1/1 without SOVT_YY)
//   18     4    factor of y in x (0/1 without SOVT_XY)
//   22     4    factor of x in y (0/1 without SOVT_YX)
//   26     2    rotation angle in tenths of a degree (SOVT_ROTATE)
// A point (x, y) becomes (px + tx + xx (x - px) + xy (y - py), py + ty + yx (x - px) + yy (y -
// py)).
typedef struct tagSOVTRANSFORM {
    BYTE bFlags;
    BYTE bSpare;
    SHORT px;
    SHORT py;
    SHORT tx;
    SHORT ty;
    SHORT xxDen, xxNum;
    SHORT yyDen, yyNum;
    SHORT xyDen, xyNum;
    SHORT yxDen, yxNum;
    SHORT angle;
} SOVTRANSFORM;
#define SOVTRANSFORM_SIZE 28
static_assert(sizeof(SOVTRANSFORM) == SOVTRANSFORM_SIZE, "the transform record is 28 bytes");
static_assert(offsetof(SOVTRANSFORM, xxDen) == 10 && offsetof(SOVTRANSFORM, yxNum) == 24 &&
                  offsetof(SOVTRANSFORM, angle) == 26,
              "the transform record keeps its offsets");

// The font of SOVA_FONT, a LOGFONT of 16-bit fields:
//   offset size meaning
//   0      2    height       2  2  width       4  2  escapement   6  2  orientation
//   8      2    weight       10 1  italic      11 1  underline    12 1  strike-out
//   13     1    character set 14 1 output precision 15 1 clip precision 16 1 quality
//   17     1    pitch and family  18 32 face name, zero-terminated
typedef struct tagSOVLOGFONT {
    SHORT height;
    SHORT width;
    SHORT escapement;
    SHORT orientation;
    SHORT weight;
    BYTE italic;
    BYTE underline;
    BYTE strikeOut;
    BYTE charSet;
    BYTE outPrecision;
    BYTE clipPrecision;
    BYTE quality;
    BYTE pitchAndFamily;
    char faceName[32];
} SOVLOGFONT;
#define SOVLOGFONT_SIZE 50
#define SOVLF_ESCAPEMENT 4
#define SOVLF_WEIGHT 8
#define SOVLF_CLIPPRECISION 15
#define SOVLF_FACE 18
static_assert(sizeof(SOVLOGFONT) == SOVLOGFONT_SIZE, "the item font is 50 bytes");
static_assert(offsetof(SOVLOGFONT, clipPrecision) == SOVLF_CLIPPRECISION &&
                  offsetof(SOVLOGFONT, faceName) == SOVLF_FACE,
              "the item font keeps its offsets");
// The clip precision that lets a turned font turn: CLIP_LH_ANGLES.
#define SOVLF_LHANGLES 0x10

// The pen of SOVA_PEN, a LOGPEN of 16-bit fields:
//   offset size meaning
//   0      2    style        2  2  width       4  2  (the second word of the width, not used)
//   6      4    colour
typedef struct tagSOVLOGPEN {
    WORD style;
    SHORT width;
    SHORT widthY;
    DWORD colour;
} SOVLOGPEN;
#define SOVLOGPEN_SIZE 10
#define SOVLP_WIDTH 2
#define SOVLP_COLOUR 6
static_assert(sizeof(SOVLOGPEN) == SOVLOGPEN_SIZE, "the item pen is 10 bytes");

// The brush of SOVA_BRUSH, a LOGBRUSH of 16-bit fields:
//   offset size meaning
//   0      2    style        2  4  colour      6  2  hatch
typedef struct tagSOVLOGBRUSH {
    WORD style;
    DWORD colour;
    SHORT hatch;
} SOVLOGBRUSH;
#define SOVLOGBRUSH_SIZE 8
#define SOVLB_COLOUR 2
static_assert(sizeof(SOVLOGBRUSH) == SOVLOGBRUSH_SIZE, "the item brush is 8 bytes");

// The frame record of SOVO_BEGINFRAME:
//   offset size meaning
//   0      8    box of the frame
//   8      1    flags (SOVFRAME_)
//   9      1    spare
//   10     2    unturned width, or 0
//   12     2    rotation angle
//   14     4    a point of the frame's turned box
typedef struct tagSOVFRAME {
    SHORT left;
    SHORT top;
    SHORT right;
    SHORT bottom;
    BYTE bFlags;
    BYTE bSpare;
    SHORT width;
    SHORT angle;
    SHORT px;
    SHORT py;
} SOVFRAME;
#define SOVFRAME_SIZE 18
static_assert(sizeof(SOVFRAME) == SOVFRAME_SIZE, "the frame record is 18 bytes");
static_assert(offsetof(SOVFRAME, bFlags) == 8 && offsetof(SOVFRAME, px) == 14,
              "the frame record keeps its offsets");

#pragma pack(pop)

// ---- lengths ----

// The bytes of an item's fixed part, how the rest follows and where its count lies.
typedef struct tagSOVITEMFORM {
    WORD fixed;
    BYTE kind;  // SOVLEN_
    BYTE count; // offset of the count word for SOVLEN_TEXT and SOVLEN_TRANSFORMS
} SOVITEMFORM;

// The form of an id; a form of an empty fixed part for an id outside the family.
constexpr SOVITEMFORM sov_form(WORD id) {
    switch (id) {
#define SOV_FORM(n, name, fixed, kind, count)                                                      \
    case n: return {fixed, kind, count};
        SOV_ITEMS(SOV_FORM)
#undef SOV_FORM
    default: return {0, SOVLEN_FIXED, 0};
    }
}

// The bytes an item's reader takes of data of len bytes: the fixed part with its characters or
// transforms. A reader meets an item whose length is below it as a short item and passes it by.
inline DWORD sov_needs(WORD id, const BYTE* data, WORD len) {
    SOVITEMFORM f = sov_form(id);
    if (f.kind == SOVLEN_FIXED || f.kind == SOVLEN_POINTS || len < f.fixed) return f.fixed;
    WORD n = kv_get16(data + f.count);
    return f.fixed + (DWORD)n * (f.kind == SOVLEN_TRANSFORMS ? SOVTRANSFORM_SIZE : 1);
}

// Whether an item's data holds everything its reader takes.
inline bool sov_whole(WORD id, const BYTE* data, WORD len) {
    return len >= sov_needs(id, data, len);
}

// The name of an id, "" for one outside the family.
constexpr const char* sov_name(WORD id) {
    switch (id) {
#define SOV_NAME(n, name, ...)                                                                     \
    case n: return #name;
        SOV_ITEMS(SOV_NAME)
#undef SOV_NAME
    default: return "";
    }
}

// The largest item data: with its id and length word an item fills a 16-bit length at most.
#define SOV_MAXDATA (0xFFFF - 4)
