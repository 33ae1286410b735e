// Fibers for the session's tasks: a stack of their own made with ucontext, guarded below by an
// inaccessible page, and the switch between two fibers, annotated for AddressSanitizer so that it
// follows each task's stack.
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>
#include <cstdlib>
#include "fiber.h"

#if defined(__SANITIZE_ADDRESS__)
#define W16_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define W16_ASAN 1
#endif
#endif
#ifdef W16_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

struct W16FIBER {
    ucontext_t ctx;
    void* map = nullptr; // the mapping, guard page included; nullptr for the process's own stack
    size_t map_size = 0;
    const void* bottom = nullptr; // stack bounds, for the sanitizer
    size_t size = 0;
};

namespace {

W16FIBER* g_from = nullptr; // the fiber the last switch left

size_t page_size() {
    long p = sysconf(_SC_PAGESIZE);
    return p > 0 ? (size_t)p : 4096;
}

// Tells the sanitizer that the switch has arrived, and learns the stack of the fiber it left.
void arrived(void* fake) {
#ifdef W16_ASAN
    const void* bottom = nullptr;
    size_t size = 0;
    __sanitizer_finish_switch_fiber(fake, &bottom, &size);
    if (g_from && !g_from->map) {
        g_from->bottom = bottom;
        g_from->size = size;
    }
#else
    (void)fake;
#endif
}

} // namespace

W16FIBER* w16_fiber_main() {
    return new W16FIBER;
}

W16FIBER* w16_fiber_new(void (*entry)(), size_t stack_size) {
    size_t page = page_size();
    size_t size = (stack_size + page - 1) / page * page;
#ifdef W16_ASAN
    size *= 4; // instrumented frames are larger
#endif
    void* map =
        mmap(nullptr, size + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) return nullptr;
    mprotect(map, page, PROT_NONE);
    auto* f = new W16FIBER;
    f->map = map;
    f->map_size = size + page;
    f->bottom = (char*)map + page;
    f->size = size;
    getcontext(&f->ctx);
    f->ctx.uc_stack.ss_sp = (char*)map + page;
    f->ctx.uc_stack.ss_size = size;
    f->ctx.uc_link = nullptr;
    makecontext(&f->ctx, entry, 0);
    return f;
}

void w16_fiber_delete(W16FIBER* f) {
    if (!f) return;
    if (f->map) munmap(f->map, f->map_size);
    delete f;
}

void w16_fiber_switch(W16FIBER* from, W16FIBER* to) {
    void* fake = nullptr;
#ifdef W16_ASAN
    __sanitizer_start_switch_fiber(&fake, to->bottom, to->size);
#endif
    g_from = from;
    swapcontext(&from->ctx, &to->ctx);
    arrived(fake);
}

void w16_fiber_leave(W16FIBER* to) {
#ifdef W16_ASAN
    // The fiber is left for good: its fake stack goes with it.
    __sanitizer_start_switch_fiber(nullptr, to->bottom, to->size);
#endif
    g_from = nullptr;
    setcontext(&to->ctx);
    abort();
}

void w16_fiber_started() {
    arrived(nullptr);
}
