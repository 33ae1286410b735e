// The damaged-file sweep of a filter, built once for every filter enrolled in the harness: every
// fixture of the filter's tests, cut short and with bytes flipped, is pushed at two levels: the
// chunk level (the filter-access library and the chunker, every chunk rebuilt from its saved
// state, and the filter's calls under the trace sink, whose pairs must close) and the view-window
// level (a view window of this session views it, reads it ahead and
// saves its picture). Each case must end in a document or picture, or a refused open (the error
// screen), with every global block given back, within the time bound; a watchdog ends a case
// that hangs, naming it, and under the sanitizer the case at fault is named before the report.
// In the mode alloc-fail the fixtures are not damaged: allocations fail during the open and first
// read instead (sweep_allocfail.h).
// Usage: NAME_sweep [--mode damage|alloc-fail] [--level chunk|view] [--case TEXT] (only the
// cases whose name holds TEXT). With --write DIR nothing is run: each damaged case's file is
// written into DIR as NNNNN-ID (its number and file-type id), for comparing two builds' chunks.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <w16/w16.h>
#include "fuzz_session.h"
#include "kvharness.h"
#include "sotrace.h"
#include "sweep_allocfail.h"
#include "sweep_cases.h"
#include "sweep_view.h"
#include "w16test.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define W16_SWEEP_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define W16_SWEEP_ASAN 1
#endif
#ifdef W16_SWEEP_ASAN
#include <dlfcn.h>
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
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

#ifdef W16_SWEEP_ASAN
// The sweep runs its own leak check before the session ends (see main).
extern "C" const char* __lsan_default_options() {
    return "leak_check_at_exit=0";
}
#endif

// Under the sanitizer, a library's code stays mapped to the end of the process however often it
// is loaded and let go, so that a leak report names its frames.
void keep_mapped(const std::string& path) {
#ifdef W16_SWEEP_ASAN
    dlopen(path.c_str(), RTLD_NOW | RTLD_NODELETE);
#else
    (void)path;
#endif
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

// How many cases of one level ended each way.
struct Tally {
    int pictures = 0, errors = 0, faults = 0;
};

// Counts one case's end, and reports a fault.
void count(Tally* t, const std::string& name, const KvCaseResult& r) {
    if (r.end == KVCASE_PICTURE) {
        ++t->pictures;
    } else if (r.end == KVCASE_ERROR) {
        ++t->errors;
    } else {
        ++t->faults;
        fprintf(stderr, "%s_sweep: %s: %s\n", W16_FILTER_NAME, name.c_str(), r.what.c_str());
    }
}

// The chunk level: the file through the chunker, every chunk rebuilt, then its stream-output
// calls through the trace sink, whose pairs must all close.
KvCaseResult chunk_case(const std::string& filter, const SweepCase& c, WORD id) {
    KvCaseResult r = kvharness_filter_case(filter, c.bytes, id, c.companions, c.file);
    if (r.end == KVCASE_FAULT) return r;
    KvCaseResult t = sotrace_case(filter, c.bytes, id, c.companions, c.file);
    return t.end == KVCASE_FAULT ? t : r;
}

// Runs one case of a level under the watchdog.
template <typename Run> void run_case(Tally* t, const std::string& name, Run run) {
    g_started = now_seconds();
    g_case = &name;
    KvCaseResult r = run();
    g_case = nullptr;
    count(t, name, r);
}

// Writes the file of every damaged case into dir, named by its number and file-type id.
int write_cases(const char* dir) {
    int n = 0;
    for (const KvFixture& f : W16_FIXTURES())
        for (const SweepCase& c : sweep_cases(f)) {
            char name[32];
            snprintf(name, sizeof name, "%05d-%u", n++, (unsigned)f.id);
            FILE* out = fopen((std::filesystem::path(dir) / name).c_str(), "wb");
            if (!out || fwrite(c.bytes.data(), 1, c.bytes.size(), out) != c.bytes.size()) {
                fprintf(stderr, "%s_sweep: cannot write %s into %s\n", W16_FILTER_NAME, name, dir);
                if (out) fclose(out);
                return 1;
            }
            fclose(out);
        }
    printf("%s_sweep: %d cases written\n", W16_FILTER_NAME, n);
    return 0;
}

} // namespace

W16_MODULE_DEF = {"KVSWEEP", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0};

int main(int argc, char** argv) {
    bool chunks = true, views = true, alloc_fail = false, bad_mode = false;
    const char* only = nullptr;
    const char* write_to = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (strcmp(argv[i], "--level") == 0) {
            chunks = strcmp(argv[i + 1], "chunk") == 0;
            views = strcmp(argv[i + 1], "view") == 0;
        } else if (strcmp(argv[i], "--case") == 0) {
            only = argv[i + 1];
        } else if (strcmp(argv[i], "--write") == 0) {
            write_to = argv[i + 1];
        } else if (strcmp(argv[i], "--mode") == 0) {
            alloc_fail = strcmp(argv[i + 1], "alloc-fail") == 0;
            bad_mode = !alloc_fail && strcmp(argv[i + 1], "damage") != 0;
        }
    }
    if (argc % 2 == 0 || (!chunks && !views) || bad_mode) {
        fprintf(stderr,
                "usage: %s [--mode damage|alloc-fail] [--level chunk|view] [--case TEXT] "
                "[--write DIR]\n",
                argv[0]);
        return 2;
    }
    if (write_to) return write_cases(write_to);
    fuzz_session_begin();
#ifdef W16_SWEEP_ASAN
    __sanitizer_set_death_callback(name_case);
#endif
    std::string why;
    if (views && !sweep_view_begin(W16_VIEWER_PATH, W16_FILTER_PATH, w16_self_instance(), &why)) {
        fprintf(stderr, "%s_sweep: %s\n", W16_FILTER_NAME, why.c_str());
        return 1;
    }
    keep_mapped(W16_FILTER_PATH);
    if (views)
        for (const std::string& lib : sweep_view_libraries()) keep_mapped(lib);
    std::thread dog(watchdog);
    std::string filter = kvharness_dos_path(W16_FILTER_PATH);
    std::string png = (std::filesystem::path(w16test_root()) / "sweep.png").string();
    Tally chunk, view;
    int cases = 0;
    for (const KvFixture& f : W16_FIXTURES()) {
        if (alloc_fail) {
            if (chunks)
                cases += sweep_alloc_fail(
                    f.name, allocfail_chunk_level(filter, f),
                    [&](const std::string& n, const auto& run) { run_case(&chunk, n, run); }, only);
            if (views)
                cases += sweep_alloc_fail(
                    f.name + " (view window)", allocfail_view_level(f, png),
                    [&](const std::string& n, const auto& run) { run_case(&view, n, run); }, only);
            continue;
        }
        for (const SweepCase& c : sweep_cases(f)) {
            if (only && c.name.find(only) == std::string::npos) continue;
            ++cases;
            if (chunks) run_case(&chunk, c.name, [&] { return chunk_case(filter, c, f.id); });
            if (views)
                run_case(&view, c.name + " (view window)", [&] {
                    return sweep_view_case(c.bytes, f.id, png, nullptr, c.companions, c.file);
                });
        }
    }
    g_done = true;
    dog.join();
    if (views) sweep_view_end();
    printf("%s_sweep: %d cases\n", W16_FILTER_NAME, cases);
    if (chunks)
        printf("  chunk level: %d documents, %d error screens, %d faults\n", chunk.pictures,
               chunk.errors, chunk.faults);
    if (views)
        printf("  view window: %d pictures, %d error screens, %d faults\n", view.pictures,
               view.errors, view.faults);
    int leaks = 0;
#ifdef W16_SWEEP_ASAN
    // The leak check runs here, while drive C: with the libraries' copies is still there to be
    // read, in place of the one at exit.
    fflush(stdout);
    leaks = __lsan_do_recoverable_leak_check();
    if (leaks) fprintf(stderr, "%s_sweep: the leak check found leaks\n", W16_FILTER_NAME);
#endif
    return chunk.faults + view.faults + leaks ? 1 : 0;
}
