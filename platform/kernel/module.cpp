// Modules: every deliverable registers itself through its stub when the dynamic loader maps it;
// LoadLibrary finds a module by the Windows search order and maps it with dlopen, runs LibMain at
// first load and WEP at last free, and GetProcAddress answers by name or by ordinal.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "kernel_private.h"
#include <w16/impl/handles.h>
#include <w16/impl/task.h>

struct W16MODULE {
    HINSTANCE hinst;
    const W16MODULEDEF* def;
    std::string name; // upper-case module name
    std::string file; // upper-case file name ("KV89UT.DLL")
    std::string host; // host path, resolved
    std::string dos;  // DOS path it was loaded by in this session ("" until then)
    const void* base; // load address, to tell which module a symbol lies in
    int usage = 0;
    bool initialised = false;
    bool wep_done = false;
    int libmain_result = 1;
    std::vector<void*> refs; // our dlopen references
    W16LOCALHEAP* heap;
};

namespace {

struct ModuleState {
    w16::HandleTable<W16MODULE> table{w16::HT_MODULE_FIRST, w16::HT_MODULE_STEP,
                                      w16::HT_MODULE_COUNT};
    std::vector<W16MODULE*> order; // load order
    bool exiting = false;
};

ModuleState& ms() {
    static ModuleState* s = new ModuleState;
    return *s;
}

// The part of a path after its last '\', '/' or ':'.
std::string base_name(const std::string& path) {
    size_t p = path.find_last_of("\\/:");
    return p == std::string::npos ? path : path.substr(p + 1);
}

std::string strip_ext(const std::string& name) {
    size_t p = name.rfind('.');
    return p == std::string::npos ? name : name.substr(0, p);
}

std::string real_host(const std::string& path) {
    char buf[PATH_MAX];
    if (realpath(path.c_str(), buf)) return buf;
    return path;
}

bool debug() {
    static bool d = !w16_setting("W16_DEBUG", "").empty();
    return d;
}

W16MODULE* by_host(const std::string& host) {
    for (W16MODULE* m : ms().order)
        if (m->host == host) return m;
    return nullptr;
}

void remove_module(W16MODULE* m) {
    ModuleState& s = ms();
    s.table.remove(m->hinst);
    for (size_t i = 0; i < s.order.size(); ++i)
        if (s.order[i] == m) {
            s.order.erase(s.order.begin() + (long)i);
            break;
        }
    w16_local_heap_delete(m->heap);
    delete m;
}

void call_wep(W16MODULE* m, int kind) {
    if (!m->initialised || m->wep_done) return;
    m->wep_done = true;
    if (m->def->wep) m->def->wep(kind);
}

// Runs LibMain of one module; answers its result (1 for a module without one).
int call_libmain(W16MODULE* m) {
    m->initialised = true;
    m->wep_done = false;
    if (m->usage == 0) m->usage = 1;
    m->libmain_result = 1;
    if (!m->def->libmain) return 1;
    char cmdline[1] = {0};
    UINT heap = m->def->heapsize ? m->def->heapsize : 0xFFFF;
    m->libmain_result = m->def->libmain(m->hinst, m->hinst, heap, cmdline);
    return m->libmain_result;
}

bool is_file(const std::string& host) {
    struct stat st;
    return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

// Finds the host file of a module by the Windows search order.
bool w16_module_search(const std::string& name, std::string* host) {
    std::vector<std::string> candidates;
    if (name.find_first_of("\\/:") != std::string::npos) {
        candidates.push_back(name);
    } else {
        for (auto& dir : w16_search_dirs()) candidates.push_back(dir + "\\" + name);
    }
    for (auto& c : candidates) {
        std::string h;
        if (w16_dos_to_host(c.c_str(), &h) == 0 && is_file(h)) {
            *host = real_host(h);
            return true;
        }
    }
    return false;
}

W16EXPORT W16MODULE* w16_module_register(const W16MODULEDEF* def, const void* addr) {
    ModuleState& s = ms();
    Dl_info info{};
    dladdr(addr, &info);
    std::string host = info.dli_fname ? info.dli_fname : "";
    // The main program is named as it was invoked, which may be no path at all.
    char resolved[PATH_MAX];
    if (host.find('/') == std::string::npos || !realpath(host.c_str(), resolved)) {
        char exe[PATH_MAX];
        ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (n > 0) {
            exe[n] = 0;
            host = exe;
        }
    }
    auto* m = new W16MODULE;
    m->def = def;
    m->name = w16_dos_upper(def->name ? def->name : strip_ext(base_name(host)));
    m->host = real_host(host);
    m->file = w16_dos_upper(base_name(m->host));
    m->base = info.dli_fbase;
    m->heap = w16_local_heap_new(def->heapsize ? def->heapsize : 0xFFFF);
    m->hinst = s.table.add(m);
    if (!m->hinst) {
        w16_local_heap_delete(m->heap);
        delete m;
        return nullptr;
    }
    s.order.push_back(m);
    return m;
}

W16EXPORT void w16_module_unregister(W16MODULE* m) {
    if (!m) return;
    call_wep(m, ms().exiting ? WEP_SYSTEM_EXIT : WEP_FREE_DLL);
    remove_module(m);
}

W16EXPORT HINSTANCE w16_module_instance(W16MODULE* m) {
    return m ? m->hinst : 0;
}
W16EXPORT W16LOCALHEAP* w16_module_heap(W16MODULE* m) {
    return m ? m->heap : nullptr;
}

W16LOCALHEAP* w16_module_heap_of(HINSTANCE h) {
    W16MODULE* m = ms().table.get(h);
    return m ? m->heap : nullptr;
}

W16EXPORT const W16MODULEDEF* w16_module_def_of(HINSTANCE h) {
    W16MODULE* m = ms().table.get(h);
    return m ? m->def : nullptr;
}

W16EXPORT void w16_module_init_pending(void) {
    // LibMain may load further modules; walk by index so that they are initialised too.
    for (size_t i = 0; i < ms().order.size(); ++i) {
        W16MODULE* m = ms().order[i];
        if (!m->initialised) call_libmain(m);
    }
}

// A new session in the same process: modules still in use get LibMain again.
void w16_modules_restart() {
    ModuleState& s = ms();
    s.exiting = false;
    for (W16MODULE* m : s.order) {
        if (m->wep_done && m->usage > 0) m->initialised = false;
        m->dos.clear();
    }
}

// Ends the session's modules: WEP of every live module, last loaded first.
void w16_modules_exit() {
    ModuleState& s = ms();
    s.exiting = true;
    for (size_t i = s.order.size(); i-- > 0;) call_wep(s.order[i], WEP_SYSTEM_EXIT);
}

bool w16_module_file_loaded(const std::string& host) {
    return by_host(real_host(host)) != nullptr;
}

W16API HINSTANCE w16_module_next(HINSTANCE prev) {
    ModuleState& s = ms();
    bool take = prev == 0;
    for (W16MODULE* m : s.order) {
        if (take && !m->wep_done) return m->hinst;
        if (m->hinst == prev) take = true;
    }
    return 0;
}

W16API std::string w16_module_name(HINSTANCE h) {
    W16MODULE* m = ms().table.get(h);
    return m ? m->name : std::string();
}

W16API std::string w16_module_host_path(HINSTANCE h) {
    W16MODULE* m = ms().table.get(h);
    return m ? m->host : std::string();
}

std::string w16_module_dos_path(HINSTANCE h) {
    W16MODULE* m = ms().table.get(h);
    if (!m) return std::string();
    return m->dos.empty() ? w16_host_to_dos(m->host) : m->dos;
}

// Loads a module and answers its instance handle, or an error code of 32 or below: 2 file not
// found, 11 not a module, 20 its LibMain failed.
W16EXPORT HINSTANCE LoadLibrary(LPCSTR name) {
    if (!name || !*name) return 2;
    std::string want = name;
    std::string file = base_name(want);
    if (file.find('.') == std::string::npos) {
        file += ".DLL";
        want += ".DLL";
    }
    std::string modname = w16_dos_upper(strip_ext(file));
    std::string host;
    W16MODULE* m = nullptr;
    if (want.find_first_of("\\/:") == std::string::npos) {
        for (W16MODULE* x : ms().order)
            if (x->name == modname && x->initialised && !x->wep_done) m = x;
    }
    if (m) {
        host = m->host;
    } else if (!w16_module_search(want, &host)) {
        return 2;
    }
    void* handle = dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (debug()) fprintf(stderr, "w16: LoadLibrary(%s): %s\n", name, dlerror());
        return 11;
    }
    m = by_host(host);
    if (!m) {
        dlclose(handle);
        return 11;
    }
    m->refs.push_back(handle);
    if (m->dos.empty()) m->dos = w16_host_to_dos(host);
    w16_task_note_library(m->hinst, true);
    bool first = !m->initialised || m->wep_done;
    m->usage = first ? 1 : m->usage + 1;
    if (first) m->initialised = false;
    w16_module_init_pending();
    if (first && m->libmain_result == 0) {
        // A module whose LibMain refuses is unloaded again.
        m->wep_done = true;
        FreeLibrary(m->hinst);
        return 20;
    }
    return m->hinst;
}

W16EXPORT void FreeLibrary(HINSTANCE h) {
    W16MODULE* m = ms().table.get(h);
    if (!m || m->usage <= 0) return;
    --m->usage;
    w16_task_note_library(h, false);
    void* handle = nullptr;
    if (!m->refs.empty()) {
        handle = m->refs.back();
        m->refs.pop_back();
    }
    if (m->usage == 0) {
        call_wep(m, WEP_FREE_DLL);
        w16_task_run_hooks_module_freed(h);
    }
    // The loader may unmap the module here, which unregisters it: m is not touched afterwards.
    if (handle) dlclose(handle);
}

W16EXPORT BOOL FreeModule(HINSTANCE h) {
    FreeLibrary(h);
    return TRUE;
}

W16EXPORT HMODULE GetModuleHandle(LPCSTR name) {
    ModuleState& s = ms();
    if (!name) return 0;
    if (IS_INTRESOURCE(name)) {
        W16MODULE* m = s.table.get(LOWORD((uintptr_t)name));
        return m ? m->hinst : 0;
    }
    std::string file = w16_dos_upper(base_name(name));
    std::string mod = w16_dos_upper(strip_ext(file));
    for (W16MODULE* m : s.order) {
        if (m->wep_done) continue;
        if (m->name == file || m->file == file ||
            (file.find('.') != std::string::npos && m->name == mod))
            return m->hinst;
    }
    return 0;
}

// The DOS path the module was loaded by in this session, which a disk put into its drive since
// does not change; a module loaded before the session (or in an earlier one) gets its path made
// afresh, as the drive map may change between sessions.
W16EXPORT int GetModuleFileName(HINSTANCE h, LPSTR out, int size) {
    W16MODULE* m = ms().table.get(h);
    if (!m || !out || size <= 0) return 0;
    std::string dos = m->dos.empty() ? w16_host_to_dos(m->host) : m->dos;
    int n = (int)dos.size();
    if (n > size - 1) n = size - 1;
    memcpy(out, dos.data(), (size_t)n);
    out[n] = 0;
    return n;
}

W16EXPORT int GetModuleUsage(HINSTANCE h) {
    W16MODULE* m = ms().table.get(h);
    return m ? m->usage : 0;
}

// By ordinal (MAKEINTRESOURCE) from the module's ordinal table; by name from the table first, then
// from the module's own exported symbols, never from a module it imports.
W16EXPORT FARPROC GetProcAddress(HINSTANCE h, LPCSTR name) {
    W16MODULE* m = ms().table.get(h);
    if (!m || !name) return nullptr;
    const W16ORDINAL* o = m->def->ordinals;
    if (IS_INTRESOURCE(name)) {
        WORD ord = LOWORD((uintptr_t)name);
        for (; o && o->ordinal; ++o)
            if (o->ordinal == ord) return o->proc;
        return nullptr;
    }
    for (; o && o->ordinal; ++o)
        if (o->name && w16_ansi_compare_nocase(o->name, name) == 0) return o->proc;
    void* handle = dlopen(m->host.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return nullptr;
    void* sym = dlsym(handle, name);
    dlclose(handle);
    Dl_info info{};
    if (!sym || !dladdr(sym, &info) || info.dli_fbase != m->base) return nullptr;
    return reinterpret_cast<FARPROC>(sym);
}

W16EXPORT FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) {
    return proc;
}
W16EXPORT void FreeProcInstance(FARPROC) {}
