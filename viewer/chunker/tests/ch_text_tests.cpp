// The chunker driven by the scripted test filter: section announcement, paragraphs, characters
// and their escapes, tokens, paragraph properties, tab stops, tags, font tables, header
// information, sub-documents, tables, section and file ends.
#include <cstring>
#include "ch_test_util.h"

namespace {

// The tab block that opens a chunk starting with a paragraph. It must stay above k_cases: objects
// at namespace scope in one file are initialized in the order they are defined, and the expected
// texts there are built from this string.
const std::string k_tabs = "{tabs 20 empty}";

// The script is a plain C string and ends at its first zero, so a zero byte meant for the filter
// is written in hex with hx, as in ansi_ff_and_zero. The id has a default, so a case names one
// only when it needs another character set.
struct TextCase {
    const char* name;
    const char* script;
    std::string chunk0;
    WORD id = 4900; // the script's file id: 4901 gives the PC character set
};

// Scripts of one chunk and the decoded chunk they give.
const TextCase k_cases[] = {
    {"paragraphs", "type 0\nc Hello\np\nc World\np\n", k_tabs + "Hello{p}\nWorld{p}\n{eof}{end}"},
    {"empty_text", "type 0\n", k_tabs + "{eof}{end}"},
    {"ansi_ff_and_zero", "type 0\nhx FF 00 41\np\n", k_tabs + "{x FF/1}{noansi}A{p}\n{eof}{end}"},
    {"charx_and_special", "type 0\nx 41 1\nsp 1 1\nsp 4 2\np\n",
     k_tabs + "{x 41/1}{tab}{sp 4/2}{p}\n{eof}{end}"},
    {"attributes_height_font", "type 0\nattr 2 1\nh 24\nfid 7\nc b\nattr 2 0\np\n",
     k_tabs + "{attr 2 1}{h 24}{font 7}b{attr 2 0}{p}\n{eof}{end}"},
    {"align_after_text_goes_first", "type 0\nc abc\nalign 3\np\n",
     k_tabs + "{align 3}abc{p}\n{eof}{end}"},
    {"second_align_replaces_first", "type 0\nalign 2\nc a\nalign 4\np\n",
     k_tabs + "{align 4}a{p}\n{eof}{end}"},
    {"properties_in_order_given", "type 0\nc x\nind 10 20 30\nmarg 1 2\nspc 1 2 3 4\np\n",
     k_tabs + "{ind 10 20 30}{marg 1 2}{spc 1 2 3}x{p}\n{eof}{end}"},
    {"tab_stops_over_default_block", "type 0\ntabs\ntab 1 0 0 720\nc t\np\n",
     "{tabs 20 1@720 - - - - - - - - - - - - - - - - - - -}t{p}\n{eof}{end}"},
    {"tab_stops_second_paragraph", "type 0\np\ntabs\ntab 2 0 0 1440\nc t\np\n",
     k_tabs + "{p}\n{tabs 1 2@1440}t{p}\n{eof}{end}"},
    {"string", "type 0\ns ab\\c\np\n", k_tabs + "ab\\x5Cc{p}\n{eof}{end}"},
    {"tag_tokens", "type 0\ntb 5\nc q\nte\ntag 4096 3\nc r\nendtag 4096 3\np\n",
     k_tabs + "{tb 5}q{te}{tag 4096 3}r{endtag 4096 3}{p}\n{eof}{end}"},
    {"other_tag_types_write_nothing", "type 0\ntag 5 1\nc a\nendtag 5 1\ntag 65536 1\np\n",
     k_tabs + "a{p}\n{eof}{end}"},
    {"local_string_goto_line", "type 0\nloc 70000\ngoto 1 100 200\nline 3 5 6 128 10 20\np\n",
     k_tabs + "{loc 70000}{goto 1 100 200}{line 3 5 6}{p}\n{eof}{end}"},
    {"subdocument_dropped",
     "type 0\nc a\nsub\nc hidden\np\nsub\nc deeper\nendsub\nc more\nendsub\n"
     "c b\np\n",
     k_tabs + "ab{p}\n{eof}{end}"},
    {"graphic_objects_numbered", "type 0\nobj 1\nc a\nobj 5\np\n",
     k_tabs + "{obj 0}a{obj 1}{p}\n{eof}{end}"},
    {"font_by_name_once", "type 0\nfname 2 Arial\nc a\nfname 2 Arial\nfname 2 Times\np\n",
     k_tabs + "{font 1073741824}a{font 1073741824}{font 1073741825}{p}\n{eof}{end}"},
    {"table",
     "type 0\ntable\nrowfmt 0 0 1 0 0 2\ncellinfo 100\ncellinfo 200\nc a\ncell\nc b\ncell\n"
     "row\nendtable\np\n",
     k_tabs + "{table 0}a{cell}b{cell}{row}\n{endtable}{p}\n{eof}{end}"},
    {"header_tag_not_in_text", "type 0\ntag 1 0 6\nc The title\nendtag 1 0\nc body\np\n",
     k_tabs + "body{p}\n{eof}{end}"},
    {"break_kinds_without_meaning_write_nothing", "type 0\nc a\nbrk 11\nbrk 7\nbrk 4\nc b\np\n",
     k_tabs + "ab{p}\n{eof}{end}"},
    // The map goes through the OEM conversion: 0x82 is e-acute.
    {"pc_character_set", "type 0\nhx 82\np\n", k_tabs + "\\xE9{p}\n{eof}{end}", 4901},
};

// Cases print as their names.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class ChTextCase : public testing::TestWithParam<TextCase> {};

TEST_P(ChTextCase, DecodedChunk) {
    const TextCase& c = GetParam();
    ChDoc d = script_doc(c.script, c.id);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    // The expected text covers chunk 0 only, so a script that spilled into a second chunk would go
    // partly unchecked.
    ASSERT_EQ(chdoc_chunks(d, 0), 1);
    EXPECT_EQ(chunk_text(d, 0, 0), c.chunk0);
    chdoc_close(d);
    // The same script then goes through the restart check on documents of its own, so each item
    // tested here is also tested when its chunk is rebuilt.
    expect_restart_ok(c.script, c.id);
}

INSTANTIATE_TEST_SUITE_P(Scripts, ChTextCase, testing::ValuesIn(k_cases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ChText, SectionNamesAndSecondSection) {
    ChDoc d = script_doc("type 0\nc one\np\nsec\ntype 0\nname Notes\nc two\np\nsec\ntype 0\nc 3\n");
    ASSERT_TRUE(d.chunker);
    // 9 is neither an expected section nor an expected flag, so the checks below show that the
    // call wrote both answers.
    WORD section = 9, first = 9;
    ASSERT_EQ(_CHREADAHEAD(d.hFile, &section, &first), 1);
    EXPECT_EQ(section, 0);
    EXPECT_EQ(first, 1);
    ASSERT_EQ(_CHREADAHEAD(d.hFile, &section, &first), 1);
    EXPECT_EQ(section, 1) << "the second read-ahead builds the first chunk of section 1";
    EXPECT_EQ(first, 1);
    chdoc_read_all(d);
    ASSERT_EQ(chdoc_sections(d), 3);
    // A section without a name is called after its place counted from 1. The named second section
    // still uses up its number, so the third is "Document 3".
    const char* names[] = {"Document 1", "Notes", "Document 3"};
    for (WORD i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        CHSECTION* s = _CHLOCKSECTIONINFO(d.hFile, i);
        ASSERT_NE(s, nullptr);
        EXPECT_STREQ(s->szName, names[i]);
        EXPECT_EQ(s->wFlags & CHSF_COMPLETE, CHSF_COMPLETE);
        EXPECT_EQ(chdoc_chunks(d, i), 1);
    }
    // A section followed by another ends in {end} alone; {eof} does not appear here, as the file
    // has not ended.
    EXPECT_EQ(chunk_text(d, 0, 0), k_tabs + "one{p}\n{end}");
    EXPECT_EQ(chunk_text(d, 1, 0), k_tabs + "two{p}\n{end}");
    // With everything built, the call answers 0, yet it still fills in its arguments: the last
    // section, and no first chunk.
    EXPECT_EQ(_CHREADAHEAD(d.hFile, &section, &first), 0);
    EXPECT_EQ(section, 2);
    EXPECT_EQ(first, 0);
    chdoc_close(d);
}

TEST(ChText, FontTableAndHeaderInformation) {
    ChDoc d = script_doc("type 0\nfonts\nfont 1 2 Courier New\nfont 9 0 Symbol\nendfonts\nhdr\n"
                         "hdrentry 4 Author Jones\nendhdr\ntag 1 0 6\nc Report\np\nc two\n"
                         "endtag 1 0\nc body\np\n");
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    CHSECTION* s = _CHLOCKSECTIONINFO(d.hFile, 0);
    // A missing entry must stop the test here, because f[1] is read below.
    ASSERT_EQ(s->wFontCount, 2);
    const CHFONTENTRY* f = (const CHFONTENTRY*)GlobalLock(s->hFonts);
    EXPECT_EQ(f[0].dwId, 1u);
    EXPECT_EQ(f[0].wFamily, 2);
    EXPECT_STREQ(f[0].szName, "Courier New");
    EXPECT_STREQ(f[1].szName, "Symbol");
    GlobalUnlock(s->hFonts);
    // One entry comes from the hdr block and one from the tag; both are stored one after the other
    // in the same memory block.
    ASSERT_EQ(s->wHdrCount, 2);
    const BYTE* h = (const BYTE*)GlobalLock(s->hHdrInfo);
    // Property entry: id 4, name 6, value 5, "Author", "Jones" (17 bytes).
    const BYTE entry[] = {4, 0, 6, 0, 5, 0, 'A', 'u', 't', 'h', 'o', 'r', 'J', 'o', 'n', 'e', 's'};
    EXPECT_EQ(memcmp(h, entry, sizeof entry), 0);
    // The 6 at the front is the last number of the tag line. The paragraph end between the two
    // texts is kept as FF 03 01, and after the last text stands FF 03 32, so the entry has 4 + 6 +
    // 3 + 3 + 3 = 19 bytes.
    const BYTE tag[] = {6,    0, 0, 0,   'R', 'e', 'p',  'o', 'r', 't',
                        0xFF, 3, 1, 't', 'w', 'o', 0xFF, 3,   0x32};
    // 17 and 19 bytes make 36. The size is checked before the second comparison, so that the
    // comparison stays within the bytes in use.
    ASSERT_EQ(s->wHdrUsed, sizeof entry + sizeof tag);
    EXPECT_EQ(memcmp(h + sizeof entry, tag, sizeof tag), 0);
    GlobalUnlock(s->hHdrInfo);
    // Neither the tagged text nor the paragraph end inside the tag reaches the chunk, which holds
    // the body's single paragraph.
    EXPECT_EQ(chunk_text(d, 0, 0), k_tabs + "body{p}\n{eof}{end}");
    chdoc_close(d);
}

TEST(ChText, ListItemsFromTags) {
    ChDoc d = script_doc("type 0\ntag 4098 0 8 100\nendtag 4098 0\ntag 4098 1 8 101\n"
                         "endtag 4098 1\ntag 4098 2 8 102\nendtag 4098 2\np\n");
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    DWORD item[2] = {};
    // The list is found by the tag type and the item by the tag's second number. The answer is the
    // two values that follow: item 2 of list 4098 gives 8 and 102.
    EXPECT_EQ(_CHGETLISTITEM(d.hFile, 4098, 2, item), 0);
    EXPECT_EQ(item[0], 8u);
    EXPECT_EQ(item[1], 102u);
    // The sevens show that a failing request leaves the caller's array as it was. The first
    // request names a list that no tag made.
    DWORD untouched[2] = {7, 7};
    EXPECT_EQ(_CHGETLISTITEM(d.hFile, 4097, 0, untouched), -1);
    EXPECT_EQ(_CHGETLISTITEM(d.hFile, 4098, 3, untouched), -1) << "an item the list lacks";
    EXPECT_EQ(untouched[0], 7u);
    chdoc_close(d);
}

// A type line in the middle of a section neither changes its type nor opens a new one: both
// paragraphs land in the same text chunk.
TEST(ChText, SecondSectionTypeChangesNothing) {
    ChDoc d = script_doc("type 0\nc a\np\ntype 1\nc b\np\n");
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    CHSECTION* s = _CHLOCKSECTIONINFO(d.hFile, 0);
    EXPECT_EQ(s->wType, SOSECT_TEXT);
    EXPECT_EQ(chunk_text(d, 0, 0), k_tabs + "a{p}\nb{p}\n{eof}{end}");
    chdoc_close(d);
}

TEST(ChText, GetInfoKindTwoLeavesAnswer) {
    // _SOGETINFO is reached by the filter; the chunker's routine is exported by name.
    HINSTANCE ch = GetModuleHandle("KV89CH");
    // GetModuleHandle finds a module only if it is already loaded and does not add to its use
    // count, so there is nothing to free afterwards.
    ASSERT_NE(ch, 0);
    auto info = (SoProc<SO_GETINFO>)GetProcAddress(ch, "_SOGETINFO");
    ASSERT_NE(info, nullptr);
    BYTE out[4] = {9, 9, 9, 9};
    // Kind 2 is answered with 1 although nothing is stored, so the return value alone does not
    // tell a caller that the buffer was filled.
    EXPECT_EQ(info(2, out, 0, 0), 1);
    EXPECT_EQ(out[0], 9);
}

} // namespace
