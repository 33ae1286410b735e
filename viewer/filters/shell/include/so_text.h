// The text family of stream-output records: what a filter sends into a text section and the
// chunker and the document engine read back. The codes by name, the records each with its layout
// and the writers and readers of its fields, and the limits every reader holds values to.
// Filters, the chunker and the engines include it alike; each other family has a header of this
// form (codes, records, limits).
#pragma once

#include <kvbytes.h>

// ---- codes ----

// Character attributes of _SOPUTCHARATTR, switched on (SOATTR_ON) or off (SOATTR_OFF).
#define SOATTR_BOLD 2
#define SOATTR_ITALIC 3
#define SOATTR_UNDERLINE 4
#define SOATTR_DUNDERLINE 5 // double underline
#define SOATTR_SMALLCAPS 6
#define SOATTR_OUTLINE 7
#define SOATTR_SHADOW 8
#define SOATTR_CAPS 9
#define SOATTR_SUBSCRIPT 10
#define SOATTR_SUPERSCRIPT 11
#define SOATTR_STRIKEOUT 12
#define SOATTR_WUNDERLINE 13 // words underlined, not the blanks between them
#define SOATTR_DOTUNDERLINE 14
#define SOATTR_HIDDEN 15
#define SOATTR_COUNT 16 // attribute numbers lie below it
#define SOATTR_OFF 0
#define SOATTR_ON 1

// Font families of font-table entries (_SOPUTFONTTABLEENTRY, _SOPUTCHARFONTBYNAME).
#define SOFAMILY_ANY 1
#define SOFAMILY_ROMAN 2
#define SOFAMILY_SWISS 3
#define SOFAMILY_MODERN 4
#define SOFAMILY_SCRIPT 5
#define SOFAMILY_DECORATIVE 6
#define SOFAMILY_SYSTEM 7

// Special characters of _SOPUTSPECIALCHARX.
#define SOCHAR_TAB 1
#define SOCHAR_NOANSI 2 // a character without an ANSI form
#define SOCHAR_HYPHEN 3 // optional hyphen
#define SOCHAR_PAGEBREAK 4
#define SOCHAR_LINEBREAK 5
#define SOCHAR_HARDSPACE 6
#define SOCHAR_HARDHYPHEN 7
#define SOCHAR_PAGENUMBER 8
#define SOCHAR_DATE 9
#define SOCHAR_TIME 10
#define SOCHAR_CELLTAB 11 // a tab inside a table cell
#define SOCHAR_SOFTPAGE 12
// Flags of characters and special characters.
#define SOCF_COUNT 1  // counts as a character of the text
#define SOCF_HIDDEN 4 // not to be shown

// Paragraph alignments (_SOPUTPARAALIGN) and row alignments (_SOPUTTABLEROWFORMAT).
#define SOALIGN_LEFT 1
#define SOALIGN_RIGHT 2
#define SOALIGN_CENTER 3
#define SOALIGN_JUSTIFY 4

// Height rules: the mode of _SOPUTPARASPACING and the height kind of a table row.
#define SORULE_AUTO 1
#define SORULE_ATLEAST 2
#define SORULE_EXACT 3

// Tab-stop kinds and leader characters.
#define SOTAB_LEFT 1
#define SOTAB_RIGHT 2
#define SOTAB_CENTER 3
#define SOTAB_DECIMAL 4
#define SOTAB_EMPTY 5    // a record of the tab-stop token that holds no stop
#define SOLEADER_NONE 32 // 0 means none as well
#define SOLEADER_DOTS 46 // any character but these four draws dots
#define SOLEADER_HYPHENS 45
#define SOLEADER_UNDERLINE 95

// Merge flags of a cell record.
#define SOCELLF_MERGELEFT 1 // merged with the cell on its left
#define SOCELLF_MERGERIGHT 2
#define SOCELLF_MERGEUP 4
#define SOCELLF_MERGEDOWN 8

// Border styles of a border record: bits a reader tests, and the values filters give.
#define SOBORDER_SINGLE 0
#define SOBORDER_NONE 1
#define SOBORDER_DOUBLE 2
#define SOBORDER_HAIRLINE 4
#define SOBORDER_THICK 8
#define SOBORDER_SHADOW 16
#define SOBORDER_DOTTED 32
#define SOBORDER_FIRST 0x40 // takes precedence where two cells' borders meet
// The sides of a cell record's borders, in the order they lie.
#define SOSIDE_LEFT 0
#define SOSIDE_RIGHT 1
#define SOSIDE_TOP 2
#define SOSIDE_BOTTOM 3

// Kinds of a position record: of _SOGOTOPOSITION (move by the distances, to a horizontal or a
// vertical position) and of _SODRAWLINE (a rule, a filled box).
#define SOPOS_MOVE 0
#define SOPOS_HORIZONTAL 1
#define SOPOS_VERTICAL 2
#define SOPOS_RULE 3
#define SOPOS_BOX 4
// The bits the document engine reads from the kind of a position: y measured from the page top,
// or from the line's place.
#define SOPOSF_PAGE 2
#define SOPOSF_LINE 4

// Tag types of _SOBEGINTAG and _SOENDTAG, and the entries a header tag names.
#define SOTAG_HEADER 1      // the text goes to the section's document-property block
#define SOTAG_MARK 4096     // marks the text
#define SOTAG_MARK2 4097    // marks the text
#define SOTAG_LISTITEM 4098 // marks the text, and its data become an item of the tag list
#define SOHDR_COMMENTS 1
#define SOHDR_KEYWORDS 2
#define SOHDR_REVISEDBY 3
#define SOHDR_AUTHOR 4
#define SOHDR_SUBJECT 5
#define SOHDR_TITLE 6

// Kinds of a graphic object and where its data lie.
#define SOOBJK_PICTURE 1
#define SOOBJK_OLE 5
#define SOOBJK_NAMEDBOX 3 // a WordPerfect box that the document's box-name table names
// File-type ids of a picture's data (at 10) that filters give: a WordPerfect graphic.
#define SOOBJT_WPG 5001
#define SOOBJD_FILENAME 1
#define SOOBJD_RANGE 6
#define SOOBJF_PLACEHOLDER 3 // the flags word of the RTF filter's placeholders
#define SOOBJF_PIXELS 4      // the sizes are in pixels of 90 to the inch, not twips
// Kind bits as the view window reads them: a picture stored as a file of its own, an OLE 1
// object in a byte range of the document, an OLE 2 object in a storage of the document.
#define SOOBJK_FILE 1
#define SOOBJK_OLE1 2
#define SOOBJK_OLE2 4
// Picture flags (the flags word at 76): keep the aspect ratio, centre; SOOBJF_PIXELS is also the
// engine's wish that the view window measure the object.
#define SOOBJF_ASPECT 1
#define SOOBJF_CENTRE 2
// The other flags word (at 2): SOOBJO_ASPICTURE draws an OLE object from the picture it holds.
#define SOOBJO_ASPICTURE 2
// Source bits of a source record (at 80, and the second one at 604): a file path, a storage path
// (names separated by backslashes), a byte range of what those open (or of the document), an
// icon of the file named, a stream the filter opens.
#define SOOBJD_PATH 1
#define SOOBJD_STORAGE 2
#define SOOBJD_BYTES 4
#define SOOBJD_ICON 8
#define SOOBJD_STREAM 16
// With a byte range: the range holds the bytes as hexadecimal digit pairs (blanks and line ends
// between them), as RTF pictures keep them; the range holds a device-independent bitmap that a
// bitmap file header is put in front of.
#define SOOBJD_HEX 32
#define SOOBJD_DIB 64
// The deepest storage path a source record may name.
#define SOOBJ_MAXDEPTH 9
// The request of _CHDOFILTERSPECIAL for the stream a filter opens for a graphic object (source
// bit SOOBJD_STREAM): a1 SOSPECIAL_OBJSTREAM (its low word 0, so it names no extraction
// request), a2 the stream id of the source record (its dword at 596), a3 far pointer to an IOOBJ
// that receives a read-only object over the stream, which the caller closes, a4 far pointer to
// a result word (0 when the stream was opened), a5 0. A filter without such streams leaves both.
#define SOSPECIAL_OBJSTREAM 0x00010000u

// ---- records ----

// Tab-stop record of _SOPUTTABSTOP, copied as it comes into the tab-stop token:
//   offset size meaning
//   0      2    kind (SOTAB_)
//   2      2    decimal character of a decimal tab (its low byte)
//   4      2    leader character (SOLEADER_)
//   6      4    position in twips from the left margin
#define SOTABSTOP_KIND 0
#define SOTABSTOP_DECIMAL 2
#define SOTABSTOP_LEADER 4
#define SOTABSTOP_POS 6
#define SOTABSTOP_SIZE 10
typedef struct tagSOTABSTOP {
    WORD kind, decimal, leader;
    LONG pos;
} SOTABSTOP;
// Writes a tab-stop record; so_get_tabstop reads one.
inline void so_put_tabstop(BYTE* rec, const SOTABSTOP& t) {
    kv_put16(rec + SOTABSTOP_KIND, t.kind);
    kv_put16(rec + SOTABSTOP_DECIMAL, t.decimal);
    kv_put16(rec + SOTABSTOP_LEADER, t.leader);
    kv_put32(rec + SOTABSTOP_POS, (DWORD)t.pos);
}
inline SOTABSTOP so_get_tabstop(const BYTE* rec) {
    return {kv_get16(rec + SOTABSTOP_KIND), kv_get16(rec + SOTABSTOP_DECIMAL),
            kv_get16(rec + SOTABSTOP_LEADER), (LONG)kv_get32(rec + SOTABSTOP_POS)};
}

// Border record, four of which close a cell record and a graphic object:
//   offset size meaning
//   0      2    width in twips
//   2      4    colour 0x00BBGGRR
//   6      2    style (SOBORDER_; a reader tests its low byte)
#define SOBORDERREC_WIDTH 0
#define SOBORDERREC_COLOUR 2
#define SOBORDERREC_STYLE 6
#define SOBORDERREC_SIZE 8
typedef struct tagSOBORDERREC {
    WORD width;
    DWORD colour;
    WORD style;
} SOBORDERREC;
// Writes a border record; so_border_width reads its width.
inline void so_put_border(BYTE* rec, const SOBORDERREC& b) {
    kv_put16(rec + SOBORDERREC_WIDTH, b.width);
    kv_put32(rec + SOBORDERREC_COLOUR, b.colour);
    kv_put16(rec + SOBORDERREC_STYLE, b.style);
}
inline WORD so_border_width(const BYTE* rec) {
    return kv_get16(rec + SOBORDERREC_WIDTH);
}

// Cell record of _SOPUTTABLECELLINFO, one per cell of a row format:
//   offset size meaning
//   0      2    width in twips
//   2      2    merge flags (SOCELLF_)
//   4      2    shading 0 to 255
//   6      32   four border records: left, right, top, bottom (SOSIDE_)
#define SOCELL_WIDTH 0
#define SOCELL_FLAGS 2
#define SOCELL_SHADING 4
#define SOCELL_BORDERS 6
#define SOCELL_SIZE 38
typedef struct tagSOCELL {
    WORD width, flags, shading;
    SOBORDERREC borders[4];
} SOCELL;
// Writes a cell record, its borders in SOSIDE_ order.
inline void so_put_cell(BYTE* rec, const SOCELL& c) {
    kv_put16(rec + SOCELL_WIDTH, c.width);
    kv_put16(rec + SOCELL_FLAGS, c.flags);
    kv_put16(rec + SOCELL_SHADING, c.shading);
    for (int side = 0; side < 4; ++side)
        so_put_border(rec + SOCELL_BORDERS + SOBORDERREC_SIZE * side, c.borders[side]);
}
// The border record of one side of a cell record.
inline const BYTE* so_cell_border(const BYTE* cell, int side) {
    return cell + SOCELL_BORDERS + SOBORDERREC_SIZE * side;
}

// Graphic-object record of _SOPUTGRAPHICOBJECT, kept whole in the section's object table:
//   offset size meaning
//   0      2    size of the record (SOOBJ_SIZE)
//   2      2    2 for an embedded OLE object, else 0
//   6      2    kind (SOOBJK_; some filters give a dword)
//   10     2    file-type id of the picture data, 0 by name
//   12     4    the picture's own height (twips), 16 4 its own width
//   20     16   four crops
//   36     4    displayed height, 40 4 displayed width (twips; pixels with SOOBJF_PIXELS)
//   44     32   four border records: left, top, bottom, right
//   76     2    flags (SOOBJF_)
//   80     4    where the data lie (SOOBJD_)
//   84     256  zero-terminated linked file name
//   340    256  zero-terminated stream path
//   596    4    offset of the data (an icon's index, a filter's stream id), 600 4 their length
//   604    524  the second source record, laid out as the first (80 to 603): an OLE object's
//                storage; its flags are 2 for an OLE object
//   every other byte 0
// Crops (20) lie left, top, right, bottom, in the units of the picture's own size.
#define SOOBJ_RECSIZE 0
#define SOOBJ_OLE 2
#define SOOBJ_KIND 6
#define SOOBJ_FILETYPE 10
#define SOOBJ_OWNHEIGHT 12
#define SOOBJ_OWNWIDTH 16
#define SOOBJ_CROPS 20
#define SOOBJ_HEIGHT 36
#define SOOBJ_WIDTH 40
#define SOOBJ_BORDERS 44
#define SOOBJ_FLAGS 76
#define SOOBJ_DATAKIND 80
#define SOOBJ_LINKNAME 84
#define SOOBJ_STREAMPATH 340
#define SOOBJ_DATAOFFSET 596
#define SOOBJ_DATALENGTH 600
#define SOOBJ_OLEKIND 604
#define SOOBJ_SOURCE2 604 // the second source record: add to the offsets of the first less 80
#define SOOBJ_SOURCESIZE 524
#define SOOBJ_NAMESIZE 256
#define SOOBJ_SIZE 1128
// The sides of a graphic object's borders, in the order they lie.
#define SOOBJSIDE_LEFT 0
#define SOOBJSIDE_TOP 1
#define SOOBJSIDE_BOTTOM 2
#define SOOBJSIDE_RIGHT 3
// The fields a placeholder for a picture or object fills; names and data offsets stay 0.
typedef struct tagSOGRAPHICOBJ {
    DWORD kind;
    DWORD own_height, own_width;
    DWORD height, width;
    SOBORDERREC borders[4]; // SOOBJSIDE_ order
    WORD flags;
} SOGRAPHICOBJ;
// The border record of one side of a graphic object.
inline const BYTE* so_object_border(const BYTE* obj, int side) {
    return obj + SOOBJ_BORDERS + SOBORDERREC_SIZE * side;
}
// Writes a whole record, every byte the object does not fill 0.
inline void so_put_object(BYTE* rec, const SOGRAPHICOBJ& o) {
    for (int i = 0; i < SOOBJ_SIZE; ++i) rec[i] = 0;
    kv_put16(rec + SOOBJ_RECSIZE, SOOBJ_SIZE);
    kv_put32(rec + SOOBJ_KIND, o.kind);
    kv_put32(rec + SOOBJ_OWNHEIGHT, o.own_height);
    kv_put32(rec + SOOBJ_OWNWIDTH, o.own_width);
    kv_put32(rec + SOOBJ_HEIGHT, o.height);
    kv_put32(rec + SOOBJ_WIDTH, o.width);
    for (int side = 0; side < 4; ++side)
        so_put_border(rec + SOOBJ_BORDERS + SOBORDERREC_SIZE * side, o.borders[side]);
    kv_put16(rec + SOOBJ_FLAGS, o.flags);
}

// Position record of _SOGOTOPOSITION and _SODRAWLINE:
//   offset size meaning
//   0      2    kind (SOPOS_)
//   2      2    0
//   4      4    horizontal position in twips
//   8      4    vertical position in twips
#define SOPOSREC_KIND 0
#define SOPOSREC_X 4
#define SOPOSREC_Y 8
#define SOPOSREC_SIZE 12
// Writes a position record.
inline void so_put_position(BYTE* rec, WORD kind, DWORD x, DWORD y) {
    kv_put32(rec + SOPOSREC_KIND, kind);
    kv_put32(rec + SOPOSREC_X, x);
    kv_put32(rec + SOPOSREC_Y, y);
}

// ---- limits ----

// The largest character height, in half points (1,638 points): filters and readers hold heights
// to it, so that no damaged value asks for glyphs of any size.
#define SO_MAXHEIGHT 3276
// The largest indent, in twips (far wider than any page).
#define SO_MAXINDENT 0x7FFFFF
