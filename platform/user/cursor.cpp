// Cursors as objects of their own: the system cursors (IDC_*), one handle each for the session,
// and cursors of module resources (a cursor group naming RT_CURSOR images, each a hotspot before
// a monochrome DIB of XOR rows then AND rows), loaded once and shared as Windows shares them.
#include <string>
#include <vector>
#include "user_private.h"
#include <w16/impl/bytes.h>
#include <w16/impl/handles.h>
#include <w16/impl/testapi.h>

namespace {

struct UCURSOR {
    HINSTANCE inst = 0;         // 0 for a system cursor
    std::string name;           // the resource's name, or "#id"
    const void* data = nullptr; // the resource bytes it came from (a reloaded module differs)
    POINT hotspot{};
    SIZE size{};
};

struct CursorState {
    w16::HandleTable<UCURSOR> table{w16::HT_MISC_FIRST, w16::HT_MISC_STEP, w16::HT_MISC_COUNT};
};

CursorState& cs() {
    static CursorState* s = new CursorState;
    return *s;
}

std::string key_of(LPCSTR name) {
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(LOWORD((uintptr_t)name));
    return name;
}

// The bytes of a resource and their size, or nullptr.
const uint8_t* resource(HINSTANCE inst, LPCSTR name, LPCSTR type, DWORD* size) {
    HRSRC r = FindResource(inst, name, type);
    if (!r) return nullptr;
    HGLOBAL g = LoadResource(inst, r);
    *size = SizeofResource(inst, r);
    return g ? (const uint8_t*)LockResource(g) : nullptr;
}

// Reads an RT_CURSOR image: hotspot, then a monochrome DIB whose height counts the XOR and the
// AND rows; answers false for anything damaged or cut short.
bool parse_image(const uint8_t* p, DWORD size, UCURSOR* c) {
    if (size < 4 + 40) return false;
    DWORD header = w16::get_dword(p + 4);
    int32_t w = (int32_t)w16::get_dword(p + 8), h = (int32_t)w16::get_dword(p + 12);
    WORD planes = w16::get_word(p + 16), bits = w16::get_word(p + 18);
    if (header < 40 || header > size - 4 || w < 1 || w > 256 || h < 2 || h > 512 || h % 2 ||
        planes != 1 || bits != 1)
        return false;
    DWORD colours = w16::get_dword(p + 4 + 32);
    if (colours == 0 || colours > 2) colours = 2;
    DWORD stride = ((DWORD)w + 31) / 32 * 4;
    DWORD need = 4 + header + colours * 4 + stride * (DWORD)h;
    if (need > size) return false;
    c->hotspot = POINT{(int)w16::get_word(p), (int)w16::get_word(p + 2)};
    c->size = SIZE{(int)w, (int)(h / 2)};
    return c->hotspot.x < w && c->hotspot.y < h / 2;
}

// The RT_CURSOR image a cursor group names for the screen: the one of the system's cursor size,
// else the first. Answers the image's id, 0 when the directory is damaged.
WORD pick_image(const uint8_t* dir, DWORD size) {
    if (size < 6 || w16::get_word(dir + 2) != 2) return 0;
    int count = w16::get_word(dir + 4);
    if (count < 1 || size < 6 + (DWORD)count * 14) return 0;
    int best = 0;
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = dir + 6 + i * 14;
        if (w16::get_word(e) == GetSystemMetrics(SM_CXCURSOR)) {
            best = i;
            break;
        }
    }
    return w16::get_word(dir + 6 + best * 14 + 12);
}

// The system cursor for an IDC_ id, made on first use; 0 for an id that names none.
HCURSOR system_cursor(WORD id) {
    static const WORD ids[] = {32512, 32513, 32514, 32515, 32516, 32640,
                               32641, 32642, 32643, 32644, 32645};
    bool known = false;
    for (WORD k : ids) known |= k == id;
    if (!known) return 0;
    std::string name = "#" + std::to_string(id);
    HCURSOR found = 0;
    cs().table.each([&](uint16_t h, UCURSOR* c) {
        if (!c->inst && c->name == name) found = h;
    });
    if (found) return found;
    auto* c = new UCURSOR;
    c->name = name;
    int cx = GetSystemMetrics(SM_CXCURSOR), cy = GetSystemMetrics(SM_CYCURSOR);
    c->size = SIZE{cx, cy};
    // The arrow points with its tip, the up arrow with its point; the others have their middle.
    c->hotspot = id == 32512 ? POINT{0, 0} : id == 32516 ? POINT{cx / 2, 0} : POINT{cx / 2, cy / 2};
    HCURSOR h = cs().table.add(c);
    if (!h) delete c;
    return h;
}

} // namespace

void user_cursors_session_end() {
    std::vector<uint16_t> all;
    cs().table.each([&](uint16_t h, UCURSOR*) { all.push_back(h); });
    for (uint16_t h : all) delete cs().table.remove(h);
}

// The system cursor for instance 0, else the module's cursor group (or single RT_CURSOR image)
// of that name; the same resource answers the same handle for as long as its module is loaded.
W16EXPORT HCURSOR LoadCursor(HINSTANCE inst, LPCSTR name) {
    if (!name) return 0;
    if (!inst) return IS_INTRESOURCE(name) ? system_cursor(LOWORD((uintptr_t)name)) : 0;
    if (!IS_INTRESOURCE(name) && !name[0]) return 0;
    DWORD size = 0;
    const uint8_t* p = nullptr;
    if (const uint8_t* dir = resource(inst, name, RT_GROUP_CURSOR, &size)) {
        WORD id = pick_image(dir, size);
        p = id ? resource(inst, MAKEINTRESOURCE(id), RT_CURSOR, &size) : nullptr;
    } else {
        p = resource(inst, name, RT_CURSOR, &size);
    }
    if (!p) return 0;
    std::string key = key_of(name);
    HCURSOR found = 0;
    cs().table.each([&](uint16_t h, UCURSOR* c) {
        if (c->inst == inst && c->name == key && c->data == p) found = h;
    });
    if (found) return found;
    auto* c = new UCURSOR;
    c->inst = inst;
    c->name = key;
    c->data = p;
    HCURSOR h = parse_image(p, size, c) ? cs().table.add(c) : 0;
    if (!h) delete c;
    return h;
}

// Loaded cursors belong to their resource and stay; answers whether the handle is a cursor.
W16EXPORT BOOL DestroyCursor(HCURSOR cursor) {
    return cs().table.get(cursor) ? TRUE : FALSE;
}

W16API BOOL w16_test_cursor(HCURSOR cursor, POINT* hotspot, SIZE* size) {
    UCURSOR* c = cs().table.get(cursor);
    if (!c) return FALSE;
    if (hotspot) *hotspot = c->hotspot;
    if (size) *size = c->size;
    return TRUE;
}
