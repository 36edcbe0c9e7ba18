// A picture or a sound that the asset folder lacks is named in the log, once: the game goes
// on with a stand-in or in silence, and the log says which file to look for.
#include "engine/World.h"

#include "UniqueTempName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(ResourcesOnDisk, AMissingPictureOrSoundIsLoggedOnceByName) {
    const auto root = UniqueTempPath("md-assets");
    std::filesystem::create_directories(root / "Effects");
    std::ofstream(root / "Effects" / "ring.png") << "not decoded here";
    engine::World w;
    w.log.Capture(true);
    w.log.SetSink([](const std::string&) {});
    w.resources.assetRoot = root.string();

    EXPECT_NE(w.resources.GetPicture("Effects/ring"), nullptr);
    EXPECT_EQ(w.resources.GetPicture("Effects/gone"), nullptr);
    EXPECT_EQ(w.resources.GetPicture("Effects/gone"), nullptr);
    EXPECT_EQ(w.resources.GetClip("Sounds/Paired"), nullptr);
    EXPECT_EQ(w.resources.GetClip("Sounds/Paired"), nullptr);

    int gone = 0, paired = 0;
    for (const auto& l : w.log.lines()) {
        gone += l.find("missing picture Effects/gone") != std::string::npos;
        paired += l.find("missing sound Sounds/Paired") != std::string::npos;
    }
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(paired, 1);
    EXPECT_TRUE(w.log.Contains((root / "Effects" / "gone.png").string()));
    EXPECT_EQ(w.log.lines().size(), 2u);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

TEST(ResourcesOnDisk, WithNoAssetFolderNothingIsCalledMissing) {
    engine::World w;
    w.log.Capture(true);
    w.log.SetSink([](const std::string&) {});
    w.resources.assetRoot.clear();
    EXPECT_EQ(w.resources.GetPicture("Effects/ring"), nullptr);
    EXPECT_TRUE(w.log.lines().empty());
}

}  // namespace
