// A settings.db file as the desktop opens it: the schema check, and the values the game
// reads from it clamped into their types; then the menu's scan of the saved games and the
// play screen's read of the newest, on that store.
#include "FuzzFiles.h"
#include "FuzzSupport.h"

#include "menu/MenuScript.h"
#include "platform/sqlite/SqliteSettings.h"
#include "play/PlayScript.h"
#include "state/SavedKeys.h"

#include <sqlite3.h>

#include <cmath>

namespace {

struct Row {
    std::string key, kind;
    bool finiteReal = false;
};

// The rows the file holds (at most a few hundred), read apart from the store.
std::vector<Row> Rows(const std::filesystem::path& file) {
    std::vector<Row> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, kind, typeof(value) = 'real' AND abs(value) < 1e400 FROM settings LIMIT 300",
                               -1, &s, nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW) {
                auto text = [&](int c) {
                    const unsigned char* t = sqlite3_column_text(s, c);
                    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(s, c)))
                             : std::string();
                };
                rows.push_back({text(0), text(1), sqlite3_column_int(s, 2) != 0});
            }
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzz::FreshFile("settings.db", data, size);
    engine::Log quiet;
    quiet.SetSink([](const std::string&) {});
    std::string message;
    std::unique_ptr<engine::SettingsStore> store = OpenSettingsStore(fuzz::ScratchFolder().string(), quiet, &message);
    FUZZ_CHECK(store != nullptr, "the store always opens");

    // What the store opened on (the file, or a fresh one after moving it aside) holds only
    // values the getters can hand back inside their types.
    for (const Row& r : Rows(file)) {
        if (r.kind == "float") {
            const float f = store->GetFloat(r.key);
            if (r.finiteReal) FUZZ_CHECK(std::isfinite(f), "a finite stored float reads finite");
        } else if (r.kind == "int") {
            store->GetInt(r.key);
        } else {
            store->GetString(r.key);
        }
    }

    fuzz::BoardWorld bw;
    bw.w->SetSettings(std::move(store));
    engine::GameObject* holder = bw.w->Create("Readers");
    auto* menu = holder->AddComponent<MenuScript>();
    auto* play = holder->AddComponent<PlayScript>();
    const int offered = menu->CheckProgressStatus();
    FUZZ_CHECK(offered >= 0 && offered <= MenuScript::PbProgressMax, "no more rows than slots");
    if (offered > 0 && menu->ProgressDateYY[0] > 2019) {
        MenuScript::SelProgress = menu->ProgressIdx[0];
        MenuScript::SelDiff = menu->ProgressRegSelDiff[0];
        MenuScript::SelRandom = menu->ProgressRegSelRandom[0];
        MenuScript::SelLevel = menu->ProgressRegSelLevel[0];
        play->ReadProgress();
    }
    bw.w->DestroyImmediate(holder);
    return 0;
}
