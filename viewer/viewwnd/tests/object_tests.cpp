// Embedded objects in a view window over the document engine: pictures held in the document
// (byte ranges, RTF hex pictures), linked files kept to the viewed file's directory, hostile
// records drawn as the placeholder, and a picture shown as a file of its own; OLE objects through
// the OLE bridge where the stand-in OLE 2 run time is installed.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <kvbytes.h>
#include <kvdeproto.h>
#include <so_text.h>
#include "kvcfbwriter.h"
#include "kvolewriter.h"
#include "kvviewtest.h"
#include "ole2standin.h"
#include "kvmswwriter.h"
#include "kvraster.h"
#include "w16test.h"

namespace fs = std::filesystem;

namespace {

typedef std::vector<BYTE> Bytes;

void put16(Bytes& b, unsigned v) {
    b.push_back((BYTE)v);
    b.push_back((BYTE)(v >> 8));
}
void put32(Bytes& b, unsigned v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A 24-bit bitmap file of one colour; dib leaves the 14-byte file header out.
Bytes solid_bmp(int w, int h, BYTE r, BYTE g, BYTE b, bool dib = false) {
    int row = (w * 3 + 3) / 4 * 4;
    Bytes out;
    if (!dib) {
        out = {'B', 'M'};
        put32(out, 54 + row * h);
        put32(out, 0);
        put32(out, 54);
    }
    put32(out, 40);
    put32(out, w);
    put32(out, h);
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, row * h);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            out.push_back(b);
            out.push_back(g);
            out.push_back(r);
        }
        for (int p = w * 3; p < row; ++p) out.push_back(0);
    }
    return out;
}

// A Windows metafile (no placeable header) filling its 100 x 100 window with one colour.
Bytes solid_wmf(BYTE r, BYTE g, BYTE b) {
    Bytes recs;
    auto rec = [&](unsigned fn, std::initializer_list<unsigned> words) {
        put32(recs, 3 + (unsigned)words.size());
        put16(recs, fn);
        for (unsigned w : words) put16(recs, w);
    };
    rec(0x020B, {0, 0});                                      // SetWindowOrg
    rec(0x020C, {100, 100});                                  // SetWindowExt
    rec(0x02FC, {0, (unsigned)(r | g << 8), (unsigned)b, 0}); // CreateBrushIndirect
    rec(0x012D, {0});                                         // SelectObject
    rec(0x041B, {101, 101, 0, 0});                            // Rectangle
    rec(0x0000, {});                                          // end
    Bytes out;
    put16(out, 1);
    put16(out, 9);
    put16(out, 0x0300);
    put32(out, (unsigned)(18 + recs.size()) / 2);
    put16(out, 1);
    put32(out, 7);
    put16(out, 0);
    out.insert(out.end(), recs.begin(), recs.end());
    return out;
}

std::string hex(const Bytes& b) {
    static const char d[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < b.size(); ++i) {
        if (i && i % 32 == 0) s += "\r\n";
        s += d[b[i] >> 4];
        s += d[b[i] & 15];
    }
    return s;
}

void write_file(const fs::path& p, const std::string& s) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << s;
}

// Pixels of a colour (0x00RRGGBB, each channel within 24).
int count(const std::vector<uint32_t>& px, uint32_t colour) {
    int n = 0;
    for (uint32_t c : px) {
        int dr = (int)((c >> 16) & 255) - (int)((colour >> 16) & 255);
        int dg = (int)((c >> 8) & 255) - (int)((colour >> 8) & 255);
        int db = (int)(c & 255) - (int)(colour & 255);
        n += dr * dr + dg * dg + db * db < 24 * 24 * 3;
    }
    return n;
}

// The bounding box of the pixels of a colour in a picture w pixels wide: left, top, right,
// bottom (just outside), all 0 without such pixels.
std::vector<int> box(const std::vector<uint32_t>& px, int w, uint32_t colour) {
    int l = w, t = 1 << 30, r = 0, b = 0;
    for (size_t i = 0; i < px.size(); ++i)
        if (count({px[i]}, colour)) {
            int x = (int)(i % (size_t)w), y = (int)(i / (size_t)w);
            l = std::min(l, x), t = std::min(t, y), r = std::max(r, x + 1), b = std::max(b, y + 1);
        }
    return r ? std::vector<int>{l, t, r, b} : std::vector<int>{0, 0, 0, 0};
}

constexpr uint32_t k_red = 0xFF0000, k_blue = 0x0000FF, k_grey = 0xC0C0C0;
constexpr size_t k_data = 2048; // where a script document's picture data lie

class ObjectTest : public ViewTest {
  public:
    static void SetUpTestSuite() {
        load("VWOBJ",
             {"KV89VW.DLL", "KV89FA.DLL", "KD89WP.DLL", "KD89BMP.DLL", "KD89MET.DLL", "KS89RTF.DLL",
              "KS89BMP.DLL", "KS89WMF.DLL", "KS89MSW.DLL", "KV89OLE.DLL"},
             {"KS89SCR.DLL"});
    }
    static void TearDownTestSuite() { unload(); }

  protected:
    fs::path dir = fs::path(w16test_root()) / "OBJDOC";

    // Views a script document at C:\OBJDOC\DOC.SCR with data at k_data behind its text.
    void view_doc(const std::string& script, const Bytes& data, WORD type = 4900,
                  const char* name = "DOC.SCR") {
        std::string s = "type 0\n" + script + "eof\n";
        ASSERT_LT(s.size(), k_data);
        s.resize(k_data, '\n');
        s.append((const char*)data.data(), data.size());
        write_file(dir / name, s);
        bool open = false;
        ASSERT_EQ(kvxhost_view(&host, std::string("C:\\OBJDOC\\") + name, type, &open), 0);
        ASSERT_TRUE(open);
        ASSERT_TRUE(kvxhost_read_ahead(&host, 600000));
        pump();
    }
};

// A bitmap held as a byte range of the document is drawn through the bitmap engine; one linked
// beside the document is drawn too.
TEST_F(ObjectTest, pictures_in_the_document_and_beside_it_are_drawn) {
    Bytes bmp = solid_bmp(8, 8, 255, 0, 0);
    write_file(dir / "BLUE.BMP", std::string((const char*)solid_bmp(8, 8, 0, 0, 255).data(),
                                             solid_bmp(8, 8, 0, 0, 255).size()));
    view_doc("c A\nobj 1 1200 900 flags=1 type=0 src=4 off=" + std::to_string(k_data) +
                 " len=" + std::to_string(bmp.size()) +
                 " ownw=1200 ownh=900\nc B\nobj 1 1200 900 src=1 link=C:\\ELSE\\BLUE.BMP "
                 "ownw=100 ownh=100\np\n",
             bmp);
    std::vector<uint32_t> px = pixels();
    EXPECT_GT(count(px, k_red), 1500) << "the embedded bitmap";
    EXPECT_GT(count(px, k_blue), 1500) << "the linked bitmap beside the document";
    EXPECT_EQ(count(px, k_grey), 0);
}

// A picture in a stream the document's filter opens (the scripted filter's stream of an id is
// its file from that offset on) is drawn, alone or cut to a byte range of the stream; a stream
// the filter cannot open is the placeholder.
TEST_F(ObjectTest, pictures_in_streams_the_filter_opens_are_drawn) {
    Bytes bmp = solid_bmp(8, 8, 255, 0, 0);
    std::string at = std::to_string(k_data), len = std::to_string(bmp.size());
    for (const char* src : {"src=16", "src=20"}) {
        SCOPED_TRACE(src);
        view_doc(std::string("c A\nobj 1 1200 900 ") + src + " off=" + at + " len=" + len +
                     " type=1500 ownw=1200 ownh=900\np\n",
                 bmp);
        EXPECT_GT(count(pixels(), k_red), 1500);
    }
    view_doc("c A\nobj 1 1200 900 src=16 off=99999999 type=1500 ownw=1200 ownh=900\np\n", bmp);
    EXPECT_EQ(count(pixels(), k_red), 0);
    EXPECT_GT(count(pixels(), k_grey), 1000) << "the placeholder";
}

// A white page bitmap of w x h pixels that page rendering draws into, and what it shows.
struct PageBitmap {
    int w, h;
    HDC mem;
    HBITMAP bm;
    HGDIOBJ old;
    PageBitmap(int w_, int h_) : w(w_), h(h_) {
        HDC screen = GetDC(0);
        mem = CreateCompatibleDC(screen);
        bm = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(0, screen);
        old = SelectObject(mem, bm);
        clear();
    }
    ~PageBitmap() {
        SelectObject(mem, old);
        DeleteObject(bm);
        DeleteDC(mem);
    }
    void clear() {
        RECT all = {0, 0, w, h};
        FillRect(mem, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    }
    // Page 0 drawn at res into dc (the bitmap's own DC when null).
    LRESULT draw(HWND view, DWORD res, HDC dc = 0) {
        VWDRAWPAGEREC r;
        memset(&r, 0, sizeof r);
        r.size = sizeof r;
        r.res = res;
        r.width = w;
        r.height = h;
        r.target[2] = h;
        r.target[3] = w;
        r.dc = dc ? dc : mem;
        return SendMessage(view, VWM_DRAWPAGE, 0, (LPARAM)&r);
    }
    // The pixels as 0x00RRGGBB, every step-th of each row and column.
    std::vector<uint32_t> pixels(int step = 1) {
        std::vector<uint32_t> px;
        for (int y = 0; y < h; y += step)
            for (int x = 0; x < w; x += step) {
                COLORREF c = GetPixel(mem, x, y);
                px.push_back((uint32_t)GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c));
            }
        return px;
    }
};

// A printed page of the document: drawn into a bitmap (a device page) the picture is drawn
// straight onto it; recorded into a metafile the object is only the placeholder.
TEST_F(ObjectTest, pages_draw_pictures_and_metafiles_the_placeholder) {
    Bytes bmp = solid_bmp(8, 8, 255, 0, 0);
    view_doc("c A\nobj 1 1200 900 src=4 off=" + std::to_string(k_data) +
                 " len=" + std::to_string(bmp.size()) + " ownw=1200 ownh=900\np\n",
             bmp);
    ASSERT_EQ(SendMessage(host.view, VWM_BEGINPAGES, 0, 0), 0);
    PageBitmap page(400, 300);
    EXPECT_EQ(page.draw(host.view, 96), VWPAGE_LAST);
    EXPECT_GT(count(page.pixels(2), k_red), 300) << "the picture on the device page";
    HDC mf = CreateMetaFile(nullptr);
    EXPECT_EQ(page.draw(host.view, 96, mf), VWPAGE_LAST);
    HMETAFILE played = CloseMetaFile(mf);
    page.clear();
    // The player gives the page its viewport, as a host that draws the page would.
    int saved = SaveDC(page.mem);
    SetMapMode(page.mem, MM_ANISOTROPIC);
    SetWindowExt(page.mem, page.w, page.h);
    SetViewportExt(page.mem, page.w, page.h);
    PlayMetaFile(page.mem, played);
    RestoreDC(page.mem, saved);
    DeleteMetaFile(played);
    std::vector<uint32_t> px = page.pixels(2);
    EXPECT_EQ(count(px, k_red), 0);
    EXPECT_GT(count(px, k_grey), 300) << "the placeholder in the metafile";
    SendMessage(host.view, VWM_ENDPAGES, 0, 0);
}

// An object whose size the engine asks for gets its natural size: 8 x 8 pixels on the screen,
// and that size scaled by 300/90 on a page of 300 dpi.
TEST_F(ObjectTest, a_measured_size_scales_with_the_page_resolution) {
    Bytes bmp = solid_bmp(8, 8, 255, 0, 0);
    view_doc("c A\nobj 1 0 0 flags=4 src=4 off=" + std::to_string(k_data) +
                 " len=" + std::to_string(bmp.size()) + " ownw=8 ownh=8\np\n",
             bmp);
    RECT rc;
    GetWindowRect(display(), &rc);
    std::vector<int> b = box(pixels(), rc.right - rc.left, k_red);
    EXPECT_EQ(b[2] - b[0], 8);
    EXPECT_EQ(b[3] - b[1], 8);
    ASSERT_EQ(SendMessage(host.view, VWM_BEGINPAGES, 0, 0), 0);
    PageBitmap page(1200, 900);
    EXPECT_EQ(page.draw(host.view, 300), VWPAGE_LAST);
    b = box(page.pixels(), page.w, k_red);
    EXPECT_EQ(b[2] - b[0], 8 * 300 / 90);
    EXPECT_EQ(b[3] - b[1], 8 * 300 / 90);
    SendMessage(host.view, VWM_ENDPAGES, 0, 0);
}

// An icon object shows the icon of the file it names (beside the document), at 32 x 32 pixels of
// 90 to the inch; a file without icons, or one outside the document's directory, shows the
// placeholder.
TEST_F(ObjectTest, icons_of_named_files_are_drawn) {
    KvImage im;
    im.w = im.h = 32;
    im.bits = 24;
    im.px.assign(32 * 32, 0xFF0000);
    std::vector<BYTE> ico = kvico_write({im}).data();
    write_file(dir / "RED.ICO", std::string(ico.begin(), ico.end()));
    write_file(dir / "PLAIN.TXT", "no icon here");
    write_file(fs::path(w16test_root()) / "OTHER.ICO", std::string(ico.begin(), ico.end()));
    view_doc("c A\nobj 1 0 0 flags=4 src=8 link=RED.ICO off=0 ownw=32 ownh=32\np\n", {});
    RECT rc;
    GetWindowRect(display(), &rc);
    std::vector<int> b = box(pixels(), rc.right - rc.left, k_red);
    EXPECT_EQ(b[2] - b[0], 32);
    EXPECT_EQ(b[3] - b[1], 32);
    for (const char* link : {"PLAIN.TXT", "..\\OTHER.ICO", "RED.ICO off=3"}) {
        view_doc(std::string("c A\nobj 1 1200 900 src=8 link=") + link + " ownw=32 ownh=32\np\n",
                 {});
        EXPECT_EQ(count(pixels(), k_red), 0) << link;
        EXPECT_GT(count(pixels(), k_grey), 1000) << link << ": the placeholder";
    }
}

// Records that cannot be drawn, for damaged or hostile reasons, show the crossed grey box and
// never draw what they point at.
struct BadObject {
    const char* name;
    std::string fields;
};
class BadObjectTest : public ObjectTest, public testing::WithParamInterface<BadObject> {};

TEST_P(BadObjectTest, is_the_placeholder) {
    Bytes bmp = solid_bmp(8, 8, 255, 0, 0);
    write_file(fs::path(w16test_root()) / "SENTINEL.BMP",
               std::string((const char*)bmp.data(), bmp.size()));
    write_file(dir / "SUB" / "X", "");
    std::string f = GetParam().fields;
    size_t at;
    while ((at = f.find("$OFF")) != std::string::npos) f.replace(at, 4, std::to_string(k_data));
    while ((at = f.find("$LEN")) != std::string::npos) f.replace(at, 4, std::to_string(bmp.size()));
    view_doc("c A\nobj 1 1200 900 " + f + "\np\n", bmp);
    std::vector<uint32_t> px = pixels();
    EXPECT_EQ(count(px, k_red), 0);
    EXPECT_GT(count(px, k_grey), 1000);
}

INSTANTIATE_TEST_SUITE_P(
    Records, BadObjectTest,
    testing::Values(
        BadObject{"offset_past_end", "src=4 off=999999 len=10 ownw=10 ownh=10"},
        BadObject{"length_past_end", "src=4 off=$OFF len=999999 ownw=10 ownh=10"},
        BadObject{"length_wraps", "src=4 off=$OFF len=4294967295 ownw=10 ownh=10"},
        BadObject{"empty_range", "src=4 off=$OFF len=0 ownw=10 ownh=10"},
        BadObject{"no_source", "ownw=10 ownh=10"},
        BadObject{"natural_size_zero", "src=4 off=$OFF len=$LEN ownw=0 ownh=0"},
        BadObject{"crops_larger_than_size",
                  "src=4 off=$OFF len=$LEN ownw=10 ownh=10 crop0=6 crop2=6"},
        BadObject{"link_climbs_above", "src=1 link=..\\SENTINEL.BMP ownw=10 ownh=10"},
        BadObject{"link_relative_climb", "src=1 link=SUB\\..\\..\\SENTINEL.BMP ownw=10 ownh=10"},
        BadObject{"link_device", "src=1 link=CON ownw=10 ownh=10"},
        BadObject{"storage_ten_levels",
                  "src=6 stg=A\\B\\C\\D\\E\\F\\G\\H\\I\\J off=0 len=10 ownw=10 ownh=10"},
        BadObject{"truncated_bitmap", "src=4 off=$OFF len=40 type=1500 ownw=10 ownh=10"},
        BadObject{"not_a_picture", "src=4 off=0 len=100 type=4900 ownw=10 ownh=10"}),
    [](const testing::TestParamInfo<BadObject>& i) { return std::string(i.param.name); });

// ---- the presentations OLE objects carry ----

// A compound file holding an object's storage at ObjectPool\_1, or at the end of a path of
// depth storages A\B\..., with the presentation stream given (none when empty).
Bytes ole2_file(const Bytes& pres, int depth = 0) {
    KvCfbNode cur{"_1", true};
    cur.kids.push_back(KvCfbNode{"\x01Ole", false, Bytes(20, 0)});
    if (!pres.empty()) cur.kids.push_back(KvCfbNode{"\x02OlePres000", false, pres});
    auto letter = [](int i) { return std::string(1, (char)('A' + i)); };
    if (!depth) {
        KvCfbNode top{"ObjectPool", true};
        top.kids.push_back(cur);
        return kvcfb_write({top}, KvCfbOptions{});
    }
    cur.name = letter(depth - 1);
    for (int i = depth - 2; i >= 0; --i) {
        KvCfbNode up{letter(i), true};
        up.kids.push_back(cur);
        cur = up;
    }
    return kvcfb_write({cur}, KvCfbOptions{});
}

// The storage path of ole2_file's nested storages of depth names.
std::string nested_path(int depth) {
    std::string p;
    for (int i = 0; i < depth; ++i) p += (i ? "\\" : "") + std::string(1, (char)('A' + i));
    return p;
}

// An OLE object that the document's filter gives no picture of its own is drawn from the
// presentation it carries: an OLE 2 object's cached metafile or bitmap in its storage (here in a
// compound file linked beside the document), an OLE 1 object's presentation block (a byte range
// of the document), embedded or linked; each case is the one colour of its picture.
struct OlePres {
    const char* name;
    unsigned kind;      // SOOBJK_OLE1 or SOOBJK_OLE2
    std::string fields; // the object record's fields; $OFF and $LEN name the document's data
    Bytes data;         // the document's data
    Bytes cfb;          // OBJ.CFB beside the document
    bool drawn;
    uint32_t colour;
};
class OlePresTest : public ObjectTest, public testing::WithParamInterface<OlePres> {};

TEST_P(OlePresTest, shows_the_cached_picture_or_the_placeholder) {
    const OlePres& c = GetParam();
    // A link that climbs out of the document's directory finds its file there only.
    fs::path cfb = c.fields.find("..") != std::string::npos ? fs::path(w16test_root()) : dir;
    fs::remove(dir / "OBJ.CFB");
    if (!c.cfb.empty())
        write_file(cfb / "OBJ.CFB", std::string((const char*)c.cfb.data(), c.cfb.size()));
    std::string f = c.fields;
    size_t at;
    while ((at = f.find("$OFF")) != std::string::npos) f.replace(at, 4, std::to_string(k_data));
    while ((at = f.find("$LEN")) != std::string::npos)
        f.replace(at, 4, std::to_string(c.data.size()));
    view_doc("c A\nobj " + std::to_string(c.kind) + " 1200 900 ownw=1200 ownh=900 " + f + "\np\n",
             c.data);
    std::vector<uint32_t> px = pixels();
    if (c.drawn) {
        EXPECT_GT(count(px, c.colour), 1500) << "the presentation";
        EXPECT_EQ(count(px, k_grey), 0);
    } else {
        EXPECT_EQ(count(px, k_red) + count(px, k_blue), 0);
        EXPECT_GT(count(px, k_grey), 1000) << "the placeholder";
    }
}

const Bytes k_red_wmf = solid_wmf(255, 0, 0);
const Bytes k_blue_dib = solid_bmp(8, 8, 0, 0, 255, true);
const std::string k_ole2 = "src2=3 link2=OBJ.CFB stg2=ObjectPool\\_1";
const std::string k_ole1 = "src2=4 off2=$OFF len2=$LEN";

INSTANTIATE_TEST_SUITE_P(
    Objects, OlePresTest,
    testing::Values(
        OlePres{"ole2_metafile",
                SOOBJK_OLE2,
                k_ole2,
                {},
                ole2_file(kvole_pres_stream(KVOLE_CF_METAFILEPICT, k_red_wmf)),
                true,
                k_red},
        OlePres{"ole2_dib",
                SOOBJK_OLE2,
                k_ole2,
                {},
                ole2_file(kvole_pres_stream(KVOLE_CF_DIB, k_blue_dib)),
                true,
                k_blue},
        OlePres{"ole2_target_device",
                SOOBJK_OLE2,
                k_ole2,
                {},
                ole2_file(kvole_pres_stream(KVOLE_CF_DIB, k_blue_dib, 4 + 16)),
                true,
                k_blue},
        OlePres{"ole2_nine_levels",
                SOOBJK_OLE2,
                "src2=3 link2=OBJ.CFB stg2=" + nested_path(9),
                {},
                ole2_file(kvole_pres_stream(KVOLE_CF_METAFILEPICT, k_red_wmf), 9),
                true,
                k_red},
        OlePres{"ole1_embedded_metafile",
                SOOBJK_OLE1,
                k_ole1,
                kvole1_block(true, "METAFILEPICT", k_red_wmf),
                {},
                true,
                k_red},
        OlePres{"ole1_embedded_dib",
                SOOBJK_OLE1,
                k_ole1,
                kvole1_block(true, "DIB", k_blue_dib),
                {},
                true,
                k_blue},
        OlePres{"ole1_linked_metafile",
                SOOBJK_OLE1,
                k_ole1,
                kvole1_block(false, "METAFILEPICT", k_red_wmf),
                {},
                true,
                k_red},
        // Damaged or hostile: the placeholder.
        OlePres{"storage_ten_levels",
                SOOBJK_OLE2,
                "src2=3 link2=OBJ.CFB stg2=" + nested_path(10),
                {},
                ole2_file(kvole_pres_stream(KVOLE_CF_METAFILEPICT, k_red_wmf), 10),
                false,
                0},
        OlePres{"size_past_stream",
                SOOBJK_OLE2,
                k_ole2,
                {},
                ole2_file(kvole_pres_stream(KVOLE_CF_METAFILEPICT, k_red_wmf, 4, 1)),
                false,
                0},
        OlePres{"size_wraps",
                SOOBJK_OLE2,
                k_ole2,
                {},
                ole2_file(kvole_pres_stream(KVOLE_CF_METAFILEPICT, k_red_wmf, 4, 0xFFFFFF00u)),
                false,
                0},
        OlePres{"target_device_past_stream",
                SOOBJK_OLE2,
                k_ole2,
                {},
                ole2_file(kvole_pres_stream(KVOLE_CF_METAFILEPICT, k_red_wmf, 0xFFFFFFF0u)),
                false,
                0},
        OlePres{"enhanced_metafile",
                SOOBJK_OLE2,
                k_ole2,
                {},
                ole2_file(kvole_pres_stream(KVOLE_CF_ENHMETAFILE, k_red_wmf)),
                false,
                0},
        OlePres{"no_presentation_stream", SOOBJK_OLE2, k_ole2, {}, ole2_file({}), false, 0},
        OlePres{"ole1_native_past_block",
                SOOBJK_OLE1,
                k_ole1,
                kvole1_block(true, "METAFILEPICT", k_red_wmf, 5, 0x7FFFFFFF),
                {},
                false,
                0},
        OlePres{"ole1_bitmap_class",
                SOOBJK_OLE1,
                k_ole1,
                kvole1_block(true, "BITMAP", k_blue_dib),
                {},
                false,
                0},
        OlePres{"ole2_link_climbs_above",
                SOOBJK_OLE2,
                "src2=3 link2=..\\OBJ.CFB stg2=ObjectPool\\_1",
                {},
                ole2_file(kvole_pres_stream(KVOLE_CF_METAFILEPICT, k_red_wmf)),
                false,
                0}),
    [](const testing::TestParamInfo<OlePres>& i) { return std::string(i.param.name); });

// An RTF document's metafile and device-independent bitmap pictures, as hex digits, are drawn.
TEST_F(ObjectTest, rtf_hex_pictures_are_drawn) {
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs20 A"
                      "{\\pict\\picw100\\pich100\\picwgoal1200\\pichgoal900\\wmetafile8\r\n" +
                      hex(solid_wmf(255, 0, 0)) +
                      "}B{\\pict\\dibitmap0\\picw8\\pich8\\picwgoal1200\\pichgoal900\r\n" +
                      hex(solid_bmp(8, 8, 0, 0, 255, true)) + "}C\\par}";
    write_file(dir / "PICS.RTF", rtf);
    bool open = false;
    ASSERT_EQ(kvxhost_view(&host, "C:\\OBJDOC\\PICS.RTF", 0, &open), 0);
    ASSERT_TRUE(open);
    ASSERT_TRUE(kvxhost_read_ahead(&host, 600000));
    std::vector<uint32_t> px = pixels();
    EXPECT_GT(count(px, k_red), 1500) << "the metafile";
    EXPECT_GT(count(px, k_blue), 1500) << "the bitmap";
}

// A Windows Write document's metafile picture, kept in the file behind its picture head, is
// drawn at the size its scales give: the red square of 1,440 twips at half its width.
TEST_F(ObjectTest, write_metafile_pictures_are_drawn) {
    std::vector<BYTE> file = kvmsw_file(kvmsw_write_pictures()).data();
    write_file(dir / "PICS.WRI", std::string(file.begin(), file.end()));
    bool open = false;
    ASSERT_EQ(kvxhost_view(&host, "C:\\OBJDOC\\PICS.WRI", 1047, &open), 0);
    ASSERT_TRUE(open);
    ASSERT_TRUE(kvxhost_read_ahead(&host, 600000));
    RECT rc;
    GetWindowRect(display(), &rc);
    std::vector<int> b = box(pixels(), rc.right - rc.left, k_red);
    EXPECT_NEAR(b[2] - b[0], 48, 2) << "720 twips at 96 dpi";
    EXPECT_NEAR(b[3] - b[1], 96, 2) << "1,440 twips";
}

// An RTF document LibreOffice writes from a page with a bitmap of 80 x 60 pixels holds the
// picture as a metafile (beside a PNG form in a destination the filter passes over): it is drawn
// at that size, within a few pixels.
TEST_F(ObjectTest, libreoffice_picture_is_drawn_at_its_size) {
    std::string lo = w16test_root() + "/lo_pict";
    fs::create_directories(lo);
    Bytes bmp = solid_bmp(8, 6, 255, 0, 0);
    write_file(lo + "/p.bmp", std::string((const char*)bmp.data(), bmp.size()));
    write_file(lo + "/p.html", "<html><body><p>Before <img src=\"p.bmp\" width=\"80\" "
                               "height=\"60\"> after</p></body></html>");
    std::string cmd = "cd '" + lo + "' && soffice --headless -env:UserInstallation=file://" + lo +
                      "/profile --infilter='HTML (StarWriter)' --convert-to 'rtf:Rich Text "
                      "Format' p.html >/dev/null 2>&1";
    ASSERT_EQ(system(cmd.c_str()), 0) << "soffice (libreoffice-writer-nogui, in .ci/packages)";
    std::ifstream in(lo + "/p.rtf", std::ios::binary);
    std::string rtf((std::istreambuf_iterator<char>(in)), {});
    ASSERT_NE(rtf.find("\\wmetafile8"), std::string::npos)
        << "the metafile form LibreOffice writes";
    write_file(dir / "LO.RTF", rtf);
    bool open = false;
    ASSERT_EQ(kvxhost_view(&host, "C:\\OBJDOC\\LO.RTF", 0, &open), 0);
    ASSERT_TRUE(open);
    ASSERT_TRUE(kvxhost_read_ahead(&host, 600000));
    std::vector<uint32_t> px = pixels();
    RECT rc;
    GetWindowRect(display(), &rc);
    std::vector<int> b = box(px, rc.right - rc.left, k_red);
    int dpi = 96;
    if (HDC dc = GetDC(0)) {
        dpi = GetDeviceCaps(dc, LOGPIXELSX);
        ReleaseDC(0, dc);
    }
    EXPECT_NEAR(b[2] - b[0], 80 * dpi / 96, 4);
    EXPECT_NEAR(b[3] - b[1], 60 * dpi / 96, 4);
}

// Activating an embedded picture hands the parent a temporary file holding exactly its bytes;
// a parent that keeps it keeps it, otherwise it is deleted.
TEST_F(ObjectTest, activation_hands_the_picture_over_as_a_file) {
    Bytes bmp = solid_bmp(5, 3, 1, 2, 3);
    view_doc("c A\np\n", bmp);
    BYTE rec[DEOBJ_MSGSIZE] = {};
    kv_put16(rec + SOOBJ_RECSIZE, SOOBJ_SIZE);
    kv_put32(rec + SOOBJ_KIND, SOOBJK_PICTURE);
    kv_put16(rec + SOOBJ_FILETYPE, 1500);
    kv_put32(rec + SOOBJ_DATAKIND, SOOBJD_BYTES);
    kv_put32(rec + SOOBJ_DATAOFFSET, (DWORD)k_data);
    kv_put32(rec + SOOBJ_DATALENGTH, (DWORD)bmp.size());
    for (LRESULT keep : {(LRESULT)VWN_PARENTHANDLES, (LRESULT)0}) {
        SCOPED_TRACE(keep);
        std::string path, name;
        WORD type = 0, temp = 0;
        answer = [&](UINT m, WPARAM, LPARAM lp) -> LRESULT {
            if (m != VWN_TEMPFILE) return 0;
            const VWTEMPFILEREC* t = (const VWTEMPFILEREC*)lp;
            path = (const char*)t->file.spec;
            name = t->file.name;
            type = t->file.type_id;
            temp = t->file.delete_on_close;
            return keep;
        };
        EXPECT_EQ(SendMessage(host.view, VWM_OBJECTACTIVATE, 0, (LPARAM)rec), keep);
        answer = nullptr;
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(name, "Embedded graphic");
        EXPECT_EQ(type, 1500);
        EXPECT_EQ(temp, 1);
        OFSTRUCT of;
        if (keep) {
            HFILE f = _lopen(path.c_str(), OF_READ);
            ASSERT_NE(f, HFILE_ERROR) << path;
            Bytes got(bmp.size() + 16);
            UINT n = _lread(f, got.data(), (UINT)got.size());
            _lclose(f);
            got.resize(n);
            EXPECT_EQ(got, bmp);
            OpenFile(path.c_str(), &of, OF_DELETE);
        } else {
            EXPECT_EQ(OpenFile(path.c_str(), &of, OF_EXIST), HFILE_ERROR) << path;
        }
    }
}

// A double-click on text a list tag marks shows the picture its item describes as a file of its
// own: the parent is handed a temporary file of exactly the picture's bytes; an item that is no
// graphic-object record shows nothing.
TEST_F(ObjectTest, a_list_tag_shows_its_picture_as_a_file) {
    Bytes bmp = solid_bmp(5, 3, 1, 2, 3);
    std::string at = std::to_string(k_data), len = std::to_string(bmp.size());
    for (bool record : {true, false}) {
        SCOPED_TRACE(record ? "a graphic-object record" : "other data");
        std::string tag = record ? "tagobj 0 1 0 0 src=4 type=1500 off=" + at + " len=" + len
                                 : "tag 4098 0 8 100";
        view_doc(tag + "\nc PICTUREPICTUREPICTURE\nendtag 4098 0\np\n", bmp);
        Bytes got;
        int sent = 0;
        answer = [&](UINT m, WPARAM, LPARAM lp) -> LRESULT {
            if (m != VWN_TEMPFILE) return 0;
            ++sent;
            const VWTEMPFILEREC* t = (const VWTEMPFILEREC*)lp;
            HFILE f = _lopen((const char*)t->file.spec, OF_READ);
            if (f == HFILE_ERROR) return 0;
            got.resize(4096);
            got.resize(_lread(f, got.data(), (UINT)got.size()));
            _lclose(f);
            return 0;
        };
        double_click(20, 5);
        pump();
        answer = nullptr;
        EXPECT_EQ(sent, record ? 1 : 0);
        if (record) EXPECT_EQ(got, bmp) << "the temporary file holds the picture";
    }
}

// Activating a linked picture hands the parent the linked file itself, not a copy; a link that
// climbs out of the viewed file's directory hands nothing.
TEST_F(ObjectTest, activation_of_a_linked_picture_names_the_file) {
    Bytes bmp = solid_bmp(4, 4, 0, 0, 255);
    write_file(dir / "LINKED.BMP", std::string((const char*)bmp.data(), bmp.size()));
    view_doc("c A\np\n", bmp);
    for (const char* link : {"D:\\PICS\\LINKED.BMP", "..\\..\\NOWHERE.BMP"}) {
        SCOPED_TRACE(link);
        BYTE rec[DEOBJ_MSGSIZE] = {};
        kv_put16(rec + SOOBJ_RECSIZE, SOOBJ_SIZE);
        kv_put32(rec + SOOBJ_KIND, SOOBJK_PICTURE);
        kv_put32(rec + SOOBJ_DATAKIND, SOOBJD_PATH);
        strcpy((char*)rec + SOOBJ_LINKNAME, link);
        std::string path, name;
        WORD temp = 9;
        answer = [&](UINT m, WPARAM, LPARAM lp) -> LRESULT {
            if (m != VWN_TEMPFILE) return 0;
            const VWTEMPFILEREC* t = (const VWTEMPFILEREC*)lp;
            path = (const char*)t->file.spec;
            name = t->file.name;
            temp = t->file.delete_on_close;
            return 0;
        };
        SendMessage(host.view, VWM_OBJECTACTIVATE, 0, (LPARAM)rec);
        answer = nullptr;
        if (link[0] == '.') {
            EXPECT_TRUE(path.empty()) << path;
            continue;
        }
        EXPECT_NE(path.find("LINKED.BMP"), std::string::npos) << path;
        EXPECT_NE(path.find("OBJDOC"), std::string::npos) << path;
        EXPECT_EQ(name, "Linked graphic");
        EXPECT_EQ(temp, 0);
        EXPECT_TRUE(fs::exists(dir / "LINKED.BMP")) << "a linked file is never deleted";
    }
}

// ---- OLE objects through the bridge, with the stand-in OLE 2 run time installed ----

// OLE2.DLL in the system directory for one test, held loaded by the test so that its counts
// outlive the window's use of it.
class OleTest : public ObjectTest {
  protected:
    fs::path sys = fs::path(w16test_root()) / "WINDOWS" / "SYSTEM";
    HINSTANCE ole2 = 0;

    void SetUp() override {
        fs::create_directories(sys);
        fs::copy_file(w16test_test_bin("OLE2.DLL"), sys / "OLE2.DLL",
                      fs::copy_options::overwrite_existing);
        ole2 = LoadLibrary("C:\\WINDOWS\\SYSTEM\\OLE2.DLL");
        ASSERT_GE((uintptr_t)ole2, 32u);
        ObjectTest::SetUp();
    }
    void TearDown() override {
        ObjectTest::TearDown();
        EXPECT_EQ(GetModuleHandle("KV89OLE"), (HINSTANCE)0) << "the bridge goes with the window";
        EXPECT_EQ(GetModuleUsage(ole2), 1) << "OLE is let go when the file closes";
        FreeLibrary(ole2);
        fs::remove(sys / "OLE2.DLL");
    }
    OLE2STANDIN* ole() { return ((OLE2STANDINFN)GetProcAddress(ole2, "OLE2STANDIN_STATE"))(); }
    int server_close() {
        return ((OLE2SERVERCLOSEFN)GetProcAddress(ole2, "OLE2STANDIN_SERVERCLOSE"))();
    }
    // A document of OLE 1 objects, one per paragraph, of the stand-in's class in the colours
    // given (0x00RRGGBB), each 600 x 300 twips; the objects' blocks lie in the document's data.
    void view_objects(const std::vector<uint32_t>& colours) {
        std::string script;
        Bytes data;
        for (uint32_t c : colours) {
            char cls[32];
            snprintf(cls, sizeof cls, OLE2SI_OLE1_PREFIX "%06X", (unsigned)c);
            Bytes block = kvole1_block(true, "DIB", solid_bmp(2, 2, 0, 0, 0, true), 5, 0, cls);
            script +=
                "obj 2 600 300 ownw=600 ownh=300 off=" + std::to_string(k_data + data.size()) +
                " len=" + std::to_string(block.size()) + "\np\n";
            data.insert(data.end(), block.begin(), block.end());
        }
        view_doc(script, data);
    }
};

// OLE objects are loaded and drawn through the bridge, each in its class's colour; the window
// binds the bridge once for all its objects. Closing the file frees every object and shuts OLE
// down; the bridge stays bound until the window ends.
TEST_F(OleTest, objects_are_drawn_through_the_bridge) {
    view_objects({k_red, k_blue});
    std::vector<uint32_t> px = pixels();
    EXPECT_GT(count(px, k_red), 400);
    EXPECT_GT(count(px, k_blue), 400);
    EXPECT_EQ(count(px, k_grey), 0);
    const RECTL& r = ole()->last_bounds;
    EXPECT_EQ(r.right - r.left, 40) << "600 twips at 96 dpi";
    EXPECT_EQ(r.bottom - r.top, 20);
    OLE2STANDIN* c = ole();
    EXPECT_EQ(c->initialize, 1);
    EXPECT_EQ(c->convert, 2);
    EXPECT_EQ(c->load, 2);
    EXPECT_GE(c->draw, 2);
    EXPECT_EQ(GetModuleUsage(GetModuleHandle("KV89OLE")), 1) << "the bridge is loaded once";
    repainted();
    EXPECT_EQ(c->load, 2) << "an object in the render cache is not loaded again";

    SendMessage(host.view, VWM_CLOSEFILE, 0, 0);
    EXPECT_EQ(c->objects_freed, c->objects_made);
    EXPECT_EQ(c->uninitialize, 1);
    EXPECT_EQ(c->document_storages, 0);
    EXPECT_NE(GetModuleHandle("KV89OLE"), (HINSTANCE)0);
}

// A double-click on an OLE object runs its verb through the bridge; the object stays active
// until its server closes, and is closed when the file closes. A verb that fails leaves nothing
// to show (an OLE object holds no stored picture to show as a file).
TEST_F(OleTest, activation_runs_the_objects_verb) {
    view_objects({k_red});
    std::vector<uint32_t> px = pixels();
    std::vector<int> b = box(px, width, k_red);
    ASSERT_LT(b[0], b[2]);
    OLE2STANDIN* c = ole();
    notes.clear();
    double_click((b[0] + b[2]) / 2, (b[1] + b[3]) / 2);
    pump();
    EXPECT_EQ(c->verb, 1);
    EXPECT_EQ(last(VWN_TEMPFILE), -1) << "no file is handed over";
    EXPECT_EQ(server_close(), 1);

    BYTE rec[DEOBJ_MSGSIZE] = {};
    kv_put16(rec + SOOBJ_RECSIZE, SOOBJ_SIZE);
    kv_put32(rec + SOOBJ_KIND, SOOBJK_OLE1);
    kv_put32(rec + SOOBJ_DATAOFFSET, (DWORD)k_data);
    kv_put32(rec + SOOBJ_DATALENGTH, 4096);
    kv_put32(rec + DEOBJ_NUMBER, 77);
    EXPECT_EQ(SendMessage(host.view, VWM_OBJECTACTIVATE, 0, (LPARAM)rec), 1);
    EXPECT_EQ(c->verb, 2);
    c->fail_verb = TRUE;
    EXPECT_EQ(SendMessage(host.view, VWM_OBJECTACTIVATE, 0, (LPARAM)rec), 0);
    c->fail_verb = FALSE;
    int closes = c->close;
    SendMessage(host.view, VWM_CLOSEFILE, 0, 0);
    EXPECT_EQ(c->close, closes + 1) << "the object still active is closed";
    EXPECT_EQ(c->objects_freed, c->objects_made);
}

// A sixth object drawn in turn takes the slot of the least recently drawn of the five before
// it (its OLE object freed); drawing that one again loads it anew, in the slot of the one drawn
// least recently since.
TEST_F(OleTest, a_sixth_object_evicts_the_least_recently_drawn) {
    const std::vector<uint32_t> colours = {0xFF0000, 0x00FF00, 0x0000FF,
                                           0xFFFF00, 0xFF00FF, 0x00FFFF};
    width = 200;
    view_objects(colours);
    OLE2STANDIN* c = ole();
    std::vector<uint32_t> px = pixels();
    for (uint32_t colour : colours) EXPECT_GT(count(px, colour), 400) << std::hex << colour;
    EXPECT_EQ(c->load, 6);
    EXPECT_EQ(c->objects_freed, 1);
    EXPECT_EQ(c->last_freed_colour, colours[0]);

    std::vector<int> first = box(px, width, colours[0]);
    RECT r{first[0], first[1] + 1, first[2], first[1] + 3};
    InvalidateRect(display(), &r, FALSE);
    UpdateWindow(display());
    pump();
    EXPECT_EQ(c->load, 7) << "the evicted object is rendered anew";
    EXPECT_EQ(c->objects_freed, 2);
    EXPECT_EQ(c->last_freed_colour, colours[1]);
    EXPECT_GT(count(pixels(), colours[0]), 400);
}

// An OLE object the run time has no server for is drawn from the presentation it carries, as
// without OLE; an object marked to be drawn as a picture is not handed to the bridge at all.
TEST_F(OleTest, objects_the_bridge_cannot_load_show_their_presentation) {
    Bytes pbrush = kvole1_block(true, "DIB", k_blue_dib);
    Bytes standin = kvole1_block(true, "DIB", k_blue_dib, 5, 0, OLE2SI_OLE1_PREFIX "FF0000");
    Bytes data = pbrush;
    data.insert(data.end(), standin.begin(), standin.end());
    std::string first = "off=" + std::to_string(k_data) + " len=" + std::to_string(pbrush.size()),
                second = "off=" + std::to_string(k_data + pbrush.size()) +
                         " len=" + std::to_string(standin.size());
    std::string pres = " ownw=600 ownh=300 src2=4 ";
    view_doc("obj 2 600 300" + pres + first + " off2=" + std::to_string(k_data) +
                 " len2=" + std::to_string(pbrush.size()) + "\np\n" + "obj 2 600 300 ole=2" + pres +
                 second + " off2=" + std::to_string(k_data + pbrush.size()) +
                 " len2=" + std::to_string(standin.size()) + "\np\n",
             data);
    std::vector<uint32_t> px = pixels();
    EXPECT_GT(count(px, k_blue), 2 * 500) << "both presentations";
    EXPECT_EQ(count(px, k_red), 0);
    EXPECT_EQ(count(px, k_grey), 0);
    EXPECT_EQ(ole()->load, 1) << "only the first object was handed to the bridge";
    EXPECT_EQ(ole()->objects_made, 0);
}

// Without a complete bridge (here one lacking its shutdown entry) OLE objects are the crossed
// grey box of 64 x 64 when the engine asks their size; the window tries the bridge once only.
TEST_F(OleTest, a_bridge_without_all_five_entries_is_not_used) {
    fs::path lib = fs::path(w16test_root()) / "VWOBJ";
    fs::rename(lib / "KV89OLE.DLL", lib / "KV89OLE.SAV");
    fs::copy_file(w16test_test_bin("KV00OLE.DLL"), lib / "KV00OLE.DLL",
                  fs::copy_options::overwrite_existing);
    WriteProfileString("KV00OLE", nullptr, nullptr);
    view_objects({k_red, k_blue});
    repainted();
    std::vector<uint32_t> px = pixels();
    EXPECT_EQ(count(px, k_red) + count(px, k_blue), 0);
    EXPECT_GT(count(px, k_grey), 400);
    EXPECT_EQ(GetProfileInt("KV00OLE", "loads", 0), 1) << "tried once for the window";
    EXPECT_EQ(GetModuleHandle("KV00OLE"), (HINSTANCE)0);
    EXPECT_EQ(ole()->initialize, 0);

    BYTE rec[DEOBJ_MSGSIZE] = {};
    kv_put16(rec + SOOBJ_RECSIZE, SOOBJ_SIZE);
    kv_put32(rec + SOOBJ_KIND, SOOBJK_OLE1);
    kv_put16(rec + SOOBJ_FLAGS, SOOBJF_PIXELS);
    kv_put32(rec + DEOBJ_NUMBER, 99);
    EXPECT_EQ(SendMessage(host.view, VWM_OBJECTSIZE, 0, (LPARAM)rec), 0);
    EXPECT_EQ(kv_get32(rec + SOOBJ_WIDTH), 64u);
    EXPECT_EQ(kv_get32(rec + SOOBJ_HEIGHT), 64u);
    fs::remove(lib / "KV00OLE.DLL");
    fs::rename(lib / "KV89OLE.SAV", lib / "KV89OLE.DLL");
}

} // namespace
