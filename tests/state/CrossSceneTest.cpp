// The cross-scene values as the scripts and the tests see them: every value starts where
// it should, a reset puts back all but the configuration, and set takes only what fits.
#include "state/CrossScene.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using crossscene::Entries;
using crossscene::Entry;
using crossscene::Kind;

// Writes something other than any start value into every value.
void Scribble() {
    // The entry's pointer is untyped, so its kind picks the cast. Single ints and floats share the
    // array branches, which relies on their length being 1.
    for (const Entry& e : Entries())
        for (int i = 0; i < e.length; ++i) {
            const auto k = static_cast<std::size_t>(i);
            switch (e.kind) {
                case Kind::Int:
                case Kind::IntArray: static_cast<int*>(e.ptr)[k] = 777; break;
                case Kind::Float:
                case Kind::FloatArray: static_cast<float*>(e.ptr)[k] = 7.5f; break;
                // No bool is listed with a start of its own, so all are expected to start false
                // and true always differs.
                case Kind::Bool: *static_cast<bool*>(e.ptr) = true; break;
                case Kind::CharArray: static_cast<char*>(e.ptr)[k] = '7'; break;
                case Kind::String: *static_cast<std::string*>(e.ptr) = "scribbled"; break;
            }
        }
}

// Builds the JSON text ToJson should give for a cleared value, such as [0, 0, 0] for an int array
// of length 3.
std::string Zero(const Entry& e) {
    switch (e.kind) {
        case Kind::Int: return "0";
        case Kind::Float: return "0";
        case Kind::Bool: return "false";
        case Kind::String: return "\"\"";
        case Kind::CharArray: {
            std::string s = "\"";
            // The doubled backslash writes the escape out as six characters for each element, so a
            // char array is expected at its full length and not cut at the first zero.
            for (int i = 0; i < e.length; ++i) s += "\\u0000";
            return s + "\"";
        }
        case Kind::IntArray:
        case Kind::FloatArray: {
            std::string s = "[";
            for (int i = 0; i < e.length; ++i) s += i ? ", 0" : "0";
            return s + "]";
        }
    }
    // Reached only by a kind the switch does not list; the text is no valid JSON, so the
    // comparison would fail.
    return "?";
}

TEST(CrossScene, AResetPutsEveryValueBackToItsStartAndKeepsTheConfiguration) {
    // The values whose start is not zero, false or empty, and the ones a reset keeps.
    const std::map<std::string, std::string> starts = {
        {"MenuScript.SelProgress", "-1"},
        {"MenuScript.SelDealSeed", "-1"},
        {"MakeCube.DealSeed", "-1"},
        {"MenuScript.DefMaxLevel", "[140, 200, 120, 200]"},
        {"MakeCube.TouchLocShapeo", "-2"},
        {"ProtectCameraFromWallClip.closestDistance1", "0.5"},
    };
    const std::set<std::string> kept = {"StartScript.AD_BANNER_ID", "StartScript.AD_INTER_ID", "StartScript.TEST_ID"};
    // Has to run before the reset: any value the reset misses then still holds 777, 7.5 or the
    // like and shows up below.
    Scribble();
    ResetCrossSceneState();
    for (const Entry& e : Entries()) {
        const std::string name = e.name();
        // Kept names are looked up first, then special starts, and everything else must be zero. A
        // new value with another start needs a row in starts.
        std::string want = kept.count(name) ? "\"scribbled\"" : starts.count(name) ? starts.at(name) : Zero(e);
        EXPECT_EQ(crossscene::ToJson(e), want) << name;
    }
    // Reads the variables themselves, not through their entries, so an entry pointing at some
    // other storage would not go unnoticed here.
    EXPECT_EQ(MenuScriptState::SelProgress, -1);
    EXPECT_EQ(MakeCubeState::RemarkCubeExistVal[1569], '\0');
    // The reset keeps these three, so the scribbled text would stay for later tests in the same
    // process unless it is emptied by hand.
    for (const char* k : {"StartScript.AD_BANNER_ID", "StartScript.AD_INTER_ID", "StartScript.TEST_ID"})
        *static_cast<std::string*>(crossscene::FindEntry(k)->ptr) = "";
}

TEST(CrossScene, EveryValueIsFoundByItsQualifiedNameAndNothingElseIs) {
    std::set<std::string> names;
    for (const Entry& e : Entries()) {
        EXPECT_TRUE(names.insert(e.name()).second) << "twice: " << e.name();
        // Compares addresses: the lookup must return the table's own entry, not a copy, and
        // Entries() must give the same table on each call.
        EXPECT_EQ(crossscene::FindEntry(e.name()), &e);
    }
    EXPECT_EQ(names.size(), Entries().size());
    // Covers a missing half on either side, a real name with a letter added to either half, a
    // wrong separator and an empty name, so both halves must match in full.
    for (const char* bad : {"MakeCube", "MakeCube.", ".CardAmount", "MakeCubeX.CardAmount", "MakeCube.CardAmountX",
                            "MakeCube:CardAmount", "CardAmount", ""})
        EXPECT_EQ(crossscene::FindEntry(bad), nullptr) << bad;
}

TEST(CrossScene, SetTakesOnlyAValueThatFitsAndCheckingWritesNothing) {
    struct Case {
        const char* name;
        std::string value;
        bool ok;
        const char* after;  // the value as text afterwards
    };
    // The int rows sit at the 32-bit edges: -2147483648 is the lowest value and fits, 2147483648
    // is one past the highest and does not. 1e50 is beyond a float's range of about 3.4e38. A null
    // after skips the final comparison, which the unknown name needs because it has no entry to
    // read.
    const Case cases[] = {
        {"MenuScript.SelDiff", "1", true, "1"},
        {"MenuScript.SelDiff", "-2147483648", true, "-2147483648"},
        {"MenuScript.SelDiff", "2147483648", false, "0"},
        {"MenuScript.SelDiff", "99999999999", false, "0"},
        {"MenuScript.SelDiff", "1.5", false, "0"},
        {"MenuScript.SelDiff", "abc", false, "0"},
        {"PlayScript.CurrentRunTime", "12.5", true, "12.5"},
        {"PlayScript.CurrentRunTime", "1e50", false, "0"},
        {"PlayScript.CurrentRunTime", "nan", false, "0"},
        {"PlayScript.CurrentRunTime", "", false, "0"},
        {"MenuScript.SelSound", "true", true, "true"},
        {"MenuScript.SelSound", "1", true, "true"},
        {"MenuScript.SelSound", "yes", false, "false"},
        {"PlayScript.ErrorMessage", "anything", true, "anything"},
        {"MenuScript.DefMaxLevel", "1", false, "[140, 200, 120, 200]"},
        {"MakeCube.RemarkCubeExistVal", std::string(1571, '1'), false, nullptr},
        {"Nothing.Here", "1", false, nullptr},
    };
    for (const Case& c : cases) {
        // Without this, the 1 accepted by the first row would still be there when later rows
        // expect a refused value to leave 0.
        ResetCrossSceneState();
        const Entry* e = crossscene::FindEntry(c.name);
        const std::string before = e ? crossscene::ToText(*e) : "";
        std::string err;
        EXPECT_EQ(crossscene::CheckSetText(c.name, c.value, err), c.ok) << c.name << " " << c.value;
        // A message must appear exactly when the value is refused.
        EXPECT_EQ(err.empty(), c.ok) << c.name << " " << c.value;
        if (e) {
            // The check gives the same verdict as the set below, but even an accepted value must
            // leave the text as it was.
            EXPECT_EQ(crossscene::ToText(*e), before) << "a check wrote " << c.name;
        }
        err.clear();
        EXPECT_EQ(crossscene::SetFromText(c.name, c.value, err), c.ok) << c.name << " " << c.value;
        if (c.after) {
            EXPECT_EQ(crossscene::ToText(*e), c.after) << c.name << " " << c.value;
        }
    }
    ResetCrossSceneState();
}

}  // namespace
