// An offscreen display and a few scene builders for the renderer tests. A test skips only
// when no GL context can be made at all.
#pragma once

#include "platform/GlRenderer.h"
#include "platform/Platform.h"

#include "engine/UI.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Frame {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;  // rows top first
    // A pixel by screen coordinates with the origin at the bottom left.
    glm::ivec4 at(int x, int y) const {
        const std::uint8_t* p = &px[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

inline bool Near(glm::ivec4 a, glm::ivec4 b, int tol = 6) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

class RenderTest : public ::testing::Test {
protected:
    static constexpr int kW = 320, kH = 240;
    engine::World w;
    std::unique_ptr<platform::Display> display;

    void Open(platform::GlApi api = platform::GlApi::Any) {
        std::string err;
        display = platform::OpenOffscreen(w, kW, kH, err, api);
        if (!display) GTEST_SKIP() << "no GL context: " << err;
    }
    void SetUp() override { Open(); }

    platform::GlRenderer& gl() { return dynamic_cast<platform::GlRenderer&>(w.renderer()); }

    Frame Draw() {
        w.Step(1.0f / 60.0f);
        Frame f;
        std::string err;
        EXPECT_TRUE(gl().ReadFrame(f.px, f.w, f.h, err)) << err;
        return f;
    }

    // A camera at z = -dist looking along +Z (screen right is +X), clearing to clear.
    engine::Camera* MakeCamera(glm::vec4 clear = {0, 0, 0, 1}, float dist = 6.0f) {
        auto* o = w.Create("Camera");
        o->tag = "MainCamera";
        o->setPosition({0, 0, -dist});
        auto* c = o->AddComponent<engine::Camera>();
        c->clearColor = clear;
        return c;
    }

    engine::Material* Flat(const std::string& path, glm::vec4 color, bool unlit = true) {
        auto* m = w.resources.AddMaterial(path);
        m->color = color;
        m->unlit = unlit;
        return m;
    }

    engine::MeshRenderer* MakeBox(const std::string& name, glm::vec3 pos, engine::Material* m, glm::vec3 size = glm::vec3(1)) {
        auto* mesh = w.resources.GetMesh("box" + std::to_string(size.x) + std::to_string(size.y) + std::to_string(size.z));
        if (!mesh)
            mesh = w.resources.AddMesh("box" + std::to_string(size.x) + std::to_string(size.y) + std::to_string(size.z),
                                       engine::MakeBoxMesh(size));
        auto* o = w.Create(name);
        o->setPosition(pos);
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = mesh;
        r->SetMaterial(0, m);
        return r;
    }

    engine::GameObject* MakeCanvas() {
        auto* o = w.Create("Canvas");
        auto* c = o->AddComponent<engine::Canvas>();
        c->referenceHeight = static_cast<float>(kH);  // reference pixels are screen pixels
        return o;
    }
};
