// The settings store of the browser build: the whole map lives in memory, and every change
// that must last (a set outside a batch, the end of the outermost batch) hands the whole map,
// as one record with the next sequence number, to a writer. In the browser the writer puts it
// into localStorage at once and into IndexedDB in one transaction; a test's writer keeps it.
//
// Reads never touch storage. A batch that is rolled back, or still open when the store
// closes, writes nothing, so a saved game lands whole or not at all.
//
// Another tab of the same game writes the same places. Before each write the store looks at
// the newest record stored (Peek); one newer than what it holds is taken up first, joined
// with this store's own changes (Merge), so an older map is never written over a newer one.
// A newer record heard of between writes (the page's storage event) is taken up at once.
#pragma once

#include "engine/Settings.h"
#include "platform/web/SettingsRecord.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class WebSettings : public engine::SettingsStore {
public:
    using Writer = std::function<void(std::uint64_t seq, const std::string& record)>;
    // The newest record the places hold now; nullopt when there is none to compare with.
    using Peek = std::function<std::optional<std::string>()>;
    // base: the record both sides started from; mine: this store's map; theirs: the newer one.
    using Merge = std::function<webstore::Values(const webstore::Values& base, const webstore::Values& mine,
                                                 const webstore::Values& theirs)>;

    // Starts from what start-up chose; the first write carries lastSeq + 1.
    WebSettings(const webstore::Values& values, std::uint64_t lastSeq, Writer writer, std::string describe);

    int GetInt(const std::string& key) override { return mem_.GetInt(key); }
    bool HasInt(const std::string& key) override { return mem_.HasInt(key); }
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

    // Where another writer's records are seen, and how they are joined with this map. The
    // default join lays every key this store changed over the newer record.
    void ShareWith(Peek peek, Merge merge);
    // A record written by someone else: taken up (and written back when this store had changes
    // of its own) when it decodes and is newer than the one this store last wrote or took up;
    // inside a batch, once the batch ends. True when taken up.
    bool TakeUp(const std::string& record);
    // The plain join: every key changed in mine since base is laid over theirs.
    static webstore::Values MergeKeys(const webstore::Values& base, const webstore::Values& mine,
                                      const webstore::Values& theirs);

    std::string Describe() const override { return describe_; }
    std::uint64_t seq() const { return seq_; }
    const webstore::Values& values() const { return mem_.values(); }

private:
    void Changed();
    void Replace(const webstore::Values& values);
    // Takes up a decoded newer record; true when this map then holds changes not in it.
    bool Join(webstore::Decoded&& newer);

    engine::MemorySettings mem_;
    std::uint64_t seq_;
    Writer writer_;
    Peek peek_;
    Merge merge_ = MergeKeys;
    webstore::Values base_;      // the record last written or taken up: what another writer saw
    webstore::Values prevBase_;  // the one before this store's last write, for a record of the same sequence
    std::string lastRecord_;
    std::optional<std::string> heldBack_;  // a newer record heard during a batch
    std::string describe_;
    int depth_ = 0;
    bool dirty_ = false;
};
