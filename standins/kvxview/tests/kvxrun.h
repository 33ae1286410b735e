// What kvxview's tests share: running the tool as a user does (its output, errors and status)
// in a session root of its own, the files it is given, and the pictures it saves.
#pragma once

#include <string>
#include <vector>
#include "w16test.h"

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb; // 3 bytes a pixel
};

// Reads a PNG as 8-bit RGB; false when it cannot be read.
bool read_png(const std::string& path, Image* out);

struct ToolRun {
    int status;
    std::string out, err;
};

// Runs kvxview (the built one, or another copy) with arguments in a session root of its own.
ToolRun kvxview(const std::string& args, const std::string& program = w16test_bin("kvxview"));
// Runs kvxview with arguments and a picture of its own named for the case, read back into *img
// (left empty when none was written).
ToolRun picture(const std::string& args, const std::string& name, Image* img);
// Writes a file of the test's own; its host path.
std::string write_file(const char* name, const std::string& bytes);
// Runs a shell command; its standard output (empty when it fails).
std::string shell_output(const std::string& cmd, int* status = nullptr);
