// Writes a WordPerfect 5.1 document of at least the given size (MB) with the test kit's writer:
// paragraphs of mixed fonts, attributes, tab sets and indents, with footnotes among them. The
// WordPerfect 5 benchmark reads it.
//   wp5_gen FILE MEGABYTES
#include <cstdio>
#include <cstdlib>
#include <kvwp5writer.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: wp5_gen FILE MEGABYTES\n");
        return 2;
    }
    size_t want = (size_t)atol(argv[2]) * 1024 * 1024;
    // A paragraph of the long document is some 235 bytes.
    KvTextDoc d = kvtextdoc_long((int)(want / 235) + 1);
    // The tables are left out: the writer's table definition is not one wpd2text reads, and the
    // peer must read the whole file.
    std::vector<KvPara> kept;
    for (const KvPara& p : d.paras)
        if (p.cells.empty()) kept.push_back(p);
    d.paras = kept;
    std::vector<BYTE> file = kvwp5_document(d).data();
    FILE* f = fopen(argv[1], "wb");
    if (!f || fwrite(file.data(), 1, file.size(), f) != file.size()) return 1;
    return fclose(f) == 0 ? 0 : 1;
}
