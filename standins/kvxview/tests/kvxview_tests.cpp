// Tests of kvxview as a user runs it: the hex view of a 17-byte file against a golden image, the
// information it prints, its help, and the error text and status of a file it cannot view.
#include <gtest/gtest.h>
#include <png.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "kvgolden.h"
#include "w16test.h"

namespace {

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb; // 3 bytes a pixel
};

// Reads a PNG as 8-bit RGB; false when it cannot be read.
bool read_png(const std::string& path, Image* out) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    img.format = PNG_FORMAT_RGB;
    out->w = (int)img.width;
    out->h = (int)img.height;
    out->rgb.resize(PNG_IMAGE_SIZE(img));
    return png_image_finish_read(&img, nullptr, out->rgb.data(), 0, nullptr) != 0;
}

struct ToolRun {
    int status;
    std::string out, err;
};

// Runs kvxview (the built one, or another copy) with arguments in a session root of its own.
ToolRun kvxview(const std::string& args, const std::string& program = w16test_bin("kvxview"),
                const std::string& env = "") {
    std::string dir = w16test_root() + "/run";
    std::filesystem::create_directories(dir);
    std::string cmd = env + "W16_ROOT='" + w16test_root() + "/kvxroot' '" + program + "' " + args +
                      " >'" + dir + "/out' 2>'" + dir + "/err'";
    int rc = system(cmd.c_str());
    auto slurp = [](const std::string& p) {
        std::ifstream f(p);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurp(dir + "/out"), slurp(dir + "/err")};
}

// Runs kvxview with arguments and a picture of its own named for the case, read back into *img
// (left empty when none was written).
ToolRun picture(const std::string& args, const std::string& name, Image* img) {
    std::string png = w16test_root() + "/" + name + ".png";
    std::filesystem::remove(png);
    ToolRun r = kvxview("--png '" + png + "' " + args);
    if (!read_png(png, img)) *img = Image{};
    return r;
}

std::string write_file(const char* name, const std::string& bytes) {
    std::string path = w16test_root() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(Kvxview, HexViewOfSeventeenBytesMatchesTheGoldenImage) {
    std::string file = write_file("h17.bin", std::string("Hello, world!\r\n\0\x7f", 17));
    std::string png = w16test_root() + "/h17.png";
    ToolRun r = kvxview("--type 4001 --size 640x48 --png '" + png + "' '" + file + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // The hex view is held to a finer level than documents: a channel off by more than 32 differs.
    EXPECT_EQ(kvgolden_compare(png, "standins/kvxview/tests/golden/hex17.png", 32), "");
}

TEST(Kvxview, InfoNamesTheFileAndTheHexDisplay) {
    std::string file = write_file("info.bin", "abc");
    ToolRun r = kvxview("--type 4001 --info '" + file + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const char* want[] = {"display name:   info.bin", "file-type id:   4001", "engine kind:    Hex",
                          "display type:   6 (hex)"};
    for (const char* w : want)
        EXPECT_NE(r.out.find(w), std::string::npos) << "expected \"" << w << "\" in:\n" << r.out;
}

// A program directory of its own: kvxview and the viewer's libraries, with the hex engine and the
// recording test engine (which serves document sections) as its only display engines.
std::string program_dir() {
    namespace fs = std::filesystem;
    std::string dir = w16test_root() + "/kvxbin";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path bin = fs::path(w16test_bin("kvxview")).parent_path();
    for (const auto& e : fs::directory_iterator(bin)) {
        std::string name = e.path().filename().string();
        bool dll = name.size() > 4 && name.substr(name.size() - 4) == ".DLL";
        if ((dll && name.rfind("KD89", 0) != 0) || name == "kvxview" || name == "KD89HEX.DLL")
            fs::copy_file(e.path(), dir + "/" + name);
    }
    fs::copy_file(w16test_test_bin("TESTDOC.DLL"), dir + "/KD89TDOC.DLL");
    return dir;
}

TEST(Kvxview, InfoListsTheSectionsOfATextFile) {
    std::string text;
    for (int i = 0; i < 400; ++i) text += "line " + std::to_string(i) + " of a plain text\r\n";
    std::string file = write_file("notes.txt", text);
    std::string dir = program_dir();
    ToolRun r = kvxview("--info '" + file + "'", dir + "/kvxview");
    ASSERT_EQ(r.status, 0) << r.err;
    // About 9.6 KB of text in chunks of 4,094 bytes of content, cut at line ends.
    const char* want[] = {"display type:   3 (document)", "Sections: 1\n",
                          "  0: type 0, 3 chunks, \"Document 1\" (shown)\n"};
    for (const char* w : want)
        EXPECT_NE(r.out.find(w), std::string::npos) << "expected \"" << w << "\" in:\n" << r.out;
    EXPECT_EQ(r.out.find("incomplete"), std::string::npos) << "read to the end:\n" << r.out;
    r = kvxview("--info --type 4001 '" + file + "'", dir + "/kvxview");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Sections: none"), std::string::npos) << r.out;
}

// Dark pixels of an image inside a rectangle.
int dark_pixels(const Image& img, int l, int t, int r, int b) {
    int n = 0;
    for (int y = t; y < b && y < img.h; ++y)
        for (int x = l; x < r && x < img.w; ++x) {
            const unsigned char* p = &img.rgb[(size_t)(y * img.w + x) * 3];
            if (p[0] + p[1] + p[2] < 3 * 100) ++n;
        }
    return n;
}

TEST(Kvxview, TextAndRtfFilesAreShownAsDocuments) {
    const struct {
        const char* name;
        std::string bytes;
        const char* id;
    } cases[] = {
        {"plain.txt", "A plain text file\r\nof two lines\r\n", "file-type id:   4002"},
        {"rich.rtf",
         "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs28 {\\b Bold} and "
         "{\\i italic}\\par\\trowd\\clbrdrb\\brdrs\\cellx2000\\cellx4000\\intbl a\\cell "
         "b\\cell\\row\\pard after\\par}",
         "file-type id:   1028"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = write_file(c.name, c.bytes);
        ToolRun r = kvxview("--info '" + file + "'");
        ASSERT_EQ(r.status, 0) << r.err;
        for (const char* w : {c.id, "engine kind:    Document", "display type:   3 (document)",
                              "  0: type 0, 1 chunk, \"Document 1\" (shown)"})
            EXPECT_NE(r.out.find(w), std::string::npos) << "expected \"" << w << "\" in:\n"
                                                        << r.out;
        Image img;
        r = picture("--size 400x200 '" + file + "'", c.name, &img);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_FALSE(img.rgb.empty());
        EXPECT_GT(dark_pixels(img, 0, 0, 380, 20), 40) << "the first line is drawn";
        EXPECT_EQ(dark_pixels(img, 200, 100, 380, 180), 0) << "below the text the page ends";
    }
}

// Pixels that differ between two pictures of one size (any channel by more than 48), left of
// and above the scroll bars.
int differing(const Image& a, const Image& b) {
    int n = 0;
    if (a.w != b.w || a.h != b.h) return a.w * a.h;
    for (int y = 0; y < a.h - 20; ++y)
        for (int x = 0; x < a.w - 20; ++x) {
            size_t i = (size_t)(y * a.w + x) * 3;
            n += abs(a.rgb[i] - b.rgb[i]) > 48 || abs(a.rgb[i + 1] - b.rgb[i + 1]) > 48 ||
                 abs(a.rgb[i + 2] - b.rgb[i + 2]) > 48;
        }
    return n;
}

// Pixels near a colour, in the middle half of the picture or in all of it.
int near(const Image& img, int r, int g, int b, bool middle = false) {
    int n = 0;
    for (int y = middle ? img.h / 4 : 0; y < (middle ? img.h * 3 / 4 : img.h); ++y)
        for (int x = middle ? img.w / 4 : 0; x < (middle ? img.w * 3 / 4 : img.w); ++x) {
            const unsigned char* p = &img.rgb[(size_t)(y * img.w + x) * 3];
            n += abs(p[0] - r) < 24 && abs(p[1] - g) < 24 && abs(p[2] - b) < 24;
        }
    return n;
}

TEST(Kvxview, MetafileSampleIsShownAsADrawingFittedZoomedAndInEightBits) {
    std::string file = "'" + std::string(KVX_SAMPLE_DIR "/LUMIVEX.WMF") + "'";
    ToolRun r = kvxview("--info " + file);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* w : {"file-type id:   1508", "engine kind:    Drawing", "display type:   9 (drawing)"})
        EXPECT_NE(r.out.find(w), std::string::npos) << "expected \"" << w << "\" in:\n" << r.out;
    Image fit, original, zoomed, in_out, eight;
    ASSERT_EQ(picture("--size 400x300 " + file, "wmf_fit", &fit).status, 0);
    ASSERT_EQ(picture("--size 400x300 --fit original " + file, "wmf_original", &original).status, 0);
    ASSERT_EQ(picture("--size 400x300 --zoom in --zoom in " + file, "wmf_zoomed", &zoomed).status, 0);
    ASSERT_EQ(picture("--size 400x300 --zoom in --zoom reset " + file, "wmf_in_out", &in_out).status, 0);
    r = kvxview("--png '" + w16test_root() + "/wmf_8.png' --size 400x300 " + file, w16test_bin("kvxview"), "W16_SCREEN_BITS=8 ");
    ASSERT_TRUE(read_png(w16test_root() + "/wmf_8.png", &eight));
    // The red rectangle fills about a quarter of the drawing's width and height; the zoom is
    // about the middle, where the green pie and chord lie.
    EXPECT_GT(near(fit, 200, 30, 40), 400 * 300 / 30) << "fitted to the window";
    EXPECT_GT(near(zoomed, 30, 140, 60, true), near(fit, 30, 140, 60, true) * 7 / 5)
        << "two zooms in magnify";
    EXPECT_EQ(differing(fit, in_out), 0) << "a reset brings the fitted picture back";
    EXPECT_NE(differing(fit, original), 0) << "the natural size (4 x 3 inches) is not the window's";
    Image scrolled;
    ASSERT_EQ(picture("--size 400x300 --fit original --key End " + file, "wmf_end", &scrolled).status, 0);
    EXPECT_NE(differing(original, scrolled), 0) << "End scrolls the natural size to its far corner";
    EXPECT_LT(differing(fit, eight), 400 * 300 / 50)
        << "the 8-bit screen draws the palette's colours undithered";
}

TEST(Kvxview, DrawingOptionsNameTheirValues) {
    std::string file = "'" + std::string(KVX_SAMPLE_DIR "/LUMIVEX.WMF") + "'";
    const struct {
        const char* args;
        const char* reason;
    } cases[] = {
        {"--fit sideways ", "--fit needs original, window, height, width or stretch"},
        {"--zoom far ", "--zoom needs in, out or reset"},
        {"--option 10403 ", "--option needs ID=VALUE"},
        {"--option 99=1 ", "--option needs ID=VALUE"},
        {"--option 10999=1 ", "--option 10999: no such view option"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        ToolRun r = kvxview(c.args + file);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
    Image by_option, by_fit;
    ASSERT_EQ(picture("--size 300x300 --option 10403=5 " + file, "wmf_opt", &by_option).status, 0);
    ASSERT_EQ(picture("--size 300x300 --fit stretch " + file, "wmf_stretch", &by_fit).status, 0);
    EXPECT_EQ(differing(by_option, by_fit), 0) << "--fit stretch is size mode 5";
}

TEST(Kvxview, ErrorScreenTextGoesToStandardError) {
    std::string file = write_file("doc.txt", "plain words");
    const struct {
        const char* name;
        std::string args;
        const char* text;
    } cases[] = {
        {"media_without_engine", "--type 1700 '" + file + "'",
         "The display engine for this format is not installed"},
        {"no_filter_for_the_id", "--type 1000 '" + file + "'",
         "The viewer for this format is not installed"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ToolRun r = kvxview(c.args);
        EXPECT_EQ(r.status, 3);
        EXPECT_NE(r.err.find(c.text), std::string::npos) << "got: " << r.err;
    }
}

// An error screen that the view window shows after the file opened (here a filter that bails
// out while the file is read ahead) is reported as the one the open itself shows.
TEST(Kvxview, ErrorScreenDuringReadAheadGoesToStandardError) {
    std::string dir = program_dir();
    std::filesystem::copy_file(w16test_test_bin("KS89SCR.DLL"), dir + "/KS89SCR.DLL");
    std::string script = "type 0\n";
    for (int i = 0; i < 300; ++i)
        script += "c paragraph " + std::to_string(i) + " of words that fill the chunks\np\n";
    script += "bail\n";
    std::string file = write_file("bails.scr", script);
    std::string png = w16test_root() + "/bails.png";
    ToolRun r = kvxview("--type 4900 --png '" + png + "' '" + file + "'", dir + "/kvxview");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_FALSE(r.err.empty());
    EXPECT_TRUE(std::filesystem::exists(png)) << "the error screen is saved as well";
}

TEST(Kvxview, KeysScrollTheDump) {
    std::string file = write_file("big.bin", std::string(64 * 1024, 'x'));
    std::string top = w16test_root() + "/top.png", end = w16test_root() + "/end.png";
    ASSERT_EQ(kvxview("--type 4001 --png '" + top + "' '" + file + "'").status, 0);
    ToolRun r = kvxview("--type 4001 --key End --png '" + end + "' '" + file + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    Image a, b;
    ASSERT_TRUE(read_png(top, &a));
    ASSERT_TRUE(read_png(end, &b));
    EXPECT_NE(a.rgb, b.rgb) << "End shows the last lines";
}

TEST(Kvxview, HelpGoesToStandardOutput) {
    ToolRun help = kvxview("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const char* opt :
         {"--png", "--info", "--type", "--section", "--size", "--key", "at most 4096x4096"})
        EXPECT_NE(help.out.find(opt), std::string::npos) << "expected " << opt << " in:\n"
                                                         << help.out;
}

// Every bad command line is status 2 with one line naming what is wrong, and views nothing.
TEST(Kvxview, BadArgumentsNameTheReason) {
    std::string file = "'" + write_file("args.txt", "two\fpages") + "'";
    const struct {
        const char* name;
        std::string args;
        const char* reason;
    } cases[] = {
        {"no_file", "", "no file given"},
        {"unknown_option", "--colour red " + file, "unknown option --colour"},
        {"two_files", file + " " + file, "one file only"},
        {"type_not_a_number", "--type abc " + file,
         "--type needs a file-type id from 1 to 32767, not 'abc'"},
        {"type_with_a_suffix", "--type 4001x " + file, "not '4001x'"},
        {"type_zero", "--type 0 " + file, "--type needs a file-type id"},
        {"type_missing", "--type", "--type needs a file-type id"},
        {"section_negative", "--section -1 " + file, "--section needs a section number"},
        {"section_beyond_the_file", "--section 1 " + file, "--section 1: the file has 1 section"},
        {"section_of_a_hex_view", "--type 4001 --section 1 " + file, "the file has no sections"},
        {"size_zero", "--size 0x0 " + file, "--size needs WxH, each side 1 to 4096"},
        {"size_beyond_the_largest", "--size 4097x100 " + file, "not '4097x100'"},
        {"size_without_height", "--size 800 " + file, "--size needs WxH"},
        {"unknown_key", "--key Nowhere " + file, "--key needs a key name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image img;
        ToolRun r = picture(c.args, std::string("args_") + c.name, &img);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos)
            << "expected \"" << c.reason << "\" in: " << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(img.rgb.empty()) << "a refused command line saves nothing";
    }
}

// The picture has the size asked for, even where the window is larger than the default screen.
TEST(Kvxview, PictureHasTheSizeAskedFor) {
    std::string file = write_file("sized.txt", "A few words\r\n");
    const struct { int w, h; } cases[] = {{800, 1000}, {1600, 200}, {4096, 64}, {1, 1}};
    for (const auto& c : cases) {
        std::string size = std::to_string(c.w) + "x" + std::to_string(c.h);
        SCOPED_TRACE(size);
        Image img;
        ToolRun r = picture("--size " + size + " '" + file + "'", "sized_" + size, &img);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(img.w, c.w) << "expected a width of " << c.w << ", got " << img.w;
        EXPECT_EQ(img.h, c.h) << "expected a height of " << c.h << ", got " << img.h;
    }
}

// The saved picture is the view without the keyboard focus: no caret beside the first line,
// whether the caret blinked while the file was read (a long file), or keys were pressed.
TEST(Kvxview, PictureShowsNoCaret) {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "          words of line " + std::to_string(i) + "\r\n";
    std::string file = write_file("caret.txt", text);
    const struct {
        const char* name;
        const char* args;
    } cases[] = {{"no_keys", ""}, {"after_a_key", "--key Down"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image img;
        ToolRun r = picture(std::string(c.args) + " --size 400x100 '" + file + "'",
                            std::string("caret_") + c.name, &img);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_FALSE(img.rgb.empty());
        EXPECT_GT(dark_pixels(img, 0, 0, 380, 20), 40) << "the first line is drawn";
        EXPECT_EQ(dark_pixels(img, 0, 0, 30, 20), 0) << "expected no caret before the text";
    }
}

// Names are printed as UTF-8: what the ANSI set holds comes back as it was, the rest as '?';
// an id without a name is "unnamed", never the marker of a missing string.
TEST(Kvxview, InfoPrintsNamesAsUtf8) {
    const struct {
        const char* file;
        const char* args;
        int status;
        const char* want;
    } cases[] = {
        {"caf\xC3\xA9 \xE2\x82\xAC.txt", "", 0, "display name:   caf\xC3\xA9 \xE2\x82\xAC.txt\n"},
        {"\xCE\xB1\xCE\xB2\xCE\xB3 \xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB.txt", "", 0,
         "display name:   ??? ????.txt\n"},
        {"unnamed.bin", "--type 1545", 3, "file-type name: unnamed\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string file = write_file(c.file, "some words");
        ToolRun r = kvxview(std::string("--info ") + c.args + " '" + file + "'");
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.out.find(c.want), std::string::npos) << "expected \"" << c.want << "\" in:\n"
                                                         << r.out;
        EXPECT_EQ(r.out.find("xxxQRZxxx"), std::string::npos) << r.out;
    }
}

} // namespace
