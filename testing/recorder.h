// A message recorder for the window tests: a window class whose procedure logs each message as
// "name:MESSAGE" (the window's text names it) and answers as a script says, otherwise as
// DefWindowProc does.
#pragma once

#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include <w16/w16.h>

// The log of recorded messages since the last take.
std::vector<std::string>& rec_log();
std::string rec_take(); // joined with spaces, and cleared
// The message's name ("WM_CREATE"), or its number in hex.
std::string rec_name(UINT msg);
// Registers the class "Recorder" (once) for the test module's instance.
const char* rec_class();
// Only messages in this list are logged, when it is not empty.
void rec_only(std::vector<UINT> msgs);
// Answers the message for windows named name before DefWindowProc would (return true to answer).
using RecHook = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;
void rec_hook(RecHook hook);
// A recorder window: top-level when parent is 0.
HWND rec_window(const char* name, DWORD style, HWND parent, int x = 10, int y = 10, int cx = 200,
                int cy = 100, UINT id = 0);
// Runs the host's own message loop until its queue holds nothing more (PM_NOYIELD).
void rec_pump();

// A fixture that starts each test with an empty log and no hook, logging only the messages
// given, and destroys the host's windows afterwards.
class RecorderTest : public testing::Test {
  protected:
    explicit RecorderTest(std::vector<UINT> only = {}) : only_(std::move(only)) {}
    void SetUp() override;
    void TearDown() override;

  private:
    std::vector<UINT> only_;
};
