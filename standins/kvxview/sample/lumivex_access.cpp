// Writes the sample Access database kvxview shows as grids: LUMIVEX.MDB, with the system tables'
// catalog rows and two user tables: "Lamps" (a text, a yes/no, a currency of the "Currency"
// format, a date of the "Short Date" format, a double of the "Fixed" format with one decimal place,
// a memo: one of 300 bytes on a memo page, the others in their rows) and "Suppliers" (a long
// integer, a text, a date of the letters d, m and y, a yes/no).
// Written with the project's Access writer into the directory given; the file kept in the
// repository is its output.
#include <cstdio>
#include <fstream>
#include <string>
#include "kvacswriter.h"
#include "kvfixture.h"

namespace {

// The 300-byte memo of an item: its care notes, numbered.
std::string memo(const std::string& item) {
    std::string s = item + " care:";
    for (int i = 1; s.size() < 300; ++i) s += " (" + std::to_string(i) + ") dust it gently.";
    s.resize(300);
    return s;
}

KvAcsDb database() {
    KvAcsTable lamps;
    lamps.name = "Lamps";
    lamps.columns = {{"Item", 10, 10},
                     {"In stock", 1, 0},
                     {"Price", 5, 8, 0, -1, -1, "Currency"},
                     {"Added", 8, 8, 0, -1, -1, "Short Date"},
                     {"Weight", 7, 8, 0, 1, -1, "Fixed"},
                     {"Notes", 12, 0}};
    const struct {
        const char* item;
        bool stock;
        long long price; // ten-thousandths
        double added;    // days from 30 December 1899
        double weight;
        const char* notes; // null: the 300-byte memo on a memo page
    } rows[] = {
        {"Lamp", true, 245000, 34700, 1.5, nullptr},
        {"Shade", false, 99900, 34731, 0.25, "Blue linen"},
        {"Bulb", true, 12500, 34790, 0.05, ""},
        {"Cord", true, 35000, 34820, 0.4, "Two metres"},
        {"Switch", false, 12345600, 34851, 0.1, ""},
        {"Plug", true, 7500, 34881, 0.02, "Fused"},
    };
    for (const auto& r : rows)
        lamps.rows.push_back({kvacs_text(r.item), kvacs_yes(r.stock), kvacs_int(r.price, 8),
                              kvacs_double(r.added), kvacs_double(r.weight),
                              r.notes ? kvacs_memo(r.notes) : kvacs_memo(memo(r.item), true)});
    KvAcsTable suppliers;
    suppliers.name = "Suppliers";
    suppliers.columns = {{"Id", 4, 4},
                         {"Name", 10, 20},
                         {"Since", 8, 8, 0, -1, -1, "dd mmm yyyy"},
                         {"Active", 1, 0}};
    suppliers.rows = {
        {kvacs_int(1, 4), kvacs_text("Lumivex Works"), kvacs_double(32874), kvacs_yes(true)},
        {kvacs_int(2, 4), kvacs_text("Glassworks Ltd"), kvacs_double(33604), kvacs_yes(false)},
        {kvacs_int(3, 4), kvacs_text("Copper & Co"), kvacs_double(34335), kvacs_yes(true)}};
    KvAcsDb db;
    db.tables = {lamps, suppliers};
    return db;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: lumivex_access DIRECTORY\n");
        return 2;
    }
    std::string dir = argv[1];
    kvfixture_save(dir, "LUMIVEX.MDB", kvacs_write(database()).data());
    if (!std::ifstream(dir + "/LUMIVEX.MDB")) {
        fprintf(stderr, "lumivex_access: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
