// Test and tool helper: the stream-output trace sink.
#include "sotrace.h"
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace {

const char* const k_names[SO_COUNT + 1] = {"",
                                           "_SOPUTCHAR",
                                           "_SOPUTCHARX",
                                           "_SOPUTSPECIALCHARX",
                                           "_SOPUTCHARATTR",
                                           "_SOPUTCHARHEIGHT",
                                           "_SOPUTPARAALIGN",
                                           "_SOPUTPARAINDENTS",
                                           "_SOSTARTTABSTOPS",
                                           "_SOENDTABSTOPS",
                                           "_SOPUTTABSTOP",
                                           "_SOPUTMARGINS",
                                           "SORESERVED12",
                                           "_SOPUTBREAK",
                                           "_SOPUTDATACELL",
                                           "_SOPUTTEXTCELL",
                                           "_SOPUTMORETEXT",
                                           "_SOPUTFIELD",
                                           "_SOPUTVARFIELD",
                                           "_SOPUTMOREVARFIELD",
                                           "_SOSTARTCELLINFO",
                                           "_SOSTARTFIELDINFO",
                                           "_SOPUTCOLUMNINFO",
                                           "_SOPUTFIELDINFO",
                                           "SOENDCOLUMNINFO",
                                           "SOENDFIELDINFO",
                                           "_SOPUTSECTIONTYPE",
                                           "_SOPUTSECTIONNAME",
                                           "_SOSETDATEBASE",
                                           "_SOBAILOUT",
                                           "_SOTAGBEGIN",
                                           "_SOTAGEND",
                                           "_SOGETINFO",
                                           "_SOPUTSTRING",
                                           "_SUUSERSAVEDATA",
                                           "_SUUSERRETRIEVEDATA",
                                           "_SOPUTBITMAPHEADER",
                                           "_SOSTARTPALETTE",
                                           "_SOPUTPALETTEENTRY",
                                           "_SOENDPALETTE",
                                           "_SOPUTSCANLINEDATA",
                                           "_SOSTARTFONTTABLE",
                                           "_SOPUTFONTTABLEENTRY",
                                           "_SOENDFONTTABLE",
                                           "_SOPUTCHARFONTBYID",
                                           "_SOPUTCHARFONTBYNAME",
                                           "_SOPUTPARASPACING",
                                           "_SOPUTARCHIVEFIELD",
                                           "_SOSTARTHDRINFO",
                                           "_SOENDHDRINFO",
                                           "_SOPUTHDRENTRY",
                                           "_SOPUTVECTORHEADER",
                                           "_SOVECTOROBJECT",
                                           "_SOVECTORATTR",
                                           "_SOBEGINTABLE",
                                           "_SOENDTABLE",
                                           "_SOPUTTABLEROWFORMAT",
                                           "_SOPUTTABLECELLINFO",
                                           "_SOPUTGRAPHICOBJECT",
                                           "_SOGOTOPOSITION",
                                           "_SODRAWLINE",
                                           "_SOCELLLAYOUTINFO",
                                           "_SOBEGINTAG",
                                           "_SOENDTAG",
                                           "SORESERVED64",
                                           "_SOPUTLOCALSTRING"};

// Bytes of a record argument shown in hex, by id (0: shown as a pointer).
size_t record_size(WORD id) {
    switch (id) {
    case SO_PUTTABSTOP: return 10;
    case SO_PUTDATACELL: return 26;
    case SO_PUTTABLECELLINFO: return 38;
    case SO_GOTOPOSITION:
    case SO_DRAWLINE: return 12;
    case SO_PUTGRAPHICOBJECT: return 8;
    case SO_BEGINTAG: return 4;
    default: return 0;
    }
}

bool is_string_arg(WORD id, size_t i) {
    return (id == SO_PUTSECTIONNAME && i == 0) || (id == SO_PUTFONTTABLEENTRY && i == 2) ||
           (id == SO_PUTCHARFONTBYNAME && i == 1) || (id == SO_PUTHDRENTRY && i < 2);
}

// Records one call and answers as the chunker would.
WORD record(WORD id, const char* form, const uintptr_t* v, size_t n) {
    SoTrace* t = (SoTrace*)v[n - 2];
    std::string line = std::to_string(id) + " " + k_names[id];
    for (size_t i = 0; i + 2 < n; ++i) {
        char buf[64];
        char f = form[i];
        if (f == 'P' || f == 'S') {
            const BYTE* p = (const BYTE*)v[i];
            if (!p) {
                line += " null";
            } else if (is_string_arg(id, i)) {
                line += " \"" + std::string((const char*)p) + "\"";
            } else if (id == SO_PUTSTRING) {
                line += " \"" + std::string((const char*)p, (size_t)(WORD)v[i + 1]) + "\"";
            } else if (size_t rs = record_size(id)) {
                line += " [";
                for (size_t k = 0; k < rs; ++k) {
                    snprintf(buf, sizeof buf, "%s%02X", k ? " " : "", p[k]);
                    line += buf;
                }
                line += "]";
            } else {
                line += " ptr";
            }
            continue;
        }
        if (f == 'L')
            snprintf(buf, sizeof buf, " %ld", (long)(LONG)v[i]);
        else if (f == 'D')
            snprintf(buf, sizeof buf, " %lu", (unsigned long)(DWORD)v[i]);
        else
            snprintf(buf, sizeof buf, " %u", (unsigned)(WORD)v[i]);
        line += buf;
    }
    WORD answer = 0;
    if (id == SO_PUTBREAK) {
        WORD kind = (WORD)v[0];
        answer = t->on_break ? t->on_break(kind) : (kind == SOBRK_EOF || kind == SOBRK_SECTION);
        if (kind == SOBRK_EOF) t->ended = true;
        if (kind == SOBRK_SECTION) t->section_end = true;
    } else if (id == SO_GETINFO) {
        answer = (WORD)((WORD)v[0] - 1);
    }
    t->calls.push_back(line + " -> " + std::to_string(answer));
    if (id == SO_PUTBREAK && answer == 1 && t->print_save) {
        BYTE save[4096];
        WORD size = 0;
        t->r.GetInfo(&size, VWINFO_SAVESIZE, t->proc);
        if (size > sizeof save) size = sizeof save;
        t->r.StreamTell(t->local, t->proc);
        t->r.GetData(save, t->proc);
        std::string s = "save";
        for (WORD k = 0; k < size; ++k) {
            char buf[8];
            snprintf(buf, sizeof buf, " %02X", save[k]);
            s += buf;
        }
        t->calls.push_back(s);
    }
    if (id == SO_BAILOUT) throw std::runtime_error("filter bailed out");
    return answer;
}

// A recording routine of one id and form: every argument, the user values last.
template <class T> constexpr char form_letter() {
    if constexpr (std::is_same_v<T, WORD>)
        return 'W';
    else if constexpr (std::is_same_v<T, DWORD>)
        return 'D';
    else if constexpr (std::is_same_v<T, LONG>)
        return 'L';
    else if constexpr (std::is_same_v<T, LPCSTR>)
        return 'S';
    else
        return 'P';
}
template <WORD ID, class Args = typename SoForm<ID>::Args> struct SoRec;
template <WORD ID, class... A> struct SoRec<ID, SoArgs<A...>> {
    static WORD run(A... a, SOUSER u1, SOUSER u2) {
        static const char form[] = {form_letter<A>()..., 0};
        uintptr_t v[] = {(uintptr_t)a..., (uintptr_t)u1, (uintptr_t)u2};
        return record(ID, form, v, sizeof...(A) + 2);
    }
};

FARPROC recorder(WORD id) {
    switch (id) {
#define SO_REC(n, ...)                                                                             \
    case n: return (FARPROC)&SoRec<n>::run;
        SO_LIST(SO_REC)
#undef SO_REC
    default: return nullptr;
    }
}

} // namespace

const char* sotrace_name(WORD id) {
    return id <= SO_COUNT ? k_names[id] : "?";
}

bool sotrace_open(SoTrace& t, const std::string& filter, IOOBJ io, WORD id, bool with_info) {
    t.io = io;
    t.lib = LoadLibrary(filter.c_str());
    if (t.lib < 32) {
        t.lib = 0;
        return false;
    }
    auto get = (VWGETRTNSPROC)GetProcAddress(t.lib, MAKEINTRESOURCE(VWORD_GETRTNS));
    if (!get) return false;
    get(&t.r, VWRTNS_COUNT);
    t.proc = t.r.AllocProc();
    t.r.LocalUp((DWORD_PTR)io, &t.local, t.proc);
    t.open_result = t.r.StreamOpen(t.local, id, "", with_info ? &t.info : nullptr, t.proc);
    if (t.open_result != VWERR_OK) return false;
    t.r.SetUser((DWORD_PTR)&t, 0, t.proc);
    for (WORD k = 1; k <= SO_COUNT; ++k) t.r.SetSoRtn(k, recorder(k), t.proc);
    return true;
}

void sotrace_section(SoTrace& t) {
    t.calls.push_back("section");
    t.section_end = false;
    t.r.StreamSection(t.local, t.proc);
}

void sotrace_read(SoTrace& t) {
    t.r.StreamRead(t.local, t.proc);
}

void sotrace_run(SoTrace& t, int limit) {
    sotrace_section(t);
    for (int i = 0; i < limit && !t.ended; ++i) {
        sotrace_read(t);
        if (t.section_end) sotrace_section(t);
    }
}

void sotrace_close(SoTrace& t) {
    if (t.proc) {
        t.r.StreamClose(t.local, t.proc);
        DWORD_PTR io = 0;
        t.r.LocalDown(t.local, &io, t.proc);
        t.r.FreeProc(t.proc);
    }
    if (t.lib) FreeLibrary(t.lib);
    t = SoTrace{};
}
