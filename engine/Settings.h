// The settings store: a persistent map from key to one int, float or string.
//
// A missing key, or a key stored with another kind than the one asked for, reads 0, 0.0 or "".
// Every set is durable when it returns. A Batch groups several sets into one transaction:
// either all of them land or none does.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual int GetInt(const std::string& key) = 0;
    virtual float GetFloat(const std::string& key) = 0;
    virtual std::string GetString(const std::string& key) = 0;
    virtual void SetInt(const std::string& key, int v) = 0;
    virtual void SetFloat(const std::string& key, float v) = 0;
    virtual void SetString(const std::string& key, const std::string& v) = 0;
    // True when key holds an int, for a setting whose missing value is not 0 (the motion
    // choice, missing: as the system asks). A store that cannot tell says so for any value
    // but 0.
    virtual bool HasInt(const std::string& key) { return GetInt(key) != 0; }

    // Transactions; nested begins are counted and only the outermost commit writes.
    virtual void BeginBatch() = 0;
    virtual void CommitBatch() = 0;
    virtual void RollbackBatch() = 0;

    // What the store is, for the log ("sqlite:/path/settings.db", "memory").
    virtual std::string Describe() const = 0;

    // Why a write since the last ClearWriteFault did not land: no room left, another
    // program holding the file, or anything else. A store that cannot fail keeps None.
    enum class WriteFault { None, Full, Busy, Other };
    virtual WriteFault writeFault() const { return WriteFault::None; }
    virtual void ClearWriteFault() {}

    // Scope guard: commits when it ends normally; Rollback() drops it.
    class Batch {
    public:
        explicit Batch(SettingsStore& s) : s_(s) { s_.BeginBatch(); }
        ~Batch() { if (open_) s_.CommitBatch(); }
        void Rollback() { if (open_) { s_.RollbackBatch(); open_ = false; } }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SettingsStore& s_;
        bool open_ = true;
    };
};

// In-memory store for tests and for when the data folder cannot be written.
class MemorySettings : public SettingsStore {
public:
    enum class Kind { Int, Float, String };
    struct Value {
        Kind kind = Kind::Int;
        int i = 0;
        float f = 0.0f;
        std::string s;
    };

    int GetInt(const std::string& key) override;
    float GetFloat(const std::string& key) override;
    std::string GetString(const std::string& key) override;
    void SetInt(const std::string& key, int v) override;
    void SetFloat(const std::string& key, float v) override;
    void SetString(const std::string& key, const std::string& v) override;
    bool HasInt(const std::string& key) override;
    void BeginBatch() override;
    void CommitBatch() override;
    void RollbackBatch() override;
    std::string Describe() const override { return "memory"; }

    const std::map<std::string, Value>& values() const { return values_; }

private:
    std::map<std::string, Value> values_;
    std::map<std::string, Value> backup_;
    int depth_ = 0;
};

// A store that reads through to another and keeps its own writes in memory, for a run that
// must leave the player's store as it found it (the demo): a key written here reads back as
// written, every other key as the store below has it. The store below is handed back whole.
class OverlaySettings : public SettingsStore {
public:
    explicit OverlaySettings(std::unique_ptr<SettingsStore> below) : below_(std::move(below)) {}
    std::unique_ptr<SettingsStore> Release() { return std::move(below_); }

    int GetInt(const std::string& key) override;
    float GetFloat(const std::string& key) override;
    std::string GetString(const std::string& key) override;
    void SetInt(const std::string& key, int v) override { written_.SetInt(key, v); }
    void SetFloat(const std::string& key, float v) override { written_.SetFloat(key, v); }
    void SetString(const std::string& key, const std::string& v) override { written_.SetString(key, v); }
    bool HasInt(const std::string& key) override;
    void BeginBatch() override { written_.BeginBatch(); }
    void CommitBatch() override { written_.CommitBatch(); }
    void RollbackBatch() override { written_.RollbackBatch(); }
    std::string Describe() const override;
    // Keys written since the overlay was laid on.
    std::size_t writtenKeys() const { return written_.values().size(); }

private:
    bool Written(const std::string& key) const { return written_.values().count(key) > 0; }
    std::unique_ptr<SettingsStore> below_;
    MemorySettings written_;
};

}  // namespace engine
