// Which copy of a mesh is drawn at a size on screen: a rounded tile gives way to its bevel and
// then to a plain box, and a size that hovers at a threshold does not flip the choice.
#include "engine/Resources.h"

#include <gtest/gtest.h>

namespace {

using engine::ChooseDetail;
using engine::Resources;

TEST(MeshDetail, ATileWalksItsCopiesWithAMarginEachWay) {
    Resources res;
    const engine::Mesh* tile = res.RoundedBox("tile", glm::vec3(1.0f), 0.14f, 2);
    ASSERT_TRUE(tile->lod && tile->lod->lod);
    const float bevel = Resources::kBevelBelowPixels, coarse = Resources::kCoarseBelowPixels;
    // One object zooming out and back in: each step starts from the copy the last one drew.
    struct Step {
        float span;
        int detail;
    } steps[] = {
        {200.0f, 0},
        {bevel * 0.97f, 0},           // just below the bevel's threshold: not yet
        {bevel * 0.90f, 1},           // past its margin
        {bevel * 1.05f, 1},           // back just above it: kept
        {bevel * 1.10f, 0},           // past the margin the other way
        {coarse * 0.95f, 1},          // from the full copy straight past the bevel: one copy a bar
        {coarse * 0.90f, 2},
        {coarse * 1.05f, 2},
        {bevel * 0.95f, 1},
        {4.0f, 2},
    };
    int current = -1;
    for (const Step& s : steps) {
        current = ChooseDetail(*tile, s.span, current);
        EXPECT_EQ(current, s.detail) << "span " << s.span;
    }
    // With no copy drawn before, the thresholds themselves decide.
    EXPECT_EQ(ChooseDetail(*tile, bevel * 0.99f, -1), 1);
    EXPECT_EQ(ChooseDetail(*tile, coarse * 0.99f, -1), 2);
    EXPECT_EQ(&engine::DetailCopy(*tile, 2), tile->lod->lod);
    EXPECT_EQ(&engine::DetailCopy(*tile, 7), tile->lod->lod) << "past the last copy, the last copy";
}

TEST(MeshDetail, TheCoarseCopyKeepsTheFacesWhereTheRoundedBoxHasThem) {
    const engine::Mesh round = engine::MakeRoundedBoxMesh(glm::vec3(0.96f), 0.13f, 1);
    const engine::Mesh box = engine::MakeCoarseBoxMesh(glm::vec3(0.96f), 0.13f);
    ASSERT_EQ(box.submeshes.size(), 2u);
    EXPECT_EQ(box.indices.size() / 3, 24u);
    const auto& rf = round.submeshes[1];
    const auto& bf = box.submeshes[1];
    ASSERT_EQ(rf.count, bf.count);
    const auto& body = box.submeshes[0];
    for (std::uint32_t k = 0; k < rf.count; ++k) {
        const engine::Vertex& a = round.vertices[round.indices[rf.first + k]];
        const engine::Vertex& b = box.vertices[box.indices[bf.first + k]];
        ASSERT_EQ(a.uv, b.uv) << k;
        ASSERT_EQ(a.normal, b.normal) << k;
        // Seen straight on, the face covers the same part of the side.
        const glm::vec3 acrossA = a.position - a.normal * glm::dot(a.position, a.normal);
        const glm::vec3 acrossB = b.position - b.normal * glm::dot(b.position, b.normal);
        ASSERT_LE(glm::length(acrossA - acrossB), 1e-6f) << k;
        // And it lies a hair proud of the box's side, never inside the box.
        float side = -1.0f;
        for (std::uint32_t i = body.first; i < body.first + body.count; ++i)
            side = std::max(side, glm::dot(box.vertices[box.indices[i]].position, b.normal));
        const float proud = glm::dot(b.position, b.normal) - side;
        EXPECT_GT(proud, 0.0f) << k;
        EXPECT_LT(proud, 0.01f) << k;
    }
}

}  // namespace
