// Global memory: movable and fixed blocks behind 16-bit handles, with lock counts, reallocation
// that moves a block only while nothing holds a pointer to it, and the look-up from a pointer
// back to its block that GlobalHandle gives.
#include <cstdlib>
#include <cstring>
#include <map>
#include <w16/impl/handles.h>
#include <w16/impl/kernel_impl.h>
#include <w16/impl/testapi.h>
#include "kernel_private.h"

namespace {

struct GlobalBlock {
    BYTE* data;
    DWORD size;     // bytes asked for
    DWORD capacity; // bytes allocated
    UINT flags;
    UINT locks;
    bool borrowed; // resource data: never freed, never moved
};

struct GlobalState {
    w16::HandleTable<GlobalBlock> table{w16::HT_GLOBAL_FIRST, w16::HT_GLOBAL_STEP,
                                        w16::HT_GLOBAL_COUNT};
    std::map<const BYTE*, HGLOBAL> by_address; // block start -> handle, for GlobalHandle
    DWORD bytes = 0;
    // Failure injection of the test API: the calls that allocate since it was last set, how many
    // succeed before the rest fail (negative: none fails), and how many failed.
    DWORD alloc_calls = 0;
    long alloc_fail_after = -1;
    DWORD alloc_failed = 0;
};

GlobalState& gs() {
    static GlobalState* s = new GlobalState;
    return *s;
}

// The largest block Windows 3.1 in enhanced mode hands out (16 MB less 64 KB).
const DWORD kMaxBlock = 0x00FF0000;
// Blocks from this size on get room to grow when they are moved to grow.
const DWORD kGrowRoomFrom = 0x00100000;

DWORD memory_limit() {
    static DWORD limit = [] {
        std::string v = w16_setting("W16_GLOBAL_LIMIT", "");
        unsigned long long n = v.empty() ? 0 : strtoull(v.c_str(), nullptr, 0);
        return (DWORD)(n ? (n > 0xFFFFFFFFull ? 0xFFFFFFFFull : n) : 0x20000000ull);
    }();
    return limit;
}

BYTE* block_memory(DWORD capacity, bool zero) {
    // Always at least one byte so that a zero-length block still has a unique address.
    size_t n = capacity ? capacity : 1;
    return (BYTE*)(zero ? calloc(1, n) : malloc(n));
}

} // namespace

bool w16_alloc_fails() {
    GlobalState& s = gs();
    DWORD call = s.alloc_calls++;
    if (s.alloc_fail_after < 0 || call < (DWORD)s.alloc_fail_after) return false;
    ++s.alloc_failed;
    return true;
}

W16API void w16_test_alloc_failure(long after) {
    GlobalState& s = gs();
    s.alloc_calls = 0;
    s.alloc_fail_after = after;
    s.alloc_failed = 0;
}

W16API void w16_test_alloc_counts(DWORD* calls, DWORD* failed) {
    if (calls) *calls = gs().alloc_calls;
    if (failed) *failed = gs().alloc_failed;
}

// Allocates a block; 0 when the size is too large or memory runs out.
W16EXPORT HGLOBAL GlobalAlloc(UINT flags, DWORD size) {
    GlobalState& s = gs();
    if (size > kMaxBlock || s.bytes + size > memory_limit() || w16_alloc_fails()) return 0;
    auto* b =
        new GlobalBlock{block_memory(size, flags & GMEM_ZEROINIT), size, size, flags, 0, false};
    if (!b->data) {
        delete b;
        return 0;
    }
    HGLOBAL h = s.table.add(b);
    if (!h) {
        free(b->data);
        delete b;
        return 0;
    }
    s.by_address[b->data] = h;
    s.bytes += size;
    return h;
}

// Registers borrowed memory (resource data) as a block that stays where it is.
W16EXPORT HGLOBAL w16_global_borrow(const void* data, DWORD size) {
    GlobalState& s = gs();
    auto* b = new GlobalBlock{(BYTE*)data, size, size, GMEM_FIXED, 0, true};
    HGLOBAL h = s.table.add(b);
    if (!h) delete b;
    return h;
}

// Resizes a block, or changes its flags with GMEM_MODIFY. A locked or fixed block is resized only
// in place (Windows could move a locked block behind its selector; a native pointer cannot follow),
// so growing it past its allocation fails with 0.
W16EXPORT HGLOBAL GlobalReAlloc(HGLOBAL h, DWORD size, UINT flags) {
    GlobalState& s = gs();
    GlobalBlock* b = s.table.get(h);
    if (!b || b->borrowed) return 0;
    if (flags & GMEM_MODIFY) {
        b->flags = (b->flags & ~(GMEM_MOVEABLE | GMEM_DISCARDABLE)) |
                   (flags & (GMEM_MOVEABLE | GMEM_DISCARDABLE));
        return h;
    }
    if (size > kMaxBlock) return 0;
    if (size > b->size && s.bytes + (size - b->size) > memory_limit()) return 0;
    if (size > b->size && w16_alloc_fails()) return 0;
    bool may_move = b->locks == 0 && ((b->flags & GMEM_MOVEABLE) || (flags & GMEM_MOVEABLE));
    if (size <= b->capacity) {
        if (size > b->size && (flags & GMEM_ZEROINIT)) memset(b->data + b->size, 0, size - b->size);
        s.bytes = s.bytes - b->size + size;
        b->size = size;
        return h;
    }
    if (!may_move) return 0;
    // A large block that grows is given room to grow again (up to twice what it had, within the
    // largest block), so a writer that grows its block by a small step at a time copies its bytes
    // a few times in all instead of once a step; small blocks keep exactly their size, so a read
    // past one is still caught by the memory checkers.
    DWORD room = size;
    if (size >= kGrowRoomFrom) {
        unsigned long long twice = (unsigned long long)b->capacity * 2;
        if (twice > size) room = twice > kMaxBlock ? kMaxBlock : (DWORD)twice;
    }
    BYTE* moved = block_memory(room, false);
    if (!moved && room != size) moved = block_memory(room = size, false);
    if (!moved) return 0;
    memcpy(moved, b->data, b->size);
    if (flags & GMEM_ZEROINIT) memset(moved + b->size, 0, size - b->size);
    s.by_address.erase(b->data);
    free(b->data);
    b->data = moved;
    s.by_address[moved] = h;
    s.bytes = s.bytes - b->size + size;
    b->size = size;
    b->capacity = room;
    return h;
}

// Frees a block; answers 0, or the handle itself when it is not a live, unlocked block.
W16EXPORT HGLOBAL GlobalFree(HGLOBAL h) {
    GlobalState& s = gs();
    GlobalBlock* b = s.table.get(h);
    if (!b) return h;
    if (b->locks && (b->flags & GMEM_MOVEABLE)) return h;
    s.table.remove(h);
    w16_local_segment_gone(h);
    if (!b->borrowed) {
        s.by_address.erase(b->data);
        s.bytes -= b->size;
        free(b->data);
    }
    delete b;
    return 0;
}

// Locks a block and answers its address; NULL for a bad handle or an empty movable block.
W16EXPORT LPVOID GlobalLock(HGLOBAL h) {
    GlobalBlock* b = gs().table.get(h);
    if (!b) return nullptr;
    if (b->size == 0 && (b->flags & GMEM_MOVEABLE)) return nullptr;
    if (b->locks < 0xFF) ++b->locks;
    return b->data;
}

// Unlocks a block; answers whether it is still locked.
W16EXPORT BOOL GlobalUnlock(HGLOBAL h) {
    GlobalBlock* b = gs().table.get(h);
    if (!b) return FALSE;
    if (b->locks) --b->locks;
    return b->locks != 0;
}

W16EXPORT DWORD GlobalSize(HGLOBAL h) {
    GlobalBlock* b = gs().table.get(h);
    return b ? b->size : 0;
}

// Lock count in the low byte, GMEM_DISCARDABLE and GMEM_DISCARDED as Windows reports them.
W16EXPORT UINT GlobalFlags(HGLOBAL h) {
    GlobalBlock* b = gs().table.get(h);
    if (!b) return 0;
    UINT f = b->locks & GMEM_LOCKCOUNT;
    if (b->flags & GMEM_DISCARDABLE) f |= GMEM_DISCARDABLE;
    if (b->size == 0 && (b->flags & GMEM_MOVEABLE)) f |= GMEM_DISCARDED;
    return f;
}

W16EXPORT DWORD GlobalHandle(LPCVOID p) {
    GlobalState& s = gs();
    if (!p) return 0;
    auto it = s.by_address.upper_bound((const BYTE*)p);
    if (it == s.by_address.begin()) return 0;
    --it;
    GlobalBlock* b = s.table.get(it->second);
    if (!b || (const BYTE*)p > b->data + (b->capacity ? b->capacity - 1 : 0)) return 0;
    return MAKELONG(it->second, it->second);
}

// Discarding is not emulated: blocks are never thrown away behind the program's back.
W16EXPORT HGLOBAL GlobalDiscard(HGLOBAL h) {
    return gs().table.get(h) ? h : 0;
}

W16EXPORT DWORD GlobalCompact(DWORD) {
    return GetFreeSpace(0);
}

W16EXPORT DWORD GetFreeSpace(UINT) {
    DWORD used = gs().bytes, limit = memory_limit();
    return used < limit ? limit - used : 0;
}

W16EXPORT void hmemcpy(void* dst, const void* src, LONG count) {
    if (count > 0) memmove(dst, src, (size_t)count);
}

W16EXPORT DWORD w16_global_count(void) {
    return (DWORD)gs().table.count();
}
W16EXPORT DWORD w16_global_bytes(void) {
    return gs().bytes;
}
