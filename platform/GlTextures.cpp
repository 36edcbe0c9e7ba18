#include "platform/GlInternal.h"
#include "platform/Shaders.h"

#include <stb_image.h>
#include <stb_image_resize.h>

#include <algorithm>
#include <filesystem>

namespace platform::gl {

namespace {

GLuint Compile(GLenum kind, const std::string& src, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {};
        glGetShaderInfoLog(s, sizeof buf - 1, nullptr, buf);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Rows reversed, for GL's bottom-up texture rows.
std::vector<std::uint8_t> Flipped(const std::uint8_t* rgba, int w, int h) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(rgba + static_cast<std::size_t>(h - 1 - y) * row, row, out.data() + static_cast<std::size_t>(y) * row);
    return out;
}

int SizeClass(int w, int h) {
    int m = std::max(w, h), s = 16;
    while (s < m && s < Textures::kMaxLayerSize) s *= 2;
    return s;
}

}  // namespace

GLuint BuildProgram(bool gles, const char* vertex, const char* fragment, std::string& error) {
    std::string head = shaders::Header(gles);
    GLuint vs = Compile(GL_VERTEX_SHADER, head + vertex, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, head + fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {};
        glGetProgramInfoLog(p, sizeof buf - 1, nullptr, buf);
        error = std::string("link: ") + buf;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

bool EnsurePixels(engine::Picture& p, const std::string& assetRoot, std::string& error) {
    auto sane = [&] {
        return p.width > 0 && p.height > 0 && p.width <= 16384 && p.height <= 16384 &&
               p.rgba.size() == static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4;
    };
    if (!p.rgba.empty()) {
        if (sane()) return true;
        error = "picture " + p.path + ": " + std::to_string(p.rgba.size()) + " bytes for " + std::to_string(p.width) +
                "x" + std::to_string(p.height);
        return false;
    }
    if (!p.file.empty()) {
        namespace fs = std::filesystem;
        std::error_code ec;
        std::string file = p.file;
        if (!fs::exists(file, ec) && !assetRoot.empty() && fs::exists(fs::path(assetRoot) / file, ec))
            file = (fs::path(assetRoot) / file).string();
        int w = 0, h = 0, n = 0;
        stbi_uc* data = stbi_load(file.c_str(), &w, &h, &n, 4);
        if (!data) {
            error = "picture " + p.path + ": cannot read " + file + " (" + (stbi_failure_reason() ? stbi_failure_reason() : "?") + ")";
            return false;
        }
        p.width = w;
        p.height = h;
        p.rgba.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        stbi_image_free(data);
        p.loaded = true;
        return true;
    }
    if (p.generate) {
        p.generate(p);
        p.loaded = true;
        if (sane()) return true;
        error = "picture " + p.path + ": the generator made no usable pixels";
        return false;
    }
    error = "picture " + p.path + " has no file and no generator";
    return false;
}

void Textures::Init() {
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const std::uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &copyFbo_);
    GLint v = 0;
    glGetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &v);
    maxLayers_ = std::clamp(v, 8, 256);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &v);
    maxSize_ = std::max(v, 64);
}

void Textures::Release() {
    for (auto& [p, t] : tex2d_) glDeleteTextures(1, &t);
    for (auto& pg : pages_) glDeleteTextures(1, &pg.tex);
    if (white_) glDeleteTextures(1, &white_);
    if (copyFbo_) glDeleteFramebuffers(1, &copyFbo_);
    tex2d_.clear();
    layers_.clear();
    pages_.clear();
    failed_.clear();
    white_ = copyFbo_ = 0;
}

bool Textures::Pixels(engine::Picture* p) {
    if (failed_.count(p)) return false;
    std::string err;
    if (EnsurePixels(*p, assetRoot_ ? *assetRoot_ : std::string(), err)) return true;
    failed_.insert(p);
    if (log_) log_->Write("renderer: " + err);
    return false;
}

void Textures::Forget(engine::Picture* p) {
    // The pixels are on the GPU now; the file or the generator can give them again if needed.
    if (!p->file.empty() || p->generate) {
        p->rgba.clear();
        p->rgba.shrink_to_fit();
        p->loaded = false;
    }
}

GLuint Textures::Get2D(engine::Picture* p) {
    if (!p) return 0;
    if (auto it = tex2d_.find(p); it != tex2d_.end()) return it->second;
    if (!Pixels(p)) return 0;
    int w = p->width, h = p->height;
    std::vector<std::uint8_t> src = p->rgba;
    if (w > maxSize_ || h > maxSize_) {
        float k = static_cast<float>(maxSize_) / static_cast<float>(std::max(w, h));
        int nw = std::max(1, static_cast<int>(static_cast<float>(w) * k)), nh = std::max(1, static_cast<int>(static_cast<float>(h) * k));
        std::vector<std::uint8_t> small(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh) * 4);
        stbir_resize_uint8(src.data(), w, h, 0, small.data(), nw, nh, 0, 4);
        src.swap(small);
        w = nw;
        h = nh;
    }
    auto rows = Flipped(src.data(), w, h);
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    tex2d_[p] = t;
    Forget(p);
    return t;
}

int Textures::PageFor(int size) {
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].size == size && pages_[i].used < pages_[i].capacity) return static_cast<int>(i);
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].size == size && Grow(pages_[i])) return static_cast<int>(i);
    Page pg;
    pg.size = size;
    pg.capacity = std::min(8, maxLayers_);
    glGenTextures(1, &pg.tex);
    glBindTexture(GL_TEXTURE_2D_ARRAY, pg.tex);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, size, size, pg.capacity, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    pages_.push_back(pg);
    return static_cast<int>(pages_.size()) - 1;
}

bool Textures::Grow(Page& page) {
    // Doubles the array and copies the layers over on the GPU, so one size class stays one
    // texture (and one draw) for as long as the hardware allows.
    if (page.capacity >= maxLayers_) return false;
    int cap = std::min(page.capacity * 2, maxLayers_);
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D_ARRAY, t);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, page.size, page.size, cap, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLint prevRead = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &prevRead);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, copyFbo_);
    for (int l = 0; l < page.used; ++l) {
        glFramebufferTextureLayer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, page.tex, 0, l);
        glCopyTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, l, 0, 0, page.size, page.size);
    }
    glFramebufferTextureLayer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, 0, 0, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(prevRead));
    glDeleteTextures(1, &page.tex);
    page.tex = t;
    page.capacity = cap;
    page.dirty = true;
    return true;
}

Textures::Layer Textures::GetLayer(engine::Picture* p) {
    if (!p) return {};
    if (auto it = layers_.find(p); it != layers_.end()) return it->second;
    if (!Pixels(p)) return layers_[p] = Layer{};
    int size = SizeClass(p->width, p->height);
    std::vector<std::uint8_t> rows;
    if (p->width == size && p->height == size) {
        rows = Flipped(p->rgba.data(), size, size);
    } else {
        std::vector<std::uint8_t> sized(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
        stbir_resize_uint8(p->rgba.data(), p->width, p->height, 0, sized.data(), size, size, 0, 4);
        rows = Flipped(sized.data(), size, size);
    }
    int pi = PageFor(size);
    Page& pg = pages_[static_cast<std::size_t>(pi)];
    glBindTexture(GL_TEXTURE_2D_ARRAY, pg.tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, pg.used, size, size, 1, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    Layer l{pi, static_cast<float>(pg.used)};
    ++pg.used;
    pg.dirty = true;
    Forget(p);
    return layers_[p] = l;
}

GLuint Textures::PageTexture(int page) const {
    if (page < 0 || static_cast<std::size_t>(page) >= pages_.size()) return 0;
    return pages_[static_cast<std::size_t>(page)].tex;
}

void Textures::FinishUploads() {
    for (auto& pg : pages_) {
        if (!pg.dirty) continue;
        glBindTexture(GL_TEXTURE_2D_ARRAY, pg.tex);
        glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        pg.dirty = false;
    }
}

}  // namespace platform::gl
