// BVHOST.EXE: a form of the product's kind, hosted by the forms-host stand-in on the run time:
// a 3-D text box, a bordered picture and a data-bound list of 1,000 records. Run as
// "w16 BVHOST.EXE form.png" it saves the form's picture to that host file and ends.
#include <cstring>
#include <string>
#include <borun500.h>
#include <w16/impl/gdi_impl.h>
#include "formshost.h"

namespace {

const char k_form_class[] = "BVHOSTFORM";
const char k_picture_class[] = "BVHOSTPICTURE";
HPIC g_picture = 0;

// The picture control: a bevelled, framed border around the host picture.
LRESULT picture_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != WM_PAINT) return DefWindowProc(h, msg, wp, lp);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r;
    GetClientRect(h, &r);
    BVWIDLOXDRAWBORDER(h, dc, 3, 1, 1, 0, 3, 0, 0x80000014, 0x80000010, 0x8000000F, RGB(0, 0, 0),
                       g_picture, 0, 1, 3, 0, 0, &r);
    EndPaint(h, &ps);
    return 0;
}

LRESULT form_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProc(h, msg, wp, lp);
}

void register_classes(HINSTANCE inst) {
    WNDCLASS wc{};
    wc.lpfnWndProc = form_proc;
    wc.hInstance = inst;
    wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = k_form_class;
    RegisterClass(&wc);
    wc.lpfnWndProc = picture_proc;
    wc.lpszClassName = k_picture_class;
    RegisterClass(&wc);
}

// The form's picture: a sunrise of circles over the sea, drawn into a bitmap.
HBITMAP make_picture(HDC like) {
    HBITMAP bm = CreateCompatibleBitmap(like, 160, 110);
    HDC mem = CreateCompatibleDC(like);
    HGDIOBJ old = SelectObject(mem, bm);
    for (int y = 0; y < 110; ++y) {
        HBRUSH b = CreateSolidBrush(y < 70 ? RGB(255, 200 - y, 120 + y) : RGB(0, 60, 140 + y));
        RECT row{0, y, 160, y + 1};
        FillRect(mem, &row, b);
        DeleteObject(b);
    }
    HBRUSH sun = CreateSolidBrush(RGB(255, 230, 0));
    HGDIOBJ old_brush = SelectObject(mem, sun);
    SelectObject(mem, GetStockObject(NULL_PEN));
    Ellipse(mem, 55, 35, 105, 85);
    SelectObject(mem, old_brush);
    DeleteObject(sun);
    SelectObject(mem, old);
    DeleteDC(mem);
    return bm;
}

int bvhost_main(HINSTANCE inst, HINSTANCE, LPSTR cmdline, int show) {
    fh_install();
    register_classes(inst);
    HWND form = CreateWindow(k_form_class, "Orvanel form", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE,
                             20, 20, 500, 340, 0, 0, inst, nullptr);
    HDC dc = GetDC(form);
    HBITMAP bm = make_picture(dc);
    ReleaseDC(form, dc);
    BVPIC pic{};
    pic.picType = BVPIC_BITMAP;
    pic.picData.bmp.hbitmap = bm;
    g_picture = fh_picture_add(pic);
    HFONT font = CreateFont(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HCTL text = fh_text_control_new(form, RECT{20, 20, 290, 56}, font);
    BVTEXTDATA* t = fh_text_data(text);
    t->borderKind = 0;
    t->bevelWidth = 2;
    t->style3d = 1;
    t->faceColor = RGB(192, 192, 192);
    t->effectA = RGB(255, 255, 255);
    t->spin = 2;
    fh_text_set(text, "Orvanel 3");
    CreateWindow(k_picture_class, "", WS_CHILD | WS_VISIBLE, 310, 20, 168, 118, form, 0, inst,
                 nullptr);
    HCTL data = fh_data_control_new(1000);
    HCTL list = fh_list_control_new(data, form, RECT{20, 72, 290, 296}, 16);
    BVDATALOAD(fh_list_box(list), data, list, 0);
    BVDATASHOWLISTINDEX(fh_list_box(list), data, list, 0, 0);
    ShowWindow(form, show ? show : SW_SHOW);
    UpdateWindow(form);
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    int rc = 0;
    std::string out = cmdline ? cmdline : "";
    while (!out.empty() && out.back() == ' ') out.pop_back();
    while (!out.empty() && out.front() == ' ') out.erase(0, 1);
    if (!out.empty()) rc = w16_save_png_window(form, FALSE, out.c_str()) == 0 ? 0 : 1;
    fh_control_free(list);
    fh_control_free(data);
    fh_control_free(text);
    DestroyWindow(form);
    DeleteObject(font);
    DeleteObject(bm);
    fh_uninstall();
    return rc;
}

} // namespace

W16_MODULE_DEF = {"BVHOST", nullptr, nullptr, nullptr, nullptr, nullptr, bvhost_main, 0};
