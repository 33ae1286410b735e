// Fibers (fiber.cpp): the stacks the session's tasks run on and the switch between them.
#pragma once

#include <cstddef>

struct W16FIBER;

// The fiber of the process's own stack, to switch away from and back to.
W16FIBER* w16_fiber_main();
// A fiber that starts in entry on a fresh stack of at least stack_size bytes; nullptr on failure.
W16FIBER* w16_fiber_new(void (*entry)(), size_t stack_size);
// Frees a fiber that is not running.
void w16_fiber_delete(W16FIBER* f);
// Saves the current fiber in from and runs to; returns when something switches back to from.
void w16_fiber_switch(W16FIBER* from, W16FIBER* to);
// Leaves the current fiber for good and runs to.
[[noreturn]] void w16_fiber_leave(W16FIBER* to);
// First call of a fiber's entry routine.
void w16_fiber_started();
