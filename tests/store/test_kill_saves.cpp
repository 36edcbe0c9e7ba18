// A game killed while it saves: a child process writes saved games the way the board does
// (MakeCube::WriteProgress, one batch per slot, through the SQLite store) as fast as it can,
// and is killed with SIGKILL at random moments. After every kill each slot must read as one
// whole save — the one written before or the one being written — and every save the child
// had finished must be there.
#include "board/MakeCube.h"
#include "board/PathFollower.h"
#include "engine/World.h"
#include "platform/sqlite/SqliteSettings.h"
#include "state/CrossScene.h"
#include "state/SavedKeys.h"
#include "store/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using storetest::TempDir;

constexpr int kGroups = 3;

// Every value of save number g is a function of g, so a slot that mixes two saves shows.
engine::DateTime SaveTime(int g) { return {2020 + g % 250, 1 + g % 12, 1 + g % 28, g % 24, g % 60, (g / 60) % 60}; }
char Face(int g, int serial) { return static_cast<char>(48 + MakeCube::TabDefInit[static_cast<std::size_t>((g + serial) % 34)]); }
std::string Tiles(int g) {
    std::string s(MakeCube::kTileSerials, '0');
    for (int i = 0; i < MakeCube::kTileSerials; ++i)
        if ((i + g) % 3 != 0) s[static_cast<std::size_t>(i)] = Face(g, i);
    return s;
}
float Travelled(int g, int group) { return static_cast<float>(g) + 0.25f * static_cast<float>(group); }

std::unique_ptr<SqliteSettings> OpenIn(const std::filesystem::path& dir, engine::Log& log) {
    SqliteSettings::OpenError error;
    std::string reason;
    return SqliteSettings::Open(dir / "settings.db", log, error, reason);
}

// The child: saves g, g+1, … into slot g % 5 until it is killed, reporting each save that
// has returned on the pipe.
[[noreturn]] void SaveForever(const std::filesystem::path& dir, int g, int ack) {
    engine::World w;
    w.log.SetSink([](const std::string&) {});
    auto store = OpenIn(dir, w.log);
    if (!store) _exit(10);
    w.SetSettings(std::move(store));
    auto clock = std::make_unique<engine::FixedClock>(SaveTime(g));
    engine::FixedClock* c = clock.get();
    w.SetClock(std::move(clock));
    MakeCube* board = w.Create("Scripts")->AddComponent<MakeCube>();
    board->MjMastObjAmount = kGroups;
    board->PathScripts.assign(kGroups, nullptr);
    for (int i = 0; i < kGroups; ++i)
        board->PathScripts[static_cast<std::size_t>(i)] = w.Create("Path" + std::to_string(i))->AddComponent<PathFollower>();
    for (;; ++g) {
        c->Set(SaveTime(g));
        MenuScriptState::SelProgress = g % keys::kSlots;
        MenuScriptState::SelLevel = g;
        MenuScriptState::SelDiff = g % 2;
        board->SelRandom = (g / 2) % 2;
        PlayScriptState::CurrentRunTime = static_cast<float>(g) + 0.5f;
        PlayScriptState::HintCount = g % 7;
        PlayScriptState::ReshuffleCount = g % 5;
        const std::string tiles = Tiles(g);
        std::copy(tiles.begin(), tiles.end(), MakeCube::RemarkCubeExistVal.begin());
        for (int i = 0; i < kGroups; ++i) board->PathScripts[static_cast<std::size_t>(i)]->distanceTravelled = Travelled(g, i);
        board->WriteProgress();
        if (write(ack, &g, sizeof g) != static_cast<ssize_t>(sizeof g)) _exit(11);
    }
}

// The save number a slot holds (-1 when it was never written), after checking that every
// one of its values belongs to that one save.
int SaveIn(SqliteSettings& s, int slot) {
    if (s.GetInt(keys::RecordDateYY(slot)) == 0) {
        EXPECT_EQ(s.GetString(keys::RecordProgressVal(slot)), "") << "slot " << slot << " is empty or whole";
        return -1;
    }
    const int g = s.GetInt(keys::RecordSelLevel(slot));
    SCOPED_TRACE("slot " + std::to_string(slot) + " save " + std::to_string(g));
    EXPECT_EQ(g % keys::kSlots, slot);
    const engine::DateTime t = SaveTime(g);
    EXPECT_EQ(s.GetInt(keys::RecordDateYY(slot)), t.year);
    EXPECT_EQ(s.GetInt(keys::RecordDateMM(slot)), t.month);
    EXPECT_EQ(s.GetInt(keys::RecordDateDD(slot)), t.day);
    EXPECT_EQ(s.GetInt(keys::RecordTimeHH(slot)), t.hour);
    EXPECT_EQ(s.GetInt(keys::RecordTimeMM(slot)), t.minute);
    EXPECT_EQ(s.GetInt(keys::RecordTimeSS(slot)), t.second);
    EXPECT_EQ(s.GetInt(keys::RecordLastLevel(slot)), g);
    EXPECT_EQ(s.GetFloat(keys::RecordLastTime(slot)), static_cast<float>(g) + 0.5f);
    EXPECT_EQ(s.GetInt(keys::RecordSelDiff(slot)), g % 2);
    EXPECT_EQ(s.GetInt(keys::RecordSelRandom(slot)), (g / 2) % 2);
    EXPECT_EQ(s.GetInt(keys::RecordHintCount(slot)), g % 7);
    EXPECT_EQ(s.GetInt(keys::RecordReshuffleCount(slot)), g % 5);
    EXPECT_EQ(s.GetString(keys::RecordProgressVal(slot)), Tiles(g));
    for (int i = 0; i < kGroups; ++i) EXPECT_EQ(s.GetFloat(keys::RecordMastPath(slot, i)), Travelled(g, i));
    return g;
}

TEST(SavesKilled, EverySlotIsOneWholeSaveAndNoFinishedSaveIsLost) {
    TempDir dir;
    std::mt19937 rng(20261225u);
    std::uniform_int_distribution<int> pauseUs(0, 25000);
    int next = 0;                                  // the first save number of the next child
    std::array<int, keys::kSlots> finished{};      // newest save of each slot the child reported done
    finished.fill(-1);
    int kills = 0, saves = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    for (; kills < 40 && std::chrono::steady_clock::now() < deadline; ++kills) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            SaveForever(dir.path(), next, fds[1]);
        }
        close(fds[1]);
        // The first save marks a child that is under way; the kill then lands at a random
        // moment among the saves that follow.
        int g = -1;
        const bool started = read(fds[0], &g, sizeof g) == static_cast<ssize_t>(sizeof g);
        if (started) std::this_thread::sleep_for(std::chrono::microseconds(pauseUs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(started) << "the child saved nothing (status " << status << ")";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        int newest = g;
        finished[static_cast<std::size_t>(g % keys::kSlots)] = g;
        while (read(fds[0], &g, sizeof g) == static_cast<ssize_t>(sizeof g)) {
            finished[static_cast<std::size_t>(g % keys::kSlots)] = g;
            newest = g;
        }
        close(fds[0]);
        saves += newest - next + 1;

        SCOPED_TRACE("kill " + std::to_string(kills) + ", saves " + std::to_string(next) + "-" + std::to_string(newest));
        engine::Log log;
        log.SetSink([](const std::string&) {});
        auto s = OpenIn(dir.path(), log);
        ASSERT_TRUE(s);
        int last = -1;
        for (int slot = 0; slot < keys::kSlots; ++slot) {
            const int in = SaveIn(*s, slot);
            // A finished save is kept; past it, only the one save cut off by the kill may be there.
            EXPECT_GE(in, finished[static_cast<std::size_t>(slot)]);
            EXPECT_LE(in, newest + 1);
            last = std::max(last, in);
        }
        ASSERT_GE(last, newest);
        EXPECT_EQ(s->GetInt(keys::RecordLastCheck()), keys::kLastCheckBase + last % keys::kSlots)
            << "the newest save is the one marked last";
        next = last + 1;
        if (HasFailure()) break;
    }
    EXPECT_GE(kills, 20) << "a few dozen kills within the time";
    RecordProperty("kills", kills);
    RecordProperty("saves", saves);
}

}  // namespace
