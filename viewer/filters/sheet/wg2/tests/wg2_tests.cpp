// The 1-2-3 for OS/2 filter through the trace sink, the chunker and the sheet engine: the cells
// of a worksheet (labels in pieces, numbers and formulas of ten-byte reals, text results, blanks,
// the packed entries of column runs), styles with their formats, alignments and attributes, date
// and time pictures, widths, sheets and their names, the discovery without the workbook records,
// protection, the chart sections (names, header, font, the pie slices of a chart structure given
// through the section data), the damage rows, and the restart check over every fixture. Nothing
// else reads these files: the expectations are written out by hand.
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <kvchunk.h>
#include <kvmemio.h>
#include "chdoc.h"
#include "sotrace.h"
#include "ssdoc.h"
#include "w16test.h"
#include "wg2_fixtures.h"
#include "../wg2_chart.h"

namespace {

typedef SsGrid Grid;

std::string filter_path() {
    return chdoc_bin_path("KS89WG2.DLL");
}

const KvFixture& fixture(const char* name) {
    static std::vector<KvFixture> all = ks89wg2_fixtures();
    for (const KvFixture& f : all)
        if (f.name == name) return f;
    throw std::runtime_error(std::string("no fixture ") + name);
}

struct Book {
    ChDoc d;
    Book(const std::vector<BYTE>& bytes, WORD id = 1430)
        : d(chdoc_open(filter_path(), bytes, id)) {
        if (d.chunker) chdoc_read_all(d);
    }
    ~Book() { chdoc_close(d); }
    Grid grid(WORD section, std::vector<std::string>* columns = nullptr) {
        return ss_section_grid(d.hFile, section, columns);
    }
    CHSECTION* info(WORD s) { return _CHLOCKSECTIONINFO(d.hFile, s); }
};

// The calls of a file through the trace sink.
struct Trace {
    SoTrace t;
    bool opened = false;
    std::vector<BYTE> bytes;
    explicit Trace(const std::vector<BYTE>& file, WORD id = 1430, bool run = true) : bytes(file) {
        IOOBJ io = nullptr;
        IOOPEN(&io, IOSPEC_CALLEROBJ, kvmemio_obj(kvmemio_new(bytes)), IOFLAG_READ);
        opened = sotrace_open(t, filter_path(), io, id);
        if (opened && run) sotrace_run(t);
    }
    ~Trace() { sotrace_close(t); }
    // The cell calls: "text A T len more M", "data S D F P A T", "more len more M".
    std::vector<std::string> cells() const {
        std::vector<std::string> out;
        for (const SoCall& c : t.calls) {
            if (c.mark != SOMARK_CALL) continue;
            std::string rec = c.bytes(0);
            const BYTE* b = (const BYTE*)rec.data();
            if (c.id == SO_PUTDATACELL && rec.size() == SODATACELL_SIZE) {
                char s[80];
                snprintf(s, sizeof s, "data %u %u %08X %u %u %u", kv_get16(b + SODC_STORAGE),
                         kv_get16(b + SODC_DISPLAY), kv_get32(b + SODC_FLAGS),
                         kv_get16(b + SODC_PRECISION), kv_get16(b + SODC_ALIGN),
                         kv_get16(b + SODC_ATTR));
                out.push_back(s);
            }
            if (c.id == SO_PUTTEXTCELL && rec.size() >= SOTEXTATTR_SIZE)
                out.push_back("text " + std::to_string(kv_get16(b + 2)) + " " +
                              std::to_string(kv_get16(b + 4)) + " " + std::to_string(c.num(1)) +
                              " more " + std::to_string(c.num(3)));
            if (c.id == SO_PUTMORETEXT)
                out.push_back("more " + std::to_string(c.num(0)) + " more " +
                              std::to_string(c.num(2)));
        }
        return out;
    }
    std::vector<std::string> of(WORD id) const {
        std::vector<std::string> out;
        for (const SoCall& c : t.calls)
            if (c.mark == SOMARK_CALL && c.id == id) out.push_back(sotrace_args(c));
        return out;
    }
};

TEST(Wg2Open, RestartCheckOfEveryFixture) {
    for (const KvFixture& f : ks89wg2_fixtures()) {
        SCOPED_TRACE(f.name);
        ChRestartReport r =
            ch_restart_check([&] { return chdoc_open(filter_path(), f.bytes, f.id); });
        if (r.opened) {
            EXPECT_TRUE(r.ok) << r.failure;
        }
    }
}

TEST(Wg2Cells, Sheet) {
    Book b(fixture("sheet").bytes);
    ASSERT_TRUE(b.d.chunker);
    std::vector<std::string> columns;
    EXPECT_EQ(ss_show(b.grid(0, &columns)), "Item|1.50|27-Apr-95 |42\n"
                                            "bolt|$1,234.50|4/27/95 18:00:00 |3500\n"
                                            "|25.0%|12:00:00 |\n"
                                            "text result||1E+04|-2.25\n"
                                            "|||\n"
                                            "|||\n")
        << "cells run down the columns; the run skips row 2 and ends in a formatted blank";
    EXPECT_EQ(columns, (std::vector<std::string>{"A:8", "B:15", "C:8", "D:8"}))
        << "the sheet default 12000 in thirds of a half (8000), column B 15000, column D's "
           "negative width the default";
    CHSECTION* s = b.info(0);
    EXPECT_STREQ(s->szName, "A");
    EXPECT_EQ(s->dwDateBase, (DWORD)SODATEBASE_1899);
    EXPECT_EQ(s->wDateFlag, 0);
    EXPECT_TRUE(s->wLayoutOptions & SOLAYOUT_COLUMNMAJOR);
    EXPECT_EQ(s->dwLayoutCount, 6u) << "the last row index + 1";
}

TEST(Wg2Cells, CellCallsOfTheSheet) {
    // storage, display, flags, precision, alignment, attributes of every cell, down the columns.
    Trace t(fixture("sheet").bytes);
    ASSERT_TRUE(t.opened);
    const std::string empty = "data 9 0 00000000 0 1 0";
    EXPECT_EQ(t.cells(), (std::vector<std::string>{
                             "text 2 2 4 more 0",          // centred italic label of style 6
                             "text 0 0 4 more 0",          // style 0 of a group without records
                             empty,                        // a label of length 0
                             "text 0 0 11 more 0",         // the text result of record 791
                             empty, empty,                 // rows 4 and 5
                             "data 6 4 00000000 2 1 1",    // fixed 2, bold
                             "data 6 1 00000009 2 2 0",    // currency 2, centred
                             "data 6 2 00000000 1 1 0",    // percent 1
                             empty, empty, empty,          // record 798, rows 4 and 5
                             "data 6 6 00212200 1616 1 0", // code 601
                             "data 6 5 002D4100 18056 1 0", // picture 7: d 1, m 2, y 3, time 4
                             "data 6 7 000C0000 4096 1 0", // picture 9: a time
                             "data 6 3 00000000 0 1 0",    // code 70: 70 - 101 places held to 0
                             empty, empty,
                             "data 0 0 00000000 0 1 0",    // run: code 84 -> 42
                             "data 0 0 00000030 0 1 0",    // code 115 -> 7 on scale 0x30
                             empty,                        // the row the run skips
                             "data 6 4 00000000 2 1 1",    // a real of style 1
                             "data 9 1 00000009 2 2 0",    // formatted blank of style 2
                             empty,                        // past the run's entries
                         }));
    std::vector<std::string> layout = t.of(SO_CELLLAYOUTINFO);
    ASSERT_EQ(layout.size(), 1u);
}

TEST(Wg2Formats, FormatCodes) {
    // Format code -> display, flags, precision of a number cell.
    struct Row {
        unsigned code;
        const char* want;
    } rows[] = {
        {0, "0 00000000 0"},      {1, "4 00000000 0"},      {63, "4 00000000 62"},
        {64, "3 00000000 0"},     {103, "3 00000000 2"},    {127, "3 00000000 26"},
        {128, "0 00000000 0"},    {192, "4 00000009 0"},    {203, "4 00000009 2"},
        {256, "1 00000009 0"},    {302, "1 00000009 1"},    {384, "2 00000000 0"},
        {403, "2 00000000 2"},    {448, "0 00000000 0"},    {601, "6 00212200 1616"},
        {602, "6 00202200 80"},   {603, "6 00012200 1032"}, {604, "6 00214100 1672"},
        {605, "6 00204100 136"},  {606, "7 000C0000 4096"}, {607, "7 000A0000 4096"},
        {608, "7 00040000 4096"}, {609, "7 00020000 4096"}, {610, "0 00000000 0"},
        {65533, "0 00000000 0"},  {65535, "0 00000000 0"},
    };
    const size_t n = sizeof rows / sizeof rows[0];
    std::vector<KvWg2Style> styles;
    for (const Row& r : rows) {
        KvWg2Style s;
        s.format = r.code;
        s.picture = 99; // no such picture: general
        styles.push_back(s);
    }
    KvWg2 w;
    w.extent(1).workbook().chart_end();
    for (size_t i = 0; i < n; ++i) w.number(0, 0, (unsigned)i, 1, (unsigned)(i / 30), (unsigned)i);
    for (unsigned g = 0; g * 30 < n; ++g)
        w.styles(g, std::vector<KvWg2Style>(styles.begin() + g * 30,
                                            styles.begin() + std::min(n, (size_t)g * 30 + 30)));
    w.eof();
    Trace t(w.data());
    std::vector<std::string> c = t.cells();
    ASSERT_EQ(c.size(), n);
    for (size_t i = 0; i < n; ++i)
        EXPECT_EQ(c[i].substr(7, c[i].size() - 7 - 4), rows[i].want) << "code " << rows[i].code;
}

TEST(Wg2Formats, Pictures) {
    // Element bytes -> display, flags, order word; separators (other bytes) take no order.
    struct Row {
        std::vector<BYTE> elements;
        bool general;
        const char* want;
    } rows[] = {
        {{22, 1, 24, 1, 26}, false, "6 00214100 1616"}, // month 1, day 2, year 3
        {{26, 22}, false, "6 00210100 640"},           // year 1, month 2
        {{28}, false, "6 00004100 8"},                  // a day alone
        {{16, 17, 18, 22}, false, "5 002C0100 4224"},   // time 1, month 2
        {{20, 21}, false, "7 000C0000 4096"},           // a time alone
        {{}, false, "7 000C0000 0"},                    // no elements
        {{}, true, "0 00000000 0"},                     // byte 80: general
    };
    KvWg2 w;
    w.extent(1).record(795, {0, 0, 0, 0});
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i)
        w.picture((unsigned)i + 1, rows[i].elements, rows[i].general);
    w.record(806, {0, 0}).record(801, {0, 0}).chart_end();
    std::vector<KvWg2Style> styles;
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        w.number(0, 0, (unsigned)i, 1, 0, (unsigned)i);
        KvWg2Style s;
        s.format = 65533;
        s.picture = (unsigned)i + 1;
        styles.push_back(s);
    }
    w.styles(0, styles).eof();
    Trace t(w.data());
    std::vector<std::string> c = t.cells();
    ASSERT_EQ(c.size(), sizeof rows / sizeof rows[0]);
    for (size_t i = 0; i < c.size(); ++i)
        EXPECT_EQ(c[i].substr(7, c[i].size() - 7 - 4), rows[i].want) << "picture " << i + 1;
}

TEST(Wg2Formats, AlignmentsAndAttributes) {
    // Number alignment codes 0-6 of data cells, label codes 0-5 of text cells, attribute flags.
    KvWg2 w;
    w.extent(1).workbook().chart_end();
    std::vector<KvWg2Style> styles(7);
    for (unsigned i = 0; i < 7; ++i) {
        styles[i].number_align = i;
        styles[i].label_align = i;
        w.number(0, 0, i, 1, 0, i);
    }
    for (unsigned i = 0; i < 6; ++i) w.label(0, 1, i, "x", 0, i);
    const unsigned attrs[] = {0x01, 0x02, 0x10, 0x20, 0x33, 0xFF, 0x0C};
    for (unsigned i = 0; i < 7; ++i) {
        KvWg2Style s;
        s.attr = attrs[i];
        styles.push_back(s);
        w.number(0, 2, i, 1, 0, 7 + i);
    }
    w.styles(0, styles).eof();
    Trace t(w.data());
    std::vector<std::string> c = t.cells();
    ASSERT_EQ(c.size(), 21u);
    const char* aligns[] = {"1", "0", "2", "1", "3", "0", "1"};
    for (unsigned i = 0; i < 7; ++i)
        EXPECT_EQ(c[i].substr(c[i].size() - 3, 1), aligns[i]) << "number alignment " << i;
    const char* labels[] = {"text 0", "text 0", "text 2", "text 1", "text 3", "text 0"};
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_EQ(c[7 + i].substr(0, 6), labels[i]) << "label alignment " << i;
    const char* attr[] = {"2", "4", "8", "1", "15", "0", "0"};
    for (unsigned i = 0; i < 7; ++i)
        EXPECT_EQ(c[14 + i].substr(c[14 + i].rfind(' ') + 1), attr[i]) << "attributes " << attrs[i];
}

TEST(Wg2Cells, LongLabelsAndTextResults) {
    // 300 bytes go as 128 + 128 + 44; a text result of record length 10 shows as an empty cell.
    KvWg2 w;
    w.extent(1).workbook().chart_end();
    w.label(0, 0, 0, std::string(300, 'a'));
    w.formula_text(0, 0, 1, "ab");
    w.formula_text(0, 0, 2, "abc");
    w.eof();
    Trace t(w.data());
    EXPECT_EQ(t.cells(), (std::vector<std::string>{"text 0 0 128 more 1", "more 128 more 1",
                                                   "more 44 more 0", "data 9 0 00000000 0 1 0",
                                                   "text 0 0 3 more 0"}));
}

TEST(Wg2Sheets, NamesAndSections) {
    // Sheets 0 and 2 hold cells, sheet 1 none: three sections, the empty one a single empty cell.
    Book b(fixture("sheet_gap").bytes);
    ASSERT_TRUE(b.d.chunker);
    ASSERT_EQ(chdoc_sections(b.d), 3);
    EXPECT_EQ(ss_show(b.grid(0)), "s0\n");
    EXPECT_EQ(ss_show(b.grid(1)), "\n");
    EXPECT_EQ(ss_show(b.grid(2)), "|\n|s2\n");
    EXPECT_STREQ(b.info(2)->szName, "C");
    // Sheet 27 is "AB", sheet 255 "IV", and a sheet number of 65535 is held to the 256th sheet.
    for (unsigned last : {27u, 255u, 65534u}) {
        SCOPED_TRACE(last);
        KvWg2 w;
        w.extent(1).workbook().chart_end().label(0, 0, 0, "a").label(last, 0, 0, "z").eof();
        Trace t(w.data());
        std::vector<std::string> names = t.of(SO_PUTSECTIONNAME);
        ASSERT_EQ(names.size(), last > 255 ? 256u : last + 1);
        EXPECT_EQ(names[27], " \"AB\"");
        if (last >= 255) {
            EXPECT_EQ(names[255], " \"IV\"");
        }
        EXPECT_TRUE(t.t.ended);
    }
}

TEST(Wg2Sheets, TwoSheetsAndTheirWidths) {
    Book b(fixture("two_sheets").bytes);
    ASSERT_TRUE(b.d.chunker);
    ASSERT_EQ(chdoc_sections(b.d), 3) << "two sheets and a chart";
    std::vector<std::string> columns;
    EXPECT_EQ(ss_show(b.grid(0, &columns)), "first|2\n");
    EXPECT_EQ(columns, (std::vector<std::string>{"A:8", "B:8"}));
    columns.clear();
    EXPECT_EQ(ss_show(b.grid(1, &columns)), "second||\n3.50||\n||far\n");
    EXPECT_EQ(columns, (std::vector<std::string>{"A:10", "B:8", "C:8"}));
    EXPECT_STREQ(b.info(1)->szName, "B");
    EXPECT_EQ(b.info(2)->wType, SOSECT_VECTOR);
    EXPECT_STREQ(b.info(2)->szName, "Chart 1");
}

TEST(Wg2Open, DiscoveryProtectionAndIds) {
    // Without the workbook records the cells are still found; a protected file is refused; a
    // file without record 256 opens.
    // (One document at a time: each holds a store that spills to a temporary file.)
    {
        Book plain(fixture("no_workbook").bytes);
        ASSERT_TRUE(plain.d.chunker);
        std::vector<std::string> columns;
        EXPECT_EQ(ss_show(plain.grid(0, &columns)), "plain\n4\n");
        EXPECT_EQ(columns, (std::vector<std::string>{"A:11"}));
    }
    {
        Book locked(fixture("protected").bytes);
        EXPECT_FALSE(locked.d.chunker);
        EXPECT_EQ((SHORT)locked.d.result, VWERR_PROTECTED);
    }
    {
        Book bare(fixture("no_header").bytes);
        ASSERT_TRUE(bare.d.chunker);
        EXPECT_EQ(ss_show(bare.grid(0)), "bare\n");
    }
    Trace chart(fixture("chart_file").bytes, 1431, false);
    ASSERT_TRUE(chart.opened);
    EXPECT_STREQ(chart.t.info.szName, "Lotus 1-2-3 OS/2 Chart");
    EXPECT_EQ(chart.t.info.wCharset, VWCHARSET_PC);
    Trace sheet(fixture("sheet").bytes, 1430, false);
    EXPECT_STREQ(sheet.t.info.szName, "Lotus 1-2-3 OS/2 Release 2");
    EXPECT_EQ(sheet.t.info.wClass, VWCLASS_SPREADSHEET);
}

TEST(Wg2Damage, DamagedFilesEndInTheGrid) {
    for (const KvFixture& f : ks89wg2_fixtures()) {
        if (f.name.rfind("sheet_", 0) != 0) continue;
        SCOPED_TRACE(f.name);
        Book b(f.bytes, f.id);
        if (b.d.chunker) {
            EXPECT_GE(chdoc_sections(b.d), 1);
        }
    }
    // A cell claiming sheet 65535 makes 256 sheets, not more (the chunker's section table
    // holds fewer: the file ends where it is full).
    {
        Trace wide(fixture("sheet_wg2_sheet_65535").bytes);
        EXPECT_EQ(wide.of(SO_PUTSECTIONNAME).size(), 256u);
        EXPECT_TRUE(wide.t.ended);
    }
    // A picture record running past the end of the file ends every search there: the records
    // behind it are not reached, and the sheet is one empty cell.
    Book pic(fixture("sheet_picture_unended").bytes);
    ASSERT_TRUE(pic.d.chunker) << pic.d.err << " " << pic.d.result;
    EXPECT_EQ(ss_show(pic.grid(0)), "\n");
}

// ---- charts ----

TEST(Wg2Charts, SectionsNamesAndHeader) {
    // Charts 1, 3 and 12: chart 2 is missing and passed over; every chart section has the header
    // widened by 100 and the font of height (3000 - 0) / 50.
    Trace t(fixture("charts").bytes);
    ASSERT_TRUE(t.opened);
    EXPECT_TRUE(t.t.ended);
    EXPECT_EQ(t.of(SO_PUTSECTIONNAME),
              (std::vector<std::string>{" \"A\"", " \"Chart 1\"", " \"Chart 3\"", " \"Chart 12\""}));
    std::vector<std::string> headers;
    for (const SoCall& c : t.t.calls)
        if (c.mark == SOMARK_CALL && c.id == SO_PUTVECTORHEADER) {
            std::string h_bytes = c.bytes(0);
        const BYTE* h = (const BYTE*)h_bytes.data();
            ASSERT_EQ(c.bytes(0).size(), (size_t)SOVECTORHEADER_SIZE);
            char line[80];
            snprintf(line, sizeof line, "%d %d %d %d %d %d %d %u %08X", kv_get16(h),
                     (SHORT)kv_get16(h + 2), (SHORT)kv_get16(h + 4), (SHORT)kv_get16(h + 6),
                     (SHORT)kv_get16(h + 8), kv_get16(h + 10), kv_get16(h + 12), kv_get16(h + 14),
                     kv_get32(h + 16));
            headers.push_back(line);
        }
    EXPECT_EQ(headers, std::vector<std::string>(3, "20 -200 2200 3200 -200 144 144 5 00FFFFFF"));
    size_t fonts = 0;
    for (const SoCall& c : t.t.calls)
        if (c.mark == SOMARK_CALL && c.id == SO_VECTORATTR && c.num(0) == SOVA_FONT) {
            std::string f_bytes = c.bytes(2);
        const BYTE* f = (const BYTE*)f_bytes.data();
            EXPECT_EQ((SHORT)kv_get16(f), 60);
            EXPECT_EQ(f[17], 0x10);
            EXPECT_STREQ((const char*)f + 18, "Arial");
            ++fonts;
        }
    EXPECT_EQ(fonts, 3u);
    // A chart file is one unnamed section of type 6.
    Trace file(fixture("chart_file").bytes, 1431);
    EXPECT_TRUE(file.of(SO_PUTSECTIONNAME).empty());
    EXPECT_EQ(file.of(SO_PUTSECTIONTYPE), (std::vector<std::string>{" 6"}));
    EXPECT_TRUE(file.t.ended);
}

// A pie of n points, its structure given through the section data once the section is announced;
// the trace stops at every group's break when stop is set.
struct Pie {
    Trace t;
    explicit Pie(const std::vector<double>& values, bool stop = false)
        : t(fixture("chart_file").bytes, 1431, false) {
        if (stop) t.t.on_break = [](WORD kind) { return (WORD)(kind != SOBRK_CELL); };
        sotrace_section(t.t);
        WG2CHART c;
        memset(&c, 0, sizeof c);
        c.built = 1;
        c.type = 5;
        c.right = 2000;
        c.top = 2000;
        c.cx = 1000;
        c.cy = 1000;
        c.radius = 600;
        c.count = (WORD)values.size();
        for (size_t i = 0; i < values.size(); ++i) {
            c.points[i].value = values[i];
            c.points[i].colour = (LONG)(i % 15) + 1;
            c.points[i].line = 2;
            c.points[i].width = i == 0 ? -1 : 3;
        }
        t.t.r.SetSectionData(&c, t.t.proc);
    }
    void read_to_end() {
        for (int i = 0; i < 1000 && !t.t.ended; ++i) sotrace_read(t.t);
    }
    // The slices: "start end" of each 790 item, the label of each 801.
    std::vector<std::string> slices(size_t from = 0) const {
        std::vector<std::string> out;
        for (size_t k = from; k < t.t.calls.size(); ++k) {
            const SoCall& c = t.t.calls[k];
            if (c.mark != SOMARK_CALL || c.id != SO_VECTOROBJECT) continue;
            std::string d = c.bytes(2);
            const BYTE* b = (const BYTE*)d.data();
            if (c.num(0) == SOVO_PIEANGLES)
                out.push_back(std::to_string((SHORT)kv_get16(b + 8)) + " " +
                              std::to_string((SHORT)kv_get16(b + 10)));
            if (c.num(0) == SOVO_TEXTONELLIPSE)
                out.push_back(std::to_string((SHORT)kv_get16(b)) + " " +
                              std::to_string((SHORT)kv_get16(b + 8)) + " " + d.substr(16));
        }
        return out;
    }
};

TEST(Wg2Charts, PieSlices) {
    Pie p({1, 3});
    p.read_to_end();
    EXPECT_TRUE(p.t.t.ended);
    // Box of the labels: 600 x 4 / 3 = 800 around the centre.
    EXPECT_EQ(p.slices(), (std::vector<std::string>{"0 900", "200 450 1 (25%)", "900 3600",
                                                    "200 2250 3 (75%)"}));
    // The pen of the first point: width -1 taken as 1, line style 2 as pen style 1, colour 1
    // red; the label font (2000 - 0) / 20 high.
    bool pen = false, font = false;
    for (const SoCall& c : p.t.t.calls) {
        if (c.mark != SOMARK_CALL || c.id != SO_VECTORATTR) continue;
        std::string b_bytes = c.bytes(2);
        const BYTE* b = (const BYTE*)b_bytes.data();
        if (c.num(0) == SOVA_PEN && !pen) {
            EXPECT_EQ(kv_get16(b), 1);
            EXPECT_EQ((SHORT)kv_get16(b + 2), 1);
            EXPECT_EQ((SHORT)kv_get16(b + 4), 1);
            EXPECT_EQ(kv_get32(b + 6), 0x00FF0000u);
            pen = true;
        }
        if (c.num(0) == SOVA_FONT && (SHORT)kv_get16(b) == 100) font = true;
    }
    EXPECT_TRUE(pen);
    EXPECT_TRUE(font);
    // All zero: slices of angle 0 and 0 percent, against a total of 1.
    Pie zero({0, 0, 0});
    zero.read_to_end();
    EXPECT_EQ(zero.slices(), (std::vector<std::string>{"0 0", "200 0 0 (0%)", "0 0",
                                                       "200 0 0 (0%)", "0 0", "200 0 0 (0%)"}));
    // A value that is not finite draws as 0 and leaves the others' total alone.
    Pie odd({NAN, 1, INFINITY});
    odd.read_to_end();
    EXPECT_EQ(odd.slices(), (std::vector<std::string>{"0 0", "200 0 0 (0%)", "0 3600",
                                                      "200 1800 1 (100%)", "3600 3600",
                                                      "200 3600 0 (0%)"}));
}

TEST(Wg2Charts, PieResumesFromItsSaveData) {
    // Stopped at every slice's break, a read resumed from any stop's save data (with the section
    // data) gives the same slices as the read that went on.
    std::vector<double> values;
    for (int i = 0; i < 60; ++i) values.push_back(i % 7 + 1);
    Pie whole(values, true);
    whole.read_to_end();
    std::vector<std::string> all = whole.slices();
    ASSERT_EQ(all.size(), 120u);
    std::vector<std::vector<BYTE>> saves;
    for (const SoCall& c : whole.t.t.calls)
        if (c.mark == SOMARK_SAVE) saves.push_back(c.save);
    ASSERT_GE(saves.size(), 60u);
    BYTE section[sizeof(WG2CHART)];
    whole.t.t.r.GetSectionData(section, whole.t.t.proc);
    for (size_t k : {(size_t)0, (size_t)17, (size_t)58}) {
        SCOPED_TRACE(k);
        Pie again(values);
        again.t.t.r.SetSectionData(section, again.t.t.proc);
        std::vector<BYTE> save = saves[k];
        again.t.t.r.SetData(save.data(), again.t.t.proc);
        again.t.t.r.StreamSeek(again.t.t.local, again.t.t.proc);
        size_t from = again.t.t.calls.size();
        again.read_to_end();
        std::vector<std::string> rest = again.slices(from);
        ASSERT_EQ(rest.size(), 120 - 2 * (k + 1));
        EXPECT_EQ(rest, std::vector<std::string>(all.begin() + 2 * (k + 1), all.end()));
    }
}

TEST(Wg2Charts, ColoursAndLineStyles) {
    // Through the pie's pens and brushes: colour codes and line styles as the drawing gives them.
    struct Row {
        LONG colour;
        BYTE line;
        DWORD pen_colour, brush_colour;
        WORD style;
    } rows[] = {
        {-1, 1, 0x000000, 0x000000, 2},    {-5, 3, 0x000000, 0x000000, 3},
        {-3, 4, 0x000000, 0xFFFFFF, 4},    {-2, 6, 0xFFFFFF, 0xFFFFFF, 4},
        {-4, 8, 0xFFFFFF, 0xFFFFFF, 5},    {8, 5, 0x202020, 0x202020, 1},
        {15, 10, 0xCCCCCC, 0xCCCCCC, 10},  {0x123456, 254, 0x563412, 0x563412, 254},
        {0, 255, 0x000000, 0x000000, 0},   {2, 7, 0x0000FF, 0x0000FF, 0},
    };
    const size_t n = sizeof rows / sizeof rows[0];
    Pie p(std::vector<double>(n, 1));
    WG2CHART c;
    p.t.t.r.GetSectionData(&c, p.t.t.proc);
    for (size_t i = 0; i < n; ++i) {
        c.points[i].colour = rows[i].colour;
        c.points[i].line = rows[i].line;
    }
    p.t.t.r.SetSectionData(&c, p.t.t.proc);
    p.read_to_end();
    std::vector<const SoCall*> pens, brushes;
    for (const SoCall& k : p.t.t.calls) {
        if (k.mark != SOMARK_CALL || k.id != SO_VECTORATTR) continue;
        if (k.num(0) == SOVA_PEN) pens.push_back(&k);
        if (k.num(0) == SOVA_BRUSH) brushes.push_back(&k);
    }
    ASSERT_EQ(pens.size(), n);
    ASSERT_EQ(brushes.size(), n);
    for (size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        std::string pen_bytes = pens[i]->bytes(2), brush_bytes = brushes[i]->bytes(2);
        const BYTE* pen = (const BYTE*)pen_bytes.data();
        const BYTE* brush = (const BYTE*)brush_bytes.data();
        EXPECT_EQ(kv_get16(pen), rows[i].style) << "line style " << (int)rows[i].line;
        EXPECT_EQ(kv_get32(pen + 6), rows[i].pen_colour) << "colour " << rows[i].colour;
        EXPECT_EQ(kv_get32(brush + 2), rows[i].brush_colour) << "colour " << rows[i].colour;
    }
}

} // namespace
