// KS89WMF's pictures: metafiles recorded by w16's metafile DC (pens, brushes, fonts, a polyline of
// 300 points, poly-polygons, arcs, pies, chords, texts, window changes, mapping modes, a palette)
// converted record by record and drawn by the vector engine's player, beside the same file played
// whole by the engine; beside libwmf's reading of them (wmf2svg for the kinds of elements,
// wmf2gd for the picture); a metafile LibreOffice writes; and one golden picture per feature.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <kvchunk.h>
#include <kvmemio.h>
#include <w16/impl/gdi_impl.h>
#include "chdecode.h"
#include "chdoc.h"
#include "kvgolden.h"
#include "vecdoc.h"
#include "w16test.h"
#include "wmf_fixtures.h"

namespace {

// The window has the 4:3 shape of the 2000 x 1500 drawings, so those fill it when fitted, at 5
// units to the pixel.
constexpr int k_w = 400, k_h = 300;

// The bytes of a metafile drawn on w16's metafile DC.
std::vector<BYTE> record(const std::function<void(HDC)>& draw) {
    // Without a file name the metafile is kept in memory. CloseMetaFile ends the DC and yields the
    // handle; the bytes are copied out before DeleteMetaFile, because p points at data belonging
    // to the metafile.
    HDC dc = CreateMetaFile(nullptr);
    draw(dc);
    HMETAFILE mf = CloseMetaFile(dc);
    size_t n = 0;
    const uint8_t* p = w16_metafile_bytes(mf, &n);
    std::vector<BYTE> out(p, p + n);
    DeleteMetaFile(mf);
    return out;
}

HFONT font(int height, const char* face, int weight = FW_NORMAL) {
    LOGFONT lf{};
    // Zeroing the structure leaves the other font attributes at their defaults. A negative height
    // asks for the height of the characters rather than of the line cell. The face name must fit
    // the 32 bytes of lfFaceName, its terminator included.
    lf.lfHeight = height;
    lf.lfWeight = weight;
    strcpy(lf.lfFaceName, face);
    return CreateFontIndirect(&lf);
}

// The feature drawing of the recorded metafiles, in a window of 2000 x 1500 from (0, 0).
void features(HDC dc, bool with_text = true) {
    // The mapping mode comes first, because GDI accepts a window extent only in the isotropic and
    // anisotropic modes.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrg(dc, 0, 0);
    SetWindowExt(dc, 2000, 1500);
    // LOGPALETTE declares one entry, so the three in more make room for the four announced in
    // palNumEntries. Raising that number needs more room here too.
    struct {
        LOGPALETTE head;
        PALETTEENTRY more[3];
    } pal{};
    pal.head.palVersion = 0x300;
    pal.head.palNumEntries = 4;
    const BYTE k_rgb[4][3] = {{200, 30, 40}, {30, 140, 60}, {40, 70, 200}, {240, 200, 40}};
    // The entries run on past the one the structure declares, into the block's further room.
    for (int i = 0; i < 4; ++i) {
        PALETTEENTRY e = {k_rgb[i][0], k_rgb[i][1], k_rgb[i][2], 0};
        memcpy((BYTE*)&pal + offsetof(LOGPALETTE, palPalEntry) + i * sizeof e, &e, sizeof e);
    }
    HPALETTE hp = CreatePalette(&pal.head);
    SelectPalette(dc, hp, FALSE);
    RealizePalette(dc);
    HPEN pen = CreatePen(PS_SOLID, 10, PALETTERGB(0, 0, 0));
    // GDI draws dashes only with pens of width 1 or less, so this one stays at 1 while the solid
    // pen is 10 wide.
    HPEN dash = CreatePen(PS_DASH, 1, PALETTERGB(40, 70, 200));
    HBRUSH red = CreateSolidBrush(PALETTERGB(200, 30, 40));
    HBRUSH green = CreateSolidBrush(PALETTERGB(30, 140, 60));
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, PALETTERGB(40, 70, 200));
    SelectObject(dc, pen);
    SelectObject(dc, red);
    Rectangle(dc, 100, 100, 600, 450);
    SelectObject(dc, green);
    Ellipse(dc, 700, 100, 1200, 450);
    SelectObject(dc, hatch);
    RoundRect(dc, 1300, 100, 1900, 450, 120, 120);
    SelectObject(dc, dash);
    POINT line[300];
    for (int i = 0; i < 300; ++i) line[i] = {100 + i * 6, 500 + (i % 10) * 10};
    Polyline(dc, line, 300);
    SelectObject(dc, pen);
    SelectObject(dc, green);
    POINT pp[10] = {{100, 700}, {500, 700}, {500, 1000}, {100, 1000}, {200, 780},
                    {400, 780}, {400, 920}, {200, 920}, {600, 700}, {800, 1000}};
    int counts[3] = {4, 4, 2};
    // The second box of pp lies wholly inside the first, so with ALTERNATE the inner one stays
    // unfilled; WINDING could fill it, depending on the direction of the points.
    SetPolyFillMode(dc, ALTERNATE);
    PolyPolygon(dc, pp, counts, 2);
    SelectObject(dc, red);
    POINT tri[3] = {{600, 1000}, {800, 700}, {900, 1000}};
    Polygon(dc, tri, 3);
    // Arcs run counterclockwise from the first radial point to the second. Here that is from the
    // right of the centre (1150, 850) to its left, so the upper half is drawn; the pie below goes
    // from right to top and is the upper right quarter.
    Arc(dc, 950, 700, 1350, 1000, 1350, 850, 950, 850);
    Pie(dc, 1350, 650, 1650, 1000, 1650, 825, 1500, 650);
    Chord(dc, 1650, 650, 1950, 1000, 1950, 900, 1650, 900);
    SetWindowOrg(dc, -100, 0); // the same rectangle 100 further right
    Rectangle(dc, 1700, 1050, 1800, 1150);
    // With the extent doubled, a rectangle of doubled coordinates keeps its size: 100 of 2000
    // units and 200 of 4000 are both 20 pixels of 400. Its left edge moves from pixel 360 to 350,
    // because the origin of -100 was not doubled.
    SetWindowExt(dc, 4000, 3000); // and at half the size
    Rectangle(dc, 3400, 2100, 3600, 2300);
    // Both window settings go back before the texts, which are placed in the 2000 x 1500 window.
    SetWindowExt(dc, 2000, 1500);
    SetWindowOrg(dc, 0, 0);
    if (with_text) {
        HFONT big = font(-100, "Arial", FW_BOLD);
        SelectObject(dc, big);
        SetTextColor(dc, PALETTERGB(40, 70, 200));
        SetBkMode(dc, TRANSPARENT);
        TextOut(dc, 100, 1050, "TextOut", 7);
        SetBkColor(dc, PALETTERGB(240, 200, 40));
        RECT op = {100, 1200, 700, 1320};
        // ETO_OPAQUE fills the rectangle with the background colour even though the background
        // mode is TRANSPARENT, which only concerns the cells behind the characters.
        ExtTextOut(dc, 110, 1200, ETO_OPAQUE, &op, "opaque", 6, nullptr);
        // The rectangle is 60 units high and the font 100, so the clipping must visibly cut the
        // text.
        RECT cl = {800, 1200, 1000, 1260};
        ExtTextOut(dc, 800, 1200, ETO_CLIPPED, &cl, "clipped", 7, nullptr);
        RECT dt = {1100, 1200, 1900, 1450};
        DrawText(dc, "DrawText", -1, &dt, DT_CENTER);
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(big);
    }
    // Stock objects replace the pen and brush first, since GDI does not delete one that is still
    // selected in a DC.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    for (HGDIOBJ o : {(HGDIOBJ)pen, (HGDIOBJ)dash, (HGDIOBJ)red, (HGDIOBJ)green, (HGDIOBJ)hatch,
                      (HGDIOBJ)hp})
        DeleteObject(o);
}

// A rectangle and an ellipse under a mapping mode, in a window of 1000 x 1000 (y up in the
// metric and English modes).
void mapping(HDC dc, int mode) {
    SetMapMode(dc, mode);
    // In the modes whose y points up, the origin at y 1000 and the mirrored coordinates give the
    // same layout: the rectangle spans 900 to 500 instead of 100 to 500, both 100 to 500 units
    // below the window's top.
    bool up = mode >= MM_LOMETRIC && mode <= MM_TWIPS;
    SetWindowOrg(dc, 0, up ? 1000 : 0);
    if (mode >= MM_ISOTROPIC) SetWindowExt(dc, 1000, 1000);
    HBRUSH b = CreateSolidBrush(RGB(200, 30, 40));
    // A pen of width 0 is one pixel wide under any mapping mode, so the outline does not scale
    // with the drawing.
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    SelectObject(dc, pen);
    SelectObject(dc, b);
    Rectangle(dc, 100, up ? 900 : 100, 500, up ? 500 : 500);
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
    Ellipse(dc, 550, up ? 450 : 550, 900, up ? 100 : 900);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(b);
    DeleteObject(pen);
}

// Many shapes under changing pens and brushes, filling several chunks.
void many(HDC dc) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 4000, 3000);
    for (int i = 0; i < 1500; ++i) {
        HPEN pen = CreatePen(PS_SOLID, 10 * (i % 3), RGB(i % 7 * 30, 0, 0));
        HBRUSH brush = CreateSolidBrush(RGB(0, i % 5 * 50, 255 - i % 9 * 25));
        // The former pen and brush are kept and selected again before the deletions, so each round
        // frees its two objects; otherwise 1500 rounds would pile up 3000 of them.
        HGDIOBJ op = SelectObject(dc, pen), ob = SelectObject(dc, brush);
        // The remainders keep the shapes inside the window: x ends at most at 3699 + 300 = 3999
        // and y at 2699 + 300 = 2999.
        int x = i * 137 % 3700, y = i * 211 % 2700;
        if (i % 2)
            Rectangle(dc, x, y, x + 300, y + 300);
        else
            Ellipse(dc, x, y, x + 300, y + 300);
        SelectObject(dc, op);
        SelectObject(dc, ob);
        DeleteObject(pen);
        DeleteObject(brush);
    }
}

// Saves the display's picture as a PNG and reads it back, so the comparisons see what was written.
// The file itself matters too: the golden test compares it by name afterwards.
KvPicture snapshot(VecDisplay& d, const char* name) {
    KvPicture p;
    kvgolden_read(d.save_png(name), &p);
    return p;
}

// A file's converted section as the chunker holds it.
void converted_doc(const std::vector<BYTE>& bytes, WORD id, VecDoc* doc) {
    // Runs the filter on the bytes and copies out what a display needs. The whole file is read
    // before the chunks are counted, and header, palette and chunks are all copied, since the
    // section is unlocked and the document closed before the caller uses them.
    ChDoc d = chdoc_open(chdoc_bin_path("KS89WMF.DLL"), bytes, id);
    EXPECT_TRUE(d.chunker);
    chdoc_read_all(d);
    CHSECTION* s = _CHLOCKSECTIONINFO(d.hFile, 0);
    if (s) {
        memcpy(&doc->header, s->vecHeader, sizeof doc->header);
        if (s->hPalette) {
            const BYTE* p = (const BYTE*)GlobalLock(s->hPalette);
            // Palette entries are four bytes with blue first, so the indexes 2, 1, 0 turn them
            // into red, green, blue.
            for (WORD i = 0; i < s->wPaletteCount; ++i)
                doc->palette.push_back({p[4 * i + 2], p[4 * i + 1], p[4 * i]});
            GlobalUnlock(s->hPalette);
        }
        _CHUNLOCKSECTIONINFO(d.hFile, 0);
    }
    for (WORD c = 0; c < chdoc_chunks(d, 0); ++c) doc->chunks.push_back(chdoc_chunk(d, 0, c));
    chdoc_close(d);
}

// A file's converted chunks shown by the player, fitted to the window: the section, the display
// and its picture.
struct ConvertedView {
    // The display holds a pointer to doc, so doc is declared first and outlives it, and a
    // ConvertedView must stay where it was built: moving one would leave the display pointing at
    // the old doc.
    VecDoc doc;
    std::unique_ptr<VecDisplay> v;
    KvPicture screen;
    ConvertedView(const std::vector<BYTE>& bytes, const char* name, WORD id = WMF_ID_WORD) {
        converted_doc(bytes, id, &doc);
        v = std::make_unique<VecDisplay>(&doc, k_w, k_h);
        // The size mode is set before open, as whole() does too, so both pictures are fitted in
        // the same way.
        v->preset(VWOPT_DRWSIZEMODE, 2);
        v->open();
        v->paint();
        screen = snapshot(*v, name);
    }
};

KvPicture converted(const std::vector<BYTE>& bytes, const char* name, WORD id = WMF_ID_WORD) {
    return ConvertedView(bytes, name, id).screen;
}

// The same file played whole by the engine, fitted to the window.
KvPicture whole(const std::vector<BYTE>& bytes, const char* name, WORD id = WMF_ID_WORD) {
    // The document holds only an empty set of items; the drawing comes from the file object given
    // to the display before it is opened. io is declared before v, so it is still alive when the
    // display is destroyed.
    VecDoc doc;
    doc.add(VecItems());
    KvMemIo io = kvmemio_kept(bytes);
    VecDisplay v(&doc, k_w, k_h, id);
    v.b->hdr.file = kvmemio_obj(&io);
    v.preset(VWOPT_DRWSIZEMODE, 2);
    v.open();
    v.paint();
    return snapshot(v, name);
}

// Runs a command; its exit status.
int run(const std::string& cmd) {
    // The shell's status is unpacked: a command that ran gives its own exit code, one the shell
    // cannot find gives 127, and one ended by a signal gives -1. Output is discarded, so a failing
    // tool shows only as a number.
    int rc = system((cmd + " >/dev/null 2>&1").c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::string write(const std::string& name, const std::vector<BYTE>& b) {
    std::string path = w16test_root() + "/" + name;
    // The stream is a temporary, closed at the end of the statement, so the data is on disk before
    // another program opens the path.
    std::ofstream(path, std::ios::binary).write((const char*)b.data(), (std::streamsize)b.size());
    return path;
}

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// libwmf's picture of a file, fitted to the window's size (empty when wmf2gd fails).
KvPicture libwmf_picture(const std::string& file) {
    // The picture is written beside the input under a name derived from it. On failure the default
    // picture is returned, which is why the callers assert the width before comparing.
    std::string png = file + ".gd.png";
    KvPicture gd;
    if (run("wmf2gd -t png --maxwidth=" + std::to_string(k_w) + " --maxheight=" +
            std::to_string(k_h) + " --maxpect -o '" + png + "' '" + file + "'") == 0)
        kvgolden_read(png, &gd);
    return gd;
}

// Draws each metafile twice, through the filter's chunks and directly from the file, and expects
// close pictures. The comparison returns a text that is empty on agreement, so a failure prints
// its reason; fraction is the tolerance of each case.
TEST(WmfPicture, ConvertedChunksDrawAsTheFilePlayedWhole) {
    struct Case {
        std::string name;
        std::vector<BYTE> bytes;
        double fraction;
    };
    std::vector<Case> cases = {
        {"shapes", record([](HDC dc) { features(dc, false); }), 0.03},
        {"texts", record([](HDC dc) { features(dc, true); }), 0.15},
        {"many", record(many), 0.03},
    };
    // Without a window extent (modes 1 to 6) the two readings place the drawing by different
    // defaults; their headers are compared where the section is announced.
    for (int mode = MM_ISOTROPIC; mode <= MM_ANISOTROPIC; ++mode)
        cases.push_back({"mapping_" + std::to_string(mode), record([&](HDC dc) { mapping(dc, mode); }),
                         0.03});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Checks that this case really crosses chunk borders; in a single chunk it would not
        // exercise state carried from one chunk to the next.
        if (c.name == "many") {
            ChDoc d = chdoc_open(chdoc_bin_path("KS89WMF.DLL"), c.bytes, WMF_ID_WORD);
            chdoc_read_all(d);
            EXPECT_GE(chdoc_chunks(d, 0), 3) << "the drawing fills several chunks";
            chdoc_close(d);
        }
        KvPicture a = converted(c.bytes, (c.name + "_converted.png").c_str());
        KvPicture b = whole(c.bytes, (c.name + "_whole.png").c_str());
        ASSERT_EQ(a.w, k_w);
        EXPECT_EQ(kvgolden_diff_near(a, b, 64, c.fraction), "");
    }
}

TEST(WmfPicture, PlaceableFileShowsTheSameUnderEitherId) {
    std::vector<BYTE> mf = record([](HDC dc) { features(dc, false); });
    std::vector<BYTE> placeable = kvwmf_placeable(mf, 0, 0, 2000, 1500, 1000);
    KvPicture plain = whole(mf, "plain.png");
    KvPicture as_wmf = whole(placeable, "as_wmf.png", WMF_ID_WMF);
    KvPicture as_word = whole(placeable, "as_word.png", WMF_ID_WORD);
    EXPECT_EQ(kvgolden_diff(as_wmf, as_word, 8, 0), "") << "the key makes a Word id placeable";
    EXPECT_EQ(kvgolden_diff_near(as_wmf, plain, 64, 0.03), "");
    // No units per inch: the natural size takes 576, and the picture is still drawn.
    KvPicture no_inch = whole(kvwmf_placeable(mf, 0, 0, 2000, 1500, 0), "no_inch.png", WMF_ID_WMF);
    EXPECT_EQ(kvgolden_diff_near(no_inch, as_wmf, 64, 0.03), "");
}

TEST(WmfPicture, ConvertedPolygonIsFilled) {
    KvWmf m;
    m.rec(0x0103, {8}).rec(0x020B, {0, 0}).rec(0x020C, {100, 100});
    m.brush(0, 0x000000FF);
    m.select(1);
    m.poly(0x0324, {{10, 10}, {90, 10}, {90, 90}, {10, 90}});
    KvPicture p = converted(m.bytes(), "polygon.png");
    ASSERT_EQ(p.w, k_w);
    size_t red = 0;
    // The brush colour 0x000000FF has red in its low byte, while picture pixels are 0xRRGGBB, so
    // red is 0xFF0000 here. The polygon covers 80 of 100 units, 240 pixels of the window's 300 in
    // height, and half of that square is asked for.
    for (uint32_t px : p.px) red += px == 0xFF0000;
    EXPECT_GT(red, (size_t)(240 * 240 / 2)) << "the polygon's inside is red";
}

// Shapes that libwmf draws as w16 does: pixels at the box's corners (libwmf fits the drawn extent
// to the picture), a rectangle, an ellipse outline (libwmf's picture leaves ellipses unfilled), a
// polygon and a polyline in plain colours.
void plain_shapes(HDC dc) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 2000, 1500);
    HPEN pen = CreatePen(PS_SOLID, 10, RGB(0, 0, 0));
    HBRUSH red = CreateSolidBrush(RGB(200, 30, 40)), green = CreateSolidBrush(RGB(30, 140, 60));
    SelectObject(dc, pen);
    SetPixel(dc, 0, 0, RGB(0, 0, 0));
    SetPixel(dc, 1999, 1499, RGB(0, 0, 0));
    SelectObject(dc, red);
    Rectangle(dc, 200, 200, 900, 700);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Ellipse(dc, 1100, 200, 1800, 700);
    SelectObject(dc, green);
    Rectangle(dc, 1300, 350, 1600, 550);
    POINT tri[3] = {{200, 1300}, {550, 850}, {900, 1300}};
    SelectObject(dc, red);
    Polygon(dc, tri, 3);
    POINT zig[6] = {{1100, 1300}, {1250, 900}, {1400, 1300}, {1550, 900}, {1700, 1300}, {1800, 900}};
    // A polyline uses the pen only, so the red brush still selected does not fill the zigzag.
    Polyline(dc, zig, 6);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    for (HGDIOBJ o : {(HGDIOBJ)pen, (HGDIOBJ)red, (HGDIOBJ)green}) DeleteObject(o);
}

TEST(WmfPicture, LibwmfReadsTheRecordedElementsAndDrawsThemAlike) {
    std::vector<BYTE> mf = record([](HDC dc) { features(dc, true); });
    // The placeable header supplies the box and the units per inch, here 2 x 1.5 inches, which a
    // bare metafile does not state.
    std::string file = write("features.wmf", kvwmf_placeable(mf, 0, 0, 2000, 1500, 1000));
    std::string svg = w16test_root() + "/features.svg";
    ASSERT_EQ(run("wmf2svg -o '" + svg + "' '" + file + "'"), 0);
    std::string s = slurp(svg);
    for (const char* kind : {"<rect", "<ellipse", "<polyline", "<polygon", "<path", "<text"})
        EXPECT_NE(s.find(kind), std::string::npos) << kind << " in " << s.substr(0, 400);
    // This is the string drawn by features(), not the name of the call, so it shows that the
    // text's characters came through.
    EXPECT_NE(s.find("TextOut"), std::string::npos);

    // The second half switches to plain_shapes, because the colours and fills are now compared
    // pixel by pixel and not just the kinds of elements.
    mf = record(plain_shapes);
    file = write("plain.wmf", kvwmf_placeable(mf, 0, 0, 2000, 1500, 1000));
    KvPicture gd = libwmf_picture(file);
    ASSERT_EQ(gd.w, k_w);
    KvPicture ours = whole(kvwmf_placeable(mf, 0, 0, 2000, 1500, 1000), "plain_ours.png",
                           WMF_ID_WMF);
    EXPECT_EQ(kvgolden_diff_near(ours, gd, 96, 0.1), "");
    // The converted records draw alike too.
    EXPECT_EQ(kvgolden_diff_near(converted(mf, "plain_converted.png"), gd, 96, 0.1), "");
}

TEST(WmfPicture, CopiedMetafilePictureDrawsInLibwmfAsOnScreen) {
    ConvertedView shown(record(plain_shapes), "copy_screen.png");
    VecDisplay& v = *shown.v;
    v.send(DEM_SELECTALL);
    VWCLIPREQ req = {16, VWCF_METAFILE, 0, 0, VWCLIP_NOWARNING};
    ASSERT_EQ(v.send(DEM_RENDERCLIP, 0, (LPARAM)&req), 1);
    // The handle holds a METAFILEPICT that in turn names the metafile. The bytes are copied first,
    // then the metafile is deleted while mp is still locked, and only then is the block itself
    // unlocked and freed.
    METAFILEPICT* mp = (METAFILEPICT*)GlobalLock(req.handle);
    size_t n = 0;
    const uint8_t* p = w16_metafile_bytes(mp->hMF, &n);
    std::vector<BYTE> copied(p, p + n);
    // The copy keeps the drawing's window: the placeable header gives its box.
    const SOVECTORHEADER& h = shown.doc.header;
    std::string file = write("copied.wmf", kvwmf_placeable(copied, h.left, h.top, h.right,
                                                           h.bottom, h.wUnitsX));
    DeleteMetaFile(mp->hMF);
    GlobalUnlock(req.handle);
    GlobalFree(req.handle);
    KvPicture gd = libwmf_picture(file);
    ASSERT_EQ(gd.w, k_w);
    EXPECT_EQ(kvgolden_diff_near(shown.screen, gd, 96, 0.1), "");
}

TEST(WmfPicture, PrintedPageMatchesTheScreenAtItsScale) {
    ConvertedView shown(record(plain_shapes), "print_screen.png");
    VecDisplay& v = *shown.v;
    HDC pdc = CreateDC("W16PRN", "Page Printer", "C:\\WMFPAGE.PDF", nullptr);
    ASSERT_NE(pdc, (HDC)0);
    DOCINFO di{};
    di.cbSize = sizeof di;
    di.lpszDocName = "drawing";
    ASSERT_GT(StartDoc(pdc, &di), 0);
    StartPage(pdc);
    DEPRINTREC rec{};
    rec.everything = 1;
    // The layout call comes before the page is printed: rec.logical, read below for the window, is
    // the drawing's box, and the same rec is passed on to DEM_PRINTPAGE.
    ASSERT_EQ(v.send(DEM_PRINTLAYOUT, 0, (LPARAM)&rec), 1);
    // The drawing's box on a body of 1000 x 750 device pixels at (100, 100) of the printable
    // area: at 300 dots to the inch, 2.5 times the screen's 400 x 300.
    POINT offset = {0, 0};
    // The viewport counts from the printable area, but the PDF page from the paper's edge; this
    // offset between the two is added when the page is cropped.
    Escape(pdc, GETPRINTINGOFFSET, 0, nullptr, &offset);
    SetMapMode(pdc, MM_ANISOTROPIC);
    SetWindowOrg(pdc, rec.logical.left, rec.logical.top);
    SetWindowExt(pdc, rec.logical.right - rec.logical.left, rec.logical.bottom - rec.logical.top);
    SetViewportOrg(pdc, 100, 100);
    SetViewportExt(pdc, 1000, 750);
    v.use_dc(pdc, VWOUT_DEVICE);
    v.send(DEM_PRINTPAGE, 0, (LPARAM)&rec);
    EndPage(pdc);
    EndDoc(pdc);
    DeleteDC(pdc);
    std::string pdf = w16test_root() + "/WMFPAGE.PDF", png = w16test_root() + "/page";
    // Converts device pixels at 300 dots to the inch to the 120 of the rendering, a factor of 2/5:
    // the margin of 100 becomes 40, and the body of 1000 x 750 becomes the 400 x 300 cut out
    // below.
    std::string at = " -x " + std::to_string((offset.x + 100) * 2 / 5) + " -y " +
                     std::to_string((offset.y + 100) * 2 / 5);
    // Smoothing is off so edges keep plain colours like the screen's, and -singlefile keeps a page
    // number out of the file name read next.
    ASSERT_EQ(run("pdftoppm -r 120" + at + " -W 400 -H 300 -aa no -aaVector no -singlefile -png '" +
                  pdf + "' '" + png + "'"),
              0);
    KvPicture page;
    ASSERT_TRUE(kvgolden_read(png + ".png", &page));
    EXPECT_EQ(kvgolden_diff_near(page, shown.screen, 96, 0.1), "");
}

TEST(WmfPicture, MetafileLibreOfficeWritesIsShown) {
    std::string dir = w16test_root() + "/lo";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/shapes.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='300' viewBox='0 0 400 300'>"
           "<rect x='20' y='20' width='160' height='120' fill='#c81e28' stroke='black'/>"
           "<ellipse cx='300' cy='80' rx='80' ry='60' fill='#1e8c3c'/>"
           "<polygon points='40,280 200,160 360,280' fill='#2846c8'/></svg>";
    // HOME points into the test's directory, so the program's profile is created there and not in
    // the user's own.
    ASSERT_EQ(run("cd '" + dir + "' && HOME='" + dir + "' soffice --headless --convert-to wmf shapes.svg"),
              0);
    std::ifstream f(dir + "/shapes.wmf", std::ios::binary);
    std::vector<BYTE> b((std::istreambuf_iterator<char>(f)), {});
    // A placeable header is 22 bytes, so a longer file has something after it, and the four bytes
    // of the key can be read.
    ASSERT_GT(b.size(), 22u);
    ASSERT_EQ(kv_get32(b.data()), 0x9AC6CDD7u) << "LibreOffice writes a placeable metafile";
    KvPicture p = whole(b, "libreoffice.png", WMF_ID_WMF);
    size_t red = 0, green = 0, blue = 0;
    // Counts exact matches of the three fill colours from the SVG. At its own 400 x 300 size the
    // rectangle alone covers 160 * 120 = 19200 pixels, so 2000 leaves wide room for scaling and
    // outlines.
    for (uint32_t px : p.px) {
        red += px == 0xC81E28;
        green += px == 0x1E8C3C;
        blue += px == 0x2846C8;
    }
    EXPECT_GT(red, 2000u);
    EXPECT_GT(green, 2000u);
    EXPECT_GT(blue, 2000u);
}

TEST(WmfPicture, GoldenPicturePerFeature) {
    struct Case {
        const char* name;
        std::function<void(HDC)> draw;
    } cases[] = {
        {"wmf_shapes", [](HDC dc) { features(dc, false); }},
        {"wmf_texts", [](HDC dc) { features(dc, true); }},
        {"wmf_y_up_window", [](HDC dc) {
             // A window of 1000 x 1000 whose y axis points up: the rectangle lies top left.
             SetMapMode(dc, MM_ANISOTROPIC);
             // With the origin at y 1000 and a negative extent, y 1000 is the top edge and 0 the
             // bottom, so the rectangle from 900 to 500 starts 100 units below the top.
             SetWindowOrg(dc, 0, 1000);
             SetWindowExt(dc, 1000, -1000);
             HBRUSH b = CreateSolidBrush(RGB(200, 30, 40));
             SelectObject(dc, GetStockObject(BLACK_PEN));
             SelectObject(dc, b);
             Rectangle(dc, 100, 900, 500, 500);
             SelectObject(dc, GetStockObject(GRAY_BRUSH));
             Ellipse(dc, 550, 450, 900, 100);
             SelectObject(dc, GetStockObject(WHITE_BRUSH));
             DeleteObject(b);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string png = std::string(c.name) + ".png";
        // The returned picture is not needed: the call is made for the PNG it leaves in the test's
        // directory, which the next statement compares with the stored one of the same name.
        converted(record(c.draw), png.c_str());
        EXPECT_EQ(kvgolden_compare(w16test_root() + "/" + png,
                                   "viewer/filters/graphics/wmf/tests/golden/" + png),
                  "");
    }
}

} // namespace
