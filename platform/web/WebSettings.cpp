/*
 * Routes the setters through Changed, which numbers and writes the whole map at once, or inside a
 * batch only marks it dirty for CommitBatch to write.
 */
#include "platform/web/WebSettings.h"

#include <utility>

WebSettings::WebSettings(const webstore::Values& values, std::uint64_t lastSeq, Writer writer, std::string describe)
    : seq_(lastSeq), writer_(std::move(writer)), describe_(std::move(describe)) {
    using Kind = engine::MemorySettings::Kind;
    for (const auto& [key, v] : values) {
        if (v.kind == Kind::Int) mem_.SetInt(key, v.i);
        else if (v.kind == Kind::Float) mem_.SetFloat(key, v.f);
        else mem_.SetString(key, v.s);
    }
}

void WebSettings::Changed() {
    if (depth_ > 0) {
        dirty_ = true;
        return;
    }
    ++seq_;
    if (writer_) writer_(seq_, webstore::EncodeRecord(seq_, mem_.values()));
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
    // A commit with no open batch is ignored, and an inner one only lowers the depth. At the
    // outermost the depth is already 0, so Changed below writes instead of marking dirty again.
    if (depth_ == 0 || --depth_ > 0) return;
    mem_.CommitBatch();
    if (dirty_) {
        dirty_ = false;
        Changed();
    }
}

void WebSettings::RollbackBatch() {
    if (depth_ == 0) return;
    // Closes every level at once, so an outer level's commit still to come finds 0 and does
    // nothing.
    depth_ = 0;
    dirty_ = false;
    mem_.RollbackBatch();
}
