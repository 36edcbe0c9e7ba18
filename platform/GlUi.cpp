// The UI pass: canvases over the scene, in pixels with the origin at the bottom left.
#include "platform/GlRendererImpl.h"
#include "platform/Shaders.h"

#include "engine/UI.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

using namespace engine;

void GlRenderer::Impl::UploadGlyphs() {
    if (!font.dirty() || !fontTex) return;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, fontTex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (fontTexSize != font.size()) {
        // First glyphs, or the atlas grew (then all of it is dirty): storage of its size.
        fontTexSize = font.size();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, fontTexSize, fontTexSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    }
    int y0 = font.dirtyY0(), y1 = font.dirtyY1();
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, font.size(), y1 - y0, GL_RED, GL_UNSIGNED_BYTE,
                    font.pixels() + static_cast<std::size_t>(y0) * static_cast<std::size_t>(font.size()));
    font.ClearDirty();
    uiGlyphsUploaded = true;
}

void GlRenderer::Impl::UiFlush(std::size_t count, bool uploadGlyphs) {
    count = std::min(count, uiVerts.size());
    if (uploadGlyphs) UploadGlyphs();
    if (count == 0) return;
    UiVertices(count);
    UiDrawRange(0, count / 4, uiImage);
    uiVerts.erase(uiVerts.begin(), uiVerts.begin() + static_cast<std::ptrdiff_t>(count));
}

void GlRenderer::Impl::UiVertices(std::size_t count) {
    std::size_t quads = count / 4;
    if (quads > uiQuadsCap) {
        // One index buffer for the largest batch seen, quads as two triangles each.
        uiQuadsCap = std::max<std::size_t>(quads, std::max<std::size_t>(uiQuadsCap * 2, 256));
        std::vector<std::uint32_t> idx;
        idx.reserve(uiQuadsCap * 6);
        for (std::uint32_t q = 0; q < uiQuadsCap; ++q)
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(q * 4 + k);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiEbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    }
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(gl::UiVertex)), uiVerts.data(), GL_STREAM_DRAW);
}

void GlRenderer::Impl::UiDrawRange(std::size_t firstQuad, std::size_t endQuad, GLuint image) {
    if (firstQuad >= endQuad) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, image ? image : textures.white());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, fontTex ? fontTex : textures.white());
    // Runs of one kind, each with its program, in the order they were queued.
    auto kindOf = [&](std::size_t q) { return static_cast<int>(uiVerts[q * 4].kind + 0.5f); };
    for (std::size_t q = firstQuad; q < endQuad;) {
        int kind = kindOf(q);
        std::size_t end = q + 1;
        while (end < endQuad && kindOf(end) == kind) ++end;
        if (kind != uiKind) {
            glUseProgram(kind == 1 ? uiTextProg : kind == 2 ? uiColourProg : uiProg);
            uiKind = kind;
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - q) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(q * 6 * sizeof(std::uint32_t)));
        ++current.drawCalls;
        q = end;
    }
    current.triangles += static_cast<long long>((endQuad - firstQuad) * 2);
}

void GlRenderer::Impl::UiQuad(const Rect& r, glm::vec4 c, float radius, GLuint image) {
    if (r.w <= 0.0f || r.h <= 0.0f || c.a <= 0.0f) return;
    // A plain colour reads no picture: it joins whatever batch is open.
    if (image && image != uiImage) {
        if (uiBuilding) uiBatches.push_back({uiVerts.size() / 4, uiImage});
        else UiFlush(uiVerts.size(), true);
        uiImage = image;
    }
    float hw = r.w * 0.5f, hh = r.h * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min(hw, hh));
    float kind = image ? 0.0f : 2.0f;
    auto v = [&](float x, float y, float u, float t, float lx, float ly) {
        uiVerts.push_back({x, y, u, t, c.r, c.g, c.b, c.a, lx, ly, hw, hh, radius, kind});
    };
    v(r.x, r.y, 0, 0, -hw, -hh);
    v(r.x + r.w, r.y, 1, 0, hw, -hh);
    v(r.x + r.w, r.y + r.h, 1, 1, hw, hh);
    v(r.x, r.y + r.h, 0, 1, -hw, hh);
}

void GlRenderer::Impl::UiText(const Rect& r, const Text& t, glm::vec4 c, float scale, const std::string& assetRoot) {
    if (t.text.empty() || c.a <= 0.0f) return;
    if (!fontTried) {
        fontTried = true;
        std::string err;
        if (font.Load(DefaultFontCandidates(assetRoot), err)) {
            glGenTextures(1, &fontTex);
            glBindTexture(GL_TEXTURE_2D, fontTex);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            if (log) log->Write("renderer: font " + font.primaryFile());
        } else if (log) {
            log->Write("renderer: texts are not drawn: " + err);
        }
    }
    if (!font.loaded()) return;
    // A text is laid out again only when it, its box or the atlas changed: most of a
    // screen's texts stand still from frame to frame.
    float px = t.drawnSize() * scale;
    gl::TextLayout& cached = textLayouts[&t];
    cached.frame = frames;
    bool same = cached.generation == font.generation() && cached.px == px && cached.bold == t.bold &&
                cached.align == t.align && cached.rect.x == r.x && cached.rect.y == r.y && cached.rect.w == r.w &&
                cached.rect.h == r.h && cached.text == t.text;
    if (!same) {
        std::size_t before = uiVerts.size();
        std::uint64_t gen = font.generation();
        cached.glyphs.clear();
        LayoutText(font, DecodeUtf8(t.text), px, t.bold, t.align, r, cached.glyphs);
        // The atlas started again for this text: what was queued before still needs the old
        // atlas, which is what the GL texture holds until the next upload.
        if (font.generation() != gen && before > 0) {
            if (uiBuilding) uiRestarted = true;
            else UiFlush(before, false);
        }
        cached.generation = font.generation();
        cached.px = px;
        cached.bold = t.bold;
        cached.align = t.align;
        cached.rect = r;
        cached.text = t.text;
    }
    const std::vector<PlacedGlyph>& glyphs = cached.glyphs;
    for (auto& g : glyphs) {
        auto v = [&](float x, float y, float u, float tv) {
            uiVerts.push_back({x, y, u, tv, c.r, c.g, c.b, c.a, 0, 0, 0, 0, 0, 1.0f});
        };
        v(g.x0, g.y0, g.u0, g.v1);
        v(g.x1, g.y0, g.u1, g.v1);
        v(g.x1, g.y1, g.u1, g.v0);
        v(g.x0, g.y1, g.u0, g.v0);
    }
}

void GlRenderer::Impl::UiWalk(GameObject* o, GameObject* canvasRoot, glm::vec4 tint, float scale,
                              const std::string& assetRoot) {
    if (!o->activeSelf() || o->destroyPending()) return;
    // One look at the object's components for all the kinds the pass draws.
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    UIRect* rect = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;
    for (auto& c : o->components()) {
        Component* comp = c.get();
        if (auto* nested = dynamic_cast<Canvas*>(comp)) {
            if (!canvas) canvas = nested;
        } else if (auto* b = dynamic_cast<Button*>(comp)) {
            if (!button) button = b;
        } else if (auto* u = dynamic_cast<UIRect*>(comp)) {
            if (!rect) rect = u;
        } else if (auto* i = dynamic_cast<Image*>(comp)) {
            if (!image) image = i;
        } else if (auto* t = dynamic_cast<Text*>(comp)) {
            if (!text) text = t;
        }
    }
    if (o != canvasRoot && canvas && canvas->enabled) return;  // drawn in its own turn
    if (button && button->enabled)
        tint *= !button->interactable ? button->disabledColor : (button->pressed ? button->pressedColor : button->normalColor);
    if (rect && rect->enabled) {
        Rect r = rect->ScreenRect();
        if (image && image->enabled) {
            GLuint tex = image->picture ? textures.Get2D(image->picture, {r.w, r.h}) : 0;
            UiQuad(r, image->color * tint, image->cornerRadius * scale, tex);
        }
        if (text && text->enabled) UiText(r, *text, text->color * tint, scale, assetRoot);
    }
    for (auto* ch : o->children()) UiWalk(ch, canvasRoot, tint, scale, assetRoot);
}

void GlRenderer::Impl::UiCanvases(World& w) {
    struct Entry {
        Canvas* canvas;
        std::vector<std::size_t> treePath;  // ties in sortOrder go in tree order
    };
    std::vector<Entry> entries;
    for (Canvas* c : w.canvases()) {
        GameObject* o = c->gameObject();
        if (!c->enabled || !w.InTree(o) || !o->activeInHierarchy() || o->GetComponent<Canvas>() != c) continue;
        entries.push_back({c, {}});
        w.TreePath(o, entries.back().treePath);
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.canvas->sortOrder != b.canvas->sortOrder ? a.canvas->sortOrder < b.canvas->sortOrder
                                                          : a.treePath < b.treePath;
    });
    uiCanvases.clear();
    for (const Entry& e : entries) uiCanvases.push_back(e.canvas);
}

void GlRenderer::Impl::UiState() {
    glViewport(0, 0, screenSize.x, screenSize.y);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiTextProg);
    glUniform2f(uiTextScreen, static_cast<float>(screenSize.x), static_cast<float>(screenSize.y));
    glUseProgram(uiColourProg);
    glUniform2f(uiColourScreen, static_cast<float>(screenSize.x), static_cast<float>(screenSize.y));
    glUseProgram(uiProg);
    glUniform2f(uiScreen, static_cast<float>(screenSize.x), static_cast<float>(screenSize.y));
    uiKind = 0;
}

void GlRenderer::Impl::UiWalkCanvases(World& w) {
    for (Canvas* c : uiCanvases) {
        GameObject* root = c->gameObject();
        UiWalk(root, root, glm::vec4(1.0f), c->scale(w), w.resources.assetRoot);
    }
    // The keyboard's rings go over everything: a bright band between two dark edges reads on
    // the ivory faces, the water and the dark panels alike.
    for (const Ring& ring : w.rings) {
        const float bw = std::max(ring.width, 1.0f), dw = std::max(1.0f, std::round(bw * 0.5f));
        auto grown = [&](float by) {
            return Rect{ring.box.x - by, ring.box.y - by, ring.box.w + 2 * by, ring.box.h + 2 * by};
        };
        const float gap = bw;
        UiRing(grown(gap + bw + dw), {0.03f, 0.04f, 0.08f, 0.9f}, ring.radius + gap + bw + dw, bw + 2 * dw);
        UiRing(grown(gap + bw), {0.30f, 0.88f, 1.0f, 1.0f}, ring.radius + gap + bw, bw);
    }
}

void GlRenderer::Impl::UiRing(const Rect& r, glm::vec4 c, float radius, float width) {
    if (r.w <= 0.0f || r.h <= 0.0f || c.a <= 0.0f) return;
    float hw = r.w * 0.5f, hh = r.h * 0.5f;
    radius = std::clamp(radius, 1.0f, std::min(hw, hh));
    // A plain colour whose picture coordinates are the band's width, negative: the colour
    // program then keeps only the band inside the rounded edge.
    auto v = [&](float x, float y, float lx, float ly) {
        uiVerts.push_back({x, y, -width, -width, c.r, c.g, c.b, c.a, lx, ly, hw, hh, radius, 2.0f});
    };
    v(r.x, r.y, -hw, -hh);
    v(r.x + r.w, r.y, hw, -hh);
    v(r.x + r.w, r.y + r.h, hw, hh);
    v(r.x, r.y + r.h, -hw, hh);
}

void GlRenderer::Impl::BuildUi(World& w) {
    // Laid out before the scene is drawn: new glyphs then go to the atlas's texture while no
    // draw of this frame reads it. Uploaded between draws that read it, a software
    // rasteriser first finishes every draw queued so far (a new screen's first frame waited
    // a dozen milliseconds for that, once per picture it showed).
    uiBatches.clear();
    uiVerts.clear();
    uiImage = 0;
    uiRestarted = false;
    if (frames % kTextLayoutSweepFrames == 0)
        std::erase_if(textLayouts, [&](const auto& e) { return e.second.frame + kTextLayoutSweepFrames < frames; });
    UiCanvases(w);
    if (uiCanvases.empty()) return;
    uiBuilding = true;
    UiWalkCanvases(w);
    uiBuilding = false;
    uiBatches.push_back({uiVerts.size() / 4, uiImage});
    if (uiRestarted) {
        // The atlas filled up and started again within the frame: the texts queued before
        // need the old atlas, so this frame draws its UI as it goes, after the scene.
        uiBatches.clear();
        uiVerts.clear();
        uiImage = 0;
        return;
    }
    UploadGlyphs();
}

void GlRenderer::Impl::UiDrawBatches() {
    UiVertices(uiVerts.size());
    std::size_t first = 0;
    for (const UiBatch& b : uiBatches) {
        UiDrawRange(first, b.endQuad, b.image);
        first = b.endQuad;
    }
}

bool GlRenderer::Impl::EnsureUiLayer() {
    if (uiLayer.fbo && uiLayer.size == screenSize) return true;
    DeleteUiLayer();
    glGenTextures(1, &uiLayer.tex);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, uiLayer.tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, screenSize.x, screenSize.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &uiLayer.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, uiLayer.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, uiLayer.tex, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) {
        if (log) log->Write("renderer: the UI is drawn every frame: no layer of the screen's size");
        DeleteUiLayer();
        return false;
    }
    uiLayer.size = screenSize;
    return true;
}

void GlRenderer::Impl::DeleteUiLayer() {
    if (uiLayer.fbo) glDeleteFramebuffers(1, &uiLayer.fbo);
    if (uiLayer.tex) glDeleteTextures(1, &uiLayer.tex);
    uiLayer.fbo = uiLayer.tex = 0;
    uiLayer.size = glm::ivec2(0);
    uiLayer.valid = false;
}

bool GlRenderer::Impl::UiSameAsLayer() const {
    const UiLayer& l = uiLayer;
    if (!l.valid || l.size != screenSize || uiGlyphsUploaded || l.textureChanges != textures.changes()) return false;
    if (l.verts.size() != uiVerts.size() || l.batches.size() != uiBatches.size()) return false;
    for (std::size_t i = 0; i < uiBatches.size(); ++i)
        if (l.batches[i].endQuad != uiBatches[i].endQuad || l.batches[i].image != uiBatches[i].image) return false;
    return uiVerts.empty() || std::memcmp(l.verts.data(), uiVerts.data(), uiVerts.size() * sizeof(gl::UiVertex)) == 0;
}

void GlRenderer::Impl::UiCover() {
    // The blocks any quad of the layer reaches, as runs along each row of blocks: the layer is
    // laid over those alone, so the scene's pixels where no UI is are neither read nor blended.
    const int bw = (screenSize.x + kUiLayerBlock - 1) / kUiLayerBlock, bh = (screenSize.y + kUiLayerBlock - 1) / kUiLayerBlock;
    std::vector<std::uint8_t> used(static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh), 0);
    const auto& v = uiLayer.verts;
    for (std::size_t q = 0; q + 3 < v.size(); q += 4) {
        float x0 = v[q].x, x1 = v[q].x, y0 = v[q].y, y1 = v[q].y;
        for (std::size_t k = 1; k < 4; ++k) {
            x0 = std::min(x0, v[q + k].x);
            x1 = std::max(x1, v[q + k].x);
            y0 = std::min(y0, v[q + k].y);
            y1 = std::max(y1, v[q + k].y);
        }
        const int bx0 = std::clamp(static_cast<int>(std::floor(x0)) / kUiLayerBlock, 0, bw - 1);
        const int bx1 = std::clamp(static_cast<int>(std::ceil(x1)) / kUiLayerBlock, 0, bw - 1);
        const int by0 = std::clamp(static_cast<int>(std::floor(y0)) / kUiLayerBlock, 0, bh - 1);
        const int by1 = std::clamp(static_cast<int>(std::ceil(y1)) / kUiLayerBlock, 0, bh - 1);
        if (x1 <= 0.0f || y1 <= 0.0f || x0 >= static_cast<float>(screenSize.x) || y0 >= static_cast<float>(screenSize.y)) continue;
        for (int by = by0; by <= by1; ++by)
            for (int bx = bx0; bx <= bx1; ++bx) used[static_cast<std::size_t>(by * bw + bx)] = 1;
    }
    uiLayer.cover.clear();
    const float W = static_cast<float>(screenSize.x), H = static_cast<float>(screenSize.y);
    for (int by = 0; by < bh; ++by)
        for (int bx = 0; bx < bw;) {
            if (!used[static_cast<std::size_t>(by * bw + bx)]) {
                ++bx;
                continue;
            }
            int end = bx;
            while (end < bw && used[static_cast<std::size_t>(by * bw + end)]) ++end;
            const float x0 = static_cast<float>(bx * kUiLayerBlock), x1 = std::min(W, static_cast<float>(end * kUiLayerBlock));
            const float y0 = static_cast<float>(by * kUiLayerBlock), y1 = std::min(H, static_cast<float>((by + 1) * kUiLayerBlock));
            auto corner = [&](float x, float y) {
                uiLayer.cover.push_back({x, y, x / W, y / H, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0});
            };
            corner(x0, y0);
            corner(x1, y0);
            corner(x1, y1);
            corner(x0, y1);
            bx = end;
        }
}

void GlRenderer::Impl::UiComposite() {
    // The layer holds colours already weighted by their cover (drawn over clear black with
    // the UI's own blending), so it goes over the scene as the quads would have, one by one.
    if (uiLayer.cover.empty()) return;
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    uiVerts.assign(uiLayer.cover.begin(), uiLayer.cover.end());
    UiVertices(uiVerts.size());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, uiLayer.tex);
    if (uiKind != 0) {
        glUseProgram(uiProg);
        uiKind = 0;
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(uiVerts.size() / 4 * 6), GL_UNSIGNED_INT, nullptr);
    ++current.drawCalls;
    current.triangles += static_cast<long long>(uiVerts.size() / 4 * 2);
    uiVerts.clear();
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlRenderer::Impl::DrawUi(World& w) {
    const bool glyphsUploaded = uiGlyphsUploaded;
    uiGlyphsUploaded = false;
    if (uiCanvases.empty()) return;
    UiState();
    if (uiBatches.empty()) {
        // Built as it goes (the atlas started again while the frame was laid out).
        uiLayer.valid = false;
        UiWalkCanvases(w);
        UiFlush(uiVerts.size(), true);
        glActiveTexture(GL_TEXTURE0);
        return;
    }
    uiGlyphsUploaded = glyphsUploaded;
    const bool same = UiSameAsLayer();
    uiGlyphsUploaded = false;
    if (!same) {
        const GLuint target = direct || uiOnWindow ? 0 : fbo;
        if (!EnsureUiLayer()) {
            glBindFramebuffer(GL_FRAMEBUFFER, target);
            UiDrawBatches();
            uiVerts.clear();
            uiBatches.clear();
            glActiveTexture(GL_TEXTURE0);
            return;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, uiLayer.fbo);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        UiDrawBatches();
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        std::swap(uiLayer.verts, uiVerts);
        uiLayer.batches = uiBatches;
        uiLayer.textureChanges = textures.changes();
        uiLayer.valid = true;
        UiCover();
    }
    uiVerts.clear();
    uiBatches.clear();
    UiComposite();
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace platform
