// The forms host's service table and host-wide state: run mode, interface version, twips and
// pixels, host strings with a live count, pictures, colour translation, and the control services
// (data block, properties by position, window, model, messages, name) over the stand-in's
// control records.
#include <cstring>
#include <w16/taskword.h>
#include "fh_private.h"

namespace {

struct HostString {
    std::vector<char> text; // exactly its length: the characters carry no NUL
};

struct HostState {
    BVHOSTRTNS table{};
    WORD mode = BVMODE_RUN;
    WORD version = BVHOST_VERSION_200;
    std::map<HostString*, int> strings;
    std::vector<BVPIC> pictures;
};

// A plain static: the program that links the stand-in may be unloaded with it.
HostState& hs() {
    static HostState s;
    return s;
}

HostString* str_of(HLSTR h) {
    auto* p = (HostString*)h;
    return hs().strings.count(p) ? p : nullptr;
}

// ---- the services ----
LPVOID svc_ctldata(HCTL ctl) {
    return ctl ? fh_ctl(ctl)->data.data() : nullptr;
}

WORD svc_setprop(HCTL ctl, WORD position, LONG_PTR value) {
    if (!ctl || position >= fh_ctl(ctl)->props.size()) return 380;
    fh_ctl(ctl)->props[position] = value;
    return 0;
}

WORD svc_getprop(HCTL ctl, WORD position, LONG_PTR* value) {
    if (!ctl || !value || position >= fh_ctl(ctl)->props.size()) return 380;
    *value = fh_ctl(ctl)->props[position];
    return 0;
}

HWND svc_ctlwnd(HCTL ctl) {
    return ctl ? fh_ctl(ctl)->hwnd : 0;
}

LPBYTE svc_ctlmodel(HCTL ctl) {
    if (!ctl || !fh_ctl(ctl)->model) return nullptr;
    // The model's block stays locked for as long as it lives, as a model segment stays put.
    LPBYTE p = (LPBYTE)GlobalLock(fh_ctl(ctl)->model);
    GlobalUnlock(fh_ctl(ctl)->model);
    return p;
}

// Logs the message and has the control's handler answer it.
LONG_PTR svc_sendmsg(HCTL ctl, WORD msg, WORD wParam, LPARAM lParam) {
    if (!ctl) return 0;
    FHCONTROL* c = fh_ctl(ctl);
    std::string line = std::to_string(msg) + " " + std::to_string(wParam) + " ";
    if ((msg == BVDATA_QUERY || msg == BVDATA_MOVE) && lParam)
        line += "action " + std::to_string(((const BVDATAREQUEST*)lParam)->action);
    else
        line += std::to_string((long long)lParam);
    c->log.push_back(line);
    return c->handler ? c->handler(ctl, msg, wParam, lParam) : 0;
}

WORD svc_runmode(void) {
    return hs().mode;
}

HINSTANCE svc_hinstance(void) {
    return fh_host_instance();
}

HLSTR svc_makestr(LPCSTR text, WORD length) {
    auto* s = new HostString;
    s->text.assign(text ? text : "", (text ? text : "") + (text ? length : 0));
    hs().strings[s] = 1;
    return (HLSTR)s;
}

WORD svc_setstr(HLSTR* var, LPCSTR text, WORD length) {
    if (!var) return 1;
    HostString* s = str_of(*var);
    if (!s) {
        *var = svc_makestr(text, length);
        return 0;
    }
    s->text.assign(text ? text : "", (text ? text : "") + (text ? length : 0));
    return 0;
}

WORD svc_freestr(HLSTR h) {
    HostString* s = str_of(h);
    if (!s) return 1;
    hs().strings.erase(s);
    delete s;
    return 0;
}

LPSTR svc_strtext(HLSTR h) {
    HostString* s = str_of(h);
    return s && !s->text.empty() ? s->text.data() : nullptr;
}

WORD svc_strlen(HLSTR h) {
    HostString* s = str_of(h);
    return s ? (WORD)s->text.size() : 0;
}

LONG svc_pixtotwips(SHORT pixels) {
    return (LONG)pixels * FH_TWIPS_PER_PIXEL;
}

// Rounds to the nearest pixel, halves away from zero.
SHORT svc_twipstopix(LONG twips) {
    LONG half = FH_TWIPS_PER_PIXEL / 2;
    return (SHORT)(twips >= 0 ? (twips + half) / FH_TWIPS_PER_PIXEL
                              : -((-twips + half) / FH_TWIPS_PER_PIXEL));
}

WORD svc_getpic(HPIC pic, LPBVPIC out) {
    if (!out || pic < 1 || pic > hs().pictures.size()) return 1;
    *out = hs().pictures[pic - 1];
    return 0;
}

WORD svc_getpicex(HPIC pic, LPBVPIC out, WORD version) {
    return version < BVHOST_VERSION_200 ? 1 : svc_getpic(pic, out);
}

// Copies the name, cut to what a 1,024-byte buffer holds.
WORD svc_ctlname(HCTL ctl, LPSTR buffer) {
    if (!ctl || !buffer) return 1;
    lstrcpyn(buffer, fh_ctl(ctl)->name.c_str(), 1024);
    return 0;
}

WORD svc_version(void) {
    return hs().version;
}

// A system colour becomes its RGB value; palette-relative and palette-index colours their RGB.
COLORREF svc_translatecolor(HCTL, COLORREF c) {
    if ((c & 0xFF000000) == 0x80000000 && (c & 0xFFFFFF) <= COLOR_BTNHIGHLIGHT)
        return GetSysColor((int)(c & 0xFFFFFF));
    return c & 0xFFFFFF;
}

// Fills the table's slots with the services (all offered).
void fill_table(BVHOSTRTNS* t) {
    memset(t, 0, sizeof *t);
    t->wInterface = BVHOST_INTERFACE;
    t->rtn[BVHS_CTLDATA] = W16_PROC(svc_ctldata);
    t->rtn[BVHS_SETPROP] = W16_PROC(svc_setprop);
    t->rtn[BVHS_GETPROP] = W16_PROC(svc_getprop);
    t->rtn[BVHS_CTLWND] = W16_PROC(svc_ctlwnd);
    t->rtn[BVHS_CTLMODEL] = W16_PROC(svc_ctlmodel);
    t->rtn[BVHS_SENDMSG] = W16_PROC(svc_sendmsg);
    t->rtn[BVHS_RUNMODE] = W16_PROC(svc_runmode);
    t->rtn[BVHS_HINSTANCE] = W16_PROC(svc_hinstance);
    t->rtn[BVHS_CREATESTR] = W16_PROC(svc_makestr);
    t->rtn[BVHS_SETSTR] = W16_PROC(svc_setstr);
    t->rtn[BVHS_FREESTR] = W16_PROC(svc_freestr);
    t->rtn[BVHS_STRTEXT] = W16_PROC(svc_strtext);
    t->rtn[BVHS_STRLEN] = W16_PROC(svc_strlen);
    t->rtn[BVHS_XPIXTOTWIPS] = W16_PROC(svc_pixtotwips);
    t->rtn[BVHS_YPIXTOTWIPS] = W16_PROC(svc_pixtotwips);
    t->rtn[BVHS_XTWIPSTOPIX] = W16_PROC(svc_twipstopix);
    t->rtn[BVHS_YTWIPSTOPIX] = W16_PROC(svc_twipstopix);
    t->rtn[BVHS_GETPIC] = W16_PROC(svc_getpic);
    t->rtn[BVHS_CTLNAME] = W16_PROC(svc_ctlname);
    t->rtn[BVHS_VERSION] = W16_PROC(svc_version);
    t->rtn[BVHS_GETPICEX] = W16_PROC(svc_getpicex);
    t->rtn[BVHS_TRANSLATECOLOR] = W16_PROC(svc_translatecolor);
    t->rtn[BVHS_STRRESULT] = W16_PROC(svc_makestr);
}

} // namespace

void fh_install(void) {
    HostState& s = hs();
    fill_table(&s.table);
    s.mode = BVMODE_RUN;
    s.version = BVHOST_VERSION_200;
    s.pictures.clear();
    SetTaskHostWord(0, (DWORD_PTR)&s.table);
}

void fh_uninstall(void) {
    SetTaskHostWord(0, 0);
}

void fh_set_run_mode(WORD mode) {
    hs().mode = mode;
}

void fh_set_version(WORD version) {
    hs().version = version;
    hs().table.wEntry = version < BVHOST_VERSION_200 ? BVHOST_OLDENTRY : 0;
}

void fh_offer(int service, bool offered) {
    if (service < 0 || service >= BVHS_COUNT) return;
    if (!offered) {
        hs().table.rtn[service] = nullptr;
        return;
    }
    BVHOSTRTNS full;
    fill_table(&full);
    hs().table.rtn[service] = full.rtn[service];
}

HLSTR fh_string_new(const std::string& text) {
    return svc_makestr(text.data(), (WORD)text.size());
}

std::string fh_string_text(HLSTR str) {
    HostString* s = str_of(str);
    return s ? std::string(s->text.begin(), s->text.end()) : std::string();
}

void fh_string_free(HLSTR str) {
    svc_freestr(str);
}

int fh_live_strings(void) {
    return (int)hs().strings.size();
}

HPIC fh_picture_add(const BVPIC& pic) {
    hs().pictures.push_back(pic);
    return (HPIC)hs().pictures.size();
}

void fh_pictures_clear(void) {
    hs().pictures.clear();
}
