// The text-edit engine: number parsing, deleting and replacing the selection, clipboard copy and
// paste (the maximum, the 1,023-character limit, clipboard text without a NUL), the display
// rectangle, carets of every shape, the character under a click, and the stand-in's text box
// driven by rows of keys (text, selection, first visible character and caret after them, per
// alignment, with auto-scroll over a text wider than the box).
#include <cstring>
#include <string>
#include "bvtest.h"
#include "kvgolden.h"
#include "w16test.h"

namespace {

class Text : public HostTest {};

// The parsers rewrite the caller's text in place, so the rows check both the number and what is
// left in the buffer. A character that is no digit becomes '0' and still holds its place: "12a4"
// turns into "1204" and gives 1204. Text too long for the type gives 0 and stays as it was.
TEST_F(Text, NumbersOfTheTextControl) {
    struct Row {
        const char* in;
        LONG value;
        const char* after;
        bool wide; // BVSTRTOLONGC
    } rows[] = {
        {"12a4", 1204, "1204", false},
        {"123456", 0, "123456", false},
        {"", 0, "", false},
        {"65535", -1, "65535", false},
        {"-12", 12, "012", false},
        {"-12", -12, "-12", true},
        {"1-2", -102, "1-2", true},
        {"2147483647", 2147483647, "2147483647", true},
        {"123456789012", 0, "123456789012", true},
        {"x9", 9, "09", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.in);
        // A writable copy is needed because the row's literal must not be modified. The longest
        // input has 12 digits and a NUL, which fits in 16 bytes.
        char buf[16];
        strcpy(buf, r.in);
        // The narrow parser answers a signed 16-bit number, so "65535" comes back as -1 once
        // widened to LONG. It also turns a minus into '0', giving 12 for "-12", where the wide one
        // keeps the sign and gives -12. In the wide one a minus further in makes the number
        // negative and counts as a zero digit: "1-2" gives -102.
        EXPECT_EQ(r.wide ? BVSTRTOLONGC(buf) : (LONG)BVSTRTOINTC(buf), r.value);
        EXPECT_STREQ(buf, r.after);
    }
}

// A caller's text buffer of 1,024 bytes with a guard behind it.
struct Buffer {
    char bytes[1024 + 16];
    explicit Buffer(const std::string& s) {
        // The zero fill ends any text shorter than 1,024 characters, since the copy below brings
        // no NUL of its own. The guard bytes are non-zero so that a stray NUL written past the end
        // shows as well.
        memset(bytes, 0, 1024);
        memset(bytes + 1024, 0x5A, 16);
        // A text of 1,024 characters or more fills the buffer completely and leaves it without a
        // NUL, which the test of an unterminated text relies on.
        memcpy(bytes, s.data(), s.size() < 1024 ? s.size() : 1024);
    }
    bool guard_intact() const {
        for (int i = 1024; i < 1040; ++i)
            if ((BYTE)bytes[i] != 0x5A) return false;
        return true;
    }
};

// A selection is a start and a signed length, a negative length reaching to the left. In
// "abcdefgh", 5 and -3 cover positions 2 to 4, the same "cde" as 2 and 3. Ranges are clipped to
// the text: -5 with length 6 ends at position 1, so just the "a" of "abc" is replaced. With length
// 0 a replacement inserts nothing.
TEST_F(Text, DeletingAndReplacingTheSelection) {
    struct Row {
        const char* name;
        const char* text;
        LONG start, length;
        const char* insert; // nullptr: delete
        const char* want;
        LONG caret;
    } rows[] = {
        {"delete_leftwards", "abcdefgh", 5, -3, nullptr, "abfgh", 0},
        {"delete_rightwards", "abcdefgh", 2, 3, nullptr, "abfgh", 0},
        {"delete_nothing", "abc", 1, 0, nullptr, "abc", 0},
        {"delete_past_the_end", "abc", 1, 50, nullptr, "a", 0},
        {"replace", "abcdef", 1, 2, "XYZ", "aXYZdef", 4},
        {"replace_leftwards", "abcdef", 3, -2, "-", "a-def", 2},
        {"replace_nothing", "abc", 2, 0, "XYZ", "abc", 2},
        {"replace_before_the_start", "abc", -5, 6, "Q", "Qbc", 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Buffer b(r.text);
        if (r.insert) {
            // The answer is the caret position behind the inserted text, counted from the left end
            // of the selection: 3 and -2 begin at 1, and one inserted character gives 2.
            EXPECT_EQ(BVREPLACESELTEXT(b.bytes, r.start, r.length, r.insert), r.caret);
        } else {
            BVDELETESELTEXT(b.bytes, r.start, r.length);
        }
        EXPECT_STREQ(b.bytes, r.want);
    }
}

TEST_F(Text, NoReplacementWritesPastTheBuffer) {
    Buffer b(std::string(1020, 'a'));
    // 1,020 characters less 1 plus 10 would make 1,029, so the tail is cut to 1,023. The caret is
    // still 10 + 10 = 20 because the insertion itself fitted.
    EXPECT_EQ(BVREPLACESELTEXT(b.bytes, 10, 1, "0123456789"), 20);
    EXPECT_EQ(strlen(b.bytes), 1023u);
    EXPECT_TRUE(b.guard_intact());
    Buffer full(std::string(1023, 'b'));
    // A full text loses its tail and not the new characters: 1,023 - 1 + 3 is 1,025, so two of the
    // trailing letters go.
    BVREPLACESELTEXT(full.bytes, 0, 1, "xyz");
    EXPECT_EQ(strlen(full.bytes), 1023u);
    EXPECT_EQ(std::string(full.bytes, 3), "xyz");
    EXPECT_TRUE(full.guard_intact());
    Buffer unterminated(std::string(1024, 'c'));
    BVDELETESELTEXT(unterminated.bytes, 0, 1);
    EXPECT_EQ(strlen(unterminated.bytes), 1022u) << "a text without its NUL counts 1,023";
    EXPECT_TRUE(unterminated.guard_intact());
}

// Puts bytes on the clipboard as CF_TEXT, as they stand (with or without a NUL).
void put_clipboard(const void* bytes, size_t n) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
    memcpy(GlobalLock(h), bytes, n);
    GlobalUnlock(h);
    OpenClipboard(0);
    EmptyClipboard();
    // The clipboard owns the block from here on, so the handle is not freed by this function.
    SetClipboardData(CF_TEXT, h);
    CloseClipboard();
}

TEST_F(Text, CopyAndPaste) {
    Buffer b("hello world");
    EXPECT_TRUE(BVCBCOPY(0, b.bytes, 6, 5));
    EXPECT_EQ(w16_test_clipboard_text(), "world");
    // The negative length selects from position 0 up to 5, so the same text gives its first word.
    EXPECT_TRUE(BVCBCOPY(0, b.bytes, 5, -5));
    EXPECT_EQ(w16_test_clipboard_text(), "hello");
    EXPECT_TRUE(BVCBCOPY(0, b.bytes, 3, 0));
    EXPECT_EQ(w16_test_clipboard_text(), "") << "an empty selection copies an empty text";
    struct Row {
        const char* name;
        std::string text;
        LONG start, length, maximum;
        std::string clip;
        bool nul;
        std::string want;
    } rows[] = {
        {"cut_to_the_maximum", std::string(20, 't'), 20, 0, 25, "0123456789", true,
         std::string(20, 't') + "0123"},
        {"replaces_the_selection", "abcdef", 1, 3, 100, "XY", true, "aXYef"},
        {"maximum_zero", "abc", 1, 0, 0, "XY", true, "abc"},
        {"maximum_negative", "abc", 3, 0, -5, "XY", true, "abc"},
        {"no_nul_in_the_block", "ab", 1, 0, 100, "QRSTU", false, "aQRSTUb"},
        {"never_past_1023", std::string(1020, 'z'), 0, 0, 5000, "0123456789", true,
         "012" + std::string(1020, 'z')},
    };
    // The maximum counts the closing NUL: 20 characters with a maximum of 25 leave room for 25 -
    // 20 - 1 = 4 pasted ones. A maximum of 5,000 does not lift the buffer's own limit, so 1,020
    // characters take 3 more. With a maximum of zero or less the text is left alone, yet the call
    // still answers true.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // c_str() has a NUL behind its last character, so one byte more than size() copies it.
        // Without that byte the block ends at the last letter, and the paste has to stop at the
        // block's size.
        put_clipboard(r.clip.c_str(), r.clip.size() + (r.nul ? 1 : 0));
        Buffer t(r.text);
        EXPECT_TRUE(BVCBPASTE(0, t.bytes, r.start, r.length, r.maximum));
        EXPECT_EQ(std::string(t.bytes), r.want);
        EXPECT_TRUE(t.guard_intact());
    }
    OpenClipboard(0);
    EmptyClipboard();
    CloseClipboard();
    Buffer none("abc");
    EXPECT_EQ(BVCBPASTE(0, none.bytes, 0, 0, 10), 0) << "no text on the clipboard";
}

TEST_F(Text, TheDisplayRectangleByBorderKind) {
    struct Row {
        WORD kind;
        RECT want;
    } rows[] = {{3, {1, 1, 97, 17}}, {4, {3, 3, 99, 19}}, {0, {3, 3, 97, 17}}, {2, {3, 3, 97, 17}}};
    // With the arguments 2 and 1, kinds 0 and 2 lose 3 pixels on every side. Kind 3 loses 1 at the
    // left and top and 3 at the right and bottom, and kind 4 the other way round. The return value
    // is the new right edge.
    for (const Row& r : rows) {
        RECT rc{0, 0, 100, 20};
        EXPECT_EQ(BVADJUSTDISPLAYRECT(&rc, r.kind, 2, 1), r.want.right);
        EXPECT_TRUE(EqualRect(&rc, &r.want)) << "kind " << r.kind;
    }
    Buffer z("abcdef");
    EXPECT_EQ(BVCLEARTEXT(z.bytes, 3), 3);
    // These two bytes are the last one cleared and the first one that must survive.
    EXPECT_EQ(z.bytes[2], 0);
    EXPECT_EQ(z.bytes[3], 'd');
}

TEST_F(Text, CaretsOfEveryShapeAreXoredInTheirTwoColours) {
    HWND w = CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE, 50, 50, 60, 40, 0, 0, 0, nullptr);
    HDC dc = GetDC(w);
    // The two colours are complements, so their XOR is white: a pixel of one turns into the other,
    // and a second XOR turns it back.
    const COLORREF a = RGB(0, 0, 255), b = RGB(255, 255, 0);
    HBRUSH fill = CreateSolidBrush(a);
    RECT all{0, 0, 60, 40};
    FillRect(dc, &all, fill);
    DeleteObject(fill);
    struct Row {
        WORD shape;
        SHORT height, width;
        SIZE want;
    } rows[] = {
        {0, 12, 3, {3, 12}}, {0, 12, 0, {1, 12}}, {1, 10, 4, {10, 10}}, {2, 10, 0, {10, 10}}};
    HBITMAP slot = 0;
    SetCaretBlinkTime(500);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.shape);
        // The call is given a blink time of 300 but answers the one in force before it, hence 500.
        // The line after it puts 500 back so that the next row finds the same starting point.
        EXPECT_EQ(BVCREATECARET(w, r.height, r.width, a, r.shape, 300, b, &slot), 500u);
        SetCaretBlinkTime(500);
        ASSERT_NE(slot, 0);
        SIZE size;
        w16_test_caret(nullptr, nullptr, &size, nullptr);
        // A bar of width 0 is widened to 1 pixel. The triangles ignore the width and are as wide
        // as they are high, so 10 by 4 gives 10 by 10.
        EXPECT_EQ(size.cx, r.want.cx);
        EXPECT_EQ(size.cy, r.want.cy);
        SetCaretPos(20, 10);
        ShowCaret(w);
        int swapped = 0, kept = 0;
        for (int y = 10; y < 10 + size.cy; ++y)
            for (int x = 20; x < 20 + size.cx; ++x) {
                COLORREF c = GetPixel(dc, x, y);
                swapped += c == b;
                kept += c == a;
                EXPECT_TRUE(c == a || c == b) << x << "," << y;
            }
        if (r.shape == 0) {
            EXPECT_EQ(kept, 0) << "a bar swaps every pixel";
        } else {
            EXPECT_GT(kept, 0) << "a triangle leaves its corners";
            int row1 = 0;
            // The caret covers y 10 to 19. Shape 1 has its apex at the top and shape 2 at the
            // bottom, so rows 11 and 18 both lie one row in from the edge that holds the apex.
            for (int x = 20; x < 30; ++x) row1 += GetPixel(dc, x, r.shape == 1 ? 11 : 18) == b;
            EXPECT_EQ(row1, 2) << "one pixel each side of the apex on the first row";
        }
        EXPECT_GT(swapped, 0);
        HideCaret(w);
        // For the bar this pixel was swapped while the caret was shown, so finding the first
        // colour again proves that hiding undid the XOR.
        EXPECT_EQ(GetPixel(dc, 20, 10), a) << "the caret came off again";
    }
    DestroyCaret();
    // The bitmap is deleted after the caret that may still be drawn from it is gone.
    DeleteObject(slot);
    ReleaseDC(w, dc);
    DestroyWindow(w);
}

// A text box of the stand-in on a visible form, with a font.
class TextBox : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        form =
            CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE, 20, 20, 400, 200, 0, 0, 0, nullptr);
        font = CreateFont(-14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    }
    void TearDown() override {
        // The box goes while its parent form still exists, and the font goes after the box that
        // was created with it.
        if (box) fh_control_free(box);
        DestroyWindow(form);
        DeleteObject(font);
        HostTest::TearDown();
    }
    // Can be called several times in a test: the earlier box is freed first, and d is fetched anew
    // because it pointed into that box. Alignment and scrolling are set before the text so that
    // the text is placed under them. The focus is needed for the simulated keys to reach the box.
    void make(int width, WORD align, WORD autoscroll, const char* text) {
        if (box) fh_control_free(box);
        box = fh_text_control_new(form, RECT{10, 10, 10 + width, 40}, font);
        d = fh_text_data(box);
        d->hAlign = align;
        d->autoScroll = autoscroll;
        fh_text_set(box, text);
        SetFocus(fh_control_window(box));
        pump();
    }
    static void pump() {
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) {
            // Without the translation a key press would produce no WM_CHAR, and typed letters
            // would not arrive.
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    // Runs a row of keys: letters are typed; "<" Left, ">" Right, "[" Home, "]" End, "#"
    // Backspace, "~" Delete, "{" and "}" Shift with Left and Right, "^" Shift with Home, "$"
    // Shift with End, "C", "X", "V" with Ctrl.
    void keys(const char* k) {
        for (; *k; ++k) {
            auto shifted = [](UINT vk) {
                w16_test_key(VK_SHIFT, TRUE);
                w16_test_press(vk);
                w16_test_key(VK_SHIFT, FALSE);
            };
            auto ctrl = [](UINT vk) {
                w16_test_key(VK_CONTROL, TRUE);
                w16_test_press(vk);
                w16_test_key(VK_CONTROL, FALSE);
            };
            switch (*k) {
            case '<': w16_test_press(VK_LEFT); break;
            case '>': w16_test_press(VK_RIGHT); break;
            case '[': w16_test_press(VK_HOME); break;
            case ']': w16_test_press(VK_END); break;
            case '#': w16_test_press(VK_BACK); break;
            case '~': w16_test_press(VK_DELETE); break;
            case '{': shifted(VK_LEFT); break;
            case '}': shifted(VK_RIGHT); break;
            case '^': shifted(VK_HOME); break;
            case '$': shifted(VK_END); break;
            case 'C':
            case 'X':
            // The virtual key code of a letter is its capital's character code, so the character
            // is passed as it stands. These three capitals therefore cannot be typed by a row,
            // while others such as 'Z' can.
            case 'V': ctrl((UINT)*k); break;
            default: {
                char one[2] = {*k, 0};
                w16_test_type(one);
            }
            }
            // Handling the messages after each key makes the text, selection and caret current
            // before the next key goes in.
            pump();
        }
    }
    // The pixel width of the first n characters in the box's font.
    int width_of(const char* s, int n) {
        HDC dc = GetDC(0);
        HGDIOBJ old = SelectObject(dc, font);
        DWORD e = GetTextExtent(dc, s, n);
        SelectObject(dc, old);
        ReleaseDC(0, dc);
        // GetTextExtent packs the width into the low word and the height into the high word.
        return LOWORD(e);
    }
    HWND form = 0;
    HFONT font = 0;
    HCTL box = 0;
    BVTEXTDATA* d = nullptr;
};

TEST_F(TextBox, RowsOfKeys) {
    struct Row {
        const char* name;
        const char* start;
        const char* keys;
        const char* text;
        LONG caret, selection;
    } rows[] = {
        {"typing_at_the_end", "", "abc", "abc", 3, 0},
        {"typing_in_the_middle", "ad", "<bc", "abcd", 3, 0},
        {"backspace_and_delete", "abcdef", "<<#~", "abcf", 3, 0},
        {"backspace_at_the_start", "ab", "[#", "ab", 0, 0},
        {"shift_left_selects", "abcdef", "{{", "abcdef", 4, 2},
        {"typing_replaces_the_selection", "abcdef", "{{Z", "abcdZ", 5, 0},
        {"shift_home_then_delete", "abcdef", "<^~", "f", 0, 0},
        {"shift_right_after_home", "abcdef", "[}}}", "abcdef", 3, -3},
        {"shift_end_from_the_middle", "abcdef", "[>>$", "abcdef", 6, -4},
        {"cut_and_paste", "abcdef", "{{X[V", "efabcd", 2, 0},
        {"copy_and_paste", "abc", "^C]V", "abcabc", 6, 0},
        {"arrows_stop_at_the_ends", "ab", "<<<>>>>", "ab", 2, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        make(200, 0, 0, r.start);
        keys(r.keys);
        EXPECT_STREQ(d->text->text, r.text);
        // selStart is the caret's end of the selection, and selLength points from there to the
        // fixed end. Two Shift+Left from the end of "abcdef" give 4 and 2; three Shift+Right from
        // the start give 3 and -3, the fixed end being 0.
        EXPECT_EQ((LONG)d->selStart, r.caret);
        EXPECT_EQ((LONG)d->selLength, r.selection);
    }
}

TEST_F(TextBox, TheCaretStandsAtTheCaretPositionPerAlignment) {
    const char* text = "Caret";
    for (WORD align = 0; align <= 2; ++align) {
        SCOPED_TRACE(align);
        make(200, align, 0, text);
        // The caret starts behind the fifth character, so two steps left put it between "Car" and
        // "et".
        keys("<<");
        POINT pos;
        BOOL shown;
        HWND owner;
        ASSERT_TRUE(w16_test_caret(&owner, &pos, nullptr, &shown));
        EXPECT_TRUE(shown);
        EXPECT_EQ(owner, fh_control_window(box));
        RECT r{0, 0, 200, 30};
        BVADJUSTDISPLAYRECT(&r, d->borderKind, d->bevelWidth, 1);
        int before = width_of(text, 3), whole = width_of(text, 5);
        // Left alignment measures from the left edge, right alignment goes back from the right
        // edge by the width of "et", and centring starts half the text's width before the middle.
        // The two halves are rounded down separately: a width of 180 with a text of 35 gives 90 -
        // 17 = 73, where halving the difference would give 72.
        int x = align == 0   ? r.left + before - 1
                : align == 1 ? r.right - (whole - before) - 1 + 3
                             : r.left + (r.right - r.left) / 2 + before - whole / 2 + 2;
        EXPECT_EQ(pos.x, x);
    }
}

TEST_F(TextBox, AutoScrollKeepsTheCaretInViewOverAWideText) {
    std::string wide = "The quick brown fox jumps over the lazy dog again and again";
    make(100, 0, 1, wide.c_str());
    EXPECT_GT(d->firstVisible, 0) << "the end of the text is shown";
    POINT pos;
    w16_test_caret(nullptr, &pos, nullptr, nullptr);
    EXPECT_GT(pos.x, 0);
    EXPECT_LT(pos.x, 100);
    keys("[");
    EXPECT_EQ(d->firstVisible, 0);
    w16_test_caret(nullptr, &pos, nullptr, nullptr);
    EXPECT_LT(pos.x, 10);
    keys("]");
    LONG scrolled = d->firstVisible;
    EXPECT_GT(scrolled, 0);
    keys("<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<");
    EXPECT_LT(d->firstVisible, scrolled) << "moving left scrolls back";
    // Right alignment shows the text up to about the caret; centred text is shown unscrolled.
    make(100, 1, 1, wide.c_str());
    // The text has 59 characters, so with the caret at its end the expected value is 58, the index
    // of the last one.
    EXPECT_EQ(d->firstVisible, wide.size() - 1);
    keys("[");
    EXPECT_LT(d->firstVisible, 20);
    make(100, 2, 1, wide.c_str());
    EXPECT_EQ(d->firstVisible, 0);
}

TEST_F(TextBox, TheCharacterUnderAClick) {
    make(200, 0, 0, "");
    EXPECT_EQ(TXTWHICHCHAR(box, 50), 0) << "an empty text";
    make(200, 0, 0, "abcdefgh");
    EXPECT_EQ(TXTWHICHCHAR(box, 190), 8) << "well right of the text";
    EXPECT_EQ(TXTWHICHCHAR(box, 0), 0);
    RECT r{0, 0, 200, 30};
    BVADJUSTDISPLAYRECT(&r, d->borderKind, d->bevelWidth, 1);
    // One pixel past the width of "abc" lies inside the fourth character, whose index is 3.
    int x = r.left + width_of("abcdefgh", 3) + 1;
    EXPECT_EQ(TXTWHICHCHAR(box, (SHORT)x), 3);
    // The click is given in screen coordinates: the form stands at 20 and the box at 10 within it,
    // hence 30 + x. The y of 35 is 5 pixels below the top of the box.
    w16_test_click(30 + x, 35);
    pump();
    EXPECT_EQ((LONG)d->selStart, 3) << "a click puts the caret there";
    make(200, 1, 0, "abcdefgh");
    EXPECT_EQ(TXTWHICHCHAR(box, 2), 0) << "right alignment: far left of the text";
    EXPECT_EQ(TXTWHICHCHAR(box, 199), 8);
}

TEST_F(TextBox, GoldenPaintsOfEveryKind) {
    struct Row {
        const char* name;
        WORD align, spin, pressed, kind, style3d;
        bool selected, disabled;
    } rows[] = {
        {"Left", 0, 0, 0, 1, 0, false, false},
        {"Right", 1, 0, 0, 1, 0, false, false},
        {"Centre", 2, 0, 0, 1, 0, false, false},
        {"Spin left", 0, 1, 0, 1, 0, false, false},
        {"Upper pressed", 0, 2, 2, 1, 0, false, false},
        {"Lower pressed", 1, 2, 3, 1, 0, false, false},
        {"Selected", 0, 0, 0, 1, 0, true, false},
        {"Disabled", 0, 0, 0, 1, 0, false, true},
        {"Raised 3-D", 2, 0, 0, 0, 1, false, false},
        {"Shadow", 0, 0, 0, 3, 2, false, false},
    };
    std::vector<HCTL> boxes;
    // No box may hold the real focus while the picture is made; the selected one is given its
    // focus state by hand below.
    SetFocus(0);
    for (size_t i = 0; i < sizeof rows / sizeof *rows; ++i) {
        const Row& r = rows[i];
        // Two columns 190 pixels apart and rows 36 apart: box 3 stands at 200, 46, and the tenth
        // ends at 380, 184, still inside the form of 400 by 200.
        int x = 10 + (int)(i % 2) * 190, y = 10 + (int)(i / 2) * 36;
        HCTL b = fh_text_control_new(form, RECT{x, y, x + 180, y + 30}, font);
        BVTEXTDATA* t = fh_text_data(b);
        t->hAlign = r.align;
        t->spin = r.spin;
        t->pressedArrow = r.pressed;
        t->borderKind = r.kind;
        t->style3d = r.style3d;
        t->effectA = RGB(128, 128, 128);
        t->effectB = RGB(255, 255, 255);
        t->faceColor = RGB(192, 192, 192);
        fh_text_set(b, r.name);
        if (r.selected) {
            t->hasFocus = 1;
            t->caretWanted = 0;
            // Positions 2 to 5 of "Selected" are marked, which is "lect".
            t->selStart = 2;
            t->selLength = 4;
        }
        if (r.disabled) EnableWindow(fh_control_window(b), FALSE);
        boxes.push_back(b);
    }
    // The paints have to be finished before the window is saved as a picture.
    UpdateWindow(form);
    pump();
    std::string out = w16test_root() + "/text_boxes.png";
    w16_save_png_window(form, TRUE, out.c_str());
    // An empty string from the comparison means that the picture matches; otherwise the text it
    // returns appears in the failure.
    EXPECT_EQ(kvgolden_compare(out, "controls/runtime/tests/golden/text_boxes.png"), "");
    // These boxes are not held in the fixture's box member, so TearDown would not free them.
    for (HCTL b : boxes) fh_control_free(b);
}

} // namespace
