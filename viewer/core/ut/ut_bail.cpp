// The bail-out: one catch point for the whole library, armed by the outermost message of a view
// or display window, and the processor-fault handler that turns faults into the same jump.
#include "ut_private.h"

namespace {

// Library-wide state, shared by every task that uses the library.
struct UtBailState {
    BOOL armed;
    LPCATCHBUF buf;
    LONG handler_uses; // -1: the fault handler is unavailable and never tried again
    FARPROC handler;   // procedure instance of EXCEPTIONHANDLER while registered
    HTASK task;        // the task that registered it
};
UtBailState g_bail;

constexpr WORD k_int_divide = 0;
constexpr WORD k_int_gpfault = 13;
constexpr WORD k_int_notfault = 0x8000;

// Registers the fault handler with TOOLHELP for the whole of the current task. TOOLHELP is part
// of w16 and always there, so its routines are called directly rather than looked up; w16 keeps
// the callback but emulates no processor fault, so no fault reaches it there.
bool ut_fault_register() {
    g_bail.handler = MakeProcInstance(W16_PROC(EXCEPTIONHANDLER), w16_self_instance());
    g_bail.task = GetCurrentTask();
    if (g_bail.handler && InterruptRegister(0, g_bail.handler)) return true;
    if (g_bail.handler) FreeProcInstance(g_bail.handler);
    g_bail.handler = nullptr;
    g_bail.task = 0;
    return false;
}

// Takes the registration back from the task that made it, whichever task gives the last use back.
void ut_fault_unregister() {
    InterruptUnRegister(g_bail.task);
    FreeProcInstance(g_bail.handler);
    g_bail.handler = nullptr;
    g_bail.task = 0;
}

} // namespace

// Arms the bail-out with the caller's catch buffer, unless a catch point is armed already.
W16EXPORT BOOL UTPUSHBAILOUT(LPCATCHBUF buf) {
    if (g_bail.armed) return FALSE;
    g_bail.armed = TRUE;
    g_bail.buf = buf;
    return TRUE;
}

// Disarms the catch point.
W16EXPORT void UTPOPBAILOUT(void) {
    g_bail.armed = FALSE;
    g_bail.buf = nullptr;
}

// Abandons the work in one jump to the armed catch point, carrying the code; unarmed, it returns.
W16EXPORT void _UTBAILOUT(SHORT code) {
    if (!g_bail.armed) return;
    LPCATCHBUF buf = g_bail.buf;
    UTPOPBAILOUT();
    Throw(buf, code == 0 ? UTBAIL_BADCHUNK : code);
}

// Takes one use of the fault handler, registering it on the first.
W16EXPORT void UTINITHANDLER(void) {
    if (ut_windows_30() || g_bail.handler_uses == -1) return;
    if (g_bail.handler_uses > 0) {
        ++g_bail.handler_uses;
        return;
    }
    g_bail.handler_uses = ut_fault_register() ? 1 : -1;
}

// Gives one use back, unregistering with the last.
W16EXPORT void UTDEINITHANDLER(void) {
    if (ut_windows_30() || g_bail.handler_uses <= 0) return;
    if (--g_bail.handler_uses == 0) ut_fault_unregister();
}

// Turns a divide error or a general-protection fault inside an armed catch point into a bail-out;
// any other interrupt, or a fault with nothing armed, takes its normal course.
W16EXPORT WORD EXCEPTIONHANDLER(WORD interrupt) {
    if ((interrupt & k_int_notfault) || !g_bail.armed) return 0;
    if (interrupt == k_int_divide) _UTBAILOUT(UTBAIL_DIVZERO);
    if (interrupt == k_int_gpfault) _UTBAILOUT(UTBAIL_GPFAULT);
    return 0;
}
