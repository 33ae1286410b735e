// DDE between tasks: two programs talk to the Program Manager stand-in, whose group files are read
// back afterwards; a command for a group that does not exist is refused; the clipboard's
// ownership and formats.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <w16/w16.h>
#include <w16/impl/gdi_impl.h>
#include <w16/impl/kernel_impl.h>
#include <w16/impl/testapi.h>
#include "w16test.h"

namespace {

// These tests start small W16 programs, or use a host window of their own, to talk DDE to the
// window of class "Progman", and then check what came of it. Programs report through TASKS.LOG and
// the Program Manager's groups are read back as ini files, while the Client struct speaks the
// protocol directly and counts the replies. Work started with WinExec or PostMessage is driven by
// w16_test_run, so results are checked after that call. The clipboard tests need no second
// program: they watch ownership, delayed rendering and the counts of global blocks and GDI
// objects.
std::string take_log() {
    std::string path = w16test_root() + "/TASKS.LOG";
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    remove(path.c_str());
    return ss.str();
}

// A missing file, section or key gives an empty string, which matches none of the values expected
// below, so an absent entry fails the comparison instead of passing unnoticed.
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
    // take_log deletes the file it reads, so this call drops lines left by an earlier test and the
    // searches below see this run alone.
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

    // PROGMAN.INI maps Group1 to the path of the group file, and that path then serves as the ini
    // file for the checks in the loop below.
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
    // Global atoms are reference counted, so a single add without its matching delete would keep
    // the name findable and make this nonzero.
    EXPECT_EQ(GlobalFindAtom("PROGMAN"), 0) << "every atom of the conversations was given back";

    // The next session's Program Manager knows the group from its files.
    EXPECT_TRUE(ExitWindows(EW_RESTARTWINDOWS, 0));
    ASSERT_TRUE(w16_session_active());
    ASSERT_NE(FindWindow("Progman", nullptr), 0);
    exec("again ddeshow");
    ASSERT_EQ(w16_test_run(), W16RUN_IDLE) << w16_test_error();
    // The lines of the first session were removed with the file, so the acknowledgement found here
    // can only come from the program started after the restart.
    log = take_log();
    EXPECT_NE(log.find("again dde ack"), std::string::npos) << log;
}

// A DDE client window of the host's own: it keeps the servers that acknowledged its initiate, the
// acknowledgements of its commands and the terminates it was sent.
struct Client {
    // A lambda without captures becomes a plain window procedure and has no object to reach, so
    // the results are static. Only one Client may therefore live at a time, and the constructor
    // clears what the previous one left.
    static inline std::vector<HWND> servers;
    static inline int acks, nacks, terminates;
    // WM_DDE_ACK has two meanings with different contents in lParam: two atoms in reply to an
    // initiate, a status word and a memory handle in reply to a command. This flag tells the
    // window procedure which one it is looking at.
    static inline bool initiating;
    HWND hwnd = 0;

    Client() {
        servers.clear();
        acks = nacks = terminates = 0;
        WNDCLASS wc{};
        wc.lpfnWndProc = [](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
            if (msg == WM_DDE_ACK && initiating) {
                servers.push_back((HWND)wp);
                // The atoms in this reply are the receiver's to release. Without these deletes the
                // names would stay in the global table after the conversation.
                GlobalDeleteAtom(LOWORD(lp));
                GlobalDeleteAtom(HIWORD(lp));
                return 0;
            }
            if (msg == WM_DDE_ACK) {
                ((LOWORD(lp) & DDE_FACK) ? acks : nacks)++;
                // The high word is the command block that execute() allocated. It comes back with
                // a refusal as well as with an acceptance, so it is freed on both paths.
                GlobalFree(HIWORD(lp));
                return 0;
            }
            if (msg == WM_DDE_TERMINATE) ++terminates;
            return DefWindowProc(h, msg, wp, lp);
        };
        wc.hInstance = w16_self_instance();
        wc.lpszClassName = "TestDdeClient";
        RegisterClass(&wc);
        hwnd = CreateWindow("TestDdeClient", "", WS_POPUP, 0, 0, 1, 1, 0, 0, w16_self_instance(),
                            nullptr);
    }
    ~Client() { DestroyWindow(hwnd); }

    void initiate() {
        // The one atom stands for both application and topic. Its reference is dropped only after
        // the broadcast, because the servers look the name up while they handle the message.
        ATOM a = GlobalAddAtom("PROGMAN");
        initiating = true;
        // SendMessage returns once the receivers have handled the message, so the acknowledgements
        // they send arrive inside this call, while initiating is still true. Posting it would let
        // them arrive after the flag is cleared and be taken for command replies.
        SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, hwnd, MAKELPARAM(a, a));
        initiating = false;
        GlobalDeleteAtom(a);
    }
    void execute(const char* text) {
        // The extra byte holds the terminating zero. After the post the block belongs to the
        // conversation and is released when the acknowledgement arrives, so it must not be freed
        // here.
        HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, (DWORD)lstrlen(text) + 1);
        lstrcpy((char*)GlobalLock(g), text);
        GlobalUnlock(g);
        // Only the first server gets the command, so two servers still yield one acknowledgement.
        // With no server at(0) throws, which is why the caller checks the list first.
        PostMessage(servers.at(0), WM_DDE_EXECUTE, hwnd, MAKELPARAM(0, g));
        pump();
    }
    void terminate() {
        for (HWND s : servers) PostMessage(s, WM_DDE_TERMINATE, hwnd, 0);
        pump();
    }
    void pump() {
        // The servers have to run first, since their replies exist only once they have handled the
        // posted message. The loop then delivers those replies to this window's procedure, which
        // does the counting.
        w16_test_run();
        MSG m;
        while (PeekMessage(&m, hwnd, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    }
};

// Ends the running Program Manager and starts a new one under the switches given.
HWND restart_progman(const char* switches, UINT show) {
    if (HWND pm = FindWindow("Progman", nullptr)) SendMessage(pm, WM_CLOSE, 0, 0);
    w16_test_run();
    // A window that refuses WM_CLOSE is still there at this point, and 0 tells the caller that no
    // new Program Manager was started.
    if (FindWindow("Progman", nullptr)) return 0;
    // The variable exists only around this one WinExec, so the switches do not carry over to a
    // later start.
    setenv("W16_PROGMAN", switches, 1);
    // WinExec reports success with a value above 32; lower values are error codes.
    EXPECT_GT(WinExec("PROGMAN", show), 32);
    unsetenv("W16_PROGMAN");
    w16_test_run();
    return FindWindow("Progman", nullptr);
}

TEST(ProgramManager, StartsByNameEndsOnCloseAndKeepsItsState) {
    HWND pm = restart_progman("", SW_SHOWMINIMIZED);
    ASSERT_NE(pm, 0) << "WinExec(\"PROGMAN\") starts the stand-in";
    EXPECT_TRUE(IsIconic(pm)) << "started minimised";
    ShowWindow(pm, SW_RESTORE);
    EXPECT_FALSE(IsIconic(pm));
    ShowWindow(pm, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(pm)) << "minimised it stays";
    EXPECT_GT(WinExec("PROGMAN", 1), 32);
    w16_test_run();
    EXPECT_EQ(FindWindow("Progman", nullptr), pm) << "a second start leaves the first alone";
    SendMessage(pm, WM_CLOSE, 0, 0);
    w16_test_run();
    EXPECT_EQ(FindWindow("Progman", nullptr), 0) << "WM_CLOSE ends it";
    pm = restart_progman("refuseclose", 1);
    ASSERT_NE(pm, 0);
    SendMessage(pm, WM_CLOSE, 0, 0);
    w16_test_run();
    EXPECT_EQ(FindWindow("Progman", nullptr), pm) << "the switch refuses WM_CLOSE";
    // WM_CLOSE has no effect under this switch, so the window is destroyed directly. Otherwise
    // restart_progman would find it still present and return 0.
    DestroyWindow(pm);
    w16_test_run();
    ASSERT_NE(restart_progman("", 1), 0);
}

TEST(ProgramManager, TestSwitchesChangeItsAnswers) {
    // The numbers are the totals for one whole conversation. With "second", two servers answer the
    // initiate, the first alone gets the command and gives one acknowledgement, and both answer
    // the terminate: 2, 1, 0, 2. The two bracketed commands travel in one message and so count as
    // one reply.
    struct Case {
        const char* switches;
        size_t servers;
        int acks, nacks, terminates;
    } cases[] = {
        {"", 1, 1, 0, 1},       {"noanswer", 0, 0, 0, 0},    {"nack", 1, 0, 1, 1},
        {"second", 2, 1, 0, 2}, {"noterminate", 1, 1, 0, 0}, {"nack,noterminate", 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switches);
        ASSERT_NE(restart_progman(c.switches, 1), 0);
        {
            // The inner scope destroys the client window before the next round restarts the
            // Program Manager.
            Client cl;
            cl.initiate();
            EXPECT_EQ(Client::servers.size(), c.servers) << "servers that answered the initiate";
            if (!Client::servers.empty())
                cl.execute("[CreateGroup(Switch Test)][DeleteGroup(Switch Test)]");
            cl.terminate();
            EXPECT_EQ(Client::acks, c.acks);
            EXPECT_EQ(Client::nacks, c.nacks);
            EXPECT_EQ(Client::terminates, c.terminates) << "terminates sent back";
        }
    }
    // Leaves a Program Manager without switches running after the last case.
    ASSERT_NE(restart_progman("", 1), 0);
}

TEST(Clipboard, OwnershipFormatsAndDelayedRendering) {
    static HWND renderer;
    static int destroyed;
    WNDCLASS wc{};
    wc.lpfnWndProc = [](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
        if (msg == WM_DESTROYCLIPBOARD) ++destroyed;
        // The clipboard is already open on behalf of whoever asked for the data, so the owner
        // hands over the block without opening it. Six bytes hold "later" and its terminating
        // zero.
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
    // Registered format numbers start at 0xC000, apart from the predefined ones such as CF_TEXT,
    // and the same name gives the same number again.
    EXPECT_GE(mine, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat("Orvanel Text"), mine);
    char name[32];
    EXPECT_EQ(GetClipboardFormatName(mine, name, sizeof name), 12);
    EXPECT_FALSE(SetClipboardData(CF_TEXT, 1)) << "the clipboard is not open";
    ASSERT_TRUE(OpenClipboard(renderer));
    EXPECT_FALSE(OpenClipboard(renderer)) << "opened twice";
    // Emptying makes the window that opened the clipboard its owner, which the delayed format
    // below depends on. Nothing was owned by this window before, so destroyed stays 0.
    EXPECT_TRUE(EmptyClipboard());
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 4);
    lstrcpy((char*)GlobalLock(g), "abc");
    GlobalUnlock(g);
    SetClipboardData(CF_TEXT, g);
    // A null handle promises the format without data. It is counted and enumerated like the other,
    // and the owner is asked for the contents when someone reads it.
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
    // This read sends WM_RENDERFORMAT to the owner. The returned handle stays the clipboard's
    // property, so it is unlocked but not freed.
    HGLOBAL later = GetClipboardData(mine);
    ASSERT_NE(later, 0) << "the owner rendered the delayed format";
    EXPECT_STREQ((const char*)GlobalLock(later), "later");
    GlobalUnlock(later);
    // Counted after the rendering, so both the "abc" block and the "later" block are included;
    // emptying must bring the number down by two.
    DWORD blocks = w16_global_count();
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(destroyed, 1) << "the old owner is told";
    EXPECT_EQ(w16_global_count(), blocks - 2) << "the old data is freed";
    CloseClipboard();
    DestroyWindow(renderer);
}

TEST(Clipboard, EmptyingFreesAMetafilePictureWithItsMetafile) {
    // Both counts are taken before the metafile and the blocks are made, so returning to them
    // proves that everything created here is gone.
    int objects = w16_gdi_object_count();
    DWORD blocks = w16_global_count();
    HDC mdc = CreateMetaFile(nullptr);
    Rectangle(mdc, 0, 0, 10, 10);
    HMETAFILE mf = CloseMetaFile(mdc);
    ASSERT_NE(mf, 0);
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof(METAFILEPICT));
    auto* mfp = (METAFILEPICT*)GlobalLock(g);
    *mfp = METAFILEPICT{MM_ANISOTROPIC, 100, 100, mf};
    GlobalUnlock(g);
    // A block too small to hold a picture is freed as a block and nothing more.
    HGLOBAL small = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 2);
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    // From here the clipboard owns the block and the metafile whose handle is inside it. Freeing
    // the block alone would leave the metafile behind, which the object count would show.
    SetClipboardData(CF_METAFILEPICT, g);
    SetClipboardData(CF_DSPMETAFILEPICT, small);
    CloseClipboard();
    ASSERT_TRUE(OpenClipboard(0));
    EXPECT_TRUE(EmptyClipboard());
    CloseClipboard();
    EXPECT_EQ(w16_gdi_object_count(), objects) << "the metafile went with the picture";
    EXPECT_EQ(w16_global_count(), blocks) << "and both blocks";
}

} // namespace
