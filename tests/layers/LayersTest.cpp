// The layers hold only while someone checks them: an include of a higher layer compiles and
// links fine until the day the lower layer is built alone (a test, the browser build). The
// allowed includes are the table in docs/layers.md; this test reads it and walks the tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Rules = std::map<std::string, std::set<std::string>>;  // folder -> folders it may include

// Rows of the table under "What each folder may include": `| folder | a b c |`.
Rules ParseRules(std::istream& in) {
    Rules rules;
    std::string line;
    bool inTable = false;
    while (std::getline(in, line)) {
        if (line.rfind("## What each folder may include", 0) == 0) inTable = true;
        else if (line.rfind("## ", 0) == 0) inTable = false;
        if (!inTable || line.empty() || line[0] != '|') continue;
        std::vector<std::string> cells;
        std::stringstream ss(line.substr(1));
        std::string cell;
        while (std::getline(ss, cell, '|')) {
            auto b = cell.find_first_not_of(' '), e = cell.find_last_not_of(' ');
            cells.push_back(b == std::string::npos ? "" : cell.substr(b, e - b + 1));
        }
        if (cells.size() < 2 || cells[0] == "Folder" || cells[0].rfind("---", 0) == 0) continue;
        std::set<std::string> allowed;
        std::stringstream words(cells[1]);
        for (std::string w; words >> w;) allowed.insert(w);
        rules[cells[0]] = allowed;
    }
    return rules;
}

// The row of the longest folder that holds `file` (a path relative to the source root), or
// of the file itself when it has a row of its own (a program's main).
const std::set<std::string>* RowFor(const Rules& rules, const std::string& file, std::string* folder) {
    const std::set<std::string>* best = nullptr;
    size_t bestLen = 0;
    for (const auto& [dir, allowed] : rules) {
        const bool holds = file == dir || (file.size() > dir.size() && file.compare(0, dir.size(), dir) == 0 &&
                                           file[dir.size()] == '/');
        if (holds && dir.size() > bestLen) {
            best = &allowed;
            bestLen = dir.size();
            *folder = dir;
        }
    }
    return best;
}

// Headers of libraries that only the platform layer may see.
bool IsPlatformLibrary(const std::string& header) {
    static const char* kPrefixes[] = {"SDL", "glad/", "GL/", "GLES", "EGL/", "KHR/", "sqlite3", "emscripten", "AL/"};
    return std::any_of(std::begin(kPrefixes), std::end(kPrefixes),
                       [&](const char* p) { return header.rfind(p, 0) == 0; });
}

// One message per include that breaks the rules in `text`, the contents of `file`.
std::vector<std::string> Violations(const Rules& rules, const std::string& file, std::istream& text) {
    std::vector<std::string> out;
    std::string folder;
    const auto* allowed = RowFor(rules, file, &folder);
    if (!allowed) return {file + ": its folder has no row in the layer table"};
    const bool inPlatform = folder == "platform" || folder.rfind("platform/", 0) == 0 || allowed->count("platform");
    std::string line;
    for (int n = 1; std::getline(text, line); ++n) {
        auto h = line.find_first_not_of(" \t");
        if (h == std::string::npos || line.compare(h, 8, "#include") != 0) continue;
        auto open = line.find_first_of("\"<", h + 8);
        if (open == std::string::npos) continue;
        auto close = line.find(line[open] == '"' ? '"' : '>', open + 1);
        if (close == std::string::npos) continue;
        std::string header = line.substr(open + 1, close - open - 1);
        std::string where = file + ":" + std::to_string(n) + ": ";
        if (line[open] == '<') {
            if (!inPlatform && IsPlatformLibrary(header)) out.push_back(where + "<" + header + "> outside platform/");
            continue;
        }
        auto slash = header.find('/');
        if (slash == std::string::npos) continue;  // a header beside the file
        std::string layer = header.substr(0, slash);
        if (!rules.count(layer) && layer != "platform") continue;  // not a project folder
        if (!allowed->count(layer)) out.push_back(where + folder + " may not include " + header);
    }
    return out;
}

Rules RulesFromString(const std::string& s) {
    std::istringstream in(s);
    return ParseRules(in);
}

const char* kSmallTable =
    "## What each folder may include\n"
    "| Folder | May include |\n"
    "|---|---|\n"
    "| engine | engine |\n"
    "| board | board engine |\n"
    "| board/deep | board engine platform |\n"
    "| platform | platform engine |\n"
    "| platform/Main.cpp | platform board engine |\n"
    "## Next section\n"
    "| menu | menu |\n";

TEST(LayerRules, FindTheBreaksAndOnlyThem) {
    const Rules rules = RulesFromString(kSmallTable);
    ASSERT_EQ(rules.size(), 5u) << "rows after the table's section are not part of it";
    struct Case {
        const char* file;
        const char* text;
        size_t breaks;
    } cases[] = {
        {"board/A.cpp", "#include \"engine/World.h\"\n#include \"board/B.h\"\n", 0},
        {"engine/A.cpp", "#include \"board/MakeCube.h\"\n", 1},
        {"board/A.cpp", "  #include \"platform/Window.h\"\n", 1},
        {"board/deep/A.cpp", "#include \"platform/Window.h\"\n", 0},
        {"platform/Main.cpp", "#include \"board/B.h\"\n", 0},  // a row of its own
        {"board/A.cpp", "#include <SDL.h>\n#include <glad/gl.h>\n#include <vector>\n", 2},
        {"platform/A.cpp", "#include <SDL.h>\n#include <sqlite3.h>\n", 0},
        {"board/A.cpp", "#include \"Local.h\"\n#include \"glm/glm.hpp\"\n", 0},
        {"menu/A.cpp", "#include \"engine/World.h\"\n", 1},  // no row: the folder must be placed
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        EXPECT_EQ(Violations(rules, c.file, in).size(), c.breaks) << c.file << "\n" << c.text;
    }
}

TEST(LayerRules, EverySourceFileKeepsToItsLayer) {
    const fs::path root = MD_SOURCE_DIR;
    std::ifstream doc(root / "docs" / "layers.md");
    ASSERT_TRUE(doc) << "docs/layers.md is the table this test reads";
    const Rules rules = ParseRules(doc);
    ASSERT_TRUE(rules.count("engine") && rules.count("platform"));

    std::vector<std::string> problems;
    size_t files = 0;
    for (const char* top : {"engine", "state", "data", "board", "play", "menu", "app", "platform", "content", "bench",
                            "tests"}) {
        if (!fs::exists(root / top)) continue;
        for (const auto& e : fs::recursive_directory_iterator(root / top)) {
            const auto ext = e.path().extension();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".inc")) continue;
            const std::string rel = fs::relative(e.path(), root).generic_string();
            std::ifstream in(e.path());
            for (auto& p : Violations(rules, rel, in)) problems.push_back(p);
            ++files;
        }
    }
    EXPECT_GT(files, 100u) << "the walk found the source tree";
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
}

}  // namespace
