// kvxview's test helpers: the tool run in a session root of its own, files, PNG pictures and
// commands of outside tools.
#include "kvxrun.h"
#include <png.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

bool read_png(const std::string& path, Image* out) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    // The format must be set before PNG_IMAGE_SIZE, which derives the buffer from it: 240x40 in
    // RGB needs 240 * 40 * 3 = 28,800 bytes.
    img.format = PNG_FORMAT_RGB;
    out->w = (int)img.width;
    out->h = (int)img.height;
    out->rgb.resize(PNG_IMAGE_SIZE(img));
    return png_image_finish_read(&img, nullptr, out->rgb.data(), 0, nullptr) != 0;
}

// Arguments reach the shell as they stand, so callers quote their own paths. Output goes through
// the same two files on every call, so runs must follow one another.
ToolRun kvxview(const std::string& args, const std::string& program) {
    std::string dir = w16test_root() + "/run";
    std::filesystem::create_directories(dir);
    std::string cmd = "W16_ROOT='" + w16test_root() + "/kvxroot' '" + program + "' " + args +
                      " >'" + dir + "/out' 2>'" + dir + "/err'";
    int rc = system(cmd.c_str());
    auto slurp = [](const std::string& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    // The status is -1 when the shell could not be started or did not exit normally.
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurp(dir + "/out"), slurp(dir + "/err")};
}

ToolRun picture(const std::string& args, const std::string& name, Image* img) {
    std::string png = w16test_root() + "/" + name + ".png";
    // Without this, a run that saves nothing would return the previous picture of that name.
    std::filesystem::remove(png);
    ToolRun r = kvxview("--png '" + png + "' " + args);
    if (!read_png(png, img)) *img = Image{};
    return r;
}

std::string write_file(const char* name, const std::string& bytes) {
    std::string path = w16test_root() + "/" + name;
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // a tool opens the file.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string shell_output(const std::string& cmd, int* status) {
    return w16test_output(cmd, status);
}
