// The later-build Quattro Pro filter through the chunker and the sheet engine: the cells of a
// notebook column by column under the column-major layout, the same grids as the first build's
// row-by-row reading of the same notebooks, records of other types among the cells, the open's
// results, the damage rows, the restart check over every fixture and the trace tool.
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include "qp6_fixtures.h"
#include "qpw_testkit.h"
#include "w16test.h"

namespace {

std::string qp6_path() {
    return chdoc_bin_path("KS89QP6.DLL");
}

std::string qpw_path() {
    return chdoc_bin_path("KS89QPW2.DLL");
}

const KvFixture& fixture(const std::string& name) {
    static std::vector<KvFixture> all = ks89qp6_fixtures();
    return qpw_fixture(all, name);
}

struct Book : QpwBook {
    Book(const std::vector<BYTE>& bytes, WORD id) : QpwBook(qp6_path(), bytes, id) {}
    Book(const std::string& filter, const std::vector<BYTE>& bytes, WORD id)
        : QpwBook(filter, bytes, id) {}
};

struct Trace : QpwTrace {
    Trace(const std::vector<BYTE>& file, WORD id) : QpwTrace(qp6_path(), file, id) {}
    Trace(const std::string& filter, const std::vector<BYTE>& file, WORD id)
        : QpwTrace(filter, file, id) {}
};

TEST(Qp6Sheets, SheetsOnlyColumnByColumn) {
    Trace t(fixture("notebook").bytes, 1420);
    ASSERT_TRUE(t.opened);
    EXPECT_EQ(t.of(SO_PUTSECTIONTYPE), (std::vector<std::string>{"1", "1"}))
        << "the graph Sales is not shown";
    EXPECT_TRUE(t.t.ended);
    std::vector<std::string> layout = t.of(SO_CELLLAYOUTINFO);
    ASSERT_EQ(layout.size(), 2u);
    // Size 16, the two filter words 0, the cells a column, the column-major option.
    EXPECT_EQ(layout[0], "[10 00 00 00 00 00 00 00 05 00 00 00 01 00]");
    EXPECT_EQ(layout[1], "[10 00 00 00 00 00 00 00 02 00 00 00 01 00]");
    // The first build's cells row by row, this build's column by column: the same calls at the
    // transposed places, but for the time-formatted number, whose day count this build keeps.
    Trace w(qpw_path(), fixture("notebook").bytes, 1420);
    std::vector<std::string> mine = t.cells(), theirs = w.cells();
    ASSERT_EQ(mine.size(), theirs.size());
    for (size_t c = 0; c < 4; ++c)
        for (size_t r = 0; r < 5; ++r) EXPECT_EQ(mine[c * 5 + r], theirs[r * 4 + c]) << c << r;
    std::vector<double> mv = t.numbers(), wv = w.numbers();
    EXPECT_NE(std::find(mv.begin(), mv.end(), 1.75), mv.end()) << "1.75 stays 1.75";
    EXPECT_NE(std::find(wv.begin(), wv.end(), 0.75), wv.end()) << "the first build shows 0.75";
}

// The chunker's column-major cells and the sheet engine's grid: the same grid as the first
// build's, sheet by sheet, over one chunk and over many.
TEST(Qp6Sheets, SameGridsAsTheRowByRowBuild) {
    for (const char* name : {"notebook", "notebook_1429", "numbers", "empty_sheet", "object"}) {
        SCOPED_TRACE(name);
        const KvFixture& f = fixture(name);
        // The grids of each build, one chunker open at a time.
        struct Sheet {
            SsGrid grid;
            std::vector<std::string> columns;
            std::string name;
        };
        auto sheets = [&](const std::string& filter) {
            std::vector<Sheet> out;
            Book b(filter, f.bytes, f.id);
            EXPECT_TRUE(b.d.chunker);
            for (WORD s = 0; b.d.chunker && s < chdoc_sections(b.d); ++s) {
                if (b.section(s)->wType != SOSECT_SPREADSHEET) continue;
                Sheet k;
                k.grid = b.grid(s, &k.columns);
                k.name = b.section(s)->szName;
                out.push_back(k);
            }
            return out;
        };
        std::vector<Sheet> mine = sheets(qp6_path()), theirs = sheets(qpw_path());
        ASSERT_EQ(mine.size(), theirs.size());
        // The first build's walk ends at the last row that holds a cell; the column-major grid
        // keeps the extent's rows. Empty rows at the end look alike: they are left out of both.
        for (std::vector<Sheet>* v : {&mine, &theirs})
            for (Sheet& k : *v)
                while (k.grid.size() > 1 && std::all_of(k.grid.back().begin(), k.grid.back().end(),
                                                        [](const std::string& c) { return c.empty(); }))
                    k.grid.pop_back();
        for (size_t s = 0; s < mine.size(); ++s) {
            if (std::string(name).rfind("notebook", 0) == 0 && s == 0) {
                EXPECT_EQ(mine[s].grid[1][2], "18:00:00 ") << "1.75 shows its time of day";
                mine[s].grid[1][2] = theirs[s].grid[1][2];
            }
            EXPECT_EQ(ss_show(mine[s].grid), ss_show(theirs[s].grid)) << "sheet " << s;
            EXPECT_EQ(mine[s].columns, theirs[s].columns);
            EXPECT_EQ(mine[s].name, theirs[s].name);
        }
    }
    Book numbers(fixture("numbers").bytes, 1420);
    EXPECT_GT(chdoc_chunks(numbers.d, 1), 1) << "columns of 150 cells span chunks";
}

TEST(Qp6Sheets, RecordsOfOtherTypesAmongTheCellsArePassedOver) {
    Book b(fixture("unknown_records").bytes, 1420);
    ASSERT_TRUE(b.d.chunker);
    EXPECT_EQ(ss_show(b.grid(0)), "1||end\n2|4.5|\n3||\n");
}

TEST(Qp6Sheets, ExtentGivesColumnsAndRows) {
    // Column 3 and row 1 as the largest: 4 columns of 2 rows; an empty column is empty cells.
    KvQpw w(0x1002);
    w.sheet(0).extent(3, 1).integer(0, 0, 1).integer(3, 1, 2).end_sheet().end();
    Book b(w.data(), 1420);
    std::vector<std::string> columns;
    EXPECT_EQ(ss_show(b.grid(0, &columns)), "1|||\n|||2\n");
    EXPECT_EQ(columns.size(), 4u);
    Trace t(w.data(), 1420);
    EXPECT_EQ(t.cells().size(), 8u);
    // An extent of 65,535 rows of 256 columns over two cells: the sheet ends after its last cell
    // record, not after 16 million empty cells.
    KvQpw big(0x1002);
    big.sheet(0).extent(255, 65534).integer(0, 0, 1).integer(0, 1, 2).end_sheet().end();
    Trace b2(big.data(), 1420);
    EXPECT_EQ(b2.cells().size(), 2u);
    EXPECT_TRUE(b2.t.ended);
}

// Sheets whose cells stand far apart in the column-by-column order, their empty stretches ending
// just before, at and after a chunk's end (2,047 empty cells fill one): they reach the chunk in
// runs, or a cell at a time where KVX.INI's CELLRUNS=0 says so, and every chunk and its entry
// are the same either way. A cell at the last row of column 127, after 8.4 million empty cells,
// rebuilds alike from every chunk's saved state.
TEST(Qp6Sheets, EmptyStretchesChunkAsCellByCell) {
    std::vector<std::vector<BYTE>> files;
    KvQpw spread(0x1002);
    spread.sheet(0).extent(40, 9999).integer(0, 0, 1).label(3, 100, '\'', "x").integer(3, 101, 2);
    spread.integer(40, 9999, 3).end_sheet().end();
    files.push_back(spread.data());
    for (unsigned at : {2045u, 2046u, 2047u, 2048u, 4093u, 4094u, 4095u}) {
        KvQpw w(0x1002);
        w.sheet(0).extent(2, 1999).integer(at / 2000, at % 2000, 1).integer(2, 1999, 2);
        w.end_sheet().end();
        files.push_back(w.data());
    }
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(chdoc_cell_runs_differ(qp6_path(), files[i], 1420, 3), "") << "file " << i;
    KvQpw last(0x1002);
    last.sheet(0).extent(127, 65534).integer(127, 65534, 7).end_sheet().end();
    std::vector<BYTE> file = last.data();
    ChRestartReport r = ch_restart_check([&] { return chdoc_open(qp6_path(), file, 1420); });
    EXPECT_TRUE(r.ok) << r.failure;
    Book b(file, 1420);
    EXPECT_EQ(chdoc_chunks(b.d, 0), (128u * 65535u - 1) / 2047 + 1);
}

TEST(Qp6Open, ResultsOfTheHeader) {
    KvQpw old(0x1001);
    old.sheet(0).extent(0, 0).integer(0, 0, 1).end_sheet().end();
    KvQpw locked(0x1002);
    locked.record(75, {1, 2}).sheet(0).extent(0, 0).end_sheet().end();
    KvQpw none(0x1002);
    none.style(0, 0, 0).end();
    struct Case {
        const char* name;
        std::vector<BYTE> file;
        WORD id;
        SHORT result;
    } cases[] = {
        {"1420 reads 0x1001", old.data(), 1420, VWERR_OK},
        {"1429 refuses 0x1001", old.data(), 1429, VWERR_BADFORMAT},
        {"1429 reads 0x1002", fixture("notebook_1429").bytes, 1429, VWERR_OK},
        {"password", locked.data(), 1420, VWERR_PROTECTED},
        {"no sheet", none.data(), 1420, VWERR_NODATA},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Trace t(k.file, k.id);
        EXPECT_EQ(t.t.open_result, k.result);
        if (k.result == VWERR_OK) {
            EXPECT_STREQ(t.t.info.szName, "Quattro Pro for Windows");
        }
    }
}

TEST(Qp6Damage, DamagedNotebooksEndInAGridOrTheErrorScreen) {
    for (const KvFixture& f : ks89qp6_fixtures()) {
        SCOPED_TRACE(f.name);
        Book b(f.bytes, f.id);
    }
    // A cell whose length is below the 4 bytes of its column and row ends its sheet's cells:
    // the cells before it show, the rest of the sheet is empty, and the reading ends.
    {
        Book cut(fixture("notebook_qp6_short_record").bytes, 1420);
        ASSERT_GE(chdoc_sections(cut.d), 1);
        SsGrid g = cut.grid(0);
        ASSERT_EQ(g.size(), 5u);
        EXPECT_EQ(g[0][0], "Item");
        EXPECT_EQ(g[0][1], "");
        EXPECT_EQ(g[4][3], "");
    }
    {
        Trace cut(fixture("notebook_qp6_short_record").bytes, 1420);
        EXPECT_TRUE(cut.t.ended);
    }
    // Cells stored out of column order: this build reads forward only, so a cell of an earlier
    // column that follows a later column's is passed over.
    {
        Book twice(fixture("sheet_number_twice").bytes, 1420);
        EXPECT_EQ(ss_show(twice.grid(1)), "|3|\n||\n");
    }
    // An extent without entries: a sheet of no rows and no columns, which ends after its
    // columns (the entry's bytes that follow read as records of their own up to the end).
    {
        Trace none(fixture("notebook_qp6_no_rows").bytes, 1420);
        EXPECT_TRUE(none.t.ended);
        EXPECT_TRUE(none.cells().empty());
        EXPECT_EQ(sotrace_compact(none.t.calls),
                  "{sectiontype 1}{sectionname \"Budget\"}{startcellinfo}{soendcolumninfo}"
                  "{setdatebase 2415019 0}"
                  "{celllayoutinfo [10 00 00 00 00 00 00 00 00 00 00 00 01 00]}{break 2 0}");
    }
    {
        Book wide(fixture("notebook_last_column_300").bytes, 1420);
        std::vector<std::string> columns;
        wide.grid(0, &columns);
        EXPECT_EQ(columns.size(), 256u) << "a column above 255 is held to 255";
    }
}

TEST(Qp6Filter, InformationAnswers) {
    HINSTANCE h = LoadLibrary(qp6_path().c_str());
    ASSERT_GE(h, 32);
    VWRTNS r{};
    auto get = (VWGETRTNSPROC)GetProcAddress(h, MAKEINTRESOURCE(VWORD_GETRTNS));
    ASSERT_NE(get, nullptr);
    get(&r, 19);
    VWHPROC p = r.AllocProc();
    ASSERT_NE(p, 0);
    struct {
        WORD type, value;
    } words[] = {{VWINFO_SAVESIZE, 35},         {VWINFO_DYNAMICSIZE, 63}, {VWINFO_IDCOUNT, 2},
                 {VWINFO_SECTIONSAVESIZE, 2726}, {VWINFO_USERSAVESIZE, 0}, {VWINFO_SPECLEVEL, 400},
                 {VWINFO_FILTERLEVEL, 440}};
    for (auto& x : words) {
        SCOPED_TRACE(x.type);
        WORD w = 0;
        EXPECT_EQ(r.GetInfo(&w, x.type, p), 1);
        EXPECT_EQ(w, x.value);
    }
    WORD ids[2] = {};
    r.GetInfo(ids, VWINFO_IDLIST, p);
    EXPECT_EQ(ids[0], 1420);
    EXPECT_EQ(ids[1], 1429);
    char text[16];
    r.GetInfo(text, VWINFO_BUILDDATE, p);
    EXPECT_STREQ(text, "Oct  6 1995");
    r.GetInfo(text, VWINFO_BUILDTIME, p);
    EXPECT_STREQ(text, "14:39:29");
    r.FreeProc(p);
    FreeLibrary(h);
}

TEST(Qp6Restart, EveryFixtureRebuildsAsBuilt) {
    for (const KvFixture& f : ks89qp6_fixtures()) {
        SCOPED_TRACE(f.name);
        ChRestartReport r = ch_restart_check([&] { return chdoc_open(qp6_path(), f.bytes, f.id); });
        if (r.opened) {
            EXPECT_TRUE(r.ok) << r.failure;
        }
    }
}

// The trace tool opens a notebook with this build by name.
TEST(Qp6Tools, TraceToolReadsANotebook) {
    std::string file = w16test_root() + "/qp6_trace.wb2";
    {
        std::vector<BYTE> bytes = fixture("notebook").bytes;
        std::ofstream(file, std::ios::binary).write((const char*)bytes.data(), bytes.size());
    }
    std::string cmd = "W16_ROOT='" + w16test_root() + "/qp6root' '" + w16test_bin("kvxsotrace") +
                      "' KS89QP6.DLL '" + file + "' 1420 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string out;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    EXPECT_EQ(pclose(p), 0) << out;
    EXPECT_NE(out.find("_SOCELLLAYOUTINFO"), std::string::npos) << out;
    EXPECT_NE(out.find("Budget"), std::string::npos) << out;
}

} // namespace
