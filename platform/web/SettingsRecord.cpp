/*
 * Writes settings as a checksummed text record, reads such a record back, and picks which of
 * several stored copies to start from. EncodeRecord and DecodeRecord must agree byte for byte,
 * since the reader refuses a record at its first departure from the format. ChooseRecord decodes
 * each text copy and takes the highest sequence number; only when none decodes does it fall back
 * to SalvageLines, which keeps single lines. Both readers go through ParseEntry, so a line is
 * judged by the same rules either way.
 */
#include "platform/web/SettingsRecord.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace webstore {
namespace {

// The record, one entry a line, keys in ascending order:
//   mahjong-drift settings 1
//   seq 12
//   i SelStyle 2
//   f RecordTime00_0 41f00000        (the float's bits)
//   s RecordProgressVal0 %31%32...   (escaped bytes)
//   sum 0123456789abcdef             (FNV-1a of every byte before this line)
constexpr std::string_view kHeader = "mahjong-drift settings 1\n";
constexpr char kHex[] = "0123456789abcdef";

// The product wraps modulo 2^64 by design. Bytes are taken as unsigned, so the sum does not depend
// on whether char is signed; any change here makes records already stored fail their checksum.
std::uint64_t Fnv1a(std::string_view s) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Space, newline, '%' and everything outside printable ASCII become %XX: a token never holds
// a separator, and no byte can be changed by a text encoding on the way.
void Escape(std::string& out, std::string_view s) {
    // Appends to out, so EncodeRecord can build the record in place. "a b%" is written as
    // "a%20b%25".
    for (unsigned char c : s) {
        if (c > 0x20 && c < 0x7f && c != '%') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
}

// Lower case only, as kHex writes it: "%2f" reads, "%2F" is refused.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The inverse of Escape. On failure out is left holding the part read so far, so callers must not
// use it then.
bool Unescape(std::string_view s, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c != '%') {
            // A raw byte that Escape would have escaped means the text was altered. This also
            // catches a second space in an entry line, since ParseEntry splits at the first one.
            if (c <= 0x20 || c >= 0x7f) return false;
            out += static_cast<char>(c);
            continue;
        }
        if (i + 2 >= s.size()) return false;
        int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

// Decimal without sign, leading zeros or overflow.
bool ParseU64(std::string_view s, std::uint64_t& v) {
    if (s.empty() || s.size() > 20 || (s.size() > 1 && s[0] == '0')) return false;
    v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        unsigned d = static_cast<unsigned>(c - '0');
        // Tests before multiplying, so v never wraps. With v at 1844674407370955161 a last digit 5
        // gives the largest 64-bit value and passes; for 6 the bound drops to ...160 and the
        // number is refused.
        if (v > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return false;
        v = v * 10 + d;
    }
    return true;
}

bool ParseInt(std::string_view s, int& v) {
    bool neg = !s.empty() && s[0] == '-';
    if (neg) s.remove_prefix(1);
    std::uint64_t m = 0;
    if (!ParseU64(s, m)) return false;
    // to_string never writes "-0", so it is refused like a leading zero.
    if (neg && m == 0) return false;
    constexpr std::uint64_t kMaxPos = std::numeric_limits<int>::max();
    // The negative range reaches one further: with a 32-bit int, -2147483648 passes and 2147483648
    // does not. The negation below is done in 64 bits because that magnitude does not fit an int.
    if (m > kMaxPos + (neg ? 1 : 0)) return false;
    v = neg ? static_cast<int>(-static_cast<std::int64_t>(m)) : static_cast<int>(m);
    return true;
}

// The width must match exactly, so a shortened number is refused instead of read as a smaller one.
// At most 16 digits fit v.
bool ParseHex(std::string_view s, std::size_t digits, std::uint64_t& v) {
    if (s.size() != digits) return false;
    v = 0;
    for (char c : s) {
        int d = HexDigit(c);
        if (d < 0) return false;
        v = v * 16 + static_cast<unsigned>(d);
    }
    return true;
}

// Highest digit first, padded with zeros to the width ParseHex demands: 1 in 8 digits is
// "00000001".
void AppendHex(std::string& out, std::uint64_t v, int digits) {
    for (int i = digits - 1; i >= 0; --i) out += kHex[(v >> (4 * i)) & 15];
}

// One entry line: "i KEY 12", "f KEY 41f00000" or "s KEY escaped"; why says what is wrong.
bool ParseEntry(std::string_view l, std::string& key, engine::MemorySettings::Value& v, std::string& why) {
    using Kind = engine::MemorySettings::Kind;
    auto fail = [&](std::string w) { return why = std::move(w), false; };
    if (l.size() < 2 || l[1] != ' ') return fail("bad entry");
    std::string_view rest = l.substr(2);
    std::size_t sp = rest.find(' ');
    if (sp == std::string_view::npos) return fail("entry without a value");
    // A space inside a key is escaped, so the first space is always the separator. An empty string
    // value still needs that space after its key.
    if (!Unescape(rest.substr(0, sp), key)) return fail("bad key");
    std::string_view value = rest.substr(sp + 1);
    if (l[0] == 'i') {
        v.kind = Kind::Int;
        if (!ParseInt(value, v.i)) return fail("bad integer for " + key);
    } else if (l[0] == 'f') {
        v.kind = Kind::Float;
        std::uint64_t bits = 0;
        if (!ParseHex(value, 8, bits)) return fail("bad float for " + key);
        auto b32 = static_cast<std::uint32_t>(bits);
        // Copying the bits brings back the exact float, with no rounding through decimal text:
        // 3f800000 is 1.0.
        std::memcpy(&v.f, &b32, sizeof v.f);
    } else if (l[0] == 's') {
        v.kind = Kind::String;
        if (!Unescape(value, v.s)) return fail("bad string for " + key);
    } else {
        return fail("unknown kind");
    }
    return true;
}

// Starts from a new Decoded, so entries read before the bad line do not reach the caller.
Decoded Fail(int line, const std::string& why) {
    Decoded d;
    d.error = "line " + std::to_string(line) + ": " + why;
    return d;
}

}  // namespace

std::string EncodeRecord(std::uint64_t seq, const Values& values) {
    using Kind = engine::MemorySettings::Kind;
    std::string out(kHeader);
    out += "seq " + std::to_string(seq) + "\n";
    for (const auto& [key, v] : values) {
        out += v.kind == Kind::Int ? "i " : v.kind == Kind::Float ? "f " : "s ";
        Escape(out, key);
        out += ' ';
        if (v.kind == Kind::Int) {
            out += std::to_string(v.i);
        } else if (v.kind == Kind::Float) {
            std::uint32_t bits;
            std::memcpy(&bits, &v.f, sizeof bits);
            AppendHex(out, bits, 8);
        } else {
            Escape(out, v.s);
        }
        out += '\n';
    }
    // Must be taken before "sum " is appended: DecodeRecord hashes the bytes up to the start of
    // that line.
    std::uint64_t sum = Fnv1a(out);
    out += "sum ";
    AppendHex(out, sum, 16);
    out += '\n';
    return out;
}

Decoded DecodeRecord(std::string_view text) {
    if (text.substr(0, kHeader.size()) != kHeader) return Fail(1, "not a settings record of version 1");
    Decoded d;
    std::size_t pos = kHeader.size();
    int line = 1;
    bool haveSeq = false;
    const std::string* lastKey = nullptr;
    while (true) {
        ++line;
        std::size_t end = text.find('\n', pos);
        // A last line without its newline counts as cut off, even if it is the checksum line.
        if (end == std::string_view::npos) return Fail(line, "the record ends without its checksum");
        std::string_view l = text.substr(pos, end - pos);
        std::size_t next = end + 1;
        if (!haveSeq) {
            if (l.substr(0, 4) != "seq " || !ParseU64(l.substr(4), d.seq)) return Fail(line, "bad sequence number");
            haveSeq = true;
            pos = next;
            continue;
        }
        // Has to come before ParseEntry, which would refuse this line as a bad entry. It is the
        // only way to a successful return.
        if (l.substr(0, 4) == "sum ") {
            std::uint64_t want = 0;
            if (!ParseHex(l.substr(4), 16, want)) return Fail(line, "bad checksum");
            if (want != Fnv1a(text.substr(0, pos))) return Fail(line, "checksum does not match");
            if (next != text.size()) return Fail(line + 1, "text after the checksum");
            d.ok = true;
            return d;
        }
        std::string key, why;
        engine::MemorySettings::Value v;
        if (!ParseEntry(l, key, v, why)) return Fail(line, why);
        // Keys come out of a map in order; anything else was not written by us.
        if (lastKey && !(*lastKey < key)) return Fail(line, "key out of order: " + key);
        // lastKey points at the key inside the map, because key itself has been moved from. The
        // strict comparison above also refuses a key that appears twice.
        auto it = d.values.emplace_hint(d.values.end(), std::move(key), std::move(v));
        lastKey = &it->first;
        pos = next;
    }
}

const char* SourceName(Source s) {
    switch (s) {
        case Source::Local: return "localStorage";
        case Source::Indexed: return "IndexedDB";
        case Source::Older: return "IndexedDB (an earlier record)";
        case Source::Salvaged: return "the damaged copies (the lines that still read)";
        case Source::None: break;
    }
    return "none";
}

// Lines that do not parse, the header and checksum among them, are passed over. seq stays 0
// without a readable sequence line; with several, the last one counts.
Values SalvageLines(std::string_view text, std::uint64_t& seq) {
    Values out;
    seq = 0;
    // Only whole lines: the last one of a cut copy may have lost the end of its value.
    for (std::size_t pos = 0, end; (end = text.find('\n', pos)) != std::string_view::npos; pos = end + 1) {
        std::string_view l = text.substr(pos, end - pos);
        if (l.substr(0, 4) == "seq ") {
            std::uint64_t n = 0;
            if (ParseU64(l.substr(4), n)) seq = n;
            continue;
        }
        std::string key, why;
        engine::MemorySettings::Value v;
        if (ParseEntry(l, key, v, why)) out.emplace(std::move(key), std::move(v));  // the first line of a key holds
    }
    return out;
}

Choice ChooseRecord(const Copies& copies) {
    Choice c;
    Decoded local, indexed;
    if (copies.local) {
        local = DecodeRecord(*copies.local);
        c.localDamaged = !local.ok;
        c.localError = local.error;
    }
    if (copies.indexed) {
        indexed = DecodeRecord(*copies.indexed);
        c.indexedDamaged = !indexed.ok;
        c.indexedError = indexed.error;
    } else if (!copies.indexedNotText.empty()) {
        // There is no text to decode or salvage here, but the flag makes OpenRecordStore set the
        // copy aside.
        c.indexedDamaged = true;
        c.indexedError = "not text but " + copies.indexedNotText;
    }
    Decoded* win = nullptr;
    auto consider = [&](Decoded& d, Source from, int index) {
        // Strictly greater, so on a tie the copy considered first stays: IndexedDB, then
        // localStorage, then the earlier records. With 12 and 12 IndexedDB wins; with 12 and 13
        // localStorage does.
        if (d.ok && (!win || d.seq > win->seq)) {
            win = &d;
            c.winner = from;
            c.olderIndex = index;
        }
    };
    consider(indexed, Source::Indexed, -1);
    consider(local, Source::Local, -1);
    std::vector<Decoded> older;
    // win may point into this vector, so it must be filled before the first element is considered.
    older.reserve(copies.older.size());
    for (const std::string& text : copies.older) older.push_back(DecodeRecord(text));
    for (std::size_t i = 0; i < older.size(); ++i) consider(older[i], Source::Older, static_cast<int>(i));
    if (win) {
        c.seq = win->seq;
        c.values = std::move(win->values);
        // The damage flags stay set beside a winner, so a bad copy is still set aside when another
        // one is used.
        return c;
    }

    // Nothing reads whole: keep what still reads line by line, the newest copy's line first.
    struct Damaged {
        std::uint64_t seq;
        Values values;
    };
    std::vector<Damaged> damaged;
    auto salvage = [&](const std::optional<std::string>& text) {
        if (!text) return;
        Damaged d;
        d.values = SalvageLines(*text, d.seq);
        damaged.push_back(std::move(d));
    };
    salvage(copies.indexed);
    salvage(copies.local);
    for (const std::string& text : copies.older) salvage(text);
    // Stable, so copies with equal numbers keep the order in which they were salvaged.
    std::stable_sort(damaged.begin(), damaged.end(), [](const Damaged& a, const Damaged& b) { return a.seq > b.seq; });
    for (Damaged& d : damaged) {
        c.seq = std::max(c.seq, d.seq);
        // emplace leaves a key that is already there. If the copy with number 9 has A=1 and the
        // one with 7 has A=5 and B=2, the result is A=1, B=2.
        for (auto& [k, v] : d.values) c.values.emplace(k, v);
    }
    // Without a single readable entry this is not a salvage, though c.seq may still have been
    // raised by a readable sequence line.
    if (!c.values.empty()) c.winner = Source::Salvaged;
    return c;
}

}  // namespace webstore
