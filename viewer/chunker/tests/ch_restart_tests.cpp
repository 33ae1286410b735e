// Chunks of many: cutting at the last paragraph end, continuing a paragraph longer than a chunk,
// and the restart check (every chunk rebuilt alone and after eviction equals the chunk first
// built) over scripts that put every kind of item at chunk boundaries.
#include "ch_test_util.h"

namespace {

// A script repeating a block n times after the section type.
std::string repeat(const std::string& block, int n, const std::string& head = "type 0\n") {
    // The default head starts a section. A repeat nested in another passes a head without the type
    // line, or that line would come again inside the outer block.
    std::string s = head;
    for (int i = 0; i < n; ++i) s += block;
    return s;
}

// The plain characters of every chunk of section 0, in order (tokens left out).
std::string plain_text(ChDoc& d) {
    // Characters written as escape tokens are skipped like every other token, so the length of the
    // result can be compared with a script's character count only when the script uses plain
    // characters.
    std::string all;
    for (WORD c = 0; c < chdoc_chunks(d, 0); ++c) {
        std::vector<BYTE> b = chdoc_chunk(d, 0, c);
        for (size_t i = 0; i < b.size();) {
            if (b[i] != 0xFF) {
                all += (char)b[i++];
                continue;
            }
            // FF opens a token and the byte after it is the code. The walk must step over the
            // whole token, or operand bytes would be counted as text.
            BYTE code = b[i + 1];
            if (code == SOTOK_ENDCHUNK) break;
            if (code == SOTOK_TABSTOPS) {
                // The tab stop token varies in length: four bytes with a little-endian count in
                // the last two, then ten bytes a stop. A block of 20 stops takes 4 + 200 = 204
                // bytes.
                i += 4 + 10 * (b[i + 2] | b[i + 3] << 8);
                continue;
            }
            // Operand bytes after FF and the code, indexed by the low five bits of the code. The
            // last four entries are not listed and so are 0.
            static const int sizes[32] = {2, 2,  2, 1, 2, 12, 0, 8, 0, 0,  0,  0, 2, 4,
                                          0, 14, 4, 0, 4, 0,  0, 0, 4, 12, 26, 8, 8, 4};
            i += 2 + sizes[code & 31];
        }
    }
    return all;
}

struct RestartCase {
    const char* name;
    std::string script;
    int min_chunks;
};

// In the long_paragraph cases the main text outgrows a chunk before its paragraph ends, so cuts
// fall inside the paragraph among the items the case repeats. The 280,000 characters of
// beyond_the_cache need more chunks than the cache keeps, so early ones are evicted during the
// check.
const RestartCase k_cases[] = {
    {"many_paragraphs", repeat("rep 37 abcdefg\np\n", 600), 5},
    {"long_paragraph", "type 0\nrep 10000 abcdefghij\np\nc next\np\n", 3},
    {"long_paragraph_attributes",
     repeat("rep 45 x\nattr 2 1\nrep 45 y\nattr 2 0\nh 20\n", 200) + "p\n", 4},
    {"long_paragraph_strings", repeat("srep 97 abcdef\nc -\n", 150) + "p\n", 3},
    {"long_paragraph_local_strings_objects", repeat("rep 60 q\nloc 12\nobj 1\n", 150) + "p\n", 3},
    {"long_paragraph_escapes", repeat("hx FF 00 41 42\nx 43 0\nsp 1 1\n", 900) + "p\n", 4},
    {"long_paragraph_subdocuments",
     repeat("rep 70 s\nsub\nrep 30 hidden\np\nendsub\n", 200) + "p\n", 3},
    {"long_paragraph_properties",
     "type 0\nalign 3\nind 1 2 3\ntabs\ntab 1 0 0 720\n" + repeat("rep 90 z\nalign 2\n", 100) +
         "p\n",
     3},
    {"long_paragraph_fonts_tags",
     repeat("rep 40 f\nfname 1 Arial\ntag 4096 1\nc t\nendtag 4096 1\n"
            "tb 3\nc u\nte\ngoto 1 2 3\n",
            120) +
         "p\n",
     3},
    {"tables_across_chunks",
     repeat("table\n" +
                repeat("rowfmt 0 0 1 0 0 2\ncellinfo 100\ncellinfo 200\nrep 30 a\np\n"
                       "rep 20 b\ncell\nrep 25 c\ncell\nrow\n",
                       20, "") +
                "endtable\nc after\np\n",
            12),
     6},
    {"sections_of_chunks",
     repeat("rep 50 w\np\n", 300) + "sec\ntype 0\n" + repeat("rep 40 v\np\n", 300), 6},
    {"beyond_the_cache", repeat("rep 70 e\np\n", 4000), 60},
    {"header_tags_repeated_after_cuts",
     repeat("tag 1 0 4\nc Author\nendtag 1 0\nrep 300 h\np\n", 60), 4},
};

// Cases print as their names.
void PrintTo(const RestartCase& c, std::ostream* os) {
    *os << c.name;
}

class ChRestartCase : public testing::TestWithParam<RestartCase> {};

TEST_P(ChRestartCase, EveryChunkRebuildsByteForByte) {
    const RestartCase& c = GetParam();
    ChRestartReport r = ch_restart_check([&] { return script_doc(c.script); });
    ASSERT_TRUE(r.ok) << r.failure;
    size_t chunks = 0;
    for (auto& s : r.built) chunks += s.size();
    EXPECT_GE((int)chunks, c.min_chunks)
        << "expected at least " << c.min_chunks << " chunks, got " << chunks;
    for (auto& s : r.built)
        for (auto& b : s) {
            // The size is unsigned, so b.size() - 2 would wrap for a shorter chunk; the test has
            // to stop before the last two bytes are read.
            ASSERT_GE(b.size(), 2u);
            EXPECT_LE(b.size(), (size_t)CH_CHUNKSIZE);
            EXPECT_EQ(b[b.size() - 2], 0xFF);
            EXPECT_EQ(b[b.size() - 1], SOTOK_ENDCHUNK);
        }
}

INSTANTIATE_TEST_SUITE_P(Scripts, ChRestartCase, testing::ValuesIn(k_cases),
                         [](const auto& i) { return std::string(i.param.name); });

// At 4,096 bytes a chunk, 10,000 characters need three. Chunks 1 and 2 both begin inside the
// paragraph, so both are rebuilt from the state saved for its start.
TEST(ChRestart, LongParagraphFillsContinuationChunks) {
    ChDoc d = script_doc("type 0\nrep 10000 abcdefghij\np\n");
    chdoc_read_all(d);
    ASSERT_EQ(chdoc_chunks(d, 0), 3);
    CHCHUNKENTRY e1 = chdoc_entry(d, 0, 1), e2 = chdoc_entry(d, 0, 2);
    EXPECT_TRUE(e1.bFlags2 & CHCE2_CONTINUATION);
    EXPECT_TRUE(e2.bFlags2 & CHCE2_CONTINUATION);
    EXPECT_EQ(e1.dwStatePos, e2.dwStatePos) << "continuations share the paragraph's restart state";
    std::string t1 = chunk_text(d, 0, 1);
    EXPECT_EQ(t1.find("{tabs"), std::string::npos) << "a continuation has no default tab token";
    // A character lost or written twice at either cut would change this total.
    EXPECT_EQ(plain_text(d).size(), 10000u);
    chdoc_close(d);
}

TEST(ChRestart, ChunkEndsAtLastCompleteParagraph) {
    ChDoc d = script_doc(repeat("rep 99 k\np\nrep 99 m\np\n", 40));
    chdoc_read_all(d);
    ASSERT_GE(chdoc_chunks(d, 0), 2);
    std::string t0 = chunk_text(d, 0, 0), t1 = chunk_text(d, 0, 1);
    // The nine characters compared are a paragraph end and the chunk's end. No {eof} stands
    // between them, because the file goes on in the next chunk.
    EXPECT_EQ(t0.substr(t0.size() - 9), "{p}\n{end}");
    EXPECT_EQ(t1.rfind("{tabs 20 empty}", 0), 0u) << "the next chunk starts a paragraph";
    CHCHUNKENTRY e1 = chdoc_entry(d, 0, 1);
    EXPECT_FALSE(e1.bFlags2 & CHCE2_CONTINUATION);
    // The paragraph begun before the cut belongs to chunk 1 as a whole; the total of 7,920 shows
    // that it is neither lost nor kept in both chunks.
    EXPECT_EQ(plain_text(d).size(), 80u * 99);
    chdoc_close(d);
}

TEST(ChRestart, StringsInLongParagraphsAreKept) {
    // Every character of strings given in a paragraph longer than a chunk reaches some chunk.
    ChDoc d = script_doc(repeat("srep 97 abcdef\n", 150) + "p\n");
    chdoc_read_all(d);
    std::string text = plain_text(d);
    EXPECT_EQ(text.size(), 150u * 97) << "expected every string character, got " << text.size();
    chdoc_close(d);
}

TEST(ChRestart, HeaderTagsCollectedOnce) {
    ChDoc d = script_doc(repeat("tag 1 0 4\nc Author\nendtag 1 0\nrep 300 h\np\n", 60));
    chdoc_read_all(d);
    // Without several cuts no paragraph would be read twice, and the count below would prove
    // nothing.
    ASSERT_GE(chdoc_chunks(d, 0), 4);
    CHSECTION* s = _CHLOCKSECTIONINFO(d.hFile, 0);
    EXPECT_EQ(s->wHdrCount, 60) << "each header tag once, although cut paragraphs are read again";
    chdoc_close(d);
}

TEST(ChRestart, EvictedChunkRebuildsAndBuildingChunkIsServed) {
    ChDoc d = script_doc(repeat("rep 70 e\np\n", 4000));
    WORD s, f;
    ASSERT_EQ(_CHREADAHEAD(d.hFile, &s, &f), 1);
    HGLOBAL first = _CHGETCHUNK(0, 0, d.hFile);
    EXPECT_NE(first, 0);
    // The bytes are copied while chunk 0 is still cached; reading on to the end evicts it, and the
    // copy is what the rebuilt chunk is compared with.
    std::vector<BYTE> c0 = chdoc_chunk(d, 0, 0);
    chdoc_read_all(d);
    // Chunk 0 is certain to have left the cache only when the section has more chunks than the
    // cache holds.
    ASSERT_GT(chdoc_chunks(d, 0), CH_CACHESIZE);
    EXPECT_EQ(chdoc_chunk(d, 0, 0), c0) << "chunk 0 was evicted and rebuilt";
    EXPECT_EQ(_CHFLUSHCHUNKS(0, 0xFFFF, d.hFile), CH_CACHESIZE) << "a full cache frees 50";
    chdoc_close(d);
}

TEST(ChRestart, FlushKeepsLaterChunks) {
    ChDoc d = script_doc(repeat("rep 70 e\np\n", 300));
    chdoc_read_all(d);
    WORD n = chdoc_chunks(d, 0);
    // The 21,000 characters need at least six chunks of 4,096 bytes, so there are chunks beyond
    // the flushed range. The range's end is exclusive, and the second flush finds nothing left in
    // it to free.
    ASSERT_GE(n, 6);
    EXPECT_EQ(_CHFLUSHCHUNKS(0, 3, d.hFile), 3) << "chunks 0, 1 and 2 are freed";
    EXPECT_EQ(_CHFLUSHCHUNKS(0, 3, d.hFile), 0);
    chdoc_close(d);
}

} // namespace
