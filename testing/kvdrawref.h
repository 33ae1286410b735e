// Test helper: the reference painter of the drawing tests. It draws a page of a description
// (testing/kvdrawing.h) straight into a w16 memory DC by plain GDI calls, the drawing's box mapped
// onto the whole picture as a stretched fit, with turns and curves worked out by its own
// arithmetic. It knows nothing of any file format or of the viewer: what a filter and the vector
// engine make of a written file is held to what it paints.
#pragma once

#include <vector>
#include "kvdrawing.h"
#include "kvgolden.h"

// A point of the drawing in its units, as the painter computes it.
struct KvRefPoint {
    double x = 0, y = 0;
};

// Paints the objects of a page (its master's first when it shows one) on a white picture of w x h
// pixels, in the colours of the page's scheme (the master's when it follows the master's). A page index past the pages paints the master alone.
KvPicture kvdrawref_paint(const KvDrawing& d, size_t page, int w, int h);
// Paints a list of objects as a page of the drawing.
// Colours come from colour scheme scheme of the drawing where it holds them (-1: none); the
// picture is laid on the drawing's background colour.
KvPicture kvdrawref_paint_objects(const KvDrawing& d, const std::vector<KvDrawObject>& objects,
                                  int w, int h, int scheme = -1);

// The outline of an object as one closed or open point list in the drawing's units, turned by
// its turn: rectangles as four corners, ellipses and Bezier curves flattened, a line as its two
// ends. Empty for text and groups.
std::vector<KvRefPoint> kvdrawref_outline(const KvDrawObject& ob);
// Points of an open Bezier curve (segments 0-1-2-3, 3-4-5-6, ...) flattened in steps steps a
// segment; the points themselves for fewer than four.
std::vector<KvRefPoint> kvdrawref_bezier(const std::vector<KvRefPoint>& p, int steps = 16);
// A point turned by tenths of a degree counter-clockwise (as seen, y pointing down) about a
// centre.
KvRefPoint kvdrawref_turn(KvRefPoint p, KvRefPoint centre, int tenths);

// The outlines of a coded shape (codes 0 to 14) in its box, neither turned nor oriented: the
// shape's outline first, then for the cube its three inner edges (open lists) and for the
// balloon its tail (closed). Empty for other codes.
std::vector<std::vector<KvRefPoint>> kvdrawref_preset(const KvDrawObject& ob);
// The orientation a shape is drawn in: its own (1-7), combined with 4 when it is flipped; 0 for
// other objects and for orientations 8-15.
int kvdrawref_orientation(const KvDrawObject& ob);
// A point of a shape in the shape's orientation: 1 and 3 stretched to the box on its side and
// turned a quarter one way or the other, 5 and 7 those mirrored top to bottom, 2 mirrored both
// ways, 4 left to right, 6 top to bottom.
KvRefPoint kvdrawref_orient(KvRefPoint p, const KvDrawObject& ob);
// How far an object is turned, in tenths of a degree counter-clockwise: its turn, and the
// rotation its frame carries (1/16 degree, whole degrees counted).
int kvdrawref_turn_of(const KvDrawObject& ob);
