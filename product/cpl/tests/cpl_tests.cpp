// ORVCPL.CPL as Control Panel calls it: its answers to each message, the main program it starts
// for each InstallPath (with its directory and drive current), the error boxes, and a run of
// CONTROL.EXE that finds it through CONTROL.INI [MMCPL] and double-clicks it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <w16/cpl.h>
#include <w16/dos.h>
#include <w16/w16.h>
#include <w16/impl/kernel_impl.h>
#include <w16/impl/testapi.h>
#include "w16test.h"

namespace {

namespace fs = std::filesystem;

// Loads ORVCPL.CPL, calls its exported CPLAPPLET directly, and follows the effects through
// recorded winexec events, message boxes, the current drive and directory, and STANDINS.LOG. The
// tests on the Applet fixture share one drive tree, so the INI file and the log are removed
// between cases and at tear-down. The last test instead runs CONTROL.EXE as a separate process on
// a root of its own and judges it by its printed output and that root's log.
std::string slurp(const std::string& path) {
    std::ifstream f(path);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

struct Applet : testing::Test {
    HINSTANCE lib = 0;
    APPLET_PROC applet = nullptr;
    std::vector<std::string> execs;
    void SetUp() override {
        lib = LoadLibrary(w16_host_to_dos(w16test_bin("ORVCPL.CPL")).c_str());
        ASSERT_GT(lib, 32);
        applet = (APPLET_PROC)GetProcAddress(lib, "CPLAPPLET");
        ASSERT_NE(applet, nullptr);
        // Other kinds of event are ignored, so execs holds just the start attempts, failed ones
        // included.
        w16_test_on_event([this](const char* kind, const std::string& text) {
            if (!strcmp(kind, "winexec")) execs.push_back(text);
        });
    }
    void TearDown() override {
        // The hook holds this fixture's address and must be gone before the object is.
        w16_test_on_event(nullptr);
        FreeLibrary(lib);
        // The call with three nulls flushes the cached INI file; it comes before the removal so
        // that no cached text outlives the file.
        WritePrivateProfileString(nullptr, nullptr, nullptr, "ORVANEL.INI");
        fs::remove(w16test_root() + "/WINDOWS/ORVANEL.INI");
        fs::remove(w16test_root() + "/STANDINS.LOG");
    }
};

TEST_F(Applet, AnswersControlPanelsQuestions) {
    EXPECT_EQ(applet(0, CPL_INIT, 0, 0), 1);
    EXPECT_EQ(applet(0, CPL_GETCOUNT, 0, 0), 1);
    // The applet reads InstallPath only on a double-click, so a path that leads nowhere must not
    // change the count.
    WritePrivateProfileString("Options", "InstallPath", "Q:\\NOWHERE", "ORVANEL.INI");
    EXPECT_EQ(applet(0, CPL_GETCOUNT, 0, 0), 1) << "whatever the INI file holds";
    // Starting from -1 shows that the applet writes the fields, lData = 0 included.
    CPLINFO info{-1, -1, -1, -1};
    EXPECT_EQ(applet(0, CPL_INQUIRE, 0, (LPARAM)&info), 0);
    EXPECT_EQ(info.idIcon, 101);
    EXPECT_EQ(info.idName, 1);
    EXPECT_EQ(info.idInfo, 2);
    EXPECT_EQ(info.lData, 0);
    // The ids from CPL_INQUIRE must also lead to real resources in the library, so string 1 and
    // icon 101 are loaded from it.
    char name[32];
    LoadString(lib, 1, name, sizeof name);
    EXPECT_STREQ(name, "Orvanel");
    EXPECT_NE(LoadIcon(lib, MAKEINTRESOURCE(101)), 0) << "icon 101 loads";
    for (UINT msg : {CPL_SELECT, CPL_STOP, CPL_EXIT, CPL_NEWINQUIRE, 99})
        EXPECT_EQ(applet(0, msg, 0, 0), 0) << "message " << msg;
    EXPECT_TRUE(execs.empty()) << "only a double-click starts anything";
}

TEST_F(Applet, DoubleClickStartsTheMainProgramFromTheInstallPath) {
    fs::create_directories(w16test_root() + "/ORV3");
    fs::copy_file(w16test_bin("ORVANEL.EXE"), w16test_root() + "/ORV3/ORVANEL.EXE",
                  fs::copy_options::overwrite_existing);
    struct Case {
        const char* value; // nullptr: no ORVANEL.INI at all
        // A trailing backslash is dropped before the file name is added. "ORV3" has no colon as
        // its second character, so the default path is used, which is why that command is in lower
        // case.
        const char* command;
        const char* box;
    } cases[] = {
        {"C:\\ORV3", "C:\\ORV3\\orvanel.exe", nullptr},
        {"C:\\ORV3\\", "C:\\ORV3\\orvanel.exe", nullptr},
        {nullptr, "c:\\orv3\\orvanel.exe", nullptr},
        {"", "c:\\orv3\\orvanel.exe", nullptr},
        {"ORV3", "c:\\orv3\\orvanel.exe", nullptr},
        {"C:\\GONE", "C:\\GONE\\orvanel.exe",
         "Error 2 while attempting to execute C:\\GONE\\orvanel.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "no INI file");
        execs.clear();
        fs::remove(w16test_root() + "/WINDOWS/ORVANEL.INI");
        if (c.value) WritePrivateProfileString("Options", "InstallPath", c.value, "ORVANEL.INI");
        // Drives count from 0 for A: here, so 25 is Z:. The applet has to make C: current itself
        // for the later check to pass.
        DosSetDrive(25);
        // The list of boxes grows over the cases, so only the difference from this count matters.
        size_t boxes = w16_test_message_boxes().size();
        EXPECT_EQ(applet(0, CPL_DBLCLK, 0, 0), 0);
        ASSERT_EQ(execs.size(), 1u);
        // Only the part of the event before " -> " is the command.
        EXPECT_EQ(execs[0].substr(0, execs[0].find(" -> ")), c.command);
        auto all = w16_test_message_boxes();
        if (c.box) {
            ASSERT_EQ(all.size(), boxes + 1);
            EXPECT_EQ(all.back().text, c.box);
            EXPECT_EQ(all.back().caption, "Orvanel 3");
            EXPECT_EQ(all.back().type, (UINT)(MB_ICONEXCLAMATION | MB_OK));
            // After a failed start there is no program to run, look up or close.
            continue;
        }
        EXPECT_EQ(all.size(), boxes) << "no box after a start";
        EXPECT_EQ(DosGetDrive(), 2) << "C: is the current drive";
        char cur[80];
        // This call counts drives from 1, so 3 is C:, while DosGetDrive above answers 2 for the
        // same drive.
        DosGetCurDir(3, cur, sizeof cur);
        EXPECT_STREQ(cur, "C:\\ORV3");
        // Lets the started program run, so that its line is in the log before the log is read.
        w16_test_run();
        EXPECT_NE(
            slurp(w16test_root() + "/STANDINS.LOG").find("ORVANEL.EXE starts \"\" | C:\\ORV3"),
            std::string::npos)
            << slurp(w16test_root() + "/STANDINS.LOG");
        // The program is closed and run to its end here, so that its window does not stay open
        // into the next case.
        if (HWND w = FindWindow("ORVANEL", nullptr)) PostMessage(w, WM_CLOSE, 0, 0);
        w16_test_run();
        // Without this the next case could pass on the line this one left.
        fs::remove(w16test_root() + "/STANDINS.LOG");
    }
}

TEST_F(Applet, ControlPanelFindsAndRunsIt) {
    std::string root = w16test_root() + "/CP";
    // Leftovers of an earlier run would make copy_file fail, as it does not overwrite by default.
    fs::remove_all(root);
    fs::create_directories(root + "/ORV3");
    fs::create_directories(root + "/WINDOWS");
    fs::copy_file(w16test_bin("ORVCPL.CPL"), root + "/ORV3/ORVCPL.CPL");
    fs::copy_file(w16test_bin("ORVANEL.EXE"), root + "/ORV3/ORVANEL.EXE");
    std::ofstream(root + "/WINDOWS/CONTROL.INI") << "[MMCPL]\r\nOrvanel=C:\\ORV3\\ORVCPL.CPL\r\n";
    std::string cmd = "W16_ROOT='" + root + "' " + w16test_bin("w16") + " " +
                      w16test_bin("CONTROL.EXE") + " /dblclk Orvanel > '" + root + "/OUT.TXT'";
    int status = system(cmd.c_str());
    // Checks that the shell ended normally; the exit code itself is not compared.
    ASSERT_TRUE(WIFEXITED(status));
    std::string out = slurp(root + "/OUT.TXT");
    // Each text is searched for on its own, so their order is not checked. The applet line stops
    // inside the description, leaving its ending open.
    for (const char* line :
         {"CONTROL.EXE Orvanel: init 1", "CONTROL.EXE Orvanel: count 1",
          "CONTROL.EXE Orvanel: applet 0 icon 101 \"Orvanel\" \"Orvanel 3.0 Control Panel Applet",
          "CONTROL.EXE Orvanel: dblclk 0", "CONTROL.EXE Orvanel: exit", "CONTROL.EXE applets 1"})
        EXPECT_NE(out.find(line), std::string::npos) << "expected \"" << line << "\" in:\n" << out;
    EXPECT_NE(slurp(root + "/STANDINS.LOG").find("ORVANEL.EXE starts"), std::string::npos);
}

} // namespace
