// Test helper of the installer's end-to-end tests: the distribution that tools/mkdist makes (once
// per test executable), drive trees of each case's own with the files a user keeps there, and
// runs of the launcher with an answers file on them.
#pragma once

#include <map>
#include <string>
#include <vector>

// The host directory of the distribution (DISK1, DISK2), made at first use.
const std::string& setuprun_dist();

// One drive C: of a case, with a Windows directory holding WRITE.EXE and the user's files:
// C:\AUTOEXEC.BAT, C:\CONFIG.SYS, C:\WINDOWS\NOTES.TXT, C:\OTHER\LETTER.TXT, C:\OTHER\NUDGIT.EXE
// and a user group "Main" (C:\WINDOWS\MAIN.GRP) holding an item "Orvanel 3 Help".
struct SetupTree {
    std::string root;                   // host directory of C:
    std::vector<std::string> sentinels; // names below root, '/' separated
    std::map<std::string, std::string> before;

    explicit SetupTree(const std::string& name);
    void put(const std::string& rel, const std::string& text);
    std::string get(const std::string& rel) const;
    bool has(const std::string& rel) const;
    // Every file below root, '/' separated, sorted.
    std::vector<std::string> files() const;
    // The same without the files w16 makes in any session (the Windows directory's INI files and
    // its system directory).
    std::vector<std::string> user_files() const;
    // Sentinels whose bytes changed since the tree was made.
    std::vector<std::string> changed_sentinels() const;
    // Runs build/bin/w16 --log --answers with the script on the program and its arguments, with
    // drive A: the distribution's DISK1 (or the directory given) and extra settings "NAME=VALUE";
    // answers the exit status, with what it wrote in *out.
    int run(const std::string& answers, const std::string& program, std::string* out,
            const std::vector<std::string>& settings = {}, const std::string& disk = "") const;
};

// A value of an INI text file (host path), "" when missing; sections and keys ignore case.
std::string setuprun_ini(const std::string& host, const std::string& section,
                         const std::string& key);
// The SHA-256 of a host file's bytes, in hex ("" when missing).
std::string setuprun_hash(const std::string& host);
