// Writes the seeds of the RTF fuzz driver into a directory: small documents with each kind of
// content the filter reads (fonts, attributes, paragraph formats, tabs, tables, pictures,
// skipped destinations) and the damaged inputs its tests name.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const struct {
    const char* name;
    const char* rtf;
} k_seeds[] = {
    {"fonts", "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times;}{\\f1\\fswiss{\\*\\panose 0}Arial;}}"
              "\\f1\\fs28 Heading\\par\\f0\\fs20 body\\par}"},
    {"attributes", "{\\rtf1\\ansi \\b bold\\b0 {\\i italic}\\ul u\\ulnone\\up6 s\\up0\\strike x"
                   "\\plain\\'e9\\'ff\\{\\}\\\\\\~\\_\\-\\tab\\line\\page\\par}"},
    {"paragraphs", "{\\rtf1\\ansi \\li720\\ri360\\fi-360\\sb120\\sa60\\sl-300\\qj text\\par\\pard"
                   "\\qc\\tx720\\tqr\\tldot\\tx2880 a\\tab b\\par}"},
    {"table", "{\\rtf1\\ansi \\trowd\\trgaph108\\trrh-400\\clbrdrt\\brdrs\\clmgf\\cellx1000"
              "\\clmrg\\clbrdrb\\brdrdb\\cellx2000\\cellx3000\\pard\\intbl a\\cell b\\cell c\\cell"
              "\\row\\pard after\\par}"},
    {"picture", "{\\rtf1\\ansi a{\\pict\\wmetafile8\\picw100\\pich50 0102\r\n03}b{\\object"
                "\\objw10{\\*\\objdata 01}{\\result r}}\\par}"},
    {"skipped", "{\\rtf1\\ansi{\\colortbl;\\red1;}{\\stylesheet{\\s0 N;}}{\\info{\\title T}}"
                "{\\header H}{\\footnote F}{\\*\\gen G}x\\par}"},
    {"unbalanced", "{\\rtf1\\ansi {{{{{{{{\\b x}}}}}}}}}}}}}"},
    {"huge_parameters", "{\\rtf1\\ansi \\fs99999999\\li-99999999\\cellx99999999 x\\par}"},
    {"truncated", "{\\rtf1\\ansi \\trowd\\cellx100\\intbl a\\cell{\\pict 01"},
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: rtf_seeds DIRECTORY\n");
        return 2;
    }
    fs::create_directories(argv[1]);
    for (const auto& s : k_seeds) {
        std::ofstream f(fs::path(argv[1]) / s.name, std::ios::binary | std::ios::trunc);
        f << s.rtf;
    }
    return 0;
}
