// Shape groups: the two roots, the path copies placed at their anchors, and the followers.
#include "BoardFixture.h"

#include "engine/BezierPath.h"

namespace {

void ExpectVec(const glm::vec3& a, const glm::vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// A quaternion and its negative describe the same turn, so the sign of the dot product is dropped.
// For unit quaternions the limit allows about half a degree.
bool SameTurn(const glm::quat& a, const glm::quat& b) { return std::fabs(glm::dot(a, b)) > 0.99999f; }

// Both groups load the same path resource, so what sets them apart is the anchor, the sign of the
// speed and the half turn of the inner root that goes with running backwards.
TEST_F(BoardTest, EasyFixedRowZeroGroupsRunBothWaysOnTheirOwnPathCopies) {
    w.SendMessage("Scripts", "Start0", 0);
    struct Expect { glm::vec3 anchor; float speed; glm::vec3 innerTurn; };
    const Expect groups[] = {{{98, 11, -156}, 2.0f, {0, 0, 0}}, {{98, 11, -196}, -2.0f, {0, 180, 0}}};
    engine::BezierPath* paths[2] = {};
    for (int g = 0; g < 2; ++g) {
        const auto& e = groups[g];
        engine::GameObject* outer = board->GroupOuter(g);
        ASSERT_NE(outer, nullptr);
        EXPECT_EQ(outer->name, "PMjMast:" + std::to_string(g));
        EXPECT_EQ(outer->parent(), w.Find("MastObjects"));
        EXPECT_EQ(board->GroupRoot(g), outer->GetChild(0));
        // The anchor goes to the path copy, not to the group: until the follower's first frame the
        // outer root has no place of its own.
        ExpectVec(outer->position(), {0, 0, 0}, "outer root waits at the origin");
        // The turn sits on the inner root because a follower without a fixed heading overwrites
        // the outer root's rotation with that of the path.
        EXPECT_TRUE(SameTurn(board->GroupRoot(g)->localRotation, engine::EulerDeg(e.innerTurn)));

        PathFollower* f = board->PathScripts[static_cast<std::size_t>(g)];
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(outer->GetComponent<PathFollower>(), f);
        ASSERT_NE(f->followedPath, nullptr);
        paths[g] = f->followedPath;
        engine::GameObject* path = f->followedPath->gameObject();
        EXPECT_EQ(path->name, "Path356");
        EXPECT_EQ(path->parent(), w.Find("PathObjects"));
        ExpectVec(path->position(), e.anchor, "path anchor");
        ExpectVec(path->localScale, {7, 7, 7}, "path scale");
        EXPECT_FLOAT_EQ(f->speed, e.speed);
        EXPECT_FLOAT_EQ(board->PathSpeedOrg[static_cast<std::size_t>(g)], e.speed);
        EXPECT_FALSE(f->FixedRotateFlag);
        EXPECT_EQ(f->endOfPathInstruction, engine::PathEndMode::Loop);
    }
    // Both copies carry the name Path356, so only the pointers can show that they are two objects.
    // A shared one could not stand at both anchors.
    EXPECT_NE(paths[0], paths[1]);

    // The follower puts each group on its own copy in its first frame.
    w.Step(kDt);
    // The place is worked out from the distance the follower reports after the step, so the check
    // holds for either direction of travel.
    for (int g = 0; g < 2; ++g) {
        PathFollower* f = board->PathScripts[static_cast<std::size_t>(g)];
        ExpectVec(board->GroupOuter(g)->position(), paths[g]->PointAtDistance(f->distanceTravelled),
                  "on the path");
    }
}

TEST_F(BoardTest, EasyFixedRowTwoHasFixedHeadings) {
    w.SendMessage("Scripts", "Start0", 2);
    LevelReader shape8;
    shape8.GetShapeBuffers(0, 0);
    // The expected amount is read from the level data through a separate reader, then doubled
    // because both groups are built from the same shape.
    EXPECT_EQ(MakeCube::CardAmount, 2 * shape8.CopyLevelBuffer0(0, 0, 0, 8));
    for (int g = 0; g < 2; ++g) {
        PathFollower* f = board->PathScripts[static_cast<std::size_t>(g)];
        ASSERT_NE(f->followedPath, nullptr);
        EXPECT_EQ(f->followedPath->gameObject()->name, "Path793");
        EXPECT_TRUE(f->FixedRotateFlag);
        // With a fixed heading the half turn of the second group is also handed to the follower,
        // in degrees about Y.
        ExpectVec(f->FixedRotate, {0, g == 0 ? 0.0f : 180.0f, 0}, "fixed heading");
        ExpectVec(f->followedPath->gameObject()->localScale, {5, 5, 5}, "scale 050");
        EXPECT_FLOAT_EQ(f->speed, 1.2f);
    }
}

// The set picks the folder and the number is padded with zeros to three digits: 5 becomes 005,
// while 1234 keeps all four digits.
TEST_F(BoardTest, PathResourceNamesHaveAtLeastThreeDigits) {
    struct Case { int set, number; const char* name; };
    for (auto c : {Case{0, 5, "Paths/Path_0/Path005"}, Case{1, 900, "Paths/Path_1/Path900"},
                   Case{2, 395, "Paths/Path_2/Path395"}, Case{0, 1234, "Paths/Path_0/Path1234"},
                   Case{0, 356, "Paths/Path_0/Path356"}})
        EXPECT_EQ(MakeCube::PathResourceName(c.set, c.number), c.name);
}

// A record's speed of 30 becomes 3.0 on the follower. From 500 on, the rest above 500 runs
// backwards: 515 leaves 15, which gives -1.5, and 500 leaves 0, a group that stands. Without a
// path the follower keeps its default of 5.0.
TEST_F(BoardTest, PathFieldsOfAGroup) {
    testShapes = {".##./z"};
    struct Case {
        const char* name;
        std::string path;
        int speed;
        bool hasPath;
        float followerSpeed;
        bool fixed;
        bool innerTurned;
    };
    const Case cases[] = {
        {"fixed heading c395", "c395", 30, true, 3.0f, true, true},
        {"speed 500 stands", "a356", 500, true, 0.0f, false, true},
        {"speed 515 runs back", "a356", 515, true, -1.5f, false, true},
        {"missing path", "a005", 30, false, 5.0f, false, false},
        {"no path", "a000", 30, false, 5.0f, false, true},
    };
    for (const auto& c : cases) {
        TestGroup g{52};
        g.path = c.path;
        g.speed = c.speed;
        g.rotY = 45;
        // Set before the build, since building is what carries this distance into the follower's
        // StartPoint; it arrives only when the group got a path.
        MakeCube::PathDistanceTravelled[0] = 12.5f;
        BuildRecord(Record({g}));
        PathFollower* f = board->PathScripts[0];
        ASSERT_NE(f, nullptr) << c.name;
        EXPECT_EQ(f->followedPath != nullptr, c.hasPath) << c.name;
        EXPECT_FLOAT_EQ(f->speed, c.followerSpeed) << c.name;
        EXPECT_EQ(f->FixedRotateFlag, c.fixed) << c.name;
        if (c.fixed) { ExpectVec(f->FixedRotate, {0, 45, 0}, c.name); }
        if (c.hasPath) { EXPECT_FLOAT_EQ(f->StartPoint, 12.5f) << c.name; }
        // The board's own path field must agree with what was loaded: it reads 0 for a005 too,
        // although the record names a path there.
        EXPECT_EQ(board->Seg(0, LevelReader::SC_Spath) != 0, c.hasPath) << c.name;
        // The two cases without a path differ here: a000 still gets its 45 degrees, while a005,
        // whose path cannot be loaded, leaves the inner root unturned. glm takes w first, so (1,
        // 0, 0, 0) is no turn.
        glm::quat expected = c.innerTurned ? engine::EulerDeg(0, 45, 0) : glm::quat(1, 0, 0, 0);
        EXPECT_TRUE(SameTurn(board->GroupRoot(0)->localRotation, expected)) << c.name;
    }
}

}  // namespace
