// The browser's options from the page's address and its language tag, and browser input
// into the engine's (keys, wheel, fingers, lifecycle pause): the rules apart from the browser.
#include "platform/web/PageOptions.h"
#include "platform/web/WebInput.h"

#include "engine/Component.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::web::PageOptions;

namespace {

// Checks how a page address becomes options, how browser language tags become the game's language
// names, and how browser input reaches the engine. The option and language tests are plain calls
// on strings, with rejected options gathered as problem texts beside the values that were
// accepted. The input tests feed a WebInput and a World together, and step the world before
// reading keys, touches or axes. Pause reasons add up in the WebInput, and a listening component
// records what the game is told.
TEST(PageOptions, ReadsTheAddressLikeACommandLine) {
    // The values arrive escaped: %2F in the script path and %20 in the deal code must be decoded
    // before they are stored, and "844x390" is split into width and height.
    PageOptions o = platform::web::ParsePageOptions("?seed=42&lang=ChineseSimplified&script=e2e%2Fmenu_flow.script&dpr=1.5"
                                                    "&screen=844x390&dt=0.05&ads=1&msaa=4&fast&deal=4jkf%20vw",
                                                    /*takesScripts=*/true);
    EXPECT_TRUE(o.problems.empty());
    EXPECT_TRUE(o.seeded);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.lang, "ChineseSimplified");
    EXPECT_EQ(o.script, "e2e/menu_flow.script");
    EXPECT_FLOAT_EQ(o.maxPixelRatio, 1.5f);
    EXPECT_EQ(o.width, 844);
    EXPECT_EQ(o.height, 390);
    EXPECT_FLOAT_EQ(o.dt, 0.05f);
    EXPECT_TRUE(o.adPlaceholders);
    EXPECT_EQ(o.msaa, 4);
    EXPECT_TRUE(o.fast) << "a flag without a value is on";
    EXPECT_EQ(o.deal, "4jkf vw") << "the game itself reads the code, forgiving its spelling";

    // Without a second argument the page takes no scripts. An empty address is no problem and
    // leaves the defaults, such as a pixel ratio limit of 2 and a width of 0.
    PageOptions none = platform::web::ParsePageOptions("");
    EXPECT_FALSE(none.seeded);
    EXPECT_FLOAT_EQ(none.maxPixelRatio, 2.0f);
    EXPECT_EQ(none.width, 0);
    EXPECT_FALSE(none.adPlaceholders);
}

TEST(PageOptions, ABadOrUnknownOptionIsReportedAndTheRestStillCount) {
    struct Case {
        const char* query;
        const char* problem;
    };
    // 4294967296 is one more than an unsigned 32-bit seed can hold and must not wrap to 0. "12x"
    // shows that a number has to use up the whole value. NaN compares false with both ends of a
    // range, so it needs a check that does not let it through. An unknown option is reported by
    // its key alone, a bad one with its value.
    const Case cases[] = {
        {"seed=-1", "bad page option seed=-1"},
        {"seed=4294967296", "bad page option seed=4294967296"},
        {"seed=12x", "bad page option seed=12x"},
        {"dpr=9", "bad page option dpr=9"},
        {"dpr=nan", "bad page option dpr=nan"},
        {"screen=10x10", "bad page option screen=10x10"},
        {"screen=800", "bad page option screen=800"},
        {"dt=0", "bad page option dt=0"},
        {"ads=maybe", "bad page option ads=maybe"},
        {"msaa=3", "bad page option msaa=3"},
        {"deal=0123456789012345678901234567890123", "bad page option deal=0123456789012345678901234567890123"},
        {"fbclid=abc", "unknown page option fbclid"},
    };
    for (const Case& c : cases) {
        // The query has no leading "?" here, so both forms are accepted. The language comes after
        // the bad option to show that parsing goes on past it.
        PageOptions o = platform::web::ParsePageOptions(std::string(c.query) + "&lang=German");
        // Has to stop the test on failure, because the next line reads the first problem.
        ASSERT_EQ(o.problems.size(), 1u) << c.query;
        EXPECT_EQ(o.problems[0], c.problem);
        EXPECT_EQ(o.lang, "German") << c.query << ": the good options still count";
        // A rejected seed must not count as given, and a rejected pixel ratio must leave the
        // default of 2.
        EXPECT_FALSE(o.seeded) << c.query;
        EXPECT_FLOAT_EQ(o.maxPixelRatio, 2.0f) << c.query;
    }
}

// A link a player is sent must not play the game against their saves: only a test build of
// the page takes a script, whatever form its address has.
TEST(PageOptions, ThePlayersPageTakesNoScriptFromItsAddress) {
    // %73 is an escaped "s", so the key has to be decoded before it is compared, or the fourth
    // query would be reported as an unknown option. An empty script value is refused with the same
    // message as the others.
    const char* const queries[] = {
        "?script=e2e/menu_flow.script&seed=3",
        "?seed=3&script=data:text/plain,quit",
        "?seed=3&script=data%3Atext%2Fplain%3Bbase64%2CcXVpdAo%3D",
        "?seed=3&%73cript=https://elsewhere.example/x.script",
        "?seed=3&script=",
    };
    for (const char* q : queries) {
        PageOptions o = platform::web::ParsePageOptions(q);
        EXPECT_EQ(o.script, "") << q;
        ASSERT_EQ(o.problems.size(), 1u) << q;
        EXPECT_EQ(o.problems[0], "this page runs no script from its address (script= is for a test build)");
        EXPECT_TRUE(o.seeded && o.seed == 3u) << q << ": the other options still count";
    }
    // The same kind of address is taken when the second argument allows scripts, so it is that
    // flag which decides and not the form of the value.
    EXPECT_EQ(platform::web::ParsePageOptions("?script=data:text/plain,quit", true).script, "data:text/plain,quit");
}

TEST(PageOptions, DecodesEscapesAndKeepsBrokenOnesAsWritten) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A plus sign becomes a space, and escapes give raw bytes, so three of them make one UTF-8
    // character. A percent sign without two hex digits after it stays as it is, whether the text
    // ends there or other letters follow.
    const Case cases[] = {{"a%20b+c", "a b c"}, {"%e4%b8%ad", "\xe4\xb8\xad"}, {"100%", "100%"},
                          {"%4", "%4"},          {"%zz1", "%zz1"},             {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(platform::web::DecodeComponent(c.in), c.out) << c.in;
}

TEST(PageOptions, BrowserLanguageTagsGiveTheGamesNames) {
    struct Case {
        const char* tag;
        const char* name;
    };
    // For Chinese the script or region decides: Hant, TW and HK give the traditional name, and the
    // other tags here the simplified one. Case does not matter, an underscore serves as well as a
    // hyphen, and an empty or unknown tag falls back to English.
    const Case cases[] = {{"zh-CN", "ChineseSimplified"}, {"zh", "ChineseSimplified"}, {"zh-Hans-SG", "ChineseSimplified"},
                          {"zh-TW", "ChineseTraditional"}, {"zh-Hant", "ChineseTraditional"}, {"zh_HK", "ChineseTraditional"},
                          {"de-AT", "German"},             {"fr", "French"},                   {"pt-BR", "Portuguese"},
                          {"en-GB", "English"},            {"", "English"},                    {"xx-YY", "English"},
                          {"DE", "German"}};
    for (const Case& c : cases) EXPECT_EQ(platform::web::LanguageForTag(c.tag), c.name) << c.tag;
}

// The player's list is walked for a language the game speaks before settling on the first.
TEST(PageOptions, LanguageListTakesTheFirstSpokenLanguage) {
    // Stands in for the game's own list: every name but these two counts as spoken.
    auto spoken = [](const std::string& n) { return n != "Dutch" && n != "Swedish"; };
    struct Case {
        const char* tags;
        const char* name;
    };
    // "nl-NL,de-DE,en" passes over Dutch and stops at German. In "sv,nl" neither is spoken, so the
    // first, Swedish, is returned all the same. Empty entries, as in ",,ja", are skipped and do
    // not count as English.
    const Case cases[] = {{"nl-NL,de-DE,en", "German"}, {"tr-TR", "Turkish"},       {"sv,nl", "Swedish"},
                          {"", "English"},              {",,ja", "Japanese"},       {"zh-TW,zh-CN", "ChineseTraditional"},
                          {"en-US,ru", "English"}};
    for (const Case& c : cases) EXPECT_EQ(platform::web::LanguageForTags(c.tags, spoken), c.name) << c.tags;
}

TEST(BrowserInput, KeyNamesWheelAndWhatTheGameKeepsFromTheBrowser) {
    struct Case {
        const char* dom;
        const char* engine;
        bool owned;
    };
    // Letters come out in upper case, so "q" and "Q" are one key. F5 has an engine name but stays
    // with the browser, and a key without a name is never owned.
    const Case cases[] = {{"Escape", "Escape", true}, {"Tab", "Tab", true},         {"q", "Q", false},
                          {"Q", "Q", false},          {" ", "Space", true},         {"Enter", "Return", true},
                          {"ArrowUp", "Up", true},    {"PageDown", "PageDown", true}, {"1", "1", false},
                          {"F5", "F5", false},        {"Unidentified", "", false},  {"", "", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(platform::web::DomKeyName(c.dom), c.engine) << c.dom;
        // Ownership is asked with the engine's name, not the browser's, so the key has to be
        // translated first.
        EXPECT_EQ(platform::web::KeyOwnedByGame(platform::web::DomKeyName(c.dom)), c.owned) << c.dom;
    }
    // The second argument is the browser's delta mode: 0 for pixels, 1 for lines, 2 for pages. A
    // hundred pixels, three lines or one page make one step, and the sign is turned round because
    // the browser counts downwards as positive.
    EXPECT_FLOAT_EQ(platform::web::WheelSteps(-100.0, 0), 1.0f) << "a notch away from the player";
    EXPECT_FLOAT_EQ(platform::web::WheelSteps(3.0, 1), -1.0f);
    EXPECT_FLOAT_EQ(platform::web::WheelSteps(1.0, 2), -1.0f);
    EXPECT_FLOAT_EQ(platform::web::WheelSteps(1e9, 0), -10.0f) << "a wild delta is held to a sane number of steps";
}

class BrowserInputWorld : public ::testing::Test {
protected:
    void SetUp() override {
        w.log.SetSink([](const std::string&) {});
        // CSS box 390x844 drawn at twice the pixels.
        in.SetSizes({390.0f, 844.0f}, {780, 1688});
    }
    engine::World w;
    platform::web::WebInput in;
};

TEST_F(BrowserInputWorld, FingersBecomeSmallIdsInDrawablePixelsFromTheBottom) {
    // With two drawable pixels to each CSS pixel, x is 100 * 2 = 200, and y is 1688 - 44 * 2 =
    // 1600 once measured from the bottom.
    in.Finger(w, 9001, true, {100.0f, 44.0f});
    w.Step(0.016f);
    ASSERT_EQ(w.input.touchCount(), 1);
    EXPECT_EQ(w.input.GetTouch(0).fingerId, 0);
    EXPECT_FLOAT_EQ(w.input.GetTouch(0).position.x, 200.0f);
    EXPECT_FLOAT_EQ(w.input.GetTouch(0).position.y, 1688.0f - 88.0f);
    EXPECT_TRUE(w.input.PointerDown()) << "a finger on an empty screen is the primary pointer";

    in.Finger(w, 77, true, {300.0f, 400.0f});
    w.Step(0.016f);
    ASSERT_EQ(w.input.touchCount(), 2);
    EXPECT_EQ(w.input.GetTouch(1).fingerId, 1);

    in.Finger(w, 9001, false, {});
    in.Finger(w, 5, true, {10.0f, 10.0f});  // takes the lowest free id
    w.Step(0.016f);
    ASSERT_EQ(w.input.touchCount(), 2);
    // Touches are listed in order of arrival, not by id: finger 77 has moved up to index 0 with id
    // 1, and the new finger follows it with the freed id 0.
    EXPECT_EQ(w.input.GetTouch(1).fingerId, 0);

    // Positions outside the canvas are held to its edge.
    in.Finger(w, 77, true, {-50.0f, 2000.0f});
    w.Step(0.016f);
    EXPECT_FLOAT_EQ(w.input.GetTouch(0).position.x, 0.0f);
    // 2000 is held to the canvas height of 844, which gives 1688 - 844 * 2 = 0.
    EXPECT_FLOAT_EQ(w.input.GetTouch(0).position.y, 0.0f);
}

// A controller in the browser's standard layout: its button numbers, its axes with y down,
// and the triggers' values.
TEST_F(BrowserInputWorld, StandardLayoutControllerReachesTheGameAsKeys) {
    // The browser's standard layout has 17 buttons and 4 axes. Entries not set below stay released
    // or at rest.
    bool pressed[17]{};
    float values[17]{};
    float axes[4]{};
    pressed[0] = true;   // A
    pressed[5] = true;   // right shoulder
    pressed[15] = true;  // pad right
    values[7] = 1.0f;    // right trigger
    axes[1] = -1.0f;     // left stick away from the player
    in.Pad(w, 0, pressed, values, 17, axes, 4);
    w.Step(0.016f);
    for (const char* k : {"Return", "Tab", "Right", "Up"}) EXPECT_TRUE(w.input.GetKeyDown(k)) << k;
    EXPECT_GT(w.input.GetAxis("Mouse ScrollWheel"), 0.0f);

    // A controller that reports fewer buttons and axes than the layout names.
    in.Pad(w, 0, pressed, values, 1, axes, 0);
    w.Step(0.016f);
    EXPECT_TRUE(w.input.GetKey("Return"));
    // The arrays still hold the pressed values, but the counts passed were 1 and 0. Whatever lies
    // beyond the counts is taken as released, so these keys go up while Return stays held.
    for (const char* k : {"Tab", "Right", "Up"}) EXPECT_TRUE(w.input.GetKeyUp(k)) << k;
    // A controller that has gone sends no more reports, so its held keys must be released here or
    // Return would stay down.
    in.PadGone(w, 0);
    w.Step(0.016f);
    EXPECT_TRUE(w.input.GetKeyUp("Return"));
}

struct PauseLog : engine::Component {
    // Has to be set before the first pause message, since the handler uses it without a check. The
    // test owns the vector.
    std::vector<bool>* seen = nullptr;
    void OnApplicationPause(bool paused) override { seen->push_back(paused); }
};

TEST_F(BrowserInputWorld, ThePageGoingAwayPausesOnceAndLetsGoOfWhatWasHeld) {
    std::vector<bool> seen;
    w.Create("Listener")->AddComponent<PauseLog>()->seen = &seen;
    w.Step(0.016f);
    in.Button(w, 0, true, {10.0f, 10.0f});
    in.Key(w, "Escape", true);
    in.Finger(w, 1, true, {50.0f, 50.0f});
    // This step makes the button, key and finger count as held, so the checks after the pause show
    // a real release.
    w.Step(0.016f);

    using R = platform::web::WebInput;
    // Each reason is kept separately, and the page counts as paused while at least one is set.
    in.SetReason(w, R::Hidden, true);
    in.SetReason(w, R::PageHidden, true);  // pagehide after the page was hidden: no second pause
    in.SetReason(w, R::Frozen, true);
    EXPECT_TRUE(in.paused());
    w.Step(0.016f);
    EXPECT_FALSE(w.input.GetMouseButton(0));
    EXPECT_FALSE(w.input.GetKey("Escape"));
    EXPECT_EQ(w.input.touchCount(), 0);

    in.SetReason(w, R::Frozen, false);
    in.SetReason(w, R::Hidden, false);
    EXPECT_TRUE(in.paused()) << "still hidden by pagehide";
    in.SetReason(w, R::PageHidden, false);
    EXPECT_FALSE(in.paused());
    // Six changes of reason reach the game as one pause and one resume.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

}  // namespace
