// The ZIP filter's fixture archives: one member of every method, descriptors and gaps, comments
// and names longer than the filter lists, directories and nested paths, a self-extracting stub,
// the spanned-archive marker, and an archive of many members that fills several chunks.
#include "zip_fixtures.h"
#include <cstring>

std::vector<BYTE> zipfix_text() {
    // Both arguments are fixed, so each call asks for the same 6000 bytes.
    return kvzip_words(6000, 3);
}

KvZipArchive zipfix_methods() {
    // The text is made once and copied into all eleven members, so the members differ in name,
    // method and packing options but not in content.
    std::vector<BYTE> t = zipfix_text();
    KvZipArchive a;
    // The members of method 6 spell out only the options they turn off; 8k_lit.txt names neither
    // and takes both defaults. The deflated member cuts its 6000 bytes into blocks of 2000, which
    // gives three blocks, one for each letter of "sfd".
    a.members = {
        {.name = "stored.txt", .data = t, .method = 0},
        {.name = "shrunk.txt", .data = t, .method = 1},
        {.name = "reduced1.txt", .data = t, .method = 2},
        {.name = "reduced2.txt", .data = t, .method = 3},
        {.name = "reduced3.txt", .data = t, .method = 4},
        {.name = "reduced4.txt", .data = t, .method = 5},
        {.name = "imploded/8k_lit.txt", .data = t, .method = 6},
        {.name = "imploded/4k_lit.txt", .data = t, .method = 6, .implode_8k = false},
        {.name = "imploded/8k.txt", .data = t, .method = 6, .implode_literals = false},
        {.name = "imploded/4k.txt",
         .data = t,
         .method = 6,
         .implode_8k = false,
         .implode_literals = false},
        {.name = "deflated.txt", .data = t, .method = 8, .deflate = {.kinds = "sfd", .block_bytes = 2000}},
    };
    return a;
}

KvZipArchive zipfix_sfx(size_t stub) {
    KvZipArchive a;
    // The zeroed stub has to exist before the marks below are written into it by index. It must be
    // at least 56 bytes long, since the second mark fills offsets 50 to 55; its six bytes are
    // copied without a terminator.
    a.prefix.assign(stub, 0);
    a.prefix[0] = 'M';
    a.prefix[1] = 'Z';
    memcpy(&a.prefix[50], "PKWARE", 6);
    a.members = {{.name = "readme.txt", .data = kvzip_text("inside a program\r\n"), .method = 8}};
    return a;
}

std::vector<KvFixture> ks89zip_fixtures() {
    std::vector<KvFixture> out;
    out.push_back({"methods", 1802, kvzip_bytes(zipfix_methods())});
    KvZipArchive d;
    d.members = {{.name = "a/b/one.txt", .data = kvzip_words(3000, 5), .descriptor = true},
                 {.name = "a/", .data = {}, .method = 0},
                 {.name = "two.bin", .data = kvzip_noise(700, 6), .method = 0, .descriptor = true}};
    d.gap = 9;
    out.push_back({"descriptors_and_gaps", 1802, kvzip_bytes(d)});
    // The name and comment of 300 bytes exceed the 256 bytes the list keeps, and the short member
    // after them shows whether reading resumes at the right place.
    KvZipArchive c;
    c.comment = "the archive's comment";
    c.members = {{.name = std::string(300, 'n'), .data = kvzip_text("long name"), .method = 0,
                  .comment = std::string(300, 'c')},
                 {.name = "short", .data = kvzip_text("x"), .method = 8, .comment = "member"}};
    out.push_back({"long_names_and_comments", 1802, kvzip_bytes(c)});
    // The self-extracting archive goes under id 1803, while the other fixtures use 1802.
    out.push_back({"self_extracting", 1803, kvzip_bytes(zipfix_sfx(ZIPFIX_SFX_STUB))});
    KvZipArchive s;
    s.spanned_marker = true;
    s.members = {{.name = "span.txt", .data = kvzip_text("spanned but whole"), .method = 8}};
    out.push_back({"spanned_marker", 1802, kvzip_bytes(s)});
    KvZipArchive many;
    // Even members are stored and odd ones deflated, the data grows from 40 to 109 bytes, and
    // every third member, from 0 to 69, has a comment. Neighbouring entries therefore differ in
    // length.
    for (int i = 0; i < 70; ++i)
        many.members.push_back({.name = "dir" + std::to_string(i % 5) + "/member_" +
                                        std::to_string(i) + ".txt",
                                .data = kvzip_words(40 + (size_t)i, (unsigned)i),
                                .method = (WORD)(i % 2 ? 8 : 0),
                                .comment = i % 3 ? "" : "comment of member " + std::to_string(i)});
    // The restart test compares against this exact name to demand at least two chunks, so a new
    // name or a much smaller archive has to be matched there.
    out.push_back({"many_members", 1802, kvzip_bytes(many)});
    return out;
}

std::vector<KvFixture> ks89zip_crashers() {
    return {};
}
