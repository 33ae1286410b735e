// The Access filter under the trace sink and through the chunker: the field information of each
// table's columns and their named formats and format letters, the value of every column type and
// its encodings, memo texts from the row or another page in pieces, the tables it passes over,
// the section of each user table and the breaks between them, the chains and rows it stops at,
// and the restart check over every fixture.
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <kvbytes.h>
#include <kvchcell.h>
#include <sotrace.h>
#include "acs_fixtures.h"
#include "chdoc.h"
#include "w16test.h"

namespace {

std::string filter_path() {
    return chdoc_bin_path("KS89ACS.DLL");
}

// One section as the filter gave it: its name, field records, each record's values as text
// (empty for an empty field), and the piece lengths of each variable field.
struct AcsSection {
    std::string name;
    std::vector<SOFIELDREC> fields;
    std::vector<std::vector<std::string>> records;
    std::vector<std::vector<WORD>> pieces;
};

// What the filter made of a database: its open result, its sections, and its breaks in order
// (record breaks only where a section or the file ends: "5 3" is a last record and a section end).
struct AcsRun {
    SHORT open = 0;
    VWFILTERINFO info{};
    std::vector<AcsSection> sections;
    std::string breaks;
    bool ended = false;
};

std::string value_text(const SOFIELDREC& f, const std::string& b) {
    char buf[64];
    switch (f.wStorage) {
    case SOSTORE_LONG: return std::to_string((LONG)kv_get32((const BYTE*)b.data()));
    case SOSTORE_FLOAT: {
        float v;
        memcpy(&v, b.data(), 4);
        snprintf(buf, sizeof buf, "%.6g", v);
        return buf;
    }
    case SOSTORE_DOUBLE: {
        double v;
        memcpy(&v, b.data(), 8);
        snprintf(buf, sizeof buf, "%.10g", v);
        return buf;
    }
    case SOSTORE_TEXT: return b;
    default: return "?";
    }
}

AcsRun run(const KvFixture& f) {
    AcsRun out;
    SoFileTrace t =
        sotrace_file(filter_path(), chdoc_fixture_io(f.bytes, f.companions, f.file), f.id);
    out.open = t.open_result;
    out.info = t.info;
    std::vector<std::string> rec;
    std::vector<WORD> pieces;
    std::string var;
    WORD last = 0;
    for (const SoCall& c : t.calls) {
        if (c.mark != SOMARK_CALL) continue;
        AcsSection* s = out.sections.empty() ? nullptr : &out.sections.back();
        switch (c.id) {
        case SO_PUTSECTIONTYPE: out.sections.emplace_back(); break;
        case SO_PUTSECTIONNAME:
            if (s) s->name = c.bytes(0);
            break;
        case SO_PUTFIELDINFO: {
            SOFIELDREC r;
            memcpy(&r, c.bytes(0).data(), sizeof r);
            if (s) s->fields.push_back(r);
            break;
        }
        case SO_PUTFIELD:
            if (!s || rec.size() >= s->fields.size())
                rec.push_back("?");
            else
                rec.push_back(c.args[0].null ? "" : value_text(s->fields[rec.size()], c.bytes(0)));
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
        case SO_PUTBREAK: {
            WORD kind = (WORD)c.num(0);
            if (kind == SOBRK_RECORD && s) {
                s->records.push_back(rec);
                s->pieces.push_back(pieces);
                rec.clear();
                pieces.clear();
            }
            if (kind != SOBRK_RECORD || last != SOBRK_RECORD) {
                if (!out.breaks.empty()) out.breaks += " ";
                out.breaks += std::to_string(kind);
            } else {
                out.breaks.back() = '5';
            }
            if (kind == SOBRK_EOF) out.ended = true;
            last = kind;
            break;
        }
        default: break;
        }
    }
    return out;
}

KvFixture fixture(const std::string& name) {
    for (const KvFixture& f : acs_test_fixtures())
        if (f.name == name) return f;
    ADD_FAILURE() << "no fixture " << name;
    return {};
}

// A database of one table of one column, a row a value.
KvFixture one_column(const KvAcsColumn& c, const std::vector<KvAcsValue>& values) {
    KvAcsTable t;
    t.name = "One";
    t.columns = {c};
    for (const KvAcsValue& v : values) t.rows.push_back({v});
    KvAcsDb db;
    db.tables = {t};
    return {"one", 1218, kvacs_write(db).data()};
}

TEST(AcsDatabase, TwoUserTablesAreTwoNamedSections) {
    AcsRun r = run(fixture("parts"));
    ASSERT_EQ(r.open, 0);
    EXPECT_EQ(r.info.wClass, VWCLASS_DATABASE);
    EXPECT_STREQ(r.info.szName, "Microsoft Access");
    EXPECT_EQ(r.info.wCharset, VWCHARSET_ANSI);
    ASSERT_EQ(r.sections.size(), 2u) << "the empty table and the system tables are passed over";
    EXPECT_EQ(r.sections[0].name, "Parts");
    EXPECT_EQ(r.sections[1].name, "Orders");
    EXPECT_EQ(r.breaks, "5 3 5 2") << "records, a record end and a section end, then the file's";
    EXPECT_EQ(r.sections[0].records.size(), 7u);
    EXPECT_EQ(r.sections[1].records.size(), 3u);
}

TEST(AcsDatabase, FieldInformation) {
    AcsRun r = run(fixture("parts"));
    ASSERT_EQ(r.sections.size(), 2u);
    struct {
        const char* name;
        DWORD width;
        WORD storage, display, precision, align;
        DWORD flags;
    } want[] = {
        {"Id", 12, SOSTORE_LONG, 0, 0, 1, 0},
        {"Name", 12, SOSTORE_TEXT, 0, 12, 0, 0},
        {"In stock", 8, SOSTORE_LONG, SODISP_BOOL, 0, 1, 0},
        {"Price", 12, SOSTORE_DOUBLE, SODISP_CURRENCY, 2, 1, 0xA8},
        {"Qty", 9, SOSTORE_LONG, 0, 0, 1, 0},
        {"Bin", 4, SOSTORE_LONG, 0, 0, 1, 0},
        {"Weight", 12, SOSTORE_FLOAT, SODISP_FIXED, 3, 1, SOFMT_THOUSANDS},
        {"Ratio", 12, SOSTORE_DOUBLE, SODISP_PERCENT, 2, 1, 0},
        {"Added", 12, SOSTORE_DOUBLE, SODISP_DATETIME, 0x0688, 1, 0x214100},
        {"Notes", 30, SOSTORE_VARTEXT, 0, 0, 0, 0},
        {"Order", 12, SOSTORE_LONG, 0, 0, 1, 0},
        {"Amount", 12, SOSTORE_LONG, SODISP_CURRENCY, 2, 1, 0xA8},
        {"When", 12, SOSTORE_DOUBLE, SODISP_DATETIME, 4096, 1, 0xC0000},
        {"Paid", 5, SOSTORE_LONG, SODISP_BOOL, 0, 1, 0},
    };
    std::vector<SOFIELDREC> got = r.sections[0].fields;
    got.insert(got.end(), r.sections[1].fields.begin(), r.sections[1].fields.end());
    ASSERT_EQ(got.size(), sizeof want / sizeof want[0]);
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(want[i].name);
        EXPECT_STREQ(got[i].szName, want[i].name);
        EXPECT_EQ((DWORD)got[i].dwWidth, want[i].width);
        EXPECT_EQ((WORD)got[i].wStorage, want[i].storage);
        EXPECT_EQ((WORD)got[i].wDisplay, want[i].display);
        EXPECT_EQ((WORD)got[i].wPrecision, want[i].precision);
        EXPECT_EQ((WORD)got[i].wAlign, want[i].align);
        EXPECT_EQ((DWORD)got[i].dwFlags, want[i].flags);
    }
}

// Every row of both tables, across the pages of Parts, its memos from the row and from another
// page; texts with their control characters as blanks, zero-filled to the column's size.
TEST(AcsDatabase, ValuesOfEveryColumnType) {
    std::string memo = acs_long_memo();
    for (char& c : memo)
        if (c == '\r' || c == '\n') c = ' ';
    auto text = [](const char* s) {
        std::string t(s);
        t.resize(12, '\0');
        return t;
    };
    std::vector<std::vector<std::string>> parts = {
        {"1", text("Lamp"), "1", "245000", "12", "3", "1.5", "0.25", "31138", memo},
        {"2", text("Shade blue"), "0", "99900", "-1", "255", "0.25", "0.5", "31139.5", ""},
        {"3", text("Bulb"), "1", "-12500", "32767", "0", "0.05", "1", "0", "far away note"},
        {"-1", text("Cord long"), "0", "35000", "-32768", "7", "0.4", "0.125", "36526", "short"},
        {"70000", text("Switch"), "1", "12345600", "0", "1", "0.1", "2", "2.25", ""},
        {"6", text("Plug"), "0", "7500", "31", "2", "0.02", "0.75", "40000", "one  two"},
        {"7", "Twelve chars", "1", "0", "1", "9", "2.5", "3", "45000", ""},
    };
    std::vector<std::vector<std::string>> orders = {
        {"100", "12345", "0.5", "1"},
        {"101", "-5", "0.75", "0"},
        {"102", "2147483647", "0", "1"},
    };
    AcsRun r = run(fixture("parts"));
    ASSERT_EQ(r.sections.size(), 2u);
    EXPECT_EQ(r.sections[0].records, parts);
    EXPECT_EQ(r.sections[1].records, orders);
    EXPECT_EQ(r.sections[0].pieces[0], (std::vector<WORD>{128, 128, 44})) << "the 300-byte memo";
    EXPECT_TRUE(r.ended);
}

// Named formats and format letters: the display format or element order and the flags each gives.
TEST(AcsDatabase, NamedFormatsAndFormatLetters) {
    const struct {
        BYTE type;
        const char* format;
        WORD display, precision;
        DWORD flags;
    } cases[] = {
        {4, "General Number", SODISP_GENERAL, 0, 0x8},
        {4, "Currency", SODISP_CURRENCY, 0, 0xA8},
        {3, "Fixed", SODISP_FIXED, 0, 0x8},
        {4, "Standard", SODISP_GENERAL, 0, 0x8},
        {7, "Percent", SODISP_PERCENT, 2, 0},
        {7, "Scientific", SODISP_SCIENTIFIC, 2, 0},
        {7, "", SODISP_FIXED, 2, SOFMT_THOUSANDS},
        {5, "", SODISP_CURRENCY, 2, 0xA8},
        {5, "Fixed", SODISP_FIXED, 2, 0xA8}, // the scale of ten-thousandths kept
        {5, "Percent", SODISP_PERCENT, 2, 0xA0},
        {4, "", SODISP_GENERAL, 0, 0},
        {4, "dd/mm/yy", SODISP_GENERAL, 0, 0},
        {8, "General Date", SODISP_DATETIME, 1672, 0x214100},
        {8, "Long Date", SODISP_DATETIME, 1672, 0x209800},
        {8, "Medium Date", SODISP_DATETIME, 1616, 0x212200},
        {8, "Short Date", SODISP_DATETIME, 1672, 0x214100},
        {8, "Long Time", SODISP_DATETIME, 4096, 0xC0000},
        {8, "Medium Time", SODISP_DATETIME, 4096, 0xA0000},
        {8, "Short Time", SODISP_DATETIME, 4096, 0x20000},
        {8, "dd/mm/yy", SODISP_DATETIME, 0x0688, 0x214100},
        {8, "mmm yyyy", SODISP_DATETIME, 0x0688, 0x214100},
        {8, "hh:nn:ss", SODISP_DATETIME, 0x1000, 0xC0000},
        {8, "yyyy-mm-dd hh:nn", SODISP_DATETIME, 0x4688, 0x2D4100},
        {8, "\"day\" 0", SODISP_DATETIME, 0x4688, 0x2B4100},
        {8, "", SODISP_DATETIME, 0x4688, 0x2B4100},
        {8, "Currency", SODISP_DATETIME, 0x4688, 0x2D4100}, // a date's letters: n and y
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << (int)c.type << " \"" << c.format << "\"");
        BYTE size = c.type == 3 ? 2 : c.type >= 7 ? 8 : 4;
        AcsRun r = run(one_column({"F", c.type, size, 0, -1, -1, c.format}, {kvacs_int(1, size)}));
        ASSERT_EQ(r.sections.size(), 1u);
        ASSERT_EQ(r.sections[0].fields.size(), 1u);
        const SOFIELDREC& f = r.sections[0].fields[0];
        EXPECT_EQ((WORD)f.wDisplay, c.display);
        EXPECT_EQ((WORD)f.wPrecision, c.precision);
        EXPECT_EQ((DWORD)f.dwFlags, c.flags);
    }
    // A format text is taken to 19 characters: a d past them adds nothing.
    AcsRun cut =
        run(one_column({"F", 8, 8, 0, -1, -1, "hh hh hh hh hh hh h d"}, {kvacs_int(1, 8)}));
    ASSERT_EQ(cut.sections.size(), 1u);
    EXPECT_EQ((WORD)cut.sections[0].fields[0].wPrecision, 0x1000);
}

// The value encodings: integers sign-extended from their size, bytes unsigned, currency a count
// of ten-thousandths (of size 8 as a real, of size 4 the integer); text bytes below 33 as blanks.
TEST(AcsDatabase, ValueEncodings) {
    const struct {
        BYTE type, size;
        std::vector<BYTE> bytes;
        const char* shows;
    } cases[] = {
        {2, 1, {0xFF}, "255"},
        {3, 2, {0xFF, 0xFF}, "-1"},
        {3, 2, {0x00, 0x80}, "-32768"},
        {3, 2, {0xFF, 0x7F}, "32767"},
        {4, 4, {0xFF, 0xFF, 0xFF, 0xFF}, "-1"},
        {4, 4, {0x70, 0x11, 0x01, 0x00}, "70000"},
        {5, 4, {0x39, 0x30, 0, 0}, "12345"},
        {5, 8, {0x10, 0x27, 0, 0, 0, 0, 0, 0}, "10000"},
        {5, 8, {0xF0, 0xD8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "-10000"},
        {5, 8, {0x00, 0xE4, 0x0B, 0x54, 0x02, 0, 0, 0}, "1e+10"}, // past 214,748.3647 as an amount
        {6, 4, {0x00, 0x00, 0xC0, 0x3F}, "1.5"},
        {7, 8, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}, "1.5"},
        {8, 8, {0, 0, 0, 0, 0, 0x68, 0xDE, 0x40}, "31136"},
        {10, 6, {'a', '\t', 'b', '\n', 0x1F, '!'}, "a b  !"},
        {10, 4, {'a', 'b'}, "ab"}, // zero-filled to 4
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << (int)c.type << " " << c.shows);
        KvAcsValue v = c.type == 10 ? kvacs_text(std::string(c.bytes.begin(), c.bytes.end()))
                                    : KvAcsValue{c.bytes};
        AcsRun r = run(one_column({"F", c.type, c.size}, {v}));
        ASSERT_EQ(r.sections.size(), 1u);
        ASSERT_EQ(r.sections[0].records.size(), 1u);
        std::string want = c.shows;
        if (c.type == 10) want.resize(c.size, '\0');
        EXPECT_EQ(r.sections[0].records[0][0], want);
    }
}

// Only system tables, or none with rows, give nothing to show; another id is not this format's.
// A row count of 65,536 is a table with rows.
TEST(AcsDatabase, TablesPassedOver) {
    EXPECT_EQ(run(fixture("system_only")).open, VWERR_NODATA);
    KvFixture other = fixture("parts");
    other.id = 1206;
    EXPECT_EQ(run(other).open, VWERR_BADFORMAT);
    AcsRun many = run(fixture("count_65536"));
    ASSERT_EQ(many.open, 0);
    ASSERT_EQ(many.sections.size(), 1u);
    EXPECT_EQ(many.sections[0].name, "Orders");
    EXPECT_EQ(many.sections[0].records.size(), 3u);
    AcsRun bare = run(fixture("without_system_tables"));
    ASSERT_EQ(bare.sections.size(), 2u);
    EXPECT_EQ(bare.sections[0].records, run(fixture("parts")).sections[0].records);
}

// Chains that lead back into themselves or past the file end, slots and rows that do not lie in
// their page, names longer than a field name or of no length, memo rows too short or away.
TEST(AcsDatabase, DamagedDatabases) {
    const struct {
        const char* fixture;
        SHORT open;
        size_t sections, parts;
    } cases[] = {
        {"parts_catalog_self_link", 0, 2, 7},
        {"parts_row_chain_cycle", 0, 2, 0}, // rows until the pages visited pass the file's
        {"parts_row_chain_past_end", 0, 2, 2},
        {"parts_catalog_past_end", VWERR_NODATA, 0, 0},
        {"parts_slot_past_page", 0, 2, 6},
        {"parts_slot_at_4095", 0, 2, 6},
        {"parts_row_end_past_page", 0, 2, 6},
        {"parts_row_end_before_row", 0, 2, 6},
        {"parts_slot_count_huge", 0, 2, 0},
        {"parts_name_length_200", 0, 2, 7},
        {"parts_name_length_negative", 0, 2, 7},
        {"parts_column_number_0", 0, 2, 7},
        {"parts_memo_slot_short", 0, 2, 7},
        {"parts_memo_page_past_end", 0, 2, 7},
        {"parts_truncated_catalog", VWERR_NODATA, 0, 0},
        {"parts_truncated_rows", 0, 1, 2},
        {"parts_memo_slots_none", 0, 2, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        AcsRun r = run(fixture(c.fixture));
        EXPECT_EQ(r.open, c.open);
        if (c.open) continue;
        EXPECT_TRUE(r.ended);
        ASSERT_EQ(r.sections.size(), c.sections);
        if (c.parts) {
            EXPECT_EQ(r.sections[0].records.size(), c.parts);
        }
    }
    AcsRun cycle = run(fixture("parts_row_chain_cycle"));
    ASSERT_EQ(cycle.sections.size(), 2u);
    EXPECT_GT(cycle.sections[0].records.size(), 7u);
    EXPECT_LT(cycle.sections[0].records.size(), 100u) << "the cycle ends";

    AcsRun names = run(fixture("parts_name_length_200"));
    ASSERT_EQ(names.sections.size(), 2u);
    ASSERT_EQ(names.sections[1].fields.size(), 4u);
    const SOFIELDREC& paid = names.sections[1].fields[3];
    EXPECT_EQ(std::string(paid.szName, 4), "Paid");
    EXPECT_EQ(paid.szName[39], 0) << "cut to 39 characters";
    AcsRun none = run(fixture("parts_name_length_negative"));
    EXPECT_STREQ(none.sections[0].fields[1].szName, "");
    AcsRun numberless = run(fixture("parts_column_number_0"));
    EXPECT_EQ(numberless.sections[0].fields.size(), 9u) << "a column numbered 0 is ignored";

    for (const char* name :
         {"parts_memo_slot_short", "parts_memo_page_past_end", "parts_memo_slots_none"}) {
        AcsRun m = run(fixture(name));
        ASSERT_EQ(m.sections.size(), 2u) << name;
        EXPECT_EQ(m.sections[0].records[2][9], "") << name << ": the memo elsewhere is empty";
        EXPECT_EQ(m.sections[0].records[2][0], "3") << name << ": the row's other values";
    }
}

// The reference reader, written from the layout in Python, reads the same tables, columns and
// values from the writer's databases as the filter.
TEST(AcsDatabase, MatchesTheReferenceReader) {
    for (const char* name : {"parts", "without_system_tables", "parts_catalog_self_link"}) {
        SCOPED_TRACE(name);
        KvFixture f = fixture(name);
        std::string path = w16test_root() + "/reference.mdb";
        kvfixture_save(w16test_root(), "reference.mdb", f.bytes);
        FILE* p = popen(("python3 '" ACS_REFERENCE "' '" + path + "'").c_str(), "r");
        ASSERT_TRUE(p);
        std::string want;
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, p)) want.append(buf, n);
        ASSERT_EQ(pclose(p), 0) << want;
        std::string got;
        for (const AcsSection& s : run(f).sections) {
            got += "table " + s.name + "\n";
            for (size_t i = 0; i < s.fields.size(); ++i)
                got += (i ? "\t" : "") + std::string(s.fields[i].szName);
            got += "\n";
            for (const auto& rec : s.records) {
                for (size_t i = 0; i < rec.size(); ++i) {
                    std::string v = rec[i];
                    while (!v.empty() && v.back() == '\0') v.pop_back();
                    got += (i ? "\t" : "") + v;
                }
                got += "\n";
            }
        }
        EXPECT_EQ(got, want);
    }
}

// Every chunk of every fixture comes back alike when rebuilt alone from its saved state: rows
// across pages and tables, the chunks after the last table's end too.
TEST(AcsDatabase, RestartCheckOverEveryFixture) {
    int checked = 0;
    for (const KvFixture& f : acs_test_fixtures()) {
        SCOPED_TRACE(f.name);
        ChRestartReport r = ch_restart_check(
            [&] { return chdoc_open(filter_path(), f.bytes, f.id, f.companions, f.file); });
        if (!r.opened) continue;
        EXPECT_TRUE(r.ok) << r.failure;
        ++checked;
    }
    EXPECT_GE(checked, 15);
}

// Many rows over many pages, a chunk boundary falling in each table: rebuilt alike.
TEST(AcsDatabase, RestartAcrossManyPagesAndTables) {
    KvAcsDb db = acs_parts_db();
    for (KvAcsTable& t : db.tables) {
        std::vector<std::vector<KvAcsValue>> rows;
        for (int i = 0; i < 300; ++i) rows.push_back(t.rows[i % t.rows.size()]);
        t.rows = rows;
        if (t.row_count != 0) t.row_count = -1;
    }
    std::vector<BYTE> bytes = kvacs_write(db).data();
    ChRestartReport r =
        ch_restart_check([&] { return chdoc_open(filter_path(), bytes, 1218, {}, ""); });
    ASSERT_TRUE(r.opened);
    EXPECT_TRUE(r.ok) << r.failure;
    ASSERT_EQ(r.built.size(), 2u);
    EXPECT_GT(r.built[0].size(), 1u) << "more than one chunk of Parts";
}

} // namespace
