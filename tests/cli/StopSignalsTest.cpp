// A headless run told to stop by SIGTERM or SIGINT stops as a closed window does: the game in
// progress is saved, the run ends with 128 + the signal and says why. With the offscreen
// display open (a run that takes pictures or frame costs) the signals were once swallowed.
#include "UniqueTempName.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Starts the game; its stderr goes to err.
pid_t Start(const fs::path& work, const std::string& script) {
    const std::string w = work.string();
    std::vector<std::string> args = {MD_BINARY, "--headless",          "--seed",   "7",
                                     "--data-dir", w + "/data",        "--log",    w + "/log.txt",
                                     "--script",   w + "/" + script};
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::freopen((w + "/err.txt").c_str(), "w", stderr);
        std::freopen("/dev/null", "w", stdout);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Waits for the process; false when it is still running after the deadline (then killed).
// The deadline only tells a stopped run from one that ignored the signal.
bool WaitFor(pid_t pid, int& status, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
}

std::string Read(const fs::path& f) {
    std::stringstream s;
    s << std::ifstream(f).rdbuf();
    return s.str();
}

struct Stop {
    const char* what;
    int signal;
    bool offscreen;  // the script takes frame costs, so the offscreen display is opened
};

void PrintTo(const Stop& c, std::ostream* os) { *os << c.what; }

class StopSignals : public ::testing::TestWithParam<Stop> {};

TEST_P(StopSignals, StopTheRunAndSaveTheGameInProgress) {
    const Stop& c = GetParam();
    const fs::path work = UniqueTempPath("md-stop");
    fs::create_directories(work);
    // A new game with one pair taken, then a wait far longer than the test: only the signal
    // ends it. Nothing is saved until the game is paused or left.
    std::ofstream(work / "play.script") << "wait 1\nset MenuScript.SelLevel 0\nset MenuScript.MinProgressIdx 0\n"
                                           "scene MainGame_UnderSea\nwait 3\nsolve 1\nwait 0.5\n"
                                        << (c.offscreen ? "stats " + (work / "stats.json").string() + "\n" : "")
                                        << "state " << (work / "ready.json").string() << "\nwait 3600\n";
    const pid_t pid = Start(work, "play.script");
    ASSERT_GT(pid, 0);
    int status = 0;
    for (int i = 0; i < 1200 && !fs::exists(work / "ready.json"); ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) FAIL() << "the run ended early:\n" << Read(work / "err.txt");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(fs::exists(work / "ready.json")) << Read(work / "log.txt");
    ASSERT_EQ(kill(pid, c.signal), 0);
    ASSERT_TRUE(WaitFor(pid, status, 60)) << c.what << ": the run went on after the signal";
    ASSERT_TRUE(WIFEXITED(status)) << c.what << ": ended by the signal itself, without saving";
    EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
    EXPECT_EQ(Read(work / "err.txt"),
              std::string("mahjong-drift: stopped by ") + (c.signal == SIGINT ? "SIGINT" : "SIGTERM") + "\n");
    if (c.offscreen) {
        EXPECT_TRUE(fs::exists(work / "stats.json"));
    }

    // The next run finds the game in slot 0.
    std::ofstream(work / "check.script") << "wait 1\nexpect int:RecordLastCheck == 90\nexpect int:RecordDateYY0 >= 2020\n"
                                            "expect int:RecordSelLevel0 == 0\n";
    const pid_t check = Start(work, "check.script");
    ASSERT_TRUE(WaitFor(check, status, 120));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read(work / "err.txt");
    std::error_code ec;
    fs::remove_all(work, ec);
}

INSTANTIATE_TEST_SUITE_P(HeadlessRuns, StopSignals,
                         ::testing::Values(Stop{"SIGTERM_offscreen", SIGTERM, true}, Stop{"SIGINT_offscreen", SIGINT, true},
                                           Stop{"SIGTERM_no_display", SIGTERM, false},
                                           Stop{"SIGINT_no_display", SIGINT, false}),
                         [](const ::testing::TestParamInfo<Stop>& i) { return std::string(i.param.what); });

}  // namespace
