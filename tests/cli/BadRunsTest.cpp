// The real executable given bad command lines and bad scripts: each stops with its exit
// status and a one-line message naming what is wrong, and a line refused when the script is
// read leaves no store behind. {work} in an argument or a script is the run's own folder.
#include "UniqueTempName.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the game binary through the shell once for each row of a table and checks what the run
// leaves behind: its exit status, stderr, log and files. A row gives arguments and a script; the
// parameterised test adds the default options the row does not set, fills in {work}, quotes each
// argument, starts the process and compares. Preparation has to come before the start and the
// checks before the clean-up, as both work on the same folder. Each run makes a folder of its own,
// so rows share only the constant table. A separate test starts the binary without --headless and
// with the display variables unset.
struct BadRun {
    const char* what;
    std::vector<std::string> args;  // besides --headless, --log and (unless given) --data-dir, --script
    std::string script;             // written to {work}/s.script; empty: no script file
    // Rows expecting 0 are mostly values right at a bound that must still be accepted. Any other
    // status also makes the test demand exactly one line on stderr.
    int exit;
    // Looked for anywhere in stderr after {work} is filled in; left empty, the text of stderr is
    // not compared.
    std::string stderrHas;
    // Checked both ways: a store that exists when this is false fails the row just as a missing
    // one does when it is true.
    bool storeMade = false;  // the run got as far as opening the settings store
    void (*prepare)(const fs::path& work) = nullptr;  // makes what the run is given
    // Unlike stderrHas this is searched for as written, so {work} in it would not be filled in.
    const char* logHas = nullptr;                        // text the log must hold
};

// Each search starts again from the front of the string, so this ends only because the folder's
// path does not itself contain {work}. The 6 is the length of that mark.
std::string Replace(std::string s, const std::string& work) {
    for (size_t at; (at = s.find("{work}")) != std::string::npos;) s.replace(at, 6, work);
    return s;
}

// Nothing is special to the shell between single quotes except the closing quote, so an apostrophe
// closes the string, adds an escaped one and opens it again: a'b becomes 'a'\''b'. An empty string
// becomes '', which still reaches the program as an argument; the rows with empty names depend on
// that.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Compares whole arguments, so an option written as --name=value does not count as given.
bool Has(const std::vector<std::string>& args, const char* option) {
    for (const auto& a : args)
        if (a == option) return true;
    return false;
}

// The x's alone are 16 bytes over 4 MiB (4194304 + 16); the rest of the text adds 12 more. It must
// stay above kRuns, which copies it while the file's globals are set up in order.
const std::string kBigScript = "# " + std::string((4u << 20) + 16, 'x') + "\nframes 1\n";

// Fields are given by position, and those left off the end keep their defaults. Literals are split
// after a hex escape where the next letter is a hex digit: without the break in "\x7f" "abc", the
// escape would take in a, b and c as well.
const BadRun kRuns[] = {
    // Frame time: 1/1000 to 1 s.
    {"a frame time of 1e-30 s", {"--dt", "1e-30"}, "frames 1\n", 2, "bad frame time 1e-30"},
    {"a frame time just under 1 ms", {"--dt", "0.0009"}, "frames 1\n", 2, "bad frame time 0.0009"},
    {"a frame time over a second", {"--dt", "1.5"}, "frames 1\n", 2, "bad frame time 1.5"},
    {"a frame time that is no number", {"--dt", "nan"}, "frames 1\n", 2, "bad frame time nan"},
    {"the shortest frame time", {"--dt", "0.001"}, "frames 1\n", 0, "", true},
    {"the longest frame time", {"--dt", "1"}, "frames 1\n", 0, "", true},
    // Empty names and folders that are not what they say.
    {"an empty script name", {"--script", ""}, "", 2, "--script needs a file name"},
    {"an empty data folder", {"--data-dir", ""}, "frames 1\n", 2, "--data-dir needs a folder name"},
    {"an empty asset folder", {"--assets", ""}, "frames 1\n", 2, "--assets needs a folder name"},
    {"a folder that is not the assets", {"--assets", "{work}"}, "frames 1\n", 2, "is not the asset folder"},
    {"an asset folder that is not there", {"--assets", "{work}/none"}, "frames 1\n", 2, "{work}/none is not a folder"},
    {"a screen wider than 8192", {"--screen", "8193x720"}, "frames 1\n", 2, "bad screen size 8193x720"},
    {"the largest screen", {"--screen", "8192x16"}, "frames 1\n", 0, "", true},
    // Options the game does not have: one line that points to the list.
    {"an unknown option", {"--fulscreen"}, "frames 1\n", 2, "unknown option --fulscreen (mahjong-drift --help lists them)"},
    {"an unknown option written with its value", {"--seed=7"}, "frames 1\n", 2, "unknown option --seed=7"},
    // Script files: a regular file under 4 MiB.
    {"an endless device as the script", {"--script", "/dev/zero"}, "", 2, "/dev/zero: the script is not a regular file"},
    {"a folder as the script", {"--script", "{work}"}, "", 2, "the script is not a regular file"},
    {"a script that is not there", {"--script", "{work}/missing.script"}, "", 2, "missing.script: cannot open the script"},
    {"a script over 4 MiB", {}, kBigScript, 2, "s.script: the script is larger than 4 MiB"},
    {"a script whose read fails", {"--script", "/proc/self/mem"}, "", 2,
     "/proc/self/mem: cannot read the script: Input/output error"},
    {"a FIFO as the script", {"--script", "{work}/fifo"}, "", 2, "fifo: the script is not a regular file", false,
     [](const fs::path& w) { mkfifo((w / "fifo").c_str(), 0600); }},
    {"a symlink loop as the script", {"--script", "{work}/loop"}, "", 2,
     "loop: cannot open the script: Too many levels of symbolic links", false,
     [](const fs::path& w) {
         // The first link is made while its target does not exist yet, which symlinks allow; the
         // second then closes the circle.
         fs::create_symlink(w / "loop2", w / "loop");
         fs::create_symlink(w / "loop", w / "loop2");
     }},
    // Outside input that is not a file does not hang the start: the game plays without it.
    {"a FIFO as ads.conf", {}, "frames 1\n", 0, "", true,
     [](const fs::path& w) {
         // The data folder must be made here, since the game has not run yet and mkfifo does not
         // create parent folders.
         fs::create_directories(w / "data");
         // Nothing ever writes to this FIFO, so a plain blocking open for reading would wait for
         // ever.
         mkfifo((w / "data/ads.conf").c_str(), 0600);
     },
     "data/ads.conf: not a regular file"},
    // An option where a value should be, and logs that cannot be kept.
    {"an option as the data folder", {"--data-dir", "--headless"}, "frames 1\n", 2, "--data-dir needs a value"},
    {"an option as the script", {"--script", "--seed"}, "", 2, "--script needs a value"},
    {"an empty log name", {"--log", ""}, "frames 1\n", 2, "--log needs a file name"},
    {"a log into no folder", {"--log", "{work}/none/log.txt"}, "frames 1\n", 2,
     "cannot write the log {work}/none/log.txt: No such file or directory"},
    {"a log onto a folder", {"--log", "{work}"}, "frames 1\n", 2, "cannot write the log {work}: it is a folder"},
    {"a byte-order mark", {}, "\xEF\xBB\xBF" "frames 1\n", 0, "", true},
    // Numbers out of their bounds.
    {"10^300 frames", {}, "frames 1e300\n", 2, "s.script:1: '1e300' is not a number of frames"},
    {"half a frame", {}, "frames 2.5\n", 2, "s.script:1: '2.5' is not a number of frames (whole, 0 to 1e+06)"},
    {"a wait of 10^9 s", {}, "wait 1e9\n", 2, "s.script:1: '1e9' is not a number of seconds (0 to 3600)"},
    {"a negative wait", {}, "wait -1\n", 2, "'-1' is not a number of seconds"},
    {"an endless wait", {}, "wait inf\n", 2, "'inf' is not a number of seconds"},
    {"a tap far off any screen", {}, "tap 1e40 0\n", 2, "'1e40' is not a pixel position"},
    {"a message number beyond an int", {}, "send Scripts SetHint 99999999999\n", 2,
     "s.script:1: '99999999999' is out of range for a message number"},
    {"pairs that are no number", {}, "frames 1\nsolve x\n", 2, "s.script:2: 'x' is not a number of pairs"},
    {"a serial that is no number", {}, "frames 1\ntap-tile abc\n", 2, "s.script:2: 'abc' is not a tile serial"},
    {"a serial past the last tile", {}, "tap-tile 1570\n", 2, "'1570' is not a tile serial"},
    // Names and values checked before the run.
    {"a value set that does not fit", {}, "set MenuScript.SelDiff abc\n", 2, "bad value 'abc' for MenuScript.SelDiff"},
    {"an unknown value set", {}, "set Nothing.Here 1\n", 2, "s.script:1: unknown value 'Nothing.Here'"},
    {"an unknown value expected", {}, "expect Nothing.Here == 1\n", 2, "unknown value 'Nothing.Here'"},
    {"an unknown comparison", {}, "expect scene ~= Menu\n", 2, "unknown comparison '~='"},
    {"an unknown scene", {}, "scene Nowhere\n", 2, "s.script:1: unknown scene 'Nowhere'"},
    {"too many arguments, late in the file", {}, "frames 1\nwait 1\nsolve 2 3\n", 2,
     "s.script:3: 'solve' takes 0 to 1 argument(s), got 2"},
    {"binary garbage", {}, "frames 1\n\x01\xff\x7f" "abc 1\n", 2, "s.script:2: unknown command '\\x01\\xff\\x7fabc'"},
    {"a key no backend names", {}, "frames 1\nkey NoSuchKey\n", 2, "s.script:2: unknown key 'NoSuchKey'"},
    {"a small letter for a key", {}, "key q\n", 2, "s.script:1: unknown key 'q'"},
    // Failures met while the game runs.
    {"a screenshot into no folder", {}, "frames 1\nscreenshot {work}/none/x.png\n", 2,
     "s.script:2: cannot write {work}/none/x.png: No such file or directory", true},
    {"a state file into no folder", {}, "frames 1\nstate {work}/none/s.json\n", 2,
     "s.script:2: cannot write {work}/none/s.json: No such file or directory", true},
    {"a state file onto a folder", {}, "frames 1\nstate {work}\n", 2, "s.script:2: cannot write {work}: ", true},
    {"solve where there is no board", {}, "wait 1\nsolve\n", 4, "s.script:2: solve: no board in this scene", true},
    {"a message to no object", {}, "frames 1\nsend Nothing SetHint\n", 2, "s.script:2: no object at 'Nothing'", true},
};

// GoogleTest finds this by argument type and prints the row's name in place of the struct's raw
// bytes.
void PrintTo(const BadRun& c, std::ostream* os) { *os << c.what; }

class BadRuns : public ::testing::TestWithParam<BadRun> {};

TEST_P(BadRuns, StopWithTheirStatusAndAOneLineReason) {
    const BadRun& c = GetParam();
    const fs::path work = UniqueTempPath("md-badrun");
    // The home folder has to exist even if the run never touches it, because is_empty throws on a
    // missing path.
    fs::create_directories(work / "home");
    const std::string w = work.string();
    std::vector<std::string> args = {"--headless", "--seed", "7", "--log", w + "/log.txt"};
    // The defaults for the data folder and the script are left out when the row names its own.
    // --log has no such test, so a row about the log gives it a second time, after the default.
    if (!Has(c.args, "--data-dir")) args.insert(args.end(), {"--data-dir", w + "/data"});
    if (!Has(c.args, "--script")) {
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the game starts. Binary mode keeps its bytes as the row gives them.
        std::ofstream(work / "s.script", std::ios::binary) << Replace(c.script, w);
        args.insert(args.end(), {"--script", w + "/s.script"});
    }
    for (const auto& a : c.args) args.push_back(Replace(a, w));
    if (c.prepare) c.prepare(work);
    // A run that wrongly took the player's own folder would write under {work}/home.
    std::string cmd = "cd " + Quote(w) + " && env -u MD_ASSETS HOME=" + Quote(w + "/home") +
                      " XDG_DATA_HOME=" + Quote(w + "/home") + " " + Quote(MD_BINARY);
    for (const auto& a : args) cmd += " " + Quote(a);
    // The names are relative and land in the work folder because the command begins with cd.
    cmd += " > out.txt 2> err.txt";
    // std::system returns a wait status, not the exit code; WEXITSTATUS means something only once
    // WIFEXITED holds.
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.what;
    std::stringstream err;
    // Streaming an empty file sets the fail bit on err, which does no harm: str() still gives an
    // empty text.
    err << std::ifstream(work / "err.txt").rdbuf();
    const std::string text = err.str();

    EXPECT_EQ(WEXITSTATUS(status), c.exit) << c.what << "\n" << text;
    if (!c.stderrHas.empty()) {
        EXPECT_NE(text.find(Replace(c.stderrHas, w)), std::string::npos) << c.what << "\n" << text;
    }
    if (c.logHas) {
        std::stringstream log;
        log << std::ifstream(work / "log.txt").rdbuf();
        EXPECT_NE(log.str().find(c.logHas), std::string::npos) << c.what << "\n" << log.str();
    }
    if (c.exit != 0) {
        // Counting newlines fails a silent stop, a second line and a message without its final
        // newline alike.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << c.what << "\n" << text;
    }
    EXPECT_EQ(fs::exists(work / "data" / "settings.db"), c.storeMade) << c.what;
    // HOME and XDG_DATA_HOME both point here, so a file written to either shows up.
    EXPECT_TRUE(fs::is_empty(work / "home")) << c.what;
    // No option was taken for the name of a folder or a file.
    for (const auto& e : fs::directory_iterator(work)) EXPECT_NE(e.path().filename().string().rfind("--", 0), 0u) << c.what;
    std::error_code ec;
    // With an error code the removal does not throw, so a failed clean-up does not fail the row. A
    // failed ASSERT above returns early and leaves the folder in place.
    fs::remove_all(work, ec);
}

// A window run where there is no display says so and ends, rather than run unseen.
TEST(WindowRun, WithNoDisplayEndsWithStatus1AndOneLine) {
    const fs::path work = UniqueTempPath("md-nodisplay");
    fs::create_directories(work);
    const std::string w = work.string();
    // The time limit keeps a run that does open a window, or hangs, from blocking the suite:
    // timeout then ends with 124, which fails the check for status 1.
    std::string cmd = "cd " + Quote(w) + " && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 " +
                      Quote(MD_BINARY) + " --data-dir " + Quote(w + "/data") + " --log " + Quote(w + "/log.txt") +
                      " > out.txt 2> err.txt";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    std::stringstream err;
    err << std::ifstream(work / "err.txt").rdbuf();
    const std::string text = err.str();
    EXPECT_EQ(WEXITSTATUS(status), 1) << text;
    EXPECT_NE(text.find("mahjong-drift: cannot open a window: no display"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    std::error_code ec;
    fs::remove_all(work, ec);
}

INSTANTIATE_TEST_SUITE_P(CommandLinesAndScripts, BadRuns, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<BadRun>& i) {
                             std::string n;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "a frame time of 1e-30 s" becomes
                             // a_frame_time_of_1e_30_s. Names must also be unique, so two rows may
                             // not differ in punctuation alone.
                             for (const char* p = i.param.what; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

}  // namespace
