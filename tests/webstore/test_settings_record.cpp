// The browser store's record: what it keeps, which damage it notices, which copy wins.
#include "platform/web/SettingsRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using engine::MemorySettings;
using webstore::ChooseRecord;
using webstore::Copies;
using webstore::DecodeRecord;
using webstore::EncodeRecord;
using webstore::Values;
using webstore::Source;
using webstore::Values;

// Drives the record codec and the choice between two stored copies with hand-built inputs and
// checks what comes back. Small builders make typed values; maps of them go through EncodeRecord
// and back through DecodeRecord, whole, cut short or with a byte changed. Bodies the encoder would
// not produce are written by hand and given a matching sum, so that the parser's own checks are
// what refuses them. The last test feeds pairs of copies to ChooseRecord and checks the winner,
// its sequence and the damage reported for each side.
MemorySettings::Value Int(int i) { return {MemorySettings::Kind::Int, i, 0.0f, {}}; }
MemorySettings::Value Float(float f) { return {MemorySettings::Kind::Float, 0, f, {}}; }
MemorySettings::Value Str(std::string s) { return {MemorySettings::Kind::String, 0, 0.0f, std::move(s)}; }

// Floats are compared by bit pattern because == cannot do it here: NaN is unequal to itself, and
// -0.0f equals 0.0f, so a lost sign would pass.
std::uint32_t Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

void ExpectSameValues(const Values& want, const Values& got) {
    // The loop below tests only w for the end, so equal sizes are what keep g in range. A failed
    // ASSERT leaves this helper only; the calling test carries on.
    ASSERT_EQ(want.size(), got.size());
    for (auto w = want.begin(), g = got.begin(); w != want.end(); ++w, ++g) {
        SCOPED_TRACE(w->first);
        EXPECT_EQ(w->first, g->first);
        EXPECT_EQ(w->second.kind, g->second.kind);
        // Only the member that the kind selects is compared; differences in the other two go
        // unnoticed here.
        switch (w->second.kind) {
            case MemorySettings::Kind::Int: EXPECT_EQ(w->second.i, g->second.i); break;
            case MemorySettings::Kind::Float: EXPECT_EQ(Bits(w->second.f), Bits(g->second.f)); break;
            case MemorySettings::Kind::String: EXPECT_EQ(w->second.s, g->second.s); break;
        }
    }
}

// A map with every awkward value a key or a saved game can hold.
Values Awkward() {
    std::string allBytes;
    // Appending one char at a time keeps the zero byte, which would end a C string. The counter is
    // an int because an unsigned char could never reach 256.
    for (int c = 0; c < 256; ++c) allBytes += static_cast<char>(c);
    return {
        {"", Int(1)},
        {"RecordLastCheck", Int(92)},
        {"min", Int(std::numeric_limits<int>::min())},
        {"max", Int(std::numeric_limits<int>::max())},
        {"zero", Int(0)},
        {"RecordTime00_0", Float(31.25f)},
        {"negzero", Float(-0.0f)},
        {"tiny", Float(std::numeric_limits<float>::denorm_min())},
        {"inf", Float(-std::numeric_limits<float>::infinity())},
        {"nan", Float(std::numeric_limits<float>::quiet_NaN())},
        {"empty", Str("")},
        {"key with space\nand newline %", Str("value with space\nand newline %20")},
        {"bytes", Str(allBytes)},
        {"\xe7\xbb\x83\xe4\xb9\xa0", Str("\xe4\xb8\xad\xe6\x96\x87")},
        {"RecordProgressVal0", Str(std::string(1570, '0'))},
    };
}

// Signs a record body the way the store does, so a test can show that a well-signed record
// with a bad entry is still refused.
std::string Signed(const std::string& body) {
    // This is 64-bit FNV-1a over the whole body, last newline included. The body must end in a
    // newline, or the sum would not start on a line of its own.
    std::uint64_t h = 14695981039346656037ull;
    // Reading bytes as unsigned matters: where char is signed, a byte such as 0xc3 would be
    // sign-extended and flip the upper bits of the hash as well.
    for (unsigned char c : body) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char sum[32];
    // Zero padding gives a fixed 16 lower-case digits. With "sum ", the newline and the terminator
    // that makes 22 bytes, within the 32 of the buffer.
    std::snprintf(sum, sizeof sum, "sum %016llx\n", static_cast<unsigned long long>(h));
    return body + sum;
}

TEST(SettingsRecord, EveryValueComesBackExactly) {
    Values v = Awkward();
    std::string text = EncodeRecord(77, v);
    // The encoded text may hold only newlines and printable ASCII, so control and high bytes in
    // keys and strings have to be escaped.
    for (unsigned char c : text) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7f)) << int(c);
    auto d = DecodeRecord(text);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(77u, d.seq);
    ExpectSameValues(v, d.values);

    // An empty map at sequence 0 is still a valid record; ok, not the number of values, tells it
    // from a failed decode.
    auto empty = DecodeRecord(EncodeRecord(0, {}));
    ASSERT_TRUE(empty.ok) << empty.error;
    EXPECT_TRUE(empty.values.empty());
    // The largest 64-bit sequence must survive; one more is refused in the malformed cases below.
    auto big = DecodeRecord(EncodeRecord(std::numeric_limits<std::uint64_t>::max(), {}));
    ASSERT_TRUE(big.ok) << big.error;
    EXPECT_EQ(std::numeric_limits<std::uint64_t>::max(), big.seq);
}

// A tab or a browser that dies mid-write, or a disk that loses a byte, must never hand the
// game a record that looks whole.
TEST(SettingsRecord, NoTruncationOrSingleByteChangeDecodes) {
    std::string text = EncodeRecord(5, {{"RecordLastCheck", Int(92)}, {"SelStyle", Int(2)},
                                        {"RecordProgressVal0", Str("1234 0")}, {"RecordLastTime0", Float(3.5f)}});
    // The longest prefix lacks just the final character, and even that is refused.
    for (std::size_t n = 0; n < text.size(); ++n) EXPECT_FALSE(DecodeRecord(text.substr(0, n)).ok) << "prefix " << n;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // 0x01 turns a digit into its neighbour ('2' into '3'), 0x20 swaps the case of a letter,
        // and 0x80 takes the byte out of ASCII. The case swap also hits hex letters in the sum, so
        // reading the sum without regard to case would fail here.
        for (unsigned char flip : {0x01, 0x20, 0x80}) {
            std::string bad = text;
            bad[i] = static_cast<char>(bad[i] ^ flip);
            EXPECT_FALSE(DecodeRecord(bad).ok) << "byte " << i << " ^ " << int(flip);
        }
    }
    // Extra text after a whole record is refused too, even when it is a second valid record.
    EXPECT_FALSE(DecodeRecord(text + "x").ok);
    EXPECT_FALSE(DecodeRecord(text + text).ok);
}

// What is kept of a cut copy is never a changed value: every prefix gives back a subset of the
// entries, each exactly as written, and loses at most the entry that was cut.
TEST(SettingsRecord, TheLinesKeptFromACutCopyAreExactlyAsWritten) {
    const Values all = {{"RecordLastCheck", Int(92)}, {"RecordLastTime0", Float(3.5f)},
                        {"RecordProgressVal0", Str("1234 0")}, {"SelStyle", Int(2)}};
    const std::string text = EncodeRecord(5, all);
    const std::size_t seqEnd = text.find('\n', text.find("\nseq ") + 1);  // the newline ending "seq 5"
    for (std::size_t n = 0; n <= text.size(); ++n) {
        std::uint64_t seq = 0;
        Values kept = webstore::SalvageLines(text.substr(0, n), seq);
        std::size_t whole = 0;  // entry lines whose newline is inside the prefix
        // npos is larger than any n, so the loop also ends when no newline is left.
        for (std::size_t p = text.find('\n', seqEnd + 1); p < n; p = text.find('\n', p + 1)) ++whole;
        // The newline of the sum line is counted as well: with the full text whole is 5 while
        // there are 4 entries, hence the min.
        EXPECT_EQ(std::min(whole, all.size()), kept.size()) << "prefix " << n;
        for (const auto& [k, v] : kept) {
            const auto& want = all.at(k);
            // Members the kind does not use are compared too, so a salvaged value must leave them
            // zero or empty. Plain == is enough for 3.5f.
            EXPECT_TRUE(v.kind == want.kind && v.i == want.i && v.f == want.f && v.s == want.s) << k << " at prefix " << n;
        }
        // The sequence counts only once its newline is in the prefix, since "seq 5" without it
        // could be the start of a longer number. Until then seq keeps its initial 0.
        EXPECT_EQ(n > seqEnd ? 5u : 0u, seq) << "prefix " << n;
    }
}

TEST(SettingsRecord, WellSignedButMalformedEntriesAreRefused) {
    const std::string head = "mahjong-drift settings 1\nseq 3\n";
    struct Case {
        const char* name;
        std::string body;
        const char* error;
    } cases[] = {
        {"other version", "mahjong-drift settings 2\nseq 3\n", "line 1"},
        {"no sequence", "mahjong-drift settings 1\ni a 1\n", "line 2: bad sequence"},
        {"sequence with leading zero", "mahjong-drift settings 1\nseq 03\n", "line 2: bad sequence"},
        {"sequence beyond 64 bits", "mahjong-drift settings 1\nseq 18446744073709551616\n", "line 2"},
        {"int beyond 32 bits", head + "i a 2147483648\n", "line 3: bad integer for a"},
        {"int below 32 bits", head + "i a -2147483649\n", "line 3: bad integer"},
        {"minus zero", head + "i a -0\n", "line 3: bad integer"},
        {"int with leading zero", head + "i a 07\n", "line 3: bad integer"},
        {"int with a plus", head + "i a +7\n", "line 3: bad integer"},
        {"empty int", head + "i a \n", "line 3: bad integer"},
        {"short float", head + "f a 4120000\n", "line 3: bad float"},
        {"upper-case float", head + "f a 4120000A\n", "line 3: bad float"},
        {"unknown kind", head + "x a 1\n", "line 3: unknown kind"},
        {"entry without value", head + "i a\n", "line 3: entry without a value"},
        {"kind without space", head + "ia 1\n", "line 3: bad entry"},
        {"empty line", head + "\n", "line 3: bad entry"},
        {"string with a raw space", head + "s a b c\n", "line 3: bad string"},
        {"cut escape", head + "s a %4\n", "line 3: bad string"},
        {"non-hex escape", head + "s a %zz\n", "line 3: bad string"},
        {"upper-case escape", head + "s a %4A\n", "line 3: bad string"},
        {"raw high byte", head + "s a \xc3\xa9\n", "line 3: bad string"},
        {"bad key escape", head + "i %g 1\n", "line 3: bad key"},
        {"duplicate key", head + "i a 1\ni a 2\n", "line 4: key out of order"},
        {"keys out of order", head + "i b 1\ni a 2\n", "line 4: key out of order"},
        {"same key, two kinds", head + "i a 1\ns a x\n", "line 4: key out of order"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = DecodeRecord(Signed(c.body));
        EXPECT_FALSE(d.ok);
        // Each case gives only a part of the message, but with its line number, so a refusal for
        // another reason does not pass.
        EXPECT_NE(std::string::npos, d.error.find(c.error)) << d.error;
        // A refused record hands out nothing, not even the good "i a 1" that comes before a
        // duplicate key.
        EXPECT_TRUE(d.values.empty());
    }
    // The same bodies with good entries do decode: the refusals above are for the entry.
    auto good = DecodeRecord(Signed(head + "i a -2147483648\ni b 2147483647\nf c 41200000\ns d %41%20\ns e \n"));
    // Both int limits are accepted, and "s e " with nothing after the space is a valid empty
    // string, unlike an empty int. The float is its bits in hex: 41200000 is 1.25 times 2 to the
    // power 3, which is 10.
    ASSERT_TRUE(good.ok) << good.error;
    EXPECT_EQ(std::numeric_limits<int>::min(), good.values["a"].i);
    EXPECT_EQ(10.0f, good.values["c"].f);
    EXPECT_EQ("A ", good.values["d"].s);
    EXPECT_EQ(MemorySettings::Kind::String, good.values["e"].kind);
}

TEST(SettingsRecord, TheNewestCopyThatDecodesWins) {
    // The stored value equals the sequence, so the check at the end can tell which copy the values
    // were taken from.
    auto rec = [](std::uint64_t seq) { return EncodeRecord(seq, {{"RecordLastCheck", Int(static_cast<int>(seq))}}); };
    // Twenty characters end inside the first line, so the higher sequence 9 is lost along with the
    // entries.
    std::string cut = rec(9).substr(0, 20);
    struct Case {
        const char* name;
        // An empty optional means nothing was stored, while an empty string is a stored copy that
        // fails to decode and counts as damaged.
        std::optional<std::string> local, indexed;
        Source winner;
        std::uint64_t seq;
        bool localDamaged, indexedDamaged;
    } cases[] = {
        {"fresh install", std::nullopt, std::nullopt, Source::None, 0, false, false},
        {"only localStorage (IndexedDB never committed)", rec(3), std::nullopt, Source::Local, 3, false, false},
        {"only IndexedDB (localStorage cleared)", std::nullopt, rec(3), Source::Indexed, 3, false, false},
        {"tab died before IndexedDB committed", rec(5), rec(4), Source::Local, 5, false, false},
        {"browser killed, localStorage lost writes", rec(4), rec(5), Source::Indexed, 5, false, false},
        {"both agree", rec(5), rec(5), Source::Indexed, 5, false, false},
        {"damaged localStorage", "garbage", rec(2), Source::Indexed, 2, true, false},
        {"damaged IndexedDB", rec(2), "garbage", Source::Local, 2, false, true},
        {"newer copy cut short loses to an older whole one", cut, rec(2), Source::Indexed, 2, true, false},
        {"both damaged", cut, "", Source::None, 0, true, true},
        {"empty localStorage value is damage, not absence", "", std::nullopt, Source::None, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto choice = ChooseRecord(Copies{c.local, c.indexed});
        EXPECT_EQ(c.winner, choice.winner);
        EXPECT_EQ(c.seq, choice.seq);
        EXPECT_EQ(c.localDamaged, choice.localDamaged);
        EXPECT_EQ(c.indexedDamaged, choice.indexedDamaged);
        // An error text must be present exactly when that side is damaged; an absent copy leaves
        // it empty.
        EXPECT_EQ(c.localDamaged, !choice.localError.empty());
        EXPECT_EQ(c.indexedDamaged, !choice.indexedError.empty());
        if (c.winner == Source::None) {
            EXPECT_TRUE(choice.values.empty());
        } else {
            // The size is asserted first because at() would throw on an empty map.
            ASSERT_EQ(1u, choice.values.size());
            EXPECT_EQ(static_cast<int>(c.seq), choice.values.at("RecordLastCheck").i);
        }
    }
}

}  // namespace
