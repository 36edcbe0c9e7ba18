// What the play screen says through the announcer for a player who cannot see it (a screen
// reader in the browser, speech on the desktop): each pair taken or put back with the pairs
// left and those free in the shape in focus, and the finish.
#include "play/PlayScript.h"

#include "engine/World.h"
#include "state/Catalogue.h"

namespace {

std::string PairsLeft(int pairs) { return pairs == 1 ? Tr("One pair left.") : TrFill("%d pairs left.", pairs); }

std::string FreeInShape(int free) {
    if (free <= 0) return Tr("No free pair in this shape.");
    return free == 1 ? Tr("One free pair in this shape.") : TrFill("%d free pairs in this shape.", free);
}

}  // namespace

std::string PlayScript::PairSentence(bool taken, int tilesLeft, int tilesInShape, int freePairs) {
    std::string s = taken ? Tr("Pair taken.") : Tr("Pair put back.");
    s += ' ';
    s += PairsLeft(tilesLeft / 2);
    s += ' ';
    s += tilesInShape > 0 ? FreeInShape(freePairs) : Tr("Shape cleared.");
    return s;
}

std::string PlayScript::FinishSentence() const {
    std::string s = Tr("Level complete!");
    s += ' ';
    s += TrFill("Your time: %s.", FinalTimeFormatted);
    if (FinalNewBest) {
        s += ' ';
        s += Tr("New best!");
    }
    return s;
}

void PlayScript::AnnouncePairs(float dtime) {
    const int tiles = MakeCubeState::CardAmount;
    // The board's counts settle during the start sequence; only play after it is news. The
    // demo plays itself and keeps quiet.
    if (!StartRunFlag || MenuScriptState::DemoRun) {
        SaidTiles = tiles;
        return;
    }
    if (tiles != SaidTiles) {
        PairNewsTaken = tiles < SaidTiles;
        // The board counts the free pairs again a moment after a pair goes: the news waits
        // for that count. Two pairs in that moment are said once, with the counts after both.
        PairNewsTime = kPairNewsDelay;
        SaidTiles = tiles;
    }
    if (PairNewsTime < 0.0f) return;
    PairNewsTime -= dtime;
    if (PairNewsTime >= 0.0f || tiles <= 0) return;  // the last pair is said with the finish
    PairNewsTime = -1.0f;
    world().announcer.Say(PairSentence(PairNewsTaken, tiles, MakeCubeState::CardSeledAmount, EnPairCount));
}
