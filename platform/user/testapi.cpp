// The test API: runs of the session's tasks from the host, the session clock stepped from timer to
// timer, scripted input and answers, and reading a window's pixels.
#include <w16/impl/testapi.h>

W16API int w16_test_run(DWORD timeout_ms) {
    return w16_session_run(timeout_ms, false, false);
}

W16API std::string w16_test_error(void) {
    return w16_session_error();
}

W16API int w16_test_advance(DWORD ms, DWORD timeout_ms) {
    DWORD target = w16_clock_now() + ms;
    int r = w16_test_run(timeout_ms);
    while (r == W16RUN_IDLE && w16_clock_now() != target) {
        DWORD due = w16_clock_next_due();
        DWORD now = w16_clock_now();
        DWORD step = due <= now ? 0 : due - now;
        if (due == 0xFFFFFFFF || step > target - now) step = target - now;
        if (step == 0 && due <= now) step = 1; // a due timer its task did not take: move on
        w16_clock_advance(step);
        r = w16_test_run(timeout_ms);
    }
    return r;
}
