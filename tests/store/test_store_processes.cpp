// What another process sees: values set by a process that exits or is killed, and a batch
// cut off by killing the process before its commit.
#include "platform/sqlite/SqliteSettings.h"
#include "state/SavedKeys.h"
#include "store/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using storetest::TempDir;

std::unique_ptr<SqliteSettings> OpenIn(const std::filesystem::path& dir, engine::Log& log) {
    SqliteSettings::OpenError error;
    std::string reason;
    return SqliteSettings::Open(dir / "settings.db", log, error, reason);
}

enum class End { Exit, Kill };

// Runs work in a child process that owns its own store. The child reports on a pipe when the
// work has returned; then it exits normally or waits there to be killed. Returns false when
// the child failed before reporting.
bool RunChild(const std::filesystem::path& dir, End end, const std::function<void(SqliteSettings&)>& work) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        close(fds[0]);
        engine::Log log;
        log.SetSink([](const std::string&) {});
        auto store = OpenIn(dir, log);
        if (!store) _exit(10);
        work(*store);
        char ok = 'k';
        if (write(fds[1], &ok, 1) != 1) _exit(11);
        if (end == End::Exit) {
            store.reset();
            _exit(0);
        }
        for (;;) pause();
    }
    close(fds[1]);
    char got = 0;
    bool reported = read(fds[0], &got, 1) == 1 && got == 'k';
    close(fds[0]);
    if (end == End::Kill) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (end == End::Exit) return reported && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return reported && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(StoreAcrossProcesses, EverySetIsThereForTheNextProcess) {
    for (End end : {End::Exit, End::Kill}) {
        SCOPED_TRACE(end == End::Exit ? "child exits" : "child killed right after its last set");
        TempDir dir;
        ASSERT_TRUE(RunChild(dir.path(), end, [](SqliteSettings& s) {
            s.SetInt(keys::RunMaxLevel(0), 14);
            s.SetFloat(keys::RecordTime(0, 0, 3), 61.25f);
            s.SetString(keys::RecordProgressVal(1), std::string(1570, '1'));
        }));
        engine::Log log;
        auto s = OpenIn(dir.path(), log);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->GetInt(keys::RunMaxLevel(0)), 14);
        EXPECT_EQ(s->GetFloat(keys::RecordTime(0, 0, 3)), 61.25f);
        EXPECT_EQ(s->GetString(keys::RecordProgressVal(1)), std::string(1570, '1'));
    }
}

TEST(StoreAcrossProcesses, BatchCutOffByKillingTheProcessLeavesNoTrace) {
    TempDir dir;
    engine::Log log;
    {
        auto before = OpenIn(dir.path(), log);
        ASSERT_TRUE(before);
        before->SetInt(keys::RecordLastCheck(), 91);
        before->SetInt(keys::RecordDateYY(1), 2025);
    }
    // Enough data that SQLite has to spill uncommitted pages to disk before the kill.
    ASSERT_TRUE(RunChild(dir.path(), End::Kill, [](SqliteSettings& s) {
        s.BeginBatch();
        s.SetInt(keys::RecordLastCheck(), 92);
        s.SetInt(keys::RecordDateYY(1), 2026);
        for (int i = 0; i < 3000; ++i) s.SetString("Filler" + std::to_string(i), std::string(1570, '3'));
    }));
    auto after = OpenIn(dir.path(), log);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->GetInt(keys::RecordLastCheck()), 91);
    EXPECT_EQ(after->GetInt(keys::RecordDateYY(1)), 2025);
    EXPECT_EQ(after->GetString("Filler0"), "");
    EXPECT_EQ(after->GetString("Filler2999"), "");
    // The store is sound afterwards: a new batch lands whole.
    {
        engine::SettingsStore::Batch b(*after);
        after->SetInt(keys::RecordLastCheck(), 93);
    }
    after.reset();
    EXPECT_EQ(OpenIn(dir.path(), log)->GetInt(keys::RecordLastCheck()), 93);
}

}  // namespace
