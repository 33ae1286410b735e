// Test helper: the Debian tools a test runs as its oracle or fixture maker. Files go to a
// directory of the test's own on the host, commands run through the shell with their standard
// output caught, and Debian's own Python (/usr/bin/python3) runs inline scripts.
#pragma once

#include <string>
#include <vector>
#include <w16/types.h>

// A fresh empty directory on the host under the session's drive C:, named for the caller.
std::string kvtool_dir(const std::string& name);
// Writes bytes to a host file (its directory made first); reads one whole ("" or empty when it
// cannot be read).
void kvtool_write(const std::string& path, const std::vector<BYTE>& bytes);
std::vector<BYTE> kvtool_read(const std::string& path);
// Runs a shell command; answers its exit status, its standard output in *out when given.
int kvtool_run(const std::string& cmd, std::string* out = nullptr);
// Runs a Python script with Debian's interpreter, the arguments after it; as kvtool_run.
int kvtool_python(const std::string& script, const std::vector<std::string>& args,
                  std::string* out = nullptr);
// A text quoted for the shell.
std::string kvtool_quote(const std::string& s);
// Whether a command of that name is on the path.
bool kvtool_have(const std::string& tool);
// Writes bytes as a file of the given name in a fresh directory named dir (kvtool_dir), runs
// "command NAME" there with its errors dropped and answers what it prints, or with out_file the
// file it wrote there; "failed" when the command fails or writes no such file.
std::string kvtool_run_on(const std::string& dir, const std::string& command,
                          const std::vector<BYTE>& bytes, const std::string& name,
                          const std::string& out_file = "");
// Runs the kvxview at the given path as kvtool_run_on runs a command ("kvxview ARGS NAME" in a
// fresh directory named dir), with a drive root of its own in that directory.
std::string kvtool_kvxview(const std::string& kvxview, const std::string& dir,
                           const std::string& args, const std::vector<BYTE>& bytes,
                           const std::string& name, const std::string& out_file = "");
