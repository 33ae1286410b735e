// SETUP's cases by table: Program Manager under each shell, version libraries and USER.EXE
// versions, path checks and free space, the disk-2 prompts, cancels and the undo, a copy of the
// decompressor that cannot be made, a read-only distribution, damaged distributions, the
// run-time library, and the read-me wait.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include "scripts.h"
#include "setuprun.h"
#include "w16test.h"

namespace {

namespace fs = std::filesystem;

// The start of every installation: the options as they come, then dialog 99 with the path.
std::string start(const std::string& path) {
    return "dialog 137\npress 1\ndialog 99\ntext 203 \"" + path + "\"\npress 1\n";
}

// What follows a complete copy of disk 1 with disk 2 given and the read-me closed.
const char k_rest[] = "box \"Please insert disk 2\" OK\nmedia A: ${W16_DIST}/DISK2\n"
                      "box \"Orvanel 3 has been installed successfully\" OK\n"
                      "box \"The read me file will be loaded now\" OK\nclose WRITE\n";
const char k_new_dir[] = "box \"This directory does not exist\" Yes\n";
const char k_no_restart[] = "box \"Orvanel needs to restart Windows\" No\n";

// The events of one kind in a run's log, in order.
std::vector<std::string> events(const std::string& out, const std::string& kind) {
    std::vector<std::string> v;
    size_t at = 0;
    std::string head = kind + ": ";
    while ((at = out.find(head, at)) != std::string::npos) {
        size_t end = out.find('\n', at);
        v.push_back(out.substr(at + head.size(), end - at - head.size()));
        at = end;
    }
    return v;
}

TEST(ProgramManager, UnderEachShellAndState) {
    struct Case {
        const char* name;
        const char* shell;
        const char* load; // WIN.INI load= (PROGMAN starts minimised from there), run= for "normal"
        const char* run;
        std::vector<std::string> progman; // its events up to the restart question
        const char* switches = "";
    } cases[] = {
        {"shell_normal", "progman.exe", "", "", {"started", "minimized", "restored"}},
        {"explorer_minimised", "explorer.exe", "PROGMAN", "", {"started", "minimized"}},
        {"other_shell_running",
         "other.exe",
         "",
         "PROGMAN",
         {"started", "closed", "started", "closed"}},
        {"dash_not_running", "dash.exe", "", "", {"started hidden", "closed"}},
        {"other_shell_not_running", "other.exe", "", "", {"started", "closed"}},
        {"other_shell_refusing_to_close", "other.exe", "", "PROGMAN", {"started"}, "refuseclose"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupTree t(std::string("PM_") + c.name);
        t.put("WINDOWS/SYSTEM.INI", std::string("[boot]\r\nshell=") + c.shell + "\r\n");
        t.put("WINDOWS/WIN.INI",
              std::string("[windows]\r\nload=") + c.load + "\r\nrun=" + c.run + "\r\n");
        std::string out;
        ASSERT_EQ(t.run(start("C:\\ORV3") + k_new_dir + k_rest + k_no_restart, "'A:\\SETUP.EXE'",
                        &out, {std::string("W16_PROGMAN=") + c.switches}),
                  0)
            << out;
        std::string until = out.substr(0, out.find("box: Orvanel needs to restart"));
        EXPECT_EQ(events(until, "progman"), c.progman) << out;
    }
}

TEST(ProgramManager, OneThatDoesNotAnswerLeavesTheInstallationWithoutAGroup) {
    SetupTree t("PM_NOANSWER");
    std::string out;
    ASSERT_EQ(t.run(start("C:\\ORV3") + k_new_dir + k_rest + k_no_restart, "'A:\\SETUP.EXE'", &out,
                    {"W16_PROGMAN=noanswer"}),
              0)
        << out;
    EXPECT_TRUE(contains(out, "box: Orvanel 3 has been installed successfully\\nbut could not be "
                              "added to the Program Manager."))
        << out;
    EXPECT_FALSE(t.has("WINDOWS/ORVANEL3.GRP"));
    EXPECT_TRUE(t.has("ORV3/ORVANEL.EXE"));
}

TEST(Versions, TheLibraryReplacedOnlyWhenOlder) {
    struct Case {
        const char* name;
        const char* installed; // test module put in as SYSTEM\VER.DLL
        const char* winver;
        const char* after;
        bool restart_box;
    } cases[] = {
        {"older_3_10", "VER310.DLL", "3.10", "3.11.0.300", true},
        {"newer_4_0_stays", "VER400.DLL", "3.10", "4.0.0.0", false},
        {"new_shell_leaves_it", "VER310.DLL", "3.95", "3.10.0.103", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupTree t(std::string("VER_") + c.name);
        fs::create_directories(t.root + "/WINDOWS/SYSTEM");
        fs::copy_file(w16test_test_bin(c.installed), t.root + "/WINDOWS/SYSTEM/VER.DLL");
        // Without Gatrix only the library decides the restart question.
        std::string script = "dialog 137\ncheck 1010 0\npress 1\ndialog 99\ntext 203 \"C:\\ORV3\"\n"
                             "press 1\n" +
                             std::string(k_new_dir) + k_rest + (c.restart_box ? k_no_restart : "");
        std::string out;
        ASSERT_EQ(t.run(script, "'A:\\SETUP.EXE'", &out, {std::string("W16_WINVER=") + c.winver}),
                  0)
            << out;
        EXPECT_EQ(ver_of(t.root + "/WINDOWS/SYSTEM/VER.DLL"), c.after);
        EXPECT_FALSE(t.has("WINDOWS/SYSTEM/VER.ORV")) << "no copy is left beside it";
        EXPECT_FALSE(t.has("WINDOWS/SYSTEM/VER.OLD"));
    }
}

TEST(Versions, UserExeDecidesQuelvarAndGatrix) {
    struct Case {
        const char* user; // test module as SYSTEM\USER.EXE, "" keeps w16's 3.10
        bool offered;
    } cases[] = {{"", true}, {"USER400.EXE", false}, {"USERNONE.EXE", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.user ? c.user : "USER.EXE 3.10");
        SetupTree t(std::string("USER_") + (*c.user ? c.user : "310"));
        if (*c.user) {
            fs::create_directories(t.root + "/WINDOWS/SYSTEM");
            fs::copy_file(w16test_test_bin(c.user), t.root + "/WINDOWS/SYSTEM/USER.EXE");
        }
        std::string out;
        ASSERT_EQ(
            t.run(start("C:\\ORV3") + k_new_dir + k_rest + k_no_restart, "'A:\\SETUP.EXE'", &out),
            0)
            << out;
        EXPECT_EQ(t.has("ORV3/QUELVAR.EXE"), c.offered);
        EXPECT_EQ(t.has("ORV3/PMGATRIX.EXE"), c.offered);
        EXPECT_TRUE(t.has("ORV3/ORVCPL.CPL")) << "the applet and the viewers are always offered";
        EXPECT_TRUE(t.has("ORV3/KV89VW.DLL"));
    }
}

TEST(Paths, RejectedPathsChangeNothing) {
    struct Case {
        const char* name;
        std::string path;
        std::string boxes; // the answers after OK, ending in Cancel
        std::vector<std::string> settings;
    } cases[] = {
        {"no_backslash", "ORV3", "box \"ORV3 is not a valid path.\" OK\npress 2\n", {}},
        {"backslash_not_after_colon",
         "C:ORV3\\X",
         "box \"C:ORV3\\X is not a valid path.\" OK\npress 2\n",
         {}},
        {"level_too_long",
         "C:\\PROGRAMFILES\\ORV3",
         std::string(k_new_dir) + "box \"Error creating directory.\" OK\npress 2\n",
         {}},
        {"too_little_space",
         "C:\\ORV3",
         "box \"Drive C: contains 1952K of free disk space.\" OK\npress 2\n",
         {"W16_FREE_C=2000000"}},
        {"no_drive_checks_the_current_one",
         "\\ORV3",
         "box \"Drive A: contains 976K of free disk space.\" OK\npress 2\n",
         {"W16_FREE_A=1000000"}},
        {"no_drive_passes_the_checks",
         "\\ORV3",
         "box \"This directory does not exist\" No\npress 2\n",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupTree t(std::string("PATH_") + c.name);
        std::vector<std::string> before = t.user_files();
        std::string out;
        EXPECT_EQ(t.run(start(c.path) + c.boxes, "'A:\\SETUP.EXE'", &out, c.settings), 0) << out;
        EXPECT_EQ(t.user_files(), before) << out;
        EXPECT_EQ(t.changed_sentinels(), std::vector<std::string>{});
    }
}

TEST(Paths, AFailedLevelTakesTheLevelsItsAttemptMade) {
    SetupTree t("PATH_LEVELS");
    t.put("ORV3/MINE.DOC", "mine");
    std::string out;
    EXPECT_EQ(t.run(start("C:\\ORV3\\NEW\\TOOLONGNAME") + k_new_dir +
                        "box \"Error creating directory.\" OK\npress 2\n",
                    "'A:\\SETUP.EXE'", &out),
              0)
        << out;
    EXPECT_FALSE(t.has("ORV3/NEW")) << "the level made before the failing one goes again";
    EXPECT_EQ(t.get("ORV3/MINE.DOC"), "mine");
}

TEST(Paths, TrailingBackslashesAndBlanksInstallAlike) {
    for (const std::string path : {"C:\\ORV3\\", "C:\\ORV3  "}) {
        SCOPED_TRACE(path);
        SetupTree t("PATH_TRAILING");
        std::string out;
        ASSERT_EQ(t.run(start(path) + k_new_dir + k_rest + k_no_restart, "'A:\\SETUP.EXE'", &out),
                  0)
            << out;
        EXPECT_TRUE(t.has("ORV3/ORVANEL.EXE"));
        EXPECT_EQ(setuprun_ini(t.root + "/WINDOWS/ORVANEL.INI", "Options", "InstallPath"),
                  "C:\\ORV3");
        EXPECT_EQ(setuprun_ini(t.root + "/WINDOWS/ORVANEL3.GRP", "Item1", "Command"),
                  "C:\\ORV3\\BVSPLAT.EXE")
            << "the typed path, its trailing blanks dropped and no doubled backslash";
    }
}

TEST(Disk2, PromptsAndTheirRefusals) {
    {
        SCOPED_TRACE("first prompt cancelled");
        SetupTree t("DISK2_SKIP");
        std::string out;
        ASSERT_EQ(t.run(start("C:\\ORV3") + k_new_dir + "box \"Please insert disk 2\" Cancel\n" +
                            k_no_restart,
                        "'A:\\SETUP.EXE'", &out),
                  0)
            << out;
        EXPECT_TRUE(t.has("ORV3/ORVANEL.EXE"));
        EXPECT_FALSE(t.has("ORV3/ZENDRO.GIF")) << "disk 2 was not read";
        EXPECT_EQ(setuprun_ini(t.root + "/WINDOWS/ORVANEL.INI", "Options", "InstallPath"),
                  "C:\\ORV3");
        EXPECT_TRUE(t.has("ORV3/KV89PRF.BIN")) << "the viewers were prepared";
        EXPECT_FALSE(t.has("WINDOWS/ORVANEL3.GRP")) << "no group";
        EXPECT_TRUE(events(out, "dde").empty());
    }
    {
        SCOPED_TRACE("second prompt refused");
        SetupTree t("DISK2_REFUSED");
        std::string out;
        ASSERT_EQ(t.run(start("C:\\ORV3") + k_new_dir + "box \"Please insert disk 2\" OK\n" +
                            "box \"Please insert disk 2\" Cancel\n" +
                            "box \"Orvanel 3 has not been successfully installed\" OK\n",
                        "'A:\\SETUP.EXE'", &out),
                  0)
            << out;
        EXPECT_FALSE(t.has("ORV3")) << "what this run wrote is undone";
        EXPECT_FALSE(t.has("WINDOWS/REMORV.EXE"));
        EXPECT_FALSE(t.has("WINDOWS/VBRUN300.DLL"));
        EXPECT_EQ(setuprun_ini(t.root + "/WINDOWS/WIN.INI", "windows", "run"), "")
            << "the Gatrix entry is gone";
        EXPECT_EQ(setuprun_ini(t.root + "/WINDOWS/CONTROL.INI", "MMCPL", "Orvanel"), "");
        EXPECT_EQ(setuprun_ini(t.root + "/WINDOWS/WIN.INI", "sounds", "OrvEnd"), ",Orvanel End");
        EXPECT_EQ(t.changed_sentinels(), std::vector<std::string>{});
    }
}

TEST(Cancel, BeforeAndDuringTheCopy) {
    struct Case {
        const char* name;
        bool existing; // C:\ORV3 holds a file of the user's before
        std::string script;
        bool installed, sounds;
    } cases[] = {
        {"before_ok", false, "dialog 137\npress 1\ndialog 99\npress 2\n", false, false},
        {"during_copy_confirmed", false,
         start("C:\\ORV3") + k_new_dir +
             "press 2 when 203 \"C:\\ORV3\\\"\nbox \"Are you sure you want to cancel\" Yes\n",
         false, true},
        {"during_copy_into_existing", true,
         start("C:\\ORV3") + "box \"This directory already exists\" Yes\n" +
             "press 2 when 203 \"C:\\ORV3\\\"\nbox \"Are you sure you want to cancel\" Yes\n",
         false, true},
        {"during_copy_withdrawn", false,
         start("C:\\ORV3") + k_new_dir +
             "press 2 when 203 \"C:\\ORV3\\\"\nbox \"Are you sure you want to cancel\" No\n" +
             k_rest + k_no_restart,
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupTree t(std::string("CANCEL_") + c.name);
        if (c.existing) t.put("ORV3/MINE.DOC", "mine");
        std::string out;
        ASSERT_EQ(t.run(c.script, "'A:\\SETUP.EXE'", &out), 0) << out;
        EXPECT_EQ(t.has("ORV3/ORVANEL.EXE"), c.installed);
        EXPECT_EQ(t.has("WINDOWS/REMORV.EXE"), c.installed);
        EXPECT_EQ(t.has("ORV3"), c.installed || c.existing);
        if (c.existing) {
            EXPECT_EQ(t.get("ORV3/MINE.DOC"), "mine") << "the user's file stays";
        }
        if (!c.installed) {
            EXPECT_FALSE(t.has("WINDOWS/ORVANEL.INI"));
            EXPECT_EQ(setuprun_ini(t.root + "/WINDOWS/WIN.INI", "windows", "run"), "");
        }
        EXPECT_EQ(setuprun_ini(t.root + "/WINDOWS/WIN.INI", "sounds", "OrvEnd") == ",Orvanel End",
                  c.sounds);
        EXPECT_EQ(t.changed_sentinels(), std::vector<std::string>{});
    }
}

// A full disk while the decompressor is copied: message 26, and neither a stale library nor the
// directory made is left.
TEST(Faults, TheDecompressorCopyFailsOnAFullDisk) {
    SetupTree t("FULL");
    unsigned long long used = 0;
    for (auto& e : fs::recursive_directory_iterator(t.root))
        if (e.is_regular_file()) used += e.file_size();
    std::string out;
    EXPECT_EQ(t.run(start("C:\\ORV3") + k_new_dir + "box \"PAKORA.DLL is missing\" OK\n" +
                        "box \"VER.DLL update failed\" OK\n",
                    "'A:\\SETUP.EXE'", &out,
                    {"W16_DISKSIZE_C=" + std::to_string(used + 30000), "W16_FREE_C=100000000"}),
              0)
        << out;
    EXPECT_FALSE(t.has("ORV3")) << "the level made and the partial copy are gone";
    EXPECT_EQ(t.changed_sentinels(), std::vector<std::string>{});
}

TEST(Faults, AStaleDecompressorIsNeverLoaded) {
    SetupTree t("STALE");
    t.put("ORV3/PAKORA.DLL", "an old library");
    fs::permissions(t.root + "/ORV3/PAKORA.DLL", fs::perms::owner_read | fs::perms::group_read);
    std::string out;
    EXPECT_EQ(t.run(start("C:\\ORV3") + "box \"This directory already exists\" Yes\n" +
                        "box \"PAKORA.DLL is missing\" OK\n",
                    "'A:\\SETUP.EXE'", &out),
              0)
        << out;
    EXPECT_EQ(t.get("ORV3/PAKORA.DLL"), "an old library") << "the file it would replace is kept";
    EXPECT_FALSE(t.has("WINDOWS/REMORV.EXE"));
}

TEST(Faults, AReadOnlyDistributionInstallsAlike) {
    SetupTree t("READONLY");
    std::string before = setuprun_hash(setuprun_dist() + "/DISK1/ORV.CF$");
    std::string out;
    ASSERT_EQ(t.run(start("C:\\ORV3") + k_new_dir + k_rest + k_no_restart, "'A:\\SETUP.EXE'", &out,
                    {"W16_READONLY=A:\\"}),
              0)
        << out;
    EXPECT_EQ(t.get("ORV3/ORV.CFG"), "[Orvanel]\r\nVersion=3.0\r\n");
    EXPECT_EQ(setuprun_hash(setuprun_dist() + "/DISK1/ORV.CF$"), before);
    EXPECT_FALSE(fs::exists(setuprun_dist() + "/DISK1/ORV.CFG"))
        << "the distribution is not written";
}

// Damaged copies of the distribution: a clean message, the failure told at the end instead of
// success, nothing written outside the directories meant.
TEST(Faults, DamagedDistributions) {
    struct Case {
        const char* name;
        std::function<void(const std::string& disk1)> damage;
        std::string boxes;
    } cases[] = {
        {"archive_truncated", [](const std::string& d) { fs::resize_file(d + "/QUELVAR.ZIP", 40); },
         "box \"Error - -1 while decompressing\" OK\n"
         "box \"Orvanel 3 has not been successfully installed\" OK\n"},
        {"member_climbs_out",
         [](const std::string& d) {
             std::string cmd = "cd '" + d +
                               "' && mkdir -p ab/cd && echo x > ab/cd/X.TXT && "
                               "zip -q -X ROGUE.ZIP ab/cd/X.TXT && rm -r ab && "
                               "sed -i 's|ab/cd/|../../|g' ROGUE.ZIP";
             ASSERT_EQ(system(cmd.c_str()), 0);
         },
         "box \"Error - -4 while decompressing\" OK\n"
         "box \"Orvanel 3 has not been successfully installed\" OK\n"},
        {"list_of_archives_no_zip",
         [](const std::string& d) { std::ofstream(d + "/MYZIPLST.DOC") << "the archives\r\n"; },
         "box \"Error - -1 while decompressing\" OK\n" + std::string(k_rest)},
        {"broken_setup_ini",
         [](const std::string& d) {
             std::ofstream(d + "/SETUP.INI", std::ios::app)
                 << "[Files]\r\nFile1=NOSEMICOLON\r\nFile2=X.ZIP;-99999\r\nFile3=;abc\r\n";
         },
         std::string(k_rest)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupTree t(std::string("DAMAGE_") + c.name);
        std::string disk1 = fs::path(t.root).parent_path().string() + "/DISK1";
        fs::copy(setuprun_dist() + "/DISK1", disk1, fs::copy_options::recursive);
        c.damage(disk1);
        std::string out;
        EXPECT_EQ(t.run(start("C:\\ORV3") + k_new_dir + c.boxes + k_no_restart, "'A:\\SETUP.EXE'",
                        &out, {}, disk1),
                  0)
            << out;
        EXPECT_FALSE(fs::exists(fs::path(t.root).parent_path() / "X.TXT"));
        EXPECT_FALSE(t.has("X.TXT"));
        EXPECT_EQ(t.changed_sentinels(), std::vector<std::string>{});
    }
}

TEST(RunTime, ReplacedOnlyByANewerOne) {
    struct Case {
        const char* installed;
        const char* after;
    } cases[] = {{"VBRUNOLD.DLL", "3.0.0.538"}, {"VBRUNNEW.DLL", "3.0.1.0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.installed);
        SetupTree t(std::string("VBRUN_") + c.installed);
        fs::copy_file(w16test_test_bin(c.installed), t.root + "/WINDOWS/VBRUN300.DLL");
        std::string out;
        ASSERT_EQ(
            t.run(start("C:\\ORV3") + k_new_dir + k_rest + k_no_restart, "'A:\\SETUP.EXE'", &out),
            0)
            << out;
        EXPECT_EQ(ver_of(t.root + "/WINDOWS/VBRUN300.DLL"), c.after);
        EXPECT_FALSE(t.has("ORV3/$BASRUN")) << "the work directory is gone";
    }
}

TEST(Readme, TheWaitFollowsTheTaskItStarted) {
    SetupTree t("README");
    t.put("WINDOWS/WIN.INI", "[windows]\r\nload=WRITE.EXE C:\\OTHER\\LETTER.TXT\r\nrun=\r\n");
    std::string out;
    ASSERT_EQ(t.run(start("C:\\ORV3") + k_new_dir + k_rest + k_no_restart, "'A:\\SETUP.EXE'", &out),
              0)
        << "a Write started before does not hold setup: " << out;
}

} // namespace
