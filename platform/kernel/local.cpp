// Local heaps: one per module, as each Windows module had its own data segment. Blocks live behind
// 16-bit near handles and the heap has a limit, so that "local heap full" happens as it did.
#include <cstdlib>
#include <cstring>
#include <map>
#include "kernel_private.h"
#include <w16/impl/handles.h>

namespace {

struct LocalBlock {
    BYTE* data;
    UINT size;
    UINT flags;
    UINT locks;
};

// Every block costs its size rounded to 4 bytes plus a 4-byte arena header, as in the Windows heap.
UINT block_cost(UINT size) {
    return ((size + 3u) & ~3u) + 4u;
}

} // namespace

struct W16LOCALHEAP {
    // Near handles look like offsets into a data segment: even values from 0x0010.
    w16::HandleTable<LocalBlock> table{0x0010, 4, 0x3FF0};
    std::map<const BYTE*, HLOCAL> by_address;
    UINT limit;
    UINT used = 0;
};

W16LOCALHEAP* w16_local_heap_new(UINT limit) {
    auto* h = new W16LOCALHEAP;
    h->limit = limit;
    return h;
}

void w16_local_heap_delete(W16LOCALHEAP* heap) {
    if (!heap) return;
    heap->table.each([](uint16_t, LocalBlock* b) {
        free(b->data);
        delete b;
    });
    delete heap;
}

// Allocates a block in the heap; 0 when the heap is full.
W16EXPORT HLOCAL w16_local_alloc(W16LOCALHEAP* heap, UINT flags, UINT size) {
    if (!heap) return 0;
    UINT cost = block_cost(size);
    if ((DWORD)heap->used + cost > heap->limit || w16_alloc_fails()) return 0;
    BYTE* data =
        (BYTE*)((flags & LMEM_ZEROINIT) ? calloc(1, size ? size : 1) : malloc(size ? size : 1));
    if (!data) return 0;
    auto* b = new LocalBlock{data, size, flags, 0};
    HLOCAL h = heap->table.add(b);
    if (!h) {
        free(data);
        delete b;
        return 0;
    }
    heap->by_address[data] = h;
    heap->used += cost;
    return h;
}

// Resizes a block; a locked or fixed block moves only when LMEM_MOVEABLE asks for it and it is not
// locked, as in Windows. 0 on failure.
W16EXPORT HLOCAL w16_local_realloc(W16LOCALHEAP* heap, HLOCAL h, UINT size, UINT flags) {
    if (!heap) return 0;
    LocalBlock* b = heap->table.get(h);
    if (!b) return 0;
    if (flags & LMEM_MODIFY) {
        b->flags = (b->flags & ~(LMEM_MOVEABLE | LMEM_DISCARDABLE)) |
                   (flags & (LMEM_MOVEABLE | LMEM_DISCARDABLE));
        return h;
    }
    UINT old_cost = block_cost(b->size), new_cost = block_cost(size);
    if (new_cost > old_cost && (DWORD)heap->used - old_cost + new_cost > heap->limit) return 0;
    if (size > b->size && w16_alloc_fails()) return 0;
    if (size > b->size) {
        bool may_move = b->locks == 0 && ((b->flags & LMEM_MOVEABLE) || (flags & LMEM_MOVEABLE));
        if (!may_move) return 0;
        BYTE* moved = (BYTE*)malloc(size);
        if (!moved) return 0;
        memcpy(moved, b->data, b->size);
        if (flags & LMEM_ZEROINIT) memset(moved + b->size, 0, size - b->size);
        heap->by_address.erase(b->data);
        free(b->data);
        b->data = moved;
        heap->by_address[moved] = h;
    }
    heap->used = heap->used - old_cost + new_cost;
    b->size = size;
    return h;
}

// Frees a block; answers 0, or the handle when it is not a live, unlocked block.
W16EXPORT HLOCAL w16_local_free(W16LOCALHEAP* heap, HLOCAL h) {
    if (!heap) return h;
    LocalBlock* b = heap->table.get(h);
    if (!b || (b->locks && (b->flags & LMEM_MOVEABLE))) return h;
    heap->table.remove(h);
    heap->by_address.erase(b->data);
    heap->used -= block_cost(b->size);
    free(b->data);
    delete b;
    return 0;
}

W16EXPORT void* w16_local_lock(W16LOCALHEAP* heap, HLOCAL h) {
    LocalBlock* b = heap ? heap->table.get(h) : nullptr;
    if (!b) return nullptr;
    if (b->locks < 0xFF) ++b->locks;
    return b->data;
}

W16EXPORT BOOL w16_local_unlock(W16LOCALHEAP* heap, HLOCAL h) {
    LocalBlock* b = heap ? heap->table.get(h) : nullptr;
    if (!b) return FALSE;
    if (b->locks) --b->locks;
    return b->locks != 0;
}

W16EXPORT UINT w16_local_size(W16LOCALHEAP* heap, HLOCAL h) {
    LocalBlock* b = heap ? heap->table.get(h) : nullptr;
    return b ? b->size : 0;
}

W16EXPORT UINT w16_local_flags(W16LOCALHEAP* heap, HLOCAL h) {
    LocalBlock* b = heap ? heap->table.get(h) : nullptr;
    if (!b) return 0;
    return (b->locks & LMEM_LOCKCOUNT) | (b->flags & LMEM_DISCARDABLE);
}

// The handle of the block that holds the address (any address inside it).
W16EXPORT HLOCAL w16_local_handle(W16LOCALHEAP* heap, const void* p) {
    if (!heap || !p) return 0;
    auto it = heap->by_address.upper_bound((const BYTE*)p);
    if (it == heap->by_address.begin()) return 0;
    --it;
    LocalBlock* b = heap->table.get(it->second);
    if (!b || (const BYTE*)p >= b->data + (b->size ? b->size : 1)) return 0;
    return it->second;
}

// The largest block the heap could still give.
W16EXPORT UINT w16_local_compact(W16LOCALHEAP* heap, UINT) {
    if (!heap || heap->used + 4 >= heap->limit) return 0;
    return (UINT)(heap->limit - heap->used - 4);
}

W16EXPORT UINT w16_local_used(W16LOCALHEAP* heap) {
    return heap ? heap->used : 0;
}
