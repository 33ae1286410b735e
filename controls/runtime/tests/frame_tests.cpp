// The library frame and the host services: system colours, case tests, the standard property
// table and its ends, property walks over good and damaged models, help, names as host strings,
// memory in a segment's heap, host strings, colour translation, twips, resource strings, and a
// task without a host, where every service fails.
#include <cstring>
#include <fstream>
#include <sstream>
#include <w16/impl/kernel_impl.h>
#include "bvtest.h"
#include "w16test.h"

namespace {

// Drives the BV services against the host that HostTest and the fh_ helpers provide. Most tests
// build a model block, make a control from it, call a service and compare the answer with a table
// row or with state read back from the control. Message boxes, help requests and the host version
// outlast a single call, so tests count boxes before and after a call and set the version before
// the colours that depend on it. The last test takes the host away and installs it again before it
// ends.
class Frame : public HostTest {};

TEST_F(Frame, HostSystemColoursAndPlainColours) {
    struct Row {
        // With the top bit set, the low part is a system colour index: 0x80000012 asks for index
        // 18, COLOR_BTNTEXT. The last two rows lack that bit and come back unchanged.
        COLORREF in, want;
    } rows[] = {
        {0x80000005, GetSysColor(COLOR_WINDOW)},
        {0x80000000, GetSysColor(COLOR_SCROLLBAR)},
        {0x80000012, GetSysColor(COLOR_BTNTEXT)},
        {0x80000013, 0x80000013}, // 19 is past the host's table
        {RGB(1, 2, 3), RGB(1, 2, 3)},
        {0x01000003, 0x01000003},
    };
    for (const Row& r : rows)
        EXPECT_EQ(BVGETVBSYSCOLORS(r.in), r.want) << std::hex << "colour 0x" << r.in;
}

TEST_F(Frame, CaseTestsKnowTheirAnsiLettersAndNoOthers) {
    // Each of these accented capitals has its small letter 32 higher, as 0xC9 and 0xE9, so the one
    // list serves both directions.
    const BYTE capitals[] = {0xC4, 0xC5, 0xC6, 0xC9, 0xD6, 0xD8, 0xDC};
    for (int c = 0; c < 256; ++c) {
        bool up = (c >= 'A' && c <= 'Z') || memchr(capitals, c, sizeof capitals);
        // For c below 32 the difference is negative, and memchr converts it to a byte from 0xE0 to
        // 0xFF. None of those is in the list, so control characters never count as small letters.
        bool low = (c >= 'a' && c <= 'z') || memchr(capitals, c - 32, sizeof capitals);
        ASSERT_EQ(BVISUPPER((WORD)c), up ? 1 : 0) << "character " << c;
        ASSERT_EQ(BVISLOWER((WORD)c), low ? 1 : 0) << "character " << c;
        ASSERT_EQ(BVTOUPPER((WORD)c), low ? c - 32 : c) << "character " << c;
        ASSERT_EQ(BVTOLOWER((WORD)c), up ? c + 32 : c) << "character " << c;
    }
    EXPECT_EQ(BVTOUPPER(0xE9), 0xC9);
    EXPECT_EQ(BVTOUPPER(0xE7), 0xE7) << "c cedilla is not in the set";
    EXPECT_EQ(BVTOUPPER(0x1E9), 0xC9) << "only the low byte counts";
}

TEST_F(Frame, StandardPropertiesByIndexAndNothingPastTheTable) {
    struct Row {
        // 0x118 is 24 with a high byte of 1 and must give the same row as 24, so only the low byte
        // selects. Index 42 is the last that has a name; from 43 on, the rows expect an empty name
        // and type 0.
        WORD index;
        const char* name;
        DWORD type;
    } rows[] = {
        {0, "CtlName", 0x1},
        {2, "Hwnd", 0x802},
        {22, "DragIcon", 0x40002},
        {24, "TabStop", 0x4},
        {42, "DataChanged", 0x4},
        {0x118, "TabStop", 0x4},
        {43, "", 0},
        {200, "", 0},
        {0xFF, "", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        EXPECT_STREQ(BVSTDPROPNAME(r.index, 0), r.name);
        EXPECT_EQ(BVSTDPROPTYPE(r.index, 7), r.type);
    }
}

// A control with the model's property list; the model block lives as long as the fixture.
struct Ctl {
    HGLOBAL model;
    HCTL ctl;
    // An entry {n, nullptr} is standard property or event n; {-1, name} is one of the control's
    // own. The model comes first because the control is made from it.
    Ctl(const char* cls, std::vector<FHENTRY> props, std::vector<FHENTRY> events = {}) {
        model = fh_model_new(cls, props, events);
        ctl = fh_control_new("Thing1", model, 16);
    }
    // Released in the reverse order of making, so the control never outlives its model.
    ~Ctl() {
        fh_control_free(ctl);
        GlobalFree(model);
    }
};

TEST_F(Frame, PropertyWalksFindIndexAndTabStopByPosition) {
    // Places count from 0: CtlName 0, Value 1, Index (standard property 1) 2, TabStop (standard
    // property 24) 3. Own properties take up a place too, which is why Index is expected at 2.
    Ctl with("Spinner", {{0, nullptr}, {-1, "Value"}, {1, nullptr}, {24, nullptr}});
    EXPECT_EQ(BVCONTROLINDEX(with.ctl), 2);
    EXPECT_EQ(BVSETTABSTOP(with.ctl, -1), 0);
    EXPECT_EQ(fh_control_prop(with.ctl, 3), -1) << "TabStop is the fourth property";
    EXPECT_EQ(BVGETTABSTOP(with.ctl), -1);
    EXPECT_EQ(BVSETTABSTOP(with.ctl, 0), 0);
    EXPECT_EQ(BVGETTABSTOP(with.ctl), 0);
    Ctl without("Label", {{0, nullptr}, {-1, "Index"}, {12, nullptr}});
    EXPECT_EQ(BVCONTROLINDEX(without.ctl), -1) << "an own property named Index does not count";
    // Without a TabStop the setter reports 1, while the getter gives the same 0 as for a cleared
    // TabStop. Only the setter tells the two cases apart.
    EXPECT_EQ(BVSETTABSTOP(without.ctl, -1), 1);
    EXPECT_EQ(BVGETTABSTOP(without.ctl), 0);
}

// A model segment made by hand, then damaged.
HGLOBAL raw_model(const std::vector<BYTE>& bytes) {
    // The block is requested at the length of the vector, because the shortened rows depend on
    // where the segment ends. The caller frees it.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    return h;
}

TEST_F(Frame, DamagedModelsGiveFailureResults) {
    // The good model: class "Box" at 30, property list at 34 {Index, TabStop, 0}, events at 40.
    std::vector<BYTE> good(46, 0);
    // Bytes 20, 26 and 28 hold the offsets of the class name, the property list and the event
    // list. Each is below 256, so one byte is enough and the next stays zero.
    good[20] = 30;
    good[26] = 34;
    good[28] = 40;
    // Four bytes take the terminating zero along, filling 30 to 33 right up to the property list.
    memcpy(&good[30], "Box", 4);
    const WORD props[] = {BVMODEL_STDENTRY(1), BVMODEL_STDENTRY(24), 0};
    memcpy(&good[34], props, sizeof props);
    const WORD events[] = {BVMODEL_STDENTRY(0), 0, 0};
    memcpy(&good[40], events, sizeof events);
    struct Row {
        const char* name;
        // Where the cut falls decides what survives. Size 38 keeps both entries (34 to 37) but not
        // the closing 0, and Index is still found at 0. Size 35 leaves half of the first entry, so
        // Index is lost while the class name still reads. Size 33 keeps "Box" without its zero, so
        // help has no name to show. Size 24 ends before the list offset at 26.
        size_t size;   // the segment's size (the good one: 46)
        int at, value; // a byte changed, or -1
        SHORT index;   // BVCONTROLINDEX
        int help;      // BVGRIDHELP of kind 3
    } rows[] = {
        {"good_model", 46, -1, 0, 0, 0},
        {"unterminated_property_list", 38, -1, 0, 0, 0},
        {"list_cut_before_index", 35, -1, 0, -1, 0},
        {"list_offset_past_segment", 46, 26, 200, -1, 0},
        {"class_name_unterminated", 33, -1, 0, -1, 3},
        {"header_cut_short", 24, -1, 0, -1, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Every row starts from a fresh prefix of the good model, so damage does not carry over to
        // the next.
        std::vector<BYTE> bytes(good.begin(), good.begin() + (long)r.size);
        if (r.at >= 0) bytes[(size_t)r.at] = (BYTE)r.value;
        HGLOBAL model = raw_model(bytes);
        HCTL ctl = fh_control_new("Box1", model, 8);
        EXPECT_EQ(BVCONTROLINDEX(ctl), r.index);
        // The same 0 is expected whether TabStop is present but never set, as in the good model,
        // or cannot be reached.
        EXPECT_EQ(BVGETTABSTOP(ctl), 0);
        BYTE* m = (BYTE*)GlobalLock(model);
        // Boxes from earlier rows stay in the record, so the check is on the growth and not on the
        // total.
        size_t boxes = w16_test_message_boxes().size();
        int help = BVGRIDHELP(3, m);
        EXPECT_EQ(help, r.help);
        if (r.help == 0) {
            ASSERT_EQ(w16_test_message_boxes().size(), boxes + 1);
            EXPECT_EQ(w16_test_message_boxes().back().text, "Box");
        } else {
            EXPECT_EQ(w16_test_message_boxes().size(), boxes) << "a damaged model shows nothing";
        }
        // The low byte is the kind, here 1 for a property, and the high byte is the position, here
        // 9. A request that cannot be met gives its kind back.
        EXPECT_EQ(BVGRIDHELP(0x0901, m), 1) << "position 9 lies past the list";
        GlobalUnlock(model);
        fh_control_free(ctl);
        GlobalFree(model);
    }
    int on_stack = 0;
    EXPECT_EQ(BVGRIDHELP(3, (LPBYTE)&on_stack), 3) << "a model in no global block";
}

TEST_F(Frame, HelpNamesThePropertyTheEventOrTheControl) {
    Ctl c("Gauge", {{0, nullptr}, {-1, "Needle"}}, {{-1, "Overflow"}, {5, nullptr}});
    // The pointer serves every call below, so the block stays locked until the end and is unlocked
    // before c frees it.
    BYTE* m = (BYTE*)GlobalLock(c.model);
    struct Row {
        // Low byte: 1 property, 2 event, 3 the control itself; high byte: position in the list.
        // 0x0102 is thus the event at position 1, standard event 5, KeyDown.
        WORD request;
        const char* text;
        const char* caption;
        int answer;
        int result;
    } rows[] = {
        {0x0101, "Needle", "Gauge", IDOK, 0},           {0x0001, "CtlName", "Gauge", IDCANCEL, 1},
        {0x0002, "Overflow", "Gauge", IDOK, 0},         {0x0102, "KeyDown", "Gauge", IDOK, 0},
        {0x0003, "Gauge", "Control Help", IDCANCEL, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.request);
        // The answer must be set beforehand, since the box opens and closes within BVGRIDHELP. OK
        // comes back as 0 and Cancel as 1.
        w16_test_answer_message_box(r.answer);
        EXPECT_EQ(BVGRIDHELP(r.request, m), r.result);
        W16MSGBOXRECORD box = w16_test_message_boxes().back();
        EXPECT_EQ(box.text, r.text);
        EXPECT_EQ(box.caption, r.caption);
        // The low four bits of a message box type hold the button set; icon and other flags lie
        // above them.
        EXPECT_EQ(box.type & 0xF, (UINT)MB_OKCANCEL);
        EXPECT_EQ(box.owner, 0);
    }
    size_t boxes = w16_test_message_boxes().size();
    EXPECT_EQ(BVGRIDHELP(4, m), 4) << "another kind shows nothing";
    EXPECT_EQ(w16_test_message_boxes().size(), boxes);
    EXPECT_EQ(BVCALLPXMHELP(0x0101, m, "GAUGE.HLP"), TRUE);
    // The 257 is not the request, although 0x0101 happens to equal it: request 0x0003 below
    // records 257 as well.
    EXPECT_EQ(w16_test_help_requests().back(), "GAUGE.HLP 257 Needle");
    EXPECT_EQ(BVCALLPXMHELP(0x0003, m, "GAUGE.HLP"), TRUE);
    EXPECT_EQ(w16_test_help_requests().back(), "GAUGE.HLP 257 Gauge");
    EXPECT_EQ(BVCALLPXMHELP(7, m, "GAUGE.HLP"), 7);
    GlobalUnlock(c.model);
}

TEST_F(Frame, NamesAndHostStrings) {
    Ctl c("Gauge", {{0, nullptr}});
    HLSTR name = BVCONTROLNAME(c.ctl);
    EXPECT_EQ(fh_string_text(name), "Thing1");
    fh_string_free(name);
    HLSTR s = fh_string_new("abc");
    HGLOBAL copy = COPYHLSTR(s);
    ASSERT_NE(copy, 0);
    // Three characters and the terminating zero. The copy is a global block that the caller frees
    // apart from the host string.
    EXPECT_EQ(GlobalSize(copy), 4u);
    EXPECT_STREQ((const char*)GlobalLock(copy), "abc");
    GlobalUnlock(copy);
    GlobalFree(copy);
    fh_string_free(s);
    HGLOBAL empty = COPYHLSTR(0);
    EXPECT_STREQ((const char*)GlobalLock(empty), "") << "an unknown string copies as empty";
    GlobalUnlock(empty);
    GlobalFree(empty);
    EXPECT_EQ(BVGETHINSTANCE(), w16_self_instance());
}

TEST_F(Frame, MemoryInTheHeapASegmentNames) {
    HGLOBAL seg = GlobalAlloc(GMEM_MOVEABLE, 2048);
    ASSERT_TRUE(LocalInit(seg, 0, 2048));
    DWORD h = BVMEMALLOC(100, seg, 0);
    // The handle comes back in the low word with the high word 0; a failed request gives 0 for the
    // whole value.
    ASSERT_NE(LOWORD(h), 0);
    EXPECT_EQ(HIWORD(h), 0);
    BYTE* p = (BYTE*)LocalSegLock(seg, LOWORD(h));
    EXPECT_EQ(p[99], 0) << "zero-filled";
    LocalSegUnlock(seg, LOWORD(h));
    // Arguments are handle, new size, segment. The block is unlocked first so that it may move
    // while its handle stays the same, and p must not be used after this.
    EXPECT_EQ(LOWORD(BVMEMREALLOC(LOWORD(h), 300, seg, 0)), LOWORD(h));
    EXPECT_EQ(LocalSegSize(seg, LOWORD(h)), 300u);
    EXPECT_EQ(BVMEMFREE(LOWORD(h), seg, 0), 0);
    EXPECT_EQ(BVMEMALLOC(5000, seg, 0), 0u) << "more than the heap holds";
    GlobalFree(seg);
    EXPECT_EQ(BVMEMALLOC(10, 0x1234, 0), 0u) << "a segment that names no heap";
    DWORD own = BVMEMALLOC(10, w16_self_instance(), 0);
    EXPECT_EQ(LocalSize(LOWORD(own)), 10u) << "the caller's instance names its own heap";
    LocalFree(LOWORD(own));
}

TEST_F(Frame, ColourTranslationByHostVersion) {
    Ctl c("Gauge", {});
    for (WORD version : {(WORD)BVHOST_VERSION_OLD, (WORD)BVHOST_VERSION_200}) {
        SCOPED_TRACE(version);
        fh_set_version(version);
        EXPECT_EQ(BVVBTRANSLATECOLOR(c.ctl, RGB(9, 8, 7)), RGB(9, 8, 7));
        EXPECT_EQ(BVVBTRANSLATECOLOR(c.ctl, 0x80000008), GetSysColor(COLOR_WINDOWTEXT));
    }
    // Set outright rather than relying on the value the loop happened to leave.
    fh_set_version(BVHOST_VERSION_200);
    EXPECT_EQ(BVVBTRANSLATECOLOR(c.ctl, 0x02112233), 0x112233u) << "the host translates";
    fh_set_version(BVHOST_VERSION_OLD);
    // The old host's path reads the low part as a system colour index even without the top bit, so
    // 0x02000003 becomes colour 3.
    EXPECT_EQ(BVVBTRANSLATECOLOR(c.ctl, 0x02000003), GetSysColor(3)) << "the old host does not";
}

TEST_F(Frame, TwipsAndPixels) {
    // At 15 twips a pixel, 150 becomes 10 and -150 becomes -10.
    RECT r{150, 300, 1500, -150};
    BVRECTTWIPSTOPIXELS(&r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right, 100);
    EXPECT_EQ(r.bottom, -10);
    RECT p{10, 20, 3000, -5};
    BVRECTPIXELSTOTWIPS(&p);
    EXPECT_EQ(p.left, 150);
    EXPECT_EQ(p.top, 300);
    // 3000 * 15 is 45000, which wraps to -20536 in a signed 16-bit field.
    EXPECT_EQ(p.right, (SHORT)45000) << "kept as 16 bits";
    EXPECT_EQ(p.bottom, -75);
}

TEST_F(Frame, StringsComeFromTheCallingProgramsTable) {
    std::string prog = w16_host_to_dos(w16test_test_bin("BVSTRP.EXE"));
    ASSERT_GT(WinExec(prog.c_str(), SW_SHOW), 32);
    // WinExec only starts the program; this lets it run, so that its result file exists before it
    // is read.
    w16_test_run();
    std::ifstream in(w16test_root() + "/BVSTR.TXT");
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "second||first|second|third")
        << "string 999 is missing; the list replaces its old row and stops at the missing 503";
}

TEST_F(Frame, WithoutAHostEveryServiceFails) {
    // Both properties are in the model, so the failures below come from the missing host and not
    // from the list. The control has to be made while the host is still there.
    Ctl c("Gauge", {{24, nullptr}, {1, nullptr}});
    fh_uninstall();
    EXPECT_EQ(BVGETHINSTANCE(), 0);
    EXPECT_EQ(BVCONTROLNAME(c.ctl), 0u);
    EXPECT_EQ(BVCONTROLINDEX(c.ctl), -1);
    EXPECT_EQ(BVSETTABSTOP(c.ctl, -1), 1);
    EXPECT_EQ(BVGETTABSTOP(c.ctl), 0);
    RECT r{150, 150, 150, 150};
    BVRECTTWIPSTOPIXELS(&r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(BVVBTRANSLATECOLOR(c.ctl, 0x80000005), GetSysColor(5)) << "taken as the old host";
    // The host is back before c's destructor frees the control. The checks above are all EXPECT,
    // because a failing ASSERT would return early and skip this line.
    fh_install();
}

} // namespace
