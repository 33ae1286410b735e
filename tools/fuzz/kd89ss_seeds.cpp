// Writes the seeds of the sheet engine's fuzz driver into a directory: sections written with the
// sheet test kit, covering text cells of each alignment, numbers of every storage and display
// kind, dates and times, a sheet laid out column by column, a sheet of many small chunks, a long
// text cell, and tables of fixed and variable text, number and date fields; and the inputs that
// once troubled the driver.
#include <cstdio>
#include <filesystem>
#include "kvfixture.h"
#include "ss_input.h"

namespace {

// Inputs found by the fuzz driver, as hex, each with what it showed.
struct CRASHER {
    const char* what;
    const char* hex;
};

const CRASHER k_crashers[] = {
    {"a sheet laid out column by column of 65,535 rows and 64 columns: writing it whole took "
     "minutes, so the driver writes whole grids only when they are small",
     "d6 ff c5 ff ff fb 33 ff 0a 01 00 cc 0a"},
};

std::vector<BYTE> le(double v) {
    std::vector<BYTE> b(8);
    memcpy(b.data(), &v, 8);
    return b;
}

std::vector<BYTE> be(double v) {
    std::vector<BYTE> b = le(v);
    return std::vector<BYTE>(b.rbegin(), b.rend());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: kd89ss_seeds DIRECTORY\n");
        return 2;
    }
    std::string dir = argv[1];
    std::filesystem::create_directories(dir);
    auto save = [&](const char* name, const TestSheet& s) {
        kvfixture_save(dir, name, ss_input_write(s));
    };
    {
        TestSheet s;
        for (const char* n : {"A", "B", "C"}) s.column(n, 8);
        s.cells = {ss_text("left"),
                   ss_text("right", SOCALIGN_RIGHT, SOCATTR_BOLD),
                   ss_text("centre", SOCALIGN_CENTER),
                   ss_number(2.675, SODISP_FIXED, 0, 2),
                   ss_number(1234567.5, SODISP_CURRENCY, SOFMT_THOUSANDS, 2),
                   ss_number(0.25, SODISP_PERCENT),
                   ss_number(6.02e23, SODISP_SCIENTIFIC, 0, 3),
                   ss_value(SOSTORE_LONG, {0, 0, 1, 0}, SODISP_BOOL),
                   ss_value(SOSTORE_ERROR, {7, 0, 0, 0}, SODISP_GENERAL)};
        save("values", s);
    }
    {
        TestSheet s;
        for (const char* n : {"S", "D", "E", "P"}) s.column(n, 10);
        s.cells = {
            ss_value(SOSTORE_FLOATBE, {0x40, 0x49, 0x0F, 0xDB}, SODISP_GENERAL),
            ss_value(SOSTORE_DOUBLEBE, be(111222333), SODISP_GENERAL),
            ss_value(SOSTORE_EXTENDED, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}, SODISP_GENERAL),
            ss_value(SOSTORE_PACKED, {0x12, 0x34, 0x56, 0, 0, 0, 0, 0}, SODISP_FIXED, 0, 2),
            ss_number(35000.75, SODISP_DATETIME, 0, 0),
            ss_number(35000, SODISP_DATE, 0, 0),
            ss_number(0.5, SODISP_TIME, 0, 0),
            ss_value(SOSTORE_ULONG, {0xFF, 0xFF, 0xFF, 0xFF}, SODISP_GENERAL)};
        s.date_base = SODATEBASE_1904;
        save("kinds_and_dates", s);
    }
    {
        TestSheet s;
        for (int c = 0; c < 4; ++c) s.column("C" + std::to_string(c), 5);
        for (int i = 0; i < 40; ++i) s.cells.push_back(ss_number(i));
        s.column_major = true;
        s.layout_count = 10;
        save("column_major", s);
    }
    {
        TestSheet s;
        s.column("A", 4);
        s.column("B", 12);
        for (int i = 0; i < 200; ++i)
            s.cells.push_back(i % 3 ? ss_text("row " + std::to_string(i / 2)) : ss_empty());
        s.per_chunk = 7;
        save("many_chunks", s);
    }
    {
        TestSheet s;
        s.column("LONG", 30);
        s.cells = {ss_text(std::string(3000, 'x')), ss_text("after")};
        save("long_text", s);
    }
    {
        TestSheet s;
        s.type = SOSECT_DATABASE;
        s.field("NAME", SOSTORE_TEXT, 10, 10);
        s.field("NOTE", SOSTORE_VARTEXT, 0, 12);
        s.field("SUM", SOSTORE_DOUBLE, 0, 8, SOCALIGN_RIGHT, SODISP_FIXED, 0, 2);
        s.field("DAY", SOSTORE_LONG, 0, 10, SOCALIGN_LEFT, SODISP_DATE, 0, 0);
        for (int i = 0; i < 30; ++i) {
            s.cells.push_back(ss_text("name" + std::to_string(i)));
            s.cells.push_back(i % 4 ? ss_text("a note") : ss_empty());
            s.cells.push_back(ss_value(SOSTORE_DOUBLE, le(i * 1.5), SODISP_FIXED, 0, 2));
            s.cells.push_back(ss_value(SOSTORE_LONG, {0x70, 0x88, 0x25, 0}, SODISP_DATE));
        }
        s.per_chunk = 8;
        save("table", s);
    }
    int n = 0;
    for (const CRASHER& c : k_crashers)
        kvfixture_save(dir, "crasher_" + std::to_string(n++), kvfixture_hex(c.hex));
    return 0;
}
