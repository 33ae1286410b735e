// Helpers every test may use: where the session's drive C: lies on the host, and the host paths
// of built modules.
#pragma once

#include <string>

// Host directory of drive C: of the test session.
const std::string& w16test_root();
// Host path of a deliverable in build/bin, and of a test module in build/test-bin.
std::string w16test_bin(const char* file);
std::string w16test_test_bin(const char* file);
// Makes w16's page printer, under the device name "W16 Page Printer" and writing to the DOS path
// port (a .PNG or .PDF file), the default printer of WIN.INI.
void w16test_set_up_printer(const char* port);
// What a shell command prints on its standard output; *status, when given, its exit status (-1
// when it did not exit).
std::string w16test_output(const std::string& cmd, int* status = nullptr);
// The "Pages:" line pdfinfo prints for a host file, or -1 when pdfinfo cannot read it.
int w16test_pdf_pages(const std::string& host_path);
