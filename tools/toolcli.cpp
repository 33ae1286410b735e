// What the command-line tools share: numbers from arguments, the bad-usage line, and the viewer's
// ANSI texts turned into UTF-8 for the terminal.
#include "toolcli.h"
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <w16/impl/kernel_impl.h>
#include <kvlocal.h>

bool tool_number(const char* text, long lo, long hi, long* out) {
    if (!text) return false;
    const char* digits = text[0] == '-' ? text + 1 : text;
    if (!isdigit((unsigned char)digits[0])) return false;
    char* end = nullptr;
    errno = 0;
    long v = strtol(text, &end, 10);
    if (errno || *end || v < lo || v > hi) return false;
    *out = v;
    return true;
}

int tool_bad_usage(const char* tool, const std::string& what) {
    fprintf(stderr, "%s: %s\nTry '%s --help'.\n", tool, what.c_str(), tool);
    return 2;
}

// The marker is asked of the localization library, so that its text stays in one place.
std::string tool_user_text(const char* ansi) {
    char marker[32] = "";
    LOGETSTRING(LOSTRING(LOTABLE_OWN, LOSTR_MARKER), marker, sizeof marker, 0);
    std::string s = ansi ? ansi : "";
    return marker[0] && s == marker ? "unnamed" : w16_ansi_to_utf8(s);
}
