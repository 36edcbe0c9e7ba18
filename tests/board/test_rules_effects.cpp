// What a taken pair and a held tile look like: the shrink and its timing, the full removal
// queue, the shockwaves, and the shake.
#include "BoardFixture.h"

#include <cmath>

namespace {

class Effects : public RulesBoard {
protected:
    // Each test begins with a dealt level that already takes taps; a tap sent while the board is
    // busy could not be relied on.
    Effects() {
        StartEasy();
        Settle();
    }
    // A tile held along X only: shape 1 has none, so one Z side of a tile held both ways is
    // emptied as if its tile had been taken.
    int HeldAlongX() {
        if (int s = FindTile(0, -1); s >= 0) return s;
        for (int s : TilesOf(0)) {
            const auto f = Cell(s);
            // Wanted is a tile held along Z that also has a neighbour on both X sides, so that the
            // hold along X remains once Z is opened.
            if (Rule(s) != -2 || board->GridType(f.x - 1, f.y, f.z) <= 0 || board->GridType(f.x + 1, f.y, f.z) <= 0)
                continue;
            // One open Z side ends the hold along Z, so the rule's answer for s changes from -2 to
            // -1.
            board->rules().Remove(board->rules().TileAt({f.x, f.y, f.z + 1}));
            return s;
        }
        return -1;
    }
};

// The removal is timed in seconds but the shrink is counted in frames, so two frame rates are
// needed to tell them apart: half a second is 15 frames at 30 fps and 72 at 144 fps.
TEST_F(Effects, ATakenTileIsRenamedAtOnceAndGoesHalfASecondLaterAtAnyFrameRate) {
    for (float fps : {30.0f, 144.0f}) {
        const float dt = 1.0f / fps;
        Settle(dt);
        int a = -1, b = -1;
        ASSERT_TRUE(board->FindFreePair(a, b));
        engine::GameObject* tile = Tile(a);
        // The reference can still be asked whether the tile lives after it is destroyed, when the
        // raw pointer must no longer be followed.
        const engine::ObjectRef tileRef = tile;
        const float scale0 = tile->localScale.x;
        Tap(a);
        Tap(b);
        // No frame has passed since the second tap, so code that goes by tile names skips the tile
        // while it is still shrinking on screen.
        EXPECT_EQ(tile->name, "Deaded" + std::to_string(a)) << fps;
        w.Step(dt);
        EXPECT_NEAR(tile->localScale.x, scale0 - MakeCube::kRemoveShrink, 1e-4f) << fps;  // per frame, not per second
        int frames = 1;
        // The cap ends the loop if the tile never goes, and the time check below then fails.
        while (w.Alive(tileRef) && frames < 1000) {
            EXPECT_EQ(Tile(a), tile);
            w.Step(dt);
            ++frames;
        }
        // One frame either way is allowed for rounding, so 14 to 16 frames pass at 30 fps.
        EXPECT_NEAR(static_cast<float>(frames) * dt, 0.5f, dt * 1.01f) << fps;
        EXPECT_EQ(Tile(a), nullptr) << fps;
        EXPECT_EQ(board->childPreRemovedCubeIdx[0], -1) << fps;
    }
}

// Five pairs fill the ten removal slots. No frame is stepped between the taps, so no slot runs
// out, and with one face on the whole group any two free tiles match.
TEST_F(Effects, TheSixthPairWithinHalfASecondVanishesAtOnce) {
    OneFace(0);
    std::vector<engine::ObjectRef> early;
    for (int pair = 0; pair < 5; ++pair) {
        int a = -1, b = -1;
        ASSERT_TRUE(board->FindFreePair(a, b));
        early.push_back(Tile(a));
        early.push_back(Tile(b));
        Tap(a);
        Tap(b);
    }
    for (int slot = 0; slot < 10; ++slot) EXPECT_GE(board->childPreRemovedCubeIdx[static_cast<std::size_t>(slot)], 0);
    int a = -1, b = -1;
    ASSERT_TRUE(board->FindFreePair(a, b));
    engine::GameObject* ta = Tile(a);
    // References are taken before the taps, because Tile gives null for both serials right after
    // them.
    const engine::ObjectRef taRef = ta, tbRef = Tile(b);
    Tap(a);
    Tap(b);
    EXPECT_EQ(MakeCube::SeledPairCount, 6);
    EXPECT_EQ(Tile(a), nullptr);
    EXPECT_EQ(Tile(b), nullptr);
    // Reading through ta still works here: the object itself goes only in the next step.
    EXPECT_EQ(ta->name, "Deaded" + std::to_string(a));  // no walker counts it before it goes
    w.Step(kDt);
    EXPECT_FALSE(w.Alive(taRef));
    EXPECT_FALSE(w.Alive(tbRef));
    for (auto t : early) EXPECT_TRUE(w.Alive(t));
    // The level starts with 124 tiles in two groups of 62, and six pairs take 12.
    EXPECT_EQ(MakeCube::CardAmount, 112);
}

TEST_F(Effects, ASecondPairReplacesTheShockwavesWhichOtherwiseEndByThemselves) {
    OneFace(0);
    ASSERT_TRUE(TakeFreePair());
    engine::GameObject* first0 = w.Get(board->SeledExp0);
    engine::GameObject* first1 = w.Get(board->SeledExp1);
    const engine::ObjectRef first0Ref = first0, first1Ref = first1;
    ASSERT_NE(first0, nullptr);
    ASSERT_NE(first1, nullptr);
    EXPECT_NE(first0->GetComponent<ShockwaveEffect>(), nullptr);
    Settle();
    ASSERT_TRUE(TakeFreePair());
    EXPECT_NE(board->SeledExp0, first0);
    // Replaced shockwaves are destroyed in the next step, so they are looked for only after it.
    w.Step(kDt);
    EXPECT_FALSE(w.Alive(first0Ref));
    EXPECT_FALSE(w.Alive(first1Ref));
    const engine::ObjectRef second0 = board->SeledExp0;
    ASSERT_TRUE(w.Alive(second0));
    // No further pair is taken here, so the second shockwaves can end only by their own time.
    Run(1.0f);
    EXPECT_FALSE(w.Alive(second0));
    EXPECT_EQ(w.Get(board->SeledExp0), nullptr);
    EXPECT_EQ(w.Get(board->SeledExp1), nullptr);
    Settle();
    ASSERT_TRUE(TakeFreePair());  // a pair after they ended starts new ones
    EXPECT_NE(w.Get(board->SeledExp0), nullptr);
}

TEST_F(Effects, AHeldTileSwingsFourTimesAlongItsAxisAndEndsWhereItBegan) {
    struct Case { int rule; glm::vec3 axis; };
    // Rule -1 means held along X and -2 held along Z, and the shake must run along that same axis.
    for (const auto& c : {Case{-1, {1, 0, 0}}, Case{-2, {0, 0, 1}}}) {
        Settle();
        const int h = c.rule == -1 ? HeldAlongX() : FindTile(0, c.rule);
        ASSERT_GE(h, 0) << c.rule;
        ASSERT_EQ(Rule(h), c.rule);
        engine::GameObject* tile = Tile(h);
        Tap(h);
        const glm::vec3 origin = tile->position();
        const glm::vec3 local = tile->localPosition;
        std::vector<float> stops;
        for (int frame = 0; frame < 60; ++frame) {
            w.Step(kDt);
            const glm::vec3 d = tile->position() - origin;
            // Taking away the part along the axis leaves the sideways movement, which must be
            // nothing.
            EXPECT_NEAR(glm::length(d - c.axis * glm::dot(d, c.axis)), 0.0f, 1e-4f);
            const float along = glm::dot(d, c.axis);
            // Frames in which the tile rests add no entry, so the list holds the places it stops
            // at and does not depend on how long each one lasts.
            if (stops.empty() || std::fabs(stops.back() - along) > 1e-4f) stops.push_back(along);
        }
        // Four swings of 0.02 one way and 0.04 the other, between a start and an end at 0, make
        // ten stops.
        const std::vector<float> expected = {0, 0.02f, -0.04f, 0.02f, -0.04f, 0.02f, -0.04f, 0.02f, -0.04f, 0};
        // The sizes must agree before the loop, which indexes expected by the length of stops.
        ASSERT_EQ(stops.size(), expected.size()) << c.rule;
        for (std::size_t i = 0; i < stops.size(); ++i) EXPECT_NEAR(stops[i], expected[i], 1e-4f) << c.rule << " " << i;
        // Compared exactly: even a tiny remainder would add up over repeated shakes.
        EXPECT_EQ(tile->localPosition, local) << c.rule;
        EXPECT_FALSE(board->ShakeCubeExist[0]);
    }
}

TEST_F(Effects, TappingAShakingTileDoesNotRestartItsShake) {
    const int h = FindTile(0, -1) >= 0 ? FindTile(0, -1) : FindTile(0, -2);
    ASSERT_GE(h, 0);
    Tap(h);
    Run(5 * kDt);
    const int count = board->ShakeCubeCount[0], step = board->ShakeCubeStep[0];
    const float left = board->ShakeCubeOneTime[0];
    // The shake must have moved on from its first state, or a restart would look the same as no
    // restart.
    ASSERT_GT(count + step, 0);
    Tap(h);
    EXPECT_EQ(board->ShakeCubeCount[0], count);
    EXPECT_EQ(board->ShakeCubeStep[0], step);
    EXPECT_EQ(board->ShakeCubeOneTime[0], left);
    // The second tap must not take another shake slot for the same tile either.
    EXPECT_FALSE(board->ShakeCubeExist[1]);
}

TEST_F(Effects, ATileThatGoesWhileItShakesIsLetGo) {
    const int h = FindTile(0, -1) >= 0 ? FindTile(0, -1) : FindTile(0, -2);
    ASSERT_GE(h, 0);
    Tap(h);
    Run(3 * kDt);
    // Every removal slot busy: the tile is destroyed at once.
    for (int slot = 0; slot < 10; ++slot) {
        board->childPreRemovedCubeIdx[static_cast<std::size_t>(slot)] = 1500;
        // Five seconds outlast the 20 frames run below, so no slot becomes free in the meantime.
        board->childPreRemovedCubeTime[static_cast<std::size_t>(slot)] = 5.0f;
    }
    const engine::ObjectRef tile = Tile(h);
    board->StartupRemovedCube(h);
    // A third of a second is less than the normal half-second removal, so a tile that is gone by
    // then did not wait in a slot.
    Run(20 * kDt);
    EXPECT_FALSE(w.Alive(tile));
    EXPECT_FALSE(board->ShakeCubeExist[0]);
}

}  // namespace

// Calm motion: a tap on a held tile moves nothing; a crossed-through outline stands over it
// for a moment and goes, and the tap counts as before (the holders light up).
TEST_F(Effects, UnderCalmMotionAHeldTileGetsAnOutlineInsteadOfAShake) {
    w.comfort.reducedMotion = true;
    const int h = FindTile(0, -2);
    ASSERT_GE(h, 0);
    engine::GameObject* tile = Tile(h);
    const glm::vec3 origin = tile->position();
    Tap(h);
    EXPECT_FALSE(board->ShakeCubeExist[0]);
    engine::GameObject* outline = w.Get(board->HeldOutline);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->name, "MjCubeBox__held");
    EXPECT_EQ(outline->position(), origin);
    // Calm motion replaces only the shake; the tiles that hold this one are still marked.
    EXPECT_FALSE(board->HolderFlashes.empty());
    for (int frame = 0; frame < 20; ++frame) {
        w.Step(kDt);
        // The group stands still on its path under calm motion as well, so the world position can
        // be compared exactly.
        EXPECT_EQ(tile->position(), origin) << frame;
    }
    // The 20 frames above already count towards the outline's time, which leaves a margin here.
    Run(MakeCube::kHeldOutlineTime);
    EXPECT_FALSE(w.Alive(board->HeldOutline));
}
