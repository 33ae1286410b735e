// Writes the seeds of the document engine's fuzz driver into a directory: sections written with
// the engine tests' chunk writer, covering plain text, character attributes and fonts, tab stops,
// paragraph layout, a table with a chunk that starts inside it, an object, special characters
// and a section of many chunks; and the inputs that once broke the engine.
#include <cstdio>
#include <filesystem>
#include "kvfixture.h"
#include "wp_input.h"
#include "wpdoc.h"

namespace {

// Inputs found by the fuzz driver, as hex, each with what it broke.
struct CRASHER {
    const char* what;
    const char* hex;
};

const CRASHER k_crashers[] = {
    {"a character height of 65535 half points: glyphs of any size were realised and drawn",
     "0d 00 00  ff 02 ff ff  48 48 48 48  ff 03 01  ff fe"},
    {"indents near 2^31 twips: the sum of the right and first-line indents overflowed",
     "14 00 00  ff 05 00 00 00 70  00 00 00 70  00 00 00 70  48  ff 03 01  ff fe"},
};

WpInputChunk chunk(const ChunkText& c, bool in_table = false) {
    return {in_table, c.b};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: kd89wp_seeds DIRECTORY\n");
        return 2;
    }
    std::string dir = argv[1];
    std::filesystem::create_directories(dir);
    auto save = [&](const char* name, const std::vector<WpInputChunk>& chunks) {
        kvfixture_save(dir, name, wp_input_write(chunks));
    };
    save("plain", {chunk(ChunkText().default_tabs().text("Hello world").para().end())});
    save("attributes", {chunk(ChunkText()
                                  .default_tabs()
                                  .attr(2, 1)
                                  .text("bold ")
                                  .attr(2, 0)
                                  .attr(3, 1)
                                  .height(48)
                                  .font(2)
                                  .text("italic large")
                                  .para()
                                  .end())});
    save("tabs", {chunk(ChunkText()
                            .tabs({{1, 0, 720}, {2, 0, 2880}, {3, 0, 4320}, {4, '.', 5760}})
                            .text("a")
                            .tab()
                            .text("b")
                            .tab()
                            .text("c")
                            .tab()
                            .text("1.5")
                            .para()
                            .end())});
    save("paragraphs", {chunk(ChunkText()
                                  .default_tabs()
                                  .align(2)
                                  .indents(720, 360, -360)
                                  .spacing(1, 240, 120, 120)
                                  .text("a paragraph of words that wrap at the narrow width")
                                  .para()
                                  .align(3)
                                  .text("centred")
                                  .para()
                                  .end())});
    ChunkText table;
    table.default_tabs().text("before").para().table_begin(0);
    for (int r = 0; r < 2; ++r)
        table.text("one").brk(SOBRK_TABLECELL).text("two").brk(SOBRK_TABLECELL).brk(SOBRK_TABLEROW);
    table.table_end().text("after").para().end();
    ChunkText inside;
    inside.default_tabs()
        .text("cell")
        .brk(SOBRK_TABLECELL)
        .text("cell")
        .brk(SOBRK_TABLECELL)
        .brk(SOBRK_TABLEROW)
        .table_end()
        .text("after")
        .para()
        .end();
    save("table", {chunk(table), chunk(inside, true)});
    save("object",
         {chunk(ChunkText().default_tabs().text("see").object(0).text("here").para().end())});
    save("specials", {chunk(ChunkText()
                                .default_tabs()
                                .text("x")
                                .special(SOCHAR_LINEBREAK)
                                .special(SOCHAR_HARDSPACE)
                                .special(SOCHAR_HARDHYPHEN)
                                .special(SOCHAR_PAGEBREAK)
                                .text("y")
                                .brk(SOBRK_EOF)
                                .end())});
    std::vector<WpInputChunk> many;
    for (int i = 0; i < 8; ++i)
        many.push_back(
            chunk(ChunkText().default_tabs().text("chunk " + std::to_string(i)).para().end()));
    save("many_chunks", many);
    int n = 0;
    for (const CRASHER& c : k_crashers)
        kvfixture_save(dir, "crasher_" + std::to_string(n++), kvfixture_hex(c.hex));
    return 0;
}
