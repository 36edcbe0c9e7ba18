// A hint the player can see: of the free pairs of the group in focus it shows one whose two
// tiles are in sight, and when none is, the camera turns until they are.
#include "TestWorld.h"

#include "app/Scenes.h"
#include "board/MakeCube.h"
#include "play/CameraRig.h"
#include "play/PlayScript.h"

#include "engine/Physics.h"
#include "engine/Render.h"

namespace {

constexpr float kDt = 1.0f / 30.0f;

class HintSight : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        app::RegisterGame(w);
        MenuScriptState::SelLevel = 4;
        w.LoadSceneNow("MainGame_UnderSea");
        for (int i = 0; i < 400 && !(Play()->StartRunFlag && Play()->BusyTime <= 0.0f); ++i) w.Step(kDt);
        ASSERT_TRUE(Play()->StartRunFlag);
        Seconds(1.0f);
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / kDt + 0.5f); ++i) w.Step(kDt);
    }
    PlayScript* Play() { return w.Find("PlayScreen")->GetComponent<PlayScript>(); }
    MakeCube* Board() { return w.Find("Scripts")->GetComponent<MakeCube>(); }
    FreeLookCam* Look() { return w.Find("Cameras/FreeLookCameraRig")->GetComponent<FreeLookCam>(); }
    bool Seen(int serial) {
        return Board()->TileSeen(Board()->TileObject(serial), engine::Camera::main(w), nullptr, nullptr, nullptr);
    }
    void AskHint() {
        PlayScriptState::HintCount = 5;
        w.SendMessage("Scripts", "SetHint", 0);
        ASSERT_GT(Board()->ShowHintTime, 0.0f);
        ASSERT_GE(Board()->HintSerial0, 0);
        ASSERT_GE(Board()->HintSerial1, 0);
    }
};

TEST_F(HintSight, BothTilesOfTheHintAreInSight) {
    const float look = Look()->m_LookAngle;
    AskHint();
    EXPECT_EQ(Look()->m_LookAngle, look) << "a pair was in sight: no turn";
    EXPECT_TRUE(Seen(Board()->HintSerial0));
    EXPECT_TRUE(Seen(Board()->HintSerial1));
    // The markers stay through a tap on another free tile, and go soon after one of the pair.
    MakeCube* b = Board();
    int other = -1;
    for (int s : b->FocusTileIds())
        if (other < 0 && s != b->HintSerial0 && s != b->HintSerial1 && b->rules().IsFree(s)) other = s;
    ASSERT_GE(other, 0);
    Seconds(0.5f);
    w.SendMessage("Scripts", "SeledObject", b->TileObject(other)->name);
    Seconds(1.0f);
    EXPECT_GT(b->ShowHintTime, 8.0f);
    w.SendMessage("Scripts", "SeledObject", b->TileObject(b->HintSerial0)->name);
    Seconds(0.5f);
    EXPECT_LT(b->ShowHintTime, 0.0f);
}

// A wall between the camera and the group hides every tile: the camera turns round it.
TEST_F(HintSight, WithNothingInSightTheCameraTurnsUntilThePairIs) {
    engine::GameObject* cam = engine::Camera::main(w)->gameObject();
    const glm::vec3 pivot = w.Find("Cameras/FreeLookCameraRig")->position();
    engine::GameObject* wall = w.Create("Wall");
    wall->setPosition((cam->position() + pivot) * 0.5f);
    wall->setRotation(cam->rotation());
    wall->AddComponent<engine::BoxCollider>()->size = {60, 60, 1};
    ASSERT_FALSE(Seen(Board()->enPairSel1));

    const float look = Look()->m_LookAngle;
    AskHint();
    EXPECT_NE(Look()->m_LookAngle, look);
    Seconds(2.0f);
    EXPECT_TRUE(Seen(Board()->HintSerial0));
    EXPECT_TRUE(Seen(Board()->HintSerial1));
}

}  // namespace

namespace {

// The play screen hears the board it found on its own: a hint asked for through the board's
// interface wants its sound (kept while the sound is off), and a focus move refreshes the panel.
TEST_F(HintSight, ThePlayScreenHearsTheBoard) {
    MenuScriptState::SelSound = false;
    PlayScriptState::HintCount = 5;
    PlayScriptState::PlayAudioIndex = 0;
    static_cast<BoardControl*>(Board())->ShowHint();
    EXPECT_EQ(PlayScriptState::PlayAudioIndex, sound::Hint);
    Seconds(0.5f);
    PlayScriptState::CardStyleStatus = 0;
    static_cast<BoardControl*>(Board())->FocusGroup(-1);
    EXPECT_EQ(PlayScriptState::PlayAudioIndex, sound::Change);
    EXPECT_EQ(PlayScriptState::CardStyleStatus, 2);
}

}  // namespace
