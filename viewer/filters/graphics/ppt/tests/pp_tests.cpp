// KS89PP2 and KS89PP over presentations of the writer: the open's results by form and byte
// order, sections and breaks, the palette from the slide's scheme, the items of shapes, arcs,
// orientations, groups and text, the two byte orders and containers against each other, the
// two builds against each other with the differences of the older, the restart check, and the
// damaged files.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <kvbytes.h>
#include <kvcfbwriter.h>
#include <kvchunk.h>
#include <kvmemio.h>
#include <so_vector.h>
#include <sotrace.h>
#include "chdoc.h"
#include "pp_fixtures.h"
#include "w16test.h"

namespace {

std::string pp_filter(bool older) {
    return chdoc_bin_path(older ? "KS89PP.DLL" : "KS89PP2.DLL");
}

// A vector item as a line: its name and its data as signed words; texts as their characters,
// fonts as height, weight, italic, underline, strike-out and face.
std::string item_line(const SoCall& c) {
    WORD id = (WORD)c.num(0);
    std::string d = c.bytes(2);
    const BYTE* p = (const BYTE*)d.data();
    std::string s = sov_name(id);
    if (id == SOVO_FRAMETEXT && d.size() >= 2) {
        s += " " + std::to_string(kv_get16(p)) + " \"" + d.substr(2) + "\"";
        return s;
    }
    if (id == SOVA_FONT && d.size() >= SOVLOGFONT_SIZE) {
        s += " " + std::to_string((SHORT)kv_get16(p)) + " " + std::to_string(kv_get16(p + 8)) +
             " " + std::to_string(p[10]) + std::to_string(p[11]) + std::to_string(p[12]) + " " +
             std::string((const char*)p + 18, strnlen((const char*)p + 18, 32));
        return s;
    }
    for (size_t i = 0; i + 1 < d.size(); i += 2) s += " " + std::to_string((SHORT)kv_get16(p + i));
    return s;
}

struct Trace {
    SHORT open = 0;
    VWFILTERINFO info{};
    std::vector<std::string> lines; // items one a line; other calls as the trace tool prints them
    std::vector<std::string> items; // the items alone
    std::vector<std::vector<std::string>> slides; // the items of each read
    int palette_entries(size_t section) const {
        int n = 0, s = -1;
        for (const std::string& l : lines) {
            if (l.rfind("26 _SOPUTSECTIONTYPE", 0) == 0) ++s;
            if (s == (int)section && l.rfind("38 _SOPUTPALETTEENTRY", 0) == 0) ++n;
        }
        return n;
    }
    std::string find(const std::string& head, size_t nth = 0) const {
        for (const std::string& l : items)
            if (l.rfind(head, 0) == 0 && nth-- == 0) return l;
        return "";
    }
    int count(const std::string& head) const {
        int n = 0;
        for (const std::string& l : items) n += l.rfind(head, 0) == 0;
        return n;
    }
};

Trace trace(const std::vector<BYTE>& bytes, bool older = false) {
    Trace t;
    SoFileTrace f = sotrace_file(pp_filter(older), chdoc_fixture_io(bytes), PP_ID);
    t.open = f.open_result;
    t.info = f.info;
    for (const SoCall& c : f.calls) {
        if (c.mark != SOMARK_CALL) continue;
        if (c.id == SO_VECTOROBJECT || c.id == SO_VECTORATTR) {
            std::string l = item_line(c);
            t.lines.push_back(l);
            t.items.push_back(l);
            if (t.slides.empty()) t.slides.emplace_back();
            t.slides.back().push_back(l);
        } else {
            t.lines.push_back(sotrace_line(c));
            if (c.id == SO_PUTBREAK) t.slides.emplace_back();
        }
    }
    if (!t.slides.empty() && t.slides.back().empty()) t.slides.pop_back();
    return t;
}

std::vector<BYTE> sample(bool mac = false) {
    KvPpOptions o;
    o.mac = mac;
    return kvpp_write(kvdrawing_sample(), o);
}

// The items without their fonts, which the two byte orders build differently (an Intel file's
// font records, a Mac file's face names).
std::vector<std::string> without_fonts(const std::vector<std::string>& items) {
    std::vector<std::string> out;
    for (const std::string& l : items)
        if (l.rfind("SOVA_FONT", 0) != 0) out.push_back(l);
    return out;
}

// The characters of every text item, paragraphs apart by a line end.
std::string text_of(const Trace& t) {
    std::string out;
    for (const std::string& l : t.items) {
        if (l.rfind("SOVO_FRAMETEXT ", 0) == 0) {
            size_t q = l.find('"');
            std::string s = l.substr(q + 1, l.size() - q - 2);
            if (s.size() == 2 && s[1] == '\t') continue; // a bullet
            out += s;
        }
        if (l == "SOVO_FRAMEPARAEND") out += "\n";
        if (l == "SOVO_ENDFRAME") out += "|";
    }
    return out;
}

TEST(PpOpen, ResultsByFormAndByteOrder) {
    std::vector<BYTE> intel = sample(), mac = sample(true);
    KvCfbNode other;
    other.name = "Other";
    other.data = intel;
    KvCfbOptions co;
    std::vector<BYTE> no_stream = kvcfb_write({other}, co);
    std::vector<BYTE> junk(200, 0x41);
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        bool older;
        SHORT result;
        WORD charset;
    } cases[] = {
        {"intel", intel, false, 0, VWCHARSET_ANSI},
        {"intel, older build", intel, true, 0, VWCHARSET_ANSI},
        {"mac", mac, false, 0, VWCHARSET_MAC},
        {"mac, older build", mac, true, VWERR_BADFORMAT, 0},
        {"intel in a compound file", kvpp_compound(intel), false, 0, VWCHARSET_ANSI},
        {"intel in a compound file, older build", kvpp_compound(intel), true, 0, VWCHARSET_ANSI},
        {"mac in a compound file", kvpp_compound(mac), false, 0, VWCHARSET_MAC},
        {"compound file without PP40", no_stream, false, VWERR_NOSTREAM, 0},
        {"compound file without PP40, older build", no_stream, true, VWERR_NOSTREAM, 0},
        {"other bytes", junk, false, VWERR_BADFORMAT, 0},
        {"other bytes, older build", junk, true, VWERR_BADFORMAT, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Trace t = trace(c.bytes, c.older);
        EXPECT_EQ(t.open, c.result);
        if (c.result == 0) {
            EXPECT_EQ(t.info.wCharset, c.charset);
            EXPECT_STREQ(t.info.szName, "PowerPoint");
            EXPECT_EQ(t.slides.size(), 3u);
        }
    }
}

TEST(PpSection, BreaksHeaderAndPaletteByScheme) {
    for (bool older : {false, true}) {
        SCOPED_TRACE(older ? "older build" : "newer build");
        Trace t = trace(sample(), older);
        std::vector<std::string> breaks, headers;
        for (const std::string& l : t.lines) {
            if (l.rfind("13 _SOPUTBREAK", 0) == 0) breaks.push_back(l.substr(0, 16));
            if (l.rfind("51 _SOPUTVECTORHEADER", 0) == 0) headers.push_back(l);
        }
        EXPECT_EQ(breaks, (std::vector<std::string>{"13 _SOPUTBREAK 3", "13 _SOPUTBREAK 3",
                                                    "13 _SOPUTBREAK 2"}));
        ASSERT_EQ(headers.size(), 3u);
        // Size 20, the slide bounds, 576 units an inch, palette-index background 0.
        EXPECT_NE(headers[0].find("14 00 00 00 00 00 80 16 E0 10 40 02 40 02 02 00 00 00 00 01"),
                  std::string::npos)
            << headers[0];
        EXPECT_EQ(headers[0], headers[2]);
    }
    // Palette sizes: none, fewer than the tables, more than the longer table holds.
    struct Case {
        int size;
        int entries;
    } cases[] = {{0, 0}, {3, 3}, {300, 10}};
    for (const Case& c : cases) {
        KvDrawing d = kvdrawing_sample();
        d.palette_size = c.size;
        Trace t = trace(kvpp_write(d));
        EXPECT_EQ(t.palette_entries(0), c.entries) << "palette size " << c.size;
    }
    // Slide 2 takes its own scheme (5 colours), slide 1 the master's (8): entry 0 differs,
    // entry 9 comes from the document table in both.
    Trace t = trace(sample());
    std::vector<std::string> first;
    for (const std::string& l : t.lines)
        if (l.rfind("38 _SOPUTPALETTEENTRY", 0) == 0) first.push_back(l);
    ASSERT_EQ(first.size(), 30u);
    EXPECT_EQ(first[0], "38 _SOPUTPALETTEENTRY 255 255 255 -> 0");
    EXPECT_EQ(first[10], "38 _SOPUTPALETTEENTRY 255 250 235 -> 0");
    EXPECT_EQ(first[10 + 5], "38 _SOPUTPALETTEENTRY 250 200 30 -> 0");
    EXPECT_EQ(first[9], first[19]);
}

TEST(PpShapes, ItemsOfShapesArcsAndOrientation) {
    auto shape = [](int code, int adjust = 0) {
        KvDrawObject o;
        o.left = 100, o.top = 200, o.right = 1100, o.bottom = 700;
        o.shape = code, o.adjust = adjust;
        return o;
    };
    KvDrawObject arc;
    arc.kind = KVD_ARC, arc.left = 0, arc.top = 0, arc.right = 800, arc.bottom = 800;
    arc.start = 1440, arc.sweep = -720;
    KvDrawObject arc2 = arc;
    arc2.sweep = 720;
    KvDrawObject turned = shape(9, 10800);
    turned.orientation = 2;
    turned.text = pp_text_object("Up").text;
    KvDrawObject tri = shape(1, 5400);
    tri.flipped = true;
    KvDrawObject line;
    line.kind = KVD_LINE, line.left = 10, line.top = 20, line.right = 30, line.bottom = 40;
    line.line_width = 0, line.line_style = 3;
    KvDrawing d = pp_one_slide({shape(0xFFD), shape(0xFFF), shape(0xFFE, 2160), arc, arc2,
                                turned, tri, line});
    for (bool mac : {false, true}) {
        SCOPED_TRACE(mac ? "mac" : "intel");
        KvPpOptions o;
        o.mac = mac;
        Trace t = trace(kvpp_write(d, o));
        EXPECT_EQ(t.find("SOVO_RECTANGLE"), "SOVO_RECTANGLE 100 200 1100 700");
        EXPECT_EQ(t.find("SOVO_ELLIPSE"), "SOVO_ELLIPSE 100 200 1100 700");
        // The smaller adjust value is 500 x 2160 / 21600 = 50; the corners take twice it.
        EXPECT_EQ(t.find("SOVO_ROUNDRECT"), "SOVO_ROUNDRECT 100 200 1100 700 100 100");
        EXPECT_EQ(t.find("SOVO_ARCANGLESCW"), "SOVO_ARCANGLESCW 0 0 800 800 900 450");
        EXPECT_EQ(t.find("SOVO_ARCANGLES "), "SOVO_ARCANGLES 0 0 800 800 900 1350");
        EXPECT_EQ(t.find("SOVO_LINE"), "SOVO_LINE 10 20 30 40");
        // A dotted pen of width 2 (code 0) in colour 3.
        EXPECT_NE(std::find(t.items.begin(), t.items.end(), "SOVA_PEN 2 2 2 1 256"), t.items.end());
        // Orientation 2: one record mirroring both axes about the centre, the reset before the
        // text frame.
        std::string mirror = t.find("SOVA_OBJECTTRANSFORM");
        EXPECT_EQ(mirror, "SOVA_OBJECTTRANSFORM 1 48 600 450 0 0 1 -1 1 -1 1 0 1 0 0");
        auto at = [&](const std::string& l) {
            return std::find(t.items.begin(), t.items.end(), l) - t.items.begin();
        };
        auto reset = at("SOVA_OBJECTTRANSFORM 1 1 0 0 0 0 1 1 1 1 1 0 1 0 0");
        EXPECT_LT(reset, at(t.find("SOVO_BEGINFRAME")));
        EXPECT_GT(reset, at(mirror));
        // The flipped triangle: apex at R - a, turned by orientation 4.
        EXPECT_EQ(t.find("SOVA_OBJECTTRANSFORM", 2),
                  "SOVA_OBJECTTRANSFORM 1 16 600 450 0 0 1 -1 1 1 1 0 1 0 0");
        EXPECT_EQ(t.find("SOVO_POLYPOINTS", 1), "SOVO_POLYPOINTS 100 700 850 200 1100 700");
    }
    // The older build turns only shapes whose text-upright field is set.
    Trace old = trace(kvpp_write(d), true);
    EXPECT_EQ(old.count("SOVA_OBJECTTRANSFORM"), 0);
    EXPECT_EQ(old.find("SOVO_POLYPOINTS", 1), "SOVO_POLYPOINTS 100 700 850 200 1100 700");
}

TEST(PpText, ParagraphsBulletsTabsAndPieces) {
    KvDrawObject o = pp_text_object("Hi");
    o.final_mark = false;
    KvDrawObject one = pp_text_object("A");
    one.final_mark = false;
    KvDrawObject marked = pp_text_object("End");
    KvDrawObject bullets = pp_text_object("First");
    bullets.text[0].bullet = true;
    bullets.text[0].bullet_char = 'o';
    KvDrawPara second;
    second.runs.push_back(KvDrawRun{"a\tb", 0, 20, 2, 1});
    second.level = 1;
    bullets.text.push_back(second);
    Trace t = trace(kvpp_write(pp_one_slide({o, one, marked, bullets})));
    EXPECT_EQ(text_of(t), "Hi\n|A\n|End\n|First\na  b\n|");
    // A text without a final mark ends with its characters, 807 and 805.
    std::vector<std::string> tail;
    for (const std::string& l : t.slides[0]) {
        tail.push_back(l);
        if (l == "SOVO_ENDFRAME") break;
    }
    ASSERT_GE(tail.size(), 3u);
    EXPECT_EQ(tail[tail.size() - 3], "SOVO_FRAMETEXT 2 \"Hi\"");
    EXPECT_EQ(tail[tail.size() - 2], "SOVO_FRAMEPARAEND");
    EXPECT_EQ(t.find("SOVO_FRAMETEXT 1"), "SOVO_FRAMETEXT 1 \"A\"");
    EXPECT_EQ(t.find("SOVO_FRAMETEXT 2 \"o"), "SOVO_FRAMETEXT 2 \"o\t\"");
    // The second paragraph's level moves its indents (ruler level 1: 288 and 144).
    EXPECT_NE(std::find(t.items.begin(), t.items.end(), "SOVA_PARAINDENTS 144 288 0"),
              t.items.end());
    // 24 point text is 220 high; the italic run is italic.
    EXPECT_NE(t.find("SOVA_FONT 184 400 100 Arial"), "");
    // A run of 5000 characters: pieces of 3998 and the rest; the older build keeps the first
    // 498 of the run and drops the others.
    std::vector<BYTE> run = ks89pp2_fixtures()[0].bytes;
    for (const KvFixture& f : ks89pp2_fixtures())
        if (f.name == "run_5000") run = f.bytes;
    Trace newer = trace(run), older = trace(run, true);
    EXPECT_EQ(newer.count("SOVO_FRAMETEXT 3998 "), 1);
    EXPECT_EQ(newer.count("SOVO_FRAMETEXT 1002 "), 1);
    EXPECT_EQ(older.count("SOVO_FRAMETEXT 498 "), 1);
    EXPECT_EQ(older.count("SOVO_FRAMETEXT"), 1);
}

TEST(PpText, MacTextThroughTheMacintoshTable) {
    KvDrawing d = pp_one_slide({pp_text_object("caf\xE9")});
    d.fonts = {KvDrawFont{std::string(40, 'F')}};
    KvPpOptions mac;
    mac.mac = true;
    std::vector<BYTE> file = kvpp_write(d, mac);
    // The Mac file keeps the character in the Macintosh set.
    EXPECT_NE(std::string(file.begin(), file.end()).find("caf\x8E"), std::string::npos);
    Trace t = trace(file);
    EXPECT_EQ(text_of(t), "caf\xE9\n|");
    // A face name of 40 characters keeps 31.
    EXPECT_NE(t.find("SOVA_FONT 184 400 000 " + std::string(31, 'F')), "");
}

TEST(PpObjects, GroupAfterItsMembersAndMasterPass) {
    KvDrawObject x = pp_text_object("X");
    KvDrawObject a = x, b = x, c = x;
    a.text = pp_text_object("A").text;
    b.text = pp_text_object("B").text;
    c.text = pp_text_object("C").text;
    KvDrawObject g;
    g.kind = KVD_GROUP, g.first = 1, g.last = 2;
    g.text = pp_text_object("G").text;
    Trace t = trace(kvpp_write(pp_one_slide({x, a, b, c, g})));
    EXPECT_EQ(text_of(t), "X\n|C\n|G\n|A\n|B\n|");
    // A group just before its members changes nothing; one whose first member is the first
    // object keeps the order.
    KvDrawObject g0 = g;
    g0.first = 2, g0.last = 3;
    Trace before = trace(kvpp_write(pp_one_slide({x, g0, b, c})));
    EXPECT_EQ(text_of(before), "X\n|G\n|B\n|C\n|");
    KvDrawObject g1 = g;
    g1.first = 0, g1.last = 1;
    Trace head = trace(kvpp_write(pp_one_slide({a, b, g1})));
    EXPECT_EQ(text_of(head), "A\n|B\n|G\n|");
    // The sample's slides over the master: its objects first without its placeholders' texts.
    Trace s = trace(sample());
    std::string text = text_of(s);
    EXPECT_EQ(text.find("Master"), std::string::npos) << text;
    EXPECT_EQ(text.rfind("LUMIVEX Quarterly Review\n|", 0), 0u) << text;
}

TEST(PpForms, ByteOrdersAndContainersGiveOneDrawing) {
    Trace intel = trace(sample());
    std::vector<std::vector<BYTE>> forms = {sample(true), kvpp_compound(sample()),
                                            kvpp_compound(sample(true))};
    for (size_t i = 0; i < forms.size(); ++i) {
        SCOPED_TRACE(i);
        Trace t = trace(forms[i]);
        EXPECT_EQ(without_fonts(t.items), without_fonts(intel.items));
        EXPECT_EQ(text_of(t), text_of(intel));
    }
    // The "PP40" stream in a compound file that gsf writes.
    if (system("command -v gsf >/dev/null 2>&1") != 0) GTEST_SKIP() << "gsf is not installed";
    namespace fs = std::filesystem;
    fs::path dir = fs::path(w16test_root()) / "ppgsf";
    fs::create_directories(dir);
    std::vector<BYTE> plain = sample(true);
    std::ofstream(dir / "PP40", std::ios::binary).write((const char*)plain.data(), (long)plain.size());
    std::string cmd = "cd '" + dir.string() + "' && gsf createole out.ppt PP40 >/dev/null 2>&1";
    ASSERT_EQ(system(cmd.c_str()), 0);
    Trace g = trace(kvtest_host_file((dir / "out.ppt").string()));
    EXPECT_EQ(g.open, 0);
    EXPECT_EQ(without_fonts(g.items), without_fonts(intel.items));
}

// The words of a text, in order, without the bullets' tabs and line ends.
std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> out;
    std::string w;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '|') {
            if (!w.empty()) out.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    if (!w.empty()) out.push_back(w);
    return out;
}

// What a command prints (stdout and stderr) and its exit status.
std::string run_capture(const std::string& cmd, int* status) {
    std::string out;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) {
        *status = -1;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    *status = pclose(p);
    return out;
}

TEST(PpOracle, LibmwawReadsTheTextOfWhatItAccepts) {
    // libmwaw reads PowerPoint 4 for LibreOffice and mwaw2text: every writer file it accepts
    // gives the words the filter gives; a file it refuses is named with its own message (its
    // reader is stricter than the format: minimal files are refused).
    namespace fs = std::filesystem;
    fs::path dir = fs::path(w16test_root()) / "ppmwaw";
    fs::create_directories(dir);
    std::vector<std::pair<std::string, std::vector<BYTE>>> files = {
        {"intel.ppt", sample()},
        {"mac.ppt", sample(true)},
        {"compound.ppt", kvpp_compound(sample())},
    };
    for (const KvFixture& f : ks89pp2_fixtures())
        if (f.name.find('.') == std::string::npos) files.push_back({f.name + ".ppt", f.bytes});
    int accepted = 0;
    std::string refusals;
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        fs::path file = dir / name;
        std::ofstream(file, std::ios::binary).write((const char*)bytes.data(), (long)bytes.size());
        int status = 0;
        std::string out = run_capture("mwaw2text '" + file.string() + "'", &status);
        ASSERT_NE(status, -1);
        ASSERT_EQ(out.find("not found"), std::string::npos) << "mwaw2text is not installed";
        if (status != 0 || out.empty()) {
            refusals += name + ": " + out.substr(0, out.find('\n')) + "; ";
            continue;
        }
        ++accepted;
        EXPECT_EQ(words_of(out), words_of(text_of(trace(bytes))));
    }
    if (!accepted) GTEST_SKIP() << "libmwaw refuses every writer file: " << refusals;
}

TEST(PpBuilds, OlderBuildEqualsNewerButForItsDifferences) {
    // The sample without hatched fills, orientations or long pieces reads alike in both.
    KvDrawing d = kvdrawing_sample();
    for (KvDrawPage& p : d.pages)
        for (KvDrawObject& o : p.objects) {
            o.orientation = 0, o.flipped = false;
            if (o.fill_type == 1) o.fill_type = 4;
        }
    std::vector<BYTE> f = kvpp_write(d);
    Trace a = trace(f), b = trace(f, true);
    EXPECT_EQ(a.items, b.items);
    // Hatched fills: no background mode or colour in the older build.
    Trace sa = trace(sample()), sb = trace(sample(), true);
    EXPECT_EQ(sa.count("SOVA_BKCOLOR"), 1);
    EXPECT_EQ(sb.count("SOVA_BKCOLOR"), 0);
    EXPECT_EQ(sa.count("SOVA_BKMODE 2"), 1);
    EXPECT_EQ(sb.count("SOVA_BKMODE 2"), 0);
    // A font list of stride 70: the older build steps by it, the newer by 66.
    KvPpOptions wide;
    wide.font_stride = 70;
    std::vector<BYTE> w = kvpp_write(kvdrawing_sample(), wide);
    Trace wa = trace(w), wb = trace(w, true);
    EXPECT_NE(wb.find("SOVA_FONT 184 400 100 Times New Roman"), "");
    EXPECT_EQ(wa.find("SOVA_FONT 184 400 100 Times New Roman"), "");
    // An entry of more than 64 KB is read whole: every character of its lines comes out.
    for (const KvFixture& x : ks89pp_fixtures()) {
        if (x.name != "entry_64k") continue;
        for (bool older : {false, true}) {
            Trace t = trace(x.bytes, older);
            std::string s = text_of(t);
            EXPECT_EQ(std::count(s.begin(), s.end(), 'x'), 70000 - 70000 / 61) << older;
        }
    }
}

TEST(PpRestart, EachSlideIsOneChunkRebuiltAlone) {
    for (bool older : {false, true})
        for (bool mac : {false, true}) {
            if (older && mac) continue;
            SCOPED_TRACE(std::string(older ? "older" : "newer") + (mac ? " mac" : " intel"));
            std::vector<BYTE> f = sample(mac);
            ChRestartReport r =
                ch_restart_check([&] { return chdoc_open(pp_filter(older), f, PP_ID); });
            EXPECT_TRUE(r.opened);
            EXPECT_TRUE(r.ok) << r.failure;
            ASSERT_EQ(r.built.size(), 3u);
            for (const auto& s : r.built) EXPECT_EQ(s.size(), 1u);
        }
    // A damaged compound file whose stream gives bytes by where a read starts.
    for (const KvFixture& f : ks89pp2_fixtures()) {
        if (f.name != "sample_mac_cfb_read_by_start") continue;
        ChRestartReport r = ch_restart_check([&] { return chdoc_open(pp_filter(false), f.bytes, PP_ID); });
        EXPECT_TRUE(r.ok) << r.failure;
    }
}

TEST(PpDamage, DamagedFilesEndCleanly) {
    for (bool older : {false, true})
        for (const KvFixture& f : older ? ks89pp_fixtures() : ks89pp2_fixtures()) {
            SCOPED_TRACE(f.name + (older ? " older" : ""));
            Trace t = trace(f.bytes, older);
            if (t.open != 0) {
                EXPECT_TRUE(t.open == VWERR_BADFORMAT || t.open == VWERR_NOSTREAM) << t.open;
                continue;
            }
            EXPECT_FALSE(t.lines.empty());
            EXPECT_NE(t.lines.back().find("_SOPUTBREAK 2"), std::string::npos) << t.lines.back();
        }
}

} // namespace
