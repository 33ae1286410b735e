// Version information: a module file's version block is the content of its ".w16ver" section,
// found through the file's ELF section headers and read with DOS file calls, so the module is
// never loaded and none of its code runs. VerQueryValue walks the 16-bit block layout
// (impl/verinfo.h) with every length held inside the block.
#include <cstring>
#include <string>
#include <vector>
#include <w16/kernel.h>
#include <w16/ver.h>
#include <w16/impl/bytes.h>

namespace {

// The longest version block read: a block's length is one 16-bit word.
const uint32_t k_max_block = 0xFFFF;

// Reads count bytes at offset; false when the file is shorter.
bool read_at(HFILE h, uint64_t offset, void* out, UINT count) {
    if (offset > 0x7FFFFFFF || _llseek(h, (LONG)offset, 0) != (LONG)offset) return false;
    return _lread(h, out, count) == count;
}

uint64_t get_qword(const uint8_t* p) {
    return (uint64_t)w16::get_dword(p) | (uint64_t)w16::get_dword(p + 4) << 32;
}

// ELF header fields the reader needs, for either class:
//   offset (64-bit / 32-bit)  size     meaning
//   0                         4        0x7F, then "ELF"
//   4                         1        class: 1 = 32-bit, 2 = 64-bit
//   5                         1        data: 1 = little-endian
//   0x28 / 0x20               8 / 4    e_shoff: file offset of the section headers
//   0x3A / 0x2E               2        e_shentsize: size of one section header
//   0x3C / 0x30               2        e_shnum: number of section headers
//   0x3E / 0x32               2        e_shstrndx: index of the section-name table
// Section header (64-bit / 32-bit): 0 sh_name (4, offset into the name table), 0x18 / 0x10
// sh_offset, 0x20 / 0x14 sh_size (8 / 4 bytes each).
struct Section {
    uint64_t offset = 0, size = 0;
};

bool section_header(HFILE h, uint64_t shoff, unsigned entsize, unsigned index, bool wide,
                    uint32_t* name, Section* s) {
    uint8_t sh[64];
    if (!read_at(h, shoff + (uint64_t)index * entsize, sh, wide ? 64 : 40)) return false;
    *name = w16::get_dword(sh);
    s->offset = wide ? get_qword(sh + 0x18) : w16::get_dword(sh + 0x10);
    s->size = wide ? get_qword(sh + 0x20) : w16::get_dword(sh + 0x14);
    return true;
}

// Finds the ".w16ver" section of an ELF file; false when there is none or the headers are damaged.
bool find_version_section(HFILE h, Section* out) {
    uint8_t eh[64];
    if (!read_at(h, 0, eh, sizeof eh) || memcmp(eh, "\x7F\x45\x4C\x46", 4) != 0 || eh[5] != 1)
        return false;
    bool wide = eh[4] == 2;
    if (!wide && eh[4] != 1) return false;
    uint64_t shoff = wide ? get_qword(eh + 0x28) : w16::get_dword(eh + 0x20);
    unsigned entsize = w16::get_word(eh + (wide ? 0x3A : 0x2E));
    unsigned count = w16::get_word(eh + (wide ? 0x3C : 0x30));
    unsigned strndx = w16::get_word(eh + (wide ? 0x3E : 0x32));
    if (entsize < (wide ? 64u : 40u) || strndx >= count) return false;
    uint32_t ignored;
    Section names;
    if (!section_header(h, shoff, entsize, strndx, wide, &ignored, &names)) return false;
    static const char k_name[] = ".w16ver";
    for (unsigned i = 0; i < count; ++i) {
        uint32_t name;
        Section s;
        if (!section_header(h, shoff, entsize, i, wide, &name, &s)) return false;
        char text[sizeof k_name];
        if (name >= names.size || names.size - name < sizeof k_name) continue;
        if (!read_at(h, names.offset + name, text, sizeof text)) continue;
        if (memcmp(text, k_name, sizeof k_name) == 0) {
            *out = s;
            return true;
        }
    }
    return false;
}

// Reads the file's version block: its bytes up to the root block's own length.
bool read_block(LPCSTR file, std::vector<uint8_t>* block) {
    OFSTRUCT of;
    HFILE h = file ? OpenFile(file, &of, OF_READ) : HFILE_ERROR;
    if (h == HFILE_ERROR) return false;
    Section s;
    bool ok = find_version_section(h, &s) && s.size >= 4;
    if (ok) {
        uint32_t size = s.size > k_max_block ? k_max_block : (uint32_t)s.size;
        block->resize(size);
        ok = read_at(h, s.offset, block->data(), size);
        uint32_t length = ok ? w16::get_word(block->data()) : 0;
        ok = ok && length >= 4 && length <= size;
        if (ok) block->resize(length);
    }
    _lclose(h);
    return ok;
}

// A block of the layout at offset within limit: its key, value and where its children lie.
struct Node {
    uint32_t start, end;    // the block's bytes
    const char* key;        // NUL-terminated inside the block
    uint32_t value, length; // value offset and length
    uint32_t children;      // first child's offset
};

uint32_t align4(uint32_t v) {
    return (v + 3) & ~3u;
}

bool parse_node(const uint8_t* base, uint32_t at, uint32_t limit, Node* n) {
    if (at + 4 > limit) return false;
    uint32_t len = w16::get_word(base + at), vlen = w16::get_word(base + at + 2);
    if (len < 4 || at + len > limit) return false;
    uint32_t end = at + len, k = at + 4;
    while (k < end && base[k]) ++k;
    if (k >= end) return false;
    uint32_t value = align4(k + 1);
    if (value > end || vlen > end - value) return false;
    *n = Node{at, end, (const char*)base + at + 4, value, vlen, align4(value + vlen)};
    return true;
}

} // namespace

W16EXPORT DWORD GetFileVersionInfoSize(LPCSTR file, DWORD* handle) {
    if (handle) *handle = 0;
    std::vector<uint8_t> block;
    return read_block(file, &block) ? (DWORD)block.size() : 0;
}

W16EXPORT BOOL GetFileVersionInfo(LPCSTR file, DWORD, DWORD len, void* data) {
    std::vector<uint8_t> block;
    if (!data || len < 4 || !read_block(file, &block)) return FALSE;
    uint32_t n = len < block.size() ? (uint32_t)len : (uint32_t)block.size();
    memcpy(data, block.data(), n);
    w16::put_word((uint8_t*)data, (uint16_t)n);
    return TRUE;
}

W16EXPORT BOOL VerQueryValue(const void* block, LPCSTR path, void** value, UINT* len) {
    if (!block || !path || !value || !len) return FALSE;
    auto* base = (const uint8_t*)block;
    Node n;
    if (!parse_node(base, 0, w16::get_word(base), &n)) return FALSE;
    const char* p = path;
    for (;;) {
        while (*p == '\\') ++p;
        if (!*p) break;
        const char* e = p;
        while (*e && *e != '\\') ++e;
        std::string part(p, (size_t)(e - p));
        bool found = false;
        for (uint32_t at = n.children; at + 4 <= n.end;) {
            Node c;
            if (!parse_node(base, at, n.end, &c)) return FALSE;
            if (lstrcmpi(c.key, part.c_str()) == 0) {
                n = c;
                found = true;
                break;
            }
            at = align4(c.end);
        }
        if (!found) return FALSE;
        p = e;
    }
    *value = (void*)(base + n.value);
    *len = n.length;
    return TRUE;
}
