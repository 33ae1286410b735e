// The faults the chunker is mended against: a single item larger than an empty chunk, taking over
// a cached buffer that is too small when memory is short, a filter read or section call that makes
// no progress, an unbalanced sub-document, and the filter's own bail-out.
#include <kvutil.h>
#include "ch_test_util.h"

namespace {

// Runs body inside a catch point of the test's own; answers the bail-out code, or 0.
template <class F> int with_catch(F&& body) {
    CATCHBUF buf{};
    EXPECT_TRUE(UTPUSHBAILOUT(&buf));
    int code = w16_catch(&buf, body);
    UTPOPBAILOUT();
    return code;
}

// Takes global memory until a block of 64 bytes no longer comes; frees it again on destruction.
struct MemoryFiller {
    std::vector<HGLOBAL> blocks;
    MemoryFiller() {
        for (DWORD size = 0x00F00000; size >= 64; size /= 2)
            while (HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size)) blocks.push_back(h);
    }
    ~MemoryFiller() {
        for (HGLOBAL h : blocks) GlobalFree(h);
    }
};

TEST(ChFault, StringLargerThanAnEmptyChunkIsSplit) {
    // One string call of 8,000 characters inside a paragraph: it fills two chunks and more, and
    // read-ahead ends with every character kept.
    std::string text = "type 0\nc start\nsrep 8000 z\nc end\np\n";
    ChDoc d = script_doc(text);
    int built = chdoc_read_all(d, 100);
    EXPECT_LT(built, 100) << "read-ahead must end";
    EXPECT_EQ(chdoc_chunks(d, 0), 3);
    size_t chars = 0;
    for (WORD c = 0; c < chdoc_chunks(d, 0); ++c) {
        std::string t = chunk_text(d, 0, c);
        for (char ch : t) chars += ch == 'z';
    }
    EXPECT_EQ(chars, 8000u) << "expected every character of the string";
    chdoc_close(d);
    expect_restart_ok(text);
}

TEST(ChFault, TakeOverChecksTheBufferSize) {
    std::string text = "type 0\n";
    for (int i = 0; i < 12; ++i) text += "rep 3000 m\np\n";
    ChDoc ref = script_doc(text);
    chdoc_read_all(ref);
    std::vector<BYTE> want = chdoc_chunk(ref, 0, 3);
    chdoc_close(ref);

    ChDoc d = script_doc(text);
    WORD s, f;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(_CHREADAHEAD(d.hFile, &s, &f), 1);
    // Chunk 2 becomes the least recently used and is given a smaller buffer, as a chunk of
    // another format would have.
    HGLOBAL lru = _CHGETCHUNK(0, 2, d.hFile);
    ASSERT_NE(_CHGETCHUNK(0, 1, d.hFile), 0);
    ASSERT_NE(_CHGETCHUNK(0, 0, d.hFile), 0);
    ASSERT_NE(GlobalReAlloc(lru, 100, GMEM_MOVEABLE), 0);
    {
        MemoryFiller full;
        ASSERT_EQ(GlobalAlloc(GMEM_MOVEABLE, CH_CHUNKSIZE), 0) << "memory must be short";
        ASSERT_EQ(_CHREADAHEAD(d.hFile, &s, &f), 1);
    }
    HGLOBAL h = _CHGETCHUNK(0, 3, d.hFile);
    ASSERT_NE(h, 0);
    EXPECT_GE(GlobalSize(h), (DWORD)CH_CHUNKSIZE)
        << "expected a chunk buffer of 4096 bytes, got " << GlobalSize(h);
    EXPECT_EQ(chdoc_chunk(d, 0, 3), want);
    chdoc_close(d);
}

TEST(ChFault, ReadWithoutProgressEndsTheFile) {
    ChDoc d = script_doc("type 0\nc a\np\nstuck\n");
    ASSERT_TRUE(d.chunker);
    WORD s, f;
    int code = with_catch([&] { _CHREADAHEAD(d.hFile, &s, &f); });
    EXPECT_EQ(code, UTBAIL_FILTER) << "expected the filter's bail-out code";
    int more = 0;
    for (int i = 0; i < 5; ++i) more += _CHREADAHEAD(d.hFile, &s, &f);
    EXPECT_EQ(more, 0) << "read-ahead must not build the same chunk again on every tick";
    chdoc_close(d);
}

TEST(ChFault, ReadThatReturnsEarlyWithContentGoesOn) {
    ChDoc d = script_doc("type 0\nc a\nret\nc b\np\n");
    chdoc_read_all(d, 10);
    EXPECT_EQ(chunk_text(d, 0, 0), "{tabs 20 empty}ab{p}\n{eof}{end}");
    chdoc_close(d);
}

TEST(ChFault, FailingSectionCallEndsTheFile) {
    ChDoc first = script_doc("failsection\n");
    EXPECT_FALSE(first.chunker) << "a failing first section fails the start";
    chdoc_close(first);
    ChDoc d = script_doc("type 0\nc a\np\nsec\nfailsection\nc b\n");
    ASSERT_TRUE(d.chunker);
    WORD s, f;
    int answers = 0;
    for (int i = 0; i < 5; ++i) answers += _CHREADAHEAD(d.hFile, &s, &f);
    EXPECT_LE(answers, 1) << "expected read-ahead to stop after the failing section";
    EXPECT_EQ(chunk_text(d, 0, 0), "{tabs 20 empty}a{p}\n{end}");
    chdoc_close(d);
}

TEST(ChFault, UnbalancedSubdocumentStillEndsTheFile) {
    ChDoc d = script_doc("type 0\nc a\nsub\nc lost\n");
    EXPECT_LT(chdoc_read_all(d, 10), 10);
    EXPECT_EQ(chunk_text(d, 0, 0), "{tabs 20 empty}a{eof}{end}");
    chdoc_close(d);
}

// Sections past what the local heap's section table holds (a block of at most 65,535 bytes) end
// the file as memory running out does; none is written past the table.
TEST(ChFault, MoreSectionsThanTheTableHoldsEndTheFile) {
    std::string script = "type 0\nc a\np\n";
    for (int i = 0; i < 450; ++i) script += "sec\ntype 0\nc a\np\n";
    ChDoc d = script_doc(script + "eof\n");
    ASSERT_TRUE(d.chunker);
    int code = with_catch([&] { chdoc_read_all(d, 5000); });
    EXPECT_TRUE(code == 0 || code == UTBAIL_NOMEMORY) << code;
    EXPECT_GT(chdoc_sections(d), 255u);
    EXPECT_LE(chdoc_sections(d) * sizeof(CHSECTION), 0xFFFFu);
    chdoc_close(d);
}

TEST(ChFault, FilterBailOutReachesTheCatchPoint) {
    ChDoc d = script_doc("type 0\nc a\nbail\n");
    WORD s, f;
    EXPECT_EQ(with_catch([&] { _CHREADAHEAD(d.hFile, &s, &f); }), UTBAIL_FILTER);
    chdoc_close(d);
}

} // namespace
