/*
 * Keeps settings in a map of values tagged with their kind, and lets an overlay shadow another
 * store. A batch copies the whole map at the outermost begin and a rollback puts that copy back,
 * so sets inside a batch are readable at once. The overlay goes to the store below only for keys
 * it has not written itself.
 */
#include "engine/Settings.h"

namespace engine {

int MemorySettings::GetInt(const std::string& key) {
    auto it = values_.find(key);
    return (it != values_.end() && it->second.kind == Kind::Int) ? it->second.i : 0;
}

float MemorySettings::GetFloat(const std::string& key) {
    auto it = values_.find(key);
    return (it != values_.end() && it->second.kind == Kind::Float) ? it->second.f : 0.0f;
}

std::string MemorySettings::GetString(const std::string& key) {
    auto it = values_.find(key);
    return (it != values_.end() && it->second.kind == Kind::String) ? it->second.s : std::string();
}

bool MemorySettings::HasInt(const std::string& key) {
    auto it = values_.find(key);
    return it != values_.end() && it->second.kind == Kind::Int;
}

// The whole value is replaced, kind included: after SetString on the same key, GetInt reads 0.
void MemorySettings::SetInt(const std::string& key, int v) { values_[key] = Value{Kind::Int, v, 0.0f, {}}; }
void MemorySettings::SetFloat(const std::string& key, float v) { values_[key] = Value{Kind::Float, 0, v, {}}; }
void MemorySettings::SetString(const std::string& key, const std::string& v) {
    values_[key] = Value{Kind::String, 0, 0.0f, v};
}

void MemorySettings::BeginBatch() {
    if (depth_++ == 0) backup_ = values_;
}

void MemorySettings::CommitBatch() {
    // With depth_ already 0 this does nothing, so an outer commit after an inner rollback leaves
    // the restored values alone.
    if (depth_ > 0 && --depth_ == 0) backup_.clear();
}

void MemorySettings::RollbackBatch() {
    if (depth_ == 0) return;
    // A rollback at any depth ends the whole nest, outer sets included.
    depth_ = 0;
    values_ = std::move(backup_);
    backup_.clear();
}

bool OverlaySettings::HasInt(const std::string& key) {
    // A key written here as another kind still hides an int below.
    if (Written(key)) return written_.HasInt(key);
    return below_ && below_->HasInt(key);
}

int OverlaySettings::GetInt(const std::string& key) {
    if (Written(key)) return written_.GetInt(key);
    return below_ ? below_->GetInt(key) : 0;
}

float OverlaySettings::GetFloat(const std::string& key) {
    if (Written(key)) return written_.GetFloat(key);
    return below_ ? below_->GetFloat(key) : 0.0f;
}

std::string OverlaySettings::GetString(const std::string& key) {
    if (Written(key)) return written_.GetString(key);
    return below_ ? below_->GetString(key) : std::string();
}

std::string OverlaySettings::Describe() const { return "overlay on " + (below_ ? below_->Describe() : std::string("nothing")); }

}  // namespace engine
