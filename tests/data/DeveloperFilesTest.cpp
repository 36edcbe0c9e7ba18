// The developer entry: one level record and the shapes read from text files in the
// working directory.
#include "data/LevelReader.h"
#include "state/CrossScene.h"
#include "UniqueTempName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs LevelReader's two file loaders against real text files. Each test writes mj_level.txt or
// mj_shape.txt by bare name into its own fresh directory, which SetUp has made the working
// directory, then calls LoadLevelData or LoadShapeData and checks the joined strings and
// PlayScriptState::ErrorMessage. TearDown goes back to the previous directory before it deletes
// the temporary one.
class DeveloperFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCrossSceneState();
        old_ = fs::current_path();
        dir_ = UniqueTempPath(std::string("md_devfiles_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    static void Write(const std::string& name, const std::string& text) { std::ofstream(name) << text; }
    // The iteration's own descriptor is counted too, but it appears in both counts and cancels
    // out. If the directory cannot be opened, the error code ends the loop at once with 0.
    static int OpenFiles() {
        int n = 0;
        std::error_code ec;
        for (auto it = fs::directory_iterator("/proc/self/fd", ec); !ec && it != fs::directory_iterator(); ++it) ++n;
        return n;
    }
    fs::path old_, dir_;
    LevelReader r;
};

TEST_F(DeveloperFiles, LevelFileJoinsASourceLiteralUpToTheTerminatorLine) {
    Write("mj_level.txt",
          "\n"
          "  \"000,005,004,000,\" +\r\n"
          "\t'001,002,'\n"
          "   \n"
          "\"999,000,\"\n"
          "\"after the terminator\"\n");
    r.LoadLevelData();
    EXPECT_EQ(r.FileLevelTabDef, "000,005,004,000,001,002,999,000,");
    EXPECT_EQ(PlayScriptState::ErrorMessage, "");

    // The line zzz ends the reading and is itself kept, while the text after it is dropped.
    Write("mj_level.txt", "abc,\nzzz\nmore\n");
    r.LoadLevelData();
    EXPECT_EQ(r.FileLevelTabDef, "abc,zzz");  // starts empty on every read
}

TEST_F(DeveloperFiles, ShapeFileDropsLabelsAndSplitsAtEveryZ) {
    // With labels, quotes and joiners gone the text is "..#-.#./z##/z". Splitting at z leaves an
    // empty piece at the end, which still counts and reads as a lone "z".
    Write("mj_shape.txt",
          "0 = \"..#-\" +\n"
          "A1 '.#./'\n"
          "\"z\",\n"
          "12\"##/z\"B\n");
    r.LoadShapeData();
    ASSERT_EQ(r.FileShapeTabDefs.size(), 3u);
    EXPECT_EQ(r.FileShapeTabDefs[0], "..#-.#./z");
    EXPECT_EQ(r.FileShapeTabDefs[1], "##/z");
    EXPECT_EQ(r.FileShapeTabDefs[2], "z");
    EXPECT_EQ(r.CopyLevelBuffer0(-1, 0, 0, 0), 2);
}

TEST_F(DeveloperFiles, MissingFilesGiveEmptyListsAndADiagnostic) {
    r.FileLevelTabDef = "stale";
    r.FileShapeTabDefs = {"stale"};
    r.LoadLevelData();
    r.LoadShapeData();
    EXPECT_EQ(r.FileLevelTabDef, "");
    EXPECT_TRUE(r.FileShapeTabDefs.empty());
    EXPECT_EQ(PlayScriptState::ErrorMessage, "\nNo level file mj_level.txt\nNo shape file mj_shape.txt");
}

TEST_F(DeveloperFiles, FilesAreClosedAfterReading) {
    Write("mj_level.txt", "000,\n999,\n");
    Write("mj_shape.txt", "#./z\n");
    int before = OpenFiles();
    // Two loads in each of twenty rounds would raise the count by 40 if neither file were closed.
    for (int i = 0; i < 20; ++i) {
        r.LoadLevelData();
        r.LoadShapeData();
    }
    EXPECT_EQ(OpenFiles(), before);
}

}  // namespace
