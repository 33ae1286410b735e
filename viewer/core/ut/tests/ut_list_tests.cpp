// Lists in memory: growth by ten, element access by index, locking, and the range errors.
#include <gtest/gtest.h>
#include <vector>
#include <kvbytes.h>
#include <kvlists.h>

namespace {

// The members take 10 bytes, and alignment to the DWORD makes the size 12. The lists are created
// with sizeof, so this padding is part of each stored element.
struct Elem {
    DWORD a;
    BYTE tag[6];
};

// The handle is passed by address to each add and the updated one is returned. Element i holds i *
// 3 and the tag byte i, which the tests use to recognise it. The caller frees the list with
// GlobalFree.
LSLIST make(DWORD n) {
    LSLIST l = 0;
    EXPECT_EQ(LSCREATELIST(LOSTRING(1, 10001), 0, sizeof(Elem), &l), 0);
    for (DWORD i = 0; i < n; ++i) {
        Elem e{i * 3, {(BYTE)i, 1, 2, 3, 4, 5}};
        EXPECT_EQ(LSADDELEMENT(&l, &e), 0);
    }
    return l;
}

// The capacity is read straight from the list's memory block, as the 32-bit number at offset 8. If
// that layout changes, this has to follow.
DWORD capacity_of(LSLIST l) {
    BYTE* p = (BYTE*)GlobalLock(l);
    DWORD c = kv_get32(p + 8);
    GlobalUnlock(l);
    return c;
}

TEST(List, EleventhAddGrowsByTenAndKeepsTheFirstTen) {
    LSLIST l = make(10);
    EXPECT_EQ(capacity_of(l), 10u);
    Elem e{99, {}};
    ASSERT_EQ(LSADDELEMENT(&l, &e), 0);
    EXPECT_EQ(capacity_of(l), 20u) << "expected capacity 20 after the eleventh add";
    DWORD count = 0, size = 0;
    LSGETLISTCOUNT(l, &count);
    LSGETLISTELEMENTSIZE(l, &size);
    EXPECT_EQ(count, 11u);
    EXPECT_EQ(size, sizeof(Elem));
    // Growth must carry the old contents over, so each of the first ten is compared with what make
    // stored.
    for (DWORD i = 0; i < 10; ++i) {
        Elem got{};
        ASSERT_EQ(LSGETELEMENTBYINDEX(l, i, &got), 0);
        EXPECT_EQ(got.a, i * 3) << "element " << i;
        EXPECT_EQ(got.tag[0], (BYTE)i);
    }
    Elem last{};
    ASSERT_EQ(LSGETELEMENTBYINDEX(l, 10, &last), 0);
    EXPECT_EQ(last.a, 99u);
    GlobalFree(l);
}

TEST(List, IndexAtOrPastTheCountIsOutOfRange) {
    LSLIST l = make(3);
    Elem e{};
    LPVOID p = nullptr;
    // Three elements have the indexes 0 to 2. The block has room for ten, so index 3 is refused
    // because of the count and not because of the capacity.
    EXPECT_EQ(LSGETELEMENTBYINDEX(l, 3, &e), LSERR_RANGE);
    EXPECT_EQ(LSLOCKELEMENTBYINDEX(l, 3, &p), LSERR_RANGE);
    // A lock call that fails on the index must not leave its own lock on the block.
    EXPECT_EQ(GlobalFlags(l) & GMEM_LOCKCOUNT, 0) << "expected the list left unlocked";
    EXPECT_EQ(LSUNLOCKELEMENTBYINDEX(l, 7), LSERR_RANGE);
    GlobalFree(l);
}

TEST(List, LockedElementPointsIntoTheListUntilUnlocked) {
    LSLIST l = make(5);
    LPVOID p = nullptr;
    ASSERT_EQ(LSLOCKELEMENTBYINDEX(l, 2, &p), 0);
    EXPECT_EQ(GlobalFlags(l) & GMEM_LOCKCOUNT, 1);
    // This second lock is taken while element 2 is still locked. Its unlock must take back only
    // one lock, because p is written through afterwards.
    LPVOID first = nullptr;
    ASSERT_EQ(LSLOCKELEMENTBYINDEX(l, 0, &first), 0);
    EXPECT_EQ((uintptr_t)first % 8, 0u) << "expected the elements aligned in memory";
    LSUNLOCKELEMENTBYINDEX(l, 0);
    static_cast<Elem*>(p)->a = 777;
    ASSERT_EQ(LSUNLOCKELEMENTBYINDEX(l, 2), 0);
    EXPECT_EQ(GlobalFlags(l) & GMEM_LOCKCOUNT, 0) << "expected the lock released";
    Elem e{};
    LSGETELEMENTBYINDEX(l, 2, &e);
    EXPECT_EQ(e.a, 777u) << "expected the change made through the pointer";
    GlobalFree(l);
}

TEST(List, ClearEmptiesAndKeepsRoom) {
    LSLIST l = make(12);
    ASSERT_EQ(LSCLEARLIST(l), 0);
    // The count starts at 1, so a call that wrote nothing would be noticed.
    DWORD count = 1;
    LSGETLISTCOUNT(l, &count);
    EXPECT_EQ(count, 0u);
    // Twelve elements needed a second step of ten, and that room stays after the clear.
    EXPECT_EQ(capacity_of(l), 20u);
    GlobalFree(l);
}

TEST(List, ElementSizeTooLargeForOneBlockIsRefused) {
    LSLIST l = 1;
    // Ten such elements need 10 GB. In 32 bits the product would wrap to 0x80000000, so the size
    // has to be checked before it is used. The handle starts as 1 to show that a failure sets it
    // to 0.
    EXPECT_EQ(LSCREATELIST(LOSTRING(1, 10001), 0, 0x40000000, &l), LSERR_NOMEMORY);
    EXPECT_EQ(l, 0);
}

TEST(List, ListThatCannotGrowIsLeftAsItWas) {
    LSLIST l = 0;
    ASSERT_EQ(LSCREATELIST(LOSTRING(1, 10001), 0, 0x100000, &l), 0) << "ten 1 MB elements";
    std::vector<BYTE> big(0x100000, 7);
    for (int i = 0; i < 10; ++i) ASSERT_EQ(LSADDELEMENT(&l, big.data()), 0);
    LSLIST before = l;
    // The eleventh element needs room for twenty. The old handle and its ten elements must remain,
    // since the caller has no other copy.
    EXPECT_EQ(LSADDELEMENT(&l, big.data()), LSERR_NOMEMORY)
        << "expected twenty 1 MB elements not to fit one block";
    EXPECT_EQ(l, before);
    DWORD count = 0;
    LSGETLISTCOUNT(l, &count);
    EXPECT_EQ(count, 10u);
    GlobalFree(l);
}

} // namespace
