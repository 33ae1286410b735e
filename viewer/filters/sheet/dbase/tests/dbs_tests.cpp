// The dBASE filter through the chunker: the field information and every field type's text,
// deleted records passed over, 400 fields shown of more, 70,000 records counted in 32 bits, the
// headers it refuses and the counts it bounds, the restart check over every fixture, and a table
// python3-dbf writes read back against python3-dbfread.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <kvchcell.h>
#include "chdoc.h"
#include "dbs_fixtures.h"
#include "w16test.h"

namespace {

// Opens dBASE tables with the built filter, lets the chunker read them to the end and compares the
// stored fields and texts with expected ones. The tables come from the fixture writer, except in
// the last test, where Python writes one. The helpers field_info and records turn the chunker's
// packed blocks into plain vectors, and records needs the field list to know how many cells make a
// record. Tests call chdoc_read_all before they use either helper.
std::string filter_path() {
    return chdoc_bin_path("KS89DBS.DLL");
}

ChDoc open_table(const std::vector<BYTE>& bytes, WORD id = 1201) {
    return chdoc_open(filter_path(), bytes, id);
}

// The field records of the section.
std::vector<SOFIELDREC> field_info(ChDoc& d) {
    std::vector<SOFIELDREC> out;
    CHSECTION* s = _CHLOCKSECTIONINFO(d.hFile, 0);
    // A section that is missing or has no field information gives an empty list, which the size
    // checks in the tests then report.
    if (s && s->hCellInfo) {
        const BYTE* p = (const BYTE*)GlobalLock(s->hCellInfo);
        for (WORD i = 0; i < s->wCellInfoCount; ++i) {
            SOFIELDREC f;
            // The entries lie CHFLD_SIZE bytes apart in a packed block, so each is copied out
            // instead of being used through a cast pointer.
            memcpy(&f, p + i * CHFLD_SIZE, sizeof f);
            out.push_back(f);
        }
        GlobalUnlock(s->hCellInfo);
    }
    _CHUNLOCKSECTIONINFO(d.hFile, 0);
    return out;
}

// Every record's field texts as the chunks hold them (up to a text's first zero byte).
std::vector<std::vector<std::string>> records(ChDoc& d) {
    std::vector<SOFIELDREC> fields = field_info(d);
    std::vector<std::vector<std::string>> out;
    for (WORD c = 0; c < chdoc_chunks(d, 0); ++c) {
        std::vector<BYTE> chunk = chdoc_chunk(d, 0, c);
        CHCHUNKENTRY e = chdoc_entry(d, 0, c);
        const BYTE* b = (const BYTE*)&e;
        // Both record numbers are inclusive: a chunk of records 0 to 5 gives 5 + 1 - 0 = 6.
        DWORD n = kv_get32(b + CHCE_REC_LAST) + 1 - kv_get32(b + CHCE_REC_FIRST);
        // The cell index w runs on through the whole chunk and is not reset for a record, since
        // the cells of one record directly follow those of the one before.
        for (DWORD r = 0, w = 0; r < n; ++r) {
            std::vector<std::string> rec;
            for (const SOFIELDREC& f : fields) {
                WORD at = kv_get16(&chunk[ch_index_at(w++)]);
                // The index word holds either the offset of a text in the chunk or the empty mark.
                // Fields the filter puts as null, such as a blank number, are expected as "" here.
                if (at & CHCELL_EMPTY) {
                    rec.push_back("");
                    continue;
                }
                const char* t = (const char*)&chunk[at];
                // The field's text length bounds the search for the zero byte, so a text that
                // fills its field is not read into what follows.
                rec.push_back(std::string(t, strnlen(t, f.wPrecision)));
            }
            out.push_back(rec);
        }
    }
    return out;
}

TEST(DbsTable, FieldInformation) {
    ChDoc d = open_table(dbs_types_table().data());
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    std::vector<SOFIELDREC> f = field_info(d);
    // The loop below indexes the expected table by the size of this list, so a wrong size must end
    // the test here.
    ASSERT_EQ(f.size(), 8u);
    // The text length is that of the shown text, not of the stored bytes: the one-byte logical
    // needs 7 for "UNKNOWN", the memo 11 for "(Memo File)" and the binary field 13 for "(Binary
    // Data)". Of the two number types, N is aligned right and F left.
    struct {
        const char* name;
        DWORD width;
        WORD length, align;
    } want[] = {{"NAME", 12, 12, SOCALIGN_LEFT}, {"QTY", 11, 8, SOCALIGN_RIGHT},
                {"BORN", 11, 8, SOCALIGN_LEFT},  {"OK", 11, 7, SOCALIGN_LEFT},
                {"NOTE", 11, 11, SOCALIGN_LEFT}, {"PIC", 11, 11, SOCALIGN_LEFT},
                {"BLOB", 11, 13, SOCALIGN_LEFT}, {"RATE", 11, 6, SOCALIGN_LEFT}};
    for (size_t i = 0; i < f.size(); ++i) {
        SCOPED_TRACE(want[i].name);
        EXPECT_STREQ(f[i].szName, want[i].name);
        // The records are packed: their fields are copied out before they are compared.
        WORD storage = f[i].wStorage, length = f[i].wPrecision, align = f[i].wAlign;
        DWORD width = f[i].dwWidth;
        EXPECT_EQ(storage, SOSTORE_TEXT);
        EXPECT_EQ(width, want[i].width);
        EXPECT_EQ(length, want[i].length) << "the text length";
        EXPECT_EQ(align, want[i].align);
    }
    EXPECT_EQ(_CHLOCKSECTIONINFO(d.hFile, 0)->wType, SOSECT_DATABASE);
    chdoc_close(d);
}

TEST(DbsTable, TextOfEveryFieldType) {
    ChDoc d = open_table(dbs_types_table().data());
    chdoc_read_all(d);
    // Dates are rearranged by position, so 19950427 becomes 04/27/95, and a blank date keeps its
    // slashes between blanks. A blank number loses all its blanks and ends up empty, while a blank
    // logical counts as FALSE and "?" as UNKNOWN.
    std::vector<std::vector<std::string>> want = {
        {"Ann", "12.50", "04/27/95", "TRUE", "(Memo File)", "(OLE Field)", "(Binary Data)", "1.5"},
        {"Bo", "-3", "  /  /  ", "UNKNOWN", "(Memo File)", "(OLE Field)", "(Binary Data)", ""},
        {"", "0", "01/02/01", "NO", "(Memo File)", "(OLE Field)", "(Binary Data)", ""},
        {"Dee", "7", "12/31/99", "YES", "(Memo File)", "(OLE Field)", "(Binary Data)", ""},
        {"Eve", "8", "01/01/00", "FALSE", "(Memo File)", "(OLE Field)", "(Binary Data)", ""},
        {"Fay", "", "  /  /  ", "FALSE", "(Memo File)", "(OLE Field)", "(Binary Data)", ""},
    };
    EXPECT_EQ(records(d), want) << "the deleted record between them is not shown";
    chdoc_close(d);
}

TEST(DbsTable, LeadingAndInnerDeletedRecordsArePassedOver) {
    ChDoc d = open_table(dbs_leading_deleted().data());
    chdoc_read_all(d);
    std::vector<std::vector<std::string>> want = {{"four"}, {"six"}};
    EXPECT_EQ(records(d), want);
    chdoc_close(d);
}

TEST(DbsTable, FourHundredFieldsOfMore) {
    ChDoc d = open_table(dbs_wide_table().data(), 1202);
    chdoc_read_all(d);
    EXPECT_EQ(field_info(d).size(), 400u);
    std::vector<std::vector<std::string>> r = records(d);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0][399], "L");
    // The value "second" was cut to one byte. If the hidden byte of the first record were not
    // passed over, its "Z" would be taken for the deletion flag and this field would read the real
    // flag, a blank, and be empty.
    EXPECT_EQ(r[1][0], "s") << "each record still advances by the record length";
    chdoc_close(d);
}

TEST(DbsTable, SeventyThousandRecordsAreCountedIn32Bits) {
    // The count is above 65535; held in 16 bits it would come out as 70000 - 65536 = 4464. The
    // last record has number 69999 and so the value 69999 * 3 = 209997 with ".25" behind it.
    ChDoc d = open_table(dbs_numbers(70000).data());
    chdoc_read_all(d);
    std::vector<std::vector<std::string>> r = records(d);
    ASSERT_EQ(r.size(), 70000u);
    EXPECT_EQ(r.back()[0], "r69999");
    EXPECT_EQ(r.back()[1], "209997.25");
    chdoc_close(d);
}

struct DamageCase {
    const char* fixture;
    SHORT open; // the filter's open result, 0 when it opens
    // This counts the records shown, so a deleted record in the file is not part of it.
    size_t records;
};

TEST(DbsTable, DamagedHeaders) {
    // The huge count still ends at the seven stored records, six of them shown. The cut in
    // "record.3" leaves three whole records, the third of them deleted, hence 2. A header or
    // record length past the end still opens, but with no records.
    const DamageCase k[] = {
        {"types_huge_count", 0, 6},
        {"types_zero_record_length", VWERR_BADFORMAT, 0},
        {"types_header_without_fields", VWERR_BADFORMAT, 0},
        {"types_header_past_the_end", 0, 0},
        {"types_record_length_past_the_end", 0, 0},
        {"types_truncated_record", 0, 2},
    };
    std::vector<KvFixture> all = ks89dbs_fixtures();
    for (const DamageCase& c : k) {
        SCOPED_TRACE(c.fixture);
        auto f = std::find_if(all.begin(), all.end(), [&](auto& x) { return x.name == c.fixture; });
        // A fixture that was renamed or removed fails here, before the iterator is used.
        ASSERT_NE(f, all.end());
        ChDoc d = open_table(f->bytes, f->id);
        if (c.open) {
            EXPECT_FALSE(d.hFile) << "expected the open refused";
            EXPECT_EQ((SHORT)d.result, c.open);
        } else {
            ASSERT_TRUE(d.chunker);
            chdoc_read_all(d);
            EXPECT_EQ(records(d).size(), c.records) << "the count is held to what the file holds";
        }
        chdoc_close(d);
    }
}

TEST(DbsTable, RestartCheckOverEveryFixture) {
    for (const KvFixture& f : ks89dbs_fixtures()) {
        SCOPED_TRACE(f.name);
        // The check gets a function instead of an open document, so it can open the same bytes
        // afresh. Fixtures whose open is refused are passed over; DamagedHeaders checks the
        // expected refusals.
        ChRestartReport r = ch_restart_check([&] { return open_table(f.bytes, f.id); });
        if (r.opened) {
            EXPECT_TRUE(r.ok) << r.failure;
        }
    }
}

// Runs a command, answering what it printed; empty when it failed.
std::string run(const std::string& cmd) {
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return "";
    std::string out;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    // What was printed counts only when the command ended with status 0, so half an output of a
    // failed script is never used as the expected text.
    return pclose(p) == 0 ? out : "";
}

std::vector<BYTE> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Binary mode keeps the bytes as they are in the file. A file that can't be opened gives an
    // empty vector.
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

// A table python3-dbf writes (a deleted record, a blank date, a logical "?", a memo), read by the
// filter and by python3-dbfread, which gives each value as the filter shows it.
TEST(DbsOracle, PythonDbfTableReadsAsDbfreadReadsIt) {
    std::string dir = w16test_root();
    std::string script = dir + "/make.py";
    // The stream is a temporary that closes at the end of this statement, so the script is fully
    // written before Python is started.
    std::ofstream(script) << R"(import sys, datetime, dbf, dbfread
path = sys.argv[1]
t = dbf.Table(path, 'name C(10); qty N(8,2); born D; ok L; note M', dbf_type='db3')
t.open(mode=dbf.READ_WRITE)
t.append(('Ann', 12.5, datetime.date(1995, 4, 27), True, 'first memo'))
t.append(('Gone', 1, datetime.date(2000, 1, 1), False, ''))
t.append(('Bob', -3, None, None, 'x'))
t.append(('Cy', 0, datetime.date(2001, 1, 2), False, ''))
dbf.delete(t[1])
t.close()
def show(field, v):
    if field.type == 'D':
        return v.strftime('%m/%d/%y') if v else '  /  /  '
    if field.type == 'L':
        return {True: 'TRUE', False: 'FALSE', None: 'UNKNOWN'}[v]
    if field.type == 'M':
        return '(Memo File)'
    if field.type == 'N':
        return '%.2f' % v
    return v
table = dbfread.DBF(path, ignore_missing_memofile=True)
for r in table:
    print('|'.join(show(f, r[f.name]) for f in table.fields))
)";
    std::string expected = run("/usr/bin/python3 '" + script + "' '" + dir + "/PY.DBF'");
    // Without this check, a missing Python package would look like a difference in the filter's
    // output.
    ASSERT_FALSE(expected.empty()) << "python3-dbf and python3-dbfread (in .ci/packages)";
    // The same table as dBASE III, and as dBASE IV with its version byte patched to 0x8B.
    std::vector<BYTE> bytes = file_bytes(dir + "/PY.DBF");
    // The order matters: the version byte is patched in place, so the untouched table has to be
    // read under 1201 first.
    for (WORD id : {1201, 1202}) {
        SCOPED_TRACE(id);
        if (id == 1202) bytes[0] = 0x8B;
        ChDoc d = open_table(bytes, id);
        ASSERT_TRUE(d.chunker);
        chdoc_read_all(d);
        std::string got;
        for (const auto& rec : records(d)) {
            // The join must match the script's print: "|" between fields and a line end after each
            // record.
            for (size_t i = 0; i < rec.size(); ++i) got += (i ? "|" : "") + rec[i];
            got += "\n";
        }
        EXPECT_EQ(got, expected);
        chdoc_close(d);
    }
}

} // namespace
