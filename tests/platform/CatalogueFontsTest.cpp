// Every character of every catalogue is drawn from a real glyph of the desktop's fonts: a
// translation never shows a box.
#include "platform/Font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

// The translated texts of a .po file, joined: the characters are what counts.
std::string Translations(const std::filesystem::path& po) {
    std::ifstream in(po);
    std::string line, out;
    bool inStr = false;
    static const std::regex msgstr(R"re(^msgstr "(.*)"$)re"), more(R"re(^"(.*)"$)re");
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_match(line, m, msgstr)) {
            inStr = true;
            out += m[1].str();
        } else if (inStr && std::regex_match(line, m, more)) {
            out += m[1].str();
        } else {
            inStr = false;
        }
    }
    return out;
}

TEST(CatalogueFonts, EveryTranslatedCharacterHasAGlyph) {
    platform::FontAtlas atlas;
    std::string err;
    ASSERT_TRUE(atlas.Load(platform::DefaultFontCandidates(""), err)) << err;
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator("../../po")) {
        if (e.path().extension() != ".po") continue;
        ++files;
        std::u32string text = platform::DecodeUtf8(Translations(e.path()));
        ASSERT_FALSE(text.empty()) << e.path();
        for (char32_t cp : text) {
            if (cp < 0x21 || cp == U'\\') continue;  // spaces and the .po file's own escapes
            if (atlas.GetGlyph(cp, 20, false).index == 0)
                ADD_FAILURE() << e.path().filename() << ": no glyph for U+" << std::hex << static_cast<unsigned>(cp);
        }
    }
    EXPECT_GT(files, 0) << "no catalogue found beside the tests";
}

}  // namespace
