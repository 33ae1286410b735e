// The player's records played into a metafile DC, the records it recorded compared: shapes under
// transforms, curves, the current point, groups outside the area, text and frames, and the
// items a damaged chunk holds (short, unbalanced, past 16 bits).
#include <gtest/gtest.h>
#include <w16/gdiwmf.h>
#include "vecdoc.h"

namespace {

// Plays one chunk into a metafile DC in a pass mode (with an update region for the screen modes)
// and answers every record it recorded.
std::vector<MfRecord> record(const VecItems& items, WORD mode = MET_METAFILE, HRGN update = 0) {
    // The whole path of a pass runs here in the order the player needs: header taken, pass
    // started, chunks played, pass ended, metafile closed. Tests that look for pens, fonts or
    // colours call this directly, since play keeps the shape records only.
    VecDoc doc;
    doc.add(items);
    VecDisplay d(&doc, 16, 16);
    // The test hands the header over itself, so the flag is cleared by hand before the pass
    // starts.
    met_take_header(d.b, (const BYTE*)&doc.header);
    d.b->header_not_taken = FALSE;
    HDC mdc = CreateMetaFile(nullptr);
    met_pass_start(d.b, mdc, update, mode);
    // The work is done in the condition: each call plays a part, and a nonzero answer ends the
    // loop.
    while (!met_pass_chunk(d.b, mdc)) {
    }
    met_pass_end(d.b, mdc);
    // CloseMetaFile ends the DC and gives the handle. The records are read out before
    // DeleteMetaFile, after which the handle is no longer valid.
    HMETAFILE mf = CloseMetaFile(mdc);
    std::vector<MfRecord> out = mf_records(mf);
    DeleteMetaFile(mf);
    return out;
}

// The shape records of a chunk played, after the background rectangle.
std::vector<MfRecord> play(const VecItems& items) {
    std::vector<MfRecord> out;
    for (const MfRecord& r : record(items))
        if (mf_shape(r)) out.push_back(r);
    // The pass draws its background as a rectangle before any item. Only a leading rectangle is
    // dropped, and only one, so a rectangle the items themselves draw stays in the result.
    if (!out.empty() && out[0].function == META_RECTANGLE) out.erase(out.begin());
    return out;
}

// Records are compared as text, function name first and then the parameters as stored, so a
// failure prints something readable.
std::vector<std::string> texts(const std::vector<MfRecord>& recs) {
    std::vector<std::string> out;
    for (const MfRecord& r : recs) out.push_back(mf_text(r));
    return out;
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& t : v) s += (s.empty() ? "" : " | ") + t;
    return s;
}

// A transform that turns by an angle about a pivot.
std::vector<BYTE> turn(SHORT angle, SHORT px = 0, SHORT py = 0) {
    // Angles are in tenths of a degree, so 900 is a quarter turn. The factors can stay empty
    // because met_normalise fills them in from the angle when SOVT_ROTATE is set.
    return VecItems::transform(SOVT_ROTATE, px, py, 0, 0, {}, angle);
}

// A transform that moves by an offset.
std::vector<BYTE> move(SHORT tx, SHORT ty) {
    // With no factor flag set the player stays in its translate-only mode outside a path, where
    // most records keep their kind and have their points moved in place.
    return VecItems::transform(SOVT_MOVEX | SOVT_MOVEY, 0, 0, tx, ty);
}

// One chunk and every shape record it must give, in order. Box and arc parameters read backwards,
// as a metafile stores them last argument first: rect(1, 2, 3, 4) is RECTANGLE 4 3 2 1. Polygons
// and polylines hold a count and then x, y pairs in drawing order.
struct Case {
    const char* name;
    VecItems items;
    std::vector<std::string> want;
};

// A plain RECTANGLE in an expected list also proves that no transform was in force, because
// rw_rect turns a rectangle into a polygon of five points even under a mere move. The cases on
// unbalanced ends, a zero denominator and an emptied object stack rest on this.
TEST(Player, ShapesAsTheirRecordsSay) {
    // Three traced by hand. Under the quarter turn the corner (100, 0) has ny = -10000 * 100 /
    // 10000, so it lands on (0, -100). The pie centred on (500, 500) with radii of 100 has the box
    // 400, 400, 600, 600, starts at (600, 500) and ends at (500, 400), which stored backwards
    // gives the eight numbers. A left edge of 10000 moved by 30000 would be 40000 and is held at
    // 32767, as is the right edge.
    Case cases[] = {
        {"rectangle_under_a_quarter_turn",
         VecItems().group(0, 0, 100, 50, {turn(900)}).rect(0, 0, 100, 50).end_group(),
         {"POLYGON 5 0 0 0 -100 50 -100 50 0 0 0"}},
        {"rectangle_moved_stays_a_polygon_of_five",
         VecItems().group(0, 0, 100, 50, {move(10, 20)}).rect(0, 0, 100, 50).end_group(),
         {"POLYGON 5 10 20 110 20 110 70 10 70 10 20"}},
        {"begin_poly_reads_its_kind_from_the_low_word",
         VecItems().poly(SOVPOLY_POLYGON, {{0, 0}, {10, 0}, {10, 10}}),
         {"POLYGON 3 0 0 10 0 10 10"}},
        {"pie_at_the_current_point_a_quarter",
         VecItems().words(SOVO_MOVETO, {500, 500}).words(SOVO_PIEATCP, {100, 100, 0, 900}),
         {"PIE 400 500 500 600 600 600 400 400"}},
        {"circle_through_three_points_beyond_5600",
         VecItems().words(SOVO_ARC3, {30000, 15000, 20000, 5000, 10000, 15000}),
         {"ARC 15000 10000 15000 30000 25000 30000 5000 10000"}},
        {"three_points_on_a_line_draw_nothing",
         VecItems().words(SOVO_ARC3, {0, 0, 10, 10, 20, 20}).rect(1, 2, 3, 4),
         {"RECTANGLE 4 3 2 1"}},
        {"spline_of_two_points_is_a_line",
         VecItems().poly(SOVPOLY_SPLINE, {{0, 0}, {40, 30}}),
         {"POLYLINE 2 0 0 40 30"}},
        {"closed_spline_of_two_points_is_a_polygon",
         VecItems().poly(SOVPOLY_CLOSEDSPLINE, {{0, 0}, {40, 30}}),
         {"POLYGON 2 0 0 40 30"}},
        {"points_moved_past_16_bits_are_held_there",
         VecItems().group(0, 0, 10, 10, {move(30000, 0)}).rect(10000, 0, 20000, 10).end_group(),
         {"POLYGON 5 32767 0 32767 0 32767 10 32767 10 32767 0"}},
        {"polyline_from_the_current_point_moves_it",
         VecItems()
             .words(SOVO_MOVETO, {10, 10})
             .words(SOVA_RELATIVE, {1})
             .poly(SOVPOLY_POLYLINEFROMCP, {{5, 0}, {0, 5}})
             .words(SOVO_LINETO, {1, 1}),
         {"POLYLINE 3 10 10 15 10 15 15", "MOVETO 15 15", "LINETO 16 16"}},
        {"line_leaves_the_current_point",
         VecItems()
             .words(SOVO_MOVETO, {7, 8})
             .words(SOVO_LINE, {0, 0, 50, 50})
             .words(SOVO_RECTTO, {20, 20}),
         {"MOVETO 0 0", "LINETO 50 50", "RECTANGLE 20 20 8 7"}},
        {"arc_around_leaves_the_current_point_at_its_centre",
         VecItems()
             .words(SOVO_MOVETO, {200, 100})
             .words(SOVO_ARCAROUND, {100, 100, 900})
             .words(SOVO_RECTTO, {0, 0}),
         {"ARC 0 100 100 200 200 200 0 0", "RECTANGLE 0 0 100 100"}},
        {"unknown_id_ends_the_chunk",
         VecItems().rect(0, 0, 5, 5).words(999, {1, 2}).rect(6, 6, 9, 9),
         {"RECTANGLE 5 5 0 0"}},
        {"end_records_without_their_begin_leave_the_stacks",
         VecItems()
             .group(0, 0, 100, 100, {move(100, 0)})
             .end_group()
             .end_group()
             .item(SOVO_ENDPATH, {})
             .item(SOVO_ENDFRAME, {})
             .item(SOVO_ENDPOLY, {})
             .rect(1, 2, 3, 4),
         {"RECTANGLE 4 3 2 1"}},
        {"transform_with_a_zero_denominator_is_left_out",
         VecItems()
             .group(0, 0, 9, 9, {VecItems::transform(SOVT_MOVEX | SOVT_XX, 0, 0, 5, 0, {0, 2})})
             .rect(1, 2, 3, 4)
             .end_group(),
         {"RECTANGLE 4 3 2 1"}},
        {"object_transform_of_no_records_empties_its_stack",
         VecItems().object_transform({move(50, 0)}).object_transform({}).rect(1, 2, 3, 4),
         {"RECTANGLE 4 3 2 1"}},
        {"alone_a_transform_that_rewrites_nothing_changes_nothing",
         VecItems()
             .group(0, 0, 9, 9, {VecItems::transform(SOVT_NOREWRITE | SOVT_MOVEX, 0, 0, 5, 0)})
             .rect(1, 2, 3, 4)
             .end_group(),
         {"RECTANGLE 4 3 2 1"}},
    };
    // The trace adds the case's name to a failure, and EXPECT rather than ASSERT lets the
    // remaining cases run.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<std::string> got = texts(play(k.items));
        EXPECT_EQ(got, k.want) << "expected " << joined(k.want) << ", got " << joined(got);
    }
}

// A Bezier list takes one point to start and three more for each segment, so 4 points make one
// segment and 7 make two. With 6 points the last two do not complete a segment and add no
// polyline.
TEST(Player, BezierSegmentsFlattenToSixteenPoints) {
    struct Count {
        const char* name;
        int points;
        size_t lines;
    } cases[] = {{"four_points", 4, 1}, {"six_points", 6, 1}, {"seven_points", 7, 2}};
    for (const Count& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<POINT> pts;
        // x grows by 30 a point and y swings between 0 and 40, so the segments really curve and
        // their ends, at x = 0, 90 and 180, can be told apart.
        for (int i = 0; i < k.points; ++i) pts.push_back({i * 30, (i % 2) * 40});
        std::vector<MfRecord> got = play(VecItems().poly(SOVPOLY_BEZIER, pts));
        ASSERT_EQ(got.size(), k.lines) << "expected " << k.lines << " polylines";
        for (size_t s = 0; s < got.size(); ++s) {
            ASSERT_EQ(got[s].function, META_POLYLINE);
            EXPECT_EQ(got[s].params[0], 16) << "expected 16 points a segment";
            EXPECT_EQ((SHORT)got[s].params[1], pts[3 * s].x) << "a segment starts at its point";
            // params[0] is the count and the pairs follow, so point k has its x at 1 + 2k: the
            // sixteenth point, k = 15, is at 31.
            EXPECT_EQ((SHORT)got[s].params[31], pts[3 * s + 3].x) << "and ends at its fourth";
        }
    }
    // A segment whose ends repeat their neighbours is a straight line of two points.
    std::vector<MfRecord> line =
        play(VecItems().poly(SOVPOLY_BEZIER, {{0, 0}, {0, 0}, {9, 9}, {9, 9}}));
    EXPECT_EQ(texts(line), std::vector<std::string>{"POLYLINE 2 0 0 9 9"});
}

TEST(Player, SplineOfThreePointsBecomesSevenBezierPoints) {
    METPOINTS in{}, out{};
    // Lists start zeroed and grow through met_points_add. The test owns both and frees them at the
    // end, which is reached even on a mismatch because the comparison is an EXPECT.
    for (POINT p : {POINT{0, 0}, POINT{60, 60}, POINT{120, 0}}) met_points_add(&in, p.x, p.y);
    met_spline_to_bezier(&in, &out);
    std::vector<std::pair<int, int>> got;
    for (DWORD i = 0; i < out.count; ++i) got.push_back({out.p[i].x, out.p[i].y});
    // The fourth point, (60, 60), is shared by both segments, and the second half mirrors the
    // first about x = 60.
    std::vector<std::pair<int, int>> want = {{0, 0},   {20, 40},  {40, 60}, {60, 60},
                                             {80, 60}, {100, 40}, {120, 0}};
    EXPECT_EQ(got, want);
    met_points_free(&in);
    met_points_free(&out);
    std::vector<MfRecord> drawn =
        play(VecItems().poly(SOVPOLY_SPLINE, {{0, 0}, {60, 60}, {120, 0}}));
    EXPECT_EQ(drawn.size(), 2u) << "the seven points draw as two Bezier segments";
}

// Were the object transform to outlive the skipped group, the last rectangle would be moved by 300
// and come out as a polygon, leaving one RECTANGLE instead of two.
TEST(Player, GroupOutsideTheAreaIsSkippedButItsStateRecordsApply) {
    HRGN area = CreateRectRgn(0, 0, 100, 100);
    VecItems items;
    items.group(500, 500, 600, 600)
        .pen(PS_SOLID, 1, RGB(255, 0, 0))
        .colour(SOVA_BKCOLOR, RGB(0, 255, 0))
        .object_transform({move(300, 0)})
        .rect(500, 500, 600, 600)
        .end_group()
        .rect(10, 10, 50, 50);
    std::vector<MfRecord> all = record(items, MET_SCREEN, area);
    DeleteObject(area);
    std::vector<std::string> shapes;
    // No RGB value has its high byte set, so this start value cannot pass for a pen colour if no
    // pen is recorded.
    DWORD last_pen = 0xFFFFFFFF;
    bool green = false;
    for (const MfRecord& r : all) {
        // A pen record holds its style, a two-word width and then the colour, low word first.
        // Later pens overwrite earlier ones, so the last one created is what counts.
        if (r.function == META_CREATEPENINDIRECT) last_pen = r.params[3] | (DWORD)r.params[4] << 16;
        // RGB(0, 255, 0) is 0x0000FF00, whose low word is 0xFF00.
        if (r.function == META_SETBKCOLOR && r.params[0] == 0xFF00) green = true;
        if (r.function == META_RECTANGLE) shapes.push_back(mf_text(r));
    }
    // This must be an ASSERT, since shapes[1] is read next.
    ASSERT_EQ(shapes.size(), 2u) << "expected the background and the rectangle after the group";
    EXPECT_EQ(shapes[1], "RECTANGLE 50 50 10 10")
        << "the object transform of the group is not kept";
    EXPECT_EQ(last_pen, RGB(255, 0, 0)) << "the group's pen still applies";
    EXPECT_FALSE(green) << "the group's background colour does not";
}

// Each item is either one or more bytes under its fixed size (an arc needs 16, a rectangle 8, a
// rotated arc 20) or claims more characters or transforms than its bytes hold. Unlike an unknown
// id, which ends the chunk, such an item is stepped over. The rectangle after it must come out
// plain, so a damaged group or object transform may leave nothing on the stacks.
TEST(Player, ShortItemsArePassedByAndWhatFollowsIsDrawn) {
    struct Short {
        const char* name;
        WORD id;
        std::vector<BYTE> data;
    } cases[] = {
        {"arc_of_15_bytes", SOVO_ARC, std::vector<BYTE>(15, 1)},
        {"rectangle_of_6_bytes", SOVO_RECTANGLE, {0, 0, 0, 0, 9, 0}},
        {"text_count_past_the_item", SOVO_TEXT, {0, 0, 0, 0, 0, 0, 9, 0, 'a', 'b'}},
        {"text_in_box_count_past_the_item", SOVO_TEXTINBOX, {0, 0, 0, 0, 9, 0, 9, 0, 0, 0, 50, 0}},
        {"group_of_more_transforms_than_it_holds",
         SOVO_BEGINGROUP,
         {0, 0, 0, 0, 0, 0, 9, 0, 9, 0, 3, 0}},
        {"object_transform_of_more_than_it_holds", SOVA_OBJECTTRANSFORM, {2, 0, 1, 2, 3}},
        {"font_of_49_bytes", SOVA_FONT, std::vector<BYTE>(49, 0x41)},
        {"pen_of_9_bytes", SOVA_PEN, std::vector<BYTE>(9, 0)},
        {"frame_of_17_bytes", SOVO_BEGINFRAME, std::vector<BYTE>(17, 0)},
        {"rotated_arc_of_19_bytes", SOVO_ROTARC, std::vector<BYTE>(19, 0)},
    };
    for (const Short& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<std::string> got = texts(play(VecItems().item(k.id, k.data).rect(1, 2, 3, 4)));
        EXPECT_EQ(got, std::vector<std::string>{"RECTANGLE 4 3 2 1"}) << "got " << joined(got);
    }
}

// The text has to be longer than the rewrite buffer for this to test the cut made in rw_copy; if
// MET_REWRITE grows past 2012, lengthen it.
TEST(Player, RecordsRewrittenUnderTransformsKeepOnlyWhatTheBufferHolds) {
    std::string long_text(2000, 'x');
    std::vector<MfRecord> got =
        play(VecItems().group(0, 0, 9, 9, {move(10, 0)}).text(5, 5, 0, long_text).end_group());
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(got[0].function, META_TEXTOUT);
    WORD n = got[0].params[0];
    // The 4 bytes are the rewritten record's id and length, the 8 are the text's point, alignment
    // and count.
    EXPECT_EQ(n, MET_REWRITE - 4 - 8) << "expected the characters the buffer keeps";
    // A text-out record holds the count, the characters padded to whole words, then y and x.
    // Rounding up matters for odd counts: 11 characters take 6 words.
    size_t words = (n + 1) / 2;
    EXPECT_EQ((SHORT)got[0].params[1 + words], 5) << "y";
    EXPECT_EQ((SHORT)got[0].params[2 + words], 15) << "x moved by the transform";
}

// The turned ellipse goes through rw_ellipse as 13 points, four segments sharing their ends, and 4
// * 16 gives the 64 points.
TEST(Player, CurvesAndTurnedShapes) {
    std::vector<MfRecord> ellipse = play(
        VecItems().group(0, 0, 9, 9, {turn(300)}).words(SOVO_ELLIPSE, {0, 0, 100, 50}).end_group());
    ASSERT_EQ(ellipse.size(), 1u);
    EXPECT_EQ(ellipse[0].function, META_POLYGON);
    EXPECT_EQ(ellipse[0].params[0], 64) << "a turned ellipse is four Bezier quarters of 16 points";

    // The words are the box, the alignment, a count of 2 and the characters "hi", low byte first.
    std::vector<MfRecord> boxed = play(VecItems()
                                           .group(0, 0, 9, 9, {turn(900)})
                                           .words(SOVO_TEXTINBOX, {0, 0, 10, 10, 0, 2, 0x6968})
                                           .end_group());
    EXPECT_EQ(texts(boxed), std::vector<std::string>{"POLYGON 5 0 0 0 -10 10 -10 10 0 0 0"})
        << "a turned text box draws its outline only";

    // The centre is (50, 50) and the axis ends lie 30 to the right and 20 above, so the box is 20,
    // 30, 80, 70.
    std::vector<MfRecord> upright = play(VecItems().words(SOVO_ELLIPSE3, {50, 50, 80, 50, 50, 30}));
    EXPECT_EQ(texts(upright), std::vector<std::string>{"ELLIPSE 70 80 30 20"})
        << "an ellipse whose first axis lies along x is GDI's own";
}

TEST(Player, FontUnderATurnTakesTheTurnInItsEscapement) {
    SHORT escapement = 0;
    VecItems items;
    items.group(0, 0, 9, 9, {turn(450)}).font(20, "Arial", 100).text(0, 0, 0, "a").end_group();
    // The escapement is the third word of the font record, after height and width. It starts at 0,
    // so a run that records no font fails as well.
    for (const MfRecord& r : record(items))
        if (r.function == META_CREATEFONTINDIRECT) escapement = (SHORT)r.params[2];
    EXPECT_EQ(escapement, 550) << "expected the font's 100 and the turn's 450";
}

TEST(Player, TextFrameLaysWordsOutInLines) {
    // A frame 1000 units wide; a centred paragraph of two words, then a justified one that wraps.
    std::vector<BYTE> frame(18, 0);
    // The box's right and bottom are set and its left and top stay 0, which is why x = 0 below
    // means the frame's left edge.
    kv_put16(&frame[4], 1000);
    kv_put16(&frame[6], 400);
    // A run is a 16-bit character count, low byte first, and then the characters.
    auto run = [](const std::string& s) {
        std::vector<BYTE> d = {(BYTE)s.size(), (BYTE)(s.size() >> 8)};
        d.insert(d.end(), s.begin(), s.end());
        return d;
    };
    // Sixty wide letters at this font size exceed the 1000 units of a line, which forces the
    // breaks before and after the word.
    std::string wide(60, 'w');
    VecItems items;
    items.font(40, "Arial")
        .item(SOVO_BEGINFRAME, frame)
        .words(SOVA_PARAALIGN, {SOVALIGN_CENTER})
        .item(SOVO_FRAMETEXT, run("hello world"))
        .item(SOVO_FRAMEPARAEND, {})
        .words(SOVA_PARAALIGN, {SOVALIGN_JUSTIFY})
        .item(SOVO_FRAMETEXT, run("ab cd " + wide + " ef"))
        .item(SOVO_FRAMEPARAEND, {})
        .item(SOVO_ENDFRAME, {});
    std::vector<MfRecord> got = play(items);
    std::vector<std::pair<int, int>> at; // x, y of each piece
    for (const MfRecord& r : got) {
        ASSERT_EQ(r.function, META_TEXTOUT);
        size_t words = (r.params[0] + 1) / 2;
        at.push_back({(SHORT)r.params[2 + words], (SHORT)r.params[1 + words]});
    }
    // The pieces are hello, world, ab, cd, the wide word and ef, at indices 0 to 5. The checks
    // below index up to 5, so a shorter list has to stop the test here.
    ASSERT_EQ(at.size(), 6u) << "expected six words";
    EXPECT_GT(at[0].first, 0) << "a centred line starts inside the frame";
    EXPECT_EQ(at[0].second, at[1].second) << "two words on one line";
    EXPECT_GT(at[2].second, at[1].second) << "the next paragraph below";
    EXPECT_EQ(at[2].first, 0) << "a justified line starts at the left";
    EXPECT_GT(at[4].second, at[2].second) << "a word wider than the line stands alone below";
    EXPECT_GT(at[5].second, at[4].second) << "and the last word wraps after it";
    EXPECT_EQ(at[5].first, 0) << "the last line of a justified paragraph is left-aligned";
}

TEST(Player, PaletteAnimationGathersAtMost255Colours) {
    VecDoc doc;
    // The flag has to be in the header before met_take_header reads it.
    doc.header.wFlags = SOVH_GATHERPALETTE;
    doc.add(VecItems());
    VecDisplay d(&doc, 16, 16);
    met_take_header(d.b, (const BYTE*)&doc.header);
    d.b->pl.animate = TRUE;
    for (int i = 0; i < 300; ++i) {
        // All 300 colours differ: red runs through 0 to 255 and green becomes 1 from i = 256 on.
        // Blue is 7 throughout, so none of them is black.
        COLORREF c = met_anim_colour(d.b, RGB(i % 256, i / 256, 7));
        // The high byte 2 is what PALETTERGB puts on a colour. Colours past the limit must carry
        // it too, though they are not added to the list.
        ASSERT_EQ(c >> 24, 2u) << "every gathered colour is drawn palette-relative";
    }
    EXPECT_EQ(d.b->pl.anim_count, MET_ANIMCOLOURS) << "black and the first 254 colours";
    met_anim_colour(d.b, RGB(0, 0, 0));
    EXPECT_EQ(d.b->pl.anim_count, MET_ANIMCOLOURS) << "a colour held already is not added";
}

} // namespace
