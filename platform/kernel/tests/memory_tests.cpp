// Global memory and local heaps: lock counts, reallocation that never moves a block someone holds
// a pointer to, pointer-to-handle look-up, freed handles, one heap per module with a real limit,
// and the allocation failures the test API injects.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <w16/impl/kernel_impl.h>
#include <w16/impl/testapi.h>
#include "w16test.h"

TEST(GlobalMemory, LockCountsAndFlags) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 100);
    ASSERT_NE(h, 0);
    EXPECT_EQ(GlobalSize(h), 100u);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0);
    BYTE* p = (BYTE*)GlobalLock(h);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(p[i], 0) << "byte " << i << " not zeroed";
    EXPECT_EQ((BYTE*)GlobalLock(h), p) << "a second lock must answer the same address";
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2);
    EXPECT_TRUE(GlobalUnlock(h)) << "still locked once: GlobalUnlock answers TRUE";
    EXPECT_FALSE(GlobalUnlock(h)) << "lock count reached zero: GlobalUnlock answers FALSE";
    EXPECT_EQ(GlobalFree(h), 0);
}

TEST(GlobalMemory, HandleFromAnyPointerInsideTheBlock) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 64);
    BYTE* p = (BYTE*)GlobalLock(h);
    EXPECT_EQ(LOWORD(GlobalHandle(p)), h);
    EXPECT_EQ(HIWORD(GlobalHandle(p + 63)), h);
    EXPECT_EQ(GlobalHandle(p + 64), 0u) << "one past the end lies outside the block";
    int local = 0;
    EXPECT_EQ(GlobalHandle(&local), 0u);
    GlobalUnlock(h);
    GlobalFree(h);
}

TEST(GlobalMemory, ReallocMovesOnlyUnlockedBlocks) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 16);
    BYTE* p = (BYTE*)GlobalLock(h);
    memcpy(p, "0123456789abcdef", 16);
    // Locked: growing far beyond the allocation would move the block, so it fails.
    EXPECT_EQ(GlobalReAlloc(h, 1 << 20, GMEM_MOVEABLE), 0);
    EXPECT_EQ(GlobalSize(h), 16u);
    // Shrinking stays in place.
    EXPECT_EQ(GlobalReAlloc(h, 8, 0), h);
    EXPECT_EQ(GlobalLock(h), p);
    GlobalUnlock(h);
    GlobalUnlock(h);
    // Unlocked: it may move, and keeps its contents.
    ASSERT_EQ(GlobalReAlloc(h, 1 << 20, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    BYTE* q = (BYTE*)GlobalLock(h);
    EXPECT_EQ(memcmp(q, "01234567", 8), 0);
    EXPECT_EQ(q[8], 0) << "GMEM_ZEROINIT zeroes the grown part";
    EXPECT_EQ(q[(1 << 20) - 1], 0);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), 0);
}

// A large block grown a small step at a time, as the clipboard writers grow theirs: every step
// keeps the bytes written so far, the size is exactly what was asked, the grown part of a
// GMEM_ZEROINIT step is zero even where the block shrank before, and the block stays one handle.
TEST(GlobalMemory, LargeBlockGrownInStepsKeepsItsBytesAndExactSize) {
    DWORD size = 1 << 20;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
    ASSERT_NE(h, 0);
    BYTE* p = (BYTE*)GlobalLock(h);
    for (DWORD i = 0; i < size; ++i) p[i] = (BYTE)(i * 7);
    GlobalUnlock(h);
    for (int step = 0; step < 300; ++step) {
        DWORD grown = size + 4096;
        ASSERT_EQ(GlobalReAlloc(h, grown, GMEM_MOVEABLE), h) << "step " << step;
        ASSERT_EQ(GlobalSize(h), grown);
        p = (BYTE*)GlobalLock(h);
        for (DWORD i = size; i < grown; ++i) p[i] = (BYTE)(i * 7);
        GlobalUnlock(h);
        size = grown;
    }
    p = (BYTE*)GlobalLock(h);
    DWORD wrong = 0;
    for (DWORD i = 0; i < size; ++i) wrong += p[i] != (BYTE)(i * 7);
    EXPECT_EQ(wrong, 0u);
    GlobalUnlock(h);
    ASSERT_EQ(GlobalReAlloc(h, 1 << 20, GMEM_MOVEABLE), h);
    EXPECT_EQ(GlobalSize(h), (DWORD)(1 << 20));
    ASSERT_EQ(GlobalReAlloc(h, (1 << 20) + 100000, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    p = (BYTE*)GlobalLock(h);
    EXPECT_EQ(p[(1 << 20) - 1], (BYTE)(((1 << 20) - 1) * 7));
    DWORD nonzero = 0;
    for (DWORD i = 1 << 20; i < (1 << 20) + 100000; ++i) nonzero += p[i] != 0;
    EXPECT_EQ(nonzero, 0u) << "the part grown again after shrinking is zeroed";
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), 0);
}

TEST(GlobalMemory, ModifyChangesFlagsOnly) {
    HGLOBAL h = GlobalAlloc(GMEM_FIXED, 32);
    EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MODIFY | GMEM_MOVEABLE), h);
    EXPECT_EQ(GlobalSize(h), 32u);
    GlobalFree(h);
}

TEST(GlobalMemory, FreedAndBogusHandlesFail) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 10);
    ASSERT_EQ(GlobalFree(h), 0);
    struct {
        const char* name;
        HGLOBAL h;
    } cases[] = {{"freed", h}, {"zero", 0}, {"odd", 0x1003}, {"window range", 0x8004}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GlobalLock(c.h), nullptr);
        EXPECT_FALSE(GlobalUnlock(c.h));
        EXPECT_EQ(GlobalSize(c.h), 0u);
        EXPECT_EQ(GlobalReAlloc(c.h, 20, GMEM_MOVEABLE), 0);
        EXPECT_EQ(GlobalFree(c.h), c.h) << "GlobalFree answers the handle it could not free";
    }
}

TEST(GlobalMemory, LockedMovableBlockIsNotFreed) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 10);
    GlobalLock(h);
    EXPECT_EQ(GlobalFree(h), h);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), 0);
}

TEST(GlobalMemory, BookKeepingReturnsToWhereItWas) {
    DWORD count = w16_global_count(), bytes = w16_global_bytes();
    HGLOBAL a = GlobalAlloc(GHND, 1000), b = GlobalAlloc(GPTR, 24);
    EXPECT_EQ(w16_global_count(), count + 2);
    EXPECT_EQ(w16_global_bytes(), bytes + 1024);
    GlobalFree(a);
    GlobalFree(b);
    EXPECT_EQ(w16_global_count(), count);
    EXPECT_EQ(w16_global_bytes(), bytes);
    EXPECT_GT(GetFreeSpace(0), 1000000u);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0x7FFFFFFF), 0) << "an impossible size fails cleanly";
}

TEST(LocalHeap, HandlesAreNearAndHeapHasALimit) {
    HLOCAL h = LocalAlloc(LHND, 40);
    ASSERT_NE(h, 0);
    char* p = (char*)LocalLock(h);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[39], 0);
    EXPECT_EQ(LocalHandle(p), h);
    EXPECT_EQ(LocalSize(h), 40u);
    LocalUnlock(h);
    EXPECT_EQ(LocalReAlloc(h, 400, LMEM_MOVEABLE), h);
    EXPECT_EQ(LocalSize(h), 400u);
    EXPECT_EQ(LocalFree(h), 0);
    EXPECT_EQ(LocalLock(h), nullptr) << "a freed local handle locks nothing";
    EXPECT_EQ(LocalFree(h), h);

    // The heap is one 64 KB data segment: it fills up.
    HLOCAL blocks[64];
    int n = 0;
    while (n < 64 && (blocks[n] = LocalAlloc(LMEM_MOVEABLE, 4000)) != 0) ++n;
    EXPECT_LT(n, 17) << "a 64 KB heap cannot hold 17 blocks of 4000 bytes";
    EXPECT_GT(n, 10);
    for (int i = 0; i < n; ++i) LocalFree(blocks[i]);
}

TEST(LocalHeap, EachModuleHasItsOwn) {
    std::string dll = w16_host_to_dos(w16test_test_bin("W16TEST.DLL"));
    HINSTANCE lib = LoadLibrary(dll.c_str());
    ASSERT_GT(lib, 32);
    auto dll_alloc = (HLOCAL(*)(UINT))GetProcAddress(lib, "TESTLOCALALLOC");
    auto dll_size = (UINT(*)(HLOCAL))GetProcAddress(lib, "TESTLOCALSIZE");
    auto dll_free = (HLOCAL(*)(HLOCAL))GetProcAddress(lib, "TESTLOCALFREE");
    ASSERT_TRUE(dll_alloc && dll_size && dll_free);
    HLOCAL mine = LocalAlloc(LMEM_MOVEABLE, 10);
    HLOCAL theirs = dll_alloc(20);
    ASSERT_NE(theirs, 0);
    // Near handles mean something only in their own heap.
    EXPECT_EQ(LocalSize(mine), 10u);
    EXPECT_EQ(dll_size(theirs), 20u);
    if (mine == theirs) {
        EXPECT_NE(LocalSize(mine), dll_size(theirs));
    }
    // W16TEST declares an 8 KB heap: it fills long before ours.
    int n = 0;
    while (n < 100 && dll_alloc(1000)) ++n;
    EXPECT_LT(n, 9);
    HLOCAL big = LocalAlloc(LMEM_MOVEABLE, 1000);
    EXPECT_NE(big, 0) << "our heap is not the DLL's";
    LocalFree(big);
    LocalFree(mine);
    FreeLibrary(lib);
}

// The test API's failure injection: the calls that allocate count, the first ones succeed, every
// one after them fails until it is set again; shrinking, flag changes and frees never count.
TEST(AllocationFailure, CallsAfterTheCountFailUntilReset) {
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, 64);
    HLOCAL l = LocalAlloc(LMEM_MOVEABLE, 64);
    ASSERT_NE(g, 0);
    ASSERT_NE(l, 0);
    w16_test_alloc_failure(2);
    HGLOBAL a = GlobalAlloc(GMEM_MOVEABLE, 16);
    HLOCAL b = LocalAlloc(LMEM_MOVEABLE, 16);
    EXPECT_NE(a, 0) << "expected the first call to succeed";
    EXPECT_NE(b, 0) << "expected the second call to succeed";
    EXPECT_EQ(GlobalReAlloc(g, 8, 0), g) << "expected a shrink to succeed uncounted";
    EXPECT_EQ(GlobalReAlloc(g, 0, GMEM_MODIFY | GMEM_MOVEABLE), g);
    const struct {
        const char* name;
        bool failed;
    } calls[] = {
        {"GlobalAlloc", GlobalAlloc(GMEM_MOVEABLE, 16) == 0},
        {"LocalAlloc", LocalAlloc(LMEM_MOVEABLE, 16) == 0},
        {"GlobalReAlloc growing", GlobalReAlloc(g, 4096, GMEM_MOVEABLE) == 0},
        {"LocalReAlloc growing", LocalReAlloc(l, 4096, LMEM_MOVEABLE) == 0},
    };
    for (const auto& c : calls) EXPECT_TRUE(c.failed) << "expected " << c.name << " to fail";
    EXPECT_EQ(GlobalSize(g), 8u) << "expected a failed growth to leave the block as it was";
    EXPECT_EQ(LocalSize(l), 64u);
    DWORD counted = 0, failed = 0;
    w16_test_alloc_counts(&counted, &failed);
    EXPECT_EQ(counted, 6u);
    EXPECT_EQ(failed, 4u);
    w16_test_alloc_failure(-1);
    HGLOBAL c = GlobalAlloc(GMEM_MOVEABLE, 16);
    EXPECT_NE(c, 0) << "expected allocations to succeed once the injection is off";
    w16_test_alloc_counts(&counted, &failed);
    EXPECT_EQ(counted, 1u) << "expected the calls counted afresh";
    EXPECT_EQ(failed, 0u);
    for (HGLOBAL h : {g, a, c}) GlobalFree(h);
    for (HLOCAL h : {l, b}) LocalFree(h);
}
