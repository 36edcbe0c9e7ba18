// The script reader on its own, with no world: every command of the table reads in its
// written forms, the limits sit where the documentation puts them, and what a message
// shows of a line is printable.
#include "app/ScriptCommands.h"
#include "app/ScriptRunner.h"
#include "app/Scenes.h"

#include "TestWorld.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Feeds script text to the parser and checks what it accepts, what it refuses and how it reports
// the refusal. Reads wraps the parser for tests that need just the verdict and the message, while
// the test of line numbers calls it directly to see the parsed lines. Accepted and refused samples
// are kept as two lists that meet at the limits, so a changed limit has to be changed in both. The
// last test needs a world, to compare the scene names a script may use with the scenes registered.
bool Reads(const std::string& text, std::string* error = nullptr) {
    std::vector<app::ScriptLine> lines;
    std::string err;
    bool ok = app::ParseScript("t.script", text, lines, err);
    if (error) *error = err;
    return ok;
}

TEST(ScriptReader, EveryCommandReadsInTheFormsTheDocumentationGives) {
    const char* good[] = {
        "wait 0", "wait 3600", "wait 0.25", "frames 0", "frames 1000000", "click UiPanel/MenuPanel/Canvas/ButtonExit",
        "tap 640 360", "tap -10 65536", "press 1 2", "release", "drag 0 0 100 100 0.5", "pinch 640 360 100 300 1",
        "wheel -3", "wheel 1000", "key Escape", "key Shift+Tab", "key Ctrl+Alt+Z", "type 4JKF-VW", "tap-tile 0", "tap-tile 1569", "solve", "solve 0", "solve 785", "solve-keys", "solve-keys 1", "solve-buttons", "solve-buttons 2",
        "pause", "resume", "screenshot a.png", "state s.json", "expect scene == Menu",
        "expect MakeCube.CardAmount >= 0", "expect int:RunMaxLevel0 == 1", "expect text:UiPanel/Canvas/Text != \"\"",
        "expect shown:Ads/Canvas/Banner == true", "expect focus == none", "expect cursor >= 0", "set MenuScript.SelDiff 1", "set PlayScript.ErrorMessage x",
        "scene Menu", "scene MainGame_UnderSea", "send Scripts SetHint", "send Scripts SetHint -2147483648",
        "send Scripts SeledObject MJ:0:1:2:3:4:5", "stats f.json", "ui u.json", "quit",
        "store-fault full", "store-fault busy", "store-fault none", "store-set int:RecordLastCheck 0",
        "store-set float:RecordLastTime2 -1.5", "store-set string:RecordProgressVal2 G055",
        "button A", "button DPadRight 0.5", "stick left 0 1 0.5", "stick right -1 0.25 2", "trigger right 1 0.5",
    };
    std::set<std::string> covered;
    for (const char* line : good) {
        std::string err;
        EXPECT_TRUE(Reads(line, &err)) << line << ": " << err;
        // The command is the text before the first space. For a bare command such as release, find
        // returns npos and substr keeps the whole line.
        covered.insert(std::string(line).substr(0, std::string(line).find(' ')));
    }
    // Ties the samples to the command table: a command added there fails this test until a good
    // line for it is added above.
    for (const auto& c : app::ScriptCommands()) EXPECT_TRUE(covered.count(c.name)) << "no good form for " << c.name;
}

TEST(ScriptReader, ALineJustPastALimitIsRefusedWithItsLine) {
    // Many entries sit one step beyond an accepted one: wait 3600 reads and wait 3600.5 does not,
    // and 2147483648 is one more than a 32-bit int can hold. 1e999 is beyond even a double.
    const char* bad[] = {
        "wait 3600.5", "frames 1000001", "tap 65537 0", "pinch 0 0 -1 10 1", "wheel 1001", "tap-tile -1",
        "solve 786", "solve-keys 786", "solve-buttons 786", "key Shift+", "key Meta+Tab", "key Shift+q", "send Scripts SetHint 2147483648", "send Scripts SetHint -2147483649", "expect int: == 1",
        "expect bogus:key == 1", "set MenuScript.DefMaxLevel 1", "scene menu", "store-fault nearly",
        "store-set RecordLastCheck 0", "store-set bool:Key 1", "store-set int: 1", "store-set int:K 2147483648",
        "store-set int:K 1.5", "store-set float:K 1e999",
        "button a", "button Guide", "stick middle 0 0 1", "stick left 1.5 0 1", "trigger left -1.01 1",
    };
    for (const char* line : bad) {
        std::string err;
        // Three lines come first, one of them blank and one a comment, so the bad line is the
        // fourth. The message must begin with that number, which shows that skipped lines are
        // counted too.
        EXPECT_FALSE(Reads(std::string("frames 1\n\n# note\n") + line + "\n", &err)) << line;
        EXPECT_EQ(err.rfind("t.script:4: ", 0), 0u) << line << ": " << err;
    }
}

TEST(ScriptReader, CommentsBlankLinesCarriageReturnsAndAByteOrderMarkAreNoCommands) {
    std::vector<app::ScriptLine> lines;
    std::string err;
    // The text mixes both line endings and has no newline after the last command, which must be
    // read all the same.
    ASSERT_TRUE(app::ParseScript("t.script", "\xEF\xBB\xBF# a comment\r\n\r\n   \nframes 2\r\nwait 1", lines, err)) << err;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].number, 4);
    EXPECT_STREQ(lines[0].name(), "frames");
    EXPECT_DOUBLE_EQ(lines[0].values[0], 2.0);
    EXPECT_EQ(lines[1].number, 5);
    // A mark anywhere but at the start is part of a word.
    EXPECT_FALSE(app::ParseScript("t.script", "frames 1\n\xEF\xBB\xBF" "frames 1\n", lines, err));
}

TEST(ScriptReader, PrintableEscapesWhatATerminalCannotShow) {
    // Both fields are std::string because one input contains a nul. It is built with an explicit
    // length of 5, as a plain C string would end at the nul.
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"plain text", "plain text"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {"tab\tand\x7f", "tab\\x09and\\x7f"},
        {"caf\xc3\xa9 \xe4\xb8\xad", "caf\xc3\xa9 \xe4\xb8\xad"},  // whole UTF-8 stays
        {"cut \xe4\xb8", "cut \\xe4\\xb8"},                          // a broken sequence does not
        {"\xff\xfe", "\\xff\\xfe"},
        {"\xc0\xaf", "\\xc0\\xaf"},  // an overlong form is no character
    };
    for (const Case& c : cases) EXPECT_EQ(app::Printable(c.in), c.out) << c.out;
    // The limit counts the text kept, and the ellipsis comes on top: 500 letters with a limit of
    // 10 give 10 letters and the mark.
    EXPECT_EQ(app::Printable(std::string(500, 'a'), 10), std::string(10, 'a') + "…");
}

class ScriptScenes : public TestWorld {};

TEST_F(ScriptScenes, TheSceneNamesAScriptMayLoadAreTheScenesTheGameRegisters) {
    app::RegisterGame(w);
    // Checks one direction, that a name the parser accepts can be loaded. The count below pins the
    // list's length, so adding a scene name means changing it here.
    for (const auto& name : app::SceneNames()) EXPECT_TRUE(w.HasScene(name)) << name;
    EXPECT_EQ(app::SceneNames().size(), 4u);
    // Names are matched by case: Menu is accepted, menu is not.
    EXPECT_FALSE(app::IsSceneName("menu"));
}

}  // namespace
