// The host word of a task: one pointer-sized value a host keeps for each of its tasks, which the
// libraries that task calls read back. It stands for the word an outside host kept in each
// task's stack segment (the forms host keeps its service table there); a task that was given
// none reads 0.
#pragma once

#include "types.h"

// Sets the word of the task (0: the current task); FALSE for a handle that is no live task.
W16EXPORT BOOL SetTaskHostWord(HTASK task, DWORD_PTR word);
// The word of the current task (the task a cross-task SendMessage acts for, as its stack would
// be the receiver's), 0 when none was set.
W16EXPORT DWORD_PTR GetTaskHostWord(void);
