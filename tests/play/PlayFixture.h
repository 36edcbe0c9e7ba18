// A game scene with the play screen's objects, a stand-in board on "Scripts" that records
// the named messages it receives, and a stand-in camera target.
#pragma once

#include "play/PlayScript.h"
#include "play/PlaySceneContent.h"
#include "play/UiPlace.h"
#include "state/BoardEvents.h"
#include "state/CrossScene.h"
#include "state/TileNames.h"

#include "engine/Ads.h"
#include "engine/Physics.h"
#include "engine/Settings.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace playtest {

constexpr float kDt = 1.0f / 60.0f;
const std::string kCanvas = "UiPanel/MenuPanel/Canvas/";

// Records each call under the name of the message a script would send for it; a tap carries
// the name of the tile object the ray hit. An exit request is pending in RunStatus until the
// test takes it, as on the board.
class BoardRecorder : public engine::Component, public BoardControl {
public:
    struct Msg {
        std::string name;
        engine::MessageArg arg;
        float time;
    };
    void Listen(BoardEvents* l) override { listener = l; }
    int TileIdOf(const engine::GameObject* hit) const override {
        if (!hit || !TileNames::IsTileName(hit->name)) return -1;
        tapped.push_back(hit->name);
        return static_cast<int>(tapped.size()) - 1;
    }
    void TapTile(int tile) override { Add("SeledObject", tapped[static_cast<std::size_t>(tile)]); }
    void HoldShape() override { Add("HoldShape", 0); }
    const std::vector<int>& FocusTileIds() const override { return focus; }
    const engine::GameObject* TileObjectOf(int) const override { return nullptr; }
    int FaceOf(int) const override { return 0; }
    bool IsFreeTile(int) const override { return false; }
    void StartLevel(int level) override { Add("Start0", level); }
    void ContinueLevel(int level) override { Add("StartContinue", level); }
    void FocusGroup(int slot) override { Add("FindShape", slot); }
    void ShowHint() override { Add("SetHint", 0); }
    void Reshuffle() override { Add("SetReshuffle", 0); }
    void Undo() override { Add("Undo", 0); }
    void Redo() override { Add("Redo", 0); }
    void SetPaused(bool paused) override { Add("SetPause", paused ? 1 : 0); }
    void PreviewThemes(int tenths) override { Add("SetChangeSprite", tenths); }
    void RequestExit() override {
        Add("RequestExit", 0);
        MakeCubeState::RunStatus = 100;
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (auto& m : msgs) n += m.name == name;
        return n;
    }
    const Msg* Last(const std::string& name) const {
        for (auto it = msgs.rbegin(); it != msgs.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
    std::vector<Msg> msgs;
    BoardEvents* listener = nullptr;
    std::vector<int> focus;

private:
    void Add(const std::string& name, engine::MessageArg arg) { msgs.push_back({name, std::move(arg), world().time.time}); }
    mutable std::vector<std::string> tapped;
};

class PlayFixture : public ::testing::Test {
protected:
    void SetUp() override { ResetCrossSceneState(); }
    void TearDown() override { w.reset(); }

    // A fresh world at the given screen size with the game scene loaded (not yet stepped).
    void Build(glm::ivec2 screen = {1920, 1080}) {
        w.reset();
        w = std::make_unique<engine::World>();
        w->screenSize = screen;
        auto store = std::make_unique<engine::MemorySettings>();
        settings = store.get();
        w->SetSettings(std::move(store));
        for (const sound::Sound& s : sound::kTable)
            if (s.path) w->resources.AddClip(s.path);
        play::RegisterPlayResources(*w);
        w->RegisterScene("MainGame_UnderSea", [](engine::World& world) {
            world.Create("Scripts")->AddComponent<BoardRecorder>();
            world.Create("MastTargetObj");
            play::BuildPlaySceneObjects(world);
        });
        w->LoadSceneNow("MainGame_UnderSea");
    }

    PlayScript* ps() const { return w->Find("PlayScreen")->GetComponent<PlayScript>(); }
    BoardRecorder* board() const { return w->Find("Scripts")->GetComponent<BoardRecorder>(); }
    engine::NullAudio& audio() const { return static_cast<engine::NullAudio&>(w->audio()); }
    engine::GameObject* Ui(const std::string& rel) const { return w->Find(kCanvas + rel); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) w->Step(kDt);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }
    // Steps until input is live: the start sequence has finished and its last 0.1 s
    // lock-out of the input pass has run out.
    void RunUntilLive() {
        for (int i = 0; i < 600 && !(ps()->StartRunFlag && ps()->BusyTime <= 0.0f); ++i) w->Step(kDt);
        ASSERT_TRUE(ps()->StartRunFlag);
        ASSERT_LE(ps()->BusyTime, 0.0f);
    }

    // Pointer helpers (one frame per call unless said otherwise).
    void PointerAt(glm::vec2 p) { w->input.SetPointer(p); }
    void Press(glm::vec2 p) {
        PointerAt(p);
        w->input.SetButton(0, true);
        w->Step(kDt);
    }
    void Release() {
        w->input.SetButton(0, false);
        w->Step(kDt);
    }
    // A tap that waits out the press lock before lifting, and the release lock after.
    void Tap(glm::vec2 p) {
        Press(p);
        Frames(4);
        Release();
        Frames(10);
    }
    void Click(const std::string& path) {
        engine::GameObject* o = w->Find(path);
        ASSERT_NE(o, nullptr) << path;
        auto* r = o->GetComponent<engine::UIRect>();
        ASSERT_NE(r, nullptr) << path;
        engine::Rect rc = r->ScreenRect();
        Press({rc.x + rc.w * 0.5f, rc.y + rc.h * 0.5f});
        Release();
    }
    void Key(const std::string& name) {
        w->input.SetKey(name, true);
        w->Step(kDt);
        w->input.SetKey(name, false);
        w->Step(kDt);
    }

    // A full-screen advert over the game, as the start-up component shows one; it stays
    // until the handle closes it.
    std::unique_ptr<engine::ads::InterstitialAd> ShowAdvert() {
        engine::ads::MobileAds::Get(*w).sim.loadDelay = 0.0f;
        auto ad = std::make_unique<engine::ads::InterstitialAd>(*w, "test-unit");
        ad->LoadAd(engine::ads::AdRequest::Builder().Build());
        for (int i = 0; i < 5 && !ad->IsLoaded(); ++i) w->Step(kDt);
        EXPECT_TRUE(ad->IsLoaded());
        ad->Show();
        return ad;
    }

    // A tile the pick ray through the screen centre always hits.
    engine::GameObject* AddTile(const std::string& name, glm::vec3 size = {2, 2, 2}) {
        engine::GameObject* t = w->Create(name);
        t->AddComponent<engine::BoxCollider>()->size = size;
        return t;
    }
    glm::vec2 Centre() const { return glm::vec2(w->screenSize) * 0.5f; }

    std::unique_ptr<engine::World> w;
    engine::MemorySettings* settings = nullptr;
};

}  // namespace playtest
