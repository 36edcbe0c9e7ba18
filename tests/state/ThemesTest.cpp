// The theme table: every row names what the board, the menu and the art need, no two rows
// share a button, a folder or a preview place, and the preview round follows the table.
#include "state/Themes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(Themes, EveryRowIsWholeAndApartFromTheOthers) {
    std::set<std::string> names, buttons, folders;
    std::set<int> places;
    for (int code = 0; code < themes::kCount; ++code) {
        const themes::Theme& t = themes::Get(code);
        SCOPED_TRACE(t.name);
        EXPECT_TRUE(names.insert(t.name).second);
        EXPECT_TRUE(buttons.insert(t.button).second);
        EXPECT_TRUE(folders.insert(t.folder).second);
        EXPECT_TRUE(places.insert(t.preview).second) << "two themes in one place of the preview";
        EXPECT_EQ(std::string(t.folder).back(), '/');
        EXPECT_GE(t.icon, 0);
        EXPECT_LT(t.icon, themes::kFaces);
        std::set<std::string> faces;
        for (const char* f : t.faces) EXPECT_TRUE(f && *f && faces.insert(f).second) << (f ? f : "(none)");
        for (float c : t.colour) EXPECT_TRUE(c >= 0.0f && c <= 1.0f);
    }
}

// A code outside the table is the first theme, for the faces, the icon and the preview.
TEST(Themes, CodesOutsideTheTableAreTheFirstTheme) {
    for (int code : {-1, themes::kCount, 1000}) {
        EXPECT_EQ(themes::Clamp(code), 0);
        EXPECT_EQ(themes::FacePath(code, 5), themes::FacePath(0, 5));
    }
    EXPECT_EQ(themes::FacePath(1, -1), themes::FacePath(1, 0));
    EXPECT_EQ(themes::FacePath(1, themes::kFaces), themes::FacePath(1, 0));
    EXPECT_EQ(themes::FacePath(3, 9), "CellMaterials/Aquarium/aqpng_11");
    EXPECT_EQ(themes::IconPath(0), "CellMaterials/Mahjong/mjpng_cc");
}

TEST(Themes, ThePreviewShowsEveryThemeOnceAndEndsOnTheChosenOne) {
    for (int chosen = -1; chosen <= themes::kCount; ++chosen) {
        SCOPED_TRACE(chosen);
        std::set<int> shown;
        int last = -1, wraps = 0;
        for (int step = 1; step <= themes::kCount; ++step) {
            const int theme = themes::PreviewTheme(chosen, step);
            // In preview order, starting over at most once.
            if (step > 1 && themes::Get(theme).preview < themes::Get(last).preview) ++wraps;
            shown.insert(theme);
            last = theme;
        }
        EXPECT_LE(wraps, 1);
        EXPECT_EQ(static_cast<int>(shown.size()), themes::kCount);
        EXPECT_EQ(last, themes::Clamp(chosen));
    }
}

}  // namespace
