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

void RenderScale::Change(float to, Judging judging, float median) {
    from_ = scale_;
    before_ = median;
    judging_ = judging;
    // A try of full scale from below it is settled and judged on short windows: on a device
    // far too slow for it, a long one would be seconds of a stalled game.
    windowFrames_ = judging == Judging::Full ? kTryWindow : kWindow;
    scale_ = to;
    calm_ = 0;
    over_ = 0;
    settling_ = true;
}

void RenderScale::Judge(float median) {
    Judging was = judging_;
    judging_ = Judging::None;
    if (median <= kOverMs) return;  // within budget: whatever the step, it stays
    if (was == Judging::Down && median > before_ * kGainNeeded) {
        // Fewer pixels did not make the frame cheaper: back to the sharper picture, and no
        // other try for a long while.
        Change(from_, Judging::None, median);
        hold_ = kLongestWait;
    } else if (was != Judging::Down && median > before_ * kNoDearer) {
        // The sharper picture proved dearer: back at once, and wait longer before the next.
        int& wait = was == Judging::Full ? tryWait_ : wait_;
        wait = std::min(wait * 2, kLongestWait);
        Change(from_, Judging::None, median);
    } else if (was == Judging::Full) {
        // Full scale costs no more than the scaled picture did: the scaling was the price.
        hold_ = kLongestWait;
    }
}

float RenderScale::Frame(float ms) {
    window_.push_back(ms);
    if (static_cast<int>(window_.size()) < windowFrames_) return scale_;
    auto mid = window_.begin() + static_cast<std::ptrdiff_t>(window_.size() / 2);
    std::nth_element(window_.begin(), mid, window_.end());
    float median = *mid;
    window_.clear();
    if (settling_) {
        // The first frames at a new scale build its framebuffer and, on a software
        // rasteriser, its shader variants: not a fair judge of it.
        settling_ = false;
        return scale_;
    }
    if (hold_ > 0) --hold_;
    if (judging_ != Judging::None) {
        windowFrames_ = kWindow;
        Judge(median);
        return scale_;
    }
    if (median > kOverMs) {
        calm_ = 0;
        bool full = scale_ >= 1.0f;
        if (!full || median > kLeaveFullMs) ++over_;
        else over_ = 0;
        if (over_ >= (full ? kLeaveFullWindows : kOverWindows) && hold_ == 0 && scale_ > kFloor) {
            // The pixels cost about the square of the scale: step by what the overrun asks,
            // at least one step.
            float want = scale_ * std::sqrt(kBudgetMs / median);
            float next = std::max(kFloor, std::min(scale_ - kStep, std::round(want / kStep) * kStep));
            Change(next, Judging::Down, median);
        } else if (scale_ < 1.0f && over_ >= tryWait_) {
            Change(1.0f, Judging::Full, median);
        }
        return scale_;
    }
    over_ = 0;
    if (scale_ < 1.0f && ++calm_ >= wait_) Change(std::min(1.0f, scale_ + kStep), Judging::Up, median);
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
