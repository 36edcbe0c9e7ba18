// A level record built as a new game, then played: the pair count and the bot's free pair
// must agree, and taking that pair by two taps must take two tiles — a dozen times or
// until no pair is left.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [record, shape] = fuzz::TwoParts(fuzz::Text(data, size));
    fuzz::BoardWorld bw;
    MakeCube& b = *bw.board;
    b.TouchLocShape = bw.Build(record, shape, false);
    // Where groups share cells, a tap on a cell of the focused group may reach the other one.
    const bool overlay = bw.SharesCells();
    b.GetUsedingObject(b.TouchLocShape);

    for (int turn = 0; turn < 12; ++turn) {
        for (int i = 0; i < 300 && b.IsBusy(); ++i) bw.Frames(1);
        const int pairs = b.CheckAllEnPair();
        int a = -1, c = -1;
        const bool found = b.FindFreePair(a, c);
        FUZZ_CHECK(pairs >= 0, "a count is never negative");
        FUZZ_CHECK((pairs > 0) == found, "the count and the free pair agree");
        if (!found) break;
        engine::GameObject* ta = b.TileObject(a);
        engine::GameObject* tc = b.TileObject(c);
        FUZZ_CHECK(ta && tc && a != c, "a pair is two live tiles");
        MakeCube::TileNameFields fa, fc;
        FUZZ_CHECK(MakeCube::ParseTileName(ta->name, fa) && MakeCube::ParseTileName(tc->name, fc), "pair names parse");
        FUZZ_CHECK(b.GridType(fa.x, fa.y, fa.z) == b.GridType(fc.x, fc.y, fc.z), "a pair shows one face");
        FUZZ_CHECK(b.CheckOneCanbeSelect(fa.x, fa.y, fa.z) == 0 && b.CheckOneCanbeSelect(fc.x, fc.y, fc.z) == 0,
                   "both tiles of a pair are free");
        const int before = MakeCube::CardAmount;
        const std::string na = ta->name, nc = tc->name;
        bw.w->SendMessage("Scripts", "SeledObject", na);
        bw.Frames(1);
        bw.w->SendMessage("Scripts", "SeledObject", nc);
        bw.Frames(1);
        if (!overlay) FUZZ_CHECK(MakeCube::CardAmount == before - 2, "a pair taken takes two tiles");
    }
    bw.Frames(10);
    return 0;
}
