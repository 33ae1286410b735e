// The golden comparator: every text line of the reviewed pictures is missed when it is erased,
// while the picture itself and glyph edges that moved a little still pass.
#include <gtest/gtest.h>
#include <cstdlib>
#include <unordered_map>
#include "kvgolden.h"
#include "w16test.h"

namespace {

// The reviewed pictures with lines of text, and the columns and rows where the lines lie (inside
// the scroll bars, when there are any).
const struct {
    const char* path;
    int columns, rows;
} k_goldens[] = {
    {"viewer/filters/document/rtf/tests/golden/rtf_fonts.png", 360, 100},
    {"viewer/filters/document/rtf/tests/golden/rtf_tabs.png", 360, 100},
    {"viewer/filters/document/rtf/tests/golden/rtf_table.png", 360, 100},
    {"viewer/filters/document/rtf/tests/golden/rtf_indents.png", 360, 100},
    {"standins/kvxview/tests/golden/hex17.png", 620, 32},
};

std::string source(const std::string& rel) {
    return std::string(getenv("W16_SOURCE") ? getenv("W16_SOURCE") : ".") + "/" + rel;
}

// The colour most of the first columns of row y have.
uint32_t row_colour(const KvPicture& p, int y, int columns) {
    std::unordered_map<uint32_t, int> count;
    uint32_t best = 0;
    int most = 0;
    for (int x = 0; x < columns; ++x) {
        uint32_t v = p.px[(size_t)y * p.w + x];
        if (++count[v] > most) most = count[v], best = v;
    }
    return best;
}

// The bands of the first rows whose first columns hold something besides their own colour: the
// lines of text.
std::vector<std::pair<int, int>> bands(const KvPicture& p, int columns, int rows) {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < rows; ++y) {
        uint32_t c = row_colour(p, y, columns);
        bool busy = false;
        for (int x = 0; x < columns && !busy; ++x) busy = p.px[(size_t)y * p.w + x] != c;
        if (!busy) continue;
        if (!out.empty() && out.back().second == y)
            out.back().second = y + 1;
        else
            out.push_back({y, y + 1});
    }
    return out;
}

TEST(KvGolden, ErasingAnyLineOfAGoldenFailsIt) {
    for (const auto& [g, columns, rows] : k_goldens) {
        SCOPED_TRACE(g);
        KvPicture want;
        ASSERT_TRUE(kvgolden_read(source(g), &want));
        std::string out = w16test_root() + "/unchanged.png";
        ASSERT_TRUE(kvgolden_write(out, want));
        EXPECT_EQ(kvgolden_compare(out, g), "") << "expected the picture itself to pass";
        std::vector<std::pair<int, int>> lines = bands(want, columns, rows);
        EXPECT_GE(lines.size(), 2u) << "expected lines of text";
        for (auto [top, bottom] : lines) {
            SCOPED_TRACE("rows " + std::to_string(top) + " to " + std::to_string(bottom));
            KvPicture erased = want;
            for (int y = top; y < bottom; ++y) {
                uint32_t c = row_colour(want, y, columns);
                for (int x = 0; x < columns; ++x) erased.px[(size_t)y * want.w + x] = c;
            }
            out = w16test_root() + "/erased.png";
            ASSERT_TRUE(kvgolden_write(out, erased));
            EXPECT_NE(kvgolden_compare(out, g), "") << "expected the missing line to fail";
        }
    }
}

TEST(KvGolden, GlyphEdgesWithinTheToleranceStillPass) {
    KvPicture want;
    ASSERT_TRUE(kvgolden_read(source(k_goldens[0].path), &want));
    size_t ink = kvgolden_ink(want, want);
    ASSERT_GT(ink, 100u);
    // Every channel of every pixel off by the level itself, and one pixel in a hundred of the
    // ink turned over completely.
    KvPicture got = want;
    for (uint32_t& v : got.px) {
        uint32_t shaded = 0;
        for (int sh = 0; sh < 24; sh += 8) {
            uint32_t c = (v >> sh) & 255;
            shaded |= (c >= 64 ? c - 64 : c + 64) << sh;
        }
        v = shaded;
    }
    EXPECT_EQ(kvgolden_diff(got, want), "") << "expected shades within the level to pass";
    size_t turned = 0;
    for (size_t i = 0; i < got.px.size() && turned < ink / 100; i += 7)
        if (want.px[i] != 0xFFFFFF) got.px[i] = want.px[i] & 0x800000 ? 0 : 0xFFFFFF, ++turned;
    EXPECT_EQ(kvgolden_diff(got, want), "") << "expected " << turned << " moved pixels to pass";
    KvPicture small = want;
    small.h -= 1;
    small.px.resize((size_t)small.w * small.h);
    EXPECT_EQ(kvgolden_diff(small, want), "expected 360x100, got 360x99");
}

} // namespace
