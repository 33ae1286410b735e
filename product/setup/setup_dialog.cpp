// The install dialog (99): the path checks, the free space, the directory made level by level,
// the decompressor, the copy of disk 1 and disk 2 with the Meter, the product INI, the viewer
// preparation, the Program Manager group, the read-me file and Program Manager's state given back.
#include <cstring>
#include <w16/dos.h>
#include "setup_private.h"

namespace {

// Needs of the hidden item check boxes, in K.
const DWORD k_main_item_need = 3000;
// The most tasks remembered while the read-me editor starts.
const int k_max_tasks = 64;

struct PassState {
    BOOL config_failed = FALSE; // ORV.CFG could not be copied
    BOOL skip = FALSE;          // the disk-2 prompt was cancelled
};

void back_to_path(HWND hdlg) {
    SendDlgItemMessage(hdlg, IDC_PATH, EM_SETSEL, 0, MAKELPARAM(0, -1));
    SetFocus(GetDlgItem(hdlg, IDC_PATH));
}

void status_text(HWND hdlg, UINT id) {
    char text[128];
    LoadString(g_setup.inst, id, text, sizeof text);
    SetDlgItemText(hdlg, IDC_STATUS, text);
}

void trim_trailing(LPSTR path, BOOL backslashes) {
    int n = lstrlen(path);
    while (n > 0 && (path[n - 1] == ' ' || (backslashes && path[n - 1] == '\\'))) path[--n] = 0;
}

// The message of a rejected path: the path followed by string 34, under caption string 1.
void bad_path(HWND owner, LPCSTR path, UINT style) {
    char tail[200], text[SETUP_PATH + 200];
    LoadString(g_setup.inst, IDS_BAD_PATH, tail, sizeof tail);
    lstrcpyn(text, path, SETUP_PATH);
    lstrcat(text, tail);
    setup_box(owner, text, style);
}

// The option archives left out subtract their files and bytes from the totals.
void count_totals(HWND hdlg) {
    setup_ini_path();
    WORD count = 0;
    DWORD bytes = 0;
    setup_read_file_list(nullptr, 0, &count, &bytes);
    const struct {
        BOOL chosen;
        const char* archive;
    } options[] = {{g_setup.quelvar, "QUELVAR.ZIP"},
                   {g_setup.cpl, "PANELIX.ZIP"},
                   {g_setup.gatrix, "GATRIX.ZIP"},
                   {g_setup.viewers, "GLIMRA.ZIP"}};
    for (const auto& o : options) {
        if (o.chosen) continue;
        WORD c;
        DWORD b;
        setup_read_file_list(o.archive, 1, &c, &b);
        count = count > c ? (WORD)(count - c) : 0;
        bytes = bytes > b ? bytes - b : 0;
    }
    g_setup.file_count = count;
    g_setup.total_bytes = bytes;
    SendDlgItemMessage(hdlg, IDC_METER, MTM_SETRANGE, 0, (LPARAM)bytes);
    SendDlgItemMessage(hdlg, IDC_METER, MTM_SETPOS, 0, 0);
}

// The path checks of the install dialog; FALSE when the path is refused.
BOOL path_acceptable(HWND hdlg, LPCSTR path) {
    const char* slash = strchr(path, '\\');
    if (!slash) {
        bad_path(0, path, MB_TASKMODAL | MB_ICONEXCLAMATION);
        return FALSE;
    }
    const char* colon = strchr(path, ':');
    if (colon && slash != colon + 1) {
        bad_path(hdlg, path, MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

// The free space of the drive the path installs to: its drive letter, or the current drive for a
// path that names none.
BOOL space_enough(HWND hdlg, LPCSTR path, DWORD need_k) {
    char letter = path[1] == ':' ? path[0] : (char)('A' + DosGetDrive());
    AnsiUpperBuff(&letter, 1);
    DWORD avail = 0, total = 0;
    WORD bps = 0, spc = 0;
    unsigned long long free_k = 0;
    if (letter >= 'A' && letter <= 'Z' &&
        DosGetDiskFree(letter - 'A' + 1, &avail, &total, &bps, &spc) == 0)
        free_k = (unsigned long long)avail * spc * bps / 1024;
    if (free_k >= need_k) return TRUE;
    setup_message(hdlg, IDS_NO_SPACE, MB_ICONASTERISK, (int)letter, (long)free_k, (long)need_k);
    return FALSE;
}

BOOL is_directory(LPCSTR path) {
    UINT attr;
    return DosGetFileAttr(path, &attr) == 0 && (attr & DOSATTR_DIRECTORY);
}

// Makes each missing level of the path; a level longer than 8 characters, or one that cannot be
// made, fails the attempt, and the levels this attempt made are removed again.
BOOL make_levels(HWND hdlg, LPCSTR path) {
    int first = setup_level_count();
    int n = lstrlen(path);
    int start = path[1] == ':' ? 3 : path[0] == '\\' ? 1 : 0;
    int component = start;
    for (int i = start; i <= n; ++i) {
        if (i < n && path[i] != '\\') continue;
        char level[SETUP_PATH];
        lstrcpyn(level, path, i + 1);
        int name_len = i - component;
        component = i + 1;
        if (name_len == 0 || is_directory(level)) continue;
        if (name_len > 8 || DosMkDir(level) != 0) {
            setup_message(hdlg, IDS_DIR_ERROR, MB_ICONHAND);
            setup_forget_levels_from(first);
            back_to_path(hdlg);
            return FALSE;
        }
        setup_record_level(level);
    }
    return TRUE;
}

// Starts the read-me editor and waits while the task its WinExec started (or a child of it)
// lives.
BOOL readme_task_gone(LPARAM task) {
    return !setup_task_alive((HTASK)task);
}

void show_readme() {
    setup_message(g_setup.main, IDS_README, MB_ICONASTERISK);
    char file[SETUP_PATH], command[SETUP_PATH + 16];
    setup_join(file, g_setup.install_path, "BVREADME.WRI");
    wsprintf(command, "WRITE.EXE %s", file);
    HTASK before[k_max_tasks];
    int known = 0;
    TASKENTRY te{};
    te.dwSize = sizeof te;
    for (BOOL ok = TaskFirst(&te); ok && known < k_max_tasks; ok = TaskNext(&te))
        before[known++] = te.hTask;
    HINSTANCE h = WinExec(command, SW_SHOWMAXIMIZED);
    if (h <= 32) {
        char text[64];
        LoadString(g_setup.inst, IDS_NO_WRITE, text, sizeof text);
        setup_box(g_setup.main, text, MB_OK);
        return;
    }
    char wait_text[96];
    LoadString(g_setup.inst, IDS_EXIT_WRITE, wait_text, sizeof wait_text);
    SetDlgItemText(g_setup.install_dlg, IDC_PATH, wait_text);
    HTASK started = 0;
    for (BOOL ok = TaskFirst(&te); ok && !started; ok = TaskNext(&te)) {
        BOOL old = FALSE;
        for (int i = 0; i < known; ++i) old |= before[i] == te.hTask;
        if (!old && te.hInst == h) started = te.hTask;
    }
    if (started) look_wait_until(readme_task_gone, (LPARAM)started, 0);
}

// Disk 2 on a removable setup drive: asked for until it is in (its DISK2 file found) or refused.
// Answers FALSE when the second prompt was refused (the dialog has ended then).
BOOL install_disk2(HWND hdlg, PassState* st) {
    if (setup_message(0, IDS_INSERT_DISK2, MB_TASKMODAL | MB_ICONASTERISK | MB_OKCANCEL) ==
        IDCANCEL) {
        st->skip = TRUE;
        return TRUE;
    }
    DosSetCurDir("\\");
    while (!setup_probe_disk2()) {
        if (setup_message(0, IDS_INSERT_DISK2, MB_TASKMODAL | MB_ICONASTERISK | MB_OKCANCEL) ==
            IDCANCEL) {
            setup_message(0, IDS_NOT_INSTALLED, MB_TASKMODAL | MB_ICONASTERISK);
            g_setup.undo_wanted = TRUE;
            EndDialog(hdlg, 2);
            PostQuitMessage(0);
            return FALSE;
        }
        DosSetCurDir("\\");
    }
    SetDlgItemText(hdlg, IDC_PATH, "");
    status_text(hdlg, IDS_WAIT);
    SendMessage(g_setup.source_list, LB_RESETCONTENT, 0, 0);
    setup_list_source_files();
    int count = (int)SendMessage(g_setup.source_list, LB_GETCOUNT, 0, 0);
    if (count > 0) {
        status_text(hdlg, IDS_COPYING);
        if (setup_copy_all(count, hdlg) == -1) {
            EndDialog(hdlg, 0);
            return FALSE;
        }
    }
    return TRUE;
}

// The steps after a complete copy: the product INI, the viewer preparation, the group, the
// read-me.
void finish_install(HWND hdlg, const PassState& st, BOOL readme) {
    SendDlgItemMessage(hdlg, IDC_METER, MTM_SETRANGE, 0, 100);
    SendDlgItemMessage(hdlg, IDC_METER, MTM_SETPOS, 0, 100);
    char path[SETUP_PATH], prep[SETUP_PATH];
    lstrcpy(path, g_setup.install_path);
    setup_write_install_path(path);
    setup_join(prep, g_setup.install_path, "VWPREP.EXE");
    if (g_setup.viewers) {
        WinExec(prep, SW_SHOW);
        UpdateWindow(g_setup.main);
        InvalidateRect(hdlg, nullptr, TRUE);
        UpdateWindow(hdlg);
    } else {
        DosDelete(prep);
    }
    if (st.skip) return;
    status_text(hdlg, IDS_UPDATING_PM);
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    BOOL grouped = setup_create_group();
    setup_message(0, grouped ? IDS_DONE_GROUP : IDS_DONE_NO_GROUP, MB_TASKMODAL | MB_ICONASTERISK);
    SetCursor(old);
    if (readme) show_readme();
}

// OK: one installation pass, or a return to the path field after a rejected input.
void install_pass(HWND hdlg) {
    PassState st;
    BOOL main_item = IsDlgButtonChecked(hdlg, IDC_ITEM_MAIN);
    if (!main_item && !IsDlgButtonChecked(hdlg, IDC_ITEM_SECOND) &&
        !IsDlgButtonChecked(hdlg, IDC_ITEM_THIRD)) {
        setup_message(hdlg, IDS_NO_ITEMS, MB_TASKMODAL | MB_ICONASTERISK);
        return;
    }
    count_totals(hdlg);
    DWORD need_k = main_item ? k_main_item_need : 0;
    GetDlgItemText(hdlg, IDC_PATH, g_setup.install_path, 256);
    if (!path_acceptable(hdlg, g_setup.install_path)) {
        SetFocus(GetDlgItem(hdlg, IDC_PATH));
        return;
    }
    lstrcpy(g_setup.typed_path, g_setup.install_path);
    trim_trailing(g_setup.typed_path, FALSE);
    if (!space_enough(hdlg, g_setup.install_path, need_k)) {
        SetFocus(GetDlgItem(hdlg, IDC_PATH));
        return;
    }
    trim_trailing(g_setup.install_path, TRUE);
    if (!is_directory(g_setup.install_path)) {
        if (setup_message(hdlg, IDS_CREATE_DIR, MB_ICONQUESTION | MB_YESNO) != IDYES) {
            back_to_path(hdlg);
            return;
        }
        if (!make_levels(hdlg, g_setup.install_path)) return;
    } else if (setup_message(hdlg, IDS_DIR_EXISTS, MB_YESNO) != IDYES) {
        back_to_path(hdlg);
        return;
    }
    EnableWindow(GetDlgItem(hdlg, IDOK), FALSE);
    if (!setup_load_decompressor()) {
        setup_message(0, IDS_NO_PAKORA, MB_TASKMODAL | MB_ICONEXCLAMATION);
        g_setup.undo_wanted = TRUE;
        PostQuitMessage(0);
        return;
    }
    HideCaret(GetDlgItem(hdlg, IDC_PATH));
    status_text(hdlg, IDS_COPYING);
    int count = (int)SendMessage(g_setup.source_list, LB_GETCOUNT, 0, 0);
    if (count > 0) {
        if (setup_copy_all(count, hdlg) == -1) {
            EndDialog(hdlg, 0);
            return;
        }
        if (!setup_copy_to_install_dir("ORV.CF$", "\\ORV.CFG")) st.config_failed = TRUE;
    }
    BOOL failed = st.config_failed || g_setup.zip_failed;
    if (!failed && g_setup.disk_count > 1 && g_setup.setup_drive_type == DRIVE_REMOVABLE) {
        if (!install_disk2(hdlg, &st)) return;
        failed = g_setup.zip_failed;
    }
    if (!failed) finish_install(hdlg, st, main_item);
    if (failed) setup_message(0, IDS_NOT_INSTALLED, MB_TASKMODAL | MB_ICONASTERISK);
    if (g_setup.close_progman) {
        if (HWND pm = FindWindow("Progman", nullptr)) SendMessage(pm, WM_CLOSE, 0, 0);
    } else if (g_setup.restore_progman && IsWindow(g_setup.progman)) {
        ShowWindow(g_setup.progman, SW_RESTORE);
    }
    EndDialog(hdlg, 1);
}

void init_install(HWND hdlg) {
    g_setup.install_dlg = hdlg;
    look_center_window(hdlg, 0);
    CheckDlgButton(hdlg, IDC_ITEM_MAIN, 1);
    CheckDlgButton(hdlg, IDC_ITEM_SECOND, 1);
    char windows[SETUP_PATH], ini[SETUP_PATH], path[257];
    GetWindowsDirectory(windows, sizeof windows);
    setup_join(ini, windows, "ORVANEL.INI");
    GetPrivateProfileString("Options", "InstallPath", "C:\\ORV3", path, sizeof path, ini);
    SetDlgItemText(hdlg, IDC_PATH, path);
    SendDlgItemMessage(hdlg, IDC_PATH, EM_SETSEL, 0, MAKELPARAM(0, -1));
    char text[64];
    LoadString(g_setup.inst, IDS_CLASS, text, sizeof text);
    SetDlgItemText(hdlg, IDC_TITLE, text);
    status_text(hdlg, IDS_INSTALL_TO);
    if (!g_setup.face_brush) g_setup.face_brush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
}

} // namespace

W16EXPORT BOOL DEMOMAINMSGPROC(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: init_install(hdlg); return TRUE;
    case WM_PAINT: return look_dialog_paint(hdlg, CMD_PAINTFRAMES);
    case WM_CLOSE: PostMessage(hdlg, WM_COMMAND, IDCANCEL, 0); return TRUE;
    case WM_CTLCOLOR:
        return look_dialog_ctlcolor(wParam, lParam, IDC_TITLE, g_setup.red_brush,
                                    g_setup.face_brush);
    case WM_COMMAND:
        switch (wParam) {
        case CMD_PAINTFRAMES:
            look_draw_raised(hdlg, IDC_TITLE);
            DRAWINDENT(hdlg, IDC_PATH);
            DRAWINDENT(hdlg, IDC_METER);
            return TRUE;
        case IDCANCEL:
            if (g_setup.copy_state == -1) {
                g_setup.copy_state = 0;
            } else {
                g_setup.cancelled_before_copy = TRUE;
                EndDialog(hdlg, 0);
            }
            return TRUE;
        case IDOK: install_pass(hdlg); return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}
