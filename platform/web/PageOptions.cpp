/*
 * Turns the search part of a page address into a PageOptions, and browser language tags into the
 * game's language names. ParsePageOptions cuts the query into name and value pairs, decodes both
 * halves and checks the numbers and flags strictly. A value that fails leaves its field as it was
 * and adds a line to problems, so reading goes on to the end. The functions share no state and
 * need no order of calls.
 */
#include "platform/web/PageOptions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace platform::web {

namespace {

// -1 for anything but a hex digit, which is how DecodeComponent tells an escape from a stray '%'.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Writes out only on success. Ten digits at most keep v below 10^10, so it cannot overflow before
// the limit is checked: 4294967296 is read in full, then refused for a limit of 0xffffffff.
bool ParseUnsigned(const std::string& s, unsigned long long limit, unsigned long long& out) {
    if (s.empty() || s.size() > 10) return false;
    unsigned long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (v > limit) return false;
    out = v;
    return true;
}

bool ParseFloat(const std::string& s, float lo, float hi, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    // The whole text must be a number: "1.5x" stops at 'x' and is refused. isfinite is needed
    // because a NaN would pass both range comparisons.
    if (*end != '\0' || !std::isfinite(d) || d < lo || d > hi) return false;
    out = static_cast<float>(d);
    return true;
}

bool ParseFlag(const std::string& s, bool& out) {
    // An empty value counts as on, so a bare "fast" in the address works like "fast=1".
    if (s == "1" || s == "true" || s == "on" || s.empty()) return out = true, true;
    if (s == "0" || s == "false" || s == "off") return out = false, true;
    return false;
}

}  // namespace

std::string DecodeComponent(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && Hex(s[i + 1]) >= 0 && Hex(s[i + 2]) >= 0) {
            out += static_cast<char>(Hex(s[i + 1]) * 16 + Hex(s[i + 2]));
            // Steps over the two digits, so decoded text is not decoded again: "%2541" gives
            // "%41".
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

PageOptions ParsePageOptions(const std::string& query, bool takesScripts) {
    PageOptions o;
    std::size_t i = (!query.empty() && query[0] == '?') ? 1 : 0;
    while (i < query.size()) {
        std::size_t amp = query.find('&', i);
        if (amp == std::string::npos) amp = query.size();
        std::string pair = query.substr(i, amp - i);
        i = amp + 1;
        if (pair.empty()) continue;
        std::size_t eq = pair.find('=');
        // Splitting comes before decoding, so an escaped separator stays in its value:
        // "lang=a%26b" gives "a&b".
        std::string name = DecodeComponent(pair.substr(0, eq));
        std::string value = eq == std::string::npos ? std::string() : DecodeComponent(pair.substr(eq + 1));
        bool ok = true;
        unsigned long long u = 0;
        if (name == "seed") {
            ok = ParseUnsigned(value, 0xffffffffull, u);
            // seeded tells an explicit seed=0 from no seed at all.
            if (ok) o.seed = static_cast<unsigned>(u), o.seeded = true;
        } else if (name == "lang") {
            o.lang = value;
        } else if (name == "script") {
            if (!takesScripts) {
                o.problems.push_back("this page runs no script from its address (script= is for a test build)");
                continue;
            }
            o.script = value;
        } else if (name == "dpr") {
            ok = ParseFloat(value, 0.5f, 4.0f, o.maxPixelRatio);
        } else if (name == "screen") {
            auto x = value.find('x');
            unsigned long long w = 0, h = 0;
            // Both numbers must pass before either is stored: "800x8" changes neither field. A
            // second 'x' falls into the height text and fails there.
            ok = x != std::string::npos && ParseUnsigned(value.substr(0, x), 16384, w) &&
                 ParseUnsigned(value.substr(x + 1), 16384, h) && w >= 16 && h >= 16;
            if (ok) o.width = static_cast<int>(w), o.height = static_cast<int>(h);
        } else if (name == "dt") {
            ok = ParseFloat(value, 0.0001f, 1.0f, o.dt);
        } else if (name == "msaa") {
            ok = ParseUnsigned(value, 4, u) && (u == 0 || u == 2 || u == 4);
            if (ok) o.msaa = static_cast<int>(u);
        } else if (name == "fast") {
            ok = ParseFlag(value, o.fast);
        } else if (name == "deal") {
            ok = value.size() <= 32;  // the game reads the code itself and says when it is not one
            if (ok) o.deal = value;
        } else if (name == "ads") {
            ok = ParseFlag(value, o.adPlaceholders);
        } else {
            o.problems.push_back("unknown page option " + name);
            continue;
        }
        if (!ok) o.problems.push_back("bad page option " + name + "=" + value);
    }
    return o;
}

std::string LanguageForTag(const std::string& tag) {
    std::string t;
    // "zh_TW" becomes "zh-tw" for the comparisons below; the unsigned cast is needed because
    // tolower is undefined for a negative char.
    for (char c : tag) t += static_cast<char>(std::tolower(static_cast<unsigned char>(c == '_' ? '-' : c)));
    auto primary = t.substr(0, t.find('-'));
    if (primary == "zh") {
        bool traditional = t.find("-hant") != std::string::npos || t.find("-tw") != std::string::npos ||
                           t.find("-hk") != std::string::npos || t.find("-mo") != std::string::npos;
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    static const std::pair<const char*, const char*> names[] = {
        {"de", "German"}, {"fr", "French"}, {"es", "Spanish"}, {"it", "Italian"}, {"ja", "Japanese"},
        {"ko", "Korean"}, {"pt", "Portuguese"}, {"ru", "Russian"}, {"tr", "Turkish"}, {"nl", "Dutch"}, {"sv", "Swedish"}};
    for (auto& [code, name] : names)
        if (primary == code) return name;
    return "English";
}

std::string LanguageForTags(const std::string& tags, const std::function<bool(const std::string&)>& spoken) {
    std::string first;
    bool any = false;
    for (std::size_t at = 0; at <= tags.size();) {
        // For the last tag min turns npos into the end of the text; at then becomes size + 1,
        // which ends the loop.
        std::size_t end = std::min(tags.find(',', at), tags.size());
        std::string tag = tags.substr(at, end - at);
        at = end + 1;
        if (tag.empty()) continue;
        std::string name = LanguageForTag(tag);
        if (!any) first = name, any = true;
        if (spoken(name)) return name;
    }
    return any ? first : "English";
}

}  // namespace platform::web
