// Tests of kvxview as a user runs it: the hex view of a 17-byte file against a golden image,
// bitmaps, icons and cursors at 1:1 and turned against ImageMagick's decoding, the
// information it prints, its help, and the error text and status of a file it cannot view.
#include <gtest/gtest.h>
#include <png.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>
#include "kvgolden.h"
#include "kvxprogram.h"
#include "kvxrun.h"
#include "w16test.h"

namespace {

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
                          "display type:   6 (hex)", "size:           3 bytes\n"};
    for (const char* w : want)
        EXPECT_NE(r.out.find(w), std::string::npos) << "expected \"" << w << "\" in:\n" << r.out;
}

// Files past 2 GB (sparse here) are shown whole up to the largest size a file has; --info gives
// the size, and for a larger file says which part is shown.
TEST(Kvxview, InfoSaysHowMuchOfAHugeFileIsShown) {
    const struct {
        const char* name;
        long long size;
        const char* says;
    } rows[] = {
        {"three_gb", 3LL << 30, "size:           3221225472 bytes\n"},
        {"five_gb", 5LL << 30,
         "size:           5368709120 bytes, of which the first 4294967294 are shown"},
    };
    for (auto& c : rows) {
        SCOPED_TRACE(c.name);
        std::string file = write_file("huge.bin", "");
        ASSERT_EQ(truncate(file.c_str(), c.size), 0);
        ToolRun r = kvxview("--type 4001 --key End --info '" + file + "'");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << "expected \"" << c.says << "\" in:\n"
                                                         << r.out;
    }
}

// A program directory of its own: kvxview and the viewer's libraries, with the hex engine and the
// recording test engine (which serves document sections) as its only display engines.
std::string program_dir() {
    return kvx_program_dir("kvxbin", {{false, "KD89HEX.DLL", "KD89HEX.DLL"},
                                      {true, "TESTDOC.DLL", "KD89TDOC.DLL"}});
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
    setenv("W16_SCREEN_BITS", "8", 1);
    r = kvxview("--png '" + w16test_root() + "/wmf_8.png' --size 400x300 " + file);
    unsetenv("W16_SCREEN_BITS");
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
        {"--option 10403 ", "--option needs ID=N"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        ToolRun r = kvxview(c.args + file);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
    ToolRun r = kvxview("--option 10999=1 " + file);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("refused option 10999 = 1"), std::string::npos) << r.err;
    Image by_option, by_fit;
    ASSERT_EQ(picture("--size 300x300 --option 10403=5 " + file, "wmf_opt", &by_option).status, 0);
    ASSERT_EQ(picture("--size 300x300 --fit stretch " + file, "wmf_stretch", &by_fit).status, 0);
    EXPECT_EQ(differing(by_option, by_fit), 0) << "--fit stretch is size mode 5";
}

// What the view window shows for a failed open goes to standard error; a filter's refusal that
// it shows no message for is told as that, never as a library that could not be had.
TEST(Kvxview, ErrorScreenTextGoesToStandardError) {
    std::string file = write_file("doc.txt", "plain words");
    std::string bad_rtf = write_file("bad.rtf", "{\\rtx1 not the signature}");
    const struct {
        const char* name;
        std::string args;
        const char* text;
    } cases[] = {
        {"media_without_engine", "--type 1700 '" + file + "'",
         "The display engine for this format is not installed"},
        {"no_filter_for_the_id", "--type 1023 '" + file + "'",
         "The viewer for this format is not installed"},
        {"damaged_rtf_header", "--type 1028 '" + bad_rtf + "'",
         "The format filter refused the file"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ToolRun r = kvxview(c.args);
        EXPECT_EQ(r.status, 3);
        EXPECT_NE(r.err.find(c.text), std::string::npos) << "got: " << r.err;
        EXPECT_EQ(r.err.find("DLLs"), std::string::npos) << "got: " << r.err;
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

// A run removes the store files that killed runs left in the temporary directory, and only
// those: a file another live process holds open exclusively stays, and so does a temporary file
// of another prefix.
TEST(Kvxview, StoreFilesOfKilledRunsAreRemoved) {
    namespace fs = std::filesystem;
    std::string temp = w16test_root() + "/kvxroot/TEMP";
    fs::create_directories(temp);
    const char* left = "~SSS1A2B.TMP";
    const char* live = "~SSS1A2C.TMP";
    const char* other = "~ABC1A2D.TMP";
    for (const char* name : {left, live, other}) std::ofstream(temp + "/" + name) << "state";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        int fd = open((temp + "/" + live).c_str(), O_RDWR);
        char c = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
        if (write(ready[1], &c, 1) != 1) _exit(1);
        for (;;) pause();
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    ToolRun r = kvxview("'" + write_file("sweep.txt", "some words") + "'");
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists(temp + "/" + left)) << "the file nobody holds is removed";
    EXPECT_TRUE(fs::exists(temp + "/" + live)) << "the file of a live store stays";
    EXPECT_TRUE(fs::exists(temp + "/" + other)) << "another program's temporary file stays";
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

// A file longer than a few thousand chunks: the picture of its first screen is saved at once,
// --section and --info read as far as they need (the sections to the file's end), and nothing is
// refused for its size.
TEST(Kvxview, LongFileReadsAsFarAsTheOptionsNeed) {
    std::string line = "A line of words that the text view shows on its first screen\r\n";
    std::string text;
    while (text.size() < (36u << 20)) text += line;
    std::string file = write_file("long.txt", text);
    text.clear();
    std::string png = w16test_root() + "/long.png";
    ToolRun first = kvxview("--type 4005 --png '" + png + "' '" + file + "'");
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_TRUE(std::filesystem::exists(png));
    ToolRun info = kvxview("--type 4005 --info '" + file + "'");
    EXPECT_EQ(info.status, 0) << info.err;
    unsigned chunks = 0;
    size_t at = info.out.find("  0: type 0, ");
    ASSERT_NE(at, std::string::npos) << info.out;
    sscanf(info.out.c_str() + at, "  0: type 0, %u chunks", &chunks);
    EXPECT_GT(chunks, 7500u) << info.out;
    EXPECT_EQ(info.out.find("(incomplete)"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Sections: 1\n"), std::string::npos) << info.out;
}

// A bitmap far larger than the window (4,000 x 4,000, red above and blue below a thin green
// band), fitted: the
// picture is saved once every tile in view is read, so both halves show in equal parts, and
// --first-screen, which reads no further than the shown section, saves the same picture. A GIF is
// read from the top, a BMP from the bottom row up.
TEST(Kvxview, LargeBitmapIsSavedOnceTheShownPartIsRead) {
    std::string root = w16test_root();
    const struct {
        const char* name;
        const char* writer;
    } rows[] = {{"gif", "ppmtogif"}, {"bmp", "ppmtobmp"}};
    for (auto& c : rows) {
        SCOPED_TRACE(c.name);
        std::string file = root + "/big." + c.name;
        std::string cmd = "cd '" + root + "' && ppmmake red 4000 1995 >top.ppm && ppmmake lime " +
                          "4000 10 >mid.ppm && ppmmake blue 4000 1995 >bottom.ppm && pnmcat -tb " +
                          "top.ppm mid.ppm bottom.ppm | " + c.writer + " >'" + file +
                          "' 2>/dev/null";
        ASSERT_EQ(system(cmd.c_str()), 0) << cmd;
        Image shown[2];
        const char* modes[] = {"", "--first-screen "};
        for (int m = 0; m < 2; ++m) {
            ToolRun r = picture(std::string(modes[m]) + "--fit window '" + file + "'",
                                std::string(c.name) + std::to_string(m), &shown[m]);
            ASSERT_EQ(r.status, 0) << r.err;
            ASSERT_EQ(shown[m].w, 640);
            long red = 0, blue = 0;
            for (size_t i = 0; i + 2 < shown[m].rgb.size(); i += 3) {
                const unsigned char* p = &shown[m].rgb[i];
                red += p[0] == 255 && p[1] == 0 && p[2] == 0;
                blue += p[0] == 0 && p[1] == 0 && p[2] == 255;
            }
            EXPECT_GT(red, 50000) << modes[m];
            EXPECT_GT(blue, 50000) << modes[m];
            EXPECT_LT(std::labs(red - blue), (red + blue) / 20) << modes[m] << red << " " << blue;
        }
        EXPECT_EQ(shown[0].rgb, shown[1].rgb);
    }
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

// The sample folder of the source tree.
std::string sample_dir() {
    std::string src = getenv("W16_SOURCE") ? getenv("W16_SOURCE") : ".";
    return src + "/standins/kvxview/sample/";
}

// Runs a sample writer into a fresh directory and holds the kept samples to what it writes.
void expect_kept_samples(const char* writer, std::initializer_list<const char*> names) {
    std::string fresh = w16test_root() + "/samples-" + writer;
    std::filesystem::create_directories(fresh);
    ASSERT_EQ(system(("'" + w16test_test_bin(writer) + "' '" + fresh + "'").c_str()), 0);
    auto slurp = [](const std::string& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    for (const char* name : names)
        EXPECT_EQ(slurp(sample_dir() + name), slurp(fresh + "/" + name))
            << name << " is not what " << writer << " writes: write it again into the sample folder";
}

} // namespace

namespace {

// What ImageMagick decodes of a file (a frame of it with [N]) after the operations given, as
// 8-bit RGB, with its size; empty when it cannot.
Image tool_decode(const std::string& file, const std::string& ops) {
    std::string out = w16test_root() + "/decoded.rgb", size = w16test_root() + "/decoded.size";
    Image img;
    std::string cmd = "convert-im6.q16 '" + file + "' " + ops + " -depth 8 rgb:'" + out +
                      "' && convert-im6.q16 '" + file + "' " + ops + " -format '%w %h' info: >'" +
                      size + "'";
    if (system(cmd.c_str()) != 0) return img;
    std::ifstream s(size);
    s >> img.w >> img.h;
    std::ifstream in(out, std::ios::binary);
    img.rgb.assign(std::istreambuf_iterator<char>(in), {});
    if (img.rgb.size() != (size_t)img.w * img.h * 3) img = Image{};
    return img;
}

// The first pixel of a tool's image that the view's picture shows otherwise at the top left, or
// "" when every one agrees.
std::string first_difference(const Image& view, const Image& want) {
    if (want.w > view.w || want.h > view.h) return "the picture is smaller than the image";
    for (int y = 0; y < want.h; ++y)
        for (int x = 0; x < want.w; ++x) {
            const unsigned char* a = &view.rgb[((size_t)y * view.w + x) * 3];
            const unsigned char* b = &want.rgb[((size_t)y * want.w + x) * 3];
            if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) {
                char buf[96];
                snprintf(buf, sizeof buf, "at %d,%d: expected %02X%02X%02X, got %02X%02X%02X", x,
                         y, b[0], b[1], b[2], a[0], a[1], a[2]);
                return buf;
            }
        }
    return "";
}

} // namespace

// Bitmaps, icons and cursors at 1:1 show exactly what ImageMagick decodes of them, turned as its
// -rotate turns them; the file is identified by its content, whatever its name.
TEST(Kvxview, BitmapsShowWhatImageMagickDecodes) {
    std::string png = w16test_root() + "/source.png";
    ASSERT_EQ(system(("convert-im6.q16 -size 61x37 gradient:red-blue -swirl 90 +dither -colors "
                      "16 -depth 8 -define png:color-type=2 '" +
                      png + "'")
                         .c_str()),
              0)
        << "convert-im6.q16 (imagemagick) is needed";
    const struct {
        const char* name;
        std::string make; // %s the source, %o the file
        const char* frame;
        const char* args;
        const char* ops;
    } cases[] = {
        {"true_colour.bmp", "convert-im6.q16 %s -type TrueColor bmp3:%o", "", "", ""},
        {"rle8.bmp", "convert-im6.q16 %s -type Palette -compress RLE bmp3:%o", "", "", ""},
        {"turned_90.bmp", "convert-im6.q16 %s -type Palette bmp3:%o", "", "--rotate 90",
         "-rotate 90"},
        {"turned_180", "convert-im6.q16 %s -type TrueColor bmp3:%o", "", "--rotate 180",
         "-rotate 180"},
        {"turned_270.bmp", "convert-im6.q16 %s -type TrueColor bmp3:%o", "", "--rotate 270",
         "-rotate 270"},
        {"icon.ico", "icotool -c -b 4 -o %o %s", "[0]", "", ""},
        {"cursor.cur", "icotool -c --cursor -b 8 -o %o %s", "[0]", "", ""},
        {"lzw.tif", "convert-im6.q16 %s -depth 8 -compress LZW %o", "", "", ""},
        {"packbits_turned.tif", "convert-im6.q16 %s -depth 8 -compress RLE %o", "", "--rotate 90",
         "-rotate 90"},
        {"photo.jpg", "convert-im6.q16 %s ppm:- | cjpeg -outfile %o", "", "", ""},
        {"photo_turned.jpg", "convert-im6.q16 %s ppm:- | cjpeg -sample 1x1 -outfile %o", "",
         "--rotate 90", "-rotate 90"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = w16test_root() + "/" + c.name, cmd = c.make;
        cmd.replace(cmd.find("%s"), 2, "'" + png + "'");
        cmd.replace(cmd.find("%o"), 2, "'" + file + "'");
        ASSERT_EQ(system((cmd + " 2>/dev/null").c_str()), 0) << cmd;
        Image view;
        ToolRun r = picture(std::string("--fit original --size 160x120 ") + c.args + " '" + file +
                                "'",
                            c.name, &view);
        ASSERT_EQ(r.status, 0) << r.err;
        Image want = tool_decode(file + c.frame, c.ops);
        ASSERT_FALSE(want.rgb.empty());
        EXPECT_EQ(first_difference(view, want), "");
    }
}

// A true-colour bitmap on a 256-colour screen is drawn in the colour cube: every pixel equals
// ImageMagick's remap to its 6 x 6 x 6 cube (netscape:), but for channel values at the cube's
// midpoints (25, 76, 127, 178, 229), which each side rounds its own way.
TEST(Kvxview, TrueColourOnAnEightBitScreenIsTheCube) {
    std::string file = w16test_root() + "/cube.bmp";
    ASSERT_EQ(system(("convert-im6.q16 -size 90x50 gradient:red-blue -swirl 120 -type TrueColor "
                      "bmp3:'" +
                      file + "'")
                         .c_str()),
              0);
    setenv("W16_SCREEN_BITS", "8", 1);
    Image view;
    ToolRun r = picture("--fit original --size 160x120 '" + file + "'", "cube", &view);
    unsetenv("W16_SCREEN_BITS");
    ASSERT_EQ(r.status, 0) << r.err;
    Image src = tool_decode(file, ""), want = tool_decode(file, "+dither -remap netscape:");
    ASSERT_FALSE(src.rgb.empty());
    ASSERT_EQ(want.rgb.size(), src.rgb.size());
    auto midpoint = [](unsigned char v) {
        return v == 25 || v == 76 || v == 127 || v == 178 || v == 229;
    };
    int compared = 0;
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            const unsigned char* s = &src.rgb[((size_t)y * src.w + x) * 3];
            if (midpoint(s[0]) || midpoint(s[1]) || midpoint(s[2])) continue;
            const unsigned char* a = &view.rgb[((size_t)y * view.w + x) * 3];
            const unsigned char* b = &want.rgb[((size_t)y * want.w + x) * 3];
            ASSERT_TRUE(a[0] == b[0] && a[1] == b[1] && a[2] == b[2])
                << "at " << x << "," << y << ": expected " << (int)b[0] << " " << (int)b[1] << " "
                << (int)b[2] << ", got " << (int)a[0] << " " << (int)a[1] << " " << (int)a[2];
            ++compared;
        }
    EXPECT_GT(compared, src.w * src.h / 2);
}

// A TIFF of fax coding is shown as a picture; one of JPEG coding as ImageMagick writes it
// (compression 7) fails its section: the error screen, status 3.
TEST(Kvxview, FaxTiffShownJpegTiffShowsTheErrorScreen) {
    struct {
        const char* compress;
        int status;
    } cases[] = {{"Group4", 0}, {"Fax", 0}, {"JPEG -type TrueColor", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.compress);
        std::string file = w16test_root() + "/coded.tif";
        ASSERT_EQ(system(("convert-im6.q16 -size 40x30 gradient:white-black -type Bilevel -compress " +
                          std::string(c.compress) + " '" + file + "'")
                             .c_str()),
                  0);
        ToolRun r = kvxview("--png '" + w16test_root() + "/coded.png' '" + file + "'");
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.status) EXPECT_FALSE(r.err.empty());
    }
}

// The bitmap options name what they need, and an option the view window does not have is told.
TEST(Kvxview, BitmapOptionsNameTheirValues) {
    std::string file = write_file("plain2.txt", "text\r\n");
    const struct {
        const char* args;
        const char* says;
    } cases[] = {
        {"--fit sideways",
         "--fit needs original, window, height, width or stretch, not 'sideways'"},
        {"--rotate 45", "--rotate needs 90, 180 or 270, not '45'"},
        {"--zoom far", "--zoom needs in, out or reset, not 'far'"},
        {"--option 12", "--option needs ID=N, both numbers, not '12'"},
    };
    for (const auto& c : cases) {
        ToolRun r = kvxview(std::string(c.args) + " '" + file + "'");
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    ToolRun r = kvxview("--option 99999=3 '" + file + "'");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("refused option 99999 = 3"), std::string::npos) << r.err;
    r = kvxview("--help");
    for (const char* o : {"--fit MODE", "--rotate N", "--zoom STEP", "--option ID=N"})
        EXPECT_NE(r.out.find(o), std::string::npos) << o;
}

// The sample workbook and table as a new user views them: the kept files are what their writer
// writes; a section a sheet (type 1) or table (type 2), named; the first sheet against its
// reviewed picture, the second one with --section 1, its end with Ctrl+End, and a workbook named
// by its file-type id.
TEST(Kvxview, SampleWorkbookAndTableAreShownAsGrids) {
    std::string sample = sample_dir();
    expect_kept_samples("lumivex_sheets",
                        {"LUMIVEX.XLS", "LUMIVEX.DBF", "LUMIVEX.WK1", "LUMIVEX.WK3",
                         "LUMIVEX.WKS"});
    auto slurp = [](const std::string& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };

    ToolRun r = kvxview("--info '" + sample + "LUMIVEX.XLS'");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* w :
         {"file-type id:   1424", "engine kind:    Spreadsheet", "Sections: 2\n",
          "  0: type 1, 1 chunk, \"Prices\" (shown)\n", "  1: type 1, 2 chunks, \"Dates\"\n"})
        EXPECT_NE(r.out.find(w), std::string::npos) << "expected \"" << w << "\" in:\n" << r.out;
    r = kvxview("--info '" + sample + "LUMIVEX.DBF'");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* w : {"file-type id:   1201", "engine kind:    Database", "Sections: 1\n",
                          "  0: type 2, 1 chunk, \"Database 1\" (shown)\n"})
        EXPECT_NE(r.out.find(w), std::string::npos) << "expected \"" << w << "\" in:\n" << r.out;

    std::string first = w16test_root() + "/prices.png";
    r = kvxview("--size 480x160 --png '" + first + "' '" + sample + "LUMIVEX.XLS'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(kvgolden_compare(first, "standins/kvxview/tests/golden/lumivex_prices.png"), "");

    Image prices, dates, end, typed, table;
    ASSERT_TRUE(read_png(first, &prices));
    r = picture("--size 480x160 --section 1 '" + sample + "LUMIVEX.XLS'", "dates", &dates);
    ASSERT_EQ(r.status, 0) << r.err;
    r = picture("--size 480x160 --section 1 --key Ctrl+End '" + sample + "LUMIVEX.XLS'", "end",
                &end);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(prices.rgb, dates.rgb) << "--section 1 shows the second sheet";
    EXPECT_NE(dates.rgb, end.rgb) << "Ctrl+End shows its last row";
    // The last row is alone at the top: below it lies the grey beyond the sheet.
    EXPECT_EQ(dark_pixels(end, 60, 60, 400, 140), 0);
    EXPECT_GT(dark_pixels(dates, 60, 60, 400, 140), 100);

    // A workbook without Excel's class id is shown as one when its id is given.
    std::string bare = write_file("book.bin", slurp(sample + "LUMIVEX.XLS"));
    r = picture("--size 480x160 --type 1424 '" + bare + "'", "typed", &typed);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(typed.rgb, prices.rgb);
    r = picture("--size 480x160 '" + sample + "LUMIVEX.DBF'", "table", &table);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_GT(dark_pixels(table, 60, 20, 400, 140), 200) << "the records are drawn";

    // The 1-2-3 worksheet: its widths, formats and accents against the reviewed picture.
    r = kvxview("--info '" + sample + "LUMIVEX.WK1'");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* w : {"file-type id:   1402", "engine kind:    Spreadsheet", "Sections: 1\n"})
        EXPECT_NE(r.out.find(w), std::string::npos) << "expected \"" << w << "\" in:\n" << r.out;
    std::string wk1 = w16test_root() + "/wk1.png";
    r = kvxview("--size 800x300 --png '" + wk1 + "' '" + sample + "LUMIVEX.WK1'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(kvgolden_compare(wk1, "standins/kvxview/tests/golden/lumivex_wk1.png"), "");

    // The 1-2-3 Release 3 worksheet: both named sheets and the chart after them; its cells.
    r = kvxview("--info '" + sample + "LUMIVEX.WK3'");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* w : {"file-type id:   1403", "Sections: 3\n", "0: type 1, 1 chunk, \"Caf\xC3\xA9 menu\"",
                          "1: type 1, 1 chunk, \"Stock\"", "2: type 6"})
        EXPECT_NE(r.out.find(w), std::string::npos) << "expected \"" << w << "\" in:\n" << r.out;
    std::string cells = w16test_root() + "/wk3_cells.txt";
    r = kvxview("--section 1 --copy '" + cells + "' '" + sample + "LUMIVEX.WK3'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(slurp(cells).find("Flour"), std::string::npos) << slurp(cells);
    std::string wk3 = w16test_root() + "/wk3.png";
    r = kvxview("--size 800x300 --png '" + wk3 + "' '" + sample + "LUMIVEX.WK3'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(kvgolden_compare(wk3, "standins/kvxview/tests/golden/lumivex_wk3.png"), "");
    // The same read as a WK4: the styles of its rows and columns reach the cells (italic
    // headings, bold prices).
    std::string wk4 = w16test_root() + "/wk3_as_wk4.png";
    r = kvxview("--type 1421 --size 800x300 --png '" + wk4 + "' '" + sample + "LUMIVEX.WK3'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(kvgolden_compare(wk4, "standins/kvxview/tests/golden/lumivex_wk3_wk4.png"), "");

    // The Works for Windows 3 spreadsheet: found by its first records, its cells in their styles
    // (currency, percent, dates, true or false, a total in hundredths) and its ANSI accents.
    r = kvxview("--info '" + sample + "LUMIVEX.WKS'");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* w : {"file-type id:   1426", "engine kind:    Spreadsheet", "Sections: 1\n"})
        EXPECT_NE(r.out.find(w), std::string::npos) << "expected \"" << w << "\" in:\n" << r.out;
    std::string works = w16test_root() + "/wks_cells.txt";
    r = kvxview("--copy '" + works + "' '" + sample + "LUMIVEX.WKS'");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* w : {"\tNa\xEFve\t39\t$47.50\t25.0%\t5/5/95 \tFalse\r\n",
                          "\tTotal\t105\t125.00\t\t\t\r\n", "\tNote\tsee stock\t"})
        EXPECT_NE(slurp(works).find(w), std::string::npos) << w << " in:\n" << slurp(works);
    std::string wks = w16test_root() + "/wks.png";
    r = kvxview("--size 800x300 --png '" + wks + "' '" + sample + "LUMIVEX.WKS'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(kvgolden_compare(wks, "standins/kvxview/tests/golden/lumivex_wks.png"), "");
}

namespace {

// zipinfo -T's listing of an archive in the archive engine's clipboard columns: name, date
// (mm/dd/yy), time (12-hour with AM or PM), size with " Bytes", method, the path with '\' when
// the member has one, and its comment (zipinfo -z does not list member comments: they are
// given).
std::string zipinfo_as_list(const std::string& zip,
                            const std::map<std::string, std::string>& comments) {
    std::string cmd = "zipinfo -T '" + zip + "' 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char line[1024];
    while (p && fgets(line, sizeof line, p)) {
        char perm[32], ver[16], os[16], kind[8], method[8], stamp[32], name[512];
        unsigned long size;
        if (sscanf(line, "%31s %15s %15s %lu %7s %7s %31s %511s", perm, ver, os, &size, kind,
                   method, stamp, name) != 8 ||
            perm[0] != '-')
            continue;
        int y, mo, d, h, mi, s;
        if (sscanf(stamp, "%4d%2d%2d.%2d%2d%2d", &y, &mo, &d, &h, &mi, &s) != 6) continue;
        std::string full = name, base = full, dir;
        size_t slash = full.rfind('/');
        if (slash != std::string::npos) base = full.substr(slash + 1), dir = full.substr(0, slash);
        for (char& c : dir)
            if (c == '/') c = '\\';
        char date[16], time[32];
        snprintf(date, sizeof date, "%02d/%02d/%02d", mo, d, y % 100);
        int h12 = h % 12 ? h % 12 : 12;
        snprintf(time, sizeof time, "%02d:%02d:%02d %s", h12, mi, s, h >= 12 ? "PM" : "AM");
        std::string m = std::string(method) == "stor"              ? "Stored (no compression)"
                        : std::string(method).rfind("def", 0) == 0 ? "Deflated"
                                                                   : "Unknown";
        out += base + "\t" + date + "\t" + (h || mi || s ? time : "") + "\t" +
               std::to_string(size) + " Bytes\t" + m + (dir.empty() ? "" : "\t" + dir) + "\t" +
               (comments.count(full) ? comments.at(full) : "") + "\r\n";
    }
    if (p) pclose(p);
    return out;
}

} // namespace

// The sample archive as a new user views it: the kept file is what its writer writes and passes
// unzip -t; --info names the archive engine; the member list against its reviewed picture; the
// copied list is zipinfo's listing in the engine's columns; Right scrolls the columns.
TEST(Kvxview, SampleArchiveIsShownAsTheMemberList) {
    std::string sample = sample_dir() + "LUMIVEX.ZIP";
    expect_kept_samples("lumivex_zip", {"LUMIVEX.ZIP"});
    auto slurp = [](const std::string& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    EXPECT_EQ(system(("unzip -tq '" + sample + "' >/dev/null").c_str()), 0);

    ToolRun r = kvxview("--info '" + sample + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* w : {"file-type id:   1802", "engine kind:    Archive", "capabilities:   3",
                          "  0: type 5, 1 chunk, \"Archive Section\" (shown)\n"})
        EXPECT_NE(r.out.find(w), std::string::npos) << "expected \"" << w << "\" in:\n" << r.out;

    std::string list = w16test_root() + "/members.png";
    r = kvxview("--size 640x160 --png '" + list + "' '" + sample + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(kvgolden_compare(list, "standins/kvxview/tests/golden/lumivex_members.png"), "");

    std::string copied = w16test_root() + "/members.txt";
    r = kvxview("--copy '" + copied + "' '" + sample + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(copied), zipinfo_as_list(sample, {{"DOCS/GUIDE.TXT", "the user's guide"}}));

    // Sorted by name (--option 10902=2), the same lines in name order.
    std::string sorted = w16test_root() + "/sorted.txt";
    r = kvxview("--option 10902=2 --copy '" + sorted + "' '" + sample + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines_of = [](const std::string& all) {
        std::vector<std::string> out;
        for (size_t at = 0, nl; (nl = all.find('\n', at)) != std::string::npos; at = nl + 1)
            out.push_back(all.substr(at, nl + 1 - at));
        return out;
    };
    std::vector<std::string> lines = lines_of(slurp(sorted)), want = lines_of(slurp(copied));
    std::sort(want.begin(), want.end());
    EXPECT_EQ(lines, want);
    EXPECT_EQ(kvxview("--option 10902 '" + sample + "'").status, 2);
    // The view window keeps the sort mode for the user: archive order again for the tests after.
    ASSERT_EQ(kvxview("--option 10902=1 '" + sample + "'").status, 0);

    Image shown, right;
    ASSERT_TRUE(read_png(list, &shown));
    r = picture("--size 640x160 --key Right --key Right '" + sample + "'", "right", &right);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(shown.rgb, right.rgb) << "Right scrolls the columns to the left";
}

// --extract saves members as unzip -d does, with their dates: all of them, or the N-th as listed;
// an existing file is kept unless --overwrite says Yes.
TEST(Kvxview, ExtractSavesMembersAsUnzipDoes) {
    std::string sample = sample_dir() + "LUMIVEX.ZIP";
    std::string root = w16test_root() + "/extract";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root + "/unzip");
    ASSERT_EQ(system(("unzip -q -d '" + root + "/unzip' '" + sample + "'").c_str()), 0);
    ToolRun r = kvxview("--extract all --to '" + root + "/all' '" + sample + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(system(("diff -r '" + root + "/unzip' '" + root + "/all'").c_str()), 0);
    for (const char* f : {"README.TXT", "DOCS/GUIDE.TXT", "DOCS/OLD/NOTES.TXT"})
        EXPECT_EQ(std::filesystem::last_write_time(root + "/unzip/" + f),
                  std::filesystem::last_write_time(root + "/all/" + f))
            << f;

    r = kvxview("--extract 2 --to '" + root + "/two' '" + sample + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> written;
    for (auto& e : std::filesystem::recursive_directory_iterator(root + "/two"))
        if (e.is_regular_file()) written.push_back(e.path().lexically_relative(root + "/two"));
    EXPECT_EQ(written, (std::vector<std::string>{"DOCS/GUIDE.TXT"}));

    std::ofstream(root + "/all/README.TXT") << "changed";
    auto slurp = [](const std::string& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    r = kvxview("--extract 1 --to '" + root + "/all' '" + sample + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(root + "/all/README.TXT"), "changed");
    r = kvxview("--overwrite --extract 1 --to '" + root + "/all' '" + sample + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(root + "/all/README.TXT"), slurp(root + "/unzip/README.TXT"));
    EXPECT_EQ(kvxview("--extract 1 '" + sample + "'").status, 2);
}

// A full disk: saving ends at the member that does not fit, says so and leaves no part of it
// (the members before it stay whole); viewing a member through a full temporary drive says the
// decompressed file does not fit and shows nothing.
TEST(Kvxview, ExtractAndViewOnAFullDiskSayWhyAndLeaveNoFile) {
    std::string sample = sample_dir() + "LUMIVEX.ZIP";
    std::string root = w16test_root() + "/fulldisk";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root + "/unzip");
    ASSERT_EQ(system(("unzip -q -d '" + root + "/unzip' '" + sample + "' README.TXT").c_str()), 0);
    // Drive D: is the directory, and holds 100 bytes: the 52-byte first member fits, the
    // 6,000-byte second does not.
    auto on_full_drive = [&](const std::string& args) {
        return kvxview("W16_DRIVE_D='" + root + "/d' W16_DISKSIZE_D=100 W16_TEMP='D:\\' '" +
                           w16test_bin("kvxview") + "' " + args,
                       "/usr/bin/env");
    };
    std::filesystem::create_directories(root + "/d");
    ToolRun r = on_full_drive("--extract all --to '" + root + "/d/out' '" + sample + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("The disk is full.  Cannot save the file."), std::string::npos) << r.err;
    std::vector<std::string> written;
    for (auto& e : std::filesystem::recursive_directory_iterator(root + "/d"))
        if (e.is_regular_file()) written.push_back(e.path().lexically_relative(root + "/d"));
    EXPECT_EQ(written, (std::vector<std::string>{"out/README.TXT"}));
    EXPECT_EQ(system(("cmp -s '" + root + "/unzip/README.TXT' '" + root + "/d/out/README.TXT'")
                         .c_str()),
              0);

    std::filesystem::remove_all(root + "/d");
    std::filesystem::create_directories(root + "/d");
    r = on_full_drive("--member 2 --png '" + root + "/m.png' '" + sample + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("The disk is full.  Cannot decompress the file."), std::string::npos)
        << r.err;
    EXPECT_TRUE(std::filesystem::is_empty(root + "/d"));
}

// --member shows a member in place of the archive: the text member looks as the file unzip
// writes does, and no temporary file is left behind.
TEST(Kvxview, MemberIsViewedInPlaceOfTheArchive) {
    std::string sample = sample_dir() + "LUMIVEX.ZIP";
    std::string root = w16test_root() + "/member";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    ASSERT_EQ(system(("unzip -q -d '" + root + "' '" + sample + "' DOCS/GUIDE.TXT").c_str()), 0);
    Image member, file;
    ToolRun r = picture("--size 480x200 --member 2 '" + sample + "'", "member", &member);
    ASSERT_EQ(r.status, 0) << r.err;
    r = picture("--size 480x200 '" + root + "/DOCS/GUIDE.TXT'", "guide", &file);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_GT(member.w, 0);
    EXPECT_EQ(member.rgb, file.rgb);
    r = kvxview("--member 2 --info '" + sample + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(".TXT"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("engine kind:    Document"), std::string::npos) << r.out;
}

// The sample Paradox table as a new user views it: the kept files are what their writer writes;
// it is named a Paradox 4 table, shown as one database section against its reviewed picture,
// with the memo texts from LUMIVEX.MB; copied without its memo file, the memo fields show the
// records' own text.
TEST(Kvxview, SampleParadoxTableIsShownWithItsMemos) {
    std::string sample = sample_dir();
    expect_kept_samples("lumivex_paradox", {"LUMIVEX.DB", "LUMIVEX.MB"});
    ToolRun r = kvxview("--info '" + sample + "LUMIVEX.DB'");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* w : {"file-type id:   1217", "engine kind:    Database", "Sections: 1\n"})
        EXPECT_NE(r.out.find(w), std::string::npos) << "expected \"" << w << "\" in:\n" << r.out;
    std::string png = w16test_root() + "/paradox.png";
    r = kvxview("--size 800x600 --png '" + png + "' '" + sample + "LUMIVEX.DB'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(kvgolden_compare(png, "standins/kvxview/tests/golden/lumivex_paradox.png"), "");

    auto slurp = [](const std::string& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    std::string alone = w16test_root() + "/alone";
    std::filesystem::remove_all(alone);
    std::filesystem::create_directories(alone);
    std::filesystem::copy_file(sample + "LUMIVEX.DB", alone + "/LUMIVEX.DB");
    r = kvxview("--copy '" + alone + "/with.txt' '" + sample + "LUMIVEX.DB'");
    ASSERT_EQ(r.status, 0) << r.err;
    r = kvxview("--copy '" + alone + "/without.txt' '" + alone + "/LUMIVEX.DB'");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string with = slurp(alone + "/with.txt"), without = slurp(alone + "/without.txt");
    EXPECT_NE(with.find("\tLamp\tThe Lamp note, line 1 of the memo.  The Lamp note, line 2"), std::string::npos) << with;
    EXPECT_NE(without.find("\tLamp\t(memo)\t12\t"), std::string::npos) << without;
}

// The sample Access database as a new user views it: the kept file is what its writer writes;
// identification names it; --info lists a database section per user table, named after it; the
// first table is shown against its reviewed picture (yes/no values, dates, a memo from a memo
// page); --section 1 --copy gives the second table's rows.
TEST(Kvxview, SampleAccessDatabaseShowsTwoTables) {
    std::string sample = sample_dir() + "LUMIVEX.MDB";
    expect_kept_samples("lumivex_access", {"LUMIVEX.MDB"});
    ToolRun id = kvxview("'" + sample + "'", w16test_bin("kvxid"));
    EXPECT_NE(id.out.find("Microsoft Access (1218)"), std::string::npos) << id.out << id.err;
    ToolRun r = kvxview("--info '" + sample + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* w : {"file-type id:   1218", "engine kind:    Database", "Sections: 2\n",
                          "\"Lamps\" (shown)", "1: type 2, 1 chunk, \"Suppliers\""})
        EXPECT_NE(r.out.find(w), std::string::npos) << "expected \"" << w << "\" in:\n" << r.out;
    std::string png = w16test_root() + "/access.png";
    r = kvxview("--size 800x600 --png '" + png + "' '" + sample + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(kvgolden_compare(png, "standins/kvxview/tests/golden/lumivex_access.png"), "");

    std::string rows = w16test_root() + "/access_rows.txt";
    r = kvxview("--section 1 --copy '" + rows + "' '" + sample + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream f(rows, std::ios::binary);
    std::string copied((std::istreambuf_iterator<char>(f)), {});
    EXPECT_NE(copied.find("Glassworks Ltd"), std::string::npos) << copied;
    EXPECT_EQ(copied.find("Lamp"), std::string::npos) << "the second table alone: " << copied;
    std::string first = w16test_root() + "/access_lamps.txt";
    r = kvxview("--copy '" + first + "' '" + sample + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream g(first, std::ios::binary);
    std::string lamps((std::istreambuf_iterator<char>(g)), {});
    EXPECT_NE(lamps.find("\tLamp\tTrue\t$24.50\t1/1/95 \t1.5\tLamp care: (1) dust it gently."),
              std::string::npos)
        << "the memo from its memo page: " << lamps;
}

// The sample presentations as a new user views them: the kept files are what their writer
// writes; identification names the plain one; --info lists a section per slide; slide 1 and the
// third differ; the Mac twin in its compound file shows the same pictures.
TEST(Kvxview, SamplePresentationShowsItsSlides) {
    expect_kept_samples("lumivex_ppt", {"LUMIVEX.PPT", "LUMIVEXM.PPT"});
    std::string plain = sample_dir() + "LUMIVEX.PPT", mac = sample_dir() + "LUMIVEXM.PPT";
    ToolRun id = kvxview("'" + plain + "'", w16test_bin("kvxid"));
    EXPECT_NE(id.out.find("PowerPoint 4.0 (1538)"), std::string::npos) << id.out << id.err;
    ToolRun r = kvxview("--info '" + plain + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* w : {"Sections: 3", "0: type 6, 1 chunk, \"Image 1\"",
                          "2: type 6, 1 chunk, \"Image 3\""})
        EXPECT_NE(r.out.find(w), std::string::npos) << "expected \"" << w << "\" in:\n" << r.out;
    Image s1, s3, m1, m3;
    ASSERT_EQ(picture("--size 800x600 '" + plain + "'", "ppt1", &s1).status, 0);
    ASSERT_EQ(picture("--size 800x600 --section 2 '" + plain + "'", "ppt3", &s3).status, 0);
    ASSERT_EQ(picture("--size 800x600 '" + mac + "'", "pptm1", &m1).status, 0);
    ASSERT_EQ(picture("--size 800x600 --section 2 '" + mac + "'", "pptm3", &m3).status, 0);
    EXPECT_NE(s1.rgb, s3.rgb);
    EXPECT_EQ(s1.rgb, m1.rgb) << "the Mac twin shows slide 1 as the Intel file does";
    EXPECT_EQ(s3.rgb, m3.rgb);
}

// The sample Freelance presentation as a new user views it: the kept file is what its writer
// writes; identification names it; --info lists its pages by name; --text gives the titles and
// the numbered bullets; its pages differ.
TEST(Kvxview, SampleFreelanceShowsItsPages) {
    expect_kept_samples("lumivex_flw", {"LUMIVEX.PRE"});
    std::string pre = sample_dir() + "LUMIVEX.PRE";
    ToolRun id = kvxview("'" + pre + "'", w16test_bin("kvxid"));
    EXPECT_NE(id.out.find("Freelance (1526)"), std::string::npos) << id.out << id.err;
    ToolRun r = kvxview("--info '" + pre + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* w : {"Sections: 4", "\"Plan\"", "\"Shapes\"", "\"Chart\"", "\"Turned\""})
        EXPECT_NE(r.out.find(w), std::string::npos) << "expected \"" << w << "\" in:\n" << r.out;
    r = kvxview("--text '" + pre + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* w : {"Quarterly plan", "I.", "Design", "IV.", "Ship"})
        EXPECT_NE(r.out.find(w), std::string::npos) << "expected \"" << w << "\" in:\n" << r.out;
    Image p1, p2;
    ASSERT_EQ(picture("--size 800x600 '" + pre + "'", "flw1", &p1).status, 0);
    ASSERT_EQ(picture("--size 800x600 --section 1 '" + pre + "'", "flw2", &p2).status, 0);
    EXPECT_NE(p1.rgb, p2.rgb);
}

// The sample chart page's bars measured in a picture of it: their heights keep their values'
// ratio within a pixel. Bars stand in their series' colours (palette entries 19-21) on the bottom
// axis; grid lines drawn over them are passed.
void expect_sample_bars(const Image& p, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_GT(p.w, 0);
    auto px = [&](int x, int y) {
        const unsigned char* c = &p.rgb[3 * ((size_t)y * p.w + x)];
        return (unsigned)c[0] << 16 | c[1] << 8 | c[2];
    };
    const unsigned colours[3] = {0xC0C27C, 0x82C168, 0x81C097};
    auto is_bar = [&](unsigned c) { return c == colours[0] || c == colours[1] || c == colours[2]; };
    auto dark = [&](unsigned v) {
        return (v >> 16) < 0x60 && ((v >> 8) & 0xFF) < 0x60 && (v & 0xFF) < 0x60;
    };
    // The lowest row that holds bar colour.
    int y0 = -1;
    for (int y = p.h - 1; y >= 0 && y0 < 0; --y)
        for (int x = 0; x < p.w && y0 < 0; ++x)
            if (px(x, y) == colours[0]) y0 = y;
    ASSERT_GE(y0, 0);
    std::vector<int> heights;
    for (int x = 0; x < p.w;) {
        unsigned c = px(x, y0);
        if (!is_bar(c)) {
            ++x;
            continue;
        }
        int end = x;
        while (end < p.w && px(end, y0) == c) ++end;
        int cx = (x + end) / 2, y = y0;
        while (y > 0 && (px(cx, y) == c || (!is_bar(px(cx, y)) && px(cx, y - 1) == c) ||
                         (dark(px(cx, y)) && y > 1 && px(cx, y - 2) == c)))
            --y;
        if (end - x > 2) heights.push_back(y0 - y + 1);
        x = end;
    }
    const double values[12] = {12, 20, 8, 30, 26, 15, 45, 52, 22, 38, 61, 40};
    ASSERT_EQ(heights.size(), 12u);
    // Pixels a unit of value, fitted over every bar; each bar within a pixel of its value.
    double hv = 0, vv = 0;
    for (size_t i = 0; i < 12; ++i) hv += heights[i] * values[i], vv += values[i] * values[i];
    double k = hv / vv;
    EXPECT_GT(k * 61, 150); // the tallest bar is a large part of the picture
    for (size_t i = 0; i < 12; ++i) EXPECT_NEAR(heights[i], values[i] * k, 1.0) << "bar " << i;
}

// The chart page as shown and as printed to PDF (drawn back by pdftoppm).
TEST(Kvxview, SampleFreelanceChartBarsKeepTheirValuesRatio) {
    std::string pre = sample_dir() + "LUMIVEX.PRE";
    Image p;
    ASSERT_EQ(picture("--size 800x600 --fit stretch --section 2 '" + pre + "'", "flwchart", &p)
                  .status,
              0);
    expect_sample_bars(p, "shown");
    std::string root = w16test_root() + "/flwprint";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    int status = -1;
    std::string err = shell_output("W16_ROOT='" + root + "/session' '" + w16test_bin("kvxview") +
                                       "' --section 2 --print '" + root + "/c.pdf' '" + pre +
                                       "' 2>&1",
                                   &status);
    ASSERT_EQ(status, 0) << err;
    shell_output("pdftoppm -r 150 -f 1 -l 1 -png '" + root + "/c.pdf' '" + root + "/page'",
                 &status);
    ASSERT_EQ(status, 0);
    Image printed;
    ASSERT_TRUE(read_png(root + "/page-1.png", &printed));
    expect_sample_bars(printed, "printed");
}

// --print of an archive prints its member list: one page for the sample's four members, with
// ink in its upper part only.
TEST(Kvxview, PrintedArchiveListIsOnePage) {
    std::string sample = sample_dir() + "LUMIVEX.ZIP";
    std::string root = w16test_root() + "/arcprint";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    std::string pdf = root + "/list.pdf";
    // A session of its own, so that no option another test stored changes the page.
    int status = -1;
    std::string err = shell_output("W16_ROOT='" + root + "/session' '" + w16test_bin("kvxview") +
                                       "' --print '" + pdf + "' '" + sample + "' 2>&1",
                                   &status);
    ASSERT_EQ(status, 0) << err;
    std::string info = shell_output("pdfinfo '" + pdf + "' | grep '^Pages:'", &status);
    ASSERT_EQ(status, 0) << info;
    EXPECT_EQ(atoi(info.c_str() + 6), 1) << info;
    // The page in grey at 20 dpi (170 x 220): dark pixels in the upper third, none below.
    shell_output("pdftoppm -r 20 -gray '" + pdf + "' > '" + root + "/page.pgm'", &status);
    ASSERT_EQ(status, 0);
    std::ifstream f(root + "/page.pgm", std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    f >> magic >> w >> h >> max;
    f.get();
    ASSERT_EQ(magic, "P5");
    std::vector<unsigned char> px((size_t)w * h);
    f.read((char*)px.data(), (std::streamsize)px.size());
    int top = 0, below = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (px[(size_t)y * w + x] < 160) ++(y < h / 3 ? top : below);
    EXPECT_GT(top, 50);
    EXPECT_EQ(below, 0);
    // The page's text, as pdftotext reads it, is the list --copy gives, word for word.
    std::string words = "| tr -s ' \\t\\r\\n\\f' '\\n'";
    std::string printed = shell_output("pdftotext -layout '" + pdf + "' - " + words, &status);
    ASSERT_EQ(status, 0);
    std::string listed = shell_output("W16_ROOT='" + root + "/session' '" +
                                          w16test_bin("kvxview") + "' --copy '" + root +
                                          "/list.txt' '" + sample + "' && cat '" + root +
                                          "/list.txt' " + words,
                                      &status);
    ASSERT_EQ(status, 0);
    EXPECT_NE(printed.find("README.TXT"), std::string::npos) << printed;
    EXPECT_EQ(printed, listed);
}

namespace {

// The sample drawing as a new user views it: the kept file is what its writer writes;
// identification names its maker; its picture shows the drawing's colours.
TEST(Kvxview, SampleDrawingShowsItsShapes) {
    expect_kept_samples("lumivex_drw", {"LUMIVEX.DRW"});
    std::string file = sample_dir() + "LUMIVEX.DRW";
    ToolRun id = kvxview("'" + file + "'", w16test_bin("kvxid"));
    EXPECT_NE(id.out.find("Micrografx product (1517)"), std::string::npos) << id.out << id.err;
    ToolRun r = kvxview("--info '" + file + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("0: type 6"), std::string::npos) << r.out;
    Image d;
    ASSERT_EQ(picture("--size 800x600 '" + file + "'", "drw", &d).status, 0);
    ASSERT_EQ(d.w, 800);
    // The blue rectangle, the green ellipse and the red turned rectangle are there.
    auto has = [&](int r0, int g0, int b0) {
        for (size_t i = 0; i + 2 < d.rgb.size(); i += 3)
            if (d.rgb[i] == r0 && d.rgb[i + 1] == g0 && d.rgb[i + 2] == b0) return true;
        return false;
    };
    EXPECT_TRUE(has(40, 90, 200));
    EXPECT_TRUE(has(30, 150, 60));
    EXPECT_TRUE(has(220, 50, 50));
}

} // namespace

// The sample Quattro Pro for Windows notebook as a new user views it: the kept file is what its
// writer writes; --info lists its two named sheets and its graph (the later build KS89QP6, which
// shows no graphs, lies beside the first, which binds the notebook's ids); the first sheet
// against its reviewed picture, the graph as a white drawing, and the cells copied as text.
TEST(Kvxview, SampleQuattroNotebookShowsSheetsAndGraph) {
    std::string sample = sample_dir();
    expect_kept_samples("lumivex_qpw", {"LUMIVEX.WB2"});
    ASSERT_TRUE(std::ifstream(w16test_bin("KS89QP6.DLL")).good()) << "both builds beside";
    ToolRun r = kvxview("--info '" + sample + "LUMIVEX.WB2'");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* w : {"file-type id:   1429", "Sections: 3\n", "type 1, 1 chunk, \"Orders\"",
                          "type 1, 1 chunk, \"Stock\"", "type 6, 1 chunk, \"Orders by item\""})
        EXPECT_NE(r.out.find(w), std::string::npos) << "expected \"" << w << "\" in:\n" << r.out;
    std::string png = w16test_root() + "/wb2.png";
    r = kvxview("--size 800x600 --png '" + png + "' '" + sample + "LUMIVEX.WB2'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(kvgolden_compare(png, "standins/kvxview/tests/golden/lumivex_wb2.png"), "");
    r = kvxview("--size 800x600 --section 2 --png '" + png + "' '" + sample + "LUMIVEX.WB2'");
    EXPECT_EQ(r.status, 0) << r.err;
    std::string copied = w16test_root() + "/wb2.txt";
    r = kvxview("--copy '" + copied + "' '" + sample + "LUMIVEX.WB2'");
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream f(copied, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(f)), {});
    EXPECT_NE(text.find("\tLamp\t12\t$24.50\t1 Jan 1995 "), std::string::npos) << text;
}

// The sample 1-2-3 for OS/2 worksheet as a new user views it: the kept file is what its writer
// writes; two named sheets and a chart, the first sheet against its reviewed picture, the chart
// an empty white drawing, and the cells copied as text.
TEST(Kvxview, SampleOs2WorksheetIsShownAsGrids) {
    std::string sample = sample_dir();
    expect_kept_samples("lumivex_wg2", {"LUMIVEX.WG2"});
    ToolRun r = kvxview("--info '" + sample + "LUMIVEX.WG2'");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* w : {"file-type id:   1430", "file-type name: Lotus 123 Release 2 for OS/2",
                          "engine kind:    Spreadsheet", "Sections: 3\n", "  0: type 1, 1 chunk, \"A\"",
                          "  1: type 1, 1 chunk, \"B\"\n", "  2: type 6, 1 chunk, \"Chart 1\"\n"})
        EXPECT_NE(r.out.find(w), std::string::npos) << "expected \"" << w << "\" in:\n" << r.out;
    std::string png = w16test_root() + "/wg2.png";
    r = kvxview("--size 800x300 --png '" + png + "' '" + sample + "LUMIVEX.WG2'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(kvgolden_compare(png, "standins/kvxview/tests/golden/lumivex_wg2.png"), "");
    Image chart;
    r = picture("--size 480x300 --section 2 '" + sample + "LUMIVEX.WG2'", "wg2chart", &chart);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dark_pixels(chart, 10, 10, 400, 250), 0) << "an empty white drawing";
    std::string cells = w16test_root() + "/wg2cells.txt";
    r = kvxview("--copy '" + cells + "' '" + sample + "LUMIVEX.WG2'");
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream f(cells, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(f)), {});
    EXPECT_NE(text.find("Bolts\t3\t$2.50\t5%"), std::string::npos) << text;
}
