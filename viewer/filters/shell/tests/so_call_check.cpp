// A source the typed stream-output call must accept (SO_CHECK 0) or refuse: too few arguments
// for the id (1), a number where the id takes a record (2). The shell's CMake builds each form;
// its check passes only when the first compiles and the others do not.
#include <vwshell.h>

WORD so_check(VWSOBLOCK* so, BYTE* record) {
#if SO_CHECK == 0
    return so_call<SO_PUTCHARATTR>(so, 2, 1) + so_call<SO_PUTTABSTOP>(so, record);
#elif SO_CHECK == 1
    (void)record;
    return so_call<SO_PUTCHARATTR>(so, 2);
#else
    (void)record;
    return so_call<SO_PUTTABSTOP>(so, 10);
#endif
}
