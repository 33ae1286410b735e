// Edge cases of identification: the extension, empty files decided by extension alone, repeated
// identification, table order, and the limits of the recognizers' scans.
#include <gtest/gtest.h>
#include <cstring>
#include "fi_ident.h"
#include "ident_helpers.h"
#include <kvidsamples.h>

// The extension is the up to three characters after the last '.', lower-case ASCII raised.
TEST(Extension, TakenFromTheLastDot) {
    struct ROW {
        const char* name;
        BYTE ext[3];
    } rows[] = {
        {"REPORT.Tx", {'T', 'X', 0}},
        {"report.tx", {'T', 'X', 0}},
        {"ARCHIVE.TGZ", {'T', 'G', 'Z'}},
        {"NODOT", {0, 0, 0}},
        {"A.B.doc", {'D', 'O', 'C'}},
        {"DIR.X\\FILE", {'X', '\\', 'F'}},
        {"name.", {0, 0, 0}},
        {"", {0, 0, 0}},
        {"x.\xe9t", {0xE9, 'T', 0}},
    };
    for (const ROW& r : rows) {
        SCOPED_TRACE(r.name);
        FIIDSTATE st{};
        strcpy(st.name, r.name);
        fi_take_extension(&st);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(st.ext[i], r.ext[i])
                << "byte " << i << ": expected " << (int)r.ext[i] << ", got " << (int)st.ext[i];
    }
}

// A file of zero bytes matches no rule that reads; only an extension can name it.
TEST(Identify, EmptyFileByExtensionAlone) {
    struct ROW {
        const char* file;
        FITYPEID id;
    } rows[] = {{"PIC.TGA", 1512}, {"PLOT.PGL", 1522}, {"RUN.COM", 1801},
                {"run.com", 1801}, {"PIC.IMG", 1999},  {"ARCHIVE.TGZ", 1999}};
    for (const ROW& r : rows) {
        SCOPED_TRACE(r.file);
        EXPECT_EQ(identify({}, r.file), r.id);
    }
}

// The earliest rule wins: bytes matched before the extension rule keep their id.
TEST(Identify, EarlierRuleBeatsExtension) {
    EXPECT_EQ(identify(kvsample("0:'BM'|14:28 00 00 00"), "PIC.TGA"), 1500);
    EXPECT_EQ(identify(kvsample("0:'MZ'", 64), "RUN.COM"), 1800);
    EXPECT_EQ(identify(kvsample("0:'[ver]' 0D 0A"), "NOTE.pwp"), 1061) << "extension raised";
}

// The same object twice gives the same id, and the object is back at 0 each time.
TEST(Identify, RepeatableOnOneObject) {
    KvMemIo m = kvmemio_kept(kvsample("0:'GIF89a'"));
    EXPECT_EQ(identify(m), 1503);
    EXPECT_EQ(identify(m), 1503);
}

// Scans that stop where the formats say, and samples one detail short of a match.
TEST(Identify, RecognizerLimits) {
    struct ROW {
        const char* what;
        const char* pieces;
        size_t size;
        FITYPEID id;
    } rows[] = {
        {"html after a comment", "0:'<!-- x -->' 0D 0A '<Html>'", 0, 1101},
        {"html start tag with attributes", "0:'  <html lang=en>'", 0, 1101},
        {"html tag beyond 160 bytes",
         "0:'<!-- comment that is long enough to fill the budget "
         "of the scan with nothing but a comment, far past one "
         "hundred and sixty bytes of it, really, and then some more words -->' '<html>'",
         0, 1999},
        {"paradox 4 with header 2048", "0:11 11 00 08|33:02|57:09|62:1F 0F|120:01 00 0C 00", 130,
         1217},
        {"paradox bad field type", "0:11 11 00 10|33:02|57:03|62:1F 0F|88:01 00 07 00", 100, 1999},
        {"fax written msb first", "0:00 14 D9 00 14 D9 00 00", 0, 1999},
        {"fax one hit only", "0:00 28 9B 00 00 00 00 00", 0, 1999},
        {"wp42 plain text and two codes",
         "0:'Hello' C0 01 02 03 04 C0 ' there ' C0 01 02 03 04 C0 ' the rest is text'", 0, 1999},
        {"dec dx markers past the window", "0:74 00|118:40 00|221:7C 4E 40 7C 4F", 300, 1999},
        {"dbase without the header end", "0:03 5F 07 1A|8:41 00|32:'NAME'|43:43", 80, 1999},
        {"signature must end the file", "0:'hello'|5:30 02 FE FC FE 01 00 0A", 0, 1999},
        {"icon image header not 40", "0:00 00 01 00 01 00|18:16 00 00 00|22:29 00 00 00", 0, 1999},
        {"macpaint line too long",
         "512:B8 00 B9 00 B9 00 B9 00 B9 00 B9 00 B9 00 B9 00 B9 00 B9 00 B9 00", 0, 1999},
        {"rbase3 size not a block multiple", "24:FF FF FF 7F", 513, 1999},
    };
    for (const ROW& r : rows) {
        SCOPED_TRACE(r.what);
        std::string file = strstr(r.what, "rbase") ? "DB.RBF" : "FILE";
        FITYPEID id = identify(kvsample(r.pieces, r.size), file);
        EXPECT_EQ(id, r.id) << "expected " << r.id << ", got " << id;
    }
}
