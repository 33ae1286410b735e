// Writes a Word 6 document of at least the given size (MB) with the test kit's writer, in a
// compound file: paragraphs of mixed fonts, attributes, tab sets and indents, with tables among
// them. The Word 6 benchmark reads it.
//   word6_gen FILE MEGABYTES
#include <cstdio>
#include <cstdlib>
#include <kvw6writer.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: word6_gen FILE MEGABYTES\n");
        return 2;
    }
    size_t want = (size_t)atol(argv[2]) * 1024 * 1024;
    // A paragraph of the long document is some 150 bytes of text and properties.
    KvTextDoc d = kvtextdoc_long((int)(want / 150) + 1);
    std::vector<BYTE> file = kvw6_compound(kvw6_stream(kvw6_document(d)).data());
    FILE* f = fopen(argv[1], "wb");
    if (!f || fwrite(file.data(), 1, file.size(), f) != file.size()) return 1;
    return fclose(f) == 0 ? 0 : 1;
}
