// Cell and field chunks: records and index words as the routines write them, the column and
// field tables, chunks closed before the cell that does not fit, cells and records larger than a
// chunk, the guard against reads without progress, and the restart check over sheets and tables.
#include <kvchcell.h>
#include "ch_test_util.h"

namespace {

// A sheet of the given columns (width 8, names C0, C1, ...), then the body.
std::string sheet(int columns, const std::string& body, const std::string& extra = "") {
    // The extra lines go after the counted columns and before endcells, so a case can add a layout
    // line or columns of its own. With 0 columns, all of the cell information comes from extra.
    std::string s = "type 1\ncellinfo\n";
    for (int i = 0; i < columns; ++i) s += "col 8 C" + std::to_string(i) + "\n";
    return s + extra + "endcells\n" + body;
}

// A table of the given fields ("STORAGE DISPLAY LENGTH WIDTH NAME" each), then the body.
std::string table(const std::vector<std::string>& fields, const std::string& body) {
    std::string s = "type 2\nfieldinfo\n";
    for (const std::string& f : fields) s += "fld " + f + "\n";
    return s + body;
}

std::string repeat(const std::string& block, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += block;
    return s;
}

// The decoded form of a chunk of an open document.
std::string cells(ChDoc& d, WORD section, WORD chunk) {
    return chdecode_cells(chdoc_chunk(d, section, chunk),
                          chdecode_cell_view(d.hFile, section, chunk));
}

// A document read to its end.
struct Sheet {
    // The script is read to its end in the constructor, so every chunk and entry exists before the
    // test body runs. The destructor closes the document even when an ASSERT leaves the test
    // early.
    ChDoc d;
    explicit Sheet(const std::string& script, WORD id = 4900) : d(script_doc(script, id)) {
        chdoc_read_all(d);
    }
    ~Sheet() { chdoc_close(d); }
    std::string chunk(WORD c, WORD section = 0) { return cells(d, section, c); }
    const BYTE* entry(WORD c, CHCHUNKENTRY* e, WORD section = 0) {
        *e = chdoc_entry(d, section, c);
        // The pointer is a byte view of the caller's copy in *e, read at the CHCE_ offsets with
        // kv_get16 and kv_get32. It stays valid as long as that copy does, and a second call with
        // the same e overwrites what it shows.
        return (const BYTE*)e;
    }
};

struct CellCase {
    const char* name;
    std::string script;
    const char* want; // the decoded first chunk
};

// In the first case six cells fill two rows of three columns. The eight data bytes 00 .. F8 3F are
// the little-endian double 1.5. A bare nc still takes a place (r1 c0), and data of kind 9 decodes
// as empty (r1 c1). With "layout 1 3" a column is full after three cells, so the fourth is r0 c1.
// With "layout 1 7" the range ends at 7 - 1 = 6, although one column is declared.
const CellCase k_cell_cases[] = {
    {"text_data_and_empty_cells",
     sheet(3, "tc 1 2 abc\nnc\ndc 4 0 0 2 1 0 00 00 00 00 00 00 F8 3F\nnc\nnulldc\nnc\nnc\n"
              "dc 9 0 0 0 0 0\nnc\ntc 0 0 \xE9t\xE9\nnc\n"),
     "r0 c0 text a1 b2 \"abc\"\nr0 c1 data kind 4 disp 0 fmt 0x0000 parts 0x0000 prec 2 align 1 "
     "attr 0 = 1.5\nr0 c2 empty\nr1 c0 empty\nr1 c1 empty\nr1 c2 text a0 b0 \"\\xE9t\\xE9\"\n"},
    {"text_in_three_pieces_is_one_record",
     sheet(2, "tcm 0 0 ab\nmtm cd\nmt ef\nnc\ntc 0 0 x\nnc\n"),
     "r0 c0 text a0 b0 \"abcdef\"\nr0 c1 text a0 b0 \"x\"\n"},
    {"cells_run_down_columns",
     sheet(0, "tc 0 0 a\nnc\ntc 0 0 b\nnc\ntc 0 0 c\nnc\ntc 0 0 d\nnc\n", "layout 1 3\n"),
     "r0 c0 text a0 b0 \"a\"\nr1 c0 text a0 b0 \"b\"\nr2 c0 text a0 b0 \"c\"\n"
     "r0 c1 text a0 b0 \"d\"\n"},
    {"column_range_is_every_column", sheet(4, "range\nnc\n"), "r0 c0 text a0 b0 \"0-3\"\n"},
    {"column_range_of_a_column_major_sheet", sheet(1, "range\nnc\n", "layout 1 7\n"),
     "r0 c0 text a0 b0 \"0-6\"\n"},
    {"a_second_cell_before_the_break_is_dropped", sheet(2, "tc 0 0 a\ntc 0 0 b\nnc\n"),
     "r0 c0 text a0 b0 \"a\"\n"},
};

class ChCellCase : public ::testing::TestWithParam<CellCase> {};

// Chunk 0 alone is compared, so the cells of a case have to fit into one chunk.
TEST_P(ChCellCase, DecodesAsWritten) {
    Sheet s(GetParam().script);
    ASSERT_TRUE(s.d.chunker);
    EXPECT_EQ(s.chunk(0), GetParam().want);
}

// The case's name becomes part of the test's name, so names must be unique within the table and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cells, ChCellCase, ::testing::ValuesIn(k_cell_cases),
                         [](const auto& i) { return std::string(i.param.name); });

struct FieldCase {
    const char* name;
    std::vector<std::string> fields;
    std::string body;
    const char* want;
};

// Field T has length 7, so "TRUE" is filled up with three zero bytes. Variable text is trimmed at
// its end: 61 62 00 63 64 00 00 keeps the inner zero and becomes five bytes. Given in pieces, each
// piece is trimmed by itself, so the zero after 63 is lost and the result is "abcd". A record
// ended by nr before all its fields came shows the rest as empty.
const FieldCase k_field_cases[] = {
    {"fixed_kinds_take_their_sizes",
     {"0 0 0 8 L", "4 0 0 8 D", "6 0 0 8 X", "11 0 7 8 T", "9 0 0 8 E"},
     "fx 01 00 00 00\nfx 00 00 00 00 00 00 F0 3F\nfx 01 02 03 04 05 06 07 08 09 0A\nf TRUE\n"
     "fx 05\nnr\n",
     "rec 0 f0 = 1\nrec 0 f1 = 1\nrec 0 f2 = bytes 01 02 03 04 05 06 07 08 09 0A\n"
     "rec 0 f3 \"TRUE\\x00\\x00\\x00\"\nrec 0 f4 empty\n"},
    {"variable_fields_lose_trailing_zeros_only",
     {"12 0 0 8 A", "12 0 0 8 B"},
     "vf 61 62 63 00 00 00 00 00\nvf 61 62 00 63 64 00 00\nnr\n",
     "rec 0 f0 \"abc\"\nrec 0 f1 \"ab\\x00cd\"\n"},
    {"variable_field_in_pieces",
     {"12 0 0 8 A"},
     "vfm 61 62\nmvfm 63 00\nmvf 64\nnr\n",
     "rec 0 f0 \"abcd\"\n"},
    {"put_field_stores_nothing_for_variable_text",
     {"12 0 0 8 A", "0 0 0 8 B"},
     "fx 41 42 43\nfx 02 00 00 00\nnr\n",
     "rec 0 f0 empty\nrec 0 f1 = 2\n"},
    {"null_fields_and_missing_fields_are_empty",
     {"0 0 0 8 A", "0 0 0 8 B", "0 0 0 8 C"},
     "nullf\nnr\nfx 07 00 00 00\nnr\n",
     "rec 0 f0 empty\nrec 0 f1 empty\nrec 0 f2 empty\nrec 1 f0 = 7\nrec 1 f1 empty\n"
     "rec 1 f2 empty\n"},
};

class ChFieldCase : public ::testing::TestWithParam<FieldCase> {};

TEST_P(ChFieldCase, DecodesAsWritten) {
    Sheet s(table(GetParam().fields, GetParam().body));
    ASSERT_TRUE(s.d.chunker);
    EXPECT_EQ(s.chunk(0), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(Fields, ChFieldCase, ::testing::ValuesIn(k_field_cases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ChCells, EntryHoldsTheChunksFirstAndLastCell) {
    Sheet s(sheet(3, repeat("nulldc\nnc\n", 7) + "tc 0 0 z\nnc\n"));
    CHCHUNKENTRY e;
    const BYTE* b = s.entry(0, &e);
    EXPECT_TRUE(e.bFlags & CHCE_COMPLETE);
    EXPECT_EQ(kv_get16(b + CHCE_CELL_FIRSTROW), 0);
    EXPECT_EQ(kv_get16(b + CHCE_CELL_LASTROW), 2) << "8 cells of 3 columns end in row 2";
    // Cells count from 0, so the last one is number 7: 7 / 3 is row 2 and 7 % 3 is column 1.
    EXPECT_EQ(kv_get16(b + CHCE_CELL_LASTCOL), 1);
    EXPECT_EQ(kv_get32(b + CHCE_CELL_FIRST), 0u);
    EXPECT_EQ(kv_get32(b + CHCE_CELL_LAST), 7u);
}

TEST(ChCells, ARowOfEmptyCellsCostsIndexWordsOnly) {
    Sheet s(sheet(26, repeat("nulldc\nnc\n", 256)));
    std::vector<BYTE> c = chdoc_chunk(s.d, 0, 0);
    // The loops below index the bytes directly, so a chunk of another size must stop the test
    // here.
    ASSERT_EQ(c.size(), (size_t)CHCELL_CHUNKSIZE);
    size_t records = 0, empties = 0;
    // All bytes below the index word of cell 255, the last of the 256, count as record space. The
    // gap between records and index words is included, so this also expects unused bytes to be
    // zero.
    for (size_t i = 0; i < ch_index_at(255); ++i) records += c[i] != 0;
    for (DWORD i = 0; i < 256; ++i) empties += kv_get16(&c[ch_index_at(i)]) == CHCELL_EMPTY;
    EXPECT_EQ(records, 0u) << "no record bytes for empty cells";
    EXPECT_EQ(empties, 256u) << "expected 512 index bytes of empty cells";
}

TEST(ChCells, AFullChunkClosesBeforeTheCellThatDoesNotFit) {
    // Each cell takes 100 + 10 record bytes and 2 index bytes: 36 fit into 4,094 bytes.
    std::string body;
    // The repeated digit tells the cells apart: cell 36 is a row of 6s, which shows below which
    // cell opens the second chunk.
    for (int i = 0; i < 40; ++i) body += "trep 100 " + std::to_string(i % 10) + "\nnc\n";
    Sheet s(sheet(5, body));
    ASSERT_EQ(chdoc_chunks(s.d, 0), 2);
    CHCHUNKENTRY e0, e1;
    const BYTE* a = s.entry(0, &e0);
    const BYTE* b = s.entry(1, &e1);
    // 36 cells of 112 bytes take 4,032 bytes; a 37th would bring them to 4,144. The last cell in
    // the chunk is therefore number 35.
    EXPECT_EQ(kv_get32(a + CHCE_CELL_LAST), 35u);
    EXPECT_EQ(kv_get32(b + CHCE_CELL_FIRST), 36u);
    // Cell numbers run on across chunks: 36 / 5 is row 7 and 36 % 5 is column 1.
    EXPECT_EQ(kv_get16(b + CHCE_CELL_FIRSTROW), 7);
    EXPECT_EQ(kv_get16(b + CHCE_CELL_FIRSTCOL), 1);
    EXPECT_EQ(s.chunk(1).substr(0, 20), "r7 c1 text a0 b0 \"66");
}

TEST(ChCells, ACellLargerThanAChunkIsCutAndReadOnce) {
    Sheet s(sheet(2, "tc 0 0 a\nnc\ntrep 5000 long\nnc\ntc 0 0 b\nnc\n"));
    ASSERT_EQ(chdoc_chunks(s.d, 0), 3) << "a, the cut cell alone, b";
    std::vector<BYTE> c = chdoc_chunk(s.d, 0, 1);
    // The cut cell is alone in its chunk, so its record starts at byte 0 and the length can be
    // read at CHTC_LENGTH directly. 4,084 characters and the 10 other record bytes make 4,094; the
    // remaining 916 characters are dropped, not carried into the next chunk.
    EXPECT_EQ(kv_get16(&c[CHTC_LENGTH]), 4084) << "the text cut to what an empty chunk holds";
    EXPECT_TRUE(s.chunk(2).find("\"b\"") != std::string::npos) << s.chunk(2);
}

// Twenty fields of 250 bytes need 5,000 bytes, more than a chunk holds, and a record is not
// continued in the next chunk. Fields that no longer fit lose their bytes but still decode as
// empty, so the field numbering holds and the next record opens chunk 1 as record 1.
TEST(ChCells, ARecordLargerThanAChunkIsCutAndKeepsItsIndexWords) {
    std::vector<std::string> f(20, "11 0 250 8 T");
    Sheet s(table(f, repeat("f " + std::string(250, 'x') + "\n", 20) + "nr\nf y\nnr\n"));
    ASSERT_EQ(chdoc_chunks(s.d, 0), 2);
    std::string first = s.chunk(0);
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 20) << "one line a field:\n" << first;
    EXPECT_TRUE(first.find("rec 0 f19 empty") != std::string::npos) << first;
    EXPECT_EQ(s.chunk(1).substr(0, 12), "rec 1 f0 \"y\\");
}

// An empty cell leaves no record bytes. A guard that judged progress by bytes written would take
// such a read for a stuck one and end the file early.
TEST(ChCells, EmptyCellsAndFieldsAreProgressOfARead) {
    // Each read gives one item and returns without a break.
    Sheet a(sheet(2, repeat("nulldc\nret\nnc\nret\n", 4)));
    EXPECT_EQ(a.chunk(0), "r0 c0 empty\nr0 c1 empty\nr1 c0 empty\nr1 c1 empty\n");
    EXPECT_EQ(chdoc_chunks(a.d, 0), 1);
    CHCHUNKENTRY e;
    EXPECT_EQ(kv_get32(a.entry(0, &e) + CHCE_CELL_LAST), 3u) << "four cells, none lost";
    Sheet b(table({"0 0 0 8 A"}, repeat("nullf\nret\nnr\nret\n", 3)));
    EXPECT_EQ(kv_get32(b.entry(0, &e) + CHCE_REC_LAST), 2u) << "three records, none lost";
}

TEST(ChCells, TablesOfTheAnnouncement) {
    std::string long_name(60, 'n');
    // Both columns come from extra, so the count of 2 below is theirs alone. File id 4901 selects
    // the PC character set, in which byte 82 is e-acute, E9 in the ANSI set.
    Sheet s(sheet(0, "nc\n", "col 12 " + long_name + "\ncol 3 \x82t\x82\n"), 4901);
    CHSECTION* info = _CHLOCKSECTIONINFO(s.d.hFile, 0);
    ASSERT_EQ(info->wCellInfoCount, 2);
    ASSERT_EQ(_CHGETSECDATA(s.d.hFile, 0), info->hCellInfo);
    const BYTE* t = (const BYTE*)GlobalLock(info->hCellInfo);
    EXPECT_EQ(kv_get32(t + CHCOL_WIDTH), 12u);
    // A name of 60 characters is cut to 39 and still ends in a zero, or the string built here
    // would run on into the following bytes.
    EXPECT_EQ(std::string((const char*)t + CHCOL_NAME), std::string(39, 'n'));
    EXPECT_EQ(std::string((const char*)t + CHCOL_SIZE + CHCOL_NAME), "\xE9t\xE9")
        << "names go through the PC character map";
    GlobalUnlock(info->hCellInfo);
}

// min_chunks is a lower bound that proves the script really crosses chunk boundaries; a script
// that fits into one chunk would tell little about restarting.
struct RestartCase {
    const char* name;
    std::string script;
    int min_chunks;
};

// A sheet of many rows of mixed cells, a long text cell in pieces now and then.
std::string mixed_sheet(int rows) {
    std::string body;
    for (int r = 0; r < rows; ++r) {
        body += "tc 0 1 row" + std::to_string(r) + "\nnc\n";
        body += "dc 0 0 0 0 1 0 " + std::to_string(r % 100) + " 00 00 00\nnc\n";
        // Every seventh row, starting with row 0, holds 301 characters of text in two pieces, so
        // records differ in size and chunk ends fall at varying cells of a row.
        body += r % 7 ? "nulldc\nnc\n" : "tcm 0 0 " + std::string(300, 'p') + "\nmt q\nnc\n";
        body += "nc\n";
    }
    return sheet(4, body);
}

// The 6,000 empty cells of empty_rows take 12,000 bytes of index words alone, which is why three
// chunks are expected without any record bytes.
const RestartCase k_restart_cases[] = {
    {"mixed_sheet", mixed_sheet(400), 4},
    {"empty_rows", sheet(200, repeat("nulldc\nnc\n", 200 * 30)), 3},
    {"column_major", sheet(0, repeat("tc 0 0 cm\nnc\n", 2000), "layout 1 37\n"), 3},
    {"sheet_then_table_then_sheet",
     mixed_sheet(150) + "sec\n" +
         table({"11 0 12 12 NAME", "12 0 0 8 NOTE", "4 0 0 8 SUM"},
               repeat("f some name\nvfm 61 62\nmvf 63 00\nfx 00 00 00 00 00 00 F8 3F\nnr\n", 300)) +
         "sec\n" + mixed_sheet(100),
     6},
    {"records_across_chunks",
     table({"11 0 100 8 T", "12 0 0 8 V"},
           repeat("f " + std::string(99, 't') + "\nvrep 150 v\nnr\n", 200)),
     8},
};

class ChCellRestart : public ::testing::TestWithParam<RestartCase> {};

TEST_P(ChCellRestart, EveryChunkRebuildsAsBuilt) {
    // The check is given a function that opens the document, not an open document, so it can start
    // afresh from the same script.
    ChRestartReport r = ch_restart_check([&] { return script_doc(GetParam().script); });
    ASSERT_TRUE(r.ok) << r.failure;
    size_t chunks = 0;
    // The report keeps its chunks by section, so the count is summed over sections; the sheet and
    // table case has three.
    for (auto& s : r.built) chunks += s.size();
    EXPECT_GE(chunks, (size_t)GetParam().min_chunks);
}

INSTANTIATE_TEST_SUITE_P(Cells, ChCellRestart, ::testing::ValuesIn(k_restart_cases),
                         [](const auto& i) { return std::string(i.param.name); });

} // namespace
