#include "app/Demo.h"

#include "board/MakeCube.h"
#include "engine/UI.h"
#include "engine/UiKit.h"
#include "engine/World.h"
#include "state/BoardMessages.h"
#include "state/CrossScene.h"

#include <cmath>
#include <memory>

namespace app {

namespace {

MakeCube* Board(engine::World& w) {
    engine::GameObject* o = w.Find(boardmsg::kBoardObject);
    return o ? o->GetComponent<MakeCube>() : nullptr;
}

// As the player's tap reaches the board: by tile id.
void Tap(engine::World&, MakeCube& board, int serial) { board.TapTile(serial); }

}  // namespace

void AddDemoIfAsked(engine::World& w) {
    if (!MenuScriptState::DemoRun) return;
    // Laid on before any component of the scene starts: none of them writes past it.
    w.SetSettings(std::make_unique<engine::OverlaySettings>(w.TakeSettings()));
    w.Create("Demo")->AddComponent<DemoPlayer>()->overlaid_ = true;
}

void DemoPlayer::Start() {
    engine::World& w = world();
    w.log.Write("demo: started on level " + std::to_string(MenuScriptState::SelLevel));
    // Said on screen, so that nobody takes the demo for a game that plays by itself.
    if (engine::GameObject* canvas = w.Find("UiPanel/MenuPanel/Canvas")) {
        // Two lines' room: some languages say it at length.
        engine::GameObject* banner = engine::MakePanel(w, canvas, "DemoBanner", {0.5f, 1.0f}, {0, -120}, {560, 76}, "",
                                                       {0.02f, 0.1f, 0.2f, 0.8f}, 16, {0.5f, 1.0f});
        engine::MakeText(w, banner, "Text", {0.5f, 0.5f}, {0, 0}, {540, 68},
                         Tr("Demo: tap or press a key to play"), 22,
                         {1.0f, 0.85f, 0.35f, 1.0f}, engine::TextAlign::Center, true);
        banner_ = banner;
        PlaceBanner();
    }
}

void DemoPlayer::PlaceBanner() {
    engine::World& w = world();
    engine::GameObject* banner = w.Get(banner_);
    auto* r = banner ? banner->GetComponent<engine::UIRect>() : nullptr;
    if (!r || w.screenSize.x <= 0 || w.screenSize.y <= 0) return;
    placedFor_ = w.screenSize;
    // On a portrait screen the top holds the shape strip and the dropped top bar; the
    // banner takes the place of the tips' card, which a demo does not show.
    const bool portrait = w.screenSize.x < w.screenSize.y;
    r->anchor = r->pivot = portrait ? glm::vec2(0.5f, 0.0f) : glm::vec2(0.5f, 1.0f);
    r->offset = portrait ? glm::vec2(0, 310) : glm::vec2(0, -120);
    r->size = portrait ? glm::vec2(340, 76) : glm::vec2(560, 76);
    if (engine::GameObject* text = banner->Find("Text")) {
        if (auto* tr = text->GetComponent<engine::UIRect>()) tr->size = {r->size.x - 16.0f, 68.0f};
        if (auto* t = text->GetComponent<engine::Text>()) t->fontSize = portrait ? 18.0f : 22.0f;
    }
}

bool DemoPlayer::PlayerTouched() const {
    const engine::Input& in = world().input;
    return in.PointerDown() || in.touchCount() > 0 || in.AnyKeyDown() || in.GetAxis("Mouse ScrollWheel") != 0.0f ||
           std::abs(in.GetAxis("Mouse X")) + std::abs(in.GetAxis("Mouse Y")) > 1.0f ||
           in.GetAxis("Orbit X") != 0.0f || in.GetAxis("Orbit Y") != 0.0f;  // a controller's right stick
}

void DemoPlayer::Update() {
    engine::World& w = world();
    if (finished_) return;
    if (PlayerTouched()) {
        w.log.Write("demo: the player took over");
        Finish();
        return;
    }
    if (w.screenSize != placedFor_) PlaceBanner();  // a phone turned round
    const float dt = w.time.deltaTime;
    MakeCube* board = Board(w);
    if (!board) return;
    if (MakeCubeState::FinalFlag || PlayScriptState::GameOverType > 0) {
        if (endTime_ < 0.0f) endTime_ = kEndShown;
        endTime_ -= dt;
        if (endTime_ <= 0.0f) Finish();
        return;
    }
    if (wait_ > 0.0f) {
        wait_ -= dt;
        return;
    }
    if (MakeCubeState::CardAmount <= 0 || board->IsBusy()) return;
    if (firstSerial_ >= 0) {
        // The second tile of the pair chosen a moment ago, if the pair is still free.
        int a = -1, b = -1;
        if (board->FindFreePair(a, b) && a == firstSerial_) Tap(w, *board, b);
        firstSerial_ = -1;
        wait_ = kPairGap;
        return;
    }
    int a = -1, b = -1;
    if (board->FindFreePair(a, b)) {
        Tap(w, *board, a);
        firstSerial_ = a;
        wait_ = kTapGap;
    } else if (board->NextGroupWithTiles() >= 0 && MakeCubeState::CardSeledAmount == 0) {
        w.SendMessage(boardmsg::kBoardObject, boardmsg::FindShape, -1);
        wait_ = kPairGap;
    }
    // With no free pair in a group that has tiles the board deals it anew by itself.
}

void DemoPlayer::Finish() {
    if (finished_) return;
    finished_ = true;
    MenuScriptState::DemoRun = false;
    world().LoadScene("Menu");
}

void DemoPlayer::OnDestroy() {
    // However the scene ends, the player's own store comes back, untouched.
    MenuScriptState::DemoRun = false;
    GiveStoreBack();
}

void DemoPlayer::GiveStoreBack() {
    engine::World& w = world();
    if (!overlaid_) return;
    overlaid_ = false;
    std::unique_ptr<engine::SettingsStore> top = w.TakeSettings();
    if (auto* overlay = dynamic_cast<engine::OverlaySettings*>(top.get())) {
        w.log.Write("demo: ended; " + std::to_string(overlay->writtenKeys()) + " stored values dropped");
        w.SetSettings(overlay->Release());
    } else {
        w.SetSettings(std::move(top));
    }
}

}  // namespace app
