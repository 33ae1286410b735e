// Records the project's metafile sample through w16's metafile DC: shapes under pens and brushes,
// polygons, arcs, pies and chords, texts in two fonts, and a palette of six colours; saved behind
// a placeable header of 1,000 units per inch as the file named on the command line.
#include <cstdio>
#include <cstring>
#include <vector>
#include <w16/w16.h>
#include <w16/impl/kernel_impl.h>

namespace {

// Plays the picture into any device context; main hands it a metafile DC, so each call becomes a
// record. The 4000 by 3000 window has to agree with the bounding box main writes in the placeable
// header. The mapping mode is set first because window extents take effect only in the scalable
// modes.
void draw(HDC dc) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrg(dc, 0, 0);
    SetWindowExt(dc, 4000, 3000);
    // LOGPALETTE declares one entry, so five more behind it make room for the six that
    // palNumEntries announces.
    struct {
        LOGPALETTE head;
        PALETTEENTRY more[5];
    } pal{};
    pal.head.palVersion = 0x300;
    pal.head.palNumEntries = 6;
    const BYTE k_rgb[6][3] = {{200, 30, 40}, {30, 140, 60}, {40, 70, 200},
                              {240, 200, 40}, {120, 40, 160}, {20, 20, 20}};
    // The entries run on past the one the structure declares, into the block's further room.
    for (int i = 0; i < 6; ++i) {
        PALETTEENTRY e = {k_rgb[i][0], k_rgb[i][1], k_rgb[i][2], 0};
        memcpy((BYTE*)&pal + offsetof(LOGPALETTE, palPalEntry) + i * sizeof e, &e, sizeof e);
    }
    HPALETTE hp = CreatePalette(&pal.head);
    // The PALETTERGB colours below repeat the palette's entries, so each finds an exact match
    // while this palette is selected.
    HPALETTE old_pal = SelectPalette(dc, hp, FALSE);
    RealizePalette(dc);
    HPEN pen = CreatePen(PS_SOLID, 20, PALETTERGB(20, 20, 20));
    HBRUSH red = CreateSolidBrush(PALETTERGB(200, 30, 40)), green = CreateSolidBrush(PALETTERGB(30, 140, 60));
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, PALETTERGB(40, 70, 200));
    HGDIOBJ old_pen = SelectObject(dc, pen), old_brush = SelectObject(dc, red);
    Rectangle(dc, 200, 200, 1300, 1000);
    SelectObject(dc, green);
    Ellipse(dc, 1500, 200, 2600, 1000);
    SelectObject(dc, hatch);
    RoundRect(dc, 2800, 200, 3800, 1000, 200, 200);
    POINT star[10];
    const int k_dx[10] = {0, 59, 95, 95, 59, 0, -59, -95, -95, -59};
    const int k_dy[10] = {-100, -31, -31, 12, 50, 100, 50, 12, -31, -31};
    // Offsets are scaled by 5 around (700, 1700): the first, (0, -100), becomes (700, 1200).
    for (int i = 0; i < 10; ++i) star[i] = {700 + k_dx[i] * 5, 1700 + k_dy[i] * 5};
    SelectObject(dc, CreateSolidBrush(PALETTERGB(240, 200, 40)));
    Polygon(dc, star, 10);
    // SelectObject returns the unnamed yellow brush it replaces, which is deleted here and so is
    // absent from the final cleanup list.
    DeleteObject(SelectObject(dc, green));
    // The last two points only give directions from the box's centre (2000, 1700):
    // counterclockwise from right to top, a quarter pie.
    Pie(dc, 1500, 1200, 2500, 2200, 2500, 1700, 2000, 1200);
    Chord(dc, 2700, 1200, 3700, 2200, 3700, 1900, 2700, 1900);
    Arc(dc, 1500, 1250, 3700, 2600, 3700, 1900, 1500, 1900);
    POINT wave[40];
    // A zigzag: x runs from 200 to 3710 while y alternates between 2230 and 2470.
    for (int i = 0; i < 40; ++i) wave[i] = {200 + i * 90, 2350 + (i % 2 ? 120 : -120)};
    Polyline(dc, wave, 40);
    LOGFONT lf{};
    // A negative height asks for character height, without internal leading.
    lf.lfHeight = -260;
    lf.lfWeight = FW_BOLD;
    strcpy(lf.lfFaceName, "Arial");
    HFONT big = CreateFontIndirect(&lf);
    HGDIOBJ old_font = SelectObject(dc, big);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, PALETTERGB(40, 70, 200));
    TextOut(dc, 200, 2550, "LUMIVEX", 7);
    lf.lfHeight = -160;
    lf.lfWeight = FW_NORMAL;
    HFONT small = CreateFontIndirect(&lf);
    SelectObject(dc, small);
    SetTextColor(dc, PALETTERGB(120, 40, 160));
    TextOut(dc, 1900, 2650, "vector sample", 13);
    // The original objects go back first, since a GDI object must not be deleted while selected.
    SelectObject(dc, old_font);
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    SelectPalette(dc, old_pal, FALSE);
    for (HGDIOBJ o : {(HGDIOBJ)big, (HGDIOBJ)small, (HGDIOBJ)pen, (HGDIOBJ)red,
                      (HGDIOBJ)green, (HGDIOBJ)hatch, (HGDIOBJ)hp})
        DeleteObject(o);
}

// Appends the low byte first, the order of words in a metafile.
void put16(std::vector<BYTE>& b, unsigned v) {
    b.push_back((BYTE)v);
    b.push_back((BYTE)(v >> 8));
}

} // namespace

W16_MODULE_DEF = {"LUMIWMF", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0};

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: lumivex_wmf OUT.WMF\n");
        return 2;
    }
    if (w16_session_begin(nullptr) != 0) return 1;
    // Without a file name the metafile is recorded in memory.
    HDC dc = CreateMetaFile(nullptr);
    draw(dc);
    HMETAFILE mf = CloseMetaFile(dc);
    // The bits take over the metafile's memory, so mf is not used again and GlobalFree releases
    // it.
    HGLOBAL bits = GetMetaFileBits(mf);
    DWORD n = (DWORD)GlobalSize(bits);
    const BYTE* p = (const BYTE*)GlobalLock(bits);
    std::vector<BYTE> out;
    // The placeable key goes low word first, then a zero handle, the box, the units per inch and a
    // reserved double word. 4000 by 3000 units at 1000 per inch is 4 by 3 inches.
    for (unsigned w : {0xCDD7u, 0x9AC6u, 0u, 0u, 0u, 4000u, 3000u, 1000u, 0u, 0u}) put16(out, w);
    WORD sum = 0;
    // The checksum is the XOR of the ten words before it, here 0x50E1, so it is taken before it is
    // appended itself.
    for (size_t i = 0; i < out.size(); i += 2) sum ^= (WORD)(out[i] | out[i + 1] << 8);
    put16(out, sum);
    out.insert(out.end(), p, p + n);
    GlobalUnlock(bits);
    GlobalFree(bits);
    FILE* f = fopen(argv[1], "wb");
    bool ok = f && fwrite(out.data(), 1, out.size(), f) == out.size();
    if (f) fclose(f);
    w16_session_end();
    return ok ? 0 : 1;
}
