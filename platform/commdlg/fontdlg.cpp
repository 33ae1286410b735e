// The Font dialog and ChooseFont: the faces of w16's face table offered for the screen and for
// the caller's printer DC, style, size and effects, a sample drawn in the font chosen, and the
// caller's hook and template.
#include <algorithm>
#include <cstring>
#include <map>
#include <strings.h>
#include "commdlg_private.h"
#include <w16/impl/gdi_impl.h>

namespace {

// Lives on ChooseFont's stack and is reached through a pointer while the modal dialog runs. The
// sample font belongs to this struct's user: update_sample frees the one it replaces, and
// ChooseFont frees the last one.
struct FontState {
    CHOOSEFONT* cf = nullptr;
    std::vector<std::string> faces;
    HFONT sample = 0;
};

// Open dialogs by window, so that a message can find its state. The map is allocated once and not
// freed, which keeps it usable however late in the program's exit a window procedure runs.
std::map<HWND, FontState*>& states() {
    static auto* m = new std::map<HWND, FontState*>;
    return *m;
}

// The order is a code that the rest relies on: bit 0 of the index is italic and bit 1 is bold. The
// style list is filled in this order and has no sorting style in the built-in template, so its
// selection can be used as the index.
const char* const k_styles[] = {"Regular", "Italic", "Bold", "Bold Italic"};
const int k_sizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// Vertical dots per inch of the screen, the base for turning points into pixels and back. It falls
// back to 96 when there is no DC or no positive answer, so init_font can divide by the result.
int screen_dpi() {
    HDC dc = GetDC(0);
    int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc) ReleaseDC(0, dc);
    return dpi > 0 ? dpi : 96;
}

// The faces to offer, sorted, each once.
std::vector<std::string> offered_faces(const CHOOSEFONT* cf) {
    // With CF_PRINTERFONTS but no hDC the printer adds nothing. If neither flag yields a face the
    // result is empty, and ChooseFont then fails with CFERR_NOFONTS.
    std::vector<std::string> out;
    if (cf->Flags & CF_SCREENFONTS) {
        HDC dc = GetDC(0);
        out = w16_gdi_faces(dc);
        if (dc) ReleaseDC(0, dc);
    }
    if ((cf->Flags & CF_PRINTERFONTS) && cf->hDC)
        for (const std::string& f : w16_gdi_faces(cf->hDC)) out.push_back(f);
    // std::unique drops equal neighbours only, so the sort has to use the same case-blind
    // comparison. A face known to both screen and printer, even in different case, then ends up
    // listed once.
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    out.erase(std::unique(out.begin(), out.end(),
                          [](const std::string& a, const std::string& b) {
                              return !strcasecmp(a.c_str(), b.c_str());
                          }),
              out.end());
    return out;
}

// Works in whole points. Without CF_LIMITSIZE the caller's nSizeMin and nSizeMax are ignored and 1
// to 999 is accepted.
bool size_allowed(const CHOOSEFONT* cf, int points) {
    if (!(cf->Flags & CF_LIMITSIZE)) return points >= 1 && points <= 999;
    return points >= cf->nSizeMin && points <= cf->nSizeMax;
}

// A size field: a number of points with at most one decimal, in tenths; 0 for none.
int size_tenths(const char* s) {
    while (*s == ' ') ++s;
    // Working in tenths avoids floating point: "10.5" gives 10 * 10 + 5 = 105, and "12" gives 120.
    int whole = 0, digits = 0, tenth = 0;
    // Four digits at most keep the sum far from overflow. A fifth digit stays unread and makes the
    // final check return 0.
    for (; *s >= '0' && *s <= '9' && digits < 4; ++s, ++digits) whole = whole * 10 + (*s - '0');
    if (!digits) return 0;
    if (*s == '.' && s[1] >= '0' && s[1] <= '9') tenth = s[1] - '0', s += 2;
    while (*s == ' ') ++s;
    // Anything left over spoils the whole field, so "12pt", "12." and "12.55" all count as no
    // size, just as "0" does.
    return *s ? 0 : whole * 10 + tenth;
}

// Gives the index into k_styles: bold italic is 2 + 1 = 3.
int style_index(bool bold, bool italic) {
    return (bold ? 2 : 0) + (italic ? 1 : 0);
}

// The LOGFONT the dialog shows now; false when the size is no number.
bool shown_font(HWND dlg, const FontState* s, LOGFONT* lf, int* tenths) {
    char face[LF_FACESIZE] = "", size[16] = "";
    GetDlgItemText(dlg, cmb1, face, sizeof face);
    GetDlgItemText(dlg, cmb3, size, sizeof size);
    *tenths = size_tenths(size);
    // Leaves before lf is touched, so a caller must not read lf after false.
    if (!*tenths) return false;
    // With no selection CB_GETCURSEL answers a negative value, which is taken as Regular.
    LRESULT st = SendDlgItemMessage(dlg, cmb2, CB_GETCURSEL, 0, 0);
    int style = st >= 0 && st < 4 ? (int)st : 0;
    memset(lf, 0, sizeof *lf);
    // 720 is 72 points to the inch times ten for the tenths. At 96 dpi a 12 point size gives 120 *
    // 96 / 720 = 16, stored as -16, because a negative height asks for character height rather
    // than cell height.
    lf->lfHeight = -MulDiv(*tenths, screen_dpi(), 720);
    lf->lfWeight = (style & 2) ? FW_BOLD : 400;
    lf->lfItalic = (style & 1) ? 1 : 0;
    lf->lfUnderline = IsDlgButtonChecked(dlg, chx2) ? 1 : 0;
    lf->lfStrikeOut = IsDlgButtonChecked(dlg, chx1) ? 1 : 0;
    lf->lfCharSet = DEFAULT_CHARSET;
    lstrcpyn(lf->lfFaceName, face, LF_FACESIZE);
    (void)s;
    return true;
}

// Called after a change that affects the look. While a half-typed size is no number, or if the
// font cannot be made, the sample keeps its earlier font.
void update_sample(HWND dlg, FontState* s) {
    LOGFONT lf;
    int tenths;
    HWND sample = GetDlgItem(dlg, stc5);
    if (!sample || !shown_font(dlg, s, &lf, &tenths)) return;
    HFONT f = CreateFontIndirect(&lf);
    if (!f) return;
    // The control gets the new font before the old one is deleted, since it would otherwise be
    // drawing with a deleted handle.
    SendMessage(sample, WM_SETFONT, (WPARAM)f, TRUE);
    if (s->sample) DeleteObject(s->sample);
    s->sample = f;
}

// Fills the lists first, then selects from the caller's LOGFONT or from defaults, because a
// selection needs its entries to be there.
void init_font(HWND dlg, FontState* s) {
    CHOOSEFONT* cf = s->cf;
    HWND faces = GetDlgItem(dlg, cmb1);
    for (const std::string& f : s->faces)
        if (faces) SendMessage(faces, CB_ADDSTRING, 0, (LPARAM)f.c_str());
    for (const char* st : k_styles) SendDlgItemMessage(dlg, cmb2, CB_ADDSTRING, 0, (LPARAM)st);
    char text[16];
    for (int pt : k_sizes)
        if (size_allowed(cf, pt)) {
            wsprintf(text, "%d", pt);
            SendDlgItemMessage(dlg, cmb3, CB_ADDSTRING, 0, (LPARAM)text);
        }
    // The caller's LOGFONT is used as input only with CF_INITTOLOGFONTSTRUCT; otherwise it is
    // purely output and may hold anything.
    bool init = (cf->Flags & CF_INITTOLOGFONTSTRUCT) && cf->lpLogFont;
    const LOGFONT* lf = cf->lpLogFont;
    int style = init ? style_index(lf->lfWeight > 500, lf->lfItalic != 0) : 0;
    // A style name given by the caller overrides the style worked out from weight and italic. A
    // name that matches none of the four leaves that style as it was.
    if ((cf->Flags & CF_USESTYLE) && cf->lpszStyle)
        for (int i = 0; i < 4; ++i)
            if (!strcasecmp(cf->lpszStyle, k_styles[i])) style = i;
    SendDlgItemMessage(dlg, cmb2, CB_SETCURSEL, (WPARAM)style, 0);
    if (init) {
        char face[LF_FACESIZE];
        lstrcpyn(face, lf->lfFaceName, LF_FACESIZE);
        // The -1 starts the search at the top of the list. A face that is not listed is put into
        // the edit part as text, so the caller's name still shows; accept_font refuses it only
        // under CF_FORCEFONTEXIST.
        LRESULT at =
            faces ? SendMessage(faces, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)face) : CB_ERR;
        if (at != CB_ERR)
            SendMessage(faces, CB_SETCURSEL, (WPARAM)at, 0);
        else
            SetDlgItemText(dlg, cmb1, face);
        // The sign tells character height from cell height; here both are read as the same size.
        long h = lf->lfHeight < 0 ? -(long)lf->lfHeight : lf->lfHeight;
        // The reverse of the sum in shown_font: 16 pixels at 96 dpi give 16 * 720 / 96 = 120,
        // shown as "12". A height of 0 means the default size and becomes 10 points.
        int tenths = h ? MulDiv((int)h, 720, screen_dpi()) : 100;
        // Pixel heights seldom fall on whole points: 11 pixels at 96 dpi come to 83 tenths after
        // rounding, and dropping the 3 shows "8".
        if (tenths % 10 < 5) tenths -= tenths % 10; // whole points unless a half is asked
        if (tenths % 10)
            wsprintf(text, "%d.%d", tenths / 10, tenths % 10);
        else
            wsprintf(text, "%d", tenths / 10);
        SetDlgItemText(dlg, cmb3, text);
        CheckDlgButton(dlg, chx1, lf->lfStrikeOut ? 1 : 0);
        CheckDlgButton(dlg, chx2, lf->lfUnderline ? 1 : 0);
    } else {
        if (faces && !s->faces.empty()) SendMessage(faces, CB_SETCURSEL, 0, 0);
        SetDlgItemText(dlg, cmb3, "10");
    }
    // Without CF_EFFECTS the boxes are not offered, but shown_font still reads their checks, so
    // underline and strikeout set from the caller's LOGFONT carry through to the result.
    bool effects = (cf->Flags & CF_EFFECTS) != 0;
    for (int id : {grp1, chx1, chx2}) cd_show(dlg, id, effects);
    cd_show(dlg, pshHelp, (cf->Flags & CF_SHOWHELP) != 0);
    // Comes last because it reads back the face, size, style and effects set above.
    update_sample(dlg, s);
}

// Tells the user and moves the focus to the field at fault. The dialog stays open, as accept_font
// then returns false and EndDialog is not called.
void refuse(HWND dlg, int id, const char* text) {
    MessageBox(dlg, text, "Font", MB_OK | MB_ICONEXCLAMATION);
    HWND c = GetDlgItem(dlg, id);
    if (c) SetFocus(c);
}

// Both checks come before the first write to the caller's structures, so a refused OK leaves them
// unchanged.
bool accept_font(HWND dlg, FontState* s) {
    CHOOSEFONT* cf = s->cf;
    LOGFONT lf;
    int tenths = 0;
    if (!shown_font(dlg, s, &lf, &tenths) || !size_allowed(cf, tenths / 10)) {
        refuse(dlg, cmb3, "Size must be a number of points the font offers.");
        return false;
    }
    bool known = false;
    // Compares without case, as offered_faces does, so a typed "arial" matches "Arial".
    for (const std::string& f : s->faces) known |= !strcasecmp(f.c_str(), lf.lfFaceName);
    if ((cf->Flags & CF_FORCEFONTEXIST) && !known) {
        refuse(dlg, cmb1,
               "There is no font with that name.\nChoose a font from the list of fonts.");
        return false;
    }
    *cf->lpLogFont = lf;
    // In tenths of a point, so 12 points are returned as 120.
    cf->iPointSize = tenths;
    int style = (lf.lfWeight > 500 ? 2 : 0) + (lf.lfItalic ? 1 : 0);
    // When both screen and printer fonts were asked for, the screen type is the one reported.
    cf->nFontType = (UINT)((lf.lfWeight > 500 ? BOLD_FONTTYPE : REGULAR_FONTTYPE) |
                           (lf.lfItalic ? ITALIC_FONTTYPE : 0) |
                           ((cf->Flags & CF_SCREENFONTS) ? SCREEN_FONTTYPE : PRINTER_FONTTYPE));
    // The caller's buffer serves for input and output and must hold the longest name, "Bold
    // Italic", with its terminator: 12 bytes.
    if ((cf->Flags & CF_USESTYLE) && cf->lpszStyle) strcpy(cf->lpszStyle, k_styles[style]);
    return true;
}

void font_command(HWND dlg, FontState* s, UINT id, UINT code) {
    switch (id) {
    case cmb1:
    case cmb2:
    case cmb3:
        // CBN_EDITCHANGE covers typing into the face and size fields; the style list has no edit
        // part and sends just the selection change.
        if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE) {
            update_sample(dlg, s);
        }
        break;
    case chx1:
    case chx2:
        if (code == BN_CLICKED) update_sample(dlg, s);
        break;
    case pshHelp: cd_help(dlg, s->cf->hwndOwner); break;
    case IDOK:
        if (accept_font(dlg, s)) EndDialog(dlg, IDOK);
        break;
    case IDCANCEL: EndDialog(dlg, IDCANCEL); break;
    }
}

// What the shared dialog procedure needs to serve this dialog: filling, commands, the caller's
// hook, and the value to hand to that hook.
const CdProcs<FontState> k_procs = {
    init_font,
    font_command,
    [](const FontState* s) -> CdHook {
        // lpfnHook counts only when CF_ENABLEHOOK is set, so a caller may leave the field unset
        // otherwise.
        return (s->cf->Flags & CF_ENABLEHOOK) ? s->cf->lpfnHook : nullptr;
    },
    [](const FontState* s) -> LPARAM { return (LPARAM)s->cf; },
};

// A thin adapter: it binds the shared procedure to this dialog's state map and callbacks.
BOOL font_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    return cd_dialog_proc(states(), k_procs, dlg, msg, wp, lp);
}

// The controls of w16's own Font dialog, by the common dialogs' ids.
const W16DLGITEMDEF k_font_items[] = {
    {"STATIC", "&Font:", stc1, WS_VISIBLE | SS_LEFT, 6, 4, 90, 9},
    {"COMBOBOX", "", cmb1, WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWN, 6, 14, 94, 76},
    {"STATIC", "Font St&yle:", stc2, WS_VISIBLE | SS_LEFT, 106, 4, 60, 9},
    {"COMBOBOX", "", cmb2, WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST, 106, 14, 62, 60},
    {"STATIC", "&Size:", stc3, WS_VISIBLE | SS_LEFT, 174, 4, 40, 9},
    {"COMBOBOX", "", cmb3, WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWN, 174, 14, 40, 76},
    {"BUTTON", "Effects", grp1, WS_VISIBLE | BS_GROUPBOX, 6, 34, 94, 40},
    {"BUTTON", "Stri&keout", chx1, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 12, 46, 80,
     10},
    {"BUTTON", "&Underline", chx2, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 12, 58, 80, 10},
    {"BUTTON", "Sample", grp2, WS_VISIBLE | BS_GROUPBOX, 106, 34, 108, 40},
    {"STATIC", "AaBbYyZz", stc5, WS_VISIBLE | SS_CENTER, 112, 46, 96, 24},
    {"BUTTON", "OK", IDOK, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 222, 6, 48, 14},
    {"BUTTON", "Cancel", IDCANCEL, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 222, 23, 48, 14},
    {"BUTTON", "&Help", pshHelp, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 222, 40, 48, 14},
};

// The item count is computed from the array, so a control can be added to k_font_items without a
// change here.
const W16DLGTEMPLATE k_font_dialog = {
    DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    20,
    20,
    276,
    80,
    "Font",
    nullptr,
    nullptr,
    8,
    "Helv",
    k_font_items,
    (int)(sizeof k_font_items / sizeof *k_font_items),
};

} // namespace

// The error is cleared first, so FALSE with error 0 means the user cancelled, while a failure
// leaves a code.
W16EXPORT BOOL ChooseFont(LPCHOOSEFONT cf) {
    cd_set_error(0);
    if (!cf || cf->lStructSize != sizeof(CHOOSEFONT)) {
        cd_set_error(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (!cf->lpLogFont) {
        cd_set_error(CDERR_INITIALIZATION);
        return FALSE;
    }
    // May live on the stack because both dialog calls below are modal and return after the window
    // is gone.
    FontState s;
    s.cf = cf;
    s.faces = offered_faces(cf);
    if (s.faces.empty()) {
        cd_set_error(CFERR_NOFONTS);
        return FALSE;
    }
    int r;
    // A caller's template may leave controls out, which is why the code above checks several of
    // them for null before use.
    if ((cf->Flags & CF_ENABLETEMPLATE) && cf->lpTemplateName)
        r = DialogBoxParam(cf->hInstance, cf->lpTemplateName, cf->hwndOwner, font_proc, (LPARAM)&s);
    else
        r = DialogBoxIndirectParam(0, &k_font_dialog, cf->hwndOwner, font_proc, (LPARAM)&s);
    // Done after the dialog has closed, when the sample control no longer uses the font.
    if (s.sample) DeleteObject(s.sample);
    // -1 means that the dialog could not be created, as opposed to IDCANCEL.
    if (r == -1) cd_set_error(CDERR_FINDRESFAILURE);
    return r == IDOK;
}
