// The Excel filter: the cells of each record generation as the sheet engine shows them, the
// sections of a BIFF5 workbook (sheets passed over, an embedded chart, a chart sheet), OLESIZE's
// restriction, column widths and names, the open's refusals, the faults mended (XF and FONT
// tables filled from file counts, long texts, short MULRKs, records out of order), the restart
// check over every fixture, and workbooks of Gnumeric and LibreOffice read back against the CSV
// those programs write.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <kvchunk.h>
#include <kvmemio.h>
#include <w16/impl/kernel_impl.h>
#include "chdoc.h"
#include "sotrace.h"
#include "ssdoc.h"
#include "w16test.h"
#include "xl_fixtures.h"

namespace {

// Opens Excel files through the filter and the chunker, shows them with the sheet engine and
// compares the cell texts, column widths, attributes and sections with expected ones. Most tests
// go through Book, which reads a document to its end when it is made and closes it when it goes
// out of scope. Files come from the fixtures, from small workbooks built beside a test, or from
// Gnumeric and LibreOffice, whose own CSV output then serves as the expected grid. One test traces
// the filter's calls directly, because the sheet view joins pieces of text that the filter hands
// over separately.
typedef std::vector<std::vector<std::string>> Grid;

std::string filter_path() {
    return chdoc_bin_path("KS89XL5.DLL");
}

// A workbook opened through the filter-access library and the chunker, read to its end.
struct Book {
    ChDoc d;
    Book(const std::vector<BYTE>& bytes, WORD id) : d(chdoc_open(filter_path(), bytes, id)) {
        // A refused open leaves no chunker. The object is still made, so a test can look at the
        // result code in d.
        if (d.chunker) chdoc_read_all(d);
    }
    // Closing also runs after a refused open, and the refusal test relies on it when it counts the
    // memory blocks afterwards.
    ~Book() { chdoc_close(d); }
    // The sections found: "type name" each.
    std::vector<std::string> sections() {
        std::vector<std::string> out;
        for (WORD s = 0; s < chdoc_sections(d); ++s) {
            CHSECTION* info = _CHLOCKSECTIONINFO(d.hFile, s);
            // Only sections of a known type are listed. The number in front is the type: in these
            // tests 1 for a worksheet and 6 for a vector section.
            if (info->wType <= SOSECT_VECTOR && info->wType != SOSECT_NONE)
                out.push_back(std::to_string(info->wType) + " " + info->szName);
        }
        return out;
    }
    // The texts of a sheet's cells as the sheet engine shows them (general numbers for a width
    // of 10), and the column names and widths.
    Grid grid(WORD section, std::vector<std::string>* columns = nullptr) {
        SheetView v(nullptr, 400, 300);
        v.over_chunker(d.hFile, section);
        Grid g;
        // Both last_row and last_col are inclusive. Cells without content add an empty string, so
        // each row has the same number of columns.
        for (DWORD r = 0; r <= v.st().last_row; ++r) {
            g.emplace_back();
            for (DWORD c = 0; c <= v.st().last_col; ++c) g.back().push_back(v.text(r, c));
        }
        // Without a columns vector the condition fails at once and no names or widths are read.
        for (DWORD c = 0; columns && c < v.st().col_count; ++c) {
            char name[64];
            ss_column_name(v.b, c, name, sizeof name);
            // One entry looks like "A:10", the column's name and its width in characters.
            columns->push_back(std::string(name) + ":" + std::to_string(ss_col_chars(v.b, c)));
        }
        return g;
    }
    // The attribute bits of a cell.
    WORD attr(WORD section, DWORD row, DWORD col) {
        SheetView v(nullptr, 400, 300);
        v.over_chunker(d.hFile, section);
        DESSCELLREF ref;
        ss_cell_ref(v.b, row, col, &ref);
        DESSCELLTEXT t;
        ss_cell_text(v.b, &ref, col, 0, FALSE, &t);
        // The attributes are copied before ss_text_done gives the text back.
        WORD a = t.attr;
        ss_text_done(&t);
        return a;
    }
};

std::string show(const Grid& g) {
    std::string s;
    for (auto& row : g) {
        // A "|" stands between cells but not behind the last, so an empty last cell shows as a "|"
        // at the end of the line, as in "Total|".
        for (size_t i = 0; i < row.size(); ++i) s += (i ? "|" : "") + row[i];
        s += "\n";
    }
    return s;
}

const KvFixture& fixture(const char* name) {
    // The list is built once, on first use, and lives until the program ends, so the returned
    // references stay valid across tests.
    static std::vector<KvFixture> all = ks89xl5_fixtures();
    for (const KvFixture& f : all)
        if (f.name == name) return f;
    // A misspelled name stops the test with its text instead of handing out some other fixture.
    throw std::runtime_error(std::string("no fixture ") + name);
}

TEST(XlCells, Biff2) {
    Book b(fixture("biff2").bytes, 1405);
    ASSERT_TRUE(b.d.chunker);
    std::vector<std::string> columns;
    // Row 2 has a BLANK record in column 1, hence the two "|" in a row. Values 1 and 7 came from
    // the same kind of record, and only the error flag makes the second an error.
    EXPECT_EQ(show(b.grid(0, &columns)), "Name|Units|Total|\n"
                                         "apples|12|3.50|True\n"
                                         "pears||25%|[Error]\n"
                                         "42|sum|True|[Error]\n");
    EXPECT_EQ(columns, (std::vector<std::string>{"A:10", "B:10", "C:9", "D:8"}))
        << "0x0981 rounds up, 0x0980 down, the default after the last record";
    EXPECT_EQ(b.attr(0, 0, 0), SOCATTR_BOLD) << "font 1 is bold";
    EXPECT_EQ(b.attr(0, 1, 0), 0);
}

TEST(XlCells, Biff3) {
    Book b(fixture("biff3").bytes, 1415);
    std::vector<std::string> columns;
    // The -5 is an integer RK and the 1.50 a real one. The 25.00% was stored as 25 hundredths, and
    // the string result "three" replaces the formula's number.
    EXPECT_EQ(show(b.grid(0, &columns)), "Left|general text|Right||\n"
                                         "-5|1.50|1/1/2000 |25.00%|$1,234\n"
                                         "three||||1.00E-09\n");
    EXPECT_EQ(columns, (std::vector<std::string>{"A:12", "B:9", "C:10", "D:10", "E:9"}))
        << "a hidden column of width 0 takes the default";
}

TEST(XlCells, Biff4FormatsShiftByFour) {
    // The shown texts depend on the format numbers in the XF records, not on the values: -7
    // appears as (7) and 36526.5 as a date without its half day.
    Book b(fixture("biff4").bytes, 1419);
    EXPECT_EQ(show(b.grid(0)), "1.25|(7)|$5|1/1/2000 |12:00 \n")
        << "5 is fixed at level 4, 9 is currency, 18 a date, 24 a time";
}

TEST(XlBook, SectionsOfAWorkbook) {
    Book b(fixture("biff5_book").bytes, 1424);
    ASSERT_TRUE(b.d.chunker);
    EXPECT_EQ(b.sections(),
              (std::vector<std::string>{"1 First", "1 Second", "6 Chart Obj 1", "6 Plot"}))
        << "the module sheet is passed over; the embedded chart follows its sheet";
    std::vector<std::string> columns;
    EXPECT_EQ(show(b.grid(0, &columns)), "Item|Count|When|Note\n"
                                         "first|1,200.00|1/1/2000 |rich text\n"
                                         "second|12.50%|1/1/2000 18:00 |False\n");
    // COLINFO gives column B 0x0F00 / 256 = 15 characters; the others take the sheet's default of
    // 10.
    EXPECT_EQ(columns, (std::vector<std::string>{"A:10", "B:15", "C:10", "D:10"}));
    std::vector<std::string> second;
    // The second row was written after the embedded chart's EOF, so its presence shows that the
    // chart did not end the sheet.
    EXPECT_EQ(show(b.grid(1, &second)), "on two|2.50\nafter the chart|ok\n");
    EXPECT_EQ(second, (std::vector<std::string>{"1:9", "2:9"})) << "REFMODE 0 numbers columns";
    CHSECTION* s = _CHLOCKSECTIONINFO(b.d.hFile, 0);
    EXPECT_EQ(s->dwDateBase, (DWORD)SODATEBASE_1900);
    EXPECT_EQ(s->wDateFlag, SODATEF_LEAP1900);
}

TEST(XlBook, TheStreamAloneAndThe1904System) {
    Book stream(fixture("biff5_stream").bytes, 1424);
    EXPECT_EQ(stream.sections().size(), 4u) << "a BIFF5 stream outside a compound file";
    Book b(fixture("biff5_1904").bytes, 1424);
    EXPECT_EQ(_CHLOCKSECTIONINFO(b.d.hFile, 0)->dwDateBase, (DWORD)SODATEBASE_1904);
    // The 1904 system puts the same day number 1462 days later than the 1900 system, which moves
    // 1/1/2000 to 1/2/2004.
    EXPECT_EQ(b.grid(0)[1][2], "1/2/2004 ") << "day 36526 of the 1904 system";
}

TEST(XlBook, OlesizeShowsTheActiveSheetsRange) {
    Book b(fixture("biff5_olesize").bytes, 1424);
    EXPECT_EQ(b.sections(), (std::vector<std::string>{"1 Two"}));
    std::vector<std::string> columns;
    // Row 0 lies outside the OLESIZE range but is kept as an empty row, so the rows keep their
    // numbers. The columns start at B, the first of the range.
    EXPECT_EQ(show(b.grid(0, &columns)), "|\n11|12\n21|22\n");
    EXPECT_EQ(columns, (std::vector<std::string>{"B:9", "C:9"}));
}

TEST(XlBook, AChartFileIsAVectorSection) {
    Book b(fixture("chart_file").bytes, 1531);
    ASSERT_TRUE(b.d.chunker);
    EXPECT_EQ(b.sections(), (std::vector<std::string>{"6 Image 1"}));
}

// One file that the filter must refuse, the format id it is opened with and the result code
// expected from the open.
struct RefusalCase {
    const char* name;
    std::vector<BYTE> file;
    WORD id;
    SHORT want;
};

std::vector<RefusalCase> refusals() {
    // FILEPASS marks the workbook as protected. The sheet behind it is complete, so protection is
    // the only reason for the refusal.
    KvBiff protected_book(5);
    protected_book.bof(0x0005).filepass().font(0).boundsheet("S").eof();
    protected_book.sheet(0).bof().dimensions(0, 1, 0, 1).label(0, 0, 0, "x").eof();
    KvBiff chart4(4);
    chart4.bof(0x0100).dimensions(0, 1, 0, 1).label(0, 0, 0, "x").eof();
    // The row end is exclusive, so 0 to 0 means no rows. The label behind it does not count, since
    // the refusal is decided by DIMENSIONS.
    KvBiff empty_dims(3);
    empty_dims.bof().dimensions(0, 0, 0, 1).label(0, 0, 0, "x").eof();
    // Here DIMENSIONS promises one cell, but EOF comes before any cell record.
    KvBiff no_cell(2);
    no_cell.bof().dimensions(0, 1, 0, 1).eof();
    // The single sheet is a module, which is passed over, so nothing is left to show.
    KvBiff modules(5);
    modules.bof(0x0005).boundsheet("M", 6).eof().sheet(0).bof(0x0006).eof();
    return {
        {"protected", kvbiff_compound(protected_book.data()), 1424, VWERR_PROTECTED},
        {"workbook_stream_only", kvbiff_compound({}, true, xl_biff5_book().data()), 1424,
         VWERR_NOSTREAM},
        {"bof_of_no_worksheet", chart4.data(), 1419, VWERR_BADFORMAT},
        {"dimensions_without_rows", empty_dims.data(), 1415, VWERR_NODATA},
        {"eof_before_any_cell", no_cell.data(), 1405, VWERR_NODATA},
        {"only_module_sheets", kvbiff_compound(modules.data()), 1424, VWERR_NODATA},
        {"an_id_of_another_filter", xl_biff2_sheet().data(), 1000, VWERR_BADFORMAT},
        {"end_of_data_first",
         {0x09, 0x00, 0x04, 0x00, 0x02, 0x00, 0x10, 0x00},
         1405,
         VWERR_BADFORMAT},
    };
}

TEST(XlOpen, RefusalsAndWhatTheyLeave) {
    for (const RefusalCase& c : refusals()) {
        SCOPED_TRACE(c.name);
        // The count is taken before the open and compared after the inner block has closed the
        // Book. A leak would leave it higher, and a block freed twice could leave it lower.
        DWORD blocks = w16_global_count();
        {
            Book b(c.file, c.id);
            EXPECT_FALSE(b.d.hFile) << "expected the open refused";
            EXPECT_EQ((SHORT)b.d.result, c.want);
        }
        EXPECT_EQ(w16_global_count(), blocks) << "a failed open gives back what it took, once";
    }
}

// A BIFF5 stream of one sheet with the cells the faults concern.
KvBiff mended_book() {
    KvBiff b(5);
    b.bof(0x0005);
    // Font 270 is the only one written with bit value 1, the bold one in the BIFF2 test. It lies
    // beyond the 256 fonts that are kept.
    for (int i = 0; i < 300; ++i) b.font(i == 270 ? 1 : 0);
    b.xf(0, 0, 0);
    // XF 1 to 599 have the percent format and XF 0 the general one, so a cell's text tells which
    // of the two was used. XF 3 is the one that points to font 270.
    for (int i = 1; i < 600; ++i) b.xf(i == 3 ? 270 : 0, 10, 0);
    b.boundsheet("S").eof();
    b.sheet(0).bof().dimensions(0, 3, 0, 3);
    // 300 is within the 512 XF records kept, 550 exists in the file but is beyond them, and 9999
    // does not exist at all.
    b.number(0, 0, 300, 0.5).number(0, 1, 550, 0.5).number(0, 2, 9999, 0.5);
    b.label(1, 0, 3, std::string(300, 'w'));
    // The raw record holds a row and a first column, both 1, but no values. The label at (1, 1)
    // follows to show that reading goes on properly and that the cell is still free.
    b.raw(0x00BD, {1, 0, 1, 0}).label(1, 1, 0, "after").label(2, 2, 0, "late");
    // Cell (2, 2) has already been written, so column 0 of the same row and the number in row 1
    // both lie behind the walk.
    b.label(2, 0, 0, "early").number(1, 2, 0, 9);
    b.eof();
    return b;
}

TEST(XlMends, TablesFilledFromFileCountsAndRecordsOutOfOrder) {
    Book b(mended_book().data(), 1424);
    ASSERT_TRUE(b.d.chunker);
    Grid g = b.grid(0);
    EXPECT_EQ(g[0][0], "50.00%") << "XF 300 of the table";
    EXPECT_EQ(g[0][1], "0.5") << "XF records past 512 are not kept: XF 550 is XF 0";
    EXPECT_EQ(g[0][2], "0.5") << "XF 9999 is XF 0";
    EXPECT_EQ(g[1][0], std::string(256, 'w')) << "a label cut to the text buffer";
    // The label uses XF 3, whose font 270 was not kept; a table written past its end or a kept
    // font would show here as a wrong attribute.
    EXPECT_EQ(b.attr(0, 1, 0), 0) << "FONT records past 256 are passed over";
    EXPECT_EQ(g[1][1], "after") << "a MULRK of 2 bytes emits nothing";
    EXPECT_EQ(g[2][2], "late");
    EXPECT_EQ(g[2][0], "") << "a record behind the walk is passed over";
    EXPECT_EQ(g[1][2], "") << "so is one of an earlier row";
}

TEST(XlCalls, RkValuesAndTextPieces) {
    KvBiff b(5);
    b.bof(0x0005).font(0).xf(0, 0, 0).boundsheet("S").eof();
    b.sheet(0).bof().dimensions(0, 1, 0, 5);
    // The two lowest bits of an RK are flags: 2 marks an integer in the upper 30 bits, 1 a value
    // to be divided by 100. So 0x00000002 is 0, 0xFFFFFFFE is -1, 0x3FF00000 is the top of the
    // real number 1.0, and 0x3FF00001 is 1.0 / 100 = 0.01.
    b.rk(0, 0, 0, 0x00000002)
        .rk(0, 1, 0, 0xFFFFFFFE)
        .rk(0, 2, 0, 0x3FF00000)
        .rk(0, 3, 0, 0x3FF00001);
    b.label(0, 4, 0, std::string(200, 'x')).eof();
    Book book(b.data(), 1424);
    // The sheet engine shows the 200 characters as one text, so the split into pieces can't be
    // seen here.
    EXPECT_EQ(show(book.grid(0)), "0|-1|1|0.01|" + std::string(200, 'x') + "\n");
    IOOBJ io = nullptr;
    std::vector<BYTE> file = b.data();
    // The same bytes are opened a second time, now from memory and without the chunker, to record
    // the calls the filter makes.
    IOOPEN(&io, IOSPEC_CALLEROBJ, kvmemio_obj(kvmemio_new(file)), IOFLAG_READ);
    SoTrace t;
    ASSERT_TRUE(sotrace_open(t, filter_path(), io, 1424));
    sotrace_run(t);
    std::vector<std::string> pieces;
    std::vector<DWORD> scaled;
    for (const SoCall& c : t.calls) {
        // The trace holds other marks too; only the calls themselves are looked at.
        if (c.mark != SOMARK_CALL) continue;
        std::string rec = c.bytes(0);
        // The size check makes sure that the record is long enough to read its flags at
        // SODC_FLAGS.
        if (c.id == SO_PUTDATACELL && rec.size() == SODATACELL_SIZE)
            scaled.push_back(kv_get32((const BYTE*)rec.data() + SODC_FLAGS) & SOFMT_SCALE100);
        if (c.id == SO_PUTTEXTCELL)
            pieces.push_back("cell " + std::to_string(c.num(1)) + " more " +
                             std::to_string(c.num(3)));
        if (c.id == SO_PUTMORETEXT)
            pieces.push_back("more " + std::to_string(c.num(0)) + " more " +
                             std::to_string(c.num(2)));
    }
    // The 200 characters arrive as 80 + 120. The "more" mark is 1 while another piece follows and
    // 0 on the last.
    EXPECT_EQ(pieces, (std::vector<std::string>{"cell 80 more 1", "more 120 more 0"}));
    EXPECT_EQ(scaled, (std::vector<DWORD>{0, 0, 0, SOFMT_SCALE100}))
        << "only the RK with its low bit set is a hundredth of its value";
    sotrace_close(t);
    EXPECT_EQ(sotrace_nesting(t.calls), "");
}

TEST(XlRestart, EveryFixtureRebuildsAsBuilt) {
    for (const KvFixture& f : ks89xl5_fixtures()) {
        SCOPED_TRACE(f.name);
        // The function opens the fixture anew at each call, as the check needs a fresh document to
        // rebuild. Damaged fixtures that the filter refuses are not judged here.
        ChRestartReport r =
            ch_restart_check([&] { return chdoc_open(filter_path(), f.bytes, f.id); });
        if (r.opened) {
            EXPECT_TRUE(r.ok) << r.failure;
        }
    }
}

// ---- workbooks of Gnumeric and LibreOffice ----

// Runs a command; true when it succeeded.
bool run(const std::string& cmd) {
    // The output is thrown away, so a caller learns only whether the exit status was 0; results
    // have to be written to files.
    return system((cmd + " >/dev/null 2>&1").c_str()) == 0;
}

std::vector<BYTE> file_bytes(const std::string& path) {
    // An absent file gives an empty vector, so a failed conversion shows up later as a failed
    // open.
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

// The rows of a CSV file, fields split at commas outside quotes.
Grid read_csv(const std::string& path) {
    Grid g;
    std::ifstream in(path);
    // Reading goes line by line, so a quoted field must not contain a line break; the texts of the
    // oracle workbook have none.
    for (std::string line; std::getline(in, line);) {
        // Lines that end in CR LF keep the CR after getline; it would otherwise stick to the last
        // field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        g.emplace_back();
        std::string field;
        bool quoted = false;
        for (size_t i = 0; i < line.size(); ++i) {
            char c = line[i];
            if (c == '"') {
                // Inside quotes, two quote characters stand for one, and the second is skipped so
                // that it does not end the quoted part. The line "1,234",x with its quotes gives
                // the two fields 1,234 and x.
                if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
            } else if (c == ',' && !quoted) {
                g.back().push_back(field);
                field.clear();
            } else {
                field += c;
            }
        }
        // The last field has no comma behind it and is added here. An empty line therefore gives a
        // row with one empty field.
        g.back().push_back(field);
    }
    return g;
}

// The Gnumeric workbook of the oracle tests: two sheets of labels, numbers of several formats
// (some stored as RK, some as NUMBER), formulas of number, string, boolean and error results,
// a bold and an italic cell, and on the second sheet a date of a format of the workbook's own
// (Gnumeric writes its dates so), which the filter shows as a fixed number; the 1904 system when
// asked.
std::string gnumeric_xml(bool is1904) {
    // An empty type leaves the ValueType attribute out, which is how the formulas are written. The
    // value goes into the XML as it is, so callers must write & and > as entities.
    auto cell = [](int r, int c, const char* type, const std::string& v) {
        return std::string("<gnm:Cell Row=\"") + std::to_string(r) + "\" Col=\"" +
               std::to_string(c) + "\"" +
               (type[0] ? std::string(" ValueType=\"") + type + "\"" : "") + ">" + v +
               "</gnm:Cell>\n";
    };
    // Each region covers exactly one cell, so the start and the end are the same row and column.
    auto style = [](int r, int c, const char* format, bool bold, bool italic) {
        return "<gnm:StyleRegion startCol=\"" + std::to_string(c) + "\" startRow=\"" +
               std::to_string(r) + "\" endCol=\"" + std::to_string(c) + "\" endRow=\"" +
               std::to_string(r) +
               "\"><gnm:Style HAlign=\"1\" VAlign=\"2\" WrapText=\"0\" ShrinkToFit=\"0\" "
               "Rotation=\"0\" Shade=\"0\" Indent=\"0\" Locked=\"1\" Hidden=\"0\" Fore=\"0:0:0\" "
               "Back=\"FFFF:FFFF:FFFF\" PatternColor=\"0:0:0\" Format=\"" +
               format + "\"><gnm:Font Unit=\"10\" Bold=\"" + (bold ? "1" : "0") + "\" Italic=\"" +
               (italic ? "1" : "0") +
               "\" Underline=\"0\" StrikeThrough=\"0\" Script=\"0\">Sans</gnm:Font></gnm:Style>"
               "</gnm:StyleRegion>\n";
    };
    std::string first = "<gnm:Sheet><gnm:Name>Figures</gnm:Name><gnm:MaxCol>5</gnm:MaxCol>"
                        "<gnm:MaxRow>6</gnm:MaxRow><gnm:Styles>\n";
    first += style(0, 0, "General", true, false) + style(0, 1, "General", false, true);
    first += style(1, 1, "0.00", false, false) + style(1, 2, "#,##0", false, false);
    first += style(2, 1, "0%", false, false) + style(2, 2, "0.00E+00", false, false);
    first += style(3, 1, "h:mm", false, false);
    first += style(3, 2, "$#,##0.00_);($#,##0.00)", false, false);
    first += "</gnm:Styles><gnm:Cells>\n";
    first += cell(0, 0, "60", "Label") + cell(0, 1, "60", "Italic") + cell(0, 2, "60", "plain");
    // The rows count from 0 here, while the formula =A2*2 counts from 1: it refers to this row's
    // 1234.5 and gives 2469.
    first += cell(1, 0, "40", "1234.5") + cell(1, 1, "40", "3.14159") + cell(1, 2, "40", "1234567");
    first += cell(2, 0, "30", "42") + cell(2, 1, "40", "0.125") + cell(2, 2, "40", "0.000123");
    first += cell(3, 0, "40", "-7.25") + cell(3, 1, "40", "34816.75") + cell(3, 2, "40", "-1234.5");
    first +=
        cell(4, 0, "", "=A2*2") + cell(4, 1, "", "=\"ab\"&amp;\"cd\"") + cell(4, 2, "", "=1&gt;0");
    // The division by zero gives the error cell. The sum 0.1+0.2 is not exactly 0.3 in binary,
    // which is one reason that general numbers are compared with a tolerance.
    first += cell(5, 0, "", "=1/0") + cell(5, 1, "40", "0.1") + cell(5, 2, "", "=0.1+0.2");
    first += "</gnm:Cells></gnm:Sheet>\n";
    std::string second = "<gnm:Sheet><gnm:Name>More</gnm:Name><gnm:MaxCol>2</gnm:MaxCol>"
                         "<gnm:MaxRow>3</gnm:MaxRow><gnm:Styles>\n" +
                         style(2, 0, "m/d/yy", false, false) + "</gnm:Styles><gnm:Cells>\n";
    second += cell(0, 0, "60", "second sheet") + cell(0, 1, "30", "7") + cell(1, 1, "", "=2=3");
    // This number has the date format m/d/yy, so Gnumeric writes a date to its CSV where the
    // filter shows 34816.00.
    second += cell(2, 0, "40", "34816");
    second += "</gnm:Cells></gnm:Sheet>\n";
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<gnm:Workbook xmlns:gnm=\"http://www.gnumeric.org/v10.dtd\">\n") +
           (is1904 ? "<gnm:Calculation DateConvention=\"Apple:1904\"/>\n" : "") +
           "<gnm:SheetNameIndex><gnm:SheetName>Figures</gnm:SheetName><gnm:SheetName>More"
           "</gnm:SheetName></gnm:SheetNameIndex><gnm:Sheets>\n" +
           first + second + "</gnm:Sheets></gnm:Workbook>\n";
}

// Whether a text of ours and one of an oracle say the same: texts exactly, booleans in either
// case, errors as errors, general numbers by value, dates without the trailing blank.
bool same_cell(const std::string& ours, std::string theirs) {
    // The oracle may write a minus as the character U+2212, three bytes in UTF-8. Each is replaced
    // by "-", and the loop ends because the replacement does not contain the searched bytes.
    for (size_t at; (at = theirs.find("\xE2\x88\x92")) != std::string::npos;)
        theirs.replace(at, 3, "-");
    std::string o = ours;
    if (!o.empty() && o.back() == ' ') o.pop_back();
    // Formatted texts such as dates, percentages or numbers with thousands separators normally
    // have to match here, since the number comparison below accepts plain numbers only. Two empty
    // cells also match here.
    if (o == theirs) return true;
    auto upper = [](std::string s) {
        for (char& c : s) c = (char)toupper((unsigned char)c);
        return s;
    };
    // Besides the same word in any case, TRUE matches "1" and FALSE matches "0". FALSE against
    // some other text also enters this branch, and the return then rejects it.
    if ((upper(o) == "TRUE" || upper(o) == "FALSE") &&
        (upper(o) == upper(theirs) || (theirs == "1") == (upper(o) == "TRUE")))
        return theirs == "1" || theirs == "0" || upper(o) == upper(theirs);
    // The filter shows one text for all errors, so any oracle text starting with "#", such as
    // #DIV/0!, counts as the same.
    if (o == "[Error]") return !theirs.empty() && theirs[0] == '#';
    char* end = nullptr;
    double a = strtod(o.c_str(), &end);
    // The whole text must be a number: "12.50%" stops at the "%" and is no match.
    if (o.empty() || *end) return false;
    double b = strtod(theirs.c_str(), &end);
    if (theirs.empty() || *end) return false;
    // The tolerance is relative for large values and fixed at 1e-9 below 1: a value of 1000000 may
    // differ by 0.001.
    return std::fabs(a - b) <= 1e-9 * std::fmax(1, std::fabs(b));
}

// Compares the grids cell by cell over the oracle's first rows.
void expect_same(const Grid& ours, const Grid& theirs, const std::string& who,
                 size_t rows = SIZE_MAX) {
    // The loop follows the oracle's grid. A cell that is absent on our side counts as empty, and
    // cells beyond the oracle's rows and columns are not compared.
    for (size_t r = 0; r < theirs.size() && r < rows; ++r)
        for (size_t c = 0; c < theirs[r].size(); ++c) {
            std::string o = r < ours.size() && c < ours[r].size() ? ours[r][c] : "";
            EXPECT_TRUE(same_cell(o, theirs[r][c]))
                << who << " row " << r << " column " << c << ": expected \"" << theirs[r][c]
                << "\", got \"" << o << "\"";
        }
}

// Tests that need the two outside programs. The workbook is written and converted in the test's
// directory, and the methods share that directory through dir.
class XlOracle : public ::testing::Test {
  protected:
    std::string dir = w16test_root();
    void SetUp() override {
        // Missing programs fail the test instead of skipping it, so the comparison can't drop out
        // unnoticed. A fatal failure in SetUp also keeps the test body from running.
        if (!run("command -v ssconvert") || !run("command -v soffice"))
            GTEST_FAIL() << "gnumeric and libreoffice-calc-nogui are in .ci/packages";
    }
    // Writes the Gnumeric workbook and converts it with an exporter into out.
    std::string convert(bool is1904, const char* exporter, const char* out) {
        // The two date systems get different file names, so one workbook does not overwrite the
        // other within a test.
        std::string xml = dir + "/book" + (is1904 ? "1904" : "") + ".gnumeric";
        std::ofstream(xml) << gnumeric_xml(is1904);
        std::string path = dir + "/" + out;
        // A failed conversion is recorded but does not stop the caller; the path is returned in
        // any case, and reading it may then give no bytes.
        EXPECT_TRUE(run(std::string("ssconvert -T Gnumeric_Excel:") + exporter + " '" + xml +
                        "' '" + path + "'"));
        return path;
    }
};

TEST_F(XlOracle, Biff7OfGnumericReadsAsGnumericAndLibreOfficeShowIt) {
    std::string xls = convert(false, "excel_biff7", "G7.XLS");
    Book b(file_bytes(xls), 1424);
    ASSERT_TRUE(b.d.chunker);
    EXPECT_EQ(b.sections(), (std::vector<std::string>{"1 Figures", "1 More"}));
    // With -S each sheet goes to its own file and %s becomes the sheet's name, which yields the
    // g7_Figures.csv and g7_More.csv read below.
    ASSERT_TRUE(run("cd '" + dir +
                    "' && ssconvert -T Gnumeric_stf:stf_assistant -O "
                    "'separator=, format=preserve' -S G7.XLS 'g7_%s.csv'"));
    // A profile inside the test directory keeps LibreOffice apart from the user's settings and
    // from another instance that may be running.
    std::string profile = "file://" + dir + "/lo-profile";
    ASSERT_TRUE(run("cd '" + dir + "' && soffice -env:UserInstallation=" + profile +
                    " --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,"
                    "true,true' --outdir lo G7.XLS"));
    Grid figures = b.grid(0), more = b.grid(1);
    expect_same(figures, read_csv(dir + "/g7_Figures.csv"), "ssconvert");
    // Only the first two rows are compared: row 2 holds the date in the workbook's own format,
    // which the filter shows as a plain number. The last line of this test checks that cell.
    expect_same(more, read_csv(dir + "/g7_More.csv"), "ssconvert", 2);
    expect_same(figures, read_csv(dir + "/lo/G7.csv"), "LibreOffice");
    EXPECT_EQ(b.attr(0, 0, 0), SOCATTR_BOLD);
    EXPECT_EQ(b.attr(0, 0, 1), SOCATTR_ITALIC);
    EXPECT_EQ(more[2][0], "34816.00") << "a format of the workbook's own shows two places";
}

TEST_F(XlOracle, DualStreamAnd1904) {
    Book dsf(file_bytes(convert(false, "excel_dsf", "DSF.XLS")), 1424);
    ASSERT_TRUE(dsf.d.chunker) << "the BIFF5 \"Book\" stream beside BIFF8's";
    // Reading one known value shows that the cells come from the Book stream and not merely that
    // the open succeeded.
    EXPECT_EQ(dsf.grid(0)[1][0], "1234.5");
    Book b1904(file_bytes(convert(true, "excel_biff7", "G1904.XLS")), 1424);
    ASSERT_TRUE(b1904.d.chunker);
    // The second section is checked, so the date system has to reach every sheet and not just the
    // first.
    EXPECT_EQ(_CHLOCKSECTIONINFO(b1904.d.hFile, 1)->dwDateBase, (DWORD)SODATEBASE_1904);
}

TEST_F(XlOracle, Biff8AloneHasNoBookStream) {
    Book g8(file_bytes(convert(false, "excel_biff8", "G8.XLS")), 1424);
    EXPECT_EQ((SHORT)g8.d.result, VWERR_NOSTREAM) << "Gnumeric's BIFF8";
    // The BIFF7 file is written here again only as the input for LibreOffice, so the returned path
    // is not needed.
    convert(false, "excel_biff7", "G7.XLS");
    std::string profile = "file://" + dir + "/lo-profile8";
    ASSERT_TRUE(run("cd '" + dir + "' && soffice -env:UserInstallation=" + profile +
                    " --headless --convert-to 'xls:MS Excel 97' --outdir lo8 G7.XLS"));
    // LibreOffice names its result after the input with a lower-case extension, and the separate
    // folder keeps it apart from G7.XLS.
    Book lo(file_bytes(dir + "/lo8/G7.xls"), 1424);
    EXPECT_EQ((SHORT)lo.d.result, VWERR_NOSTREAM) << "LibreOffice's BIFF8";
}

} // namespace
