// TOOLHELP: the task and module walks over the kernel's tables, TerminateApp, and the fault
// notification registration, which is accepted and kept but never called.
#include <cstring>
#include <map>
#include <w16/kernel.h>
#include <w16/toolhelp.h>
#include <w16/impl/kernel_impl.h>
#include <w16/impl/task.h>
#include <w16/impl/testapi.h>

namespace {

// One callback per task, keyed by its handle. The map is made on first use and never destroyed, so
// static constructors and code that runs at exit can still reach it.
std::map<HTASK, FARPROC>& interrupt_callbacks() {
    static auto* m = new std::map<HTASK, FARPROC>;
    return *m;
}

void copy_name(char* out, size_t size, const std::string& name) {
    // Cuts a long name so that the terminator fits: with size 9, a 12-character name gives 8
    // characters and the zero goes to out[8]. A size of 0 would wrap around and must not be
    // passed.
    size_t n = name.size() < size - 1 ? name.size() : size - 1;
    memcpy(out, name.data(), n);
    out[n] = 0;
}

// Fills a task entry; hNext holds the successor, so TaskNext needs nothing else.
BOOL fill_task(LPTASKENTRY e, HTASK t) {
    // The caller sets dwSize before the call. A zero task, which is how an empty walk arrives here
    // from TaskFirst, fails with the entry untouched.
    if (!e || e->dwSize < sizeof(TASKENTRY) || !t) return FALSE;
    // Clearing starts after dwSize, so the caller's size survives and the same entry can go
    // straight into TaskNext.
    memset((char*)e + sizeof e->dwSize, 0, sizeof(TASKENTRY) - sizeof e->dwSize);
    e->hTask = t;
    e->hTaskParent = w16_task_parent(t);
    e->hInst = GetTaskInstance(t);
    e->hModule = e->hInst;
    copy_name(e->szModule, sizeof e->szModule, w16_task_module_name(t));
    e->hNext = w16_task_next(t);
    return TRUE;
}

BOOL fill_module(LPMODULEENTRY e, HINSTANCE m) {
    if (!e || e->dwSize < sizeof(MODULEENTRY) || !m) return FALSE;
    memset((char*)e + sizeof e->dwSize, 0, sizeof(MODULEENTRY) - sizeof e->dwSize);
    e->hModule = m;
    copy_name(e->szModule, sizeof e->szModule, w16_module_name(m));
    e->wcUsage = (WORD)GetModuleUsage(m);
    GetModuleFileName(m, e->szExePath, sizeof e->szExePath);
    e->wNext = w16_module_next(m);
    return TRUE;
}

// A task's fault notification goes with it.
void forget_task(HTASK task) {
    interrupt_callbacks().erase(task);
}

// The table's address is handed over at registration, so it has static storage.
const W16TASKHOOKS k_hooks = {nullptr, nullptr, forget_task, nullptr, nullptr, nullptr, nullptr};

struct Registrar {
    Registrar() { w16_task_add_hooks(&k_hooks); }
} g_registrar;

} // namespace

W16EXPORT BOOL TaskFirst(LPTASKENTRY entry) {
    return fill_task(entry, w16_task_next(0));
}

W16EXPORT BOOL TaskNext(LPTASKENTRY entry) {
    // The successor was noted when the entry was filled and may have ended since; the walk then
    // stops here.
    if (!entry || !entry->hNext || !IsTask(entry->hNext)) return FALSE;
    return fill_task(entry, entry->hNext);
}

W16EXPORT BOOL TaskFindHandle(LPTASKENTRY entry, HTASK task) {
    return IsTask(task) && fill_task(entry, task);
}

W16EXPORT BOOL ModuleFirst(LPMODULEENTRY entry) {
    return fill_module(entry, w16_module_next(0));
}

W16EXPORT BOOL ModuleNext(LPMODULEENTRY entry) {
    if (!entry || !entry->wNext) return FALSE;
    return fill_module(entry, entry->wNext);
}

W16EXPORT HMODULE ModuleFindName(LPMODULEENTRY entry, LPCSTR name) {
    HMODULE m = name ? GetModuleHandle(name) : 0;
    // An entry that cannot be filled gives 0 even when the module was found.
    return m && fill_module(entry, m) ? m : 0;
}

W16EXPORT HMODULE ModuleFindHandle(LPMODULEENTRY entry, HMODULE module) {
    return fill_module(entry, module) ? module : 0;
}

// Ends the task as if its WinMain had returned: its windows are destroyed and its modules freed.
W16EXPORT void TerminateApp(HTASK task, WORD) {
    if (!task) task = GetCurrentTask();
    interrupt_callbacks().erase(task);
    w16_task_terminate(task, "ended by TerminateApp");
}

W16EXPORT BOOL InterruptRegister(HTASK task, FARPROC callback) {
    // Registering again replaces the task's earlier callback.
    interrupt_callbacks()[task ? task : GetCurrentTask()] = callback;
    return TRUE;
}

W16EXPORT BOOL InterruptUnRegister(HTASK task) {
    interrupt_callbacks().erase(task ? task : GetCurrentTask());
    return TRUE;
}

W16API FARPROC w16_test_interrupt_callback(HTASK task) {
    auto& m = interrupt_callbacks();
    // Looks up with find, because operator[] would add an empty entry for a task that never
    // registered.
    auto it = m.find(task);
    return it == m.end() ? nullptr : it->second;
}
