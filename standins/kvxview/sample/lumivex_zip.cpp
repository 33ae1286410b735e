// Writes the sample archive kvxview shows as a member list: LUMIVEX.ZIP, members in nested
// folders (named in upper case, as DOS makes them), one stored and the others deflated, a member
// comment and an archive comment, with fixed DOS dates and times. Written with the project's ZIP writer into the directory given; the
// file kept in the repository is its output.
#include <cstdio>
#include <fstream>
#include <string>
#include "kvzipwriter.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: lumivex_zip DIRECTORY\n");
        return 2;
    }
    KvZipArchive a;
    a.comment = "Lumivex sample archive";
    a.members.push_back(
        {.name = "README.TXT",
         .data = kvzip_text("Lumivex sample archive.\r\nOpen a member to view it.\r\n"),
         .method = 0,
         .date = 0x2CE1,
         .time = 0x6C15});
    a.members.push_back({.name = "DOCS/GUIDE.TXT",
                         .data = kvzip_words(6000, 7),
                         .method = 8,
                         .date = 0x2D2F,
                         .time = 0x4A20,
                         .comment = "the user's guide"});
    a.members.push_back({.name = "DOCS/OLD/NOTES.TXT",
                         .data = kvzip_words(1500, 11),
                         .method = 8,
                         .date = 0x1A5C,
                         .time = 0x0000});
    a.members.push_back({.name = "DATA/PRICES.CSV",
                         .data = kvzip_text("item,price\r\nlamp,12.50\r\ndesk,89.00\r\n"),
                         .method = 8,
                         .date = 0x2E42,
                         .time = 0x9B7A});
    std::string path = std::string(argv[1]) + "/LUMIVEX.ZIP";
    std::vector<BYTE> bytes = kvzip_bytes(a);
    std::ofstream f(path, std::ios::binary);
    f.write((const char*)bytes.data(), (std::streamsize)bytes.size());
    return f ? 0 : 1;
}
