// Test and tool helper: the stream-output trace sink, its recording routines made from the id
// list, and the printed form of its records.
#include "sotrace.h"
#include <so_bitmap.h>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <kvchcell.h>
#include <so_cell.h>
#include <so_text.h>

namespace {

// The names of the ids, in id order from the list.
#define SO_NAME(n, id, name, ...) name,
const char* const k_names[] = {"", SO_LIST(SO_NAME)};
#undef SO_NAME
static_assert(sizeof k_names / sizeof k_names[0] == SO_COUNT + 1, "a name for every id");

// Bytes of a record argument kept and shown, by id (0: shown as a pointer). The graphic object
// is kept as long as its first word says, as the chunker keeps it, and shown by its head.
size_t record_size(WORD id, const BYTE* p) {
    switch (id) {
    case SO_PUTTABSTOP: return SOTABSTOP_SIZE;
    case SO_PUTDATACELL: return SODATACELL_SIZE;
    case SO_PUTTEXTCELL: return SOTEXTATTR_SIZE;
    case SO_PUTCOLUMNINFO: return SOCOLUMN_SIZE;
    case SO_PUTFIELDINFO: return SOFIELD_SIZE;
    case SO_CELLLAYOUTINFO: return SOLAYOUT_SIZE;
    case SO_PUTVECTORHEADER: {
        WORD size = kv_get16(p);
        return size < 2 ? 2 : size > 64 ? 64 : size;
    }
    case SO_PUTTABLECELLINFO: return SOCELL_SIZE;
    case SO_GOTOPOSITION:
    case SO_DRAWLINE: return SOPOSREC_SIZE;
    case SO_PUTGRAPHICOBJECT: {
        WORD size = kv_get16(p + SOOBJ_RECSIZE);
        return size < 8 ? 8 : size > SOOBJ_SIZE ? SOOBJ_SIZE : size;
    }
    case SO_BEGINTAG: return 4;
    case SO_PUTBITMAPHEADER: return SOBITMAPHEADER_SIZE;
    default: return 0;
    }
}
size_t record_shown(WORD id, size_t size) {
    return id == SO_PUTGRAPHICOBJECT ? 8 : size;
}

// Whether text argument i of an id ends with a zero; counted texts and the data of vector items take their count from the
// argument named by text_count.
bool is_string_arg(WORD id, size_t i) {
    return (id == SO_PUTSECTIONNAME && i == 0) || (id == SO_PUTFONTTABLEENTRY && i == 2) ||
           (id == SO_PUTCHARFONTBYNAME && i == 1) || (id == SO_PUTHDRENTRY && i < 2);
}
int text_count(WORD id, size_t i) {
    if (id == SO_PUTSTRING && i == 0) return 1;
    if (id == SO_PUTTEXTCELL && i == 2) return 1;
    if ((id == SO_PUTVARFIELD || id == SO_PUTMOREVARFIELD) && i == 0) return 1;
    if (id == SO_PUTMORETEXT && i == 1) return 0;
    if ((id == SO_VECTOROBJECT || id == SO_VECTORATTR) && i == 2) return 1;
    return -1;
}

// An argument as its routine's form takes it.
SoArg capture(WORD v) {
    return {'W', v};
}
SoArg capture(DWORD v) {
    return {'D', v};
}
SoArg capture(LONG v) {
    return {'L', v};
}
SoArg capture(const void* p, char form) {
    SoArg a;
    a.form = form;
    a.null = p == nullptr;
    a.num = p != nullptr;
    return a;
}
SoArg capture(LPCSTR p) {
    return capture((const void*)p, 'S');
}
SoArg capture(LPCVOID p) {
    return capture(p, 'P');
}
SoArg capture(LPVOID p) {
    return capture((const void*)p, 'P');
}

// Fills in what the pointer arguments point at: texts, counted texts and known records.
void capture_pointers(SoCall& c, const std::vector<const void*>& ptrs) {
    for (size_t i = 0; i < c.args.size(); ++i) {
        SoArg& a = c.args[i];
        const BYTE* p = (const BYTE*)ptrs[i];
        if (!p || (a.form != 'S' && a.form != 'P')) continue;
        int count = text_count(c.id, i);
        if (is_string_arg(c.id, i))
            a.bytes = (const char*)p;
        else if (count >= 0)
            a.bytes.assign((const char*)p, (size_t)(WORD)c.args[(size_t)count].num);
        else if (size_t rs = record_size(c.id, p))
            a.bytes.assign((const char*)p, rs);
    }
}

// The bytes a field of a storage kind takes, as the chunker stores it.
size_t field_bytes(const BYTE* rec) {
    return ch_field_size(kv_get16(rec + SOFLD_STORAGE), kv_get16(rec + SOFLD_PRECISION));
}

// Follows the fields of a database section: their sizes from the field records, the value of
// _SOPUTFIELD kept at its field's size, the field counter moved on as the chunker moves it.
void follow_fields(SoTrace* t, SoCall& c, const std::vector<const void*>& ptrs) {
    switch (c.id) {
    case SO_STARTFIELDINFO: t->field_sizes.clear(); break;
    case SO_PUTFIELDINFO:
        if (ptrs[0]) t->field_sizes.push_back(field_bytes((const BYTE*)ptrs[0]));
        break;
    case SO_PUTFIELD:
        if (ptrs[0] && t->field_index < t->field_sizes.size())
            c.args[0].bytes.assign((const char*)ptrs[0], t->field_sizes[t->field_index]);
        ++t->field_index;
        break;
    case SO_PUTVARFIELD:
    case SO_PUTMOREVARFIELD:
        if (c.num(2) == 0) ++t->field_index;
        break;
    case SO_PUTBREAK:
        if (c.num(0) == SOBRK_RECORD || c.num(0) == SOBRK_SECTION) t->field_index = 0;
        break;
    default: break;
    }
}

// Records one call and answers as the chunker would.
WORD record(SoTrace* t, SoCall c, const std::vector<const void*>& ptrs) {
    capture_pointers(c, ptrs);
    follow_fields(t, c, ptrs);
    WORD answer = 0;
    if (c.id == SO_PUTBREAK) {
        WORD kind = (WORD)c.num(0);
        answer = t->on_break ? t->on_break(kind) : (kind == SOBRK_EOF || kind == SOBRK_SECTION);
        if (kind == SOBRK_EOF) t->ended = true;
        if (kind == SOBRK_SECTION) t->section_end = true;
    } else if (c.id == SO_USERSAVEDATA && ptrs.size() > 0 && ptrs[0]) {
        // User blocks are kept as the chunker keeps them, of the filter's user-block size, and
        // numbered in the order they come.
        WORD size = 0;
        t->r.GetInfo(&size, VWINFO_USERSAVESIZE, t->proc);
        const BYTE* b = (const BYTE*)ptrs[0];
        answer = (WORD)t->user_blocks.size();
        t->user_blocks.emplace_back(b, b + size);
    } else if (c.id == SO_USERRETRIEVEDATA && ptrs.size() > 1 && ptrs[1]) {
        WORD index = (WORD)c.num(0);
        if (index < t->user_blocks.size())
            memcpy((void*)ptrs[1], t->user_blocks[index].data(), t->user_blocks[index].size());
    } else if (c.id == SO_GETINFO) {
        answer = (WORD)((WORD)c.num(0) - 1);
        if ((WORD)c.num(0) == SOINFO_COLUMNS && t->columns && ptrs.size() > 1 && ptrs[1]) {
            BYTE* range = (BYTE*)ptrs[1];
            kv_put16(range, t->columns->first);
            kv_put16(range + 2, t->columns->second);
        }
    }
    c.answer = answer;
    WORD id = c.id;
    t->calls.push_back(std::move(c));
    if (id == SO_PUTBREAK && answer == 1 && t->print_save) {
        SoCall s;
        s.mark = SOMARK_SAVE;
        WORD size = 0;
        t->r.GetInfo(&size, VWINFO_SAVESIZE, t->proc);
        s.save.resize(size);
        t->r.StreamTell(t->local, t->proc);
        if (size) t->r.GetData(s.save.data(), t->proc);
        t->calls.push_back(std::move(s));
    }
    if (id == SO_BAILOUT) throw std::runtime_error("filter bailed out");
    return answer;
}

// The pointer behind an argument, or null for a number.
template <class T> const void* pointer_of(T v) {
    if constexpr (std::is_pointer_v<T>)
        return (const void*)v;
    else
        return nullptr;
}

// A recording routine of one id, of that id's own form: every argument, the user values last.
template <WORD ID, class Args = typename SoForm<ID>::Args> struct SoRec;
template <WORD ID, class... A> struct SoRec<ID, SoArgs<A...>> {
    static WORD run(A... a, SOUSER u1, SOUSER) {
        SoCall c;
        c.id = ID;
        c.args = {capture(a)...};
        return record((SoTrace*)u1, std::move(c), {pointer_of(a)...});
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

// Appends bytes as blank-separated hex pairs.
void hex_bytes(std::string& out, const BYTE* p, size_t n, const char* first) {
    char buf[8];
    for (size_t k = 0; k < n; ++k) {
        snprintf(buf, sizeof buf, "%s%02X", k ? " " : first, p[k]);
        out += buf;
    }
}

} // namespace

const char* sotrace_name(WORD id) {
    return id <= SO_COUNT ? k_names[id] : "?";
}

std::string sotrace_line(const SoCall& c) {
    if (c.mark == SOMARK_SECTION) return "section";
    if (c.mark == SOMARK_READ) return "read";
    if (c.mark == SOMARK_SAVE) {
        std::string s = "save";
        hex_bytes(s, c.save.data(), c.save.size(), " ");
        return s;
    }
    return std::to_string(c.id) + " " + sotrace_name(c.id) + sotrace_args(c) + " -> " +
           std::to_string(c.answer);
}

std::string sotrace_args(const SoCall& c) {
    std::string line;
    for (size_t i = 0; i < c.args.size(); ++i) {
        const SoArg& a = c.args[i];
        char buf[64];
        if (a.form == 'S' || a.form == 'P') {
            const BYTE* p = (const BYTE*)a.bytes.data();
            if (a.null)
                line += " null";
            else if (is_string_arg(c.id, i) || c.id == SO_PUTSTRING)
                line += " \"" + a.bytes + "\"";
            else if (!a.bytes.empty() && (text_count(c.id, i) < 0 || c.id == SO_VECTOROBJECT ||
                                          c.id == SO_VECTORATTR)) {
                line += " [";
                hex_bytes(line, p, record_shown(c.id, a.bytes.size()), "");
                line += "]";
            } else
                line += " ptr";
            continue;
        }
        if (a.form == 'L')
            snprintf(buf, sizeof buf, " %ld", (long)a.num);
        else if (a.form == 'D')
            snprintf(buf, sizeof buf, " %lu", (unsigned long)a.num);
        else
            snprintf(buf, sizeof buf, " %u", (unsigned)a.num);
        line += buf;
    }
    return line;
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
    // The file's name as the filter-access library hands it over (empty for a memory object).
    char name[IOSPEC_MAXPATH + 4] = {};
    if (!io || io->GetInfo(io, 0, IOINFO_FILENAME, name) != 0) name[0] = 0;
    t.open_result = t.r.StreamOpen(t.local, id, name, with_info ? &t.info : nullptr, t.proc);
    if (t.open_result != VWERR_OK) return false;
    t.r.SetUser((DWORD_PTR)&t, 0, t.proc);
    for (WORD k = 1; k <= SO_COUNT; ++k) t.r.SetSoRtn(k, recorder(k), t.proc);
    return true;
}

void sotrace_section(SoTrace& t) {
    SoCall s;
    s.mark = SOMARK_SECTION;
    t.calls.push_back(s);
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

std::string sotrace_compact(const std::vector<SoCall>& calls, WORD after) {
    std::string out;
    bool in_body = after == 0;
    for (const SoCall& c : calls) {
        if (c.mark != SOMARK_CALL) continue;
        if (!in_body) {
            if (c.id == after) in_body = true;
            continue;
        }
        if (c.id == SO_PUTCHAR) {
            long long ch = c.num(0);
            out += ch >= 32 && ch < 127 ? std::string(1, (char)ch) : "<" + std::to_string(ch) + ">";
            continue;
        }
        std::string name = sotrace_name(c.id);
        for (const char* head : {"_SOPUT", "_SO"})
            if (name.rfind(head, 0) == 0) {
                name = name.substr(strlen(head));
                break;
            }
        for (char& ch : name) ch = (char)tolower((unsigned char)ch);
        out += "{" + name + sotrace_args(c) + "}";
    }
    return out;
}

SoFileTrace sotrace_file(const std::string& filter, IOOBJ io, WORD id) {
    SoFileTrace out;
    if (!io) return out;
    SoTrace t;
    t.print_save = false;
    bool opened = sotrace_open(t, filter, io, id);
    out.open_result = t.open_result;
    out.info = t.info;
    if (opened && t.open_result == 0) {
        try {
            sotrace_run(t, 100000);
        } catch (const std::exception&) {
        }
    }
    out.calls = t.calls;
    sotrace_close(t);
    io->Close(io);
    return out;
}

std::vector<std::string> sotrace_cell_calls(const std::vector<SoCall>& calls) {
    std::vector<std::string> out;
    for (const SoCall& c : calls) {
        if (c.mark != SOMARK_CALL) continue;
        std::string rec = c.bytes(0);
        const BYTE* b = (const BYTE*)rec.data();
        auto n = [&](size_t at) { return std::to_string(kv_get16(b + at)); };
        if (c.id == SO_PUTDATACELL && rec.size() == SODATACELL_SIZE)
            out.push_back("data " + n(SODC_STORAGE) + " " + n(SODC_DISPLAY) + " " +
                          std::to_string(kv_get32(b + SODC_FLAGS)) + " " + n(SODC_PRECISION) +
                          " " + n(SODC_ALIGN) + " " + n(SODC_ATTR));
        if (c.id == SO_PUTTEXTCELL && rec.size() >= SOTEXTATTR_SIZE)
            out.push_back("text " + n(2) + " " + n(4) + " " + std::to_string(c.num(1)) +
                          " more " + std::to_string(c.num(3)));
        if (c.id == SO_PUTMORETEXT)
            out.push_back("more " + std::to_string(c.num(0)) + " more " + std::to_string(c.num(2)));
    }
    return out;
}
