/*
 * Merges two diverged copies of the stored settings, using the state both came from (base) to tell
 * who changed what. The result starts as a copy of theirs, and the changes of mine are laid over
 * it. Saved-game slots go first and are decided as a whole, since their keys make sense only
 * together; the remaining keys go one by one, under a rule picked from the key's name. The marker
 * of the last saved slot is written at the end, so that it can override the merged value.
 */
#include "state/StoreMerge.h"

#include "state/SavedKeys.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace storemerge {
namespace {

using Kind = engine::MemorySettings::Kind;
using Value = engine::MemorySettings::Value;

// Values of different kinds differ even when the numbers agree, such as Int 0 and Float 0.
// Comparing the bits makes 0.0 and -0.0 differ, while a NaN equals its own copy.
bool Same(const Value& a, const Value& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == Kind::Int) return a.i == b.i;
    if (a.kind == Kind::Float) return std::memcmp(&a.f, &b.f, sizeof a.f) == 0;  // bit for bit, as stored
    return a.s == b.s;
}

const Value* Find(const Values& v, const std::string& key) {
    auto it = v.find(key);
    return it == v.end() ? nullptr : &it->second;
}

// A key missing on both sides counts as equal, one missing on a single side as different.
bool SameEntry(const Value* a, const Value* b) { return (!a && !b) || (a && b && Same(*a, *b)); }

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// False when nothing follows, so a bare "RunMaxLevel" is not taken for a level key.
bool AllDigits(const std::string& s, std::size_t from) {
    return from < s.size() && std::all_of(s.begin() + static_cast<long>(from), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The saved-game slot a key belongs to, or -1.
int SlotOf(const std::string& key) {
    for (int s = 0; s < keys::kSlots; ++s) {
        // A new per-slot key has to be added here. Otherwise it would be merged on its own and
        // stay behind when its game moves to another slot.
        const std::string fixed[] = {keys::RecordDateYY(s),    keys::RecordDateMM(s),        keys::RecordDateDD(s),
                                     keys::RecordTimeHH(s),    keys::RecordTimeMM(s),        keys::RecordTimeSS(s),
                                     keys::RecordLastLevel(s), keys::RecordLastTime(s),      keys::RecordSelRandom(s),
                                     keys::RecordSelDiff(s),   keys::RecordSelLevel(s),      keys::RecordHintCount(s),
                                     keys::RecordReshuffleCount(s), keys::RecordProgressVal(s)};
        for (const std::string& k : fixed)
            if (key == k) return s;
        // Composes group 0 and drops the "0", which leaves the prefix for any group number.
        std::string path = keys::RecordMastPath(s, 0);
        path.pop_back();  // "RecordMastPath<s>_"
        if (StartsWith(key, path) && AllDigits(key, path.size())) return s;
    }
    return -1;
}

// The same key of another slot.
std::string InSlot(const std::string& key, int from, int to) {
    // The slot stands in the middle of these keys: from slot 1 to 4, "RecordMastPath1_23" becomes
    // "RecordMastPath4_23". The key must belong to the slot given as from.
    std::string path = keys::RecordMastPath(from, 0);
    path.pop_back();
    if (StartsWith(key, path)) {
        std::string rest = key.substr(path.size());
        std::string moved = keys::RecordMastPath(to, 0);
        moved.pop_back();
        return moved + rest;
    }
    // Every other slot key ends in the slot's one digit.
    return key.substr(0, key.size() - 1) + std::to_string(to);
}

// The year alone decides: 2020 to 2299 counts as a game; 0, a missing key or another kind counts
// as empty.
bool HoldsGame(const Values& v, int slot) {
    const Value* y = Find(v, keys::RecordDateYY(slot));
    return y && y->kind == Kind::Int && y->i >= 2020 && y->i <= 2299;
}

// The union of the slot's keys over all three states, each listed once, so a key that only one
// side has is compared too.
std::vector<std::string> SlotKeys(const Values& a, const Values& b, const Values& c, int slot) {
    std::vector<std::string> out;
    for (const Values* v : {&a, &b, &c})
        for (const auto& [k, _] : *v)
            if (SlotOf(k) == slot && std::find(out.begin(), out.end(), k) == out.end()) out.push_back(k);
    return out;
}

// How a key changed on both sides is settled; Mine, this side's value, is the default.
enum class Rule { Mine, Highest, BestTime, Count };

Rule RuleFor(const std::string& key) {
    if (key == keys::RecordAllCount()) return Rule::Count;
    if (StartsWith(key, "RunMaxLevel") && AllDigits(key, 11)) return Rule::Highest;
    // "RecordTime" + r + d + "_" + l: a digit follows, unlike the saved games' time fields.
    if (StartsWith(key, "RecordTime") && key.size() > 10 && key[10] >= '0' && key[10] <= '9') return Rule::BestTime;
    // "RecordCount" has 11 characters, so index 11 is the first one after it.
    if (StartsWith(key, "RecordCount") && key.size() > 11 && key[11] >= '0' && key[11] <= '9') return Rule::Count;
    return Rule::Mine;
}

// Needed only when both sides changed the key. Where the kinds differ, or the kind is not the one
// the rule expects, this side's value stands.
Value Resolve(const std::string& key, const Value* base, const Value& mine, const Value& theirs) {
    if (mine.kind != theirs.kind) return mine;
    switch (RuleFor(key)) {
        case Rule::Highest:
            if (mine.kind == Kind::Int) return mine.i >= theirs.i ? mine : theirs;
            break;
        case Rule::BestTime:
            if (mine.kind == Kind::Float) {
                // Below 2 s means no record.
                bool m = mine.f >= 2.0f, t = theirs.f >= 2.0f;
                // With two real records the shorter wins: 41.5 against 38.0 gives 38.0. A lone
                // real record beats none, whichever side has it.
                if (m && t) return mine.f <= theirs.f ? mine : theirs;
                return t ? theirs : mine;
            }
            break;
        case Rule::Count:
            if (mine.kind == Kind::Int) {
                // Finishes on both sides count: the other's figure plus this side's new ones.
                long long was = base && base->kind == Kind::Int ? base->i : 0;
                // With base 10, mine 13 and theirs 12 the result is 12 + (13 - 10) = 15, where the
                // higher figure alone would lose two finishes. The sum is taken in long long so
                // that it cannot overflow before the clamp.
                long long sum = static_cast<long long>(theirs.i) + (static_cast<long long>(mine.i) - was);
                Value v = mine;
                v.i = static_cast<int>(std::clamp(sum, 0LL, 999999LL));
                return v;
            }
            break;
        case Rule::Mine: break;
    }
    return mine;
}

}  // namespace

Values Merge(const Values& base, const Values& mine, const Values& theirs) {
    // What only the other side changed is thereby in place already; the steps below add or
    // overwrite.
    Values out = theirs;
    // Keys this side never had stay as the other side holds them; none is ever deleted.
    for (const auto& [k, v] : base)
        if (!out.count(k) && SameEntry(Find(mine, k), &v)) out.emplace(k, v);

    bool slotMoved = false;
    int lastSlot = -1;
    for (int s = 0; s < keys::kSlots; ++s) {
        std::vector<std::string> ks = SlotKeys(base, mine, theirs, s);
        bool mineChanged = false, theirsChanged = false, differ = false;
        for (const std::string& k : ks) {
            const Value *b = Find(base, k), *m = Find(mine, k), *t = Find(theirs, k);
            // A key this side lacks does not count as a change, so a missing key never overrides
            // the other side.
            mineChanged |= m && !SameEntry(b, m);
            theirsChanged |= t && !SameEntry(b, t);
            differ |= m && !SameEntry(m, t);
        }
        // Skips a slot this side left alone, and one where both sides already agree.
        if (!mineChanged || !differ) continue;
        int to = s;
        if (theirsChanged) {
            // Both sides wrote this slot. An emptied slot yields to the other's game; a game of
            // ours goes to a slot that holds none on either side, when there is one.
            if (!HoldsGame(mine, s)) continue;
            if (HoldsGame(theirs, s)) {
                // Takes the lowest free slot. The result is checked as well as both sides, because
                // an earlier pass may have moved a game there. With none free, the slot stays the
                // same and this side's game is written over the other's.
                for (int t = 0; t < keys::kSlots && to == s; ++t)
                    if (t != s && !HoldsGame(out, t) && !HoldsGame(mine, t) && !HoldsGame(theirs, t)) to = t;
            }
        }
        for (const std::string& k : ks)
            if (const Value* m = Find(mine, k)) out[to == s ? k : InSlot(k, s, to)] = *m;
        if (to != s) slotMoved = true, lastSlot = to;
    }

    for (const auto& [k, m] : mine) {
        if (SlotOf(k) >= 0) continue;
        const Value *b = Find(base, k), *t = Find(theirs, k);
        if (SameEntry(b, &m)) continue;                // not changed here
        if (!t || SameEntry(b, t)) out[k] = m;         // changed here only
        else out[k] = Resolve(k, b, m, *t);            // changed on both sides
    }
    // Points the marker at the slot our game was moved to, so slot 3 gives 93; after several moves
    // the last one counts. It must follow the loop above, which merges this key like any other.
    if (slotMoved) {
        Value v;
        v.kind = Kind::Int;
        v.i = keys::kLastCheckBase + lastSlot;
        out[keys::RecordLastCheck()] = v;
    }
    return out;
}

}  // namespace storemerge
