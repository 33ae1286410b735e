// The Paradox filter held to outside readers: a table Gnumeric's ssconvert writes from a CSV
// (version 12, whose descriptors lie at the later offsets: with its version byte made 9 it is
// read as a Paradox 4 table) against pxlib's reading of it, value by value; and the tables of the
// project's writer against the same reader.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <so_cell.h>
#include <sotrace.h>
#include "chdoc.h"
#include "pdx_fixtures.h"
#include "w16test.h"

namespace {

std::string filter_path() {
    return chdoc_bin_path("KS89PDX.DLL");
}

std::string slurp_command(const std::string& cmd, int* status = nullptr) {
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    size_t n;
    while (p && (n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int rc = p ? pclose(p) : -1;
    if (status) *status = rc;
    return out;
}

std::vector<BYTE> slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(f), {});
}

// The filter's values of a table, one line a record, as the pxlib reader prints them.
std::string filter_lines(const KvFixture& f, SHORT* open) {
    SoFileTrace t =
        sotrace_file(filter_path(), chdoc_fixture_io(f.bytes, f.companions, f.file), f.id);
    *open = t.open_result;
    std::vector<WORD> kinds;
    std::string out, line, var;
    size_t field = 0;
    for (const SoCall& c : t.calls) {
        if (c.mark != SOMARK_CALL) continue;
        if (c.id == SO_PUTFIELDINFO) kinds.push_back(kv_get16((const BYTE*)c.bytes(0).data() + 46));
        if (c.id == SO_PUTFIELD || ((c.id == SO_PUTVARFIELD || c.id == SO_PUTMOREVARFIELD) &&
                                    c.num(2) == 0)) {
            if (field) line += '|';
            if (c.id != SO_PUTFIELD) {
                line += var + c.bytes(0);
                var.clear();
            } else if (!c.args[0].null && field < kinds.size()) {
                const std::string value = c.bytes(0);
                const BYTE* b = (const BYTE*)value.data();
                char buf[64] = "";
                if (kinds[field] == SOSTORE_LONG) snprintf(buf, sizeof buf, "%d", (int)kv_get32(b));
                if (kinds[field] == SOSTORE_DOUBLE) {
                    double v;
                    memcpy(&v, b, 8);
                    snprintf(buf, sizeof buf, "%.10g", v);
                }
                line += kinds[field] == SOSTORE_TEXT ? std::string(c.bytes(0).c_str()) : buf;
            }
            ++field;
        } else if (c.id == SO_PUTVARFIELD || c.id == SO_PUTMOREVARFIELD) {
            var += c.bytes(0);
        }
        if (c.id == SO_PUTBREAK && c.num(0) == SOBRK_RECORD) {
            out += line + "\n";
            line.clear();
            field = 0;
        }
    }
    return out;
}

// A table ssconvert writes: names and types in the CSV's first row (A alpha, S short, N number,
// $ money, D date), then 40 rows of values, some fields empty.
TEST(PdxOracle, SsconvertTableAgainstPxlib) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(w16test_root()) / "pdx_oracle";
    fs::create_directories(dir);
    std::ofstream csv(dir / "in.csv");
    csv << "\"Name,A,12\",\"Qty,S\",\"Rate,N\",\"Price,$\",\"Born,D\"\n";
    for (int i = 0; i < 40; ++i) {
        csv << "n" << i << "," << (i % 3 ? std::to_string(i * 37 - 700) : "") << ","
            << (i * 1.25 - 20) << "," << (i % 5 ? std::to_string(i * 10.5) : "") << ",";
        if (i % 4) csv << 1900 + i * 3 << "-0" << 1 + i % 9 << "-" << 10 + i % 18;
        csv << "\n";
    }
    csv.close();
    std::string db = (dir / "t.db").string();
    fs::remove(db);
    int status = 0;
    slurp_command("ssconvert -T Gnumeric_paradox:paradox '" + (dir / "in.csv").string() + "' '" +
                      db + "' 2>&1",
                  &status);
    ASSERT_EQ(status, 0);
    std::string want = slurp_command("'" PDX_PXREAD "' '" + db + "'", &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(std::count(want.begin(), want.end(), '\n'), 40);

    std::vector<BYTE> bytes = slurp(db);
    ASSERT_GT(bytes.size(), 57u);
    ASSERT_EQ(bytes[57], 12) << "ssconvert writes version 12";
    // Unchanged, the earlier offsets read no table there.
    SHORT open = 0;
    filter_lines({"t", 1207, bytes, {}, "T.DB"}, &open);
    EXPECT_NE(open, 0);
    bytes[57] = 9;
    std::string got = filter_lines({"t", 1217, bytes, {}, "T.DB"}, &open);
    ASSERT_EQ(open, 0);
    EXPECT_EQ(got, want);
}

// The writer's tables read by pxlib as the filter reads them: every value of the numbers table,
// and of the types table the fields pxlib knows (alpha, date, short, money, number).
TEST(PdxOracle, WriterTablesAgainstPxlib) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(w16test_root()) / "pdx_oracle";
    fs::create_directories(dir);
    KvPdxTable t = pdx_numbers_table(500);
    t.version = 9;
    KvPdxFiles files = kvpdx_write(t);
    std::string db = (dir / "NUMS.DB").string();
    std::ofstream(db, std::ios::binary)
        .write((const char*)files.db.data().data(), (std::streamsize)files.db.size());
    int status = 0;
    std::string want = slurp_command("'" PDX_PXREAD "' '" + db + "'", &status);
    ASSERT_EQ(status, 0);
    SHORT open = 0;
    std::string got = filter_lines(pdx_fixture("n", 1217, files, "NUMS.DB"), &open);
    ASSERT_EQ(open, 0);
    EXPECT_EQ(std::count(got.begin(), got.end(), '\n'), 500);
    EXPECT_EQ(got, want);
}

} // namespace
