// The report of either build held against the oracles: for every MinGW-built file and every file
// of the writer, each field winedump, objdump and readpe print is shown alike by the report.
#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include "exe_fixtures.h"
#include "exe_oracle.h"

namespace {

const bool k_old = EXE_OLD;

// A fixture as a host file: the MinGW files where they were built, the writer's in a temporary
// file of their own.
struct HostFile {
    std::string path;
    bool temporary = false;
    HostFile(const std::string& name, const std::vector<BYTE>& bytes) {
        for (const ExeBuilt& b : exe_mingw_files())
            if (b.name == name) path = b.path;
        if (!path.empty()) return;
        char tmpl[] = "/tmp/exe-oracle-XXXXXX";
        int fd = mkstemp(tmpl);
        if (fd >= 0) close(fd);
        path = tmpl;
        temporary = true;
        std::ofstream(path, std::ios::binary).write((const char*)bytes.data(), bytes.size());
    }
    ~HostFile() {
        if (temporary) remove(path.c_str());
    }
};

// The fields an oracle prints in the older build's own labels and names of systems.
std::vector<ExeField> in_build_labels(std::vector<ExeField> fields) {
    for (ExeField& f : fields) {
        if (!k_old) continue;
        if (f.block == "optional" && f.label == "Linker Version:") f.label = "Link Version:";
        if (f.value == "IBM OS/2") f.value = "Microsoft/IBM OS/2";
        if (f.value == "Microsoft DOS 4.x") f.value = "Microsoft DOS4.x";
    }
    return fields;
}

struct OracleCase {
    const char* fixture;
    size_t fields; // at least this many fields printed, so that the comparison holds something
};

class ExeOracles : public testing::TestWithParam<OracleCase> {};

TEST_P(ExeOracles, EveryFieldTheOraclesPrintIsShownAlike) {
    const OracleCase& c = GetParam();
    const KvFixture& f = exe_fixture(c.fixture);
    HostFile host(f.name, f.bytes);
    std::vector<ExeField> oracle = in_build_labels(exe_oracle_fields(host.path, f.bytes));
    EXPECT_GE(oracle.size(), c.fields)
        << "expected the oracles to print the file's fields, got " << oracle.size();
    ExeText t = exe_text(exe_filter(k_old), f.bytes);
    EXPECT_EQ(exe_oracle_differences(oracle, exe_report_fields(t)), "") << t.text;
}

const OracleCase k_cases[] = {
    {"LUMILIB.DLL", 100},
    {"LUMIMRG.DLL", 45},
    {"CONSOLE.EXE", 100},
    {"GUI.EXE", 150},
    {"WIDE.EXE", 100},
    {"GUI64.EXE", 150},
    {"pe_characteristics_210e", 100},
    {"pe_machine_166", 100},
    {"pe_subsystem_9", 100},
    {"pe_dllchars_0", 100},
    {"pe_dllchars_000a", 100},
    {"pe_loaderflags_3", 100},
    {"pe_no_names", 100},
    {"mz_bare", 10},
    {"mz_lfanew_in_header", 10},
    {"ne_app", 20},
    {"ne_dll_global", 20},
    {"ne_dll_perprocess", 20},
    {"ne_bit4", 20},
    {"ne_noflags", 20},
};

INSTANTIATE_TEST_SUITE_P(Files, ExeOracles, testing::ValuesIn(k_cases),
                         [](const testing::TestParamInfo<OracleCase>& i) {
                             std::string n = i.param.fixture;
                             for (char& ch : n)
                                 if (!isalnum((unsigned char)ch)) ch = '_';
                             return n;
                         });

} // namespace
