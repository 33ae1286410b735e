// The classes every session has besides the applications' own: registered at session start.
#include "user_private.h"

void user_controls_session_begin() {}
