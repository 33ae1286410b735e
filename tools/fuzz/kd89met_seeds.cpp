// Writes the seeds of the vector engine's fuzz driver into a directory: sections written with the
// engine tests' item writer, covering shapes, polys of every kind, curves, paths and clipping,
// transformed groups nested deep, texts and frames, palette-relative colours, sections of several
// chunks, and items cut short or out of balance.
#include <cstdio>
#include <filesystem>
#include "kvfixture.h"
#include "met_input.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: kd89met_seeds DIRECTORY\n");
        return 2;
    }
    std::string dir = argv[1];
    std::filesystem::create_directories(dir);
    SOVECTORHEADER h = {SOVECTORHEADER_SIZE, 0, 0, 1000, 1000, 1000, 1000, 0, 0x00FFFFFF};
    auto save = [&](const char* name, const std::vector<VecItems>& chunks,
                    const SOVECTORHEADER& header) {
        kvfixture_save(dir, name, met_input_write(header, chunks));
    };
    VecItems shapes;
    shapes.pen(PS_SOLID, 3, 0xFF).brush(BS_SOLID, 0xFF00).rect(10, 10, 400, 300);
    shapes.words(SOVO_ELLIPSE, {500, 10, 900, 300}).words(SOVO_ROUNDRECT, {10, 400, 400, 600, 50, 50});
    shapes.words(SOVO_ARC, {500, 400, 900, 700, 900, 550, 500, 550});
    shapes.words(SOVO_PIE, {10, 700, 300, 990, 300, 850, 150, 700});
    shapes.words(SOVO_CHORD, {600, 700, 990, 990, 990, 850, 600, 850});
    shapes.words(SOVO_PIXEL, {5, 5, 0, 0}).words(SOVO_FLOODFILL, {20, 20, 0xFF, 0});
    save("shapes", {shapes}, h);

    VecItems polys;
    for (WORD type = SOVPOLY_POLYLINE; type <= SOVPOLY_POLYGONFROMCP; ++type)
        polys.poly(type, {{10, 10}, {200, 50 * type}, {400, 10}, {600, 300}, {800, 100},
                          {900, 900}, {100, 900}});
    polys.poly(SOVPOLY_SPLINE, {{10, 10}, {500, 500}});
    save("polys", {polys}, h);

    VecItems curves;
    curves.words(SOVO_MOVETO, {100, 100}).words(SOVO_PIEATCP, {0, 900});
    curves.words(SOVO_ARC3, {10, 500, 500, 10, 990, 500}).words(SOVO_ELLIPSE3, {10, 10, 6000, 7000, 9000, 100});
    curves.words(SOVO_ROTARC, {100, 100, 800, 600, 450, 0, 900, 0, 0, 0});
    curves.words(SOVO_ARCAROUND, {500, 500, 1800});
    save("curves", {curves}, h);

    VecItems path;
    path.words(SOVO_BEGINPATH, {12, 0, 0, 1000, 1000, 0}).rect(100, 100, 500, 500);
    path.poly(SOVPOLY_POLYGON, {{600, 600}, {900, 600}, {750, 900}});
    path.item(SOVO_CLOSEFIGURE, {}).item(SOVO_ENDPATH, {}).words(SOVO_DRAWPATH, {3});
    path.words(SOVA_CLIPMODE, {SOVCLIP_PATH}).rect(0, 0, 1000, 1000).words(SOVA_CLIPMODE, {0});
    save("path", {path}, h);

    VecItems groups;
    for (int i = 0; i < 40; ++i)
        groups.group(0, 0, 1000, 1000,
                     {VecItems::transform(SOVT_ROTATE | SOVT_MOVEX, 500, 500, 5, 0, {}, 90)});
    groups.rect(100, 100, 300, 300);
    for (int i = 0; i < 40; ++i) groups.end_group();
    groups.object_transform({VecItems::transform(SOVT_XX | SOVT_YY, 0, 0, 0, 0, {3, 2, 1, 2})});
    groups.rect(10, 10, 100, 100);
    save("groups_deep", {groups}, h);

    VecItems text;
    text.font(-60, "Arial", 450).colour(SOVA_TEXTCOLOR, 0x02000080).text(100, 100, 0, "hello");
    text.words(SOVO_BEGINFRAME, {100, 200, 900, 900, 0, 0, 0, 0, 0}).words(SOVA_PARAALIGN, {3});
    text.item(SOVO_FRAMETEXT, {5, 0, 'f', 'r', 'a', 'm', 'e'}).item(SOVO_FRAMEPARAEND, {});
    text.item(SOVO_ENDFRAME, {});
    save("text", {text}, h);

    std::vector<VecItems> several(3);
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 30; ++i) several[c].rect(i * 30, c * 300, i * 30 + 25, c * 300 + 250);
    SOVECTORHEADER up = h;
    up.top = 1000, up.bottom = 0, up.wFlags = SOVH_YUP, up.wUnitsX = up.wUnitsY = 0;
    save("several_chunks_y_up", several, up);

    VecItems bad;
    bad.item(SOVO_RECTANGLE, {1, 2}).item(SOVO_POLYPOINTS, {1, 2, 3}).item(SOVO_ENDPOLY, {});
    bad.item(SOVO_ENDGROUP, {}).item(SOVO_ENDPATH, {}).item(SOVO_ENDFRAME, {});
    bad.item(SOVA_OBJECTTRANSFORM, {9, 0, 1}).item(SOVO_TEXT, {0, 0, 0, 0, 0xFF, 0x7F, 'a'});
    bad.words(SOVO_BEGINPOLY, {SOVPOLY_BEZIER, 7}).item(SOVO_BEGINGROUP, {12, 0});
    save("short_and_unbalanced", {bad}, h);

    // Inputs the fuzz driver found, as hex, each with what it broke.
    // A pen 27,000 units wide on a small window: every ring of its width was peeled off the
    // shape one pixel at a time, for minutes.
    kvfixture_save(dir, "crasher_wide_pen",
                   kvfixture_hex("140000000000e803e803e80361030000ffffff0001010a004172696100ff0000"
                                 "00020108000000ff000000000903080a000a0090012c01030308f4010a008403"
                                 "2c0110030c0a089001ffffffffffe803e8fffeffffffffffffffffffffffffff"
                                 "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
                                 "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
                                 "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
                                 "ffffffff900158023300320000000000e803e803e803e8030000ffffff00ff00"
                                 "0000"));
    // A pie at the current point whose box, in device pixels, was 42,000 x 51,000: every pixel
    // of it was tested against the sweep, though the window shows 160 x 120.
    kvfixture_save(dir, "crasher_huge_pie",
                   kvfixture_hex("14fffffff7ff17fc1703e803e8030000ffffff00170304640064001e036f2d53"
                                 "426400640020035802c201000084030000000000001d0306f401f4010807"));
    // An ellipse whose box, in device pixels, was wide enough that the square of its sides
    // overflowed 64 bits.
    kvfixture_save(dir, "crasher_wide_ellipse",
                   kvfixture_hex("140000000000e803e803e803e8030000ffffff00170304640064001e036b6572"
                                 "6e696e670c0a00f401f4010a00de03f4012b030c0a000a007017581b28236400"
                                 "2c031464002001c29e58020064000084830014000000001d0306f401f4010807"));
    // A polygon whose points, in device pixels, spanned 1,500,000 rows: every row of its whole
    // height was made and tested against its 64 edges, though the window shows 120.
    kvfixture_save(dir, "crasher_tall_polygon",
                   kvfixture_hex("140300004303fa0009030848030000ffff03fa0009030848030000ffffff0017"
                                 "0304640064001e03040000840328030c0a00f401f4010a00de03f4012b030c0a"
                                 "000a00706f722049534f3130363401f4010a00de03f4012b030c0a000a00706f"
                                 "722049534f313036343629ffffef5dffff001d0306f401f4010807"));
    // Lines whose device points lay millions of pixels apart, drawn a pixel at a time and every
    // pixel tested against the clip (13 s a replay), though the window shows 160 x 120.
    kvfixture_save(dir, "crasher_long_lines",
                   kvfixture_hex("140000270000012c0103f4010a0084032c0110030c140000000000e803e803e8"
                                 "03e8030000ffffff00000132c448756154696100ef616954693f0000fefff421"
                                 "69616c00000000000000000000000000000000001a0000000000000010000601"
                                 "048000000212030d64006400000005004168650100650100000000000000c800"
                                 "84038403000000000000000000000d0102030026030705ffff0f02006672612d"
                                 "ef0000f06200006d65270300aa26023df4010308f4010a0084032c0110030c0a"
                                 "009000000310547970652030464d696e67ffff0300032628f40126020603100a"
                                 "00bc022c01de0325032c0100521400ff000000"));
    return 0;
}
