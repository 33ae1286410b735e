// The view window as a host sees it: the class "KVXVIEWER89", the messages a host sends, the
// notifications the view window sends its parent, the records that cross between them, the
// option ids and the result codes.
#pragma once

#include <cstddef>
#include <w16/w16.h>

#define VWM_DISPLAYERROR 1428 // from the display window: wParam the bail-out code
#define VWM_CLOSEFILE 2025
#define VWM_COPY 2028
#define VWM_SETNOFILEBITMAP 2029
#define VWM_GETFILEINFO 2034
#define VWM_CANCOPY 2037
#define VWM_FIND 2041
#define VWM_FINDNEXT 2042
#define VWM_GETDISPLAYINFO 2043
#define VWM_MENUCOMMAND 2046
#define VWM_PRINT 2049
#define VWM_PRINTSETUP 2050
#define VWM_SELECTALL 2052
#define VWM_SAVERTF 2054
#define VWM_FINDDIALOG 2055
#define VWM_SETCOMMANDBASE 2056
#define VWM_PRINTEX 2064
#define VWM_SETDISPLAYNAME 2065
#define VWM_ADDANNO 2066
#define VWM_REMOVEANNO 2067
#define VWM_GOTOANNO 2068
#define VWM_SETOPTION 2074
#define VWM_GETOPTION 2075
#define VWM_VIEWFILE 2076
#define VWM_DRAWPAGE 2077
#define VWM_BEGINPAGES 2078
#define VWM_ENDPAGES 2081
#define VWM_DODIALOG 2082
#define VWM_IDLE 2083
#define VWM_SAVEDEFAULTS 2084
#define VWM_GETTEXT 2085
#define VWM_FINDANNO 2086
#define VWM_QUERYPOSITION 2087
#define VWM_CONVERTPOSITION 2088
#define VWM_SETSELECTION 2089
#define VWM_GOTOPOSITION 2090
#define VWM_RENDERRANGE 2091
#define VWM_ADDOBJECT 2092
#define VWM_HSCROLL 2093
#define VWM_VSCROLL 2094
#define VWM_COMPAREPOSITIONS 2095

// Codes of VWM_HSCROLL and VWM_VSCROLL (wParam).
#define VWSCROLL_LINEUP 3
#define VWSCROLL_LINEDOWN 4
#define VWSCROLL_PAGEUP 5
#define VWSCROLL_PAGEDOWN 6
#define VWSCROLL_THUMB 7

// Notifications to the parent (wParam = the view window).
#define VWN_SELECTIONCHANGED 2129
#define VWN_DISPLAYCHANGED 2131
#define VWN_TEMPFILE 2133
#define VWN_FILECHANGED 2134
#define VWN_TEXTAVAILABLE 2135
#define VWN_ANNOEVENT 2136
#define VWN_OPTIONCHANGED 2137
#define VWN_HELP 2138
#define VWN_CONTEXTMENU 2139
#define VWN_MODAL 2140
#define VWN_VSCROLLPOS 2141
#define VWN_VSCROLLPAGE 2142
#define VWN_VSCROLLRANGE 2143
#define VWN_VSCROLLENABLE 2144
#define VWN_HSCROLLPOS 2145
#define VWN_HSCROLLPAGE 2146
#define VWN_HSCROLLRANGE 2147
#define VWN_HSCROLLENABLE 2148
#define VWN_KEYDOWN 2149

// A parent's answer to VWN_MODAL and VWN_TEMPFILE meaning "handled by me".
#define VWN_PARENTHANDLES 24

// Results.
#define VWMERR_OK 0
#define VWMERR_BADARG 15
#define VWMERR_NOFILE 16
#define VWMERR_CANCELLED 20
#define VWMERR_DIALOG 18

// Display types of VWDISPLAYINFO.
#define VWDT_NONE 1
#define VWDT_OTHER 2
#define VWDT_DOCUMENT 3
#define VWDT_SPREADSHEET 4
#define VWDT_DATABASE 5
#define VWDT_HEX 6
#define VWDT_BITMAP 7
#define VWDT_ARCHIVE 8
#define VWDT_DRAWING 9

// Records a host hands over start with their size and a zero word. Wire layouts, so packed;
// pointers are native.
#pragma pack(push, 1)
// VWM_VIEWFILE: size 72 on the 16-bit wire; here the file-locator pointer is native.
//   offset  field
//   0       size;  2 zero;  4 I/O locator type;  8 locator (far pointer)
//   12      file-type id: 0 identify; bit 15 = identify, the low 15 bits the fallback
//   16      display name given;  18 display name (40);  58 delete the file on close
typedef struct tagVWVIEWFILE {
    WORD size;
    WORD zero;
    DWORD spec_type;
    LPVOID spec;
    WORD type_id;
    WORD reserved14;
    WORD has_name;
    char name[40];
    WORD delete_on_close;
    BYTE reserved60[12];
} VWVIEWFILE, *LPVWVIEWFILE;

#define VWVIEW_FALLBACK 0x8000

// VWN_TEMPFILE (lParam): a file made for the host to view, such as an archive member or an
// embedded picture. 84 bytes on the 16-bit wire; here the path pointer of the file record is
// native, so size holds sizeof(VWTEMPFILEREC).
//   offset  field
//   0       size;  2 zero;  4 the file as VWM_VIEWFILE takes it (spec type 2 and a path; its
//           delete word non-zero for a temporary copy the view window deletes unless the parent
//           keeps it)
//   76      DOS time;  78 DOS date;  80 size of the file (an archive member's; 0 otherwise)
typedef struct tagVWTEMPFILEREC {
    WORD size;
    WORD zero;
    VWVIEWFILE file;
    WORD dos_time;
    WORD dos_date;
    DWORD file_size;
} VWTEMPFILEREC, *LPVWTEMPFILEREC;

// VWM_GETFILEINFO: 0 size; 2 zero; 4 display name (40); 44 file-type id (32); 48 file-type name
// (80); 128 full path while a file is open (256).
typedef struct tagVWFILEINFO {
    WORD size;
    WORD zero;
    char name[40];
    DWORD type_id;
    char type_name[80];
    char path[256];
} VWFILEINFO, *LPVWFILEINFO;
static_assert(sizeof(VWFILEINFO) == 384, "VWFILEINFO is 384 bytes");

// VWM_GETDISPLAYINFO: 0 size; 2 zero; 4 kind name (128); 132 popup menu (16, then 0);
// 136 capability flags; 140 display type.
typedef struct tagVWDISPLAYINFO {
    WORD size;
    WORD zero;
    char kind_name[128];
    WORD popup;
    WORD zero2;
    DWORD caps;
    DWORD display_type;
} VWDISPLAYINFO, *LPVWDISPLAYINFO;
static_assert(sizeof(VWDISPLAYINFO) == 144, "VWDISPLAYINFO is 144 bytes");

// VWM_SETOPTION and VWM_GETOPTION: 0 size; 2 zero; 4 MAKELONG(option id, category);
// 8 flags (1 shared defaults, 2 this window); 12 pointer to the value.
typedef struct tagVWOPTIONREC {
    WORD size;
    WORD zero;
    DWORD id;
    DWORD flags;
    LPVOID value;
} VWOPTIONREC, *LPVWOPTIONREC;
#pragma pack(pop)

// VWM_FIND and the find dialog (also DEM_FIND):
//   offset size field
//   0      2    size, 92
//   2      2    0
//   4      80   search text
//   84     2    bytes of the search text that count (at most 80)
//   86     2    case mode: 2 letters in any case, else exact
//   88     2    1 = start from the top of the document
//   90     2    direction: 1 forward, 2 backward
#pragma pack(push, 1)
typedef struct tagVWFINDREC {
    WORD size;
    WORD zero;
    char text[80];
    WORD length;
    WORD case_mode;
    WORD from_top;
    WORD direction;
} VWFINDREC, *LPVWFINDREC;
#pragma pack(pop)
static_assert(sizeof(VWFINDREC) == 92, "VWFINDREC is 92 bytes");
#define VWFIND_ANYCASE 2
#define VWFIND_FROMTOP 1
// The start mode the Find dialog sets: from the current position.
#define VWFIND_FROMPOSITION 4
#define VWFIND_FORWARD 1
#define VWFIND_BACKWARD 2

// Positions (display positions unless named text positions): VWM_QUERYPOSITION asks the engine
// for a position of a kind (VWQP_) relative to a given one:
//   0 size 16; 2 0; 4 dword kind; 8 dword position given; 12 dword position answered
// VWM_GOTOPOSITION shows a position: 0 size 12; 2 0; 4 dword view flags (VWGOTO_); 8 position
// VWM_SETSELECTION selects a range: 0 size 12; 2 0; 4 dword start; 8 dword end
#pragma pack(push, 1)
typedef struct tagVWQUERYPOS {
    WORD size;
    WORD zero;
    DWORD kind;
    DWORD pos;
    DWORD result;
} VWQUERYPOS, *LPVWQUERYPOS;
typedef struct tagVWGOTOPOS {
    WORD size;
    WORD zero;
    DWORD flags;
    DWORD pos;
} VWGOTOPOS, *LPVWGOTOPOS;
typedef struct tagVWSELECTREC {
    WORD size;
    WORD zero;
    DWORD start;
    DWORD end;
} VWSELECTREC, *LPVWSELECTREC;
#pragma pack(pop)
static_assert(sizeof(VWQUERYPOS) == 16 && sizeof(VWGOTOPOS) == 12 && sizeof(VWSELECTREC) == 12,
              "position records are 16 and 12 bytes");

#define VWQP_SECTIONSTART 1
#define VWQP_SECTIONEND 2
#define VWQP_PREVCHAR 3
#define VWQP_NEXTCHAR 4
#define VWQP_ANCHOR 5
#define VWQP_CARET 6
#define VWQP_TOPLINE 7
#define VWQP_LASTSHOWN 8
#define VWQP_LINESTART 9
#define VWQP_LINEEND 10
#define VWQP_LINEUP 11
#define VWQP_LINEDOWN 12
#define VWQP_PREVWORD 13
#define VWQP_NEXTWORD 14
#define VWGOTO_MIDDLE 2
#define VWGOTO_BOTTOM 4

// The answer to a position that lies outside the known text, or a query that cannot move.
#define VWMERR_NOPOSITION 25

// The text of one chunk of the chunk-text map: the lParam of VWN_TEXTAVAILABLE (the two blocks
// then belong to the parent) and an element of the view window's text cache.
//   offset size field
//   0      2    size, 12
//   2      2    0
//   4      2    index of the chunk in the chunk-text map
//   6      2    number of characters
//   8      2    global block of the text: the characters and two zero bytes
//   10     2    global block of the offsets: the chunk offset of each character, two more words
#pragma pack(push, 1)
typedef struct tagVWCHUNKTEXT {
    WORD size;
    WORD zero;
    WORD index;
    WORD count;
    HGLOBAL text;
    HGLOBAL offsets;
} VWCHUNKTEXT, *LPVWCHUNKTEXT;
#pragma pack(pop)
static_assert(sizeof(VWCHUNKTEXT) == 12, "the chunk text record is 12 bytes");

// VWM_GETTEXT: the text of the chunk that holds a text position. The record has no size word:
//   offset size field
//   8      4    text position (in)
//   12     2    global block with a copy of the chunk's text and a zero byte, the caller's to free
//                (out; 0 for a chunk without text)
//   14     4    number of characters (out)
//   18     4    text position of the chunk's first character (out)
// VWM_CONVERTPOSITION turns a position of one form into the other. No size word either:
//   offset size field
//   4      2    direction: VWCONV_TODISPLAY or VWCONV_TOTEXT
//   8      4    display position (out for VWCONV_TODISPLAY, in for VWCONV_TOTEXT)
//   12     4    text position (in for VWCONV_TODISPLAY, out for VWCONV_TOTEXT)
#pragma pack(push, 1)
typedef struct tagVWGETTEXTREC {
    BYTE reserved[8];
    DWORD pos;
    HGLOBAL text;
    DWORD count;
    DWORD first;
} VWGETTEXTREC, *LPVWGETTEXTREC;
typedef struct tagVWCONVERTREC {
    BYTE reserved[4];
    WORD direction;
    WORD reserved6;
    DWORD display;
    DWORD text;
} VWCONVERTREC, *LPVWCONVERTREC;
#pragma pack(pop)
static_assert(sizeof(VWGETTEXTREC) == 22 && sizeof(VWCONVERTREC) == 16,
              "the text and conversion records reach to 22 and 16 bytes");
#define VWCONV_TODISPLAY 1
#define VWCONV_TOTEXT 2

// Annotations. VWM_ADDANNO's record (wParam its type, VWANNO_) comes in a short or a long form
// told by its size word (VWANNO_SHORT*, VWANNO_LONG*); the view window keeps and hands engines
// the long form, 28 bytes:
//   offset size field
//   0      2    size: 28 highlight, 26 marker, 24 region
//   2      2    0
//   4      4    id, the owner's
//   8      4    start (a display position)
//   12     4    end (exclusive; a marker's is its start + 1)
//   16     4    event mask (VWANNOEV_)
//   20     4    user value
//   24     4    a highlight's display value (VWANNODISP_), a marker's marker value
#pragma pack(push, 1)
typedef struct tagVWANNOREC {
    WORD size;
    WORD zero;
    DWORD id;
    DWORD start;
    DWORD end;
    DWORD mask;
    DWORD user;
    DWORD display;
} VWANNOREC, *LPVWANNOREC;
#pragma pack(pop)
static_assert(sizeof(VWANNOREC) == 28, "the annotation record is 28 bytes");
#define VWANNO_HIGHLIGHT 1
#define VWANNO_MARKER 2
#define VWANNO_REGION 3
// Sizes of the short and long forms by type.
#define VWANNO_SHORT1 24
#define VWANNO_LONG1 28
#define VWANNO_SHORT2 22
#define VWANNO_LONG2 26
#define VWANNO_SHORT3 16
#define VWANNO_LONG3 24
// Event mask bits: the engine's pointer events 1 and 2, entering and leaving the range.
#define VWANNOEV_CLICK 1
#define VWANNOEV_DOUBLECLICK 2
#define VWANNOEV_ENTER 4
#define VWANNOEV_LEAVE 8
// A highlight's display value: the low byte two indexes of the 16-colour table (high nibble the
// text colour, low nibble the background); in the high word, flags.
#define VWANNODISP_NOBACK 0x1000 // no background colour
#define VWANNODISP_NOTEXT 0x2000 // no text colour
#define VWANNODISP_STYLE 0x4000  // the low word is the key of a style record
// Selectors of VWM_REMOVEANNO (wParam) and flags of VWM_FINDANNO and VWM_GOTOANNO: the low byte
// is the search kind (VWANNOFIND_).
#define VWANNOSEL_OWNED 0       // every annotation whose id has bit 31 clear
#define VWANNOSEL_BYMASK 0x1000 // ids holding every bit of the value
#define VWANNOSEL_EXACT 0x2000  // ids equal to the value
#define VWANNOFIND_FIRST 1      // from the first forwards
#define VWANNOFIND_LAST 2       // from the last backwards
#define VWANNOFIND_BEFORE 3     // backwards from the last ending at or before the position
#define VWANNOFIND_AFTER 4      // forwards from the first starting after it
#define VWANNOFIND_FROM 5       // forwards from the first starting at or after it

// VWM_FINDANNO's record, 32 bytes: 0 size; 2 0; 4 flags (VWANNOSEL_ and the kind); 8 value;
// 12 position; answers at 16 id, 20 start, 24 end, 28 user value.
#pragma pack(push, 1)
typedef struct tagVWANNOFINDREC {
    WORD size;
    WORD zero;
    DWORD flags;
    DWORD value;
    DWORD pos;
    DWORD id;
    DWORD start;
    DWORD end;
    DWORD user;
} VWANNOFINDREC, *LPVWANNOFINDREC;
// VWN_ANNOEVENT's record, 16 bytes: 0 size; 2 0; 4 event (VWANNOEV_); 8 id; 12 user value.
typedef struct tagVWANNOEVENTREC {
    WORD size;
    WORD zero;
    DWORD event;
    DWORD id;
    DWORD user;
} VWANNOEVENTREC, *LPVWANNOEVENTREC;
// VWM_ADDOBJECT's style record, 22 bytes: 0 size; 2 0; 4 key; 8 flags (VWSTYLE_); 10 0;
// 12 text colour; 16 background colour; 20 third attribute (a font style word).
typedef struct tagVWOBJECTREC {
    WORD size;
    WORD zero;
    DWORD key;
    WORD flags;
    WORD reserved;
    DWORD text;
    DWORD back;
    WORD third;
} VWOBJECTREC, *LPVWOBJECTREC;
#pragma pack(pop)
static_assert(sizeof(VWANNOFINDREC) == 32 && sizeof(VWANNOEVENTREC) == 16 &&
                  sizeof(VWOBJECTREC) == 22,
              "the find, event and style records are 32, 16 and 22 bytes");
#define VWSTYLE_TEXT 1
#define VWSTYLE_BACK 2
#define VWSTYLE_THIRD 4
// The value of VWOPT_VIEWFLAGS that has VWN_TEXTAVAILABLE hand each chunk's text to the parent.
#define VWVIEW_TEXTAVAILABLE 1
// The answer when memory runs out.
#define VWMERR_NOMEMORY 13

#define VWOPTREC_DEFAULTS 1
#define VWOPTREC_WINDOW 2

// The one option category.
#define VWOPT_CATEGORY 5
#define VWOPTID(id) ((DWORD)MAKELONG((id), VWOPT_CATEGORY))

#define VWOPT_DISPLAYFONT 10100
#define VWOPT_PRINTHEADER 10101
#define VWOPT_PRINTMARGINS 10102
#define VWOPT_PRINTFONT 10103
#define VWOPT_HEADERFONT 10104
#define VWOPT_UNKNOWNTYPE 10105
// The file-type id an unidentified file is shown as until the option is changed (ANSI text).
#define VWOPT_UNKNOWNTYPE_DEFAULT 4002
#define VWOPT_PRINTERCHANGED 10106
#define VWOPT_JOBNAME 10107
#define VWOPT_PRINTRANGE 10108
#define VWOPT_PRINTFROM 10109
#define VWOPT_PRINTTO 10110
#define VWOPT_COLLATE 10111
#define VWOPT_COPIES 10112
#define VWOPT_HASSELECTION 10113
#define VWOPT_WPDISPLAYMODE 10201
#define VWOPT_BMPROTATION 10300
#define VWOPT_BMPPRINTSIZE 10310
#define VWOPT_BMPPRINTBORDER 10311
#define VWOPT_BMPDITHER 10312
#define VWOPT_BMPSIZEMODE 10313
#define VWOPT_BMPZOOMRECT 10314
#define VWOPT_BMPFULLSCREEN 10315
#define VWOPT_BMPZOOM 10316
#define VWOPT_BMPDITHERAVAIL 10317
#define VWOPT_DRWPRINTSIZE 10401
#define VWOPT_DRWPRINTBORDER 10402
#define VWOPT_DRWSIZEMODE 10403
#define VWOPT_DRWZOOMRECT 10404
#define VWOPT_DRWFULLSCREEN 10405
#define VWOPT_DRWZOOM 10406
#define VWOPT_SSGRIDLINES 10501
#define VWOPT_SSPRINTGRID 10502
#define VWOPT_SSPRINTHEADINGS 10503
#define VWOPT_SSCLIPMODE 10504
#define VWOPT_DBGRIDLINES 10601
#define VWOPT_DBPRINTGRID 10602
#define VWOPT_DBPRINTNAMES 10603
#define VWOPT_DBCLIPMODE 10604
#define VWOPT_DBCLIPNAMES 10605
#define VWOPT_CLIPFORMATS 10701
#define VWOPT_CLIPFONT 10702
#define VWOPT_UIFLAGS 10801
#define VWOPT_VIEWFLAGS 10802
#define VWOPT_UNITS 10803
#define VWOPT_LAYOUTFLAGS 10804
#define VWOPT_ARCCOMMAND 10901
#define VWOPT_ARCSORT 10902
#define VWOPT_INTL 11001
#define VWOPT_DAYNAMES 11002
#define VWOPT_MONTHNAMES 11003

// Values of VWOPT_VIEWFLAGS.
#define VWVIEW_NOTIMER 2
#define VWVIEW_KEEPOPTIONS 4
#define VWVIEW_READCURRENT 8
// Values of VWOPT_LAYOUTFLAGS.
#define VWLAYOUT_NOHSCROLL 1
#define VWLAYOUT_NOVSCROLL 8

// The option block: its size, and the offset of the option values after the change notes.
#define VWOPTIONBLOCK_SIZE 1276
#define VWOPTION_MAXNOTES 20

// Dialog requests: MAKELONG(dialog id, 8).
#define VWDLG_CATEGORY 8
#define LODLG_PRINTOPTIONS 15002
#define LODLG_DISPLAYOPTIONS 15005
#define LODLG_PRINTSETUP 15008
#define LODLG_FIND 15009
#define LODLG_CLIPBOARDOPTIONS 15010
#define LODLG_PRINTABORT 15001
#define LODLG_PRINT 15003
#define LODLG_FONT 15004
#define LODLG_DISPLAYMORE 15006
#define LODLG_PRINTMORE 15007
#define LODLG_CLIPBOARDMORE 15011
#define LODLG_FILTERLIST 15012
// Messages of the printing progress dialog: lParam a far pointer to the 16-bit user-abort flag
// it fills; lParam MAKELONG(page from 1, copy from 0).
#define VWPD_QUERYABORT 2304
#define VWPD_SETPAGE 2305

// A rectangle of 16-bit values, as the printer description keeps them.
#pragma pack(push, 1)
typedef struct tagVWRECT16 {
    SHORT left;
    SHORT top;
    SHORT right;
    SHORT bottom;
} VWRECT16;

// The printer description of a view window: the printer's names, its DC and information
// context, and the page metrics computed from the options. It crosses libraries by pointer
// (VWCALCPRINTERINFO, the print dialogs), so its 430 bytes are laid out byte for byte:
//   offset  size  field
//   0       2     flags (VWPI_*)
//   2       2     reserved, 0
//   4       128   device name
//   132     128   output port
//   260     128   driver name
//   388     2     printer DC
//   390     2     printer information context
//   392     8     physical page, device pixels relative to the printable origin
//   400     8     printable area: 0, 0, HORZRES, VERTRES
//   408     8     body: inside the margins and below the header
//   416     8     header
//   424     4     LOGPIXELSX, used for both axes
//   428     2     DEVMODE global handle
typedef struct tagVWPRINTERINFO {
    WORD flags;
    WORD reserved;
    char device[128];
    char port[128];
    char driver[128];
    HDC dc;
    HDC ic;
    VWRECT16 phys;
    VWRECT16 printable;
    VWRECT16 body;
    VWRECT16 header;
    DWORD res;
    HGLOBAL devmode;
} VWPRINTERINFO, *LPVWPRINTERINFO;
#pragma pack(pop)
static_assert(sizeof(VWPRINTERINFO) == 430, "VWPRINTERINFO is 430 bytes");

#define VWPI_NAMES 0x01
#define VWPI_DC 0x02
#define VWPI_METRICS 0x04
#define VWPI_DEVMODE 0x08
#define VWPI_IC 0x10

// VWM_PRINTEX's request. Its far pointer is native, so on a 64-bit build the fields after it lie
// 4 bytes further and the record's size word is sizeof(VWPRINTREC):
//   offset  size  field                                                      flag
//   0       2     size                                                        -
//   2       2     0                                                           -
//   4       2     flags (VWPR_*)                                              -
//   6       4     reserved                                                    -
//   10      2     printer DC to print on                                      VWPR_DC
//   12      128   device name; 140 output port; 268 driver name               VWPR_NAMES
//   396     2     non-zero: print the selection                               VWPR_RANGE
//   398     2     non-zero: show the Print dialog                             always
//   400     2     non-zero: show the progress dialog                          always
//   402     2     print a page header                                         VWPR_HEADER
//   404     2     non-zero: the host started the spooler document on its DC   always
//   406     40    job name                                                    VWPR_JOBNAME
//   446     16    margins in twips: top, bottom, left, right                  VWPR_MARGINS
//   462     32    print font face; 494 its size in half points                VWPR_FONT
//   496     far   abort procedure instead of KVXVWPRINTABORTPROC, null: none  VWPR_ABORTPROC
//   then    2     collate                                                     VWPR_COLLATE
//   then    4     copies                                                      VWPR_COPIES
//   then    2     DEVMODE global handle                                       VWPR_DEVMODE
#pragma pack(push, 1)
typedef struct tagVWPRINTREC {
    WORD size;
    WORD zero;
    WORD flags;
    BYTE reserved[4];
    HDC dc;
    char device[128];
    char port[128];
    char driver[128];
    WORD selection;
    WORD print_dialog;
    WORD progress_dialog;
    WORD header;
    WORD host_document;
    char job_name[40];
    DWORD margins[4];
    char font_face[32];
    WORD font_size;
    ABORTPROC abort_proc;
    WORD collate;
    DWORD copies;
    HGLOBAL devmode;
} VWPRINTREC, *LPVWPRINTREC;
#pragma pack(pop)
static_assert(offsetof(VWPRINTREC, abort_proc) == 496, "the abort procedure lies at 496");
#define VWPR_DC 0x0001
#define VWPR_NAMES 0x0002
#define VWPR_RANGE 0x0004
#define VWPR_JOBNAME 0x0008
#define VWPR_MARGINS 0x0010
#define VWPR_HEADER 0x0020
#define VWPR_FONT 0x0040
#define VWPR_ABORTPROC 0x0080
#define VWPR_COLLATE 0x0200
#define VWPR_COPIES 0x0400
#define VWPR_DEVMODE 0x0800

// VWM_DRAWPAGE's request (no pointers: its 66 bytes are the system's). Rectangles are four
// dwords, top first:
//   offset size field                                                       written by
//   0      2    size: 66, or 64 without the palette field                   host
//   2      2    0                                                           host
//   4      4    page number from 0, counted across sections                 host
//   12     2    flags: VWDP_PALETTE hands the engine's palette to the host   host
//   16     4    resolution of the page in pixels per inch                   host
//   20     4    page width, 24 page height, in those pixels                 host
//   28     16   target rectangle in the target DC's device units            host
//   44     16   area drawn, in the target's device units                    view window
//   60     2    target DC; 62 the information context the engine measures   host
//   64     2    the engine's palette, now the host's, or 0                  view window
#pragma pack(push, 1)
typedef struct tagVWDRAWPAGEREC {
    WORD size;
    WORD zero;
    DWORD page;
    BYTE reserved8[4];
    WORD flags;
    WORD reserved14;
    DWORD res;
    DWORD width, height;
    LONG target[4];
    LONG drawn[4];
    HDC dc;
    HDC ic;
    HPALETTE palette;
} VWDRAWPAGEREC, *LPVWDRAWPAGEREC;
#pragma pack(pop)
static_assert(sizeof(VWDRAWPAGEREC) == 66, "VWDRAWPAGEREC is 66 bytes");
#define VWDRAWPAGEREC_MIN 64
#define VWDP_PALETTE 1
// Results of the page messages beyond 0, 13, 15 and 16.
#define VWPAGE_NOSTATE 17
#define VWPAGE_NOSECTION 18
#define VWPAGE_NOTBEGUN 21
#define VWPAGE_LAST 22
#define VWPAGE_NOTREACHED 23

// Results of VWM_PRINT and VWM_PRINTEX beyond 0 and those of every message.
#define VWPRINT_BUSY 2
#define VWPRINT_NOENGINE 3
#define VWPRINT_CANCELLED 4
#define VWPRINT_NOMEMORY 6
#define VWPRINT_NOPAGES 8
#define VWPRINT_SPOOLER 9
#define VWPRINT_NODC 10
#define VWPRINT_NOPRINTER 11
#define VWPRINT_BADREC 12
#define VWPRINT_NOPROGRESS 13
#define VWPRINT_STARTDOC 14
#define VWPRINT_CANNOTPRINT 15

// The section tab strip, class "KVXSECLIST89": its messages, and the record of VWTM_ADDTAB:
//   0 name, zero-terminated within the first 64 bytes (47 characters are kept); 64 dword value
#define VWTM_ADDTAB 1025     // lParam the record: a tab after the last; 0
#define VWTM_GETHEIGHT 1026  // the height the strip wants
#define VWTM_GETCURRENT 1027 // the value of the current tab
#define VWTM_SELECT 1028     // lParam a value: its first tab becomes current, no note
#pragma pack(push, 1)
typedef struct tagVWADDTABREC {
    char name[64];
    DWORD value;
} VWADDTABREC;
#pragma pack(pop)
static_assert(sizeof(VWADDTABREC) == 68, "the add-tab record is 68 bytes");

// Exports of KV89VW that hosts and the localization library call.
W16EXPORT LONG VWGETOPTION(LPBYTE block, DWORD id, DWORD passed, LPVOID value);
W16EXPORT LONG VWSETOPTION(LPBYTE block, DWORD id, DWORD passed, LPVOID value);
// Computes the page metrics of a printer description from an option block: 1 done, 0 when the
// description has neither an information context nor a DC.
W16EXPORT WORD VWCALCPRINTERINFO(LPVWPRINTERINFO info, LPBYTE options);
#define VWCALCPRINTERINFO_ORDINAL 56
// The abort procedure the view window installs on a printer DC: takes the waiting messages and
// answers non-zero while the job goes on.
W16EXPORT BOOL KVXVWPRINTABORTPROC(HDC hdc, int error);
#define KVXVWPRINTABORTPROC_ORDINAL 7

// Beyond the system's exports, for tools and tests: the open document's reading state and its
// sections as the view window knows them, and the screen message it shows. A filtered file has
// sections; others have none.
typedef struct tagVWTOOLDOC {
    WORD file_class;    // 0 no file, 1 filtered, 3 hex
    WORD sections;      // sections known + 1 for a filtered file, else 0
    WORD current;       // the section shown
    WORD read_done;     // 1 once read-ahead has reached the end of the file
    DWORD screen_title; // the screen message shown (LOSTRINGID), 0 when none
    DWORD screen_text;  // its text, 0 when none
} VWTOOLDOC;
typedef struct tagVWTOOLSECTION {
    WORD type;   // SOSECT_ type
    WORD flags;  // the chunker's section flags
    WORD chunks; // complete chunks so far
    char name[40];
    DWORD cut_at; // with CHSF_CUT in flags: how far the file was read when the section stopped
} VWTOOLSECTION;
// The document of a view window: FALSE for a window that is no view window.
W16EXPORT BOOL VWTOOLDOCINFO(HWND view, VWTOOLDOC* out);
// A section of the filtered file a view window shows: FALSE beyond the sections known.
W16EXPORT BOOL VWTOOLSECTIONINFO(HWND view, WORD section, VWTOOLSECTION* out);
