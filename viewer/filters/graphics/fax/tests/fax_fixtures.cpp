// The raw fax filter's fixture files.
#include "fax_fixtures.h"
#include <kvccitt.h>
#include <kvdamage.h>

KvImage fax_image(int w, int h, unsigned seed) {
    KvImage im = kvimage_pattern(w, h, 1, seed);
    // Index 0 is white and index 1 black, so a bit set by fax_page stands for a black pixel.
    im.palette = {0xFFFFFF, 0x000000};
    return im;
}

std::vector<BYTE> fax_page(const KvImage& im, bool rtc) {
    size_t bytes = ((size_t)im.w + 7) / 8;
    std::vector<BYTE> rows(bytes * im.h, 0);
    // Pixels go in from the most significant bit: x = 10 sets 0x20 in byte 1 of its row.
    for (int y = 0; y < im.h; ++y)
        for (int x = 0; x < im.w; ++x)
            if (im.at(x, y) & 1) rows[y * bytes + x / 8] |= (BYTE)(0x80 >> (x % 8));
    return kvccitt_encode(rows, im.w, im.h, {KVCCITT_G3, false, rtc, true});
}

const std::vector<FaxCase>& fax_cases() {
    static const std::vector<FaxCase> cases = [] {
        std::vector<FaxCase> v;
        auto page = [&](const char* name, const KvImage& im) {
            v.push_back({name, fax_page(im), im});
        };
        // FAXPROBEPAGE tries 2432, 2048 and 1728 in that order; these three pages cover each width
        // it can settle on.
        page("standard_1728", fax_image(1728, 30, 1));
        page("wide_2048", fax_image(2048, 12, 2));
        page("wide_2432", fax_image(2432, 10, 3));
        // Rows past the first window (4096 bytes and more).
        page("many_windows", fax_image(1728, 300, 4));
        // Two pages: the first is shown.
        KvImage first = fax_image(1728, 14, 5);
        std::vector<BYTE> two = fax_page(first), second = fax_page(fax_image(1728, 9, 6));
        two.insert(two.end(), second.begin(), second.end());
        // Counting stops at the six codes that close the first page, so the height must come out
        // as 14, not 23.
        v.push_back({"two_pages", two, first});
        // Damaged rows first: the page starts at the first row that decodes.
        KvImage rest = fax_image(1728, 20, 7);
        std::vector<BYTE> damaged = {0x80, 0x00, 0xFF, 0xFF, 0x80, 0x00, 0x55, 0x55};
        std::vector<BYTE> good = fax_page(rest);
        damaged.insert(damaged.end(), good.begin(), good.end());
        v.push_back({"damaged_first_rows", damaged, rest});
        return v;
    }();
    return cases;
}

std::vector<KvFixture> ks89fax_fixtures() {
    std::vector<KvFixture> out;
    for (const FaxCase& c : fax_cases()) out.push_back({c.name, 1505, c.file});
    // The first case is the base of each damaged copy, so reordering fax_cases changes their names
    // and bytes.
    const FaxCase& c = fax_cases().front();
    auto damaged = [&](const char* name, auto change) {
        std::vector<BYTE> f = c.file;
        change(f);
        out.push_back({std::string(c.name) + "_" + name, 1505, f});
    };
    // With no 0 bits there is no end-of-line code to find, so the probe fails at each width and
    // fax_section bails out.
    damaged("fax_no_eol", [](std::vector<BYTE>& f) { std::fill(f.begin(), f.end(), 0xFF); });
    // Six codes of 12 bits take 72 bits, hence 9 bytes; without them the row count ends where the
    // data does.
    damaged("no_rtc", [](std::vector<BYTE>& f) { f.resize(f.size() - 9); });
    damaged("rows_cut", [](std::vector<BYTE>& f) { f.resize(f.size() / 2); });
    damaged("runs_past_the_width", [](std::vector<BYTE>& f) {
        // Bytes 40, 137, 234 and so on are overwritten in place; after a row fails, decoding
        // resumes at the next end-of-line code found.
        for (size_t k = 40; k < f.size(); k += 97) f[k] = 0x1B;
    });
    damaged("zero_fill", [](std::vector<BYTE>& f) {
        // No end-of-line code can finish inside these zeros, since it needs a closing 1.
        for (size_t k = 100; k < 400 && k < f.size(); ++k) f[k] = 0;
    });
    return out;
}

std::vector<KvFixture> ks89fax_crashers() {
    return {};
}
