// The settings store on disk: one SQLite file, settings.db, in the player's data folder.
//
// Table settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')),
// value). A key holds one value of one kind; asking for another kind reads the missing value
// (0, 0.0 or ""). Every set is its own durable transaction unless a batch is open; a batch is
// one transaction, so a saved game lands whole or not at all, even when the process is killed.
//
// OpenSettingsStore is what the executable calls: it never fails. A damaged file is moved aside
// and replaced by a fresh one; a data folder that cannot be written gives an in-memory store.
#pragma once

#include "engine/Services.h"
#include "engine/Settings.h"

#include <filesystem>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

class SqliteSettings : public engine::SettingsStore {
public:
    // Why Open failed: the file is not a settings database (move it aside), or the file or
    // its folder cannot be used at all.
    enum class OpenError { None, Damaged, Unavailable };

    // Opens or creates the database file; nullptr with the reason when it cannot.
    static std::unique_ptr<SqliteSettings> Open(const std::filesystem::path& file, engine::Log& log,
                                                OpenError& error, std::string& reason);
    ~SqliteSettings() override;
    SqliteSettings(const SqliteSettings&) = delete;
    SqliteSettings& operator=(const SqliteSettings&) = delete;

    // Typed values. Failures (disk full, a file damaged while running) go to the log; a
    // failed get reads the missing value.
    int GetInt(const std::string& key) override;
    bool HasInt(const std::string& key) override;
    float GetFloat(const std::string& key) override;
    std::string GetString(const std::string& key) override;
    void SetInt(const std::string& key, int v) override;
    void SetFloat(const std::string& key, float v) override;
    void SetString(const std::string& key, const std::string& v) override;

    // One transaction for the outermost begin/commit pair; a rollback at any depth drops the
    // whole batch. A batch still open when the store closes is dropped.
    void BeginBatch() override;
    void CommitBatch() override;
    void RollbackBatch() override;

    std::string Describe() const override { return "sqlite:" + file_.string(); }
    WriteFault writeFault() const override { return fault_; }
    void ClearWriteFault() override { fault_ = WriteFault::None; }

    // Caps the file at that many pages, as a full disk would stop it: for tests of what a
    // failed save does.
    void LimitPages(int pages);
    const std::filesystem::path& file() const { return file_; }

private:
    SqliteSettings(sqlite3* db, std::filesystem::path file, engine::Log& log);
    bool Prepare(std::string& reason);
    sqlite3_stmt* Lookup(const std::string& key, const char* kind);
    void Store(const std::string& key, const char* kind, sqlite3_stmt* bound);
    bool Exec(sqlite3_stmt* s, const char* what);
    void Fail(const std::string& what, bool write);

    sqlite3* db_;
    std::filesystem::path file_;
    engine::Log& log_;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    int depth_ = 0;
    WriteFault fault_ = WriteFault::None;
};

// How the store opened, for the menu to tell the player: normally; afresh from the rows that
// still read in a damaged file, which was set aside; in memory with the rows of a file that
// cannot be written (saved games can be continued, nothing new is kept); in memory, empty.
enum class StoreOutcome { Normal, SetAside, ReadOnly, MemoryOnly };

// The store the game runs on, from the data folder (created when missing). Never fails:
// a damaged settings.db is renamed to settings.db.damaged-<timestamp> and a fresh one is
// filled with the rows that still read; a file or folder that cannot be written, or a file
// held locked, gives an engine::MemorySettings holding what could be read. Either case is
// written to the log and, when message is given, described there; message stays empty and
// outcome Normal when the store opened normally.
std::unique_ptr<engine::SettingsStore> OpenSettingsStore(const std::string& dataDir, engine::Log& log,
                                                         std::string* message, StoreOutcome* outcome = nullptr);
