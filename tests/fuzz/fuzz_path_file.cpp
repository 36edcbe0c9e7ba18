// A path file's text: the parser, then, for a file it takes, the sampled path a group
// travels on, asked where it is at distances along it and where a point is nearest.
#include "FuzzSupport.h"

#include "engine/PathFile.h"

#include <cmath>

namespace {

// Takes one input through two stages: the text parser, then a BezierPath built from the points it
// returned. A refused text ends the run once its problems are checked; an accepted one must hold
// finite points before it goes into a component of a fresh World. The measured length then bounds
// the later distance checks.
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::PathPoints points;
    std::vector<std::string> problems;
    const bool ok = engine::ParsePathText(fuzz::Text(data, size), "fuzz.path", points, problems);
    FUZZ_CHECK(ok == problems.empty(), "a file is good exactly when it has no problem");
    for (const auto& p : problems) FUZZ_CHECK(p.rfind("fuzz.path:", 0) == 0, "every problem names the file");
    if (!ok) return 0;
    for (const auto& a : points.anchors) {
        FUZZ_CHECK(Finite(a.position), "an anchor the parser takes is a finite point");
        FUZZ_CHECK(!a.controlIn || Finite(*a.controlIn), "a control the parser takes is a finite point");
        // Controls are optional, so an absent one passes and only a present one is tested.
        FUZZ_CHECK(!a.controlOut || Finite(*a.controlOut), "a control the parser takes is a finite point");
    }

    engine::World w;
    w.log.SetSink([](const std::string&) {});
    auto* path = w.Create("Path")->AddComponent<engine::BezierPath>();
    path->SetPoints(points);
    const float length = path->Length();
    FUZZ_CHECK(std::isfinite(length) && length >= 0.0f, "a path has a finite length");
    // For a length of 10 these are -1, 0, 3.7, 10 and 26. The added 1 keeps the last distance past
    // the end even when the length is 0.
    for (float d : {-1.0f, 0.0f, 0.37f * length, length, 2.5f * length + 1.0f})
        for (auto m : {engine::PathEndMode::Loop, engine::PathEndMode::Reverse, engine::PathEndMode::Stop}) {
            const float at = path->MapDistance(d, m);
            // Both comparisons are false for NaN, so this range check also rejects a distance that
            // is not a number.
            FUZZ_CHECK(at >= 0.0f && at <= length, "a mapped distance lies on the path");
            FUZZ_CHECK(Finite(path->PointAtDistance(d, m)), "a point on the path is finite");
            (void)path->RotationAtDistance(d, m);
        }
    const float near = path->ClosestDistance({1.0f, 2.0f, 3.0f});
    FUZZ_CHECK(near >= 0.0f && near <= length, "the nearest point lies on the path");
    return 0;
}
