// What the visual-control run time and the product's controls share beyond the host services:
// the messages the run time sends controls, the data-access request and the messages of the
// data-bound list, and the text control's data block and text block that the text-edit engine
// reads and writes.
#pragma once

#include "bvhost.h"

// ---- messages to controls ----
#define BVM_TIMERTICK (WM_USER + 141) // sent, wParam 1, lParam 0: the control's interval ran out
#define BVM_DESIGNHIT (WM_USER + 142) // posted, 0 and 0: a design-time drag goes on
#define BVM_GETSTYLE (WM_USER + 143)  // asked of a control's window: its new GWL_STYLE

// ---- the data-bound list ----
// Data messages sent to the data control (service 14) with lParam the request below.
#define BVDATA_QUERY 4140 // actions BVDA_ISBOF, BVDA_ISEOF, BVDA_COUNT
#define BVDATA_MOVE 4143  // actions BVDA_MOVEFIRST ... BVDA_MOVELAST
#define BVDA_ISBOF 16
#define BVDA_ISEOF 17
#define BVDA_COUNT 21
#define BVDA_MOVEFIRST 64
#define BVDA_MOVENEXT 65
#define BVDA_MOVEPREV 66
#define BVDA_MOVELAST 67
#define BVDATA_VERSION 0x300
#define BVDT_YESNO 2
#define BVDT_LONG 3

// The data-access request, built by the run time and read by the data control. It holds two
// control references, so it is an in-memory record of native width:
//   offset  size  meaning (the 38-byte original)
//   0       2     version BVDATA_VERSION
//   2       2     action BVDA_*
//   4       4     the data control
//   8       4     the list control
//   12      6     0
//   18      2     answer type: BVDT_YESNO for the questions, BVDT_LONG for the count and moves
//   20      6     0
//   26      4     answer (yes/no or the count); 1 in a move
//   30      8     0
typedef struct tagBVDATAREQUEST {
    WORD version;
    WORD action;
    HCTL data;
    HCTL list;
    WORD reserved1[3];
    WORD answerType;
    WORD reserved2[3];
    LONG answer;
    WORD reserved3[4];
} BVDATAREQUEST, *LPBVDATAREQUEST;

// The list-control messages (service 14 to the list control).
#define BVLM_LOADING 1186    // wParam 1 start, 0 end, 2 a direct move
#define BVLM_BEFOREMOVE 1187 // before each record move of a fill
#define BVLM_AFTERMOVE 1188  // after it: non-zero when a row was taken
#define BVLM_EMPTY 1189      // empty the rows before a full reload
#define BVLM_DROPROW 1190    // wParam: the row to drop
#define BVLM_HASSOURCE 1191  // non-zero when a data source is attached
#define BVLM_VSCROLL 1195    // posted to the list's window: wParam and lParam of a WM_VSCROLL
#define BVLM_REDRAW 1196     // wParam 0 stop, 0xFFFF redraw; lParam 1 asks whether paint is owed
#define BVLM_SETTOP 1197     // wParam: loaded row to show first; answers -1 for no such row
#define BVLM_CURRENT 1198    // lParam: the current record changed (keyboard)
#define BVLM_NOSELECT 1200   // non-zero: the list shows no selection
#define BVLM_METRICS 8236    // lParam: BVLISTMETRICS the list fills
// The metrics the list control fills: eight words, the first 2, the row height at offset 8.
typedef struct tagBVLISTMETRICS {
    WORD words[8];
} BVLISTMETRICS;
#define BVLISTMETRICS_ROWHEIGHT 4

// ---- the text control ----
#define BVTEXT_MAX 1023       // characters a text holds; its buffers are 1024 bytes
#define BVTEXT_POSITIONS 1024 // entries of the position table
#define BVTEXT_PAINTMAX 1001  // characters painted at the most
// The text block: the zero-terminated text at offset 0, then at 2050 the position table, whose
// entry i is the pixel width of the first i characters in the control's font.
typedef struct tagBVTEXTBLOCK {
    char text[2050];
    WORD pos[BVTEXT_POSITIONS];
} BVTEXTBLOCK;
static_assert(sizeof(BVTEXTBLOCK) == 2050 + 2048,
              "the text block holds the position table at 2050");

// A 16-bit rectangle inside the data block.
typedef struct tagBVRECT16 {
    SHORT left, top, right, bottom;
} BVRECT16;

// The text control's data block (service 1). Every field keeps the offset it had; the text
// block's address at 218 is pointer-sized. R: read by the engine, W: written by it.
#pragma pack(push, 2)
typedef struct tagBVTEXTDATA {
    WORD hAlign;         // 0   R 0 left, 1 right, 2 centre
    WORD vAlign;         // 2   R 0 top, 1 bottom, 2 centre
    WORD bevelWidth;     // 4   R
    WORD borderKind;     // 6   R bevel style 3 (raised) for kind 0, else 0 (inset)
    COLORREF frameColor; // 8   R
    WORD frameStyle;     // 12  R non-zero also means one frame ring
    COLORREF faceColor;  // 14  R
    WORD style3d;        // 18  R
    WORD unused20;
    COLORREF effectA;   // 22  R also the border's shadow colour
    COLORREF effectB;   // 26  R also the border's highlight and a pressed arrow's colour
    LONG selLength;     // 30  R negative: the selection extends left of its start
    LONG selStart;      // 34  R the caret position
    COLORREF textColor; // 38  R
    WORD unused42;
    HFONT font; // 44  R 0: no text is painted
    BYTE unused46[36];
    WORD spin; // 82  R 0 none, 1 at the left, 2 at the right
    BYTE unused84[24];
    WORD extraInset;  // 108 R added to the frame width
    WORD autoScroll;  // 110 R keep the caret in view
    WORD caretHeight; // 112 R 0: the font height, halved for triangle carets
    WORD caretWidth;  // 114 R 0: SM_CXBORDER
    BYTE unused116[4];
    WORD caretTriangle; // 120 R non-zero: a square triangle caret
    WORD caretShape;    // 122 R 0 bar, 1 triangle below the text, 2 above
    WORD unused124;
    WORD caretWanted; // 126 R
    BYTE unused128[22];
    WORD hasFocus;       // 150 R
    WORD pressedArrow;   // 152 R 2 upper, 3 lower
    BVRECT16 upperArrow; // 154 W
    BVRECT16 lowerArrow; // 162 W
    BYTE unused170[4];
    WORD caretShown; // 174 RW
    BYTE unused176[8];
    WORD firstVisible; // 184 RW
    WORD spinWidth;    // 186 W
    BYTE unused188[30];
    BVTEXTBLOCK* text; // 218 R
} BVTEXTDATA;
#pragma pack(pop)
static_assert(offsetof(BVTEXTDATA, faceColor) == 14 && offsetof(BVTEXTDATA, effectA) == 22 &&
                  offsetof(BVTEXTDATA, font) == 44 && offsetof(BVTEXTDATA, spin) == 82 &&
                  offsetof(BVTEXTDATA, extraInset) == 108 &&
                  offsetof(BVTEXTDATA, caretWanted) == 126 &&
                  offsetof(BVTEXTDATA, hasFocus) == 150 &&
                  offsetof(BVTEXTDATA, upperArrow) == 154 &&
                  offsetof(BVTEXTDATA, caretShown) == 174 &&
                  offsetof(BVTEXTDATA, firstVisible) == 184 && offsetof(BVTEXTDATA, text) == 218,
              "the data block's fields keep their offsets");
