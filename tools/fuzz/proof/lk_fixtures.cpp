// The fixture files of the leaking harness-only filter: those of KSXOOB, whose records files are
// all headed "RECS", so that only a damaged copy reaches the header behind the leak.
#include <vector>
#include <kvfixture.h>

std::vector<KvFixture> ksxoob_fixtures();
std::vector<KvFixture> ksxoob_crashers();

std::vector<KvFixture> ksxleak_fixtures() {
    return ksxoob_fixtures();
}

std::vector<KvFixture> ksxleak_crashers() {
    return ksxoob_crashers();
}
