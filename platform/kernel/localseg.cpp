// Local heaps named by a segment: LocalInit gives a global block a local heap of its own, and the
// LocalSeg calls work on the heap a segment names (a module's instance, which stood for its data
// segment under Windows 3.1, or such a block), as code that loaded DS with another segment did.
#include <map>
#include "kernel_private.h"

namespace {

// The heaps LocalInit made, by the global block that holds each.
std::map<HGLOBAL, W16LOCALHEAP*>& seg_heaps() {
    static auto* m = new std::map<HGLOBAL, W16LOCALHEAP*>;
    return *m;
}

// The heap of a segment, nullptr for one that names no heap.
W16LOCALHEAP* seg_heap(UINT seg) {
    if (!seg) return nullptr;
    auto it = seg_heaps().find((HGLOBAL)seg);
    if (it != seg_heaps().end()) return it->second;
    return w16_module_heap_of((HINSTANCE)seg);
}

} // namespace

void w16_local_segment_gone(HGLOBAL block) {
    auto it = seg_heaps().find(block);
    if (it == seg_heaps().end()) return;
    w16_local_heap_delete(it->second);
    seg_heaps().erase(it);
}

// Makes a heap of end - start bytes in the global block (with start 0, of end bytes), never more
// than the block holds nor more than a segment's 64 KB; a heap the block had before goes. The
// blocks of the heap are w16's own memory, not carved from the block, so the block's bytes stay
// the caller's. FALSE for segment 0 (the caller's own data segment has its heap already), a
// handle that is no global block, or an empty range.
W16EXPORT BOOL LocalInit(UINT segment, UINT start, UINT end) {
    if (!segment) return FALSE;
    DWORD size = GlobalSize((HGLOBAL)segment);
    if (!size) return FALSE;
    UINT limit = start ? (end > start ? end - start : 0) : end;
    if (limit > size) limit = (UINT)(size > 0xFFFF ? 0xFFFF : size);
    if (limit == 0) return FALSE;
    w16_local_segment_gone((HGLOBAL)segment);
    seg_heaps()[(HGLOBAL)segment] = w16_local_heap_new(limit);
    return TRUE;
}

W16EXPORT HLOCAL LocalSegAlloc(UINT seg, UINT flags, UINT size) {
    return w16_local_alloc(seg_heap(seg), flags, size);
}

W16EXPORT HLOCAL LocalSegReAlloc(UINT seg, HLOCAL h, UINT size, UINT flags) {
    return w16_local_realloc(seg_heap(seg), h, size, flags);
}

// Answers 0 when freed; the handle itself when it was no live block of that heap.
W16EXPORT HLOCAL LocalSegFree(UINT seg, HLOCAL h) {
    return w16_local_free(seg_heap(seg), h);
}

W16EXPORT void* LocalSegLock(UINT seg, HLOCAL h) {
    return w16_local_lock(seg_heap(seg), h);
}

W16EXPORT BOOL LocalSegUnlock(UINT seg, HLOCAL h) {
    return w16_local_unlock(seg_heap(seg), h);
}

W16EXPORT UINT LocalSegSize(UINT seg, HLOCAL h) {
    return w16_local_size(seg_heap(seg), h);
}
