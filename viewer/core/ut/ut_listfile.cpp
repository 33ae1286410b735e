// List files: a list written to and read back from its file in the user directory. The file is
// a 28-byte file header, the 18-byte list header as it stands in memory, then the elements.
#include <kvbytes.h>
#include "ut_list.h"

namespace {

// File header (little-endian):
//   0  4   FF 'K' 'V' 'X'
//   4  12  0 (ignored when read)
//   16 2   version 1
//   18 2   0
//   20 4   byte-order mark 04 03 02 01 (ignored when read)
//   24 4   0 (ignored when read)
constexpr DWORD k_file_header = 28;
constexpr BYTE k_magic[4] = {0xFF, 'K', 'V', 'X'};
constexpr WORD k_version = 1;

void file_header(BYTE* h) {
    for (DWORD i = 0; i < k_file_header; ++i) h[i] = 0;
    for (int i = 0; i < 4; ++i) h[i] = k_magic[i];
    h[16] = (BYTE)k_version;
    h[20] = 4;
    h[21] = 3;
    h[22] = 2;
    h[23] = 1;
}

bool header_ok(const BYTE* h) {
    for (int i = 0; i < 4; ++i)
        if (h[i] != k_magic[i]) return false;
    return kv_get16(h + 16) == k_version && h[18] == 0 && h[19] == 0;
}

// Writes exactly count bytes.
bool write_all(IOOBJ io, LPCVOID buf, DWORD count) {
    DWORD put = 0;
    return io->Write(io, buf, count, &put) == 0 && put == count;
}

bool read_all(IOOBJ io, LPVOID buf, DWORD count) {
    DWORD got = 0;
    return io->Read(io, buf, count, &got) == 0 && got == count;
}

// Reads the list of an open list file; the size of the file bounds what is allocated. The list
// keeps the name it was opened by, so that writing it back goes to the same file whatever name
// the file itself carries.
LSERR read_list(IOOBJ io, LOSTRINGID name, LSLIST* out) {
    BYTE h[k_file_header], lh[UT_LIST_HEADER];
    DWORD size = 0;
    if (io->Seek(io, IOSEEK_END, 0) != 0 || io->Tell(io, &size) != 0 ||
        io->Seek(io, IOSEEK_SET, 0) != 0)
        return LSERR_SEEK;
    if (!read_all(io, h, sizeof h)) return LSERR_READ;
    if (!header_ok(h)) return LSERR_BADHEADER;
    if (!read_all(io, lh, sizeof lh)) return LSERR_READ;
    UTLISTHDR hdr;
    ut_list_get(lh, &hdr);
    unsigned long long body = (unsigned long long)hdr.count * hdr.element_size;
    if (body > size - k_file_header - UT_LIST_HEADER) return LSERR_BADHEADER;
    DWORD bytes = ut_list_bytes(hdr.count, hdr.element_size);
    HGLOBAL list = bytes ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, bytes) : 0;
    BYTE* p = list ? (BYTE*)GlobalLock(list) : nullptr;
    if (!p) {
        if (list) GlobalFree(list);
        return LSERR_NOMEMORY;
    }
    if (io->Seek(io, IOSEEK_SET, k_file_header) != 0 || !read_all(io, p, UT_LIST_HEADER) ||
        !read_all(io, p + UT_LIST_ELEMENTS, (DWORD)body)) {
        GlobalUnlock(list);
        GlobalFree(list);
        return LSERR_READ;
    }
    hdr.capacity = hdr.count;
    hdr.name = name;
    ut_list_put(p, &hdr);
    GlobalUnlock(list);
    *out = list;
    return 0;
}

} // namespace

// Writes a changed list to its file; an unchanged list is left alone.
W16EXPORT LSERR LSWRITELIST(LSLIST list) {
    BYTE* p = list ? (BYTE*)GlobalLock(list) : nullptr;
    if (!p) return LSERR_WRITE;
    UTLISTHDR hdr;
    ut_list_get(p, &hdr);
    LSERR r = 0;
    if (hdr.dirty) {
        IOOBJ io = nullptr;
        BYTE h[k_file_header];
        file_header(h);
        if (UTCREATESTORAGE(&io, hdr.name) != 0) {
            r = LSERR_WRITE;
        } else {
            bool ok = io->Seek(io, IOSEEK_SET, 0) == 0 && write_all(io, h, sizeof h) &&
                      write_all(io, p, UT_LIST_HEADER) &&
                      write_all(io, p + UT_LIST_ELEMENTS, hdr.count * hdr.element_size);
            io->Close(io);
            if (!ok) r = LSERR_WRITE;
        }
    }
    GlobalUnlock(list);
    return r;
}

// Reads a list back from its file; the name's high word must ask for reading.
W16EXPORT LSERR LSOPENLIST(LOSTRINGID name, DWORD, LSLIST* out) {
    *out = 0;
    if (!(HIWORD(name) & LSOPEN_READ)) return LSERR_NOTREAD;
    IOOBJ io = nullptr;
    if (UTOPENSTORAGE(&io, HIWORD(name), LOWORD(name)) != 0) return LSERR_NOFILE;
    LSERR r = read_list(io, name, out);
    io->Close(io);
    return r;
}

// Frees the list, writing it first when asked; a failed write is answered, the list freed all
// the same.
W16EXPORT LSERR LSCLOSELIST(LSLIST list, WORD write) {
    LSERR r = write ? LSWRITELIST(list) : 0;
    if (list) GlobalFree(list);
    return r;
}
