// Script commands that play the board as a player would: through the pointer, the camera
// ray and the play screen's tap handling, never by calling the board.
#include "app/ScriptCommands.h"

#include "board/MakeCube.h"
#include "engine/Physics.h"
#include "engine/UI.h"
#include "play/PlayScript.h"
#include "state/BoardMessages.h"

#include <algorithm>
#include <vector>
#include <memory>

namespace app {

namespace {

MakeCube* FindBoard(engine::World& w) {
    engine::GameObject* o = w.Find(boardmsg::kBoardObject);
    return o ? o->GetComponent<MakeCube>() : nullptr;
}

// The live tile of a serial, from the board's own tile table: a tile being taken keeps its
// entry under another name until it is gone.
engine::GameObject* FindTile(engine::World& w, int serial) {
    const MakeCube* board = FindBoard(w);
    engine::GameObject* tile = board ? board->TileObject(serial) : nullptr;
    return tile && !tile->destroyPending() && MakeCube::IsTileName(tile->name) ? tile : nullptr;
}

// What the player looks through: the main camera and the play screen whose HUD corner
// takes no taps, and the board that judges what the camera sees. Found once per decision,
// not once per point looked at.
struct Sight {
    engine::Camera* cam = nullptr;
    const PlayScript* play = nullptr;
    const MakeCube* board = nullptr;
};
Sight LookAround(engine::World& w) {
    return {engine::Camera::main(w), w.FindComponent<PlayScript>(), FindBoard(w)};
}

// A screen point where the camera ray really hits the tile (the board's own judgement, the
// one its hints use), never in the corner the play screen keeps for its buttons; false
// when the tile is hidden from this viewpoint.
bool PickPoint(engine::World&, const Sight& sight, engine::GameObject* tile, glm::vec2& out) {
    if (!sight.board) return false;
    const PlayScript* play = sight.play;
    auto tappable = [play](glm::vec2 p) {
        return !(play && p.y > play->PanelLimitPos.y && p.x > play->PanelLimitPos.x);
    };
    return sight.board->TileSeen(tile, sight.cam, nullptr, tappable, &out);
}

// A player who clears the board: waits while the game is busy, taps a free pair it can see
// (turning the camera when none is in sight, never tapping where the HUD lies), moves on
// when the focused group is empty and reshuffles when no pair is free or none can be seen
// from any side. Everything goes through the pointer.
class Solver {
public:
    Solver(int pairs) : pairsWanted_(pairs) {}

    // One frame; true when done. err is set when the bot gives up.
    bool Frame(engine::World& w, std::string& err) {
        if (action_) {
            if (!action_(w)) return false;
            action_ = nullptr;
        }
        MakeCube* board = FindBoard(w);
        PlayScript* play = w.FindComponent<PlayScript>();
        if (!board) {
            err = "solve: no board in this scene";
            return true;
        }
        if (MakeCubeState::CardAmount <= 0 || (pairsWanted_ >= 0 && pairsTaken_ >= pairsWanted_)) return true;
        if (MakeCubeState::CardAmount < lastAmount_) {
            pairsTaken_ += (lastAmount_ - MakeCubeState::CardAmount) / 2;
            stuckSeconds_ = 0;
            lastAmount_ = MakeCubeState::CardAmount;
            if (pairsWanted_ >= 0 && pairsTaken_ >= pairsWanted_) return true;
        }
        if (lastAmount_ < 0) lastAmount_ = MakeCubeState::CardAmount;
        stuckSeconds_ += w.time.unscaledDeltaTime;
        if (stuckSeconds_ > 120.0f) {
            err = "solve: no progress for two minutes (" + std::to_string(MakeCubeState::CardAmount) + " tiles left)";
            return true;
        }
        // A patient player waits until the screen takes input again.
        if (play && (!play->StartRunFlag || play->BusyTime > 0 || play->KeyBusyTime > 0)) return false;
        // A shaking tile stands out of its place, where it can take a ray aimed at its
        // neighbour: the tap would land on it and shake it again, for ever. Aim once every
        // tile is back in place.
        const bool shaking = std::any_of(board->ShakeCubeExist.begin(), board->ShakeCubeExist.end(), [](bool b) { return b; });
        if (board->IsBusy() || shaking || pause_ > 0) {
            pause_ -= w.time.unscaledDeltaTime;
            return false;
        }
        if (MakeCubeState::CardSeledAmount <= 0) {
            Press(w, "UiPanel/MenuPanel/Canvas/ButtonNextShape");
            return false;
        }
        int a = -1, b = -1;
        if (!board->FindFreePair(a, b)) {
            // The board deals a stuck group anew by itself; reshuffle only when that did not help.
            if (PlayScriptState::ReshuffleCount != 0 && ++noPairChecks_ > 3) {
                noPairChecks_ = 0;
                Press(w, "UiPanel/MenuPanel/Canvas/ButtonReshuffle");
            } else {
                pause_ = 0.5f;
            }
            return false;
        }
        noPairChecks_ = 0;
        // Of the free pairs, take one whose two tiles can both be seen from here; a free
        // tile may lie under others or behind another part of the shape.
        glm::vec2 p;
        int want = VisibleTarget(w, *board, p);
        if (want < 0) {
            if (++blindTurns_ > 16 && PlayScriptState::ReshuffleCount != 0) {
                blindTurns_ = 0;
                Press(w, "UiPanel/MenuPanel/Canvas/ButtonReshuffle");
                return false;
            }
            Orbit(w);
            return false;
        }
        blindTurns_ = 0;
        action_ = script::Tap(p);
        pause_ = 0.2f;
        return false;
    }

private:
    // The tile to tap next: the partner of the selected tile when the selection is part of a
    // visible free pair, else the first tile of the first visible free pair; -1 when no free
    // pair can be seen. p receives the screen point to tap.
    int VisibleTarget(engine::World& w, const MakeCube& board, glm::vec2& p) {
        struct Free { int serial; int type; glm::vec2 at; };
        std::vector<Free> free;
        const Sight sight = LookAround(w);
        for (const int serial : board.FocusTileIds()) {
        if (!board.rules().IsFree(serial)) continue;
        engine::GameObject* tile = board.TileObject(serial);
        glm::vec2 at;
            if (tile && PickPoint(w, sight, tile, at)) free.push_back({serial, board.rules().TypeOf(serial), at});
        }
        const int selected = board.SelectedSerial();
        auto partnerOf = [&](const Free& f) -> const Free* {
            for (const Free& g : free)
                if (g.serial != f.serial && g.type == f.type) return &g;
            return nullptr;
        };
        for (const Free& f : free)
            if (f.serial == selected)
                if (const Free* g = partnerOf(f)) {
                    p = g->at;
                    return g->serial;
                }
        for (const Free& f : free)
            if (partnerOf(f)) {
                p = f.at;
                return f.serial;
            }
        return -1;
    }

    void Press(engine::World& w, const std::string& path) {
        glm::vec2 c;
        engine::GameObject* o = w.Find(path);
        auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
        if (!button || !button->interactable || !script::UICentre(w, path, c)) {
            pause_ = 0.5f;
            return;
        }
        action_ = script::Tap(c);
        pause_ = 0.3f;
    }

    // Turn the camera a little, as a player does to see round a shape.
    void Orbit(engine::World& w) {
        glm::vec2 s(static_cast<float>(w.screenSize.x), static_cast<float>(w.screenSize.y));
        glm::vec2 from(s.x * 0.35f, s.y * 0.5f), to(s.x * 0.55f, s.y * (orbits_ % 3 == 2 ? 0.6f : 0.5f));
        ++orbits_;
        auto t = std::make_shared<float>(-1.0f);
        action_ = [from, to, t](engine::World& w) {
            if (*t < 0) {
                w.input.SetPointer(from);
                w.input.SetButton(0, true);
                *t = 0;
                return false;
            }
            *t += w.time.unscaledDeltaTime;
            float k = std::min(*t / 0.4f, 1.0f);
            w.input.SetPointer(from + (to - from) * k);
            if (*t < 0.45f) return false;
            if (*t < 1e3f) {
                w.input.SetButton(0, false);
                *t = 1e4f;
                return false;
            }
            return true;
        };
        pause_ = 0.6f;  // let the camera settle
    }

    int pairsWanted_;
    int pairsTaken_ = 0;
    int lastAmount_ = -1;
    int noPairChecks_ = 0;
    int orbits_ = 0;
    int blindTurns_ = 0;
    float pause_ = 0;
    float stuckSeconds_ = 0;
    ScriptRunner::Step action_;
};

}  // namespace

void RunTapTile(ScriptRun& r) {
    engine::World& w = r.world;
    const int serial = static_cast<int>(r.line.values[0]);
    engine::GameObject* tile = FindTile(w, serial);
    if (!tile) return r.Fail(kScriptBadLine, "no tile with serial " + r.arg(0));
    glm::vec2 p;
    if (!PickPoint(w, LookAround(w), tile, p)) {
        // Hidden from here: tap its centre anyway, as a player guessing would.
        engine::Camera* cam = engine::Camera::main(w);
        if (!cam) return r.Fail(kScriptBadLine, "no main camera");
        glm::vec3 sp = cam->WorldToScreenPoint(tile->position());
        p = {sp.x, sp.y};
    }
    r.step = script::Tap(p);
}

void RunSolve(ScriptRun& r) {
    const int pairs = r.line.args.empty() ? -1 : static_cast<int>(r.line.values[0]);
    auto solver = std::make_shared<Solver>(pairs);
    auto failure = std::make_shared<std::string>();
    r.step = [solver, failure](engine::World& w) {
        bool done = solver->Frame(w, *failure);
        if (done && !failure->empty()) ScriptRunner::ReportError(*failure);
        return done;
    };
}

}  // namespace app
