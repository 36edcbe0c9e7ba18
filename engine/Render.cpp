#include "engine/Render.h"

#include "engine/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

void MeshRenderer::SetMaterial(int slot, Material* m) {
    if (slot < 0) return;
    if (materials.size() <= static_cast<size_t>(slot)) materials.resize(static_cast<size_t>(slot) + 1, nullptr);
    materials[static_cast<size_t>(slot)] = m;
}

glm::mat4 Camera::View() const {
    const GameObject* o = gameObject();
    glm::vec3 p = o->position();
    glm::quat q = o->rotation();
    // The camera looks along its +Z with +X to the right of the screen (a left-handed view,
    // as the level coordinates were authored); mirroring X after glm's right-handed lookAt
    // gives that. Backends therefore treat clockwise triangles as front faces.
    glm::vec3 f = q * glm::vec3(0, 0, 1), u = q * glm::vec3(0, 1, 0);
    return glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)) * glm::lookAt(p, p + f, u);
}

glm::mat4 Camera::Projection(float aspect) const {
    if (orthographic)
        return glm::ortho(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize, orthographicSize,
                          nearClip, farClip);
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Ray Camera::ScreenPointToRay(glm::vec2 px) const {
    World& w = world();
    glm::vec2 size(static_cast<float>(w.screenSize.x) * viewport.z, static_cast<float>(w.screenSize.y) * viewport.w);
    glm::vec2 org(static_cast<float>(w.screenSize.x) * viewport.x, static_cast<float>(w.screenSize.y) * viewport.y);
    float aspect = size.y > 0 ? size.x / size.y : 1.0f;
    glm::vec2 ndc = (px - org) / glm::max(size, glm::vec2(1.0f)) * 2.0f - 1.0f;
    glm::mat4 inv = glm::inverse(Projection(aspect) * View());
    glm::vec4 a = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 b = inv * glm::vec4(ndc, 1.0f, 1.0f);
    glm::vec3 pa = glm::vec3(a) / a.w, pb = glm::vec3(b) / b.w;
    Ray r;
    r.origin = orthographic ? pa : gameObject()->position();
    r.direction = glm::normalize(pb - pa);
    return r;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& p) const {
    World& w = world();
    glm::vec2 size(static_cast<float>(w.screenSize.x) * viewport.z, static_cast<float>(w.screenSize.y) * viewport.w);
    float aspect = size.y > 0 ? size.x / size.y : 1.0f;
    glm::vec4 c = Projection(aspect) * View() * glm::vec4(p, 1.0f);
    glm::vec3 ndc = glm::vec3(c) / (c.w != 0 ? c.w : 1.0f);
    glm::vec3 local = gameObject()->InverseTransformPoint(p);
    return {(ndc.x * 0.5f + 0.5f) * size.x + static_cast<float>(w.screenSize.x) * viewport.x,
            (ndc.y * 0.5f + 0.5f) * size.y + static_cast<float>(w.screenSize.y) * viewport.y, local.z};
}

void RenderScale::Change(float to) {
    scale_ = to;
    calm_ = 0;
    over_ = 0;
    settling_ = true;
}

float RenderScale::Frame(float ms) {
    window_.push_back(ms);
    if (static_cast<int>(window_.size()) < kWindow) return scale_;
    std::nth_element(window_.begin(), window_.begin() + kWindow / 2, window_.end());
    float median = window_[kWindow / 2];
    window_.clear();
    if (settling_) {
        // The first frames at a new scale build its framebuffer and, on a software
        // rasteriser, its shader variants: not a fair judge of it.
        settling_ = false;
        return scale_;
    }
    if (hold_ > 0) --hold_;
    if (downFrom_ > 0.0f) {
        float from = downFrom_;
        downFrom_ = 0.0f;
        if (median > downMedian_ * kGainNeeded && median > kOverMs) {
            // Fewer pixels did not make the frame cheaper: back to the sharper picture, and
            // no other try for a long while.
            Change(from);
            hold_ = kLongestWait;
            steppedUp_ = false;
            return scale_;
        }
    }
    if (median > kOverMs) {
        if (steppedUp_) {
            // The step up proved too much: back at once, and wait longer before the next.
            wait_ = std::min(wait_ * 2, kLongestWait);
            steppedUp_ = false;
            Change(std::max(kFloor, scale_ - kStep));
            return scale_;
        }
        if (++over_ < kOverWindows || hold_ > 0 || scale_ <= kFloor) return scale_;
        // The pixels cost about the square of the scale: step by what the overrun asks,
        // at least one step.
        float want = scale_ * std::sqrt(kBudgetMs / median);
        float next = std::max(kFloor, std::min(scale_ - kStep, std::round(want / kStep) * kStep));
        downFrom_ = scale_;
        downMedian_ = median;
        Change(next);
        return scale_;
    }
    over_ = 0;
    steppedUp_ = false;
    if (scale_ < 1.0f && ++calm_ >= wait_) {
        Change(std::min(1.0f, scale_ + kStep));
        steppedUp_ = true;
    }
    return scale_;
}

Camera* Camera::main(World& w) {
    // Through the world's camera list rather than a walk of the tree; of several tagged
    // cameras the one a walk would meet first wins.
    Camera* found = nullptr;
    std::vector<size_t> best, path;
    for (Camera* c : w.cameras()) {
        GameObject* o = c->gameObject();
        if (!c->enabled || o->tag != "MainCamera" || !w.InTree(o) || !o->activeInHierarchy())
            continue;
        w.TreePath(o, path);
        if (!found || path < best) {
            found = c;
            best = path;
        }
    }
    return found;
}

}  // namespace engine
