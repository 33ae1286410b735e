// KS89ZIP: the member list as archive chunks (names split at their last '/', directory entries
// passed over, long names and comments cut, the method and flag table), the opens it accepts and
// refuses, and member extraction through the chunker's special call: every method back to the
// bytes written, progress by whole windows, a cancel, and damaged members, missing members and
// CRC mismatches ending in result 2.
#include <gtest/gtest.h>
#include <kvcrc.h>
#include <so_arc.h>
#include <vwfilter.h>
#include "zip_fixtures.h"
#include "zip_test_util.h"
#include <w16/impl/kernel_impl.h>

namespace {

// A decimal text field as the filter sends it: the digits and their zero.
std::string decimal(DWORD v) {
    // The zero is added as a counted character; appending the literal "\0" would add nothing,
    // because it reads as an empty string.
    return std::to_string(v) + std::string(1, '\0');
}

// ---- the member list ----

TEST(ZipList, NamesSplitAtTheLastSlashAndDirectoriesAreNotListed) {
    KvZipArchive a;
    // The trailing '/' makes a directory, not the lack of data: "a/b/c/d" is empty too and is
    // still listed. Five members are written and three come back.
    a.members = {{.name = "top/", .data = {}, .method = 0},
                 {.name = "top/mid/leaf.txt", .data = kvzip_text("leaf"), .method = 0},
                 {.name = "plain.txt", .data = kvzip_text("plain"), .method = 8},
                 {.name = "", .data = kvzip_text("nameless"), .method = 0},
                 {.name = "a/b/c/d", .data = {}, .method = 0}};
    Listed l = zip_list(kvzip_bytes(a));
    ASSERT_TRUE(l.opened) << l.result;
    // This has to be fatal, as the lines below index the entries.
    ASSERT_EQ(l.entries.size(), 3u) << "neither the directory nor the nameless member is listed";
    EXPECT_EQ(l.entries[0][SOARC_NAME], "leaf.txt");
    EXPECT_EQ(l.entries[0][SOARC_PATH], "top/mid");
    EXPECT_EQ(l.entries[1][SOARC_NAME], "plain.txt");
    // The field is looked up with count, because operator[] on the map would create an empty one
    // and hide the difference.
    EXPECT_EQ(l.entries[1].count(SOARC_PATH), 0u) << "a name without '/' has no path field";
    EXPECT_EQ(l.entries[2][SOARC_NAME], "d");
    EXPECT_EQ(l.entries[2][SOARC_PATH], "a/b/c");
}

TEST(ZipList, EveryFieldOfAStoredMember) {
    KvZipArchive a;
    std::vector<BYTE> data = kvzip_text("twelve bytes");
    a.members = {{.name = "f.txt", .data = data, .method = 0, .comment = "note", .made_by = 0x0B17},
                 {.name = "empty", .data = {}, .method = 0}};
    Listed l = zip_list(kvzip_bytes(a));
    ASSERT_EQ(l.entries.size(), 2u);
    ZipEntry e = l.entries[0];
    EXPECT_EQ(e[SOARC_COMMENT], "note");
    EXPECT_EQ(e[SOARC_METHOD], "0");
    EXPECT_EQ(e[SOARC_SIZE], "12");
    EXPECT_EQ(e[SOARC_MADEBY], std::to_string(0x0B17));
    EXPECT_EQ(e[SOARC_CRC], decimal(kv_crc32(0, data.data(), data.size())));
    // The packed size equals the size because the member is stored. It arrives as decimal text
    // with its zero, while the size above is a four-byte number that zip_entries turned into plain
    // digits.
    EXPECT_EQ(e[SOARC_PACKED], decimal(12));
    // The member sets neither date nor time, so these two values are the ones the ZIP writer puts
    // in by default.
    EXPECT_EQ(e[SOARC_DATE], std::to_string(0x2CE1));
    EXPECT_EQ(e[SOARC_TIME], std::to_string(0x6C15));
    EXPECT_EQ(e[SOARC_FLAGS], "FFFF");
    EXPECT_EQ(l.entries[1][SOARC_CRC], decimal(0)) << "a CRC of 0 is \"0\" and its zero";
    EXPECT_EQ(l.entries[1][SOARC_COMMENT], "") << "no comment is still a field";
}

TEST(ZipList, LongNamesAndCommentsListTheirFirst256Bytes) {
    KvZipArchive a;
    std::string name = "d/" + std::string(298, 'n'), comment(300, 'c');
    a.members = {{.name = name, .data = kvzip_text("x"), .method = 0, .comment = comment},
                 {.name = "after", .data = kvzip_text("y"), .method = 0}};
    Listed l = zip_list(kvzip_bytes(a));
    ASSERT_EQ(l.entries.size(), 2u);
    // The cut at 256 bytes applies to the full name before it is split: "d/" uses two of them,
    // which leaves 254 for the part after the slash.
    EXPECT_EQ(l.entries[0][SOARC_NAME], name.substr(2, 254));
    EXPECT_EQ(l.entries[0][SOARC_PATH], "d");
    EXPECT_EQ(l.entries[0][SOARC_COMMENT], comment.substr(0, 256));
    EXPECT_EQ(l.entries[1][SOARC_NAME], "after") << "reading goes on after the long fields";
}

// One member's method and flag word as written to the archive, and the method index and flag
// characters the list must show for it.
struct MethodRow {
    WORD method, flags;
    const char* index;
    const char* flag_chars;
};

TEST(ZipList, MethodIndexesAndFlagCharacters) {
    // Methods 2 to 5 share index 2, and the unknown methods 9 and 99 share index 6. In these rows
    // the second character is T for an unknown method, the third for method 7 and the fourth when
    // flag bit 0 is set; the first is T whenever one of the others is.
    const MethodRow rows[] = {
        {0, 0, "0", "FFFF"}, {1, 0, "1", "FFFF"}, {2, 0, "2", "FFFF"}, {5, 0, "2", "FFFF"},
        {6, 0, "3", "FFFF"}, {7, 0, "4", "TFTF"}, {8, 0, "5", "FFFF"}, {9, 0, "6", "TTFF"},
        {8, 1, "5", "TFFT"}, {99, 1, "6", "TTFT"},
    };
    KvZipArchive a;
    for (const MethodRow& r : rows)
        a.members.push_back({.name = "m" + std::to_string(r.method),
                             .data = kvzip_text("data"),
                             .method = r.method,
                             .flags = r.flags});
    Listed l = zip_list(kvzip_bytes(a));
    ASSERT_EQ(l.entries.size(), std::size(rows));
    // Entries are matched to rows by position, since method 8 appears twice and both members are
    // named "m8".
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("method " + std::to_string(rows[i].method) + " flags " +
                     std::to_string(rows[i].flags));
        EXPECT_EQ(l.entries[i][SOARC_METHOD], rows[i].index);
        EXPECT_EQ(l.entries[i][SOARC_FLAGS], rows[i].flag_chars);
    }
}

// ---- opening ----

struct OpenRow {
    const char* name;
    std::vector<BYTE> file;
    WORD id;
    SHORT result; // 0: opens
    // The number of entries expected in the list, which is 0 for a refused file because zip_list
    // then reads none.
    size_t members;
};

std::vector<OpenRow> open_rows() {
    KvZipArchive one;
    one.members = {{.name = "one.txt", .data = kvzip_text("one"), .method = 8}};
    // An archive without members is written as its end record alone.
    KvZipArchive none;
    std::vector<BYTE> whole = kvzip_bytes(one);
    KvRec rec = kvzip_write(one);
    // The writer's record gives the offset where the central directory starts. Cutting there keeps
    // the member and its data but loses the directory and the end record.
    std::vector<BYTE> first_disk(whole.begin(), whole.begin() + (long)rec.at("directory"));
    KvZipArchive spanned = one;
    spanned.spanned_marker = true;
    std::vector<BYTE> span_first = kvzip_bytes(spanned);
    // The end record of an archive without a comment is 22 bytes, so dropping 40 removes it and
    // the last 18 bytes of the directory. With the spanned marker in front, this must be refused
    // as VWERR_VERSION and not as VWERR_BADFORMAT.
    span_first.resize(span_first.size() - 40);
    KvZipArchive desc;
    desc.members = {{.name = "a.txt", .data = kvzip_words(5000, 2), .descriptor = true},
                    {.name = "b.txt", .data = kvzip_noise(900, 3), .method = 0, .descriptor = true}};
    std::vector<OpenRow> rows = {
        {"one member", whole, 1802, 0, 1},
        {"only the end record", kvzip_bytes(none), 1802, VWERR_BADFORMAT, 0},
        {"no directory", first_disk, 1802, VWERR_BADFORMAT, 0},
        {"spanned marker, whole directory", kvzip_bytes(spanned), 1802, 0, 1},
        {"spanned marker, first disk", span_first, 1802, VWERR_VERSION, 0},
        {"descriptors", kvzip_bytes(desc), 1802, 0, 2},
        {"not an archive", kvzip_text("PK is not enough"), 1802, VWERR_BADFORMAT, 0},
    };
    // Under id 1803 an archive is accepted behind a stub of any of these three sizes. The same
    // archive behind 15000 bytes is refused, so the stub size matters and not just the marks
    // inside the stub.
    for (size_t stub : {12784, 15512, 15496})
        rows.push_back({"stub", kvzip_bytes(zipfix_sfx(stub)), 1803, 0, 1});
    rows.push_back({"stub elsewhere", kvzip_bytes(zipfix_sfx(15000)), 1803, VWERR_BADFORMAT, 0});
    return rows;
}

// Every fixture's chunks come back alike when rebuilt from their saved states; in the archive of
// many members an entry finds a chunk full and the chunk closes inside it.
TEST(ZipRestart, EveryFixtureRebuildsItsChunks) {
    for (const KvFixture& f : ks89zip_fixtures()) {
        SCOPED_TRACE(f.name);
        // The check is given a way to open the file, not an open document, so it can start from a
        // fresh one whenever it needs to.
        ChRestartReport r = ch_restart_check([&] { return chdoc_open(zip_filter(), f.bytes, f.id); });
        EXPECT_TRUE(r.opened);
        EXPECT_TRUE(r.ok) << r.failure;
        // At least two chunks in section 0 prove that this fixture really crosses a chunk
        // boundary; with a single chunk the case described above would go untested.
        if (f.name == "many_members") EXPECT_GE(r.built.at(0).size(), 2u);
    }
}

TEST(ZipOpen, TheArchiveIsOneSectionNamedArchiveSection) {
    ZipOpened o(kvzip_bytes(zipfix_methods()));
    ASSERT_EQ(chdoc_sections(o.d), 1);
    // The section information stays locked while its fields are read and is unlocked by the same
    // file handle and section number.
    CHSECTION* s = _CHLOCKSECTIONINFO(o.d.hFile, 0);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->wType, SOSECT_ARCHIVE);
    EXPECT_STREQ(s->szName, "Archive Section");
    _CHUNLOCKSECTIONINFO(o.d.hFile, 0);
}

TEST(ZipOpen, AcceptsArchivesAndRefusesWhatIsNoWholeArchive) {
    for (const OpenRow& r : open_rows()) {
        SCOPED_TRACE(r.name);
        Listed l = zip_list(r.file, r.id);
        EXPECT_EQ(l.opened, r.result == 0);
        // The code is compared only for refusals; for a file that opens, the flag and the entry
        // count are the test.
        if (r.result) EXPECT_EQ(l.result, r.result);
        EXPECT_EQ(l.entries.size(), r.members);
    }
}

// ---- extraction ----

// Every member of an archive (none a directory) extracts whole to the bytes written.
void expect_members_back(const KvZipArchive& a) {
    ZipOpened o(kvzip_bytes(a));
    // The same index picks the member written and the member extracted. That holds only while
    // every member is listed, so an archive passed here must have no directories and no nameless
    // members.
    for (size_t i = 0; i < a.members.size(); ++i) {
        SCOPED_TRACE(a.members[i].name);
        Extracted x = zip_extract(o.d, (SHORT)i);
        EXPECT_EQ(x.result, VWEXTRACT_DONE);
        // The vectors are compared inside EXPECT_TRUE so that a mismatch prints a length and not
        // tens of thousands of bytes.
        EXPECT_TRUE(x.bytes == a.members[i].data) << x.bytes.size() << " bytes";
    }
}

TEST(ZipExtract, EveryMethodGivesBackWhatWasWritten) {
    expect_members_back(zipfix_methods());
}

TEST(ZipExtract, MethodEdgeCases) {
    std::vector<BYTE> distant = kvzip_words(90000, 8);
    int clears = 0;
    // This packed result is thrown away; only the count of clears matters. It shows that the same
    // noise, used for noise.bin below, makes the shrinker clear more than once.
    kvzip_shrink(kvzip_noise(60000, 14), &clears);
    ASSERT_GT(clears, 1);
    bool crossed = false;
    // Literals only: a run of zero lengths crosses from the literal/length list into the
    // distance list.
    std::vector<BYTE> runs = kvzip_noise(500, 7);
    // This too is a trial run on the data and options of runs.txt, to prove that the member holds
    // the crossing repeat before its extraction is trusted to cover it.
    kvzip_deflate(runs, {.matches = false}, &crossed);
    EXPECT_TRUE(crossed) << "a repeat runs from the literal/length lengths into the distances";
    KvZipArchive a;
    a.members = {
        // Back-references up to 32 KB behind, across window flushes, in all three block kinds.
        {.name = "distant.txt", .data = distant, .method = 8, .deflate = {.kinds = "sfd", .block_bytes = 20000}},
        {.name = "runs.txt", .data = runs, .method = 8, .deflate = {.matches = false}},
        // Code size 13 and several partial clears.
        {.name = "noise.bin", .data = kvzip_noise(60000, 14), .method = 1},
        {.name = "words.txt", .data = kvzip_words(30000, 9), .method = 1},
        {.name = "empty", .data = {}, .method = 8},
        {.name = "empty_shrunk", .data = {}, .method = 1},
    };
    // Methods 2 to 5 all get the 90000-byte text, so each of the four reducing methods works
    // through the same long input.
    for (WORD m = 2; m <= 5; ++m)
        a.members.push_back({.name = "reduced" + std::to_string(m), .data = distant, .method = m});
    // The two low bits of k run through the four forms: 0 sets neither option, 1 only the 8K one,
    // 2 only the literals, 3 both.
    for (int k = 0; k < 4; ++k)
        a.members.push_back({.name = "imploded" + std::to_string(k),
                             .data = distant,
                             .method = 6,
                             .implode_8k = (k & 1) != 0,
                             .implode_literals = (k & 2) != 0});
    expect_members_back(a);
}

TEST(ZipExtract, AReducedCopyBeforeTheStartGivesZeros) {
    // Factor 4: a copy of 5 bytes from 3000 back at the very start, then literals.
    std::vector<KvReduceToken> t = {{-1, 3000, 5}, {'o', 0, 0}, {'k', 0, 0}, {-1, 2, 4}};
    // The first copy reaches before the start and gives five zeros, then come 'o' and 'k'. The
    // last token copies 4 bytes from 2 back, so it reads bytes it has just written and gives
    // "okok": 5 + 2 + 4 = 11 bytes.
    std::vector<BYTE> want = {0, 0, 0, 0, 0, 'o', 'k', 'o', 'k', 'o', 'k'};
    KvZipArchive a;
    // The hand-made tokens are used as the packed data, in place of what the writer would pack
    // itself. Method 5 is the reducing method with factor 4, so the two numbers have to agree.
    a.members = {{.name = "r", .data = want, .method = 5, .use_packed = true,
                  .packed = kvzip_reduce_tokens(t, 4)}};
    ZipOpened o(kvzip_bytes(a));
    Extracted x = zip_extract(o.d, 0);
    EXPECT_EQ(x.result, VWEXTRACT_DONE);
    EXPECT_TRUE(x.bytes == want);
}

TEST(ZipExtract, ProgressComesAfterEveryWholeWindowAndAtTheEnd) {
    KvZipArchive a;
    a.members = {{.name = "stored", .data = kvzip_noise(20000, 1), .method = 0},
                 {.name = "deflated", .data = kvzip_words(100000, 2), .method = 8}};
    ZipOpened o(kvzip_bytes(a));
    Extracted s = zip_extract(o.d, 0);
    // Stored data moves in windows of 8192 bytes and the percentage is rounded down: 8192 of 20000
    // is 40, 16384 is 81, and the remaining 3616 bytes bring it to 100.
    EXPECT_EQ(s.progress, (std::vector<DWORD>{40, 81, 100}));
    Extracted d = zip_extract(o.d, 1);
    // The deflate window is 32768 bytes, so 100000 bytes report at 32768, 65536 and 98304, and
    // once more at the end.
    EXPECT_EQ(d.progress, (std::vector<DWORD>{32, 65, 98, 100}));
    EXPECT_EQ(d.result, VWEXTRACT_DONE);
}

TEST(ZipExtract, ACancelStopsAfterTheWindowWritten) {
    KvZipArchive a;
    a.members = {{.name = "stored", .data = kvzip_noise(20000, 1), .method = 0}};
    ZipOpened o(kvzip_bytes(a));
    // Stopping at call 0 means the first window is already on disk when the answer is given, hence
    // 8192 bytes and a single report of 40.
    Extracted x = zip_extract(o.d, 0, 0);
    EXPECT_EQ(x.result, VWEXTRACT_DONE) << "a cancel is no failure of the filter's";
    EXPECT_EQ(x.bytes.size(), 8192u);
    EXPECT_EQ(x.progress, (std::vector<DWORD>{40}));
}

TEST(ZipExtract, AFullDiskGivesResult1) {
    KvZipArchive a;
    a.members = {{.name = "stored", .data = kvzip_noise(20000, 1), .method = 0},
                 {.name = "deflated", .data = kvzip_words(20000, 2), .method = 8}};
    ZipOpened o(kvzip_bytes(a));
    for (SHORT i = 0; i < 2; ++i) {
        SCOPED_TRACE(a.members[(size_t)i].name);
        // For the stored member the first window of 8192 bytes fits and the second only in part,
        // 1808 bytes. The deflated one is smaller than its window of 32768, so its single write is
        // the one cut at 10000.
        Extracted x = zip_extract(o.d, i, -1, 10000);
        EXPECT_EQ(x.result, VWEXTRACT_SHORTWRITE);
        EXPECT_EQ(x.bytes.size(), 10000u) << "what fitted stays for the caller to delete";
    }
    // The room equals the member's size exactly, which guards against treating a disk that ends up
    // full as a short write.
    Extracted x = zip_extract(o.d, 0, -1, 20000);
    EXPECT_EQ(x.result, VWEXTRACT_DONE) << "a member that just fits";
}

TEST(ZipExtract, BlocksThatCannotBeHadGiveResult2AndLeaveNothingHeld) {
    KvZipArchive a;
    a.members = {{.name = "m", .data = kvzip_words(20000, 3), .method = 8}};
    ZipOpened o(kvzip_bytes(a));
    // The count is taken with the archive already open, so the blocks of the open document are
    // part of the baseline.
    DWORD blocks = w16_global_count();
    // Each round lets one more allocation succeed before the rest fail. All five rounds must fail
    // with no byte written, so the extraction needs at least five blocks before its first write.
    for (long after = 0; after < 5; ++after) {
        SCOPED_TRACE("allocations failing after " + std::to_string(after));
        Extracted x = zip_extract(o.d, 0, -1, -1, after);
        EXPECT_EQ(x.result, VWEXTRACT_DAMAGED);
        EXPECT_TRUE(x.bytes.empty());
        EXPECT_EQ(w16_global_count(), blocks);
    }
    // With allocations working again, the same open document still extracts, so the failed rounds
    // did not spoil its state.
    EXPECT_EQ(zip_extract(o.d, 0).result, VWEXTRACT_DONE);
}

TEST(ZipExtract, IndexesCountListedMembersOnly) {
    KvZipArchive a;
    a.members = {{.name = "d/", .data = {}, .method = 0},
                 {.name = "d/e/", .data = {}, .method = 0},
                 {.name = "d/first", .data = kvzip_text("first"), .method = 0},
                 {.name = "second", .data = kvzip_text("second"), .method = 8}};
    ZipOpened o(kvzip_bytes(a));
    // Index 0 is the third member of the archive, since the two directories before it take no
    // index.
    EXPECT_TRUE(zip_extract(o.d, 0).bytes == kvzip_text("first"));
    EXPECT_TRUE(zip_extract(o.d, 1).bytes == kvzip_text("second"));
    // With two members listed, 2 is the first index past the end; 40 lies far beyond it and -1
    // below the start.
    for (SHORT missing : {2, 40, -1}) {
        SCOPED_TRACE(missing);
        Extracted x = zip_extract(o.d, missing);
        EXPECT_EQ(x.result, VWEXTRACT_DAMAGED) << "no such member is no member saved";
        EXPECT_TRUE(x.bytes.empty());
    }
}

TEST(ZipExtract, DescriptorsTakeSizesAndCrcFromTheDirectory) {
    // In the ZIP format a member with a descriptor has its sizes and CRC after the data and not in
    // the local header, so the extraction depends on the central entry for them. One member is
    // deflated and one stored, because stored data has no end mark of its own.
    KvZipArchive a;
    a.members = {{.name = "a", .data = kvzip_words(40000, 4), .descriptor = true},
                 {.name = "b", .data = kvzip_noise(3000, 5), .method = 0, .descriptor = true}};
    a.gap = 5;
    ZipOpened o(kvzip_bytes(a));
    for (SHORT i = 0; i < 2; ++i) {
        Extracted x = zip_extract(o.d, i);
        EXPECT_EQ(x.result, VWEXTRACT_DONE);
        EXPECT_TRUE(x.bytes == a.members[(size_t)i].data);
    }
}

// Damage to a member: the central entry's CRC or size, or its data cut short or scrambled.
struct DamageRow {
    const char* name;
    WORD method;
    const char* field; // "crc", "size", "packed", "data"
};

TEST(ZipExtract, DamagedMembersGiveResult2) {
    const DamageRow rows[] = {
        {"crc stored", 0, "crc"},      {"crc deflated", 8, "crc"},
        {"size shrunk", 1, "size"},    {"size imploded", 6, "size"},
        {"cut deflated", 8, "packed"}, {"cut shrunk", 1, "packed"},
        {"cut reduced", 3, "packed"},  {"cut imploded", 6, "packed"},
        {"scrambled deflated", 8, "data"}, {"scrambled shrunk", 1, "data"},
        {"scrambled reduced", 5, "data"},  {"scrambled imploded", 6, "data"},
    };
    for (const DamageRow& r : rows) {
        SCOPED_TRACE(r.name);
        KvZipArchive a;
        a.members = {{.name = "m", .data = kvzip_words(12000, 6), .method = r.method}};
        KvRec rec = kvzip_write(a);
        std::vector<BYTE> f = rec.data();
        // The writer's record names the places to damage: the first member's central entry and the
        // start of its packed data.
        size_t cen = rec.at("central0"), data = rec.at("data0");
        std::string field = r.field;
        // With one CRC bit flipped the data still decodes to its full length, so only the
        // comparison at the end can tell.
        if (field == "crc") f[cen + KVZIP_CEN_CRC] ^= 1;
        // Seven bytes more than the data holds make the decoder run out of input before it reaches
        // the size.
        if (field == "size") kv_put32(&f[cen + KVZIP_CEN_SIZE], kv_get32(&f[cen + KVZIP_CEN_SIZE]) + 7);
        // Halving the packed size ends the input in the middle of the member, although the file
        // itself still holds all its bytes.
        if (field == "packed")
            kv_put32(&f[cen + KVZIP_CEN_PACKED], kv_get32(&f[cen + KVZIP_CEN_PACKED]) / 2);
        // Every third byte from 40 to 397 is replaced, 120 in all. Each one really changes: b * 37
        // + 11 equals b modulo 256 only if 36 * b + 11 is a multiple of 256, and that sum is odd.
        if (field == "data")
            for (size_t i = data + 40; i < data + 400; i += 3) f[i] = (BYTE)(f[i] * 37 + 11);
        ZipOpened o(f);
        Extracted x = zip_extract(o.d, 0);
        EXPECT_EQ(x.result, VWEXTRACT_DAMAGED);
    }
}

// Archives damaged where the open and the extraction look: the open refuses the file or lists
// it, and an extraction never reports a member saved whose bytes are not the member's.
TEST(ZipExtract, DamagedDirectoriesEndInARefusalOrResult2) {
    KvZipArchive a;
    std::vector<BYTE> data = kvzip_words(3000, 12);
    a.members = {{.name = "m.txt", .data = data, .method = 0},
                 {.name = "n.txt", .data = data, .method = 8}};
    KvRec rec = kvzip_write(a);
    const std::vector<BYTE>& whole = rec.data();
    size_t cen = rec.at("central0"), end = rec.at("end");
    auto cut = [&](size_t n) { return std::vector<BYTE>(whole.begin(), whole.begin() + (long)n); };
    // Each call edits its own copy, so the rows do not pile their damage on one another.
    auto set32 = [&](size_t at, DWORD v) {
        std::vector<BYTE> f = whole;
        kv_put32(&f[at], v);
        return f;
    };
    std::vector<BYTE> long_name = whole;
    // A name length of 65535 reaches past the end of this small archive. The open must still
    // accept it, but which result the extraction ends in is left open.
    kv_put16(&long_name[cen + KVZIP_CEN_NAMELEN], 0xFFFF);
    const struct {
        const char* name;
        std::vector<BYTE> file;
        bool opens;
        WORD result; // of member 0, when it opens; 0xFFFF: 0 or 2
    } rows[] = {
        {"central entry cut short", cut(cen + 20), false, 0},
        {"no end record", cut(end), false, 0},
        {"name length 0xFFFF", long_name, true, 0xFFFF},
        {"local header past the end", set32(cen + KVZIP_CEN_OFFSET, 0x7FFFFFF0), true, 2},
        {"packed size past the end", set32(cen + KVZIP_CEN_PACKED, 0x7FFFFFFF), true, 2},
        {"size past the data", set32(cen + KVZIP_CEN_SIZE, 0x7FFFFFFF), true, 2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The listing closes its document again, so the extraction below opens the file a second
        // time.
        Listed l = zip_list(r.file);
        EXPECT_EQ(l.opened, r.opens);
        if (!r.opens) {
            EXPECT_EQ(l.result, VWERR_BADFORMAT);
            continue;
        }
        ZipOpened o(r.file);
        Extracted x = zip_extract(o.d, 0);
        if (r.result != 0xFFFF) EXPECT_EQ(x.result, r.result);
        // This holds for every row that opens: either the member is reported damaged, or it is
        // reported done and its bytes are exactly those written.
        EXPECT_TRUE(x.result == VWEXTRACT_DAMAGED || (x.result == VWEXTRACT_DONE && x.bytes == data))
            << "result " << x.result << " with " << x.bytes.size() << " bytes";
    }
}

} // namespace
