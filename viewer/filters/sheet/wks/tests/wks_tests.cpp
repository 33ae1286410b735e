// The WKS family filter through the chunker and the sheet engine: the cells of a WK1 (label
// prefixes, LICS accents, integers, numbers of every numeric format, dates and times, formulas of
// number and text results), the variants (1-2-3 Release 1, VP-Planner with its split record,
// Quattro's length bytes and pages, Works for DOS field names and its end record, Works for
// Windows styles and stored numbers, Symphony's window and control bytes), pages, cells stored column by column, long labels in pieces, the
// "MN0" stream of a compound file, the format table row by row through the trace sink, the
// refusals, the restart check over every fixture, and ssconvert, wks2csv and LibreOffice
// reading the same files (ours and SheetJS's, the Works for Windows sample) back.
#include <algorithm>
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
#include "wks_fixtures.h"

namespace {

typedef SsGrid Grid;

std::string filter_path() {
    return chdoc_bin_path("KS89WKS.DLL");
}

struct Book {
    ChDoc d;
    Book(const std::vector<BYTE>& bytes, WORD id) : d(chdoc_open(filter_path(), bytes, id)) {
        if (d.chunker) chdoc_read_all(d);
    }
    ~Book() { chdoc_close(d); }
    WORD sections() {
        WORD n = 0;
        for (WORD s = 0; s < chdoc_sections(d); ++s) {
            CHSECTION* info = _CHLOCKSECTIONINFO(d.hFile, s);
            if (info->wType == SOSECT_SPREADSHEET) ++n;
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
    static std::vector<KvFixture> all = wks_test_fixtures();
    for (const KvFixture& f : all)
        if (f.name == name) return f;
    throw std::runtime_error(std::string("no fixture ") + name);
}

// The calls of a file through the trace sink, which answers every column range as all columns.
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
    // The cell calls: "text A 5 more 0" (alignment, length), "data S D F P A" (storage, display,
    // flags dword, precision, alignment), "more 128 more 1".
    std::vector<std::string> cells() const {
        std::vector<std::string> out;
        for (const SoCall& c : t.calls) {
            if (c.mark != SOMARK_CALL) continue;
            std::string rec = c.bytes(0);
            const BYTE* b = (const BYTE*)rec.data();
            if (c.id == SO_PUTDATACELL && rec.size() == SODATACELL_SIZE)
                out.push_back("data " + std::to_string(kv_get16(b + SODC_STORAGE)) + " " +
                              std::to_string(kv_get16(b + SODC_DISPLAY)) + " " +
                              std::to_string(kv_get32(b + SODC_FLAGS)) + " " +
                              std::to_string(kv_get16(b + SODC_PRECISION)) + " " +
                              std::to_string(kv_get16(b + SODC_ALIGN)));
            if (c.id == SO_PUTTEXTCELL && rec.size() >= SOTEXTATTR_SIZE)
                out.push_back("text " + std::to_string(kv_get16(b + 2)) + " " +
                              std::to_string(c.num(1)) + " more " + std::to_string(c.num(3)));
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

  private:
    std::vector<BYTE> bytes;
};

TEST(WksCells, Wk1) {
    Book b(fixture("wk1").bytes, 1402);
    ASSERT_TRUE(b.d.chunker);
    std::vector<std::string> columns;
    EXPECT_EQ(show(b.grid(0, &columns)), "left|right|mid|-|grave\n"
                                         "\xA3" "5 caf\xE9|-42|1.50|25%|$1,234.50\n"
                                         "27-Apr-95 |18:00 |7|text result|1.00E+10\n"
                                         "||||\n"
                                         "|last|||\n")
        << "LICS 0xA3 and 0xE9 go through code page 437 (0x9C, 0x82) to the pound sign and e acute";
    EXPECT_EQ(columns, (std::vector<std::string>{"A:14", "B:9", "C:6", "D:9", "E:9"}));
    CHSECTION* s = _CHLOCKSECTIONINFO(b.d.hFile, 0);
    EXPECT_EQ(s->dwDateBase, (DWORD)SODATEBASE_1900);
    EXPECT_EQ(s->wDateFlag, SODATEF_LEAP1900);
}

TEST(WksCells, LabelPrefixesAndResults) {
    Trace t(fixture("wk1").bytes, 1402);
    ASSERT_TRUE(t.opened);
    std::vector<std::string> c = t.cells();
    ASSERT_GE(c.size(), 15u);
    EXPECT_EQ(std::vector<std::string>(c.begin(), c.begin() + 5),
              (std::vector<std::string>{"text 0 4 more 0", "text 1 5 more 0", "text 2 3 more 0",
                                        "text 3 1 more 0", "text 1 5 more 0"}))
        << "' left, \" right, ^ centre, \\ fill, the grave accent right";
    EXPECT_EQ(c[6], "data 0 0 0 0 1") << "an integer of the default format: general, right-aligned";
    EXPECT_EQ(c[12], "data 4 0 0 0 1") << "a formula's number result";
    EXPECT_EQ(c[13], "text 0 11 more 0") << "a formula's text result from its string record";
}

namespace {

const char* const k_works_win_grid = "right|caf\xE9\xB6|mid|none|=\n"
                                     "($5.00)|25.0%|12.34|4/27/95 |7\n"
                                     "True|3|wtext||\n"
                                     "|last|||\n";

const std::vector<std::string> k_works_win_columns = {"A:14", "B:10", "C:10", "D:10", "E:10"};

} // namespace

TEST(WksCells, VariantsOfTheFamily) {
    struct Case {
        const char* fixture;
        WORD id;
        const char* grid;
        std::vector<std::string> columns;
        DWORD base;
        WORD flag;
    } cases[] = {
        {"wks", 1401, nullptr, {"A:14", "B:9", "C:6", "D:9", "E:9"}, SODATEBASE_1900, 1},
        {"vpplanner", 1408, "4/28/95 |vp\n|\xFA\n", {"A:9", "B:9"}, SODATEBASE_1900, 0},
        {"works_dos", 1204, "bolt|12\nnut|30\n", {"Name:10", "Quantity:10"}, SODATEBASE_1900, 1},
        {"works_mn0", 1407, "bolt|12\nnut|30\n", {"Name:10", "Quantity:10"}, SODATEBASE_1900, 1},
        {"symphony", 1400, "a bcd|5\n", {"A:12", "B:12"}, SODATEBASE_1900, 1},
        {"quattro", 1412, "first page|2.5|qtext\n", {"A:9", "B:9", "C:9"}, SODATEBASE_1899, 0},
        {"works_win", 1426, k_works_win_grid, k_works_win_columns, SODATEBASE_1900, 1},
        {"works_win_54ff", 1432, k_works_win_grid, k_works_win_columns, SODATEBASE_1900, 1},
        {"works_win_mn0", 1426, k_works_win_grid, k_works_win_columns, SODATEBASE_1900, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.fixture);
        Book b(fixture(k.fixture).bytes, k.id);
        ASSERT_TRUE(b.d.chunker);
        std::vector<std::string> columns;
        std::string g = show(b.grid(0, &columns));
        if (k.grid) EXPECT_EQ(g, k.grid);
        EXPECT_EQ(columns, k.columns);
        CHSECTION* s = _CHLOCKSECTIONINFO(b.d.hFile, 0);
        EXPECT_EQ(s->dwDateBase, k.base);
        EXPECT_EQ(s->wDateFlag, k.flag);
    }
}

TEST(WksCells, LicsOnlyForLotusVersions) {
    // Release 1 and 2 convert (the sheet shows the code page 437 text in ANSI); VP-Planner's mark turns the conversion off; Works for DOS turns it
    // on with its record 0x5425.
    Book wks(fixture("wks").bytes, 1401);
    EXPECT_EQ(wks.grid(0)[1][0], "\xA3" "5 caf\xE9");
    KvLotus plain(0x400);
    plain.label(0, 0, '\'', "\xA3").eof();
    Book other(plain.data(), 1416);
    EXPECT_EQ(other.grid(0)[0][0], "\xFA") << "another version word keeps the byte: code page 437's u acute";
    KvLotus works(0, 0x5420);
    works.record(0x5405, {0, 0}).record(0x5425, {}).label(0, 0, '\'', "\xA3\x85x").eof();
    Book w(works.data(), 1407);
    EXPECT_EQ(w.grid(0)[0][0], "\xA3x") << "0x85 has no character: dropped";
}

TEST(WksPages, EachPageHasItsOwnExtent) {
    Book b(fixture("pages").bytes, 1402);
    ASSERT_EQ(b.sections(), 2);
    EXPECT_EQ(show(b.grid(0)), "p0|1\n");
    EXPECT_EQ(show(b.grid(1)), "p1|||\n|||\n|||\n|||\n|||2\n||far|\n")
        << "the cells past page 0's last row and column are kept";
    Book q(fixture("quattro").bytes, 1412);
    ASSERT_EQ(q.sections(), 2) << "Quattro goes on to the next page that holds cells";
    EXPECT_EQ(show(q.grid(1)), "|||\nthird page|||\n|||9\n");
}

TEST(WksPages, QuattroPro5Pages) {
    Book b(fixture("quattro5").bytes, 1428);
    ASSERT_TRUE(b.d.chunker);
    ASSERT_EQ(b.sections(), 2) << "the page without cells is passed over";
    std::vector<std::string> columns;
    EXPECT_EQ(show(b.grid(0, &columns)), "page A|2.25|\n||q5\n|after|\n")
        << "page 0's cells on both sides of page 2's";
    EXPECT_EQ(columns, (std::vector<std::string>{"A:9", "B:15", "C:9"})) << "record 226";
    EXPECT_EQ(show(b.grid(1)), "page C|||\n|||\n|||\n|||-7\n");
    EXPECT_STREQ(_CHLOCKSECTIONINFO(b.d.hFile, 0)->szName, "A");
    EXPECT_STREQ(_CHLOCKSECTIONINFO(b.d.hFile, 1)->szName, "C");
    EXPECT_EQ(_CHLOCKSECTIONINFO(b.d.hFile, 1)->dwDateBase, (DWORD)SODATEBASE_1899);
    Book named(fixture("quattro5_named").bytes, 1428);
    EXPECT_STREQ(_CHLOCKSECTIONINFO(named.d.hFile, 0)->szName, "Sales");
    // A page index, ended by its record 232 or running into the cells, changes no page.
    for (const char* f : {"quattro5_page_index", "quattro5_page_index_unended"}) {
        SCOPED_TRACE(f);
        Book p(fixture(f).bytes, 1428);
        ASSERT_TRUE(p.d.chunker);
        ASSERT_EQ(p.sections(), 2);
        EXPECT_EQ(show(p.grid(0)), show(b.grid(0)));
        EXPECT_EQ(show(p.grid(1)), show(b.grid(1)));
    }
}

TEST(WksCells, ColumnByColumnStorage) {
    Book b(fixture("column_major").bytes, 1402);
    EXPECT_EQ(show(b.grid(0)), "0|1|2\n10|11|12\n20|21|22\n");
    // Many chunks of both orders hold the same cells.
    Book rows(fixture("numbers").bytes, 1402), cols(fixture("numbers_by_column").bytes, 1402);
    ASSERT_GT(chdoc_chunks(rows.d, 0), 1);
    Grid g = rows.grid(0);
    EXPECT_EQ(g, cols.grid(0));
    ASSERT_EQ(g.size(), 400u);
    EXPECT_EQ(g[399][5], "39905.5");
}

// Every chunk of the first section, each as its entry's first and last cell (row, column and
// number) and its bytes.
struct SheetChunks {
    std::vector<std::string> entries;
    std::vector<std::vector<BYTE>> bytes;
};

SheetChunks sheet_chunks(const std::vector<BYTE>& file) {
    SheetChunks out;
    Book b(file, 1402);
    if (!b.d.chunker) return out;
    for (WORD c = 0; c < chdoc_chunks(b.d, 0); ++c) {
        CHCHUNKENTRY e = chdoc_entry(b.d, 0, c);
        const BYTE* p = (const BYTE*)&e;
        out.entries.push_back(
            std::to_string(kv_get16(p + CHCE_CELL_FIRSTROW)) + "," +
            std::to_string(kv_get16(p + CHCE_CELL_FIRSTCOL)) + " #" +
            std::to_string(kv_get32(p + CHCE_CELL_FIRST)) + " to " +
            std::to_string(kv_get16(p + CHCE_CELL_LASTROW)) + "," +
            std::to_string(kv_get16(p + CHCE_CELL_LASTCOL)) + " #" +
            std::to_string(kv_get32(p + CHCE_CELL_LAST)));
        out.bytes.push_back(chdoc_chunk(b.d, 0, c));
    }
    return out;
}

// Empty stretches reach the chunk in runs, or a cell at a time where KVX.INI's [KVXVIEWER89]
// CELLRUNS=0 says so: every chunk and its entry are the same either way, for stretches that end
// just before, at and after a chunk's end, wrap across rows of a narrow sheet or lie in cells out
// of row order (which go a cell at a time).
TEST(WksCells, EmptyStretchesChunkAsCellByCell) {
    std::vector<std::pair<std::string, std::vector<BYTE>>> files = {
        {"sparse", fixture("sparse").bytes},
        {"sparse_out_of_order", fixture("sparse_out_of_order").bytes},
        {"narrow", wks_far_cells({2, 90000, 90001, 90002, 200000}, 3).data()},
        {"far", wks_far_cells({0, 100000, 400000, 600001}, 256).data()},
    };
    for (unsigned at : {2045u, 2046u, 2047u, 2048u, 4093u, 4094u, 4095u})
        files.push_back({"edge " + std::to_string(at), wks_far_cells({at, 10495}, 256).data()});
    for (const auto& f : files)
        EXPECT_EQ(chdoc_cell_runs_differ(filter_path(), f.second, 1402, 3), "") << f.first;
}

// The last cell a sheet holds, at row 32,767 and column 255, after 8,388,607 empty cells: an
// empty cell takes an index word of 0x8000 and no record, so a chunk holds 2,047 of them (index
// words from 4,094 down to 2) and the cell, a label, stands in chunk 4,098 behind one empty cell.
// Every chunk rebuilt alone from its saved state is the same.
TEST(WksCells, TheFarthestCellFollowsChunksOfEmptyCells) {
    SheetChunks c = sheet_chunks(wks_far_cells({8388607}, 256).data());
    ASSERT_EQ(c.entries.size(), 4099u);
    EXPECT_EQ(c.entries[0], "0,0 #0 to 7,254 #2046");
    EXPECT_EQ(c.entries[1], "7,255 #2047 to 15,253 #4093");
    EXPECT_EQ(c.entries[4097], "32759,255 #8386559 to 32767,253 #8388605");
    EXPECT_EQ(c.entries[4098], "32767,254 #8388606 to 32767,255 #8388607");
    std::vector<BYTE> empty(CHCELL_CHUNKSIZE, 0);
    for (int i = 0; i < CHCELL_MAXINDEX - 1; ++i) kv_put16(&empty[CHCELL_INDEXTOP - 2 * i], 0x8000);
    EXPECT_TRUE(c.bytes[0] == empty);
    EXPECT_TRUE(c.bytes[4097] == empty);
    std::vector<BYTE> file = wks_far_cells({8388607}, 256).data();
    ChRestartReport r = ch_restart_check([&] { return chdoc_open(filter_path(), file, 1402); });
    EXPECT_TRUE(r.ok) << r.failure;
    const std::vector<BYTE>& last = c.bytes[4098];
    ASSERT_EQ(last.size(), (size_t)CHCELL_CHUNKSIZE);
    EXPECT_EQ(kv_get16(&last[4094]), 0x8000);
    EXPECT_EQ(kv_get16(&last[4092]), 0);
    EXPECT_EQ(kv_get16(&last[0]), CHCELL_TEXT);
    EXPECT_EQ(kv_get16(&last[CHTC_LENGTH]), 8);
    EXPECT_EQ(std::string((const char*)&last[CHTC_TEXT], 8), "c8388607");
    EXPECT_TRUE(std::all_of(last.begin() + CHTC_TEXT + 8, last.begin() + 4092,
                            [](BYTE b) { return b == 0; }));
}

TEST(WksCells, ChunkOfAColumnRange) {
    // A chunk of columns 3 to 5 gives those columns of every row and nothing of columns 0 to 2;
    // a range that ends before it begins ends the page at once.
    KvLotus w(0x406);
    for (unsigned r = 0; r < 2; ++r)
        for (unsigned c = 0; c < 6; ++c) w.integer(c, r, (int)(r * 10 + c));
    w.eof();
    Trace t(w.data(), 1402, std::make_pair<WORD, WORD>(3, 5));
    ASSERT_TRUE(t.opened);
    std::vector<std::string> values;
    for (const SoCall& c : t.t.calls)
        if (c.mark == SOMARK_CALL && c.id == SO_PUTDATACELL && c.bytes(0).size() == SODATACELL_SIZE)
            values.push_back(std::to_string(kv_get32((const BYTE*)c.bytes(0).data() + SODC_VALUE)));
    EXPECT_EQ(values, (std::vector<std::string>{"3", "4", "5", "13", "14", "15"}));
    EXPECT_TRUE(t.t.ended);
    Trace none(w.data(), 1402, std::make_pair<WORD, WORD>(4, 2));
    EXPECT_TRUE(none.cells().empty());
    EXPECT_TRUE(none.t.ended);
}

TEST(WksCells, LongLabelsInPieces) {
    Trace t(fixture("long_labels").bytes, 1401);
    EXPECT_EQ(t.cells(), (std::vector<std::string>{"text 0 128 more 1", "more 128 more 1",
                                                   "more 3 more 0", "data 9 0 0 0 1",
                                                   "text 0 128 more 1", "more 128 more 1",
                                                   "more 3 more 0", "text 0 4 more 0"}))
        << "260 bytes of the record: the prefix and 259 characters";
}

TEST(WksFormats, EveryFormatByte) {
    // Format byte -> storage, display kind, flags dword, precision, alignment of a number cell.
    struct Row {
        BYTE format;
        const char* want;
    } rows[] = {
        {0x03, "4 4 0 3 1"},     {0x13, "4 3 0 3 1"},      {0x23, "4 1 9 3 1"},
        {0x33, "4 2 0 3 1"},     {0x43, "4 4 9 3 1"},      {0x53, "4 0 0 0 1"},
        {0x63, "4 0 0 0 1"},     {0x70, "4 0 0 0 1"},      {0x71, "4 0 0 0 1"},
        {0x72, "4 6 2171392 1616 1"}, {0x73, "4 6 2105856 80 1"}, {0x74, "4 6 74240 1032 1"},
        {0x75, "4 0 0 0 0"},     {0x76, "4 0 0 0 1"},      {0x77, "4 7 786432 4096 1"},
        {0x78, "4 7 655360 4096 1"}, {0x79, "4 6 2179328 1672 1"}, {0x7A, "4 6 2113792 136 1"},
        {0x7B, "4 7 262144 4096 1"}, {0x7C, "4 7 131072 4096 1"}, {0x7D, "4 0 0 0 1"},
        {0x7E, "4 0 0 0 1"},     {0xF2, "4 6 2171392 1616 1"},
    };
    KvLotus w(0x406);
    w.window1(KVLOTUS_FIXED(2), 9);
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i)
        w.number((unsigned)i, 0, 1.0, rows[i].format);
    w.number(0, 1, 1.0, KVLOTUS_DEFAULT).integer(1, 1, 5, KVLOTUS_SPECIAL(7)).eof();
    // Without a window record the default format is general.
    KvLotus bare(0x406);
    bare.number(0, 0, 2.25, KVLOTUS_DEFAULT).eof();
    Book general(bare.data(), 1402);
    EXPECT_EQ(show(general.grid(0)), "2.25\n");
    Trace t(w.data(), 1402);
    std::vector<std::string> c = t.cells();
    ASSERT_EQ(c.size(), 2 * (sizeof rows / sizeof rows[0]));
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i)
        EXPECT_EQ(c[i], std::string("data ") + rows[i].want) << "format " << (int)rows[i].format;
    size_t n = sizeof rows / sizeof rows[0];
    EXPECT_EQ(c[n], "data 4 4 0 2 1") << "the default format of record 7";
    EXPECT_EQ(c[n + 1], "data 0 7 786432 4096 1") << "a time of an integer cell";
}

TEST(WksFormats, VpPlannerCodes) {
    // VP-Planner's special codes 7-13 stand for its own date and time forms.
    struct Row {
        BYTE d;
        const char* want;
    } rows[] = {{7, "4 6 2179328 1672 1"}, {8, "4 6 2179328 1616 1"}, {9, "4 6 2181120 720 1"},
                {10, "4 6 4096 8 1"},      {11, "4 7 131072 4096 1"}, {12, "4 7 655360 4096 1"},
                {13, "4 6 4194304 1 1"},   {14, "4 0 0 0 1"}};
    KvLotus w(0x406);
    w.record(243, {0, 0});
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i)
        w.number((unsigned)i, 0, 1.0, KVLOTUS_SPECIAL(rows[i].d));
    w.eof();
    Trace t(w.data(), 1408);
    std::vector<std::string> c = t.cells();
    ASSERT_EQ(c.size(), sizeof rows / sizeof rows[0]);
    for (size_t i = 0; i < c.size(); ++i)
        EXPECT_EQ(c[i], std::string("data ") + rows[i].want) << "code " << (int)rows[i].d;
}

TEST(WksOpen, NamesStreamsAndRefusals) {
    struct Case {
        const char* fixture;
        WORD id;
        SHORT result;
        const char* name;
        WORD charset = VWCHARSET_PC;
    } cases[] = {
        {"vpplanner", 1408, VWERR_OK, "VP-Planner"},
        {"wk1", 9999, VWERR_OK, "Generic WKS format"},
        {"works_mn0", 1407, VWERR_OK, "MS Works Spreadsheet"},
        // Works for Windows labels are Windows ANSI; without its format records and styles the
        // file is refused.
        {"works_win", 1426, VWERR_OK, "MS Works/Win SS 3", VWCHARSET_ANSI},
        {"works_win_54ff", 1432, VWERR_OK, "MS Works/Win SS 4", VWCHARSET_ANSI},
        {"works_win_mn0", 1426, VWERR_OK, "MS Works/Win SS 3", VWCHARSET_ANSI},
        {"works_win_format_series_missing", 1426, VWERR_BADFORMAT, nullptr},
        {"works_win_styles_missing", 1426, VWERR_BADFORMAT, nullptr},
        {"works_win_cut_in_winstyle.4", 1426, VWERR_BADFORMAT, nullptr},
        {"compound_without_mn0", 1407, VWERR_NOSTREAM, nullptr},
        {"wk1_bad_first_record", 1402, VWERR_BADFORMAT, nullptr},
        {"wk1_range_negative_column", 1402, VWERR_BADFORMAT, nullptr},
        {"wk1_range_length_10", 1402, VWERR_BADFORMAT, nullptr},
        {"wk1_width_300", 1402, VWERR_BADFORMAT, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.fixture);
        std::vector<BYTE> bytes = fixture(k.fixture).bytes;
        IOOBJ io = nullptr;
        IOOPEN(&io, IOSPEC_CALLEROBJ, kvmemio_obj(kvmemio_new(bytes)), IOFLAG_READ);
        SoTrace t;
        bool ok = sotrace_open(t, filter_path(), io, k.id);
        EXPECT_EQ(t.open_result, k.result);
        if (k.name) {
            EXPECT_TRUE(ok);
            EXPECT_STREQ(t.info.szName, k.name);
            EXPECT_EQ(t.info.wCharset, k.charset);
        }
        sotrace_close(t);
    }
}

TEST(WksDamage, SplitRecordBelowOneKeepsTheColumnField) {
    for (const char* name : {"vpplanner_record95_zero", "vpplanner_record95_negative"}) {
        SCOPED_TRACE(name);
        Book b(fixture(name).bytes, 1408);
        ASSERT_TRUE(b.d.chunker);
        EXPECT_EQ(show(b.grid(0)), "4/28/95 |vp\n|\xFA\n");
    }
    // A split of 2 columns narrows the column field to two bits: columns 0 and 1 stay.
    KvLotus w = wks_vpplanner(2);
    Book b(w.data(), 1408);
    EXPECT_EQ(show(b.grid(0)), "4/28/95 |vp\n|\xFA\n");
}

TEST(WksDamage, APageReachingTheLastRowEnds) {
    // Row 32,767 is the last a signed row word holds: the walk ends after it. A row word from
    // 0x8000 up is a negative row no walk comes to (0xFFFF would otherwise take the walk round
    // to 0, 0xBFBF past 9 million empty cells).
    const struct {
        unsigned row;
        size_t cells;
    } rows[] = {{32767, 32768}, {32768, 1}, {65535, 1}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        KvLotus w(0x406);
        w.label(0, 0, '\'', "top").integer(0, r.row, 1).eof();
        Trace t(w.data(), 1402);
        ASSERT_TRUE(t.opened);
        EXPECT_TRUE(t.t.ended);
        EXPECT_EQ(t.cells().size(), r.cells);
    }
    // The found file: one label at column word and row word 0xBFBF. Its page and column still
    // count (pages 0 to 63 are announced, the last of 192 columns), its cell is on no row.
    Trace found(fixture("far_label").bytes, 1402);
    ASSERT_TRUE(found.opened);
    EXPECT_TRUE(found.t.ended);
    EXPECT_TRUE(found.cells().empty());
    EXPECT_EQ(found.of(SO_PUTSECTIONTYPE).size(), 64u);
    EXPECT_EQ(found.of(SO_PUTCOLUMNINFO).size(), 63u + 192u);
}

TEST(WksDamage, DamagedFilesEndInTheGrid) {
    for (const KvFixture& f : wks_test_fixtures()) {
        if (f.name.rfind("wk1_", 0) != 0 && f.name.rfind("works_win_", 0) != 0) continue;
        SCOPED_TRACE(f.name);
        Book b(f.bytes, f.id);
        if (b.d.chunker) EXPECT_GE(b.sections(), 1);
    }
    Book cut(fixture("wk1_cut_in_label.8").bytes, 1402);
    EXPECT_EQ(show(cut.grid(0)), "left|right|mid\n") << "the cells before the cut are shown";
    Book missing(fixture("wk1_string_result_missing").bytes, 1402);
    EXPECT_EQ(missing.grid(0)[2][3], "[Error]") << "a text result without its string record";
}

TEST(WksRestart, EveryFixtureRebuildsAsBuilt) {
    for (const KvFixture& f : wks_test_fixtures()) {
        SCOPED_TRACE(f.name);
        ChRestartReport r =
            ch_restart_check([&] { return chdoc_open(filter_path(), f.bytes, f.id); });
        if (r.opened) {
            EXPECT_TRUE(r.ok) << r.failure;
        }
    }
}

// ---- read back by ssconvert and wks2csv ----

bool run(const std::string& cmd) {
    return system((cmd + " >/dev/null 2>&1").c_str()) == 0;
}

// Texts exactly, numbers by value to wks2csv's six digits.
bool same_cell(const std::string& ours, const std::string& theirs) {
    return ss_same_cell(ours, theirs, 1e-6);
}

void expect_same(const Grid& ours, const Grid& theirs, const std::string& who) {
    ASSERT_FALSE(theirs.empty()) << who << " wrote nothing";
    for (size_t r = 0; r < theirs.size(); ++r)
        for (size_t c = 0; c < theirs[r].size(); ++c) {
            std::string o = r < ours.size() && c < ours[r].size() ? ours[r][c] : "";
            EXPECT_TRUE(same_cell(o, theirs[r][c]))
                << who << " row " << r << " column " << c << ": expected \"" << theirs[r][c]
                << "\", got \"" << o << "\"";
        }
}

TEST(WksOracle, SsconvertAndWks2csvReadTheSameCells) {
    ASSERT_TRUE(run("command -v ssconvert") && run("command -v wks2csv"));
    // General numbers, integers, labels of every prefix, a formula's number result, blanks
    // between; spread over columns and rows stored out of row order.
    KvLotus w(0x406);
    w.range(0, 0, 3, 4).window1(KVLOTUS_GENERAL, 9);
    w.label(0, 0, '\'', "Item").label(1, 0, '"', "Count").label(2, 0, '^', "Price");
    for (unsigned r = 1; r <= 4; ++r) {
        w.label(0, r, '\'', "row " + std::to_string(r)).integer(1, r, (int)(r * 7) - 20);
        w.number(2, r, r * 1.25 + 1000);
    }
    w.formula(3, 2, 42).number(3, 4, -0.5).eof();
    char dir[] = "/tmp/wks_oracle_XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    std::string d = dir, file = d + "/sheet.wk1";
    {
        std::vector<BYTE> bytes = w.data();
        std::ofstream(file, std::ios::binary).write((const char*)bytes.data(), bytes.size());
    }
    Book b(w.data(), 1402);
    ASSERT_TRUE(b.d.chunker);
    Grid ours = b.grid(0);
    ASSERT_TRUE(run("ssconvert -I Gnumeric_lotus:lotus '" + file + "' '" + d + "/g.csv'"));
    expect_same(ours, ss_read_csv(d + "/g.csv"), "ssconvert");
    ASSERT_EQ(system(("wks2csv '" + file + "' > '" + d + "/w.csv' 2>/dev/null").c_str()), 0);
    Grid wks = ss_read_csv(d + "/w.csv");
    ASSERT_FALSE(wks.empty());
    wks.erase(wks.begin()); // its line of column names
    expect_same(ours, wks, "wks2csv");
    if (!HasFailure()) run("rm -rf '" + d + "'");
}

// ---- written by SheetJS ----

// A sheet of labels (one with accents SheetJS cannot keep), integers, reals, negatives, a large
// number, booleans and gaps.
KvSjsSheet sheetjs_sheet(const char* name) {
    KvSjsSheet s;
    s.name = name;
    s.rows = {{"Item", "Count", "Price", "Note"},
              {"apple", 3.0, 1.25, "ripe"},
              {"pear", -7.0, 12.5, KvSjsCell::boolean(true)},
              {{}, 40000.0, -2.5, "caf\xc3\xa9 cr\xc3\xa8me"},
              {"plum", {}, 1e10, KvSjsCell::boolean(false)}};
    return s;
}

// SheetJS's WK1 (its first sheet only) read with the cells it meant, as 1-2-3 2.0 and, with the
// version word patched, as 1-2-3 1A (0x0404) and Symphony (0x0405).
TEST(WksSheetJs, Wk1CellsAsSheetJsMeantThem) {
    char dir[] = "/tmp/wks_sheetjs_XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    std::string file = std::string(dir) + "/book.wk1", why;
    KvSjsSheet first = sheetjs_sheet("First");
    ASSERT_TRUE(kvsheetjs_write("wk1", {first, sheetjs_sheet("Second")}, file, &why)) << why;
    std::vector<BYTE> bytes = kvtest_host_file(file);
    ASSERT_GT(bytes.size(), 6u);
    const struct {
        WORD version, id;
    } versions[] = {{0x0406, 1402}, {0x0404, 1401}, {0x0405, 1400}};
    for (const auto& v : versions) {
        SCOPED_TRACE(v.id);
        bytes[4] = (BYTE)(v.version & 0xFF), bytes[5] = (BYTE)(v.version >> 8);
        Book b(bytes, v.id);
        ASSERT_TRUE(b.d.chunker);
        EXPECT_EQ(b.sections(), 1);
        EXPECT_EQ(ss_grid_differences(b.grid(0), kvsheetjs_meant(first), 1e-6), "");
    }
    if (!HasFailure()) run("rm -rf '" + std::string(dir) + "'");
}

// ---- read back by wks2csv and LibreOffice ----

// What the filter shows of the label bytes of a WK1 (1-2-3's character set, LICS): from 0xA0 up
// the Latin-1 letter of that byte (where code page 437 holds it), below it the accents alone, and
// 0x85 nothing. A byte outside this list gives '?' (the test then names a byte it does not know).
std::string lics_shown(const std::string& bytes) {
    static const struct {
        BYTE lics;
        const char* ansi;
    } known[] = {{0x82, "^"},     {0x83, "\""},    {0x84, "~"},     {0x85, ""},
                 {0xA3, "\xA3"}, {0xAB, "\xAB"}, {0xBB, "\xBB"}, {0xBD, "\xBD"},
                 {0xBF, "\xBF"}, {0xC4, "\xC4"}, {0xC5, "\xC5"}, {0xE9, "\xE9"},
                 {0xF1, "\xF1"}, {0xF6, "\xF6"}, {0xFC, "\xFC"}};
    std::string out;
    for (char ch : bytes) {
        BYTE b = (BYTE)ch;
        if (b < 0x80) {
            out += ch;
            continue;
        }
        const char* shown = "?";
        for (const auto& k : known)
            if (k.lics == b) shown = k.ansi;
        out += shown;
    }
    return out;
}

// The cells of an oracle against ours: numbers by value, texts exactly, and a text holding
// characters beyond ASCII through the code page the oracle read the label bytes with (which
// gives back the file's bytes) and then as the filter shows those LICS bytes.
std::string lics_differences(const Grid& ours, const Grid& theirs, const char* codepage,
                             double tolerance) {
    Grid meant = theirs;
    for (auto& row : meant)
        for (std::string& cell : row)
            if (std::any_of(cell.begin(), cell.end(), [](char c) { return (BYTE)c >= 0x80; }))
                cell = lics_shown(ss_recode(cell, "UTF-8", codepage));
    return ss_grid_differences(ours, meant, tolerance);
}

// A cell as a plain value, to hold cells of differing display forms side by side: "$1,234.50"
// and "(5)" as the numbers they show, "25.0%" as 0.25, a date m/d/y as "m/d/yy" without leading
// zeros, "True" and "false" in capitals; any other text as it is.
std::string plain_value(const std::string& text) {
    std::string s = text;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    unsigned m, d, y;
    char end;
    if (sscanf(s.c_str(), "%u/%u/%u%c", &m, &d, &y, &end) == 3)
        return std::to_string(m) + "/" + std::to_string(d) + "/" + std::to_string(y % 100);
    std::string upper;
    for (char c : s) upper += (char)toupper((unsigned char)c);
    if (upper == "TRUE" || upper == "FALSE") return upper;
    std::string digits;
    bool negative = false, percent = false;
    for (char c : s) {
        if (c == '$' || c == ',') continue;
        if (c == '(' || c == ')') negative = true;
        else if (c == '%') percent = true;
        else digits += c;
    }
    char* stop = nullptr;
    double v = strtod(digits.c_str(), &stop);
    if (digits.empty() || *stop) return s;
    char buf[40];
    snprintf(buf, sizeof buf, "%.15g", (negative ? -v : v) / (percent ? 100 : 1));
    return buf;
}

Grid plain_values(Grid g) {
    for (auto& row : g)
        for (std::string& cell : row) cell = plain_value(cell);
    return g;
}

// A WK1 of our writer with labels of LICS accents, and SheetJS's WK1 as 1-2-3 2.0, 1A (0x0404)
// and Symphony (0x0405), read by ssconvert (the accents as code page 850), wks2csv (six digits,
// code page 437) and LibreOffice (eight digits, code page 437, all four files in one run), and a
// WK1 of two pages, which LibreOffice shows as one sheet, page 1's cells laid over page 0's; and
// the Works for Windows 3 sample read by wks2csv and LibreOffice.
TEST(WksOracle, WritersFilesReadByWks2csvAndLibreOffice) {
    ASSERT_TRUE(kvtool_have("ssconvert") && kvtool_have("wks2csv") && kvtool_have("soffice"))
        << "gnumeric, libwps-tools and libreoffice-calc-nogui are in .ci/packages";
    std::string dir = kvtool_dir("wks_oracle");
    KvLotus accents(0x406);
    accents.range(0, 0, 2, 2).window1(KVLOTUS_GENERAL, 9);
    accents.label(0, 0, '\'', "\xA3" "5 caf\xE9").label(1, 0, '"', "\xFC\xC4\xF1\xC5\xF6");
    accents.label(2, 0, '\'', "\xBF" "qu\xE9? \xAB" "x\xBB \xBD");
    accents.label(0, 1, '\'', "a\x82" "b\x84" "c\x85" "d\x83").integer(1, 1, 12);
    accents.number(2, 2, -0.125).eof();
    const std::string lics = dir + "/accents.wk1";
    kvtool_write(lics, accents.data());

    KvSjsSheet sheet = sheetjs_sheet("First");
    sheet.rows.push_back({"fractions", 0.75, 0.1, 123456.789, -0.001});
    std::string why, sheetjs = dir + "/sheetjs.wk1";
    ASSERT_TRUE(kvsheetjs_write("wk1", {sheet}, sheetjs, &why)) << why;
    std::vector<BYTE> bytes = kvtest_host_file(sheetjs);
    ASSERT_GT(bytes.size(), 6u);
    const struct {
        WORD version, id;
        const char* name;
    } versions[] = {
        {0x0406, 1402, "v406.wk1"}, {0x0404, 1401, "v404.wks"}, {0x0405, 1400, "v405.wk1"}};
    // LibreOffice lays a WK1's pages over one another in one sheet.
    const std::string pages = dir + "/pages.wk1";
    kvtool_write(pages, fixture("pages").bytes);
    std::vector<std::string> files = {lics};
    for (const auto& v : versions) {
        bytes[4] = (BYTE)(v.version & 0xFF), bytes[5] = (BYTE)(v.version >> 8);
        files.push_back(dir + "/" + v.name);
        kvtool_write(files.back(), bytes);
    }
    const std::string works = dir + "/works3.wks";
    kvtool_write(works, wks_works_win3().data());
    std::vector<std::string> all = files;
    all.push_back(pages), all.push_back(works);
    ASSERT_TRUE(ss_soffice_csv(dir, all));

    {
        // The Works for Windows 3 sample (LUMIVEX.WKS), which both read once its style records
        // are 8 bytes long: labels with ANSI accents, whole numbers, currency, percent, dates and
        // true or false agree by value. Both read the total stored in hundredths (bit 0 of the
        // number's dword) as 0, where the filter takes the integer and its hundredths flag
        // (125.00); wks2csv shows a formula's text result as "nan".
        SCOPED_TRACE("works3");
        KvLotus w = wks_works_win3();
        Book b(w.data(), 1426);
        ASSERT_TRUE(b.d.chunker);
        Grid ours = b.grid(0);
        ASSERT_EQ(ours.size(), 8u);
        EXPECT_EQ(ours[1][0], "Caf\xE9 cr\xE8me");
        EXPECT_EQ(ours[6][2], "125.00");
        EXPECT_EQ(ours[7][1], "see stock");
        Grid csv = ss_wks2csv(works), lo = ss_soffice_sheet(dir, works, "Sheet1");
        ASSERT_EQ(csv.size(), 8u);
        ASSERT_EQ(lo.size(), 8u);
        EXPECT_EQ(csv[6][2], "0");
        EXPECT_EQ(lo[6][2], "0");
        EXPECT_EQ(csv[7][1], "nan");
        csv[6][2] = lo[6][2] = "125", csv[7][1] = "see stock";
        Grid mine = plain_values(ours);
        EXPECT_EQ(
            ss_grid_differences(mine, plain_values(ss_recode_grid(csv, "UTF-8", "CP1252")), 1e-5),
            "");
        EXPECT_EQ(
            ss_grid_differences(mine, plain_values(ss_recode_grid(lo, "UTF-8", "CP1252")), 1e-7),
            "");
    }

    {
        SCOPED_TRACE("pages");
        Book b(fixture("pages").bytes, 1402);
        ASSERT_EQ(b.sections(), 2);
        Grid laid;
        for (WORD s = 0; s < 2; ++s) {
            Grid g = b.grid(s);
            for (size_t r = 0; r < g.size(); ++r)
                for (size_t c = 0; c < g[r].size(); ++c) {
                    if (g[r][c].empty()) continue;
                    if (laid.size() <= r) laid.resize(r + 1);
                    if (laid[r].size() <= c) laid[r].resize(c + 1);
                    laid[r][c] = g[r][c];
                }
        }
        EXPECT_EQ(ss_grid_differences(laid, ss_soffice_sheet(dir, pages, "Sheet1")), "");
    }
    {
        SCOPED_TRACE("accents");
        Book b(accents.data(), 1402);
        ASSERT_TRUE(b.d.chunker);
        Grid ours = b.grid(0);
        ASSERT_EQ(ours[0][0], "\xA3" "5 caf\xE9");
        ASSERT_TRUE(run("ssconvert -I Gnumeric_lotus:lotus '" + lics + "' '" + dir + "/g.csv'"));
        EXPECT_EQ(lics_differences(ours, ss_read_csv(dir + "/g.csv"), "CP850", 1e-9), "");
        EXPECT_EQ(lics_differences(ours, ss_wks2csv(lics), "CP437", 1e-5), "");
        EXPECT_EQ(lics_differences(ours, ss_soffice_sheet(dir, lics, "Sheet1"), "CP437", 1e-9), "");
    }
    for (size_t i = 0; i < sizeof versions / sizeof versions[0]; ++i) {
        SCOPED_TRACE(versions[i].name);
        Book b(kvtest_host_file(files[i + 1]), versions[i].id);
        ASSERT_TRUE(b.d.chunker);
        Grid ours = b.grid(0);
        EXPECT_EQ(ss_grid_differences(ours, kvsheetjs_meant(sheet), 1e-9), "");
        EXPECT_EQ(ss_grid_differences(ours, ss_wks2csv(files[i + 1]), 1e-5), "");
        // LibreOffice writes a number of the general format to eight digits.
        EXPECT_EQ(ss_grid_differences(ours, ss_soffice_sheet(dir, files[i + 1], "Sheet1"), 1e-7),
                  "");
    }
}

} // namespace

TEST(WksWorksWin, CellsTakeTheirStyle) {
    Trace t(fixture("works_win").bytes, 1426);
    ASSERT_TRUE(t.opened);
    std::vector<std::string> c = t.cells();
    ASSERT_GE(c.size(), 17u);
    EXPECT_EQ(std::vector<std::string>(c.begin(), c.begin() + 5),
              (std::vector<std::string>{"text 1 5 more 0", "text 0 5 more 0", "text 2 3 more 0",
                                        "text 0 4 more 0", "text 3 1 more 0"}))
        << "alignment from the style: right, general (left), centre, no style (left), fill";
    // Storage, display, flags, precision, alignment.
    EXPECT_EQ(c[5], "data 0 1 9 2 1") << "an integer of a currency style";
    EXPECT_EQ(c[6], "data 4 2 0 1 1") << "the upper half of a double, percent";
    EXPECT_EQ(c[7], "data 0 4 16 2 1") << "hundredths of the general style: two places";
    EXPECT_EQ(c[8], std::string("data 0 6 ") + std::to_string(0x41u << 8 | 0x21u << 16) + " 1672 1")
        << "a date style";
    EXPECT_EQ(c[9], "data 0 0 0 0 1") << "a style naming no entry keeps the defaults";
    EXPECT_EQ(c[10], "data 0 8 0 0 1") << "an integer cell of the true-or-false style";
    EXPECT_EQ(c[11], "data 4 4 0 0 1") << "a number cell of the fixed style";
    EXPECT_EQ(c[12], "text 0 5 more 0") << "a formula's text result";
}

TEST(WksWorksWin, EveryStyleType) {
    // One style per row of the format table and a hundredths integer (flags 16) under each.
    struct Row {
        BYTE type, kind;
        const char* want; // display, flags, precision
    } rows[] = {
        {0, 3, "4 16 3"},  {1, 2, "3 16 2"}, {2, 1, "1 25 1"},  {3, 0, "2 16 0"},
        {4, 2, "4 25 2"},  {5, 0, "4 16 2"}, {5, 1, "8 16 0"},  {5, 2, "7 655376 4096"},
        {5, 3, "7 786448 4096"}, {5, 4, "7 131088 4096"}, {5, 5, "7 262160 4096"},
        {5, 6, "0 16 0"},  {6, 0, "6 2179344 1672"}, {6, 1, "6 2136080 1672"},
        {6, 2, "6 82192 1032"}, {6, 3, "6 38928 1032"}, {6, 4, "6 2113808 136"},
        {6, 5, "6 2103312 136"}, {6, 6, "6 16656 8"}, {6, 7, "6 6160 8"},
        {6, 8, "0 16 0"},  {7, 0, "6 2097424 64"}, {7, 1, "6 2099216 64"},
        {7, 2, "6 65808 512"}, {7, 3, "6 34832 512"}, {7, 4, "0 16 0"},
        {8, 0, "0 16 0"},  {10, 3, "0 16 0"}, {11, 0, "0 16 0"}, {12, 0, "0 16 0"},
        {13, 2, "1 20 2"}, {14, 1, "4 28 1"}, {31, 15, "0 16 0"},
    };
    const unsigned n = sizeof rows / sizeof rows[0];
    KvLotus w(0, 0xFF);
    w.wide(true).win_format({0x71, 0});
    for (const Row& r : rows) w.win_style((unsigned)r.type | (unsigned)r.kind << 5, 0);
    for (unsigned i = 0; i < n; ++i) w.style(i).win_number(i, 0, KvLotus::win_integer(150, true));
    w.eof();
    Trace t(w.data(), 1426);
    ASSERT_TRUE(t.opened);
    std::vector<std::string> c = t.cells();
    ASSERT_EQ(c.size(), n);
    for (unsigned i = 0; i < n; ++i)
        EXPECT_EQ(c[i], std::string("data 0 ") + rows[i].want + " 1")
            << "type " << (int)rows[i].type << " kind " << (int)rows[i].kind;
}

TEST(WksWorksWin, StoredNumbers) {
    // The dword of a number cell: bit 1 an integer (v >> 2), else the upper half of a double;
    // bit 0 hundredths (flags 16).
    struct Row {
        unsigned long v;
        const char* grid;
    } rows[] = {
        {KvLotus::win_integer(42), "42\n"},
        {KvLotus::win_integer(-3), "-3\n"},
        {KvLotus::win_integer(-536870912), "-536870912\n"},
        {KvLotus::win_integer(1234, true), "12.34\n"},
        {KvLotus::win_double(2.5), "2.5\n"},
        {KvLotus::win_double(-0.75), "-0.75\n"},
        {KvLotus::win_double(1.25, true), "0.0125\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.v);
        KvLotus w(0, 0xFF);
        w.wide(true).win_format({0x71, 0}).win_style(10, 0).win_number(0, 0, r.v).eof();
        Book b(w.data(), 1426);
        ASSERT_TRUE(b.d.chunker);
        EXPECT_EQ(show(b.grid(0)), r.grid);
    }
}

TEST(WksWorksWin, DamagedStructure) {
    // A sum that moves back or past the end ends the header: no cells; a style word naming no
    // entry, or a style naming a record outside the series, reads the sheet on.
    for (const char* name : {"works_win_sum_negative", "works_win_sum_past_end"}) {
        SCOPED_TRACE(name);
        Book b(fixture(name).bytes, 1426);
        ASSERT_TRUE(b.d.chunker);
        EXPECT_EQ(show(b.grid(0)), "\n");
    }
    Book b(fixture("works_win_style_past_block").bytes, 1426);
    ASSERT_TRUE(b.d.chunker);
    std::string g = show(b.grid(0));
    EXPECT_EQ(g.substr(0, g.find('\n')), "right|caf\xE9\xB6|mid|none|=");
    Trace t(fixture("works_win_style_past_block").bytes, 1426);
    ASSERT_TRUE(t.opened);
    EXPECT_EQ(t.cells()[0], "text 0 5 more 0") << "no entry: the default alignment";
    Book s(fixture("works_win_series_index_past").bytes, 1426);
    ASSERT_TRUE(s.d.chunker);
    EXPECT_EQ(show(s.grid(0)), show(Book(fixture("works_win").bytes, 1426).grid(0)));
}
