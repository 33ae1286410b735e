// kvxview's output options: the selection copied to the clipboard in one format and written to a
// file (--copy, --copy-format), and saved as RTF (--save-rtf).
#pragma once

#include <string>
#include <w16/w16.h>

struct KvxCopyOptions {
    std::string copy;            // --copy OUT
    std::string format = "text"; // --copy-format
    std::string save_rtf;        // --save-rtf OUT
};

// The usage lines of the options.
extern const char kvxcopy_usage[];
// Whether an option is one of these that takes a value.
bool kvxcopy_valued(const std::string& option);
// Takes an option with its value: -1 not one of these, 0 taken, 2 a bad value (said).
int kvxcopy_parse(const std::string& option, const std::string& value, KvxCopyOptions* o);
// Whether any of these options was given.
bool kvxcopy_wanted(const KvxCopyOptions& o);
// Does what the options ask of the view window (the whole document selected first unless
// selected is set); answers the exit status: 0 done, 1 output not written, 4 the format was not
// rendered, 5 the view window refused (its answer on standard error).
int kvxcopy_run(HWND view, HWND owner, const KvxCopyOptions& o, bool selected);
