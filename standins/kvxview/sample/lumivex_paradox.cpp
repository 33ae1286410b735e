// Writes the sample Paradox table kvxview shows as a grid: LUMIVEX.DB, a Paradox 4 table (version
// 9) of every field type the filter reads (alpha, date, short, money, number, memo, formatted
// memo and the three BLOB kinds), and its memo file LUMIVEX.MB with memo texts of 300 bytes; the
// records hold "(memo)" of their own in front of each memo's tail.
// Written with the project's Paradox writer into the directory given; the files kept in the
// repository are its output.
#include <cstdio>
#include <fstream>
#include <string>
#include "kvpdxwriter.h"

namespace {

bool save(const std::string& path, const std::vector<BYTE>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write((const char*)bytes.data(), (std::streamsize)bytes.size());
    return (bool)f;
}

// A memo text of 300 bytes about an item, in lines.
std::string memo(const std::string& item) {
    std::string s;
    for (int i = 1; s.size() < 300; ++i)
        s += "The " + item + " note, line " + std::to_string(i) + " of the memo.\r\n";
    s.resize(300);
    return s;
}

KvPdxTable table() {
    KvPdxTable t;
    t.version = 9;
    t.block_k = 2;
    t.name = "LUMIVEX";
    t.fields = {{"Item", 1, 8},    {"Notes", 12, 20}, {"Count", 3, 2},    {"Added", 2, 4},
                {"Price", 5, 8},   {"Weight", 6, 8},  {"Styled", 14, 16}, {"Picture", 16, 15},
                {"Binary", 13, 15}, {"Object", 15, 15}};
    const struct {
        const char* item;
        DWORD day; // from 1 January of the year 1
        SHORT count;
        double price, weight;
        bool memo;
    } rows[] = {
        {"Lamp", 728775, 12, 24.5, 1.5, true},     {"Shade", 728800, 40, 9.99, 0.25, true},
        {"Bulb", 729000, 250, 1.25, 0.05, false},  {"Cord", 729100, -7, 3.5, 0.4, true},
        {"Switch", 729200, 0, 1234.56, 0.1, false}, {"Plug", 0, 31, 0.75, 0.02, true},
    };
    for (const auto& r : rows)
        t.records.push_back({kvpdx_alpha(r.item),
                             r.memo ? kvpdx_memo_own(memo(r.item), "(memo)") : kvpdx_blank(),
                             kvpdx_short(r.count), kvpdx_date(r.day), kvpdx_real(r.price),
                             kvpdx_real(r.weight), kvpdx_memo(std::string("Styled ") + r.item)});
    return t;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: lumivex_paradox DIRECTORY\n");
        return 2;
    }
    std::string dir = argv[1];
    KvPdxFiles f = kvpdx_write(table());
    if (!save(dir + "/LUMIVEX.DB", f.db.data()) || !save(dir + "/LUMIVEX.MB", f.mb)) {
        fprintf(stderr, "lumivex_paradox: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
