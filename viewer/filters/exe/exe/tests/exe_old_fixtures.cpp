// KS89EXE's fixture files for the harness: the writer's MZ and NE programs and the
// MinGW-built PE files both builds share (their changed and damaged copies are the tests').
#include "exe_fixtures.h"

std::vector<KvFixture> ks89exe_fixtures() {
    std::vector<KvFixture> out = exe_writer_fixtures();
    for (const ExeBuilt& b : exe_mingw_files()) out.push_back({b.name, EXE_FILE_ID, b.bytes});
    return out;
}

std::vector<KvFixture> ks89exe_crashers() {
    return {};
}
