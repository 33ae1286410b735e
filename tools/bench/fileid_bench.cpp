// Benchmark of identification: writes 10,000 small files made from the identification samples
// into a directory of a fresh drive C:, identifies every one by DOS path through KV89FI as the
// viewer does, and runs `file -b` over the same files; prints files per second of both, the best
// of three rounds each, as "figure<TAB>ours<TAB>peer".
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <w16/impl/kernel_impl.h>
#include <kvidsamples.h>
#include "fi_exports.h"

namespace fs = std::filesystem;

namespace {

constexpr int k_files = 10000;
constexpr int k_rounds = 3;

struct BENCHFILE {
    std::string dos;  // the DOS path identification opens
    std::string host; // the host path `file` reads
    FITYPEID id;      // the id its sample is identified as
};

// The extension of a sample's file name with its dot, or nothing.
std::string extension_of(const char* file) {
    std::string name = file;
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? "" : name.substr(dot);
}

// Writes the files, taking the samples in turn; each file keeps its sample's extension.
std::vector<BENCHFILE> write_files(const fs::path& root) {
    fs::create_directories(root / "BENCH");
    std::vector<BENCHFILE> files;
    auto samples = kvid_samples();
    for (int i = 0; i < k_files; ++i) {
        const KvIdSample& s = samples[i % samples.size()];
        char name[16];
        snprintf(name, sizeof name, "F%07d", i);
        std::string file = name + extension_of(s.file);
        BENCHFILE b{"C:\\BENCH\\" + file, (root / "BENCH" / file).string(), s.id};
        std::vector<BYTE> bytes = kvid_sample_bytes(s);
        std::ofstream(b.host, std::ios::binary)
            .write((const char*)bytes.data(), (std::streamsize)bytes.size());
        files.push_back(b);
    }
    return files;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Identifies every file once; false when one cannot be opened or is not its sample's format.
bool identify_all(const std::vector<BENCHFILE>& files) {
    for (const BENCHFILE& f : files) {
        FITYPEID id = 0;
        if (_FIIDFILE(IOSPEC_DOSPATH, (LPVOID)f.dos.c_str(), 0, &id) != 0 || id != f.id) {
            fprintf(stderr, "fileid_bench: %s: expected %u, got %u\n", f.dos.c_str(), f.id, id);
            return false;
        }
    }
    return true;
}

// Runs `file -b -f LIST` with its output into out; false when it cannot run or fails.
bool run_file(const std::string& list, const std::string& out) {
    posix_spawn_file_actions_t acts;
    posix_spawn_file_actions_init(&acts);
    posix_spawn_file_actions_addopen(&acts, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char* argv[] = {(char*)"file", (char*)"-b", (char*)"-f", (char*)list.c_str(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "file", &acts, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&acts);
    int status = 0;
    if (rc != 0 || waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Counts the lines of a file.
long count_lines(const std::string& path) {
    std::ifstream in(path);
    long n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
}

} // namespace

int main() {
    char tmpl[] = "/tmp/w16bench-XXXXXX";
    if (!mkdtemp(tmpl)) return 2;
    fs::path root = tmpl;
    W16SESSIONOPTS opts{tmpl, 0};
    if (w16_session_begin(&opts) != 0) {
        fprintf(stderr, "fileid_bench: cannot start a w16 session\n");
        return 2;
    }
    std::vector<BENCHFILE> files = write_files(root);
    std::string list = (root / "list.txt").string(), out = (root / "file.out").string();
    {
        std::ofstream l(list);
        for (const BENCHFILE& f : files) l << f.host << '\n';
    }
    double ours = 1e30, peer = 1e30;
    bool ok = true;
    for (int r = 0; r < k_rounds && ok; ++r) {
        auto start = std::chrono::steady_clock::now();
        ok = identify_all(files);
        ours = std::min(ours, seconds_since(start));
        start = std::chrono::steady_clock::now();
        ok = ok && run_file(list, out);
        peer = std::min(peer, seconds_since(start));
        if (ok && count_lines(out) != k_files) {
            fprintf(stderr, "fileid_bench: file -b answered %ld lines for %d files\n",
                    count_lines(out), k_files);
            ok = false;
        }
    }
    w16_session_end();
    std::error_code ec;
    fs::remove_all(root, ec);
    if (!ok) return 1;
    printf("identify 10,000 small files (files/s)\t%.0f\t%.0f\n", k_files / ours, k_files / peer);
    return 0;
}
