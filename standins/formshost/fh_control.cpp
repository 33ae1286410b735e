// Controls of the forms-host stand-in: the model segment built from a class name and entry lists,
// and the control record with its data block, property values, window, name, message handler and
// log; the form window headless controls live in.
#include <cstring>
#include <w16/impl/kernel_impl.h>
#include "fh_private.h"

namespace {

const char k_form_class[] = "FHFORM";
const char k_ctl_class[] = "FHCONTROL";

LRESULT form_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProc(h, msg, wp, lp);
}

void register_classes() {
    WNDCLASS wc{};
    if (GetClassInfo(fh_host_instance(), k_form_class, &wc)) return;
    wc.lpfnWndProc = form_proc;
    wc.hInstance = fh_host_instance();
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = k_form_class;
    RegisterClass(&wc);
    wc.lpszClassName = k_ctl_class;
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    RegisterClass(&wc);
}

// Appends a zero-terminated string to the segment; answers its offset.
WORD put_string(std::vector<BYTE>* seg, const char* s) {
    WORD at = (WORD)seg->size();
    seg->insert(seg->end(), s, s + strlen(s) + 1);
    return at;
}

void put_word(std::vector<BYTE>* seg, size_t at, WORD v) {
    (*seg)[at] = LOBYTE(v);
    (*seg)[at + 1] = HIBYTE(v);
}

// Appends a list: own entries first get their information record {offset of the name}, then the
// zero-terminated array of entries. Answers the array's offset.
WORD put_list(std::vector<BYTE>* seg, const std::vector<FHENTRY>& entries) {
    std::vector<WORD> words;
    for (const FHENTRY& e : entries) {
        if (e.std >= 0) {
            words.push_back(BVMODEL_STDENTRY(e.std));
            continue;
        }
        WORD name = put_string(seg, e.name ? e.name : "");
        if (seg->size() % 2) seg->push_back(0);
        WORD info = (WORD)seg->size();
        seg->resize(seg->size() + 2);
        put_word(seg, info, name);
        words.push_back(info);
    }
    words.push_back(0);
    if (seg->size() % 2) seg->push_back(0);
    WORD at = (WORD)seg->size();
    for (WORD w : words) {
        seg->resize(seg->size() + 2);
        put_word(seg, seg->size() - 2, w);
    }
    return at;
}

} // namespace

HINSTANCE fh_host_instance(void) {
    return w16_self_instance();
}

HWND fh_form_window(void) {
    static HWND form = 0;
    if (IsWindow(form)) return form;
    register_classes();
    form = CreateWindow(k_form_class, "Form", WS_POPUP, 0, 0, 640, 480, 0, 0, fh_host_instance(),
                        nullptr);
    return form;
}

HGLOBAL fh_model_new(const char* class_name, const std::vector<FHENTRY>& props,
                     const std::vector<FHENTRY>& events) {
    std::vector<BYTE> seg(BVMODEL_SIZE, 0);
    put_word(&seg, BVMODEL_CLASSNAME, put_string(&seg, class_name ? class_name : ""));
    put_word(&seg, BVMODEL_PROPLIST, put_list(&seg, props));
    put_word(&seg, BVMODEL_EVENTLIST, put_list(&seg, events));
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, seg.size());
    memcpy(GlobalLock(h), seg.data(), seg.size());
    return h;
}

HCTL fh_control_new(const char* name, HGLOBAL model, UINT data_size, HWND hwnd) {
    auto* c = new FHCONTROL;
    c->name = name ? name : "";
    c->model = model;
    c->data.assign(data_size ? data_size : 1, 0);
    // One value per property-list entry, counted up to the list's end or the segment's.
    if (const BYTE* m = model ? (const BYTE*)GlobalLock(model) : nullptr) {
        DWORD size = GlobalSize(model);
        DWORD at = size >= BVMODEL_SIZE
                       ? (DWORD)(m[BVMODEL_PROPLIST] | m[BVMODEL_PROPLIST + 1] << 8)
                       : size;
        while (at + 1 < size && (m[at] | m[at + 1] << 8)) {
            c->props.push_back(0);
            at += 2;
        }
        GlobalUnlock(model);
    }
    if (!hwnd) {
        register_classes();
        hwnd = CreateWindow(k_ctl_class, c->name.c_str(), WS_CHILD, 0, 0, 100, 30, fh_form_window(),
                            0, fh_host_instance(), nullptr);
        c->own_window = true;
    }
    c->hwnd = hwnd;
    return (HCTL)c;
}

void fh_control_free(HCTL ctl) {
    FHCONTROL* c = fh_ctl(ctl);
    if (!c) return;
    if (c->free_ext) c->free_ext(c);
    if (c->own_window && IsWindow(c->hwnd)) DestroyWindow(c->hwnd);
    delete c;
}

void fh_control_set_handler(HCTL ctl, FHHANDLER handler) {
    fh_ctl(ctl)->handler = std::move(handler);
}

void* fh_control_data(HCTL ctl) {
    return fh_ctl(ctl)->data.data();
}

HWND fh_control_window(HCTL ctl) {
    return fh_ctl(ctl)->hwnd;
}

LONG_PTR fh_control_prop(HCTL ctl, WORD position) {
    FHCONTROL* c = fh_ctl(ctl);
    return position < c->props.size() ? c->props[position] : 0;
}

std::vector<std::string>& fh_control_log(HCTL ctl) {
    return fh_ctl(ctl)->log;
}
