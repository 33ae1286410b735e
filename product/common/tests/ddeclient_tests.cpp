// The DDE client against the Program Manager stand-in: a conversation opened, used and closed;
// Program Manager started when none runs; and each test switch of the stand-in (no answer,
// refusals, a second server, no reply to terminate), every wait ending within its bound.
#include <gtest/gtest.h>
#include <cstdlib>
#include <w16/w16.h>
#include <w16/impl/testapi.h>
#include "orvdde.h"

namespace {

struct Client : testing::Test {
    std::vector<std::string> events;
    // Registered once for the whole suite. The close times expected below are measured against
    // this 3000.
    static void SetUpTestSuite() { ddec_register(w16_self_instance(), 3000); }
    void SetUp() override {
        // The callback holds a pointer to this fixture, so TearDown has to remove it before the
        // object goes away.
        w16_test_on_event([this](const char* kind, const std::string& text) {
            if (!strcmp(kind, "dde")) events.push_back(text);
        });
    }
    void TearDown() override {
        w16_test_on_event(nullptr);
        // Leaves a Program Manager without switches running, whatever the test did to the last
        // one.
        restart("");
    }
    // Ends the running Program Manager and starts one under the switches given ("-" for none).
    void restart(const char* switches) {
        if (HWND pm = FindWindow("Progman", nullptr)) {
            DestroyWindow(pm);
            w16_test_run();
        }
        if (!strcmp(switches, "-")) return;
        // The variable is set only around the start, so a Program Manager started later, by
        // ddec_open for instance, does not inherit these switches.
        setenv("W16_PROGMAN", switches, 1);
        WinExec("PROGMAN", SW_SHOWNORMAL);
        unsetenv("W16_PROGMAN");
        w16_test_run();
    }
    // Counts exact matches only; the reply is part of the text, so the same command acknowledged
    // and refused makes two different events.
    int count(const std::string& text) {
        int n = 0;
        for (const std::string& e : events) n += e == text;
        return n;
    }
};

TEST_F(Client, AConversationRunsCommandsAndCloses) {
    restart("");
    HWND c = ddec_open(w16_self_instance());
    ASSERT_NE(c, 0);
    EXPECT_TRUE(ddec_execute(c, "[CreateGroup(Client Test)]"));
    // The item is new to the group here, and replacing it must succeed all the same.
    EXPECT_TRUE(ddec_replace_item(c, "C:\\ORV3\\BVSPLAT.EXE", "Brenvar Orvanel 3",
                                  "C:\\ORV3\\BVSPLAT.EXE"));
    EXPECT_TRUE(ddec_delete_item(c, "Brenvar Orvanel 3"));
    EXPECT_FALSE(ddec_delete_item(c, "Brenvar Orvanel 3")) << "gone already";
    EXPECT_TRUE(ddec_execute(c, "[DeleteGroup(Client Test)]"));
    DWORD before = GetTickCount();
    DestroyWindow(c);
    EXPECT_LT(GetTickCount() - before, 3000u) << "the partner answered the terminate";
    EXPECT_EQ(GlobalFindAtom("PROGMAN"), 0) << "every atom was given back";
    // One refusal comes from the second delete above. The other comes from ddec_replace_item,
    // which tries to delete the item before it exists and carries on after the refusal.
    EXPECT_EQ(count("[DeleteItem(Brenvar Orvanel 3)] -> NACK"), 2);
}

TEST_F(Client, StartsProgramManagerWhenNoneRuns) {
    restart("-");
    ASSERT_EQ(FindWindow("Progman", nullptr), 0);
    HWND c = ddec_open(w16_self_instance());
    // Nothing answers at first, so a window handle here means that ddec_open started the program
    // and then reached it.
    ASSERT_NE(c, 0) << "the first broadcast's failure starts it";
    EXPECT_NE(FindWindow("Progman", nullptr), 0);
    EXPECT_TRUE(ddec_execute(c, "[CreateGroup(Client Test)][DeleteGroup(Client Test)]"));
    DestroyWindow(c);
}

TEST_F(Client, SwitchesOfTheStandIn) {
    // Each row gives the switch, whether a conversation opens, whether its command is
    // acknowledged, how many terminates the second server gets, and the bounds of the closing
    // time. Without a reply to the terminate, the close takes the full wait of 3000 ms; the other
    // conversations end within 500.
    struct Case {
        const char* switches;
        bool opens, acked;
        int second_terminates;
        DWORD min_close, max_close; // session milliseconds the close took
    } cases[] = {
        {"noanswer", false, false, 0, 0, 0},
        {"nack", true, false, 0, 0, 500},
        {"second", true, true, 1, 0, 500},
        {"noterminate", true, true, 0, 3000, 3300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switches);
        // The counts at the end of the loop are per case, so the events of the case before must go
        // first.
        events.clear();
        restart(c.switches);
        HWND client = ddec_open(w16_self_instance());
        EXPECT_EQ(client != 0, c.opens);
        if (!client) {
            // A failed open must clean up after itself; with no conversation there is nothing
            // further to check.
            EXPECT_EQ(FindWindow("DDEClient", nullptr), 0) << "no client window is left";
            continue;
        }
        EXPECT_EQ(ddec_execute(client, "[CreateGroup(Switch)][DeleteGroup(Switch)]") != 0, c.acked)
            << "the commands go to the first server";
        DWORD before = GetTickCount();
        DestroyWindow(client);
        DWORD took = GetTickCount() - before;
        EXPECT_GE(took, c.min_close);
        EXPECT_LE(took, c.max_close) << "expected the close within " << c.max_close << " ms";
        // The extra server is sent a terminate of its own, and no command may reach it.
        EXPECT_EQ(count("second server: terminate"), c.second_terminates);
        EXPECT_EQ(count("second server: execute -> NACK"), 0);
    }
}

TEST(ClientPaths, JoinAddsOneBackslash) {
    struct Case {
        const char *dir, *name, *joined;
    } cases[] = {{"C:\\ORV3\\", "BVSPLAT.EXE", "C:\\ORV3\\BVSPLAT.EXE"},
                 {"C:\\ORV3", "BVSPLAT.EXE", "C:\\ORV3\\BVSPLAT.EXE"},
                 {"C:\\", "X", "C:\\X"},
                 {"", "REMORV.EXE", "REMORV.EXE"}};
    for (const Case& c : cases) {
        char out[64];
        ddec_join(out, sizeof out, c.dir, c.name);
        EXPECT_STREQ(out, c.joined) << c.dir;
    }
}

} // namespace
