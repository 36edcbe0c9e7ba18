// Path files: parsing, problems with file and line, and registration as prefabs.
#include "engine/BezierPath.h"
#include "engine/PathFile.h"
#include "engine/World.h"
#include "UniqueTempName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using engine::PathPoints;

namespace {

// Takes the path text format from raw strings up to objects placed in a world. ParsePathText runs
// on strings in memory, RegisterPathResources on a folder tree written for the test, and the last
// test on the real assets through a relative path, so that one depends on the working directory.
// Problems have the form file:line: message, and the registration test looks for the same form in
// the world's log. kGood feeds both the parsing and the registration test, so a change to its
// anchors or closed flag must be followed in both.
const char* kGood =
    "# a test path\n"
    "mahjong-drift path 1\n"
    "closed yes   # loops\n"
    "anchor 0 0 0\n"
    "out 1 0 -1\n"
    "anchor 10 0 5\r\n"
    "in 9 0 6\n"
    "anchor -2.5e0 +1 .5\n";

// Scratch folder named after the running test, so tests do not share one. The name comes from
// current_test_info(), which is null outside a running test, so create this inside a test body.
// The constructor clears what an earlier run left behind but creates nothing; Write makes the
// folders.
struct TempFolder {
    fs::path root = UniqueTempPath(std::string("md_paths_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempFolder() { fs::remove_all(root); }
    ~TempFolder() {
        // The error_code overload keeps a failed cleanup from throwing, which would end the
        // program from inside a destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Subfolders in rel are created on the way, so a caller can name a nested file directly.
    void Write(const std::string& rel, const std::string& text) const {
        fs::create_directories((root / rel).parent_path());
        // Binary mode keeps line endings as given, including the \r\n in kGood. The temporary
        // stream closes at the end of the statement, so the file is complete before anything reads
        // it.
        std::ofstream(root / rel, std::ios::binary) << text;
    }
};

}  // namespace

TEST(PathFile, ReadsAnchorsControlsAndClosedFlag) {
    PathPoints p;
    std::vector<std::string> problems;
    // kGood packs the accepted variants into one text: whole-line and trailing # comments, a \r\n
    // ending, an exponent, a leading plus and a fraction with no digit before the point.
    ASSERT_TRUE(engine::ParsePathText(kGood, "good.path", p, problems));
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(p.closed);
    ASSERT_EQ(p.anchors.size(), 3u);
    EXPECT_EQ(p.anchors[1].position, glm::vec3(10, 0, 5));
    EXPECT_EQ(p.anchors[2].position, glm::vec3(-2.5f, 1, 0.5f));
    // An in or out line belongs to the anchor above it. So the first anchor has just an out
    // control, the second just an in control, and the third neither.
    EXPECT_EQ(p.anchors[0].controlOut, glm::vec3(1, 0, -1));
    EXPECT_FALSE(p.anchors[0].controlIn);
    EXPECT_EQ(p.anchors[1].controlIn, glm::vec3(9, 0, 6));
    EXPECT_FALSE(p.anchors[2].controlIn || p.anchors[2].controlOut);
}

TEST(PathFile, ProblemsNameFileAndLineAndEveryOneIsReported) {
    struct Case { std::string text; std::vector<std::string> expected; };
    const std::string H = "mahjong-drift path 1\n";
    const Case cases[] = {
        {"", {"x.path:1: empty file"}},
        {"anchor 0 0 0\nanchor 1 0 0\n", {"x.path:1: expected the header"}},
        {"mahjong-drift path 2\nanchor 0 0 0\nanchor 1 0 0\n", {"x.path:1: unsupported version 2"}},
        {"mahjong-drift path one\nanchor 0 0 0\nanchor 1 0 0\n", {"x.path:1: bad version 'one'"}},
        {"mahjong-drift path 1\nanchor 0 0 0\n", {"x.path:2: a path needs at least two anchors, found 1"}},
        // Several problems in one file: all are listed, each at its own line.
        {"# c\nmahjong-drift path 1\nanchor 0 0\nanchor 1 x 0\nclosed maybe\nspline 1\nanchor 0 0 0\nanchor 1 1 1\n",
         {"x.path:3: 'anchor' needs three numbers", "x.path:4: bad number 'x'", "x.path:5: 'closed' takes yes or no",
          "x.path:6: unknown keyword 'spline'"}},
        {H + "in 0 0 0\nanchor 0 0 0\nout 1 0 0\nout 2 0 0\nanchor 5 0 0\n",
         {"x.path:2: 'in' before the first anchor", "x.path:5: 'out' given twice"}},
        {H + "closed yes\nclosed no\nanchor 0 0 0\nanchor 1 0 0\n", {"x.path:3: 'closed' given twice"}},
        {H + "anchor nan 0 0\nanchor inf 0 0\nanchor 1e7 0 0\nanchor 0 0 0\nanchor 1 0 0\n",
         {"x.path:2: bad number 'nan'", "x.path:3: bad number 'inf'", "x.path:4: bad number '1e7'"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PathPoints p;
        // Set to the opposite of the default so that line by line parsing into the output would
        // show: anchors must stay empty and closed must stay true.
        p.closed = true;
        std::vector<std::string> problems;
        EXPECT_FALSE(engine::ParsePathText(c.text, "x.path", p, problems));
        EXPECT_TRUE(p.anchors.empty() && p.closed) << "a bad file leaves the output alone";
        // Fatal on a mismatch, because the loop below uses one index for both lists.
        ASSERT_EQ(problems.size(), c.expected.size()) << (problems.empty() ? "" : problems[0]);
        // rfind from position 0 is a starts-with test, so a message may say more after the
        // expected part.
        for (std::size_t i = 0; i < problems.size(); ++i)
            EXPECT_EQ(problems[i].rfind(c.expected[i], 0), 0u) << problems[i];
    }
}

TEST(PathFile, RegistersGoodFilesAsPrefabsAndLogsTheRest) {
    TempFolder t;
    t.Write("Path_0/Path356.path", kGood);
    t.Write("Path_1/Path793.path", "mahjong-drift path 1\nanchor 0 0 0\nanchor 4 0 0\n");
    t.Write("Path_2/Path005.path", "mahjong-drift path 1\nanchor 0 0 0\nanchor 0 0 4\n");
    t.Write("Path_2/Path1200.path", "mahjong-drift path 1\nanchor 0 0 0\nanchor 0 0 4\n");
    // Three digits may start with zeros, as Path005 does, but a fourth digit rules a leading zero
    // out: Path1200 is accepted and Path0395 is not.
    t.Write("Path_2/Path0395.path", "mahjong-drift path 1\nanchor 0 0 0\nanchor 0 0 4\n");
    t.Write("Path_2/Path12.path", "mahjong-drift path 1\nanchor 0 0 0\nanchor 0 0 4\n");
    t.Write("Path_2/Path400.path", "mahjong-drift path 1\nanchor 0 0 0\n");
    t.Write("Path_2/notes.txt", "not a path");
    // Its file name and content are in order, yet it is expected to stay unregistered; the folder
    // Path_3 is what sets it apart.
    t.Write("Path_3/Path100.path", "mahjong-drift path 1\nanchor 0 0 0\nanchor 0 0 4\n");

    engine::World w;
    w.log.Capture(true);
    // The result counts registered paths, not files seen: nine files are written and four qualify.
    EXPECT_EQ(engine::RegisterPathResources(w, t.root.string()), 4);
    // A prefab name is Paths/ plus the path below the root, without the extension.
    for (const char* name : {"Paths/Path_0/Path356", "Paths/Path_1/Path793", "Paths/Path_2/Path005",
                             "Paths/Path_2/Path1200"})
        EXPECT_TRUE(w.resources.HasPrefab(name)) << name;
    for (const char* name : {"Paths/Path_2/Path0395", "Paths/Path_2/Path12", "Paths/Path_2/Path400",
                             "Paths/Path_3/Path100"})
        EXPECT_FALSE(w.resources.HasPrefab(name)) << name;
    EXPECT_TRUE(w.log.Contains("Path0395.path: extra leading zeros"));
    EXPECT_TRUE(w.log.Contains("Path12.path: not named Path<nnn>.path"));
    EXPECT_TRUE(w.log.Contains("Path400.path:2: a path needs at least two anchors"));
    EXPECT_FALSE(w.log.Contains("notes.txt"));

    // Each copy is its own object named like the file, carrying the file's points.
    engine::GameObject* a = w.Instantiate("Paths/Path_0/Path356");
    engine::GameObject* b = w.Instantiate("Paths/Path_0/Path356");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name, "Path356");
    auto* path = a->GetComponent<engine::BezierPath>();
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(path->closed());
    EXPECT_EQ(path->points().anchors.size(), 3u);
    EXPECT_NE(path, b->GetComponent<engine::BezierPath>());
}

TEST(PathFile, MissingFolderOrFileIsReportedNotFatal) {
    engine::World w;
    w.log.Capture(true);
    EXPECT_EQ(engine::RegisterPathResources(w, "/nonexistent/md-paths"), 0);
    EXPECT_TRUE(w.log.Contains("no path folder"));
    PathPoints p;
    std::vector<std::string> problems;
    EXPECT_FALSE(engine::LoadPathFile("/nonexistent/Path001.path", p, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "/nonexistent/Path001.path:0: cannot open the file");
}

// The two paths the first levels ride on: loops that keep a group near its anchor. The
// first level scales Path356 by 7 and runs two groups on it 40 units apart in z.
TEST(PathFile, ShippedPathsLoadAndStayNearTheirAnchor) {
    engine::World w;
    w.log.Capture(true);
    EXPECT_GE(engine::RegisterPathResources(w, "../../assets/paths"), 2);
    // Any captured line fails the test, so one refused asset is noticed even when two others load.
    for (const auto& line : w.log.lines()) ADD_FAILURE() << line;
    // Path793 lies on one side of its carrier, so two copies half a turn apart never cross.
    struct Bounds { const char* name; float zMin, zMax; };
    // Limits are for scale 1 and are multiplied by 7 below: Path793 may reach from z -22.4 to 1.4.
    for (const auto& [name, zMin, zMax] : {Bounds{"Paths/Path_0/Path356", -2.2f, 2.2f},
                                          Bounds{"Paths/Path_1/Path793", -3.2f, 0.2f}}) {
        engine::GameObject* o = w.Instantiate(name);
        ASSERT_NE(o, nullptr) << name;
        // Scaled before measuring, because Length and PointAtDistance are expected to answer in
        // world units.
        o->localScale = glm::vec3(7.0f);
        auto* path = o->GetComponent<engine::BezierPath>();
        EXPECT_TRUE(path->closed()) << name;
        float len = path->Length();
        EXPECT_GT(len, 30.0f) << name;
        for (float d = 0.0f; d < len; d += 0.5f) {
            glm::vec3 p = path->PointAtDistance(d);
            EXPECT_LE(std::fabs(p.x), 2.2f * 7.0f) << name << " d " << d;
            EXPECT_GE(p.z, zMin * 7.0f) << name << " d " << d;
            EXPECT_LE(p.z, zMax * 7.0f) << name << " d " << d;
            EXPECT_LE(std::fabs(p.y), 0.5f * 7.0f) << name << " d " << d;
        }
    }
    // Two groups on Path356, anchors 40 apart in z, one running each way: never closer than 20.
    engine::GameObject* a = w.Instantiate("Paths/Path_0/Path356");
    engine::GameObject* b = w.Instantiate("Paths/Path_0/Path356", {0, 0, -40});
    a->localScale = b->localScale = glm::vec3(7.0f);
    auto* pa = a->GetComponent<engine::BezierPath>();
    auto* pb = b->GetComponent<engine::BezierPath>();
    // Covers two laps and runs pb at negative distances, so it relies on closed paths wrapping
    // both ways. The z limits alone would leave a gap of 40 - 2 * 15.4 = 9.2, so the 20 has to
    // come from comparing the two positions at equal times.
    for (float d = 0.0f; d < 2.0f * pa->Length(); d += 0.5f)
        EXPECT_GT(glm::length(pa->PointAtDistance(d) - pb->PointAtDistance(-d)), 20.0f) << "d " << d;
}
