// The printers the Print dialogs offer: WIN.INI's [devices] and its default printer, the DEVMODE
// each starts with, and the DEVMODE and DEVNAMES blocks read and written with their bounds
// checked, as callers hand them in and take them back.
#include <cstring>
#include <strings.h>
#include "commdlg_private.h"
#include <w16/impl/gdi_impl.h>

namespace {

// The comma-separated fields of a profile value, spaces around each removed.
std::vector<std::string> fields(const char* s) {
    // Starts with one field, so even an empty value gives a vector of one empty string and callers
    // may read f[0] without a check.
    std::vector<std::string> out(1);
    for (; *s; ++s) {
        if (*s == ',')
            out.emplace_back();
        else
            out.back() += *s;
    }
    for (std::string& f : out) {
        // A field of blanks alone finds no position and becomes empty. "DRV, LPT1:" gives "DRV"
        // and "LPT1:".
        size_t a = f.find_first_not_of(' '), b = f.find_last_not_of(' ');
        f = a == std::string::npos ? "" : f.substr(a, b - a + 1);
    }
    return out;
}

// A zero-terminated name at an offset of the block, wholly inside it.
bool name_at(const char* base, DWORD size, WORD off, std::string* out) {
    // The name must start behind the header and before the end of the block. The search for its
    // terminator stops at the block's end, so a name without one is refused and not read past.
    if (off < sizeof(DEVNAMES) || off >= size) return false;
    const char* p = base + off;
    const void* end = memchr(p, 0, size - off);
    if (!end) return false;
    *out = std::string(p, (const char*)end - p);
    return true;
}

} // namespace

std::vector<CdPrinter> cd_printers() {
    std::vector<CdPrinter> out;
    std::vector<char> keys(4096);
    // A null key asks for the key names of the whole section, one after another, each with its own
    // terminator.
    int n = GetProfileString("devices", nullptr, "", keys.data(), (int)keys.size());
    for (int i = 0; i < n && keys[(size_t)i];) {
        std::string name = keys.data() + i;
        // Steps over the name and its terminator to the next key; an empty name ends the list.
        i += (int)name.size() + 1;
        char line[256];
        GetProfileString("devices", name.c_str(), "", line, sizeof line);
        std::vector<std::string> f = fields(line);
        // An entry without a driver name is left out. If it lists several ports, the first is
        // taken; with no port the string is empty.
        if (f[0].empty()) continue;
        out.push_back(CdPrinter{name, f[0], f.size() > 1 ? f[1] : ""});
    }
    return out;
}

bool cd_default_printer(CdPrinter* out) {
    char dev[128], drv[128], port[128];
    // One size is passed for all three buffers, so they must stay equally long.
    if (!w16_gdi_default_printer(dev, drv, port, sizeof dev, nullptr)) return false;
    *out = CdPrinter{dev, drv, port};
    return true;
}

void cd_initial_devmode(const CdPrinter& p, DEVMODE* dm) {
    w16_gdi_printer_devmode(p.device.c_str(), dm);
}

std::string cd_printer_text(const CdPrinter& p) {
    return p.device + " on " + p.port;
}

// DEVNAMES layout (the header, then the names it points at):
//   0  2  offset of the driver name
//   2  2  offset of the device name
//   4  2  offset of the output (port) name
//   6  2  flags (DN_DEFAULTPRN)
bool cd_read_devnames(HGLOBAL h, CdPrinter* out, WORD* flags) {
    // The size is taken first, so a block too small for the header is refused before it is read.
    DWORD size = GlobalSize(h);
    if (size < sizeof(DEVNAMES)) return false;
    const char* base = (const char*)GlobalLock(h);
    if (!base) return false;
    DEVNAMES dn;
    memcpy(&dn, base, sizeof dn);
    // All three names must lie within the block. On false, out may be partly filled and must not
    // be used.
    bool ok = name_at(base, size, dn.wDriverOffset, &out->driver) &&
              name_at(base, size, dn.wDeviceOffset, &out->device) &&
              name_at(base, size, dn.wOutputOffset, &out->port);
    if (flags) *flags = dn.wDefault;
    GlobalUnlock(h);
    return ok;
}

bool cd_write_devnames(HGLOBAL* h, const CdPrinter& p, WORD flags) {
    // The 3 is for the three terminators.
    size_t need = sizeof(DEVNAMES) + p.driver.size() + p.device.size() + p.port.size() + 3;
    // The offsets are WORDs, so a larger block could not be addressed.
    if (need > 0xFFFF) return false;
    if (!*h)
        *h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (DWORD)need);
    else if (GlobalSize(*h) < need) {
        // The new handle goes to a local first: if growing fails, the caller's handle still holds
        // the old block.
        HGLOBAL g = GlobalReAlloc(*h, (DWORD)need, GMEM_MOVEABLE | GMEM_ZEROINIT);
        if (!g) return false;
        *h = g;
    }
    char* base = *h ? (char*)GlobalLock(*h) : nullptr;
    if (!base) return false;
    DEVNAMES dn;
    // The names follow the 8-byte header in turn. For "DRV", "Laser" and "LPT1:" the offsets are
    // 8, 8 + 3 + 1 = 12 and 12 + 5 + 1 = 18, and the end is 24, equal to need.
    dn.wDriverOffset = sizeof(DEVNAMES);
    dn.wDeviceOffset = (WORD)(dn.wDriverOffset + p.driver.size() + 1);
    dn.wOutputOffset = (WORD)(dn.wDeviceOffset + p.device.size() + 1);
    dn.wDefault = flags;
    memcpy(base, &dn, sizeof dn);
    memcpy(base + dn.wDriverOffset, p.driver.c_str(), p.driver.size() + 1);
    memcpy(base + dn.wDeviceOffset, p.device.c_str(), p.device.size() + 1);
    memcpy(base + dn.wOutputOffset, p.port.c_str(), p.port.size() + 1);
    GlobalUnlock(*h);
    return true;
}

bool cd_read_devmode(HGLOBAL h, DEVMODE* dm) {
    // A larger block is accepted, as drivers may append their own data; that part is not read
    // here.
    if (!h || GlobalSize(h) < sizeof(DEVMODE)) return false;
    const void* p = GlobalLock(h);
    if (!p) return false;
    memcpy(dm, p, sizeof *dm);
    // The caller's name may fill the array without a terminator, and it is compared as a string
    // later.
    dm->dmDeviceName[CCHDEVICENAME - 1] = 0;
    GlobalUnlock(h);
    return true;
}

// Creates or grows the block if needed, then writes just the DEVMODE, so bytes that follow it in a
// larger block stay.
bool cd_write_devmode(HGLOBAL* h, const DEVMODE& dm) {
    if (!*h)
        *h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODE));
    else if (GlobalSize(*h) < sizeof(DEVMODE)) {
        HGLOBAL g = GlobalReAlloc(*h, sizeof(DEVMODE), GMEM_MOVEABLE | GMEM_ZEROINIT);
        if (!g) return false;
        *h = g;
    }
    void* p = *h ? GlobalLock(*h) : nullptr;
    if (!p) return false;
    memcpy(p, &dm, sizeof dm);
    GlobalUnlock(*h);
    return true;
}

// Works out the starting printer, then its DEVMODE, and returns 0 or the error code for PrintDlg.
DWORD cd_start_printer(const PRINTDLG* pd, CdPrinter* p, DEVMODE* dm) {
    CdPrinter def;
    bool have_default = cd_default_printer(&def);
    if (pd->hDevNames) {
        WORD flags = 0;
        if (!cd_read_devnames(pd->hDevNames, p, &flags)) return PDERR_PRINTERNOTFOUND;
        bool known = false;
        for (const CdPrinter& q : cd_printers())
            if (!strcasecmp(q.device.c_str(), p->device.c_str())) known = true;
        // The default printer is accepted even when [devices] does not list it.
        if (have_default && !strcasecmp(def.device.c_str(), p->device.c_str())) known = true;
        if (!known) return PDERR_PRINTERNOTFOUND;
        // The caller's block says that it names the default printer. If the default has changed
        // since, this is reported and the printer is not used.
        if ((flags & DN_DEFAULTPRN) &&
            (!have_default || strcasecmp(def.device.c_str(), p->device.c_str())))
            return PDERR_DEFAULTDIFFERENT;
    } else {
        if (!have_default) return PDERR_NODEFAULTPRN;
        *p = def;
    }
    DEVMODE given;
    // The given DEVMODE is used only if it belongs to the printer chosen. Its name field may hold
    // a cut-off name, so just the characters that fit are compared; otherwise the printer's own
    // initial DEVMODE is taken.
    if (pd->hDevMode && cd_read_devmode(pd->hDevMode, &given) &&
        !strncasecmp(given.dmDeviceName, p->device.c_str(), CCHDEVICENAME - 1))
        *dm = given;
    else
        cd_initial_devmode(*p, dm);
    return 0;
}
