// The data control and the data-bound list of the forms-host stand-in. The data control answers
// the data-access requests over records 1 to n with a cursor (0 before the first, n + 1 after the
// last); the list control answers the list messages by adding, dropping and showing rows of a
// real LISTBOX, one per record, in record order. Both log every message (fh_control_log).
#include <deque>
#include "fh_private.h"

namespace {

struct DataSet {
    LONG count;
    LONG cursor = 0;
};

struct ListState {
    HCTL data = 0;
    HWND box = 0;
    int row_height = 0;
    std::deque<LONG> rows; // record of each list-box row
    LONG current = -1;
    bool refuse_top = false;
};

DataSet* set_of(HCTL data) {
    return (DataSet*)fh_ctl(data)->ext;
}

ListState* list_of(HCTL list) {
    return (ListState*)fh_ctl(list)->ext;
}

// Answers a question or carries out a move on the record set.
LONG_PTR data_handler(HCTL ctl, WORD msg, WORD, LPARAM lParam) {
    DataSet* d = set_of(ctl);
    auto* r = (BVDATAREQUEST*)lParam;
    if (!r || r->version != BVDATA_VERSION) return 0;
    bool empty = d->count <= 0;
    if (msg == BVDATA_QUERY) {
        switch (r->action) {
        case BVDA_ISBOF: r->answer = empty || d->cursor < 1 ? -1 : 0; break;
        case BVDA_ISEOF: r->answer = empty || d->cursor > d->count ? -1 : 0; break;
        case BVDA_COUNT: r->answer = d->count; break;
        default: return 0;
        }
        return 0;
    }
    if (msg != BVDATA_MOVE) return 0;
    switch (r->action) {
    case BVDA_MOVEFIRST: d->cursor = empty ? 0 : 1; break;
    case BVDA_MOVELAST: d->cursor = empty ? 0 : d->count; break;
    case BVDA_MOVENEXT: d->cursor = d->cursor > d->count ? d->count + 1 : d->cursor + 1; break;
    case BVDA_MOVEPREV: d->cursor = d->cursor < 1 ? 0 : d->cursor - 1; break;
    default: return 0;
    }
    return 0;
}

// Takes the data control's current record as a row: above the loaded rows when it lies before
// them, else below; answers 0 when the cursor is off the records or the record is loaded.
LONG_PTR take_row(ListState* l) {
    DataSet* d = set_of(l->data);
    LONG r = d->cursor;
    if (r < 1 || r > d->count) return 0;
    for (LONG have : l->rows)
        if (have == r) return 0;
    char text[32];
    wsprintf(text, "Record %ld", (long)r);
    if (!l->rows.empty() && r < l->rows.front()) {
        l->rows.push_front(r);
        SendMessage(l->box, LB_INSERTSTRING, 0, (LPARAM)text);
    } else {
        l->rows.push_back(r);
        SendMessage(l->box, LB_ADDSTRING, 0, (LPARAM)text);
    }
    return 1;
}

LONG_PTR list_handler(HCTL ctl, WORD msg, WORD wParam, LPARAM lParam) {
    ListState* l = list_of(ctl);
    switch (msg) {
    case BVLM_LOADING: return (LONG_PTR)l->rows.size();
    case BVLM_AFTERMOVE: return take_row(l);
    case BVLM_EMPTY:
        l->rows.clear();
        SendMessage(l->box, LB_RESETCONTENT, 0, 0);
        return 0;
    case BVLM_DROPROW:
        if (wParam >= l->rows.size()) return 0;
        l->rows.erase(l->rows.begin() + wParam);
        SendMessage(l->box, LB_DELETESTRING, wParam, 0);
        return 1;
    case BVLM_HASSOURCE: return 1;
    case BVLM_REDRAW:
        if (lParam == 1) return 0;
        SendMessage(l->box, WM_SETREDRAW, wParam ? TRUE : FALSE, 0);
        return 0;
    case BVLM_SETTOP:
        if (l->refuse_top || (SHORT)wParam < 0 || wParam >= l->rows.size()) return -1;
        SendMessage(l->box, LB_SETTOPINDEX, wParam, 0);
        return 0;
    case BVLM_CURRENT: l->current = (LONG)lParam; return 0;
    case BVLM_NOSELECT: return 0;
    case BVLM_METRICS: {
        auto* m = (BVLISTMETRICS*)lParam;
        if (l->row_height > 0 && m && m->words[0] == 2)
            m->words[BVLISTMETRICS_ROWHEIGHT] = (WORD)l->row_height;
        return 0;
    }
    default: return 0;
    }
}

void free_set(FHCONTROL* c) {
    delete (DataSet*)c->ext;
}

void free_list(FHCONTROL* c) {
    auto* l = (ListState*)c->ext;
    if (IsWindow(l->box)) DestroyWindow(l->box);
    delete l;
}

} // namespace

HCTL fh_data_control_new(LONG count) {
    HCTL ctl = fh_control_new("Data1", 0, 16);
    fh_ctl(ctl)->ext = new DataSet{count};
    fh_ctl(ctl)->free_ext = free_set;
    fh_control_set_handler(ctl, data_handler);
    return ctl;
}

LONG fh_data_cursor(HCTL data) {
    return set_of(data)->cursor;
}

HCTL fh_list_control_new(HCTL data, HWND parent, const RECT& rc, int row_height) {
    HWND box = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOINTEGRALHEIGHT,
                            rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, parent, 0,
                            fh_host_instance(), nullptr);
    HCTL ctl = fh_control_new("DBList1", 0, 16, box);
    auto* l = new ListState;
    l->data = data;
    l->box = box;
    l->row_height = row_height;
    fh_ctl(ctl)->ext = l;
    fh_ctl(ctl)->free_ext = free_list;
    fh_control_set_handler(ctl, list_handler);
    return ctl;
}

HWND fh_list_box(HCTL list) {
    return list_of(list)->box;
}

std::vector<LONG> fh_list_rows(HCTL list) {
    return std::vector<LONG>(list_of(list)->rows.begin(), list_of(list)->rows.end());
}

LONG fh_list_current(HCTL list) {
    return list_of(list)->current;
}

void fh_list_refuse_top(HCTL list, bool refuse) {
    list_of(list)->refuse_top = refuse;
}
