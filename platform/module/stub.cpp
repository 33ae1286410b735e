// The module stub linked into every deliverable: it registers the module's definition with w16 as
// the dynamic loader maps the module, unregisters it as the loader unmaps it, and serves the
// module's own local heap, as each Windows module had its own data segment.
#include <w16/impl/kernel_impl.h>

extern "C" __attribute__((visibility("hidden"))) const W16MODULEDEF w16_module_def;

namespace {

W16MODULE* g_self = nullptr;

__attribute__((constructor)) void stub_load() {
    g_self = w16_module_register(&w16_module_def, (const void*)&stub_load);
}

__attribute__((destructor)) void stub_unload() {
    w16_module_unregister(g_self);
    g_self = nullptr;
}

W16LOCALHEAP* heap() {
    return w16_module_heap(g_self);
}

} // namespace

extern "C" {
HLOCAL LocalAlloc(UINT flags, UINT size) {
    return w16_local_alloc(heap(), flags, size);
}
HLOCAL LocalReAlloc(HLOCAL h, UINT size, UINT flags) {
    return w16_local_realloc(heap(), h, size, flags);
}
HLOCAL LocalFree(HLOCAL h) {
    return w16_local_free(heap(), h);
}
void* LocalLock(HLOCAL h) {
    return w16_local_lock(heap(), h);
}
BOOL LocalUnlock(HLOCAL h) {
    return w16_local_unlock(heap(), h);
}
UINT LocalSize(HLOCAL h) {
    return w16_local_size(heap(), h);
}
UINT LocalFlags(HLOCAL h) {
    return w16_local_flags(heap(), h);
}
HLOCAL LocalHandle(const void* p) {
    return w16_local_handle(heap(), p);
}
UINT LocalCompact(UINT wanted) {
    return w16_local_compact(heap(), wanted);
}
HINSTANCE w16_self_instance(void) {
    return w16_module_instance(g_self);
}
}
