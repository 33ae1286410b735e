// The GDI family of w16: device contexts, coordinates, pens, brushes, fonts, regions, drawing,
// text, bitmaps and DIBs, palettes, metafiles and printing, drawn by w16's own raster core with
// the Windows 3.1 pixel rules. Logical colours are 0x00BBGGRR as in Windows.
#pragma once

#include "types.h"
#include "rect.h"
#include "gdiwmf.h"

// ---- colours ----
#define RGB(r, g, b)                                                                               \
    ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
// The top byte says how the colour is looked up: 0 for a plain RGB, 2 for a match against the
// logical palette. PALETTERGB(255, 0, 0) is 0x020000FF.
#define PALETTERGB(r, g, b) (0x02000000UL | RGB(r, g, b))
// The WORD cast keeps the index out of the type byte, so PALETTEINDEX(5) is 0x01000005. The value
// holds no colour: GetRValue of it gives 5, the low byte of the index.
#define PALETTEINDEX(i) ((COLORREF)(0x01000000UL | (DWORD)(WORD)(i)))
#define GetRValue(c) ((BYTE)(c))
// The WORD cast drops blue before the shift: 0x00336699 becomes 0x6699, then 0x66.
#define GetGValue(c) ((BYTE)(((WORD)(c)) >> 8))
// The BYTE cast after the shift removes the type byte, so this reads blue from a PALETTERGB value
// too.
#define GetBValue(c) ((BYTE)((c) >> 16))
// No RGB() result can equal this, because RGB() leaves the top byte 0.
#define CLR_INVALID 0xFFFFFFFFUL

// ---- structures ----
typedef struct tagLOGPEN {
    UINT lopnStyle;
    // A POINT for the sake of the old layout: x is the width in logical units and y is ignored.
    // Width 0 means one device pixel at any mapping mode.
    POINT lopnWidth;
    COLORREF lopnColor;
} LOGPEN, *LPLOGPEN;

// lbStyle decides how the other two fields are read. For BS_DIBPATTERN the low word of lbColor is
// no colour but DIB_RGB_COLORS or DIB_PAL_COLORS.
typedef struct tagLOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    int lbHatch; // hatch style, or the HBITMAP / HGLOBAL of a pattern brush
} LOGBRUSH, *LPLOGBRUSH;

// Counts the terminating NUL, so a face name has at most 31 characters.
#define LF_FACESIZE 32
typedef struct tagLOGFONT {
    // The sign chooses the measure: a positive height is the whole cell, a negative one the
    // character height without internal leading, and 0 asks for a default size. A 12-point font at
    // 96 LOGPIXELSY is -(12 * 96 / 72) = -16.
    int lfHeight;
    int lfWidth;
    // In tenths of a degree, counterclockwise from the x axis: 900 makes the line of text run
    // straight up.
    int lfEscapement;
    int lfOrientation;
    int lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    // The low two bits are the pitch and the high four the family, so VARIABLE_PITCH | FF_SWISS is
    // 0x22.
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
} LOGFONT, *LPLOGFONT;

typedef struct tagTEXTMETRIC {
    int tmHeight;
    int tmAscent;
    int tmDescent;
    // Already part of tmHeight, which is tmAscent + tmDescent. tmExternalLeading is not, so lines
    // are spaced by tmHeight + tmExternalLeading: 16 and 2 give a step of 18.
    int tmInternalLeading;
    int tmExternalLeading;
    int tmAveCharWidth;
    int tmMaxCharWidth;
    int tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    // The TMPF_FIXED_PITCH bit works against its name: when it is set, the font has variable
    // pitch. The family sits in the high four bits, as in LOGFONT.
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    int tmOverhang;
    int tmDigitizedAspectX;
    int tmDigitizedAspectY;
} TEXTMETRIC, *LPTEXTMETRIC;

typedef struct tagBITMAP {
    int bmType;
    int bmWidth;
    int bmHeight;
    // Bytes in one row of one plane, rounded up to an even number. A monochrome row of 9 pixels
    // takes 2 bytes here, while the same row in a DIB is padded to 4.
    int bmWidthBytes;
    BYTE bmPlanes;
    BYTE bmBitsPixel;
    LPVOID bmBits;
} BITMAP, *LPBITMAP;

// DIB structures keep the byte layout of the file format.
typedef struct tagRGBQUAD {
    // Blue comes first, the reverse of PALETTEENTRY and COLORREF. A DIB colour table therefore has
    // to go into a LOGPALETTE field by field; a block copy would swap red and blue.
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD, *LPRGBQUAD;
static_assert(sizeof(RGBQUAD) == 4, "RGBQUAD is 4 bytes");

typedef struct tagRGBTRIPLE {
    BYTE rgbtBlue;
    BYTE rgbtGreen;
    BYTE rgbtRed;
} RGBTRIPLE;
static_assert(sizeof(RGBTRIPLE) == 3, "RGBTRIPLE is 3 bytes");

typedef struct tagBITMAPINFOHEADER {
    // Tells the two DIB headers apart: 40 here, 12 for BITMAPCOREHEADER. Read it before any other
    // field, since the widths and offsets that follow differ.
    DWORD biSize;
    LONG biWidth;
    // With a positive height the rows are stored bottom up, so the first row in memory is the
    // lowest one of the picture.
    LONG biHeight;
    WORD biPlanes;
    // Together with biWidth this gives the row size, padded to 4 bytes: (biWidth * biBitCount +
    // 31) / 32 * 4. Ten pixels at 24 bits need 30 bytes and take 271 / 32 * 4 = 32.
    WORD biBitCount;
    DWORD biCompression;
    // May be 0 for BI_RGB, where the size follows from the row size and height. RLE data has no
    // such formula and needs the real byte count.
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    // 0 means the full table for the bit depth, 256 entries at 8 bits, not an empty one. Code that
    // finds the pixels behind the table must allow for both.
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER, *LPBITMAPINFOHEADER;
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER is 40 bytes");

typedef struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // Declared with one entry but as long as the colour table: a full 8-bit table needs 40 + 256 *
    // 4 = 1064 bytes. With DIB_PAL_COLORS the entries are WORD palette indices instead, making 40
    // + 256 * 2 = 552.
    RGBQUAD bmiColors[1];
} BITMAPINFO, *LPBITMAPINFO;

// The older header, with 16-bit sizes. Its colour table is made of 3-byte RGBTRIPLEs, so stepping
// through it as RGBQUADs reads wrong colours.
typedef struct tagBITMAPCOREHEADER {
    DWORD bcSize;
    WORD bcWidth;
    WORD bcHeight;
    WORD bcPlanes;
    WORD bcBitCount;
} BITMAPCOREHEADER;
static_assert(sizeof(BITMAPCOREHEADER) == 12, "BITMAPCOREHEADER is 12 bytes");

#pragma pack(push, 2)
// Needs the 2-byte packing around it: with natural alignment bfSize would move from offset 2 to 4
// and the record would grow to 16 bytes, no longer matching the file.
typedef struct tagBITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    // Counted from the start of the file, not from the end of this header. With a 40-byte header
    // and 256 colours it is 14 + 40 + 1024 = 1078.
    DWORD bfOffBits;
} BITMAPFILEHEADER;
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14, "BITMAPFILEHEADER is 14 bytes");

#define BI_RGB 0
#define BI_RLE8 1
#define BI_RLE4 2
#define DIB_RGB_COLORS 0
// The colour table holds WORD indices into the palette selected in the DC, so such a DIB has
// meaning just with that palette and should not be stored or handed on.
#define DIB_PAL_COLORS 1
// Asks CreateDIBitmap to fill the new bitmap from the bits passed in; without it the contents are
// left uninitialised.
#define CBM_INIT 0x4L

typedef struct tagPALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
} PALETTEENTRY, *LPPALETTEENTRY;
static_assert(sizeof(PALETTEENTRY) == 4, "PALETTEENTRY is 4 bytes");

typedef struct tagLOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    // sizeof(LOGPALETTE) already includes one entry, so n entries need 4 + 4 * n bytes: 1028 for
    // 256 colours.
    PALETTEENTRY palPalEntry[1];
} LOGPALETTE, *LPLOGPALETTE;
static_assert(sizeof(LOGPALETTE) == 8, "LOGPALETTE is 8 bytes");

// Marks an entry for animation: AnimatePalette changes just the entries that carry it, and other
// colours are not matched to them.
#define PC_RESERVED 0x01
// The low word of the entry is a hardware palette index, not a colour, so peRed and peGreen must
// not be read as intensities.
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

// The clipboard's metafile picture keeps its 16-bit layout.
typedef struct tagMETAFILEPICT {
    // An MM_* mapping mode. For MM_ISOTROPIC and MM_ANISOTROPIC, positive extents suggest a size
    // in 0.01 mm, so 2540 is one inch; for the other modes they are in that mode's units.
    SHORT mm;
    SHORT xExt;
    SHORT yExt;
    // The three SHORTs take 6 bytes, so the 8-byte size asserted below holds just while HMETAFILE
    // is 2 bytes wide.
    HMETAFILE hMF;
} METAFILEPICT, *LPMETAFILEPICT;
static_assert(sizeof(METAFILEPICT) == 8, "METAFILEPICT is 8 bytes");

#define CCHDEVICENAME 32
typedef struct tagDEVMODE {
    char dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    // Size of the public part, without the driver's private data. Copying a DEVMODE takes dmSize +
    // dmDriverExtra bytes; copying sizeof(DEVMODE) would lose what follows it.
    WORD dmSize;
    WORD dmDriverExtra;
    // A DM_* bit for each field that counts. A value stored without its bit is ignored, so set
    // both together.
    DWORD dmFields;
    SHORT dmOrientation;
    SHORT dmPaperSize;
    // In tenths of a millimetre, like dmPaperWidth: A4 is 2970 by 2100.
    SHORT dmPaperLength;
    SHORT dmPaperWidth;
    SHORT dmScale;
    SHORT dmCopies;
    SHORT dmDefaultSource;
    // Negative values are the DMRES_* grades; a positive one is a resolution in dots per inch,
    // with dmYResolution then giving the vertical one.
    SHORT dmPrintQuality;
    SHORT dmColor;
    SHORT dmDuplex;
    SHORT dmYResolution;
    SHORT dmTTOption;
} DEVMODE, *LPDEVMODE;
static_assert(sizeof(DEVMODE) == 68, "DEVMODE is 68 bytes");

#define DM_SPECVERSION 0x030A
#define DM_ORIENTATION 0x0000001L
#define DM_PAPERSIZE 0x0000002L
#define DM_PAPERLENGTH 0x0000004L
#define DM_PAPERWIDTH 0x0000008L
#define DM_SCALE 0x0000010L
// The bits leave a gap after DM_SCALE (0x10 to 0x100), so a mask cannot be derived from a field's
// position in DEVMODE.
#define DM_COPIES 0x0000100L
#define DM_DEFAULTSOURCE 0x0000200L
#define DM_PRINTQUALITY 0x0000400L
#define DM_COLOR 0x0000800L
#define DM_DUPLEX 0x0001000L
#define DM_YRESOLUTION 0x0002000L
#define DM_TTOPTION 0x0004000L
#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2
#define DMPAPER_LETTER 1
#define DMPAPER_LEGAL 5
#define DMPAPER_A4 9
#define DMCOLOR_MONOCHROME 1
#define DMCOLOR_COLOR 2
#define DMRES_DRAFT (-1)
#define DMRES_LOW (-2)
#define DMRES_MEDIUM (-3)
#define DMRES_HIGH (-4)

typedef struct tagDEVNAMES {
    // The three offsets count from the start of this record to NUL-terminated strings stored
    // behind it. These are the driver, device and output names that CreateDC takes.
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
} DEVNAMES, *LPDEVNAMES;
static_assert(sizeof(DEVNAMES) == 8, "DEVNAMES is 8 bytes");
#define DN_DEFAULTPRN 0x0001

// ---- device contexts ----
W16EXPORT HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init);
W16EXPORT HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init);
// A new memory DC holds a 1 by 1 monochrome bitmap. Select a real bitmap before drawing, and size
// that bitmap with CreateCompatibleBitmap on the original DC, since the memory DC would yield a
// monochrome one.
W16EXPORT HDC CreateCompatibleDC(HDC hdc);
W16EXPORT BOOL DeleteDC(HDC hdc);
W16EXPORT int SaveDC(HDC hdc);
// A positive number is a level that SaveDC returned; a negative one counts back, -1 being the
// latest. Levels saved after the restored one are discarded.
W16EXPORT BOOL RestoreDC(HDC hdc, int saved);
W16EXPORT int GetDeviceCaps(HDC hdc, int index);
// Packs x in the low word and y in the high word, as the other DWORD coordinate results do. Read
// each half as a signed 16-bit value, or a position of -1 turns into 65535.
W16EXPORT DWORD GetDCOrg(HDC hdc);

#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
// Colours come from this and PLANES together: 1 bit on 4 planes gives 1 << 4 = 16.
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMMARKERS 20
#define NUMFONTS 22
#define NUMCOLORS 24
#define PDEVICESIZE 26
#define CURVECAPS 28
#define LINECAPS 30
#define POLYGONALCAPS 32
#define TEXTCAPS 34
#define CLIPCAPS 36
#define RASTERCAPS 38
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define CAPS1 94
// This and the next two indices mean something just when RASTERCAPS includes RC_PALETTE.
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108
// CAPS1: the device blits transparently (background mode NEWTRANSPARENT); w16's devices do so
// when the setting W16_CAPS1_TRANSPARENT is 1.
#define C1_TRANSPARENT 0x0001

// The TECHNOLOGY answers share their prefix and some values with the DrawText flags: DT_RASPRINTER
// and DT_RIGHT are both 2, so the compiler will not catch a mix-up.
#define DT_PLOTTER 0
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define DT_RASCAMERA 3
#define DT_CHARSTREAM 4
#define DT_METAFILE 5
#define DT_DISPFILE 6

#define RC_BITBLT 0x0001
#define RC_BANDING 0x0002
#define RC_SCALING 0x0004
#define RC_BITMAP64 0x0008
#define RC_GDI20_OUTPUT 0x0010
#define RC_GDI20_STATE 0x0020
#define RC_SAVEBITMAP 0x0040
#define RC_DI_BITMAP 0x0080
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_BIGFONT 0x0400
#define RC_STRETCHBLT 0x0800
#define RC_FLOODFILL 0x1000
#define RC_STRETCHDIB 0x2000
#define RC_OP_DX_OUTPUT 0x4000
#define RC_DEVBITS 0x8000

// ---- coordinates ----
#define MM_TEXT 1
// From here to MM_TWIPS the units are physical (0.1 mm, 0.01 mm, 0.01 inch, 0.001 inch, 1/1440
// inch) and y grows upwards. With the origin at the top left, visible points have negative y.
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

W16EXPORT int SetMapMode(HDC hdc, int mode);
W16EXPORT int GetMapMode(HDC hdc);
// A logical x maps to (x - window origin) * viewport extent / window extent + viewport origin.
// With origin 20, extents 400 and 200 and viewport origin 10, x = 100 lands on 80 * 400 / 200 + 10
// = 170.
W16EXPORT DWORD SetWindowOrg(HDC hdc, int x, int y);
W16EXPORT DWORD GetWindowOrg(HDC hdc);
// Extents can be changed just in MM_ISOTROPIC and MM_ANISOTROPIC, so set the mapping mode first.
// For MM_ISOTROPIC set the window extent before the viewport extent, which is then adjusted to
// keep both axes equal.
W16EXPORT DWORD SetWindowExt(HDC hdc, int x, int y);
W16EXPORT DWORD GetWindowExt(HDC hdc);
W16EXPORT DWORD SetViewportOrg(HDC hdc, int x, int y);
W16EXPORT DWORD GetViewportOrg(HDC hdc);
W16EXPORT DWORD SetViewportExt(HDC hdc, int x, int y);
W16EXPORT DWORD GetViewportExt(HDC hdc);
W16EXPORT DWORD OffsetWindowOrg(HDC hdc, int dx, int dy);
W16EXPORT DWORD OffsetViewportOrg(HDC hdc, int dx, int dy);
// Multiplies before dividing, so 100 scaled by 3 over 2 gives 150. Neither denominator may be 0.
W16EXPORT DWORD ScaleWindowExt(HDC hdc, int xnum, int xdenom, int ynum, int ydenom);
W16EXPORT DWORD ScaleViewportExt(HDC hdc, int xnum, int xdenom, int ynum, int ydenom);
// The Ex forms hand the old values back through a pointer, leaving the result free to report
// success; the DWORD forms have just 16 bits for each coordinate.
W16EXPORT BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old);
W16EXPORT BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old);
W16EXPORT BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old);
W16EXPORT BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old);
W16EXPORT BOOL GetWindowOrgEx(HDC hdc, LPPOINT out);
W16EXPORT BOOL GetViewportOrgEx(HDC hdc, LPPOINT out);
W16EXPORT BOOL GetWindowExtEx(HDC hdc, LPSIZE out);
W16EXPORT BOOL GetViewportExtEx(HDC hdc, LPSIZE out);
W16EXPORT BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
W16EXPORT BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
W16EXPORT BOOL ScaleWindowExtEx(HDC hdc, int xnum, int xdenom, int ynum, int ydenom, LPSIZE old);
W16EXPORT BOOL ScaleViewportExtEx(HDC hdc, int xnum, int xdenom, int ynum, int ydenom, LPSIZE old);
W16EXPORT BOOL LPtoDP(HDC hdc, LPPOINT pts, int count);
W16EXPORT BOOL DPtoLP(HDC hdc, LPPOINT pts, int count);

// ---- objects ----
#define OBJ_PEN 1
#define OBJ_BRUSH 2

#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16

#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6

#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define BS_INDEXED 4
#define BS_DIBPATTERN 5

#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

W16EXPORT HGDIOBJ GetStockObject(int index);
// Returns the object it replaces. Keep that and select it back before deleting the new one, since
// an object must not be deleted while a DC holds it. For a region the result is the region's type
// instead, and palettes go through SelectPalette.
W16EXPORT HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
W16EXPORT BOOL DeleteObject(HGDIOBJ obj);
W16EXPORT int GetObject(HGDIOBJ obj, int size, LPVOID out);
// To realign a pattern brush, call this while the brush is not selected, then SetBrushOrg, then
// SelectObject; the new origin takes effect when the brush is selected again.
W16EXPORT BOOL UnrealizeObject(HGDIOBJ obj);
W16EXPORT BOOL IsGDIObject(HGDIOBJ obj);
W16EXPORT HPEN CreatePen(int style, int width, COLORREF color);
W16EXPORT HPEN CreatePenIndirect(const LOGPEN* lp);
W16EXPORT HBRUSH CreateSolidBrush(COLORREF color);
W16EXPORT HBRUSH CreateHatchBrush(int style, COLORREF color);
W16EXPORT HBRUSH CreatePatternBrush(HBITMAP bitmap);
W16EXPORT HBRUSH CreateDIBPatternBrush(HGLOBAL dib, UINT usage);
W16EXPORT HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
W16EXPORT DWORD SetBrushOrg(HDC hdc, int x, int y);
W16EXPORT DWORD GetBrushOrg(HDC hdc);
W16EXPORT BOOL GetBrushOrgEx(HDC hdc, LPPOINT out);
W16EXPORT HGDIOBJ GetCurrentObject(HDC hdc, UINT type);

// ---- attributes ----
#define TRANSPARENT 1
#define OPAQUE 2
// Blits leave the destination where the source shows the DC's background colour; other drawing
// takes it as TRANSPARENT.
#define NEWTRANSPARENT 3

// Each code minus 1 is a four-bit truth table, indexed by pen * 2 + destination. R2_COPYPEN gives
// 12 = 1100b, set wherever the pen bit is 1; R2_XORPEN gives 6 = 0110b, set where the two differ.
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// Fills by odd and even crossings, so the middle of a five-pointed star stays empty; WINDING fills
// it.
#define ALTERNATE 1
#define WINDING 2

#define BLACKONWHITE 1
#define WHITEONBLACK 2
// Drops the surplus rows and columns when shrinking. The two modes above combine them by AND or
// OR, which suits monochrome pictures but distorts colours.
#define COLORONCOLOR 3
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR

W16EXPORT COLORREF SetTextColor(HDC hdc, COLORREF color);
W16EXPORT COLORREF GetTextColor(HDC hdc);
W16EXPORT COLORREF SetBkColor(HDC hdc, COLORREF color);
W16EXPORT COLORREF GetBkColor(HDC hdc);
W16EXPORT int SetBkMode(HDC hdc, int mode);
W16EXPORT int GetBkMode(HDC hdc);
W16EXPORT int SetROP2(HDC hdc, int rop2);
W16EXPORT int GetROP2(HDC hdc);
W16EXPORT int SetPolyFillMode(HDC hdc, int mode);
W16EXPORT int GetPolyFillMode(HDC hdc);
W16EXPORT int SetStretchBltMode(HDC hdc, int mode);
W16EXPORT int GetStretchBltMode(HDC hdc);
W16EXPORT COLORREF GetNearestColor(HDC hdc, COLORREF color);

// ---- regions and clipping ----
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
// Order matters here: the result is the first region less the second. RGN_COPY takes the first and
// ignores the second.
#define RGN_DIFF 4
#define RGN_COPY 5

W16EXPORT HRGN CreateRectRgn(int left, int top, int right, int bottom);
W16EXPORT HRGN CreateRectRgnIndirect(LPCRECT r);
W16EXPORT HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
W16EXPORT HRGN CreateEllipticRgnIndirect(LPCRECT r);
W16EXPORT HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int w, int h);
W16EXPORT HRGN CreatePolygonRgn(const POINT* pts, int count, int mode);
W16EXPORT HRGN CreatePolyPolygonRgn(const POINT* pts, const int* counts, int npolys, int mode);
W16EXPORT void SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
// dst must be an existing region, whose old contents are replaced; it may also be one of the
// sources. The result is the type, so NULLREGION (1) is an empty region and not a failure.
W16EXPORT int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);
W16EXPORT int OffsetRgn(HRGN rgn, int dx, int dy);
W16EXPORT BOOL PtInRegion(HRGN rgn, int x, int y);
W16EXPORT BOOL RectInRegion(HRGN rgn, LPCRECT r);
W16EXPORT BOOL EqualRgn(HRGN a, HRGN b);
W16EXPORT int GetRgnBox(HRGN rgn, LPRECT r);
// The region is taken in device units, unlike the logical rectangle of IntersectClipRect. The DC
// uses a copy, so the caller still owns rgn and must delete it; a null region removes the
// clipping.
W16EXPORT int SelectClipRgn(HDC hdc, HRGN rgn);
W16EXPORT int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
W16EXPORT int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
W16EXPORT int OffsetClipRgn(HDC hdc, int dx, int dy);
W16EXPORT int GetClipBox(HDC hdc, LPRECT r);
W16EXPORT BOOL PtVisible(HDC hdc, int x, int y);
W16EXPORT BOOL RectVisible(HDC hdc, LPCRECT r);
W16EXPORT BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);
W16EXPORT BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int w, int h);
W16EXPORT BOOL InvertRgn(HDC hdc, HRGN rgn);
W16EXPORT BOOL PaintRgn(HDC hdc, HRGN rgn);

// ---- drawing ----
W16EXPORT DWORD MoveTo(HDC hdc, int x, int y);
W16EXPORT BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old);
W16EXPORT DWORD GetCurrentPosition(HDC hdc);
W16EXPORT BOOL GetCurrentPositionEx(HDC hdc, LPPOINT out);
// Draws up to but not including the end point, then makes it the current position. Joined segments
// thus do not paint a shared pixel twice, which matters with R2_XORPEN.
W16EXPORT BOOL LineTo(HDC hdc, int x, int y);
W16EXPORT BOOL Polyline(HDC hdc, const POINT* pts, int count);
// The right and bottom edges are excluded: 0, 0, 10, 10 in MM_TEXT covers pixels 0 to 9.
W16EXPORT BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
W16EXPORT BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int w, int h);
W16EXPORT BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
// Runs counterclockwise from start to end. The two points just give directions from the centre and
// need not lie on the curve; equal points draw the full ellipse.
W16EXPORT BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe,
                   int ye);
W16EXPORT BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe,
                   int ye);
W16EXPORT BOOL Chord(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe,
                     int ye);
W16EXPORT BOOL Polygon(HDC hdc, const POINT* pts, int count);
W16EXPORT BOOL PolyPolygon(HDC hdc, const POINT* pts, const int* counts, int npolys);
W16EXPORT int FillRect(HDC hdc, LPCRECT r, HBRUSH brush);
W16EXPORT int FrameRect(HDC hdc, LPCRECT r, HBRUSH brush);
W16EXPORT void InvertRect(HDC hdc, LPCRECT r);
// Drawn by XOR, so a second call with the same rectangle erases it.
W16EXPORT void DrawFocusRect(HDC hdc, LPCRECT r);
W16EXPORT COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
W16EXPORT COLORREF GetPixel(HDC hdc, int x, int y);
#define FLOODFILLBORDER 0
#define FLOODFILLSURFACE 1
// Fills until it meets color, as ExtFloodFill does with FLOODFILLBORDER; FLOODFILLSURFACE instead
// spreads while it finds color.
W16EXPORT BOOL FloodFill(HDC hdc, int x, int y, COLORREF color);
W16EXPORT BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type);

// ---- raster operations ----
#define SRCCOPY 0x00CC0020L
// The byte in bits 16 to 23 is the truth table, from pattern 0xF0, source 0xCC and destination
// 0xAA. SRCPAINT is 0xCC | 0xAA = 0xEE, and SRCAND is 0xCC & 0xAA = 0x88.
#define SRCPAINT 0x00EE0086L
#define SRCAND 0x008800C6L
#define SRCINVERT 0x00660046L
#define SRCERASE 0x00440328L
#define NOTSRCCOPY 0x00330008L
#define NOTSRCERASE 0x001100A6L
#define MERGECOPY 0x00C000CAL
#define MERGEPAINT 0x00BB0226L
#define PATCOPY 0x00F00021L
#define PATPAINT 0x00FB0A09L
#define PATINVERT 0x005A0049L
#define DSTINVERT 0x00550009L
#define BLACKNESS 0x00000042L
#define WHITENESS 0x00FF0062L

W16EXPORT BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
// From a monochrome source to a colour destination, 0 bits take the destination's text colour and
// 1 bits its background colour, so set both before the call.
W16EXPORT BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, DWORD rop);
W16EXPORT BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws,
                          int hs, DWORD rop);

// ---- bitmaps and DIBs ----
W16EXPORT HBITMAP CreateBitmap(int w, int h, UINT planes, UINT bits, const void* data);
W16EXPORT HBITMAP CreateBitmapIndirect(const BITMAP* bm);
W16EXPORT HBITMAP CreateCompatibleBitmap(HDC hdc, int w, int h);
W16EXPORT HBITMAP CreateDiscardableBitmap(HDC hdc, int w, int h);
W16EXPORT LONG GetBitmapBits(HBITMAP bm, LONG count, void* out);
W16EXPORT LONG SetBitmapBits(HBITMAP bm, DWORD count, const void* data);
W16EXPORT DWORD SetBitmapDimension(HBITMAP bm, int x, int y);
W16EXPORT DWORD GetBitmapDimension(HBITMAP bm);
W16EXPORT HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* bih, DWORD init, const void* bits,
                                 const BITMAPINFO* bmi, UINT usage);
W16EXPORT int GetDIBits(HDC hdc, HBITMAP bm, UINT start, UINT lines, void* bits, BITMAPINFO* bmi,
                        UINT usage);
W16EXPORT int SetDIBits(HDC hdc, HBITMAP bm, UINT start, UINT lines, const void* bits,
                        const BITMAPINFO* bmi, UINT usage);
// Does not scale. For a bottom-up DIB, ys counts from the bottom row; start and lines let a large
// picture arrive in bands.
W16EXPORT int SetDIBitsToDevice(HDC hdc, int x, int y, int w, int h, int xs, int ys, UINT start,
                                UINT lines, const void* bits, const BITMAPINFO* bmi, UINT usage);
W16EXPORT int StretchDIBits(HDC hdc, int x, int y, int w, int h, int xs, int ys, int ws, int hs,
                            const void* bits, const BITMAPINFO* bmi, UINT usage, DWORD rop);
W16EXPORT HBITMAP LoadBitmap(HINSTANCE h, LPCSTR name);
W16EXPORT HICON LoadIcon(HINSTANCE h, LPCSTR name);
W16EXPORT BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
W16EXPORT BOOL DestroyIcon(HICON icon);
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)

// ---- palettes ----
W16EXPORT HPALETTE CreatePalette(const LOGPALETTE* lp);
W16EXPORT HPALETTE SelectPalette(HDC hdc, HPALETTE pal, BOOL background);
// Maps the selected palette to the device's, so it has to follow SelectPalette; the result counts
// the entries whose mapping changed.
W16EXPORT UINT RealizePalette(HDC hdc);
W16EXPORT UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT n, LPPALETTEENTRY out);
W16EXPORT UINT SetPaletteEntries(HPALETTE pal, UINT start, UINT n, const PALETTEENTRY* in);
W16EXPORT void AnimatePalette(HPALETTE pal, UINT start, UINT n, const PALETTEENTRY* in);
W16EXPORT UINT GetNearestPaletteIndex(HPALETTE pal, COLORREF c);
W16EXPORT UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT n, LPPALETTEENTRY out);
W16EXPORT int UpdateColors(HDC hdc);

// ---- printing ----
typedef struct tagDOCINFO {
    int cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput;
} DOCINFO, *LPDOCINFO;

// Called during printing; non-zero goes on and 0 cancels the job. It usually runs a message loop
// so that a cancel dialog can respond.
typedef BOOL (*ABORTPROC)(HDC hdc, int error);

typedef struct tagDRAWPATRECT {
    POINT ptPosition;
    POINT ptSize;
    WORD wStyle;
    WORD wPattern;
} DRAWPATRECT;

#define SP_NOTREPORTED 0x4000
#define SP_ERROR (-1)
#define SP_APPABORT (-2)
#define SP_USERABORT (-3)
#define SP_OUTOFDISK (-4)
#define SP_OUTOFMEMORY (-5)

#define NEWFRAME 1
#define ABORTDOC 2
#define NEXTBAND 3
#define SETCOLORTABLE 4
#define GETCOLORTABLE 5
#define FLUSHOUTPUT 6
#define DRAFTMODE 7
#define QUERYESCSUPPORT 8
#define SETABORTPROC 9
#define STARTDOC 10
#define ENDDOC 11
#define GETPHYSPAGESIZE 12
#define GETPRINTINGOFFSET 13
#define GETSCALINGFACTOR 14
#define SETCOPYCOUNT 17
#define BANDINFO 24
#define DRAWPATTERNRECT 25

// The BANDINFO escape's record, in and out: the caller says whether the page holds graphics and
// text and where its graphics lie; the driver answers what the band it gave last holds.
typedef struct tagBANDINFOSTRUCT {
    BOOL fGraphics;
    BOOL fText;
    RECT rcGraphics;
} BANDINFOSTRUCT, *LPBANDINFOSTRUCT;

// Begins the job, after SetAbortProc. Each page then goes between StartPage and EndPage, with
// EndDoc last; AbortDoc drops the job instead.
W16EXPORT int StartDoc(HDC hdc, const DOCINFO* di);
W16EXPORT int StartPage(HDC hdc);
W16EXPORT int EndPage(HDC hdc);
W16EXPORT int EndDoc(HDC hdc);
W16EXPORT int AbortDoc(HDC hdc);
W16EXPORT int SetAbortProc(HDC hdc, ABORTPROC proc);
W16EXPORT int Escape(HDC hdc, int code, int count, LPCSTR in, void* out);
W16EXPORT HDC ResetDC(HDC hdc, const DEVMODE* dm);

// ---- metafiles ----
W16EXPORT HDC CreateMetaFile(LPCSTR file);
// Ends the recording and the DC with it. The metafile returned belongs to the caller, who frees it
// with DeleteMetaFile.
W16EXPORT HMETAFILE CloseMetaFile(HDC hdc);
W16EXPORT HMETAFILE CopyMetaFile(HMETAFILE mf, LPCSTR file);
W16EXPORT HMETAFILE GetMetaFile(LPCSTR file);
W16EXPORT HGLOBAL GetMetaFileBits(HMETAFILE mf);
W16EXPORT HMETAFILE SetMetaFileBits(HGLOBAL bits);
W16EXPORT BOOL PlayMetaFile(HDC hdc, HMETAFILE mf);
W16EXPORT BOOL PlayMetaFileRecord(HDC hdc, HANDLETABLE* table, const METARECORD* rec, UINT nh);
W16EXPORT BOOL EnumMetaFile(HDC hdc, HMETAFILE mf, MFENUMPROC proc, LPARAM data);
W16EXPORT BOOL DeleteMetaFile(HMETAFILE mf);

// ---- fonts and text ----
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define SHIFTJIS_CHARSET 128
#define OEM_CHARSET 255

#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2

#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50
// TEXTMETRIC.tmPitchAndFamily bits
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define TMPF_DEVICE 0x08

#define TA_NOUPDATECP 0x0000
#define TA_UPDATECP 0x0001
#define TA_LEFT 0x0000
#define TA_RIGHT 0x0002
// Contains the TA_RIGHT bit, as TA_BASELINE contains TA_BOTTOM. Test with the full mask, (align &
// TA_CENTER) == TA_RIGHT, since a plain & mistakes centred text for right-aligned.
#define TA_CENTER 0x0006
#define TA_TOP 0x0000
#define TA_BOTTOM 0x0008
#define TA_BASELINE 0x0018

#define ETO_GRAYED 0x0001
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

#define DT_TOP 0x0000
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
// Works just together with DT_SINGLELINE, as does DT_BOTTOM.
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_EXPANDTABS 0x0040
// Takes the tab width from bits 8 to 15 of the format, where DT_NOCLIP, DT_EXTERNALLEADING,
// DT_CALCRECT and DT_NOPREFIX also lie, so it cannot be combined with them: a width of 4 is
// 0x0400, the same bit as DT_CALCRECT.
#define DT_TABSTOP 0x0080
#define DT_NOCLIP 0x0100
#define DT_EXTERNALLEADING 0x0200
// Measures without drawing and writes the needed size back into the rectangle.
#define DT_CALCRECT 0x0400
#define DT_NOPREFIX 0x0800
#define DT_INTERNAL 0x1000

W16EXPORT HFONT CreateFont(int height, int width, int escapement, int orientation, int weight,
                           BYTE italic, BYTE underline, BYTE strikeout, BYTE charset,
                           BYTE outprecision, BYTE clipprecision, BYTE quality, BYTE pitchandfamily,
                           LPCSTR face);
W16EXPORT HFONT CreateFontIndirect(const LOGFONT* lf);
W16EXPORT BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC tm);
W16EXPORT int GetTextFace(HDC hdc, int size, LPSTR out);
// Both ends count, so widths needs last - first + 1 entries: 95 for characters 32 to 126.
W16EXPORT BOOL GetCharWidth(HDC hdc, UINT first, UINT last, LPINT widths);
W16EXPORT DWORD GetTextExtent(HDC hdc, LPCSTR text, int count);
W16EXPORT BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, LPSIZE size);
W16EXPORT DWORD GetTabbedTextExtent(HDC hdc, LPCSTR text, int count, int ntabs, const int* tabs);
W16EXPORT BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count);
W16EXPORT BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, LPCRECT r, LPCSTR text, UINT count,
                          const int* dx);
W16EXPORT LONG TabbedTextOut(HDC hdc, int x, int y, LPCSTR text, int count, int ntabs,
                             const int* tabs, int tab_origin);
W16EXPORT int DrawText(HDC hdc, LPCSTR text, int count, LPRECT r, UINT format);
W16EXPORT UINT SetTextAlign(HDC hdc, UINT align);
W16EXPORT UINT GetTextAlign(HDC hdc);
W16EXPORT int SetTextCharacterExtra(HDC hdc, int extra);
W16EXPORT int GetTextCharacterExtra(HDC hdc);
// Spreads extra units over the given number of break characters. Measure the line with
// GetTextExtent first, pass the remaining width and the count of blanks, and reset with 0, 0
// before measuring the next line.
W16EXPORT int SetTextJustification(HDC hdc, int extra, int breaks);
W16EXPORT DWORD GetAspectRatioFilter(HDC hdc);
W16EXPORT DWORD SetMapperFlags(HDC hdc, DWORD flags);
