// The compound-file reader over files made by the test's writer: root storage, sub-storages,
// streams in the mini stream and in sectors of 512 and 4,096 bytes, big-endian numbers, the DIF
// chain, fragmented chains, and names found by the compound-file name order.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include <kvio.h>
#include <w16/impl/kernel_impl.h>
#include "kvcfbwriter.h"
#include "kvmemio.h"
#include "ut_test_io.h"

namespace {

// A sub-storage gives the same answer, so this tells a storage from a plain file and no more. The
// callers pass objects they have just opened from a whole file.
bool is_root(IOOBJ io) {
    return io->GetInfo(io, 0, IOINFO_ISSTORAGE, nullptr) == 0;
}

// Small and Edge lie on either side of the 4,096-byte cutoff, Empty has no data at all, and Sub
// holds one stream of each kind. The tests rebuild the expected bytes from the size and seed given
// here, so a change to either has to be made there too.
std::vector<KvCfbNode> sample() {
    KvCfbNode sub;
    sub.name = "Sub";
    sub.storage = true;
    sub.clsid[0] = 0x5A;
    sub.kids = {kvcfb_stream("Inner", 300, 4), kvcfb_stream("Deep", 9000, 5)};
    return {kvcfb_stream("WordDocument", 10000, 1), kvcfb_stream("Small", 4095, 2),
            kvcfb_stream("Edge", 4096, 3), kvcfb_stream("Empty", 0, 0), sub};
}

TEST(CompoundFile, RootStorageAnswersAsAStorage) {
    KvCfbOptions opt;
    // The first and the last byte are set, so a class id that is shifted or cut short does not
    // compare equal.
    opt.root_clsid[0] = 0x11;
    opt.root_clsid[15] = 0x99;
    KvMemIo* mem;
    IOOBJ root = ut_test_open_bytes(kvcfb_write(sample(), opt), &mem);
    ASSERT_TRUE(is_root(root));
    EXPECT_EQ(root->GetInfo(root, 0, IOINFO_ISROOTSTORAGE, nullptr), 0);
    EXPECT_NE(root->GetInfo(root, 0, IOINFO_ISSUBSTORAGE, nullptr), 0);
    BYTE cls[16];
    ASSERT_EQ(root->GetInfo(root, 0, IOINFO_CLSID, cls), 0);
    EXPECT_EQ(memcmp(cls, opt.root_clsid, 16), 0) << "expected the root entry's class id";
    IOOBJ base = nullptr;
    // The base object is the file beneath the root. It answers as a plain file, which shows that
    // the storage is a separate object on top of it.
    ASSERT_EQ(root->GetInfo(root, 0, IOINFO_BASEOBJECT, &base), 0);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->GetInfo(base, 0, IOINFO_ISSTORAGE, nullptr), IOERR_NOTSTORAGE);
    BYTE b[4];
    DWORD got = 0;
    EXPECT_EQ(root->Read(root, b, 4, &got), IOERR_IO) << "expected a storage not to be readable";
    EXPECT_EQ(root->Seek(root, 0, 0), IOERR_IO);
    // The second argument has to be 0. With 1, even a type the root knows is refused.
    EXPECT_EQ(root->GetInfo(root, 1, IOINFO_ISSTORAGE, nullptr), IOERR_BADINFO);
    bool closed = false;
    // The flag belongs to the test and not to the memory object, so it can still be read after the
    // close.
    mem->closed = &closed;
    root->Close(root);
    EXPECT_TRUE(closed) << "expected the root to close the file it owns";
}

TEST(CompoundFile, StreamsReadBackInEveryLayout) {
    struct Layout {
        const char* name;
        int shift;
        bool big_endian;
        bool interleave;
    };
    // The shift is the power of two of the sector size: 9 gives 512 bytes and 12 gives 4,096. The
    // last row uses a file whose chains are broken up, so a reader that took the next sector in
    // the file for the next one in the chain would fail.
    const Layout layouts[] = {{"sectors_512", 9, false, false},
                              {"sectors_4096", 12, false, false},
                              {"big_endian", 9, true, false},
                              {"big_endian_4096", 12, true, false},
                              {"fragmented", 9, false, true}};
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.name);
        const DWORD blocks = w16_global_count();
        KvCfbOptions opt;
        opt.sector_shift = l.shift;
        opt.big_endian = l.big_endian;
        opt.interleave = l.interleave;
        std::vector<KvCfbNode> top = sample();
        // 20,000 bytes take 40 sectors of 512 bytes or 5 of 4,096, so the chain has several links
        // in either size.
        top.push_back(kvcfb_stream("Second", 20000, 7));
        IOOBJ root = ut_test_open_bytes(kvcfb_write(top, opt));
        ASSERT_TRUE(is_root(root));
        for (const auto& n : top) {
            // A storage has no bytes to read. The streams inside Sub are checked below through the
            // sub-storage.
            if (n.storage) continue;
            SCOPED_TRACE(n.name);
            IOERR e;
            // Empty is among these streams: it has to open and give no bytes and no error.
            EXPECT_EQ(ut_test_stream_bytes(root, n.name.c_str(), &e), n.data);
            EXPECT_EQ(e, 0);
        }
        IOOBJ sub;
        ASSERT_EQ(ut_test_open_child(&sub, root, IOSPEC_SUBSTORAGE, "Sub"), 0);
        EXPECT_EQ(ut_test_stream_bytes(sub, "Inner"), kvcfb_pattern(300, 4));
        EXPECT_EQ(ut_test_stream_bytes(sub, "Deep"), kvcfb_pattern(9000, 5));
        sub->Close(sub);
        root->Close(root);
        EXPECT_EQ(w16_global_count(), blocks) << "expected every block freed on close";
    }
}

TEST(CompoundFile, SmallStreamsLiveInTheMiniStream) {
    KvCfbLayout lay;
    std::vector<BYTE> f = kvcfb_write(sample(), KvCfbOptions(), &lay);
    ASSERT_FALSE(lay.ministream_sectors.empty());
    // Damage every mini-stream sector: the 4,095-byte stream changes, the 4,096-byte one does not.
    for (DWORD s : lay.ministream_sectors)
        for (DWORD i = 0; i < lay.sector_size; ++i) f[lay.offset_of_sector(s) + i] ^= 0xFF;
    // Only stream data was changed, not the FAT or the directory, so both streams still open and
    // only their contents can differ.
    IOOBJ root = ut_test_open_bytes(f);
    EXPECT_NE(ut_test_stream_bytes(root, "Small"), kvcfb_pattern(4095, 2));
    EXPECT_EQ(ut_test_stream_bytes(root, "Edge"), kvcfb_pattern(4096, 3));
    root->Close(root);
}

TEST(CompoundFile, StorageAndStreamKindsAreKeptApart) {
    IOOBJ root = ut_test_open_bytes(kvcfb_write(sample(), KvCfbOptions()));
    // The value is not null, so the check after the refused open shows that the pointer was
    // cleared.
    IOOBJ x = (IOOBJ)1;
    // The name exists, but as a stream. Asking for it as a storage gives the same error as a name
    // that is missing.
    EXPECT_EQ(ut_test_open_child(&x, root, IOSPEC_SUBSTORAGE, "WordDocument"), IOERR_IO);
    EXPECT_EQ(x, nullptr);
    ASSERT_EQ(ut_test_open_child(&x, root, IOSPEC_SUBSTREAM, "WordDocument"), 0);
    EXPECT_EQ(x->GetInfo(x, 0, IOINFO_ISSTREAM, nullptr), 0);
    EXPECT_EQ(x->GetInfo(x, 0, IOINFO_ISSTORAGE, nullptr), IOERR_NOTSTORAGE)
        << "expected a stream not to pass for a storage";
    DWORD size = 0;
    EXPECT_EQ(x->GetInfo(x, 0, IOINFO_SIZE, &size), 0);
    EXPECT_EQ(size, 10000u) << "expected the stream's own size";
    IOOBJ base = nullptr;
    EXPECT_EQ(x->GetInfo(x, 0, IOINFO_BASEOBJECT, &base), 0);
    // The base of a stream is the storage it was opened from. The pointer is only compared and not
    // closed, as root is closed once at the end.
    EXPECT_EQ(base, root);
    x->Close(x);
    EXPECT_EQ(ut_test_open_child(&x, root, IOSPEC_SUBSTREAM, "Sub"), IOERR_IO);
    EXPECT_EQ(ut_test_open_child(&x, root, IOSPEC_SUBSTREAM, "Missing"), IOERR_IO);
    ASSERT_EQ(ut_test_open_child(&x, root, IOSPEC_SUBSTORAGE, "Sub"), 0);
    // A sub-storage answers to both questions, while the root refuses the one for a sub-storage.
    EXPECT_EQ(x->GetInfo(x, 0, IOINFO_ISSUBSTORAGE, nullptr), 0);
    EXPECT_EQ(x->GetInfo(x, 0, IOINFO_ISSTORAGE, nullptr), 0);
    BYTE cls[16];
    EXPECT_EQ(x->GetInfo(x, 0, IOINFO_CLSID, cls), 0);
    EXPECT_EQ(cls[0], 0x5A);
    IOOBJ inner;
    // The search covers only the entries below the sub-storage and does not go back up to the
    // root.
    EXPECT_EQ(ut_test_open_child(&inner, x, IOSPEC_SUBSTREAM, "WordDocument"), IOERR_IO)
        << "expected a name of the root not to be found in the sub-storage";
    x->Close(x);
    // The pattern does not begin with a compound-file header, so the object is a plain file and
    // has no children to open.
    IOOBJ plain = ut_test_open_bytes(kvcfb_pattern(2000, 1));
    EXPECT_EQ(ut_test_open_child(&inner, plain, IOSPEC_SUBSTREAM, "WordDocument"), IOERR_IO);
    plain->Close(plain);
    root->Close(root);
}

// Names are found by length first and then without regard to case, the order in which writers
// of real files sort them.
TEST(CompoundFile, NamesAreFoundByTheCompoundFileOrder) {
    std::vector<KvCfbNode> top;
    // Many names have the same length and mixed case: a comparison of raw bytes would put B1
    // before a1, and one that ignored length would put abc before Zz. An octal escape ends after
    // three digits, so the C of CompObj is not taken into \001.
    const char* names[] = {"a1",     "B1",  "c1",  "D1", "e1",          "F1",
                           "g1",     "abc", "ABD", "Zz", "\001CompObj", "\005SummaryInformation",
                           "1Table", "Data"};
    BYTE seed = 0;
    // The seeds count from 1 in the order of the table, so B1 has seed 2 and Data, the fourteenth
    // name, has seed 14.
    for (const char* n : names) top.push_back(kvcfb_stream(n, 100, ++seed));
    IOOBJ root = ut_test_open_bytes(kvcfb_write(top, KvCfbOptions()));
    seed = 0;
    for (const char* n : names) {
        SCOPED_TRACE(n);
        EXPECT_EQ(ut_test_stream_bytes(root, n), kvcfb_pattern(100, ++seed));
    }
    EXPECT_EQ(ut_test_stream_bytes(root, "b1"), kvcfb_pattern(100, 2))
        << "expected letter case ignored";
    EXPECT_EQ(ut_test_stream_bytes(root, "DATA"), kvcfb_pattern(100, 14));
    root->Close(root);
}

TEST(CompoundFile, ReadsSeeksAndTheEndOfAStream) {
    IOOBJ root = ut_test_open_bytes(kvcfb_write(sample(), KvCfbOptions()));
    // WordDocument is read from sectors of its own and Small from the mini stream. Both have to
    // behave alike at every step below.
    for (const char* name : {"WordDocument", "Small"}) {
        SCOPED_TRACE(name);
        IOOBJ s;
        ASSERT_EQ(ut_test_open_child(&s, root, IOSPEC_SUBSTREAM, name), 0);
        DWORD size = 0;
        s->GetInfo(s, 0, IOINFO_SIZE, &size);
        std::vector<BYTE> want = kvcfb_pattern(size, name[0] == 'W' ? 1 : 2);
        BYTE b[700];
        DWORD got = 0, pos = 0;
        // The 700 bytes from 1,000 to 1,699 cross the sector borders at 1,024 and 1,536, and in
        // the mini stream a border every 64 bytes.
        ASSERT_EQ(s->Seek(s, IOSEEK_SET, 1000), 0);
        ASSERT_EQ(s->Read(s, b, 700, &got), 0);
        EXPECT_EQ(std::vector<BYTE>(b, b + got), std::vector<BYTE>(&want[1000], &want[1700]));
        // The read left the position at 1,700, so going back 1,500 gives 200.
        ASSERT_EQ(s->Seek(s, IOSEEK_CUR, -1500), 0);
        s->Tell(s, &pos);
        EXPECT_EQ(pos, 200u);
        ASSERT_EQ(s->Read(s, b, 10, &got), 0);
        EXPECT_EQ(std::vector<BYTE>(b, b + got), std::vector<BYTE>(&want[200], &want[210]));
        ASSERT_EQ(s->Seek(s, IOSEEK_END, -5), 0);
        // A read that gets fewer bytes than it asked for still succeeds. Only the next one, which
        // starts at the end, reports the end of the stream.
        ASSERT_EQ(s->Read(s, b, 700, &got), 0);
        EXPECT_EQ(got, 5u) << "expected the count cut at the end";
        EXPECT_EQ(s->Read(s, b, 1, &got), IOERR_ENDOFSTREAM);
        // The position right behind the last byte is allowed, and one more is not.
        EXPECT_EQ(s->Seek(s, IOSEEK_SET, (LONG)size), 0);
        EXPECT_EQ(s->Seek(s, IOSEEK_SET, (LONG)size + 1), IOERR_IO);
        // From the end of the stream this would lead to -1. From any earlier position it would
        // lead further below 0.
        EXPECT_EQ(s->Seek(s, IOSEEK_CUR, -(LONG)size - 1), IOERR_IO);
        // 3 is none of the three origins, and it gets an error of its own, unlike an offset out of
        // range.
        EXPECT_EQ(s->Seek(s, 3, 0), IOERR_BADFLAGS);
        const BYTE w = 0;
        EXPECT_EQ(s->Write(s, &w, 1, &got), IOERR_IO);
        s->Close(s);
    }
    root->Close(root);
}

// More than 109 FAT sectors: the FAT sectors beyond them are found through the DIF chain.
TEST(CompoundFile, DifChainReachesTheFatBeyond109Sectors) {
    KvCfbLayout lay;
    const DWORD big = 8 * 1024 * 1024;
    std::vector<BYTE> f = kvcfb_write({kvcfb_stream("Big", big, 9)}, KvCfbOptions(), &lay);
    ASSERT_GT(lay.fat_sectors.size(), 109u);
    ASSERT_GE(lay.dif_sectors.size(), 1u);
    IOOBJ root = ut_test_open_bytes(f);
    IOOBJ s;
    ASSERT_EQ(ut_test_open_child(&s, root, IOSPEC_SUBSTREAM, "Big"), 0);
    std::vector<BYTE> want = kvcfb_pattern(big, 9);
    // The 109 FAT sectors of the header describe 109 * 128 = 13,952 sectors, so 512 * 13952 lies
    // where the DIF chain takes over. The places go back and forth, because a reader that keeps
    // its place in the chain also has to find its way back to earlier sectors.
    const DWORD spots[] = {big - 4096, 100, big - 600, 7 * 1024 * 1024, 512 * 13952, 0};
    for (DWORD at : spots) {
        SCOPED_TRACE(at);
        BYTE b[4096];
        DWORD got = 0;
        ASSERT_EQ(s->Seek(s, IOSEEK_SET, (LONG)at), 0);
        ASSERT_EQ(s->Read(s, b, sizeof b, &got), 0);
        // Only the place 600 bytes before the end gives less than the full 4,096 bytes.
        DWORD n = std::min<DWORD>(sizeof b, big - at);
        ASSERT_EQ(got, n);
        EXPECT_EQ(memcmp(b, &want[at], n), 0) << "expected the bytes at " << at;
    }
    s->Close(s);
    root->Close(root);
}

TEST(CompoundFile, DirectoryEntryAndSectorExports) {
    KvCfbLayout lay;
    std::vector<BYTE> f = kvcfb_write(sample(), KvCfbOptions(), &lay);
    IOOBJ root = ut_test_open_bytes(f);
    BYTE e[128];
    DWORD n = lay.entry_number("Sub/Deep");
    ASSERT_EQ(IOOLE2ROOTSTGGETDIRENTRY(root, n, e), 0);
    EXPECT_EQ(memcmp(e, &f[lay.entry_offset(n)], 128), 0);
    EXPECT_EQ(IOOLE2ROOTSTGGETDIRENTRY(root, 100000, e), IOERR_IO);
    // The buffer has room for two sectors of 512 bytes, the largest read in this test.
    std::vector<BYTE> sec(1024);
    DWORD d = lay.dir_sectors[0];
    ASSERT_EQ(IOOLE2ROOTSTGREADSECTOR(root, d, sec.data()), 0);
    EXPECT_EQ(memcmp(sec.data(), &f[lay.offset_of_sector(d)], 512), 0);
    // Sectors are counted from behind the header, so sectors 0 and 1 are the bytes 512 to 1,535 of
    // the file.
    ASSERT_EQ(IOOLE2ROOTSTGREADCONSECUTIVESECTOR(root, 0, 2, sec.data()), 0);
    EXPECT_EQ(memcmp(sec.data(), &f[512], 1024), 0);
    EXPECT_EQ(IOOLE2ROOTSTGREADSECTOR(root, 0x7FFFFFF, sec.data()), IOERR_IO);
    // Mini sectors are counted within the mini stream. Number 1 is its bytes 64 to 127, which lie
    // in the first sector of the mini stream.
    ASSERT_EQ(IOOLE2ROOTSTGREADMINISECTOR(root, 1, sec.data()), 0);
    EXPECT_EQ(memcmp(sec.data(), &f[lay.offset_of_sector(lay.ministream_sectors[0]) + 64], 64), 0);
    // Three mini sectors are 192 bytes, still within that one sector, so the expected bytes are in
    // one piece in the file.
    ASSERT_EQ(IOOLE2ROOTSTGREADCONSECUTIVEMINISECTOR(root, 0, 3, sec.data()), 0);
    EXPECT_EQ(memcmp(sec.data(), &f[lay.offset_of_sector(lay.ministream_sectors[0])], 192), 0);
    IOOBJ plain = ut_test_open_bytes(kvcfb_pattern(2000, 1));
    EXPECT_EQ(IOOLE2ROOTSTGREADSECTOR(plain, 0, sec.data()), IOERR_IO)
        << "expected a plain file refused";
    plain->Close(plain);
    root->Close(root);
}

} // namespace
