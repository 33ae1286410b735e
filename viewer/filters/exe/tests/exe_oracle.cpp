// The oracles of the executable report: their output read line by line into report fields, and
// the report's text read back into the same fields.
#include "exe_oracle.h"
#include "w16test.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <kvbytes.h>

namespace {

// ---- forms of the report ----

std::string hex(unsigned long long v, int digits) {
    // The digit count is a minimum width and the letters are lowercase: hex(0x5A4D, 8) gives
    // 00005a4d, and hex(300, 1) gives 12c uncut. A 64-bit value needs at most sixteen digits, so
    // the buffer holds the widths used here.
    char buf[32];
    snprintf(buf, sizeof buf, "%0*llx", digits, v);
    return buf;
}

// Keeps the low 16 bits, so 0x10000 comes out as 0000; the NE segment rows write the digit above
// those four separately for that reason.
std::string hex4(unsigned long v) {
    return hex(v & 0xFFFF, 4);
}

// The mask matters where unsigned long has 64 bits: without it a larger value would print more
// than eight digits and never equal the report's text.
std::string hex8(unsigned long v) {
    return hex(v & 0xFFFFFFFFul, 8);
}

// The minor number is padded to two digits: 3 and 1 give 3.01, 3 and 10 give 3.10. Callers scan
// both parts as numbers first, so it makes no difference whether a tool printed 3.1 or 3.01.
std::string version(unsigned major, unsigned minor) {
    char buf[32];
    snprintf(buf, sizeof buf, "%u.%02u", major, minor);
    return buf;
}

// The texts of the set bits of a value that have one, joined; empty when none has.
std::string bit_texts(unsigned long v, const std::vector<std::pair<int, const char*>>& texts) {
    // The first member of each pair is a bit position, not a mask, and the texts come out in the
    // order of the table. A set bit without an entry is passed over silently. The joining bar is
    // the same one exe_report_fields puts between the lines of a value, so both sides compare as
    // one string.
    std::string out;
    for (const auto& t : texts)
        if (v & (1ul << t.first)) out += (out.empty() ? "" : "|") + std::string(t.second);
    return out;
}

// ---- reading the tools' output ----

std::string run(const std::string& cmd) {
    // The parsers see standard output only; what a tool writes to its error stream is dropped and
    // cannot be mistaken for a field.
    return w16test_output(cmd + " 2>/dev/null");
}

// Splits at line feeds and keeps blank lines, which the parsers use as the end of a list. A final
// line feed adds no extra line, and a last line without one is still returned: "a\n\nb" gives "a",
// "" and "b".
std::vector<std::string> lines_of(const std::string& s) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < s.size()) {
        size_t nl = s.find('\n', at);
        if (nl == std::string::npos) nl = s.size();
        out.push_back(s.substr(at, nl - at));
        at = nl + 1;
    }
    return out;
}

// Takes blanks and tabs off both ends, and a carriage return off the tail.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The rest of a line after a key at its start (leading blanks aside), trimmed; false without it.
bool after(const std::string& line, const char* key, std::string* rest) {
    // The key must match case and all, which keeps "Subsystem" apart from "subsystem version".
    // Without a match the output string is left as it was, so callers may use it only after true.
    std::string t = trim(line);
    if (t.rfind(key, 0) != 0) return false;
    *rest = trim(t.substr(strlen(key)));
    return true;
}

// A number as the tools print them: with 0x in hexadecimal, else in the base given.
unsigned long long number(const std::string& s, int base = 10) {
    // strtoull stops at the first character that is no digit of the base, so text behind the
    // number does no harm: "14C (i386)" in base 16 gives 0x14C. Text without a leading number
    // gives 0. The base argument matters only for values printed without 0x.
    return strtoull(s.c_str(), nullptr, s.rfind("0x", 0) == 0 ? 16 : base);
}

// Collects fields in the order they are found. That order counts, because exe_oracle_differences
// pairs repeated labels by position.
struct Fields {
    std::vector<ExeField> list;
    void add(const std::string& block, const std::string& label, const std::string& value) {
        list.push_back({block, label, value});
    }
};

// ---- PE ----

const std::vector<std::pair<int, const char*>> k_file_bits = {
    {0, "Relocation info stripped from file."},
    {1, "File is executable  (i.e. no unresolved external references)."},
    {2, "Line nunbers stripped from file."},
    {3, "Local symbols stripped from file."},
    {6, "16 bit word machine."},
    {7, "Low bytes of machine word are reversed."},
    {8, "32 bit word machine."},
    {9, "Debugging info stripped from file in .DBG file"},
    {12, "System File."},
    {13, "File is a DLL."},
    {15, "High bytes of machine word are reversed."}};

// Bit positions in the characteristics of a section. For 0x60000020 bits 5, 29 and 30 are set,
// which gives "Section contains code|Section is executable|Section is readable". The texts are
// compared with the report letter for letter, so they must change together with it.
const std::vector<std::pair<int, const char*>> k_section_bits = {
    {5, "Section contains code"},
    {6, "Section contains initialized data"},
    {7, "Section contains uninitialized data"},
    {9, "Section contains comments or other information"},
    {10, "Section contains an overlay"},
    {11, "Section contents will not become part of image"},
    {12, "Section contents comdat"},
    {25, "Section can be discarded"},
    {26, "Section is not cachable"},
    {27, "Section is not pageable"},
    {28, "Section is shareable"},
    {29, "Section is executable"},
    {30, "Section is readable"},
    {31, "Section is writeable"}};

// A machine without a name gives an empty text, but its field is still added and therefore still
// compared.
std::string machine_text(unsigned long m) {
    switch (m) {
    case 0: return "Unknown";
    case 0x14D: return "Intel 860";
    case 0x14C: return "Intel 386";
    case 0x162: return "MIPS R3000";
    case 0x184: return "DEC Alpha AXP";
    default: return "";
    }
}

std::string subsystem_text(unsigned long s) {
    switch (s) {
    case 1: return "Image doesn't require a subsystem.";
    case 2: return "Image runs in the Windows GUI subsystem.";
    case 3: return "Image runs in the Windows character subsystem.";
    case 5: return "Image runs in the OS/2 character subsystem.";
    case 7: return "Image run  in the Posix character subsystem..";
    default: return "Unknown subsystem.";
    }
}

// A value of the optional header in the report's form: eight digits, sixteen in PE32+.
std::string wide(const std::string& v, bool pe64) {
    // The value goes through 64 bits before it is formatted, since an image base or stack size of
    // PE32+ can need more than eight digits.
    unsigned long long n = number(v);
    return pe64 ? hex(n, 16) : hex8((unsigned long)n);
}

// The file header, optional header, data directories, section table and exports that winedump
// prints; which sections of the report exist follows from the section names.
void winedump_pe(const std::string& out, Fields& f, bool* has_edata, bool* has_idata) {
    // The state says which part of the output the current line belongs to. Headings switch it and
    // are skipped themselves; it is needed because keys such as "Characteristics:" and
    // "TimeDateStamp:" occur under several headings with different meanings.
    enum { NONE, FILEHDR, OPTIONAL, DIRS, SECTIONS, EXPORTS, ROWS } part = NONE;
    bool pe64 = false;
    int dir = 0;
    unsigned long base = 0;
    bool exports_seen = false;
    std::string v;
    // One row for each directory, by its index in the optional header: a heading if the report has
    // one, then the labels of address and size. All end in a blank, and that blank is how
    // exe_report_fields tells directory lines from the other lines of the optional header, so it
    // must stay.
    static const char* const k_dir_labels[11][3] = {
        {nullptr, "Export Directory Virtual Address: ", "Export Directory Size: "},
        {nullptr, "Import Directory Virtual Address: ", "Import Directory Size: "},
        {"Resource Directory ", "Virtual Address: ", "Resource Directory Size: "},
        {nullptr, "Exception Directory Virtual Address: ", "Exception Directory Size: "},
        {nullptr, "Security Directory Virtual Address: ", "Security Directory Size: "},
        {"Base Relocation Table ", "Virtual Address: ", "Base Relocation Table Size: "},
        {nullptr, "Debug Directory Virtual Address: ", "Debug Directory Size: "},
        {nullptr, "Copyright Directory Virtual Address: ", "Copyright Directory Size: "},
        {nullptr, "Machine Value (MIPS GP) Virtual Address: ", "Machine Value (MIPS GP) Size: "},
        {nullptr, "TLS Directory Virtual Address: ", "TLS Directory Size: "},
        {nullptr,
         "Load Configuration Directory Virtual Address: ", "Load Configuration Directory Size: "}};
    // Keys of the optional header that need nothing but a number. The last member marks the fields
    // that grow to sixteen digits in PE32+. A key the tool does not print adds no field, and so
    // nothing is compared for it.
    static const struct {
        const char* key;
        const char* label;
        bool is_wide;
    } k_optional[] = {
        {"size of code", "Size of Code:", false},
        {"size of initialized data", "Size of Initialized Data:", false},
        {"size of uninitialized data", "Size of Uninitialized Data:", false},
        {"entrypoint RVA", "Address of Entry Point:", false},
        {"base of code", "Base of Code:", false},
        {"base of data", "Base of Data:", false},
        {"image base", "Image Base:", true},
        {"section align", "Section Alignment:", false},
        {"file align", "File Alignment:", false},
        {"Win32 Version", "Reserved1:", false},
        {"size of image", "Size of Image:", false},
        {"size of headers", "Size of Headers:", false},
        {"checksum", "Checksum:", false},
        {"stack reserve size", "Size of Stack Reserve:", true},
        {"stack commit size", "Size of Stack Commit:", true},
        {"heap reserve size", "Size of Heap Reserve:", true},
        {"heap commit size", "Size of Heap Commit:", true},
        {"RVAs & sizes", "Size of Data Directory:", false},
    };
    for (const std::string& line : lines_of(out)) {
        std::string t = trim(line);
        if (t == "File Header") {
            part = FILEHDR;
            continue;
        }
        // The width has to be known before the first wide field is formatted, and this heading
        // comes ahead of all of them.
        if (t.rfind("Optional Header", 0) == 0) {
            part = OPTIONAL;
            pe64 = t.find("64bit") != std::string::npos;
            continue;
        }
        if (t == "Data Directory") {
            part = DIRS;
            continue;
        }
        if (t == "Section Table") {
            part = SECTIONS;
            continue;
        }
        if (t == "Exports table:") {
            // Only the first export table is read. A second heading of that name turns parsing
            // off, so its values are not added twice.
            part = exports_seen ? NONE : EXPORTS;
            exports_seen = true;
            continue;
        }
        switch (part) {
        case FILEHDR:
            // The base argument follows how each value is printed: the machine number has no 0x
            // and must be read as hexadecimal explicitly, while the section count below is
            // decimal.
            if (after(line, "Machine:", &v)) f.add("file", "Machine:", machine_text(number(v, 16)));
            if (after(line, "Number of Sections:", &v))
                f.add("file", "Number of Sections:", hex4(number(v)));
            if (after(line, "TimeDateStamp:", &v))
                f.add("file", "Time Date Stamp:", hex8(number(v, 16)));
            if (after(line, "PointerToSymbolTable:", &v))
                f.add("file", "Symbols Pointer:", hex8(number(v, 16)));
            if (after(line, "NumberOfSymbols:", &v))
                f.add("file", "Number of Symbols:", hex8(number(v, 16)));
            if (after(line, "SizeOfOptionalHeader:", &v))
                f.add("file", "Size of Optional Header", hex4(number(v, 16)));
            if (after(line, "Characteristics:", &v))
                f.add("file", "Characteristics:", bit_texts(number(v, 16), k_file_bits));
            break;
        case OPTIONAL: {
            if (after(line, "Magic", &v)) f.add("optional", "Magic:", hex4(number(v)));
            unsigned a = 0, b = 0;
            // The scan is part of the condition: a version that does not have two numbers with a
            // dot between adds no field, rather than one made of zeros.
            if (after(line, "linker version", &v) && sscanf(v.c_str(), "%u.%u", &a, &b) == 2)
                f.add("optional", "Linker Version:", version(a, b));
            if (after(line, "required OS version", &v) && sscanf(v.c_str(), "%u.%u", &a, &b) == 2)
                f.add("optional", "Operating System Version:", version(a, b));
            if (after(line, "image version", &v) && sscanf(v.c_str(), "%u.%u", &a, &b) == 2)
                f.add("optional", "Image Version:", version(a, b));
            if (after(line, "subsystem version", &v) && sscanf(v.c_str(), "%u.%u", &a, &b) == 2)
                f.add("optional", "Subsystem Version:", version(a, b));
            if (after(line, "Subsystem", &v))
                f.add("optional", "Subsystem:", subsystem_text(number(v)));
            if (after(line, "DLL characteristics:", &v)) {
                unsigned long d = number(v);
                std::string texts;
                const char* k_dll[4] = {"Dll has a process initialization routine.",
                                        "Dll has a thread termination routine.",
                                        "Dll has a thread initialization routine.",
                                        "Dll has a thread termination routine."};
                // Looks at the low four bits only; higher bits get no text here.
                for (int i = 0; i < 4; ++i)
                    if (d & (1u << i)) texts += (texts.empty() ? "" : "|") + std::string(k_dll[i]);
                char dec[16];
                // With none of the four bits set, the field holds the value in decimal, unlike the
                // hexadecimal fallbacks elsewhere: 0x140 becomes 0320.
                snprintf(dec, sizeof dec, "%04lu", d & 0xFFFF);
                f.add("optional", "DLL Characteristics:", texts.empty() ? dec : texts);
            }
            if (after(line, "loader flags", &v)) {
                unsigned long l = number(v);
                // Falls back to eight hexadecimal digits when neither bit 0 nor bit 1 is set, so
                // flags of 0 give 00000000.
                std::string texts = bit_texts(l, {{0, "Break on load."}, {1, "Debug on load."}});
                f.add("optional", "Loader Flags:", texts.empty() ? hex8(l) : texts);
            }
            for (const auto& o : k_optional)
                if (after(line, o.key, &v)) {
                    // Only the part up to the first blank is the number; when there is no blank,
                    // find returns npos and substr takes the whole value.
                    std::string first = v.substr(0, v.find(' '));
                    f.add("optional", o.label, o.is_wide ? wide(first, pe64) : hex8(number(first)));
                }
            break;
        }
        case DIRS: {
            // The two numbers share a line, so the address is cut out between the markers; 4 and 5
            // are the lengths of "rva:" and "size:". A line without both markers is not a
            // directory and must not advance the index.
            size_t r = line.find("rva:"), s = line.find("size:");
            if (r == std::string::npos || s == std::string::npos) break;
            unsigned long rva = (unsigned long)number(trim(line.substr(r + 4, s - r - 4)));
            unsigned long size = (unsigned long)number(trim(line.substr(s + 5)));
            // A directory with address 0 adds no field, whatever its size. Directories past the
            // eleventh have no labels and are left out.
            if (dir < 11 && rva) {
                if (k_dir_labels[dir][0]) f.add("dirs", k_dir_labels[dir][0], "");
                f.add("dirs", k_dir_labels[dir][1], hex8(rva));
                f.add("dirs", k_dir_labels[dir][2], hex8(size));
            }
            // Counts the skipped directories too, since the index picks the labels: with an empty
            // export entry, the import entry must still be number 1.
            ++dir;
            break;
        }
        case SECTIONS: {
            // The line that holds the virtual size starts a section, and the text in front of the
            // marker is its name. The lines after it belong to the same section, so the fields of
            // one label stay in section order.
            size_t at = line.find("VirtSize:");
            if (at != std::string::npos) {
                std::string name = trim(line.substr(0, at));
                // The flags are set by name alone, not from the data directories;
                // exe_oracle_fields uses them to decide which blocks it keeps.
                if (name == ".edata") *has_edata = true;
                if (name == ".idata") *has_idata = true;
                f.add("sections", "Section name:", name);
                // The rest of the line still holds the address, but number stops at the blank
                // after the size. Both markers are nine characters long.
                f.add("sections", "Virtual Size:", hex8(number(trim(line.substr(at + 9)))));
                size_t va = line.find("VirtAddr:");
                f.add("sections", "Virtual Address:", hex8(number(trim(line.substr(va + 9)))));
            }
            unsigned long a = 0, b = 0;
            // A blank in a scanf format matches any run of blanks, so the tool's column padding
            // does not matter. Requiring both conversions keeps other lines out.
            if (sscanf(t.c_str(), "raw data offs: %lx raw data size: %lx", &a, &b) == 2) {
                f.add("sections", "Size of raw data:", hex8(b));
                f.add("sections", "Pointer to Raw Data:", hex8(a));
            }
            if (sscanf(t.c_str(), "relocation offs: %lx relocations: %lx", &a, &b) == 2) {
                f.add("sections", "Pointer to Relocations:", hex8(a));
                f.add("sections", "Number of Relocations:", hex4(b));
            }
            if (sscanf(t.c_str(), "line # offs: %lu line #'s: %lu", &a, &b) == 2) {
                f.add("sections", "Pointer to Line Numbers:", hex8(a));
                f.add("sections", "Number of Line Numbers:", hex4(b));
            }
            if (after(line, "characteristics:", &v)) {
                unsigned long c = (unsigned long)number(v);
                // When no set bit has a text, the raw value stands in its place, so the field is
                // never empty.
                std::string texts = bit_texts(c, k_section_bits);
                f.add("sections", "Characteristics:", texts.empty() ? hex8(c) : texts);
            }
            break;
        }
        case EXPORTS:
            if (after(line, "Name:", &v)) f.add("export", "Name:", v);
            if (after(line, "Characteristics:", &v))
                f.add("export", "Characteristics:", hex8(number(v, 16)));
            if (after(line, "TimeDateStamp:", &v))
                f.add("export", "Time Date Stamp:", hex8(number(v, 16)));
            if (after(line, "Version:", &v)) {
                unsigned a = 0, b = 0;
                if (sscanf(v.c_str(), "%u.%u", &a, &b) == 2)
                    f.add("export", "Version:", version(a, b));
            }
            if (after(line, "Ordinal base:", &v)) {
                // Kept for the rows below, which need it to turn ordinals into table indexes; it
                // must therefore be read before the first row.
                base = (unsigned long)number(v);
                f.add("export", "Base:", hex8(base));
            }
            if (after(line, "# of functions:", &v))
                f.add("export", "Number of Functions:", hex8(number(v)));
            if (after(line, "# of Names:", &v))
                f.add("export", "Number of Names:", hex8(number(v)));
            // The column heading ends the export header; from the next line on, each line is taken
            // as an entry until a blank one.
            if (t.rfind("Entry Pt", 0) == 0) part = ROWS;
            break;
        case ROWS: {
            unsigned long entry = 0, ordinal = 0;
            char name[256];
            if (t.empty()) {
                part = NONE;
                break;
            }
            // A name starting with '<' is a placeholder of the tool and not an exported name, so
            // such an entry gives no row. The row holds the index into the table, not the ordinal:
            // ordinal 5 with base 1 gives 0004.
            if (sscanf(t.c_str(), "%lx %lu %255s", &entry, &ordinal, name) == 3 && name[0] != '<')
                f.add("exportrows", "row", hex4(ordinal - base) + "\t" + hex8(entry) + "\t" + name);
            break;
        }
        default: break;
        }
    }
}

// The imports objdump prints: each module and its functions by name up to the first by ordinal.
void objdump_imports(const std::string& out, Fields& f) {
    // The first flag says that the import part has begun, the second that lines now belong to a
    // module's function list. A module name opens the list, and a blank line or an import by
    // ordinal closes it.
    bool in = false, listing = false;
    for (const std::string& line : lines_of(out)) {
        std::string v;
        if (line.rfind("The Import Tables", 0) == 0) in = true;
        if (!in) continue;
        if (line.rfind("PE File Base", 0) == 0 || line.rfind("The Export Tables", 0) == 0) break;
        if (after(line, "DLL Name:", &v)) {
            f.add("imports", "module", v);
            listing = true;
            continue;
        }
        char entry[32], name[256];
        unsigned long hint = 0;
        if (trim(line).empty()) listing = false;
        // Entry, decimal hint and name must all be there. Column headings fail at the hint and
        // drop out without a test of their own.
        if (!listing || sscanf(trim(line).c_str(), "%31s %lu %255s", entry, &hint, name) != 3)
            continue;
        // In a 32-bit import entry the top bit marks an ordinal, so eight digits starting with 8
        // to f are one. The length test is needed because entries may be shorter: 8054 is a low
        // address although it starts with 8.
        if (strlen(entry) >= 8 && strchr("89abcdefABCDEF", entry[0])) {
            listing = false; // an import by ordinal ends the module's list
            continue;
        }
        f.add("imports", "row", hex4(hint) + "\t" + name);
    }
}

// The two DOS header fields whose 0 the report shows in words of its own: a full last page, and a
// program loaded high.
void dos_sizes(Fields& f, const char* label, unsigned long long n) {
    // The label alone chooses the rule, and every other label gets the second one. A last page of
    // 0 becomes 0200, that is 512 bytes; a maximum of 0 becomes "0000 (Load High)".
    if (strcmp(label, "Last Page Size:") == 0)
        f.add("dos", label, hex4(n ? n : 512));
    else
        f.add("dos", label, hex4(n) + (n ? "" : " (Load High)"));
}

// The DOS header readpe prints of a PE file.
void readpe_dos(const std::string& out, Fields& f) {
    // Pairs the tool's wording with the report's. The fields that need special treatment, the
    // signature, the two sizes and the offset of the new header, are handled apart from the table.
    static const struct {
        const char* key;
        const char* label;
    } k_dos[] = {{"Relocations:", "Relocation Items:"},
                 {"Size of header in paragraphs:", "Paragraphs in Header:"},
                 {"Minimum extra paragraphs:", "Minimum Extra Paragraphs:"},
                 {"Initial (relative) SS value:", "Initial Stack Segment:"},
                 {"Initial SP value:", "Initial Stack Pointer:"},
                 {"Initial IP value:", "Initial Instruction Pointer:"},
                 {"Initial (relative) CS value:", "Initial Code Segment:"},
                 {"Address of relocation table:", "Relocation Table Offset:"},
                 {"Overlay number:", "Overlay Number:"},
                 {"Pages in file:", "Total Pages in File:"}};
    bool in = false;
    for (const std::string& line : lines_of(out)) {
        std::string v;
        // Reading is confined to the part between the DOS heading and the COFF heading, so that a
        // similar key further down cannot add a second value.
        if (trim(line) == "DOS Header") in = true;
        if (trim(line).rfind("COFF", 0) == 0) break;
        if (!in) continue;
        if (after(line, "Magic number:", &v)) f.add("dos", "Signature:", hex4(number(v)));
        if (after(line, "Bytes in last page:", &v)) dos_sizes(f, "Last Page Size:", number(v));
        if (after(line, "Maximum extra paragraphs:", &v))
            dos_sizes(f, "Maximum Extra Paragraphs:", number(v));
        if (after(line, "PE header offset:", &v))
            f.add("dos", "Offset to New Header:", hex8(number(v)));
        for (const auto& d : k_dos)
            if (after(line, d.key, &v)) f.add("dos", d.label, hex4(number(v)));
    }
}

// ---- MZ and NE ----

// The DOS header winedump prints of a program without a new header.
void winedump_dos(const std::string& out, Fields& f) {
    static const struct {
        const char* key;
        const char* label;
    } k_dos[] = {{"Number of pages:", "Total Pages in File:"},
                 {"Relocations:", "Relocation Items:"},
                 {"Size of header:", "Paragraphs in Header:"},
                 {"Min extra paragraphs:", "Minimum Extra Paragraphs:"},
                 {"Checksum:", "Complemented Checksum:"},
                 {"Relocation (file):", "Relocation Table Offset:"},
                 {"Overlay number:", "Overlay Number:"}};
    std::string v;
    for (const std::string& line : lines_of(out)) {
        unsigned long a = 0, b = 0;
        // The tool prints the letters where the report shows the number, so the number is written
        // out here in the form hex4 would give it, lowercase included.
        if (after(line, "Signature:", &v) && v == "MZ") f.add("dos", "Signature:", "5a4d");
        if (after(line, "Bytes on last page:", &v)) dos_sizes(f, "Last Page Size:", number(v));
        if (after(line, "Max extra paragraphs:", &v))
            dos_sizes(f, "Maximum Extra Paragraphs:", number(v));
        // One line holds segment and offset, both hexadecimal, while the report has a field for
        // each.
        if (after(line, "Initial stack:", &v) && sscanf(v.c_str(), "%lx:%lx", &a, &b) == 2) {
            f.add("dos", "Initial Stack Segment:", hex4(a));
            f.add("dos", "Initial Stack Pointer:", hex4(b));
        }
        if (after(line, "Initial address:", &v) && sscanf(v.c_str(), "%lx:%lx", &a, &b) == 2) {
            f.add("dos", "Initial Code Segment:", hex4(a));
            f.add("dos", "Initial Instruction Pointer:", hex4(b));
        }
        for (const auto& d : k_dos)
            if (after(line, d.key, &v)) f.add("dos", d.label, hex4(number(v)));
    }
}

// The texts of an NE flags word, one a line, as the report lists set bits.
std::string ne_flag_texts(unsigned long flags) {
    std::string out;
    for (int b = 0; b < 16; ++b) {
        // Two bits get no text of their own. Bit 2 only selects the wording of bit 15, and bit 8
        // is left to bit 9 when both are set. Thus 0x0302 gives "MULTIPLEDATA|WINDOWAPI", 0x0100
        // alone gives "NOTWINDOWCOMPAT", and 0x0004 alone gives an empty text.
        if (!(flags & (1u << b)) || b == 2 || (b == 8 && (flags & 0x200))) continue;
        std::string t;
        switch (b) {
        case 0: t = "SINGLEDATA"; break;
        case 1: t = "MULTIPLEDATA"; break;
        case 3: t = "PROTMODE"; break;
        case 8: t = "NOTWINDOWCOMPAT"; break;
        case 9: t = (flags & 0x100) ? "WINDOWAPI" : "WINDOWCOMPAT"; break;
        case 11: t = "First Segment contains Loader"; break;
        case 13: t = "Linker detected Errors"; break;
        case 14: t = "Resides above EMS Bank Line"; break;
        // The one text that depends on bit 2: 0x8004 gives "Per-Process Initialization", 0x8000
        // gives "Global Initialization".
        case 15: t = (flags & 4) ? "Per-Process Initialization" : "Global Initialization"; break;
        default: t = "Bit " + std::to_string(b) + " is set"; break;
        }
        out += (out.empty() ? "" : "|") + t;
    }
    return out;
}

// The NE header, names and segments winedump prints; lfanew places the tables it gives from the
// new header.
void winedump_ne(const std::string& out, DWORD lfanew, Fields& f) {
    enum { NONE, HEADER, RESIDENT, NONRESIDENT, SEGMENT } part = NONE;
    std::string v;
    unsigned long segment = 0, offset = 0, length = 0, alloc = 0, nseg = 0, nmod = 0, system = 0;
    unsigned long resident = 0;
    // Turns an offset relative to the new header into one from the start of the file: with the
    // header at 0x80, a table at 0x40 reads "offset - 000000c0".
    auto table = [&](unsigned long rel) { return "offset - " + hex8(lfanew + rel); };
    static const char* const k_systems[] = {"Unknown", "IBM OS/2", "Microsoft Windows",
                                            "Microsoft DOS 4.x", "Microsoft Windows 386"};
    std::vector<std::string> lines = lines_of(out);
    // A segment is added when the line that ends it is seen. The extra blank line makes sure the
    // last one is added even if the output stops right after it.
    lines.push_back("");
    for (const std::string& line : lines) {
        std::string t = trim(line);
        unsigned long a = 0, b = 0;
        if (t == "File header:") part = HEADER;
        // The header has a line with the same words followed by an offset. The comparison covers
        // the whole line, so only the bare heading changes the part.
        if (t == "Resident name table:") part = RESIDENT;
        if (t == "Non-resident name table:") part = NONRESIDENT;
        // The number is stored only when the scan succeeds. The header line "Segment table:" has
        // no digit at that place and leaves both number and part alone.
        if (sscanf(t.c_str(), "Segment %lu:", &segment) == 1) part = SEGMENT;
        if (t.empty() || t == "Resources:" || t == "Exported entry points:") {
            if (part == SEGMENT && segment) {
                // The NE segment table stores 64 KB as 0 because its fields have 16 bits. A length
                // of 0 means that only if the segment has data in the file; without a file offset
                // it stays 0. For the allocation, 0 always means 64 KB.
                if (length == 0 && offset) length = 0x10000;
                if (alloc == 0) alloc = 0x10000;
                // Length and allocation are written with five digits, the one above 16 bits in
                // front of the other four: 0x10000 gives 10000 and 0x1234 gives 01234.
                f.add("segments", "row",
                      hex(segment, 1) + "\t" + hex8(offset) + "\t" + hex(length >> 16, 1) +
                          hex4(length) + "\t" + hex(alloc >> 16, 1) + hex4(alloc));
                // Marks the segment as added, so that another blank line does not add it again.
                segment = 0;
            }
            // A blank line ends a segment but not the header or a name list; these last until the
            // next heading.
            if (t != "File header:") part = part == SEGMENT ? NONE : part;
            continue;
        }
        switch (part) {
        case HEADER:
            if (after(line, "Linker version:", &v) && sscanf(v.c_str(), "%lu.%lu", &a, &b) == 2)
                f.add("general", "Linker Version:", version(a, b));
            if (sscanf(t.c_str(), "Entry table: %lx len %lu", &a, &b) == 2)
                f.add("general", "Entry Table:", table(a) + "|length - " + hex4(b));
            if (after(line, "Checksum:", &v)) f.add("general", "Checksum:", hex8(number(v, 16)));
            if (after(line, "Flags:", &v)) {
                std::string texts = ne_flag_texts(number(v, 16));
                // Unlike the PE characteristics, flags without any text add no field at all.
                if (!texts.empty()) f.add("general", "Flags:", texts);
            }
            if (after(line, "Auto data segment:", &v))
                f.add("general", "Automatic Data Segment:", hex(number(v, 16), 1));
            if (sscanf(t.c_str(), "Heap size: %lu", &a) == 1)
                f.add("general", "Initial Heap Size:", hex4(a));
            if (sscanf(t.c_str(), "Stack pointer: %lx:%lx", &a, &b) == 2)
                f.add("general", "Initial SS:SP:", hex(a, 1) + ":" + hex4(b));
            if (sscanf(t.c_str(), "Entry point: %lx:%lx", &a, &b) == 2)
                f.add("general", "Initial CS:IP:", hex(a, 1) + ":" + hex4(b));
            // The two counts add no field themselves. They are kept for the lines of the segment
            // and module tables, which therefore have to come after them.
            if (sscanf(t.c_str(), "Number of segments: %lu", &a) == 1) nseg = a;
            if (sscanf(t.c_str(), "Number of modrefs: %lu", &a) == 1) nmod = a;
            if (sscanf(t.c_str(), "Segment table: %lx", &a) == 1)
                f.add("general", "Segment Table:", table(a) + "|entries - " + hex4(nseg));
            // The trailing asterisk tells matches to accept whatever follows: the offset is
            // checked, the second line of the report's value is not.
            if (sscanf(t.c_str(), "Resource table: %lx", &a) == 1)
                f.add("general", "Resource Table:", table(a) + "|*");
            if (sscanf(t.c_str(), "Resident name table: %lx", &resident) == 1)
                f.add("general", "Resident-Name Table:", table(resident));
            if (sscanf(t.c_str(), "Module table: %lx", &a) == 1)
                f.add("general", "Module-Reference Table:", table(a) + "|entries - " + hex4(nmod));
            if (sscanf(t.c_str(), "Import table: %lx", &a) == 1)
                f.add("general", "Imported-Names Table:", table(a));
            // This offset already counts from the start of the file, so the header's position is
            // not added to it as it is for the other tables.
            if (sscanf(t.c_str(), "Non-resident table: %lx", &a) == 1)
                f.add("general", "Nonresident-Name Table:", "offset - " + hex8(a) + "|*");
            // Values above 4 are shown as unknown. The value is also kept for the expected version
            // below, which is added only if bit 1 is set, as it is in 2 and 3 but not in 1 or 4.
            if (sscanf(t.c_str(), "Exe type: %lu", &system) == 1)
                f.add("general", "Operating System:", k_systems[system <= 4 ? system : 0]);
            // the report shows the version a program expects of Windows and DOS 4.x only
            if (sscanf(t.c_str(), "Expected version: %lu.%lu", &a, &b) == 2 && (system & 2))
                f.add("general", "Expected Windows Version:", version(a, b));
            break;
        case RESIDENT:
        case NONRESIDENT: {
            char name[256];
            // The name is taken to the end of the line, blanks included. Both name lists share
            // this code, and the part decides which block the row goes to.
            if (sscanf(t.c_str(), "%lu: %255[^\n]", &a, name) == 2)
                f.add(part == RESIDENT ? "resnames" : "nonresnames", "row",
                      std::to_string(a) + "\t" + name);
            break;
        }
        case SEGMENT:
            // The values are only collected here; the row is put together when the segment ends,
            // whatever order they came in.
            if (after(line, "File offset:", &v)) offset = (unsigned long)number(v, 16);
            if (after(line, "Length:", &v)) length = (unsigned long)number(v, 16);
            if (after(line, "Alloc size:", &v)) alloc = (unsigned long)number(v, 16);
            break;
        default: break;
        }
    }
}

// Which part of the report a heading line opens; empty for a line that is no heading.
std::string block_of(const std::string& line) {
    static const std::map<std::string, std::string> k_blocks = {
        {"Technical File Information:", "general"},
        {"Image File Header", "file"},
        {"Image Optional Header", "optional"},
        {"Export Table", "export"},
        {"Ordinal\tEntry Point\tName", "exportrows"},
        {"Import Table", "imports"},
        {"Section Table", "sections"},
        {"Header Information", "dos"},
        {"Segment Table", "segments"},
        {"Resident-Name Table (Exported Functions)", "resnames"},
        {"Nonresident-Name Table (Exported Functions)", "nonresnames"},
        {"Imported-Name Table (Link-Time Imports)", "modrefs"},
    };
    // The whole line must be equal, tabs included, so a heading with anything added is read as
    // ordinary text of the current block.
    auto it = k_blocks.find(line);
    return it == k_blocks.end() ? "" : it->second;
}

bool matches(const std::string& want, const std::string& got) {
    // An expected value ending in '*' is a prefix: "offset - 00000100|*" accepts any second line
    // after that offset. A shorter text does not match, as compare then finds unequal lengths. The
    // asterisk has this meaning in the expected value only.
    if (want.size() >= 1 && want.back() == '*')
        return got.compare(0, want.size() - 1, want, 0, want.size() - 1) == 0;
    return want == got;
}

} // namespace

std::vector<ExeField> exe_oracle_fields(const std::string& path, const std::vector<BYTE>& file) {
    Fields f;
    // Anything without a complete 64-byte DOS header and the MZ signature gives an empty list.
    if (file.size() < 64 || kv_get16(file.data()) != 0x5A4D) return f.list;
    DWORD lfanew = kv_get32(file.data() + 60);
    // The word at 24 is the offset of the DOS relocation table. A value of at least 64 places that
    // table behind the extended header, which is the usual sign that the field at 60 holds the
    // offset of a new header.
    bool headed = kv_get16(file.data() + 24) >= 64 && lfanew >= 64 && lfanew + 64 <= file.size();
    WORD magic = headed ? kv_get16(file.data() + lfanew) : 0;
    std::string q = "'" + path + "'";
    if (magic == 0x4550) {
        bool edata = false, idata = false;
        // Collected apart first, because whether a block is kept depends on section names that are
        // known only after the whole output has been read.
        Fields pe;
        winedump_pe(run("winedump-stable -x " + q), pe, &edata, &idata);
        // Export header and rows are kept only with an .edata section, and the section table only
        // with an .idata section. File header, optional header and directories are kept in every
        // case.
        for (const ExeField& x : pe.list)
            if ((x.block != "export" && x.block != "exportrows" && x.block != "sections") ||
                (x.block == "sections" ? idata : edata))
                f.list.push_back(x);
        // Imports depend on the section name too: a program whose imports lie in a section of
        // another name gets no import fields.
        if (idata) objdump_imports(run("i686-w64-mingw32-objdump -p " + q), f);
        readpe_dos(run("readpe -H " + q), f);
    } else if (magic == 0x454E) {
        winedump_ne(run("winedump-stable -x " + q), lfanew, f);
    } else if (!headed) {
        // Reached only without a new header. A file that has one with a signature other than PE or
        // NE gives no fields at all.
        winedump_dos(run("winedump-stable -x " + q), f);
    }
    return f.list;
}

std::vector<ExeField> exe_report_fields(const ExeText& t) {
    std::vector<ExeField> out;
    std::string block = "title";
    // True while the last field added may still take further lines. It is set only after a field
    // has been appended, so out.back() exists wherever it is used; a heading or a blank line ends
    // the field.
    bool open = false;
    for (const std::string& line : t.lines) {
        std::string b = block_of(line);
        if (!b.empty()) {
            block = b;
            open = false;
            continue;
        }
        if (line.empty()) {
            open = false;
            continue;
        }
        // In these blocks a line starting with a tab is a row of columns, not a label with a
        // value, and may have an empty first column. Two leading tabs must therefore not be taken
        // as a continuation there.
        bool table = block == "segments" || block == "resnames" || block == "nonresnames" ||
                     block == "modrefs";
        // Has to come before the test for a single tab, which such a line would pass as well,
        // giving a field with an empty label.
        if (line.rfind("\t\t", 0) == 0 && line.size() > 2 && open && !table) {
            out.back().value += "|" + line.substr(2);
            continue;
        }
        if (line[0] == '\t') {
            if (table) {
                // Column headings start with a tab like the rows and have to be left out by their
                // text.
                if (line == "\tNum\tType\tOffset\tLength\tAlloc\tFlags" ||
                    line == "\tEntry Table Index\tName")
                    continue;
                std::string row = line.substr(1);
                if (block == "segments") {
                    // number, offset, length and allocation: the columns the oracle prints
                    std::vector<std::string> c;
                    size_t at = 0;
                    // The equal sign lets a row that ends in a tab yield its empty last column.
                    while (at <= row.size()) {
                        size_t tab = row.find('\t', at);
                        c.push_back(row.substr(at, tab == std::string::npos ? std::string::npos
                                                                            : tab - at));
                        if (tab == std::string::npos) break;
                        at = tab + 1;
                    }
                    if (c.size() < 5) continue;
                    // Drops the type and everything after the allocation.
                    // "1\tCODE\t00000400\t01234\t01234\t..." becomes "1\t00000400\t01234\t01234",
                    // the form winedump_ne builds.
                    row = c[0] + "\t" + c[2] + "\t" + c[3] + "\t" + c[4];
                }
                out.push_back({block, "row", row});
                continue;
            }
            // The search starts behind the leading tab. A line without a second tab is a label
            // with an empty value, like the heading of the resource directory.
            size_t tab = line.find('\t', 1);
            std::string label =
                line.substr(1, tab == std::string::npos ? std::string::npos : tab - 1);
            std::string value = tab == std::string::npos ? "" : line.substr(tab + 1);
            std::string where = block;
            // The report prints the directories under the optional header without a heading of
            // their own. Their labels end in a blank, which moves them to the block winedump_pe
            // uses.
            if (block == "optional" && label.size() > 1 && label.back() == ' ') where = "dirs";
            if (block == "optional" &&
                (label == "Resource Directory " || label == "Base Relocation Table "))
                where = "dirs";
            out.push_back({where, label, value});
            open = true;
            continue;
        }
        if (block == "exportrows") {
            out.push_back({block, "row", line});
        } else if (block == "imports") {
            if (line.rfind("Ordinal\tFunction Name", 0) == 0) continue;
            // A line without a tab is the name of a module; one with a tab is a hint and a
            // function name.
            out.push_back({block, line.find('\t') == std::string::npos ? "module" : "row", line});
        } else if (open) {
            // A line without a leading tab also continues an open field; with no field open it is
            // ignored.
            out.back().value += "|" + line;
        }
    }
    return out;
}

std::string exe_oracle_differences(const std::vector<ExeField>& oracle,
                                   const std::vector<ExeField>& report) {
    // Values are grouped by block and label, in the order they came. In the sections block, the
    // second "Virtual Size:" of the oracle thus meets the second one of the report.
    typedef std::map<std::pair<std::string, std::string>, std::vector<std::string>> Index;
    Index want, got;
    for (const ExeField& f : oracle) want[{f.block, f.label}].push_back(f.value);
    for (const ExeField& f : report) got[{f.block, f.label}].push_back(f.value);
    std::string out;
    // Goes through the expected keys only. What the report alone has, such as the modrefs rows, is
    // not compared, and an empty oracle list gives an empty text just as full agreement does.
    for (auto& [key, values] : want) {
        // A key the report lacks gives an empty list here, so the counts differ and the field is
        // reported with nothing after "got".
        std::vector<std::string> shown = got[key];
        // Rows of exports, segments and names may come in another order than the tool's, so both
        // sides are sorted. Import rows keep their order, which has to agree across all modules,
        // since the rows carry no module name.
        if (key.second == "row" && key.first != "imports") {
            std::sort(values.begin(), values.end());
            std::sort(shown.begin(), shown.end());
        }
        // The counts are compared first; only when they agree does the loop run, so the index is
        // valid in both lists.
        bool same = values.size() == shown.size();
        for (size_t i = 0; same && i < values.size(); ++i) same = matches(values[i], shown[i]);
        if (same) continue;
        out += key.first + " " + key.second + ": expected";
        for (const std::string& v : values) out += " [" + v + "]";
        out += ", got";
        for (const std::string& v : shown) out += " [" + v + "]";
        out += "\n";
    }
    return out;
}
