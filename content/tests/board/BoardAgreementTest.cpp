// The validator reads levels the way the board builds them: for a spread of real records,
// the board's own build (tiles, diagnostics, where each group's path puts it) matches what
// the validator worked with.
#include "app/BoardResources.h"
#include "app/BoardScene.h"
#include "board/MakeCube.h"
#include "board/PathFollower.h"
#include "content/check/ContentCheck.h"
#include "engine/PathFile.h"
#include "engine/World.h"
#include "state/CrossScene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds a sample of the built-in records twice, once with the validator's ReadGroups and once on
// the real board in a headless world, and compares the results. Each row gets fresh global state
// and a new world, then the board's setup calls, the record and the build, in that order. Tile
// counts, anchors, speeds and points along the placed paths must then agree group by group.
const std::string kPaths = std::string(MD_SOURCE_DIR) + "/assets/paths";

TEST(BoardAgreement, EveryFewRowsBuildAsTheValidatorReadThem) {
    const auto library = content::PathLibrary::Load(kPaths);
    int compared = 0;
    for (const auto& table : content::BuiltInTables()) {
        const auto& rows = *table.rows;
        // Every ninth row keeps the run short while still reaching through the whole table: 100
        // rows would give 12, from row 0 to row 99.
        for (std::size_t r = 0; r < rows.size(); r += 9) {
            SCOPED_TRACE(table.name + " row " + std::to_string(r));
            std::vector<std::string> problems;
            const auto groups = content::ReadGroups(rows[r], "", problems);

            // The board keeps its counts and messages in static state, so what one row leaves
            // behind would show up in the comparison of the next.
            ResetCrossSceneState();
            PlayScriptState::ErrorMessage.clear();
            engine::World w;
            w.log.SetSink([](const std::string&) {});  // the build logs a line per level
            RegisterBoardResources(w);
            ASSERT_GT(engine::RegisterPathResources(w, kPaths), 0);
            w.Create("FreeLookCameraRig", w.Create("Cameras"));
            MakeCube* board = BuildBoardSceneObjects(w);
            w.Step(1.0f / 60.0f);
            board->InitCubeValue();
            board->CreateSpaceMaterial();
            MakeCube::CardAmount = 0;
            MakeCube::RemarkCubeExistVal.fill('0');
            board->GetShapeBuffers(0, 0);
            // The row goes straight into the record buffer, so no level choice takes part and the
            // board builds exactly the text the validator read.
            board->LevelBuffersTemps = rows[r];
            board->BuildSelectedLevel(0, false);

            EXPECT_EQ(PlayScriptState::ErrorMessage, "");
            // Stops the test on a mismatch, because the loop below uses the validator's slots to
            // index the board's arrays.
            ASSERT_EQ(MakeCube::CardStyleMax, static_cast<int>(groups.size()));
            int tiles = 0;
            for (const auto& g : groups) {
                tiles += g.tiles;
                EXPECT_EQ(MakeCube::EveryCardAmount[static_cast<std::size_t>(g.slot)], g.tiles);
                const glm::vec3 anchor = board->PathAnchor(g.slot);
                EXPECT_LT(glm::distance(anchor, g.anchor), 1e-4f);
                PathFollower* follower = board->PathScripts[static_cast<std::size_t>(g.slot)];
                ASSERT_NE(follower, nullptr);
                ASSERT_NE(follower->followedPath, nullptr);
                EXPECT_FLOAT_EQ(follower->speed, g.speed);
                // The validator's path is placed in a world of its own, apart from the board's
                // objects.
                engine::World mine;
                const auto* pts = library.Find(g.pathSet, g.pathNumber);
                ASSERT_NE(pts, nullptr);
                engine::BezierPath* placed = content::PlacePath(mine, g, *pts);
                // The start alone would match even if scale or rotation differed; the points
                // further along bring such a difference out.
                for (float d : {0.0f, 3.7f, 41.0f}) {
                    EXPECT_LT(glm::distance(placed->PointAtDistance(d), follower->followedPath->PointAtDistance(d)), 1e-3f)
                        << "group " << g.slot << " at distance " << d;
                }
            }
            EXPECT_EQ(MakeCube::CardAmount, tiles);
            ++compared;
        }
    }
    // Guards against a pass with little compared, for instance if the tables came back nearly
    // empty.
    EXPECT_GT(compared, 60);
}

}  // namespace
