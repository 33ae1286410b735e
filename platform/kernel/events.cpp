// The session's event record for hosts that show what a program does: message boxes, WinExec
// calls and DDE commands are each reported, as they happen, to the sink a host installed.
#include <w16/impl/kernel_impl.h>
#include <w16/impl/testapi.h>

namespace {

std::function<void(const char*, const std::string&)>& sink() {
    static auto* s = new std::function<void(const char*, const std::string&)>;
    return *s;
}

} // namespace

W16API void w16_event(const char* kind, const std::string& text) {
    if (sink()) sink()(kind, text);
}

W16API void w16_test_on_event(std::function<void(const char*, const std::string&)> fn) {
    sink() = std::move(fn);
}
