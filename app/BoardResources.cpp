#include "app/BoardResources.h"

#include "board/MakeCube.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "state/Themes.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

// The tile is a 0.96 unit cube in a grid of 1 unit cells, built small and scaled up so
// that the removal's fixed shrink per frame takes about 14 frames.
constexpr float kTileEdge = 0.96f / kTileBodyScale;

glm::vec3 Hls(float h, float l, float s) {
    auto hue = [&](float m1, float m2, float t) {
        t -= std::floor(t);
        if (t < 1.0f / 6.0f) return m1 + (m2 - m1) * t * 6.0f;
        if (t < 0.5f) return m2;
        if (t < 2.0f / 3.0f) return m1 + (m2 - m1) * (2.0f / 3.0f - t) * 6.0f;
        return m1;
    };
    float m2 = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
    float m1 = 2.0f * l - m2;
    return {hue(m1, m2, h + 1.0f / 3.0f), hue(m1, m2, h), hue(m1, m2, h - 1.0f / 3.0f)};
}

// Colour i of the plain set: golden-ratio steps round the wheel, lightness and saturation
// on short cycles of their own so that neighbours differ in more than hue.
glm::vec4 PlainColour(int i) {
    const float lights[] = {0.52f, 0.62f, 0.44f, 0.68f, 0.57f};
    const float sats[] = {0.50f, 0.64f, 0.42f, 0.58f};
    float h = std::fmod(0.02f + static_cast<float>(i) * 0.61803398875f, 1.0f);
    return glm::vec4(Hls(h, lights[i % 5], sats[i % 4]), 1.0f);
}

// A stand-in face: ivory with a coloured disc, one colour per face index and theme.
engine::Picture* PlaceholderFace(engine::Resources& res, const std::string& path, int theme, int face) {
    if (auto* p = res.GetPicture(path)) return p;
    engine::Picture pic;
    glm::vec4 c = PlainColour(face * 7 + theme * 3);
    pic.generate = [c](engine::Picture& p) {
        const int n = 32;
        p.width = p.height = n;
        p.rgba.assign(static_cast<std::size_t>(n) * n * 4, 255);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = static_cast<float>(x) - 15.5f, dy = static_cast<float>(y) - 15.5f;
                std::size_t o = (static_cast<std::size_t>(y) * n + static_cast<std::size_t>(x)) * 4;
                glm::vec3 ivory{0.96f, 0.93f, 0.84f};
                glm::vec3 v = dx * dx + dy * dy < 100.0f ? glm::vec3(c) : ivory;
                for (int k = 0; k < 3; ++k) p.rgba[o + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v[k] * 255.0f);
            }
        p.loaded = true;
    };
    return res.AddPicture(path, std::move(pic));
}

void RegisterFaceMaterials(engine::Resources& res) {
    for (int theme = 0; theme < themes::kCount; ++theme)
        for (int face = 0; face < MakeCube::kFaces; ++face) {
            std::string path = MakeCube::FaceMaterialPath(theme, face);
            engine::Material m;
            m.texture = PlaceholderFace(res, path, theme, face);
            res.AddMaterial(path, m);
        }
}

void RegisterGenelMaterials(engine::Resources& res) {
    const std::string edge = "CellMaterials/Genel/mjpng_xx";
    engine::Material e;
    e.texture = res.GetPicture(edge);
    if (!e.texture) e.color = {0.18f, 0.55f, 0.42f, 1.0f};  // jade back and edges
    res.AddMaterial(edge, e);
    for (int i = 0; i < MakeCube::TextureColorMax; ++i) {
        std::string path = "CellMaterials/Genel/mp_mat_" + std::to_string(i);
        engine::Material m;
        m.texture = res.GetPicture(path);
        if (!m.texture) m.color = PlainColour(i);
        res.AddMaterial(path, m);
    }
}

}  // namespace

void RegisterBoardResources(engine::World& w) {
    engine::Resources& res = w.resources;
    // Small on screen a tile takes its bevel copy: 44 triangles instead of 92, which a large
    // level (and a software rasteriser, keeping every binned triangle until the frame is
    // drawn) feels.
    engine::Mesh* body = res.RoundedBox("MjCubeBox", glm::vec3(kTileEdge), kTileEdge * 0.14f, 2);

    res.RegisterPrefab("MjCube/MjCubeBox__space", [body](engine::World& world) {
        engine::GameObject* o = world.Create("MjCubeBox__space");
        o->localScale = glm::vec3(kTileBodyScale);
        auto* mr = o->AddComponent<engine::MeshRenderer>();
        mr->mesh = body;
        mr->materials.assign(2, nullptr);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->size = glm::vec3(kTileEdge);
        return o;
    });
    res.RegisterPrefab("Playing/PjMastObj", [](engine::World& world) {
        engine::GameObject* outer = world.Create("PjMastObj");
        world.Create("MjMastObj", outer);
        return outer;
    });

    RegisterFaceMaterials(res);
    RegisterGenelMaterials(res);
}
