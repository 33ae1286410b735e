// SheetJS runs as "node testing/sheetjs/write.js DESCRIPTION.json OUT" in the source tree; the
// description is written here as JSON.
#include "kvsheetjs.h"
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

std::string json_string(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\', out += c;
        else if ((unsigned char)c < 0x20) {
            char buf[8];
            snprintf(buf, sizeof buf, "\\u%04x", (unsigned char)c);
            out += buf;
        } else out += c;
    }
    return out + "\"";
}

std::string json_cell(const KvSjsCell& c) {
    char buf[40];
    switch (c.kind) {
    // Seventeen significant digits are enough for a finite double to be read back exactly.
    case KvSjsCell::NUMBER: snprintf(buf, sizeof buf, "%.17g", c.number); return buf;
    case KvSjsCell::TEXT: return json_string(c.text);
    case KvSjsCell::BOOL: return c.flag ? "true" : "false";
    default: return "null";
    }
}

std::string source_dir() {
    // Without the variable the current directory is taken as the source tree.
    const char* s = getenv("W16_SOURCE");
    return s ? s : ".";
}

} // namespace

bool kvsheetjs_write(const std::string& book_type, const std::vector<KvSjsSheet>& sheets,
                     const std::string& path, std::string* why) {
    std::string desc = path + ".json", log = path + ".log";
    {
        // The block closes the stream, and so writes out the description, before node is started
        // to read it.
        std::ofstream o(desc);
        o << "{\"bookType\":" << json_string(book_type) << ",\"sheets\":[";
        for (size_t s = 0; s < sheets.size(); ++s) {
            o << (s ? "," : "") << "{\"name\":" << json_string(sheets[s].name) << ",\"rows\":[";
            for (size_t r = 0; r < sheets[s].rows.size(); ++r) {
                o << (r ? "," : "") << "[";
                for (size_t c = 0; c < sheets[s].rows[r].size(); ++c)
                    o << (c ? "," : "") << json_cell(sheets[s].rows[r][c]);
                o << "]";
            }
            o << "]}";
        }
        o << "]}";
    }
    // Both output streams go to the log, which supplies the message if the command fails. The
    // description and the log stay beside the output file afterwards.
    std::string cmd = "node '" + source_dir() + "/testing/sheetjs/write.js' '" + desc + "' '" +
                      path + "' >'" + log + "' 2>&1";
    if (system(cmd.c_str()) == 0) return true;
    std::ifstream in(log);
    *why = std::string(std::istreambuf_iterator<char>(in), {});
    // A command that fails silently still leaves a reason. The caller's string is touched on
    // failure alone, and must exist then.
    if (why->empty()) *why = "node failed";
    return false;
}

SsGrid kvsheetjs_meant(const KvSjsSheet& sheet) {
    SsGrid g;
    for (const auto& row : sheet.rows) {
        g.emplace_back();
        for (const KvSjsCell& c : row) {
            std::string s;
            if (c.kind == KvSjsCell::TEXT) {
                for (size_t i = 0; i < c.text.size(); ++i) {
                    // Each character outside ASCII becomes one underscore: its lead byte has both
                    // top bits set, and the continuation bytes (0x80 to 0xBF) are skipped. The two
                    // bytes C3 A9 thus give a single "_".
                    unsigned char b = (unsigned char)c.text[i];
                    if (b < 0x80) s += (char)b;
                    else if ((b & 0xC0) == 0xC0) s += '_'; // a character's first byte
                }
            } else if (c.kind == KvSjsCell::BOOL) {
                s = c.flag ? "TRUE" : "FALSE";
            } else if (c.kind == KvSjsCell::NUMBER) {
                char buf[40];
                // This spells 0.1 as 0.10000000000000001, so numbers are to be compared through
                // ss_same_cell and not as plain text.
                snprintf(buf, sizeof buf, "%.17g", c.number);
                s = buf;
            }
            g.back().push_back(s);
        }
    }
    return g;
}

bool ss_same_cell(const std::string& ours, const std::string& theirs, double tolerance) {
    if (ours == theirs) return true;
    char* end = nullptr;
    double a = strtod(ours.c_str(), &end);
    // Text left over after the number means the cell isn't numeric. Emptiness needs its own test,
    // since strtod on an empty string stops at the terminator and would pass as 0.
    if (ours.empty() || *end) return false;
    double b = strtod(theirs.c_str(), &end);
    if (theirs.empty() || *end) return false;
    // The tolerance is relative to theirs but not below its plain value: 0.001 allows 1 at 1000
    // and still 0.001 at 0.5.
    return std::fabs(a - b) <= tolerance * std::fmax(1, std::fabs(b));
}

std::string ss_grid_differences(const SsGrid& ours, const SsGrid& meant, double tolerance) {
    std::string out;
    auto at = [](const SsGrid& g, size_t r, size_t c) {
        // A cell beyond either grid reads as empty, so missing trailing cells or rows match empty
        // ones.
        return r < g.size() && c < g[r].size() ? g[r][c] : std::string();
    };
    // Runs over the larger extent of both grids, so surplus cells on either side are reported too.
    // Rows and columns count from 0, and an empty result means that the grids agree.
    for (size_t r = 0; r < std::max(ours.size(), meant.size()); ++r) {
        size_t cols = std::max(r < ours.size() ? ours[r].size() : 0,
                               r < meant.size() ? meant[r].size() : 0);
        for (size_t c = 0; c < cols; ++c)
            if (!ss_same_cell(at(ours, r, c), at(meant, r, c), tolerance))
                out += "row " + std::to_string(r) + " column " + std::to_string(c) +
                       ": expected \"" + at(meant, r, c) + "\", got \"" + at(ours, r, c) + "\"\n";
    }
    return out;
}
