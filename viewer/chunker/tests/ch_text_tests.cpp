// The chunker driven by the scripted test filter: section announcement, paragraphs, characters
// and their escapes, tokens, paragraph properties, tab stops, tags, font tables, header
// information, sub-documents, tables, section and file ends.
#include "ch_test_util.h"

namespace {

constexpr const char* k_tabs = "{tabs 20 empty}";

TEST(ChText, ParagraphsAndFileEnd) {
    ChDoc d = script_doc("type 0\nc Hello\np\nc World\np\n");
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    EXPECT_EQ(chdoc_sections(d), 1);
    EXPECT_EQ(chdoc_chunks(d, 0), 1);
    EXPECT_EQ(chunk_text(d, 0, 0), std::string(k_tabs) + "Hello{p}\nWorld{p}\n{eof}{end}");
    CHSECTION* s = _CHLOCKSECTIONINFO(d.hFile, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->szName, "Document 1");
    EXPECT_EQ(s->wFlags & CHSF_COMPLETE, CHSF_COMPLETE);
    chdoc_close(d);
}

} // namespace
