// Directory lists over w16's DOS find: LB_DIR and CB_DIR add the files of a pattern, "[dir]"
// entries for the directories beside them and "[-x-]" for the drives, in lower case as Windows
// shows them; DlgDirList and DlgDirSelect move through directories with such a list.
#include <cctype>
#include <cstring>
#include <string>
#include "user_private.h"
#include <w16/dos.h>

namespace {

const size_t k_max_path = 128; // the longest DOS path with its NUL

std::string lower(std::string s) {
    for (char& c : s)
        if ((unsigned char)c < 0x80) c = (char)std::tolower((unsigned char)c);
    return s;
}

bool has_wildcard(const std::string& s) {
    return s.find_first_of("*?") != std::string::npos;
}

// The directory part of a pattern with its separator ("C:\DIR\", "C:", ""), and the rest.
void split(const std::string& spec, std::string* dir, std::string* name) {
    size_t cut = spec.find_last_of("\\:");
    *dir = cut == std::string::npos ? "" : spec.substr(0, cut + 1);
    *name = cut == std::string::npos ? spec : spec.substr(cut + 1);
}

// Whether the DDL_ attributes let a file of DOS attributes in: any file, or with DDL_EXCLUSIVE
// only those with an attribute asked for (none asked: those with none of them).
bool file_wanted(UINT ddl, BYTE attrib) {
    if (!(ddl & DDL_EXCLUSIVE)) return true;
    UINT want = ddl & (DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM | DDL_ARCHIVE);
    if (!want) return !(attrib & (DOSATTR_READONLY | DOSATTR_HIDDEN | DOSATTR_SYSTEM));
    return (attrib & want) != 0;
}

struct Adder {
    HWND list;
    UINT add;
    LRESULT last = -1;
    bool full = false;
    void operator()(const std::string& s) {
        if (full) return;
        LRESULT r = SendMessage(list, add, 0, (LPARAM)s.c_str());
        if (r == LB_ERRSPACE)
            full = true;
        else if (r >= 0)
            last = r;
    }
};

// Runs a DOS find and hands each entry to fn; answers DOS's error of the first call.
template <class F> int each_found(const std::string& pattern, UINT attrib, F&& fn) {
    DOSFINDDATA f;
    int rc = DosFindFirst(pattern.c_str(), attrib, &f);
    if (rc) return rc;
    do fn(f);
    while (DosFindNext(&f) == 0);
    return 0;
}

// How a list box or combo box fills and reads itself.
struct ListMsgs {
    UINT reset, add, dir, getcursel, gettextlen, gettext;
};
const ListMsgs k_lb = {LB_RESETCONTENT, LB_ADDSTRING,  LB_DIR,
                       LB_GETCURSEL,    LB_GETTEXTLEN, LB_GETTEXT};
const ListMsgs k_cb = {CB_RESETCONTENT, CB_ADDSTRING,    CB_DIR,
                       CB_GETCURSEL,    CB_GETLBTEXTLEN, CB_GETLBTEXT};

// DlgDirList's work for either kind of list.
int dir_list(HWND hdlg, LPSTR path, int id_list, int id_static, UINT attrib, const ListMsgs& m) {
    std::string spec = path && path[0] ? path : "*.*";
    if (spec.size() >= k_max_path) return 0;
    std::string dir, name;
    split(spec, &dir, &name);
    UINT a = 0;
    // A path naming a directory (or a drive alone) lists all of it.
    if (!has_wildcard(name) && !name.empty() && DosGetFileAttr(spec.c_str(), &a) == 0 &&
        (a & DOSATTR_DIRECTORY)) {
        dir = spec + "\\";
        name = "*.*";
    }
    if (name.empty()) name = "*.*";
    if (dir.size() >= 2 && dir[1] == ':') {
        int drive = std::toupper((unsigned char)dir[0]) - 'A';
        if (drive < 0 || drive >= 26 || DosSetDrive(drive) != 0) return 0;
    }
    std::string target = dir;
    if (target.size() > 1 && target.back() == '\\' && target[target.size() - 2] != ':')
        target.pop_back();
    if (!target.empty() && target.back() != ':' && DosSetCurDir(target.c_str()) != 0) return 0;
    if (path) {
        strncpy(path, name.c_str(), k_max_path - 1);
        path[k_max_path - 1] = 0;
    }
    if (id_list) {
        SendDlgItemMessage(hdlg, id_list, m.reset, 0, 0);
        SendDlgItemMessage(hdlg, id_list, m.dir, attrib & ~(UINT)DDL_POSTMSGS,
                           (LPARAM)name.c_str());
    }
    if (id_static) {
        char cur[80];
        if (DosGetCurDir(0, cur, sizeof cur) == 0)
            SetDlgItemText(hdlg, id_static, lower(cur).c_str());
    }
    return TRUE;
}

// DlgDirSelect's work: the selection turned back into a name.
BOOL dir_select(HWND hdlg, LPSTR out, int size, int id_list, const ListMsgs& m) {
    if (!out || size <= 0) return FALSE;
    out[0] = 0;
    LRESULT sel = SendDlgItemMessage(hdlg, id_list, m.getcursel, 0, 0);
    if (sel < 0) return FALSE;
    LRESULT len = SendDlgItemMessage(hdlg, id_list, m.gettextlen, (WPARAM)sel, 0);
    if (len < 0 || len > 1024) return FALSE;
    std::string text((size_t)len + 1, '\0');
    SendDlgItemMessage(hdlg, id_list, m.gettext, (WPARAM)sel, (LPARAM)text.data());
    text.resize(strlen(text.c_str()));
    std::string r;
    bool special = false;
    if (text.size() == 5 && text.compare(0, 2, "[-") == 0 && text.compare(3, 2, "-]") == 0) {
        r = std::string(1, text[2]) + ":";
        special = true;
    } else if (text.size() > 2 && text.front() == '[' && text.back() == ']') {
        r = text.substr(1, text.size() - 2) + "\\";
        special = true;
    } else {
        // A name without an extension gets its dot, so that no default extension is added.
        r = text.find('.') == std::string::npos ? text + "." : text;
    }
    strncpy(out, r.c_str(), (size_t)size - 1);
    out[size - 1] = 0;
    return special;
}

} // namespace

// Adds the directory's entries to a list box (add LB_ADDSTRING) or combo box (CB_ADDSTRING):
// files of the pattern, then with DDL_DIRECTORY every directory beside them as "[name]" (".."
// included below the root), then with DDL_DRIVES every drive as "[-x-]". Answers the index of
// the last entry added, LB_ERR for a pattern naming no directory, LB_ERRSPACE when the list is
// full.
LRESULT user_dir_fill(HWND list, UINT add, UINT ddl, LPCSTR spec) {
    if (!spec || strlen(spec) >= k_max_path) return LB_ERR;
    std::string pattern = spec[0] ? spec : "*.*", dir, name;
    split(pattern, &dir, &name);
    Adder adder{list, add};
    bool files = !(ddl & DDL_EXCLUSIVE) ||
                 (ddl & (DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM | DDL_ARCHIVE)) ||
                 !(ddl & (DDL_DIRECTORY | DDL_DRIVES));
    int rc = 0;
    if (files)
        rc = each_found(pattern, 0, [&](const DOSFINDDATA& f) {
            if (!(f.attrib & DOSATTR_DIRECTORY) && file_wanted(ddl, f.attrib)) adder(lower(f.name));
        });
    if (rc == 2 || rc == 3) return LB_ERR;
    if (ddl & DDL_DIRECTORY) {
        rc = each_found(dir + "*.*", DOSATTR_DIRECTORY, [&](const DOSFINDDATA& f) {
            if ((f.attrib & DOSATTR_DIRECTORY) && strcmp(f.name, ".") != 0)
                adder("[" + lower(f.name) + "]");
        });
        if (rc == 2 || rc == 3) return LB_ERR;
    }
    if (ddl & DDL_DRIVES)
        for (int d = 0; d < 26; ++d)
            if (GetDriveType(d)) adder(std::string("[-") + (char)('a' + d) + "-]");
    return adder.full ? LB_ERRSPACE : adder.last;
}

W16EXPORT int DlgDirList(HWND hdlg, LPSTR path, int id_list, int id_static, UINT attrib) {
    return dir_list(hdlg, path, id_list, id_static, attrib, k_lb);
}

W16EXPORT int DlgDirListComboBox(HWND hdlg, LPSTR path, int id_combo, int id_static, UINT attrib) {
    return dir_list(hdlg, path, id_combo, id_static, attrib, k_cb);
}

W16EXPORT BOOL DlgDirSelectEx(HWND hdlg, LPSTR out, int size, int id_list) {
    return dir_select(hdlg, out, size, id_list, k_lb);
}

W16EXPORT BOOL DlgDirSelectComboBoxEx(HWND hdlg, LPSTR out, int size, int id_combo) {
    return dir_select(hdlg, out, size, id_combo, k_cb);
}

// The older forms assume a buffer of a DOS path's size.
W16EXPORT BOOL DlgDirSelect(HWND hdlg, LPSTR out, int id_list) {
    return dir_select(hdlg, out, (int)k_max_path, id_list, k_lb);
}

W16EXPORT BOOL DlgDirSelectComboBox(HWND hdlg, LPSTR out, int id_combo) {
    return dir_select(hdlg, out, (int)k_max_path, id_combo, k_cb);
}
