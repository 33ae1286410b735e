// Text extraction from chunks the tests write in the chunk formats: document tokens (special and
// flagged characters, breaks, hidden characters, tags), sheet cells (a number between two texts),
// database records with fixed and variable text fields, drawing items; and damaged chunks whose
// counts and offsets point past their bytes, which must end cleanly within the chunk.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include <kvchcell.h>
#include <kvchvector.h>
#include "vw_private.h"

namespace {

// What one extraction gave: the text and each character's offset, and the tag marks met.
struct Out {
    std::string text;
    std::vector<WORD> offsets;
    std::vector<std::string> tags;
};

void note_tag(void* ctx, BOOL end, DWORD type, DWORD id, WORD offset) {
    ((Out*)ctx)->tags.push_back((end ? "end " : "begin ") + std::to_string(type) + " " +
                                std::to_string(id) + " @" + std::to_string(offset));
}

template <typename F> Out run(F extract, DWORD room = 8192) {
    std::vector<BYTE> text(room + 2);
    std::vector<WORD> offs(room + 2);
    Out o;
    VWEXTRACT x = {text.data(), offs.data(), room, 0, note_tag, &o};
    extract(&x);
    o.text.assign((const char*)text.data(), x.count);
    o.offsets.assign(offs.begin(), offs.begin() + x.count);
    return o;
}

void put16(std::vector<BYTE>& v, size_t at, WORD x) {
    if (v.size() < at + 2) v.resize(at + 2);
    v[at] = (BYTE)x;
    v[at + 1] = (BYTE)(x >> 8);
}
void add(std::vector<BYTE>& v, std::initializer_list<BYTE> b) {
    v.insert(v.end(), b);
}
void add(std::vector<BYTE>& v, const std::string& s) {
    v.insert(v.end(), s.begin(), s.end());
}

// Document tokens: each character or token that stands for one gives it; the rest give nothing.
TEST(Extract, DocumentTokensGiveTheirCharacters) {
    std::vector<BYTE> c;
    add(c, {0xFF, SOTOK_PARAALIGN, 1, 0});
    add(c, "ab");
    add(c, {0xFF, SOTOK_SPECIALCHAR, 1, 1});  // tab
    add(c, {0xFF, SOTOK_SPECIALCHAR, 1, 11}); // tab in a table cell
    add(c, {0xFF, SOTOK_SPECIALCHAR, 1, 2});  // no ANSI form
    add(c, {0xFF, SOTOK_SPECIALCHAR, 1, 4});  // page break
    add(c, {0xFF, SOTOK_SPECIALCHAR, 1, 5});  // line break
    add(c, {0xFF, SOTOK_SPECIALCHAR, 1, 6});  // hard space
    add(c, {0xFF, SOTOK_SPECIALCHAR, 1, 7});  // hard hyphen
    add(c, {0xFF, SOTOK_SPECIALCHAR, 5, 6});  // hidden
    add(c, {0xFF, SOTOK_SPECIALCHAR, 1, 8});  // page number: no text
    add(c, {0xFF, SOTOK_CHARX, 1, 'x'});
    add(c, {0xFF, SOTOK_CHARX, 4, 'y'}); // hidden
    add(c, {0, 'c'});
    add(c, {0xFF, SOTOK_BEGINTAG, 0x01, 0x10, 0, 0, 7, 0, 0, 0});
    add(c, {0xFF, SOTOK_BREAK, SOBRK_PARA});
    add(c, {0xFF, SOTOK_ENDTAG, 0x01, 0x10, 0, 0, 7, 0, 0, 0});
    add(c, {0xFF, SOTOK_ENDCHUNK});
    add(c, "zz");
    Out o = run([&](VWEXTRACT* x) { vw_extract_document(c.data(), (DWORD)c.size(), x); });
    EXPECT_EQ(o.text, "ab\t\t?\f\r -x" + std::string("c\r"));
    ASSERT_EQ(o.offsets.size(), o.text.size());
    EXPECT_EQ(o.offsets[0], 4) << "a character's own offset";
    EXPECT_EQ(o.offsets[2], 6) << "a special character's token";
    EXPECT_EQ(o.tags, (std::vector<std::string>{"begin 4097 7 @52", "end 4097 7 @65"}));
}

// A cell chunk: text cells give their text and a carriage return each, a number cell nothing.
TEST(Extract, SheetCellsGiveTheirTexts) {
    std::vector<BYTE> c(CHCELL_CHUNKSIZE, 0);
    size_t at = 0;
    auto text_cell = [&](const std::string& s) {
        put16(c, at, CHCELL_TEXT);
        put16(c, at + CHTC_LENGTH, (WORD)s.size());
        memcpy(&c[at + CHTC_TEXT], s.data(), s.size());
        size_t here = at;
        at += CHTC_TEXT + s.size();
        return (WORD)here;
    };
    WORD a = text_cell("alpha");
    WORD n = (WORD)at;
    put16(c, at, CHCELL_DATA);
    at += CHDC_SIZE;
    WORD b = text_cell("beta");
    WORD idx[] = {a, CHCELL_EMPTY, n, b};
    for (DWORD i = 0; i < 4; ++i) put16(c, ch_index_at(i), idx[i]);
    Out o = run([&](VWEXTRACT* x) { vw_extract_cells(c.data(), (DWORD)c.size(), 4, x); });
    EXPECT_EQ(o.text, "alpha\rbeta\r");
    EXPECT_EQ(o.offsets[0], a + CHTC_TEXT);
}

// A field chunk: fixed text fields (stopping at a zero) and variable ones give their text and a
// carriage return, a number field nothing; each record ends with one more.
TEST(Extract, DatabaseRecordsGiveTheirTextFields) {
    std::vector<BYTE> fields(3 * CHFLD_SIZE, 0);
    WORD storage[] = {SOSTORE_TEXT, SOSTORE_LONG, SOSTORE_VARTEXT};
    for (int f = 0; f < 3; ++f) {
        put16(fields, f * CHFLD_SIZE + SOFLD_STORAGE, storage[f]);
        put16(fields, f * CHFLD_SIZE + SOFLD_PRECISION, f == 0 ? 5 : 0);
    }
    std::vector<BYTE> c(CHCELL_CHUNKSIZE, 0);
    size_t at = 0;
    DWORD i = 0;
    auto value = [&](const std::string& bytes) {
        put16(c, ch_index_at(i++), (WORD)at);
        memcpy(&c[at], bytes.data(), bytes.size());
        at += bytes.size();
    };
    value(std::string("ab\0\0\0", 5));
    value(std::string("\x07\0\0\0", 4));
    value(std::string("\x03\0xyz", 5));
    value(std::string("cdefg", 5));
    put16(c, ch_index_at(i++), CHCELL_EMPTY);
    value(std::string("\x02\0uv", 4));
    Out o = run([&](VWEXTRACT* x) {
        vw_extract_fields(c.data(), (DWORD)c.size(), 2, fields.data(), 3, x);
    });
    EXPECT_EQ(o.text, "ab\rxyz\r\rcdefg\ruv\r\r");
}

// Drawing items: text items give their characters and a carriage return, a frame's runs none,
// a frame's paragraph end a lone one.
TEST(Extract, DrawingItemsGiveTheirTexts) {
    std::vector<BYTE> c;
    auto item = [&](WORD id, const std::vector<BYTE>& data) {
        size_t at = c.size();
        put16(c, at, id);
        put16(c, at + 2, (WORD)data.size());
        c.insert(c.end(), data.begin(), data.end());
    };
    std::vector<BYTE> d786(8, 0);
    put16(d786, 6, 3);
    add(d786, "one");
    item(SOVO_TEXT, d786);
    item(0x0101, {1, 2, 3, 4});
    std::vector<BYTE> d806(2, 0);
    put16(d806, 0, 3);
    add(d806, "two");
    item(SOVO_FRAMETEXT, d806);
    item(SOVO_FRAMEPARAEND, {});
    put16(c, c.size(), CHVEC_END);
    item(SOVO_TEXT, d786);
    Out o = run([&](VWEXTRACT* x) { vw_extract_drawing(c.data(), (DWORD)c.size(), x); });
    EXPECT_EQ(o.text, "one\rtwo\r");
}

// Damaged chunks: counts and offsets past the bytes end cleanly, reading nothing outside them.
TEST(Extract, DamagedChunksStayWithinTheirBytes) {
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        int kind; // 0 document, 1 cells, 2 drawing
        DWORD count;
        size_t most;
    };
    std::vector<BYTE> cells(CHCELL_CHUNKSIZE, 0);
    put16(cells, ch_index_at(0), 0);
    put16(cells, 0, CHCELL_TEXT);
    put16(cells, CHTC_LENGTH, 0xFFFF);
    std::vector<BYTE> index_past(CHCELL_CHUNKSIZE, 0);
    put16(index_past, ch_index_at(0), CHCELL_INDEXTOP - 2);
    put16(index_past, CHCELL_INDEXTOP - 2, CHCELL_TEXT);
    std::vector<BYTE> item_past;
    put16(item_past, 0, SOVO_TEXT);
    put16(item_past, 2, 60000);
    std::vector<BYTE> count_past;
    put16(count_past, 0, SOVO_TEXT);
    put16(count_past, 2, 8);
    put16(count_past, 4 + 6, 60000);
    std::vector<BYTE> cut_token = {'a', 0xFF, SOTOK_TABSTOPS, 0xFF, 0xFF};
    std::vector<BYTE> lone_ff = {'a', 0xFF};
    Case cases[] = {
        {"text_length_past_the_chunk", cells, 1, 1, CHCELL_CHUNKSIZE},
        {"record_at_the_index_words", index_past, 1, 1, 1},
        {"cells_counted_past_the_index", std::vector<BYTE>(CHCELL_CHUNKSIZE, 0), 1, 100000,
         CHCELL_MAXINDEX},
        {"item_length_past_the_chunk", item_past, 2, 0, 0},
        {"character_count_past_the_item", count_past, 2, 0, 5},
        {"tab_token_cut_short", cut_token, 0, 0, 1},
        {"token_without_its_code", lone_ff, 0, 0, 1},
        {"cell_chunk_too_short", std::vector<BYTE>(100, 0), 1, 5, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<BYTE> b = k.bytes;
        Out o = run([&](VWEXTRACT* x) {
            if (k.kind == 0) vw_extract_document(b.data(), (DWORD)b.size(), x);
            if (k.kind == 1) vw_extract_cells(b.data(), (DWORD)b.size(), k.count, x);
            if (k.kind == 2) vw_extract_drawing(b.data(), (DWORD)b.size(), x);
        });
        EXPECT_LE(o.text.size(), k.most);
        for (WORD off : o.offsets) EXPECT_LE(off, b.size());
    }
}

// Extraction writes no more characters than its room.
TEST(Extract, TextStopsAtItsRoom) {
    std::vector<BYTE> c(300, 'q');
    Out o = run([&](VWEXTRACT* x) { vw_extract_document(c.data(), (DWORD)c.size(), x); }, 100);
    EXPECT_EQ(o.text.size(), 100u);
}

} // namespace
