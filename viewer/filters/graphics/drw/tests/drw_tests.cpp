// KS89DRW's tests: the open's answers; the items of small drawings written record by record, as
// the trace sink records them, a row per edge case of the format; the restart check over every
// fixture; damaged files ending in the section's end; and the pictures kvxview draws of written
// descriptions held to the reference painter's, with a dropped or recoloured object failing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <kvbytes.h>
#include <kvdrawref.h>
#include <kvgolden.h>
#include <so_vector.h>
#include <sotrace.h>
#include "chdoc.h"
#include "drw_fixtures.h"
#include "w16test.h"

namespace {

std::string drw_filter() {
    return chdoc_bin_path("KS89DRW.DLL");
}

// A vector item as a line: its name and its data as signed words; a text item's characters in
// quotes, a font as height, weight, italic, underline, strike-out, escapement and face.
std::string item_line(const SoCall& c) {
    // The call's argument 0 is the item's id and argument 2 its data; the expected strings of the
    // tests depend on the exact form built here.
    WORD id = (WORD)c.num(0);
    std::string d = c.bytes(2);
    const BYTE* p = (const BYTE*)d.data();
    std::string s = sov_name(id);
    // Four signed words come before the characters, the fourth being their count, as in SOVO_TEXT
    // 103 204 24 2 "hi". Data shorter than 8 bytes fall through to the plain word form.
    if (id == SOVO_TEXT && d.size() >= 8) {
        for (int i = 0; i < 4; ++i) s += " " + std::to_string((SHORT)kv_get16(p + 2 * i));
        return s + " \"" + d.substr(8) + "\"";
    }
    // Italic, underline and strike-out are joined without spaces, so 010 means underlined only.
    // The face is read up to its zero or 32 bytes, whichever comes first.
    if (id == SOVA_FONT && d.size() >= SOVLOGFONT_SIZE) {
        return s + " " + std::to_string((SHORT)kv_get16(p)) + " " +
               std::to_string(kv_get16(p + 8)) + " " + std::to_string(p[10]) +
               std::to_string(p[11]) + std::to_string(p[12]) + " " +
               std::to_string((SHORT)kv_get16(p + 4)) + " " +
               std::string((const char*)p + 18, strnlen((const char*)p + 18, 32));
    }
    // Words are printed signed and low byte first, so the colour 10, 20, 30 reads as 5130 30 (20 *
    // 256 + 10, then 30). An odd last byte is left out.
    for (size_t i = 0; i + 1 < d.size(); i += 2) s += " " + std::to_string((SHORT)kv_get16(p + i));
    return s;
}

// What one run of the filter did, in call order. Items and breaks share one list, so a test can
// check where a break falls between items.
struct Trace {
    SHORT open = 0;
    VWFILTERINFO info{};
    std::vector<std::string> lines; // items as item_line, breaks as "break N"
    std::string header;             // the vector header's words
    // Matches the start of a line, so a head without numbers finds the item whatever its values;
    // -1 when no line from the given place on matches.
    int find(const std::string& head, size_t from = 0) const {
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].rfind(head, 0) == 0) return (int)i;
        return -1;
    }
    // Counts by the same prefix rule as find, so "SOVO_BEGINPOLY" counts polygons of any kind and
    // size.
    int count(const std::string& head) const {
        int n = 0;
        for (const std::string& l : lines) n += l.rfind(head, 0) == 0;
        return n;
    }
    // The lines from the first that begins with head, n of them.
    std::string from(const std::string& head, size_t n) const {
        // A head that is not found gives an empty string, and a trace that ends early gives fewer
        // than n lines, so both show up as a difference from the wanted text.
        int at = find(head);
        std::string out;
        for (size_t i = at < 0 ? lines.size() : (size_t)at; i < lines.size() && n; ++i, --n)
            out += lines[i] + "\n";
        return out;
    }
};

// Runs the filter over the bytes in memory and keeps only vector items, breaks and the vector
// header. With the default id the filter is asked for its own format; another id tests the
// refusal.
Trace trace(const std::vector<BYTE>& bytes, WORD id = DRW_ID) {
    Trace t;
    SoFileTrace f = sotrace_file(drw_filter(), chdoc_fixture_io(bytes), id);
    t.open = f.open_result;
    t.info = f.info;
    for (const SoCall& c : f.calls) {
        // The trace also records marks that are not calls; only calls become lines.
        if (c.mark != SOMARK_CALL) continue;
        if (c.id == SO_VECTOROBJECT || c.id == SO_VECTORATTR) {
            t.lines.push_back(item_line(c));
        } else if (c.id == SO_PUTBREAK) {
            t.lines.push_back("break " + std::to_string(c.num(0)));
        } else if (c.id == SO_PUTVECTORHEADER) {
            std::string h = c.bytes(0);
            // Only the first 20 bytes are kept, which are the ten words the header tests compare.
            for (size_t i = 0; i + 1 < h.size() && i < 20; i += 2)
                t.header +=
                    (i ? " " : "") + std::to_string((SHORT)kv_get16((const BYTE*)h.data() + i));
        }
    }
    return t;
}

// Unlike the fixtures' rect, this leaves the pen at the writer's default, which the expected lines
// show as SOVA_PEN 0 1 1 0 0.
KvDrwObject object(int kind, int x1, int y1, int x2, int y2) {
    KvDrwObject o;
    o.kind = kind;
    o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2;
    return o;
}

// The own part is the brush alone, so a point record has to follow before the object is complete.
// The brush 1, 2, 3 appears in the items as 513 3.
std::vector<BYTE> polygon(int kind) {
    KvDrwObject o = object(kind, 0, 0, 100, 100);
    o.own = kvdrw_brush(false, -1, {1, 2, 3});
    return o.bytes();
}

// Point i is (i, 2i), so three points read back as 0 0 1 2 2 4 and a lost or shifted point shows
// in the numbers. Each takes 4 bytes.
std::vector<BYTE> points(int n) {
    KvDrwData d;
    for (int i = 0; i < n; ++i) d.w16(i).w16(2 * i);
    return d.b;
}

TEST(DrwOpen, AnswersByIdAndFirstBytes) {
    KvDrwFile f;
    f.record(KVDRW_END, {});
    Trace ok = trace(f.out);
    EXPECT_EQ(ok.open, 0);
    EXPECT_EQ(ok.info.wClass, VWCLASS_VECTOR);
    EXPECT_STREQ(ok.info.szName, "Micrografx Graphics Format");
    // The bytes are good here and only the id is foreign, which must give a different answer from
    // the good id with a changed second byte below.
    EXPECT_EQ(trace(f.out, 1508).open, VWERR_FAIL);
    std::vector<BYTE> bad = f.out;
    bad[1] = 0xFE;
    EXPECT_EQ(trace(bad).open, VWERR_BADFORMAT);
    // No box record: the default box at 480 units an inch.
    EXPECT_EQ(ok.header, "20 0 0 3836 5035 480 480 1 -1 255");
    // A background colour, a box and a size record before the first object; records after it
    // are not looked at.
    KvDrwFile g;
    g.record(KVDRW_BACKGROUND, {10, 20, 30, 0});
    g.record(KVDRW_BOX, KvDrwData().w16(100).w16(-50).w16(2000).w16(1000).b);
    g.record(KVDRW_SIZE, KvDrwData().w16(3000).w16(1500).b);
    // This second box must have no effect; taken up, it would replace the corners checked below.
    g.record(KVDRW_BOX, KvDrwData().w16(0).w16(0).w16(9).w16(9).b);
    g.record(KVDRW_END, {});
    Trace boxed = trace(g.out);
    // The size record sets the far corner from the box's origin: 100 + 3000 = 3100 and -50 + 1500
    // = 1450, in place of the box's own 2000 and 1000. The background 10, 20, 30 ends the line as
    // 5130 30.
    EXPECT_EQ(boxed.header, "20 100 -50 3100 1450 480 480 1 5130 30");
    // An empty drawing still ends its section: break 2 is SOBRK_EOF, while break 10 in the cases
    // below is the item break after an object.
    EXPECT_EQ(ok.lines.back(), "break 2");
}

// Each row: a file built record by record and the item lines it must give from a head on.
struct ItemCase {
    const char* name;
    // Adds only the records under test, since the loop that runs the cases writes the end record.
    std::function<void(KvDrwFile&)> build;
    const char* head;
    // Each expected line must end in a newline, because the number of newlines decides how many
    // traced lines are compared.
    const char* want;
    // Version 2 packs its record data and version 1 does not, so the same raw bytes can mean
    // different things in two cases.
    int version = 2;
};

TEST(DrwItems, EdgeCasesOfTheFormat) {
    const ItemCase cases[] = {
        {"packed_255_3_65",
         [](KvDrwFile& f) {
             // The length 3 counts unpacked bytes: 255, 3, 65 stand for three copies of 65, hence
             // AAA. The height 12 and weight 400 are what the font holds when no record has set
             // them.
             f.raw(KVDRW_FACE, 3, {0xFF, 3, 65});
         },
         "SOVA_FONT", "SOVA_FONT 12 400 000 0 AAA\nbreak 2\n"},
        {"plain_255_kept",
         [](KvDrwFile& f) {
             // The same three bytes are now three characters. The expected literal is split before
             // the A because a hex escape takes in all hex digits that follow it, and A is one.
             f.raw(KVDRW_FACE, 3, {0xFF, 3, 65});
         },
         "SOVA_FONT",
         "SOVA_FONT 12 400 000 0 \xff\x03"
         "A\n",
         1},
        {"group_of_three",
         [](KvDrwFile& f) {
             // The third rectangle completes the group, so SOVO_ENDGROUP comes before that
             // rectangle's item break. The fourth lies outside, which shows that the member count
             // stops at three.
             f.record(KVDRW_OBJECT, drw_nest_record(2, 3));
             for (int i = 0; i < 3; ++i)
                 f.record(KVDRW_OBJECT, drw_rect_record(i, i, 10 + i, 10 + i));
             f.record(KVDRW_OBJECT, drw_rect_record(50, 50, 60, 60));
         },
         "SOVO_BEGINGROUP",
         "SOVO_BEGINGROUP 12 0 0 100 100 0\nSOVA_PEN 0 1 1 0 0\nSOVA_BRUSH 0 5130 30 0\n"
         "SOVA_PEN 0 1 1 0 0\nSOVO_RECTANGLE 0 0 10 10\nbreak 10\nSOVA_BRUSH 0 5130 30 0\n"
         "SOVA_PEN 0 1 1 0 0\nSOVO_RECTANGLE 1 1 11 11\nbreak 10\nSOVA_BRUSH 0 5130 30 0\n"
         "SOVA_PEN 0 1 1 0 0\nSOVO_RECTANGLE 2 2 12 12\nSOVO_ENDGROUP\nbreak 10\n"
         "SOVA_BRUSH 0 5130 30 0\nSOVA_PEN 0 1 1 0 0\nSOVO_RECTANGLE 50 50 60 60\nbreak 10\n"},
        {"filled_path_of_two",
         [](KvDrwFile& f) {
             // Each polygon closes its own figure. The members have set brushes of their own, so
             // the path's brush and pen are sent again after SOVO_ENDPATH and before the path is
             // drawn.
             f.record(KVDRW_OBJECT, drw_nest_record(17, 2));
             for (int i = 0; i < 2; ++i) {
                 f.record(KVDRW_OBJECT, polygon(1));
                 f.record(KVDRW_POINTS, points(3));
             }
         },
         "SOVO_BEGINPATH",
         "SOVO_BEGINPATH 12 0 0 100 100 0\nSOVA_PEN 0 1 1 0 0\nSOVA_BRUSH 0 513 3 0\n"
         "SOVO_BEGINPOLY 2 3\nSOVO_POLYPOINTS 0 0 1 2 2 4\nSOVO_ENDPOLY\nSOVO_CLOSEFIGURE\nbreak "
         "10\n"
         "SOVA_BRUSH 0 513 3 0\nSOVO_BEGINPOLY 2 3\nSOVO_POLYPOINTS 0 0 1 2 2 4\nSOVO_ENDPOLY\n"
         "SOVO_CLOSEFIGURE\nSOVO_ENDPATH\nSOVA_BRUSH 0 513 3 0\nSOVA_PEN 0 1 1 0 0\n"
         "SOVO_DRAWPATH 3\nbreak 10\n"},
        {"offset_transform",
         [](KvDrwFile& f) {
             KvDrwObject o = object(6, 0, 0, 10, 10);
             // The offset appears in the transform item as 5 7. After the line a cleared transform
             // follows, still before the break, so the next object does not inherit the offset.
             o.dx = 5, o.dy = 7;
             o.own = KvDrwData().w16(1).w16(2).w16(3).w16(4).b;
             f.record(KVDRW_OBJECT, o.bytes());
         },
         "SOVA_PEN",
         "SOVA_PEN 0 1 1 0 0\nSOVA_OBJECTTRANSFORM 1 12 0 0 5 7 0 0 0 0 0 0 0 0 0\n"
         "SOVO_LINE 1 2 3 4\nSOVA_OBJECTTRANSFORM 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0\nbreak 10\n"},
        {"points_600_bytes",
         [](KvDrwFile& f) {
             // The 150 points take 600 bytes, too many for a one-byte length, so the record uses
             // the 255 escape and a word length. Only the opening item is compared here; the
             // batches have their own test.
             f.record(KVDRW_OBJECT, polygon(8));
             f.record(KVDRW_POINTS, points(150));
         },
         "SOVO_BEGINPOLY", "SOVO_BEGINPOLY 1 150\n"},
        {"rotation_record",
         [](KvDrwFile& f) {
             KvDrwObject o = object(6, 0, 0, 10, 10);
             // The centre 20, -4 stands where the offset stood in the case above, and the angle
             // 900 is the last word. The line's own coordinates are not part of what is compared.
             o.angle = 900, o.rx = 20, o.ry = -4;
             o.own = KvDrwData().w16(1).w16(2).w16(3).w16(4).b;
             f.record(KVDRW_OBJECT, o.bytes());
         },
         "SOVA_OBJECTTRANSFORM", "SOVA_OBJECTTRANSFORM 1 14 0 0 20 -4 0 0 0 0 0 0 0 0 900\n"},
        {"count_zero_and_empty_kinds",
         [](KvDrwFile& f) {
             // Kind 4 gives no item but does count, and it gets a break of its own. The empty
             // group then closes at once and, as the second member, closes the outer group too, so
             // two SOVO_ENDGROUP lines precede one break.
             f.record(KVDRW_OBJECT, drw_nest_record(2, 2));
             f.record(KVDRW_OBJECT, object(4, 0, 0, 1, 1).bytes());
             f.record(KVDRW_OBJECT, drw_nest_record(2, 0));
             f.record(KVDRW_OBJECT, drw_rect_record(5, 5, 6, 6));
         },
         "SOVO_BEGINGROUP",
         "SOVO_BEGINGROUP 12 0 0 100 100 0\nSOVA_PEN 0 1 1 0 0\nbreak 10\n"
         "SOVO_BEGINGROUP 12 0 0 100 100 0\nSOVA_PEN 0 1 1 0 0\nSOVO_ENDGROUP\nSOVO_ENDGROUP\n"
         "break 10\nSOVA_BRUSH 0 5130 30 0\nSOVA_PEN 0 1 1 0 0\nSOVO_RECTANGLE 5 5 6 6\nbreak "
         "10\n"},
        {"end_closes_what_is_open",
         [](KvDrwFile& f) {
             // Neither count is reached. The rectangle ends with its usual break, then the end
             // record closes the path, draws it with its own brush and pen, and closes the group,
             // with no item break before the final break 2.
             f.record(KVDRW_OBJECT, drw_nest_record(2, 4));
             f.record(KVDRW_OBJECT, drw_nest_record(17, 4));
             f.record(KVDRW_OBJECT, drw_rect_record(5, 5, 6, 6));
         },
         "SOVO_RECTANGLE",
         "SOVO_RECTANGLE 5 5 6 6\nSOVO_CLOSEFIGURE\nbreak 10\nSOVO_CLOSEFIGURE\nSOVO_ENDPATH\n"
         "SOVA_BRUSH 0 513 3 0\n"
         "SOVA_PEN 0 1 1 0 0\nSOVO_DRAWPATH 3\nSOVO_ENDGROUP\nbreak 2\n"},
        {"text_runs_and_fonts",
         [](KvDrwFile& f) {
             KvDrwData e;
             // The stored name has a space and a 7F byte in it and the expected face is Times, so
             // both are dropped. Its 7 characters and 25 zeros fill the 32-byte field.
             e.u8(7).w16(0).w16(0).w16(0).w16(0).w16(400).zeros(8).text("Ti mes\x7f").zeros(25);
             f.record(KVDRW_FONT, e.b);
             KvDrwObject o = object(25, 0, 0, 10, 10);
             // A text object takes its colour from the pen: 1, 2, 3 becomes SOVA_TEXTCOLOR 513 3.
             o.pen = {1, 2, 3};
             o.own = KvDrwData().w16(0).w16(0).w16(100).w16(200).w16(0).w16(0).w16(0).b;
             f.record(KVDRW_OBJECT, o.bytes());
             // Font 7 was stored with weight 400; the style byte 9 must turn it into weight 700
             // with underline.
             f.record(KVDRW_TEXTFONT,
                      KvDrwData().u8(0).u8(16).w16(0).w16(0).u8(7).u8(9).w16(0).w16(50).w16(1).b);
             // The first run carries 450, which sends the font again with that escapement. The
             // second run is text, and its offset 3, 4 is added to the object's 100, 200 to give
             // 103 204.
             f.record(KVDRW_RUNS, KvDrwData()
                                      .u8(14)
                                      .w16(2)
                                      .w16(450)
                                      .u8(4)
                                      .w16(16)
                                      .w16(3)
                                      .w16(4)
                                      .d32(0)
                                      .w16(0)
                                      .w16(0)
                                      .w16(2)
                                      .text("hi")
                                      .b);
         },
         "SOVA_TEXTCOLOR",
         "SOVA_TEXTCOLOR 513 3\nSOVA_FONT 50 700 010 0 Times\nSOVA_FONT 50 700 010 450 Times\n"
         "SOVO_TEXT 103 204 24 2 \"hi\"\nbreak 10\n"},
        {"text_cut_at_record",
         [](KvDrwFile& f) {
             // The object claims 500 characters but its text record has two, so the item must say
             // 2. The brush expected after the break shows that the next record was read from its
             // own start and not swallowed as text.
             KvDrwObject o = object(5, 0, 0, 10, 10);
             o.own = KvDrwData()
                         .w16(0)
                         .u8(1)
                         .w16(500)
                         .w16(0)
                         .w16(0)
                         .w16(0)
                         .w16(9)
                         .w16(8)
                         .w16(0)
                         .u8(0x11)
                         .b;
             f.record(KVDRW_OBJECT, o.bytes());
             f.record(KVDRW_TEXT, {'a', 'b'});
             f.record(KVDRW_OBJECT, drw_rect_record(5, 5, 6, 6));
         },
         "SOVO_TEXT", "SOVO_TEXT 9 8 30 2 \"ab\"\nbreak 10\nSOVA_BRUSH 0 5130 30 0\n"},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.name);
        KvDrwFile f(c.version);
        c.build(f);
        f.record(KVDRW_END, {});
        Trace t = trace(f.out);
        // A refused file would have no lines to compare, so the case stops here.
        ASSERT_EQ(t.open, 0);
        std::string want = c.want;
        size_t n = (size_t)std::count(want.begin(), want.end(), '\n');
        EXPECT_EQ(t.from(c.head, n), want);
        EXPECT_EQ(t.lines.back(), "break 2");
    }
}

// Checks how a long point list is split: 150 points become one item of 128 and one of 22, with an
// item break between them inside the same polygon.
TEST(DrwItems, PointListsGoOutInBatchesOf128) {
    KvDrwFile f;
    f.record(KVDRW_OBJECT, polygon(8));
    f.record(KVDRW_POINTS, points(150));
    f.record(KVDRW_END, {});
    Trace t = trace(f.out);
    int at = t.find("SOVO_BEGINPOLY 1 150");
    // The lines below are reached by their distance from this one, so the test must stop if it was
    // not found.
    ASSERT_GE(at, 0);
    EXPECT_EQ(t.lines[(size_t)at + 1].substr(0, 16), "SOVO_POLYPOINTS ");
    // Each number has one space before it, so counting spaces counts coordinates: 128 * 2 = 256
    // here and 22 * 2 = 44 in the second batch.
    EXPECT_EQ(std::count(t.lines[(size_t)at + 1].begin(), t.lines[(size_t)at + 1].end(), ' '), 256);
    EXPECT_EQ(t.lines[(size_t)at + 2], "break 10");
    EXPECT_EQ(std::count(t.lines[(size_t)at + 3].begin(), t.lines[(size_t)at + 3].end(), ' '), 44);
    EXPECT_EQ(t.lines[(size_t)at + 4], "SOVO_ENDPOLY");
}

// What opens closes, for every fixture: groups, paths and the clip.
TEST(DrwDamage, NestingBalancesAndEveryFileEnds) {
    for (const KvFixture& x : ks89drw_fixtures()) {
        SCOPED_TRACE(x.name);
        Trace t = trace(x.bytes);
        // Some fixtures, such as the one with a wrong first byte, are meant to be refused, but bad
        // format is the only refusal accepted.
        if (t.open != 0) {
            EXPECT_EQ(t.open, VWERR_BADFORMAT);
            continue;
        }
        EXPECT_EQ(t.count("SOVO_BEGINGROUP"), t.count("SOVO_ENDGROUP"));
        EXPECT_EQ(t.count("SOVO_BEGINPATH"), t.count("SOVO_ENDPATH"));
        // A clip is set and removed by the same item with 1 or 0, so the value is part of the
        // searched text.
        EXPECT_EQ(t.count("SOVA_CLIPMODE 1"), t.count("SOVA_CLIPMODE 0"));
        EXPECT_EQ(t.count("SOVO_BEGINPOLY"), t.count("SOVO_ENDPOLY"));
        ASSERT_FALSE(t.lines.empty());
        EXPECT_EQ(t.lines.back(), "break 2");
        if (x.name == "never_ending_kind") {
            // The group of three closes after its three empty members; the rectangle is outside.
            int end = t.find("SOVO_ENDGROUP");
            EXPECT_LT(end, t.find("SOVO_RECTANGLE 100 100 400 400"));
        }
        // The drawable rectangle comes after the packed runs, so finding it shows that no leftover
        // copies leaked into its record.
        if (x.name == "rle_count_zero" || x.name == "rle_runs_skipped") {
            EXPECT_GE(t.find("SOVO_RECTANGLE 10 10 500 500"), 0);
        }
        // Only the characters really present may come out, three in each case, and the rectangle
        // after them must still be drawn. Its coordinates tell it from other output.
        if (x.name.rfind("text_past_record", 0) == 0) {
            EXPECT_GE(t.find("SOVO_TEXT 100 100 0 3 \"abc\""), 0);
            EXPECT_GE(t.find("SOVO_TEXT 100 300 0 3 \"xyz\""), 0);
            EXPECT_GE(t.find("SOVO_RECTANGLE 500 500 900 900"), 0);
        }
    }
}

// A chunk must give the same items when it is rebuilt alone as when the file is read from the
// start. This depends on the save data holding all that the output needs, so a field kept outside
// it would show up here.
TEST(DrwRestart, EveryChunkRebuildsAlone) {
    for (const KvFixture& x : ks89drw_fixtures()) {
        SCOPED_TRACE(x.name);
        ChRestartReport r =
            ch_restart_check([&] { return chdoc_open(drw_filter(), x.bytes, DRW_ID); });
        // Files the filter refuses have no chunks to rebuild.
        if (!r.opened) continue;
        EXPECT_TRUE(r.ok) << r.failure;
        if (x.name == "long_17_fonts") {
            // The long drawing must really spread over more than two chunks, or the font table and
            // object state would hardly be carried across a restart.
            EXPECT_GT(r.built[0].size(), 2u);
        }
    }
}

// ---- pictures ----

constexpr int k_w = 480, k_h = 360;

// The drawing's part of the view window: the window less its scroll bars.
int client_w() {
    return k_w - GetSystemMetrics(SM_CXVSCROLL);
}
int client_h() {
    return k_h - GetSystemMetrics(SM_CYHSCROLL);
}

int run(const std::string& cmd) {
    // Gives the command's exit code, or -1 when it did not exit normally, for example when a
    // signal ended it.
    int rc = system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// What kvxview draws of a file, stretched over the window.
KvPicture shown(const std::vector<BYTE>& bytes, const std::string& name) {
    std::string dir = w16test_root() + "/drw";
    std::filesystem::create_directories(dir);
    std::string file = dir + "/" + name + ".drw", png = dir + "/" + name + ".png";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before kvxview opens it.
    std::ofstream(file, std::ios::binary)
        .write((const char*)bytes.data(), (std::streamsize)bytes.size());
    // The size must be k_w by k_h, since the crop below and the painter's pictures are derived
    // from those numbers. The paths are quoted for the shell.
    std::string cmd = "W16_SCREEN_BITS=8 W16_ROOT='" + dir + "/root' '" + w16test_bin("kvxview") +
                      "' --size " + std::to_string(k_w) + "x" + std::to_string(k_h) +
                      " --fit stretch --png '" + png + "' '" + file + "' >/dev/null";
    // A function that returns a value cannot use the ASSERT forms, so after a failure it goes on
    // and the caller compares whatever picture was read.
    EXPECT_EQ(run(cmd), 0) << cmd;
    KvPicture p;
    EXPECT_TRUE(kvgolden_read(png, &p)) << png;
    return kvgolden_crop(p, client_w(), client_h());
}

TEST(DrwPicture, SampleDrawnAsThePainterDrawsIt) {
    KvDrawing d = kvdrawing_drw_sample();
    KvPicture want = kvdrawref_paint(d, 0, client_w(), client_h());
    kvgolden_write(w16test_root() + "/drw_sample_ref.png", want);
    // Version 1 writes plain records and version 2 packed ones; both must give the same picture,
    // so they are held to one reference.
    for (int v : {1, 2}) {
        SCOPED_TRACE(v);
        KvDrwOptions o;
        o.version = v;
        KvPicture got = shown(kvdrw_write(d, 0, o), "sample_v" + std::to_string(v));
        ASSERT_EQ(got.w, want.w);
        ASSERT_EQ(got.h, want.h);
        // An empty string means the pictures agree within the tolerance. The two checks with
        // EXPECT_NE below use the same tolerance, which proves it is tight enough to notice one
        // object.
        EXPECT_EQ(kvgolden_diff_near(got, want, 64, 0.03), "");
    }
    // A file with one object dropped, or one recoloured, is told apart.
    KvDrawing dropped = d;
    dropped.pages[0].objects.erase(dropped.pages[0].objects.begin() + 1);
    EXPECT_NE(kvgolden_diff_near(shown(kvdrw_write(dropped), "dropped"), want, 64, 0.03), "");
    KvDrawing recoloured = d;
    recoloured.pages[0].objects[0].fill = 4;
    EXPECT_NE(kvgolden_diff_near(shown(kvdrw_write(recoloured), "recoloured"), want, 64, 0.03), "");
}

// The box of the pixels of a picture that are not white: left, top, right, bottom (exclusive);
// all 0 for a white picture.
std::array<int, 4> ink_box(const KvPicture& p) {
    // The box starts inside out, with left and top at the far edges, so the first inked pixel sets
    // all four sides. A single pixel at 5, 7 gives 5, 7, 6, 8.
    std::array<int, 4> b = {p.w, p.h, 0, 0};
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (p.px[(size_t)y * (size_t)p.w + (size_t)x] != 0xFFFFFF) {
                b[0] = std::min(b[0], x), b[1] = std::min(b[1], y);
                b[2] = std::max(b[2], x + 1), b[3] = std::max(b[3], y + 1);
            }
    // Any ink makes the right side at least 1, so 0 here can only mean a white picture.
    if (b[2] == 0) b = {0, 0, 0, 0};
    return b;
}

// Keeps the rest of the sample, its page included, so the scale is the same as for the whole
// drawing.
KvDrawing one_object(const KvDrawObject& o) {
    KvDrawing d = kvdrawing_drw_sample();
    d.pages[0].objects = {o};
    return d;
}

// Drawings of one feature each, drawn by kvxview from the written file and by the painter.
TEST(DrwPicture, FeaturesDrawnAsThePainterDrawsThem) {
    KvDrawing base = kvdrawing_drw_sample();
    // The objects below are copies of the sample's, picked by index and then altered, so a change
    // in the sample's order changes what these cases draw.
    const std::vector<KvDrawObject>& s = base.pages[0].objects;
    struct Case {
        const char* name;
        std::vector<KvDrawObject> objects;
        double fraction = 0.03;
    };
    // A clipping path of a triangle over a large ellipse and a rectangle it clips, and a
    // rectangle after the clip group, unclipped.
    KvDrawObject clip = s[0];
    // First and last are both 1, the triangle's place in the list {clip, tri, big, after}, so the
    // order of that list matters.
    clip.kind = KVD_PATH, clip.clip = true, clip.line_style = 0, clip.first = 1, clip.last = 1;
    KvDrawObject tri = s[7];
    tri.points = {{600, 400}, {4200, 400}, {2400, 3200}};
    KvDrawObject big = s[1];
    // The ellipse spans the full 4800 by 3600 page, so a clip that failed would leave ink well
    // outside the triangle.
    big.left = 0, big.top = 0, big.right = 4800, big.bottom = 3600;
    KvDrawObject after = s[0];
    // This rectangle lies wholly outside the triangle, whose right edge is near x = 2786 at y =
    // 2600. It would vanish if the clip were still in force.
    after.left = 3600, after.top = 2600, after.right = 4600, after.bottom = 3400, after.fill = 4;
    KvDrawObject turned_ellipse = s[1];
    turned_ellipse.left = 1200, turned_ellipse.top = 1200, turned_ellipse.right = 3600;
    turned_ellipse.bottom = 2400, turned_ellipse.turn = 450;
    KvDrawObject open_bezier = s[8];
    open_bezier.poly = KVP_BEZIER;
    // Four points make one cubic curve: the two ends and, between them, the two control points.
    open_bezier.points = {{240, 3000}, {1200, 600}, {3600, 3400}, {4560, 600}};
    const Case cases[] = {
        {"clip_path", {clip, tri, big, after}},
        // The engine flattens a turned ellipse's quarters in a few chords each, up to 2 pixels
        // inside the painter's 72-sided outline; the outline is most of this picture's ink.
        {"turned_ellipse", {turned_ellipse}, 0.2},
        {"open_bezier", {open_bezier}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvDrawing d = base;
        d.pages[0].objects = c.objects;
        KvPicture want = kvdrawref_paint(d, 0, client_w(), client_h());
        kvgolden_write(w16test_root() + "/drw/" + c.name + "_ref.png", want);
        KvPicture got = shown(kvdrw_write(d), c.name);
        // Both pictures need the same width before their pixels can be compared.
        ASSERT_EQ(got.w, want.w);
        EXPECT_EQ(kvgolden_diff_near(got, want, 64, c.fraction), "");
    }
}

// The ellipse of 13 Bezier points fills its box within 3 % of its size; text lines stand where
// the painter's stand, by their ink boxes, within 2 pixels.
TEST(DrwPicture, BezierEllipseAndTextByTheirInk) {
    KvDrawing base = kvdrawing_drw_sample();
    const KvDrawObject& e = base.pages[0].objects[9];
    KvPicture got = shown(kvdrw_write(one_object(e)), "bezier_ellipse");
    std::array<int, 4> box = ink_box(got);
    // Turns drawing units into pixels. The stretch fits the page to the window, so the two
    // directions have separate factors.
    double sx = (double)client_w() / 4800, sy = (double)client_h() / 3600;
    double w = (e.right - e.left) * sx, h = (e.bottom - e.top) * sy;
    EXPECT_NEAR(box[2] - box[0], w, w * 0.03);
    EXPECT_NEAR(box[3] - box[1], h, h * 0.03);
    // The size alone would pass for an ellipse in the wrong place, so its middle is checked across
    // the page as well.
    EXPECT_NEAR((box[0] + box[2]) / 2.0, (e.left + e.right) / 2.0 * sx, 2);
    for (bool baseline : {false, true}) {
        SCOPED_TRACE(baseline);
        KvDrawObject t = base.pages[0].objects[16];
        // The same text at the same height is drawn with both alignments, so taking one for the
        // other would move the ink up or down from the painter's.
        t.top = 1200, t.baseline = baseline;
        KvDrawing d = one_object(t);
        std::array<int, 4> want = ink_box(kvdrawref_paint(d, 0, client_w(), client_h()));
        std::array<int, 4> at = ink_box(shown(kvdrw_write(d), baseline ? "text_base" : "text_top"));
        // Glyph shapes may differ between the two renderers, so only the four edges of the ink are
        // compared, not the pixels.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(at[(size_t)i], want[(size_t)i], 2) << i;
    }
}

// One reviewed golden picture of the sample drawing.
TEST(DrwPicture, SampleGolden) {
    // The returned crop is not used. The call is made for the PNG it leaves behind, which holds
    // the whole window, scroll bars included.
    shown(kvdrw_write(kvdrawing_drw_sample()), "golden_sample");
    EXPECT_EQ(kvgolden_compare(w16test_root() + "/drw/golden_sample.png",
                               "viewer/filters/graphics/drw/tests/golden/sample.png"),
              "");
}

} // namespace
