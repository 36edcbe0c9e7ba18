// mahjong-content: the content validator.
//
//   mahjong-content check [--paths DIR] [--seed N] [--bot rules|board] [--verbose]
//
// Reads the level and shape tables built into the game and the path files, checks every
// record (see content/check/ContentCheck.h), prints a summary and exits 1 on any problem,
// 2 on a bad command line. The clearing bot plays the game's board itself (board, the default:
// every level built by the real MakeCube and cleared by taps in a headless world, about a
// minute and a half for all levels) or the validator's own copy of the rules (rules: a couple
// of seconds, for a quick look while editing the content).
#include "content/boardbot/BoardBot.h"
#include "content/check/ContentCheck.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: mahjong-content check [--paths DIR] [--seed N] [--bot rules|board] [--verbose]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) != "check") return Usage();
    content::Options opt;
#ifdef MD_SOURCE_DIR
    opt.pathFolder = std::string(MD_SOURCE_DIR) + "/assets/paths";
#endif
    bool verbose = false;
    bool boardBot = true;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--paths" && i + 1 < argc) {
            opt.pathFolder = argv[++i];
        } else if (a == "--seed" && i + 1 < argc) {
            char* end = nullptr;
            unsigned long v = std::strtoul(argv[++i], &end, 10);
            if (!end || *end) return Usage();
            opt.seed = static_cast<std::uint32_t>(v);
        } else if (a == "--bot" && i + 1 < argc) {
            const std::string b = argv[++i];
            if (b != "rules" && b != "board") return Usage();
            boardBot = b == "board";
        } else if (a == "--verbose") {
            verbose = true;
        } else {
            return Usage();
        }
    }
    const auto paths = content::PathLibrary::Load(opt.pathFolder);
    if (boardBot) {
        content::BoardBotOptions bo;
        bo.paths = &paths;
        opt.bot = content::BoardBot(bo);
    }
    const auto started = std::chrono::steady_clock::now();
    const auto sum = content::CheckAll(content::BuiltInTables(), paths, opt);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::printf("%-14s %7s %7s %6s %6s %8s %10s %9s\n", "table", "records", "tiles", "groups", "moving", "re-deals",
                "reshuffles", "tiles/lvl");
    int records = 0, tiles = 0, groups = 0, moving = 0;
    for (const auto& [name, t] : sum.tables) {
        std::printf("%-14s %7d %7d %6d %6d %8d %10d %4d-%-4d\n", name.c_str(), t.records, t.tiles, t.groups, t.moving,
                    t.redeals, t.reshuffles, t.minTiles, t.maxTiles);
        records += t.records, tiles += t.tiles, groups += t.groups, moving += t.moving;
    }
    std::printf("%-14s %7d %7d %6d %6d %8d %10d\n", "all", records, tiles, groups, moving, sum.redeals, sum.reshuffles);
    // How the fixed sequences climb: average tiles, groups and moving groups by fifths.
    for (const auto& [name, t] : sum.tables) {
        if (name.find("C0") == std::string::npos || t.rows.empty()) continue;
        std::printf("%s by fifths (tiles/groups/moving):", name.c_str());
        const std::size_t n = t.rows.size();
        for (std::size_t q = 0; q < 5; ++q) {
            std::size_t a = n * q / 5, b = std::max(a + 1, n * (q + 1) / 5);
            double ti = 0, gr = 0, mo = 0;
            for (std::size_t i = a; i < b; ++i) ti += t.rows[i].tiles, gr += t.rows[i].groups, mo += t.rows[i].moving;
            const double k = static_cast<double>(b - a);
            std::printf("  %.0f/%.1f/%.1f", ti / k, gr / k, mo / k);
        }
        std::printf("\n");
    }
    std::printf("paths: %zu files, %d used; bot (%s): seed %u + row, %d re-deals (at most %d in a level), %d reshuffles; "
                "%.1f s\n",
                paths.paths.size(), sum.pathsUsed, boardBot ? "the game's board" : "own rules", opt.seed, sum.redeals,
                sum.maxRedeals, sum.reshuffles, seconds);
    if (verbose || sum.notes.size() <= 10)
        for (const auto& n : sum.notes) std::printf("note: %s\n", n.c_str());
    else
        std::printf("notes: %zu (--verbose lists them)\n", sum.notes.size());
    for (const auto& p : sum.problems) std::printf("problem: %s\n", p.c_str());
    std::printf("%s: %zu problems\n", sum.problems.empty() ? "content ok" : "content FAILED", sum.problems.size());
    return sum.problems.empty() ? 0 : 1;
}
