// A level record as the board reads it: split, header, every group record converted into
// the segment table and its shape laid out in the local box, with the number conventions
// of each field.
#include "FuzzSupport.h"

#include "data/LevelReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ResetCrossSceneState();
    PlayScriptState::ErrorMessage.clear();
    const std::string record = fuzz::Text(data, size);
    LevelReader r;
    r.GetShapeBuffers(0, 0);
    const auto fields = LevelReader::Split(record, ',');
    std::size_t joined = fields.size() - 1;
    for (const auto& f : fields) joined += f.size();
    FUZZ_CHECK(joined == record.size(), "the fields and their commas make up the record");

    for (const auto& f : fields) {
        const int v = LevelReader::Str2Int(f);
        (void)LevelReader::PathSpeed(v);
        FUZZ_CHECK(LevelReader::ColourIndex(v) < 80, "a colour number stays below 80");
    }
    r.ClearSegmentInfo();
    r.ReadLevelHeader(fields);
    const auto walk = r.ReadGroupRecords(fields, [&](int i) {
        FUZZ_CHECK(i >= 0 && i < LevelReader::kGroupRecords, "a group slot within the records read");
        const int tiles = r.CopyLevelBuffer0(0, i, r.Seg(i, 1), r.Seg(i, 2));
        FUZZ_CHECK(tiles >= 0 && tiles <= LevelReader::DefMaxX * LevelReader::DefMaxY * LevelReader::DefMaxZ,
                   "a shape holds no more tiles than its box");
    });
    FUZZ_CHECK(walk.built <= walk.slots && walk.slots <= LevelReader::kGroupRecords, "the walk stays within its slots");
    return 0;
}
