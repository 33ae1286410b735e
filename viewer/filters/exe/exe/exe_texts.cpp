// The fixed texts of the older executable filter, carried in its own data: the report's texts as
// the localization library words them, and the few this build words in its own way.
#include <kvexetexts.h>
#include "exe_old.h"

namespace {

struct ExeOldText {
    WORD text;
    const char* words;
};

// The wordings of this build where they are not the report's texts: titles, two operating
// systems, the labels of lines without one (empty here), and the places whose text is another's.
const ExeOldText k_own[] = {
    {13100, "MS-DOS EXECUTABLE FILE"},
    {13103, "DYNAMIC LINK LIBRARY FILE"},
    {13104, "WINDOWS EXECUTABLE FILE"},
    {13106, "Microsoft/IBM OS/2"},
    {13108, "Microsoft DOS4.x"},
    {EXET_BLANK, ""},
    {EXET_PETITLE, "WINDOWS NT PORTABLE EXECUTABLE FILE"},
    {EXET_PETITLEDLL, "WINDOWS NT PORTABLE EXECUTABLE"},
    {EXET_OTHERISSET, " is Set"},
    {EXET_NESTACK, "Initial Stack Size:"},
    {EXET_PELINKER, "Link Version:"},
};

// The report's texts, in rising order.
const ExeOldText k_report[] = {
#define EXE_OLD_TEXT(n, words) {n, words},
    KV_EXE_TEXTS(EXE_OLD_TEXT)
#undef EXE_OLD_TEXT
};

} // namespace

const char* exe_old_words(WORD text) {
    for (const ExeOldText& t : k_own)
        if (t.text == text) return t.words;
    WORD lo = 0, hi = (WORD)(sizeof k_report / sizeof k_report[0]);
    while (lo < hi) {
        WORD mid = (WORD)((lo + hi) / 2);
        if (k_report[mid].text == text) return k_report[mid].words;
        if (k_report[mid].text < text)
            lo = (WORD)(mid + 1);
        else
            hi = mid;
    }
    return "";
}
