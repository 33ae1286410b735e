// Caller-supplied objects and byte ranges through the one routine table: reads, writes, seeks
// from each origin, tell, get-info, close; the piece sizes of transfers; ranges inside ranges;
// and a range that stays inside its bytes whoever moves the shared base.
#include <gtest/gtest.h>
#include <vector>
#include <kvio.h>
#include "kvcfbwriter.h"
#include "kvmemio.h"

namespace {

// A caller object over a pattern, opened through IOOPEN.
struct Opened {
    // Kept beside io so that a test can look behind the wrapper at the piece sizes in reads and
    // writes and at the bytes in data.
    KvMemIo* mem;
    IOOBJ io;
    // Lives here rather than in the memory object, so it can still be read once that object has
    // been closed.
    bool closed = false;
};

// The memory object keeps a pointer to o->closed, so o must stay in place until io is closed. A
// failing ASSERT returns from this helper only; the calling test goes on.
void open_caller(Opened* o, DWORD size) {
    o->mem = kvmemio_new(kvcfb_pattern(size, 3));
    o->mem->closed = &o->closed;
    ASSERT_EQ(IOOPEN(&o->io, IOSPEC_CALLEROBJ, kvmemio_obj(o->mem), IOFLAG_READ), 0);
}

// Both offsets count from the start of base and last is inclusive, so 100 and 199 give a range of
// 100 bytes. The spec is a local, so the opened range cannot rely on it after this call.
IOERR open_range(IOOBJ* out, IOOBJ base, DWORD first, DWORD last) {
    IOSPECRANGE spec{base, first, last};
    return IOOPEN(out, IOSPEC_RANGE, &spec, IOFLAG_READ);
}

// The result is cut to the count that Read stored, so its size shows how much arrived. An error is
// visible only to a caller that passes err; otherwise it looks like a short read.
std::vector<BYTE> read_n(IOOBJ io, DWORD n, IOERR* err = nullptr) {
    std::vector<BYTE> b(n);
    DWORD got = 0;
    IOERR e = io->Read(io, b.data(), n, &got);
    if (err) *err = e;
    b.resize(got);
    return b;
}

// Builds the expected bytes without touching the object: the pattern is made from offset 0 with
// the seed 3 that open_caller uses, and the first bytes are dropped. slice(990, 10) is thus bytes
// 990 to 999.
std::vector<BYTE> slice(DWORD from, DWORD n) {
    std::vector<BYTE> all = kvcfb_pattern(from + n, 3);
    return std::vector<BYTE>(all.begin() + from, all.end());
}

TEST(CallerObject, RoutineTableServesEveryOperation) {
    Opened o;
    open_caller(&o, 1000);
    IOOBJ io = o.io;
    EXPECT_EQ(o.mem->rtns.Open, IOOPEN) << "expected the null Open slot filled with IOOPEN";
    EXPECT_EQ(io->Open, IOOPEN);
    EXPECT_EQ(read_n(io, 10), slice(0, 10));
    struct Seek {
        WORD origin;
        LONG offset;
        DWORD pos;
    };
    // The rows depend on their order, as each seek starts where the one before ended: 100, then
    // 100 + 50 = 150, then 1000 - 10 = 990. The read after the loop relies on that last position.
    const Seek seeks[] = {{IOSEEK_SET, 100, 100}, {IOSEEK_CUR, 50, 150}, {IOSEEK_END, -10, 990}};
    for (const auto& s : seeks) {
        SCOPED_TRACE(s.origin);
        ASSERT_EQ(io->Seek(io, s.origin, s.offset), 0);
        DWORD pos = 0;
        ASSERT_EQ(io->Tell(io, &pos), 0);
        EXPECT_EQ(pos, s.pos) << "expected " << s.pos << ", got " << pos;
    }
    EXPECT_EQ(read_n(io, 100), slice(990, 10)) << "expected the last 10 bytes";
    DWORD size = 0;
    EXPECT_EQ(io->GetInfo(io, 0, IOINFO_SIZE, &size), 0);
    EXPECT_EQ(size, 1000u);
    // The answer to this query is the return value itself, so no buffer is passed.
    EXPECT_EQ(io->GetInfo(io, 0, IOINFO_ISSTORAGE, nullptr), IOERR_NOTSTORAGE);
    const BYTE w[3] = {1, 2, 3};
    DWORD put = 0;
    ASSERT_EQ(io->Seek(io, IOSEEK_SET, 0), 0);
    // The write reaches the object's own bytes even though the wrapper was opened with
    // IOFLAG_READ.
    EXPECT_EQ(io->Write(io, w, 3, &put), 0);
    EXPECT_EQ(put, 3u);
    EXPECT_EQ(o.mem->data[2], 3);
    EXPECT_EQ(io->Close(io), 0);
    EXPECT_TRUE(o.closed) << "expected the caller's object closed with the wrapper";
}

TEST(CallerObject, ReadsInPiecesThatEndAt32KBoundaries) {
    Opened o;
    open_caller(&o, 100000);
    // The extra 0x10000 bytes leave room to move p forward to the wanted address, which takes
    // fewer than 0x8000 steps, and still have 100000 bytes behind it.
    std::vector<BYTE> space(100000 + 0x10000);
    BYTE* p = space.data();
    while (((uintptr_t)p & 0x7FFF) != 0x7FF0) ++p;
    // Leaves only the pieces of the read below in the record, whatever opening the object may have
    // added.
    o.mem->reads.clear();
    DWORD got = 0;
    ASSERT_EQ(o.io->Read(o.io, p, 100000, &got), 0);
    EXPECT_EQ(got, 100000u);
    // p lies 16 bytes before a 32K address boundary, so the first piece is 16 bytes. Three full
    // pieces bring the total to 98320, and 100000 - 98320 = 1680 remain. The split follows the
    // buffer's address, not the offset in the object.
    const std::vector<DWORD> want = {16, 32768, 32768, 32768, 1680};
    EXPECT_EQ(o.mem->reads, want);
    EXPECT_EQ(std::vector<BYTE>(p, p + 100000), slice(0, 100000));
    o.io->Close(o.io);
}

TEST(CallerObject, WritesInPiecesOf16K) {
    Opened o;
    open_caller(&o, 0);
    std::vector<BYTE> data = kvcfb_pattern(40000, 9);
    DWORD put = 0;
    ASSERT_EQ(o.io->Write(o.io, data.data(), 40000, &put), 0);
    EXPECT_EQ(put, 40000u);
    // Unlike reads, the pieces do not depend on where the buffer lies: two of 16384 make 32768,
    // and 40000 - 32768 = 7232 is left.
    const std::vector<DWORD> want = {16384, 16384, 7232};
    EXPECT_EQ(o.mem->writes, want);
    EXPECT_EQ(o.mem->data, data);
    o.io->Close(o.io);
}

TEST(CallerObject, ShortPieceEndsTheReadAndAFailingPieceAnswersIoError) {
    Opened o;
    open_caller(&o, 50000);
    std::vector<BYTE> b(70000);
    DWORD got = 0;
    EXPECT_EQ(o.io->Read(o.io, b.data(), 70000, &got), 0);
    EXPECT_EQ(got, 50000u) << "expected the read to end at the end of the object";
    // Makes the object longer than the 70000 bytes asked for, so that the end of the object can no
    // longer be what cuts the read short.
    o.mem->data.resize(100000);
    o.mem->fail_reads_from = 60000;
    o.io->Seek(o.io, IOSEEK_SET, 0);
    EXPECT_EQ(o.io->Read(o.io, b.data(), 70000, &got), 0);
    EXPECT_EQ(got, 60000u) << "expected the short piece to end the read";
    // Now the very first piece fails with nothing read before it, and the call must answer an
    // error instead of a short count.
    o.mem->fail_reads_from = 0;
    o.io->Seek(o.io, IOSEEK_SET, 0);
    EXPECT_EQ(o.io->Read(o.io, b.data(), 70000, &got), IOERR_IO);
    o.io->Close(o.io);
}

TEST(Range, ReadsStayInsideAndSeeksFromEachOrigin) {
    Opened o;
    open_caller(&o, 1000);
    IOOBJ r;
    ASSERT_EQ(open_range(&r, o.io, 100, 199), 0);
    EXPECT_EQ(read_n(r, 30), slice(100, 30));
    DWORD pos = 0;
    EXPECT_EQ(r->Tell(r, &pos), 0);
    EXPECT_EQ(pos, 30u);
    // The position is 30 of 100, so 70 bytes are left, which are bytes 130 to 199 of the base.
    EXPECT_EQ(read_n(r, 500), slice(130, 70)) << "expected the read cut at the last offset";
    EXPECT_EQ(read_n(r, 10).size(), 0u) << "expected nothing past the range";
    struct Seek {
        const char* name;
        WORD origin;
        LONG offset;
        IOERR result;
        DWORD pos;
    };
    // Each row starts from the position the row before left, so their order matters. Positions run
    // from 0 to 100, where 100 is one past the last byte and still allowed. A refused seek leaves
    // the position alone: -1 from 0 stays at 0, and 101 stays at 100.
    const Seek seeks[] = {
        {"start", IOSEEK_SET, 10, 0, 10},
        {"current", IOSEEK_CUR, 5, 0, 15},
        {"current_back", IOSEEK_CUR, -15, 0, 0},
        {"before_start", IOSEEK_CUR, -1, IOERR_OUTOFRANGE, 0},
        {"last_plus_one", IOSEEK_SET, 100, 0, 100},
        {"one_further", IOSEEK_SET, 101, IOERR_OUTOFRANGE, 100},
        {"end_moves_back", IOSEEK_END, -20, 0, 80},
        {"end_itself", IOSEEK_END, 0, 0, 100},
        {"end_forward_refused", IOSEEK_END, 1, IOERR_OUTOFRANGE, 100},
    };
    for (const auto& s : seeks) {
        SCOPED_TRACE(s.name);
        IOERR e = r->Seek(r, s.origin, s.offset);
        EXPECT_EQ(e, s.result) << "expected " << s.result << ", got " << e;
        r->Tell(r, &pos);
        EXPECT_EQ(pos, s.pos) << "expected position " << s.pos << ", got " << pos;
    }
    r->Seek(r, IOSEEK_END, -20);
    EXPECT_EQ(read_n(r, 20), slice(180, 20)) << "expected the range's last 20 bytes";
    const BYTE w[2] = {0, 0};
    // Starts at a value other than 0, so the check below proves that Write stored the count.
    // Writing to a range answers success with a count of 0, so a caller must look at the count.
    DWORD put = 7;
    EXPECT_EQ(r->Write(r, w, 2, &put), 0);
    EXPECT_EQ(put, 0u) << "expected a range to write nothing";
    DWORD size = 0;
    EXPECT_EQ(r->GetInfo(r, 0, IOINFO_SIZE, &size), 0) << "expected get-info forwarded";
    // This is the size of the base, not the 100 bytes of the range, so it cannot serve as the
    // range's length.
    EXPECT_EQ(size, 1000u);
    r->Close(r);
    EXPECT_FALSE(o.closed) << "expected the base left open";
    o.io->Close(o.io);
}

TEST(Range, CloseGivesTheBaseItsPositionBack) {
    Opened o;
    open_caller(&o, 1000);
    // A position outside 500..599, so that finding it again after the close cannot be a result of
    // reading through the range.
    o.io->Seek(o.io, IOSEEK_SET, 321);
    IOOBJ r;
    ASSERT_EQ(open_range(&r, o.io, 500, 599), 0);
    read_n(r, 40);
    r->Close(r);
    DWORD pos = 0;
    o.io->Tell(o.io, &pos);
    EXPECT_EQ(pos, 321u);
    o.io->Close(o.io);
}

TEST(Range, RangeInsideARange) {
    Opened o;
    open_caller(&o, 1000);
    IOOBJ outer, inner;
    ASSERT_EQ(open_range(&outer, o.io, 200, 699), 0);
    // Offsets are relative to the outer range, so the inner one covers base bytes 200 + 50 = 250
    // to 200 + 149 = 349, 100 bytes in all.
    ASSERT_EQ(open_range(&inner, outer, 50, 149), 0);
    EXPECT_EQ(read_n(inner, 1000), slice(250, 100));
    // One back from the end is position 99, base byte 349, so the read of 5 below gets a single
    // byte.
    ASSERT_EQ(inner->Seek(inner, IOSEEK_END, -1), 0);
    EXPECT_EQ(read_n(inner, 5), slice(349, 1));
    EXPECT_EQ(inner->Seek(inner, IOSEEK_SET, 101), IOERR_OUTOFRANGE);
    inner->Close(inner);
    outer->Close(outer);
    o.io->Close(o.io);
}

// Two ranges over one base, read in turn, and a base moved by its owner between reads.
TEST(Range, SharedBaseNeverLeadsOutsideTheRange) {
    Opened o;
    open_caller(&o, 1000);
    IOOBJ a, b;
    ASSERT_EQ(open_range(&a, o.io, 0, 99), 0);
    ASSERT_EQ(open_range(&b, o.io, 500, 599), 0);
    EXPECT_EQ(read_n(a, 10), slice(0, 10));
    EXPECT_EQ(read_n(b, 10), slice(500, 10));
    // The read through b left the base near 510, so a must go back to its own position, 10, before
    // it reads.
    EXPECT_EQ(read_n(a, 10), slice(10, 10)) << "expected a to go on where it stopped";
    // Byte 950 belongs to neither range. Reading on from there would give foreign bytes; a must
    // resume at 20 and stop after the 80 bytes it has left.
    o.io->Seek(o.io, IOSEEK_SET, 950);
    EXPECT_EQ(read_n(a, 200), slice(20, 80)) << "expected a to stay inside 0..99";
    // Offset 5 lies before b's first byte. b has read 10 bytes, so it resumes at 510 with 90 left.
    o.io->Seek(o.io, IOSEEK_SET, 5);
    EXPECT_EQ(read_n(b, 200), slice(510, 90)) << "expected b to stay inside 500..599";
    b->Close(b);
    a->Close(a);
    o.io->Close(o.io);
}

TEST(Range, BadSpecsAreRefused) {
    Opened o;
    open_caller(&o, 100);
    // Not null beforehand, so the null found after the refusal shows that IOOPEN cleared it.
    IOOBJ r = (IOOBJ)1;
    EXPECT_EQ(open_range(&r, nullptr, 0, 10), IOERR_BADSPEC);
    EXPECT_EQ(r, nullptr) << "expected nothing stored";
    EXPECT_EQ(open_range(&r, o.io, 10, 5), IOERR_BADSPEC) << "expected last before first refused";
    // With an inclusive last offset, last = first - 1 is the one way to write a length of 0: 9 -
    // 10 + 1 = 0.
    ASSERT_EQ(open_range(&r, o.io, 10, 9), 0) << "expected an empty range accepted";
    EXPECT_EQ(read_n(r, 5).size(), 0u);
    r->Close(r);
    // The low word is a valid type, but the 1 in the high word must make the whole value refused.
    EXPECT_EQ(IOOPEN(&r, MAKELONG(IOSPEC_RANGE, 1), nullptr, IOFLAG_READ), IOERR_BADSPEC);
    EXPECT_EQ(IOOPEN(&r, 5, nullptr, IOFLAG_READ), IOERR_BADSPEC);
    EXPECT_EQ(IOOPEN(&r, 14, nullptr, IOFLAG_READ), IOERR_BADSPEC);
    o.io->Close(o.io);
}

} // namespace
