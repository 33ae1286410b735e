// DOS find first/next: a pattern becomes DOS's 11-character name template, the directory's host
// entries that are valid 8.3 names are matched against it, and the search state lives in a table
// of w16 whose slot the find record names, so the record holds no host pointer.
#include <dirent.h>
#include <sys/stat.h>
#include <algorithm>
#include <cstring>
#include <vector>
#include <w16/dos.h>
#include <w16/impl/bytes.h>
#include "../kernel/kernel_private.h"

namespace {

// The reserved bytes of the find record:
//   offset  size  meaning
//   0       1     drive of the search, 1 = A: (as DOS keeps it)
//   1       11    name template: name and extension padded with spaces, '?' for wildcards
//   12      1     attributes searched for
//   13      2     index of the next entry to report
//   15      2     search slot + 1; 0 for a record that holds no search
//   17      4     serial number of the search in that slot
enum {
    R_DRIVE = 0,
    R_TEMPLATE = 1,
    R_ATTRIB = 12,
    R_INDEX = 13,
    R_SLOT = 15,
    R_SERIAL = 17,
};
static_assert(R_SERIAL + 4 == sizeof(DOSFINDDATA::reserved), "reserved bytes fully used");

// Searches alive at once; the oldest is reused after that, as nested searches seldom go deeper.
const int k_slots = 64;

struct FindEntry {
    std::string dos_name;  // upper-case 8.3 name as reported
    std::string host_name; // name in the host directory
};

struct FindSearch {
    DWORD serial = 0;
    std::string dir_host;
    std::vector<FindEntry> entries; // the matches, in the order they are reported
};

struct FindState {
    FindSearch slots[k_slots];
    int next_slot = 0;
    DWORD serial = 0;
};

FindState& fst() {
    static FindState* s = new FindState;
    return *s;
}

// Characters a DOS file name may hold: none of the separators, wildcards or controls.
bool dos_name_char(unsigned char c) {
    return c > 0x20 && c != 0x7F && !strchr("\"*+,./:;<=>?[\\]|", c);
}

// Turns an 8.3 name into its 11-character directory form ("README  TXT"); false for any name
// that is not a valid DOS name, so hidden host names (".profile") and long names are skipped.
bool name_to_fcb(const std::string& name, char fcb[11]) {
    memset(fcb, ' ', 11);
    if (name == "." || name == "..") {
        memcpy(fcb, name.data(), name.size());
        return true;
    }
    size_t dot = name.find('.');
    size_t base_len = dot == std::string::npos ? name.size() : dot;
    size_t ext_len = dot == std::string::npos ? 0 : name.size() - dot - 1;
    if (base_len == 0 || base_len > 8 || ext_len > 3) return false;
    if (dot != std::string::npos && ext_len == 0) return false;
    for (size_t i = 0; i < base_len; ++i) {
        if (!dos_name_char((unsigned char)name[i])) return false;
        fcb[i] = (char)w16_ansi_upper((unsigned char)name[i]);
    }
    for (size_t i = 0; i < ext_len; ++i) {
        if (!dos_name_char((unsigned char)name[dot + 1 + i])) return false;
        fcb[8 + i] = (char)w16_ansi_upper((unsigned char)name[dot + 1 + i]);
    }
    return true;
}

// Turns a pattern's name into DOS's template: '*' fills the rest of its part with '?', a part
// longer than 8 or 3 characters is cut as DOS cuts it. False for a name no file can match.
bool pattern_to_template(const std::string& pat, char tpl[11]) {
    memset(tpl, ' ', 11);
    if (pat == "." || pat == "..") {
        memcpy(tpl, pat.data(), pat.size());
        return true;
    }
    if (pat.empty()) return false;
    size_t i = 0;
    for (int k = 0, end = 8; k < 2; ++k, end = 11) {
        int pos = k == 0 ? 0 : 8;
        while (i < pat.size() && pat[i] != '.') {
            unsigned char c = (unsigned char)pat[i++];
            if (c == '*') {
                while (pos < end) tpl[pos++] = '?';
            } else if (c != '?' && !dos_name_char(c)) {
                return false;
            } else if (pos < end) {
                tpl[pos++] = c == '?' ? '?' : (char)w16_ansi_upper(c);
            }
        }
        if (i < pat.size()) {
            if (k == 1) return false; // a second dot
            ++i;
        }
    }
    return true;
}

// A template position matches its character, and '?' matches anything, the padding included.
bool template_matches(const char tpl[11], const char fcb[11]) {
    for (int i = 0; i < 11; ++i)
        if (tpl[i] != '?' && tpl[i] != fcb[i]) return false;
    return true;
}

// The name as DOS shows it: the two parts of the directory form joined by a dot.
std::string fcb_to_name(const char fcb[11]) {
    std::string base(fcb, 8), ext(fcb + 8, 3);
    base.erase(base.find_last_not_of(' ') + 1);
    ext.erase(ext.find_last_not_of(' ') + 1);
    return ext.empty() ? base : base + "." + ext;
}

// Fills the visible part of the record from the entry's host file; false when it is gone.
bool fill_entry(const FindSearch& s, const FindEntry& e, DOSFINDDATA* f) {
    struct stat st;
    if (stat((s.dir_host + "/" + e.host_name).c_str(), &st) != 0) return false;
    bool dir = S_ISDIR(st.st_mode);
    f->attrib = dir ? DOSATTR_DIRECTORY : DOSATTR_NORMAL;
    if (!dir && w16_mode_readonly(st.st_mode)) f->attrib |= DOSATTR_READONLY;
    WORD date, time;
    w16_dos_datetime(st.st_mtime, &date, &time);
    f->wr_date = date;
    f->wr_time = time;
    f->size = dir ? 0 : st.st_size > (off_t)W16_FILE_MAX ? W16_FILE_MAX : (DWORD)st.st_size;
    memset(f->name, 0, sizeof f->name);
    memcpy(f->name, e.dos_name.data(), e.dos_name.size());
    return true;
}

// Lists the entries of the host directory that the template and attributes let through, "." and
// ".." first (only below the root), then by name; an 8.3 name met twice (two host spellings of
// one name) is reported once.
std::vector<FindEntry> list_matches(const std::string& dir_host, bool root, const char tpl[11],
                                    UINT attrib) {
    std::vector<FindEntry> dots, names;
    bool dirs = (attrib & DOSATTR_DIRECTORY) != 0;
    DIR* d = opendir(dir_host.c_str());
    if (!d) return names;
    while (struct dirent* de = readdir(d)) {
        std::string host = de->d_name, ansi;
        bool dot_entry = host == "." || host == "..";
        if (dot_entry && (root || !dirs)) continue;
        char fcb[11];
        if (!w16_utf8_to_ansi(host, &ansi) || !name_to_fcb(ansi, fcb)) continue;
        if (!template_matches(tpl, fcb)) continue;
        struct stat st;
        if (stat((dir_host + "/" + host).c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode) ? !dirs : !S_ISREG(st.st_mode)) continue;
        (dot_entry ? dots : names).push_back(FindEntry{fcb_to_name(fcb), host});
    }
    closedir(d);
    std::sort(dots.begin(), dots.end(),
              [](const FindEntry& a, const FindEntry& b) { return a.dos_name < b.dos_name; });
    std::sort(names.begin(), names.end(), [](const FindEntry& a, const FindEntry& b) {
        return a.dos_name != b.dos_name ? a.dos_name < b.dos_name : a.host_name < b.host_name;
    });
    names.erase(std::unique(names.begin(), names.end(),
                            [](const FindEntry& a, const FindEntry& b) {
                                return a.dos_name == b.dos_name;
                            }),
                names.end());
    dots.insert(dots.end(), names.begin(), names.end());
    // The record counts entries in a word.
    if (dots.size() > 0xFFFF) dots.resize(0xFFFF);
    return dots;
}

// Splits a pattern into its directory ("C:\DIR\", "C:", "" for the current one) and its name.
void split_pattern(const std::string& pattern, std::string* dir, std::string* name) {
    size_t p = pattern.find_last_of("\\/");
    if (p == std::string::npos && pattern.size() >= 2 && pattern[1] == ':') p = 1;
    if (p == std::string::npos) {
        dir->clear();
        *name = pattern;
        return;
    }
    *name = pattern.substr(p + 1);
    // The separator stays, so that "C:\" is the root and "C:" the drive's current directory.
    *dir = pattern.substr(0, p + 1);
}

} // namespace

W16EXPORT int DosFindFirst(LPCSTR pattern, UINT attrib, DOSFINDDATA* f) {
    if (!f) return DOSERR_INVALID_FUNCTION;
    memset(f, 0, sizeof *f);
    if (!pattern) return DOSERR_PATH_NOT_FOUND;
    std::string dir, name, full, host;
    split_pattern(pattern, &dir, &name);
    int err = w16_file_resolve(dir.empty() ? "." : dir.c_str(), &full, &host);
    if (err) return DOSERR_PATH_NOT_FOUND;
    struct stat st;
    if (stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return DOSERR_PATH_NOT_FOUND;
    char tpl[11];
    if (!pattern_to_template(name, tpl)) return DOSERR_FILE_NOT_FOUND;
    // A search for the volume label alone finds the drive's label, and nothing after it.
    if (attrib == DOSATTR_VOLUME) {
        std::string label;
        if (!w16_drive_label(full[0] - 'A', &label)) return DOSERR_NO_MORE_FILES;
        f->reserved[R_DRIVE] = (BYTE)(full[0] - 'A' + 1);
        f->attrib = DOSATTR_VOLUME;
        memcpy(f->name, label.data(), label.size());
        return 0;
    }

    FindState& s = fst();
    int slot = s.next_slot;
    s.next_slot = (s.next_slot + 1) % k_slots;
    FindSearch& search = s.slots[slot];
    search.serial = ++s.serial;
    search.dir_host = host;
    search.entries = list_matches(host, full.size() <= 3, tpl, attrib);

    f->reserved[R_DRIVE] = (BYTE)(full[0] - 'A' + 1);
    memcpy(f->reserved + R_TEMPLATE, tpl, 11);
    f->reserved[R_ATTRIB] = (BYTE)attrib;
    w16::put_word(f->reserved + R_INDEX, 0);
    w16::put_word(f->reserved + R_SLOT, (WORD)(slot + 1));
    w16::put_dword(f->reserved + R_SERIAL, search.serial);
    return DosFindNext(f);
}

W16EXPORT int DosFindNext(DOSFINDDATA* f) {
    if (!f) return DOSERR_INVALID_FUNCTION;
    FindState& s = fst();
    int slot = w16::get_word(f->reserved + R_SLOT) - 1;
    if (slot < 0 || slot >= k_slots) return DOSERR_NO_MORE_FILES;
    FindSearch& search = s.slots[slot];
    if (search.serial != w16::get_dword(f->reserved + R_SERIAL)) return DOSERR_NO_MORE_FILES;
    size_t index = w16::get_word(f->reserved + R_INDEX);
    // Entries removed since the search began are passed over, as DOS passes deleted entries.
    while (index < search.entries.size()) {
        bool found = fill_entry(search, search.entries[index], f);
        ++index;
        if (found) {
            w16::put_word(f->reserved + R_INDEX, (WORD)index);
            return 0;
        }
    }
    w16::put_word(f->reserved + R_INDEX, (WORD)index);
    return DOSERR_NO_MORE_FILES;
}
