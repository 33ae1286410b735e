// String routines of the kernel: lstrcpy and friends, MulDiv, and wsprintf with the Windows
// format set (%c %d %i %u %x %X %s, flags "-#0", width, precision, 'l' for 32-bit values) and its
// 1024-character output limit.
#include <climits>
#include <cstdint>
#include <cstring>
#include "kernel_private.h"

namespace {

const int k_wsprintf_limit = 1024;

struct Out {
    char* buf;
    int n = 0;
    void put(char c) {
        if (n < k_wsprintf_limit - 1) buf[n++] = c;
    }
    void pad(int count, char c) {
        for (int i = 0; i < count; ++i) put(c);
    }
};

// Writes one converted field: prefix (sign or "0x"), digits or text, padded to width.
void emit(Out& o, const char* prefix, const char* body, int len, int width, bool left, bool zero) {
    int plen = (int)strlen(prefix);
    int fill = width - plen - len;
    if (!left && !zero) o.pad(fill, ' ');
    for (int i = 0; i < plen; ++i) o.put(prefix[i]);
    if (!left && zero) o.pad(fill, '0');
    for (int i = 0; i < len; ++i) o.put(body[i]);
    if (left) o.pad(fill, ' ');
}

// Writes v in the base with at least min_digits digits (the precision of an integer field).
int digits(char* out, uint32_t v, unsigned base, bool upper, int min_digits) {
    char tmp[40];
    int n = 0;
    if (min_digits > 32) min_digits = 32;
    if (min_digits == 0 && v == 0) return 0;
    do {
        unsigned d = v % base;
        tmp[n++] = (char)(d < 10 ? '0' + d : (upper ? 'A' : 'a') + d - 10);
        v /= base;
    } while (v || n < min_digits);
    for (int i = 0; i < n; ++i) out[i] = tmp[n - 1 - i];
    return n;
}

} // namespace

W16EXPORT LPSTR lstrcpy(LPSTR dst, LPCSTR src) {
    if (!dst) return nullptr;
    if (!src) src = "";
    memmove(dst, src, strlen(src) + 1);
    return dst;
}

// Copies at most size-1 characters and always ends the copy with a zero.
W16EXPORT LPSTR lstrcpyn(LPSTR dst, LPCSTR src, int size) {
    if (!dst || size <= 0) return dst;
    if (!src) src = "";
    int i = 0;
    for (; i < size - 1 && src[i]; ++i) dst[i] = src[i];
    dst[i] = 0;
    return dst;
}

W16EXPORT LPSTR lstrcat(LPSTR dst, LPCSTR src) {
    if (!dst) return nullptr;
    if (!src) return dst;
    memmove(dst + strlen(dst), src, strlen(src) + 1);
    return dst;
}

W16EXPORT int lstrlen(LPCSTR s) {
    return s ? (int)strlen(s) : 0;
}

// a * b / c rounded to the nearest integer; -1 when c is 0 or the result does not fit.
W16EXPORT int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    int64_t num = (int64_t)a * b, den = c;
    if (den < 0) num = -num, den = -den;
    int64_t r = (num >= 0 ? num + den / 2 : num - den / 2) / den;
    if (r > INT_MAX || r < INT_MIN) return -1;
    return (int)r;
}

W16EXPORT int wvsprintf(LPSTR buf, LPCSTR fmt, va_list args) {
    Out o{buf};
    for (const char* p = fmt; *p; ++p) {
        if (*p != '%') {
            o.put(*p);
            continue;
        }
        const char* start = p++;
        bool left = false, alt = false, zero = false;
        for (;; ++p) {
            if (*p == '-')
                left = true;
            else if (*p == '#')
                alt = true;
            else if (*p == '0')
                zero = true;
            else
                break;
        }
        int width = 0, prec = -1;
        while (*p >= '0' && *p <= '9') width = width * 10 + (*p++ - '0');
        if (*p == '.') {
            prec = 0;
            ++p;
            while (*p >= '0' && *p <= '9') prec = prec * 10 + (*p++ - '0');
        }
        bool lng = false;
        if (*p == 'l' || *p == 'L')
            lng = true, ++p;
        else if (*p == 'h' || *p == 'H')
            ++p;
        char body[40];
        int len;
        switch (*p) {
        case 'c': {
            char c = (char)va_arg(args, int);
            emit(o, "", &c, 1, width, left, false);
            break;
        }
        case 's': {
            const char* s = va_arg(args, const char*);
            if (!s) s = "(null)";
            len = (int)strlen(s);
            if (prec >= 0 && len > prec) len = prec;
            emit(o, "", s, len, width, left, false);
            break;
        }
        case 'd':
        case 'i': {
            // Without 'l' the argument is a 16-bit int, as the original pushed it.
            long v = lng ? (long)(int32_t)va_arg(args, long) : (long)(int16_t)va_arg(args, int);
            uint32_t mag = v < 0 ? (uint32_t)(-(int64_t)v) : (uint32_t)v;
            len = digits(body, mag, 10, false, prec < 0 ? 1 : prec);
            // A precision sets the digits; the 0 flag then pads no further, as in C.
            emit(o, v < 0 ? "-" : "", body, len, width, left, zero && prec < 0);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            uint32_t v =
                lng ? (uint32_t)va_arg(args, unsigned long) : (uint16_t)va_arg(args, unsigned);
            unsigned base = *p == 'u' ? 10 : 16;
            len = digits(body, v, base, *p == 'X', prec < 0 ? 1 : prec);
            const char* prefix = (alt && base == 16 && v) ? (*p == 'X' ? "0X" : "0x") : "";
            emit(o, prefix, body, len, width, left, zero && prec < 0);
            break;
        }
        case '%': o.put('%'); break;
        default:
            // An unknown type is copied as it stands.
            for (const char* q = start; q <= p && *q; ++q) o.put(*q);
            if (!*p) --p;
            break;
        }
    }
    buf[o.n] = 0;
    return o.n;
}

W16EXPORT int wsprintf(LPSTR buf, LPCSTR fmt, ...) {
    va_list args;
    va_start(args, fmt);
    int n = wvsprintf(buf, fmt, args);
    va_end(args);
    return n;
}
