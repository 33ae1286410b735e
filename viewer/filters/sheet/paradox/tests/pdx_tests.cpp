// The Paradox filter under the trace sink and through the chunker: the field information, the
// value of every field type and its encodings, memo texts from the memo file in pieces or from the
// record without it, the memo file found beside the table by its name, the block chain in any
// order and where it ends, the headers it refuses and the counts it bounds, and the restart check
// over every fixture.
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <kvchcell.h>
#include <sotrace.h>
#include "chdoc.h"
#include "pdx_fixtures.h"
#include "w16test.h"

namespace {

std::string filter_path() {
    return chdoc_bin_path("KS89PDX.DLL");
}

// What the filter made of a table: its open result, field records, each record's values as text
// (empty for an empty field), the piece lengths of each variable field, and whether it ended.
struct PdxRun {
    SHORT open = 0;
    std::vector<SOFIELDREC> fields;
    std::vector<std::vector<std::string>> records;
    std::vector<std::vector<WORD>> pieces;
    bool ended = false;
};

// A value as text by the storage kind of its field.
std::string value_text(const SOFIELDREC& f, const std::string& b) {
    WORD kind = f.wStorage;
    char buf[64];
    switch (kind) {
    case SOSTORE_LONG: return std::to_string((LONG)kv_get32((const BYTE*)b.data()));
    case SOSTORE_DOUBLE: {
        double v;
        memcpy(&v, b.data(), 8);
        snprintf(buf, sizeof buf, "%.10g", v);
        return buf;
    }
    case SOSTORE_TEXT: return std::string(b.c_str());
    default: return "?";
    }
}

PdxRun run(const KvFixture& f) {
    PdxRun out;
    SoFileTrace t =
        sotrace_file(filter_path(), chdoc_fixture_io(f.bytes, f.companions, f.file), f.id);
    out.open = t.open_result;
    std::vector<std::string> rec;
    std::vector<WORD> pieces;
    std::string var;
    for (const SoCall& c : t.calls) {
        if (c.mark != SOMARK_CALL) continue;
        switch (c.id) {
        case SO_PUTFIELDINFO: {
            SOFIELDREC r;
            memcpy(&r, c.bytes(0).data(), sizeof r);
            out.fields.push_back(r);
            break;
        }
        case SO_PUTFIELD:
            if (rec.size() >= out.fields.size())
                rec.push_back("?");
            else
                rec.push_back(c.args[0].null ? "" : value_text(out.fields[rec.size()], c.bytes(0)));
            break;
        case SO_PUTVARFIELD:
        case SO_PUTMOREVARFIELD:
            var += c.bytes(0);
            pieces.push_back((WORD)c.num(1));
            if (c.num(2) == 0) {
                rec.push_back(var);
                var.clear();
            }
            break;
        case SO_PUTBREAK:
            if (c.num(0) == SOBRK_RECORD) {
                out.records.push_back(rec);
                out.pieces.push_back(pieces);
                rec.clear();
                pieces.clear();
            }
            if (c.num(0) == SOBRK_EOF) out.ended = true;
            break;
        default: break;
        }
    }
    return out;
}

KvFixture fixture(const std::string& name) {
    for (const KvFixture& f : ks89pdx_fixtures())
        if (f.name == name) return f;
    ADD_FAILURE() << "no fixture " << name;
    return {};
}

// A one-field table of raw field bytes, one record a value.
KvFixture one_field(BYTE type, BYTE size, const std::vector<std::vector<BYTE>>& values) {
    KvPdxTable t;
    t.fields = {{"F", type, size}};
    for (const auto& v : values) t.records.push_back({{v}});
    return pdx_fixture("one", 1217, kvpdx_write(t), "ONE.DB");
}

TEST(PdxTable, FieldInformation) {
    PdxRun r = run(fixture("types"));
    ASSERT_EQ(r.open, 0);
    ASSERT_EQ(r.fields.size(), 12u);
    struct {
        const char* name;
        DWORD width;
        WORD storage, display, precision, align;
        DWORD flags;
    } want[] = {
        {"Name", 12, SOSTORE_TEXT, 0, 12, 0, 0},
        {"Born", 14, SOSTORE_LONG, SODISP_DATE, 0x0688, 0, 0x00214100},
        {"Quantity_on_hnd", 15, SOSTORE_LONG, 0, 2, 1, 0},
        {"Price", 18, SOSTORE_DOUBLE, SODISP_FIXED, 2, 1, 8},
        {"Rate", 15, SOSTORE_DOUBLE, 0, 2, 1, 0},
        {"Note", 10, SOSTORE_VARTEXT, 0, 0, 0, 0},
        {"Styled", 6, SOSTORE_VARTEXT, 0, 0, 0, 0},
        {"Bin", 5, SOSTORE_TEXT, 0, 20, 0, 0},
        {"Ole", 5, SOSTORE_TEXT, 0, 20, 0, 0},
        {"Pic", 5, SOSTORE_TEXT, 0, 20, 0, 0},
        {"Odd", 4, SOSTORE_EMPTY, 0, 0, 0, 0},
        {"A_very_long_field_name_that_goes_past_3", 39, SOSTORE_TEXT, 0, 5, 0, 0},
    };
    for (size_t i = 0; i < r.fields.size(); ++i) {
        SCOPED_TRACE(want[i].name);
        const SOFIELDREC f = r.fields[i];
        EXPECT_STREQ(f.szName, want[i].name);
        EXPECT_EQ((DWORD)f.dwWidth, want[i].width) << "the display width";
        EXPECT_EQ((WORD)f.wStorage, want[i].storage);
        EXPECT_EQ((WORD)f.wDisplay, want[i].display);
        EXPECT_EQ((WORD)f.wPrecision, want[i].precision);
        EXPECT_EQ((WORD)f.wAlign, want[i].align);
        EXPECT_EQ((DWORD)f.dwFlags, want[i].flags);
    }
}

// Every record of the types table, in chain order whatever order its blocks lie in the file.
TEST(PdxTable, ValuesOfEveryFieldTypeInChainOrder) {
    const std::string memo = [] {
        std::string m = pdx_long_memo();
        for (char& c : m)
            if (c == '\r' || c == '\n') c = ' ';
        return m;
    }();
    const char* bin = "<BLOB Binary>    ";
    const char* ole = "<BLOB OLE Object>";
    const char* pic = "<BLOB Graphic>   ";
    std::vector<std::vector<std::string>> want = {
        {"Ann", "724758", "5", "12.5", "10", memo, "Styled text", bin, ole, pic, "", "end"},
        {"Bo", "", "-5", "-3.25", "-10", "one  two", "", bin, ole, pic, "", "x"},
        {"Cy", "1", "", "", "0", "", "", bin, ole, pic, "", ""},
        {"Di", "730120", "32767", "1234567.89", "0.001", "", "", bin, ole, pic, "", ""},
        {"Ed", "738886", "-32767", "0.01", "-2.5e+10", "short", "", bin, ole, pic, "", ""},
        {"Flo", "724759", "0", "100", "3", "", "", bin, ole, pic, "", ""},
        {"Gus", "724760", "1", "1", "4", "last", "", bin, ole, pic, "", ""},
    };
    PdxRun r = run(fixture("types"));
    EXPECT_TRUE(r.ended);
    ASSERT_EQ(r.records.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(r.records[i], want[i]) << "record " << i;
    EXPECT_EQ(r.pieces[0], (std::vector<WORD>{128, 128, 44, 11})) << "the 300-byte memo";

    // The older offsets (descriptors at 88) give the same values.
    PdxRun v3 = run(fixture("types_version3"));
    EXPECT_EQ(v3.open, 0);
    EXPECT_EQ(v3.records, r.records);
}

// Without the memo file a memo shows the text its record holds before the 10-byte tail.
TEST(PdxTable, MemoWithoutItsFileShowsTheRecordsOwnText) {
    PdxRun r = run(fixture("types_without_memo_file"));
    ASSERT_EQ(r.open, 0);
    ASSERT_EQ(r.records.size(), 7u);
    EXPECT_EQ(r.records[0][5], "memo line ");
    EXPECT_EQ(r.records[1][5], std::string("one  two\0\0", 10)) << "zero-filled to 10";
    EXPECT_EQ(r.records[0][6], "Style") << "the formatted memo's own 5 bytes";
    PdxRun s = run(fixture("memo_field_short"));
    ASSERT_EQ(s.open, 0);
    for (const auto& rec : s.records) EXPECT_EQ(rec[5], "") << "a field shorter than its tail";
    EXPECT_EQ(s.fields[5].dwWidth, 4u) << "the name's width; never below 1";
}

// The value encodings, high byte first with the sign bit flipped.
TEST(PdxTable, ValueEncodings) {
    const struct {
        BYTE type, size;
        std::vector<BYTE> bytes;
        const char* shows;
    } cases[] = {
        {2, 4, {0x80, 0x0B, 0x0F, 0x16}, "724758"},
        {2, 4, {0x00, 0x0B, 0x0F, 0x16}, ""},
        {2, 4, {0x00, 0x00, 0x00, 0x00}, ""},
        {3, 2, {0x80, 0x05}, "5"},
        {3, 2, {0x7F, 0xFB}, "-5"},
        {3, 2, {0x00, 0x00}, ""},
        {3, 2, {0x80, 0x00}, "0"},
        {6, 8, {0xC0, 0x24, 0, 0, 0, 0, 0, 0}, "10"},
        {6, 8, {0x3F, 0xDB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "-10"},
        {6, 8, {0, 0, 0, 0, 0, 0, 0, 0}, ""},
        {5, 8, {0xC0, 0x59, 0, 0, 0, 0, 0, 0}, "100"},
        {1, 4, {'a', 'b', 0, 0}, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << (int)c.type << " " << c.shows);
        PdxRun r = run(one_field(c.type, c.size, {c.bytes}));
        ASSERT_EQ(r.records.size(), 1u);
        EXPECT_EQ(r.records[0][0], c.shows);
    }
}

// Day 724758 under the date base of the year 1 is 27 April 1985, as python's proleptic
// Gregorian calendar counts it.
TEST(PdxTable, DayNumbersAreProlepticGregorianOrdinals) {
    FILE* p = popen("python3 -c 'import datetime;"
                    "print(datetime.date.fromordinal(724758).isoformat())'",
                    "r");
    ASSERT_TRUE(p);
    char line[64] = {};
    ASSERT_TRUE(fgets(line, sizeof line, p));
    pclose(p);
    EXPECT_STREQ(line, "1985-04-27\n");
}

// The memo file is found beside the table by the table's last name component, whatever its
// case; a name too short or not ending in D and one character cannot name it.
TEST(PdxTable, MemoFileNamedAfterTheTable) {
    KvPdxFiles types = kvpdx_write(pdx_types_table());
    KvFixture lower = pdx_fixture("lower", 1217, types, "t.db", false);
    lower.companions = {{"T.MB", types.mb}};
    PdxRun r = run(lower);
    ASSERT_EQ(r.open, 0);
    ASSERT_FALSE(r.records.empty());
    EXPECT_EQ(r.records[0][6], "Styled text") << "t.db finds T.MB";

    const struct {
        const char* file;
        SHORT open;
    } names[] = {{"TABLE.DAT", VWERR_BADFORMAT}, {"D", VWERR_BADFORMAT}, {"ADX", 0}};
    for (const auto& n : names) {
        SCOPED_TRACE(n.file);
        EXPECT_EQ(run(pdx_fixture("n", 1217, types, n.file, false)).open, n.open);
    }
    // A table without memo fields needs no such name.
    EXPECT_EQ(run(pdx_fixture("n", 1207, kvpdx_write(pdx_numbers_table(3)), "NUMS.DAT")).open, 0);
}

struct DamageCase {
    const char* fixture;
    SHORT open;
    size_t records;
};

// Headers it refuses, counts it holds to what the blocks hold, chains that end.
TEST(PdxTable, DamagedTables) {
    const DamageCase k[] = {
        {"types_block_loop", 0, 4},
        {"types_block_self_link", 0, 4},
        {"types_block_past_end", 0, 4},
        {"types_block_last_negative", 0, 5},
        {"types_block_last_past_block", 0, 7},
        {"types_count_ffffffff", 0, 7},
        {"types_count_200000", 0, 7},
        {"types_record_size_0", VWERR_BADFORMAT, 0},
        {"types_record_size_short", VWERR_BADFORMAT, 0},
        {"types_block_size_0", VWERR_BADFORMAT, 0},
        {"types_fields_300", VWERR_BADFORMAT, 0},
        {"types_fields_0", VWERR_BADFORMAT, 0},
        {"types_name_pointer_far", 0, 7},
        {"types_truncated_header", VWERR_BADFORMAT, 0},
        {"types_truncated_chain", 0, 2},
        {"types_mb_truncated", 0, 7},
        {"encrypted", VWERR_PROTECTED, 0},
        {"no_records", 0, 0},
    };
    for (const DamageCase& c : k) {
        SCOPED_TRACE(c.fixture);
        PdxRun r = run(fixture(c.fixture));
        EXPECT_EQ(r.open, c.open);
        if (c.open) continue;
        EXPECT_EQ(r.records.size(), c.records);
        EXPECT_TRUE(r.ended) << "the table ends with the file-end break";
    }
    // Names behind a pointer that leads out of the header are empty.
    PdxRun away = run(fixture("types_name_pointer_far"));
    ASSERT_EQ(away.fields.size(), 12u);
    EXPECT_STREQ(away.fields[0].szName, "");
    // A block whose last record lies past its room holds the records that fit in it.
    PdxRun past = run(fixture("types_block_last_past_block"));
    ASSERT_EQ(past.records.size(), 7u);
    EXPECT_EQ(past.records[1][0], "Bo");
    EXPECT_EQ(past.records[2][0], "") << "the block's room past its two records";
    // A memo file cut short gives what it still holds.
    PdxRun cut = run(fixture("types_mb_truncated"));
    ASSERT_EQ(cut.records.size(), 7u);
    EXPECT_EQ(cut.records[0][5].size(), 28u) << "the memo's bytes up to the cut at 300";
    EXPECT_EQ(cut.records[0][6], "") << "the memo past the cut";
}

// More than 65,535 records: the count is the header's dword, the records emitted counted in
// 32 bits across chunks.
TEST(PdxTable, SeventyThousandRecordsAreCountedIn32Bits) {
    KvFixture f = pdx_fixture("many", 1207, kvpdx_write(pdx_numbers_table(70000)), "MANY.DB");
    ChDoc d = chdoc_open(filter_path(), f.bytes, f.id, f.companions, f.file);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    WORD n = chdoc_chunks(d, 0);
    ASSERT_GT(n, 0);
    CHCHUNKENTRY e = chdoc_entry(d, 0, (WORD)(n - 1));
    const BYTE* b = (const BYTE*)&e;
    EXPECT_EQ(kv_get32(b + CHCE_REC_LAST), 69999u);
    chdoc_close(d);
}

// Every chunk of every fixture comes back alike when rebuilt alone from its saved state, the
// chains in any block order included.
TEST(PdxTable, RestartCheckOverEveryFixture) {
    int checked = 0;
    for (const KvFixture& f : ks89pdx_fixtures()) {
        SCOPED_TRACE(f.name);
        ChRestartReport r = ch_restart_check(
            [&] { return chdoc_open(filter_path(), f.bytes, f.id, f.companions, f.file); });
        if (!r.opened) continue; // a table the filter refuses
        EXPECT_TRUE(r.ok) << r.failure;
        ++checked;
    }
    EXPECT_GE(checked, 15);
}

} // namespace
