// Test helper: golden PNG comparison. Both pictures are read as 8-bit RGB through libpng; the
// differing pixels are counted against the ink of either picture.
#include "kvgolden.h"
#include <png.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unordered_map>

namespace {

// The colour most pixels of the picture have.
uint32_t kvgolden_dominant(const KvPicture& p) {
    std::unordered_map<uint32_t, size_t> count;
    uint32_t best = 0xFFFFFF;
    size_t most = 0;
    for (uint32_t v : p.px)
        if (++count[v] > most) most = count[v], best = v;
    return best;
}

// True when pixel (x, y) is ink: not white, not the background colour, and not inside an area
// of its own colour.
bool kvgolden_is_ink(const KvPicture& p, int x, int y, uint32_t bg) {
    uint32_t v = p.px[(size_t)y * p.w + x];
    if (v == 0xFFFFFF || v == bg) return false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= p.w || ny >= p.h) continue;
            if (p.px[(size_t)ny * p.w + nx] != v) return true;
        }
    return false;
}

// The largest difference of one channel between two pixels.
int kvgolden_channel_diff(uint32_t a, uint32_t b) {
    int d = 0;
    for (int sh = 0; sh < 24; sh += 8)
        d = std::max(d, std::abs((int)((a >> sh) & 255) - (int)((b >> sh) & 255)));
    return d;
}

} // namespace

bool kvgolden_read(const std::string& path, KvPicture* pic) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    img.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr)) return false;
    pic->w = (int)img.width;
    pic->h = (int)img.height;
    pic->px.resize((size_t)pic->w * (size_t)pic->h);
    for (size_t i = 0; i < pic->px.size(); ++i)
        pic->px[i] = (uint32_t)rgb[3 * i] << 16 | (uint32_t)rgb[3 * i + 1] << 8 | rgb[3 * i + 2];
    return true;
}

bool kvgolden_write(const std::string& path, const KvPicture& pic) {
    std::vector<unsigned char> rgb(pic.px.size() * 3);
    for (size_t i = 0; i < pic.px.size(); ++i) {
        rgb[3 * i] = (unsigned char)(pic.px[i] >> 16);
        rgb[3 * i + 1] = (unsigned char)(pic.px[i] >> 8);
        rgb[3 * i + 2] = (unsigned char)pic.px[i];
    }
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = (png_uint_32)pic.w;
    img.height = (png_uint_32)pic.h;
    img.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&img, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

size_t kvgolden_ink(const KvPicture& got, const KvPicture& want) {
    uint32_t bg = kvgolden_dominant(want);
    size_t ink = 0;
    for (int y = 0; y < want.h; ++y)
        for (int x = 0; x < want.w; ++x)
            if (kvgolden_is_ink(want, x, y, bg) || kvgolden_is_ink(got, x, y, bg)) ++ink;
    return ink;
}

namespace {

// The verdict on two pictures of which `differ` pixels differ: empty when at most fraction of
// their ink does, else what differs; a size mismatch is told first.
std::string kvgolden_verdict(const KvPicture& got, const KvPicture& want, size_t differ,
                             double fraction, const char* what) {
    size_t ink = kvgolden_ink(got, want);
    size_t allowed = (size_t)(fraction * (double)ink);
    if (differ > allowed)
        return "expected at most " + std::to_string(allowed) + " " + what + " (of " +
               std::to_string(ink) + " pixels of ink), got " + std::to_string(differ);
    return "";
}

std::string kvgolden_size_diff(const KvPicture& got, const KvPicture& want) {
    if (got.w == want.w && got.h == want.h) return "";
    return "expected " + std::to_string(want.w) + "x" + std::to_string(want.h) + ", got " +
           std::to_string(got.w) + "x" + std::to_string(got.h);
}

} // namespace

std::string kvgolden_diff(const KvPicture& got, const KvPicture& want, int level, double fraction) {
    std::string size = kvgolden_size_diff(got, want);
    if (!size.empty()) return size;
    size_t differ = 0;
    for (size_t i = 0; i < got.px.size(); ++i)
        if (kvgolden_channel_diff(got.px[i], want.px[i]) > level) ++differ;
    return kvgolden_verdict(got, want, differ, fraction, "differing pixels");
}

namespace {

// Pixels of a that no pixel of b within one pixel matches.
size_t kvgolden_apart(const KvPicture& a, const KvPicture& b, int level) {
    size_t n = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            uint32_t p = a.px[(size_t)y * a.w + x];
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    near = nx >= 0 && ny >= 0 && nx < b.w && ny < b.h &&
                           kvgolden_channel_diff(p, b.px[(size_t)ny * b.w + nx]) <= level;
                }
            n += !near;
        }
    return n;
}

} // namespace

std::string kvgolden_diff_near(const KvPicture& got, const KvPicture& want, int level,
                               double fraction) {
    std::string size = kvgolden_size_diff(got, want);
    if (!size.empty()) return size;
    size_t differ = std::max(kvgolden_apart(got, want, level), kvgolden_apart(want, got, level));
    return kvgolden_verdict(got, want, differ, fraction, "pixels apart");
}

std::string kvgolden_compare(const std::string& out, const std::string& golden, int level,
                             double fraction) {
    std::string path =
        std::string(getenv("W16_SOURCE") ? getenv("W16_SOURCE") : ".") + "/" + golden;
    KvPicture got, want;
    if (!kvgolden_read(out, &got)) return "cannot read " + out;
    std::error_code ec;
    if (getenv("W16_UPDATE_GOLDEN") &&
        !std::filesystem::copy_file(out, path, std::filesystem::copy_options::overwrite_existing,
                                    ec))
        return "could not write " + path;
    if (!kvgolden_read(path, &want)) return "no golden file " + path;
    std::string diff = kvgolden_diff(got, want, level, fraction);
    return diff.empty() ? diff : diff + " (" + out + " beside " + path + ")";
}

std::array<int, 4> kvgolden_ink_box(const KvPicture& p) {
    std::array<int, 4> b = {p.w, p.h, 0, 0};
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (p.px[(size_t)y * (size_t)p.w + (size_t)x] != p.px[0]) {
                b[0] = std::min(b[0], x), b[1] = std::min(b[1], y);
                b[2] = std::max(b[2], x + 1), b[3] = std::max(b[3], y + 1);
            }
    if (b[2] == 0) b = {0, 0, 0, 0};
    return b;
}

KvPicture kvgolden_crop(const KvPicture& p, int w, int h) {
    KvPicture out;
    out.w = std::min(p.w, w), out.h = std::min(p.h, h);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) out.px.push_back(p.px[(size_t)y * (size_t)p.w + (size_t)x]);
    return out;
}
