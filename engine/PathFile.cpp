/*
 * Turns path text into PathPoints and makes each good file available as a prefab.
 * RegisterPathResources picks files by folder and name and hands each to LoadPathFile, which reads
 * it under a size cap and passes the text to ParsePathText. Problems are gathered in a list owned
 * by the caller, and the registering step writes them to the world's log. A failed file leaves the
 * caller's points untouched and does not stop the files after it.
 */
#include "engine/PathFile.h"

#include "engine/World.h"

#include <algorithm>
#include "engine/FloatText.h"
#include "engine/InputFiles.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace engine {

namespace {

// Compared for equality, so raising this makes every file that carries the older number fail.
constexpr int kVersion = 1;
// Limits that keep a damaged or hostile file from costing memory or breaking the maths.
constexpr float kMaxCoordinate = 1e6f;
constexpr std::size_t kMaxAnchors = 10000;
// 4 MiB, applied only when reading from disk; ParsePathText sets no limit on the text it is given.
constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

// Splits at any whitespace, so tabs, repeated spaces and the carriage return of a Windows line
// ending all vanish. A blank line gives an empty list.
std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string t;
    while (in >> t) out.push_back(t);
    return out;
}

// The range is checked after parsing, so v may already hold a refused value when this returns
// false. The limit itself is allowed: 1000000 passes, 1000001 does not.
bool ReadNumber(const std::string& token, float& v) {
    const char* b = token.data();
    const char* e = b + token.size();
    if (b != e && *b == '+') ++b;
    return ParseFloat(std::string_view(b, static_cast<std::size_t>(e - b)), v) && std::isfinite(v) && std::fabs(v) <= kMaxCoordinate;
}

}  // namespace

bool ParsePathText(const std::string& text, const std::string& fileName, PathPoints& out,
                   std::vector<std::string>& problems) {
    // The caller's list may already hold entries from elsewhere, so success is judged by whether
    // it grew, not by whether it is empty.
    const std::size_t problemsBefore = problems.size();
    PathPoints result;
    bool haveHeader = false, haveClosed = false;
    // These describe the latest anchor only and are cleared whenever a new one is stored.
    bool anchorHasIn = false, anchorHasOut = false;
    int lineNo = 0;
    auto problem = [&](int line, const std::string& what) {
        problems.push_back(Printable(fileName, 300) + ":" + std::to_string(line) + ": " + what);
    };

    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so reported numbers match a text
        // editor's, starting at 1.
        ++lineNo;
        // A comment may follow data: "anchor 1 2 3 # start" still yields four tokens.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        auto tok = Tokens(line);
        if (tok.empty()) continue;
        const std::string& key = tok[0];

        if (!haveHeader) {
            haveHeader = true;  // a missing header is reported once; the rest is still checked
            if (tok.size() == 3 && key == "mahjong-drift" && tok[1] == "path") {
                int version = 0;
                auto [p, ec] = std::from_chars(tok[2].data(), tok[2].data() + tok[2].size(), version);
                // from_chars stops at the first character that is no digit, so "1x" parses as 1;
                // only the end check refuses it.
                if (ec != std::errc() || p != tok[2].data() + tok[2].size()) {
                    problem(lineNo, "bad version '" + Printable(tok[2]) + "'");
                } else if (version != kVersion) {
                    problem(lineNo, "unsupported version " + Printable(tok[2]) + " (this game reads version " +
                                        std::to_string(kVersion) + ")");
                }
                continue;
            }
            // No continue here: the line goes on to the keyword checks, so a file opening with
            // "anchor 0 0 0" gets this one problem and still has its anchor counted.
            problem(lineNo, "expected the header 'mahjong-drift path " + std::to_string(kVersion) + "'");
        }

        // Wants exactly four tokens, the keyword and three numbers. It stops at the first bad
        // number, leaving v partly filled, so callers must drop the line on false.
        auto readVec = [&](glm::vec3& v) {
            if (tok.size() != 4) {
                problem(lineNo, "'" + Printable(key) + "' needs three numbers");
                return false;
            }
            for (int i = 0; i < 3; ++i) {
                if (!ReadNumber(tok[static_cast<std::size_t>(i) + 1], v[i])) {
                    problem(lineNo, "bad number '" + Printable(tok[static_cast<std::size_t>(i) + 1]) + "' (finite, at most " +
                                        std::to_string(static_cast<long>(kMaxCoordinate)) + " in size)");
                    return false;
                }
            }
            return true;
        };

        if (key == "closed") {
            if (haveClosed) problem(lineNo, "'closed' given twice");
            haveClosed = true;
            if (tok.size() == 2 && tok[1] == "yes") {
                result.closed = true;
            } else if (tok.size() == 2 && tok[1] == "no") {
                result.closed = false;
            } else {
                problem(lineNo, "'closed' takes yes or no");
            }
        } else if (key == "anchor") {
            glm::vec3 v;
            if (!readVec(v)) continue;
            // Tested before storing, so exactly kMaxAnchors are accepted and the next one is
            // reported.
            if (result.anchors.size() >= kMaxAnchors) {
                problem(lineNo, "more than " + std::to_string(kMaxAnchors) + " anchors");
                continue;
            }
            // Both controls start unset and stay so unless an "in" or "out" line follows.
            result.anchors.push_back({v, std::nullopt, std::nullopt});
            anchorHasIn = anchorHasOut = false;
        } else if (key == "in" || key == "out") {
            glm::vec3 v;
            if (!readVec(v)) continue;
            if (result.anchors.empty()) {
                problem(lineNo, "'" + key + "' before the first anchor");
                continue;
            }
            bool& seen = key == "in" ? anchorHasIn : anchorHasOut;
            if (seen) problem(lineNo, "'" + key + "' given twice for one anchor");
            seen = true;
            (key == "in" ? result.anchors.back().controlIn : result.anchors.back().controlOut) = v;
        } else {
            problem(lineNo, "unknown keyword '" + Printable(key) + "'");
        }
    }

    // Still without a header here means the text held only blanks and comments. Empty text leaves
    // lineNo at 0, hence the lower bound of 1.
    if (!haveHeader) problem(std::max(lineNo, 1), "empty file: expected the header 'mahjong-drift path " +
                                                      std::to_string(kVersion) + "'");
    else if (result.anchors.size() < 2)
        problem(std::max(lineNo, 1), "a path needs at least two anchors, found " +
                                         std::to_string(result.anchors.size()));

    if (problems.size() != problemsBefore) return false;
    out = std::move(result);
    return true;
}

bool LoadPathFile(const std::string& file, PathPoints& out, std::vector<std::string>& problems) {
    std::string text, why;
    InputFileProblem problem = InputFileProblem::None;
    if (!ReadInputFile(file, kMaxFileBytes, text, why, &problem)) {
        problems.push_back(Printable(file, 300) + ":0: " + (problem == InputFileProblem::Open ? "cannot open the file" : why));
        return false;
    }
    return ParsePathText(text, file, out, problems);
}

int RegisterPathResources(World& w, const std::string& folder) {
    namespace fs = std::filesystem;
    // Passing an error code makes the directory checks and the listing report failure through it
    // instead of throwing.
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        w.log.Write("paths: no path folder '" + folder + "'");
        return 0;
    }
    int count = 0;
    for (int set = 0; set <= 2; ++set) {
        const std::string setName = "Path_" + std::to_string(set);
        fs::path dir = fs::path(folder) / setName;
        // A missing set folder is skipped silently, unlike a missing top folder, which is logged.
        if (!fs::is_directory(dir, ec)) continue;

        std::vector<fs::path> files;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->is_regular_file(ec) && it->path().extension() == ".path") files.push_back(it->path());
        }
        if (ec) w.log.Write("paths: cannot list '" + dir.string() + "': " + ec.message());
        // Directory order is unspecified; sorting keeps the order of registration and log lines
        // the same from run to run.
        std::sort(files.begin(), files.end());

        for (const auto& file : files) {
            const std::string stem = file.stem().string();
            // "Path012" gives "012"; a bare "Path" or another prefix gives an empty string, which
            // fails the length check below.
            const std::string digits = stem.size() > 4 && stem.compare(0, 4, "Path") == 0 ? stem.substr(4) : "";
            bool allDigits = digits.size() >= 3 &&
                             std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (!allDigits) {
                w.log.Write("paths: " + file.string() + ": not named Path<nnn>.path with three or more digits");
                continue;
            }
            // Levels ask for the number padded to three digits and no more, so "Path0356"
            // would never be found.
            if (digits.size() > 3 && digits[0] == '0') {
                w.log.Write("paths: " + file.string() + ": extra leading zeros, levels would never find it");
                continue;
            }
            std::vector<std::string> problems;
            PathPoints pts;
            if (!LoadPathFile(file.string(), pts, problems)) {
                for (const auto& p : problems) w.log.Write("paths: " + p);
                continue;
            }
            // The builder outlives this loop turn and may run many times, so it shares ownership
            // of the points; const keeps one build from changing them for the next.
            auto data = std::make_shared<const PathPoints>(std::move(pts));
            w.resources.RegisterPrefab("Paths/" + setName + "/" + stem, [data, stem](World& world) {
                GameObject* o = world.Create(stem);
                o->AddComponent<BezierPath>()->SetPoints(*data);
                return o;
            });
            ++count;
        }
    }
    return count;
}

}  // namespace engine
