// REMORV's rules on their own: CONFIG.SYS rewritten byte for byte without the logger's lines
// (every line ending, long lines, a last line without an ending), left as it was when it cannot
// be replaced safely, the temporary file on another drive; and the cut of the run and load lines.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <w16/dos.h>
#include "kernel_private.h"
#include "rem_private.h"
#include "w16test.h"

// Each test writes its input below the test root, which serves as drive C:, runs one rule and
// compares the bytes or the text left behind. The CONFIG.SYS tests go through real files and also
// look for leftovers. The run and load tests call the cutter on a buffer, and once go through the
// profile. This g_rem takes the place of the one the frame defines.
REMSTATE g_rem;

namespace {

namespace fs = std::filesystem;

std::string host(const std::string& rel) {
    return w16test_root() + "/" + rel;
}

// Replaces the whole file; the temporary stream is closed at the end of the statement, so the rule
// that runs next sees all of the text. Binary mode keeps each line ending as given.
void put(const std::string& rel, const std::string& text) {
    std::ofstream(host(rel), std::ios::binary) << text;
}

// A missing file also reads as an empty string, so absence has to be checked with fs::exists.
std::string get(const std::string& rel) {
    std::ifstream f(host(rel), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(ConfigSys, OnlyTheLoggersLinesGo) {
    const std::string traxel = "C:\\ORV3\\TRAXEL.COM";
    const std::string longline = "REM " + std::string(600, 'x');
    // A dropped line takes its own ending with it and no other: in mixed_endings the CR LF after
    // the logger goes while the LF before it stays, and in empty_lines_kept the lone LF that
    // follows survives.
    struct Case {
        const char* name;
        std::string before, after;
    } cases[] = {
        {"three_lines", "DEVICE=C:\\DOS\\HIMEM.SYS\r\n" + traxel + "\r\nSET Path=c:\\Dos\r\n",
         "DEVICE=C:\\DOS\\HIMEM.SYS\r\nSET Path=c:\\Dos\r\n"},
        {"lf_only", "A=1\n" + traxel + "\nB=2\n", "A=1\nB=2\n"},
        {"cr_only", "A=1\r" + traxel + "\rB=2\r", "A=1\rB=2\r"},
        {"no_final_ending", "A=1\r\n" + traxel + "\r\nB=2", "A=1\r\nB=2"},
        {"mixed_endings", "A=1\n" + traxel + "\r\nB=2\rC=3\r\n", "A=1\nB=2\rC=3\r\n"},
        {"long_line", longline + "\r\n" + traxel + "\r\n", longline + "\r\n"},
        {"any_case", "install=c:\\orv3\\traxel.com /x\r\nFILES=40\r\n", "FILES=40\r\n"},
        {"logger_last_without_ending", "FILES=40\r\n" + traxel, "FILES=40\r\n"},
        {"nothing_to_drop", "FILES=40\nBUFFERS=20", "FILES=40\nBUFFERS=20"},
        {"empty_lines_kept", "\r\n\r\n" + traxel + "\r\n\n", "\r\n\r\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put("CONFIG.SYS", c.before);
        // Written anew for each case because the filter deletes it, even in nothing_to_drop, where
        // CONFIG.SYS keeps its text.
        put("KAVTRAIL.LOG", "history");
        rem_filter_config_sys();
        EXPECT_EQ(get("CONFIG.SYS"), c.after);
        EXPECT_FALSE(fs::exists(host("KAVTRAIL.LOG"))) << "the history files go with it";
        EXPECT_FALSE(fs::exists(host("CONFIG.$$$")));
    }
}

TEST(ConfigSys, TheOldFileStaysUntilTheNewOneIsWhole) {
    const std::string text = "DEVICE=HIMEM.SYS\r\nC:\\ORV3\\TRAXEL.COM\r\nFILES=40\r\n";
    std::string d = host("DDRIVE");
    fs::create_directories(d);
    // An after equal to text means the rewrite had to be given up with the old file intact. The
    // two disk cases fail at different steps: with the temporary on D: only the copy back to C:
    // runs out of room, otherwise the temporary itself does.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, std::string>> settings;
        bool readonly;
        std::string after;
    } cases[] = {
        {"read_only", {}, true, text},
        {"temporary_on_another_drive",
         {{"W16_DRIVE_D", d}, {"W16_TEMP", "D:\\"}},
         false,
         "DEVICE=HIMEM.SYS\r\nFILES=40\r\n"},
        {"full_disk_for_the_copy",
         {{"W16_DRIVE_D", d}, {"W16_TEMP", "D:\\"}, {"W16_DISKSIZE_C", "1"}},
         false,
         text},
        {"full_disk_for_the_temporary", {{"W16_DISKSIZE_C", "1"}}, false, text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put("CONFIG.SYS", text);
        // The mode is changed only after put has written the file, and is restored below so that
        // the next case can write it again.
        chmod(host("CONFIG.SYS").c_str(), c.readonly ? 0444 : 0644);
        for (const auto& s : c.settings) setenv(s.first, s.second.c_str(), 1);
        // The paths are set up again after the settings change, and once more after they are
        // unset, so that no case inherits the drive or disk size of the one before.
        w16_paths_init(w16test_root());
        rem_filter_config_sys();
        for (const auto& s : c.settings) unsetenv(s.first);
        w16_paths_init(w16test_root());
        chmod(host("CONFIG.SYS").c_str(), 0644);
        EXPECT_EQ(get("CONFIG.SYS"), c.after);
        EXPECT_FALSE(fs::exists(host("CONFIG.$$$"))) << "no half-written copy is left";
        EXPECT_TRUE(fs::is_empty(d)) << "the temporary file is gone";
        // Reports every leftover by name; the iterator throws if the TEMP directory does not
        // exist.
        for (auto& e : fs::directory_iterator(host("TEMP")))
            ADD_FAILURE() << "left in C:\\TEMP: " << e.path();
    }
}

// The history file is removed only along with a CONFIG.SYS that was there to process, so here the
// test has to delete it itself.
TEST(ConfigSys, WithoutAConfigSysNothingChanges) {
    fs::remove(host("CONFIG.SYS"));
    put("KAVTRAIL.LOG", "history");
    rem_filter_config_sys();
    EXPECT_FALSE(fs::exists(host("CONFIG.SYS")));
    EXPECT_TRUE(fs::exists(host("KAVTRAIL.LOG"))) << "the history files stay";
    fs::remove(host("KAVTRAIL.LOG"));
}

TEST(RunLines, TheProductsEntryIsCut) {
    // The blanks on both sides of a cut stay, hence the two in the first result and the single one
    // left of two product entries. MYNUDGIT.EXE is kept because a letter precedes the match,
    // NUDGIT.EXE.BAK because a dot follows it.
    struct Case {
        const char *before, *file, *after;
    } cases[] = {
        {"load.exe C:\\ORV3\\PMGATRIX.EXE other.exe", "PMGATRIX.EXE", "LOAD.EXE  OTHER.EXE"},
        {"C:\\ORV3\\PMGATRIX.EXE", "PMGATRIX.EXE", ""},
        {"c:\\a.exe c:\\orv3\\pmgatrix.exe", "PMGATRIX.EXE", "C:\\A.EXE "},
        {"PMGATRIX.EXE x.exe", "PMGATRIX.EXE", " X.EXE"},
        {"c:\\a.exe orv3\\nudgit.exe", "NUDGIT.EXE", "C:\\A.EXE "},
        {"C:\\OTHER\\MYNUDGIT.EXE", "NUDGIT.EXE", "C:\\OTHER\\MYNUDGIT.EXE"},
        {"C:\\X\\NUDGIT.EXE.BAK", "NUDGIT.EXE", "C:\\X\\NUDGIT.EXE.BAK"},
        {"C:\\A\\NUDGIT.EXE D:\\B\\NUDGIT.EXE", "NUDGIT.EXE", " "},
        {"", "NUDGIT.EXE", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // The cutter works in place, so it needs a writable copy; it only shortens the text, and
        // the buffer need not allow for growth.
        char line[256];
        lstrcpy(line, c.before);
        rem_cut_in_text(line, c.file);
        EXPECT_STREQ(line, c.after);
    }
}

TEST(RunLines, ALineLongerThan255IsReadWhole) {
    // The first entry is 304 characters long, so the product's entry begins beyond the first 255
    // and would be missed by a shorter read.
    std::string run = std::string(300, 'x') + ".EXE C:\\ORV3\\PMGATRIX.EXE Z.EXE";
    WriteProfileString("windows", "run", run.c_str());
    rem_cut_entry("run", "PMGATRIX.EXE");
    char out[512];
    GetProfileString("windows", "run", "", out, sizeof out);
    EXPECT_EQ(std::string(out), std::string(300, 'X') + ".EXE  Z.EXE");
    // Leaves run empty, so that the long line does not stay in the profile after this test.
    WriteProfileString("windows", "run", "");
}

} // namespace
