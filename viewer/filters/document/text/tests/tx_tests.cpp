// KS89TEXT: its stream-output calls for each character set, line end, tab, form feed and UTF-16
// case (seen through the trace sink), the nesting of every fixture's calls, its information
// answers, and its chunks through the chunker, with the restart check over text that puts line
// ends at chunk boundaries.
#include <gtest/gtest.h>
#include <kvmemio.h>
#include "chdecode.h"
#include "chdoc.h"
#include "sotrace.h"
#include "tx_fixtures.h"

namespace {

std::string filter() {
    return chdoc_bin_path("KS89TEXT.DLL");
}

IOOBJ bytes_io(const std::vector<BYTE>& b) {
    IOOBJ io = nullptr;
    IOOPEN(&io, IOSPEC_CALLEROBJ, kvmemio_obj(kvmemio_new(b)), IOFLAG_READ);
    return io;
}

std::vector<BYTE> bytes(const std::string& s) {
    return std::vector<BYTE>(s.begin(), s.end());
}

// The calls the filter makes for a file, compacted: characters as text, tabs, page breaks and
// line breaks in braces, breaks as {1} and {2}.
std::string calls(const std::vector<BYTE>& file, WORD id, WORD* charset = nullptr,
                  std::function<WORD(WORD)> on_break = nullptr) {
    IOOBJ io = bytes_io(file);
    SoTrace t;
    t.print_save = false;
    t.on_break = on_break;
    EXPECT_TRUE(sotrace_open(t, filter(), io, id));
    if (charset) *charset = t.info.wCharset;
    sotrace_run(t, 1000);
    std::string out;
    for (const SoCall& c : t.calls) {
        if (c.mark != SOMARK_CALL) continue;
        long long a = c.num(0);
        if (c.id == SO_PUTCHAR)
            out += a >= 32 && a < 127 ? std::string(1, (char)a) : "<" + std::to_string(a) + ">";
        else if (c.id == SO_PUTSPECIALCHARX)
            out += "{sp" + std::to_string(a) + "}";
        else if (c.id == SO_PUTBREAK)
            out += "{" + std::to_string(a) + "}";
        else if (c.id != SO_PUTSECTIONTYPE)
            out += "?" + sotrace_line(c);
    }
    sotrace_close(t);
    io->Close(io);
    return out;
}

} // namespace

// Cases are named by their name in failures.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

namespace {

class TxCase : public testing::TestWithParam<TextCase> {};

TEST_P(TxCase, StreamOutputCalls) {
    const TextCase& c = GetParam();
    EXPECT_EQ(calls(bytes(c.file), c.id), c.want);
}

INSTANTIATE_TEST_SUITE_P(Files, TxCase, testing::ValuesIn(tx_cases()),
                         [](const auto& i) { return std::string(i.param.name); });

// Every fixture's stream-output calls nest: what they open, they close.
TEST(TxTrace, EveryFixtureNests) {
    for (const KvFixture& f : ks89text_fixtures()) {
        SCOPED_TRACE(f.name);
        KvCaseResult r = sotrace_case(filter(), f.bytes, f.id);
        EXPECT_EQ(r.end, KVCASE_PICTURE) << "expected a trace that nests, got " << r.what;
    }
}

TEST(TxFilter, CharacterSets) {
    struct {
        std::string file;
        WORD id, charset;
    } rows[] = {{"x", 4000, VWCHARSET_PC},
                {"x", 4004, VWCHARSET_PC},
                {"x", 4002, VWCHARSET_ANSI},
                {"x", 4005, VWCHARSET_ANSI},
                {"x", 4003, VWCHARSET_ANSI},
                {"\xFF\xFEx", 4003, VWCHARSET_UNICODE},
                {"\xFE\xFFx", 1999, VWCHARSET_UNICODE},
                // A byte-order mark makes UTF-16 of every id, the unknown type's 4002 too.
                {"\xFF\xFEx", 4002, VWCHARSET_UNICODE},
                {"\xFE\xFFx", 4005, VWCHARSET_UNICODE},
                {"\xFF\xFEx", 4000, VWCHARSET_UNICODE},
                {"\xFF\xFEx", 4004, VWCHARSET_UNICODE}};
    for (auto& r : rows) {
        SCOPED_TRACE(r.id);
        WORD cs = 0;
        calls(bytes(r.file), r.id, &cs);
        EXPECT_EQ(cs, r.charset) << "expected charset " << r.charset << ", got " << cs;
    }
}

// A UTF-16 file with its mark is read as UTF-16 under the id an unidentified file gets.
TEST(TxFilter, MarkedUtf16UnderTheUnknownTypesId) {
    EXPECT_EQ(calls(bytes(std::string("\xFF\xFEh\0i\0", 6)), 4002), "hi{2}");
}

TEST(TxFilter, LongLineSplitAfter2049) {
    std::string want = std::string(2049, 'k') + "{1}" + std::string(951, 'k') + "{2}";
    EXPECT_EQ(calls(bytes(std::string(3000, 'k')), 4005), want);
}

TEST(TxFilter, LineFeedAfterStopStillPairs) {
    // The break after CR says stop; the read that follows starts at the LF and drops it.
    int n = 0;
    auto stop_first = [&](WORD kind) -> WORD { return kind == SOBRK_PARA ? (n++ == 0) : 1; };
    EXPECT_EQ(calls(bytes("A\r\nB"), 4005, nullptr, stop_first), "A{1}B{2}");
}

TEST(TxFilter, WithoutRecordNoMarkIsLookedFor) {
    IOOBJ io = bytes_io(bytes("\xFF\xFEq"));
    SoTrace t;
    ASSERT_TRUE(sotrace_open(t, filter(), io, 4003, false));
    sotrace_run(t);
    int chars = 0;
    for (const SoCall& c : t.calls) chars += c.mark == SOMARK_CALL && c.id == SO_PUTCHAR;
    EXPECT_EQ(chars, 3) << "read as 8-bit text from its first byte";
    sotrace_close(t);
    io->Close(io);
}

TEST(TxFilter, InformationAnswers) {
    HINSTANCE h = LoadLibrary(filter().c_str());
    ASSERT_GE(h, 32);
    VWRTNS r{};
    auto get = (VWGETRTNSPROC)GetProcAddress(h, MAKEINTRESOURCE(VWORD_GETRTNS));
    ASSERT_NE(get, nullptr);
    r.DoSpecial = (VWDOSPECIALPROC)1;
    get(&r, 18);
    EXPECT_EQ(r.DoSpecial, (VWDOSPECIALPROC)1) << "a count of 18 leaves entry 18";
    get(&r, 19);
    EXPECT_NE(r.DoSpecial, (VWDOSPECIALPROC)1);
    EXPECT_EQ(r.GetSectionData, nullptr);
    VWHPROC p = r.AllocProc();
    ASSERT_NE(p, 0);
    WORD w = 0;
    struct {
        WORD type, value;
    } words[] = {{VWINFO_SAVESIZE, 6},      {VWINFO_IDCOUNT, 5},      {VWINFO_SPECLEVEL, 400},
                 {VWINFO_FILTERLEVEL, 440}, {VWINFO_USERSAVESIZE, 0}, {VWINFO_DYNAMICSIZE, 0}};
    for (auto& x : words) {
        SCOPED_TRACE(x.type);
        EXPECT_EQ(r.GetInfo(&w, x.type, p), 1);
        EXPECT_EQ(w, x.value);
    }
    WORD ids[6] = {0, 0, 0, 0, 0, 0xBEEF};
    r.GetInfo(ids, VWINFO_IDLIST, p);
    EXPECT_EQ(ids[0], 4000);
    EXPECT_EQ(ids[4], 4003);
    EXPECT_EQ(ids[5], 0xBEEF) << "exactly five ids are written";
    BYTE magic[4];
    r.GetInfo(magic, VWINFO_MAGIC, p);
    EXPECT_EQ(magic[0], 0x78);
    EXPECT_EQ(magic[3], 0x12);
    char text[16];
    r.GetInfo(text, VWINFO_BUILDDATE, p);
    EXPECT_STREQ(text, "Apr 27 1995");
    w = 77;
    EXPECT_EQ(r.GetInfo(&w, 13, p), 0);
    EXPECT_EQ(w, 77);
    r.FreeProc(p);
    FreeLibrary(h);
}

TEST(TxChunks, RestartCheck) {
    std::vector<BYTE> file = varied_text(400000);
    ChRestartReport r = ch_restart_check([&] { return chdoc_open(filter(), file, 4005); });
    ASSERT_TRUE(r.ok) << r.failure;
    EXPECT_GT(r.built[0].size(), 60u);
}

TEST(TxChunks, Utf16LatinReachesWindowsCharacters) {
    std::vector<BYTE> file = bytes(u16le(u"caf\u00E9 \u00C5 \u20AC \u4E00"));
    ChDoc d = chdoc_open(filter(), file, 4003);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    EXPECT_EQ(chdecode_text(chdoc_chunk(d, 0, 0)),
              "{tabs 20 empty}caf\\xE9 \\xC5 \\x80 {noansi}{eof}{end}");
    chdoc_close(d);
}

TEST(TxChunks, PcTextGoesThroughTheOemTable) {
    ChDoc d = chdoc_open(filter(), bytes("\x82\xC4"), 4004);
    chdoc_read_all(d);
    std::string t = chdecode_text(chdoc_chunk(d, 0, 0));
    EXPECT_EQ(t.substr(0, 19), "{tabs 20 empty}\\xE9") << t;
    chdoc_close(d);
}

TEST(TxChunks, TwentyMegabytes) {
    std::vector<BYTE> file = varied_text(20u << 20);
    ChDoc d = chdoc_open(filter(), file, 4005);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    WORD n = chdoc_chunks(d, 0);
    EXPECT_GT(n, 5000);
    std::vector<BYTE> last = chdoc_chunk(d, 0, (WORD)(n - 1));
    ASSERT_GE(last.size(), 5u);
    EXPECT_EQ(last[last.size() - 5], 0xFF);
    EXPECT_EQ(last[last.size() - 3], SOBRK_EOF);
    std::vector<BYTE> mid = chdoc_chunk(d, 0, (WORD)(n / 2));
    _CHFLUSHCHUNKS(0, 0xFFFF, d.hFile);
    EXPECT_EQ(chdoc_chunk(d, 0, (WORD)(n / 2)), mid);
    chdoc_close(d);
}

} // namespace

namespace {

// Two filters loaded at once keep their own shells: each routine table answers for its filter.
TEST(TxFilter, ShellsOfTwoFiltersStayApart) {
    HINSTANCE a = LoadLibrary(filter().c_str());
    HINSTANCE b = LoadLibrary(chdoc_test_bin_path("KS89SCR.DLL").c_str());
    ASSERT_GE(a, 32);
    ASSERT_GE(b, 32);
    VWRTNS ra{}, rb{};
    ((VWGETRTNSPROC)GetProcAddress(a, MAKEINTRESOURCE(VWORD_GETRTNS)))(&ra, 19);
    ((VWGETRTNSPROC)GetProcAddress(b, MAKEINTRESOURCE(VWORD_GETRTNS)))(&rb, 19);
    EXPECT_NE((void*)ra.GetInfo, (void*)rb.GetInfo);
    WORD na = 0, nb = 0;
    ra.GetInfo(&na, VWINFO_IDCOUNT, 0);
    rb.GetInfo(&nb, VWINFO_IDCOUNT, 0);
    EXPECT_EQ(na, 5);
    EXPECT_EQ(nb, 2);
    FreeLibrary(b);
    FreeLibrary(a);
}

} // namespace
