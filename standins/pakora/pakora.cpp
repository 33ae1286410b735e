// PAKORA.DLL's six entry points: archives are read through w16's file calls (minizip with I/O
// routines of our own) and members written through them too, so the in-use, read-only and
// full-disk rules of the session hold. Each member is written to $PAKWORK.TMP beside its target
// and renamed when it is whole and its CRC checks; a member path that would leave the target
// directory refuses the archive before anything is written.
#include "pakora.h"
#include <minizip/unzip.h>
#include <cstring>
#include <string>
#include <vector>
#include <w16/dos.h>

namespace {

const int k_max_archives = 8;
const UINT k_buffer = 16384; // bytes written between two progress records

struct Archive {
    unzFile zip = nullptr;
};

Archive g_archives[k_max_archives];
BOOL g_print = FALSE;
PAKPRINTPROC g_hook = nullptr;

// ---- minizip's file routines over DOS handles ----
voidpf io_open(voidpf, const char* name, int) {
    HFILE h = _lopen(name, READ);
    return h == HFILE_ERROR ? nullptr : (voidpf)(intptr_t)h;
}
uLong io_read(voidpf, voidpf s, void* buf, uLong size) {
    UINT n = _lread((HFILE)(intptr_t)s, buf, (UINT)size);
    return n == (UINT)HFILE_ERROR ? 0 : n;
}
uLong io_write(voidpf, voidpf, const void*, uLong) {
    return 0;
}
long io_tell(voidpf, voidpf s) {
    return _llseek((HFILE)(intptr_t)s, 0, 1);
}
long io_seek(voidpf, voidpf s, uLong offset, int origin) {
    int o = origin == ZLIB_FILEFUNC_SEEK_SET ? 0 : origin == ZLIB_FILEFUNC_SEEK_CUR ? 1 : 2;
    return _llseek((HFILE)(intptr_t)s, (LONG)offset, o) == HFILE_ERROR ? -1 : 0;
}
int io_close(voidpf, voidpf s) {
    return _lclose((HFILE)(intptr_t)s);
}
int io_error(voidpf, voidpf) {
    return 0;
}

Archive* archive_of(WORD handle) {
    if (handle < 1 || handle > k_max_archives || !g_archives[handle - 1].zip) return nullptr;
    return &g_archives[handle - 1];
}

void put32(BYTE* p, DWORD v) {
    for (int i = 0; i < 4; ++i) p[i] = (BYTE)(v >> (8 * i));
}

void report(const std::string& path, DWORD size, DWORD written) {
    if (!g_print || !g_hook) return;
    PAKRECORD r{};
    size_t n = path.size() < 256 ? path.size() : 256;
    memcpy(r.bytes + PAK_NAME_OFFSET, path.data(), n);
    put32(r.bytes + PAK_SIZE_OFFSET, size);
    put32(r.bytes + PAK_WRITTEN_OFFSET, written);
    r.bytes[PAK_KIND_OFFSET] = PAK_KIND_PROGRESS;
    g_hook(r);
}

char upper(char c) {
    AnsiUpperBuff(&c, 1);
    return c;
}

// The part of a path after its last '\'.
std::string leaf_of(const std::string& path) {
    size_t p = path.rfind('\\');
    return p == std::string::npos ? path : path.substr(p + 1);
}

// Whether a DOS name matches a pattern of * and ? (the name's last component only).
bool matches(const char* pat, const char* name) {
    if (!strcmp(pat, "*.*")) return true;
    if (!*pat) return !*name;
    if (*pat == '*') return matches(pat + 1, name) || (*name && matches(pat, name + 1));
    if (!*name) return false;
    if (*pat != '?' && upper(*pat) != upper(*name)) return false;
    return matches(pat + 1, name + 1);
}

// A member's path with '\' separators; false when it is absolute, names a drive, climbs with
// "..", or holds an empty or "." component (so it could lie outside the target directory).
bool member_path(const char* raw, std::string* out, bool* is_dir) {
    std::string p = raw;
    for (char& c : p)
        if (c == '/') c = '\\';
    *is_dir = !p.empty() && p.back() == '\\';
    if (*is_dir) p.pop_back();
    if (p.empty() || p[0] == '\\' || p.find(':') != std::string::npos) return false;
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find('\\', start);
        if (end == std::string::npos) end = p.size();
        std::string part = p.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    *out = p;
    return true;
}

// Makes every directory of path that is missing below the target.
bool make_dirs(const std::string& target, const std::string& rel) {
    std::string dir = target;
    size_t start = 0;
    for (size_t end; (end = rel.find('\\', start)) != std::string::npos; start = end + 1) {
        dir += "\\" + rel.substr(start, end - start);
        UINT attr;
        if (DosGetFileAttr(dir.c_str(), &attr) == 0 && (attr & DOSATTR_DIRECTORY)) continue;
        if (DosMkDir(dir.c_str()) != 0) return false;
    }
    return true;
}

// Writes the current member to the work file beside its target, then puts it in place. Answers 1
// when it was written, 0 when an existing file was kept, or a negative code.
SHORT write_member(unzFile zip, const unz_file_info& info, const std::string& path, bool overwrite,
                   BYTE* buf) {
    UINT attr;
    if (DosGetFileAttr(path.c_str(), &attr) == 0 && !overwrite) return 0;
    std::string dir = path.substr(0, path.rfind('\\'));
    std::string work = dir + "\\$PAKWORK.TMP";
    if (unzOpenCurrentFile(zip) != UNZ_OK) return PAK_ERR_DATA;
    HFILE out = _lcreat(work.c_str(), 0);
    if (out == HFILE_ERROR) {
        unzCloseCurrentFile(zip);
        return PAK_ERR_WRITE;
    }
    report(path, info.uncompressed_size, 0);
    SHORT rc = 1;
    DWORD written = 0;
    for (;;) {
        int n = unzReadCurrentFile(zip, buf, k_buffer);
        if (n < 0) {
            rc = PAK_ERR_DATA;
            break;
        }
        if (n == 0) break;
        if (_lwrite(out, buf, (UINT)n) != (UINT)n) {
            rc = PAK_ERR_WRITE;
            break;
        }
        written += (DWORD)n;
        report(path, info.uncompressed_size, written);
    }
    if (unzCloseCurrentFile(zip) != UNZ_OK && rc > 0) rc = PAK_ERR_DATA;
    if (rc > 0) DosSetFileTime(out, HIWORD(info.dosDate), LOWORD(info.dosDate));
    _lclose(out);
    if (rc > 0 && DosGetFileAttr(path.c_str(), &attr) == 0 && DosDelete(path.c_str()) != 0)
        rc = PAK_ERR_WRITE;
    if (rc > 0 && DosRename(work.c_str(), path.c_str()) != 0) rc = PAK_ERR_WRITE;
    if (rc < 0) DosDelete(work.c_str());
    return rc;
}

} // namespace

W16EXPORT SHORT ET4ZIPOPEN(LPCSTR archive, SHORT, WORD* handle) {
    if (!handle) return PAK_ERR_HANDLE;
    *handle = 0;
    for (int i = 0; i < k_max_archives; ++i) {
        if (g_archives[i].zip) continue;
        zlib_filefunc_def io = {io_open, io_read,  io_write, io_tell,
                                io_seek, io_close, io_error, nullptr};
        unzFile zip = archive ? unzOpen2(archive, &io) : nullptr;
        if (!zip) return PAK_ERR_ARCHIVE;
        g_archives[i].zip = zip;
        *handle = (WORD)(i + 1);
        return 0;
    }
    return PAK_ERR_MEMORY;
}

W16EXPORT SHORT ET4ZIPCOUNT(WORD handle, WORD* count) {
    Archive* a = archive_of(handle);
    unz_global_info gi;
    if (count) *count = 0;
    if (!a || unzGetGlobalInfo(a->zip, &gi) != UNZ_OK) return PAK_ERR_HANDLE;
    if (count) *count = gi.number_entry > 0xFFFF ? 0xFFFF : (WORD)gi.number_entry;
    return 0;
}

// Expands the members that match the pattern into the target directory: "-o" overwrites files
// that are there, "-d" keeps the members' directories (else each lands in the target itself).
// Answers the number of members written, or a negative code (or 108 for no memory).
W16EXPORT SHORT ET4UNZIP(WORD* handle, LPCSTR target, LPCSTR pattern, SHORT, SHORT,
                         LPCSTR options) {
    Archive* a = handle ? archive_of(*handle) : nullptr;
    if (!a || !target) return PAK_ERR_HANDLE;
    std::string opts = options ? options : "";
    bool overwrite = opts.find("-o") != std::string::npos;
    bool dirs = opts.find("-d") != std::string::npos;
    std::string base = target;
    while (base.size() > 3 && base.back() == '\\') base.pop_back();
    if (base.size() == 3 && base.back() == '\\') base.pop_back();
    // Every member's path is checked before anything is written.
    struct Member {
        std::string path;
        bool dir;
    };
    std::vector<Member> members;
    unz_global_info gi;
    if (unzGetGlobalInfo(a->zip, &gi) != UNZ_OK) return PAK_ERR_ARCHIVE;
    int rc = unzGoToFirstFile(a->zip);
    for (uLong i = 0; i < gi.number_entry && rc == UNZ_OK; ++i) {
        char name[260];
        unz_file_info info;
        if (unzGetCurrentFileInfo(a->zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) !=
            UNZ_OK)
            return PAK_ERR_ARCHIVE;
        Member m;
        if (!member_path(name, &m.path, &m.dir)) return PAK_ERR_PATH;
        members.push_back(m);
        rc = unzGoToNextFile(a->zip);
    }
    if (rc != UNZ_OK && rc != UNZ_END_OF_LIST_OF_FILE) return PAK_ERR_ARCHIVE;
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, k_buffer);
    BYTE* buf = mem ? (BYTE*)GlobalLock(mem) : nullptr;
    if (!buf) {
        if (mem) GlobalFree(mem);
        return PAK_ERR_MEMORY;
    }
    SHORT result = 0;
    rc = unzGoToFirstFile(a->zip);
    for (size_t i = 0; i < members.size() && rc == UNZ_OK; ++i, rc = unzGoToNextFile(a->zip)) {
        const Member& m = members[i];
        std::string rel = m.path;
        if (!dirs) rel = leaf_of(rel);
        if (m.dir) {
            if (dirs && !make_dirs(base, rel + "\\")) {
                result = PAK_ERR_WRITE;
                break;
            }
            continue;
        }
        if (pattern && *pattern && !matches(pattern, leaf_of(rel).c_str())) continue;
        if (dirs && !make_dirs(base, rel)) {
            result = PAK_ERR_WRITE;
            break;
        }
        unz_file_info info;
        if (unzGetCurrentFileInfo(a->zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            result = PAK_ERR_ARCHIVE;
            break;
        }
        SHORT r = write_member(a->zip, info, base + "\\" + rel, overwrite, buf);
        if (r < 0) {
            result = r;
            break;
        }
        result += r;
    }
    GlobalUnlock(mem);
    GlobalFree(mem);
    return result;
}

W16EXPORT SHORT ET4ZIPCLOSE(WORD* handle) {
    Archive* a = handle ? archive_of(*handle) : nullptr;
    if (!a) return PAK_ERR_HANDLE;
    unzClose(a->zip);
    a->zip = nullptr;
    *handle = 0;
    return 0;
}

W16EXPORT SHORT ET4SETCPRINT(SHORT on) {
    g_print = on != 0;
    return 0;
}

W16EXPORT SHORT ET4CPRINTHOOK(PAKPRINTPROC proc) {
    g_hook = proc;
    return 0;
}

namespace {
const W16ORDINAL k_ordinals[] = {
    {1, "ET4ZIPOPEN", W16_PROC(ET4ZIPOPEN)},
    {2, "ET4ZIPCOUNT", W16_PROC(ET4ZIPCOUNT)},
    {3, "ET4UNZIP", W16_PROC(ET4UNZIP)},
    {4, "ET4ZIPCLOSE", W16_PROC(ET4ZIPCLOSE)},
    {5, "ET4SETCPRINT", W16_PROC(ET4SETCPRINT)},
    {6, "ET4CPRINTHOOK", W16_PROC(ET4CPRINTHOOK)},
    {0, nullptr, nullptr},
};
} // namespace

W16_MODULE_DEF = {"PAKORA", k_ordinals, nullptr, nullptr, nullptr, nullptr, nullptr, 0};
