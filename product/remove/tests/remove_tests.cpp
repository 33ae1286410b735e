// REMORV end to end on installed trees, through the launcher: the product removed with DOSCLEAN
// run between sessions and only the user's files and the known left-overs remaining; the path
// checks; a running main program; the check box; ORVANEL.INI paths outside the installation
// directory; companion tasks closed by their exact name; the group shown before its items go.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include "setuprun.h"
#include "w16test.h"

namespace {

namespace fs = std::filesystem;

// Answers to setup's dialogs and boxes, in the order they come up. C:\ORV3 does not exist yet, so
// its creation is confirmed; drive A: is switched to DISK2 once disk 2 has been asked for. WRITE
// has to be closed because setup waits for the read-me editor's task to end before it goes on.
const char k_install[] = "dialog 137\npress 1\ndialog 99\ntext 203 \"C:\\ORV3\"\npress 1\n"
                         "box \"This directory does not exist\" Yes\n"
                         "box \"Please insert disk 2\" OK\nmedia A: ${W16_DIST}/DISK2\n"
                         "box \"Orvanel 3 has been installed successfully\" OK\n"
                         "box \"The read me file will be loaded now\" OK\nclose WRITE\n"
                         "box \"Orvanel needs to restart Windows\" No\n";
const char k_confirm[] = "box \"Uninstalling Orvanel will require you to restart\" Yes\n";
const char k_restart[] = "box \"Orvanel needs to restart Windows in order to finish\" OK\n";
// Each backslash is still doubled after the C++ escapes: the text handed on is
// C:\\WINDOWS\\REMORV.EXE.
const char k_program[] = "REMORV.EXE C:\\\\WINDOWS\\\\REMORV.EXE";

// A tree with Orvanel 3 installed into C:\ORV3, the user's group "Main" in front again.
struct Installed : SetupTree {
    // Failures here use EXPECT because gtest's ASSERT macros return from the function, which a
    // constructor does not allow; a failed installation is reported and the test body still runs.
    explicit Installed(const std::string& name) : SetupTree(name) {
        std::string out;
        EXPECT_EQ(run(k_install, "'A:\\SETUP.EXE'", &out), 0) << out;
        // The product's group is Group1 and the user's is Group2, so a removal has to move
        // MAIN.GRP up a number and not just drop an entry.
        put("WINDOWS/PROGMAN.INI", "[Groups]\r\nGroup1=C:\\WINDOWS\\ORVANEL3.GRP\r\n"
                                   "Group2=C:\\WINDOWS\\MAIN.GRP\r\n");
        // Drops what the installation logged, so that a later look at STANDINS.LOG sees the
        // removal session alone.
        fs::remove(root + "/STANDINS.LOG");
    }
    // Runs REMORV past its first question and into dialog 99; the argument goes on from there and
    // must answer every later box, k_restart included when the removal is carried out. A test in
    // which REMORV stops before that question calls run directly.
    int remove(const std::string& dialog, std::string* out,
               const std::vector<std::string>& settings = {}) {
        return run(std::string(k_confirm) + "dialog 99\n" + dialog, k_program, out, settings);
    }
};

// Finds the text anywhere in the output, within a longer line too, so a short needle such as
// "DOSCLEAN" rules out each mention of it.
bool has_line(const std::string& text, const std::string& line) {
    return text.find(line) != std::string::npos;
}

TEST(Remove, TheProductGoesAndTheUsersFilesStay) {
    Installed t("REMOVE_ALL");
    std::string out;
    ASSERT_EQ(t.remove(std::string("press 1\n") + k_restart, &out), 0) << out;
    EXPECT_TRUE(has_line(out, "w16: DOSCLEAN.EXE ended with exit code 0")) << out;
    EXPECT_FALSE(t.has("ORV3")) << "the installation directory is gone";
    for (const char* f :
         {"REMORV.EXE", "DOSCLEAN.EXE", "ORV3INTL.DLL", "ORVANEL.INI", "ORVANEL3.GRP"})
        EXPECT_FALSE(t.has(std::string("WINDOWS/") + f)) << f;
    // Setup wrote this entry for ORVCPL.CPL when it installed the control panel archive.
    EXPECT_EQ(setuprun_ini(t.root + "/WINDOWS/CONTROL.INI", "MMCPL", "Orvanel"), "");
    EXPECT_EQ(setuprun_ini(t.root + "/WINDOWS/WIN.INI", "windows", "run"), "");
    // MAIN.GRP was Group2 before the removal and has closed the gap left by ORVANEL3.GRP.
    EXPECT_EQ(setuprun_ini(t.root + "/WINDOWS/PROGMAN.INI", "Groups", "Group1"),
              "C:\\WINDOWS\\MAIN.GRP");
    // What stays by design: the shared run-time library, the newer version library and the
    // sound events.
    EXPECT_TRUE(t.has("WINDOWS/VBRUN300.DLL"));
    EXPECT_TRUE(t.has("WINDOWS/SYSTEM/VER.DLL"));
    EXPECT_EQ(setuprun_ini(t.root + "/WINDOWS/WIN.INI", "sounds", "OrvEnd"), ",Orvanel End");
    EXPECT_EQ(t.changed_sentinels(), std::vector<std::string>{})
        << "the user's group keeps its own \"Orvanel 3 Help\"";
}

TEST(Remove, RejectedPathsRemoveNothing) {
    // The first path has no backslash, the second has a colon with no backslash right after it,
    // and the third is well formed but names a directory the product was not installed in.
    struct Case {
        const char* path;
        const char* box;
    } cases[] = {{"ORV3", "ORV3 is not a the path to the Orvanel."},
                 {"C:ORV3\\X", "C:ORV3\\X is not a the path to the Orvanel."},
                 {"C:\\OTHER", "C:\\OTHER is not a the path to the Orvanel."}};
    Installed t("REMOVE_PATHS");
    std::vector<std::string> before = t.files();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string out;
        // The dialog stays open after the refusal, so button 2 is needed to leave it, and REMORV
        // still ends with 0.
        EXPECT_EQ(t.remove(std::string("text 203 \"") + c.path + "\"\npress 1\nbox \"" + c.box +
                               "\" OK\npress 2\n",
                           &out),
                  0)
            << out;
        EXPECT_FALSE(has_line(out, "DOSCLEAN")) << "Windows is not left";
    }
    std::vector<std::string> after = t.files();
    // The constructor deleted this log before the first listing, and the sessions since may have
    // written it again; it is the one difference allowed.
    after.erase(std::remove(after.begin(), after.end(), "STANDINS.LOG"), after.end());
    EXPECT_EQ(after, before);
}

TEST(Remove, NotWhileTheMainProgramRuns) {
    Installed t("REMOVE_RUNNING");
    t.put("WINDOWS/WIN.INI", t.get("WINDOWS/WIN.INI") + "[x]\r\n");
    std::string win = t.get("WINDOWS/WIN.INI");
    // Windows starts the programs named on the load= line, so the main program is already running
    // when REMORV begins. The 5 is the length of "load=", which puts the path directly after the
    // equals sign.
    size_t at = win.find("load=");
    t.put("WINDOWS/WIN.INI", win.insert(at + 5, "C:\\ORV3\\ORVANEL.EXE"));
    std::string out;
    // Only the one box is answered: REMORV ends before its confirmation and dialog 99.
    EXPECT_EQ(t.run("box \"Orvanel is still active.\" OK\n", k_program, &out), 0) << out;
    EXPECT_TRUE(t.has("ORV3/ORVANEL.EXE"));
    EXPECT_TRUE(t.has("WINDOWS/REMORV.EXE"));
}

TEST(Remove, TheCheckBoxKeepsArchivesBackupsAndData) {
    for (bool checked : {false, true}) {
        SCOPED_TRACE(checked ? "checked" : "cleared");
        Installed t(checked ? "REMOVE_CHECKED" : "REMOVE_CLEARED");
        t.put("ORV3/ARCHIVE/ONE.OAR", "archive");
        t.put("ORV3/BACKUP/ONE.ODL", "backup");
        t.put("ORV3/NOTES.TXT", "data");
        t.put("ORV3/REPORT", "report");
        t.put("WINDOWS/ORV3LIST.DAT", "windows data");
        std::string ini = t.root + "/WINDOWS/ORVANEL.INI";
        // The temporary stream is closed at the end of this statement, so both sections are on
        // disk before REMORV reads the file.
        std::ofstream(ini, std::ios::app) << "[Archive]\r\nArcPath=C:\\ORV3\\ARCHIVE\\\r\n[Options]"
                                             "\r\nBackup=x;C:\\ORV3\\BACKUP\r\n";
        std::string out;
        ASSERT_EQ(
            t.remove(std::string("check 1000 ") + (checked ? "1" : "0") + "\npress 1\n" + k_restart,
                     &out),
            0)
            << out;
        // A checked box (1) lets these files go and the directory with them; a cleared one (0)
        // keeps them, and so C:\ORV3 stays as well.
        for (const char* f : {"ORV3/ARCHIVE/ONE.OAR", "ORV3/BACKUP/ONE.ODL", "ORV3/NOTES.TXT",
                              "ORV3/REPORT", "WINDOWS/ORV3LIST.DAT", "WINDOWS/ORVANEL.INI"})
            EXPECT_EQ(t.has(f), !checked) << f;
        EXPECT_EQ(t.has("ORV3"), !checked);
    }
}

// ORVANEL.INI naming places outside the installation directory: nothing there is touched.
TEST(Remove, PathsOutsideTheInstallationAreLeftAlone) {
    // Each user file is planted where a remover that followed the INI entry blindly would find it:
    // ..\AUTOEXEC.BAT seen from C:\ORV3, for example, is C:\AUTOEXEC.BAT.
    struct Case {
        const char* name;
        const char* ini;
        const char* user_file;
    } cases[] = {
        {"archive_root", "[Archive]\r\nArcPath=C:\\\r\n", "PICTURE.ICO"},
        {"archive_windows", "[Archive]\r\nArcPath=C:\\WINDOWS\r\n", "WINDOWS/SETUP.OAR"},
        {"archive_relative", "[Archive]\r\nArcPath=ARCHIVE\r\n", "ARCHIVE/ONE.OAR"},
        {"archive_other_dir", "[Archive]\r\nArcPath=C:\\OTHER\r\n", "OTHER/ONE.ICO"},
        {"backup_system", "[Options]\r\nBackup=C:\\WINDOWS\\SYSTEM\r\n", "WINDOWS/SYSTEM/A.OFF"},
        {"report_outside", "[Options]\r\nReport=x;..\\AUTOEXEC.BAT\r\n", "AUTOEXEC.BAT"},
        {"data_default_elsewhere", "", "ORV3DATA/LIST.DAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installed t(std::string("REMOVE_OUT_") + c.name);
        t.put(c.user_file, "the user's");
        std::string ini = t.get("WINDOWS/ORVANEL.INI") + c.ini;
        if (!strcmp(c.name, "data_default_elsewhere")) {
            // The product lies elsewhere than C:\ORV3; the default data directory is another's.
            fs::rename(t.root + "/ORV3", t.root + "/APPS");
            t.put("ORV3DATA/.keep", "");
            // The order of the renames matters: C:\ORV3 must be free before the other directory
            // can take its name. The planted ORV3DATA/LIST.DAT is now ORV3/LIST.DAT.
            fs::rename(t.root + "/ORV3DATA", t.root + "/ORV3");
            // Replaces the whole file instead of adding to it, so no installation path is left in
            // it and the dialog is given C:\APPS by hand.
            ini = "[Other]\r\n";
            t.put("WINDOWS/ORVANEL.INI", ini);
            std::string out;
            ASSERT_EQ(t.remove(std::string("text 203 \"C:\\APPS\"\npress 1\n") + k_restart, &out),
                      0)
                << out;
            EXPECT_EQ(t.get("ORV3/LIST.DAT"), "the user's");
            // The shared ending would look for the user's file under the name it had before the
            // rename.
            continue;
        }
        t.put("WINDOWS/ORVANEL.INI", ini);
        std::string out;
        ASSERT_EQ(t.remove(std::string("press 1\n") + k_restart, &out), 0) << out;
        EXPECT_EQ(t.get(c.user_file), "the user's") << c.user_file;
    }
}

TEST(Remove, CompanionTasksAreClosedByTheirExactName) {
    Installed t("REMOVE_TASKS");
    t.put("ORV3/NUDGIT.SCH", "a schedule not saved");
    // The same program under a name that ends in NUDGIT.EXE, which a comparison of name endings
    // would take for the companion.
    fs::copy_file(t.root + "/OTHER/NUDGIT.EXE", t.root + "/OTHER/MYNUDGIT.EXE");
    std::string win = t.get("WINDOWS/WIN.INI");
    t.put("WINDOWS/WIN.INI",
          win.insert(win.find("load=") + 5, "C:\\ORV3\\NUDGIT.EXE C:\\OTHER\\MYNUDGIT.EXE"));
    std::string out;
    ASSERT_EQ(t.remove(std::string("press 1\n") + k_restart, &out), 0) << out;
    std::string log = t.get("STANDINS.LOG");
    EXPECT_TRUE(has_line(log, "NUDGIT.EXE asks to save")) << log;
    // This also secures the check above, since "NUDGIT.EXE asks to save" would be found inside a
    // line about MYNUDGIT.EXE too.
    EXPECT_FALSE(has_line(log, "MYNUDGIT.EXE asks")) << "another program's copy is left running";
    EXPECT_FALSE(t.has("ORV3")) << "the asking task was terminated and its file deleted";
    // The line held both paths with a space between them; cutting the first leaves that space in
    // front of the second.
    EXPECT_EQ(setuprun_ini(t.root + "/WINDOWS/WIN.INI", "windows", "load"),
              " C:\\OTHER\\MYNUDGIT.EXE")
        << "only the product's entry is cut";
}

TEST(Remove, TheGroupIsShownBeforeItsItemsGo) {
    struct Case {
        const char* name;
        const char* progman; // switches
        bool group_present;
        bool deletes;
    } cases[] = {{"group_gone", "", false, false}, {"nack_all", "nack", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installed t(std::string("REMOVE_GROUP_") + c.name);
        // Takes away both the group file and its PROGMAN.INI entry, so that neither points to a
        // group.
        if (!c.group_present) {
            fs::remove(t.root + "/WINDOWS/ORVANEL3.GRP");
            t.put("WINDOWS/PROGMAN.INI", "[Groups]\r\nGroup1=C:\\WINDOWS\\MAIN.GRP\r\n");
        }
        std::string out;
        ASSERT_EQ(t.remove(std::string("press 1\n") + k_restart, &out,
                           {std::string("W16_PROGMAN=") + c.progman}),
                  0)
            << out;
        // ShowGroup is refused in both cases: in one the group is gone, in the other Program
        // Manager runs with the nack switch.
        EXPECT_TRUE(has_line(out, "dde: [ShowGroup(Brenvar Orvanel 3,1)] -> NACK")) << out;
        // The refusal alone does not decide: the items are still asked to go in the nack_all case,
        // where the group exists, and not where it is gone.
        EXPECT_EQ(has_line(out, "DeleteItem"), c.deletes) << out;
        EXPECT_EQ(t.changed_sentinels(), std::vector<std::string>{});
        EXPECT_FALSE(t.has("ORV3")) << "the removal goes on without the group";
    }
}

} // namespace
