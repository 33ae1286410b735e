// The test API: runs of the session's tasks from the host, the session clock stepped from timer to
// timer, scripts that answer modal loops when every task waits, and headless message boxes.
#include <cstdlib>
#include <deque>
#include "user_private.h"
#include <w16/impl/kernel_impl.h>
#include <w16/impl/testapi.h>

namespace {

struct TestState {
    std::vector<HWND> modal; // innermost last
    std::deque<std::function<void(HWND)>> scripts;
    std::deque<int> box_answers;
    std::vector<W16MSGBOXRECORD> boxes;
    std::function<int(const W16MSGBOXRECORD&)> box_handler;
};

TestState& ts() {
    static TestState* s = new TestState;
    return *s;
}

// The buttons of a message box type, left to right.
std::vector<int> box_buttons(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

} // namespace

void user_modal_push(HWND hwnd) {
    ts().modal.push_back(hwnd);
}

void user_modal_pop(HWND hwnd) {
    auto& v = ts().modal;
    for (size_t i = v.size(); i-- > 0;)
        if (v[i] == hwnd) {
            v.erase(v.begin() + (long)i);
            return;
        }
}

bool user_test_idle() {
    TestState& s = ts();
    while (!s.modal.empty() && !IsWindow(s.modal.back())) s.modal.pop_back();
    if (s.modal.empty() || s.scripts.empty()) return false;
    auto script = s.scripts.front();
    s.scripts.pop_front();
    script(s.modal.back());
    return true;
}

W16API int w16_test_run(DWORD timeout_ms) {
    return w16_session_run(timeout_ms, false, false);
}

W16API std::string w16_test_error(void) {
    return w16_session_error();
}

W16API int w16_test_advance(DWORD ms, DWORD timeout_ms) {
    DWORD target = w16_clock_now() + ms;
    int r = w16_test_run(timeout_ms);
    while (r == W16RUN_IDLE && w16_clock_now() != target) {
        DWORD due = w16_clock_next_due();
        DWORD now = w16_clock_now();
        DWORD step = due <= now ? 0 : due - now;
        if (due == 0xFFFFFFFF || step > target - now) step = target - now;
        if (step == 0 && due <= now) step = 1; // a due timer its task did not take: move on
        w16_clock_advance(step);
        r = w16_test_run(timeout_ms);
    }
    return r;
}

W16API void w16_test_on_modal(std::function<void(HWND)> script) {
    ts().scripts.push_back(std::move(script));
}

W16API HWND w16_test_modal_window(void) {
    auto& v = ts().modal;
    return v.empty() ? 0 : v.back();
}

W16API bool w16_test_swap_disk(char drive, const char* host_dir) {
    return host_dir && w16_drive_swap(drive, host_dir);
}

W16API void w16_test_answer_message_box(int result) {
    ts().box_answers.push_back(result);
}

W16API std::vector<W16MSGBOXRECORD> w16_test_message_boxes(void) {
    return ts().boxes;
}

// Headless: no box is shown. The answer is the test API's next one, else the W16_MSGBOX setting
// (a button id), else the default button of the type.
W16API void w16_test_on_message_box(std::function<int(const W16MSGBOXRECORD&)> handler) {
    ts().box_handler = std::move(handler);
}

namespace {

// The answer of a headless box: the handler's, the test API's next one, the setting's or the
// default button.
int box_answer(const W16MSGBOXRECORD& box) {
    TestState& s = ts();
    if (s.box_handler) {
        int r = s.box_handler(box);
        if (r) return r;
    }
    if (!s.box_answers.empty()) {
        int r = s.box_answers.front();
        s.box_answers.pop_front();
        return r;
    }
    std::vector<int> buttons = box_buttons(box.type);
    int setting = atoi(w16_setting("W16_MSGBOX", "0").c_str());
    for (int b : buttons)
        if (b == setting) return b;
    size_t def = (box.type & MB_DEFMASK) >> 8;
    return buttons[def < buttons.size() ? def : 0];
}

const char* button_name(int id) {
    static const char* const k_names[] = {"",      "OK",     "Cancel", "Abort",
                                          "Retry", "Ignore", "Yes",    "No"};
    return id >= 0 && id <= 7 ? k_names[id] : "?";
}

} // namespace

W16EXPORT int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    TestState& s = ts();
    W16MSGBOXRECORD box{owner, text ? text : "", caption ? caption : "Error", type};
    s.boxes.push_back(box);
    int r = box_answer(box);
    w16_event("box", box.text + " -> " + button_name(r));
    return r;
}
