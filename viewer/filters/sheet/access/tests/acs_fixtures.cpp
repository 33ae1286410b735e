// The Access filter's fixtures: the databases of the tests, and the damage rows that break their
// catalogs, page chains, row slots, rows and memos.
#include "acs_fixtures.h"
#include <kvbytes.h>

std::string acs_long_memo() {
    std::string s;
    for (int i = 0; s.size() < 300; ++i) s += "memo line " + std::to_string(i) + "\r\n";
    s.resize(300);
    return s;
}

KvAcsDb acs_parts_db() {
    KvAcsTable parts;
    parts.name = "Parts";
    parts.per_page = 2;
    parts.columns = {
        {"Id", 4, 4},
        {"Name", 10, 12},
        {"In stock", 1, 0},
        {"Price", 5, 8},
        {"Qty", 3, 2, 0, -1, 9},
        {"Bin", 2, 1},
        {"Weight", 6, 4, 0, 3},
        {"Ratio", 7, 8, 0, -1, -1, "Percent"},
        {"Added", 8, 8, 0, -1, -1, "dd/mm/yyyy"},
        {"Notes", 12, 0},
    };
    struct Row {
        long id;
        const char* name;
        bool stock;
        long long price; // ten-thousandths
        int qty, bin;
        float weight;
        double ratio, added;
        std::string notes;
        bool elsewhere;
    };
    const Row rows[] = {
        {1, "Lamp", true, 245000, 12, 3, 1.5f, 0.25, 31138.0, acs_long_memo(), true},
        {2, "Shade\tblue", false, 99900, -1, 255, 0.25f, 0.5, 31139.5, "", false},
        {3, "Bulb", true, -12500, 32767, 0, 0.05f, 1.0, 0.0, "far away note", true},
        {-1, "Cord\nlong", false, 35000, -32768, 7, 0.4f, 0.125, 36526.0, "short", false},
        {70000, "Switch", true, 12345600, 0, 1, 0.1f, 2.0, 2.25, "", false},
        {6, "Plug", false, 7500, 31, 2, 0.02f, 0.75, 40000.0, "one\r\ntwo", false},
        {7, "Twelve chars", true, 0, 1, 9, 2.5f, 3.0, 45000.0, "", false},
    };
    for (const Row& r : rows)
        parts.rows.push_back({kvacs_int(r.id, 4), kvacs_text(r.name), kvacs_yes(r.stock),
                              kvacs_int(r.price, 8), kvacs_int(r.qty, 2), kvacs_int(r.bin, 1),
                              kvacs_single(r.weight), kvacs_double(r.ratio), kvacs_double(r.added),
                              kvacs_memo(r.notes, r.elsewhere)});
    KvAcsTable empty;
    empty.name = "Empty";
    empty.columns = {{"A", 4, 4}};
    empty.rows = {{kvacs_int(1, 4)}};
    empty.row_count = 0;
    KvAcsTable orders;
    orders.name = "Orders";
    orders.columns = {{"Order", 4, 4},
                      {"Amount", 5, 4, 0, -1, -1, "Currency"},
                      {"When", 8, 8, 0, -1, -1, "Long Time"},
                      {"Paid", 1, 0}};
    orders.rows = {
        {kvacs_int(100, 4), kvacs_int(12345, 4), kvacs_double(0.5), kvacs_yes(true)},
        {kvacs_int(101, 4), kvacs_int(-5, 4), kvacs_double(0.75), kvacs_yes(false)},
        {kvacs_int(102, 4), kvacs_int(2147483647, 4), kvacs_double(0.0), kvacs_yes(true)}};
    KvAcsDb db;
    db.tables = {parts, empty, orders};
    return db;
}

namespace {

// The page number of a named page.
WORD page_of(const KvRec& r, const std::string& mark) {
    return (WORD)(r.at(mark) / 2048);
}

// The damage rows of the main fixture.
std::vector<KvDamage<KvRec>> acs_rows(const KvRec& db) {
    WORD catalog = page_of(db, "objpage.0"), first_row = page_of(db, "t0.page.0");
    return {
        // The object catalog's page leads to itself.
        {"catalog_self_link", kvdamage_le16("objpage.0", catalog, 12)},
        // The last page of Parts' rows leads back to its first.
        {"row_chain_cycle", kvdamage_le16("t0.page.3", first_row, 12)},
        // The first row slot of Parts names an offset of 2,304 (low 12 bits 0x900).
        {"slot_past_page", kvdamage_le16("t0.page.0", 0x4900, 20)},
        // The last column's catalog row (the lowest in its page) claims a name of 200
        // characters.
        {"name_length_200", kvdamage_le16("column.14", 226)},
        {"truncated_catalog", kvdamage_cut("objpage.0", 100)},
        {"truncated_rows", kvdamage_cut("t0.page.1", 1000)},
    };
}

// More damage rows of the main fixture, for the tests alone (the sweep damages the others
// again): a row chain and the catalog leading past the end, slots naming no row of the page or
// too many slots, rows ending before they start or past the page, a column name of no length
// and a column numbered 0, memo rows of no slot, too short, or on a page past the end.
std::vector<KvDamage<KvRec>> acs_more_rows() {
    return {
        {"row_chain_past_end", kvdamage_le16("t0.page.0", 0x7FFF, 12)},
        {"catalog_past_end", kvdamage_le16("objects", 0x7000, 12)},
        {"slot_at_4095", kvdamage_le16("t0.page.0", 0x4FFF, 20)},
        {"row_end_before_row", kvdamage_le16("t0.row.0", 1)},
        {"slot_count_huge", kvdamage_le16("t0.page.0", 0xFFFF, 8)},
        {"name_length_negative", kvdamage_le16("column.1", 20)},
        {"column_number_0", kvdamage_u8("column.2", 0, 19)},
        {"memo_slots_none", kvdamage_le16("t0.mpage.0", 0, 8)},
        {"row_end_past_page", kvdamage_le16("t0.row.0", 0x7FF0)},
        // The memo row elsewhere is cut under its 10 bytes; its pointer names a page past the end.
        {"memo_slot_short", kvdamage_le16("t0.memo.1", 6)},
        {"memo_page_past_end",
         [](std::vector<BYTE>& f, const KvRec& r) {
             // Row 2 of Parts: its memo, the second variable column, is {length, 1, page, slot}.
             size_t row = r.at("t0.row.2");
             WORD end = kv_get16(&f[row]);
             // Two bit bytes, the count and reserved bytes, the first variable column's start:
             // the memo's start is the next offset byte back.
             BYTE start = f[row + end - 2 - 3 - 1];
             kv_put16(&f[row + start + 4], 0x7FFF);
         }},
    };
}

} // namespace

std::vector<KvFixture> ks89acs_fixtures() {
    std::vector<KvFixture> out;
    KvRec db = kvacs_write(acs_parts_db());
    KvFixture base = {"parts", 1218, db.data()};
    out.push_back(base);
    KvAcsDb system;
    out.push_back({"system_only", 1218, kvacs_write(system).data()});
    for (KvFixture f : kvdamage_fixtures(base, db, acs_rows(db))) out.push_back(f);
    return out;
}

std::vector<KvFixture> acs_test_fixtures() {
    std::vector<KvFixture> out = ks89acs_fixtures();
    KvAcsDb many = acs_parts_db();
    many.tables.erase(many.tables.begin(), many.tables.begin() + 2);
    many.tables[0].row_count = 65536;
    out.push_back({"count_65536", 1218, kvacs_write(many).data()});
    KvAcsDb bare = acs_parts_db();
    bare.system_tables = false;
    out.push_back({"without_system_tables", 1218, kvacs_write(bare).data()});
    KvRec db = kvacs_write(acs_parts_db());
    for (KvFixture f : kvdamage_fixtures(out[0], db, acs_more_rows())) out.push_back(f);
    return out;
}

std::vector<KvFixture> ks89acs_crashers() {
    return {};
}
