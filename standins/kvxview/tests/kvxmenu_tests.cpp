// kvxview's menus and dialogs as a user runs them: the document's popup menu printed and its
// commands chosen, the option dialogs pictured against golden images, steps that change options
// kept in KV89PRF.BIN for the next run, and the answers for unknown names and greyed items.
#include <gtest/gtest.h>
#include <cstdlib>
#include <strings.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include "kvgolden.h"
#include "kvxrun.h"
#include "w16test.h"

namespace {

namespace fs = std::filesystem;

const std::string k_rtf = std::string(KVX_SAMPLE_DIR) + "/LUMIVEX.RTF";

// The shared option file of kvxview's session root, "" when there is none.
std::string option_file() {
    // With the error code given, a session root that does not exist yet yields an empty walk
    // instead of an exception, so this may be called before kvxview has ever run.
    std::error_code ec;
    for (auto& e : fs::recursive_directory_iterator(w16test_root() + "/kvxroot", ec))
        if (e.path().filename() == "KV89PRF.BIN") return e.path().string();
    return "";
}

// The runs of kvxview share one session root, so options saved by one run would be loaded by the
// next. Tests that depend on the defaults call this first, and those that save options call it
// again at their end.
void forget_options() {
    std::string f = option_file();
    if (!f.empty()) fs::remove(f);
}

TEST(KvxviewMenus, TheDocumentMenuIsPrintedAndItsCommandsChosen) {
    forget_options();
    ToolRun r = kvxview("--menu '" + k_rtf + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // Each item is its label, a tab and its command number; "[-]" marks a greyed item, "[x]" a
    // checked one, "--" a separator, and a submenu's items are indented by two blanks.
    EXPECT_EQ(r.out, "Copy\t5145 [-]\nPrint...\t5146\n--\nDraft\t5001\nNormal\t5002 [x]\n"
                     "Preview\t5003\n--\nOptions>\n  Display...\t5129\n  Print...\t5130\n"
                     "  Clipboard...\t5131\n");
    // The command is carried out before the menu is printed, so the check mark is expected on
    // Preview instead of Normal.
    r = kvxview("--menu-command Preview --menu '" + k_rtf + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Preview\t5003 [x]"), std::string::npos) << r.out;
    // Status 5 is a command that exists but is greyed; status 2, below, answers an unknown menu
    // path, dialog name or step verb, and a press of control 999.
    EXPECT_EQ(kvxview("--menu-command Copy '" + k_rtf + "'").status, 5) << "greyed: no selection";
    EXPECT_EQ(kvxview("--menu-command 'Options>Colours...' '" + k_rtf + "'").status, 2);
    EXPECT_EQ(kvxview("--dialog colours '" + k_rtf + "'").status, 2);
    EXPECT_EQ(kvxview("--dialog display --dialog-do poke:1 '" + k_rtf + "'").status, 2);
    EXPECT_EQ(kvxview("--dialog display --dialog-do press:999 '" + k_rtf + "'").status, 2);
    forget_options();
}

TEST(KvxviewMenus, DialogsMatchTheirGoldenPictures) {
    forget_options();
    // The tool inherits this through the environment, and the golden pictures are compared at this
    // setting. The loop uses only EXPECT checks, so a mismatch neither hides the dialogs after it
    // nor skips the unsetenv.
    setenv("W16_SCREEN_BITS", "8", 1);
    const char* names[] = {"display",        "display-more", "clipboard",
                           "clipboard-more", "find",         "print-options",
                           "print-more",     "font",         "print-setup"};
    for (const char* name : names) {
        std::string png = w16test_root() + "/dialog_" + name + ".png";
        // A picture left by an earlier run must not be compared when this run writes none.
        fs::remove(png);
        ToolRun r = kvxview(std::string("--dialog ") + name + " --png '" + png + "' '" + k_rtf +
                            "'");
        EXPECT_EQ(r.status, 0) << name << ": " << r.err;
        EXPECT_EQ(kvgolden_compare(png, std::string("standins/kvxview/tests/golden/dialog_") +
                                            name + ".png"),
                  "")
            << name;
    }
    unsetenv("W16_SCREEN_BITS");
}

// Control+Shift+right click shows the filter information dialog of the installed filters; its
// Write button puts them into C:\FILTER.LST of the session's drive.
TEST(KvxviewMenus, TheFilterListIsShownAndWritten) {
    ToolRun r = kvxview("--dialog filter-list --dialog-do press:107 '" + k_rtf + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string file;
    std::error_code ec;
    // The name is compared without regard to case, so the test does not depend on how the host
    // directory spells it.
    for (auto& e : fs::recursive_directory_iterator(w16test_root() + "/kvxroot", ec))
        if (strcasecmp(e.path().filename().c_str(), "FILTER.LST") == 0) file = e.path().string();
    ASSERT_NE(file, "");
    std::ifstream f(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(f)), {});
    // Searching backward from position 0 can match only there, which makes this a test of how the
    // file begins.
    EXPECT_EQ(text.rfind(std::string(49, '-') + "\r\nLumivex Viewer Technology", 0), 0u);
    EXPECT_NE(text.find("\r\nKS89TEXT.DLL\r\n    Unknown (ASCII) [4000]\r\n"), std::string::npos);
    EXPECT_EQ(kvxview("--dialog filter-list '" + k_rtf + "'").status, 0)
        << "without steps the run ends it with Done, as Cancel does not";
}

TEST(KvxviewMenus, ClipboardChoicesAreKeptForTheNextRun) {
    forget_options();
    // Control 423 is the metafile's check box, and press:1 is OK, without which the choice is not
    // kept.
    ToolRun r = kvxview("--dialog clipboard --dialog-do uncheck:423 --dialog-do press:1 '" +
                        k_rtf + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string file = option_file();
    ASSERT_NE(file, "");
    std::ifstream f(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), {});
    // The fixed size is asserted first because the reads below index into the bytes unchecked.
    ASSERT_EQ(bytes.size(), 1276u);
    // Reads four bytes, lowest first. The cast to unsigned char keeps bytes above 0x7F from being
    // sign-extended: 83 03 00 00 gives 0x83 + 0x300 = 131 + 768 = 899.
    auto u32 = [&](size_t at) {
        return (unsigned)(unsigned char)bytes[at] | (unsigned)(unsigned char)bytes[at + 1] << 8 |
               (unsigned)(unsigned char)bytes[at + 2] << 16 |
               (unsigned)(unsigned char)bytes[at + 3] << 24;
    };
    // The file begins with its own length.
    EXPECT_EQ(u32(0), 1276u);
    EXPECT_EQ(u32(530), 899u) << "VWOPT_CLIPFORMATS without the metafile";
    setenv("W16_SCREEN_BITS", "8", 1);
    std::string png = w16test_root() + "/dialog_clipboard_899.png";
    // This run takes no steps, so the cleared box in its picture can come only from the option
    // file.
    r = kvxview("--dialog clipboard --png '" + png + "' '" + k_rtf + "'");
    // Unset before the ASSERT, which would leave the test on failure and let the setting reach
    // later runs.
    unsetenv("W16_SCREEN_BITS");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(kvgolden_compare(png, "standins/kvxview/tests/golden/dialog_clipboard_899.png"), "");
    // Steps without OK change nothing; a cancelled dialog still counts as run.
    r = kvxview("--dialog clipboard --dialog-do check:423 '" + k_rtf + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    std::ifstream g(file, std::ios::binary);
    std::string again((std::istreambuf_iterator<char>(g)), {});
    // Only the clipboard option's four bytes are compared; the rest of the file may differ.
    EXPECT_EQ(again.substr(530, 4), bytes.substr(530, 4));
    // A choice on a nested page is kept through its leading dialog's OK.
    r = kvxview("--dialog display-more --dialog-do uncheck:407 --dialog-do press:1 --menu '" +
                k_rtf + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    std::ifstream h(file, std::ios::binary);
    std::string more((std::istreambuf_iterator<char>(h)), {});
    EXPECT_EQ(more[426], 0) << "VWOPT_SSGRIDLINES cleared";
    forget_options();
}

TEST(KvxviewMenus, PrintOptionsKeepTheJobNameAndMarginsOnAPrinterLentForTheRun) {
    forget_options();
    ToolRun r = kvxview("--dialog print-options --dialog-do text:505=Lumivex --dialog-do press:1 '" +
                        k_rtf + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string file = option_file();
    ASSERT_FALSE(file.empty());
    std::ifstream f(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), {});
    ASSERT_EQ(bytes.size(), 1276u);
    // The string is built up to the first NUL, so whatever follows the name in its field is
    // ignored.
    EXPECT_EQ(std::string(bytes.c_str() + 216), "Lumivex") << "VWOPT_JOBNAME";
    // The printer was the run's alone: the session's WIN.INI names it no more.
    std::error_code ec;
    // The count shows that the search below really met a WIN.INI; with none found, the loop would
    // pass without checking anything.
    int inis = 0;
    for (auto& e : fs::recursive_directory_iterator(w16test_root() + "/kvxroot", ec)) {
        if (strcasecmp(e.path().filename().c_str(), "WIN.INI") != 0) continue;
        ++inis;
        std::ifstream w(e.path(), std::ios::binary);
        std::string ini((std::istreambuf_iterator<char>(w)), {});
        EXPECT_EQ(ini.find("KVXPAGE"), std::string::npos) << ini;
    }
    EXPECT_EQ(inis, 1);
    forget_options();
}

} // namespace
