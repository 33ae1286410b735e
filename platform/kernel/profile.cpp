// Profile strings: WIN.INI and private INI files read and written with the Windows rules. Names of
// sections and keys ignore case, values lose surrounding blanks and one pair of matching quotes,
// and a rewrite keeps every other line (comments, other sections, broken lines) as it stood.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "kernel_private.h"

namespace {

struct IniFile {
    std::vector<std::string> lines; // without their line ends
};

std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

bool same(const std::string& a, const char* b) {
    return w16_ansi_compare_nocase(a.c_str(), b) == 0;
}

// The host path of an INI file: a bare name lies in the Windows directory.
bool ini_host(const char* file, std::string* host, std::string* full) {
    if (!file || !*file) return false;
    std::string dos = file;
    if (dos.find_first_of("\\/:") == std::string::npos) dos = "C:\\WINDOWS\\" + dos;
    if (w16_dos_fullpath(dos.c_str(), full) != 0) return false;
    return w16_dos_to_host(full->c_str(), host) == 0;
}

bool ini_read(const std::string& host, IniFile* ini) {
    int err = 0;
    int fd = w16_host_open(host, O_RDONLY, &err);
    FILE* f = fd < 0 ? nullptr : fdopen(fd, "rb");
    if (!f) {
        if (fd >= 0) close(fd);
        return false;
    }
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    fclose(f);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ini->lines.push_back(line);
        start = end + 1;
    }
    return true;
}

bool ini_write(const std::string& host, const IniFile& ini) {
    std::string tmp = host + ".w16-new";
    FILE* f = fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = true;
    for (auto& l : ini.lines) ok = ok && fprintf(f, "%s\r\n", l.c_str()) >= 0;
    ok = fclose(f) == 0 && ok;
    // Written beside and moved over, so a failed write never leaves half a file.
    if (!ok || rename(tmp.c_str(), host.c_str()) != 0) {
        remove(tmp.c_str());
        return false;
    }
    return true;
}

// The section name of a "[name]" line, or false for any other line.
bool section_of(const std::string& line, std::string* name) {
    std::string t = trim(line);
    if (t.empty() || t[0] != '[') return false;
    size_t close = t.find(']');
    *name = trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

// The key and value of a "key=value" line; comments and lines without '=' have none.
bool entry_of(const std::string& line, std::string* key, std::string* value) {
    std::string t = trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '[') return false;
    size_t eq = t.find('=');
    if (eq == std::string::npos) return false;
    *key = trim(t.substr(0, eq));
    if (value) *value = trim(t.substr(eq + 1));
    return !key->empty();
}

// Index of the first line of the section's header, or -1.
long find_section(const IniFile& ini, const char* section) {
    std::string name;
    for (size_t i = 0; i < ini.lines.size(); ++i)
        if (section_of(ini.lines[i], &name) && same(name, section)) return (long)i;
    return -1;
}

// Index one past the section's last line.
size_t section_end(const IniFile& ini, long header) {
    std::string name;
    size_t i = (size_t)header + 1;
    while (i < ini.lines.size() && !section_of(ini.lines[i], &name)) ++i;
    return i;
}

long find_key(const IniFile& ini, long header, const char* key, std::string* value) {
    std::string k;
    for (size_t i = (size_t)header + 1, end = section_end(ini, header); i < end; ++i)
        if (entry_of(ini.lines[i], &k, value) && same(k, key)) return (long)i;
    return -1;
}

std::string unquote(const std::string& v) {
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0])
        return v.substr(1, v.size() - 2);
    return v;
}

// Copies a list of zero-terminated names ending in a double zero; when it does not fit, the list
// is cut and ends in a double zero, and the answer is size - 2 as in Windows.
int copy_list(const std::vector<std::string>& names, LPSTR out, int size) {
    if (size < 2) {
        if (size == 1) out[0] = 0;
        return 0;
    }
    int n = 0;
    for (auto& name : names) {
        for (char c : name) {
            if (n >= size - 2) goto full;
            out[n++] = c;
        }
        if (n >= size - 2) goto full;
        out[n++] = 0;
    }
    out[n] = 0;
    if (n == 0) out[1] = 0;
    return n;
full:
    out[size - 2] = 0;
    out[size - 1] = 0;
    return size - 2;
}

int copy_string(const std::string& s, LPSTR out, int size) {
    if (size <= 0) return 0;
    int n = (int)s.size() < size - 1 ? (int)s.size() : size - 1;
    memcpy(out, s.data(), (size_t)n);
    out[n] = 0;
    return n;
}

} // namespace

W16EXPORT int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR out, int size,
                                      LPCSTR file) {
    if (!out) return 0;
    IniFile ini;
    std::string host, full;
    bool have = ini_host(file, &host, &full) && ini_read(host, &ini);
    std::vector<std::string> names;
    std::string name, value;
    if (!section) {
        for (auto& l : ini.lines)
            if (section_of(l, &name)) names.push_back(name);
        return copy_list(names, out, size);
    }
    long header = have ? find_section(ini, section) : -1;
    if (!key) {
        if (header >= 0)
            for (size_t i = (size_t)header + 1, end = section_end(ini, header); i < end; ++i)
                if (entry_of(ini.lines[i], &name, nullptr)) names.push_back(name);
        return copy_list(names, out, size);
    }
    if (header >= 0 && find_key(ini, header, key, &value) >= 0)
        return copy_string(unquote(value), out, size);
    return copy_string(def ? def : "", out, size);
}

W16EXPORT UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int def, LPCSTR file) {
    char buf[64];
    const char* missing = "\x01";
    GetPrivateProfileString(section, key, missing, buf, sizeof buf, file);
    if (strcmp(buf, missing) == 0) return (UINT)def;
    // The digits the value starts with; a value that does not start with one reads as 0.
    const char* p = buf;
    bool neg = *p == '-';
    if (neg) ++p;
    long v = 0;
    while (*p >= '0' && *p <= '9' && v < 0x10000) v = v * 10 + (*p++ - '0');
    return (UINT)(neg ? -v : v);
}

W16EXPORT BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    std::string host, full;
    if (!ini_host(file, &host, &full)) return FALSE;
    // Windows flushes its cache on a call with all three null; nothing is cached here.
    if (!section) return key == nullptr && value == nullptr;
    // A read-only INI file, or one under a read-only setting, is never rewritten.
    if (w16_dos_readonly(full, host)) return FALSE;
    struct stat st;
    if (stat(host.c_str(), &st) == 0 && (st.st_mode & 0222) == 0) return FALSE;
    IniFile ini;
    ini_read(host, &ini);
    long header = find_section(ini, section);
    if (!key) {
        if (header < 0) return TRUE;
        ini.lines.erase(ini.lines.begin() + header,
                        ini.lines.begin() + (long)section_end(ini, header));
        return ini_write(host, ini);
    }
    std::string line = std::string(key) + "=" + (value ? value : "");
    if (header < 0) {
        if (!value) return TRUE;
        if (!ini.lines.empty() && !trim(ini.lines.back()).empty()) ini.lines.push_back("");
        ini.lines.push_back("[" + std::string(section) + "]");
        ini.lines.push_back(line);
        return ini_write(host, ini);
    }
    long at = find_key(ini, header, key, nullptr);
    if (at >= 0) {
        if (value)
            ini.lines[(size_t)at] = line;
        else
            ini.lines.erase(ini.lines.begin() + at);
        return ini_write(host, ini);
    }
    if (!value) return TRUE;
    // A new key goes after the section's last non-blank line.
    size_t end = section_end(ini, header);
    while (end > (size_t)header + 1 && trim(ini.lines[end - 1]).empty()) --end;
    ini.lines.insert(ini.lines.begin() + (long)end, line);
    return ini_write(host, ini);
}

W16EXPORT int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR out, int size) {
    return GetPrivateProfileString(section, key, def, out, size, "WIN.INI");
}

W16EXPORT UINT GetProfileInt(LPCSTR section, LPCSTR key, int def) {
    return GetPrivateProfileInt(section, key, def, "WIN.INI");
}

W16EXPORT BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
    return WritePrivateProfileString(section, key, value, "WIN.INI");
}
