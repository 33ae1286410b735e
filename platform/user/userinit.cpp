// USER's part in the life of a session and its tasks: the state made at session start, what a
// task leaves behind when it ends (its windows, timers and queue), and the end of the session.
#include "user_private.h"
#include <w16/impl/task.h>
#include <w16/impl/dde_impl.h>

namespace {

void session_begin() {
    user_classes_session_begin();
    user_input_session_begin();
    user_focus_session_begin();
    user_messages_session_begin();
    user_timers_session_begin();
    user_paint_session_begin();
    user_windows_session_begin();
    user_controls_session_begin();
    w16_shell_start();
}

void task_end(HTASK task) {
    user_destroy_task_windows(task);
    user_timers_task_end(task);
    user_queues_task_end(task);
}

void session_end() {
    user_windows_session_end();
    user_menus_session_end();
    user_menutrack_session_end();
    user_clipboard_session_end();
    user_cursors_session_end();
    user_messages_session_end();
    user_classes_session_end();
    user_paint_session_end();
}

const W16TASKHOOKS k_user_hooks = {session_begin, session_end,    task_end,
                                   nullptr,       user_test_idle, user_classes_module_freed,
                                   nullptr};

struct Registrar {
    Registrar() { w16_task_add_hooks(&k_user_hooks); }
} g_registrar;

} // namespace
