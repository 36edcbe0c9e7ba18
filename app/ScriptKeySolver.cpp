// The script command that plays the board with keys alone, as a player without a pointer
// does: arrows walk the tile cursor to a free pair it can see, Return takes each tile, Tab
// moves on from an emptied group, Shift with an arrow turns the camera to see round the
// shape, R reshuffles when nothing helps. It reads the board to choose, as a player reads
// the screen, but everything it does is a key press. solve-buttons is the same player with
// a game controller: each key is the button that stands for it, and the turn of the camera
// a push of the right stick.
#include "app/ScriptCommands.h"

#include "board/MakeCube.h"
#include "engine/KeyFocus.h"
#include "play/PlayScript.h"
#include "state/BoardMessages.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace app {

namespace {

// The solver's controller has an id no platform gives one of its own.
constexpr int kSolverPad = -2;

// One key pressed for a frame and let go, with its modifiers ("Shift+Left").
ScriptRunner::Step PressKey(std::string key, bool shift = false) {
    auto frame = std::make_shared<int>(0);
    return [key, shift, frame](engine::World& w) {
        if ((*frame)++ == 0) {
            if (shift) w.input.SetKey("Left Shift", true);
            w.input.SetKey(key, true);
            return false;
        }
        w.input.SetKey(key, false);
        if (shift) w.input.SetKey("Left Shift", false);
        return true;
    };
}

// A controller button pressed for a frame and let go.
ScriptRunner::Step PressButton(engine::PadButton b) {
    auto frame = std::make_shared<int>(0);
    return [b, frame](engine::World& w) {
        w.input.SetPadButton(kSolverPad, b, (*frame)++ == 0);
        return *frame > 1;
    };
}

// The right stick pushed to one side for a quarter of a second, then let go: about the turn
// that Shift with an arrow makes.
ScriptRunner::Step PushRightStick(float x) {
    auto left = std::make_shared<float>(0.25f);
    return [x, left](engine::World& w) {
        *left -= w.time.unscaledDeltaTime > 0 ? w.time.unscaledDeltaTime : 1.0f / 60.0f;
        const bool done = *left <= 0.0f;
        w.input.SetPadAxis(kSolverPad, engine::PadAxis::RightX, done ? 0.0f : x);
        return done;
    };
}

// The button that stands for a key the solver presses alone (docs/controller.md), read
// from the controller's own table.
engine::PadButton ButtonFor(const std::string& key) {
    for (int i = 0; i < engine::kPadButtons; ++i) {
        const auto b = static_cast<engine::PadButton>(i);
        const auto& keys = engine::PadButtonKeys(b);
        if (keys.size() == 1 && key == keys[0]) return b;
    }
    return engine::PadButton::DPadRight;  // the solver presses no key without a button
}

class KeySolver {
public:
    KeySolver(int pairs, bool controller) : pairsWanted_(pairs), controller_(controller) {}
    bool Frame(engine::World& w, std::string& err) {
        if (action_) {
            if (!action_(w)) return false;
            action_ = nullptr;
        }
        engine::GameObject* o = w.Find(boardmsg::kBoardObject);
        MakeCube* board = o ? o->GetComponent<MakeCube>() : nullptr;
        PlayScript* play = w.FindComponent<PlayScript>();
        if (!board || !play) {
            err = std::string(controller_ ? "solve-buttons" : "solve-keys") + ": no board in this scene";
            return true;
        }
        if (MakeCubeState::CardAmount <= 0) return true;
        if (lastAmount_ >= 0 && MakeCubeState::CardAmount < lastAmount_) {
            pairsTaken_ += (lastAmount_ - MakeCubeState::CardAmount) / 2;
            stuckSeconds_ = 0;
        }
        lastAmount_ = MakeCubeState::CardAmount;
        if (pairsWanted_ >= 0 && pairsTaken_ >= pairsWanted_) return true;
        stuckSeconds_ += w.time.unscaledDeltaTime;
        if (stuckSeconds_ > 120.0f) {
            err = std::string(controller_ ? "solve-buttons" : "solve-keys") + ": no pair for two minutes (" + std::to_string(MakeCubeState::CardAmount) + " tiles left)";
            return true;
        }
        if (!play->StartRunFlag || play->BusyTime > 0 || play->KeyBusyTime > 0 || board->IsBusy() || pause_ > 0) {
            pause_ -= w.time.unscaledDeltaTime;
            return false;
        }
        if (MakeCubeState::CardSeledAmount <= 0) return Key("Tab", false, 0.5f);
        engine::Camera* cam = engine::Camera::main(w);
        // Where the cursor can go: the tiles in sight (it steps only onto those), and its own.
        std::vector<play::TileCursor::Spot> spots;
        for (const auto& s : play->Cursor.Spots(w, cam))
            if (s.tile.serial == play->Cursor.serial() || board->InSight(s.tile.serial)) spots.push_back(s);
        const int target = Target(spots, board->SelectedSerial());
        if (target < 0) {
            int a = -1, b = -1;
            if (!board->FindFreePair(a, b) || ++blindTurns_ > 18) {
                // The board deals a stuck group anew by itself; reshuffle only when that did not help.
                blindTurns_ = 0;
                if (PlayScriptState::ReshuffleCount != 0 && ++noPairChecks_ > 3) {
                    noPairChecks_ = 0;
                    return Key("R", false, 1.0f);
                }
                pause_ = 0.5f;
                return false;
            }
            return Key("Left", true, 0.5f);  // a pair lies out of sight: look round the shape
        }
        blindTurns_ = 0;
        noPairChecks_ = 0;
        if (!play->Cursor.shown()) return Key("Right", false, 0.05f);
        const int from = Index(spots, play->Cursor.serial()), to = Index(spots, target);
        if (from == to) return Key("Return", false, 0.2f);
        const int way = FirstStep(spots, from, to);
        if (way < 0) return Key("Left", true, 0.5f);  // no way there from here: another view
        return Key(engine::WayKey(static_cast<engine::Way>(way)), false, 0.05f);
    }

private:
    bool Key(const char* k, bool shift, float wait) {
        if (!controller_) action_ = PressKey(k, shift);
        else if (shift) action_ = PushRightStick(std::string(k) == "Left" ? -1.0f : 1.0f);
        else action_ = PressButton(ButtonFor(k));
        pause_ = wait;
        return false;
    }

    static int Index(const std::vector<play::TileCursor::Spot>& spots, int serial) {
        for (std::size_t i = 0; i < spots.size(); ++i)
            if (spots[i].tile.serial == serial) return static_cast<int>(i);
        return -1;
    }

    // The partner of the selected tile when the selection is part of a free pair among the
    // spots, else the first tile of the first free pair; -1 when there is none.
    static int Target(const std::vector<play::TileCursor::Spot>& spots, int selected) {
        std::map<int, std::vector<int>> byFace;
        for (const auto& s : spots)
            if (s.tile.held == 0) byFace[s.tile.face].push_back(s.tile.serial);
        for (const auto& [face, serials] : byFace)
            if (serials.size() >= 2 && std::count(serials.begin(), serials.end(), selected))
                return serials[0] == selected ? serials[1] : serials[0];
        for (const auto& [face, serials] : byFace)
            if (serials.size() >= 2) return serials[0];
        return -1;
    }

    // The first arrow of the fewest presses that walk the cursor from one spot to another,
    // by the cursor's own choice of step; -1 when no walk gets there.
    static int FirstStep(const std::vector<play::TileCursor::Spot>& spots, int from, int to) {
        if (from < 0 || to < 0) return -1;
        std::vector<glm::vec2> points;
        for (const auto& s : spots) points.push_back(s.at);
        std::vector<int> first(spots.size(), -2);
        std::deque<int> queue{from};
        first[static_cast<std::size_t>(from)] = -1;
        while (!queue.empty()) {
            const int at = queue.front();
            queue.pop_front();
            for (int way = 0; way < 4; ++way) {
                const int next = engine::NearestToward(points, at, static_cast<engine::Way>(way));
                if (next < 0 || first[static_cast<std::size_t>(next)] != -2) continue;
                first[static_cast<std::size_t>(next)] = at == from ? way : first[static_cast<std::size_t>(at)];
                if (next == to) return first[static_cast<std::size_t>(next)];
                queue.push_back(next);
            }
        }
        return -1;
    }

    int pairsWanted_;
    bool controller_;
    int pairsTaken_ = 0;
    int lastAmount_ = -1;
    int blindTurns_ = 0;
    int noPairChecks_ = 0;
    float pause_ = 0;
    float stuckSeconds_ = 0;
    ScriptRunner::Step action_;
};

}  // namespace

void RunSolveKeys(ScriptRun& r) {
    const int pairs = r.line.args.empty() ? -1 : static_cast<int>(r.line.values[0]);
    auto solver = std::make_shared<KeySolver>(pairs, r.line.name() == std::string("solve-buttons"));
    auto failure = std::make_shared<std::string>();
    r.step = [solver, failure](engine::World& w) {
        bool done = solver->Frame(w, *failure);
        if (done && !failure->empty()) ScriptRunner::ReportError(*failure);
        return done;
    };
}

}  // namespace app
