// The display-engine protocol: the one routine every engine exports (DEPROC, ordinal 100), its
// messages and queries, the display block header the view window fills for the engine, the draw
// record, the font request and font-cache entry, and the callbacks an engine reaches through the
// header. Engines include this header and nothing else of the view window.
#pragma once

#include <cstddef>
#include <w16/w16.h>

// The ordinal under which every engine exports DEPROC.
#define DEPROC_ORDINAL 100
// Bytes of the common header in the system's layout, the answer to DEINFO_HEADERSIZE. Ours is
// wider: its far pointers are native.
#define DE_HEADER_SIZE 220
// Type entries an engine may report; the engine list keeps this many.
#define DE_MAXTYPES 10

struct tagDEDISPLAYHDR;
typedef struct tagDEDISPLAYHDR DEDISPLAYHDR, *LPDEDISPLAYHDR;

// DEPROC(message, wParam, lParam, display block). For the registry queries the block is a far
// pointer to the 16-bit type-entry index asked about, or null; for the load notes it is null.
typedef LONG_PTR (*DEPROCFN)(WORD msg, WORD wparam, LPARAM lparam, LPVOID block);

// ---- messages to DEPROC ----
// Message 9, of unknown sender and meaning; the hex engine answers it 1.
#define DEM_9 9
#define DEM_NOFILEQUERY 1324 // answered 1 by the display window while no engine runs
#define DEM_OPENDISPLAY 1325
#define DEM_CLOSEDISPLAY 1328
#define DEM_SECTIONGREW 1329
#define DEM_CLOSEAFTERERROR 1333
#define DEM_GETINFO 1334
#define DEM_ENGINELOADED 1339
#define DEM_ENGINEUNLOADED 1340
#define DEM_PAINT 1376
#define DEM_SIZE 1377
#define DEM_IDLE 1378
#define DEM_RENDERCLIP 1381
#define DEM_PRINTBEGIN 1384
#define DEM_PRINTLAYOUT 1385
#define DEM_PRINTPAGE 1386
#define DEM_OPTIONCHANGED 1387
#define DEM_PRINTEND 1391
#define DEM_FOCUS 1392
#define DEM_ANNOREMOVED 1393
// The extent, scroll origin and band drawing of a display; numbers of this protocol's own
// choosing, after the last one the view window sends.
#define DEM_GETEXTENT 1394
#define DEM_GETORIGIN 1395
#define DEM_DRAWTODC 1396
// Messages a host sends that the view window passes to the engine as they are.
#define DEM_ANNOADDED 2066
#define DEM_CANCOPY 2037
#define DEM_FIND 2041
#define DEM_FINDNEXT 2042
#define DEM_SELECTALL 2052
#define DEM_SAVERTF 2054
#define DEM_QUERYPOSITION 2087
#define DEM_SETSELECTION 2089
#define DEM_GOTOPOSITION 2090
#define DEM_RENDERRANGE 2091

// Messages an engine sends the view window (the display window's parent) about an embedded
// object, lParam the object's 1,128-byte record (its word 0 still 1,128) with the engine's part
// appended:
//   offset size meaning
//   1128   8    rectangle: four signed words left, top, right, bottom in the output DC's logical
//               units; right and bottom lie just outside, as the rectangles of the DC calls
//   1136   4    object number, unique within the document: the key of the render cache
// VWM_OBJECTSIZE answers whether the object could be rendered and, for a record with
// SOOBJF_PIXELS (the size-wanted flag), puts its size in pixels into the record's size fields;
// VWM_OBJECTDRAW draws the object or a placeholder in the rectangle and answers 1;
// VWM_OBJECTACTIVATE opens it (an OLE object through the bridge, a picture as a file of its own).
#define VWM_OBJECTDRAW 1431
#define VWM_OBJECTACTIVATE 1432
#define VWM_OBJECTSIZE 1433
#define DEOBJ_RECT 1128 // the rectangle, after the record
#define DEOBJ_NUMBER 1136
#define DEOBJ_MSGSIZE (DEOBJ_NUMBER + 4)

// Scroll codes of WM_HSCROLL and WM_VSCROLL as the engines get them (wParam).
#define DESB_LINEUP 0
#define DESB_LINEDOWN 1
#define DESB_PAGEUP 2
#define DESB_PAGEDOWN 3
#define DESB_THUMBPOSITION 4
#define DESB_THUMBTRACK 5

// ---- DEM_GETINFO queries (wParam) ----
#define DEINFO_LEVEL 1
#define DEINFO_HEADERSIZE 2
#define DEINFO_BLOCKSIZE 3
#define DEINFO_TYPEKEY 4
#define DEINFO_CAPS 6
#define DEINFO_7 7
#define DEINFO_KINDNAME 8
#define DEINFO_TYPECOUNT 9
#define DEINFO_PAGESTATESIZE 10

#define DE_PROTOCOL_LEVEL 128
#define DECAPS_COPY 1
#define DECAPS_PRINT 2

// Kinds named by DEINFO_KINDNAME (low word; the high word is the localization table 1).
#define DEKIND_TABLE 1
#define DEKIND_SPREADSHEET 1
#define DEKIND_DATABASE 2
#define DEKIND_DOCUMENT 3
#define DEKIND_BITMAP 4
#define DEKIND_ARCHIVE 5
#define DEKIND_HEX 6
#define DEKIND_DRAWING 7

// File classes of an open display.
#define VWCLASS_NONE 0
#define VWCLASS_FILTER 1
#define VWCLASS_HEX 3
#define VWCLASS_MEDIA 4

// Output and format kinds of the draw record.
#define VWOUT_DEVICE 1
#define VWOUT_SCREEN 2
#define VWOUT_METAFILE 3
#define VWFMT_PRINTER 1
#define VWFMT_SCREEN 2

// Flags of the draw record.
#define VWDRF_OWNDC 1    // the output DC was fetched by _VWBEGINDRAW
#define VWDRF_PAINTING 2 // inside DEM_PAINT

// The drawing context an engine draws with. One lives in each view instance; painting, printing
// and page rendering point the header at a copy or at their own. Field order of the system's
// 70-byte record, at native width (it never leaves memory).
typedef struct tagVWDRAWREC {
    LONG screen_res;   // LOGPIXELSX of the display
    LONG layout_res;   // the printer's with format kind 1, else the screen's
    RECT layout_rect;  // the printer's text area, else a copy of the output rectangle
    RECT out_rect;     // output rectangle
    WORD out_kind;     // VWOUT_*
    WORD format_kind;  // VWFMT_*
    HDC out_dc;        // 0 while nothing draws
    HDC layout_ic;     // information context for layout
    HDC display_ic;    // display information context
    WORD nesting;      // nesting count of _VWBEGINDRAW
    PAINTSTRUCT paint; // of the paint in progress
    WORD flags;        // VWDRF_*
} VWDRAWREC, *LPVWDRAWREC;

// ---- copying and printing ----

// Clipboard format bits: the bits of VWOPT_CLIPFORMATS, one of which a clipboard request asks
// an engine for.
#define VWCF_TEXT 0x0001
#define VWCF_RTF 0x0002
#define VWCF_AMI2 0x0004
#define VWCF_AMI12 0x0008
#define VWCF_PROWRITE 0x0010
#define VWCF_WSWIN 0x0020
#define VWCF_LEGACY 0x0040
#define VWCF_BITMAP 0x0080
#define VWCF_DIB 0x0100
#define VWCF_PALETTE 0x0200
#define VWCF_METAFILE 0x0400
// A clipboard request's warning field when the engine has none to give.
#define VWCLIP_NOWARNING 0xFFFFFFFFu

#pragma pack(push, 1)
// The clipboard request of DEM_RENDERCLIP, built by the view window, filled by the engine:
//   offset size meaning
//   0      2    size of the record, 16
//   2      4    the one format bit asked for (VWCF_)
//   6      2    handle of the rendered data (global block, bitmap or palette), 0 for none
//   8      4    bytes of data in that block
//   12     4    localization string id of a warning to show, VWCLIP_NOWARNING for none
typedef struct tagVWCLIPREQ {
    WORD size;
    DWORD format;
    HGLOBAL handle;
    DWORD bytes;
    DWORD warning;
} VWCLIPREQ, *LPVWCLIPREQ;
#pragma pack(pop)
static_assert(sizeof(VWCLIPREQ) == 16, "VWCLIPREQ is 16 bytes");

// The range request of VWM_RENDERRANGE and DEM_RENDERRANGE, a host record (size word first):
//   offset size meaning                                       written by
//   0      2    size of the record, VWRR_SIZE                  host
//   2      2    0                                              host
//   8      4    the one format bit asked for (VWCF_)           host
//   12     4    start position (display position)             host
//   16     4    end position                                   host
//   20     2    handle of the rendered text, 0 for none; 0 at 22 engine
//   24     4    bytes of text in that block                    engine
//   28     4    localization string id of a warning, or 0      engine
#define VWRR_FORMAT 8
#define VWRR_START 12
#define VWRR_END 16
#define VWRR_HANDLE 20
#define VWRR_BYTES 24
#define VWRR_WARNING 28
#define VWRR_SIZE 32

// Warnings of a copy (localization table 1): no memory, graphic objects left out, tables that
// the format cannot carry; the title of their boxes.
#define VWCLIPWARN_TITLE 60
#define VWCLIPWARN_MEMORY 61
#define VWCLIPWARN_OBJECTS 62
#define VWCLIPWARN_TABLES 63

// A rectangle of the print record: four 32-bit values, top first.
typedef struct tagDERECT32 {
    LONG top;
    LONG left;
    LONG bottom;
    LONG right;
} DERECT32;

// The print record handed to an engine with every print message (and by page rendering). Field
// order and meaning of the system's 70-byte record; the page-state pointer is native, so the
// fields behind it lie 4 bytes further on a 64-bit build (it never leaves memory):
//   offset size meaning                                            written by
//   0      2    not set                                            -
//   2      2    1 print everything, 0 print the selection         view window
//   4      16   print area in device pixels (the body)            view window
//   20     4    resolution in pixels per inch                      view window
//   24     16   logical rectangle of the page in the engine's units engine (layout), view window
//   40     far  the engine's page state (DEINFO_PAGESTATESIZE bytes) view window
//   44     16   area the engine drew                               engine (page)
//   60     2    0                                                  view window
//   62     2    a GDI object to delete after the page, 0 for none  engine
//   64     4    mapping wanted (DEPRINTMAP_)                       engine (layout)
//   68     2    non-zero: a border around the page                 engine (layout)
typedef struct tagDEPRINTREC {
    WORD reserved0;
    WORD everything;
    DERECT32 area;
    LONG res;
    DERECT32 logical;
    LPVOID page_state;
    DERECT32 drawn;
    WORD zero60;
    WORD delete_object;
    DWORD mapping;
    WORD border;
} DEPRINTREC, *LPDEPRINTREC;
static_assert(offsetof(DEPRINTREC, area) == 4 && offsetof(DEPRINTREC, res) == 20 &&
                  offsetof(DEPRINTREC, logical) == 24 && offsetof(DEPRINTREC, page_state) == 40,
              "DEPRINTREC keeps the system's offsets up to the page state");
static_assert(offsetof(DEPRINTREC, drawn) == 40 + sizeof(LPVOID) &&
                  offsetof(DEPRINTREC, border) == 68 + sizeof(LPVOID) - 4,
              "DEPRINTREC's fields behind the page state follow it in order");

// Mappings of a print record: device pixels unchanged (DEPRINTCAPS, the answer of the sheet and
// archive engines), scaled to the body keeping the aspect ratio, stretched to the body.
#define DEPRINTMAP_DEVICE 1
#define DEPRINTMAP_ASPECT 2
#define DEPRINTMAP_STRETCH 3

// The font request: what an engine asks the font cache for (also the font options' layout).
//   offset  size  field
//   0       40    face name, NUL-terminated; empty = "Arial"; 31 characters are used
//   40      2     size in half points
//   42      2     style: 1 underline, 2 italic, 4 bold, 8 strikeout
//   44      2     attributes: 0x1000 low byte is pitch and family; 0x10 low five bits a charset
#pragma pack(push, 1)
typedef struct tagVWFONTREQ {
    char face[40];
    WORD size;
    WORD style;
    WORD attrs;
} VWFONTREQ, *LPVWFONTREQ;
#pragma pack(pop)
static_assert(sizeof(VWFONTREQ) == 46, "the font request is 46 bytes");

#define VWFONT_UNDERLINE 1
#define VWFONT_ITALIC 2
#define VWFONT_BOLD 4
#define VWFONT_STRIKEOUT 8
#define VWFONTATTR_CHARSET 0x10
#define VWFONTATTR_PITCH 0x1000

#define VWFONTKIND_LAYOUT 1

// An entry of the font cache as engines read it: metrics and widths first, then the cache's own
// fields. Engines read only the fields up to widths.
typedef struct tagVWFONTENTRY {
    WORD kind; // 1 made for the layout device, else for the screen
    WORD overhang;
    WORD line_height; // height + external leading
    WORD ascent;      // ascent + external leading
    WORD descent;
    WORD avg_width;
    WORD widths[256]; // characters 0 to 255, the overhang subtracted
    VWFONTREQ req;    // the request it was made for
    struct tagVWFONTENTRY* self;
    HFONT font;
    WORD kind_copy;
    LONG log_height; // minus the pixel height
    WORD in_use;
    WORD uses;
    struct tagVWFONTENTRY* next; // most-recently-used order
} VWFONTENTRY, *LPVWFONTENTRY;

// ---- callbacks reached through the header ----
typedef LPVWFONTENTRY (*VWGETFONTFN)(LPDEDISPLAYHDR block, WORD kind, LPVWFONTREQ req);
typedef void (*VWRELEASEFONTFN)(LPDEDISPLAYHDR block, LPVWFONTENTRY entry);
typedef HFONT (*VWSELECTFONTFN)(LPDEDISPLAYHDR block, LPVWFONTENTRY entry);
typedef void (*VWDRAWFN)(LPDEDISPLAYHDR block);
typedef void (*VWREADMEAHEADFN)(LPDEDISPLAYHDR block);
typedef LONG (*VWDEOPTIONFN)(LPDEDISPLAYHDR block, DWORD id, DWORD zero, LPVOID value);
typedef WORD (*VWANNOTRACKFN)(LPDEDISPLAYHDR block, DWORD pos, LPVOID track);
typedef WORD (*VWENDANNOTRACKFN)(LPDEDISPLAYHDR block);
typedef WORD (*VWANNOEVENTFN)(LPDEDISPLAYHDR block, DWORD event, WORD element, LPDWORD pos);
typedef WORD (*VWGETBASEPOSFN)(LPDEDISPLAYHDR block, LPDWORD out);

// The annotation tracking record an engine owns and the tracking callbacks fill, 28 bytes:
//   offset size field
//   0      2    1 while a region covers the position
//   2      2    the text colour is valid
//   4      2    the background colour is valid
//   6      2    the third attribute is valid
//   8      4    text colour
//   12     4    background colour
//   16     2    marker value of a marker at the position
//   18     2    element of the annotation list examined next, -1 none
//   20     2    element whose style is applied, -1 none
//   22     4    next display position at which the result changes
//   26     2    third attribute: a font style word that stands for the text's own
#pragma pack(push, 1)
typedef struct tagVWANNOTRACKREC {
    WORD region;
    WORD text_valid;
    WORD back_valid;
    WORD third_valid;
    DWORD text;
    DWORD back;
    WORD marker;
    SHORT cursor;
    SHORT applied;
    DWORD next;
    WORD third;
} VWANNOTRACKREC, *LPVWANNOTRACKREC;
#pragma pack(pop)
static_assert(sizeof(VWANNOTRACKREC) == 28, "the tracking record is 28 bytes");
// Bits of the tracking answers: a region began or ended, a style was applied or withdrawn, a
// marker stands at the position; _VWSTARTANNOTRACK answers 1 (nothing ahead) or 2.
#define VWTRACK_REGION 1
#define VWTRACK_STYLE 2
#define VWTRACK_MARKER 4
// The engine's pointer events over annotations (_VWANNOEVENT).
#define VWANNOEVENT_CLICK 1
#define VWANNOEVENT_DOUBLECLICK 2
#define VWANNOEVENT_MOVED 16

// Flags of the header's flag word.
#define DEHDR_PRINTING 1

// The common header of every display block, in the field order of the system's 220-byte header at
// native width: the view window fills it, the engine reads it; the engine's own state follows.
struct tagDEDISPLAYHDR {
    HGLOBAL filter;    // filter record handle (the chunker's file handle)
    WORD section;      // section shown
    WORD type_id;      // file-type id
    WORD one;          // always 1
    WORD section_type; // section type
    WORD file_class;   // VWCLASS_*
    DEPROCFN deproc;
    VWGETFONTFN get_font;
    VWRELEASEFONTFN release_font;
    VWSELECTFONTFN select_font;
    VWDRAWFN begin_draw;
    VWDRAWFN end_draw;
    VWREADMEAHEADFN read_me_ahead;
    VWDEOPTIONFN get_option;
    VWDEOPTIONFN set_option;
    VWANNOTRACKFN start_anno_track;
    VWANNOTRACKFN track_anno;
    VWENDANNOTRACKFN end_anno_track;
    VWANNOEVENTFN anno_event;
    VWGETBASEPOSFN get_base_position;
    LPVOID file;      // the file object (IOOBJ)
    WORD read_ended;  // set by _VWREADMEAHEAD
    LPVWDRAWREC draw; // draw record in use
    LPBYTE options;   // option block in use (VWOPTIONBLOCK)
    LPVOID instance;  // the view instance, refreshed on every message of the view window
    HWND display;
    HWND hscroll;
    HWND vscroll;
    WORD flags; // DEHDR_*
    WORD zero;
    WORD reserved96;
    WORD depth; // message depth of the display window
    BYTE reserved100[18];
    HMENU popup;       // engine popup menu of the view window
    WORD command_base; // command base + 1000
    BYTE reserved122[96];
    HRGN update_rgn; // update region of the paint in progress
};
