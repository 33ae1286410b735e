// Test helper: the DOS paths of built modules, for the tests that load filters by path.
#include <w16/impl/kernel_impl.h>
#include "chdoc.h"
#include "w16test.h"

std::string chdoc_bin_path(const char* file) {
    return w16_host_to_dos(w16test_bin(file));
}

std::string chdoc_test_bin_path(const char* file) {
    return w16_host_to_dos(w16test_test_bin(file));
}
