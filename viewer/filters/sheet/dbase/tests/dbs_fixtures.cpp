// The dBASE filter's fixtures: a table writer after the file's layout (header, field
// descriptors, records), the tables of the tests, and the damage rows that break their headers.
#include "dbs_fixtures.h"

// Writes dBASE tables in memory for the tests: a header, one 32-byte descriptor for a field, then
// records of fixed length. Values first become one record string in dbs_record, and dbs_table then
// joins such strings behind a header computed from the same field list, so both calls must be
// given the same fields. While writing, the table names its offsets, and the damage rows in
// ks89dbs_fixtures use those names to overwrite or cut a copy of the finished bytes.
std::string dbs_record(const std::vector<DbsField>& fields, const std::vector<std::string>& values,
                       bool deleted) {
    // The flag byte is part of the record, which is why dbs_table starts its record length at 1.
    std::string r(1, deleted ? '*' : ' ');
    for (size_t i = 0; i < fields.size(); ++i) {
        std::string v = i < values.size() ? values[i] : "";
        // The resize works both ways: a short or absent value is filled with blanks, and a long
        // one is cut. In a one-byte field "second" becomes "s".
        v.resize(fields[i].length, ' ');
        r += v;
    }
    return r;
}

KvRec dbs_table(const std::vector<DbsField>& fields, const std::vector<std::string>& records,
                BYTE version) {
    KvRec f;
    // The types table gives 1 + 12 + 8 + 8 + 1 + 10 + 10 + 10 + 6 = 66 bytes a record.
    DWORD reclen = 1;
    for (const DbsField& d : fields) reclen += d.length;
    f.u8(version).hex("5F 04 1B");
    f.mark("count").le32((DWORD)records.size());
    // The header length covers the fixed 32 bytes, the descriptors and the 0x0D behind them; eight
    // fields give 32 + 256 + 1 = 289, which is where the first record starts.
    f.mark("header").le16((unsigned)(32 + 32 * fields.size() + 1));
    f.mark("reclen").le16(reclen);
    f.pad_to(32).mark("fields");
    for (const DbsField& d : fields) {
        // A name is cut to 10 characters so that at least one zero byte ends it in its 11-byte
        // slot. The parts of a descriptor must add up to 32: 11 + 1 + 4 + 1 + 15.
        std::string name = d.name.substr(0, 10);
        f.text(name).pad(11 - name.size()).u8((BYTE)d.type).pad(4).u8(d.length).pad(15);
    }
    f.u8(0x0D).mark("records");
    for (size_t i = 0; i < records.size(); ++i) {
        f.mark("record." + std::to_string(i));
        std::string r = records[i];
        // Every record must have exactly the header's length, or all records after it would start
        // at the wrong offset. A string from dbs_record of the same fields already fits.
        r.resize(reclen, ' ');
        f.text(r);
    }
    f.u8(0x1A);
    return f;
}

namespace {

// The values in dbs_types_table are matched to these fields by position, so a new order here needs
// the same order there and in the tests' expected texts.
const std::vector<DbsField> k_types = {
    {"NAME", 'C', 12}, {"QTY", 'N', 8},  {"BORN", 'D', 8},  {"OK", 'L', 1},
    {"NOTE", 'M', 10}, {"PIC", 'G', 10}, {"BLOB", 'B', 10}, {"RATE", 'F', 6},
};

} // namespace

// Seven records, of which the third is deleted, so six are shown. Records that end early get
// blanks in their remaining fields. The damage row for "record.3" counts the deleted record too.
KvRec dbs_types_table() {
    const std::vector<DbsField>& t = k_types;
    return dbs_table(t, {
                            dbs_record(t, {"Ann", "   12.50", "19950427", "T", "         1",
                                           "         2", "         3", "   1.5"}),
                            dbs_record(t, {"Bo   ", "      -3", "        ", "?"}),
                            dbs_record(t, {"Gone", "9", "20000101", "T"}, true),
                            dbs_record(t, {"   ", "       0", "20010102", "n"}),
                            dbs_record(t, {"Dee", "       7", "19991231", "y"}),
                            dbs_record(t, {"Eve", "       8", "19000101", " "}),
                            dbs_record(t, {"Fay", "", "", "F"}),
                        });
}

// Three deleted records in front need skipping before anything is read, and "five" needs skipping
// between two shown records; only "four" and "six" remain.
KvRec dbs_leading_deleted() {
    std::vector<DbsField> t = {{"NAME", 'C', 6}};
    return dbs_table(t, {dbs_record(t, {"one"}, true), dbs_record(t, {"two"}, true),
                         dbs_record(t, {"three"}, true), dbs_record(t, {"four"}),
                         dbs_record(t, {"five"}, true), dbs_record(t, {"six"})});
}

KvRec dbs_numbers(DWORD n) {
    std::vector<DbsField> t = {{"ID", 'C', 8}, {"VALUE", 'N', 10}};
    std::vector<std::string> records;
    for (DWORD i = 0; i < n; ++i) {
        std::string v = std::to_string(i * 3) + ".25";
        // The number is right-aligned in its 10 columns. It must not be longer than that, since 10
        // - v.size() is unsigned; i up to 3333333 still fits, giving "9999999.25".
        records.push_back(
            dbs_record(t, {"r" + std::to_string(i), std::string(10 - v.size(), ' ') + v}));
    }
    return dbs_table(t, records, 0x83);
}

// Field 399 is the last one the filter shows and field 400 the first it hides, so "L" must appear
// and "Z" must not.
KvRec dbs_wide_table() {
    std::vector<DbsField> t;
    for (int i = 0; i < 401; ++i) t.push_back({"F" + std::to_string(i), 'C', 1});
    std::vector<std::string> values(401, "x");
    values[399] = "L";
    values[400] = "Z";
    return dbs_table(t, {dbs_record(t, values), dbs_record(t, {"second"})});
}

std::vector<KvFixture> ks89dbs_fixtures() {
    std::vector<KvFixture> out;
    KvRec types = dbs_types_table();
    KvFixture base = {"types", 1201, types.data()};
    out.push_back(base);
    KvFixture four = base;
    four.name = "types_dbase4";
    four.id = 1202;
    // The version byte is the first of the file, so the copy differs from the base table in this
    // byte, its name and its id.
    four.bytes[0] = 0x8B;
    out.push_back(four);
    out.push_back({"leading_deleted", 1201, dbs_leading_deleted().data()});
    out.push_back({"numbers", 1201, dbs_numbers(3000).data()});
    out.push_back({"wide", 1202, dbs_wide_table().data()});
    const std::vector<KvDamage<KvRec>> rows = {
        {"huge_count", kvdamage_le32("count", 0xFFFFFFFF)},
        {"zero_record_length", kvdamage_le16("reclen", 0)},
        {"header_without_fields", kvdamage_le16("header", 33)},
        {"header_past_the_end", kvdamage_le16("header", 0xFFF0)},
        {"record_length_past_the_end", kvdamage_le16("reclen", 0xFFFF)},
        {"truncated_record", kvdamage_cut("record.3", 5)},
        {"truncated_descriptors", kvdamage_cut("fields", 40)},
    };
    // The base bytes and the writer must belong to the same table, because the offsets named in
    // the writer are applied to those bytes.
    for (const KvFixture& f : kvdamage_fixtures(base, types, rows)) out.push_back(f);
    return out;
}

std::vector<KvFixture> ks89dbs_crashers() {
    return {};
}
