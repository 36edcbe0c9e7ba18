// The settings store of the browser build: the whole map lives in memory, and every change
// that must last (a set outside a batch, the end of the outermost batch) hands the whole map,
// as one record with the next sequence number, to a writer. In the browser the writer puts it
// into localStorage at once and into IndexedDB in one transaction; a test's writer keeps it.
//
// Reads never touch storage. A batch that is rolled back, or still open when the store
// closes, writes nothing, so a saved game lands whole or not at all.
#pragma once

#include "engine/Settings.h"
#include "platform/web/SettingsRecord.h"

#include <cstdint>
#include <functional>
#include <string>

class WebSettings : public engine::SettingsStore {
public:
    using Writer = std::function<void(std::uint64_t seq, const std::string& record)>;

    // Starts from what start-up chose; the first write carries lastSeq + 1.
    WebSettings(const webstore::Values& values, std::uint64_t lastSeq, Writer writer, std::string describe);

    int GetInt(const std::string& key) override { return mem_.GetInt(key); }
    float GetFloat(const std::string& key) override { return mem_.GetFloat(key); }
    std::string GetString(const std::string& key) override { return mem_.GetString(key); }
    void SetInt(const std::string& key, int v) override;
    void SetFloat(const std::string& key, float v) override;
    void SetString(const std::string& key, const std::string& v) override;

    // Nested begins are counted; only the outermost commit writes, and only when the batch
    // set something. A rollback at any depth drops the whole batch.
    void BeginBatch() override;
    void CommitBatch() override;
    void RollbackBatch() override;

    // Writes the whole map now with the next sequence, as a set outside a batch does.
    void WriteNow() { Changed(); }

    std::string Describe() const override { return describe_; }
    std::uint64_t seq() const { return seq_; }
    const webstore::Values& values() const { return mem_.values(); }

private:
    void Changed();

    engine::MemorySettings mem_;
    std::uint64_t seq_;
    Writer writer_;
    std::string describe_;
    int depth_ = 0;
    bool dirty_ = false;
};
