// What the page's address asks of a browser run, the browser's counterpart of the desktop's
// command line: "?seed=7&lang=ChineseSimplified&script=tests/e2e/x.script&dpr=1.5".
//
// Parsed apart from any browser call so the rules are tested natively. Unknown names are
// reported, not fatal: a shared link with an extra parameter still opens the game.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform::web {

struct PageOptions {
    bool seeded = false;
    unsigned seed = 0;
    std::string lang;     // a language name; "" takes the browser's
    std::string script;   // address of a script of commands, fetched by a test page before start
    float maxPixelRatio = 2.0f;  // cap of canvas pixels per CSS pixel
    int width = 0, height = 0;   // a fixed canvas size in pixels (tests); 0 follows the page
    float dt = 0.0f;             // above 0: fixed frame time, as a headless desktop run
    bool adPlaceholders = false; // draw the advert stand-ins when no advert network answers
    int msaa = 0;                // multisampling of the 3-D view: 0, 2 or 4 samples
    bool fast = false;           // a scripted run steps as fast as it can (tests)
    std::string deal;            // a deal code to play at once ("?deal=4F7K-2Q")
    std::vector<std::string> problems;
};

// query: the address's search part, with or without the leading '?'. A script in the address
// is taken only by a test build of the page (takesScripts): on the page a player loads, a
// link must not be able to play the game against the player's own saves, so there it is
// reported and dropped.
PageOptions ParsePageOptions(const std::string& query, bool takesScripts = false);

// "%41+b" -> "A b"; a broken escape is kept as written.
std::string DecodeComponent(const std::string& s);

// The language name the game uses for a browser language tag ("zh-TW" -> "ChineseTraditional",
// "de-AT" -> "German"); "English" for one it does not know.
std::string LanguageForTag(const std::string& tag);
// The language for the browser's list of the player's languages (navigator.languages, joined
// by commas, most wanted first): the first the game speaks, else what the first tag names.
std::string LanguageForTags(const std::string& tags, const std::function<bool(const std::string&)>& spoken);

}  // namespace platform::web
