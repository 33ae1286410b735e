// COMMDLG's save-as dialog, headless: the answer comes from the test API or the W16_SAVEFILENAME
// setting; an enabled hook sees WM_INITDIALOG on a hidden dialog with the file list and the
// file-name field; the path answered is checked against the buffer and, when asked, against the
// directories that exist.
#include <cstring>
#include <deque>
#include "commdlg_private.h"
#include <w16/dialogs.h>
#include <w16/dos.h>
#include <w16/user.h>
#include <w16/impl/kernel_impl.h>
#include <w16/impl/testapi.h>

namespace {

struct SaveState {
    std::deque<std::string> answers;
    std::vector<W16SAVEFILERECORD> asked;
};

SaveState& ss() {
    static auto* s = new SaveState;
    return *s;
}

// Calls the hook with WM_INITDIALOG on a hidden dialog holding the controls it may change, and
// notes which of them it left enabled.
void run_hook(LPOPENFILENAME ofn, W16SAVEFILERECORD* rec) {
    HWND dlg = CreateWindow("#32770", ofn->lpstrTitle ? ofn->lpstrTitle : "", WS_POPUP, 0, 0, 400,
                            300, ofn->hwndOwner, 0, 0, nullptr);
    if (!dlg) return;
    CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE, 10, 10, 180, 200, dlg,
                 (HMENU)W16_OFN_FILELIST, 0, nullptr);
    CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE, 10, 220, 180, 20, dlg, (HMENU)W16_OFN_FILENAME,
                 0, nullptr);
    ofn->lpfnHook(dlg, WM_INITDIALOG, 0, (LPARAM)ofn);
    rec->hooked = TRUE;
    rec->list_enabled = IsWindowEnabled(GetDlgItem(dlg, W16_OFN_FILELIST));
    rec->name_enabled = IsWindowEnabled(GetDlgItem(dlg, W16_OFN_FILENAME));
    DestroyWindow(dlg);
}

// Whether the directory part of a DOS path (up to its last '\') exists.
bool directory_exists(const std::string& path, size_t name_at) {
    if (name_at <= 3) return true; // a drive's root
    std::string dir = path.substr(0, name_at - 1);
    DOSFINDDATA f;
    return DosFindFirst(dir.c_str(), DOSATTR_DIRECTORY, &f) == 0 && (f.attrib & DOSATTR_DIRECTORY);
}

} // namespace

W16API void w16_test_answer_save_file(const std::string& path) {
    ss().answers.push_back(path);
}

W16API std::vector<W16SAVEFILERECORD> w16_test_save_file_dialogs(void) {
    return ss().asked;
}

W16EXPORT BOOL GetSaveFileName(LPOPENFILENAME ofn) {
    SaveState& s = ss();
    cd_set_error(0);
    if (!ofn || ofn->lStructSize != sizeof(OPENFILENAME) || !ofn->lpstrFile || !ofn->nMaxFile) {
        cd_set_error(CDERR_STRUCTSIZE);
        return FALSE;
    }
    W16SAVEFILERECORD rec;
    rec.title = ofn->lpstrTitle ? ofn->lpstrTitle : "";
    rec.initial_dir = ofn->lpstrInitialDir ? ofn->lpstrInitialDir : "";
    rec.flags = ofn->Flags;
    if ((ofn->Flags & OFN_ENABLEHOOK) && ofn->lpfnHook) run_hook(ofn, &rec);
    std::string answer;
    if (!s.answers.empty()) {
        answer = s.answers.front();
        s.answers.pop_front();
    } else {
        answer = w16_setting("W16_SAVEFILENAME", "");
    }
    s.asked.push_back(rec);
    if (answer.empty()) return FALSE;
    if (answer.size() + 1 > ofn->nMaxFile) {
        cd_set_error(FNERR_BUFFERTOOSMALL);
        return FALSE;
    }
    size_t slash = answer.find_last_of("\\:");
    size_t name_at = slash == std::string::npos ? 0 : slash + 1;
    if ((ofn->Flags & OFN_PATHMUSTEXIST) && !directory_exists(answer, name_at)) {
        cd_set_error(FNERR_INVALIDFILENAME);
        return FALSE;
    }
    memcpy(ofn->lpstrFile, answer.c_str(), answer.size() + 1);
    size_t dot = answer.rfind('.');
    ofn->nFileOffset = (UINT)name_at;
    ofn->nFileExtension = dot != std::string::npos && dot >= name_at ? (UINT)(dot + 1) : 0;
    return TRUE;
}
