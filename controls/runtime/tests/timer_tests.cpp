// The shared timer against windows that act as the product's controls do: the lead answers
// WM_TIMER with BVTIMERPROC and every window logs its BVM_TIMERTICK. Order, the lead, growth past
// 20 windows, due times, re-entry, unhooking during a tick, destroyed windows, a task that made
// the system timer and ended, design mode.
#include <algorithm>
#include <functional>
#include <map>
#include <w16/impl/task.h>
#include "bvtest.h"

namespace {

std::vector<std::string> g_ticks;     // "name@time" of each BVM_TIMERTICK
std::vector<std::string> g_forwarded; // names of windows that got the forwarded WM_TIMER
std::map<HWND, std::function<void()>> g_on_tick;

std::string name_of(HWND h) {
    char text[32];
    GetWindowText(h, text, sizeof text);
    return text;
}

LRESULT tick_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER && wp == 1 && lp == 0) {
        g_forwarded.push_back(name_of(h));
        BVTIMERPROC();
        return 0;
    }
    if (msg == BVM_TIMERTICK) {
        EXPECT_EQ(wp, 1u);
        g_ticks.push_back(name_of(h) + "@" + std::to_string(GetTickCount()));
        auto it = g_on_tick.find(h);
        if (it != g_on_tick.end()) {
            auto f = it->second;
            f();
        }
        return 0;
    }
    if (msg == WM_DESTROY) BVUNHOOKTIMER(h);
    return DefWindowProc(h, msg, wp, lp);
}

HWND tick_window(const char* name) {
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = tick_proc;
        wc.hInstance = w16_self_instance();
        wc.lpszClassName = "BVTICK";
        RegisterClass(&wc);
        registered = true;
    }
    return CreateWindow("BVTICK", name, WS_POPUP, 0, 0, 10, 10, 0, 0, w16_self_instance(), nullptr);
}

// The names ticked, without times.
std::vector<std::string> names(const std::vector<std::string>& ticks) {
    std::vector<std::string> out;
    for (const std::string& t : ticks) out.push_back(t.substr(0, t.find('@')));
    return out;
}

// How many ticks the window named got.
long ticks_of(const char* name) {
    std::vector<std::string> n = names(g_ticks);
    return std::count(n.begin(), n.end(), name);
}

class Timer : public HostTest {
  protected:
    // Starts each test just after a tick of the system timer, which runs on from earlier tests,
    // so ticks fall 50, 100, ... ms after the test's first registrations.
    void SetUp() override {
        HostTest::SetUp();
        g_on_tick.clear();
        g_forwarded.clear();
        HWND probe = window("probe");
        BVHOOKTIMER(probe, 1);
        for (int i = 0; i < 10 && g_forwarded.empty(); ++i) run(10);
        BVUNHOOKTIMER(probe);
        g_ticks.clear();
        g_forwarded.clear();
    }
    void TearDown() override {
        for (HWND h : windows_)
            if (IsWindow(h)) DestroyWindow(h);
        EXPECT_EQ(BVTIMERPROC(), 3) << "the table outlived its windows";
        HostTest::TearDown();
    }
    HWND window(const char* name) {
        windows_.push_back(tick_window(name));
        return windows_.back();
    }
    // Advances the clock in steps of 10 ms, the host's own messages and the other tasks running
    // at each step, as a message loop would.
    void run(DWORD ms) {
        for (DWORD t = 0; t < ms; t += 10) {
            w16_test_advance(10);
            MSG m;
            while (PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) DispatchMessage(&m);
        }
    }
    std::vector<HWND> windows_;
};

TEST_F(Timer, DesignModeAndIntervalZeroDoNothing) {
    HWND a = window("a");
    fh_set_run_mode(BVMODE_DESIGN);
    EXPECT_EQ(BVHOOKTIMER(a, 100), 0);
    EXPECT_EQ(BVTIMERPROC(), 3) << "no table was made";
    EXPECT_EQ(BVUNHOOKTIMER(a), 0) << "design mode answers 0";
    fh_set_run_mode(BVMODE_RUN);
    EXPECT_EQ(BVHOOKTIMER(a, 0), 0);
    EXPECT_EQ(BVTIMERPROC(), 3);
    EXPECT_EQ(BVUNHOOKTIMER(a), 3) << "no table";
}

TEST_F(Timer, RowsStayInIntervalOrderAndTheShortestLeads) {
    HWND a = window("a500"), b = window("b100"), c = window("c300");
    EXPECT_EQ(BVHOOKTIMER(a, 500), 0);
    EXPECT_EQ(BVHOOKTIMER(b, 100), 0);
    EXPECT_EQ(BVHOOKTIMER(c, 300), 0);
    EXPECT_EQ(BVHOOKTIMER(b, 700), 1) << "already registered";
    run(500);
    std::vector<std::string> want = {"b100", "b100", "b100", "c300", "b100", "b100", "a500"};
    EXPECT_EQ(names(g_ticks), want) << "b keeps its first interval of 100";
    ASSERT_FALSE(g_forwarded.empty());
    for (const std::string& f : g_forwarded) ASSERT_EQ(f, "b100") << "only the lead gets WM_TIMER";
    EXPECT_EQ(g_forwarded.size(), 10u) << "every 50 ms tick is forwarded";
    EXPECT_EQ(BVUNHOOKTIMER(window("x")), 1) << "not registered";
    EXPECT_EQ(BVUNHOOKTIMER(b), 0);
    g_forwarded.clear();
    run(100);
    EXPECT_EQ(g_forwarded, std::vector<std::string>(2, "c300")) << "the next row leads";
    BVUNHOOKTIMER(c);
    EXPECT_EQ(BVUNHOOKTIMER(a), 0);
    EXPECT_EQ(BVTIMERPROC(), 3) << "the last window freed the table";
}

TEST_F(Timer, TheTableGrowsPastTwentyWindowsKeepingItsOrder) {
    // Descending intervals: each new window goes to row 0 and pushes the others down.
    std::vector<HWND> w;
    for (int i = 0; i < 45; ++i) {
        char name[8];
        wsprintf(name, "w%02d", i);
        w.push_back(window(name));
        ASSERT_EQ(BVHOOKTIMER(w.back(), (WORD)(2000 - 10 * i)), 0) << "window " << i;
    }
    run(2000);
    // The first walk at which every window is due ticks them all in ascending interval order.
    std::vector<std::string> all;
    for (int i = 44; i >= 0; --i) {
        char name[8];
        wsprintf(name, "w%02d", i);
        all.push_back(name);
    }
    std::vector<std::string> got = names(g_ticks);
    ASSERT_GE(got.size(), 45u);
    std::vector<std::string> first(got.begin(), got.begin() + 45);
    EXPECT_EQ(first, all);
    for (HWND h : w) BVUNHOOKTIMER(h);
}

TEST_F(Timer, AGrowthThatCannotBeAllocatedAnswers2AndLeavesTheTableAsItWas) {
    std::vector<HWND> w;
    for (int i = 0; i < 19; ++i) {
        char name[8];
        wsprintf(name, "r%02d", i);
        w.push_back(window(name));
        ASSERT_EQ(BVHOOKTIMER(w.back(), (WORD)(100 * (i + 1))), 0);
    }
    HWND extra = window("extra");
    w16_test_alloc_failure(0);
    EXPECT_EQ(BVHOOKTIMER(extra, 50), 2) << "row 0 needs the rows moved down, and room for it";
    DWORD calls = 0, failed = 0;
    w16_test_alloc_counts(&calls, &failed);
    w16_test_alloc_failure(-1);
    EXPECT_EQ(failed, 1u) << "the growth was tried";
    EXPECT_EQ(BVUNHOOKTIMER(extra), 1) << "the window was not registered";
    run(1000);
    // The walks of ticks every 50 ms over the rows in their order, as the table should hold them.
    std::vector<std::string> want;
    std::vector<DWORD> last(19, 0);
    for (DWORD t = 50; t <= 1000; t += 50)
        for (int i = 0; i < 19; ++i)
            if (t - last[(size_t)i] >= (DWORD)(100 * (i + 1) - 1)) {
                char name[8];
                wsprintf(name, "r%02d", i);
                want.push_back(name);
                last[(size_t)i] = t;
            }
    EXPECT_EQ(names(g_ticks), want) << "the rows kept their order";
    EXPECT_EQ(BVHOOKTIMER(extra, 50), 0) << "with memory, the table grows";
    g_forwarded.clear();
    run(50);
    EXPECT_EQ(g_forwarded, std::vector<std::string>{"extra"}) << "the new row 0 leads";
    for (HWND h : w) BVUNHOOKTIMER(h);
    BVUNHOOKTIMER(extra);
}

TEST_F(Timer, AWindowIsFirstDueOneIntervalLessAMillisecondAfterItWasHooked) {
    HWND lead = window("lead"), slow = window("slow");
    BVHOOKTIMER(lead, 50);
    DWORD hooked = GetTickCount();
    BVHOOKTIMER(slow, 1000);
    run(1100);
    for (const std::string& t : g_ticks) {
        if (t.rfind("slow@", 0) != 0) continue;
        DWORD at = (DWORD)std::stoul(t.substr(5));
        EXPECT_GE(at - hooked, 999u);
        EXPECT_LT(at - hooked, 1050u) << "the first walk that came after 999 ms";
        break;
    }
    EXPECT_EQ(ticks_of("slow"), 1);
    BVUNHOOKTIMER(lead);
    BVUNHOOKTIMER(slow);
}

TEST_F(Timer, AWalkIsNotEnteredTwiceAndSurvivesUnhookingDuringATick) {
    HWND a = window("a"), b = window("b"), c = window("c");
    BVHOOKTIMER(a, 50);
    BVHOOKTIMER(b, 60);
    BVHOOKTIMER(c, 70);
    static int reentry;
    reentry = -1;
    g_on_tick[a] = [] { reentry = BVTIMERPROC(); };
    g_on_tick[b] = [=] { BVUNHOOKTIMER(c); };
    run(100);
    EXPECT_EQ(reentry, 0) << "a walk inside a walk answers 0 at once";
    EXPECT_EQ(names(g_ticks), (std::vector<std::string>{"a", "a", "b"}))
        << "c went during b's tick, before its turn";
    // Unhooking everything during a tick frees the table; hooking again renews it, which ends
    // the walk before b's row of the new table.
    g_ticks.clear();
    g_on_tick.clear();
    g_on_tick[a] = [=] {
        g_on_tick.clear();
        BVUNHOOKTIMER(a);
        BVUNHOOKTIMER(b);
        BVHOOKTIMER(c, 10);
        BVHOOKTIMER(b, 20);
    };
    run(50);
    EXPECT_EQ(names(g_ticks), (std::vector<std::string>{"a"}));
    g_ticks.clear();
    run(50);
    EXPECT_EQ(names(g_ticks), (std::vector<std::string>{"c", "b"})) << "the new table ticks";
    BVUNHOOKTIMER(b);
    BVUNHOOKTIMER(c);
}

// A window procedure that does not unhook when it is destroyed.
LRESULT careless_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DESTROY) return 0;
    return tick_proc(h, msg, wp, lp);
}

TEST_F(Timer, RowsOfDestroyedWindowsGoAtTheNextWalkAndTheLeadPassesOn) {
    HWND lead = window("lead"), other = window("other");
    BVHOOKTIMER(lead, 50);
    BVHOOKTIMER(other, 100);
    SetWindowLong(lead, GWL_WNDPROC, (LONG_PTR)careless_proc);
    DestroyWindow(lead);
    run(200);
    EXPECT_EQ(names(g_ticks), std::vector<std::string>(2, "other"));
    EXPECT_EQ(g_forwarded, std::vector<std::string>(4, "other")) << "other leads now";
    EXPECT_EQ(BVUNHOOKTIMER(other), 0);
    EXPECT_EQ(BVTIMERPROC(), 3) << "the dead row went with it";
}

HWND g_task_window;

// A task that hooks a window of its own first, then waits to be told to end.
int hooking_task(HINSTANCE, HINSTANCE, LPSTR, int) {
    fh_install();
    g_task_window = tick_window("task");
    BVHOOKTIMER(g_task_window, 50);
    MSG m;
    while (GetMessage(&m, 0, 0, 0)) DispatchMessage(&m);
    return 0;
}

TEST_F(Timer, TicksGoOnAfterTheTaskThatMadeTheSystemTimerEnded) {
    HTASK t = w16_task_create_proc(hooking_task, "HOOKER", "", false);
    w16_test_run();
    ASSERT_TRUE(IsWindow(g_task_window));
    HWND mine = window("mine");
    BVHOOKTIMER(mine, 100);
    run(100);
    EXPECT_GT(ticks_of("task"), 0);
    PostAppMessage(t, WM_QUIT, 0, 0);
    w16_test_run();
    ASSERT_FALSE(IsTask(t));
    g_ticks.clear();
    run(300);
    EXPECT_EQ(names(g_ticks), std::vector<std::string>(3, "mine"));
    BVUNHOOKTIMER(mine);
}

} // namespace
