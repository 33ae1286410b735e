// The executable filters' fixture files, shared by the tests of both builds, their fuzz seeds and
// the damaged-file sweep: MZ and NE programs from the writer of testing/, PE programs and
// libraries that the MinGW compilers build at test time, copies of them with header fields
// changed at known offsets, and damaged files.
#pragma once

#include <string>
#include <vector>
#include <kvfixture.h>
#include <kvnewriter.h>

#define EXE_FILE_ID 1800

// The files the MinGW compilers build (once a process, into a directory of their own):
// LUMILIB.DLL (named and ordinal-only exports, .edata and .idata of their own), LUMIMRG.DLL
// (the same with those two sections renamed), CONSOLE.EXE (imports from two system modules and by
// ordinal from LUMILIB), GUI.EXE (a windowed program with the C run time), WIDE.EXE (sections
// 64 KB apart, so that addresses need more than 16 bits) and GUI64.EXE (PE32+).
struct ExeBuilt {
    std::string name;
    std::string path; // the host path, for the oracles
    std::vector<BYTE> bytes;
};
const std::vector<ExeBuilt>& exe_mingw_files();
const ExeBuilt& exe_mingw_file(const std::string& name);
// A library of n named exports, built into the same directory; its host path.
std::string exe_mingw_many_exports(int n);

// A PE file's header offsets: the new header, its optional header, and the header and the raw
// data offset of a section by name (0 when absent).
DWORD exe_pe_header(const std::vector<BYTE>& f);
DWORD exe_pe_optional(const std::vector<BYTE>& f);
DWORD exe_pe_section_header(const std::vector<BYTE>& f, const char* name);
DWORD exe_pe_section_raw(const std::vector<BYTE>& f, const char* name);
// A copy with a word or a double word changed at an offset.
std::vector<BYTE> exe_patch16(std::vector<BYTE> f, size_t at, WORD v);
std::vector<BYTE> exe_patch32(std::vector<BYTE> f, size_t at, DWORD v);

// The MZ and NE files of the writer: a bare DOS program (1 page, 2 header paragraphs, no extra
// paragraphs, e_cblp 0, e_maxalloc 0), one shorter than 64 bytes, one whose e_lfanew points into
// its header, a file without "MZ", and NE programs with the flags and tables of the edge cases.
std::vector<KvFixture> exe_writer_fixtures();
// The PE files, their copies with changed fields, and damaged files of every kind.
std::vector<KvFixture> exe_pe_fixtures();
std::vector<KvFixture> exe_damaged_fixtures();
// Every fixture of the three lists.
std::vector<KvFixture> exe_all_fixtures();
const KvFixture& exe_fixture(const std::string& name);

// The NE edge-case program: flags 0x0302, other flags 0x08, Windows 3.10, linker 5.01, shift 9,
// a code and a data segment and the segment 0x0010/0/0x0D60/0x2000.
KvNeDesc exe_ne_edge();
