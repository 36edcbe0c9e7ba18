// A store whose writes a script can make fail, to show what the game does when a save does
// not land (a full disk, a file held by another program) with the real store beneath. The
// executable puts it round the store only when the script uses `store-fault`.
#pragma once

#include "engine/Settings.h"

#include <memory>

namespace app {

class FaultyStore : public engine::SettingsStore {
public:
    explicit FaultyStore(std::unique_ptr<engine::SettingsStore> inner) : inner_(std::move(inner)) {}

    // From now on every write fails with this fault (None: writes land again).
    void FailWrites(WriteFault f) { failing_ = f; }

    int GetInt(const std::string& k) override { return inner_->GetInt(k); }
    bool HasInt(const std::string& k) override { return inner_->HasInt(k); }
    float GetFloat(const std::string& k) override { return inner_->GetFloat(k); }
    std::string GetString(const std::string& k) override { return inner_->GetString(k); }
    void SetInt(const std::string& k, int v) override { if (Pass()) inner_->SetInt(k, v); }
    void SetFloat(const std::string& k, float v) override { if (Pass()) inner_->SetFloat(k, v); }
    void SetString(const std::string& k, const std::string& v) override { if (Pass()) inner_->SetString(k, v); }
    void BeginBatch() override { inner_->BeginBatch(); }
    void CommitBatch() override { inner_->CommitBatch(); }
    void RollbackBatch() override { inner_->RollbackBatch(); }
    std::string Describe() const override { return inner_->Describe(); }
    WriteFault writeFault() const override { return fault_ != WriteFault::None ? fault_ : inner_->writeFault(); }
    void ClearWriteFault() override {
        fault_ = WriteFault::None;
        inner_->ClearWriteFault();
    }

private:
    // A failing write changes nothing, as a transaction that could not commit.
    bool Pass() {
        if (failing_ == WriteFault::None) return true;
        fault_ = failing_;
        return false;
    }

    std::unique_ptr<engine::SettingsStore> inner_;
    WriteFault failing_ = WriteFault::None;
    WriteFault fault_ = WriteFault::None;
};

}  // namespace app
