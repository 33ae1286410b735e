// The program directory of kvxview runs in tests: the build's kvxview and libraries, the display
// engines the test names.
#include "kvxprogram.h"
#include <filesystem>
#include "w16test.h"

// Empties and recreates the directory, so that nothing from an earlier run can be found in it,
// then copies kvxview and the wanted libraries and finally the named engines under their new
// names.
std::string kvx_program_dir(const std::string& name, std::initializer_list<KvxEngine> engines,
                            std::initializer_list<const char*> without) {
    namespace fs = std::filesystem;
    std::string dir = w16test_root() + "/" + name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path bin = fs::path(w16test_bin("kvxview")).parent_path();
    for (const auto& e : fs::directory_iterator(bin)) {
        std::string file = e.path().filename().string();
        bool dll = file.size() > 4 && file.substr(file.size() - 4) == ".DLL";
        for (const char* w : without) dll = dll && file != w;
        if ((dll && file.rfind("KD89", 0) != 0) || file == "kvxview")
            fs::copy_file(e.path(), dir + "/" + file);
    }
    // copy_file throws when its target exists, so an engine's new name must differ from those of
    // the libraries already copied.
    for (const KvxEngine& e : engines)
        fs::copy_file(e.test_bin ? w16test_test_bin(e.file) : w16test_bin(e.file),
                      dir + "/" + e.as);
    return dir;
}
