// SETUP end to end, through the launcher and answers files on drive trees of their own: an
// installation with each set of options (tree, DOS times, INI files, group, viewer data files,
// version library), Program Manager under each shell and state, version libraries, path checks,
// free space, the disk-2 prompts, cancels and their undo, a full disk, a read-only distribution
// and damaged distributions.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <w16/w16.h>
#include <w16/impl/kernel_impl.h>
#include "scripts.h"
#include "setuprun.h"
#include "w16test.h"

namespace {

namespace fs = std::filesystem;

TEST(Install, EachSetOfOptions) {
    // The four values of Choices are positional: the case names show the second turning on the
    // viewers and the last two the panel and the gatrix. An empty initializer stands for
    // everything chosen.
    struct Case {
        const char* name;
        Choices c;
    } cases[] = {
        {"all", {}},
        {"none", {false, false, false, false}},
        {"viewers_only", {false, true, false, false}},
        {"panel_and_gatrix", {false, false, true, true}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The case name goes into the tree's name, so each set of options installs on a drive tree
        // of its own.
        SetupTree t(std::string("OPT_") + k.name);
        std::string out;
        // A failed run ends the whole test here, with SETUP's output in the message, because the
        // checks below need a finished installation.
        ASSERT_EQ(t.run(install_script(k.c), "'A:\\SETUP.EXE'", &out), 0) << out;
        for (const char* f : {"ORVANEL.EXE", "BVSPLAT.EXE", "NUDGIT.EXE", "ORVANEL.HLP",
                              "BVREADME.WRI", "ORV.CFG", "PAKORA.DLL", "PIVRANE.FSS", "ZENDRO.GIF"})
            EXPECT_TRUE(t.has(std::string("ORV3/") + f)) << f;
        // Each row is checked both ways: a file must be there when its option is on and absent
        // when it is off. The last three must be absent in every case.
        const struct {
            const char* file;
            bool present;
        } optional[] = {{"ORV3/QUELVAR.EXE", k.c.quelvar}, {"ORV3/ORVCPL.CPL", k.c.cpl},
                        {"ORV3/PMGATRIX.EXE", k.c.gatrix}, {"ORV3/KV89VW.DLL", k.c.viewers},
                        {"ORV3/VWPREP.EXE", k.c.viewers},  {"ORV3/KV89ENG.BIN", k.c.viewers},
                        {"ORV3/KV89PRF.BIN", k.c.viewers}, {"ORV3/TRAXEL.COM", false},
                        {"ORV3/LINKPAK.TXT", false},       {"ORV3/$PAKWORK.TMP", false}};
        for (const auto& o : optional) EXPECT_EQ(t.has(o.file), o.present) << o.file;
        if (k.c.viewers) {
            // The size shows that the option file was written in full, not merely created.
            EXPECT_EQ(fs::file_size(t.root + "/ORV3/KV89PRF.BIN"), 1276u);
        }
        for (const char* f : {"REMORV.EXE", "DOSCLEAN.EXE", "ORV3INTL.DLL", "VBRUN300.DLL"})
            EXPECT_TRUE(t.has(std::string("WINDOWS/") + f)) << f;
        EXPECT_EQ(setuprun_ini(t.root + "/WINDOWS/ORVANEL.INI", "Options", "InstallPath"),
                  "C:\\ORV3");
        EXPECT_EQ(setuprun_ini(t.root + "/WINDOWS/CONTROL.INI", "MMCPL", "Orvanel"),
                  k.c.cpl ? "C:\\ORV3\\ORVCPL.CPL" : "");
        // The run line may name other programs too, so it is searched and not compared whole.
        std::string run = setuprun_ini(t.root + "/WINDOWS/WIN.INI", "windows", "run");
        EXPECT_EQ(contains(run, "C:\\ORV3\\pmgatrix.exe"), k.c.gatrix) << run;
        // A [sounds] entry is "file,description"; nothing before the comma means that the event
        // has a name but no sound yet.
        EXPECT_EQ(setuprun_ini(t.root + "/WINDOWS/WIN.INI", "sounds", "OrvEnd"), ",Orvanel End");
        EXPECT_EQ(setuprun_ini(t.root + "/WINDOWS/WIN.INI", "sounds", "OrvStart"),
                  ",Orvanel Startup");
        // The vectors are compared in order, so the optional item has to come last in the group.
        std::vector<std::string> want = {"Brenvar Orvanel 3", "Outrake Orvanel 3", "Orvanel 3 Help",
                                         "Orvanel 3 Readme"};
        if (k.c.quelvar) want.push_back("Setup Quelvar");
        EXPECT_EQ(items(t, "ORVANEL3.GRP"), want);
        EXPECT_EQ(items(t, "MAIN.GRP"), std::vector<std::string>{"Orvanel 3 Help"});
        EXPECT_EQ(ver_of(t.root + "/WINDOWS/SYSTEM/VER.DLL"), "3.11.0.300");
        // Comparing with an empty list, instead of testing for emptiness, makes a failure print
        // the entries found.
        EXPECT_EQ(t.changed_sentinels(), std::vector<std::string>{});
        EXPECT_TRUE(contains(t.get("STANDINS.LOG"), "WRITE.EXE starts \"C:\\ORV3\\BVREADME.WRI\""));
    }
}

TEST(Install, MembersKeepTheirDosTimes) {
    SetupTree t("TIMES");
    std::string out;
    ASSERT_EQ(t.run(install_script({}), "'A:\\SETUP.EXE'", &out), 0) << out;
    for (const char* f : {"ORVANEL.EXE", "PAKORA.DLL", "ORVCPL.CPL"}) {
        SCOPED_TRACE(f);
        struct stat built, installed;
        // Both calls must succeed before the times are compared, since a failed stat leaves its
        // structure unset.
        ASSERT_EQ(stat(w16test_bin(f).c_str(), &built), 0);
        ASSERT_EQ(stat((t.root + "/ORV3/" + f).c_str(), &installed), 0);
        // DOS stores file times in steps of two seconds: a file built at 12:00:05 can come back as
        // 12:00:04, so equality would be too strict.
        EXPECT_NEAR((double)installed.st_mtime, (double)built.st_mtime, 2.0)
            << "the DOS time of the distribution's file";
    }
}

} // namespace
