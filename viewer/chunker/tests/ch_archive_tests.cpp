// Archive chunks through the scripted filter: entries of fields with their index words, the entry
// numbers of each chunk, an entry that finds the chunk full going whole to the next one, the
// restart check with chunks closed in the middle of entries, and entries no chunk can hold.
#include <kvcharc.h>
#include "ch_test_util.h"

namespace {

// A script of n entries after the archive section type, each a name field of len bytes (its
// number first), a path and a word, and the entry end.
std::string entries(int n, int len, int from = 0) {
    std::string s;
    for (int i = from; i < from + n; ++i) {
        std::string name = std::to_string(i) + "_";
        s += "afrep 1 " + std::to_string(len) + " " + name + "\naf 4 dir/sub\nafw 5 " +
             std::to_string(i % 7) + "\nbrk 9\n";
    }
    return s;
}
const char k_head[] = "type 5\nname Archive Section\n";

// What one chunk holds: the entries' names in order, as the index words lead to them.
std::vector<std::string> names_in(ChDoc& d, WORD chunk) {
    std::vector<std::string> out;
    std::vector<BYTE> b = chdoc_chunk(d, 0, chunk);
    CHCHUNKENTRY e = chdoc_entry(d, 0, chunk);
    CHARCRANGE r = ch_arc_range(&e);
    if (b.size() < CHARC_CHUNKSIZE) return out;
    for (WORD i = 0; i < r.count; ++i) {
        WORD start = 0, end = 0;
        CHARCFIELD f;
        if (!ch_arc_entry(b.data(), r.count, i, &start, &end) ||
            !ch_arc_field(b.data(), start, end, SOARC_NAME, &f)) {
            out.push_back("?");
            continue;
        }
        out.emplace_back((const char*)f.data, f.length);
    }
    return out;
}

TEST(ChArchive, EntriesLieFromTheStartWithIndexWordsFromTheEnd) {
    ChDoc d = script_doc(std::string(k_head) + entries(3, 5) + "eof\n");
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    ASSERT_EQ(chdoc_chunks(d, 0), 1) << "three small entries fit one chunk";
    std::vector<BYTE> b = chdoc_chunk(d, 0, 0);
    ASSERT_EQ(b.size(), (size_t)CHARC_CHUNKSIZE);
    // One entry: name (4 + 5), path (4 + 7), method (4 + 2), end word.
    const WORD size = 9 + 11 + 6 + 2;
    for (WORD i = 0; i < 4; ++i) {
        SCOPED_TRACE("index word " + std::to_string(i));
        EXPECT_EQ(kv_get16(&b[ch_arc_index_at(i)]), i * size)
            << "expected the entry's offset, the fourth word the next entry's";
    }
    EXPECT_EQ(kv_get16(&b[size - 2]), CHARC_ENDWORD);
    EXPECT_EQ(kv_get16(&b[0]), SOARC_NAME);
    EXPECT_EQ(kv_get16(&b[2]), 5);
    CHCHUNKENTRY e = chdoc_entry(d, 0, 0);
    EXPECT_EQ(ch_arc_range(&e).first, 0);
    EXPECT_EQ(ch_arc_range(&e).count, 3);
    EXPECT_EQ(names_in(d, 0), (std::vector<std::string>{"0_0_0", "1_1_1", "2_2_2"}));
    EXPECT_EQ(chdecode_archive(b.data(), b.size(), 0, 3),
              "entry 0: 1=\"0_0_0\" 4=\"dir/sub\" 5=0\n"
              "entry 1: 1=\"1_1_1\" 4=\"dir/sub\" 5=1\n"
              "entry 2: 1=\"2_2_2\" 4=\"dir/sub\" 5=2\n");
    CHSECTION* s = _CHLOCKSECTIONINFO(d.hFile, 0);
    EXPECT_EQ(s->wType, SOSECT_ARCHIVE);
    EXPECT_STREQ(s->szName, "Archive Section");
    EXPECT_EQ(s->wFlags & (CHSF_COMPLETE | CHSF_EMPTY), CHSF_COMPLETE);
    chdoc_close(d);
}

TEST(ChArchive, EntriesFollowEachOtherAcrossChunksWhole) {
    // 120-byte names make entries of 143 bytes: a chunk holds 28 of them with their index words
    // and closes on the 29th's name, which then opens the next chunk.
    ChDoc d = script_doc(std::string(k_head) + entries(100, 120) + "eof\n");
    chdoc_read_all(d);
    WORD chunks = chdoc_chunks(d, 0);
    ASSERT_GE(chunks, 3);
    WORD next = 0;
    for (WORD c = 0; c < chunks; ++c) {
        SCOPED_TRACE("chunk " + std::to_string(c));
        CHCHUNKENTRY e = chdoc_entry(d, 0, c);
        CHARCRANGE r = ch_arc_range(&e);
        EXPECT_EQ(r.first, next) << "expected each chunk to start where the one before ended";
        std::vector<std::string> names = names_in(d, c);
        ASSERT_EQ(names.size(), r.count);
        for (WORD i = 0; i < r.count; ++i) {
            std::string want = std::to_string(next + i) + "_";
            EXPECT_EQ(names[i].substr(0, want.size()), want);
            EXPECT_EQ(names[i].size(), 120u) << "expected every name whole";
        }
        next = (WORD)(next + r.count);
    }
    EXPECT_EQ(next, 100);
    chdoc_close(d);
}

TEST(ChArchive, EndAfterAFullChunkLeavesALastChunkOfNoEntries) {
    // Entries of 1,022 bytes: four fill a chunk up to its index words, so it closes at the
    // fourth's end.
    ChDoc d = script_doc(std::string(k_head) + entries(4, 999) + "eof\n");
    chdoc_read_all(d);
    ASSERT_EQ(chdoc_chunks(d, 0), 2);
    CHCHUNKENTRY last = chdoc_entry(d, 0, 1);
    EXPECT_EQ(ch_arc_range(&last).first, 4);
    EXPECT_EQ(ch_arc_range(&last).count, 0) << "expected the file end alone in the last chunk";
    CHSECTION* s = _CHLOCKSECTIONINFO(d.hFile, 0);
    EXPECT_TRUE(s->wFlags & CHSF_COMPLETE);
    chdoc_close(d);
}

struct ArchiveRestart {
    const char* name;
    std::string script;
};
class ChArchiveRestart : public testing::TestWithParam<ArchiveRestart> {};

TEST_P(ChArchiveRestart, EveryChunkComesBackAlike) {
    expect_restart_ok(GetParam().script);
}

const ArchiveRestart k_restarts[] = {
    {"closed_in_entries", std::string(k_head) + entries(400, 150) + "eof\n"},
    {"closed_at_entry_ends", std::string(k_head) + entries(60, 999) + "eof\n"},
    {"long_fields_and_short",
     std::string(k_head) + entries(50, 3000) + entries(200, 3, 50) + "eof\n"},
    {"beyond_the_cache", std::string(k_head) + entries(6000, 60) + "eof\n"},
    {"archive_then_text",
     std::string(k_head) + entries(80, 90) + "sec\ntype 0\nrep 40 t\np\neof\n"},
};
INSTANTIATE_TEST_SUITE_P(Scripts, ChArchiveRestart, testing::ValuesIn(k_restarts),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ChArchive, AnEntryNoChunkCanHoldEndsTheFile) {
    // A name of 4,094 bytes never fits: the chunk closes before any entry is finished, and a
    // restart there would meet the same entry forever.
    ChDoc d = script_doc(std::string(k_head) + entries(1, 10) + "afrep 1 4094 x\nbrk 9\n" +
                         entries(3, 10) + "eof\n");
    ASSERT_TRUE(d.chunker);
    int built = chdoc_read_all(d, 100);
    EXPECT_LT(built, 100) << "expected read-ahead to end";
    EXPECT_EQ(chdoc_chunks(d, 0), 1) << "expected the chunk of the first entry";
    chdoc_close(d);
}

} // namespace
