// Opening the store the way the game does: a new folder, a damaged file, a folder that
// cannot be written.
#include "platform/sqlite/SqliteSettings.h"
#include "store/TempDir.h"
#include "store/Unprivileged.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <vector>

namespace {

namespace fs = std::filesystem;
using storetest::ReadFile;
using storetest::TempDir;
using storetest::WriteFile;

// Lists only the main files that were set aside. The "-wal" and "-shm" companions are skipped, so
// a database moved together with its journal counts as one copy. The order is whatever the
// directory gives, so callers must not rely on it.
std::vector<fs::path> DamagedCopies(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        // With a start position of 0, rfind can match only at the front of the name, which makes
        // it a starts-with test.
        if (name.rfind("settings.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            out.push_back(e.path());
    }
    return out;
}

// ASSERT returns from this helper alone, and only from a function returning void. After a failure
// the calling test runs on, already marked as failed.
void MakeDatabase(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Lines written while the log is captured, with nothing echoed to stderr.
struct QuietLog {
    engine::Log log;
    QuietLog() {
        log.SetSink([](const std::string&) {});
        log.Capture(true);
    }
};

TEST(OpenSettingsStore, CreatesTheFolderAndOpensQuietly) {
    TempDir tmp;
    QuietLog q;
    // The leftover text shows that a quiet open clears the message instead of leaving it
    // untouched.
    std::string message = "stale";
    auto s = OpenSettingsStore((tmp / "a/b/mahjong-drift").string(), q.log, &message);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Describe(), "sqlite:" + (tmp / "a/b/mahjong-drift/settings.db").string());
    EXPECT_EQ(message, "");
    EXPECT_TRUE(q.log.lines().empty());
    s->SetInt("SelStyle", 2);
    // The first store is closed here, so the 2 read below has to come from the file.
    s.reset();
    EXPECT_EQ(OpenSettingsStore((tmp / "a/b/mahjong-drift").string(), q.log, nullptr)->GetInt("SelStyle"), 2);
    // The writability probe leaves nothing behind.
    EXPECT_FALSE(fs::exists(tmp / "a/b/mahjong-drift/settings.db.probe"));
}

TEST(OpenSettingsStore, EmptyFileIsAFreshDatabaseNotADamagedOne) {
    TempDir tmp;
    QuietLog q;
    // SQLite takes a file of zero bytes as an empty database, so nothing may be moved aside.
    WriteFile(tmp / "settings.db", "");
    std::string message;
    auto s = OpenSettingsStore(tmp.path().string(), q.log, &message);
    EXPECT_EQ(message, "");
    EXPECT_TRUE(DamagedCopies(tmp.path()).empty());
    s->SetInt("k", 1);
    EXPECT_EQ(s->GetInt("k"), 1);
}

TEST(OpenSettingsStore, DamagedFileIsMovedAsideAndTheGameStartsOnDefaults) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    // The cases go from files that are no database, through valid databases with the wrong tables,
    // to a real store with broken pages. The SQLite header string is 16 bytes, 15 characters and a
    // NUL, so the second case passes the length 16 to take in the terminator.
    const Case cases[] = {
        {"plain text", [](const fs::path& f) { WriteFile(f, std::string(3000, 'x') + "\nnot a database\n"); }},
        {"header then junk",
         [](const fs::path& f) { WriteFile(f, std::string("SQLite format 3", 16) + std::string(8192, '\x5a')); }},
        {"no settings table", [](const fs::path& f) { MakeDatabase(f, "CREATE TABLE scores(x); INSERT INTO scores VALUES(1)"); }},
        {"settings table with other columns",
         [](const fs::path& f) { MakeDatabase(f, "CREATE TABLE settings(key TEXT PRIMARY KEY, value)"); }},
        {"pages overwritten",
         [](const fs::path& f) {
             {
                 // This inner block must end before the file is read. Locals go in reverse order,
                 // so the batch commits first, then the store closes, then the log goes.
                 QuietLog q;
                 auto s = OpenSettingsStore(f.parent_path().string(), q.log, nullptr);
                 engine::SettingsStore::Batch b(*s);
                 // 400 values of 200 characters make at least 80,000 bytes, well past the 20,480
                 // that the damage below needs.
                 for (int i = 0; i < 400; ++i) s->SetString("Key" + std::to_string(i), std::string(200, 'v'));
             }
             std::string bytes = ReadFile(f);
             ASSERT_GT(bytes.size(), 5 * 4096u);
             // The first 4096 bytes stay as they were, so the file still begins with a good header
             // and the damage shows only further in. The cast keeps the low 8 bits of i * 131:
             // byte 4096 becomes 0, byte 4097 becomes 131, byte 4098 becomes 6.
             for (size_t i = 4096; i < 5 * 4096; ++i) bytes[i] = static_cast<char>(i * 131);
             WriteFile(f, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        QuietLog q;
        const fs::path file = tmp / "settings.db";
        c.damage(file);
        // Read after the damage and before the open, because the open puts a fresh database under
        // this name.
        const std::string original = ReadFile(file);

        std::string message;
        auto s = OpenSettingsStore(tmp.path().string(), q.log, &message);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->Describe(), "sqlite:" + file.string());
        EXPECT_EQ(s->GetInt("SelStyle"), 0);
        // The last case had stored 200 letters under Key1 before its pages were overwritten; an
        // empty read shows that this row was not carried over.
        EXPECT_EQ(s->GetString("Key1"), "");
        s->SetInt("SelStyle", 3);
        EXPECT_EQ(s->GetInt("SelStyle"), 3);

        auto copies = DamagedCopies(tmp.path());
        // This has to be an ASSERT, since copies[0] below would be out of bounds on an empty list.
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadFile(copies[0]), original);
        EXPECT_NE(message.find("damaged"), std::string::npos) << message;
        EXPECT_NE(message.find(copies[0].string()), std::string::npos) << message;
        EXPECT_TRUE(q.log.Contains("damaged"));
    }
}

TEST(OpenSettingsStore, TwoDamagesInTheSameSecondKeepBothCopies) {
    TempDir tmp;
    QuietLog q;
    // The two rounds run back to back, normally within one second, so a copy named by the time in
    // seconds alone would meet its predecessor. The differing tail tells the two files apart.
    for (const char* junk : {"first junk file", "second junk file"}) {
        WriteFile(tmp / "settings.db", std::string(2000, '#') + junk);
        // The returned store is a temporary that closes at the end of this statement, before the
        // next round overwrites the file.
        OpenSettingsStore(tmp.path().string(), q.log, nullptr);
    }
    auto copies = DamagedCopies(tmp.path());
    ASSERT_EQ(copies.size(), 2u);
    // The listing has no fixed order, so the copies are compared with each other and not with a
    // given text.
    EXPECT_NE(ReadFile(copies[0]), ReadFile(copies[1]));
}

// True when this user is stopped by a folder's permissions (root usually is not).
bool PermissionsEnforced(const fs::path& lockedDir) {
    // Tries a real write instead of reading the mode bits, because the bits do not tell whether
    // this user is bound by them.
    fs::path probe = lockedDir / "probe";
    // The stream is a temporary, so the probe file is already closed when it is removed.
    bool wrote = static_cast<bool>(std::ofstream(probe));
    std::error_code ec;
    // The error_code overload keeps a refused removal from throwing.
    fs::remove(probe, ec);
    return !wrote;
}

TEST(OpenSettingsStore, UnwritableFolderGivesAMemoryStoreAndSaysSo) {
    TempDir tmp;
    QuietLog q;
    WriteFile(tmp / "plainfile", "x");
    std::string message;
    // A folder below a regular file cannot be created by any user, root included, so this test
    // needs no permissions and no skip.
    const std::string dir = (tmp / "plainfile/data").string();
    auto s = OpenSettingsStore(dir, q.log, &message);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Describe(), "memory");
    EXPECT_NE(message.find("cannot write the data folder \"" + dir + "\""), std::string::npos) << message;
    EXPECT_NE(message.find("kept in memory"), std::string::npos) << message;
    EXPECT_TRUE(q.log.Contains("cannot write the data folder"));
    s->SetInt("SelSound", 1);
    EXPECT_EQ(s->GetInt("SelSound"), 1);

    // Reset so that the text checked next can come only from the second open.
    message = "stale";
    EXPECT_EQ(OpenSettingsStore("", q.log, &message)->Describe(), "memory");
    EXPECT_NE(message.find("no data folder"), std::string::npos) << message;
}

// A settings file as the game leaves it, holding one saved game's year and a setting.
void MakeStore(const fs::path& dir) {
    // The store closes on return, so callers can copy, lock or protect a file that has no
    // connection left open. The three sets below, one of each kind, are the "3 entries" that the
    // journal test looks for in its message.
    QuietLog q;
    auto s = OpenSettingsStore(dir.string(), q.log, nullptr);
    s->SetInt("RecordDateYY2", 2026);
    s->SetString("RecordProgressVal2", "G0055");
    s->SetFloat("RecordLastTime2", 12.5f);
}

TEST(OpenSettingsStore, ReadOnlyFolderOrFileGivesAMemoryStoreWithWhatItHolds) {
    storetest::Unprivileged as;  // root writes through the permissions: run this as nobody
    if (as.parent()) return;
    TempDir tmp;
    MakeStore(tmp / "locked");
    // Read and search rights remain, so the database can still be opened and read, but no file can
    // be created beside it.
    fs::permissions(tmp / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    if (!PermissionsEnforced(tmp / "locked")) GTEST_SKIP() << "this user writes through folder permissions";

    QuietLog q;
    std::string message;
    StoreOutcome outcome = StoreOutcome::Normal;
    auto s = OpenSettingsStore((tmp / "locked").string(), q.log, &message, &outcome);
    EXPECT_EQ(s->Describe(), "memory");
    EXPECT_EQ(outcome, StoreOutcome::ReadOnly);
    EXPECT_NE(message.find("cannot write the data folder"), std::string::npos) << message;
    EXPECT_EQ(s->GetInt("RecordDateYY2"), 2026) << "the saved games are still offered";
    EXPECT_EQ(s->GetString("RecordProgressVal2"), "G0055");

    // A writable folder holding a read-only file: every set would fail, so do not pretend.
    MakeStore(tmp / "open");
    // Only the file loses its write permission. A probe file in the folder would still succeed, so
    // the state of the database file itself has to be noticed.
    fs::permissions(tmp / "open/settings.db", fs::perms::owner_read);
    s = OpenSettingsStore((tmp / "open").string(), q.log, &message, &outcome);
    EXPECT_EQ(s->Describe(), "memory");
    EXPECT_EQ(outcome, StoreOutcome::ReadOnly);
    EXPECT_NE(message.find("read-only"), std::string::npos) << message;
    // 12.5 has an exact binary form, so comparing floats for equality is sound here.
    EXPECT_EQ(s->GetFloat("RecordLastTime2"), 12.5f);
    EXPECT_TRUE(DamagedCopies(tmp / "open").empty());
}

TEST(OpenSettingsStore, AFileHeldLockedAtStartIsReadIntoMemoryAndSaysNothingIsKept) {
    TempDir tmp;
    MakeStore(tmp.path());
    // Another program holds the file for itself (as a tool in exclusive mode does).
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((tmp / "settings.db").c_str(), &other), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone still lets readers in; setting the exclusive locking mode
    // first shuts them out too. The transaction stays open, so the lock holds until the connection
    // is closed at the end of the test.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM settings",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    QuietLog q;
    std::string message;
    StoreOutcome outcome = StoreOutcome::Normal;
    auto s = OpenSettingsStore(tmp.path().string(), q.log, &message, &outcome);
    EXPECT_EQ(s->Describe(), "memory");
    EXPECT_EQ(outcome, StoreOutcome::ReadOnly);
    EXPECT_NE(message.find("nothing new will be kept"), std::string::npos) << message;
    EXPECT_EQ(s->GetInt("RecordDateYY2"), 2026);
    EXPECT_TRUE(DamagedCopies(tmp.path()).empty()) << "a locked file is not a damaged one";
    sqlite3_close(other);
}

TEST(OpenSettingsStore, TheWriteProbeNeverWritesThroughWhatLiesUnderItsName) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir)> plant;
    };
    // A probe that simply opened its name for writing would follow the first link and empty the
    // store, or follow the second and create "elsewhere". The plain leftover file must not make
    // the folder look unwritable.
    const Case cases[] = {
        {"a link to the store", [](const fs::path& d) { fs::create_symlink(d / "settings.db", d / "settings.db.probe"); }},
        {"a link to nowhere", [](const fs::path& d) { fs::create_symlink(d / "elsewhere", d / "settings.db.probe"); }},
        {"a file left behind", [](const fs::path& d) { WriteFile(d / "settings.db.probe", "old"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        MakeStore(tmp.path());
        const std::string before = ReadFile(tmp / "settings.db");
        c.plant(tmp.path());

        QuietLog q;
        // Starts on a value the test does not expect, so Normal must have been set by the open.
        StoreOutcome outcome = StoreOutcome::MemoryOnly;
        auto s = OpenSettingsStore(tmp.path().string(), q.log, nullptr, &outcome);
        EXPECT_EQ(outcome, StoreOutcome::Normal);
        EXPECT_EQ(s->GetString("RecordProgressVal2"), "G0055");
        // Closed before the comparison, so that whatever closing writes is in the file too.
        s.reset();
        EXPECT_TRUE(ReadFile(tmp / "settings.db") == before) << "the store was written through the probe";
        // symlink_status looks at the link itself. A plain exists follows it and would answer
        // false for a dangling link that is still there.
        EXPECT_FALSE(fs::exists(fs::symlink_status(tmp / "settings.db.probe")));
        EXPECT_FALSE(fs::exists(tmp / "elsewhere"));
    }
}

TEST(OpenSettingsStore, AJournalOfAnotherDatabaseNeitherDestroysTheKeptCopyNorTheRows) {
    TempDir tmp;
    MakeStore(tmp.path());
    const std::string ours = ReadFile(tmp / "settings.db");
    {
        // Another database's journal, full of its own pages, comes to lie beside ours.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open((tmp / "other.db").c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other,
                               "PRAGMA journal_mode=WAL; CREATE TABLE scores(x); INSERT INTO scores VALUES(1)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // The copy has to be taken while the other connection is open: closing the last connection
        // moves the pages into other.db and deletes its journal. Nothing in a WAL file names its
        // database, so beside settings.db it passes for that file's own.
        fs::copy_file(tmp / "other.db-wal", tmp / "settings.db-wal");
        sqlite3_close(other);
    }

    QuietLog q;
    StoreOutcome outcome = StoreOutcome::Normal;
    std::string message;
    auto s = OpenSettingsStore(tmp.path().string(), q.log, &message, &outcome);
    EXPECT_EQ(outcome, StoreOutcome::SetAside) << message;
    auto copies = DamagedCopies(tmp.path());
    ASSERT_EQ(copies.size(), 1u);
    // Would fail if the foreign pages had been written into the file before it was moved.
    EXPECT_TRUE(ReadFile(copies[0]) == ours) << "the copy kept aside is not the file as it was";
    // The journal moves along under the copy's name. DamagedCopies leaves it out, hence the count
    // of one above.
    EXPECT_TRUE(fs::exists(copies[0].string() + "-wal"));
    // The fresh store starts from the rows that still read, not from nothing.
    EXPECT_EQ(s->GetInt("RecordDateYY2"), 2026);
    EXPECT_EQ(s->GetString("RecordProgressVal2"), "G0055");
    EXPECT_EQ(s->GetFloat("RecordLastTime2"), 12.5f);
    EXPECT_NE(message.find("kept the 3 entries"), std::string::npos) << message;
}

}  // namespace
