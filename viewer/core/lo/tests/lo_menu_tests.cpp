// KV89LO's popup menus over a small option store: which items each engine kind gets and which
// VWOPT_UIFLAGS bits leave out, the commands turned into option changes and requests, and the
// check marks and greyed items that follow the options.
#include <gtest/gtest.h>
#include <string>
#include <kvlocal.h>
#include <kvview.h>
#include "lo_optstore.h"

namespace {

// The menu as lines: text, command, [x] checked, [-] greyed; a popup's items indented.
std::string dump(HMENU menu, int depth = 0) {
    // Items are read by position because separators and popups have no command to find them by.
    // Each level of popup adds two spaces of indent.
    std::string out;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        UINT state = GetMenuState(menu, (UINT)i, MF_BYPOSITION);
        char text[80] = "";
        GetMenuString(menu, (UINT)i, text, sizeof text, MF_BYPOSITION);
        out += std::string((size_t)depth * 2, ' ');
        if (state & MF_SEPARATOR) {
            out += "--\n";
            continue;
        }
        out += text;
        // A popup is written as its text and ">" without a command or state, followed by its own
        // items one level deeper.
        if (HMENU sub = GetSubMenu(menu, i)) {
            out += ">\n" + dump(sub, depth + 1);
            continue;
        }
        out += " " + std::to_string(GetMenuItemID(menu, i));
        if (state & MF_CHECKED) out += " [x]";
        if (state & MF_GRAYED) out += " [-]";
        out += "\n";
    }
    return out;
}

class LoMenus : public testing::Test {
  protected:
    void SetUp() override {
        static const LOOPTIONCALLBACKS cb = {get_option, set_option};
        LOINIT(&cb);
        g_opts.clear();
        g_writes.clear();
    }
    void TearDown() override { LODEINIT(); }
    // Answers the dump of a menu, or the refusal as text. The handle starts as 1, not 0, so
    // "answer 2" without " menu" also proves that LOGETMENU cleared it. A built menu belongs to
    // the caller, and DestroyMenu takes its popups with it.
    std::string menu_of(WORD kind, WORD base = 5000) {
        HMENU m = (HMENU)1;
        WORD r = LOGETMENU(MAKELONG(kind, 1), &m, 0, 0, base);
        if (r != LOMENU_BUILT) return "answer " + std::to_string(r) + (m ? " menu" : "");
        std::string s = dump(m);
        DestroyMenu(m);
        return s;
    }
};

// The option store is kept from one menu_of call to the next, so each expectation depends on the
// flags and the selection set last before it.
TEST_F(LoMenus, EachEngineKindGetsItsItems) {
    g_opts[VWOPT_WPDISPLAYMODE] = 2;
    g_opts[VWOPT_SSGRIDLINES] = 1;
    EXPECT_EQ(menu_of(3), "Copy 5145 [-]\nPrint... 5146\n--\nDraft 5001\nNormal 5002 [x]\n"
                          "Preview 5003\n--\nOptions>\n  Display... 5129\n  Print... 5130\n"
                          "  Clipboard... 5131\n");
    g_opts[VWOPT_UIFLAGS] = 0x188;
    EXPECT_EQ(menu_of(1), "Gridlines 5112 [x]\n") << "0x188 leaves only Gridlines";
    // These two bits take Display... and Print... out of the Options popup, while the Print...
    // item at the top stays. The selection set next is what makes Copy available.
    g_opts[VWOPT_UIFLAGS] = 0x10 | 0x20;
    g_opts[VWOPT_HASSELECTION] = 1;
    EXPECT_EQ(menu_of(9), "Copy 5145\nPrint... 5146\n--\nNo menu 5144 [-]\n--\nOptions>\n"
                          "  Clipboard... 5131\n");
    g_opts[VWOPT_UIFLAGS] = 0x1C8;
    g_opts[VWOPT_HASSELECTION] = 0;
    g_opts[VWOPT_DRWSIZEMODE] = 3;
    // Commands are the base plus a fixed offset: with base 100, Zoom In is 139, and with base 5000
    // it would be 5039 for this kind. Size mode 3 marks Fit to Window Height, whose command comes
    // after that of Width although it stands before it.
    EXPECT_EQ(menu_of(7, 100), "Show Full Screen 132\nSize>\n  Original Size 134\n"
                               "  Fit to Window 135\n  Fit to Window Height 137 [x]\n"
                               "  Fit to Window Width 136\n  Stretch to Window 138\nZoom>\n"
                               "  In 139\n  Out 140\n  Selection 141 [-]\n  Reset 142\n");
    // This option gives no check mark: both archive items stay unmarked, and only the missing
    // selection greys the first.
    g_opts[VWOPT_ARCCOMMAND] = 2;
    EXPECT_EQ(menu_of(5), "Save Selection... 5096 [-]\nSave All... 5097\n");
    EXPECT_EQ(menu_of(6), "answer 2") << "hex has no menu";
    HMENU m = (HMENU)1;
    EXPECT_EQ(LOMENU_NONE, LOGETMENU(MAKELONG(3, 2), &m, 0, 0, 5000)) << "high word not 1";
    EXPECT_EQ(m, (HMENU)0);
}

TEST_F(LoMenus, BitmapMenuFollowsDitherRotationSizeAndSelection) {
    g_opts[VWOPT_UIFLAGS] = 0x1C8;
    g_opts[VWOPT_BMPDITHER] = 1;
    g_opts[VWOPT_BMPDITHERAVAIL] = 0;
    g_opts[VWOPT_BMPROTATION] = 180;
    g_opts[VWOPT_BMPSIZEMODE] = 3;
    // Dither shows both marks at once, since the check follows the dither option and the greying
    // follows its availability. The byte \260 is the degree sign in the Windows ANSI character
    // set.
    EXPECT_EQ(menu_of(4), "Show Full Screen 5064\nSize>\n  Original Size 5066\n"
                          "  Fit to Window 5067\n  Fit to Window Height 5069 [x]\n"
                          "  Fit to Window Width 5068\nRotation>\n  None 5082\n  90\260 5083\n"
                          "  180\260 5084 [x]\n  270\260 5085\nZoom>\n  In 5070\n  Out 5071\n"
                          "  Selection 5072 [-]\n  Reset 5073\nDither 5086 [x] [-]\n");
    // A 32-bit value matches a menu value only with its high word 0.
    g_opts[VWOPT_BMPROTATION] = 0x10000 + 90;
    g_opts[VWOPT_BMPDITHERAVAIL] = 1;
    g_opts[VWOPT_HASSELECTION] = 1;
    std::string s = menu_of(4);
    // "Dither 5086 " is 12 characters long, so the first check mark after "Rotation" must be
    // Dither's own. Had only the low word 90 been compared, the mark at 90 degrees would be found
    // earlier.
    EXPECT_EQ(s.find("[x]", s.find("Rotation")), s.find("Dither") + 12) << s;
    // The line end straight after the command shows that the greyed mark is gone.
    EXPECT_NE(s.find("Selection 5072\n"), std::string::npos) << s;
}

TEST_F(LoMenus, CommandsChangeOptionsOrAskForDialogsAndActions) {
    struct Case {
        DWORD command;
        WORD answer;
        const char* write; // the option written, "" none
        DWORD request;
    };
    g_opts[VWOPT_BMPDITHER] = 0;
    g_opts[VWOPT_SSGRIDLINES] = 1;
    // The rows run in order on one store, so the two 5086 rows switch dither from 0 to 1 and back
    // to 0. The values do not follow the command order: 5036 writes 4 and 5037 writes 3. The last
    // row has the low word 5001, a valid command, and is refused because the high word counts too.
    const Case cases[] = {
        {5003, 0, "10201=3", 0},
        {5032, 0, "10405=1", 0},
        {5036, 0, "10403=4", 0},
        {5037, 0, "10403=3", 0},
        {5042, 0, "10406=4", 0},
        {5068, 0, "10313=4", 0},
        {5071, 0, "10316=2", 0},
        {5085, 0, "10300=270", 0},
        {5086, 0, "10312=1", 0},
        {5086, 0, "10312=0", 0},
        {5112, 0, "10501=0", 0},
        {5097, 0, "10901=2", 0},
        {5129, 5, "", MAKELONG(LODLG_DISPLAYOPTIONS, 8)},
        {5130, 5, "", MAKELONG(LODLG_PRINTOPTIONS, 8)},
        {5131, 5, "", MAKELONG(LODLG_CLIPBOARDOPTIONS, 8)},
        {5145, 6, "", MAKELONG(15100, 16)},
        {5146, 6, "", MAKELONG(15101, 16)},
        {5144, 2, "", 0},
        {5000, 2, "", 0},
        {4999, 2, "", 0},
        {5000 + 0x10000 + 1, 2, "", 0},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so that the first entry is the write of this command and a second
        // one would be noticed.
        g_writes.clear();
        DWORD request = 0;
        EXPECT_EQ(c.answer, LODOMENUITEM(c.command, 0, &request, 5000)) << c.command;
        EXPECT_EQ(request, c.request) << c.command;
        std::string w = g_writes.empty() ? "" : g_writes[0];
        EXPECT_EQ(w, c.write) << c.command;
        EXPECT_LE(g_writes.size(), 1u);
    }
}

TEST_F(LoMenus, FixupsFollowOptionChangesAndLeaveOtherMenusAlone) {
    g_opts[VWOPT_UIFLAGS] = 0x1C8;
    g_opts[VWOPT_HASSELECTION] = 0;
    HMENU m = 0;
    ASSERT_EQ(LOMENU_BUILT, LOGETMENU(MAKELONG(5, 1), &m, 0, 0, 5000));
    g_opts[VWOPT_HASSELECTION] = 1;
    // The menu was built without a selection, so Save Selection starts greyed; it changes only
    // when the fixup is told which option changed.
    LOFIXUPMENU(VWOPTID(VWOPT_HASSELECTION), m, 0, 5000);
    EXPECT_EQ(dump(m), "Save Selection... 5096\nSave All... 5097\n");
    g_opts[VWOPT_HASSELECTION] = 0;
    // The selection is gone from the store, but the id carries category 4, so the item must stay
    // enabled.
    LOFIXUPMENU(MAKELONG(VWOPT_HASSELECTION, 4), m, 0, 5000);
    EXPECT_EQ(dump(m), "Save Selection... 5096\nSave All... 5097\n") << "another category";
    // This call and the next are expected to do nothing and simply return.
    LOFIXUPMENU(VWOPTID(VWOPT_WPDISPLAYMODE), m, 0, 5000); // items not in the menu
    LOFIXUPMENU(VWOPTID(VWOPT_HASSELECTION), 0, 0, 5000);  // no menu
    DestroyMenu(m);
}

} // namespace
