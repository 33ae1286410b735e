// CONFIG.SYS without the file-activity logger: every line holding TRAXEL.COM goes, every other
// line keeps its bytes and its own ending (CR LF, LF, CR, or none on a last line), whatever its
// length. The new text is made whole in a temporary file and, when that lies on another drive,
// copied beside CONFIG.SYS; only then is the old file replaced, so a read-only CONFIG.SYS, a
// failed write or a full disk leave it as it was.
#include <cstring>
#include <w16/dos.h>
#include "rem_private.h"

namespace {

// The largest CONFIG.SYS that is rewritten.
const LONG k_max_config = 1L << 20;
const char k_config[] = "c:\\config.sys";

// Reads a whole file into a global block; 0 when it cannot be read or is too large.
HGLOBAL read_all(LPCSTR path, LONG* size) {
    HFILE h = _lopen(path, READ);
    if (h == HFILE_ERROR) return 0;
    LONG n = _llseek(h, 0, 2);
    HGLOBAL block = n >= 0 && n <= k_max_config ? GlobalAlloc(GMEM_MOVEABLE, (DWORD)n + 1) : 0;
    if (block) {
        _llseek(h, 0, 0);
        if (_hread(h, GlobalLock(block), n) != n) {
            GlobalUnlock(block);
            GlobalFree(block);
            block = 0;
        } else {
            GlobalUnlock(block);
        }
    }
    _lclose(h);
    *size = n;
    return block;
}

// Whether the line (without its ending) names the logger, in any case.
BOOL names_logger(const char* line, LONG len) {
    static const char k_name[] = "TRAXEL.COM";
    const LONG n = (LONG)sizeof k_name - 1;
    for (LONG i = 0; i + n <= len; ++i) {
        char part[sizeof k_name];
        memcpy(part, line + i, (size_t)n);
        part[n] = 0;
        AnsiUpperBuff(part, (UINT)n);
        if (!memcmp(part, k_name, (size_t)n)) return TRUE;
    }
    return FALSE;
}

// Writes the kept lines of text into the open file; FALSE when a write fails.
BOOL write_kept_lines(HFILE out, const char* text, LONG size, BOOL* changed) {
    LONG at = 0;
    while (at < size) {
        LONG end = at;
        while (end < size && text[end] != '\r' && text[end] != '\n') ++end;
        LONG next = end;
        if (next < size && text[next] == '\r') ++next;
        if (next < size && text[next] == '\n' && (next == end || text[next - 1] == '\r')) ++next;
        if (names_logger(text + at, end - at)) {
            *changed = TRUE;
        } else if (_hwrite(out, text + at, next - at) != next - at) {
            return FALSE;
        }
        at = next;
    }
    return TRUE;
}

// Copies the temporary file's text into a new file beside CONFIG.SYS; FALSE when it cannot.
BOOL copy_beside(LPCSTR from, LPCSTR to) {
    LONG size = 0;
    HGLOBAL block = read_all(from, &size);
    if (!block) return FALSE;
    HFILE out = _lcreat(to, 0);
    BOOL ok = out != HFILE_ERROR && _hwrite(out, GlobalLock(block), size) == size;
    GlobalUnlock(block);
    GlobalFree(block);
    if (out != HFILE_ERROR) _lclose(out);
    if (!ok) DosDelete(to);
    return ok;
}

} // namespace

void rem_filter_config_sys(void) {
    char temp[144];
    if (!GetTempFileName(0, "qx", 0, temp)) return;
    LONG size = 0;
    HGLOBAL text = read_all(k_config, &size);
    if (!text) {
        DosDelete(temp);
        return;
    }
    HFILE out = _lopen(temp, WRITE);
    BOOL changed = FALSE;
    BOOL ok =
        out != HFILE_ERROR && write_kept_lines(out, (const char*)GlobalLock(text), size, &changed);
    if (out != HFILE_ERROR) {
        _lclose(out);
    }
    GlobalUnlock(text);
    GlobalFree(text);
    char letter = temp[0];
    AnsiUpperBuff(&letter, 1);
    const char beside[] = "c:\\config.$$$";
    if (ok && changed && letter != 'C') {
        ok = copy_beside(temp, beside);
        DosDelete(temp);
        lstrcpy(temp, beside);
    }
    UINT attr = 0;
    if (ok && changed && DosGetFileAttr(k_config, &attr) == 0 && !(attr & DOSATTR_READONLY) &&
        DosDelete(k_config) == 0) {
        if (DosRename(temp, k_config) != 0) {
            copy_beside(temp, k_config);
            DosDelete(temp);
        }
    } else {
        DosDelete(temp);
    }
    DosSetFileAttr("c:\\kavwait.log", DOSATTR_NORMAL);
    DosDelete("c:\\kavwait.log");
    DosSetFileAttr("c:\\kavtrail.log", DOSATTR_NORMAL);
    DosDelete("c:\\kavtrail.log");
}
