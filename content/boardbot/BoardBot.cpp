/*
 * Plays whole levels on the real board and tells whether each one was cleared, or why not.
 * ChoiceFor turns a table row into the menu's choices; ClearOnBoard sets up the scene, starts the
 * level by message and then loops, waiting, tapping a pair, moving the focus or reshuffling until
 * no tile is left or a limit is hit. Progress is read back from static counters, so the shared
 * state is reset before the world is made and levels must run one after another.
 */
#include "content/boardbot/BoardBot.h"

#include "app/BoardResources.h"
#include "app/BoardRulesResources.h"
#include "app/BoardScene.h"
#include "board/MakeCube.h"
#include "engine/BezierPath.h"
#include "engine/World.h"
#include "state/BoardMessages.h"
#include "state/CrossScene.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace content {

namespace {

// FrameStep appends the pair count to this text, so the sink compares just the first 19
// characters, the length of this string.
constexpr const char* kDealLine = "MaskCanbeSelect????";

// Each prefab holds its own copy of the points through a shared pointer, so it does not depend on
// the library's lifetime. Key {0, 356} becomes Paths/Path_0/Path356, with an object named Path356.
void RegisterPaths(engine::World& w, const PathLibrary& paths) {
    for (const auto& [key, pts] : paths.paths) {
        char name[48];
        std::snprintf(name, sizeof name, "Paths/Path_%d/Path%03d", key.first, key.second);
        const std::string full = name;
        const std::string leaf = full.substr(full.rfind('/') + 1);
        auto data = std::make_shared<const engine::PathPoints>(pts);
        w.resources.RegisterPrefab(full, [data, leaf](engine::World& world) {
            engine::GameObject* o = world.Create(leaf);
            o->AddComponent<engine::BezierPath>()->SetPoints(*data);
            return o;
        });
    }
}

std::string N(int v) { return std::to_string(v); }

}  // namespace

// An unknown table or a negative row leaves known false. Random levels are numbered after the
// fixed ones of their difficulty: row 5 of LevelTableER0 is level max[0] + 5, as long as max[2] is
// above 5.
LevelChoice ChoiceFor(const std::string& table, int row) {
    const auto& max = MenuScriptState::DefMaxLevel;  // fixed easy, fixed hard, random easy, random hard
    LevelChoice c;
    if (row < 0) return c;
    if (table == "LevelTableEC0") c = {true, 0, 0, row};
    else if (table == "LevelTableHC0") c = {true, 1, 0, row};
    else if (table == "LevelTableER0") c = {true, 0, 1, max[0] + std::min(row, max[2] - 1)};
    else if (table == "LevelTableHR0") c = {true, 1, 1, max[1] + std::min(row, max[3] - 1)};
    return c;
}

ClearResult ClearOnBoard(const LevelRef& level, std::uint32_t seed, const BoardBotOptions& opt) {
    ClearResult res;
    const LevelChoice choice = ChoiceFor(level.table, level.row);
    if (!choice.known) {
        res.why = "no choice of the player reaches " + level.table;
        return res;
    }

    ResetCrossSceneState();
    PlayScriptState::ErrorMessage.clear();
    engine::World w;
    int dealSeries = 0;
    w.log.SetSink([&dealSeries](const std::string& line) {
        if (line.compare(0, 19, kDealLine) == 0) ++dealSeries;
    });
    w.random.Seed(seed);
    w.guiPasses = 0;  // no play screen here: nothing on the board draws a GUI
    RegisterBoardResources(w);
    RegisterBoardRulesResources(w);
    if (opt.paths) RegisterPaths(w, *opt.paths);
    w.Create("FreeLookCameraRig", w.Create("Cameras"));
    MakeCube* board = BuildBoardSceneObjects(w);
    BuildBoardRulesSceneObjects(w);
    const float dt = opt.dt;
    w.Step(dt);  // the board's start-up

    MenuScriptState::SelDiff = choice.diff;
    MenuScriptState::SelRandom = choice.random;
    MenuScriptState::SelLevel = choice.level;
    w.SendMessage(boardmsg::kBoardObject, boardmsg::Start0, choice.level);
    if (level.record && board->LevelBuffersTemps != *level.record) {
        res.why = "the board built another record for level " + N(choice.level);
        return res;
    }
    if (!PlayScriptState::ErrorMessage.empty()) {
        res.why = "the board's build reported '" + PlayScriptState::ErrorMessage + "'";
        return res;
    }
    const int tiles = MakeCube::CardAmount;

    // Simulated time is bounded: a pair costs a fifth of a second of waiting, a series of
    // deals anew a second and a half, so this is far beyond any level that can be cleared.
    const long maxFrames = static_cast<long>((120.0f + 2.0f * static_cast<float>(tiles)) / dt);
    long frames = 0;
    auto step = [&] {
        w.Step(dt);
        ++frames;
    };
    // Steps at least once, so that a start or timer set by a message gets its frame before the
    // busy test.
    auto settle = [&] {
        do step();
        while (board->IsBusy() && frames < maxFrames);
    };
    auto tap = [&](int serial) {
        engine::GameObject* t = board->TileObject(serial);
        w.SendMessage(boardmsg::kBoardObject, boardmsg::SeledObject, t ? t->name : std::string());
    };

    settle();  // the first frame step gives the focus and counts
    int a = -1, b = -1;
    while (MakeCube::CardAmount > 0 && frames < maxFrames) {
        if (board->IsBusy()) {
            settle();
            continue;
        }
        if (board->FindFreePair(a, b)) {
            tap(a);
            tap(b);
            step();
            continue;
        }
        const int focus = MakeCube::TouchLocShape;
        const bool empty = focus < 0 || MakeCube::EveryCardAmount[static_cast<std::size_t>(focus)] == 0;
        if (empty) {
            w.SendMessage(boardmsg::kBoardObject, boardmsg::FindShape, -1);
            // An unchanged focus means the board offered no other group, and the loop would send
            // the same message until the frames ran out.
            if (MakeCube::TouchLocShape == focus) {
                res.why = "the focus stays on empty group " + N(focus) + " with " + N(MakeCube::CardAmount) + " tiles left";
                return res;
            }
            step();
            continue;
        }
        if (res.reshuffles >= opt.maxReshuffles) {
            res.why = "group " + N(focus) + " stuck with " + N(MakeCube::EveryCardAmount[static_cast<std::size_t>(focus)]) +
                      " tiles after " + N(res.reshuffles) + " reshuffles";
            res.redeals = dealSeries - res.reshuffles;
            return res;
        }
        w.SendMessage(boardmsg::kBoardObject, boardmsg::SetReshuffle, 0);
        // An accepted reshuffle starts the RepTime countdown; the deal itself follows in
        // FrameStep, while settle waits.
        if (board->RepTime <= 0.0f) {
            res.why = "the board refused a reshuffle while idle";
            return res;
        }
        ++res.reshuffles;
        settle();
    }
    // A reshuffle logs a deal line too, so 5 lines and 2 reshuffles leave 3 deals that the board
    // began by itself.
    res.redeals = dealSeries - res.reshuffles;
    if (MakeCube::CardAmount > 0) {
        res.why = N(MakeCube::CardAmount) + " of " + N(tiles) + " tiles left after " + N(static_cast<int>(frames * dt)) +
                  " s of play";
        return res;
    }
    // 100 tiles need exactly 50 pairs, which shows that no tile went without being counted.
    if (MakeCube::SeledPairCount * 2 != tiles) {
        res.why = "cleared with " + N(MakeCube::SeledPairCount) + " pairs taken for " + N(tiles) + " tiles";
        return res;
    }
    // The level is over only when the board says so.
    for (int i = 0; i < static_cast<int>(1.0f / dt) && !MakeCube::FinalFlag; ++i) step();
    if (!MakeCube::FinalFlag) {
        res.why = "every tile is gone but the board never raised its final flag";
        return res;
    }
    res.cleared = true;
    return res;
}

// The options are copied into the function, but paths stays a pointer, so the library must outlive
// the bot.
ClearBot BoardBot(BoardBotOptions opt) {
    return [opt](const LevelRef& level, std::uint32_t seed) { return ClearOnBoard(level, seed, opt); };
}

}  // namespace content
