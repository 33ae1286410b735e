// ExtractIcon: the icons of a file read as the Windows 3.1 shell reads them, from an icon file's
// directory or a 16-bit program's resource table (group icons and their images), every offset
// and length checked against the file before it is read.
#include <cstring>
#include <vector>
#include <w16/w16.h>
#include "../gdi/gdi_private.h"

namespace {

// The most an icon image or a directory may take; larger ones are not icons.
constexpr DWORD k_image_max = 256 * 1024;
constexpr WORD k_rt_icon = 0x8003, k_rt_group_icon = 0x800E;

// A file read by position, its size known.
struct IconFile {
    HFILE h = HFILE_ERROR;
    DWORD size = 0;
    ~IconFile() {
        if (h != HFILE_ERROR) _lclose(h);
    }
    // The bytes at a position, or false when they lie (partly) outside the file.
    bool read(DWORD at, DWORD n, std::vector<BYTE>* out) {
        if (at > size || n > size - at) return false;
        out->resize(n);
        if (_llseek(h, (LONG)at, 0) != (LONG)at) return false;
        return n == 0 || _lread(h, out->data(), n) == n;
    }
};

WORD rd16(const std::vector<BYTE>& b, size_t at) {
    return at + 2 <= b.size() ? (WORD)(b[at] | b[at + 1] << 8) : 0;
}
DWORD rd32(const std::vector<BYTE>& b, size_t at) {
    return at + 4 <= b.size() ? (DWORD)rd16(b, at) | (DWORD)rd16(b, at + 2) << 16 : 0;
}

// An icon file: one icon, its best image.
HICON icon_file_icon(IconFile* f, const std::vector<BYTE>& head, UINT index) {
    WORD count = rd16(head, 4);
    if (index == 0xFFFF) return (HICON)(count ? 1 : 0);
    if (index != 0) return 0;
    std::vector<BYTE> dir;
    if (!f->read(0, 6 + 16u * count, &dir)) return 0;
    int best = gdi_icon_best(dir.data(), dir.size(), 16);
    if (best < 0) return 0;
    size_t e = 6 + 16u * (size_t)best;
    std::vector<BYTE> image;
    DWORD bytes = rd32(dir, e + 8), offset = rd32(dir, e + 12);
    if (bytes > k_image_max || !f->read(offset, bytes, &image)) return 0;
    return gdi_icon_image(image.data(), image.size());
}

// A resource of a 16-bit program's resource table: where its bytes lie.
struct NeResource {
    WORD type, id;
    DWORD offset, length;
};

// The resources of a program whose NE header is at ne; false when its table cannot be read.
bool ne_resources(IconFile* f, DWORD ne, std::vector<NeResource>* out) {
    std::vector<BYTE> hdr;
    if (!f->read(ne, 64, &hdr)) return false;
    DWORD table = ne + rd16(hdr, 0x24), end = ne + rd16(hdr, 0x26);
    if (end <= table) return false;
    std::vector<BYTE> t;
    if (!f->read(table, end - table, &t)) return false;
    WORD shift = rd16(t, 0);
    if (shift > 16) return false;
    for (size_t at = 2; at + 2 <= t.size();) {
        WORD type = rd16(t, at);
        if (type == 0) return true;
        WORD count = rd16(t, at + 2);
        at += 8;
        for (WORD i = 0; i < count && at + 12 <= t.size(); ++i, at += 12)
            out->push_back({type, rd16(t, at + 6), (DWORD)rd16(t, at) << shift,
                            (DWORD)rd16(t, at + 2) << shift});
        if (at > t.size()) break;
    }
    return true;
}

// The n-th group icon of a program: its best image.
HICON program_icon(IconFile* f, DWORD ne, UINT index) {
    std::vector<NeResource> res;
    if (!ne_resources(f, ne, &res)) return 0;
    std::vector<const NeResource*> groups;
    for (const NeResource& r : res)
        if (r.type == k_rt_group_icon) groups.push_back(&r);
    if (index == 0xFFFF) return (HICON)groups.size();
    if (index >= groups.size()) return 0;
    std::vector<BYTE> dir;
    if (groups[index]->length > k_image_max ||
        !f->read(groups[index]->offset, groups[index]->length, &dir))
        return 0;
    int best = gdi_icon_best(dir.data(), dir.size(), 14);
    if (best < 0) return 0;
    WORD id = (WORD)(rd16(dir, 6 + 14u * (size_t)best + 12) | 0x8000);
    for (const NeResource& r : res) {
        if (r.type != k_rt_icon || r.id != id) continue;
        std::vector<BYTE> image;
        if (r.length > k_image_max || !f->read(r.offset, r.length, &image)) return 0;
        return gdi_icon_image(image.data(), image.size());
    }
    return 0;
}

} // namespace

W16EXPORT HICON ExtractIcon(HINSTANCE, LPCSTR file, UINT index) {
    if (!file) return 0;
    IconFile f;
    OFSTRUCT of{};
    f.h = OpenFile(file, &of, OF_READ | OF_SHARE_DENY_NONE);
    if (f.h == HFILE_ERROR) return 0;
    LONG end = _llseek(f.h, 0, 2);
    if (end < 0) return 0;
    f.size = (DWORD)end;
    std::vector<BYTE> head;
    if (!f.read(0, f.size < 64 ? f.size : 64, &head) || head.size() < 6) return (HICON)1;
    if (rd16(head, 0) == 0 && rd16(head, 2) == 1) return icon_file_icon(&f, head, index);
    if (head[0] == 'M' && head[1] == 'Z') {
        DWORD ne = rd32(head, 0x3C);
        std::vector<BYTE> sig;
        if (f.read(ne, 2, &sig) && sig[0] == 'N' && sig[1] == 'E')
            return program_icon(&f, ne, index);
        return 0; // a program of another kind: no icons to read
    }
    return (HICON)1;
}
