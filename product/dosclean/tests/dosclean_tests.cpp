// DOSCLEAN.EXE run as ExitWindowsExec runs it, on a drive tree of each case's own: the files it
// deletes, the installation directory it removes only when empty, the history file whatever its
// attributes, paths with and without a trailing backslash, and its exit code.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include "w16test.h"

namespace {

namespace fs = std::filesystem;

// Lays out a small drive C: in a host directory, runs DOSCLEAN.EXE on it through the shell, and
// compares the exit code and what is left with the expected values. The constructor clears the
// root and fills it, run() points W16_ROOT at it, and files() lists the remains without the
// entries that w16 makes itself. Each case has a root named after it, so no case sees another's
// files.
struct Tree {
    std::string root;
    explicit Tree(const std::string& name) : root(w16test_root() + "/" + name) {
        fs::remove_all(root);
        for (const char* f : {"WINDOWS/REMORV.EXE", "WINDOWS/ORV3INTL.DLL", "WINDOWS/WIN.INI",
                              "ORV3/PMGATRIX.EXE", "KAVTRAIL.LOG", "KEEP.TXT"})
            put(f, f);
        fs::copy_file(w16test_bin("DOSCLEAN.EXE"), root + "/WINDOWS/DOSCLEAN.EXE");
    }
    void put(const std::string& rel, const std::string& text) {
        // An ofstream creates no directories, so the parent has to exist first.
        fs::create_directories(fs::path(root + "/" + rel).parent_path());
        std::ofstream(root + "/" + rel) << text;
    }
    bool has(const std::string& rel) { return fs::exists(root + "/" + rel); }
    // What the tree holds besides what w16 makes on any drive C: (the system and temporary
    // directories and the INI files).
    std::set<std::string> files() {
        static const std::set<std::string> k_made = {"TEMP", "WINDOWS/SYSTEM", "WINDOWS/SYSTEM.INI",
                                                     "WINDOWS/CONTROL.INI"};
        std::set<std::string> out;
        for (auto& e : fs::recursive_directory_iterator(root)) {
            std::string rel = fs::relative(e.path(), root).string();
            // The 15 characters are the length of "WINDOWS/SYSTEM/". Directories are listed as
            // well as files, so an ORV3 left behind empty would show.
            if (!k_made.count(rel) && rel.compare(0, 15, "WINDOWS/SYSTEM/") != 0) out.insert(rel);
        }
        return out;
    }
    // Runs the program file at rel with the arguments; answers its exit code.
    int run(const std::string& rel, const std::string& args) {
        std::string cmd =
            "cd '" + root + "' && W16_ROOT='" + root + "' '" + root + "/" + rel + "' " + args;
        int status = system(cmd.c_str());
        // -1 stands for a program that did not exit normally and matches none of the expected
        // codes.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST(Dosclean, RemovesWhatStayedInUseAndItself) {
    struct Case {
        const char* name;
        // The arguments go through two rounds of escaping: four backslashes in the source are two
        // in the string, and the shell turns those into one.
        std::string args;
        std::function<void(Tree&)> prepare;
        int exit_code;
        // With one argument the program returns before its first step, so the history file stays.
        // Overlong arguments are cut to 255 characters and match no file, but the history has a
        // fixed path and is still deleted; 255 then comes from the failed deletion of its own
        // file.
        std::set<std::string> left;
    } cases[] = {
        {"plain",
         "C:\\\\WINDOWS C:\\\\ORV3\\\\",
         nullptr,
         0,
         {"WINDOWS", "WINDOWS/WIN.INI", "KEEP.TXT"}},
        {"install_dir_without_backslash",
         "C:\\\\WINDOWS C:\\\\ORV3",
         nullptr,
         0,
         {"WINDOWS", "WINDOWS/WIN.INI", "KEEP.TXT"}},
        {"windows_dir_with_backslash",
         "C:\\\\WINDOWS\\\\ C:\\\\ORV3\\\\",
         nullptr,
         0,
         {"WINDOWS", "WINDOWS/WIN.INI", "KEEP.TXT"}},
        {"user_file_keeps_the_directory",
         "C:\\\\WINDOWS C:\\\\ORV3\\\\",
         [](Tree& t) { t.put("ORV3/MINE.DOC", "mine"); },
         0,
         {"WINDOWS", "WINDOWS/WIN.INI", "KEEP.TXT", "ORV3", "ORV3/MINE.DOC"}},
        {"history_read_only",
         "C:\\\\WINDOWS C:\\\\ORV3\\\\",
         [](Tree& t) { chmod((t.root + "/KAVTRAIL.LOG").c_str(), 0444); },
         0,
         {"WINDOWS", "WINDOWS/WIN.INI", "KEEP.TXT"}},
        {"history_missing",
         "C:\\\\WINDOWS C:\\\\ORV3\\\\",
         [](Tree& t) { fs::remove(t.root + "/KAVTRAIL.LOG"); },
         0,
         {"WINDOWS", "WINDOWS/WIN.INI", "KEEP.TXT"}},
        {"one_argument",
         "C:\\\\WINDOWS",
         nullptr,
         255,
         {"WINDOWS", "WINDOWS/WIN.INI", "WINDOWS/REMORV.EXE", "WINDOWS/ORV3INTL.DLL",
          "WINDOWS/DOSCLEAN.EXE", "ORV3", "ORV3/PMGATRIX.EXE", "KAVTRAIL.LOG", "KEEP.TXT"}},
        {"overlong_arguments",
         std::string(300, 'A') + " " + std::string(300, 'B'),
         nullptr,
         255,
         {"WINDOWS", "WINDOWS/WIN.INI", "WINDOWS/REMORV.EXE", "WINDOWS/ORV3INTL.DLL",
          "WINDOWS/DOSCLEAN.EXE", "ORV3", "ORV3/PMGATRIX.EXE", "KEEP.TXT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t(std::string("CASE_") + c.name);
        // A null prepare leaves the tree as the constructor built it.
        if (c.prepare) c.prepare(t);
        EXPECT_EQ(t.run("WINDOWS/DOSCLEAN.EXE", c.args), c.exit_code);
        // Comparing whole sets catches a file deleted by mistake as well as one left behind.
        EXPECT_EQ(t.files(), c.left);
    }
}

TEST(Dosclean, StartedFromElsewhereItMissesItsOwnFile) {
    Tree t("ELSEWHERE");
    // Writing this file is what creates TOOLS, which the rename below needs.
    t.put("TOOLS/.keep", "");
    fs::rename(t.root + "/WINDOWS/DOSCLEAN.EXE", t.root + "/TOOLS/DOSCLEAN.EXE");
    // The program looks for its own file in the Windows directory given as argument 1, not where
    // it was started, so that deletion fails and gives 255.
    EXPECT_EQ(t.run("TOOLS/DOSCLEAN.EXE", "C:\\\\WINDOWS C:\\\\ORV3\\\\"), 255);
    // REMORV.EXE and ORV3 are gone although the exit code is 255: the code tells only of the last
    // deletion.
    EXPECT_FALSE(t.has("WINDOWS/REMORV.EXE")) << "the other steps ran";
    EXPECT_FALSE(t.has("ORV3"));
    EXPECT_TRUE(t.has("TOOLS/DOSCLEAN.EXE"));
}

} // namespace
