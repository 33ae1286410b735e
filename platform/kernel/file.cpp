// DOS file handles over host descriptors and the kernel's file API: OpenFile with the Windows
// search order, _lopen ... _lclose, temporary file names and drive types. The helpers that the
// DOS services share (path resolution, the refusal rules, DOS dates) live here too.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>
#include "kernel_private.h"
#include <w16/impl/handles.h>

namespace {

// Longest full DOS path a file service accepts: what OFSTRUCT.szPathName holds.
const size_t k_max_path = OFS_MAXPATHNAME - 1;
// DOS's "invalid access code", for an open mode whose access bits are 3.
const int k_invalid_access = 12;
// The share-mode bits of an open mode.
const UINT k_share_bits = 0x70;

struct DosFile {
    int fd;
    int access;       // READ, WRITE or READ_WRITE
    std::string full; // full upper-case DOS path
    std::string host; // its host path
};

struct FileState {
    // DOS handles 5 to 254: 0 to 4 belong to the standard devices.
    w16::HandleTable<DosFile> table{5, 1, 250};
};

FileState& fs() {
    static FileState* s = new FileState;
    return *s;
}

// A name without drive or directory, which OpenFile looks for along the search order.
bool is_plain_name(const std::string& name) {
    return name.find_first_of("\\/:") == std::string::npos;
}

// The directory part of a full DOS path, which keeps its '\' at the root.
std::string dir_of(const std::string& full) {
    size_t p = full.rfind('\\');
    return p <= 2 ? full.substr(0, 3) : full.substr(0, p);
}

std::string join(const std::string& dir, const std::string& name) {
    return !dir.empty() && dir.back() == '\\' ? dir + name : dir + "\\" + name;
}

bool host_is_dir(const std::string& host) {
    struct stat st;
    return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool host_is_file(const std::string& host) {
    struct stat st;
    return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The error DOS gives for a file that is not there: 3 when its directory is missing too.
int missing_error(const std::string& full) {
    std::string dir_host;
    if (w16_dos_to_host(dir_of(full).c_str(), &dir_host) != 0) return DOSERR_PATH_NOT_FOUND;
    return host_is_dir(dir_host) ? DOSERR_FILE_NOT_FOUND : DOSERR_PATH_NOT_FOUND;
}

} // namespace

// The directories searched for a plain name, in Windows order: the current directory, the
// Windows directory, the system directory, the program's directory, then W16_PATH.
std::vector<std::string> w16_search_dirs() {
    std::vector<std::string> dirs;
    char dir[OFS_MAXPATHNAME];
    dirs.push_back(w16_current_dir(w16_current_drive()));
    GetWindowsDirectory(dir, sizeof dir);
    dirs.push_back(dir);
    GetSystemDirectory(dir, sizeof dir);
    dirs.push_back(dir);
    std::string prog = w16_task_program_dir();
    if (!prog.empty()) dirs.push_back(prog);
    std::string path = w16_setting("W16_PATH", "");
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find(';', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) dirs.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return dirs;
}

namespace {

// Opens the file at full/host as DOS would: refuses directories, devices, pipes and sockets,
// missing files, changes that the read-only rules forbid and a file another handle holds
// exclusively; create truncates or makes the file. An exclusive open holds the file so until it
// is closed, against the handles of this session and of other processes alike. Answers the
// handle or HFILE_ERROR with *err set.
HFILE open_handle(const std::string& full, const std::string& host, int access, bool create,
                  bool exclusive, int* err) {
    struct stat st;
    bool exists = stat(host.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        *err = DOSERR_ACCESS_DENIED;
        return HFILE_ERROR;
    }
    if (!exists && (!create || missing_error(full) == DOSERR_PATH_NOT_FOUND)) {
        *err = missing_error(full);
        return HFILE_ERROR;
    }
    if (create || access != READ) {
        *err = w16_file_change_check(full, host);
        if (!*err && exists && w16_mode_readonly(st.st_mode)) *err = DOSERR_ACCESS_DENIED;
        if (*err) return HFILE_ERROR;
    }
    FileState& s = fs();
    if (s.table.count() >= s.table.capacity()) {
        *err = DOSERR_TOO_MANY_OPEN_FILES;
        return HFILE_ERROR;
    }
    int flags = 0;
    if (create)
        flags |= O_RDWR | O_CREAT | O_TRUNC;
    else
        flags |= access == READ ? O_RDONLY : access == WRITE ? O_WRONLY : O_RDWR;
    int fd = w16_host_open(host, flags, err);
    if (fd < 0) return HFILE_ERROR;
    bool free = exclusive ? flock(fd, LOCK_EX | LOCK_NB) == 0
                          : flock(fd, LOCK_SH | LOCK_NB) == 0 && flock(fd, LOCK_UN) == 0;
    if (!free) {
        close(fd);
        *err = DOSERR_SHARING_VIOLATION;
        return HFILE_ERROR;
    }
    auto* f = new DosFile{fd, create ? READ_WRITE : access, full, host};
    HFILE h = (HFILE)s.table.add(f);
    *err = 0;
    return h;
}

DosFile* file_of(HFILE h) {
    return h > 0 ? fs().table.get((uint32_t)h) : nullptr;
}

// What of count bytes fits between the descriptor's position and the largest position a file
// has; a position the system cannot tell leaves the count as it is.
LONG within_max(int fd, LONG count) {
    off_t pos = lseek(fd, 0, SEEK_CUR);
    if (pos < 0 || count <= 0) return count;
    if (pos >= (off_t)W16_FILE_MAX) return 0;
    off_t room = (off_t)W16_FILE_MAX - pos;
    return room < count ? (LONG)room : count;
}

// Reads up to count bytes, retrying short reads, never past the largest position; answers the
// bytes read or -1.
LONG read_all(int fd, void* buf, LONG count) {
    count = within_max(fd, count);
    LONG done = 0;
    while (done < count) {
        ssize_t n = read(fd, (char*)buf + done, (size_t)(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return done ? done : -1;
        if (n == 0) break;
        done += (LONG)n;
    }
    return done;
}

// Writes count bytes, never past the largest position; a count of 0 truncates the file at the
// current position, as DOS's write function does. Answers the bytes written or -1.
LONG write_all(HFILE h, const void* buf, LONG count) {
    DosFile* f = file_of(h);
    if (!f || f->access == READ || count < 0 || (count && !buf)) return -1;
    if (count == 0) {
        off_t pos = lseek(f->fd, 0, SEEK_CUR);
        return pos >= 0 && ftruncate(f->fd, pos) == 0 ? 0 : -1;
    }
    count = within_max(f->fd, count);
    LONG fits = w16_disk_fit(f->full, f->fd, count);
    if (fits < count) count = fits;
    LONG done = 0;
    while (done < count) {
        ssize_t n = write(f->fd, (const char*)buf + done, (size_t)(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return done ? done : -1;
        done += (LONG)n;
    }
    return done;
}

// Fills the OFSTRUCT as Windows leaves it: its size, whether the disk is fixed, the error, the
// file's DOS date and time in the reserved bytes (for OF_VERIFY), and the full path.
void fill_ofstruct(OFSTRUCT* of, const std::string& full, const std::string& host, int err) {
    of->cBytes = (BYTE)sizeof(OFSTRUCT);
    of->fFixedDisk = !full.empty() && GetDriveType(full[0] - 'A') != DRIVE_REMOVABLE;
    of->nErrCode = (UINT)err;
    memset(of->reserved, 0, sizeof of->reserved);
    struct stat st;
    if (!err && !host.empty() && stat(host.c_str(), &st) == 0) {
        WORD date, time;
        w16_dos_datetime(st.st_mtime, &date, &time);
        of->reserved[0] = LOBYTE(date);
        of->reserved[1] = HIBYTE(date);
        of->reserved[2] = LOBYTE(time);
        of->reserved[3] = HIBYTE(time);
    }
    size_t n = full.size() < k_max_path ? full.size() : k_max_path;
    memcpy(of->szPathName, full.data(), n);
    of->szPathName[n] = 0;
}

// Finds the file OpenFile means: a plain name (or any name with OF_SEARCH) is looked for along
// the search order, except to create or only name it; otherwise, or when nothing is found, the
// name is taken as it stands.
int locate(const std::string& name, UINT mode, std::string* full, std::string* host) {
    int err = w16_file_resolve(name.c_str(), full, host);
    bool search =
        !(mode & (OF_CREATE | OF_REOPEN | OF_PARSE)) && (is_plain_name(name) || (mode & OF_SEARCH));
    if (err || !search || host_is_file(*host)) return err;
    size_t p = name.find_last_of("\\/:");
    std::string base = p == std::string::npos ? name : name.substr(p + 1);
    for (const std::string& dir : w16_search_dirs()) {
        std::string f, h;
        if (w16_file_resolve(join(dir, base).c_str(), &f, &h) == 0 && host_is_file(h)) {
            *full = f;
            *host = h;
            return 0;
        }
    }
    return 0;
}

// The directory GetTempFileName writes into: W16_TEMP, or C:\TEMP when it names no usable path.
std::string temp_dir() {
    std::string full;
    std::string t = w16_setting("W16_TEMP", "C:\\TEMP");
    if (t.empty() || w16_dos_fullpath(t.c_str(), &full) != 0) return "C:\\TEMP";
    return w16_dos_upper(full);
}

} // namespace

W16API int w16_dos_error(int err) {
    switch (err) {
    case ENOENT: return DOSERR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return DOSERR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE: return DOSERR_TOO_MANY_OPEN_FILES;
    case EBADF: return DOSERR_INVALID_HANDLE;
    case EXDEV: return DOSERR_NOT_SAME_DEVICE;
    case EBUSY:
    case ETXTBSY: return DOSERR_SHARING_VIOLATION;
    case EEXIST: return DOSERR_FILE_EXISTS;
    default: return DOSERR_ACCESS_DENIED;
    }
}

W16API int w16_host_open(const std::string& host, int flags, int* err) {
    int fd = open(host.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        *err = w16_dos_error(errno);
        return -1;
    }
    struct stat st;
    int fl = fcntl(fd, F_GETFL);
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fl < 0 ||
        fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0) {
        close(fd);
        *err = DOSERR_ACCESS_DENIED;
        return -1;
    }
    *err = 0;
    return fd;
}

W16API std::string w16_dos_upper(const std::string& s) {
    std::string r = s;
    for (auto& c : r) c = (char)w16_ansi_upper((unsigned char)c);
    return r;
}

// The host file is found from the path as it was spelt, so that of two host names that differ
// only in case the one spelt is found; a file that does not exist is named in upper case, as DOS
// makes new names, and the DOS path answered is upper case too.
W16API int w16_file_resolve(const char* dos, std::string* full, std::string* host) {
    if (!dos || !*dos) return DOSERR_FILE_NOT_FOUND;
    std::string f;
    int err = w16_dos_fullpath(dos, &f);
    if (err) return err;
    size_t wild = f.find_first_of("*?");
    if (wild != std::string::npos)
        return f.find('\\', wild) == std::string::npos ? DOSERR_FILE_NOT_FOUND
                                                       : DOSERR_PATH_NOT_FOUND;
    if (f.size() > k_max_path) return DOSERR_PATH_NOT_FOUND;
    err = w16_dos_to_host(f.c_str(), host);
    if (err) return err;
    *full = w16_dos_upper(f);
    struct stat st;
    size_t slash = host->rfind('/'), name = full->rfind('\\');
    if (lstat(host->c_str(), &st) != 0 && slash != std::string::npos && name + 1 < full->size())
        *host = host->substr(0, slash + 1) + w16_ansi_to_utf8(full->substr(name + 1));
    return 0;
}

W16API int w16_file_stat(const char* dos, std::string* full, std::string* host, struct stat* st) {
    int err = w16_file_resolve(dos, full, host);
    if (err) return err;
    return stat(host->c_str(), st) == 0 ? 0 : missing_error(*full);
}

W16API int w16_file_change_check(const std::string& full, const std::string& host) {
    if (w16_dos_readonly(full, host)) return DOSERR_ACCESS_DENIED;
    if (w16_file_in_use(host)) return DOSERR_SHARING_VIOLATION;
    return 0;
}

W16API bool w16_mode_readonly(unsigned mode) {
    return (mode & 0222) == 0;
}

W16API int w16_file_delete_at(const std::string& full, const std::string& host) {
    struct stat st;
    if (lstat(host.c_str(), &st) != 0) return missing_error(full);
    if (S_ISDIR(st.st_mode)) return DOSERR_ACCESS_DENIED;
    int err = w16_file_change_check(full, host);
    if (err) return err;
    if (w16_mode_readonly(st.st_mode)) return DOSERR_ACCESS_DENIED;
    return unlink(host.c_str()) == 0 ? 0 : w16_dos_error(errno);
}

W16API int w16_file_fd(HFILE h, std::string* full, std::string* host) {
    DosFile* f = file_of(h);
    if (!f) return -1;
    if (full) *full = f->full;
    if (host) *host = f->host;
    return f->fd;
}

W16API void w16_dos_datetime(time_t t, WORD* date, WORD* time) {
    struct tm tm;
    if (!localtime_r(&t, &tm) || tm.tm_year < 80) {
        *date = (1 << 5) | 1; // 1 January 1980, the first day DOS can write
        *time = 0;
        return;
    }
    if (tm.tm_year > 207) {
        *date = (127 << 9) | (12 << 5) | 31;
        *time = (23 << 11) | (59 << 5) | 29;
        return;
    }
    *date = (WORD)(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
    *time = (WORD)((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

W16API bool w16_dos_to_time(WORD date, WORD time, time_t* out) {
    int month = (date >> 5) & 15, day = date & 31;
    int hour = time >> 11, minute = (time >> 5) & 63, sec2 = time & 31;
    if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || sec2 > 29) return false;
    struct tm tm {};
    tm.tm_year = (date >> 9) + 80;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = sec2 * 2;
    tm.tm_isdst = -1;
    time_t t = mktime(&tm);
    if (t == (time_t)-1 || tm.tm_mday != day) return false;
    *out = t;
    return true;
}

W16API void w16_files_close_all() {
    FileState& s = fs();
    std::vector<uint16_t> open;
    s.table.each([&](uint16_t h, DosFile*) { open.push_back(h); });
    for (uint16_t h : open) _lclose((HFILE)h);
}

// Opens, creates, tests, deletes or only names a file by the OF_ mode. OF_EXIST answers the
// handle it used, already closed; OF_DELETE answers 1; OF_PARSE answers 0. OF_PROMPT and
// OF_CANCEL show nothing (the session has no DOS prompt) and OF_VERIFY is not checked. Of the
// share modes only OF_SHARE_EXCLUSIVE is enforced, the others are accepted.
W16EXPORT HFILE OpenFile(LPCSTR name, OFSTRUCT* of, UINT mode) {
    if (!of) return HFILE_ERROR;
    std::string given;
    if (mode & OF_REOPEN)
        given.assign(of->szPathName, strnlen(of->szPathName, sizeof of->szPathName));
    else if (name)
        given = name;
    std::string full, host;
    int err = locate(given, mode, &full, &host);
    if (err && full.empty()) {
        std::string f;
        if (w16_dos_fullpath(given.c_str(), &f) == 0) full = w16_dos_upper(f);
    }
    if (err || (mode & OF_PARSE)) {
        fill_ofstruct(of, full, std::string(), err);
        return err ? HFILE_ERROR : 0;
    }
    if (mode & OF_DELETE) {
        err = w16_file_delete_at(full, host);
        fill_ofstruct(of, full, std::string(), err);
        return err ? HFILE_ERROR : 1;
    }
    int access = mode & 3;
    HFILE h = HFILE_ERROR;
    if (access == 3)
        err = k_invalid_access;
    else
        h = open_handle(full, host, access, (mode & OF_CREATE) != 0,
                        (mode & k_share_bits) == OF_SHARE_EXCLUSIVE, &err);
    fill_ofstruct(of, full, host, err);
    if (h != HFILE_ERROR && (mode & OF_EXIST)) _lclose(h);
    return h;
}

// Opens an existing file by path (no search) for READ, WRITE or READ_WRITE; of the share bits
// OF_SHARE_EXCLUSIVE holds the file, the others are accepted.
W16EXPORT HFILE _lopen(LPCSTR name, int mode) {
    std::string full, host;
    int access = mode & 3;
    if (access == 3 || w16_file_resolve(name, &full, &host) != 0) return HFILE_ERROR;
    int err;
    return open_handle(full, host, access, false, (mode & k_share_bits) == OF_SHARE_EXCLUSIVE,
                       &err);
}

// Creates or truncates a file open for reading and writing; attribute bit 0 makes it read-only
// (the handle still writes, as under DOS), hidden and system bits are accepted.
W16EXPORT HFILE _lcreat(LPCSTR name, int attr) {
    std::string full, host;
    if (w16_file_resolve(name, &full, &host) != 0) return HFILE_ERROR;
    int err;
    HFILE h = open_handle(full, host, READ_WRITE, true, false, &err);
    if (h == HFILE_ERROR) return h;
    struct stat st;
    DosFile* f = file_of(h);
    if (fstat(f->fd, &st) == 0) {
        mode_t m = st.st_mode & 07777;
        m = (attr & 1) ? (m & ~0222) : (m | S_IWUSR);
        fchmod(f->fd, m);
    }
    return h;
}

W16EXPORT UINT _lread(HFILE h, void* buf, UINT count) {
    DosFile* f = file_of(h);
    if (!f || (count && !buf)) return (UINT)HFILE_ERROR;
    LONG n = read_all(f->fd, buf, count);
    return n < 0 ? (UINT)HFILE_ERROR : (UINT)n;
}

W16EXPORT UINT _lwrite(HFILE h, const void* buf, UINT count) {
    LONG n = write_all(h, buf, count);
    return n < 0 ? (UINT)HFILE_ERROR : (UINT)n;
}

W16EXPORT LONG _hread(HFILE h, void* buf, LONG count) {
    DosFile* f = file_of(h);
    if (!f || count < 0 || (count && !buf)) return HFILE_ERROR;
    return read_all(f->fd, buf, count);
}

W16EXPORT LONG _hwrite(HFILE h, const void* buf, LONG count) {
    return write_all(h, buf, count);
}

// Moves the file position from the start (0), the current position (1) or the end (2). From the
// start the offset is unsigned, as DOS takes it, so that positions past 2 GB are reached; from
// the others it is signed. The end of a file larger than the largest size is taken at that size.
// Answers the new position as its 32 bits, or -1 for a bad handle or origin, or a position before
// the start or past the largest.
W16EXPORT LONG _llseek(HFILE h, LONG offset, int origin) {
    DosFile* f = file_of(h);
    if (!f || origin < 0 || origin > 2) return HFILE_ERROR;
    off_t base = 0;
    if (origin == 1) {
        base = lseek(f->fd, 0, SEEK_CUR);
    } else if (origin == 2) {
        struct stat st;
        base = fstat(f->fd, &st) != 0             ? -1
               : st.st_size > (off_t)W16_FILE_MAX ? (off_t)W16_FILE_MAX
                                                  : st.st_size;
    }
    if (base < 0) return HFILE_ERROR;
    off_t target = base + (origin == 0 ? (off_t)(DWORD)offset : (off_t)offset);
    if (target < 0 || target > (off_t)W16_FILE_MAX) return HFILE_ERROR;
    if (lseek(f->fd, target, SEEK_SET) != target) return HFILE_ERROR;
    return (LONG)(DWORD)target;
}

W16EXPORT HFILE _lclose(HFILE h) {
    DosFile* f = h > 0 ? fs().table.remove((uint32_t)h) : nullptr;
    if (!f) return HFILE_ERROR;
    close(f->fd);
    delete f;
    return 0;
}

// The drive of the temporary directory: the drive W16_TEMP names, else C.
W16EXPORT BYTE GetTempDrive(char) {
    return (BYTE)temp_dir()[0];
}

// Makes the name "~PPPhhhh.TMP" in the temporary directory (or, with TF_FORCEDRIVE, in the
// current directory of the drive given). unique 0 picks a number from the tick count and creates
// the file, moving on to the next number while the name is taken; any other unique is used as it
// is and nothing is created. Answers the number used, or 0 when no file could be made.
W16EXPORT int GetTempFileName(BYTE drive, LPCSTR prefix, UINT unique, LPSTR out) {
    if (!out) return 0;
    out[0] = 0;
    std::string dir;
    if (drive & TF_FORCEDRIVE) {
        int letter = w16_ansi_upper(drive & 0x7F);
        int d = letter ? letter - 'A' : w16_current_drive();
        if (GetDriveType(d) == 0) return 0;
        dir = w16_dos_upper(w16_current_dir(d));
    } else {
        dir = temp_dir();
    }
    std::string pre = "~";
    for (int i = 0; prefix && i < 3 && prefix[i]; ++i) pre += (char)w16_ansi_upper(prefix[i]);
    UINT n = unique ? unique : (UINT)(GetTickCount() & 0xFFFF);
    for (int tries = 0; tries < 0x10000; ++tries) {
        if (n == 0) n = 1;
        char number[8];
        snprintf(number, sizeof number, "%04X", (unsigned)n);
        std::string full = join(dir, pre + number + ".TMP"), f, host;
        if (full.size() > k_max_path) return 0;
        memcpy(out, full.c_str(), full.size() + 1);
        if (unique) return unique;
        if (w16_file_resolve(full.c_str(), &f, &host) != 0) return 0;
        // A name held open by another handle is taken: the next number is tried.
        int err = w16_file_change_check(f, host);
        if (err && err != DOSERR_SHARING_VIOLATION) return 0;
        int fd = err ? -1 : open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            return n;
        }
        if (!err && errno != EEXIST) return 0;
        n = (n + 1) & 0xFFFF;
    }
    out[0] = 0;
    return 0;
}
