// The bail-out: one armed catch point, nested arming ignored, code 0 carried as -1, unarmed
// bail-outs and faults passed on, faults inside a catch point turned into their codes, and the
// fault handler registered with TOOLHELP while it has users.
#include <gtest/gtest.h>
#include <w16/impl/testapi.h>
#include <kvutil.h>

namespace {

// Runs body as an outermost message: a catch point on its own buffer, armed for the message.
template <class F> int outermost(CATCHBUF* buf, F&& body) {
    // Answers 0 when body runs to its end and the bail-out's code when it does not. A bail-out
    // skips the pop, which is harmless because it disarms itself. The pop depends on armed, so
    // that a nested call whose push was ignored does not disarm the outer catch point.
    return w16_catch(buf, [&] {
        BOOL armed = UTPUSHBAILOUT(buf);
        body();
        if (armed) UTPOPBAILOUT();
    });
}

TEST(BailOut, CodesReachTheCatchPoint) {
    struct Case {
        const char* name;
        SHORT code;
        // What the catch point receives. A code of 0 has to arrive as something else, since 0
        // already means that nothing was thrown.
        int landed;
    };
    const Case cases[] = {{"no_memory", UTBAIL_NOMEMORY, 1},
                          {"filter", UTBAIL_FILTER, 2},
                          {"zero_becomes_bad_chunk", 0, -1},
                          {"bad_chunk", UTBAIL_BADCHUNK, -1},
                          {"negative_kept", -7, -7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CATCHBUF buf;
        int r = outermost(&buf, [&] { _UTBAILOUT(c.code); });
        EXPECT_EQ(r, c.landed) << "expected " << c.landed << ", got " << r;
        // The bail-out disarmed itself, so the next message can arm again.
        EXPECT_TRUE(UTPUSHBAILOUT(&buf));
        // Undoes the arming just checked, so the next case starts with nothing armed.
        UTPOPBAILOUT();
    }
}

TEST(BailOut, NestedPushIsIgnoredAndThrowLandsAtTheFirst) {
    CATCHBUF outer, inner;
    bool inner_landed = false;
    int r = outermost(&outer, [&] {
        // The inner buffer is a valid catch point but was never armed. The bail-out goes straight
        // to the outer one, and the statement after this call does not run.
        int in = w16_catch(&inner, [&] {
            EXPECT_FALSE(UTPUSHBAILOUT(&inner)) << "expected the nested push to answer 0";
            _UTBAILOUT(UTBAIL_STOREIO);
        });
        inner_landed = true;
        (void)in;
    });
    EXPECT_FALSE(inner_landed) << "expected the throw to pass the inner buffer";
    EXPECT_EQ(r, UTBAIL_STOREIO);
}

TEST(BailOut, UnarmedBailOutReturns) {
    bool carried_on = false;
    _UTBAILOUT(UTBAIL_NOMEMORY);
    carried_on = true;
    EXPECT_TRUE(carried_on);
}

TEST(BailOut, PopDisarms) {
    CATCHBUF buf;
    int r = w16_catch(&buf, [&] {
        ASSERT_TRUE(UTPUSHBAILOUT(&buf));
        UTPOPBAILOUT();
        // With nothing armed this returns normally, so the body ends and the catch point answers
        // 0.
        _UTBAILOUT(UTBAIL_FILTER);
    });
    EXPECT_EQ(r, 0) << "expected no jump after the pop";
}

TEST(FaultHandler, FaultsOutsideACatchPointArePassedOn) {
    // An answer of 0 passes the fault on. Both numbers are ones the handler turns into bail-outs
    // when a catch point is armed.
    EXPECT_EQ(EXCEPTIONHANDLER(0), 0);
    EXPECT_EQ(EXCEPTIONHANDLER(13), 0);
}

TEST(FaultHandler, FaultsInsideACatchPointBailOut) {
    struct Case {
        const char* name;
        WORD interrupt;
        int landed;
    };
    // Only 0 and 13 become codes. 0x8000 and 0x800D are the same numbers with the top bit set and
    // have to be left alone, so the whole word counts and not just its low byte. A landing of 0
    // means the handler returned and body finished.
    const Case cases[] = {{"divide_error", 0, UTBAIL_DIVZERO},
                          {"general_protection", 13, UTBAIL_GPFAULT},
                          {"other_interrupt", 6, 0},
                          {"not_a_fault", 0x8000, 0},
                          {"not_a_fault_gp", 0x800D, 0}};
    UTINITHANDLER();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CATCHBUF buf;
        int r = outermost(&buf, [&] { EXCEPTIONHANDLER(c.interrupt); });
        EXPECT_EQ(r, c.landed) << "expected " << c.landed << ", got " << r;
    }
    UTDEINITHANDLER();
}

TEST(FaultHandler, RegisteredWithToolhelpWhileItHasUsers) {
    HTASK self = GetCurrentTask();
    FARPROC handler = W16_PROC(EXCEPTIONHANDLER);
    // Holds only if each earlier test gave back the uses it took.
    ASSERT_EQ(w16_test_interrupt_callback(self), nullptr);
    // Each step: take (+1) or give back (-1) a use, then whether the handler is registered.
    const struct {
        const char* name;
        int step;
        // The uses run 1, 2, 1, 0, 0, 1, 0. The surplus give-back has to stop at 0: a count of -1
        // would make the next take reach 0 and register nothing.
        bool registered;
    } steps[] = {{"first_use_registers", +1, true},
                 {"second_use", +1, true},
                 {"one_use_left", -1, true},
                 {"last_use_unregisters", -1, false},
                 {"use_given_back_too_often", -1, false},
                 {"registers_again", +1, true},
                 {"unregisters_again", -1, false}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.step > 0)
            UTINITHANDLER();
        else
            UTDEINITHANDLER();
        FARPROC got = w16_test_interrupt_callback(self);
        EXPECT_EQ(got, s.registered ? handler : nullptr)
            << "expected the handler " << (s.registered ? "registered" : "not registered");
    }
}

TEST(FaultHandler, TheRegisteredCallbackTurnsADivideErrorIntoABailOut) {
    UTINITHANDLER();
    // The callback is fetched from TOOLHELP's registration and called directly, so no real divide
    // error is raised.
    auto callback = reinterpret_cast<WORD (*)(WORD)>(w16_test_interrupt_callback(GetCurrentTask()));
    ASSERT_NE(callback, nullptr);
    CATCHBUF buf;
    int r = outermost(&buf, [&] { callback(0); });
    EXPECT_EQ(r, UTBAIL_DIVZERO) << "expected " << UTBAIL_DIVZERO << ", got " << r;
    // The bail-out above disarmed the catch point, so the same callback now returns to its caller.
    EXPECT_EQ(callback(0), 0) << "expected a divide error with nothing armed to be passed on";
    UTDEINITHANDLER();
}

} // namespace
