// The host word of each task (w16/taskword.h): kept beside the task table and dropped when its
// task ends or the session ends, so a new task in a reused slot starts with none.
#include <map>
#include <w16/taskword.h>
#include <w16/kernel.h>
#include <w16/impl/task.h>

namespace {

std::map<HTASK, DWORD_PTR>& words() {
    static auto* m = new std::map<HTASK, DWORD_PTR>;
    return *m;
}

void word_task_end(HTASK task) {
    words().erase(task);
}

void word_session_end() {
    words().clear();
}

const W16TASKHOOKS k_word_hooks = {nullptr, word_session_end, word_task_end, nullptr, nullptr};

struct Registrar {
    Registrar() { w16_task_add_hooks(&k_word_hooks); }
} g_registrar;

} // namespace

W16EXPORT BOOL SetTaskHostWord(HTASK task, DWORD_PTR word) {
    if (!task) task = GetCurrentTask();
    if (!IsTask(task)) return FALSE;
    if (word)
        words()[task] = word;
    else
        words().erase(task);
    return TRUE;
}

W16EXPORT DWORD_PTR GetTaskHostWord(void) {
    auto it = words().find(GetCurrentTask());
    return it == words().end() ? 0 : it->second;
}
