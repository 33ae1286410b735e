// The DOS path map: drive C: is the session root, Z: the host root, names are found without regard
// to case, and ".." never climbs above a drive's root.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <string>
#include "kernel_private.h"
#include "w16test.h"

TEST(DosPath, FullPathNormalisation) {
    // Drives count from 0, so 2 is C:. The cases without a drive or a leading backslash build on
    // this drive and directory: WIN.INI becomes C:\WINDOWS\WIN.INI.
    ASSERT_EQ(w16_set_current_drive(2), 0);
    ASSERT_EQ(w16_set_current_dir("C:\\WINDOWS"), 0);
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"C:\\A\\B\\..\\C.TXT", "C:\\A\\C.TXT"},
        {"C:\\..\\..\\ESCAPE.TXT", "C:\\ESCAPE.TXT"},
        {"C:\\A\\.\\.\\B", "C:\\A\\B"},
        {"c:/a/b", "C:\\a\\b"},
        {"WIN.INI", "C:\\WINDOWS\\WIN.INI"},
        {"..\\AUTOEXEC.BAT", "C:\\AUTOEXEC.BAT"},
        {"..\\..\\..\\..\\AUTOEXEC.BAT", "C:\\AUTOEXEC.BAT"},
        {"\\TEMP", "C:\\TEMP"},
        {"C:SYSTEM", "C:\\WINDOWS\\SYSTEM"},
        {"Z:\\usr\\..\\..\\etc", "Z:\\etc"},
        {"C:\\A\\\\B\\", "C:\\A\\B"},
    };
    // Only the drive letter is raised to upper case and slashes are turned; the names keep their
    // case, as c:/a/b gives C:\a\b.
    for (auto& c : cases) {
        SCOPED_TRACE(c.in);
        std::string full;
        ASSERT_EQ(w16_dos_fullpath(c.in, &full), 0);
        EXPECT_EQ(full, c.out);
    }
    w16_set_current_dir("C:\\");
}

TEST(DosPath, BadPathsGiveDosErrors) {
    struct {
        const char* in;
        int err;
    } cases[] = {
        {"Q:\\FILE", DOSERR_INVALID_DRIVE},      {"1:\\FILE", DOSERR_INVALID_DRIVE},
        {"C:\\BAD|NAME", DOSERR_PATH_NOT_FOUND}, {"C:\\A\"B", DOSERR_PATH_NOT_FOUND},
        {nullptr, DOSERR_PATH_NOT_FOUND},
    };
    // An unknown drive and a malformed path have separate error codes, and a null path counts as
    // malformed.
    for (auto& c : cases) {
        SCOPED_TRACE(c.in ? c.in : "(null)");
        std::string full;
        EXPECT_EQ(w16_dos_fullpath(c.in, &full), c.err);
    }
}

TEST(DosPath, HostMappingIgnoresCaseAndStaysUnderTheRoot) {
    const std::string& root = w16test_root();
    std::filesystem::create_directories(root + "/Data/Sub");
    // The temporary stream closes at the end of the statement, so the file exists before the
    // look-ups.
    std::ofstream(root + "/Data/Sub/Report.Txt") << "x";
    struct {
        const char* dos;
        std::string host;
    } cases[] = {
        {"C:\\DATA\\SUB\\REPORT.TXT", root + "/Data/Sub/Report.Txt"},
        {"c:\\data\\sub\\report.txt", root + "/Data/Sub/Report.Txt"},
        {"C:\\DATA\\NEW\\FILE.TXT", root + "/Data/NEW/FILE.TXT"},
        {"C:\\..\\..\\DATA", root + "/Data"},
        {"C:\\", root},
        {"Z:\\", "/"},
        {"Z:\\tmp", "/tmp"},
    };
    // Parts that exist take the host's spelling and the rest keep the caller's: DATA\NEW\FILE.TXT
    // maps to Data/NEW/FILE.TXT.
    for (auto& c : cases) {
        SCOPED_TRACE(c.dos);
        std::string host;
        ASSERT_EQ(w16_dos_to_host(c.dos, &host), 0);
        EXPECT_EQ(host, c.host);
    }
}

TEST(DosPath, HostToDos) {
    const std::string& root = w16test_root();
    // The session root also lies under Z:, whose root is /, but C: must win for paths inside it.
    EXPECT_EQ(w16_host_to_dos(root + "/WINDOWS/WIN.INI"), "C:\\WINDOWS\\WIN.INI");
    EXPECT_EQ(w16_host_to_dos(root), "C:\\");
    EXPECT_EQ(w16_host_to_dos("/usr/lib"), "Z:\\usr\\lib");
    EXPECT_EQ(w16_host_to_dos("/"), "Z:\\");
    // Host names in UTF-8 come back in the ANSI set.
    EXPECT_EQ(w16_host_to_dos(root + "/caf\xC3\xA9"), "C:\\caf\xE9");
}

TEST(DosPath, DrivesAndCurrentDirectories) {
    // The drive root has its symbolic links resolved, so the test root must be made canonical
    // before comparing.
    EXPECT_EQ(w16_drive_root('C'), std::filesystem::canonical(w16test_root()).string());
    EXPECT_EQ(w16_drive_root('z'), "/");
    EXPECT_EQ(w16_drive_root('Q'), "");
    // Counting from 0, drive 16 is Q:, which has no root.
    EXPECT_EQ(w16_set_current_drive(16), DOSERR_INVALID_DRIVE);
    EXPECT_EQ(w16_set_current_dir("C:\\NO\\SUCH\\DIR"), DOSERR_PATH_NOT_FOUND);
    ASSERT_EQ(w16_set_current_dir("C:\\WINDOWS\\SYSTEM"), 0);
    EXPECT_EQ(w16_current_dir(2), "C:\\WINDOWS\\SYSTEM");
    w16_set_current_dir("C:\\");
    EXPECT_EQ(w16_current_dir(2), "C:\\");
    char dir[64];
    // The lengths leave out the NUL: C:\WINDOWS is 10 characters and \SYSTEM adds 7.
    EXPECT_EQ(GetWindowsDirectory(dir, sizeof dir), 10u);
    EXPECT_STREQ(dir, "C:\\WINDOWS");
    EXPECT_EQ(GetSystemDirectory(dir, sizeof dir), 17u);
    EXPECT_STREQ(dir, "C:\\WINDOWS\\SYSTEM");
}

TEST(Session, MakesTheWindowsDirectory) {
    for (const char* f : {"WINDOWS/WIN.INI", "WINDOWS/SYSTEM.INI", "WINDOWS/CONTROL.INI"}) {
        SCOPED_TRACE(f);
        struct stat st;
        EXPECT_EQ(stat((w16test_root() + "/" + f).c_str(), &st), 0);
    }
    char shell[32];
    // The empty default makes a missing key show up as a failed comparison.
    GetPrivateProfileString("boot", "shell", "", shell, sizeof shell, "SYSTEM.INI");
    EXPECT_STREQ(shell, "progman.exe");
    // The low word holds the major version in its low byte and the minor in its high byte, so
    // 0x0A03 is 3 and 10. The DOS word below is the other way round, with the major version on
    // top.
    EXPECT_EQ(GetVersion() & 0xFFFF, 0x0A03u) << "Windows 3.10";
    EXPECT_EQ(GetVersion() >> 16, 0x0600u) << "DOS 6.00";
    EXPECT_TRUE(GetWinFlags() & WF_ENHANCED);
    EXPECT_NE(GetCurrentTask(), 0);
}
