// DOS file and directory services: attributes over host write permission, file dates and times,
// delete, rename, make and remove directory, the current drive and directory, and free disk
// space from statvfs. Each answers 0 or the DOS error code DOS gives for the same request.
#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <w16/dos.h>
#include "../kernel/kernel_private.h"
#include "dos_private.h"

namespace {

// Whether the host directory holds anything besides "." and "..", hidden host files included.
bool dir_has_entries(const std::string& host) {
    DIR* d = opendir(host.c_str());
    if (!d) return true;
    bool any = false;
    while (struct dirent* e = readdir(d)) {
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) {
            any = true;
            break;
        }
    }
    closedir(d);
    return any;
}

// Drive numbers of DOS functions 36h and 47h: 0 is the current drive, 1 is A:. Answers 0 = A:
// ... 25 = Z:, or -1 for a drive that is not mapped.
int drive_index(int drive) {
    int d = drive == 0 ? w16_current_drive() : drive - 1;
    return GetDriveType(d) == 0 ? -1 : d;
}

// The free bytes that the setting W16_FREE_<letter> gives; false when it is unset or not a number.
bool free_override(int d, unsigned long long* bytes) {
    char name[] = "W16_FREE_A";
    name[9] = (char)('A' + d);
    std::string v = w16_setting(name, "");
    if (v.empty()) return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long n = strtoull(v.c_str(), &end, 10);
    if (errno || !end || *end || v[0] == '-') return false;
    *bytes = n;
    return true;
}

} // namespace

W16EXPORT int DosGetFileAttr(LPCSTR path, UINT* attrib) {
    std::string full, host;
    struct stat st;
    int err = w16_file_stat(path, &full, &host, &st);
    if (err) return err;
    UINT a = S_ISDIR(st.st_mode) ? DOSATTR_DIRECTORY : DOSATTR_NORMAL;
    if (!S_ISDIR(st.st_mode) && w16_mode_readonly(st.st_mode)) a |= DOSATTR_READONLY;
    if (attrib) *attrib = a;
    return 0;
}

W16EXPORT int DosSetFileAttr(LPCSTR path, UINT attrib) {
    std::string full, host;
    struct stat st;
    int err = w16_file_stat(path, &full, &host, &st);
    if (err) return err;
    if (attrib & (DOSATTR_VOLUME | DOSATTR_DIRECTORY)) return DOSERR_ACCESS_DENIED;
    if (w16_dos_readonly(full, host)) return DOSERR_ACCESS_DENIED;
    // A directory keeps its host permissions: DOS's read-only bit means nothing on one.
    if (S_ISDIR(st.st_mode)) return 0;
    mode_t m = st.st_mode & 07777;
    m = (attrib & DOSATTR_READONLY) ? (m & ~0222) : (m | S_IWUSR);
    return chmod(host.c_str(), m) == 0 ? 0 : w16_dos_error(errno);
}

W16EXPORT int DosGetFileTime(HFILE h, WORD* date, WORD* time) {
    int fd = w16_file_fd(h, nullptr);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) return DOSERR_INVALID_HANDLE;
    WORD d, t;
    w16_dos_datetime(st.st_mtime, &d, &t);
    if (date) *date = d;
    if (time) *time = t;
    return 0;
}

W16EXPORT int DosSetFileTime(HFILE h, WORD date, WORD time) {
    std::string full, host;
    int fd = w16_file_fd(h, &full, &host);
    if (fd < 0) return DOSERR_INVALID_HANDLE;
    if (w16_dos_readonly(full, host)) return DOSERR_ACCESS_DENIED;
    time_t t;
    if (!w16_dos_to_time(date, time, &t)) return DOSERR_INVALID_DATA;
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = t;
    times[1].tv_nsec = 0;
    return futimens(fd, times) == 0 ? 0 : w16_dos_error(errno);
}

W16EXPORT int DosDelete(LPCSTR path) {
    std::string full, host;
    int err = w16_file_resolve(path, &full, &host);
    return err ? err : w16_file_delete_at(full, host);
}

W16EXPORT int DosRename(LPCSTR from, LPCSTR to) {
    std::string ffull, fhost, tfull, thost;
    struct stat st;
    int err = w16_file_stat(from, &ffull, &fhost, &st);
    if (err) return err;
    err = w16_file_stat(to, &tfull, &thost, &st);
    if (err == 0) return DOSERR_ACCESS_DENIED;
    if (err != DOSERR_FILE_NOT_FOUND) return err;
    if (ffull[0] != tfull[0]) return DOSERR_NOT_SAME_DEVICE;
    if (w16_dos_readonly(tfull, thost)) return DOSERR_ACCESS_DENIED;
    err = w16_file_change_check(ffull, fhost);
    if (err) return err;
    return rename(fhost.c_str(), thost.c_str()) == 0 ? 0 : w16_dos_error(errno);
}

W16EXPORT int DosMkDir(LPCSTR path) {
    std::string full, host;
    struct stat st;
    int err = w16_file_stat(path, &full, &host, &st);
    if (err == 0) return DOSERR_ACCESS_DENIED;
    if (err != DOSERR_FILE_NOT_FOUND) return err;
    if (w16_dos_readonly(full, host)) return DOSERR_ACCESS_DENIED;
    return mkdir(host.c_str(), 0777) == 0 ? 0 : w16_dos_error(errno);
}

W16EXPORT int DosRmDir(LPCSTR path) {
    std::string full, host;
    struct stat st;
    int err = w16_file_stat(path, &full, &host, &st);
    if (err == DOSERR_FILE_NOT_FOUND || (err == 0 && !S_ISDIR(st.st_mode)))
        return DOSERR_PATH_NOT_FOUND;
    if (err) return err;
    if (full.size() <= 3 || w16_dos_readonly(full, host)) return DOSERR_ACCESS_DENIED;
    for (int d = 0; d < 26; ++d) {
        std::string cur, cur_host;
        if (GetDriveType(d) && w16_file_resolve(w16_current_dir(d).c_str(), &cur, &cur_host) == 0 &&
            cur == full)
            return DOSERR_CURRENT_DIRECTORY;
    }
    if (dir_has_entries(host)) return DOSERR_ACCESS_DENIED;
    return rmdir(host.c_str()) == 0 ? 0 : w16_dos_error(errno);
}

W16EXPORT int DosGetCurDir(int drive, LPSTR out, UINT size) {
    int d = drive_index(drive);
    if (d < 0) return DOSERR_INVALID_DRIVE;
    std::string cur = w16_dos_upper(w16_current_dir(d));
    if (!out || cur.size() >= size) return DOSERR_INVALID_FUNCTION;
    memcpy(out, cur.c_str(), cur.size() + 1);
    return 0;
}

W16EXPORT int DosSetCurDir(LPCSTR path) {
    if (!path || !*path) return DOSERR_PATH_NOT_FOUND;
    return w16_set_current_dir(path);
}

W16EXPORT int DosGetDrive(void) {
    return w16_current_drive();
}

W16EXPORT int DosSetDrive(int drive) {
    return w16_set_current_drive(drive);
}

W16EXPORT int DosGetDiskFree(int drive, DWORD* clusters_avail, DWORD* clusters_total,
                             WORD* bytes_per_sector, WORD* sectors_per_cluster) {
    int d = drive_index(drive);
    if (d < 0) return DOSERR_INVALID_DRIVE;
    struct statvfs sv;
    if (statvfs(w16_drive_root((char)('A' + d)).c_str(), &sv) != 0) return DOSERR_INVALID_DRIVE;
    unsigned long long block = sv.f_frsize ? sv.f_frsize : sv.f_bsize;
    // 512-byte sectors in clusters of the host's block size, at most 32 KB as under DOS.
    unsigned long long sectors = block / 512;
    if (sectors < 1) sectors = 1;
    if (sectors > 64) sectors = 64;
    unsigned long long cluster = 512 * sectors;
    unsigned long long free_bytes = (unsigned long long)sv.f_bavail * block;
    unsigned long long total_bytes = (unsigned long long)sv.f_blocks * block;
    unsigned long long capacity;
    if (w16_disk_capacity(d, &capacity)) {
        // A drive with a capacity of its own: 512-byte clusters, free what its files leave.
        unsigned long long used = w16_disk_used(d);
        sectors = 1;
        cluster = 512;
        total_bytes = capacity;
        free_bytes = used < capacity ? capacity - used : 0;
    }
    free_override(d, &free_bytes);
    // No more than 2 GB, so that clusters * sectors * bytes still fits a signed 32-bit value.
    unsigned long long limit = 0x7FFF8000ULL / cluster;
    unsigned long long avail = free_bytes / cluster, total = total_bytes / cluster;
    if (avail > limit) avail = limit;
    if (total > limit) total = limit;
    if (total < avail) total = avail;
    if (clusters_avail) *clusters_avail = (DWORD)avail;
    if (clusters_total) *clusters_total = (DWORD)total;
    if (bytes_per_sector) *bytes_per_sector = 512;
    if (sectors_per_cluster) *sectors_per_cluster = (WORD)sectors;
    return 0;
}
