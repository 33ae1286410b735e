// Tests of KD89WP.DLL as the view window meets it: found and loaded through the engine registry
// among the "KD89*.DLL" files of the library directory, and showing a plain-text document that
// KS89TEXT and the chunker cut into several chunks.
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <string>
#include "chdoc.h"
#include "vw_private.h"
#include "w16test.h"
#include "wpdoc.h"

namespace {

// The registry over the build's library directory, with a user directory of the test's own.
class Registry : public testing::Test {
  public:
    DEPROCFN proc = nullptr;
    SHORT engine = -1, type = -1;
    void SetUp() override {
        std::filesystem::create_directories(w16test_root() + "/WPUSER");
        WritePrivateProfileString("KVXVIEWER89", "USERDIR", "C:\\WPUSER", "KVX.INI");
        std::string dir = chdoc_bin_path("");
        if (dir.empty() || dir.back() != '\\') dir += '\\';
        lstrcpy(vw_state.libdir, dir.c_str());
        ASSERT_TRUE(vw_engines_open());
        ASSERT_TRUE(vw_engine_find(SOSECT_TEXT, VWCLASS_FILTER, &engine, &type))
            << "no engine serves text sections of filtered files";
        proc = vw_engine_load((DWORD)engine);
        ASSERT_NE(proc, nullptr);
    }
    void TearDown() override {
        if (proc) vw_engine_release((DWORD)engine);
        vw_engines_close();
    }
};

TEST_F(Registry, TextSectionsAreServedByKd89wp) {
    VWENGINEENTRY e{};
    ASSERT_TRUE(vw_engine_entry((DWORD)engine, &e));
    EXPECT_STREQ(e.name, "KD89WP.DLL");
    DWORD kind = e.types[type].kind_name; // the element is packed: read the field by value
    EXPECT_EQ(kind, (DWORD)MAKELONG(DEKIND_DOCUMENT, 1));
    EXPECT_EQ((size_t)proc(DEM_GETINFO, DEINFO_BLOCKSIZE, 0, nullptr), sizeof(DEWPBLOCK))
        << "the view window allocates the block the engine asks for";
    EXPECT_EQ(proc(DEM_GETINFO, DEINFO_LEVEL, 0, nullptr), (LONG_PTR)DE_PROTOCOL_LEVEL);
}

// A plain text of numbered paragraphs, long enough for several chunks.
std::string paragraphs(int count, std::string* joined) {
    std::string file;
    for (int i = 0; i < count; ++i) {
        std::string p = "Paragraph " + std::to_string(i) +
                        " holds a sentence of some length so that it wraps on a narrow window.";
        file += p + "\r\n";
        *joined += p;
    }
    return file;
}

TEST_F(Registry, ShowsEveryChunkOfATextDocumentThroughTheChunker) {
    std::string joined;
    std::string text = paragraphs(120, &joined);
    ChDoc d = chdoc_open(chdoc_bin_path("KS89TEXT.DLL"),
                         std::vector<BYTE>(text.begin(), text.end()), 4003);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    WORD chunks = chdoc_chunks(d, 0);
    ASSERT_GE(chunks, 2) << "the text must span chunks";
    {
        Display disp(nullptr, 400, 300);
        disp.proc = proc;
        disp.b->hdr.filter = d.hFile;
        disp.b->hdr.section = 0;
        disp.open();
        EXPECT_EQ(disp.b->st.chunk_count, chunks);
        EXPECT_TRUE(disp.b->st.state_flags & WPS_COMPLETE);
        std::string shown;
        for (WORD c = 0; c < chunks; ++c) {
            std::vector<DEWPLINE> ls = disp.lines(c);
            ASSERT_FALSE(ls.empty()) << "chunk " << c << " has no lines";
            for (WORD i = 0; i < ls.size(); ++i) {
                EXPECT_LE(ls[i].width, 400) << "chunk " << c << " line " << i;
                shown += disp.line_text(c, i);
            }
        }
        EXPECT_EQ(shown, joined) << "the lines of all chunks give back the text";
        std::string first = disp.line_text(0, 0), para = joined.substr(0, 82);
        EXPECT_EQ(first.back(), ' ') << "the first line breaks after a blank: " << first;
        EXPECT_LT(first.size(), para.size()) << "the first paragraph wraps: " << first;
        EXPECT_EQ(first, para.substr(0, first.size()));
        disp.paint();
        EXPECT_GT(disp.dark(0, 0, 400, 20), 50) << "the first line is drawn";
    }
    chdoc_close(d);
}

// The byte matchers are found by name in the loaded library; without case only letters fold.
TEST_F(Registry, ExportsTheByteMatchersByName) {
    typedef LONG (*FINDFN)(const BYTE*, WORD, WORD, const BYTE*, WORD);
    HINSTANCE lib = LoadLibrary(chdoc_bin_path("KD89WP.DLL").c_str());
    ASSERT_GE(lib, 32);
    FINDFN exact = (FINDFN)GetProcAddress(lib, "DEFINDBYTES");
    FINDFN nocase = (FINDFN)GetProcAddress(lib, "DEFINDBYTESNOCASE");
    ASSERT_TRUE(exact && nocase);
    const BYTE text[] = "a\tb Word";
    EXPECT_EQ(exact(text, 8, 0, (const BYTE*)"Word", 4), 4);
    EXPECT_EQ(nocase(text, 8, 0, (const BYTE*)"WORD", 4), 4);
    EXPECT_EQ(nocase(text, 8, 0, (const BYTE*)")", 1), -1) << "a parenthesis finds no tab";
    FreeLibrary(lib);
}

TEST_F(Registry, ABlockWithoutAChunkerFileShowsAnEmptyDocument) {
    Display disp(nullptr, 200, 100);
    disp.proc = proc;
    disp.open();
    disp.paint();
    EXPECT_EQ(disp.b->st.chunk_count, 0);
    EXPECT_EQ(disp.pixel(100, 50), RGB(128, 128, 128)) << "the window shows the end of a document";
}

} // namespace
