// Fonts: CreateFont(Indirect), the table that maps the Windows faces onto installed fonts found
// through fontconfig, and the realisation of a logical font at a device size as a FreeType face
// with its TEXTMETRIC, advances measured from outlines and one-bit glyphs rendered when drawn
// (hinted for monochrome, no anti-aliasing), kept in a cache bounded in fonts and image bytes.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_GLYPH_H
#include <fontconfig/fontconfig.h>
#include <cmath>
#include <deque>
#include <map>
#include <cstdlib>
#include <cstring>
#include <w16/kernel.h>
#include <strings.h>
#include "gdi_private.h"
#include <w16/impl/gdi_impl.h>

namespace {

enum Look { LOOK_SANS, LOOK_SERIF, LOOK_MONO };

struct FaceMap {
    const char* windows;
    Look look;
};

// The Windows faces the system asks for, and the kind of installed face that stands in for each.
const FaceMap k_faces[] = {
    {"Times New Roman", LOOK_SERIF},
    {"Tms Rmn", LOOK_SERIF},
    {"Times", LOOK_SERIF},
    {"MS Serif", LOOK_SERIF},
    {"Roman", LOOK_SERIF},
    {"Symbol", LOOK_SERIF},
    {"Arial", LOOK_SANS},
    {"Helv", LOOK_SANS},
    {"Helvetica", LOOK_SANS},
    {"MS Sans Serif", LOOK_SANS},
    {"System", LOOK_SANS},
    {"Small Fonts", LOOK_SANS},
    {"Wingdings", LOOK_SANS},
    {"Courier New", LOOK_MONO},
    {"Courier", LOOK_MONO},
    {"Fixedsys", LOOK_MONO},
    {"Terminal", LOOK_MONO},
    {"Modern", LOOK_MONO},
};

const char* k_family[] = {"Liberation Sans", "Liberation Serif", "Liberation Mono"};
// What GetTextFace answers for a face that is not in the table.
const char* k_fallback_name[] = {"Arial", "Times New Roman", "Courier New"};

FT_Library ft() {
    static FT_Library lib = nullptr;
    if (!lib && FT_Init_FreeType(&lib) != 0) lib = nullptr;
    return lib;
}

// Asks fontconfig for the file of the installed face; answers false when there is none.
bool match_file(Look look, bool bold, bool italic, std::string* path, int* index) {
    static bool inited = false;
    if (!inited) inited = FcInit();
    if (!inited) return false;
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, (const FcChar8*)k_family[look]);
    FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult res;
    FcPattern* m = FcFontMatch(nullptr, p, &res);
    FcPatternDestroy(p);
    if (!m) return false;
    FcChar8* file = nullptr;
    int idx = 0;
    bool ok = FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch;
    if (ok) {
        *path = (const char*)file;
        FcPatternGetInteger(m, FC_INDEX, 0, &idx);
        *index = idx;
    }
    FcPatternDestroy(m);
    return ok;
}

// The file of the installed face for a look and style, asked of fontconfig once per session.
bool find_file(Look look, bool bold, bool italic, std::string* path, int* index) {
    struct Found {
        bool asked = false, ok = false;
        std::string path;
        int index = 0;
    };
    static Found found[3][2][2];
    Found& f = found[look][bold][italic];
    if (!f.asked) {
        f.asked = true;
        f.ok = match_file(look, bold, italic, &f.path, &f.index);
    }
    *path = f.path;
    *index = f.index;
    return f.ok;
}

int round_div(int64_t a, int64_t b) {
    if (b == 0) return 0;
    return (int)(a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b));
}

// Code page 437 (the OEM character set) above 0x7F, as Unicode.
const uint16_t k_cp437[128] = {
    0xC7,   0xFC,   0xE9,   0xE2,   0xE4,   0xE0,   0xE5,   0xE7,   0xEA,   0xEB,   0xE8,   0xEF,
    0xEE,   0xEC,   0xC4,   0xC5,   0xC9,   0xE6,   0xC6,   0xF4,   0xF6,   0xF2,   0xFB,   0xF9,
    0xFF,   0xD6,   0xDC,   0xA2,   0xA3,   0xA5,   0x20A7, 0x192,  0xE1,   0xED,   0xF3,   0xFA,
    0xF1,   0xD1,   0xAA,   0xBA,   0xBF,   0x2310, 0xAC,   0xBD,   0xBC,   0xA1,   0xAB,   0xBB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x3B1,  0xDF,   0x393,  0x3C0,  0x3A3,  0x3C3,  0xB5,   0x3C4,  0x3A6,  0x398,  0x3A9,  0x3B4,
    0x221E, 0x3C6,  0x3B5,  0x2229, 0x2261, 0xB1,   0x2265, 0x2264, 0x2320, 0x2321, 0xF7,   0x2248,
    0xB0,   0x2219, 0xB7,   0x221A, 0x207F, 0xB2,   0x25A0, 0xA0};
// Windows ANSI (1252) from 0x80 to 0x9F, as Unicode (0 where 1252 has no character).
const uint16_t k_cp1252[32] = {0x20AC, 0,      0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021,
                               0x2C6,  0x2030, 0x160,  0x2039, 0x152,  0,      0x17D,  0,
                               0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                               0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0,      0x17E,  0x178};
// The Symbol character set's letters are Greek: A..Z and a..z as Unicode.
const uint16_t k_symbol_upper[26] = {0x391, 0x392, 0x3A7, 0x394, 0x395, 0x3A6, 0x393, 0x397, 0x399,
                                     0x3D1, 0x39A, 0x39B, 0x39C, 0x39D, 0x39F, 0x3A0, 0x398, 0x3A1,
                                     0x3A3, 0x3A4, 0x3A5, 0x3C2, 0x3A9, 0x39E, 0x3A8, 0x396};

} // namespace

uint32_t gdi_char_code(int charset, unsigned char c) {
    if (charset == OEM_CHARSET) return c < 0x80 ? c : k_cp437[c - 0x80];
    if (charset == SYMBOL_CHARSET) {
        if (c >= 'A' && c <= 'Z') return k_symbol_upper[c - 'A'];
        if (c >= 'a' && c <= 'z') {
            uint32_t u = k_symbol_upper[c - 'a'];
            return u == 0x3C2 ? 0x3D6 : u == 0x3D1 ? 0x3C6 : u + 0x20;
        }
        return c;
    }
    if (c >= 0x80 && c < 0xA0) return k_cp1252[c - 0x80];
    return c;
}

// Every DC draws with the same table of faces, so a printer DC offers what the screen does.
W16API std::vector<std::string> w16_gdi_faces(HDC hdc) {
    std::vector<std::string> out;
    if (!gdi_dc(hdc)) return out;
    for (const FaceMap& m : k_faces) out.push_back(m.windows);
    return out;
}

W16EXPORT HFONT CreateFontIndirect(const LOGFONT* lf) {
    if (!lf) return 0;
    W16GDIOBJ* o = new W16GDIOBJ;
    o->kind = GK_FONT;
    o->font = *lf;
    o->font.lfFaceName[LF_FACESIZE - 1] = 0;
    return gdi_add(o);
}

W16EXPORT HFONT CreateFont(int height, int width, int escapement, int orientation, int weight,
                           BYTE italic, BYTE underline, BYTE strikeout, BYTE charset,
                           BYTE outprecision, BYTE clipprecision, BYTE quality, BYTE pitchandfamily,
                           LPCSTR face) {
    LOGFONT lf{height,    width,   escapement,   orientation,   weight,  italic,         underline,
               strikeout, charset, outprecision, clipprecision, quality, pitchandfamily, {}};
    if (face) strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

// What a face's advances depend on: the installed face (its look and style), the character set
// that maps bytes onto its glyphs, and the pixel size.
struct AdvanceKey {
    int look, bold, italic, charset, xppem, ppem;
    auto operator<=>(const AdvanceKey&) const = default;
};
// The hinted advance of each byte's glyph in whole pixels, -1 where the glyph cannot be loaded.
struct Advances {
    int raw[256];
};

// Loads every byte's glyph outline (no image is rendered) for its advance; characters without a
// glyph of their own share one, which is loaded once.
static void load_advances(FT_Face face, int charset, Advances* out) {
    FT_UInt index[256];
    for (int c = 0; c < 256; ++c) {
        FT_UInt gi = FT_Get_Char_Index(face, gdi_char_code(charset, (unsigned char)c));
        index[c] = gi;
        out->raw[c] = -2;
        for (int k = 0; k < c && out->raw[c] == -2; ++k)
            if (index[k] == gi) out->raw[c] = out->raw[k];
        if (out->raw[c] != -2) continue;
        if (FT_Load_Glyph(face, gi, FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
            out->raw[c] = -1;
        else
            out->raw[c] = (int)((face->glyph->metrics.horiAdvance + 32) >> 6);
    }
}

// The advances of a face at a size, loaded once and kept for the session (the last 1,024 sizes
// asked), so that fonts realised again after they left the cache, or differing only in underline
// or strike-out, load no glyph.
static const Advances& face_advances(FT_Face face, const AdvanceKey& key) {
    static std::map<AdvanceKey, Advances>* tables = new std::map<AdvanceKey, Advances>;
    static std::deque<AdvanceKey>* order = new std::deque<AdvanceKey>;
    auto it = tables->find(key);
    if (it != tables->end()) return it->second;
    if (order->size() >= 1024) {
        tables->erase(order->front());
        order->pop_front();
    }
    Advances& a = (*tables)[key];
    order->push_back(key);
    load_advances(face, key.charset, &a);
    return a;
}

// Gives every character of a new realisation its advance from the glyphs' metrics, without
// rendering any image, so that realising a font costs the same at any size; answers the widest
// advance of the characters from the blank up, emboldening not counted.
static int measure_glyphs(W16FONTREAL* f, const AdvanceKey& key) {
    FT_Face face = (FT_Face)f->face;
    const Advances* adv = face ? &face_advances(face, key) : nullptr;
    int widest = 0;
    for (int c = 0; c < 256; ++c) {
        W16GLYPH& g = f->glyphs[c];
        int a = (f->tm.tmHeight + 1) / 2;
        if (adv) {
            if (adv->raw[c] < 0) continue;
            a = adv->raw[c];
            // Emboldening repeats each pixel one to the right, so the glyph is one pixel wider.
            g.advance = a + (f->synth_bold ? 1 : 0);
        } else {
            g.advance = a;
        }
        if (c >= 0x20 && a > widest) widest = a;
    }
    return widest;
}

// Makes the realisation of lf at device height h (cell height when > 0, character height when
// < 0, a default when 0) and device width w (0: the face's own proportions).
static W16FONTREAL* realise(const LOGFONT& lf, int h, int w, int dpi) {
    W16FONTREAL* f = new W16FONTREAL;
    f->key_h = h;
    f->key_w = w;
    Look look = LOOK_SANS;
    const char* name = nullptr;
    for (const FaceMap& m : k_faces)
        if (!strcasecmp(m.windows, lf.lfFaceName)) {
            look = m.look;
            name = m.windows;
        }
    if (!name) {
        int family = lf.lfPitchAndFamily & 0xF0;
        if (family == FF_ROMAN)
            look = LOOK_SERIF;
        else if (family == FF_MODERN || (lf.lfPitchAndFamily & 3) == FIXED_PITCH)
            look = LOOK_MONO;
        name = k_fallback_name[look];
    }
    f->face_name = name;
    f->charset = lf.lfCharSet;
    if (!strcasecmp(name, "Symbol")) f->charset = SYMBOL_CHARSET;
    if (!strcasecmp(name, "Terminal")) f->charset = OEM_CHARSET;
    f->escapement = lf.lfEscapement;
    bool bold = lf.lfWeight >= 600, italic = lf.lfItalic != 0;
    if (h == 0) h = round_div((int64_t)16 * dpi, 96);
    std::string path;
    int index = 0;
    FT_Face face = nullptr;
    if (ft() && find_file(look, bold, italic, &path, &index))
        if (FT_New_Face(ft(), path.c_str(), index, &face) != 0) face = nullptr;
    TEXTMETRIC& tm = f->tm;
    tm.tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    tm.tmItalic = italic;
    tm.tmUnderlined = lf.lfUnderline != 0;
    tm.tmStruckOut = lf.lfStrikeOut != 0;
    tm.tmFirstChar = 0x1E;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmCharSet = (BYTE)f->charset;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = dpi;
    int family = look == LOOK_SERIF ? FF_ROMAN : look == LOOK_MONO ? FF_MODERN : FF_SWISS;
    // TMPF_FIXED_PITCH set means a variable-pitch font, as in Windows.
    tm.tmPitchAndFamily =
        (BYTE)(family | TMPF_TRUETYPE | TMPF_VECTOR | (look == LOOK_MONO ? 0 : TMPF_FIXED_PITCH));
    int asc_u = 0, desc_u = 0, upem = 2048, avg_u = 0, gap_u = 0;
    if (face) {
        upem = face->units_per_EM ? face->units_per_EM : 2048;
        TT_OS2* os2 = (TT_OS2*)FT_Get_Sfnt_Table(face, FT_SFNT_OS2);
        TT_HoriHeader* hh = (TT_HoriHeader*)FT_Get_Sfnt_Table(face, FT_SFNT_HHEA);
        if (os2 && os2->version != 0xFFFF) {
            asc_u = os2->usWinAscent;
            desc_u = os2->usWinDescent;
            avg_u = os2->xAvgCharWidth;
        }
        if (asc_u + desc_u <= 0) {
            asc_u = face->ascender;
            desc_u = -face->descender;
        }
        if (hh) gap_u = hh->Ascender - hh->Descender + hh->Line_Gap - (asc_u + desc_u);
        if (gap_u < 0) gap_u = 0;
    }
    if (asc_u + desc_u <= 0) {
        asc_u = 1854;
        desc_u = 434;
        upem = 2048;
    }
    if (h > 0) {
        tm.tmHeight = h;
        tm.tmAscent = round_div((int64_t)h * asc_u, asc_u + desc_u);
        tm.tmDescent = h - tm.tmAscent;
        f->ppem = round_div((int64_t)h * upem, asc_u + desc_u);
    } else {
        f->ppem = -h;
        tm.tmAscent = round_div((int64_t)f->ppem * asc_u, upem);
        tm.tmDescent = round_div((int64_t)f->ppem * desc_u, upem);
        tm.tmHeight = tm.tmAscent + tm.tmDescent;
    }
    if (f->ppem < 1) f->ppem = 1;
    tm.tmInternalLeading = tm.tmHeight - f->ppem;
    if (tm.tmInternalLeading < 0) tm.tmInternalLeading = 0;
    tm.tmExternalLeading = round_div((int64_t)gap_u * f->ppem, upem);
    int natural_avg = round_div((int64_t)avg_u * f->ppem, upem);
    int xppem = f->ppem;
    if (w > 0 && natural_avg > 0) xppem = round_div((int64_t)f->ppem * w, natural_avg);
    if (xppem < 1) xppem = 1;
    tm.tmAveCharWidth = w > 0 ? w : natural_avg;
    if (face) {
        FT_Set_Pixel_Sizes(face, (FT_UInt)xppem, (FT_UInt)f->ppem);
        bool face_bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
        bool face_italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
        if (bold && !face_bold) f->synth_bold = 1;
        f->synth_italic = italic && !face_italic;
        FT_Matrix mtx{0x10000, 0, 0, 0x10000};
        if (f->synth_italic) mtx.xy = 0x5000;
        if (f->escapement) {
            double a = f->escapement * M_PI / 1800.0;
            FT_Matrix rot{(FT_Fixed)(cos(a) * 0x10000), (FT_Fixed)(-sin(a) * 0x10000),
                          (FT_Fixed)(sin(a) * 0x10000), (FT_Fixed)(cos(a) * 0x10000)};
            FT_Matrix_Multiply(&rot, &mtx);
        }
        FT_Set_Transform(face, &mtx, nullptr);
        f->underline_pos = round_div(-(int64_t)face->underline_position * f->ppem, upem);
        f->underline_thick = round_div((int64_t)face->underline_thickness * f->ppem, upem);
    } else {
        f->underline_pos = 1;
    }
    if (f->underline_pos < 1) f->underline_pos = 1;
    if (f->underline_thick < 1) f->underline_thick = 1;
    f->strike_pos = round_div((int64_t)tm.tmAscent * 3, 10);
    f->face = face;
    tm.tmOverhang = f->synth_bold + (f->synth_italic ? (tm.tmHeight - 1) / 4 : 0);
    tm.tmMaxCharWidth =
        measure_glyphs(f, AdvanceKey{look, bold, italic, f->charset, xppem, f->ppem});
    if (tm.tmAveCharWidth <= 0) tm.tmAveCharWidth = gdi_glyph_advance(f, 'x');
    return f;
}

namespace {

// Realisations kept for the session, the most recently used first: at most k_max_fonts of them,
// and glyph images of at most k_max_image_bytes in all, so that a document cycling through many
// large fonts neither renders nor keeps more than a bounded amount.
const size_t k_max_fonts = 64;
const size_t k_max_image_bytes = 8u << 20;
std::vector<W16FONTREAL*>& font_cache() {
    static std::vector<W16FONTREAL*>* cache = new std::vector<W16FONTREAL*>;
    return *cache;
}
size_t g_image_bytes = 0;
DWORD g_images_rendered = 0;

// Drops one glyph's image; it is rendered again when the character is next drawn.
void drop_image(W16FONTREAL* f, W16GLYPH& g) {
    f->image_bytes -= g.bits.size();
    g_image_bytes -= g.bits.size();
    std::vector<uint8_t>().swap(g.bits);
    g.rendered = false;
}

// Frees a realisation with its face and images.
void font_free(W16FONTREAL* f) {
    for (W16GLYPH& g : f->glyphs)
        if (g.rendered) drop_image(f, g);
    if (f->face) FT_Done_Face((FT_Face)f->face);
    delete f;
}

// Brings the glyph images back within their budget: the images of the least recently used
// realisations go first, then the other images of the realisation being drawn; the glyph that
// was just rendered stays.
void trim_images(W16FONTREAL* drawing, const W16GLYPH* keep) {
    std::vector<W16FONTREAL*>& cache = font_cache();
    for (size_t i = cache.size(); i-- > 0 && g_image_bytes > k_max_image_bytes;) {
        W16FONTREAL* f = cache[i] == drawing ? nullptr : cache[i];
        for (int c = 0; f && c < 256 && f->image_bytes; ++c)
            if (f->glyphs[c].rendered) drop_image(f, f->glyphs[c]);
    }
    for (int c = 0; c < 256 && g_image_bytes > k_max_image_bytes; ++c) {
        W16GLYPH& g = drawing->glyphs[c];
        if (g.rendered && &g != keep) drop_image(drawing, g);
    }
}

} // namespace

// Renders the glyph's one-bit image when it is not held (its advance was measured when the font
// was realised), and keeps it within the images' budget.
const W16GLYPH& gdi_glyph(W16FONTREAL* f, unsigned char c) {
    W16GLYPH& g = f->glyphs[c];
    if (g.rendered) return g;
    g.rendered = true;
    ++g_images_rendered;
    FT_Face face = (FT_Face)f->face;
    if (!face) return g;
    FT_UInt gi = FT_Get_Char_Index(face, gdi_char_code(f->charset, c));
    if (FT_Load_Glyph(face, gi, FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) return g;
    FT_GlyphSlot slot = face->glyph;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return g;
    FT_Bitmap& bm = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.w = (int)bm.width;
    g.h = (int)bm.rows;
    g.pitch = (g.w + 7) / 8 + (f->synth_bold ? 1 : 0);
    int pitch = g.pitch;
    g.bits.assign((size_t)pitch * g.h, 0);
    f->image_bytes += g.bits.size();
    g_image_bytes += g.bits.size();
    // Rows are copied a byte at a time (both are one bit a pixel, high bit first), the bits past
    // the glyph's width cleared.
    int bytes = (g.w + 7) / 8;
    uint8_t last_mask = (g.w & 7) ? (uint8_t)(0xFF << (8 - (g.w & 7))) : 0xFF;
    for (int y = 0; y < g.h; ++y) {
        const uint8_t* src = bm.buffer + (ptrdiff_t)y * bm.pitch;
        uint8_t* dst = g.bits.data() + (size_t)y * pitch;
        for (int i = 0; i < bytes; ++i) dst[i] = i + 1 == bytes ? src[i] & last_mask : src[i];
        // Emboldening repeats each pixel one to the right, as Windows' simulated bold does.
        if (f->synth_bold) {
            uint8_t carry = 0;
            for (int i = 0; i < pitch; ++i) {
                uint8_t b = dst[i];
                dst[i] = (uint8_t)(b | b >> 1 | carry);
                carry = (uint8_t)((b & 1) << 7);
            }
        }
    }
    if (f->synth_bold) g.w += 1;
    if (g_image_bytes > k_max_image_bytes) trim_images(f, &g);
    return g;
}

// Whether two logical fonts ask for the same realisation (faces compared without case).
static bool same_font(const LOGFONT& a, const LOGFONT& b) {
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline &&
           a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfPitchAndFamily == b.lfPitchAndFamily &&
           strncasecmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

// The realisation for the DC's font at the DC's current scale. Realisations are kept in one
// cache for the session, so fonts made again and again for each paint cost their FreeType work
// once.
W16FONTREAL* gdi_dc_font(W16DC* dc) {
    std::vector<W16FONTREAL*>& cache = font_cache();
    W16GDIOBJ* o = gdi_obj(dc->st.font, GK_FONT);
    if (!o) o = gdi_stock(SYSTEM_FONT);
    int h = o->font.lfHeight, w = o->font.lfWidth;
    int dh = gdi_ly_to_dy_len(dc, h < 0 ? -h : h);
    if (h < 0) dh = -dh;
    int dw = gdi_lx_to_dx_len(dc, w < 0 ? -w : w);
    if (h != 0 && dh == 0) dh = h < 0 ? -1 : 1;
    for (size_t i = 0; i < cache.size(); ++i) {
        W16FONTREAL* f = cache[i];
        if (f->key_h == dh && f->key_w == dw && f->dpi == dc->dpi_y && same_font(f->lf, o->font)) {
            cache.erase(cache.begin() + (long)i);
            cache.insert(cache.begin(), f);
            return f;
        }
    }
    if (cache.size() >= k_max_fonts) {
        font_free(cache.back());
        cache.pop_back();
    }
    W16FONTREAL* f = realise(o->font, dh, dw, dc->dpi_y);
    f->lf = o->font;
    f->dpi = dc->dpi_y;
    cache.insert(cache.begin(), f);
    return f;
}

W16API void w16_gdi_font_stats(W16FONTSTATS* out) {
    if (!out) return;
    out->realisations = (DWORD)font_cache().size();
    out->max_realisations = (DWORD)k_max_fonts;
    out->image_bytes = (DWORD)g_image_bytes;
    out->max_image_bytes = (DWORD)k_max_image_bytes;
    out->images_rendered = g_images_rendered;
}

W16EXPORT BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC tm) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc || !tm) return FALSE;
    TEXTMETRIC t = gdi_dc_font(dc)->tm;
    // Metrics are answered in logical units.
    if (dc->st.mapmode != MM_TEXT) {
        t.tmHeight = std::abs(gdi_dy_to_ly(dc, t.tmHeight));
        t.tmAscent = std::abs(gdi_dy_to_ly(dc, t.tmAscent));
        t.tmDescent = std::abs(gdi_dy_to_ly(dc, t.tmDescent));
        t.tmInternalLeading = std::abs(gdi_dy_to_ly(dc, t.tmInternalLeading));
        t.tmExternalLeading = std::abs(gdi_dy_to_ly(dc, t.tmExternalLeading));
        t.tmAveCharWidth = std::abs(gdi_dx_to_lx(dc, t.tmAveCharWidth));
        t.tmMaxCharWidth = std::abs(gdi_dx_to_lx(dc, t.tmMaxCharWidth));
        t.tmOverhang = std::abs(gdi_dx_to_lx(dc, t.tmOverhang));
    }
    *tm = t;
    return TRUE;
}

W16EXPORT int GetTextFace(HDC hdc, int size, LPSTR out) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc || !out || size <= 0) return 0;
    const std::string& n = gdi_dc_font(dc)->face_name;
    lstrcpyn(out, n.c_str(), size);
    return (int)strlen(out);
}
