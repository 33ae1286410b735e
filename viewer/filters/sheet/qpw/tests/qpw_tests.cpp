// The Quattro Pro for Windows filter through the chunker and the sheet engine: the cells of a
// notebook of two named sheets (column widths, every cell kind, styles, fonts, a user format),
// its graph sections, the user format strings as a table, the open's results, the damage rows,
// the restart check over every fixture, and ssconvert reading the same notebooks back.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include "qpw_fixtures.h"
#include "qpw_testkit.h"
#include "w16test.h"

namespace {

std::string filter_path() {
    return chdoc_bin_path("KS89QPW2.DLL");
}

const KvFixture& fixture(const std::string& name) {
    static std::vector<KvFixture> all = ks89qpw2_fixtures();
    return qpw_fixture(all, name);
}

struct Book : QpwBook {
    Book(const std::vector<BYTE>& bytes, WORD id) : QpwBook(filter_path(), bytes, id) {}
};

struct Trace : QpwTrace {
    Trace(const std::vector<BYTE>& file, WORD id) : QpwTrace(filter_path(), file, id) {}
};

TEST(QpwSheets, NotebookCellsNamesAndWidths) {
    // Styles of 8 bytes (id 1420) and of 12 bytes (id 1429).
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "1429" : "1420");
        Book b(qpw_notebook(wide).data(), wide ? 1429 : 1420);
        ASSERT_TRUE(b.d.chunker);
        ASSERT_EQ(chdoc_sections(b.d), 3) << "two sheets and the graph Sales";
        std::vector<std::string> columns;
        EXPECT_EQ(ss_show(b.grid(0, &columns)), "Item|-7|Apr-95 |done\n"
                                                "Pens|2.50|18:00:00 |\n"
                                                "Ink|$1,234.50|42|\n"
                                                "Paper|||\n"
                                                "Total|||1/1/2000 \n");
        EXPECT_EQ(columns, (std::vector<std::string>{"A:10", "B:15", "C:10", "D:5"}));
        EXPECT_STREQ(b.section(0)->szName, "Budget");
        EXPECT_EQ(b.section(0)->dwDateBase, (DWORD)SODATEBASE_1899);
        EXPECT_EQ(ss_show(b.grid(1)), "right|\n|5\n");
        EXPECT_STREQ(b.section(1)->szName, "Notes");
        EXPECT_EQ(b.section(2)->wType, SOSECT_VECTOR);
        EXPECT_STREQ(b.section(2)->szName, "Sales");
    }
}

TEST(QpwSheets, CellRecordsAndStyles) {
    Trace t(fixture("notebook").bytes, 1420);
    ASSERT_TRUE(t.opened);
    std::vector<std::string> c = t.cells();
    ASSERT_EQ(c.size(), 24u) << "4 x 5 cells and 2 x 2";
    // Row by row: A1 B1 C1 D1, A2 ...
    const char* want[] = {
        "text 0 0 4 more 0",        // ' left
        "data 0 0 0 0 1 0",         // -7: an integer, general, right
        "data 4 6 74240 1032 1 0",  // style 4: month and year
        "text 0 0 4 more 0",        // the formula's string result
        "text 1 1 4 more 0",        // style 2: right, bold font 2
        "data 4 4 0 2 1 1",         // style 2: fixed, 2 places
        "data 4 7 262144 4096 1 0", // style 5: the 24-hour clock with seconds
        "data 9 0 0 0 1 0",         // no cell
        "text 2 0 3 more 0",        // ^ centred
        "data 4 1 8 2 2 0",         // style 3: currency, centred
        "data 4 0 0 0 1 0",         // a formula's number
        "data 9 0 0 0 1 0",
        "text 1 0 5 more 0", // " right
        "data 9 0 0 0 1 0",  // a blank cell
    };
    for (size_t i = 0; i < sizeof want / sizeof want[0]; ++i) EXPECT_EQ(c[i], want[i]) << i;
    EXPECT_EQ(c[16], "text 0 0 5 more 0") << "a zero prefix takes style 1";
    EXPECT_EQ(c[19], "data 4 5 2146560 1616 0 6") << "the user format 3, left, font 3";
    EXPECT_EQ(c[20], "text 1 0 5 more 0") << "the second sheet";
}

TEST(QpwSheets, TimeDropsTheDayAndDateKeepsIt) {
    Book b(fixture("notebook").bytes, 1420);
    std::vector<BYTE> chunk = chdoc_chunk(b.d, 0, 0);
    SsGrid g = b.grid(0);
    EXPECT_EQ(g[1][2], "18:00:00 ") << "1.75 as a time is 0.75";
    EXPECT_EQ(g[4][3], "1/1/2000 ") << "a date keeps its day count";
}

TEST(QpwSheets, LongLabelInPieces) {
    KvQpw w(0x1002);
    w.sheet(0).extent(0, 1).label(0, 0, '\'', std::string(300, 'x')).label(0, 1, '\'', "b");
    w.end_sheet().end();
    Trace t(w.data(), 1420);
    EXPECT_EQ(t.cells(), (std::vector<std::string>{"text 0 0 128 more 1", "more 128 more 1",
                                                   "more 44 more 0", "text 0 0 1 more 0"}));
}

TEST(QpwSheets, EmptySheetAndUnnamedSheet) {
    Book b(fixture("empty_sheet").bytes, 1420);
    ASSERT_EQ(chdoc_sections(b.d), 2);
    EXPECT_EQ(ss_show(b.grid(0)), "||\n") << "record 1: columns only, no cells";
    EXPECT_STREQ(b.section(0)->szName, "Sheet A");
    EXPECT_EQ(ss_show(b.grid(1)), "9\n") << "the first sheet's search for cells stops at its end";
    EXPECT_STREQ(b.section(1)->szName, "Sheet AB");
}

// A notebook whose extent claims 65,535 rows of 256 columns holds three cells: the walk ends at
// the last row that holds one, not after 16 million empty cells.
TEST(QpwSheets, RowsEndAtTheLastCell) {
    KvQpw w(0x1002);
    w.sheet(0).extent(255, 65534).integer(0, 0, 1).integer(2, 3, 2).integer(255, 1, 3);
    w.end_sheet().end();
    Trace t(w.data(), 1420);
    EXPECT_EQ(t.cells().size(), 4u * 256) << "rows 0 to 3";
    EXPECT_TRUE(t.t.ended);
}

// Sheets row by row over cells that lie column by column, far apart: stretches of empty cells
// that end just before, at and after a chunk's end (2,047 empty cells fill one) or wrap across
// rows, a column whose rows are out of order, a cell at the last row of the last column. They
// reach the chunk in runs, or a cell at a time where KVX.INI's CELLRUNS=0 says so, and every
// chunk and its entry are the same either way; every chunk of the farthest cell rebuilds alike.
TEST(QpwSheets, EmptyStretchesChunkAsCellByCell) {
    std::vector<std::vector<BYTE>> files;
    KvQpw spread(0x1002);
    spread.sheet(0).extent(40, 9999).integer(0, 0, 1).integer(0, 700, 2).label(3, 100, '\'', "x");
    spread.integer(3, 101, 2).integer(7, 50, 1).integer(7, 10, 2).integer(7, 70, 3);
    spread.integer(40, 9999, 3).end_sheet().end();
    files.push_back(spread.data());
    for (unsigned at : {2045u, 2046u, 2047u, 2048u, 4093u, 4094u, 4095u}) {
        KvQpw w(0x1002);
        w.sheet(0).extent(99, 59).integer(at % 100, at / 100, 1).integer(99, 59, 2);
        w.end_sheet().end();
        files.push_back(w.data());
    }
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(chdoc_cell_runs_differ(filter_path(), files[i], 1420, 3), "") << "file " << i;
    KvQpw last(0x1002);
    last.sheet(0).extent(127, 65534).integer(127, 65534, 7).end_sheet().end();
    std::vector<BYTE> file = last.data();
    ChRestartReport r = ch_restart_check([&] { return chdoc_open(filter_path(), file, 1420); });
    EXPECT_TRUE(r.ok) << r.failure;
}

TEST(QpwSheets, ManySheetsOfManyChunks) {
    Book b(fixture("numbers").bytes, 1420);
    ASSERT_EQ(chdoc_sections(b.d), 3);
    ASSERT_GT(chdoc_chunks(b.d, 1), 1);
    for (WORD s = 0; s < 3; ++s) {
        SsGrid g = b.grid(s);
        ASSERT_EQ(g.size(), 150u);
        EXPECT_EQ(g[149][3], std::to_string(s * 10000 + 1493) + ".5");
    }
}

TEST(QpwGraphs, GraphSectionHasPaletteAndHeader) {
    Trace t(fixture("notebook").bytes, 1420);
    std::vector<std::string> types = t.of(SO_PUTSECTIONTYPE);
    EXPECT_EQ(types, (std::vector<std::string>{"1", "1", "6"}));
    EXPECT_EQ(t.of(SO_PUTPALETTEENTRY).size(), 16u);
    EXPECT_EQ(t.of(SO_PUTPALETTEENTRY)[2], "255 0 0");
    ASSERT_EQ(t.of(SO_PUTVECTORHEADER).size(), 1u);
    EXPECT_TRUE(t.t.ended);
    // Only "<Active Graph>": the sheets alone, the last ending the file.
    KvQpw w(0x1002);
    w.graph("<Active Graph>").graph_end().sheet(0).extent(0, 0).integer(0, 0, 1).end_sheet().end();
    Trace a(w.data(), 1420);
    EXPECT_EQ(a.of(SO_PUTSECTIONTYPE), (std::vector<std::string>{"1"}));
    EXPECT_TRUE(a.t.ended);
    // 130 graphs: the chart list grows past its first 128 positions.
    KvQpw many(0x1002);
    for (int g = 0; g < 130; ++g) many.graph("G" + std::to_string(g)).graph_end();
    many.sheet(0).extent(0, 0).integer(0, 0, 1).end_sheet().end();
    Trace m(many.data(), 1420);
    std::vector<std::string> names = m.of(SO_PUTSECTIONNAME);
    ASSERT_EQ(names.size(), 131u);
    EXPECT_NE(names[130].find("G129"), std::string::npos) << names[130];
    EXPECT_TRUE(m.t.ended);
}

TEST(QpwFormats, UserFormatStrings) {
    // Format string -> display kind, flags dword, element order of a number in that format.
    struct Row {
        const char* format;
        const char* want;
    } rows[] = {
        {"TDD/MM/YYYY", "5 2146560 1616"}, // day, two-digit month, four-digit year
        {"TMM/DD/YY", "5 2179328 1672"},   // month, day, two-digit year
        {"TMON-YY", "5 75776 1032"},       // short month name, year
        {"TMONTH D, YYYY", "5 2136064 1672"},
        {"THH:MM:SS", "5 262144 4096"},      // hours, minutes, seconds
        {"THH:MM AMPM", "5 655360 4096"},    // 12-hour clock
        {"TWD, YYYY", "5 8423424 1025"},     // short weekday, then the year
        {"TWEEKDAY YYYY", "5 4294656 1537"}, // long weekday, the Y of DAY and the year
        {"N$0.00", "1 0 2"},
        {"N0.000%", "2 0 3"},
        {"N#,##0", "0 8 0"},
        {"N0.0E+00", "3 0 1"},
        {"'T'N0", "0 0 0"},         // a literal is skipped
        {"N0.00;T", "0 0 2"},       // ';' ends the string
        {"TH.Mi", "5 132096 4096"}, // minutes after the hour; '.' in a date
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.format);
        KvQpw w(0x1002);
        w.user_format(5, r.format).style(0x75, 0, 0).sheet(0).extent(0, 0).number(0, 0, 2, 1);
        w.end_sheet().end();
        Trace t(w.data(), 1420);
        std::vector<std::string> c = t.cells();
        ASSERT_EQ(c.size(), 1u);
        EXPECT_EQ(c[0], std::string("data 4 ") + r.want + " 1 0");
    }
}

TEST(QpwOpen, ResultsOfTheHeader) {
    struct Case {
        const char* name;
        std::vector<BYTE> file;
        WORD id;
        SHORT result;
    };
    KvQpw old(0x1001);
    old.sheet(0).extent(0, 0).integer(0, 0, 1).end_sheet().end();
    KvQpw locked(0x1002);
    locked.record(75, {1, 2}).sheet(0).extent(0, 0).end_sheet().end();
    KvQpw none(0x1002);
    none.style(0, 0, 0).end();
    KvQpw after(0x1002);
    after.record(405, {}).sheet(0).extent(0, 0).end_sheet().end();
    KvQpw skip75(0x1002);
    std::vector<BYTE> body(75, 0);
    body[10] = 0xCA; // a 202 record's type inside the 75 bytes passed over
    skip75.record(833, body, "fixed").sheet(0).extent(0, 0).integer(0, 0, 3).end_sheet().end();
    std::vector<BYTE> s75 = skip75.data();
    s75[skip75.rec().at(skip75.mark("fixed")) + 2] = 2; // whatever its length word says
    Case cases[] = {
        {"1420 reads 0x1001", old.data(), 1420, VWERR_OK},
        {"1420 reads 0x1002", fixture("notebook").bytes, 1420, VWERR_OK},
        {"1429 refuses 0x1001", old.data(), 1429, VWERR_BADFORMAT},
        {"password", locked.data(), 1420, VWERR_PROTECTED},
        {"no sheet", none.data(), 1420, VWERR_NODATA},
        {"after-sheets record", after.data(), 1420, VWERR_NODATA},
        {"833 passes 75 bytes", s75, 1420, VWERR_OK},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Trace t(k.file, k.id);
        EXPECT_EQ(t.t.open_result, k.result);
        if (k.result == VWERR_OK) {
            EXPECT_STREQ(t.t.info.szName, "Quattro Pro for Windows");
            EXPECT_EQ(t.t.info.wCharset, VWCHARSET_ANSI);
            EXPECT_FALSE(t.cells().empty());
        }
    }
}

TEST(QpwDamage, DamagedNotebooksEndInAGridOrTheErrorScreen) {
    for (const KvFixture& f : ks89qpw2_fixtures()) {
        SCOPED_TRACE(f.name);
        Book b(f.bytes, f.id);
    }
    Book wide(fixture("notebook_last_column_300").bytes, 1420);
    ASSERT_TRUE(wide.d.chunker);
    std::vector<std::string> columns;
    wide.grid(0, &columns);
    EXPECT_EQ(columns.size(), 256u) << "a last column above 255 is held to 255";
    Trace chain(fixture("object_record907_chain").bytes, 1420);
    EXPECT_TRUE(chain.opened);
    EXPECT_TRUE(chain.cells().empty()) << "the search for 802 ends at the end of the file";
    Trace ok(fixture("object").bytes, 1420);
    EXPECT_EQ(ok.cells().size(), 4u);
    Trace scan(fixture("notebook_scan799_eof").bytes, 1420);
    EXPECT_EQ(scan.t.open_result, VWERR_NODATA) << "the 799 scan ends at the end of the file";
    for (const KvFixture& f : ks89qpw2_fixtures())
        if (f.name.rfind("notebook_cut_in_extent", 0) == 0) {
            Trace cut(f.bytes, 1420);
            EXPECT_TRUE(cut.t.ended) << "a sheet whose header is cut ends the file, even for a "
                                        "caller that reads on after the failed section";
        }
    Trace format(fixture("notebook_format_unended").bytes, 1420);
    EXPECT_EQ(format.t.open_result, VWERR_NODATA);
}

TEST(QpwRestart, EveryFixtureRebuildsAsBuilt) {
    for (const KvFixture& f : ks89qpw2_fixtures()) {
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

TEST(QpwOracle, SsconvertReadsTheSameCells) {
    ASSERT_TRUE(run("command -v ssconvert"));
    // Labels, positive integers and numbers over two named sheets, stored column by column.
    KvQpw w(0x1002);
    for (BYTE s = 0; s < 2; ++s) {
        w.sheet(s).sheet_name(s ? "Second" : "First").extent(2, 3);
        for (unsigned r = 0; r < 4; ++r) w.label(0, r, '\'', "row " + std::to_string(r + s * 10));
        for (unsigned r = 0; r < 4; ++r) w.integer(1, r, (int)(r * 7 + s));
        for (unsigned r = 0; r < 4; r += 2) w.number(2, r, r * 1.25 + 1000 + s);
        w.end_sheet();
    }
    w.end();
    char dir[] = "/tmp/qpw_oracle_XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    std::string d = dir, file = d + "/book.wb2";
    {
        std::vector<BYTE> bytes = w.data();
        std::ofstream(file, std::ios::binary).write((const char*)bytes.data(), bytes.size());
    }
    ASSERT_TRUE(run("ssconvert -I Gnumeric_QPro:qpro -S '" + file + "' '" + d + "/out_%s.csv'"));
    Book b(w.data(), 1420);
    ASSERT_TRUE(b.d.chunker);
    const char* names[] = {"First", "Second"};
    for (WORD s = 0; s < 2; ++s) {
        SCOPED_TRACE(names[s]);
        SsGrid theirs = ss_read_csv(d + "/out_" + names[s] + ".csv"), ours = b.grid(s);
        ASSERT_FALSE(theirs.empty());
        EXPECT_STREQ(b.section(s)->szName, names[s]);
        for (size_t r = 0; r < theirs.size(); ++r)
            for (size_t c = 0; c < theirs[r].size(); ++c) {
                std::string o = r < ours.size() && c < ours[r].size() ? ours[r][c] : "";
                EXPECT_EQ(o, theirs[r][c]) << "row " << r << " column " << c;
            }
    }
    if (!HasFailure()) run("rm -rf '" + d + "'");
}

} // namespace
