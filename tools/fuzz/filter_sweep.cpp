// The damaged-file sweep of a filter, built once for every filter enrolled in the harness: every
// fixture of the filter's tests, cut short and with bytes flipped, is pushed through the
// filter-access library and the chunker with every chunk rebuilt from its saved state. Each case
// must end in a document or a refused open (the error screen), with every global block given
// back, within the time bound; a watchdog ends a case that hangs, naming it, and under the
// sanitizer the case at fault is named before the report.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include "fuzz_session.h"
#include "kvharness.h"
#include "sweep_cases.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define W16_SWEEP_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define W16_SWEEP_ASAN 1
#endif
#ifdef W16_SWEEP_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

std::vector<KvFixture> W16_FIXTURES();

namespace {

// Seconds a case may take before the sweep counts it as hung: far above any case's real time,
// even under the sanitizer, so that only a case that does not end reaches it.
constexpr int k_case_seconds = 60;

std::atomic<const std::string*> g_case{nullptr};
std::atomic<long> g_started{0};
std::atomic<bool> g_done{false};

long now_seconds() {
    using namespace std::chrono;
    return (long)duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
}

// Names the case that was running when the process dies.
void name_case() {
    const std::string* c = g_case.load();
    if (c) fprintf(stderr, "%s_sweep: the case at fault: %s\n", W16_FILTER_NAME, c->c_str());
}

// Ends the sweep when one case outlives the bound.
void watchdog() {
    while (!g_done.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const std::string* c = g_case.load();
        if (c && now_seconds() - g_started.load() > k_case_seconds) {
            fprintf(stderr, "%s_sweep: no end within %d seconds\n", W16_FILTER_NAME,
                    k_case_seconds);
            name_case();
            abort();
        }
    }
}

} // namespace

int main() {
    fuzz_session_begin();
#ifdef W16_SWEEP_ASAN
    __sanitizer_set_death_callback(name_case);
#endif
    std::thread dog(watchdog);
    std::string filter = kvharness_dos_path(W16_FILTER_PATH);
    int pictures = 0, errors = 0, faults = 0;
    for (const KvFixture& f : W16_FIXTURES()) {
        for (const SweepCase& c : sweep_cases(f)) {
            g_started = now_seconds();
            g_case = &c.name;
            KvCaseResult r = kvharness_filter_case(filter, c.bytes, f.id);
            g_case = nullptr;
            if (r.end == KVCASE_PICTURE) {
                ++pictures;
            } else if (r.end == KVCASE_ERROR) {
                ++errors;
            } else {
                ++faults;
                fprintf(stderr, "%s_sweep: %s: %s\n", W16_FILTER_NAME, c.name.c_str(),
                        r.what.c_str());
            }
        }
    }
    g_done = true;
    dog.join();
    printf("%s_sweep: %d cases: %d documents, %d error screens, %d faults\n", W16_FILTER_NAME,
           pictures + errors + faults, pictures, errors, faults);
    return faults ? 1 : 0;
}
