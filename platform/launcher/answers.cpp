// The answers file of the launcher (see answers.h): parsing, the message-box handler that answers
// or ends the run, and the idle hook that fills and presses dialogs, swaps disks and closes tasks.
#include "answers.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>
#include <w16/w16.h>
#include <w16/impl/kernel_impl.h>
#include <w16/impl/task.h>
#include <w16/impl/testapi.h>

namespace {

enum StepKind { ST_BOX, ST_DIALOG, ST_TEXT, ST_CHECK, ST_PRESS, ST_MEDIA, ST_CLOSE };

struct Step {
    int line = 0;
    StepKind kind = ST_BOX;
    std::string text; // box text, control text, drive, module
    std::string arg;  // box button, media directory
    UINT id = 0;
    int value = 0;
    std::string source; // the line as written
    UINT when_id = 0;   // press ... when ID "TEXT": only once control ID's text starts so
    std::string when_text;
};

struct AnswerState {
    std::vector<Step> steps;
    size_t next = 0;
    std::string failure;
    std::vector<HTASK> known; // the tasks there when the current step was reached
};

AnswerState& as() {
    static AnswerState* s = new AnswerState;
    return *s;
}

const struct {
    const char* name;
    int id;
} k_buttons[] = {{"OK", IDOK},         {"Cancel", IDCANCEL}, {"Abort", IDABORT}, {"Retry", IDRETRY},
                 {"Ignore", IDIGNORE}, {"Yes", IDYES},       {"No", IDNO}};

// ${NAME} replaced by the environment's value.
std::string expand(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        size_t close = s[i] == '$' && i + 1 < s.size() && s[i + 1] == '{' ? s.find('}', i) : 0;
        if (close == 0 || close == std::string::npos) {
            out += s[i];
            continue;
        }
        const char* v = getenv(s.substr(i + 2, close - i - 2).c_str());
        out += v ? v : "";
        i = close;
    }
    return out;
}

// Splits a line into words; a word in double quotes keeps its blanks and backslashes.
bool words_of(const std::string& line, std::vector<std::string>* words) {
    for (size_t i = 0; i < line.size();) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
        } else if (line[i] == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos) return false;
            words->push_back(expand(line.substr(i + 1, end - i - 1)));
            i = end + 1;
        } else {
            size_t end = line.find_first_of(" \t\r", i);
            if (end == std::string::npos) end = line.size();
            words->push_back(expand(line.substr(i, end - i)));
            i = end;
        }
    }
    return true;
}

bool number(const std::string& w, UINT* out) {
    char* end = nullptr;
    unsigned long v = strtoul(w.c_str(), &end, 10);
    if (w.empty() || *end || v > 0xFFFF) return false;
    *out = (UINT)v;
    return true;
}

// Reads one step; false when the line is not one.
bool parse_step(const std::vector<std::string>& w, Step* st) {
    const std::string& verb = w[0];
    if (verb == "box" && w.size() == 3) {
        for (const auto& b : k_buttons)
            if (!strcasecmp(b.name, w[2].c_str())) {
                st->kind = ST_BOX;
                st->text = w[1];
                st->arg = b.name;
                st->value = b.id;
                return true;
            }
        return false;
    }
    if (verb == "dialog" && w.size() == 2) return st->kind = ST_DIALOG, number(w[1], &st->id);
    if (verb == "text" && w.size() == 3) {
        st->kind = ST_TEXT;
        st->text = w[2];
        return number(w[1], &st->id);
    }
    if (verb == "check" && w.size() == 3 && (w[2] == "0" || w[2] == "1")) {
        st->kind = ST_CHECK;
        st->value = w[2] == "1";
        return number(w[1], &st->id);
    }
    if (verb == "press" && w.size() == 2) return st->kind = ST_PRESS, number(w[1], &st->id);
    if (verb == "press" && w.size() == 5 && w[2] == "when") {
        st->kind = ST_PRESS;
        st->when_text = w[4];
        return number(w[1], &st->id) && number(w[3], &st->when_id);
    }
    if (verb == "media" && w.size() == 3 && w[1].size() == 2 && w[1][1] == ':') {
        st->kind = ST_MEDIA;
        st->text = w[1];
        st->arg = w[2];
        return true;
    }
    if (verb == "close" && w.size() == 2) {
        st->kind = ST_CLOSE;
        st->text = w[1];
        return true;
    }
    return false;
}

Step* next_step() {
    AnswerState& s = as();
    return s.next < s.steps.size() ? &s.steps[s.next] : nullptr;
}

// Takes every media step that stands next: a disk is put in as soon as the script reaches it.
void take_media_steps() {
    while (Step* st = next_step()) {
        if (st->kind != ST_MEDIA) return;
        if (!w16_test_swap_disk(st->text[0], st->arg.c_str()) && as().failure.empty())
            as().failure = "line " + std::to_string(st->line) + ": cannot put " + st->arg +
                           " into " + st->text;
        ++as().next;
    }
}

// Notes the tasks running now, so that a close step names one started after it was reached.
void note_tasks() {
    as().known.clear();
    for (HTASK t = w16_task_next(0); t; t = w16_task_next(t)) as().known.push_back(t);
}

void consume() {
    ++as().next;
    take_media_steps();
    note_tasks();
}

// Records why the script cannot go on; the first reason is kept.
void fail(const std::string& why) {
    if (as().failure.empty()) as().failure = why;
}

std::string one_line(const std::string& s) {
    std::string out;
    for (char c : s) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

bool type_has_button(UINT type, int id) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return id == IDOK || id == IDCANCEL;
    case MB_ABORTRETRYIGNORE: return id == IDABORT || id == IDRETRY || id == IDIGNORE;
    case MB_YESNOCANCEL: return id == IDYES || id == IDNO || id == IDCANCEL;
    case MB_YESNO: return id == IDYES || id == IDNO;
    case MB_RETRYCANCEL: return id == IDRETRY || id == IDCANCEL;
    default: return id == IDOK;
    }
}

// Answers a message box from the script, or ends the run: a box the script does not expect
// leaves nobody to answer it.
int on_box(const W16MSGBOXRECORD& box) {
    Step* st = next_step();
    if (st && st->kind == ST_BOX && box.text.compare(0, st->text.size(), st->text) == 0 &&
        type_has_button(box.type, st->value)) {
        int answer = st->value;
        consume();
        return answer;
    }
    fail("unexpected message box \"" + one_line(box.text) + "\"" +
         (st ? " where line " + std::to_string(st->line) + " expects: " + st->source : ""));
    w16_session_request_end(nullptr, nullptr, false);
    throw W16TaskAbort("the answers file ends the run");
}

// The task of a module that started since the current step was reached (the one the program
// just started), 0 when there is none.
HTASK task_named(const std::string& module) {
    HTASK found = 0;
    const std::vector<HTASK>& known = as().known;
    for (HTASK t = w16_task_next(0); t; t = w16_task_next(t))
        if (!lstrcmpi(w16_task_module_name(t).c_str(), module.c_str()) &&
            std::find(known.begin(), known.end(), t) == known.end())
            found = t;
    return found;
}

BOOL CALLBACK close_top(HWND hwnd, LPARAM) {
    if (!GetWindow(hwnd, GW_OWNER)) PostMessage(hwnd, WM_CLOSE, 0, 0);
    return TRUE;
}

// Whether a conditional press may happen now: its control's text starts as asked.
bool condition_holds(HWND modal, const Step& st) {
    if (!st.when_id) return true;
    char text[512] = "";
    HWND c = modal ? GetDlgItem(modal, (int)st.when_id) : 0;
    if (c) GetWindowText(c, text, sizeof text);
    return c && std::string(text).compare(0, st.when_text.size(), st.when_text) == 0;
}

// Takes the next step that acts on a waiting session; answers true when it did something.
bool on_idle() {
    AnswerState& s = as();
    take_media_steps();
    Step* st = next_step();
    if (!st || !s.failure.empty()) return false;
    HWND modal = w16_test_modal_window();
    std::string at = "line " + std::to_string(st->line) + " (" + st->source + "): ";
    switch (st->kind) {
    case ST_DIALOG:
        if (!modal) return false;
        if (w16_test_dialog_id(modal) != st->id) {
            fail(at + "the session waits in dialog " + std::to_string(w16_test_dialog_id(modal)));
            return false;
        }
        consume();
        return true;
    case ST_TEXT:
    case ST_CHECK:
    case ST_PRESS: {
        HWND c = modal ? GetDlgItem(modal, (int)st->id) : 0;
        if (!c) {
            fail(at + (modal ? "the dialog has no such control" : "no dialog waits"));
            return false;
        }
        if (st->kind == ST_TEXT) SetWindowText(c, st->text.c_str());
        if (st->kind == ST_CHECK) CheckDlgButton(modal, (int)st->id, (UINT)st->value);
        if (st->kind == ST_PRESS) {
            if (!condition_holds(modal, *st)) return false;
            if (!IsWindowEnabled(c)) {
                fail(at + "the button is disabled");
                return false;
            }
            PostMessage(modal, WM_COMMAND, st->id, MAKELPARAM(c, BN_CLICKED));
        }
        consume();
        return true;
    }
    case ST_CLOSE: {
        HTASK t = task_named(st->text);
        if (!t) return false;
        EnumTaskWindows(t, close_top, 0);
        consume();
        return true;
    }
    default: return false;
    }
}

} // namespace

bool answers_load(const char* path, std::string* error) {
    std::ifstream f(path);
    if (!f) {
        *error = std::string("cannot read ") + path;
        return false;
    }
    std::string line;
    for (int n = 1; std::getline(f, line); ++n) {
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        std::vector<std::string> words;
        Step st;
        st.line = n;
        st.source = line.substr(first);
        while (!st.source.empty() && (st.source.back() == '\r' || st.source.back() == ' '))
            st.source.pop_back();
        if (!words_of(line, &words) || words.empty() || !parse_step(words, &st)) {
            *error = std::string(path) + ":" + std::to_string(n) + ": not a step: " + st.source;
            return false;
        }
        as().steps.push_back(st);
    }
    return true;
}

// A conditional press is also taken while the program works (its condition shows when), and a
// close as soon as its task runs.
void on_turn() {
    Step* st = next_step();
    if (!st || !as().failure.empty()) return;
    if ((st->kind == ST_PRESS && st->when_id) || st->kind == ST_CLOSE) on_idle();
}

void answers_start(void) {
    w16_test_on_message_box(on_box);
    static const W16TASKHOOKS hooks = {nullptr, nullptr, nullptr, nullptr,
                                       on_idle, nullptr, on_turn};
    w16_task_add_hooks(&hooks);
    take_media_steps();
    note_tasks();
}

int answers_finish(void) {
    AnswerState& s = as();
    if (!s.failure.empty()) {
        fprintf(stderr, "w16: answers: %s\n", s.failure.c_str());
        return 4;
    }
    if (Step* st = next_step()) {
        fprintf(stderr, "w16: answers: the run ended before line %d (%s)\n", st->line,
                st->source.c_str());
        return 4;
    }
    return 0;
}

void answers_log_events(void) {
    w16_test_on_event([](const char* kind, const std::string& text) {
        printf("%s: %s\n", kind, one_line(text).c_str());
        fflush(stdout);
    });
}
