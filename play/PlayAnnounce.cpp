// What the play screen says through the announcer for a player who cannot see it (a screen
// reader in the browser, speech on the desktop): each pair taken or put back with the pairs
// left and those free in the shape in focus, a new shape in focus, a shape dealt anew, and
// the finish.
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

std::string PlayScript::FocusSentence(int slot, int tilesInShape, int freePairs) {
    return catalogue::Fill(TrFill("Shape %d in focus: %s tiles left.", slot + 1), std::to_string(tilesInShape)) + " " +
           FreeInShape(freePairs);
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

void PlayScript::AnnouncePlay(float dtime) {
    const int tiles = MakeCubeState::CardAmount, focus = MakeCubeState::TouchLocShape, free = EnPairCount;
    // The board's counts settle during the start sequence; only play after it is news. The
    // demo plays itself and keeps quiet.
    if (!StartRunFlag || MenuScriptState::DemoRun) {
        SaidTiles = tiles;
        SaidFocus = focus;
        SaidFree = free;
        return;
    }
    // The board counts the free pairs again a moment after a pair goes, a shape is dealt or
    // the focus moves: the news waits for that count. Two changes in that moment are said
    // once, with the counts after both.
    if (tiles != SaidTiles) {
        News.pair = tiles < SaidTiles ? PlayNews::Taken : PlayNews::PutBack;
        News.time = kNewsDelay;
    }
    if (focus != SaidFocus) {
        News.focus = true;
        News.time = kNewsDelay;
    }
    // A shape left with no free pair is dealt anew by the board after a while: the free
    // pairs come back with the tiles and the focus as they were.
    if (tiles == SaidTiles && focus == SaidFocus && SaidFree == 0 && free > 0) {
        News.dealt = true;
        News.time = kNewsDelay;
    }
    SaidTiles = tiles;
    SaidFocus = focus;
    SaidFree = free;
    if (News.time < 0.0f) return;
    News.time -= dtime;
    if (News.time >= 0.0f) return;
    std::string s;
    auto add = [&s](const std::string& sentence) { s += (s.empty() ? "" : " ") + sentence; };
    const int inShape = MakeCubeState::CardSeledAmount;
    // The last pair is said with the finish.
    if (tiles > 0) {
        if (News.pair != PlayNews::None)
            add(PairSentence(News.pair == PlayNews::Taken, tiles, News.focus ? 0 : inShape, free));
        if (News.focus && inShape > 0) add(FocusSentence(focus, inShape, free));
        else if (News.dealt && News.pair == PlayNews::None) add(Tr("Shape dealt anew.") + std::string(" ") + FreeInShape(free));
    }
    News = {};
    if (!s.empty()) world().announcer.Say(s);
}

void PlayScript::AnnounceDealt() {
    News.dealt = true;
    News.time = kNewsDelay * 3.0f;
}
