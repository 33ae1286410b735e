// The 1-2-3 Release 3/4 filter through the chunker and the sheet engine, and through the trace
// sink: the cells of a two-sheet book (names, widths, label prefixes, group characters, numbers
// by row format and style, small numbers, formula results, errors and blanks), WK3 and WK4 modes,
// the chart sections, labels in pieces, the refusals, the row index over many rows and its far
// rows, damaged files, the restart check over every fixture, and ssconvert, wks2text and
// LibreOffice reading the same files (ours and SheetJS's) back.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <gtest/gtest.h>
#include <kvchunk.h>
#include <kvmemio.h>
#include "chdoc.h"
#include "sotrace.h"
#include "kvhosttool.h"
#include "kvsheetjs.h"
#include "ssoracle.h"
#include "ssdoc.h"
#include "w16test.h"
#include "wk4_fixtures.h"

namespace {

typedef SsGrid Grid;

std::string filter_path() {
    return chdoc_bin_path("KS89WK4.DLL");
}

struct Book {
    ChDoc d;
    Book(const std::vector<BYTE>& bytes, WORD id) : d(chdoc_open(filter_path(), bytes, id)) {
        if (d.chunker) chdoc_read_all(d);
    }
    ~Book() { chdoc_close(d); }
    WORD sections(WORD type) {
        WORD n = 0;
        for (WORD s = 0; s < chdoc_sections(d); ++s) {
            CHSECTION* info = _CHLOCKSECTIONINFO(d.hFile, s);
            if (info->wType == type) ++n;
        }
        return n;
    }
    Grid grid(WORD section, std::vector<std::string>* columns = nullptr) {
        return ss_section_grid(d.hFile, section, columns);
    }
};

std::string show(const Grid& g) {
    return ss_show(g);
}

const KvFixture& fixture(const char* name) {
    static std::vector<KvFixture> all = ks89wk4_fixtures();
    for (const KvFixture& f : all)
        if (f.name == name) return f;
    throw std::runtime_error(std::string("no fixture ") + name);
}

// The calls of a file through the trace sink.
struct Trace {
    SoTrace t;
    bool opened = false;
    Trace(const std::vector<BYTE>& file, WORD id,
          std::optional<std::pair<WORD, WORD>> columns = std::nullopt)
        : bytes(file) {
        IOOBJ io = nullptr;
        IOOPEN(&io, IOSPEC_CALLEROBJ, kvmemio_obj(kvmemio_new(bytes)), IOFLAG_READ);
        t.columns = columns;
        opened = sotrace_open(t, filter_path(), io, id);
        if (opened) sotrace_run(t);
    }
    ~Trace() { sotrace_close(t); }
    // "data S D F P A T" (storage, display, flags dword, precision, alignment, attributes),
    // "text A T N more M", "more N more M".
    std::vector<std::string> cells() const { return sotrace_cell_calls(t.calls); }
    std::vector<std::string> of(WORD id) const {
        std::vector<std::string> out;
        for (const SoCall& c : t.calls)
            if (c.mark == SOMARK_CALL && c.id == id) out.push_back(sotrace_args(c));
        return out;
    }

  private:
    std::vector<BYTE> bytes;
};

// The values of the data cells of a trace, as their 32-bit integers.
std::vector<long> values(const Trace& t) {
    std::vector<long> out;
    for (const SoCall& c : t.t.calls)
        if (c.mark == SOMARK_CALL && c.id == SO_PUTDATACELL && c.bytes(0).size() == SODATACELL_SIZE)
            out.push_back((LONG)kv_get32((const BYTE*)c.bytes(0).data() + SODC_VALUE));
    return out;
}

SHORT open_result(const std::vector<BYTE>& file, WORD id, VWFILTERINFO* info = nullptr) {
    std::vector<BYTE> bytes = file;
    IOOBJ io = nullptr;
    IOOPEN(&io, IOSPEC_CALLEROBJ, kvmemio_obj(kvmemio_new(bytes)), IOFLAG_READ);
    SoTrace t;
    sotrace_open(t, filter_path(), io, id);
    if (info) *info = t.info;
    SHORT r = t.open_result;
    sotrace_close(t);
    return r;
}

TEST(Wk4Cells, TwoNamedSheetsAndCharts) {
    Book b(fixture("wk4").bytes, 1421);
    ASSERT_TRUE(b.d.chunker);
    std::vector<std::string> columns;
    EXPECT_EQ(show(b.grid(0, &columns)), "Item|Price|Tax|-\n"
                                         "1.50|($1,235)|25.0%|50\n"
                                         "7.00|$1|4200.0%|yes\n"
                                         "[Error]|||\n"
                                         "caf\xE9 \xA3" "5|||\n")
        << "row 2 shares row 1's formats; group 1 turns 0x82 and 0x9C into e acute and the pound";
    EXPECT_EQ(columns, (std::vector<std::string>{"A:14", "B:10", "C:6", "D:10"}))
        << "widths of record 7, the rest the sheet's default of record 6";
    columns.clear();
    EXPECT_EQ(show(b.grid(1, &columns)), "second|27-Apr-95 |\n||\n||3.25\n");
    EXPECT_EQ(columns, (std::vector<std::string>{"A:8", "B:12", "C:8"}));
    EXPECT_EQ(b.sections(SOSECT_SPREADSHEET), 2);
    EXPECT_EQ(b.sections(SOSECT_VECTOR), 2) << "one vector section per chart after the sheets";
    CHSECTION* s = _CHLOCKSECTIONINFO(b.d.hFile, 0);
    EXPECT_EQ(s->dwDateBase, (DWORD)SODATEBASE_1900);
    EXPECT_EQ(s->wDateFlag, SODATEF_LEAP1900);
    Trace t(fixture("wk4").bytes, 1421);
    EXPECT_EQ(t.of(SO_PUTSECTIONNAME), (std::vector<std::string>{" \"Sales\"", " \"Caf\xE9 costs\""}));
    std::vector<std::string> vh = t.of(SO_PUTVECTORHEADER);
    ASSERT_EQ(vh.size(), 2u);
    EXPECT_EQ(vh[0], " [14 00 00 00 00 00 40 1F 70 17 E8 03 E8 03 01 00 FF FF FF 00]")
        << "a white box of 8 x 6 inches";
    EXPECT_TRUE(t.t.ended);
}

TEST(Wk4Cells, StylesReachCellsInWk4ModeOnly) {
    // Row 1's entries: style 20 right and bold, 21 centred and italic, 22 the attributes of font
    // record 30 (italic) underlined by the font word's high byte, 23 no alignment.
    Trace wk4(fixture("wk3").bytes, 1421), wk3(fixture("wk3").bytes, 1403);
    std::vector<std::string> a = wk4.cells(), b = wk3.cells();
    ASSERT_GE(a.size(), 8u);
    ASSERT_GE(b.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(a.begin(), a.begin() + 8),
              (std::vector<std::string>{"text 0 0 4 more 0", "text 0 0 5 more 0", "text 0 0 3 more 0",
                                        "text 0 0 1 more 0", "data 6 4 0 2 1 1", "data 6 1 12 0 2 2",
                                        "data 6 2 0 1 0 6", "data 0 0 0 0 1 0"}))
        << "WK4 mode: labels take the row's alignment (none: left), numbers its style";
    EXPECT_EQ(std::vector<std::string>(b.begin(), b.begin() + 8),
              (std::vector<std::string>{"text 0 0 4 more 0", "text 1 0 5 more 0", "text 2 0 3 more 0",
                                        "text 3 0 1 more 0", "data 6 4 0 2 1 0", "data 6 1 12 0 1 0",
                                        "data 6 2 0 1 1 0", "data 0 0 0 0 1 0"}))
        << "WK3 mode: the label prefixes, numbers right-aligned without attributes";
    VWFILTERINFO info{};
    EXPECT_EQ(open_result(fixture("wk3").bytes, 1421, &info), VWERR_OK);
    EXPECT_STREQ(info.szName, "Lotus 1-2-3 Windows Release 4 or 5");
    EXPECT_EQ(info.wCharset, VWCHARSET_ANSI);
    EXPECT_EQ(open_result(fixture("wk4").bytes, 1403, &info), VWERR_OK);
    EXPECT_STREQ(info.szName, "Lotus 1-2-3 Release 3");
}

TEST(Wk4Cells, ValuesAndSpecials) {
    Trace t(fixture("wk3").bytes, 1403);
    std::vector<std::string> c = t.cells();
    std::vector<long> v = values(t);
    ASSERT_GE(c.size(), 16u);
    EXPECT_EQ(c[7], "data 0 0 0 0 1 0") << "0x0064: the integer 50, display flags 0";
    EXPECT_EQ(v[3], 50);
    EXPECT_EQ(c[9], "data 0 1 76 0 1 0")
        << "0x00A5: the integer 10 with display flags 64, and its column's currency flags";
    EXPECT_EQ(v[5], 10);
    EXPECT_EQ(c[11], "text 0 0 3 more 0") << "a formula's text result from record 26";
    EXPECT_EQ(c[12], "data 10 0 0 0 1 0") << "record 20: an error";
    EXPECT_EQ(c[13], "data 9 0 0 0 1 0") << "sign and exponent set, mantissa 0: blank";
}

TEST(Wk4Formats, EveryFormatByte) {
    // Format byte and style flag -> storage, display kind, flags dword, precision, alignment.
    struct Row {
        BYTE format;
        bool flag;
        const char* want;
    } rows[] = {
        {0x03, false, "6 4 0 3 1"},    {0x13, false, "6 3 0 3 1"},    {0x23, false, "6 1 9 3 1"},
        {0x23, true, "6 1 12 3 1"},    {0x33, true, "6 2 2 3 1"},     {0x43, false, "6 4 9 3 1"},
        {0x53, false, "6 0 0 0 1"},    {0x63, true, "6 0 2 0 1"},     {0x70, false, "6 0 0 0 0"},
        {0x71, false, "6 0 0 0 1"},    {0x72, false, "6 6 2171392 1616 1"},
        {0x73, false, "6 6 2105856 80 1"}, {0x74, false, "6 6 74240 1032 1"},
        {0x75, false, "6 0 0 0 0"},    {0x76, true, "6 0 2 0 1"},     {0x77, false, "6 7 786432 4096 1"},
        {0x78, false, "6 7 655360 4096 1"}, {0x79, false, "6 6 2179328 1672 1"},
        {0x7A, false, "6 6 2113792 136 1"}, {0x7B, false, "6 7 262144 4096 1"},
        {0x7C, false, "6 7 131072 4096 1"}, {0x7D, false, "6 0 0 0 0"},
        {0x7E, false, "6 0 0 0 1"},
    };
    const size_t n = sizeof rows / sizeof rows[0];
    KvLotus3 w(0x1000, 1, 0, (unsigned)n - 1);
    std::vector<KvLotus3::Entry> entries;
    for (const Row& r : rows) entries.push_back({r.format, r.flag, 0, 0});
    w.row_format(0, 0, entries).row_default(0, 1, 0x82);
    for (size_t i = 0; i < n; ++i) w.number(0, 0, (unsigned)i, 1.0);
    w.number(0, 1, 0, 1.0).small(0, 1, 1, 10).eof();
    Trace t(w.data(), 1403);
    std::vector<std::string> c = t.cells();
    ASSERT_EQ(c.size(), n + 2);
    for (size_t i = 0; i < n; ++i)
        EXPECT_EQ(c[i], std::string("data ") + rows[i].want + " 0")
            << "format " << (int)rows[i].format << " flag " << rows[i].flag;
    EXPECT_EQ(c[n], "data 6 4 1 2 1 0")
        << "a row without entries takes the sheet default of kind 1: 0x82, fixed with bit 7";
    // A time of an integer cell shows 0.
    KvLotus3 tw(0x1000, 0, 0, 0);
    tw.row_format(0, 0, {{0x77, false, 0, 0}}).small(0, 0, 0, 10).eof();
    Trace tt(tw.data(), 1403);
    EXPECT_EQ(tt.cells(), (std::vector<std::string>{"data 0 7 786432 4096 1 0"}));
    EXPECT_EQ(values(tt), (std::vector<long>{0}));
}

TEST(Wk4Labels, PiecesBarsAndGroups) {
    Trace t(fixture("labels").bytes, 1403);
    std::vector<std::string> c = t.cells();
    EXPECT_EQ(c, (std::vector<std::string>{"text 0 0 128 more 1", "more 128 more 1", "more 128 more 1",
                                           "more 128 more 0", "text 0 0 3 more 0", "text 2 0 7 more 0",
                                           "text 0 0 0 more 0"}))
        << "600 characters cut at 512 in four pieces; '|' dropped; a 0 prefix gives no text";
    Book b(fixture("labels").bytes, 1403);
    Grid g = b.grid(0);
    ASSERT_GE(g.size(), 2u);
    EXPECT_EQ(g[0][1], "bar");
    EXPECT_EQ(g[1][0], "a\xAD" "b\xE9" "cde") << "group 1 at 0x3A the soft hyphen, group 2 0x82 e "
                                                 "acute, 0x1F dropped, three-byte codes dropped";
}

TEST(Wk4Open, RefusalsAndEmptyFiles) {
    EXPECT_EQ(open_result(fixture("wk4_length_25").bytes, 1421), VWERR_BADFORMAT);
    EXPECT_EQ(open_result(fixture("wk4_version_1001").bytes, 1421), VWERR_BADFORMAT);
    KvLotus3 before(0x1000, 0, 0, 0), after(0x1000, 0, 0, 0);
    before.password().label(0, 0, 0, '\'', "x").eof();
    after.label(0, 0, 0, '\'', "x").password().eof();
    EXPECT_EQ(open_result(before.data(), 1403), VWERR_PROTECTED);
    EXPECT_EQ(open_result(after.data(), 1403), VWERR_OK);
    Trace t(fixture("header_only").bytes, 1403);
    EXPECT_EQ(t.of(SO_PUTSECTIONTYPE), (std::vector<std::string>{" 1"})) << "one empty sheet";
    EXPECT_EQ(t.of(SO_PUTBREAK), (std::vector<std::string>{" 2 0"}));
    EXPECT_EQ(t.of(SO_PUTCOLUMNINFO).size(), 1u) << "the last column of an empty file is 0";
}

TEST(Wk4Open, SheetNames) {
    // Sheets 0, 25, 26 and 255 by their letters; a name of another sheet is not used; a long
    // name is cut to 15.
    KvLotus3 w(0x1000, 0, 255, 0);
    w.sheet_name(300, "other").sheet_name(3, "a name of twenty chars");
    for (unsigned s : {0u, 3u, 25u, 26u, 255u}) w.label(s, 0, 0, '\'', "x");
    w.eof();
    Trace t(w.data(), 1403);
    std::vector<std::string> names = t.of(SO_PUTSECTIONNAME);
    ASSERT_EQ(names.size(), 256u);
    EXPECT_EQ(names[0], " \"A\"");
    EXPECT_EQ(names[3], " \"a name of twent\"");
    EXPECT_EQ(names[25], " \"Z\"");
    EXPECT_EQ(names[26], " \"AA\"");
    EXPECT_EQ(names[255], " \"IV\"");
}

TEST(Wk4Cells, ChunkOfAColumnRange) {
    KvLotus3 w(0x1000, 1, 0, 7);
    for (unsigned r = 0; r < 2; ++r)
        for (unsigned c = 0; c < 8; ++c) w.small(0, r, c, (WORD)((r * 10 + c) * 2));
    w.eof();
    Trace t(w.data(), 1403, std::make_pair<WORD, WORD>(3, 5));
    EXPECT_EQ(values(t), (std::vector<long>{3, 4, 5, 13, 14, 15}))
        << "columns 3..5 of each row, nothing of 0..2 and 6..7";
    EXPECT_TRUE(t.t.ended);
}

TEST(Wk4RowIndex, ManyRowsOverSeveralBlocks) {
    Book b(fixture("rows").bytes, 1421);
    ASSERT_TRUE(b.d.chunker);
    for (WORD s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        Grid g = b.grid(s);
        ASSERT_EQ(g.size(), 150u);
        for (unsigned r : {0u, 1u, 2u, 63u, 64u, 65u, 128u, 149u}) {
            char want[32];
            double v = s * 100000 + r * 10 + 2 + 0.5;
            snprintf(want, sizeof want, (r / 2) % 2 ? "%.1f" : "%.2f", v);
            EXPECT_EQ(g[r][2], want) << "row " << r;
        }
    }
    EXPECT_GT(chdoc_chunks(b.d, 0), 1);
}

TEST(Wk4RowIndex, FarRowsAndPastStyles) {
    // Record 0 claims 256 sheets of 65,536 rows, and the one row format names the last row of
    // the last sheet: past what the row index holds, so nothing is indexed or stored.
    auto start = std::chrono::steady_clock::now();
    {
        Trace t(wk4_far_row(256).data(), 1421);
        EXPECT_TRUE(t.t.user_blocks.empty());
        EXPECT_EQ(t.of(SO_PUTSECTIONTYPE).size(), 256u);
        EXPECT_TRUE(t.t.ended);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // A kind-2 row naming a row not yet indexed takes the defaults.
    Book gap(fixture("wk4_rowformat_far_row").bytes, 1421);
    EXPECT_EQ(gap.grid(0)[2][0], "7") << "no format: the sheet default, general";
    // A style number past the 256 styles means no style (not style 20 of its low byte).
    Trace t(fixture("wk4_style_past_block").bytes, 1421);
    EXPECT_EQ(t.cells()[4], "data 6 4 0 2 1 0");
}

TEST(Wk4Cells, EmptyCellsUpToAFarCell) {
    // Every position before the far number is an empty cell; the number ends the sheet.
    Trace far_cell(fixture("far_cell").bytes, 1421);
    EXPECT_TRUE(far_cell.t.ended);
    std::vector<std::string> cells = far_cell.of(SO_PUTDATACELL);
    EXPECT_EQ(cells.size() + far_cell.of(SO_PUTTEXTCELL).size(), 256u * 256);
    EXPECT_EQ(values(far_cell).back(), 7);
    // A cell past the sheet's last column is found ahead of the walk, then passed over once the
    // walk is beyond its row; one below the sheet's last row (row 65,280 of a sheet of 4 rows,
    // the far cell's row word damaged) is passed over at once: the next cell is still found.
    KvLotus3 w(0x1000, 3, 0, 3);
    w.small(0, 1, 200, 0x0090).small(0, 65280, 0, 0x0014).small(0, 2, 1, 0x000A).eof();
    Trace t(w.data(), 1403);
    EXPECT_TRUE(t.t.ended);
    std::vector<long> v = values(t);
    ASSERT_EQ(v.size(), 10u) << "rows 0 and 1 empty, then row 2 up to its cell";
    EXPECT_EQ(v.back(), 5);
}

TEST(Wk4Damage, DamagedFilesEndInTheGrid) {
    for (const KvFixture& f : wk4_cuts()) {
        SCOPED_TRACE(f.name);
        Book b(f.bytes, f.id);
        if (b.d.chunker) {
            EXPECT_GE(b.sections(SOSECT_SPREADSHEET), 1);
        }
    }
    {
        Book cut(wk4_cuts()[20].bytes, 1421);
        EXPECT_EQ(show(cut.grid(0)), "Item|Price|Tax|\n") << "the cells before the cut are shown";
    }
    Book missing(fixture("wk4_textresult_missing").bytes, 1421);
    Grid g = missing.grid(0);
    ASSERT_GE(g.size(), 3u) << show(g);
    ASSERT_GE(g[2].size(), 4u) << show(g);
    EXPECT_EQ(g[2][3], "[Error]") << "a text result without its record 26";
}

TEST(Wk4Restart, EveryFixtureRebuildsAsBuilt) {
    for (const KvFixture& f : ks89wk4_fixtures()) {
        SCOPED_TRACE(f.name);
        ChRestartReport r =
            ch_restart_check([&] { return chdoc_open(filter_path(), f.bytes, f.id); });
        if (r.opened) {
            EXPECT_TRUE(r.ok) << r.failure;
        }
    }
}

// ---- read back by ssconvert ----

bool run(const std::string& cmd) {
    return system((cmd + " >/dev/null 2>&1").c_str()) == 0;
}

// Texts exactly, numbers by value.
bool same_cell(const std::string& ours, const std::string& theirs) {
    return ss_same_cell(ours, theirs);
}

TEST(Wk4Oracle, SsconvertReadsTheSameCellsOfEachSheet) {
    ASSERT_TRUE(run("command -v ssconvert"));
    // General numbers of the ten-byte and the small-number code (halved, and scaled by its
    // flags), labels of every prefix, formula results of both kinds, on two named sheets.
    KvLotus3 w(0x1000, 4, 1, 3);
    w.sheet_name(0, "Prices").sheet_name(1, "Totals");
    w.label(0, 0, 0, '\'', "Item").label(0, 0, 1, '"', "Count").label(0, 0, 2, '^', "Price");
    // Cells in row order, as 1-2-3 writes them.
    for (unsigned r = 1; r <= 4; ++r) {
        w.label(0, r, 0, '\'', "row " + std::to_string(r)).small(0, r, 1, (WORD)((r * 7 - 20) * 2));
        w.number(0, r, 2, r * 1.25 + 1000);
        if (r == 2) w.small(0, r, 3, 0x00A5);
        if (r == 3) w.formula(0, r, 3, 42);
        if (r == 4) w.formula_text(0, r, 3, "done");
    }
    w.number(1, 0, 0, -123456.75).small(1, 1, 1, 0x0064).eof();
    char dir[] = "/tmp/wk4_oracle_XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    std::string d = dir, file = d + "/book.wk3";
    {
        std::vector<BYTE> bytes = w.data();
        std::ofstream(file, std::ios::binary).write((const char*)bytes.data(), bytes.size());
    }
    ASSERT_TRUE(run("ssconvert -I Gnumeric_lotus:lotus -S '" + file + "' '" + d + "/out_%s.csv'"));
    Book b(w.data(), 1403);
    ASSERT_TRUE(b.d.chunker);
    const char* names[] = {"Prices", "Totals"};
    for (WORD s = 0; s < 2; ++s) {
        SCOPED_TRACE(names[s]);
        Grid ours = b.grid(s), theirs = ss_read_csv(d + "/out_" + names[s] + ".csv");
        ASSERT_FALSE(theirs.empty());
        for (size_t r = 0; r < theirs.size(); ++r)
            for (size_t c = 0; c < theirs[r].size(); ++c) {
                std::string o = r < ours.size() && c < ours[r].size() ? ours[r][c] : "";
                EXPECT_TRUE(same_cell(o, theirs[r][c]))
                    << "row " << r << " column " << c << ": expected \"" << theirs[r][c]
                    << "\", got \"" << o << "\"";
            }
    }
    if (!HasFailure()) run("rm -rf '" + d + "'");
}

// ---- written by SheetJS ----

// SheetJS's WK3 of two named sheets: its last-sheet byte holds the count, so a third, empty
// sheet "C" follows. Labels, booleans (as "TRUE") and numbers of 1 and above read as SheetJS
// meant them; its reals below 1 are written wrong (0.75 as 2.75), and those read as ssconvert
// reads the same bytes. A version word of 0x1002 makes it a WK4, read in WK4 mode alike.
TEST(Wk4SheetJs, Wk3SheetsAsSheetJsMeantThem) {
    ASSERT_TRUE(run("command -v ssconvert"));
    KvSjsSheet alpha{"Alpha",
                     {{"Item", "Count", "Price"},
                      {"apple", 3.0, 1.25},
                      {"pear", -7.0, 12.5},
                      {KvSjsCell::boolean(true), 40000.0, -2.5},
                      {"caf\xc3\xa9", {}, 1e10}}};
    KvSjsSheet beta{"Beta", {{"small", 0.75, 0.1}, {{}, 2.0, "last"}}};
    char dir[] = "/tmp/wk4_sheetjs_XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    std::string d = dir, file = d + "/book.wk3", why;
    ASSERT_TRUE(kvsheetjs_write("wk3", {alpha, beta}, file, &why)) << why;
    ASSERT_TRUE(run("ssconvert -I Gnumeric_lotus:lotus -S '" + file + "' '" + d + "/out_%s.csv'"));
    Grid small = ss_read_csv(d + "/out_Beta.csv");
    ASSERT_EQ(small.size(), 2u);
    ASSERT_EQ(small[0].size(), 3u);
    EXPECT_NE(small[0][1], "0.75"); // SheetJS's fault, which the expectation follows
    Grid beta_read = kvsheetjs_meant(beta);
    beta_read[0][1] = small[0][1], beta_read[0][2] = small[0][2];
    std::vector<BYTE> bytes = kvtest_host_file(file);
    ASSERT_GT(bytes.size(), 6u);
    for (WORD version : {0x1000, 0x1002}) {
        SCOPED_TRACE(version);
        bytes[4] = (BYTE)(version & 0xFF), bytes[5] = (BYTE)(version >> 8);
        Book b(bytes, version == 0x1002 ? 1421 : 1403);
        ASSERT_TRUE(b.d.chunker);
        ASSERT_EQ(b.sections(SOSECT_SPREADSHEET), 3);
        EXPECT_EQ(ss_grid_differences(b.grid(0), kvsheetjs_meant(alpha)), "");
        EXPECT_EQ(ss_grid_differences(b.grid(1), beta_read), "");
        EXPECT_EQ(ss_grid_differences(b.grid(2), {}), ""); // no cell
        const char* names[] = {"Alpha", "Beta", "C"};
        for (WORD s = 0; s < 3; ++s)
            EXPECT_STREQ(_CHLOCKSECTIONINFO(b.d.hFile, s)->szName, names[s]);
    }
    if (!HasFailure()) run("rm -rf '" + d + "'");
}

// ---- read back by wks2text and LibreOffice ----

// A grid of an oracle in the character set the filter shows (ANSI): its UTF-8 texts recoded, or,
// for an oracle that read the label bytes as Windows-1252 (wks2text), those bytes taken back and
// read as the default character group 1 is, code page 850.
Grid as_ansi(const Grid& theirs, bool bytes_as_1252) {
    Grid bytes = ss_recode_grid(theirs, "UTF-8", "CP1252");
    return bytes_as_1252 ? ss_recode_grid(bytes, "CP850", "CP1252") : bytes;
}

// SheetJS's WK3 (as 0x1000 and, patched, 0x1002 in WK4 mode) and a WK3 of our writer with
// accents of character group 1: wks2text reads every sheet, LibreOffice writes a file a sheet
// (the three files in one run; the sheet SheetJS leaves unnamed is its "Sheet3", ours "C"), and
// ssconvert reads the accents as the filter does. Numbers by value: wks2text gives six digits,
// LibreOffice eight; SheetJS's wrong reals below 1 are what all of them read.
TEST(Wk4Oracle, Wks2textAndLibreOfficeReadTheSameSheets) {
    ASSERT_TRUE(kvtool_have("ssconvert") && kvtool_have("wks2text") && kvtool_have("soffice"))
        << "gnumeric, libwps-tools and libreoffice-calc-nogui are in .ci/packages";
    std::string dir = kvtool_dir("wk4_oracle"), why, sheetjs = dir + "/sheetjs.wk3";
    KvSjsSheet alpha{"Alpha",
                     {{"Item", "Count", "Price"},
                      {"apple", 3.0, 1.25},
                      {KvSjsCell::boolean(false), -7.0, 123456.789},
                      {"fractions", 0.75, 0.1}}};
    KvSjsSheet beta{"Beta", {{"x", 2.0}, {{}, {}, "last"}}};
    ASSERT_TRUE(kvsheetjs_write("wk3", {alpha, beta}, sheetjs, &why)) << why;
    std::vector<BYTE> bytes = kvtest_host_file(sheetjs);
    ASSERT_GT(bytes.size(), 6u);
    bytes[4] = 0x02, bytes[5] = 0x10;
    const std::string wk4 = dir + "/patched.wk4";
    kvtool_write(wk4, bytes);
    // Group 1 is code page 850: 0x82 e acute, 0x9C the pound, 0x8A e grave, 0xA4 n tilde.
    KvLotus3 w(0x1000, 3, 1, 2);
    w.sheet_name(0, "Menu").sheet_name(1, "Stock");
    w.label(0, 0, 0, '\'', "caf\x82 \x9C" "5").label(0, 0, 1, '"', "cr\x8Ame").small(0, 0, 2, 14);
    w.label(0, 1, 0, '^', "se\xA4or").number(0, 1, 1, -1234.5).formula(0, 1, 2, 42);
    w.label(0, 3, 2, '\'', "end").label(1, 0, 0, '\'', "flour").number(1, 0, 1, 0.25).eof();
    const std::string accents = dir + "/accents.wk3";
    kvtool_write(accents, w.data());
    ASSERT_TRUE(ss_soffice_csv(dir, {sheetjs, wk4, accents}));

    const struct {
        std::string file;
        WORD id;
        std::vector<std::string> lo_names;
    } books[] = {{sheetjs, 1403, {"Alpha", "Beta", "Sheet3"}},
                 {wk4, 1421, {"Alpha", "Beta", "Sheet3"}},
                 {accents, 1403, {"Menu", "Stock"}}};
    for (const auto& k : books) {
        SCOPED_TRACE(k.file);
        Book b(kvtest_host_file(k.file), k.id);
        ASSERT_TRUE(b.d.chunker);
        ASSERT_EQ(b.sections(SOSECT_SPREADSHEET), k.lo_names.size());
        std::vector<Grid> text = ss_wks2text(k.file);
        ASSERT_EQ(text.size(), k.lo_names.size());
        for (WORD s = 0; s < k.lo_names.size(); ++s) {
            SCOPED_TRACE(s);
            Grid ours = b.grid(s);
            EXPECT_EQ(ss_grid_differences(ours, as_ansi(text[s], true), 1e-5), "");
            Grid lo = ss_soffice_sheet(dir, k.file, k.lo_names[s]);
            EXPECT_EQ(ss_grid_differences(ours, as_ansi(lo, false), 1e-7), "");
        }
    }
    ASSERT_TRUE(
        run("ssconvert -I Gnumeric_lotus:lotus -S '" + accents + "' '" + dir + "/g_%s.csv'"));
    Book b(w.data(), 1403);
    EXPECT_EQ(b.grid(0)[0][0], "caf\xE9 \xA3" "5");
    EXPECT_EQ(ss_grid_differences(b.grid(0), as_ansi(ss_read_csv(dir + "/g_Menu.csv"), false)), "");
    EXPECT_EQ(ss_grid_differences(b.grid(1), as_ansi(ss_read_csv(dir + "/g_Stock.csv"), false)),
              "");
}

} // namespace
