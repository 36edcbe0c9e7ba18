// The SQLite store in one process: kinds, missing keys, batches and values that the file
// itself can hold out of range.
#include "platform/sqlite/SqliteSettings.h"
#include "store/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>

namespace {

using storetest::TempDir;

class SqliteStore : public ::testing::Test {
protected:
    std::unique_ptr<SqliteSettings> Open() {
        SqliteSettings::OpenError error;
        std::string reason;
        auto s = SqliteSettings::Open(dir / "settings.db", log, error, reason);
        EXPECT_TRUE(s) << reason;
        return s;
    }
    // Writes straight into the file, as another program (or a damaged disk) might.
    void Raw(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "settings.db").c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
        sqlite3_close(db);
    }

    TempDir dir;
    engine::Log log;
};

TEST_F(SqliteStore, EachKindRoundTripsAndSurvivesReopening) {
    const std::string tiles(1570, '7');
    const std::string odd = std::string("quote ' \" ; DROP TABLE settings; -- \xe4\xb8\xad") + '\0' + "after nul";
    {
        auto s = Open();
        s->SetInt("RecordAllCount", 999999);
        s->SetInt("Low", INT_MIN);
        s->SetInt("High", INT_MAX);
        s->SetFloat("RecordTime00_0", 12.345f);
        s->SetFloat("Tiny", FLT_MIN);
        s->SetString("RecordProgressVal0", tiles);
        s->SetString("Odd", odd);
    }
    auto s = Open();
    EXPECT_EQ(s->GetInt("RecordAllCount"), 999999);
    EXPECT_EQ(s->GetInt("Low"), INT_MIN);
    EXPECT_EQ(s->GetInt("High"), INT_MAX);
    EXPECT_EQ(s->GetFloat("RecordTime00_0"), 12.345f);  // exact: a float survives the double column
    EXPECT_EQ(s->GetFloat("Tiny"), FLT_MIN);
    EXPECT_EQ(s->GetString("RecordProgressVal0"), tiles);
    EXPECT_EQ(s->GetString("Odd"), odd);
    EXPECT_EQ(s->Describe(), "sqlite:" + (dir / "settings.db").string());
}

TEST_F(SqliteStore, MissingKeysAndOtherKindsReadAsNothing) {
    auto s = Open();
    EXPECT_EQ(s->GetInt("never"), 0);
    EXPECT_EQ(s->GetFloat("never"), 0.0f);
    EXPECT_EQ(s->GetString("never"), "");
    EXPECT_FALSE(s->HasInt("never"));

    s->SetInt("zero", 0);
    EXPECT_TRUE(s->HasInt("zero"));  // a stored 0 is there, unlike a missing key
    s->SetInt("i", 7);
    s->SetFloat("f", 2.5f);
    s->SetString("s", "12");
    EXPECT_EQ(s->GetFloat("i"), 0.0f);
    EXPECT_EQ(s->GetString("i"), "");
    EXPECT_EQ(s->GetInt("f"), 0);
    EXPECT_EQ(s->GetString("f"), "");
    EXPECT_EQ(s->GetInt("s"), 0);  // no parsing of "12"
    EXPECT_EQ(s->GetFloat("s"), 0.0f);
    EXPECT_FALSE(s->HasInt("s"));

    // A set of another kind replaces the key: the old kind no longer reads.
    s->SetString("i", "now a string");
    EXPECT_EQ(s->GetInt("i"), 0);
    EXPECT_EQ(s->GetString("i"), "now a string");
}

TEST_F(SqliteStore, BatchCommitsOnlyAtTheOutermostEndAndRollbackDropsAll) {
    auto s = Open();
    s->SetInt("kept", 1);
    {
        engine::SettingsStore::Batch outer(*s);
        s->SetInt("kept", 2);
        {
            engine::SettingsStore::Batch inner(*s);
            s->SetInt("a", 1);
        }
        // The inner commit did not write: a second connection sees nothing yet.
        auto other = Open();
        EXPECT_EQ(other->GetInt("a"), 0);
        EXPECT_EQ(other->GetInt("kept"), 1);
        EXPECT_EQ(s->GetInt("a"), 1);  // the batch reads its own writes
    }
    EXPECT_EQ(Open()->GetInt("a"), 1);

    {
        engine::SettingsStore::Batch outer(*s);
        s->SetInt("kept", 3);
        engine::SettingsStore::Batch inner(*s);
        s->SetString("b", "x");
        inner.Rollback();
    }
    EXPECT_EQ(s->GetInt("kept"), 2);
    EXPECT_EQ(s->GetString("b"), "");
    // Unbalanced calls are harmless, and the store writes normally afterwards.
    s->CommitBatch();
    s->RollbackBatch();
    s->SetInt("after", 5);
    EXPECT_EQ(Open()->GetInt("after"), 5);
}

TEST_F(SqliteStore, BatchStillOpenWhenTheStoreClosesIsDropped) {
    {
        auto s = Open();
        s->SetInt("k", 1);
        s->BeginBatch();
        s->SetInt("k", 2);
    }
    EXPECT_EQ(Open()->GetInt("k"), 1);
}

TEST_F(SqliteStore, OutOfRangeValuesInTheFileAreClampedNotWrapped) {
    Open();  // creates the table
    Raw("INSERT INTO settings VALUES('big', 'int', 1099511627776), ('neg', 'int', -1099511627776),"
        "('huge', 'float', 1e300), ('nhuge', 'float', -1e300), ('nul', 'string', NULL), ('txt', 'int', 'abc')");
    auto s = Open();
    EXPECT_EQ(s->GetInt("big"), INT_MAX);
    EXPECT_EQ(s->GetInt("neg"), INT_MIN);
    EXPECT_EQ(s->GetFloat("huge"), FLT_MAX);
    EXPECT_EQ(s->GetFloat("nhuge"), -FLT_MAX);
    EXPECT_EQ(s->GetString("nul"), "");
    EXPECT_EQ(s->GetInt("txt"), 0);
}

TEST_F(SqliteStore, TheFileHoldsTheTableTheOtherToolsExpect) {
    {
        auto s = Open();
        s->SetInt("i", 1);
        s->SetFloat("f", 0.5f);
        s->SetString("s", "v");
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "settings.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, kind, typeof(value) FROM settings ORDER BY key", -1, &st, nullptr),
              SQLITE_OK);
    std::vector<std::string> rows;
    while (sqlite3_step(st) == SQLITE_ROW)
        rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + " " +
                       reinterpret_cast<const char*>(sqlite3_column_text(st, 1)) + " " +
                       reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
    sqlite3_finalize(st);
    // The kind check is part of the table: a bad kind is refused by the file itself.
    EXPECT_NE(sqlite3_exec(db, "INSERT INTO settings VALUES('x', 'bool', 1)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(rows, (std::vector<std::string>{"f float real", "i int integer", "s string text"}));
}

}  // namespace
