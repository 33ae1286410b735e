// ExtractIcon over files the test writes: an icon file, a 16-bit program with two group icons,
// files of other kinds, and damaged tables that end in no icon rather than a read outside.
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include "gdi_test.h"
#include "w16test.h"
#include <w16/shell.h>

namespace {

typedef std::vector<BYTE> Bytes;

void put16(Bytes& b, size_t at, unsigned v) {
    if (b.size() < at + 2) b.resize(at + 2, 0);
    b[at] = (BYTE)v;
    b[at + 1] = (BYTE)(v >> 8);
}
void put32(Bytes& b, size_t at, DWORD v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// A 32 x 32 icon image of 24-bit pixels of one colour (0xRRGGBB) and an opaque mask.
Bytes icon_image(DWORD rgb) {
    Bytes b(40, 0);
    put32(b, 0, 40);
    put32(b, 4, 32);
    put32(b, 8, 64);
    put16(b, 12, 1);
    put16(b, 14, 24);
    for (int i = 0; i < 32 * 32; ++i) {
        b.push_back((BYTE)rgb);
        b.push_back((BYTE)(rgb >> 8));
        b.push_back((BYTE)(rgb >> 16));
    }
    b.resize(b.size() + 32 * 4, 0);
    return b;
}

// An icon file of one image.
Bytes icon_file(DWORD rgb) {
    Bytes img = icon_image(rgb), b(6 + 16, 0);
    put16(b, 2, 1);
    put16(b, 4, 1);
    b[6] = b[7] = 32;
    put16(b, 10, 1);
    put16(b, 12, 24);
    put32(b, 14, (DWORD)img.size());
    put32(b, 18, 22);
    b.insert(b.end(), img.begin(), img.end());
    return b;
}

// A 16-bit program with a group icon for each colour, resources aligned to 16 bytes.
Bytes ne_program(const std::vector<DWORD>& colours) {
    Bytes b(0x80, 0);
    b[0] = 'M', b[1] = 'Z';
    put32(b, 0x3C, 0x40);
    b[0x40] = 'N', b[0x41] = 'E';
    size_t n = colours.size();
    size_t table = 0x80, table_size = 2 + 2 * (8 + 12 * n) + 2;
    put16(b, 0x40 + 0x24, (unsigned)(table - 0x40));
    put16(b, 0x40 + 0x26, (unsigned)(table - 0x40 + table_size));
    Bytes t(table_size, 0);
    put16(t, 0, 4);
    size_t data = (table + table_size + 15) / 16 * 16;
    std::vector<Bytes> groups, images;
    for (size_t i = 0; i < n; ++i) {
        images.push_back(icon_image(colours[i]));
        Bytes g(6 + 14, 0);
        put16(g, 2, 1);
        put16(g, 4, 1);
        g[6] = g[7] = 32;
        put16(g, 10, 1);
        put16(g, 12, 24);
        put32(g, 14, (DWORD)images.back().size());
        put16(g, 18, (unsigned)(i + 1));
        groups.push_back(g);
    }
    // Group icons, then their images, each at a 16-byte boundary.
    Bytes body;
    auto place = [&](const Bytes& r, size_t entry) {
        size_t at = data + body.size();
        put16(t, entry, (unsigned)(at >> 4));
        put16(t, entry + 2, (unsigned)((r.size() + 15) >> 4));
        body.insert(body.end(), r.begin(), r.end());
        body.resize((body.size() + 15) / 16 * 16, 0);
    };
    size_t at = 2;
    for (WORD type : {0x800E, 0x8003}) {
        put16(t, at, type);
        put16(t, at + 2, (unsigned)n);
        at += 8;
        for (size_t i = 0; i < n; ++i, at += 12) {
            put16(t, at + 6, (unsigned)(0x8000 | (i + 1)));
            place(type == 0x800E ? groups[i] : images[i], at);
        }
    }
    b.insert(b.end(), t.begin(), t.end());
    b.resize(data, 0);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

std::string write(const char* name, const Bytes& b) {
    std::ofstream(w16test_root() + "/" + name, std::ios::binary)
        .write((const char*)b.data(), (std::streamsize)b.size());
    return std::string("C:\\") + name;
}

// The colour at the middle of an icon drawn on white.
COLORREF middle(HICON icon) {
    HDC screen = GetDC(0);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bm = CreateCompatibleBitmap(screen, 32, 32);
    ReleaseDC(0, screen);
    HGDIOBJ old = SelectObject(dc, bm);
    RECT r{0, 0, 32, 32};
    FillRect(dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
    DrawIcon(dc, 0, 0, icon);
    COLORREF c = GetPixel(dc, 16, 16);
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
    return c;
}

TEST(ExtractIcon, IconFilesAndProgramsGiveTheirIcons) {
    std::string ico = write("RED.ICO", icon_file(0xFF0000));
    EXPECT_EQ((WORD)ExtractIcon(0, ico.c_str(), 0xFFFF), 1) << "an icon file holds one";
    HICON red = ExtractIcon(0, ico.c_str(), 0);
    ASSERT_GT((WORD)red, 1);
    EXPECT_EQ(middle(red), RGB(255, 0, 0));
    DestroyIcon(red);
    EXPECT_EQ(ExtractIcon(0, ico.c_str(), 1), (HICON)0);

    std::string exe = write("TWO.EXE", ne_program({0x0000FF, 0x00FF00}));
    EXPECT_EQ((WORD)ExtractIcon(0, exe.c_str(), 0xFFFF), 2);
    HICON first = ExtractIcon(0, exe.c_str(), 0), second = ExtractIcon(0, exe.c_str(), 1);
    ASSERT_GT((WORD)first, 1);
    ASSERT_GT((WORD)second, 1);
    EXPECT_EQ(middle(first), RGB(0, 0, 255));
    EXPECT_EQ(middle(second), RGB(0, 255, 0));
    DestroyIcon(first);
    DestroyIcon(second);
    EXPECT_EQ(ExtractIcon(0, exe.c_str(), 2), (HICON)0);
}

// Other files answer 1 (not a program or icon file) or 0 (no such icon); damaged tables and
// offsets past the file give no icon.
TEST(ExtractIcon, OtherAndDamagedFiles) {
    EXPECT_EQ(ExtractIcon(0, write("NOTE.TXT", Bytes(100, 'a')).c_str(), 0), (HICON)1);
    EXPECT_EQ(ExtractIcon(0, "C:\\ABSENT.ICO", 0), (HICON)0);
    Bytes dos(0x80, 0);
    dos[0] = 'M', dos[1] = 'Z';
    EXPECT_EQ(ExtractIcon(0, write("DOS.EXE", dos).c_str(), 0), (HICON)0);
    struct Damage {
        const char* name;
        Bytes bytes;
    } rows[] = {
        {"count_huge", [] { Bytes b = icon_file(0xFF0000); put16(b, 4, 0xFFFF); return b; }()},
        {"image_past_end", [] { Bytes b = icon_file(0xFF0000); put32(b, 18, 0x7FFFFFF0); return b; }()},
        {"image_cut", [] { Bytes b = icon_file(0xFF0000); b.resize(200); return b; }()},
        {"ne_past_end", [] { Bytes b = ne_program({1}); put32(b, 0x3C, 0xFFFFFFF0); return b; }()},
        {"table_past_end", [] { Bytes b = ne_program({1}); put16(b, 0x66, 0xFFF0); return b; }()},
        {"resource_past_end", [] { Bytes b = ne_program({1}); put16(b, 0x8A, 0xFFFF); return b; }()},
        {"program_cut", [] { Bytes b = ne_program({1}); b.resize(b.size() - 100); return b; }()},
    };
    for (const Damage& d : rows) {
        std::string f = write("DAMAGED.BIN", d.bytes);
        EXPECT_LE((WORD)ExtractIcon(0, f.c_str(), 0), 1) << d.name;
        EXPECT_LE((WORD)ExtractIcon(0, f.c_str(), 0xFFFF), 1) << d.name;
    }
}

} // namespace
