// Metafiles: drawing recorded into a metafile and played back gives the same pixels as drawing
// directly; the records are real WMF records; disk metafiles, bits handed over, enumeration, and
// damaged metafiles that the player refuses.
#include <cstring>
#include "gdi_test.h"

namespace {

// A picture of most of what the system draws: attributes, pens, brushes, fonts, shapes, text,
// regions, clipping, a DIB and a blit from a memory DC.
void draw_scene(HDC dc, HDC src) {
    HPEN pen = CreatePen(PS_DASH, 1, RGB(200, 0, 0));
    HPEN wide = CreatePen(PS_SOLID, 3, RGB(0, 0, 160));
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 128, 0));
    HBRUSH solid = CreateSolidBrush(RGB(250, 200, 0));
    HFONT font = CreateFont(-14, 0, 0, 0, FW_BOLD, 0, 1, 0, 0, 0, 0, 0, 0, "Arial");
    SetBkColor(dc, RGB(230, 230, 255));
    SetTextColor(dc, RGB(90, 0, 90));
    HGDIOBJ op = SelectObject(dc, pen);
    HGDIOBJ ob = SelectObject(dc, hatch);
    HGDIOBJ of = SelectObject(dc, font);
    Rectangle(dc, 5, 5, 60, 40);
    SelectObject(dc, wide);
    SelectObject(dc, solid);
    Ellipse(dc, 70, 5, 120, 45);
    Pie(dc, 125, 5, 175, 55, 175, 30, 150, 5);
    RoundRect(dc, 5, 50, 60, 90, 12, 12);
    POINT tri[] = {{80, 60}, {110, 95}, {65, 95}};
    SetPolyFillMode(dc, WINDING);
    Polygon(dc, tri, 3);
    MoveTo(dc, 120, 60);
    LineTo(dc, 170, 95);
    // R2_NOT inverts what is already there, so this rectangle depends on the line drawn before it
    // and shows whether playback keeps the order.
    SetROP2(dc, R2_NOT);
    Rectangle(dc, 115, 65, 160, 85);
    SetROP2(dc, R2_COPYPEN);
    TextOut(dc, 5, 100, "Metafile", 8);
    SetBkMode(dc, TRANSPARENT);
    RECT r{90, 100, 170, 118};
    ExtTextOut(dc, 90, 100, ETO_CLIPPED, &r, "clipped text", 12, nullptr);
    HRGN rg = CreateEllipticRgn(5, 120, 45, 150);
    FillRgn(dc, rg, hatch);
    SaveDC(dc);
    // The clip box is smaller than the PatBlt on all four sides, so a lost clip record would show;
    // SaveDC and RestoreDC keep it from the later drawing.
    IntersectClipRect(dc, 50, 120, 90, 140);
    PatBlt(dc, 40, 115, 60, 40, PATINVERT);
    RestoreDC(dc, -1);
    SetPixel(dc, 170, 150, RGB(1, 2, 3));
    RECT fr{150, 100, 175, 115};
    FillRect(dc, &fr, solid);
    FrameRect(dc, &fr, hatch);
    InvertRect(dc, &fr);
    BitBlt(dc, 100, 120, 30, 30, src, 0, 0, SRCCOPY);
    // The negative width mirrors the copy: it runs left from x = 135 to 105 and doubles the 15 x
    // 15 source, over part of the blit before it.
    StretchBlt(dc, 135, 120, -30, 30, src, 0, 0, 15, 15, SRCCOPY);
    // The old objects go back first, because a pen, brush or font must not be deleted while a DC
    // has it selected.
    SelectObject(dc, op);
    SelectObject(dc, ob);
    SelectObject(dc, of);
    DeleteObject(pen);
    DeleteObject(wide);
    DeleteObject(hatch);
    DeleteObject(solid);
    DeleteObject(font);
    DeleteObject(rg);
}

// Built on the first call and kept for the whole run, so direct and recorded drawing blit from the
// same pixels. Each pixel has its own RGB value (29 * 8 = 232 still fits a byte), which makes a
// shifted or mirrored copy visible.
MemDC* source() {
    static MemDC* s = [] {
        MemDC* m = new MemDC(30, 30);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x) SetPixel(m->dc, x, y, RGB(x * 8, y * 8, 100));
        return m;
    }();
    return s;
}

TEST(Metafile, PlaybackMatchesDirectDrawing) {
    MemDC direct(180, 160), played(180, 160);
    draw_scene(direct.dc, source()->dc);
    HDC mdc = CreateMetaFile(nullptr);
    ASSERT_NE(0, mdc);
    EXPECT_EQ(DT_METAFILE, GetDeviceCaps(mdc, TECHNOLOGY));
    draw_scene(mdc, source()->dc);
    HMETAFILE mf = CloseMetaFile(mdc);
    ASSERT_NE(0, mf);
    EXPECT_TRUE(PlayMetaFile(played.dc, mf));
    int diff = 0;
    // diff counts every differing pixel, but only the first five are reported one by one.
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 180; ++x)
            if (GetPixel(direct.dc, x, y) != GetPixel(played.dc, x, y) && diff++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " differs";
    EXPECT_EQ(0, diff);
    EXPECT_EQ(RGB(0, 0, 0), GetTextColor(played.dc)) << "the DC's state is the same afterwards";
    // The bytes are a WMF: header of 9 words, a size that is the whole, the closing record.
    size_t n = 0;
    const uint8_t* p = w16_metafile_bytes(mf, &n);
    ASSERT_GT(n, 18u);
    METAHEADER h;
    memcpy(&h, p, sizeof h);
    DWORD words = h.mtSize;
    EXPECT_EQ(1, h.mtType);
    EXPECT_EQ(9, h.mtHeaderSize);
    EXPECT_EQ(0x300, h.mtVersion);
    // mtSize counts 16-bit words, header included, hence half the byte count.
    EXPECT_EQ(n / 2, words);
    EXPECT_GE(h.mtNoObjects, 3);
    // The closing record is a 32-bit length of 3 words, low byte first, and function 0.
    const uint8_t end[6] = {3, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, memcmp(p + n - 6, end, 6));
    DeleteMetaFile(mf);
}

struct Count {
    int records = 0, rectangles = 0, texts = 0;
};

// Enumeration callback: data carries the address of the caller's Count. Returning nonzero goes on
// to the next record; 0 would stop the enumeration.
int count_records(HDC, HANDLETABLE*, METARECORD* rec, int, LPARAM data) {
    Count* c = (Count*)data;
    ++c->records;
    if (rec->rdFunction == META_RECTANGLE) ++c->rectangles;
    if (rec->rdFunction == META_TEXTOUT) ++c->texts;
    return 1;
}

TEST(Metafile, DiskCopyBitsAndEnumeration) {
    HDC mdc = CreateMetaFile("C:\\PIC.WMF");
    Rectangle(mdc, 1, 2, 30, 40);
    MoveTo(mdc, 0, 0);
    LineTo(mdc, 10, 10);
    // Three characters make an odd byte count, which has to be padded because records are whole
    // words.
    TextOut(mdc, 3, 4, "odd", 3);
    HMETAFILE mf = CloseMetaFile(mdc);
    ASSERT_NE(0, mf);
    HMETAFILE disk = GetMetaFile("C:\\PIC.WMF");
    ASSERT_NE(0, disk);
    size_t n1, n2;
    const uint8_t* a = w16_metafile_bytes(mf, &n1);
    const uint8_t* b = w16_metafile_bytes(disk, &n2);
    ASSERT_EQ(n1, n2);
    EXPECT_EQ(0, memcmp(a, b, n1));
    EXPECT_EQ(2, a[0]) << "a disk metafile";
    Count c;
    MemDC m(50, 50);
    EXPECT_TRUE(EnumMetaFile(m.dc, disk, count_records, (LPARAM)&c));
    // Rectangle, MoveTo, LineTo and TextOut make four; the closing record is not passed to the
    // callback.
    EXPECT_EQ(4, c.records);
    EXPECT_EQ(1, c.rectangles);
    EXPECT_EQ(1, c.texts);
    // GetMetaFileBits uses up the handle it is given, so it gets a copy and disk stays valid for
    // the DeleteMetaFile loop below.
    HMETAFILE copy = CopyMetaFile(disk, nullptr);
    HGLOBAL bits = GetMetaFileBits(copy);
    ASSERT_NE(0, bits);
    EXPECT_FALSE(IsGDIObject(copy)) << "the handle went with its bits";
    HMETAFILE back = SetMetaFileBits(bits);
    ASSERT_NE(0, back);
    EXPECT_TRUE(PlayMetaFile(m.dc, back));
    // The callback only counted and drew nothing, so this corner of the recorded rectangle turns
    // black through PlayMetaFile alone.
    EXPECT_EQ(BLACK, GetPixel(m.dc, 1, 2));
    for (HMETAFILE h : {mf, disk, back}) DeleteMetaFile(h);
    EXPECT_EQ(0, GetMetaFile("C:\\NONE.WMF"));
}

// Builds a metafile from records given as words.
HMETAFILE from_words(const std::vector<uint16_t>& records) {
    // The header words are type, header size, version, size (two words), object slots, largest
    // record (two words) and parameters. With 2 slots, index 77 in bad_object_slot is out of
    // range.
    std::vector<uint16_t> w = {1, 9, 0x300, 0, 0, 2, 0, 0, 0};
    w.insert(w.end(), records.begin(), records.end());
    // Fills the low word of the size: the "valid" case has 9 + 10 = 19 words.
    w[3] = (uint16_t)w.size();
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, (DWORD)(w.size() * 2));
    memcpy(GlobalLock(g), w.data(), w.size() * 2);
    GlobalUnlock(g);
    return SetMetaFileBits(g);
}

TEST(Metafile, DamagedRecords) {
    // result and drew are separate because a failing playback keeps what earlier records drew.
    struct Case {
        const char* name;
        std::vector<uint16_t> records;
        BOOL result;
        bool drew;
    };
    // A rectangle record: 7 words, META_RECTANGLE, bottom, right, top, left.
    const std::vector<uint16_t> rect = {7, 0, META_RECTANGLE, 10, 10, 0, 0};
    // A broken length leaves no way to find the next record, so playback ends with FALSE: 900
    // words run past the end, 0 would never advance, and 2 is less than the 3 words of length and
    // function. If the length is sound but the contents are bad, the record is skipped and
    // playback goes on to TRUE.
    const Case cases[] = {
        {"valid", {7, 0, META_RECTANGLE, 10, 10, 0, 0, 3, 0, 0}, TRUE, true},
        {"length_past_end",
         {7, 0, META_RECTANGLE, 10, 10, 0, 0, 900, 0, META_RECTANGLE, 1},
         FALSE,
         true},
        {"zero_length",
         {7, 0, META_RECTANGLE, 10, 10, 0, 0, 0, 0, META_RECTANGLE, 1, 1, 0, 0},
         FALSE,
         true},
        {"length_below_header", {2, 0, META_RECTANGLE}, FALSE, false},
        {"short_parameters", {4, 0, META_RECTANGLE, 10, 3, 0, 0}, TRUE, false},
        {"bad_object_slot", {4, 0, META_SELECTOBJECT, 77, 3, 0, 0}, TRUE, false},
        {"huge_text_count", {6, 0, META_TEXTOUT, 5000, 0x4141, 0, 3, 0, 0}, TRUE, false},
        {"no_closing_record", {7, 0, META_RECTANGLE, 10, 10, 0, 0}, FALSE, true},
        {"unknown_function", {3, 0, 0x7777, 3, 0, 0}, TRUE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HMETAFILE mf = from_words(c.records);
        // The header is sound in all cases, so the handle is made and the damage is met only in
        // PlayMetaFile.
        ASSERT_NE(0, mf);
        MemDC m(12, 12);
        EXPECT_EQ(c.result, PlayMetaFile(m.dc, mf));
        EXPECT_EQ(c.drew, m.count(BLACK) > 0);
        DeleteMetaFile(mf);
    }
    // Ten bytes are less than the 18-byte header. The refused block still belongs to the caller,
    // which frees it.
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, 10);
    memset(GlobalLock(g), 0, 10);
    GlobalUnlock(g);
    EXPECT_EQ(0, SetMetaFileBits(g)) << "no metafile header";
    GlobalFree(g);
}

} // namespace

namespace {

// Damaging a recorded metafile at random places (a fixed sequence) never crashes the player.
TEST(Metafile, RandomDamageIsSafe) {
    HDC mdc = CreateMetaFile(nullptr);
    draw_scene(mdc, source()->dc);
    HMETAFILE mf = CloseMetaFile(mdc);
    size_t n = 0;
    const uint8_t* p = w16_metafile_bytes(mf, &n);
    // Copies the bytes out before the handle is deleted, as each round starts from the undamaged
    // recording.
    std::vector<uint8_t> good(p, p + n);
    DeleteMetaFile(mf);
    Lcg next{12345};
    MemDC m(60, 60);
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> bad = good;
        // Changes 1 to 8 bytes, all from offset 18 on, so the header stays whole and
        // SetMetaFileBits still accepts the block.
        for (int k = 0; k < 1 + round % 8; ++k)
            bad[18 + next() % (bad.size() - 18)] = (uint8_t)next();
        // Every fifth round also cuts the data to between 18 bytes and one less than its length,
        // so the header claims more than is there.
        if (round % 5 == 0) bad.resize(18 + next() % (bad.size() - 18));
        HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, (DWORD)bad.size());
        memcpy(GlobalLock(g), bad.data(), bad.size());
        GlobalUnlock(g);
        HMETAFILE h = SetMetaFileBits(g);
        ASSERT_NE(0, h);
        // The result is not checked, since random damage may leave a playable metafile or a
        // refused one.
        PlayMetaFile(m.dc, h);
        DeleteMetaFile(h);
    }
    // All rounds share this DC and the test selects no pen itself, so a pen left behind by a
    // broken playback would show here.
    EXPECT_EQ(GetStockObject(BLACK_PEN), GetCurrentObject(m.dc, OBJ_PEN)) << "the DC is restored";
}

} // namespace
