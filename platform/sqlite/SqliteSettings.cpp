#include "platform/sqlite/SqliteSettings.h"
#include "platform/DamagedCopy.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>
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
// disk and a path through a plain file all show up here rather than on the first save. The
// probe is always a new file of our own: a link or a file left under its name is removed (the
// link itself, never what it points at), so the probe can never truncate settings.db.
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
    const fs::path probe = dir / "settings.db.probe";
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(probe.c_str(), flags, 0600);
    if (fd < 0 && errno == EEXIST && ::unlink(probe.c_str()) == 0) fd = ::open(probe.c_str(), flags, 0600);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    const bool ok = ::write(fd, "x", 1) == 1;
    const int err = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!ok) why = err ? std::strerror(err) : "cannot write a file there";
    return ok;
}

// Copies every row that reads back into the store, kind by kind, clamping as the getters do.
// A damaged table stops a scan at the damage, so the rows are read from both ends: what lies
// before and what lies after a bad page are both kept. Returns the rows copied.
int CopyRows(sqlite3* db, engine::SettingsStore& into) {
    std::set<std::string> seen;
    int copied = 0;
    engine::SettingsStore::Batch batch(into);
    for (const char* sql : {"SELECT key, kind, value FROM settings ORDER BY rowid",
                            "SELECT key, kind, value FROM settings ORDER BY rowid DESC"}) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) continue;
        while (sqlite3_step(s) == SQLITE_ROW) {
            const std::string key = Text(s, 0), kind = Text(s, 1);
            if (!seen.insert(key).second) continue;
            if (kind == "int") {
                sqlite3_int64 v = sqlite3_column_int64(s, 2);
                v = std::clamp<sqlite3_int64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
                into.SetInt(key, static_cast<int>(v));
            } else if (kind == "float") {
                double v = sqlite3_column_double(s, 2);
                constexpr double kMax = std::numeric_limits<float>::max();
                if (std::isfinite(v) && std::fabs(v) > kMax) v = v > 0 ? kMax : -kMax;
                into.SetFloat(key, static_cast<float>(v));
            } else if (kind == "string") {
                into.SetString(key, Text(s, 2));
            } else {
                continue;
            }
            ++copied;
        }
        sqlite3_finalize(s);
    }
    return copied;
}

// Opens a settings file only to read it: the store a player cannot write, or a copy that was
// set aside. immutable reads the file alone, for a folder where not even the shared-memory
// index of its journal can be made.
sqlite3* OpenForReading(const fs::path& file, bool immutable) {
    std::string uri = "file:";
    for (char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            char esc[4];
            std::snprintf(esc, sizeof esc, "%%%02X", static_cast<unsigned char>(c));
            uri += esc;
        } else {
            uri += c;
        }
    }
    uri += immutable ? "?mode=ro&immutable=1" : "?mode=ro";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    return db;
}

// The rows of a settings file that still read, copied into the store; -1 when the file has
// no settings table that can be read at all.
int ReadRows(const fs::path& file, bool immutable, engine::SettingsStore& into) {
    sqlite3* db = OpenForReading(file, immutable);
    if (!db) return -1;
    bool hasTable = false;
    int rc = SQLITE_OK;
    SchemaMatches(db, hasTable, rc);
    const int rows = hasTable ? CopyRows(db, into) : -1;
    sqlite3_close(db);
    return rows;
}

// What a copy set aside still holds: read with its journal first (the rows it would have
// shown), then, when that gives no table, the main file alone in a scratch copy (a journal
// from another database shadows every row of ours).
int RecoverRows(const fs::path& aside, engine::SettingsStore& into) {
    if (int rows = ReadRows(aside, false, into); rows >= 0) return rows;
    std::error_code ec;
    const fs::path scratch = aside.string() + ".reading";
    fs::copy_file(aside, scratch, fs::copy_options::overwrite_existing, ec);
    if (ec) return -1;
    const int rows = ReadRows(scratch, true, into);
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(scratch.string() + suffix, ec);
    return rows;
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
    // Until the file has passed its checks, closing must not fold a journal into it: a
    // journal of another database would overwrite the very copy that is to be kept aside.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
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

    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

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

void SqliteSettings::Fail(const std::string& what, bool write) {
    log_.Write("settings: " + what + " failed in " + file_.string() + ": " + sqlite3_errmsg(db_));
    if (!write || fault_ != WriteFault::None) return;
    switch (sqlite3_errcode(db_) & 0xff) {
    case SQLITE_FULL: fault_ = WriteFault::Full; break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: fault_ = WriteFault::Busy; break;
    default: fault_ = WriteFault::Other; break;
    }
}

void SqliteSettings::LimitPages(int pages) {
    const std::string sql = "PRAGMA max_page_count=" + std::to_string(pages);
    Query(db_, sql.c_str(), [](sqlite3_stmt*) {});
}

sqlite3_stmt* SqliteSettings::Lookup(const std::string& key, const char* kind) {
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(get_, 2, kind, -1, SQLITE_STATIC);
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) return get_;
    if (rc != SQLITE_DONE) Fail("reading " + key, false);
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

bool SqliteSettings::HasInt(const std::string& key) {
    ResetOnExit reset{get_};
    return Lookup(key, "int") != nullptr;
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
        if (fault_ == WriteFault::None) fault_ = WriteFault::Other;
        return;
    }
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, kind, -1, SQLITE_STATIC);
    if (sqlite3_step(s) != SQLITE_DONE) {
        Fail("saving " + key, true);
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
    Fail(what, true);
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
        if (fault_ == WriteFault::None) fault_ = WriteFault::Other;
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
                                                         std::string* message, StoreOutcome* outcome) {
    if (message) message->clear();
    if (outcome) *outcome = StoreOutcome::Normal;
    auto tell = [&](const std::string& text, StoreOutcome how) {
        log.Write("settings: " + text);
        if (message) *message = text;
        if (outcome) *outcome = how;
    };
    fs::path dir(dataDir);
    fs::path file = dir / "settings.db";
    // A store that cannot be written still shows what it holds: its rows are read into memory,
    // so the saved games can be continued, and the player is told that nothing new is kept.
    auto inMemory = [&](const std::string& why) -> std::unique_ptr<engine::SettingsStore> {
        auto memory = std::make_unique<engine::MemorySettings>();
        std::error_code ec;
        int rows = -1;
        if (!dataDir.empty() && fs::is_regular_file(file, ec)) {
            rows = ReadRows(file, false, *memory);
            if (rows < 0) rows = ReadRows(file, true, *memory);
        }
        if (rows >= 0)
            tell(why + "; its settings and saved games were read, but nothing new will be kept when the game ends",
                 StoreOutcome::ReadOnly);
        else
            tell(why + "; settings and saved games are kept in memory and will be lost when the game ends",
                 StoreOutcome::MemoryOnly);
        return memory;
    };

    std::string why;
    if (!FolderWritable(dir, why)) return inMemory("cannot write the data folder \"" + dataDir + "\" (" + why + ")");

    fs::path aside;
    std::string damage;
    for (int attempt = 0;; ++attempt) {
        SqliteSettings::OpenError error;
        std::string reason;
        if (auto store = SqliteSettings::Open(file, log, error, reason)) {
            if (!aside.empty()) {
                // Start from what the damaged copy still holds rather than from nothing.
                const int rows = RecoverRows(aside, *store);
                tell(file.string() + " is damaged (" + damage + "); moved it to " + aside.string() +
                         (rows > 0 ? " and kept the " + std::to_string(rows) + " entries that still read"
                                   : " and started on defaults"),
                     StoreOutcome::SetAside);
            }
            return store;
        }
        if (error == SqliteSettings::OpenError::Damaged && attempt == 0) {
            if (MoveAside(file, aside, why)) {
                damage = reason;
                continue;
            }
            reason += "; moving it aside failed: " + why;
        }
        if (!aside.empty()) {
            tell(file.string() + " is damaged (" + damage + "); moved it to " + aside.string() + ", but cannot open a fresh one (" +
                     reason + "); settings and saved games are kept in memory and will be lost when the game ends",
                 StoreOutcome::MemoryOnly);
            return std::make_unique<engine::MemorySettings>();
        }
        return inMemory("cannot open " + file.string() + " (" + reason + ")");
    }
}
