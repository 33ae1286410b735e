// The allocation-failure mode of the sweep: the case of each level with the failures injected
// around the open and first read, and the walk of the failure point over one fixture.
#include "sweep_allocfail.h"
#include <kvchunk.h>
#include <kvutil.h>
#include <w16/impl/kernel_impl.h>
#include <w16/impl/testapi.h>
#include "chdoc.h"
#include "sweep_view.h"

namespace {

// Ends the injection, telling how many calls allocated since it began and whether one failed.
void allocfail_end(DWORD* calls, bool* hit) {
    DWORD failed = 0;
    w16_test_alloc_counts(calls, &failed);
    w16_test_alloc_failure(-1);
    *hit = failed > 0;
}

} // namespace

AllocFailCase allocfail_chunk_level(const std::string& filter, const KvFixture& f) {
    return [filter, &f](long after, DWORD* calls, bool* hit) {
        KvCaseResult out;
        DWORD blocks = w16_global_count();
        ChDoc d;
        d.io = chdoc_fixture_io(f.bytes, f.companions, f.file);
        CATCHBUF buf{};
        w16_test_alloc_failure(after);
        int code = w16_catch(&buf, [&] {
            bool armed = UTPUSHBAILOUT(&buf);
            d.hFile = FAOPENFILTERFILE(filter.c_str(), d.io, f.id, &d.result, &d.err);
            if (d.hFile) d.chunker = _CHINIT(d.hFile) == 1;
            WORD section = 0, first = 0;
            if (d.chunker) _CHREADAHEAD(d.hFile, &section, &first);
            if (armed) UTPOPBAILOUT();
        });
        allocfail_end(calls, hit);
        if (code) {
            out.end = KVCASE_ERROR;
            out.what = "bailed out with code " + std::to_string(code);
        } else if (!d.chunker) {
            out.end = KVCASE_ERROR;
            out.what = "open refused with error " + std::to_string(d.err);
        } else {
            chdoc_read_all(d);
            out.end = KVCASE_PICTURE;
        }
        chdoc_close(d);
        kvharness_check_blocks(&out, blocks, "the document");
        return out;
    };
}

AllocFailCase allocfail_view_level(const KvFixture& f, const std::string& png) {
    return [&f, &png](long after, DWORD* calls, bool* hit) {
        SweepOpenHooks hooks{[after] { w16_test_alloc_failure(after); },
                             [calls, hit] { allocfail_end(calls, hit); }};
        return sweep_view_case(f.bytes, f.id, png, &hooks, f.companions, f.file);
    };
}

int sweep_alloc_fail(const std::string& fixture, const AllocFailCase& level,
                     const SweepRunner& runner, const char* only) {
    auto wanted = [only](const std::string& name) {
        return !only || name.find(only) != std::string::npos;
    };
    // The run without failures counts the calls: the run that fails after that many makes no
    // more, so the walk ends there.
    DWORD calls = 0;
    bool hit = false;
    int cases = 0;
    std::string name = fixture + ": no allocation fails";
    if (wanted(name)) {
        runner(name, [&] { return level(-1, &calls, &hit); });
        ++cases;
    } else {
        level(-1, &calls, &hit);
    }
    for (long n = 0; n < (long)calls; ++n) {
        name = fixture + ": allocations fail after " + std::to_string(n) + " calls";
        if (!wanted(name)) continue;
        DWORD made = 0;
        runner(name, [&] { return level(n, &made, &hit); });
        ++cases;
        if (!hit) break;
    }
    return cases;
}
