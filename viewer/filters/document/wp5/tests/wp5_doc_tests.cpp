// KS89WP5 through the chunker and the document engine: the restart check over every fixture
// (tables across chunks, footnotes of several paragraphs, initial codes, a tab set read again
// for a chunk before a later one), the text libwpd's wpd2text reads from the
// same files, and a golden picture of the sample letter.
#include <gtest/gtest.h>
#include <iconv.h>
#include <cstdio>
#include <kvgolden.h>
#include <w16test.h>
#include <wpdoc.h>
#include "wp5calls.h"

namespace {

// Breaks inside a footnote never end a chunk (the chunker drops a sub-document's content and
// answers its breaks with 0), so the restart data kept for a footnote's end need not lie in the
// restart data: the long fixture's footnotes of two paragraphs each fall in chunks of their own.
TEST(Wp5Chunks, RestartCheckOverEveryFixture) {
    for (const KvFixture& f : ks89wp5_fixtures()) {
        if (f.name == "sample_encrypted") continue; // refused at open
        SCOPED_TRACE(f.name);
        ChRestartReport r =
            ch_restart_check([&] { return chdoc_open(wp5_filter(), f.bytes, f.id); });
        EXPECT_TRUE(r.ok) << r.failure;
        if (f.name == "long" || f.name == "two_tabsets" || f.name == "columns") {
            ASSERT_FALSE(r.built.empty());
            EXPECT_GE(r.built[0].size(), 3u) << "the fixture fills several chunks";
        }
    }
}

// The fixtures' text as wpd2text reads it, blanks made one: the same words in the same order, and
// the same bold, italic and underlined characters as wpd2raw's spans.
// The writer's table definition is not one wpd2text reads, so the documents compared hold no
// table; its tab codes and extended characters it reads as ours.
TEST(Wp5Oracle, Wpd2textReadsTheSameText) {
    if (!wpd_tools_present()) GTEST_SKIP() << "wpd2text (libwpd-tools) is not installed";
    KvTextDoc sample = kvtextdoc_sample(), longer = kvtextdoc_long(60);
    for (KvTextDoc* d : {&sample, &longer}) {
        std::vector<KvPara> kept;
        for (const KvPara& p : d->paras)
            if (p.cells.empty()) kept.push_back(p);
        d->paras = kept;
    }
    for (const KvTextDoc* d : {&sample, &longer}) {
        KvBytes file = kvwp5_document(*d).data();
        std::string ours = kvtextdoc_blanks(wp5_text(file));
        EXPECT_EQ(ours, kvtextdoc_blanks(kvtextdoc_text(*d)));
        std::string theirs = kvtextdoc_blanks(wpd2text(file));
        EXPECT_EQ(ours, theirs);
        // Bold, italic and underline character by character, as wpd2raw's spans give them.
        EXPECT_EQ(wp5_attributed(file), wpd2raw_attributed(file));
    }
    // Boxes, lines and columns are framed as wpd2text steps over them: the text around them is
    // the same.
    for (const char* name : {"boxes", "columns"}) {
        SCOPED_TRACE(name);
        for (const KvFixture& f : ks89wp5_fixtures())
            if (f.name == name)
                EXPECT_EQ(kvtextdoc_blanks(wp5_text(f.bytes)), kvtextdoc_blanks(wpd2text(f.bytes)));
    }
}

// A byte of a Windows code page as its Unicode code point, 0 where the page has none.
unsigned page_unicode(const char* page, BYTE b) {
    iconv_t cd = iconv_open("UTF-32LE", page);
    if (cd == (iconv_t)-1) return 0;
    char in[1] = {(char)b};
    unsigned out = 0;
    char *ip = in, *op = (char*)&out;
    size_t il = 1, ol = 4;
    if (iconv(cd, &ip, &il, &op, &ol) == (size_t)-1) out = 0;
    iconv_close(cd);
    return out;
}

// The code points of UTF-8 text split at blanks, one entry per blank-ended piece.
std::vector<std::vector<unsigned>> utf8_pieces(const std::string& s) {
    std::vector<std::vector<unsigned>> out(1);
    for (size_t i = 0; i < s.size();) {
        unsigned char c = (unsigned char)s[i];
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        unsigned cp = n == 1 ? c : c & (0xFF >> (n + 1));
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = cp << 6 | (s[i + k] & 0x3F);
        i += n;
        if (cp == '\n') continue;
        if (cp == ' ')
            out.emplace_back();
        else
            out.back().push_back(cp);
    }
    return out;
}

// Every character our tables map, as wpd2text prints it: the Unicode of the byte we give, in
// its Windows code page. Where the two readers differ the character is in the reviewed list.
// The reviewed differences, set and number: set 1 numbers 3-21 are accents that wpd2text gives
// as combining marks and we as spacing ones; 92 (A macron) we give as A tilde; 116, 117 and 130
// (G breve, g breve, capital I with dot) are Turkish letters our table gives as the Icelandic
// eth and Y acute; 239 is the dotless i, given as y acute. Set 3's shades and blocks become
// 0x7F; set 4's bullets, circles, reversed quotes and the em dash, and set 6's minus sign, are
// given as the nearest ANSI character. Set 8: the micro sign for mu (under code page 1253 it
// becomes mu), the lunate and final sigma, the phi variant, and numbers 52-69, whose accented and
// variant Greek letters our table places one step apart from wpd2text's.
const char k_reviewed[] = "1,3 1,4 1,5 1,6 1,7 1,8 1,12 1,13 1,15 1,16 1,17 1,21 1,92 1,116 "
                          "1,117 1,130 1,239 3,0 3,1 3,2 3,3 3,4 4,0 4,1 4,3 4,27 4,30 4,77 "
                          "6,0 8,25 8,38 8,39 8,45 8,52 8,53 8,54 8,55 8,56 8,57 8,58 8,59 8,60 "
                          "8,61 8,62 8,63 8,64 8,65 8,66 8,67 8,68 8,69 ";

TEST(Wp5Oracle, Wpd2textReadsTheMappedCharacters) {
    if (!wpd_tools_present()) GTEST_SKIP() << "wpd2text (libwpd-tools) is not installed";
    static const int k_sets[] = {1, 3, 4, 6, 8, 10};
    static const int k_numbers[] = {240, 30, 79, 40, 210, 66};
    const KvFixture* f = nullptr;
    static const std::vector<KvFixture> all = ks89wp5_fixtures();
    for (const KvFixture& x : all)
        if (x.name == "every_character") f = &x;
    ASSERT_TRUE(f);
    std::vector<std::vector<unsigned>> theirs = utf8_pieces(wpd2text(f->bytes));
    // Our characters in the same order, as bytes, 0 for a mark.
    std::vector<BYTE> ours;
    for (const SoCall& c : wp5_trace(f->bytes).calls) {
        if (c.mark != SOMARK_CALL) continue;
        if (c.id == SO_PUTCHAR && c.num(0) != ' ') ours.push_back((BYTE)c.num(0));
        if (c.id == SO_PUTSPECIALCHARX && c.num(0) == SOCHAR_NOANSI) ours.push_back(0);
    }
    // The Greek set's bytes are those of the Greek Windows page, the Cyrillic set's of the
    // Cyrillic one, and the Central European letters of set 1 those of the Central European
    // page: the viewer shows them in a font of that script.
    std::string differ;
    size_t at = 0;
    for (int s = 0; s < 6; ++s) {
        const char* page = k_sets[s] == 8 ? "CP1253" : k_sets[s] == 10 ? "CP1251" : "CP1252";
        for (int n = 0; n < k_numbers[s]; ++n, ++at) {
            if (at >= ours.size() || !ours[at]) continue;
            unsigned got = at < theirs.size() && theirs[at].size() == 1 ? theirs[at][0] : 0;
            bool same = got && (got == page_unicode(page, ours[at]) ||
                                (k_sets[s] == 1 && got == page_unicode("CP1250", ours[at])));
            if (!same) differ += std::to_string(k_sets[s]) + "," + std::to_string(n) + " ";
        }
    }
    EXPECT_EQ(differ, k_reviewed);
}

// The sample letter drawn by the engine, compared with its reviewed golden PNG.
TEST(Wp5Golden, SampleLetterLooksAsReviewed) {
    KvBytes file = kvwp5_document(kvtextdoc_sample()).data();
    ChDoc d = chdoc_open(wp5_filter(), file, WP5_ID);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    ASSERT_TRUE(
        wpdoc_engine_png(chdoc_bin_path("KD89WP.DLL"), d.hFile, 480, 360, "wp5_sample.png"));
    chdoc_close(d);
    EXPECT_EQ(kvgolden_compare(w16test_root() + "/wp5_sample.png",
                               "viewer/filters/document/wp5/tests/golden/wp5_sample.png"),
              "");
}

} // namespace
