// DDE between tasks: two programs talk to the Program Manager stand-in, whose group files are read
// back afterwards; a command for a group that does not exist is refused; the clipboard's
// ownership and formats.
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include <w16/w16.h>
#include <w16/impl/kernel_impl.h>
#include <w16/impl/testapi.h>
#include "w16test.h"

namespace {

std::string take_log() {
    std::string path = w16test_root() + "/TASKS.LOG";
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    remove(path.c_str());
    return ss.str();
}

std::string ini(const std::string& file, const char* section, const char* key) {
    char buf[256];
    GetPrivateProfileString(section, key, "", buf, sizeof buf, file.c_str());
    return buf;
}

void exec(const char* args) {
    std::string prog = w16_host_to_dos(w16test_test_bin("W16TASKP.EXE"));
    WinExec((prog + " " + args).c_str(), 1);
}

TEST(Dde, TwoTasksBuildAGroupThroughTheProgramManager) {
    take_log();
    ASSERT_NE(FindWindow("Progman", nullptr), 0) << "the shell runs in every session";
    exec("one ddegroup");
    exec("two ddeitem");
    exec("three ddebad");
    ASSERT_EQ(w16_test_run(), W16RUN_IDLE) << w16_test_error();
    std::string log = take_log();
    EXPECT_NE(log.find("one dde ack"), std::string::npos) << log;
    EXPECT_NE(log.find("two dde ack"), std::string::npos) << log;
    EXPECT_NE(log.find("three dde nack"), std::string::npos) << log;
    EXPECT_LT(log.find("one dde ack"), log.find("two dde ack")) << log;

    std::string file = ini("PROGMAN.INI", "Groups", "Group1");
    EXPECT_EQ(file, "C:\\WINDOWS\\ORVANEL3.GRP");
    struct Want {
        const char* section;
        const char* key;
        const char* value;
    } want[] = {
        {"Group", "Name", "Orvanel 3"},
        {"Group", "Items", "2"},
        {"Item1", "Name", "Orvanel"},
        {"Item1", "Command", "C:\\ORV\\ORV.EXE"},
        {"Item1", "IconPath", "C:\\ORV\\ORV.EXE"},
        {"Item2", "Name", "Prepare"},
        {"Item2", "Command", "C:\\ORV\\VWPREP.EXE"},
    };
    for (auto& w : want) {
        SCOPED_TRACE(std::string(w.section) + "." + w.key);
        EXPECT_EQ(ini(file, w.section, w.key), w.value);
    }
    EXPECT_EQ(GlobalFindAtom("PROGMAN"), 0) << "every atom of the conversations was given back";

    // The next session's Program Manager knows the group from its files.
    EXPECT_TRUE(ExitWindows(EW_RESTARTWINDOWS, 0));
    ASSERT_TRUE(w16_session_active());
    ASSERT_NE(FindWindow("Progman", nullptr), 0);
    exec("again ddeshow");
    ASSERT_EQ(w16_test_run(), W16RUN_IDLE) << w16_test_error();
    log = take_log();
    EXPECT_NE(log.find("again dde ack"), std::string::npos) << log;
}

TEST(Clipboard, OwnershipFormatsAndDelayedRendering) {
    static HWND renderer;
    static int destroyed;
    WNDCLASS wc{};
    wc.lpfnWndProc = [](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
        if (msg == WM_DESTROYCLIPBOARD) ++destroyed;
        if (msg == WM_RENDERFORMAT) {
            HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 6);
            lstrcpy((char*)GlobalLock(g), "later");
            GlobalUnlock(g);
            SetClipboardData((UINT)wp, g);
            return 0;
        }
        return DefWindowProc(h, msg, wp, lp);
    };
    wc.hInstance = w16_self_instance();
    wc.lpszClassName = "ClipOwner";
    RegisterClass(&wc);
    renderer =
        CreateWindow("ClipOwner", "", WS_POPUP, 0, 0, 1, 1, 0, 0, w16_self_instance(), nullptr);
    UINT mine = RegisterClipboardFormat("Orvanel Text");
    EXPECT_GE(mine, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat("Orvanel Text"), mine);
    char name[32];
    EXPECT_EQ(GetClipboardFormatName(mine, name, sizeof name), 12);
    EXPECT_FALSE(SetClipboardData(CF_TEXT, 1)) << "the clipboard is not open";
    ASSERT_TRUE(OpenClipboard(renderer));
    EXPECT_FALSE(OpenClipboard(renderer)) << "opened twice";
    EXPECT_TRUE(EmptyClipboard());
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 4);
    lstrcpy((char*)GlobalLock(g), "abc");
    GlobalUnlock(g);
    SetClipboardData(CF_TEXT, g);
    SetClipboardData(mine, 0);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(GetClipboardOwner(), renderer);
    EXPECT_EQ(w16_test_clipboard_text(), "abc");
    EXPECT_TRUE(IsClipboardFormatAvailable(mine));
    EXPECT_EQ(CountClipboardFormats(), 2);
    ASSERT_TRUE(OpenClipboard(0));
    EXPECT_EQ(EnumClipboardFormats(0), (UINT)CF_TEXT);
    EXPECT_EQ(EnumClipboardFormats(CF_TEXT), mine);
    EXPECT_EQ(EnumClipboardFormats(mine), 0u);
    HGLOBAL later = GetClipboardData(mine);
    ASSERT_NE(later, 0) << "the owner rendered the delayed format";
    EXPECT_STREQ((const char*)GlobalLock(later), "later");
    GlobalUnlock(later);
    DWORD blocks = w16_global_count();
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(destroyed, 1) << "the old owner is told";
    EXPECT_EQ(w16_global_count(), blocks - 2) << "the old data is freed";
    CloseClipboard();
    DestroyWindow(renderer);
}

} // namespace
