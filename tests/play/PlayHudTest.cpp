// The HUD: wide-screen insets, labels, the hint button, button conditions and sounds.
#include "PlayFixture.h"

#include "state/SavedKeys.h"

#include <map>

using namespace playtest;

// Drives a built play scene frame by frame and checks what the HUD shows, sends and plays. The
// tests write the static state that the menu, board and play scripts share, step frames so the HUD
// picks it up, then read labels, button flags, the messages recorded by the board and the clips
// recorded by the audio. That state is static and outlives a scene, so loops that rebuild for each
// case reset it before Build, and set up their own values after the reset. Handlers that need live
// input are called only after RunUntilLive, except where the refusal itself is tested.
class PlayHud : public PlayFixture {
protected:
    // The lookups are used without a null check, so the path must name an element that carries a
    // Text.
    std::string TextOf(const std::string& rel) const { return Ui(rel)->GetComponent<engine::Text>()->text; }
};

// Against a screen of the same height too narrow for an inset, the edge elements stand
// `shift` pixels further from their own edges, and the corner marker follows.
TEST_F(PlayHud, WideScreensPullTheEdgesIn) {
    struct Case {
        int width, height, shift;
    } cases[] = {{2436, 1125, 87}, {2340, 1080, 83}, {1920, 1080, 0}};
    // The names give the direction of the shift, not the side: these elements move right, so their
    // distance is measured from the left edge, and those in `left` move left and are measured from
    // the right edge.
    const char* right[] = {"FishStyles", "Raders", "TextLevel"};
    const char* left[] = {"ButtonExit", "ButtonHint", "PanelLimit"};
    for (const Case& c : cases) {
        // A 17:10 screen gets no inset. The division is integral: height 1125 gives 19125 / 10 =
        // 1912, and 1080 gives 1836.
        const int plainWidth = c.height * 17 / 10;
        std::map<std::string, float> plain;  // each element's distance from its edge
        Build({plainWidth, c.height});
        Frames(1);
        for (const char* n : right) plain[n] = play::UiScreenPosition(Ui(n)).x;
        for (const char* n : left) plain[n] = static_cast<float>(plainWidth) - play::UiScreenPosition(Ui(n)).x;
        // The second Build sets up the scene again, so the elements are looked up afresh; `plain`
        // holds plain numbers and stays comparable.
        Build({c.width, c.height});
        Frames(1);
        for (const char* n : right)
            EXPECT_NEAR(play::UiScreenPosition(Ui(n)).x - plain[n], static_cast<float>(c.shift), 1e-2f)
                << n << " at " << c.width;
        for (const char* n : left)
            EXPECT_NEAR(static_cast<float>(c.width) - play::UiScreenPosition(Ui(n)).x - plain[n],
                        static_cast<float>(c.shift), 1e-2f)
                << n << " at " << c.width;
        // The HUD corner that taps must avoid is kept in PanelLimitPos, so it has to match the
        // marker after the shift, not before it.
        glm::vec2 limit = play::UiScreenPosition(Ui("PanelLimit"));
        EXPECT_NEAR(ps()->PanelLimitPos.x, limit.x, 1e-3f);
        EXPECT_NEAR(ps()->PanelLimitPos.y, limit.y, 1e-3f);
    }
}

TEST_F(PlayHud, WithoutTheCornerMarkerNoTapIsExcluded) {
    Build();
    w->DestroyImmediate(Ui("PanelLimit"));
    Frames(1);
    // The excluded corner lies above and to the right of this point, so a y far beyond the top of
    // the screen leaves no tap inside it.
    EXPECT_EQ(ps()->PanelLimitPos.y, 999999.0f);
}

TEST_F(PlayHud, ASaveThatDidNotLandIsSaidUntilOneDoes) {
    using Fault = engine::SettingsStore::WriteFault;
    struct Case { Fault fault; const char* text; };
    const Case cases[] = {
        {Fault::Full, "Your game could not be saved: the disk is full"},
        {Fault::Busy, "Your game could not be saved: the save file is in use"},
        {Fault::Other, "Your game could not be saved"},
        {Fault::None, ""},
    };
    Build();
    Frames(1);
    // One scene serves all the cases without a reset. None comes last, so it proves that a notice
    // already on screen goes away.
    for (const Case& c : cases) {
        MakeCubeState::SaveFault = static_cast<int>(c.fault);
        Frames(1);
        EXPECT_EQ(TextOf("SaveNotice/Text"), c.text);
        EXPECT_EQ(Ui("SaveNotice")->activeInHierarchy(), *c.text != '\0');
    }
}

TEST_F(PlayHud, LevelLabel) {
    struct Case {
        int diff, random, level;
        // Levels count from 0 and are shown from 1, so level 2 reads "3". A random game puts "R "
        // in front, and difficulty 3 has no name, which leaves the part before the colon empty.
        const char* label;
    } cases[] = {{0, 0, 2, "Easy: 3"}, {1, 1, 11, "R Hard: 12"}, {1, 0, 0, "Hard: 1"}, {3, 0, 4, ": 5"}};
    for (const Case& c : cases) {
        ResetCrossSceneState();
        MenuScriptState::SelDiff = c.diff;
        MenuScriptState::SelRandom = c.random;
        MenuScriptState::SelLevel = c.level;
        Build();
        Frames(1);
        EXPECT_EQ(TextOf("TextLevel"), c.label);
    }
}

TEST_F(PlayHud, BestLabelNeedsFiveSeconds) {
    struct Case {
        float stored;
        // 75.4 s is one minute and 15 s, with the fraction left out. A stored 4.9 s is under the
        // limit and shows the same dash as no record at all.
        const char* label;
    } cases[] = {{75.4f, "01:15"}, {4.9f, "\u2014"}, {0.0f, "\u2014"}};
    for (const Case& c : cases) {
        ResetCrossSceneState();
        Build();
        // Stored before the first frame after Build, so the label has the record when it is filled
        // in.
        settings->SetFloat(keys::RecordTime(0, 0, 0), c.stored);
        Frames(1);
        EXPECT_EQ(TextOf("TextBest"), c.label) << c.stored;
    }
}

TEST_F(PlayHud, CountersAndStartLabels) {
    Build();
    Frames(1);
    // Until the first pass the button labels hold their placeholder; then the hints show.
    EXPECT_EQ(TextOf("ButtonReshuffle/Text"), "a");
    EXPECT_EQ(TextOf("ButtonHint/Text"), "5");
    EXPECT_EQ(TextOf("TextMessage"), "");
    // Changed after the first frame to show that the label follows the state: the tile count comes
    // first, the pair count in brackets.
    MakeCubeState::CardAmount = 144;
    PlayScriptState::EnPairCount = 9;
    Frames(1);
    EXPECT_EQ(TextOf("TextTiles"), "144(9)");
}

TEST_F(PlayHud, LastHintDisablesTheButton) {
    MenuScriptState::SelRandom = 1;  // one hint
    Build();
    RunUntilLive();
    auto* hint = Ui("ButtonHint")->GetComponent<engine::Button>();
    EXPECT_EQ(TextOf("ButtonHint/Text"), "1");
    EXPECT_TRUE(hint->interactable);

    // The hint handler refuses a group with no tiles left, so the group in focus needs some.
    MakeCubeState::CardSeledAmount = 4;
    Click(kCanvas + "ButtonHint");
    EXPECT_EQ(board()->Count("SetHint"), 1);
    // The recorder only notes messages, so the test has to lower the count itself.
    PlayScriptState::HintCount -= 1;  // the board gives the hint
    Frames(1);
    EXPECT_EQ(TextOf("ButtonHint/Text"), "0");
    EXPECT_FALSE(hint->interactable);
    EXPECT_TRUE(hint->gameObject()->activeSelf());
    // Waits so that a lock left by the click cannot be what stops the next call.
    Seconds(0.5f);
    // Calling the handler directly goes round the disabled button: the handler must refuse an
    // empty allowance by itself.
    ps()->OnButtonHint();
    EXPECT_EQ(board()->Count("SetHint"), 1);
}

TEST_F(PlayHud, ButtonsNeedAPlayableGroup) {
    Build();
    Frames(1);
    // With tiles in the group and three groups present, the only thing left to refuse the calls is
    // that input is not live yet.
    MakeCubeState::CardSeledAmount = 4;
    MakeCubeState::CardStyleMax = 3;
    // Before input is live nothing goes out.
    ps()->OnButtonHint();
    ps()->OnButtonNextShape();
    ps()->OnButtonSelShape(1);
    ps()->OnButtonReshuffle();
    // Reshuffle sends nothing within its own call, so its refusal is read from SelMenuFunction;
    // the message count below covers the other buttons.
    EXPECT_EQ(ps()->SelMenuFunction, 0);
    RunUntilLive();
    EXPECT_EQ(board()->msgs.size(), 1u);  // only the start message

    MakeCubeState::CardSeledAmount = 0;  // the group in focus is cleared
    ps()->OnButtonHint();
    ps()->OnButtonReshuffle();
    EXPECT_EQ(board()->Count("SetHint"), 0);
    EXPECT_EQ(ps()->SelMenuFunction, 0);

    // With CardStyleMax at 3 the slots are 0 to 2. The refused 5 sets no lock, since the call for
    // slot 2 right after it goes through.
    ps()->OnButtonSelShape(5);  // no such group
    ps()->OnButtonSelShape(2);
    EXPECT_EQ(board()->Count("FindShape"), 1);
    EXPECT_EQ(engine::ArgInt(board()->Last("FindShape")->arg), 2);
    ps()->OnButtonNextShape();
    // Next shape sends -1 in place of a slot number.
    EXPECT_EQ(engine::ArgInt(board()->Last("FindShape")->arg), -1);
    ps()->OnButtonNextShape();  // inside its 0.35 s lock
    // The two are slot 2 and the first Next shape.
    EXPECT_EQ(board()->Count("FindShape"), 2);

    // Reshuffle goes out in the next frame, and only while the allowance is not 0.
    Seconds(0.5f);
    MakeCubeState::CardSeledAmount = 4;
    PlayScriptState::ReshuffleCount = 0;
    ps()->OnButtonReshuffle();
    Frames(1);
    EXPECT_EQ(board()->Count("SetReshuffle"), 0);
    // Lets any lock from the refused attempt run out before the allowance is restored.
    Seconds(2.0f);
    PlayScriptState::ReshuffleCount = 3;
    ps()->OnButtonReshuffle();
    EXPECT_EQ(board()->Count("SetReshuffle"), 0);
    Frames(1);
    EXPECT_EQ(board()->Count("SetReshuffle"), 1);
}

TEST_F(PlayHud, SoundsWaitForTheSoundSetting) {
    Build();
    RunUntilLive();
    // The start sound was asked for while the sound is off: it is still pending.
    EXPECT_EQ(PlayScriptState::PlayAudioIndex, sound::Start);
    EXPECT_TRUE(audio().played.empty());

    // Turning the setting on releases the pending request without it being asked for again.
    MenuScriptState::SelSound = true;
    Frames(3);
    ASSERT_EQ(audio().played.size(), 1u);
    EXPECT_EQ(audio().played[0].path, "Sounds/Start");
    EXPECT_FLOAT_EQ(audio().played[0].volume, 0.7f);
    EXPECT_EQ(PlayScriptState::PlayAudioIndex, 0);

    // Ids that are silent or unknown, such as 99 and -3, must still be cleared to 0. Their volume
    // is never compared.
    struct Case {
        int id;
        const char* path;  // nullptr: cleared silently
        float volume;
    } cases[] = {{sound::NoPair, nullptr, 0},
                 {99, nullptr, 0},
                 {-3, nullptr, 0},
                 {sound::Paired, "Sounds/Paired", 0.1f},
                 {sound::Hint, "Sounds/Hint", 0.6f},
                 {sound::FinalOne, "Sounds/FinalOne", 0.6f},
                 // Every other id reaches its own clip.
                 {sound::Dick, "Sounds/Dick", 1.0f},
                 {sound::Reshuffle, "Sounds/Reshuffle", 0.6f},
                 {sound::Completed, "Sounds/Completed", 0.7f},
                 {sound::GameOver, "Sounds/GameOver", 1.0f},
                 {sound::Good, "Sounds/Good", 1.0f},
                 {sound::Fail, "Sounds/Fail", 1.0f},
                 {sound::Change, "Sounds/Change", 0.7f}};
    for (const Case& c : cases) {
        // Emptied for each case so that the one clip expected below can only come from this id.
        audio().played.clear();
        PlayScriptState::PlayAudioIndex = c.id;
        Frames(2);
        EXPECT_EQ(PlayScriptState::PlayAudioIndex, 0) << c.id;
        if (!c.path) {
            EXPECT_TRUE(audio().played.empty()) << c.id;
            continue;
        }
        // An assertion rather than an expectation, because the next lines index the first entry.
        ASSERT_EQ(audio().played.size(), 1u) << c.id;
        EXPECT_EQ(audio().played[0].path, c.path);
        EXPECT_FLOAT_EQ(audio().played[0].volume, c.volume);
    }
}

TEST_F(PlayHud, MissingClipsAreSilent) {
    // Sets up the world by hand instead of through Build, so that the clips are absent.
    w = std::make_unique<engine::World>();
    play::RegisterPlayResources(*w);
    w->Create("Scripts");
    play::BuildPlaySceneObjects(*w);
    MenuScriptState::SelSound = true;
    PlayScriptState::PlayAudioIndex = sound::Hint;
    Frames(2);
    // The request is dropped even though nothing could play, so it is not tried again each frame.
    EXPECT_EQ(PlayScriptState::PlayAudioIndex, 0);
    EXPECT_TRUE(audio().played.empty());
}

TEST_F(PlayHud, UndoAndRedoAreClickableOnlyWhenTheBoardHasAPairForThem) {
    Build();
    RunUntilLive();
    auto* undo = Ui("ButtonUndo")->GetComponent<engine::Button>();
    auto* redo = Ui("ButtonRedo")->GetComponent<engine::Button>();
    const struct {
        int undoCount, redoCount;
    } cases[] = {{0, 0}, {3, 0}, {0, 2}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.undoCount) + " " + std::to_string(c.redoCount));
        MakeCubeState::UndoCount = c.undoCount;
        MakeCubeState::RedoCount = c.redoCount;
        Frames(1);
        EXPECT_EQ(undo->interactable, c.undoCount > 0);
        EXPECT_EQ(redo->interactable, c.redoCount > 0);
        // The recorder keeps adding up over the cases, so each one compares against the counts
        // before its clicks.
        const int undos = board()->Count("Undo"), redos = board()->Count("Redo");
        Click(kCanvas + "ButtonUndo");
        // Spaces the clicks so that a lock from one cannot hide the message of the other.
        Seconds(0.5f);
        Click(kCanvas + "ButtonRedo");
        Seconds(0.5f);
        EXPECT_EQ(board()->Count("Undo") - undos, c.undoCount > 0 ? 1 : 0);
        EXPECT_EQ(board()->Count("Redo") - redos, c.redoCount > 0 ? 1 : 0);
    }
}

TEST_F(PlayHud, CtrlYAndShiftCtrlZRedoCtrlZAndBackspaceUndo) {
    Build();
    RunUntilLive();
    // Both directions are possible, so a shortcut that sent the wrong message, or both, would show
    // in the counts.
    MakeCubeState::UndoCount = MakeCubeState::RedoCount = 1;
    const struct {
        std::vector<const char*> held;
        const char* pressed;
        const char* sent;
    } cases[] = {
        {{"Left Ctrl"}, "Y", "Redo"},          {{"Right Ctrl", "Left Shift"}, "Z", "Redo"},
        {{"Control", "Shift"}, "Z", "Redo"},  // the browser's names
        {{"Left Ctrl"}, "Z", "Undo"},          {{}, "Backspace", "Undo"},
        {{"Control"}, "Z", "Undo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pressed);
        const int undos = board()->Count("Undo"), redos = board()->Count("Redo");
        // Modifiers go down before the key and come up after it, so they are held throughout its
        // frame.
        for (const char* k : c.held) w->input.SetKey(k, true);
        Key(c.pressed);
        for (const char* k : c.held) w->input.SetKey(k, false);
        Seconds(0.5f);
        // Exactly one message per press is expected, although the GUI pass runs twice in a frame.
        EXPECT_EQ(board()->Count("Redo") - redos, std::string(c.sent) == "Redo" ? 1 : 0);
        EXPECT_EQ(board()->Count("Undo") - undos, std::string(c.sent) == "Undo" ? 1 : 0);
    }
}

TEST_F(PlayHud, TheNotesComeOnceEachAndNeverInADemo) {
    Build();
    RunUntilLive();
    // Looks the card up at each call, so it stays valid after the later Builds.
    auto note = [&] { return Ui("NoteCard")->activeSelf(); };
    EXPECT_FALSE(note());
    MakeCubeState::UndoCount = 1;
    Frames(1);
    EXPECT_TRUE(note());
    // The flag is stored as soon as the note appears, not when it closes.
    EXPECT_EQ(settings->GetInt(keys::UndoTipShown()), 1);
    Seconds(PlayScript::kNoteSeconds + 0.5f);
    EXPECT_FALSE(note());
    // The hints run out: the allowance is explained, once.
    PlayScriptState::HintCount = 0;
    Frames(1);
    EXPECT_TRUE(note());
    EXPECT_NE(TextOf("NoteCard/Text").find("5 hints"), std::string::npos);
    EXPECT_EQ(settings->GetInt(keys::HintTipShown()), 1);

    // A player who has seen them, and a demo, get no note.
    for (bool demo : {false, true}) {
        SCOPED_TRACE(demo);
        ResetCrossSceneState();
        Build();
        // Only the first pass marks the notes as seen; in the second it is DemoRun that must hold
        // them back.
        if (!demo) {
            settings->SetInt(keys::UndoTipShown(), 1);
            settings->SetInt(keys::HintTipShown(), 1);
        }
        MenuScriptState::DemoRun = demo;
        RunUntilLive();
        MakeCubeState::UndoCount = 1;
        PlayScriptState::HintCount = 0;
        Seconds(1.0f);
        EXPECT_FALSE(note());
    }
}
