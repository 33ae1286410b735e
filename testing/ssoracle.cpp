// The worksheet readers as oracles: libwps's tools print CSV or tab-separated text on their
// standard output; soffice writes a CSV file a sheet when asked for sheet -1.
#include "ssoracle.h"
#include <iconv.h>
#include <cerrno>
#include <sstream>
#include "kvhosttool.h"

namespace {

std::string base_name(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

SsGrid ss_wks2csv(const std::string& file) {
    std::string out;
    if (kvtool_run("wks2csv " + kvtool_quote(file) + " 2>/dev/null", &out) != 0) return {};
    std::string dir = kvtool_dir("wks2csv");
    kvtool_write(dir + "/out.csv", std::vector<BYTE>(out.begin(), out.end()));
    SsGrid g = ss_read_csv(dir + "/out.csv");
    if (!g.empty()) g.erase(g.begin()); // "Col1,Col2,..."
    // It ends the sheet with an empty line.
    while (!g.empty() && g.back().size() == 1 && g.back()[0].empty()) g.pop_back();
    return g;
}

std::vector<SsGrid> ss_wks2text(const std::string& file) {
    std::string out;
    if (kvtool_run("wks2text " + kvtool_quote(file) + " 2>/dev/null", &out) != 0) return {};
    std::vector<SsGrid> sheets(1);
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.find("############# Sheet ") != std::string::npos) {
            sheets.emplace_back();
            std::getline(in, line); // the empty line under the heading
            continue;
        }
        SsGrid& g = sheets.back();
        g.emplace_back();
        for (size_t at = 0;;) {
            size_t tab = line.find('\t', at);
            std::string cell = line.substr(at, tab == std::string::npos ? tab : tab - at);
            // A text cell is followed by a space, a number is not.
            if (!cell.empty() && cell.back() == ' ') cell.pop_back();
            g.back().push_back(cell);
            if (tab == std::string::npos) break;
            at = tab + 1;
        }
    }
    // Each sheet ends with empty lines (two before the next sheet's heading).
    for (SsGrid& g : sheets)
        while (!g.empty() && g.back().size() == 1 && g.back()[0].empty()) g.pop_back();
    return sheets;
}

bool ss_soffice_csv(const std::string& dir, const std::vector<std::string>& files) {
    // Comma, double quote, UTF-8 (76), from line 1; values as stored (not as shown), every
    // sheet to a file of its own (-1).
    std::string cmd = "cd " + kvtool_quote(dir) + " && soffice -env:UserInstallation=file://" +
                      dir +
                      "/lo-profile --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,"
                      "76,1,,0,false,true,false,false,false,-1' --outdir lo";
    for (const std::string& f : files) cmd += " " + kvtool_quote(f);
    return kvtool_run(cmd + " >/dev/null 2>&1") == 0;
}

SsGrid ss_soffice_sheet(const std::string& dir, const std::string& file, const std::string& sheet) {
    return ss_read_csv(dir + "/lo/" + base_name(file) + "-" + sheet + ".csv");
}

std::string ss_recode(const std::string& text, const char* from, const char* to) {
    iconv_t cd = iconv_open(to, from);
    if (cd == (iconv_t)-1) return "?";
    std::string out;
    char* in = const_cast<char*>(text.data());
    size_t left = text.size();
    while (left) {
        char buf[256];
        char* to = buf;
        size_t room = sizeof buf;
        size_t r = iconv(cd, &in, &left, &to, &room);
        out.append(buf, (size_t)(to - buf));
        if (r == (size_t)-1 && errno != E2BIG) {
            // A character the other set lacks: one '?' (for the whole of a UTF-8 sequence).
            out += '?';
            bool utf8 = std::string(from) == "UTF-8";
            do ++in, --left;
            while (utf8 && left && ((unsigned char)*in & 0xC0) == 0x80);
        }
    }
    iconv_close(cd);
    return out;
}

SsGrid ss_recode_grid(const SsGrid& g, const char* from, const char* to) {
    SsGrid out = g;
    for (auto& row : out)
        for (std::string& cell : row) cell = ss_recode(cell, from, to);
    return out;
}
