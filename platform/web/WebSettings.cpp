/*
 * Holds the settings in memory and, at each change outside a batch, encodes the whole map as a
 * numbered record for the writer. A record from elsewhere enters through TakeUp, or through the
 * peek just before a write, and Join merges it with the local map against the values both sides
 * started from. An open batch delays both directions: writes wait for the outermost commit, and an
 * incoming record is held until the batch ends.
 */
#include "platform/web/WebSettings.h"

#include <cstring>
#include <utility>

namespace {

// Bit for bit, as the record keeps a float.
bool SameValue(const engine::MemorySettings::Value& a, const engine::MemorySettings::Value& b) {
    // Comparing bytes makes a NaN equal to itself, while 0.0 and -0.0 count as different.
    return a.kind == b.kind && a.i == b.i && a.s == b.s && std::memcmp(&a.f, &b.f, sizeof a.f) == 0;
}

bool SameValues(const webstore::Values& a, const webstore::Values& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || !SameValue(i->second, j->second)) return false;
    return true;
}

}  // namespace

WebSettings::WebSettings(const webstore::Values& values, std::uint64_t lastSeq, Writer writer, std::string describe)
    : seq_(lastSeq), writer_(std::move(writer)), describe_(std::move(describe)) {
    Replace(values);
    base_ = prevBase_ = values;
}

void WebSettings::Replace(const webstore::Values& values) {
    using Kind = engine::MemorySettings::Kind;
    // A fresh map drops keys absent from values. It would drop an open batch too, so Join is
    // reached only at depth 0.
    mem_ = engine::MemorySettings();
    for (const auto& [key, v] : values) {
        if (v.kind == Kind::Int) mem_.SetInt(key, v.i);
        else if (v.kind == Kind::Float) mem_.SetFloat(key, v.f);
        else mem_.SetString(key, v.s);
    }
}

void WebSettings::ShareWith(Peek peek, Merge merge) {
    peek_ = std::move(peek);
    if (merge) merge_ = std::move(merge);
}

// With base a=1 b=1, mine a=2 b=1 and theirs a=1 b=3, the result is a=2 b=3. Mine wins where both
// changed a key; a key missing from mine is not removed.
webstore::Values WebSettings::MergeKeys(const webstore::Values& base, const webstore::Values& mine,
                                        const webstore::Values& theirs) {
    webstore::Values out = theirs;
    for (const auto& [k, v] : mine) {
        auto b = base.find(k);
        if (b == base.end() || !SameValue(b->second, v)) out[k] = v;
    }
    return out;
}

// Returns true when the merged map differs from the incoming record, so that TakeUp knows it must
// be written.
bool WebSettings::Join(webstore::Decoded&& newer) {
    // A record of the same sequence as this store's last write was written beside it from
    // the record before: that is what both started from.
    const webstore::Values& from = newer.seq == seq_ ? prevBase_ : base_;
    webstore::Values joined = merge_(from, mem_.values(), newer.values);
    bool ours = !SameValues(joined, newer.values);
    Replace(joined);
    seq_ = newer.seq;
    base_ = prevBase_ = std::move(newer.values);
    return ours;
}

bool WebSettings::TakeUp(const std::string& record) {
    if (record == lastRecord_) return false;
    // Only the latest record is kept during a batch.
    if (depth_ > 0) {
        heldBack_ = record;
        return false;
    }
    webstore::Decoded d = webstore::DecodeRecord(record);
    if (!d.ok || d.seq < seq_ || (d.seq == seq_ && SameValues(d.values, base_))) return false;
    if (Join(std::move(d))) Changed();
    return true;
}

void WebSettings::Changed() {
    if (depth_ > 0) {
        dirty_ = true;
        return;
    }
    // Never over a newer record: take it up first, with this map's changes laid over it.
    if (peek_) {
        if (auto stored = peek_(); stored && *stored != lastRecord_) {
            webstore::Decoded d = webstore::DecodeRecord(*stored);
            if (d.ok && d.seq > seq_) Join(std::move(d));
        }
    }
    // Numbering continues from a record just joined: at 5 with 8 stored, this write becomes 9.
    ++seq_;
    lastRecord_ = webstore::EncodeRecord(seq_, mem_.values());
    prevBase_ = std::move(base_);
    base_ = mem_.values();
    if (writer_) writer_(seq_, lastRecord_);
}

void WebSettings::SetInt(const std::string& key, int v) {
    mem_.SetInt(key, v);
    Changed();
}

void WebSettings::SetFloat(const std::string& key, float v) {
    mem_.SetFloat(key, v);
    Changed();
}

void WebSettings::SetString(const std::string& key, const std::string& v) {
    mem_.SetString(key, v);
    Changed();
}

void WebSettings::BeginBatch() {
    if (depth_++ > 0) return;
    dirty_ = false;
    mem_.BeginBatch();
}

void WebSettings::CommitBatch() {
    if (depth_ == 0 || --depth_ > 0) return;
    mem_.CommitBatch();
    if (dirty_) {
        dirty_ = false;
        Changed();
    }
    // Runs after the batch's own write, at depth 0, so TakeUp cannot hold the record back again.
    if (auto held = std::exchange(heldBack_, std::nullopt)) TakeUp(*held);
}

void WebSettings::RollbackBatch() {
    if (depth_ == 0) return;
    // Ends every nesting level at once; an outer CommitBatch then finds depth 0 and does nothing.
    depth_ = 0;
    dirty_ = false;
    mem_.RollbackBatch();
    if (auto held = std::exchange(heldBack_, std::nullopt)) TakeUp(*held);
}
