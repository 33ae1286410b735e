// The version block a module carries, built at compile time in the 16-bit VS_VERSION_INFO layout
// and kept in the module file's ".w16ver" section, where the VER family reads it without loading
// the module. Only w16's own modules, the stand-ins and test modules declare one.
//
// Every block of the layout: 0 WORD length of the block with its children, 2 WORD length of its
// value, 4 key (NUL-terminated, padded to 4), then the value (padded to 4), then the children,
// each starting on a 4-byte boundary. The root's key is "VS_VERSION_INFO", so its value, the
// 52-byte VS_FIXEDFILEINFO, lies at offset 20.
#pragma once

#include <cstdint>
#include "../ver.h"

namespace w16 {

struct VersionBlock {
    uint8_t bytes[256];
};

struct VersionWriter {
    VersionBlock b{};
    unsigned at = 0;
    constexpr void word(unsigned v) {
        b.bytes[at++] = (uint8_t)v;
        b.bytes[at++] = (uint8_t)(v >> 8);
    }
    constexpr void dword(unsigned v) {
        word(v & 0xFFFF);
        word(v >> 16);
    }
    constexpr void text(const char* s) {
        while (*s) b.bytes[at++] = (uint8_t)*s++;
        b.bytes[at++] = 0;
    }
    constexpr void pad() {
        while (at % 4) b.bytes[at++] = 0;
    }
    // Starts a block: answers where its length word lies, filled in by close().
    constexpr unsigned open(const char* key, unsigned value_len) {
        unsigned start = at;
        word(0);
        word(value_len);
        text(key);
        pad();
        return start;
    }
    constexpr void close(unsigned start) {
        pad();
        b.bytes[start] = (uint8_t)(at - start);
        b.bytes[start + 1] = (uint8_t)((at - start) >> 8);
    }
    constexpr void string(const char* key, const char* value) {
        unsigned n = 0;
        while (value[n]) ++n;
        unsigned s = open(key, n + 1);
        text(value);
        close(s);
    }
};

// A block with the file and product version ms_hi.ms_lo.ls_hi.ls_lo, the file type (VFT_*) and,
// when product is not empty, the strings FileVersion and ProductVersion in the table 040904E4
// (US English, Windows ANSI) with the translation that names it.
constexpr VersionBlock make_version_block(unsigned ms_hi, unsigned ms_lo, unsigned ls_hi,
                                          unsigned ls_lo, const char* product, unsigned type) {
    VersionWriter w;
    unsigned root = w.open("VS_VERSION_INFO", 52);
    unsigned ms = ms_hi << 16 | ms_lo, ls = ls_hi << 16 | ls_lo;
    const unsigned fixed[13] = {(unsigned)VS_FFI_SIGNATURE,
                                (unsigned)VS_FFI_STRUCVERSION,
                                ms,
                                ls,
                                ms,
                                ls,
                                (unsigned)VS_FFI_FILEFLAGSMASK,
                                0,
                                (unsigned)VOS_DOS_WINDOWS16,
                                type,
                                0,
                                0,
                                0};
    for (unsigned v : fixed) w.dword(v);
    if (product && *product) {
        unsigned sfi = w.open("StringFileInfo", 0);
        unsigned table = w.open("040904E4", 0);
        w.string("FileVersion", product);
        w.string("ProductVersion", product);
        w.close(table);
        w.close(sfi);
        unsigned vfi = w.open("VarFileInfo", 0);
        unsigned var = w.open("Translation", 4);
        w.word(0x0409);
        w.word(0x04E4);
        w.close(var);
        w.close(vfi);
    }
    w.close(root);
    return w.b;
}

} // namespace w16

// Declares the module's version block; a module has at most one.
#define W16_VERSION_RESOURCE(ms_hi, ms_lo, ls_hi, ls_lo, product, type)                            \
    extern "C" __attribute__((used, section(".w16ver"), visibility("hidden")))                     \
    const w16::VersionBlock w16_version_block =                                                    \
        w16::make_version_block(ms_hi, ms_lo, ls_hi, ls_lo, product, type)
