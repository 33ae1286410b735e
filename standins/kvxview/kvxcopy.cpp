// kvxview's output options: --copy selects the document (unless a selection is given), sets
// VWOPT_CLIPFORMATS to the one format asked, has the view window copy and writes what the
// clipboard then holds to a file (text formats as their bytes, bitmaps as BMP files, a metafile
// as a placeable WMF, a palette as a RIFF palette); --save-rtf has the view window save the
// selection as RTF.
#include "kvxcopy.h"
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <w16/impl/kernel_impl.h>
#include <vector>
#include <kvdeproto.h>
#include <kvview.h>
#include "toolcli.h"

const char kvxcopy_usage[] =
    "  --copy OUT      copy the document to the clipboard in one format and write it to OUT\n"
    "  --copy-format F the format of --copy: text (default), rtf, ami2, ami12, prowrite,\n"
    "                  wswin, legacy, bitmap, dib, palette, metafile\n"
    "  --save-rtf OUT  save the document as RTF through the view window\n";

namespace {

const struct {
    const char* name;
    DWORD bit;
} k_formats[] = {
    {"text", VWCF_TEXT},         {"rtf", VWCF_RTF},       {"ami2", VWCF_AMI2},
    {"ami12", VWCF_AMI12},       {"prowrite", VWCF_PROWRITE}, {"wswin", VWCF_WSWIN},
    {"legacy", VWCF_LEGACY},     {"bitmap", VWCF_BITMAP}, {"dib", VWCF_DIB},
    {"palette", VWCF_PALETTE},   {"metafile", VWCF_METAFILE},
};

// The registered names of the text formats, as the view window registers them.
const struct {
    DWORD bit;
    const char* name;
} k_names[] = {
    {VWCF_RTF, "Rich Text Format"}, {VWCF_AMI2, "Ami Text Format"},
    {VWCF_AMI12, "Am\xED Text Format"}, {VWCF_PROWRITE, "ProWrite Plus Text Format"},
    {VWCF_WSWIN, "WSWin Text"},     {VWCF_LEGACY, "Legacy Text"},
};

DWORD bit_of(const std::string& name) {
    for (const auto& f : k_formats)
        if (name == f.name) return f.bit;
    return 0;
}

UINT clipboard_format(DWORD bit) {
    switch (bit) {
    case VWCF_TEXT: return CF_TEXT;
    case VWCF_BITMAP: return CF_BITMAP;
    case VWCF_DIB: return CF_DIB;
    case VWCF_PALETTE: return CF_PALETTE;
    case VWCF_METAFILE: return CF_METAFILEPICT;
    default: break;
    }
    for (const auto& n : k_names)
        if (n.bit == bit) return RegisterClipboardFormat(n.name);
    return 0;
}

void put16(std::vector<BYTE>* v, WORD x) {
    v->push_back((BYTE)x);
    v->push_back((BYTE)(x >> 8));
}
void put32(std::vector<BYTE>* v, DWORD x) {
    put16(v, (WORD)x);
    put16(v, (WORD)(x >> 16));
}

// The bytes of a global block, all of them or up to the first zero.
std::vector<BYTE> block_bytes(HGLOBAL h, bool text) {
    std::vector<BYTE> v;
    const BYTE* p = h ? (const BYTE*)GlobalLock(h) : nullptr;
    if (!p) return v;
    DWORD n = GlobalSize(h);
    DWORD len = text ? (DWORD)strnlen((const char*)p, n) : n;
    v.assign(p, p + len);
    GlobalUnlock(h);
    return v;
}

// A BMP file of a packed DIB: the file header, then the DIB as it is.
std::vector<BYTE> bmp_of_dib(const std::vector<BYTE>& dib) {
    std::vector<BYTE> v;
    if (dib.size() < sizeof(BITMAPINFOHEADER)) return v;
    BITMAPINFOHEADER bi;
    memcpy(&bi, dib.data(), sizeof bi);
    DWORD colours = bi.biClrUsed ? bi.biClrUsed : bi.biBitCount <= 8 ? 1u << bi.biBitCount : 0;
    DWORD bits_at = 14 + bi.biSize + 4 * colours;
    v.push_back('B');
    v.push_back('M');
    put32(&v, (DWORD)(14 + dib.size()));
    put32(&v, 0);
    put32(&v, bits_at);
    v.insert(v.end(), dib.begin(), dib.end());
    return v;
}

// A BMP file of a bitmap handle, as a 24-bit DIB.
std::vector<BYTE> bmp_of_bitmap(HBITMAP bm) {
    BITMAP info{};
    if (!GetObject(bm, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return {};
    std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER bi{};
    bi.biSize = sizeof bi;
    bi.biWidth = info.bmWidth;
    bi.biHeight = info.bmHeight;
    bi.biPlanes = 1;
    bi.biBitCount = 24;
    DWORD stride = ((DWORD)info.bmWidth * 3 + 3) & ~3u;
    dib.resize(sizeof bi + stride * (DWORD)info.bmHeight);
    memcpy(dib.data(), &bi, sizeof bi);
    HDC dc = GetDC(0);
    int lines = GetDIBits(dc, bm, 0, (UINT)info.bmHeight, dib.data() + sizeof bi,
                          (BITMAPINFO*)dib.data(), DIB_RGB_COLORS);
    ReleaseDC(0, dc);
    return lines > 0 ? bmp_of_dib(dib) : std::vector<BYTE>{};
}

// A placeable WMF of a metafile picture: the 22-byte header with the extent in 1440 units per
// inch, then the metafile's records.
std::vector<BYTE> wmf_of(HGLOBAL pict) {
    std::vector<BYTE> v;
    const METAFILEPICT* mp = pict ? (const METAFILEPICT*)GlobalLock(pict) : nullptr;
    if (!mp) return v;
    HGLOBAL bits = GetMetaFileBits(CopyMetaFile(mp->hMF, nullptr));
    LONG w = mp->xExt > 0 ? mp->xExt : 2540, h = mp->yExt > 0 ? mp->yExt : 2540;
    GlobalUnlock(pict);
    std::vector<BYTE> records = block_bytes(bits, false);
    if (bits) GlobalFree(bits);
    if (records.empty()) return v;
    // Extents in hundredths of a millimetre become units of 1/1440 inch.
    WORD right = (WORD)((long)w * 1440 / 2540), bottom = (WORD)((long)h * 1440 / 2540);
    put32(&v, 0x9AC6CDD7u);
    put16(&v, 0);
    put16(&v, 0);
    put16(&v, 0);
    put16(&v, right);
    put16(&v, bottom);
    put16(&v, 1440);
    put32(&v, 0);
    WORD sum = 0;
    for (size_t i = 0; i < 20; i += 2) sum ^= (WORD)(v[i] | v[i + 1] << 8);
    put16(&v, sum);
    v.insert(v.end(), records.begin(), records.end());
    return v;
}

// A RIFF palette file of a palette handle.
std::vector<BYTE> riff_of(HPALETTE pal) {
    WORD n = 0;
    if (!GetObject(pal, sizeof n, &n) || n == 0) return {};
    std::vector<PALETTEENTRY> e(n);
    GetPaletteEntries(pal, 0, n, e.data());
    std::vector<BYTE> v;
    DWORD data = 4 + 4 * (DWORD)n;
    v.insert(v.end(), {'R', 'I', 'F', 'F'});
    put32(&v, 4 + 8 + data);
    v.insert(v.end(), {'P', 'A', 'L', ' ', 'd', 'a', 't', 'a'});
    put32(&v, data);
    put16(&v, 0x300);
    put16(&v, n);
    for (const PALETTEENTRY& p : e) v.insert(v.end(), {p.peRed, p.peGreen, p.peBlue, p.peFlags});
    return v;
}

bool write_out(const std::string& path, const std::vector<BYTE>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write((const char*)bytes.data(), (std::streamsize)bytes.size());
    return (bool)f;
}

// The selection: the whole document, unless one is given.
void select_all(HWND view, bool selected) {
    if (!selected) SendMessage(view, VWM_SELECTALL, 0, 0);
}

int copy_to(HWND view, HWND owner, const KvxCopyOptions& o, bool selected) {
    DWORD bit = bit_of(o.format);
    select_all(view, selected);
    VWOPTIONREC rec = {sizeof rec, 0, VWOPTID(VWOPT_CLIPFORMATS), VWOPTREC_WINDOW, &bit};
    SendMessage(view, VWM_SETOPTION, 0, (LPARAM)&rec);
    LRESULT r = SendMessage(view, VWM_COPY, 0, 0);
    if (r != 1) {
        fprintf(stderr, "kvxview: --copy: nothing was rendered as %s\n", o.format.c_str());
        return 4;
    }
    std::vector<BYTE> out;
    bool got = false;
    if (OpenClipboard(owner)) {
        UINT cf = clipboard_format(bit);
        HANDLE h = GetClipboardData(cf);
        got = h != 0;
        if (h) {
            if (bit == VWCF_BITMAP)
                out = bmp_of_bitmap((HBITMAP)h);
            else if (bit == VWCF_DIB)
                out = bmp_of_dib(block_bytes((HGLOBAL)h, false));
            else if (bit == VWCF_METAFILE)
                out = wmf_of((HGLOBAL)h);
            else if (bit == VWCF_PALETTE)
                out = riff_of((HPALETTE)h);
            else
                out = block_bytes((HGLOBAL)h, true);
        }
        CloseClipboard();
    }
    if (!got) {
        fprintf(stderr, "kvxview: --copy: the clipboard holds no %s\n", o.format.c_str());
        return 4;
    }
    bool text = bit < VWCF_BITMAP;
    if ((!text && out.empty()) || !write_out(o.copy, out)) {
        fprintf(stderr, "kvxview: cannot write %s\n", o.copy.c_str());
        return 1;
    }
    return 0;
}

// Saves as RTF. The view window makes files by DOS names, which are upper case: it saves to a
// file of this run's own on C:, which then moves to the host path asked for.
int save_rtf(HWND view, const KvxCopyOptions& o, bool selected) {
    select_all(view, selected);
    char dos[20];
    snprintf(dos, sizeof dos, "C:\\KV%06u.RTF", (unsigned)(getpid() % 1000000));
    std::string host;
    if (w16_dos_to_host(dos, &host) != 0) {
        fprintf(stderr, "kvxview: no temporary file can be made on C:\n");
        return 1;
    }
    LRESULT r = SendMessage(view, VWM_SAVERTF, 0, (LPARAM)dos);
    if (r == 0) {
        std::error_code ec;
        std::filesystem::copy_file(host, o.save_rtf,
                                   std::filesystem::copy_options::overwrite_existing, ec);
        std::filesystem::remove(host);
        if (!ec) return 0;
        fprintf(stderr, "kvxview: cannot write %s\n", o.save_rtf.c_str());
        return 1;
    }
    std::filesystem::remove(host);
    fprintf(stderr, "kvxview: --save-rtf: the view window answered %ld (%s)\n", (long)r,
            r == VWMERR_NOMEMORY ? "out of memory" : r == 1 ? "the file could not be written"
                                                           : "refused");
    return 5;
}

} // namespace

bool kvxcopy_valued(const std::string& a) {
    return a == "--copy" || a == "--copy-format" || a == "--save-rtf";
}

int kvxcopy_parse(const std::string& a, const std::string& v, KvxCopyOptions* o) {
    if (!kvxcopy_valued(a)) return -1;
    if (a == "--copy-format") {
        if (!bit_of(v))
            return tool_bad_usage("kvxview", "--copy-format needs one of text, rtf, ami2, ami12, "
                                             "prowrite, wswin, legacy, bitmap, dib, palette, "
                                             "metafile" +
                                                 (v.empty() ? std::string() : ", not '" + v + "'"));
        o->format = v;
        return 0;
    }
    if (v.empty()) return tool_bad_usage("kvxview", a + " needs a file name");
    (a == "--copy" ? o->copy : o->save_rtf) = v;
    return 0;
}

bool kvxcopy_wanted(const KvxCopyOptions& o) {
    return !o.copy.empty() || !o.save_rtf.empty();
}

int kvxcopy_run(HWND view, HWND owner, const KvxCopyOptions& o, bool selected) {
    int status = 0;
    if (!o.copy.empty()) status = copy_to(view, owner, o, selected);
    if (status == 0 && !o.save_rtf.empty()) status = save_rtf(view, o, selected);
    return status;
}
