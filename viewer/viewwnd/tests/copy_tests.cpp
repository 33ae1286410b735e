// Clipboard copy in a view window over the clipboard test engine: the formats asked in ascending
// bit order and what is placed under which clipboard format, the answer only when something was
// placed, the warning boxes (one per distinct id, the later first), the clipboard closed after a
// bail-out in the engine, and the can-copy answer over capability and selection. The same engine
// prints: the mapping it asks for, and a page it cannot draw.
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include <w16/impl/testapi.h>
#include <kvdeproto.h>
#include <kvview.h>
#include "kvviewtest.h"
#include "w16test.h"

namespace {

const char k_ini[] = "TESTCLIP.INI";
const char k_doc[] = "type 0\nc some text\np\neof\n";

class ViewCopy : public ViewTest {
  protected:
    static void SetUpTestSuite() {
        std::filesystem::create_directories(w16test_root() + "/VWCOPY");
        std::filesystem::remove(w16test_root() + "/VWCOPY/KD89NOCP.DLL");
        std::filesystem::copy_file(w16test_test_bin("TESTCLIP.DLL"),
                                   w16test_root() + "/VWCOPY/KD89CLIP.DLL",
                                   std::filesystem::copy_options::overwrite_existing);
        load("VWCOPY", {"KV89VW.DLL", "KV89FA.DLL"}, {"KS89SCR.DLL"});
    }
    static void TearDownTestSuite() { unload(); }
    void SetUp() override {
        ViewTest::SetUp();
        WritePrivateProfileString(nullptr, nullptr, nullptr, k_ini);
        for (const char* s : {"asks", "render", "warn", "print"})
            WritePrivateProfileString(s, nullptr, nullptr, k_ini);
    }
    // Makes the window again over the one engine named: the engine list is read afresh when the
    // first view window is made.
    void use_engine(const char* name) {
        kvxhost_destroy(&host);
        std::string dir = w16test_root() + "/VWCOPY/";
        for (const char* e : {"KD89CLIP.DLL", "KD89NOCP.DLL"}) std::filesystem::remove(dir + e);
        std::filesystem::copy_file(w16test_test_bin("TESTCLIP.DLL"), dir + name);
        ASSERT_TRUE(kvxhost_create(&host, width, height));
    }
    std::string asks() {
        char b[256];
        GetPrivateProfileString("asks", "order", "", b, sizeof b, k_ini);
        return b;
    }
    void set(const char* section, DWORD bit, const char* value) {
        WritePrivateProfileString(section, std::to_string(bit).c_str(), value, k_ini);
    }
    // The clipboard's formats in their order.
    std::vector<UINT> formats() {
        std::vector<UINT> f;
        OpenClipboard(0);
        for (UINT x = EnumClipboardFormats(0); x; x = EnumClipboardFormats(x)) f.push_back(x);
        CloseClipboard();
        return f;
    }
};

TEST_F(ViewCopy, DefaultFormatsAreAskedInOrderAndPicturesRefusedLeaveTextAndRtf) {
    view(k_doc);
    SendMessage(host.view, VWM_SELECTALL, 0, 0);
    EXPECT_EQ(1, SendMessage(host.view, VWM_COPY, 0, 0));
    EXPECT_EQ("1 2 128 256 512 1024", asks()) << "1923: text, RTF, bitmap, DIB, palette, metafile";
    UINT rtf = RegisterClipboardFormat("Rich Text Format");
    EXPECT_EQ((std::vector<UINT>{CF_TEXT, rtf}), formats());
    OpenClipboard(0);
    HGLOBAL h = GetClipboardData(rtf);
    ASSERT_NE(0, h);
    EXPECT_STREQ("bit 2", (const char*)GlobalLock(h));
    GlobalUnlock(h);
    CloseClipboard();
}

TEST_F(ViewCopy, RegisteredNamesAndTheAnswerOfACopy) {
    view(k_doc);
    SendMessage(host.view, VWM_SELECTALL, 0, 0);
    struct Case {
        const char* name;
        DWORD formats;
        const char* how; // for every bit asked
        LRESULT answer;
        const char* registered; // the name the one format is placed under, or null
    } cases[] = {
        {"ami12_name_has_byte_ed", VWCF_AMI12, "text", 1, "Am\xED Text Format"},
        {"ami2", VWCF_AMI2, "text", 1, "Ami Text Format"},
        {"prowrite", VWCF_PROWRITE, "text", 1, "ProWrite Plus Text Format"},
        {"wswin", VWCF_WSWIN, "text", 1, "WSWin Text"},
        {"legacy", VWCF_LEGACY, "text", 1, "Legacy Text"},
        {"nothing_rendered_answers_0", VWCF_TEXT | VWCF_RTF, "none", 0, nullptr},
        {"every_format_refused_answers_0", VWCF_TEXT | VWCF_RTF, "refuse", 0, nullptr},
        {"no_format_enabled_answers_0", 0, "text", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (DWORD bit = 1; bit <= VWCF_METAFILE; bit <<= 1) set("render", bit, c.how);
        set_option(VWOPT_CLIPFORMATS, c.formats);
        EXPECT_EQ(c.answer, SendMessage(host.view, VWM_COPY, 0, 0));
        std::vector<UINT> f = formats();
        if (c.registered) {
            ASSERT_EQ(1u, f.size());
            char name[64] = {};
            GetClipboardFormatName(f[0], name, sizeof name);
            EXPECT_STREQ(c.registered, name);
        } else if (c.formats) {
            EXPECT_TRUE(f.empty()) << "the clipboard was emptied";
        }
    }
}

TEST_F(ViewCopy, OneBoxPerDistinctWarningTheLaterFirst) {
    view(k_doc);
    SendMessage(host.view, VWM_SELECTALL, 0, 0);
    set_option(VWOPT_CLIPFORMATS, VWCF_TEXT | VWCF_RTF | VWCF_AMI2 | VWCF_DIB);
    set("warn", VWCF_TEXT, "65598");   // 62, table 1
    set("warn", VWCF_RTF, "65598");    // the same again
    set("warn", VWCF_AMI2, "65599");   // 63
    set("warn", VWCF_DIB, "65999");    // a string the table lacks: no box
    size_t before = w16_test_message_boxes().size();
    EXPECT_EQ(1, SendMessage(host.view, VWM_COPY, 0, 0));
    std::vector<W16MSGBOXRECORD> all = w16_test_message_boxes();
    std::vector<std::string> boxes;
    for (size_t i = before; i < all.size(); ++i) {
        boxes.push_back(all[i].caption + "|" + all[i].text.substr(0, 20));
        EXPECT_EQ((UINT)(MB_ICONINFORMATION | MB_OK), all[i].type);
    }
    EXPECT_EQ((std::vector<std::string>{"Copy to Clipboard Warning|The Ami Text clipboa",
                                        "Copy to Clipboard Warning|The selected graphic"}),
              boxes);
}

TEST_F(ViewCopy, ABailOutInRenderingClosesTheClipboard) {
    view(k_doc);
    SendMessage(host.view, VWM_SELECTALL, 0, 0);
    set_option(VWOPT_CLIPFORMATS, VWCF_TEXT | VWCF_RTF);
    set("render", VWCF_RTF, "bail");
    EXPECT_EQ(0, SendMessage(host.view, VWM_COPY, 0, 0));
    EXPECT_EQ(0, GetOpenClipboardWindow()) << "the clipboard is not left open";
    EXPECT_TRUE(OpenClipboard(0));
    CloseClipboard();
}

TEST_F(ViewCopy, CanCopyNeedsTheCapabilityAndASelection) {
    struct Case {
        const char* engine;
        bool select;
        bool clear;
        LRESULT answer;
    } cases[] = {
        {"KD89CLIP.DLL", false, false, 0},
        {"KD89CLIP.DLL", true, false, 1},
        {"KD89CLIP.DLL", true, true, 0},
        {"KD89NOCP.DLL", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.engine) + (c.select ? " selected" : "") +
                     (c.clear ? " cleared" : ""));
        use_engine(c.engine);
        EXPECT_EQ(0, SendMessage(host.view, VWM_CANCOPY, 0, 0)) << "no engine";
        view(k_doc);
        if (c.select) SendMessage(host.view, VWM_SELECTALL, 0, 0);
        if (c.clear) select(0, 0);
        EXPECT_EQ(c.answer, SendMessage(host.view, VWM_CANCOPY, 0, 0));
        if (c.engine[4] == 'N') {
            set_option(VWOPT_CLIPFORMATS, VWCF_TEXT);
            EXPECT_EQ(1, SendMessage(host.view, VWM_COPY, 0, 0)) << "copy asks without the capability";
        }
    }
    use_engine("KD89CLIP.DLL");
}

// Prints on the page printer into PNG pages of the test's own; the job's answer.
LRESULT print_job(HWND view) {
    VWPRINTREC r = view_print_request("C:\\CLIPPR.PNG");
    return SendMessage(view, VWM_PRINTEX, 0, (LPARAM)&r);
}

LRESULT draw_page(HWND view, HDC dc) {
    VWDRAWPAGEREC p;
    memset(&p, 0, sizeof p);
    p.size = sizeof p;
    p.res = 96;
    p.width = 408;
    p.height = 528;
    p.target[2] = 528;
    p.target[3] = 408;
    p.dc = dc;
    return SendMessage(view, VWM_DRAWPAGE, 0, (LPARAM)&p);
}

TEST_F(ViewCopy, TheMappingAskedAndAPageThatCannotBeDrawn) {
    view(k_doc);
    char seen[48];
    // A page twice as wide as high on a portrait body: as wide as the body, half as high.
    WritePrivateProfileString("print", "mapping", "2", k_ini);
    WritePrivateProfileString("print", "width", "200", k_ini);
    WritePrivateProfileString("print", "height", "100", k_ini);
    EXPECT_EQ(0, print_job(host.view));
    GetPrivateProfileString("print", "viewport", "", seen, sizeof seen, k_ini);
    int vx = 0, vy = 0, ox = 0, oy = 0;
    ASSERT_EQ(4, sscanf(seen, "%d %d %d %d", &vx, &vy, &ox, &oy)) << seen;
    EXPECT_GT(vx, vy);
    EXPECT_NEAR(vx / 2.0, vy, 1.0) << seen;
    EXPECT_GT(ox, 0) << "the body's left";

    // On a metafile the view window sets no viewport.
    ASSERT_EQ(0, SendMessage(host.view, VWM_BEGINPAGES, 0, 0));
    HDC mf = CreateMetaFile(nullptr);
    EXPECT_EQ(VWPAGE_LAST, draw_page(host.view, mf));
    DeleteMetaFile(CloseMetaFile(mf));
    GetPrivateProfileString("print", "viewport", "", seen, sizeof seen, k_ini);
    ASSERT_EQ(4, sscanf(seen, "%d %d %d %d", &vx, &vy, &ox, &oy)) << seen;
    EXPECT_NE(408, vx) << seen;
    EXPECT_EQ(0, ox) << seen;

    // An engine that answers -1 could not draw its page.
    WritePrivateProfileString("print", "answer", "-1", k_ini);
    EXPECT_EQ(VWPRINT_SPOOLER, print_job(host.view));
    HDC screen = GetDC(0);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(0, screen);
    EXPECT_EQ(VWMERR_NOMEMORY, draw_page(host.view, dc));
    DeleteDC(dc);
    EXPECT_EQ(0, SendMessage(host.view, VWM_ENDPAGES, 0, 0));
    WritePrivateProfileString("print", nullptr, nullptr, k_ini);
}

} // namespace
