// The Paradox filter's fixtures: the tables of the tests, written with their memo files, and the
// damage rows that break their headers, block chains, records and memo files.
#include "pdx_fixtures.h"
#include <kvbytes.h>

std::string pdx_long_memo() {
    std::string s;
    for (int i = 0; s.size() < 300; ++i) s += "memo line " + std::to_string(i) + "\r\n";
    s.resize(300);
    return s;
}

KvPdxTable pdx_types_table() {
    KvPdxTable t;
    t.version = 9;
    t.block_k = 1;
    t.per_block = 2;
    t.shuffled = true;
    t.empty_blocks = 1;
    t.name = "TYPES";
    t.fields = {
        {"Name", 1, 12},
        {"Born", 2, 4},
        {"Quantity_on_hnd", 3, 2},
        {"Price", 5, 8},
        {"Rate", 6, 8},
        {"Note", 12, 20},
        {"Styled", 14, 15},
        {"Bin", 13, 15},
        {"Ole", 15, 15},
        {"Pic", 16, 15},
        {"Odd", 4, 4},
        {"A_very_long_field_name_that_goes_past_39_chars", 1, 5},
    };
    std::vector<BYTE> odd = {0x80, 0x00, 0x00, 0x07};
    t.records = {
        {kvpdx_alpha("Ann"), kvpdx_date(PDXT_DAY), kvpdx_short(5), kvpdx_real(12.5),
         kvpdx_real(10.0), kvpdx_memo(pdx_long_memo()), kvpdx_memo("Styled text"), kvpdx_blank(),
         kvpdx_blank(), kvpdx_blank(), {odd}, kvpdx_alpha("end")},
        {kvpdx_alpha("Bo"), kvpdx_blank(), kvpdx_short(-5), kvpdx_real(-3.25), kvpdx_real(-10.0),
         kvpdx_memo("one\r\ntwo"), kvpdx_memo(""), kvpdx_blank(), kvpdx_blank(), kvpdx_blank(),
         {odd}, kvpdx_alpha("x")},
        {kvpdx_alpha("Cy"), kvpdx_date(1), kvpdx_blank(), kvpdx_blank(), kvpdx_real(0.0)},
        {kvpdx_alpha("Di"), kvpdx_date(730120), kvpdx_short(32767), kvpdx_real(1234567.89),
         kvpdx_real(1e-3)},
        {kvpdx_alpha("Ed"), kvpdx_date(738886), kvpdx_short(-32767), kvpdx_real(0.01),
         kvpdx_real(-2.5e10), kvpdx_memo("short")},
        {kvpdx_alpha("Flo"), kvpdx_date(PDXT_DAY + 1), kvpdx_short(0), kvpdx_real(100),
         kvpdx_real(3.0)},
        {kvpdx_alpha("Gus"), kvpdx_date(PDXT_DAY + 2), kvpdx_short(1), kvpdx_real(1),
         kvpdx_real(4.0), kvpdx_memo("last")},
    };
    return t;
}

KvPdxTable pdx_numbers_table(DWORD n) {
    KvPdxTable t;
    t.version = 3;
    t.block_k = 2;
    t.shuffled = true;
    t.name = "NUMBERS";
    t.fields = {{"Id", 1, 8}, {"Value", 6, 8}, {"Count", 3, 2}};
    for (DWORD i = 0; i < n; ++i)
        t.records.push_back({kvpdx_alpha("r" + std::to_string(i)), kvpdx_real(i * 3 + 0.25),
                             kvpdx_short((SHORT)(i % 30000))});
    return t;
}

KvFixture pdx_fixture(const std::string& name, WORD id, const KvPdxFiles& files,
                      const std::string& file, bool with_memo) {
    KvFixture f = {name, id, files.db.data()};
    f.file = file;
    if (with_memo && !files.mb.empty() && file.size() >= 2) {
        std::string mb = file;
        mb[mb.size() - 2] = 'M';
        f.companions.push_back({mb, files.mb});
    }
    return f;
}

namespace {

// The file position of a block whose number is read from a named block's next-block word.
size_t next_of(const std::vector<BYTE>& f, const KvRec& r, const std::string& block) {
    return kv_get16(&f[r.at(block)]);
}

// The damage rows of the types table.
std::vector<KvDamage<KvRec>> pdx_rows() {
    return {
        // The third block of the chain leads back to the second.
        {"block_loop",
         [](std::vector<BYTE>& f, const KvRec& r) {
             kv_put16(&f[r.at("block.2")], (WORD)next_of(f, r, "block.0"));
         }},
        // The third block leads to itself.
        {"block_self_link",
         [](std::vector<BYTE>& f, const KvRec& r) {
             kv_put16(&f[r.at("block.2")], (WORD)next_of(f, r, "block.1"));
         }},
        {"block_past_end", kvdamage_le16("block.2", 0x7FFF)},
        {"block_last_negative", kvdamage_le16("block.0", 0x8000, 4)},
        {"block_last_past_block", kvdamage_le16("block.0", 0x7FF0, 4)},
        {"count_ffffffff", kvdamage_le32("count", 0xFFFFFFFF)},
        {"count_200000", kvdamage_le32("count", 200000)},
        {"record_size_0", kvdamage_le16("recsize", 0)},
        {"record_size_short", kvdamage_le16("recsize", 20)},
        {"block_size_0", kvdamage_u8("blocksize", 0)},
        {"fields_300", kvdamage_le16("fields", 300)},
        {"fields_0", kvdamage_le16("fields", 0)},
        {"name_pointer_far", kvdamage_le16("tableptr", 0xFFFF)},
        {"truncated_header", kvdamage_cut("descs", 6)},
        {"truncated_block", kvdamage_cut("record.3", 7)},
        {"truncated_chain", kvdamage_cut("block.2", 3)},
    };
}

} // namespace

std::vector<KvFixture> ks89pdx_fixtures() {
    std::vector<KvFixture> out;
    KvPdxFiles types = kvpdx_write(pdx_types_table());
    KvFixture base = pdx_fixture("types", 1217, types, "TYPES.DB");
    out.push_back(base);
    out.push_back(pdx_fixture("types_without_memo_file", 1217, types, "TYPES.DB", false));
    KvPdxTable v3 = pdx_types_table();
    v3.version = 3;
    out.push_back(pdx_fixture("types_version3", 1206, kvpdx_write(v3), "OLDER.DB"));
    KvPdxTable crypt = pdx_types_table();
    crypt.encryption = 0x12345678;
    out.push_back(pdx_fixture("encrypted", 1217, kvpdx_write(crypt), "SECRET.DB", false));
    KvPdxTable empty = pdx_types_table();
    empty.records.clear();
    out.push_back(pdx_fixture("no_records", 1217, kvpdx_write(empty), "EMPTY.DB"));
    out.push_back(pdx_fixture("numbers", 1207, kvpdx_write(pdx_numbers_table(400)), "NUMS.DB"));
    // Every type but the memos: a table opened from memory (a fuzz input, which has no name
    // to find a memo file by) reads all its records.
    KvPdxTable plain = pdx_types_table();
    plain.fields[5].type = 1;
    plain.fields[6].type = 1;
    out.push_back(pdx_fixture("types_without_memos", 1217, kvpdx_write(plain), ""));
    KvPdxTable shortmemo = pdx_types_table();
    shortmemo.fields[5].size = 5;
    out.push_back(
        pdx_fixture("memo_field_short", 1217, kvpdx_write(shortmemo), "SHORT.DB", false));

    // The damage rows break the table alone: they are read without the memo file (the rows of
    // the memo file are the sweep's and the cut one below).
    for (KvFixture f : kvdamage_fixtures(base, types.db, pdx_rows())) {
        f.file = base.file;
        out.push_back(f);
    }
    KvFixture cut = base;
    cut.name = "types_mb_truncated";
    cut.companions[0].bytes.resize(300);
    out.push_back(cut);
    return out;
}

std::vector<KvFixture> ks89pdx_crashers() {
    return {};
}
