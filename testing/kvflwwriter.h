// Test helper: a writer of Freelance drawings in both forms (1526 with its header record and
// "CHAG", 1547 led by a code-256 "FREELANCE" record): page setup, palette, master pages, a style
// list, a symbol list, pages of shapes, polyline sets and text blocks with their markup, each
// object split into continuation records when asked. Laid out from the format's record layouts
// so that the filter's tests and fuzz seeds have files to read.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>
#include <w16/types.h>

typedef std::pair<int, int> KvFlwPoint;

struct KvFlwPolyline {
    bool bezier = false; // its points are three a segment
    std::vector<KvFlwPoint> points;
};

enum KvFlwKind { KVFLW_SHAPE = 52, KVFLW_POLY = 63, KVFLW_TEXT = 64, KVFLW_CHART = 501 };

// A chart: records 501, 502 (a sub-type-20 record naming each chart record, a sub-type-30 one
// carrying it) and 503. Lists left empty and flags left off write no record.
struct KvFlwChart {
    int type = 0; // 0-14; the file's type byte is type + 1
    int xmin = 600, ymax = 4800, xmax = 6600, ymin = 600;
    std::vector<std::vector<double>> series; // series codes 1, 2, ...
    std::vector<int> colours;                // style words: a colour index a series (pie slice)
    std::vector<int> line_styles, markers;   // records 68 and 69
    bool axis = true;                        // record 258
    double amin = 0, amax = 100, major = 20, minor = 20;
    int text_class = 2;                      // record 1095's size class; -1 writes none
    int text_flags = 0;
    bool legend = false;
    int legend_pos = 1, legend_beside = 0, legend_colour = 15; // record 1113
    bool table = false;
    int pie_label = 0, label_opts = 0;
    bool plot_frame = false, d3 = false;
    unsigned axis_flags = 0;
    std::vector<std::string> names_a, names_b, titles, categories, value_labels;
    std::string bottom_title, left_title;
    int label_colour = -1; // record 1616
    // Chart records written as they are after the others: {code, element count, data}.
    struct Raw {
        int code, count;
        std::vector<BYTE> data;
    };
    std::vector<Raw> raw;
};

struct KvFlwObject {
    int code = KVFLW_SHAPE;
    int shape = 0;        // shape kind: 15 an ellipse through the corners
    int line_colour = 15; // colour indices
    int line_width = 0;
    int line_style = 7; // 7 solid
    int fill_colour = 20;
    int fill_code = 0; // 0 solid, 9-14 hatched, 15 hollow
    std::vector<KvFlwPoint> corners = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    // Polyline sets.
    KvFlwPoint start = {0, 0};
    std::vector<KvFlwPolyline> lines;
    bool closed = false;
    // Text blocks: the characters with their markup and the paragraph-style area.
    std::string text;
    std::string levels;
    bool rotated = false;
    int angle = 0;
    // A colour override record after the object: pen and brush indices, -1 for none.
    int override_pen = -1, override_brush = -1;
    bool placeholder = false; // a placeholder record follows (master pages)
    KvFlwChart chart;         // KVFLW_CHART
};

struct KvFlwPage {
    std::string name;
    int master = -1; // 1-based master-page entry
    int background = 18;
    std::vector<KvFlwObject> objects;
};

struct KvFlwDoc {
    bool newer = true;             // 1526; else 1547
    unsigned version = 0x00090000; // 0x00080000 and 0x00070002 are the older format
    int xmin = 0, ymin = 0, xmax = 7200, ymax = 5400;
    int divisor = 10;
    std::vector<KvFlwPage> masters; // each with the master it names in master (1-based)
    std::vector<KvFlwPage> pages;
    std::vector<std::pair<int, std::string>> styles; // id and entries "kk=v,kk=v"
    std::vector<KvFlwObject> symbols;                // each a drawn object of the symbol list
    int split = 0; // an object's data in records of at most this many bytes (0: one record)
    std::vector<std::vector<BYTE>> palettes; // palette records (code 6), after the page setup
};

// Where the writer put things: record starts by name ("page1", "master1", "setup", "obj1.2"
// for page 1's second object, "end").
struct KvFlwLayout {
    std::map<std::string, size_t> at;
    size_t of(const std::string& name) const {
        auto i = at.find(name);
        return i == at.end() ? 0 : i->second;
    }
};

// The sample drawing: two master pages (the first naming the second), a style list, a symbol, and
// pages of numbered bullets on a master, of shapes and paths, of a bar chart with its legend, and
// of a turned text block.
KvFlwDoc kvflw_sample(bool newer = true);
// A text block of the characters (with their markup) and paragraph-style area given.
KvFlwObject kvflw_text(const std::string& chars, const std::string& levels = "");
// A polyline set of one polyline: n Bezier segments or n straight ones.
KvFlwObject kvflw_curve(int n, bool bezier, bool closed);

// A chart object of the type with the series of values given.
KvFlwObject kvflw_chart(int type, const std::vector<std::vector<double>>& series);
// The bytes of a double as a chart record stores them.
void kvflw_double(std::vector<BYTE>& b, double v);

std::vector<BYTE> kvflw_write(const KvFlwDoc& doc, KvFlwLayout* layout = nullptr);
// The file-type id of a document's form.
inline WORD kvflw_id(const KvFlwDoc& d) {
    return d.newer ? 1526 : 1547;
}
