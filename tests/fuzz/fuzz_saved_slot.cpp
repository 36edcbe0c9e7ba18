// Stored values of the saved-game slots, as lines "int:KEY VALUE", "float:KEY VALUE" or
// "string:KEY VALUE": the menu's scan of the five slots, then the newest slot it offers
// continued as the game does it — the play screen reads the slot and the board restores the
// level from it and plays a few frames.
#include "FuzzSupport.h"

#include "engine/Settings.h"
#include "menu/MenuScript.h"
#include "play/PlayScript.h"

#include <cstdlib>

namespace {

void Store(engine::SettingsStore& s, const std::string& text) {
    for (const auto& line : LevelReader::Split(text, '\n')) {
        const auto colon = line.find(':');
        const auto space = line.find(' ', colon == std::string::npos ? 0 : colon);
        if (colon == std::string::npos || space == std::string::npos) continue;
        const std::string kind = line.substr(0, colon), key = line.substr(colon + 1, space - colon - 1);
        const std::string value = line.substr(space + 1);
        if (kind == "int") s.SetInt(key, static_cast<int>(std::strtoll(value.c_str(), nullptr, 10)));
        else if (kind == "float") s.SetFloat(key, std::strtof(value.c_str(), nullptr));
        else if (kind == "string") s.SetString(key, value);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::BoardWorld bw;  // first: it starts the cross-scene values afresh
    bw.w->SetSettings(std::make_unique<engine::MemorySettings>());
    Store(bw.w->settings(), fuzz::Text(data, size));

    // The menu and the play screen are only asked to read; they are never started.
    engine::GameObject* holder = bw.w->Create("Readers");
    auto* menu = holder->AddComponent<MenuScript>();
    auto* play = holder->AddComponent<PlayScript>();
    const int offered = menu->CheckProgressStatus();
    FUZZ_CHECK(offered >= 0 && offered <= MenuScript::PbProgressMax, "no more rows than slots");
    FUZZ_CHECK(MenuScript::MinProgressIdx >= 0 && MenuScript::MinProgressIdx < MenuScript::PbProgressMax,
               "the slot a new game saves into exists");
    if (offered == 0 || menu->ProgressDateYY[0] <= 2019) return 0;

    MenuScript::SelProgress = menu->ProgressIdx[0];
    MenuScript::SelDiff = menu->ProgressRegSelDiff[0];
    MenuScript::SelRandom = menu->ProgressRegSelRandom[0];
    MenuScript::SelLevel = menu->ProgressRegSelLevel[0];
    MenuScript::SelContinue = true;
    play->ReadProgress();
    bw.w->DestroyImmediate(holder);
    bw.w->SendMessage("Scripts", "StartContinue", MenuScript::SelLevel);
    bw.Frames(3);
    return 0;
}
