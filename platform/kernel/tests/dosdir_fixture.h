// The fixture of the file and DOS service tests: a fresh 8.3-named directory on drive C: for each
// test, the current drive and directory back at C:\, and small writers and readers of host files.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "kernel_private.h"
#include "w16test.h"

struct DosDirTest : testing::Test {
    std::string dos;  // "C:\TSTn"
    std::string host; // its host directory

    void SetUp() override {
        static int serial = 0;
        std::string name = "TST" + std::to_string(++serial);
        dos = "C:\\" + name;
        host = w16test_root() + "/" + name;
        std::filesystem::remove_all(host);
        std::filesystem::create_directories(host);
        w16_set_current_drive(2);
        w16_set_current_dir("C:\\");
    }

    void TearDown() override {
        // A failed check may have left a handle open; the next test starts with none.
        w16_files_close_all();
        w16_set_current_drive(2);
        w16_set_current_dir("C:\\");
        std::error_code ec;
        std::filesystem::remove_all(host, ec);
    }

    // The DOS path of a name below the test directory ("SUB\A.TXT").
    std::string at(const std::string& rel) const { return dos + "\\" + rel; }

    // The host path of a name below the test directory, written with '/'.
    std::string host_at(const std::string& rel) const { return host + "/" + rel; }

    // Writes a host file below the test directory, making its directories.
    void put(const std::string& rel, const std::string& content) const {
        std::filesystem::path p = host_at(rel);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }

    // The content of a host file below the test directory, "" when it is missing.
    std::string get(const std::string& rel) const {
        std::ifstream f(host_at(rel), std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }

    bool exists(const std::string& rel) const {
        struct stat st;
        return stat(host_at(rel).c_str(), &st) == 0;
    }

    // Takes every write permission bit away, as a file DOS shows read-only.
    void make_readonly(const std::string& rel) const { chmod(host_at(rel).c_str(), 0444); }
};
