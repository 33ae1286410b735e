// A display engine for the clipboard tests. It serves text sections of filtered files; as
// KD89NOCP.DLL its type entry lacks the copy capability. Select-all reports a selection and a
// selection of an empty range reports none. Each clipboard request is logged in TESTCLIP.INI
// [asks] order (the bits in the order asked) and answered as [render] says for its bit: "text"
// (the default for text and RTF) renders "bit N", "none" answers 1 with no data, "refuse" (the
// default for pictures) answers 0, "dib" renders a 2 x 2 24-bit DIB, "wmf" a metafile picture
// of a rectangle, "bail" bails out. [warn] gives the warning id a bit returns. It prints with a
// 4-byte page state: its layout asks for [print] mapping (default 1) of a logical page of
// [print] width x height, its page answers [print] answer (default 0) and logs the viewport
// extent and origin of the DC it draws on as [print] viewport.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <w16/w16.h>
#include <kvdeproto.h>
#include <kvview.h>
#include <kvutil.h>

namespace {

const char k_ini[] = "TESTCLIP.INI";

bool own_name_is(LPCSTR want) {
    char path[160];
    int n = GetModuleFileName(w16_self_instance(), path, sizeof path);
    int cut = 0;
    for (int i = 0; i < n; ++i)
        if (path[i] == '\\' || path[i] == ':') cut = i + 1;
    return lstrcmpi(path + cut, want) == 0;
}

LONG_PTR query(WORD q) {
    switch (q) {
    case DEINFO_LEVEL: return DE_PROTOCOL_LEVEL;
    case DEINFO_HEADERSIZE: return 220;
    case DEINFO_BLOCKSIZE: return sizeof(DEDISPLAYHDR) + 16;
    case DEINFO_TYPECOUNT: return 1;
    case DEINFO_TYPEKEY: return MAKELONG(0, VWCLASS_FILTER);
    case DEINFO_CAPS: return own_name_is("KD89NOCP.DLL") ? 0 : DECAPS_COPY | DECAPS_PRINT;
    case DEINFO_PAGESTATESIZE: return 4;
    case DEINFO_KINDNAME: return MAKELONG(DEKIND_DOCUMENT, 1);
    default: return 0;
    }
}

void tell(LPDEDISPLAYHDR h, WPARAM selected) {
    HWND view = h && h->display ? GetParent(h->display) : 0;
    if (view) SendMessage(view, VWN_SELECTIONCHANGED, selected, 0);
}

HGLOBAL block_of(const void* p, DWORD n) {
    HGLOBAL m = GlobalAlloc(GMEM_MOVEABLE, n);
    if (!m) return 0;
    memcpy(GlobalLock(m), p, n);
    GlobalUnlock(m);
    return m;
}

// A 2 x 2 bottom-up 24-bit DIB: red, green in the bottom row; blue, white in the top.
HGLOBAL dib_of() {
    BYTE d[40 + 16] = {};
    BITMAPINFOHEADER bi{};
    bi.biSize = 40;
    bi.biWidth = 2;
    bi.biHeight = 2;
    bi.biPlanes = 1;
    bi.biBitCount = 24;
    memcpy(d, &bi, 40);
    const BYTE px[16] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
    memcpy(d + 40, px, 16);
    return block_of(d, sizeof d);
}

// A metafile picture of a rectangle, 1 inch square in MM_ANISOTROPIC.
HGLOBAL wmf_of() {
    HDC dc = CreateMetaFile(nullptr);
    if (!dc) return 0;
    Rectangle(dc, 0, 0, 100, 100);
    HMETAFILE mf = CloseMetaFile(dc);
    if (!mf) return 0;
    METAFILEPICT mp{};
    mp.mm = MM_ANISOTROPIC;
    mp.xExt = 2540;
    mp.yExt = 2540;
    mp.hMF = mf;
    return block_of(&mp, sizeof mp);
}

LONG_PTR render(LPVWCLIPREQ r) {
    char key[12], how[16], asks[256];
    wsprintf(key, "%lu", (unsigned long)r->format);
    GetPrivateProfileString("asks", "order", "", asks, sizeof asks, k_ini);
    if (lstrlen(asks) + 12 < (int)sizeof asks) {
        lstrcat(asks, " ");
        lstrcat(asks, key);
    }
    WritePrivateProfileString("asks", "order", asks, k_ini);
    char warn[16];
    GetPrivateProfileString("warn", key, "", warn, sizeof warn, k_ini);
    if (warn[0]) r->warning = (DWORD)strtoul(warn, nullptr, 10);
    GetPrivateProfileString("render", key, r->format <= VWCF_RTF ? "text" : "refuse", how,
                            sizeof how, k_ini);
    if (lstrcmpi(how, "refuse") == 0) return 0;
    if (lstrcmpi(how, "bail") == 0) _UTBAILOUT(13);
    if (lstrcmpi(how, "none") == 0) return 1;
    if (lstrcmpi(how, "dib") == 0) {
        r->handle = dib_of();
    } else if (lstrcmpi(how, "wmf") == 0) {
        r->handle = wmf_of();
    } else {
        char text[24];
        wsprintf(text, "bit %s", key);
        r->handle = block_of(text, (DWORD)lstrlen(text) + 1);
        r->bytes = (DWORD)lstrlen(text);
    }
    return 1;
}

LONG_PTR print_layout(LPDEPRINTREC rec) {
    rec->mapping = (DWORD)GetPrivateProfileInt("print", "mapping", DEPRINTMAP_DEVICE, k_ini);
    rec->logical = DERECT32{0, 0, (LONG)GetPrivateProfileInt("print", "height", 100, k_ini),
                            (LONG)GetPrivateProfileInt("print", "width", 100, k_ini)};
    return 1;
}

LONG_PTR print_page(LPDEDISPLAYHDR h) {
    char answer[12];
    GetPrivateProfileString("print", "answer", "0", answer, sizeof answer, k_ini);
    HDC dc = h && h->draw ? h->draw->out_dc : 0;
    SIZE ext = {0, 0};
    POINT org = {0, 0};
    if (dc) {
        GetViewportExtEx(dc, &ext);
        GetViewportOrgEx(dc, &org);
    }
    char seen[48];
    wsprintf(seen, "%d %d %d %d", ext.cx, ext.cy, org.x, org.y);
    WritePrivateProfileString("print", "viewport", seen, k_ini);
    return strtol(answer, nullptr, 10);
}

} // namespace

W16EXPORT LONG_PTR DEPROC(WORD msg, WORD wparam, LPARAM lparam, LPVOID block) {
    LPDEDISPLAYHDR h = (LPDEDISPLAYHDR)block;
    switch (msg) {
    case DEM_GETINFO: return query(wparam);
    case DEM_SELECTALL: tell(h, 1); return 0;
    case DEM_SETSELECTION: {
        const VWSELECTREC* s = (const VWSELECTREC*)lparam;
        tell(h, s && s->start != s->end);
        return 0;
    }
    case DEM_RENDERCLIP: return render((LPVWCLIPREQ)lparam);
    case DEM_PRINTBEGIN: return 1;
    case DEM_PRINTLAYOUT: return print_layout((LPDEPRINTREC)lparam);
    case DEM_PRINTPAGE: return print_page(h);
    default: return 0;
    }
}

namespace {
const W16ORDINAL k_ordinals[] = {
    {DEPROC_ORDINAL, "DEPROC", W16_PROC(DEPROC)},
    {0, nullptr, nullptr},
};
} // namespace

W16_MODULE_DEF = {"TESTCLIP", k_ordinals, nullptr, nullptr, nullptr, nullptr, nullptr, 0};
