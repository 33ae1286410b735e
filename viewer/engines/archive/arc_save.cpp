// The archive engine's saving of members: the selected members or all of them into a directory
// the user chooses. The engine opens each output file and hands the filter an extraction request
// through the chunker; the filter finds the member and writes it decompressed. A member's stored
// path never leads outside the chosen directory: both '/' and '\' split it, empty, "." and ".."
// parts and drive letters are dropped, and a device name or a name left empty is refused.
#include <string>
#include <vector>
#include <w16/commdlg.h>
#include <w16/dos.h>
#include "arc_private.h"

namespace {

// Results of saving one member.
#define ARCSAVE_OK 0
#define ARCSAVE_STOP -1 // the whole command ends
#define ARCSAVE_FAILED -2

// The longest path the engine writes, with its zero.
#define ARC_PATHMAX 260

// A message box of the archive title with a localization string and what follows it.
int arc_message(LPDEARCBLOCK b, WORD id, const char* tail, UINT type) {
    char title[64], text[128];
    arc_local_string(5, title, sizeof title);
    arc_local_string(id, text, sizeof text);
    std::string all = std::string(text) + (tail ? tail : "");
    return MessageBox(b->hdr.display, all.c_str(), title, type);
}

// Whether a path part names a DOS device, with or without an extension.
bool arc_device(const std::string& part) {
    std::string base = part.substr(0, part.find('.'));
    for (char& c : base) c = (char)toupper((unsigned char)c);
    for (const char* d : {"CON", "PRN", "AUX", "NUL", "CLOCK$"})
        if (base == d) return true;
    return base.size() == 4 && (base.rfind("COM", 0) == 0 || base.rfind("LPT", 0) == 0) &&
           base[3] >= '1' && base[3] <= '9';
}

// The safe parts of a member's path and name: directories, then the file name last. Empty when
// nothing is left or a part names a device.
std::vector<std::string> arc_safe_parts(const char* path, const char* name) {
    std::string all = std::string(path) + "/" + name;
    std::vector<std::string> parts;
    std::string part;
    auto take = [&]() {
        size_t colon = part.rfind(':');
        if (colon != std::string::npos) part = part.substr(colon + 1); // a drive letter
        if (!part.empty() && part != "." && part != "..") parts.push_back(part);
        part.clear();
    };
    for (char c : all) {
        if (c == '/' || c == '\\')
            take();
        else
            part += c;
    }
    take();
    for (const std::string& p : parts)
        if (arc_device(p)) return {};
    return parts;
}

// Opens the output file of a member under the chosen directory, making its directories; the DOS
// handle, or ARCSAVE_STOP / ARCSAVE_FAILED (skip: the user said No to overwriting).
LONG arc_open_output(LPDEARCBLOCK b, const ARCENTRY& e, char* out) {
    DEARCSTATE* st = &b->st;
    std::vector<std::string> parts = arc_safe_parts(e.path, e.name);
    if (parts.empty()) {
        arc_message(b, 271, nullptr, MB_ICONHAND);
        return ARCSAVE_STOP;
    }
    std::string path = st->directory;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!path.empty() && path.back() != '\\') path += '\\';
        if (path.size() + parts[i].size() >= ARC_PATHMAX) {
            arc_message(b, 267, nullptr, MB_ICONEXCLAMATION);
            return ARCSAVE_STOP;
        }
        path += parts[i];
        if (i + 1 == parts.size()) break;
        DOSFINDDATA f;
        if (DosFindFirst(path.c_str(), DOSATTR_DIRECTORY, &f) == 0 &&
            (f.attrib & DOSATTR_DIRECTORY))
            continue;
        if (DosMkDir(path.c_str()) != 0) {
            arc_message(b, 265, path.c_str(), MB_SYSTEMMODAL | MB_ICONHAND);
            return ARCSAVE_STOP;
        }
    }
    OFSTRUCT of{};
    if (OpenFile(path.c_str(), &of, OF_EXIST) != HFILE_ERROR) {
        int answer = arc_message(b, 266, e.name, MB_ICONQUESTION | MB_YESNOCANCEL);
        if (answer == IDCANCEL) return ARCSAVE_STOP;
        if (answer == IDNO) return ARCSAVE_FAILED;
    }
    HFILE h = OpenFile(path.c_str(), &of, OF_CREATE | OF_WRITE);
    if (h == HFILE_ERROR) {
        arc_message(b, 267, nullptr, MB_ICONEXCLAMATION);
        return ARCSAVE_STOP;
    }
    strcpy(out, path.c_str());
    return (LONG)h;
}

// Reads a member and tells why it cannot be saved; false (the message shown) when it cannot.
bool arc_saveable(LPDEARCBLOCK b, DWORD n, ARCENTRY* e) {
    if (!arc_read_entry(b, n, e)) {
        arc_message(b, 271, nullptr, MB_ICONHAND);
        return false;
    }
    if (e->has_flags && e->flags[SOARCF_NOSAVE] == SOARC_FLAGSET) {
        WORD id = e->flags[SOARCF_ENCRYPTED] == SOARC_FLAGSET      ? 268
                  : e->flags[SOARCF_UNRECOGNIZED] == SOARC_FLAGSET ? 269
                  : e->flags[SOARCF_UNSUPPORTED] == SOARC_FLAGSET  ? 270
                                                                   : 271;
        arc_message(b, id, nullptr, MB_ICONHAND);
        return false;
    }
    strcpy(b->st.member_name, e->name);
    arc_progress_member(b, e->name);
    return true;
}

// Has the filter write member n into the open file h at path, gives the file the member's date
// and time and closes it; a cancelled or failed member's file is deleted, a failure said (the
// disk-full text of viewing or of saving).
int arc_extract(LPDEARCBLOCK b, DWORD n, const ARCENTRY& e, HFILE h, const char* path,
                bool viewing) {
    DEARCSTATE* st = &b->st;
    HGLOBAL hreq = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(VWEXTRACTREQ));
    VWEXTRACTREQ* req = hreq ? (VWEXTRACTREQ*)GlobalLock(hreq) : nullptr;
    WORD result = VWEXTRACT_DAMAGED;
    if (req) {
        req->hFile = (DWORD)(WORD)h;
        req->fields = nullptr;
        req->index = n > 0x7FFF ? (SHORT)-1 : (SHORT)n;
        GlobalUnlock(hreq);
        if (st->ch->filter_special)
            st->ch->filter_special((DWORD_PTR)hreq, (DWORD_PTR)&LXARCHPERCENTFUNC, (DWORD_PTR)b,
                                   (DWORD_PTR)&result, 0, b->hdr.filter);
    }
    if (hreq) GlobalFree(hreq);
    DosSetFileTime(h, e.date, e.time);
    _lclose(h);
    OFSTRUCT of{};
    if (st->cancel) {
        OpenFile(path, &of, OF_DELETE);
        return ARCSAVE_STOP;
    }
    if (result != VWEXTRACT_DONE) {
        OpenFile(path, &of, OF_DELETE);
        arc_message(b,
                    result == VWEXTRACT_DAMAGED ? 272
                    : viewing                   ? 273
                                                : 274,
                    nullptr, MB_ICONHAND);
        return ARCSAVE_FAILED;
    }
    return ARCSAVE_OK;
}

// Saves the member of entry n into the chosen directory.
int arc_save_member(LPDEARCBLOCK b, DWORD n) {
    ARCENTRY e;
    if (!arc_saveable(b, n, &e)) return ARCSAVE_STOP;
    char path[ARC_PATHMAX] = "";
    LONG h = arc_open_output(b, e, path);
    if (h == ARCSAVE_STOP) return ARCSAVE_STOP;
    if (h == ARCSAVE_FAILED) return ARCSAVE_OK; // skipped
    return arc_extract(b, n, e, (HFILE)h, path, false);
}

// A temporary file for viewing a member that does not exist yet: a unique name of the
// temporary directory with the member's extension, created empty. False when none was made.
bool arc_temp_file(const char* member, char* path, HFILE* h) {
    const char* dot = strrchr(member, '.');
    std::string ext = dot && strlen(dot) <= 4 && !strpbrk(dot, "\\/:") ? dot : "";
    // The unique names taken while looking stay taken, so that each try gets another.
    std::vector<std::string> taken;
    bool made = false;
    OFSTRUCT of{};
    for (int attempt = 0; attempt < 16 && !made; ++attempt) {
        char tmp[ARC_PATHMAX] = "";
        if (!GetTempFileName(GetTempDrive(0), "KVXT", 0, tmp)) break;
        taken.push_back(tmp);
        std::string name = tmp;
        size_t at = name.rfind('.'), slash = name.rfind('\\');
        if (at != std::string::npos && (slash == std::string::npos || at > slash)) name.erase(at);
        name += ext;
        if (name.size() >= ARC_PATHMAX) break;
        if (name != tmp && OpenFile(name.c_str(), &of, OF_EXIST) != HFILE_ERROR) continue;
        if (name == tmp) taken.pop_back(); // the unique file itself is the one written
        *h = OpenFile(name.c_str(), &of, OF_CREATE | OF_WRITE);
        if (*h == HFILE_ERROR) break;
        strcpy(path, name.c_str());
        made = true;
    }
    for (const std::string& t : taken) OpenFile(t.c_str(), &of, OF_DELETE);
    return made;
}

// Asks for the directory; false when the dialog is cancelled.
bool arc_choose_directory(LPDEARCBLOCK b) {
    DEARCSTATE* st = &b->st;
    char filter[64] = {}, title[64], file[256] = "", cur[80] = "";
    WORD n = arc_local_string(10903, filter, sizeof filter - 8);
    memcpy(filter + n + 1, "*.*", 4);
    arc_local_string(10904, title, sizeof title);
    DosGetCurDir(0, cur, sizeof cur);
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = b->hdr.display;
    ofn.lpstrFilter = filter;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = cur;
    ofn.lpstrTitle = title;
    ofn.Flags = OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_NOVALIDATE | OFN_PATHMUSTEXIST;
    ofn.lpfnHook = LXAHOOKCOMMONDLG;
    if (!GetSaveFileName(&ofn)) return false;
    std::string dir = ofn.nFileOffset ? std::string(file, ofn.nFileOffset - 1) : std::string(cur);
    if (dir.empty() || dir.back() != '\\') dir += '\\';
    if (dir.size() >= sizeof st->directory) return false;
    strcpy(st->directory, dir.c_str());
    return true;
}

} // namespace

void arc_save(LPDEARCBLOCK b, BOOL all) {
    DEARCSTATE* st = &b->st;
    if (st->busy || !st->list) return;
    std::vector<int> items;
    if (all) {
        for (DWORD i = 0; i < st->item_count; ++i) items.push_back((int)i);
    } else {
        LRESULT n = SendMessage(st->list, LB_GETSELCOUNT, 0, 0);
        if (n <= 0) return;
        items.resize((size_t)n);
        LRESULT got = SendMessage(st->list, LB_GETSELITEMS, (WPARAM)n, (LPARAM)items.data());
        items.resize(got > 0 ? (size_t)got : 0);
    }
    if (items.empty() || !arc_choose_directory(b)) return;
    st->busy = TRUE;
    arc_progress_open(b);
    for (int i : items) {
        LRESULT data = SendMessage(st->list, LB_GETITEMDATA, (WPARAM)i, 0);
        if (data == LB_ERR || arc_save_member(b, (DWORD)data) < 0) break;
    }
    arc_progress_close(b);
}

void arc_view_caret(LPDEARCBLOCK b) {
    DEARCSTATE* st = &b->st;
    if (st->busy || !st->list || !st->item_count) return;
    LRESULT caret = SendMessage(st->list, LB_GETCARETINDEX, 0, 0);
    LRESULT data = caret >= 0 ? SendMessage(st->list, LB_GETITEMDATA, (WPARAM)caret, 0) : LB_ERR;
    if (data == LB_ERR) return;
    st->busy = TRUE;
    arc_progress_open(b);
    ARCENTRY e;
    HFILE h = HFILE_ERROR;
    if (arc_saveable(b, (DWORD)data, &e)) {
        if (!arc_temp_file(e.name, st->temp_path, &h))
            arc_message(b, 267, nullptr, MB_ICONEXCLAMATION);
        else if (arc_extract(b, (DWORD)data, e, h, st->temp_path, true) == ARCSAVE_OK) {
            VWTEMPFILEREC rec{};
            rec.size = sizeof rec;
            rec.file.size = sizeof rec.file;
            rec.file.spec_type = 2;
            rec.file.spec = st->temp_path;
            rec.file.has_name = 1;
            size_t shown =
                strlen(e.name) < sizeof rec.file.name ? strlen(e.name) : sizeof rec.file.name - 1;
            memcpy(rec.file.name, e.name, shown);
            rec.file.delete_on_close = 1;
            rec.dos_time = e.time;
            rec.dos_date = e.date;
            rec.file_size = e.size;
            de_tell(&b->hdr, VWN_TEMPFILE, 0, (LPARAM)&rec);
        }
    }
    arc_progress_close(b);
}
