// KV89LO's option dialogs over a small option store, driven as a user drives them: what they
// show for the options, what OK writes and Cancel leaves, VWOPT_UIFLAGS hiding Help and More...,
// the More pages, font descriptions and their Change buttons, help from any depth, and two
// dialogs of one kind open at once keeping their own options.
#include <gtest/gtest.h>
#include <cstring>
#include <kvdeproto.h>
#include <w16/impl/testapi.h>
#include "lo_optstore.h"
#include "w16test.h"

namespace {

// The size is in half points, so 20 is shown as 10 point. The record is zeroed first because
// set_font stores all its bytes, including the fields not set here.
VWFONTREQ font(const char* face, WORD half_points, WORD style) {
    VWFONTREQ f;
    memset(&f, 0, sizeof f);
    strncpy(f.face, face, sizeof f.face);
    f.size = half_points;
    f.style = style;
    return f;
}

class LoOptionDialogs : public LoStoreTest {
  protected:
    LoOptionDialogs() : LoStoreTest("LOOPTPARENT") {}
    void set_font(WORD id, const VWFONTREQ& f) {
        // The length is given because the record holds zero bytes, at which a plain C string would
        // end.
        g_bytes[id] = std::string((const char*)&f, sizeof f);
    }
    // Passes 1 as the option context. The call returns only when the dialog has ended, so the
    // handler that drives it must be queued before.
    WORD run(WORD id) { return LODODIALOG(MAKELONG(id, VWDLG_CATEGORY), parent, (LPVOID)1); }
};

TEST_F(LoOptionDialogs, ClipboardFormatsShowAndWriteTheirBits) {
    // 1923 is 0x783, six bits, and six boxes are checked for it.
    g_opts[VWOPT_CLIPFORMATS] = 1923;
    set_font(VWOPT_CLIPFONT, font("Arial", 20, VWFONT_BOLD | VWFONT_ITALIC));
    w16_test_on_modal([](HWND dlg) {
        EXPECT_EQ(w16_test_dialog_id(dlg), 1007u);
        std::string on;
        for (int id = 414; id <= 424; ++id)
            if (IsDlgButtonChecked(dlg, id)) on += std::to_string(id) + " ";
        EXPECT_EQ(on, "414 415 421 422 423 424 ");
        EXPECT_EQ(text_of(dlg, 224), "Arial - 10 point - Bold Italic");
        click(dlg, 423); // Metafile off
        press(dlg, IDOK);
    });
    EXPECT_EQ(run(LODLG_CLIPBOARDOPTIONS), LODLG_DONE);
    // Box 423 stands for 1024: 1923 - 1024 = 899. Box 424 therefore has a lower bit, so the box
    // ids do not strictly follow the bit order.
    EXPECT_EQ(g_opts[VWOPT_CLIPFORMATS], 899u);

    g_opts[VWOPT_CLIPFORMATS] = 0xFFFFFFFF; // bits no box stands for are cleared by OK
    w16_test_on_modal([](HWND dlg) { press(dlg, IDOK); });
    run(LODLG_CLIPBOARDOPTIONS);
    // 0x7FF is eleven bits, one for each of the boxes 414 to 424.
    EXPECT_EQ(g_opts[VWOPT_CLIPFORMATS], 0x7FFu);

    // The OKs above have left their writes here; they must go before the check that Cancel writes
    // nothing.
    g_writes.clear();
    w16_test_on_modal([](HWND dlg) {
        click(dlg, 414);
        press(dlg, IDCANCEL);
    });
    EXPECT_EQ(run(LODLG_CLIPBOARDOPTIONS), LODLG_ENDED);
    EXPECT_TRUE(g_writes.empty());
}

TEST_F(LoOptionDialogs, UnknownFilesRadiosAndTheirValues) {
    struct Case {
        DWORD value;
        int checked; // 0 none
        DWORD after_ok;
    };
    // Radio ids do not follow the values: 301 is 4002 and 305 is 4003. A value with no radio, such
    // as 9999, leaves them all clear, and OK then writes 0, the same value as radio 307. 0x10000 +
    // 4003 is such a value too, since the high word is compared as well.
    const Case cases[] = {{4003, 305, 4003}, {4002, 301, 4002}, {4001, 306, 4001},
                          {0, 307, 0},       {9999, 0, 0},      {0x10000 + 4003, 0, 0}};
    for (const Case& c : cases) {
        g_opts[VWOPT_UNKNOWNTYPE] = c.value;
        // The result tells the cases apart: -1 if the handler never ran, 0 for no radio, -2 for
        // more than one, otherwise the id of the only one.
        int checked = -1;
        w16_test_on_modal([&](HWND dlg) {
            checked = 0;
            for (int id = 301; id <= 307; ++id)
                if (IsDlgButtonChecked(dlg, id)) checked = checked ? -2 : id;
            press(dlg, IDOK);
        });
        EXPECT_EQ(run(LODLG_DISPLAYOPTIONS), LODLG_DONE);
        EXPECT_EQ(checked, c.checked) << c.value;
        EXPECT_EQ(g_opts[VWOPT_UNKNOWNTYPE], c.after_ok) << c.value;
    }
    // A click on another radio moves the choice.
    w16_test_on_modal([](HWND dlg) {
        // The last row left the option at 0, so the choice moves from 307 to 304.
        click(dlg, 304);
        press(dlg, IDOK);
    });
    run(LODLG_DISPLAYOPTIONS);
    EXPECT_EQ(g_opts[VWOPT_UNKNOWNTYPE], 4004u);
}

TEST_F(LoOptionDialogs, UiFlagsHideHelpAndMoreInEveryDialog) {
    const WORD dialogs[] = {LODLG_DISPLAYOPTIONS, LODLG_DISPLAYMORE, LODLG_CLIPBOARDOPTIONS,
                            LODLG_CLIPBOARDMORE};
    // Bit 1 hides button 102 and bit 2 hides button 103; 7 sets a further bit, which must change
    // nothing for these two.
    for (DWORD flags : {0u, 1u, 2u, 7u}) {
        g_opts[VWOPT_UIFLAGS] = flags;
        for (WORD id : dialogs) {
            w16_test_on_modal([&](HWND dlg) {
                EXPECT_EQ(IsWindowVisible(GetDlgItem(dlg, 102)) != 0, !(flags & 1)) << id;
                // A dialog that has no button 103 is passed over.
                if (HWND more = GetDlgItem(dlg, 103))
                    EXPECT_EQ(IsWindowVisible(more) != 0, !(flags & 2)) << id;
                press(dlg, IDCANCEL);
            });
            EXPECT_EQ(run(id), LODLG_ENDED);
        }
    }
}

TEST_F(LoOptionDialogs, MorePagesWriteTheirOptionsAndHelpReachesTheParent) {
    g_opts[VWOPT_SSGRIDLINES] = 1;
    g_opts[VWOPT_DBGRIDLINES] = 0;
    g_opts[VWOPT_ARCSORT] = 3;
    // Display Options -> More...: help from the nested page reaches the parent unchanged.
    w16_test_on_modal([](HWND dlg) { press(dlg, 103); });
    w16_test_on_modal([](HWND more) {
        EXPECT_EQ(w16_test_dialog_id(more), 1005u);
        EXPECT_TRUE(IsDlgButtonChecked(more, 407));
        EXPECT_FALSE(IsDlgButtonChecked(more, 408));
        // Sort value 3 checks radio 322, and the click on 320 below makes it 1.
        EXPECT_TRUE(IsDlgButtonChecked(more, 322));
        press(more, 102);
        click(more, 407);
        click(more, 408);
        click(more, 320);
        press(more, IDOK);
    });
    w16_test_on_modal([](HWND dlg) {
        press(dlg, 102);
        press(dlg, IDCANCEL);
    });
    // The outer dialog is cancelled, yet the options below have changed: the page's own OK wrote
    // them, and cancelling the outer dialog does not take them back.
    EXPECT_EQ(run(LODLG_DISPLAYOPTIONS), LODLG_ENDED);
    EXPECT_EQ(g_opts[VWOPT_SSGRIDLINES], 0u);
    EXPECT_EQ(g_opts[VWOPT_DBGRIDLINES], 1u);
    EXPECT_EQ(g_opts[VWOPT_ARCSORT], 1u);
    // Each request names the dialog whose Help was pressed, so the nested page comes first and the
    // outer dialog second.
    std::vector<LPARAM> want = {MAKELONG(LODLG_DISPLAYMORE, 8), MAKELONG(LODLG_DISPLAYOPTIONS, 8)};
    EXPECT_EQ(g_helps, want);

    // More Clipboard Options: a group whose option matches no button writes nothing.
    g_opts[VWOPT_SSCLIPMODE] = 1;
    g_opts[VWOPT_DBCLIPMODE] = 7;
    g_opts[VWOPT_DBCLIPNAMES] = 1;
    g_writes.clear();
    w16_test_on_modal([](HWND more) {
        EXPECT_TRUE(IsDlgButtonChecked(more, 315));
        EXPECT_TRUE(IsDlgButtonChecked(more, 425));
        click(more, 316);
        click(more, 425);
        press(more, IDOK);
    });
    EXPECT_EQ(run(LODLG_CLIPBOARDMORE), LODLG_DONE);
    EXPECT_EQ(g_opts[VWOPT_SSCLIPMODE], 2u);
    // The 7 matches no button and is kept. The unknown-file radios behave differently: there OK
    // writes 0 when none is checked.
    EXPECT_EQ(g_opts[VWOPT_DBCLIPMODE], 7u);
    EXPECT_EQ(g_opts[VWOPT_DBCLIPNAMES], 0u);
    // One write for the radio moved to 316 and one for the box 425 switched off; a third would
    // mean that the unmatched group was written too.
    EXPECT_EQ(g_writes.size(), 2u);
}

TEST_F(LoOptionDialogs, ChangeRunsTheFontDialogWithoutStyleAndWritesAtOnce) {
    // 24 half points are the 12 point expected in the description.
    set_font(VWOPT_DISPLAYFONT, font("Arial", 24, VWFONT_BOLD | VWFONT_ITALIC));
    w16_test_on_modal([](HWND dlg) {
        EXPECT_EQ(text_of(dlg, 224), "Arial - 12 point - Bold Italic");
        press(dlg, 104);
    });
    w16_test_on_modal([](HWND fontdlg) {
        // cmb2 is the style list of the common font dialog and cmb3 its size list. With the style
        // out of use, the bold italic font comes back as Normal.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(fontdlg, cmb2))) << "use-style 0";
        SetDlgItemText(fontdlg, cmb3, "9");
        press(fontdlg, IDOK);
    });
    std::string shown;
    // This handler gets the option dialog again after the font dialog has closed, so it reads the
    // description as refreshed by Change.
    w16_test_on_modal([&](HWND dlg) {
        shown = text_of(dlg, 224);
        press(dlg, IDCANCEL);
    });
    EXPECT_EQ(run(LODLG_DISPLAYOPTIONS), LODLG_ENDED);
    EXPECT_EQ(shown, "Arial - 9 point - Normal");
    VWFONTREQ f;
    // The option holds the record's raw bytes, so they are copied back into a record to read its
    // fields. The 9 typed above is stored as 18 half points.
    memcpy(&f, g_bytes[VWOPT_DISPLAYFONT].data(), sizeof f);
    EXPECT_EQ(f.size, 18);
    EXPECT_EQ(f.style, 0) << "written on Change even though the dialog was cancelled";
}

TEST_F(LoOptionDialogs, AnUnterminatedFaceIsShownBoundedByItsField) {
    VWFONTREQ f;
    // Only the face field is filled, and with no zero byte at its end, so a read up to a
    // terminator would run on into the bytes behind it. The 40 letters expected below are the
    // whole field.
    memset(&f, 'Q', sizeof f.face);
    f.size = 20;
    f.style = 2;
    f.attrs = 0;
    set_font(VWOPT_CLIPFONT, f);
    std::string shown;
    w16_test_on_modal([&](HWND dlg) {
        shown = text_of(dlg, 224);
        press(dlg, IDCANCEL);
    });
    run(LODLG_CLIPBOARDOPTIONS);
    EXPECT_EQ(shown, std::string(40, 'Q') + " - 10 point - Italic");
}

TEST_F(LoOptionDialogs, TwoDialogsOfOneKindKeepTheirOwnOptionContext) {
    // A second Clipboard Options opened from inside the first, each with its own context: the
    // option store tells them apart by context.
    static DWORD_PTR seen[2];
    static int n = 0;
    // A static is set up only once per process, so the count is reset for a repeated run of the
    // test.
    n = 0;
    LOOPTIONCALLBACKS cb = {
        [](DWORD_PTR c, DWORD id, DWORD, LPVOID v) -> LONG {
            if (LOWORD(id) == VWOPT_CLIPFORMATS) *(DWORD*)v = c == 11 ? 1 : 2;
            return 1;
        },
        [](DWORD_PTR c, DWORD id, DWORD, LPVOID) -> LONG {
            // Notes the context of each write of the clipboard formats, in order and for no more
            // than two.
            if (LOWORD(id) == VWOPT_CLIPFORMATS && n < 2) seen[n++] = c;
            return 1;
        }};
    // The library is already in use with the store's callbacks; it is let go first so that LOINIT
    // starts afresh with these.
    LODEINIT();
    LOINIT(&cb);
    HWND p = parent;
    // The handler of the second dialog is queued from inside the first, just before the call that
    // opens it, and that call returns only when the second has ended.
    w16_test_on_modal([p](HWND first) {
        w16_test_on_modal([](HWND second) { press(second, IDOK); });
        LODODIALOG(MAKELONG(LODLG_CLIPBOARDOPTIONS, 8), p, (LPVOID)22);
        press(first, IDOK);
    });
    LODODIALOG(MAKELONG(LODLG_CLIPBOARDOPTIONS, 8), parent, (LPVOID)11);
    ASSERT_EQ(n, 2);
    // The inner dialog gets its OK first, so context 22 is seen before 11. A context shared by
    // both dialogs would show up here as two equal values.
    EXPECT_EQ(seen[0], 22u);
    EXPECT_EQ(seen[1], 11u);
    // The callbacks in use are local to this test, so they are let go before it returns, and the
    // store's own are put back for the fixture.
    LODEINIT();
    static const LOOPTIONCALLBACKS again = {get_option, set_option};
    LOINIT(&again);
}

TEST_F(LoOptionDialogs, MorePrintOptionsShowsAndWritesThePrintSwitches) {
    struct Case {
        DWORD bmp_size, drw_size;
        int bmp_shown, drw_shown;
    };
    // The value 1 checks the first button of a pair, 308 or 311, and the others tried here check
    // the second. 0x10001 shows that a low word of 1 is not enough.
    const Case cases[] = {{1, 1, 308, 311}, {2, 2, 309, 310}, {7, 0x10001, 309, 310}};
    LOPRINTPARAM p = {nullptr, nullptr, 1, nullptr};
    for (const Case& c : cases) {
        g_opts[VWOPT_BMPPRINTSIZE] = c.bmp_size;
        // Set again for each row, because the click on 405 leaves these names switched on in the
        // store.
        g_opts[VWOPT_DRWPRINTSIZE] = c.drw_size;
        g_opts[VWOPT_SSPRINTGRID] = 1;
        g_opts[VWOPT_DBPRINTNAMES] = 0;
        int bmp = 0, drw = 0;
        w16_test_on_modal([&](HWND dlg) {
            EXPECT_EQ(w16_test_dialog_id(dlg), 1004u);
            bmp = IsDlgButtonChecked(dlg, 308) ? 308 : IsDlgButtonChecked(dlg, 309) ? 309 : 0;
            drw = IsDlgButtonChecked(dlg, 311) ? 311 : IsDlgButtonChecked(dlg, 310) ? 310 : 0;
            EXPECT_TRUE(IsDlgButtonChecked(dlg, 402));
            EXPECT_FALSE(IsDlgButtonChecked(dlg, 405));
            click(dlg, 405);
            click(dlg, 308);
            press(dlg, 102);
            press(dlg, IDOK);
        });
        g_helps.clear();
        EXPECT_EQ(LODODIALOG(MAKELONG(LODLG_PRINTMORE, 8), parent, &p), LODLG_DONE);
        EXPECT_EQ(bmp, c.bmp_shown) << c.bmp_size;
        EXPECT_EQ(drw, c.drw_shown) << c.drw_size;
        EXPECT_EQ(g_opts[VWOPT_DBPRINTNAMES], 1u);
        EXPECT_EQ(g_opts[VWOPT_BMPPRINTSIZE], 1u);
        // The drawing size is not clicked, yet OK writes the value of the button shown, so 0x10001
        // becomes 2.
        EXPECT_EQ(g_opts[VWOPT_DRWPRINTSIZE], c.drw_shown == 310 ? 2u : 1u);
        EXPECT_EQ(g_helps, (std::vector<LPARAM>{MAKELONG(LODLG_PRINTMORE, 8)}));
    }
}

TEST_F(LoOptionDialogs, FindFillsTheRecordAndAnEmptyTextAnswersCancelled) {
    struct Case {
        const char* start;
        WORD case_mode, direction;
        const char* typed; // nullptr keeps the text shown
        bool forward_shown, backward_shown, match_shown;
        WORD answer, length, case_after, direction_after;
    };
    // Values outside the known ones are shown as a choice and written back as its value: in the
    // third row case mode 3 shows Match and becomes 1, and direction 0 shows Backward and becomes
    // 2. The length counts the characters without the zero byte, so "hello world" gives 11. In the
    // last row the answer is LODLG_ENDED although OK was pressed, but case mode and direction are
    // still filled in.
    const Case cases[] = {
        {"abc", 1, 1, nullptr, true, false, true, LODLG_DONE, 3, 1, 1},
        {"abc", 2, 2, "hello world", false, true, false, LODLG_DONE, 11, 2, 2},
        {"x", 3, 0, nullptr, false, false, true, LODLG_DONE, 1, 1, 2},
        {"abc", 2, 1, "", true, false, false, LODLG_ENDED, 0, 2, 1},
    };
    for (const Case& c : cases) {
        VWFINDREC rec;
        memset(&rec, 0, sizeof rec);
        rec.size = sizeof rec;
        strcpy(rec.text, c.start);
        rec.case_mode = c.case_mode;
        rec.direction = c.direction;
        w16_test_on_modal([&](HWND dlg) {
            EXPECT_EQ(w16_test_dialog_id(dlg), 1006u);
            EXPECT_EQ(text_of(dlg, 506), c.start);
            EXPECT_EQ(IsDlgButtonChecked(dlg, 312) != 0, c.forward_shown) << c.start;
            EXPECT_EQ(IsDlgButtonChecked(dlg, 313) != 0, c.backward_shown) << c.start;
            EXPECT_EQ(IsDlgButtonChecked(dlg, 413) != 0, c.match_shown) << c.start;
            if (c.typed) SetDlgItemText(dlg, 506, c.typed);
            press(dlg, IDOK);
        });
        EXPECT_EQ(LODODIALOG(MAKELONG(LODLG_FIND, 8), parent, &rec), c.answer) << c.start;
        EXPECT_EQ(rec.length, c.length) << c.start;
        EXPECT_EQ(rec.case_mode, c.case_after) << c.start;
        EXPECT_EQ(rec.direction, c.direction_after) << c.start;
        EXPECT_EQ(rec.from_top, VWFIND_FROMPOSITION) << "written on Find, also for an empty text";
    }
    // An 80-byte text without its zero byte is shown bounded; Cancel leaves the record.
    VWFINDREC rec;
    // Every field is filled, not only the text, so the comparison at the end would notice a write
    // to any of them.
    memset(&rec, 'z', sizeof rec);
    VWFINDREC before = rec;
    w16_test_on_modal([](HWND dlg) {
        EXPECT_EQ(text_of(dlg, 506), std::string(80, 'z'));
        press(dlg, IDCANCEL);
    });
    EXPECT_EQ(LODODIALOG(MAKELONG(LODLG_FIND, 8), parent, &rec), LODLG_ENDED);
    EXPECT_EQ(memcmp(&rec, &before, sizeof rec), 0);
}

} // namespace
