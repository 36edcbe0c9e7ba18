#include "platform/sqlite/SqliteSettings.h"
#include "platform/DamagedCopy.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE settings(key TEXT PRIMARY KEY, "
    "kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), value)";

// Resets a cached statement however the caller leaves, so the next use starts clean and no
// read lock outlives the call.
struct ResetOnExit {
    sqlite3_stmt* s;
    ~ResetOnExit() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs a one-off statement; every row goes to onRow. Returns the final result code.
template <class F>
int Query(sqlite3* db, const char* sql, F&& onRow) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) onRow(s);
    sqlite3_finalize(s);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string Text(sqlite3_stmt* s, int col) {
    const unsigned char* t = sqlite3_column_text(s, col);
    int n = sqlite3_column_bytes(s, col);
    return t && n > 0 ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(n)) : std::string();
}

bool SameWord(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// The settings table must have our three columns in order, with key as the primary key and
// kind not null. Other tables are tolerated: a later version may add some.
bool SchemaMatches(sqlite3* db, bool& hasTable, int& rc) {
    int tables = 0;
    hasTable = false;
    rc = Query(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
               [&](sqlite3_stmt* s) {
                   ++tables;
                   if (Text(s, 0) == "settings") hasTable = true;
               });
    if (rc != SQLITE_OK) return false;
    if (!hasTable) return tables == 0;
    struct Column { const char* name; const char* type; int notNull; int pk; };
    static const Column expected[] = {{"key", "TEXT", 0, 1}, {"kind", "TEXT", 1, 0}, {"value", "", 0, 0}};
    size_t n = 0;
    bool ok = true;
    rc = Query(db, "PRAGMA table_info(settings)", [&](sqlite3_stmt* s) {
        if (n >= std::size(expected)) { ok = false; return; }
        const Column& c = expected[n++];
        ok = ok && Text(s, 1) == c.name && SameWord(Text(s, 2), c.type) && sqlite3_column_int(s, 3) == c.notNull &&
             sqlite3_column_int(s, 5) == c.pk;
    });
    return rc == SQLITE_OK && ok && n == std::size(expected);
}

// Renames the damaged file, and the journal files that belong to it, out of the way. The copy
// is kept for whoever wants to look at it; nothing of the player's is deleted.
bool MoveAside(const fs::path& file, fs::path& aside, std::string& why) {
    std::error_code ec;
    aside = platform::DamagedCopyName(file);
    fs::rename(file, aside, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    // A journal left next to a fresh database would be replayed into it.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path companion = file.string() + suffix;
        if (fs::exists(companion, ec)) {
            fs::rename(companion, aside.string() + suffix, ec);
            if (ec) fs::remove(companion, ec);
        }
    }
    return true;
}

// Creates the folder when missing and proves it takes a new file: permissions, a read-only
// disk and a path through a plain file all show up here rather than on the first save.
bool FolderWritable(const fs::path& dir, std::string& why) {
    std::error_code ec;
    if (dir.empty()) {
        why = "no data folder was given";
        return false;
    }
    fs::create_directories(dir, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    if (!fs::is_directory(dir, ec)) {
        why = "not a folder";
        return false;
    }
    fs::path probe = dir / "settings.db.probe";
    errno = 0;
    std::ofstream out(probe, std::ios::binary | std::ios::trunc);
    bool ok = static_cast<bool>(out) && static_cast<bool>(out << 'x') && static_cast<bool>(out.flush());
    int err = errno;
    out.close();
    fs::remove(probe, ec);
    if (!ok) why = err ? std::strerror(err) : "cannot create a file there";
    return ok;
}

}  // namespace

SqliteSettings::SqliteSettings(sqlite3* db, fs::path file, engine::Log& log)
    : db_(db), file_(std::move(file)), log_(log) {}

SqliteSettings::~SqliteSettings() {
    // An unfinished batch is dropped, as when the process dies in the middle of it.
    if (depth_ > 0 && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    for (sqlite3_stmt* s : {get_, set_, begin_, commit_, rollback_}) sqlite3_finalize(s);
    sqlite3_close(db_);
}

std::unique_ptr<SqliteSettings> SqliteSettings::Open(const fs::path& file, engine::Log& log, OpenError& error,
                                                     std::string& reason) {
    error = OpenError::None;
    reason.clear();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](OpenError e, std::string why) {
        error = e;
        reason = std::move(why);
        sqlite3_close(db);
        return nullptr;
    };
    if (rc != SQLITE_OK) return fail(IsDamage(rc) ? OpenError::Damaged : OpenError::Unavailable, sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    if (sqlite3_db_readonly(db, "main") == 1) return fail(OpenError::Unavailable, "the file is read-only");

    std::string check;
    rc = Query(db, "PRAGMA quick_check", [&](sqlite3_stmt* s) {
        if (check.empty()) check = Text(s, 0);
    });
    if (rc != SQLITE_OK)
        return fail(IsDamage(rc) ? OpenError::Damaged : OpenError::Unavailable, sqlite3_errmsg(db));
    if (check != "ok") return fail(OpenError::Damaged, "integrity check: " + check);

    bool hasTable = false;
    if (!SchemaMatches(db, hasTable, rc)) {
        if (rc != SQLITE_OK)
            return fail(IsDamage(rc) ? OpenError::Damaged : OpenError::Unavailable, sqlite3_errmsg(db));
        return fail(OpenError::Damaged, hasTable ? "the settings table has other columns" : "no settings table");
    }

    // WAL: one sync per set instead of several, and a set never blocks a reader. FULL makes the
    // commit itself durable, not only consistent.
    Query(db, "PRAGMA journal_mode=WAL", [](sqlite3_stmt*) {});
    if ((rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK ||
        (!hasTable && (rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK))
        return fail(IsDamage(rc) ? OpenError::Damaged : OpenError::Unavailable, sqlite3_errmsg(db));

    std::unique_ptr<SqliteSettings> store(new SqliteSettings(db, file, log));
    if (!store->Prepare(reason)) {
        error = OpenError::Unavailable;
        return nullptr;
    }
    return store;
}

bool SqliteSettings::Prepare(std::string& reason) {
    struct { sqlite3_stmt** slot; const char* sql; } list[] = {
        {&get_, "SELECT value FROM settings WHERE key = ?1 AND kind = ?2"},
        {&set_, "INSERT OR REPLACE INTO settings(key, kind, value) VALUES (?1, ?2, ?3)"},
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (auto& e : list)
        if (sqlite3_prepare_v3(db_, e.sql, -1, SQLITE_PREPARE_PERSISTENT, e.slot, nullptr) != SQLITE_OK) {
            reason = sqlite3_errmsg(db_);
            return false;
        }
    return true;
}

void SqliteSettings::Fail(const std::string& what) {
    log_.Write("settings: " + what + " failed in " + file_.string() + ": " + sqlite3_errmsg(db_));
}

sqlite3_stmt* SqliteSettings::Lookup(const std::string& key, const char* kind) {
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(get_, 2, kind, -1, SQLITE_STATIC);
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) return get_;
    if (rc != SQLITE_DONE) Fail("reading " + key);
    return nullptr;
}

int SqliteSettings::GetInt(const std::string& key) {
    ResetOnExit reset{get_};
    sqlite3_stmt* s = Lookup(key, "int");
    if (!s) return 0;
    // The file is outside input: a value beyond 32 bits is clamped, not wrapped.
    sqlite3_int64 v = sqlite3_column_int64(s, 0);
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

float SqliteSettings::GetFloat(const std::string& key) {
    ResetOnExit reset{get_};
    sqlite3_stmt* s = Lookup(key, "float");
    if (!s) return 0.0f;
    double v = sqlite3_column_double(s, 0);
    // Narrowing a double beyond the float range is undefined; clamp what the file holds.
    constexpr double kMax = std::numeric_limits<float>::max();
    if (std::isfinite(v) && std::fabs(v) > kMax) v = v > 0 ? kMax : -kMax;
    return static_cast<float>(v);
}

std::string SqliteSettings::GetString(const std::string& key) {
    ResetOnExit reset{get_};
    sqlite3_stmt* s = Lookup(key, "string");
    return s ? Text(s, 0) : std::string();
}

void SqliteSettings::Store(const std::string& key, const char* kind, sqlite3_stmt* s) {
    ResetOnExit reset{s};
    if (depth_ > 0 && sqlite3_get_autocommit(db_)) {
        // The batch's transaction is gone (its begin failed, or SQLite rolled it back after an
        // I/O error). Writing on would commit part of a saved game: drop the rest instead.
        return;
    }
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, kind, -1, SQLITE_STATIC);
    if (sqlite3_step(s) != SQLITE_DONE) {
        Fail("saving " + key);
        if (depth_ > 0 && sqlite3_get_autocommit(db_)) log_.Write("settings: the open batch was rolled back");
    }
}

void SqliteSettings::SetInt(const std::string& key, int v) {
    sqlite3_bind_int64(set_, 3, v);
    Store(key, "int", set_);
}

void SqliteSettings::SetFloat(const std::string& key, float v) {
    sqlite3_bind_double(set_, 3, static_cast<double>(v));
    Store(key, "float", set_);
}

void SqliteSettings::SetString(const std::string& key, const std::string& v) {
    sqlite3_bind_text(set_, 3, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    Store(key, "string", set_);
}

bool SqliteSettings::Exec(sqlite3_stmt* s, const char* what) {
    ResetOnExit reset{s};
    if (sqlite3_step(s) == SQLITE_DONE) return true;
    Fail(what);
    return false;
}

void SqliteSettings::BeginBatch() {
    if (depth_++ > 0) return;
    // IMMEDIATE takes the write lock now, so the batch cannot fail half-way for a lock.
    Exec(begin_, "starting a batch");
}

void SqliteSettings::CommitBatch() {
    if (depth_ == 0 || --depth_ > 0) return;
    if (sqlite3_get_autocommit(db_)) {
        log_.Write("settings: a batch was lost before its commit in " + file_.string());
        return;
    }
    if (!Exec(commit_, "committing a batch") && !sqlite3_get_autocommit(db_)) Exec(rollback_, "dropping a batch");
}

void SqliteSettings::RollbackBatch() {
    if (depth_ == 0) return;
    depth_ = 0;
    if (!sqlite3_get_autocommit(db_)) Exec(rollback_, "dropping a batch");
}

std::unique_ptr<engine::SettingsStore> OpenSettingsStore(const std::string& dataDir, engine::Log& log,
                                                         std::string* message) {
    if (message) message->clear();
    auto tell = [&](const std::string& text) {
        log.Write("settings: " + text);
        if (message) *message = text;
    };
    auto inMemory = [&](const std::string& why) -> std::unique_ptr<engine::SettingsStore> {
        tell(why + "; settings and saved games are kept in memory and will be lost when the game ends");
        return std::make_unique<engine::MemorySettings>();
    };

    fs::path dir(dataDir);
    std::string why;
    if (!FolderWritable(dir, why)) return inMemory("cannot write the data folder \"" + dataDir + "\" (" + why + ")");

    fs::path file = dir / "settings.db";
    for (int attempt = 0;; ++attempt) {
        SqliteSettings::OpenError error;
        std::string reason;
        if (auto store = SqliteSettings::Open(file, log, error, reason)) return store;
        if (error == SqliteSettings::OpenError::Damaged && attempt == 0) {
            fs::path aside;
            if (MoveAside(file, aside, why)) {
                tell(file.string() + " is damaged (" + reason + "); moved it to " + aside.string() +
                     " and started on defaults");
                continue;
            }
            reason += "; moving it aside failed: " + why;
        }
        return inMemory("cannot open " + file.string() + " (" + reason + ")");
    }
}
