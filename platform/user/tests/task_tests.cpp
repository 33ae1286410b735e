// The session's tasks: WinExec and the first give-way, the order tasks run in, task end with its
// modules freed, TerminateApp, a task that never waits, TOOLHELP's walks, the file-in-use rule,
// ExitWindowsExec between two sessions, and the launcher.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <w16/w16.h>
#include <w16/impl/kernel_impl.h>
#include <w16/dos.h>
#include <w16/impl/testapi.h>
#include "w16test.h"

namespace {

// Starts the task program with a tag and a list of steps, lets the tasks run through w16_test_run,
// and compares the order of the lines they left in TASKS.LOG. WinExec comes back at the new task's
// first give-way, so a test can look at a half-run task before it lets the session go on. The
// Tasks fixture drops old log lines first and runs leftover tasks to their end afterwards. The
// Session tests end and restart the session itself, and the Launcher tests run w16 as a separate
// process on the same root directory, which is why its log can be read here too.
std::string host_file(const char* name) {
    return w16test_root() + "/" + name;
}

// A file that cannot be opened reads as "", so a missing log and an empty one look the same to the
// tests.
std::string slurp(const std::string& path) {
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// What the test program's tasks have logged since the last call.
std::string take_log() {
    // Removing the log between steps is harmless: the task program opens it for append for each
    // line and closes it again, so the next line starts a new file.
    std::string s = slurp(host_file("TASKS.LOG"));
    remove(host_file("TASKS.LOG").c_str());
    return s;
}

std::string program() {
    return w16_host_to_dos(w16test_test_bin("W16TASKP.EXE"));
}

// A result above 32 is the new instance; lower values are WinExec's error codes. The first word of
// args becomes the log tag, the rest are the steps.
HINSTANCE exec(const std::string& args) {
    return WinExec((program() + " " + args).c_str(), 1);
}

// The first task running the test program, or 0.
HTASK find_task() {
    // TOOLHELP refuses a structure whose dwSize is not set. With two instances running, the answer
    // is whichever the walk meets first.
    TASKENTRY te{};
    te.dwSize = sizeof te;
    for (BOOL ok = TaskFirst(&te); ok; ok = TaskNext(&te))
        if (std::string(te.szModule) == "TASKPROG") return te.hTask;
    return 0;
}

class Tasks : public testing::Test {
  protected:
    void SetUp() override { take_log(); }
    // A test may return with tasks still waiting in Yield: this run finishes them. A task left
    // after it would show up in the next test's find_task and make its first program a second
    // instance.
    void TearDown() override {
        EXPECT_EQ(w16_test_run(), W16RUN_IDLE);
        EXPECT_EQ(find_task(), 0) << "a task of the test program is left";
    }
};

// The program logs a step when the step is done. At its first Yield just "a start" is written; the
// run then lets both Yields return, which gives two "a yield" lines and "a end".
TEST_F(Tasks, WinExecReturnsWhenTheNewTaskFirstGivesWay) {
    HINSTANCE h = exec("a yield yield");
    ASSERT_GT(h, 32) << "WinExec answered " << h;
    EXPECT_EQ(take_log(), "a start\n");
    HTASK t = find_task();
    EXPECT_TRUE(IsTask(t));
    EXPECT_EQ(GetTaskInstance(t), h);
    EXPECT_EQ(w16_test_run(), W16RUN_IDLE) << w16_test_error();
    EXPECT_EQ(take_log(), "a yield\na yield\na end\n");
    EXPECT_FALSE(IsTask(t)) << "the task ends when WinMain returns";
    EXPECT_EQ(GetModuleHandle("TASKPROG"), 0) << "its program module is freed";
}

// Error 2 is file not found and 11 an invalid program file. The blank line also counts as a file
// not found.
TEST_F(Tasks, WinExecErrors) {
    struct Case {
        const char* name;
        std::string line;
        HINSTANCE expected;
    } cases[] = {
        {"missing program", "C:\\NOSUCH.EXE", 2},
        {"bare name not found", "NOSUCH", 2},
        {"a library is no program", w16_host_to_dos(w16test_test_bin("W16TEST.DLL")), 11},
        {"empty line", "   ", 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WinExec(c.line.c_str(), 1), c.expected);
    }
    EXPECT_EQ(GetModuleHandle("W16TEST"), 0) << "a refused library is not left loaded";
}

TEST_F(Tasks, TasksTakeTurnsAtEachYield) {
    exec("a yield yield");
    exec("b yield yield");
    EXPECT_EQ(w16_test_run(), W16RUN_IDLE);
    // A step is logged when its Yield comes back, so each task logs "yield" a turn late.
    EXPECT_EQ(take_log(), "a start\nb start (second instance)\na yield\nb yield\na yield\na end\n"
                          "b yield\nb end\n");
}

// The second instance is told of the first through WinMain's previous-instance argument, which is
// set because a still waits in its Yield. The fixture finishes both tasks.
TEST_F(Tasks, SecondInstanceSeesItsPredecessor) {
    exec("a yield");
    exec("b yield");
    EXPECT_EQ(take_log(), "a start\nb start (second instance)\n");
}

// The exec step leaves two lines: "exec ok" from the step itself and "exec" from the loop that
// logs each finished step. The child's start stands before both, since it runs inside p's WinExec.
TEST_F(Tasks, WinExecFromATaskRunsTheChildUntilItGivesWay) {
    exec("p exec yield");
    // p's WinExec of the child is not yet p giving way: the host gets back at p's Yield.
    EXPECT_EQ(take_log(), "p start\nchild start (second instance)\np exec ok\np exec\n");
    EXPECT_EQ(w16_test_run(), W16RUN_IDLE);
    EXPECT_EQ(take_log(), "p yield\np end\nchild yield\nchild yield\nchild end\n");
}

// The program has no FreeLibrary call, so the library can go only through the clean-up at task
// end.
TEST_F(Tasks, TaskEndFreesTheLibrariesItLoaded) {
    exec("l loadlib yield");
    EXPECT_NE(GetModuleHandle("W16TEST"), 0);
    EXPECT_EQ(w16_test_run(), W16RUN_IDLE);
    EXPECT_EQ(take_log(), "l start\nl loaded\nl loadlib\nl yield\nl end\n");
    EXPECT_EQ(GetModuleHandle("W16TEST"), 0) << "the task's library outlived it";
}

// The first task ends itself inside exec, so no run is needed before find_task answers 0. The
// second is ended from outside while it waits in Yield, and therefore logs neither "yield" nor
// "end".
TEST_F(Tasks, TerminateAppEndsTheCallerOrAnotherTask) {
    exec("self terminate");
    EXPECT_EQ(take_log(), "self start\n") << "nothing after TerminateApp(0) runs";
    EXPECT_EQ(find_task(), 0);
    exec("other yield yield");
    HTASK t = find_task();
    ASSERT_NE(t, 0);
    TerminateApp(t, NO_UAE_BOX);
    EXPECT_EQ(w16_test_run(), W16RUN_IDLE);
    EXPECT_EQ(take_log(), "other start\n");
    EXPECT_FALSE(IsTask(t));
}

TEST_F(Tasks, FaultNotificationIsAcceptedAndForgotten) {
    EXPECT_TRUE(InterruptRegister(0, nullptr));
    EXPECT_TRUE(InterruptUnRegister(0));
    EXPECT_TRUE(InterruptUnRegister(0)) << "unregistering twice is harmless";
}

// The spin step calls Yield without end, so the task is ready at each turn and the session cannot
// become idle. The time-out ends the task and leaves a message naming its module; the next run
// must start with that message cleared.
TEST_F(Tasks, ATaskThatNeverWaitsIsEndedByTheRunTimeOut) {
    exec("z spin");
    EXPECT_EQ(w16_test_run(200), W16RUN_TIMEOUT);
    EXPECT_NE(w16_test_error().find("TASKPROG"), std::string::npos) << w16_test_error();
    EXPECT_NE(w16_test_error().find("time-out"), std::string::npos) << w16_test_error();
    EXPECT_EQ(find_task(), 0) << "the spinning task was not ended";
    EXPECT_EQ(w16_test_run(), W16RUN_IDLE) << "the session goes on";
    EXPECT_EQ(w16_test_error(), "");
}

TEST_F(Tasks, ToolhelpWalksTasksAndModules) {
    exec("w yield");
    TASKENTRY te{};
    EXPECT_FALSE(TaskFirst(&te)) << "dwSize must be set";
    te.dwSize = sizeof te;
    std::string names;
    // The space after each name is searched for as well, so that a longer name starting with the
    // same letters does not match.
    for (BOOL ok = TaskFirst(&te); ok; ok = TaskNext(&te)) names += std::string(te.szModule) + " ";
    EXPECT_NE(names.find("HOST "), std::string::npos) << names;
    EXPECT_NE(names.find("TASKPROG "), std::string::npos) << names;
    ASSERT_TRUE(TaskFindHandle(&te, find_task()));
    // The parent is the task that called WinExec, here the host.
    EXPECT_EQ(te.hTaskParent, GetCurrentTask());
    EXPECT_EQ(te.hInst, GetModuleHandle("TASKPROG"));

    MODULEENTRY me{};
    me.dwSize = sizeof me;
    bool found = false;
    for (BOOL ok = ModuleFirst(&me); ok; ok = ModuleNext(&me)) {
        if (std::string(me.szModule) != "TASKPROG") continue;
        found = true;
        // One running instance gives a usage count of 1; a task left over from another test would
        // raise it.
        EXPECT_EQ(me.wcUsage, 1);
        EXPECT_EQ(std::string(me.szExePath), program());
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(ModuleFindName(&me, "TASKPROG"), GetModuleHandle("TASKPROG"));
}

// A stand-in fault callback: only its address matters, for w16 never calls it.
LRESULT fault_callback() {
    return 0;
}

// Each pair registers under one spelling of the task, 0 or its handle, and unregisters under the
// other, so both must reach the same entry.
TEST_F(Tasks, InterruptRegisterKeepsOneCallbackPerTask) {
    HTASK self = GetCurrentTask();
    ASSERT_EQ(w16_test_interrupt_callback(self), nullptr);
    EXPECT_TRUE(InterruptRegister(0, fault_callback)) << "a null task means the current one";
    EXPECT_EQ(w16_test_interrupt_callback(self), fault_callback);
    EXPECT_TRUE(InterruptUnRegister(self));
    EXPECT_EQ(w16_test_interrupt_callback(self), nullptr);
    EXPECT_TRUE(InterruptRegister(self, fault_callback));
    EXPECT_TRUE(InterruptUnRegister(0));
    EXPECT_EQ(w16_test_interrupt_callback(self), nullptr);
}

TEST_F(Tasks, ARunningProgramIsAFileInUse) {
    std::string host = w16test_test_bin("W16TASKP.EXE");
    exec("u yield");
    EXPECT_TRUE(w16_file_in_use(host));
    EXPECT_EQ(w16_test_run(), W16RUN_IDLE);
    EXPECT_FALSE(w16_file_in_use(host)) << "the program of an ended task is free again";
}

TEST_F(Tasks, SendMessageAcrossTasksRunsAsTheWindowsTask) {
    // The loop step creates a window titled with the tag and then waits in GetMessage. That wait
    // is the first give-way, so the window exists when exec returns.
    exec("w loop");
    HWND w = FindWindow("TaskWindow", "w");
    ASSERT_NE(w, 0);
    HTASK owner = GetWindowTask(w);
    EXPECT_NE(owner, GetCurrentTask());
    // The window procedure answers WM_USER with its own GetCurrentTask, so the result shows which
    // task the call ran as and not which one sent it.
    EXPECT_EQ((HTASK)SendMessage(w, WM_USER, 0, 0), owner) << "GetCurrentTask inside the procedure";
    EXPECT_EQ(SendMessage(w, WM_USER + 1, 0, 0), TRUE) << "InSendMessage";
    HWND found = 0;
    // The callback has no captures, as it must convert to a plain function pointer; the result
    // travels through the LPARAM. FALSE stops the walk at the first window.
    EnumTaskWindows(
        owner,
        [](HWND h, LPARAM p) -> BOOL {
            *(HWND*)p = h;
            return FALSE;
        },
        (LPARAM)&found);
    EXPECT_EQ(found, w);
    // WM_CLOSE destroys the window, its WM_DESTROY posts the quit message, and GetMessage then
    // ends the loop. Only now is "w loop" logged.
    PostMessage(w, WM_CLOSE, 0, 0);
    EXPECT_EQ(w16_test_run(), W16RUN_IDLE);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(take_log(), "w start\nw loop\nw end\n");
}

TEST_F(Tasks, ATasksWindowsGoWhenItEnds) {
    exec("left window yield");
    HWND w = FindWindow("TaskWindow", "left");
    ASSERT_NE(w, 0);
    EXPECT_EQ(w16_test_run(), W16RUN_IDLE);
    EXPECT_FALSE(IsWindow(w)) << "WinMain returned without destroying it";
}

// The class is looked up by the instance that registered it. After the run inst is a stale value,
// used just to show that no class answers to it.
TEST_F(Tasks, AProgramsClassesGoWithItsModule) {
    exec("k window yield");
    HINSTANCE inst = GetModuleHandle("TASKPROG");
    ASSERT_NE(inst, 0);
    WNDCLASS wc{};
    EXPECT_TRUE(GetClassInfo(inst, "TaskWindow", &wc)) << "registered while the task runs";
    EXPECT_EQ(w16_test_run(), W16RUN_IDLE);
    EXPECT_FALSE(GetClassInfo(inst, "TaskWindow", &wc)) << "gone with the program's module";
    take_log();
}

// Works on a copy in C:\PROGS, because the last OpenFile really deletes the file and other tests
// need the original.
TEST_F(Tasks, ARunningProgramCannotBeDeletedOrOverwritten) {
    std::string dir = w16test_root() + "/PROGS";
    // The result is not checked: the directory may exist already, and if it could not be made the
    // cp below fails the test.
    mkdir(dir.c_str(), 0777);
    std::string cmd = "cp '" + w16test_test_bin("W16TASKP.EXE") + "' '" + dir + "/COPY.EXE'";
    ASSERT_EQ(system(cmd.c_str()), 0);
    ASSERT_GT(WinExec("C:\\PROGS\\COPY.EXE c yield", 1), 32);
    OFSTRUCT of;
    EXPECT_EQ(OpenFile("C:\\PROGS\\COPY.EXE", &of, OF_DELETE), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, DOSERR_SHARING_VIOLATION);
    EXPECT_EQ(_lcreat("C:\\PROGS\\COPY.EXE", 0), HFILE_ERROR) << "nor overwritten";
    EXPECT_EQ(w16_test_run(), W16RUN_IDLE);
    EXPECT_NE(OpenFile("C:\\PROGS\\COPY.EXE", &of, OF_DELETE), HFILE_ERROR)
        << "free once the task ended";
    take_log();
}

// The window answers WM_QUERYENDSESSION with FALSE, which must stop the exit. The counters are
// static so that the procedure can reach them without a capture.
TEST(Session, ExitWindowsAsksTheWindowsFirst) {
    static int asked;
    // The -1 stands for "not told", so that a missing WM_ENDSESSION differs from one that carried
    // FALSE.
    static BOOL told = -1;
    asked = 0;
    WNDCLASS wc{};
    wc.lpfnWndProc = [](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
        if (msg == WM_QUERYENDSESSION) return ++asked, FALSE;
        if (msg == WM_ENDSESSION) told = (BOOL)wp;
        return DefWindowProc(h, msg, wp, lp);
    };
    wc.hInstance = w16_self_instance();
    wc.lpszClassName = "Refuser";
    RegisterClass(&wc);
    HWND w = CreateWindow("Refuser", "", WS_POPUP, 0, 0, 1, 1, 0, 0, w16_self_instance(), nullptr);
    EXPECT_FALSE(ExitWindows(EW_RESTARTWINDOWS, 0));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(told, FALSE) << "WM_ENDSESSION(FALSE) tells that the session goes on";
    EXPECT_TRUE(w16_session_active());
    EXPECT_FALSE(ExitWindowsExec("C:\\NOTHING.EXE", "")) << "refused too";
    // Left alive, this window would refuse the exits that the later Session tests ask for.
    DestroyWindow(w);
}

// Task e asks for the exit, the DOS program writes its arguments to EXECLOG.TXT, and a new session
// starts the program named in run=. That line has no arguments, hence the tag "noargs". The log
// has no "still here" from e, so ExitWindowsExec did not return to it.
TEST(Session, ExitWindowsExecRunsTheProgramThenANewSession) {
    take_log();
    remove(host_file("EXECLOG.TXT").c_str());
    WriteProfileString("windows", "run", program().c_str());
    HTASK before = GetCurrentTask();
    exec("e exitexec");
    EXPECT_EQ(w16_test_run(), W16RUN_ENDED);
    EXPECT_TRUE(w16_session_active());
    EXPECT_NE(GetCurrentTask(), before) << "the host is a task of the new session";
    EXPECT_EQ(slurp(host_file("EXECLOG.TXT")), "ONE TWO");
    EXPECT_EQ(take_log(), "e start\nnoargs start\nnoargs end\n")
        << "the new session ran WIN.INI run=";
    // Without this each later session would start the task program again and add lines to the log.
    WriteProfileString("windows", "run", "");
}

// DOS keeps the tail in 128 bytes, which also hold its length byte and the closing carriage
// return, so 128 characters cannot fit. The program itself exists, so the tail is what gets
// refused.
TEST(Session, ExitWindowsExecRefusesATailTooLongForDOS) {
    std::string tail(128, 'x');
    EXPECT_FALSE(
        ExitWindowsExec(w16_host_to_dos(w16test_test_bin("W16NATIV.EXE")).c_str(), tail.c_str()));
    EXPECT_TRUE(w16_session_active()) << "the session goes on";
}

// The DOS program sees the drives as they are when the session ends (a disk swapped into A:
// included) with the current drive and directories, runs though its file has no execute bit (an
// installer copied it), and its exit code is kept.
TEST(Session, ExitWindowsExecHandsTheDrivesToTheDOSProgram) {
    std::string disk = w16test_root() + "/DISKB";
    mkdir(disk.c_str(), 0777);
    std::ofstream(disk + "/TAG.TXT") << "second disk";
    ASSERT_TRUE(w16_test_swap_disk('A', disk.c_str()));
    std::string copy = host_file("WINDOWS/DOSPROG.EXE");
    std::string cmd = "cp '" + w16test_test_bin("W16NATIV.EXE") + "' '" + copy + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
    // cp may carry the execute bit over, so it is taken away here by hand.
    chmod(copy.c_str(), 0644);
    ASSERT_EQ(DosSetCurDir("C:\\WINDOWS\\SYSTEM"), 0);
    // Drives count from A: as 0, so 2 is C:.
    ASSERT_EQ(DosSetDrive(2), 0);
    remove(host_file("EXECLOG.TXT").c_str());
    // Called from the host, ExitWindowsExec does return, after the DOS program has run and the new
    // session is up.
    EXPECT_TRUE(ExitWindowsExec("C:\\WINDOWS\\DOSPROG.EXE", "where exit:7"));
    EXPECT_TRUE(w16_session_active()) << "a new session follows";
    // The first line is the tail as passed. The second is the current directory followed by the
    // tag read from the swapped disk.
    EXPECT_EQ(slurp(host_file("EXECLOG.TXT")), "where exit:7\nC:\\WINDOWS\\SYSTEM second disk");
    std::string name;
    EXPECT_EQ(w16_test_exec_status(&name), 7) << "the exit code is kept";
    EXPECT_EQ(name, "DOSPROG.EXE");
    remove(copy.c_str());
    // Puts the current directory of C: back to the root for the tests that follow.
    DosSetCurDir("C:\\");
}

// Task b calls ExitWindows in its first turn, while a still waits in its first Yield. Neither logs
// another line, so both ended where they stood.
TEST(Session, ExitWindowsEndsEveryTask) {
    take_log();
    exec("a yield yield yield");
    exec("b exit");
    EXPECT_EQ(w16_test_run(), W16RUN_ENDED);
    EXPECT_FALSE(w16_session_active());
    EXPECT_EQ(take_log(), "a start\nb start (second instance)\n");
    W16SESSIONOPTS opts{w16test_root().c_str(), 0};
    // ExitWindows leaves no session behind, unlike ExitWindowsExec; the tests after this one need
    // a new one.
    ASSERT_EQ(w16_session_begin(&opts), 0);
    EXPECT_EQ(find_task(), 0);
}

// The ret:7 step ends the step loop before it is logged, so the log goes from "x yield" straight
// to "x end", and 7 becomes the launcher's exit status.
TEST(Launcher, RunsTheProgramAndAnswersItsResult) {
    std::string cmd = "W16_ROOT=" + w16test_root() + " " + w16test_bin("w16") + " " +
                      w16test_test_bin("W16TASKP.EXE") + " x yield ret:7";
    int status = system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
    EXPECT_EQ(take_log(), "x start\nx yield\nx end\n");
}

// Runs the launcher on the test program with an answers file; answers its exit status and
// keeps what it wrote to standard output and standard error.
int launch_with_answers(const std::string& answers, const std::string& args, std::string* out) {
    std::string file = w16test_root() + "/TEST.ANS";
    // The temporary stream closes at the end of the statement, so the answers are on disk before
    // the launcher reads them.
    std::ofstream(file) << answers;
    std::string cmd = "W16_ROOT=" + w16test_root() + " " + w16test_bin("w16") +
                      " --log --answers " + file + " " + w16test_test_bin("W16TASKP.EXE") + " " +
                      args + " > " + w16test_root() + "/OUT.TXT 2>&1";
    int status = system(cmd.c_str());
    *out = slurp(w16test_root() + "/OUT.TXT");
    // The -1 marks a shell that did not exit normally, which no real exit status can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The dialog starts with box 1000 checked; the answers type the path, clear the box and press
// button 1, which the task logs as "dialog 1 C:\ORV3 0". The message box returns 1 for OK. By then
// A: must hold the second disk, for the tag step reads "disk two" from it, cut at the carriage
// return. Comment and blank lines in the answers are skipped.
TEST(Launcher, AnswersFileFillsDialogsAnswersBoxesAndSwapsDisks) {
    take_log();
    std::string disk = w16test_root() + "/DISK2";
    mkdir(disk.c_str(), 0777);
    std::ofstream(disk + "/TAG.TXT") << "disk two\r\n";
    std::string out;
    int rc = launch_with_answers("# a user at the keyboard\n"
                                 "dialog 99\n"
                                 "text 203 \"C:\\ORV3\"\n"
                                 "check 1000 0\n"
                                 "press 1\n"
                                 "\n"
                                 "box \"Please insert\" OK\n"
                                 "media A: " +
                                     disk + "\n",
                                 "l dialog box tag", &out);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_EQ(take_log(),
              "l start\nl dialog 1 C:\\ORV3 0\nl dialog\nl box 1\nl box\nl tag disk two\n"
              "l tag\nl end\n");
    EXPECT_NE(out.find("box: Please insert disk 2 -> OK"), std::string::npos) << out;
}

// Each case makes the answers and the run disagree in one way: no step for a box, other text, a
// Yes button on a box with OK and Cancel, another dialog number, or a step still waiting when the
// program is over.
TEST(Launcher, AnswersFileThatDoesNotFitEndsWithStatusFour) {
    struct Case {
        const char* name;
        std::string answers;
        const char* args;
        const char* says;
    } cases[] = {
        {"unexpected_box", "", "u box", "unexpected message box \"Please insert disk 2\""},
        {"other_text", "box \"Insert\" OK\n", "u box", "line 1 expects: box \"Insert\" OK"},
        {"button_not_on_box", "box \"Please\" Yes\n", "u box", "unexpected message box"},
        {"wrong_dialog", "dialog 98\n", "u dialog", "the session waits in dialog 99"},
        {"steps_left", "box \"Please\" OK\nclose NOTEPAD\n", "u box",
         "the run ended before line 2 (close NOTEPAD)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        EXPECT_EQ(launch_with_answers(c.answers, c.args, &out), 4) << out;
        EXPECT_NE(out.find(c.says), std::string::npos)
            << "expected \"" << c.says << "\" in: " << out;
    }
    take_log();
    std::string out;
    std::ofstream(w16test_root() + "/BAD.ANS") << "push 1\n";
    std::string cmd = w16test_bin("w16") + " --answers " + w16test_root() + "/BAD.ANS X.EXE 2>&1";
    // Status 2 is for an answers file that cannot be read as steps, as opposed to 4 for steps that
    // do not fit the run.
    EXPECT_EQ(WEXITSTATUS(system(cmd.c_str())), 2) << "a line that is no step";
}

} // namespace
