// Test helper: golden PNG comparison, reading both pictures as 8-bit RGB through libpng.
#include "kvgolden.h"
#include <png.h>
#include <cstdlib>
#include <vector>

namespace {

// Reads a PNG as 8-bit RGB; false when it cannot be read.
bool kvgolden_read(const std::string& path, std::vector<unsigned char>* rgb, int* w, int* h) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    img.format = PNG_FORMAT_RGB;
    rgb->resize(PNG_IMAGE_SIZE(img));
    *w = (int)img.width;
    *h = (int)img.height;
    return png_image_finish_read(&img, nullptr, rgb->data(), 0, nullptr) != 0;
}

} // namespace

std::string kvgolden_compare(const std::string& out, const std::string& golden, int level,
                             double fraction) {
    std::string path =
        std::string(getenv("W16_SOURCE") ? getenv("W16_SOURCE") : ".") + "/" + golden;
    if (getenv("W16_UPDATE_GOLDEN")) {
        std::string cmd = "cp '" + out + "' '" + path + "'";
        if (system(cmd.c_str()) != 0) return "could not write " + path;
    }
    std::vector<unsigned char> got, want;
    int gw = 0, gh = 0, ww = 0, wh = 0;
    if (!kvgolden_read(out, &got, &gw, &gh)) return "cannot read " + out;
    if (!kvgolden_read(path, &want, &ww, &wh)) return "no golden file " + path;
    if (gw != ww || gh != wh)
        return "expected " + std::to_string(ww) + "x" + std::to_string(wh) + ", got " +
               std::to_string(gw) + "x" + std::to_string(gh);
    size_t differ = 0;
    for (size_t i = 0; i + 2 < got.size(); i += 3) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(got[i + c] - want[i + c]));
        if (d > level) ++differ;
    }
    size_t pixels = got.size() / 3;
    if ((double)differ > fraction * (double)pixels)
        return "expected at most " + std::to_string((size_t)(fraction * (double)pixels)) +
               " differing pixels, got " + std::to_string(differ) + " (" + out + ")";
    return "";
}
