// Disk sizes: the setting W16_DISKSIZE_<letter> (bytes) gives a drive a capacity. What the files
// under the drive's root hold counts as used; a write that would grow them past the capacity
// writes only what still fits, as DOS does on a full disk, and the free space DOS reports is the
// capacity less what is used.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include "../kernel/kernel_private.h"
#include "dos_private.h"

namespace {

// Adds up the sizes of the regular files below a host directory, not following links.
unsigned long long tree_bytes(const std::string& dir, int depth) {
    if (depth > 64) return 0;
    DIR* d = opendir(dir.c_str());
    if (!d) return 0;
    unsigned long long total = 0;
    while (struct dirent* e = readdir(d)) {
        if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
        std::string p = dir + "/" + e->d_name;
        struct stat st;
        if (lstat(p.c_str(), &st) != 0) continue;
        if (S_ISREG(st.st_mode)) total += (unsigned long long)st.st_size;
        if (S_ISDIR(st.st_mode)) total += tree_bytes(p, depth + 1);
    }
    closedir(d);
    return total;
}

} // namespace

bool w16_disk_capacity(int drive, unsigned long long* bytes) {
    if (drive < 0 || drive > 25) return false;
    char name[] = "W16_DISKSIZE_A";
    name[13] = (char)('A' + drive);
    std::string v = w16_setting(name, "");
    if (v.empty() || v[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long n = strtoull(v.c_str(), &end, 10);
    if (errno || !end || *end) return false;
    *bytes = n;
    return true;
}

unsigned long long w16_disk_used(int drive) {
    std::string root = w16_drive_root((char)('A' + drive));
    return root.empty() ? 0 : tree_bytes(root, 0);
}

// How many of count bytes a write at the descriptor's position may put into the file before the
// drive is full: the file may grow by what is left of the capacity.
W16API long w16_disk_fit(const std::string& full, int fd, long count) {
    unsigned long long capacity;
    if (count <= 0 || full.size() < 2 || !w16_disk_capacity(full[0] - 'A', &capacity)) return count;
    struct stat st;
    off_t pos = lseek(fd, 0, SEEK_CUR);
    if (pos < 0 || fstat(fd, &st) != 0) return count;
    unsigned long long at = (unsigned long long)pos, size = (unsigned long long)st.st_size;
    if (at + (unsigned long long)count <= size) return count;
    unsigned long long used = w16_disk_used(full[0] - 'A');
    unsigned long long allowed_end = size + (used < capacity ? capacity - used : 0);
    if (allowed_end <= at) return 0;
    unsigned long long keep = allowed_end - at;
    return keep < (unsigned long long)count ? (long)keep : count;
}
