// What every fuzz target shares: the input as text, a check that stops the run loudly when
// an invariant breaks (libFuzzer keeps the input; the corpus replay fails its test), and a
// game scene holding only the board, built the same way for every input so that a saved
// crash input replays exactly.
#pragma once

#include "app/BoardResources.h"
#include "app/BoardRulesResources.h"
#include "app/BoardScene.h"
#include "board/MakeCube.h"
#include "engine/BezierPath.h"
#include "engine/PathFile.h"
#include "engine/World.h"
#include "state/CrossScene.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#define FUZZ_CHECK(cond, what)                                                       \
    do {                                                                             \
        if (!(cond)) {                                                               \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, what); \
            std::abort();                                                            \
        }                                                                            \
    } while (0)

namespace fuzz {

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Splits the input at its first newline: a record and what goes with it (a shape, a tile
// string). Without a newline the second part is empty.
inline std::pair<std::string, std::string> TwoParts(const std::string& in) {
    auto nl = in.find('\n');
    if (nl == std::string::npos) return {in, {}};
    return {in.substr(0, nl), in.substr(nl + 1)};
}

// A fresh game scene with the board, its rule resources, the radar and the game's path
// files, with a quiet log. A fresh one per input: nothing one input
// leaves behind can hide or cause a fault in the next.
struct BoardWorld {
    static constexpr float kDt = 1.0f / 60.0f;

    BoardWorld() {
        ResetCrossSceneState();
        PlayScriptState::ErrorMessage.clear();
        w = std::make_unique<engine::World>();
        w->log.SetSink([](const std::string&) {});
        RegisterBoardResources(*w);
        RegisterBoardRulesResources(*w);
        for (const auto& [name, points] : RealPaths()) {
            std::string leaf = name.substr(name.rfind('/') + 1);
            w->resources.RegisterPrefab(name, [leaf, pts = points](engine::World& world) {
                auto* o = world.Create(leaf);
                o->AddComponent<engine::BezierPath>()->SetPoints(pts);
                return o;
            });
        }
        w->Create("FreeLookCameraRig", w->Create("Cameras"));
        board = BuildBoardSceneObjects(*w);
        BuildBoardRulesSceneObjects(*w);
        w->Step(kDt);
    }

    // The game's own path files, read once: the groups of real records travel on them.
    static const std::vector<std::pair<std::string, engine::PathPoints>>& RealPaths() {
        static const auto paths = [] {
            std::vector<std::pair<std::string, engine::PathPoints>> out;
            std::error_code ec;
            const std::filesystem::path root = std::filesystem::path(MD_SOURCE_DIR) / "assets" / "paths";
            for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
                 !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
                if (it->path().extension() != ".path") continue;
                engine::PathPoints pts;
                std::vector<std::string> problems;
                if (!engine::LoadPathFile(it->path().string(), pts, problems)) continue;
                out.emplace_back("Paths/" + it->path().parent_path().filename().string() + "/" + it->path().stem().string(),
                                 std::move(pts));
            }
            return out;
        }();
        return paths;
    }

    // Builds a record the way "Start0" does from the real shape table, with an extra shape
    // in slot 59 when one is given; restore deals the faces from the tile string instead.
    int Build(const std::string& record, const std::string& extraShape, bool restore) {
        board->AllocateBoard();
        board->InitCubeValue();
        board->CreateSpaceMaterial();
        MakeCube::CardAmount = 0;
        if (restore) MakeCube::SanitizeTileString();
        else MakeCube::RemarkCubeExistVal.fill('0');
        board->GetShapeBuffers(0, 0);
        if (!extraShape.empty()) board->ShapeBuffersTemps[59] = extraShape;
        board->LevelBuffersTemps = record;
        return board->BuildSelectedLevel(0, restore);
    }

    // True when two tile serials of the built record land on one board cell. The walk is the
    // one the snapshot writer makes, so it may run at any time after the build. (The board's
    // own "Overlay" report can be overwritten by a later message, so it is not used.)
    bool SharesCells() {
        std::unordered_set<std::size_t> cells;
        bool shared = false;
        int serial = 0;
        board->ClearSegmentInfo();
        board->ReadGroupRecords(LevelReader::Split(board->LevelBuffersTemps, ','), [&](int i) {
            board->CopyLevelBuffer0(0, i, board->Seg(i, 1), board->Seg(i, 2));
            for (const auto& c : board->GroupCells(i, serial, false)) {
                shared |= !cells.insert(MakeCube::CellIndex(c.X, c.Y, c.Z)).second;
                ++serial;
            }
        });
        return shared;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) w->Step(kDt);
    }

    std::unique_ptr<engine::World> w;
    MakeCube* board = nullptr;
};

}  // namespace fuzz
