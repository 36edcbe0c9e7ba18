// The engine's reader of outside input files and what the readers built on it do with a
// file that is not one; the log's escaping of what such files bring.
#include "engine/Ads.h"
#include "engine/InputFiles.h"
#include "engine/PathFile.h"
#include "engine/Services.h"

#include "UniqueTempName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#ifndef __EMSCRIPTEN__
#include "InputFileCases.h"
#endif

namespace {

namespace fs = std::filesystem;

struct TempFolder {
    fs::path path = UniqueTempPath("md-input");
    TempFolder() { fs::create_directories(path); }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

#ifndef __EMSCRIPTEN__
TEST(ReadInputFile, TakesOnlyRegularFilesWithinTheCap) {
    for (const auto& c : inputfiles::Cases()) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const std::string file = c.make(dir.path);
        std::string bytes = "stale", error;
        const bool ok = engine::ReadInputFile(file, c.cap, bytes, error);
        EXPECT_EQ(ok, c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(bytes.size(), c.bytes);
        } else {
            EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
            EXPECT_TRUE(bytes.empty());
        }
    }
}

// The readers of the game's own files say what was wrong and go on without the file.
TEST(ReadInputFile, PathFilesAndTheAdvertConfigurationRefuseWhatIsNotAFile) {
    TempFolder dir;
    const fs::path fifo = dir.path / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path big = dir.path / "big.conf";
    std::ofstream(big) << "AD_BANNER_ID = x\n" << std::string(engine::ads::kMaxConfigBytes, '#') << "\n";

    engine::PathPoints pts;
    std::vector<std::string> problems;
    EXPECT_FALSE(engine::LoadPathFile(fifo.string(), pts, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], fifo.string() + ":0: not a regular file");

    for (const auto& [file, why] : {std::pair{fifo, std::string("not a regular file")},
                                    std::pair{big, std::string("larger than 64 KiB")}}) {
        engine::ads::AdSettings s = engine::ads::ReadAdSettings(file.string(), nullptr);
        EXPECT_EQ(s.bannerId, "");
        ASSERT_EQ(s.problems.size(), 1u);
        EXPECT_EQ(s.problems[0], file.string() + ": " + why);
    }
}
#endif

// Whatever a file holds, a log line is one printable line: controls and broken UTF-8 are
// escaped, whole UTF-8 passes, and a huge line is cut.
TEST(Log, EscapesWhatOutsideInputBrings) {
    struct Case {
        const char* what;
        std::string line, written;
    };
    const Case cases[] = {
        {"a terminal code", "paths: unknown keyword '\x1b[2J'", "paths: unknown keyword '\\x1b[2J'"},
        {"a forged second line", "ads: x\nsettings: moved aside", "ads: x\\x0asettings: moved aside"},
        {"bytes that are not UTF-8", "picture \xff\xfe.png", "picture \\xff\\xfe.png"},
        {"a cut UTF-8 sequence", "abc\xe9\xba", "abc\\xe9\\xba"},
        {"Chinese text", "\xe9\xba\xbb\xe5\xb0\x86", "\xe9\xba\xbb\xe5\xb0\x86"},
    };
    engine::Log log;
    std::vector<std::string> sunk;
    log.SetSink([&](const std::string& l) { sunk.push_back(l); });
    log.Capture(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Write(c.line);
        EXPECT_EQ(sunk.back(), c.written);
        EXPECT_EQ(log.lines().back(), c.written);
    }
    log.Write(std::string(100000, 'x'));
    EXPECT_LE(sunk.back().size(), engine::Log::kMaxLineBytes + 8);
}

// A path file's own words reach the problem list cut short and escaped.
TEST(Log, PathFileProblemsQuoteTheFileSafely) {
    engine::PathPoints pts;
    std::vector<std::string> problems;
    const std::string junk = "\x1b]0;" + std::string(5000, 'A');
    EXPECT_FALSE(engine::ParsePathText("mahjong-drift path 1\n" + junk + " 1 2 3\n", "p\x07.path", pts, problems));
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].rfind("p\\x07.path:2: unknown keyword '\\x1b]0;AAA", 0), 0u) << problems[0];
    EXPECT_LT(problems[0].size(), 200u);
}

}  // namespace
