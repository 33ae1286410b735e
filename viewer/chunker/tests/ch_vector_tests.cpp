// Vector chunks through the scripted filter: the header and palette a section keeps, items kept
// whole while the chunk grows, chunks closed at the item break past their usable bytes, the
// chain of continuations rebuilt by replay, and the items the chunker refuses.
#include <kvchvector.h>
#include "ch_test_util.h"

namespace {

// The vhdr numbers are left, top, right, bottom, the two unit counts, flags and background colour,
// in the order the script filter reads them; 16777215 is 0xFFFFFF.
const char k_head[] = "type 6\nvhdr 0 0 1000 800 1000 1000 1 16777215\n";

// A vector script: the header, then the body lines.
std::string vec_script(const std::string& body) {
    return k_head + body;
}

// Lines of n items of len bytes, each followed by an item break.
std::string items(int n, int len, int id = SOVO_POLYPOINTS) {
    // In a chunk each item costs len + 4 bytes, for its id and length words, so 96-byte items take
    // 100 bytes each. The tests count on this sum to know where a chunk closes.
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "vo " + std::to_string(id) + " " + std::to_string(len) + "\nbrk 10\n";
    return s;
}

// The items of a vector chunk: id and length of each, up to its end word; {0xFFFF, 0} ends it,
// {0, 0} marks a chunk cut short.
std::vector<std::pair<WORD, WORD>> chunk_items(const std::vector<BYTE>& b) {
    std::vector<std::pair<WORD, WORD>> out;
    size_t at = 0;
    while (at + 2 <= b.size()) {
        WORD id = kv_get16(&b[at]);
        // The end word has no length word after it, so the id must be tested before a length is
        // read; a chunk of two bytes, FF FF, is complete.
        if (id == CHVEC_END) return out.push_back({CHVEC_END, 0}), out;
        if (at + 4 > b.size()) break;
        WORD len = kv_get16(&b[at + 2]);
        out.push_back({id, len});
        // A length that runs past the buffer leaves the loop, so such an item is still listed but
        // {0, 0} follows it in place of the end pair. The offset is a size_t and does not wrap at
        // 65,536.
        at += 4 + len;
    }
    out.push_back({0, 0});
    return out;
}

TEST(ChVector, HeaderPaletteAndItemsAsTheFilterSentThem) {
    // Negative numbers survive the filter's unsigned parse because they are cast to 16 bits: -5 is
    // kept as 0xFFFB. The background 33554687 is 0x020000FF.
    std::string text = "type 6\nvhdr -5 10 300 -200 1440 720 13 33554687\n"
                       "pal\npalent 255 128 1\npalent 7 8 9\nendpal\n"
                       "vd 777 00 00 00 00 64 00 32 00\nbrk 10\nvd 262 FF 00 00 00\neof\n";
    ChDoc d = script_doc(text);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    CHSECTION* s = _CHLOCKSECTIONINFO(d.hFile, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->wType, SOSECT_VECTOR);
    EXPECT_STREQ(s->szName, "Image 1");
    // Words lie low byte first after the size word 20: -200 is 0xFF38, stored 38 FF, and 1440 is
    // 0x05A0, stored A0 05. The last four bytes are the background colour.
    BYTE want_header[20] = {20,   0, 0xFB, 0xFF, 10, 0, 0x2C, 1, 0x38, 0xFF,
                            0xA0, 5, 0xD0, 2,    13, 0, 0xFF, 0, 0,    2};
    EXPECT_EQ(std::vector<BYTE>(s->vecHeader, s->vecHeader + 20),
              std::vector<BYTE>(want_header, want_header + 20));
    ASSERT_EQ(s->wPaletteCount, 2);
    const BYTE* pal = (const BYTE*)GlobalLock(s->hPalette);
    EXPECT_EQ(std::vector<BYTE>(pal, pal + 8), (std::vector<BYTE>{1, 128, 255, 0, 9, 8, 7, 0}))
        << "entries are stored third, second, first argument, 0";
    GlobalUnlock(s->hPalette);
    EXPECT_EQ(chdoc_chunks(d, 0), 1);
    // The vd bytes are little-endian too: 64 00 32 00 gives 100 and 50. Both items go through
    // SO_VECTOROBJECT, yet id 262 must decode as an attribute.
    std::string want = "SOVO_RECTANGLE 0 0 100 50\nSOVA_TEXTCOLOR 000000FF\n{end}\n";
    EXPECT_EQ(chdecode_vector(chdoc_chunk(d, 0, 0)), want);
    chdoc_close(d);
}

TEST(ChVector, PaletteGrowsBySixteenAndStartsAgainWhenAsked) {
    std::string forty;
    for (int i = 0; i < 40; ++i) forty += "palent " + std::to_string(i) + " 0 0\n";
    // Palette commands are announcement lines, so the palette can be checked without reading any
    // content. There is no endpal here, and the entries must count all the same.
    ChDoc d = script_doc("type 6\npal\n" + forty + "eof\n");
    ASSERT_TRUE(d.chunker);
    CHSECTION* s = _CHLOCKSECTIONINFO(d.hFile, 0);
    ASSERT_EQ(s->wPaletteCount, 40);
    EXPECT_EQ(GlobalSize(s->hPalette), 48u * 4) << "40 entries take three blocks of 16";
    const BYTE* pal = (const BYTE*)GlobalLock(s->hPalette);
    EXPECT_EQ(pal[39 * 4 + 2], 39) << "the 40th entry's red lies at byte 2";
    GlobalUnlock(s->hPalette);
    chdoc_close(d);

    d = script_doc("type 6\npal\n" + forty + "pal\npalent 1 2 3\neof\n");
    s = _CHLOCKSECTIONINFO(d.hFile, 0);
    EXPECT_EQ(s->wPaletteCount, 1) << "a second start frees the first palette";
    EXPECT_EQ(GlobalSize(s->hPalette), 16u * 4) << "a palette begins with 16 entries";
    chdoc_close(d);
}

TEST(ChVector, LargeItemsGrowTheChunkAndStayWhole) {
    struct Case {
        const char* name;
        int len;
        DWORD size;
    } cases[] = {
        {"fits_the_first_block", 4000, 4096},
        {"six_thousand_bytes", 6000, 8192},
        {"beyond_8186_bytes", 9000, 12288},
        {"largest_content", CHVEC_CONTENTMAX - 16, 65536},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // No item break stands between the two items, so the chunk has no point to close at and
        // must grow until both fit.
        std::string text = vec_script("vo 771 8\nvo 787 " + std::to_string(k.len) + "\neof\n");
        ChDoc d = script_doc(text);
        ASSERT_TRUE(d.chunker);
        chdoc_read_all(d);
        ASSERT_EQ(chdoc_chunks(d, 0), 1);
        CHCHUNKENTRY e = chdoc_entry(d, 0, 0);
        // EXPECT_EQ takes its arguments by reference, which a packed field cannot bind to, so the
        // fields are copied first.
        DWORD size = e.dwSize;
        WORD len = e.wLength;
        EXPECT_EQ(size, k.size) << "expected a chunk of " << k.size << ", got " << size;
        // The length covers the content without the end word: 8 + 4 for the first item, then 4 +
        // k.len. With 6000 that is 6,016, which needs a chunk of 8,192 bytes. The largest case
        // comes to exactly CHVEC_CONTENTMAX.
        EXPECT_EQ(len, 12 + 4 + k.len);
        auto got = chunk_items(chdoc_chunk(d, 0, 0));
        std::vector<std::pair<WORD, WORD>> want = {{771, 8}, {787, (WORD)k.len}, {CHVEC_END, 0}};
        EXPECT_EQ(got, want);
        chdoc_close(d);
        expect_restart_ok(text);
    }
}

TEST(ChVector, ChunksCloseAtTheFirstItemBreakPastTheirUsableBytes) {
    // 100 items of 96 bytes: 40 fit below 4,094 bytes of content, the 41st ends past it.
    std::string text = vec_script(items(100, 96) + "eof\n");
    ChDoc d = script_doc(text);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    ASSERT_EQ(chdoc_chunks(d, 0), 3);
    DWORD before = 0;
    for (WORD c = 0; c < 3; ++c) {
        SCOPED_TRACE("chunk " + std::to_string(c));
        // The entry's packed fields are read by value.
        CHCHUNKENTRY e = chdoc_entry(d, 0, c);
        DWORD start = e.dwStartCount, state = e.dwStatePos;
        DWORD first_state = chdoc_entry(d, 0, 0).dwStatePos;
        WORD flags = e.bFlags2, len = e.wLength;
        EXPECT_EQ(start, before) << "expected the items before the chunk";
        WORD want_flags = c ? CHCE2_CONTINUATION | CHCE2_NORESTORE : 0;
        EXPECT_EQ(flags, want_flags);
        EXPECT_EQ(state, first_state)
            << "every chunk of the chain keeps its first chunk's restart state";
        // The last pair is the end mark, not an item, so it is left out of the count.
        size_t n = chunk_items(chdoc_chunk(d, 0, c)).size() - 1;
        WORD want_len = (WORD)(n * 100);
        EXPECT_EQ(len, want_len);
        // The last chunk takes what is left: 100 - 2 * 41 = 18 items, a length of 1,800.
        if (c < 2) {
            EXPECT_EQ(n, 41u) << "expected 41 items, got " << n;
        }
        before += (DWORD)n;
    }
    EXPECT_EQ(before, 100u);
    chdoc_close(d);
    expect_restart_ok(text);
}

// Each vec_script repeats the type and header, as every section is announced from the lines at its
// own start. One case puts two items before a single break, so a replay must not stop between
// them. The last case fills 60 chunks, at 41 items of 96 bytes each.
TEST(ChVector, ReplayRebuildsEveryChunkAloneAcrossSectionsAndOtherTypes) {
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"one_section", vec_script(items(300, 60) + "eof\n")},
        {"items_between_breaks",
         vec_script(items(50, 30) + "vo 787 20\nvo 787 20\nbrk 10\n" + items(120, 70) + "eof\n")},
        {"two_vector_sections",
         vec_script(items(90, 100) + "sec\n") + vec_script(items(150, 50) + "eof\n")},
        {"text_after_vector",
         vec_script(items(90, 100) + "sec\n") + "type 0\nrep 5000 x\np\nc end\np\neof\n"},
        {"vector_after_text",
         "type 0\nrep 6000 y\np\nsec\n" + vec_script(items(90, 100)) + "eof\n"},
        {"many_chunks_past_the_cache", vec_script(items(60 * 41, 96) + "eof\n")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        expect_restart_ok(k.text);
    }
}

TEST(ChVector, ChunkRebuiltAfterALaterOneReplaysFromItsChainsStart) {
    // At 41 items a chunk, 200 items fill four chunks and leave 36 items for a fifth, so neither
    // chunk compared below is the last.
    std::string text = vec_script(items(200, 96) + "eof\n");
    ChDoc ref = script_doc(text);
    chdoc_read_all(ref);
    ASSERT_GE(chdoc_chunks(ref, 0), 4);
    // These bytes come from a document read straight through, and serve as the reference for the
    // rebuilt ones.
    std::vector<BYTE> third = chdoc_chunk(ref, 0, 2), fourth = chdoc_chunk(ref, 0, 3);
    chdoc_close(ref);

    ChDoc d = script_doc(text);
    chdoc_read_all(d);
    // Without the flush the chunk built by the read above could be answered, and no replay would
    // be tested.
    _CHFLUSHCHUNKS(0, 0xFFFF, d.hFile);
    EXPECT_EQ(chdoc_chunk(d, 0, 3), fourth) << "the fourth chunk rebuilt alone";
    _CHFLUSHCHUNKS(0, 0xFFFF, d.hFile);
    // The filter now stands past the third chunk, so it must go back to the restart state the
    // whole chain shares and replay from the first chunk.
    EXPECT_EQ(chdoc_chunk(d, 0, 2), third) << "the third chunk rebuilt after the fourth";
    // The last flush dropped the fourth chunk as well, so this is a second rebuild and not the one
    // compared above.
    EXPECT_EQ(chdoc_chunk(d, 0, 3), fourth) << "the fourth again, where the filter stopped";
    chdoc_close(d);
}

TEST(ChVector, EmptySectionHasOneChunkOfTheEndWord) {
    ChDoc d = script_doc(vec_script("eof\n"));
    chdoc_read_all(d);
    ASSERT_EQ(chdoc_chunks(d, 0), 1);
    // Even with no items a section keeps one chunk, so a reader finds an end word there.
    EXPECT_EQ(chdoc_chunk(d, 0, 0), (std::vector<BYTE>{0xFF, 0xFF}));
    EXPECT_TRUE(_CHLOCKSECTIONINFO(d.hFile, 0)->wFlags & CHSF_EMPTY);
    chdoc_close(d);
}

TEST(ChVector, RefusedItemsEndTheFileWithTheFiltersError) {
    struct Case {
        const char* name;
        std::string body;
    } cases[] = {
        {"item_past_sixteen_bits", "vo 787 65532\nbrk 10\n"},
        {"content_past_sixteen_bits_between_breaks", "vo 787 40000\nvo 787 30000\nbrk 10\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The valid first item takes only 12 bytes, far from the usable end, so its break leaves
        // the chunk open and the refused item lands in that same chunk. An item of 65,532 bytes
        // takes 65,536 with its two words; 40,000 and 30,000 fit alone but add up to 70,008.
        ChDoc d = script_doc(vec_script("vo 771 8\nbrk 10\n" + k.body + "eof\n"));
        ASSERT_TRUE(d.chunker);
        EXPECT_LT(chdoc_read_all(d, 10), 10) << "read-ahead must end";
        EXPECT_EQ(chdoc_chunks(d, 0), 0) << "the chunk is never complete";
        chdoc_close(d);
    }
}

TEST(ChVector, RebuildThatDiffersFromItsBuildGivesNoChunk) {
    // The first chunk closes after 41 of the 45 items, so vdrift falls in the second. Its length
    // moves on by 4, modulo 64, at each reading, so two readings in a row never agree.
    std::string text = vec_script(items(45, 96) + "vdrift 787\nbrk 10\n" + items(60, 96) + "eof\n");
    ChDoc d = script_doc(text);
    chdoc_read_all(d);
    ASSERT_GE(chdoc_chunks(d, 0), 2);
    _CHFLUSHCHUNKS(0, 0xFFFF, d.hFile);
    // This rebuild stops at the 41st break, before the vdrift line is read.
    EXPECT_NE(_CHGETCHUNK(0, 0, d.hFile), 0) << "the first chunk holds none of the drifting item";
    _CHFLUSHCHUNKS(0, 0xFFFF, d.hFile);
    // Replaying to the second chunk reads vdrift again and gets another length than the first
    // build had, so the caller must be ready for a zero answer.
    EXPECT_EQ(_CHGETCHUNK(0, 1, d.hFile), 0) << "a rebuild that differs bails out";
    chdoc_close(d);
}

} // namespace
