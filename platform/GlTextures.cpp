/*
 * Turns pictures into GL textures and compiles shader programs. A picture's pixels come from
 * memory, a file or a generator by way of EnsurePixels, are flipped to GL's row order, resized
 * where needed and uploaded with mipmaps built on the CPU. Textures keeps two stores keyed by
 * picture pointer: separate 2D textures sized to how large they are drawn, and square layers
 * packed into array pages by size class. After an upload, pixels that can be made again are
 * dropped. Init must run with a GL context before the rest, EndFrame ages and trims the stores,
 * and a change counter tells users of the textures that something was replaced.
 */
#include "platform/GlInternal.h"
#include "platform/Shaders.h"

#include "engine/InputFiles.h"

#include <stb_image.h>
#include <stb_image_resize.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace platform::gl {

namespace {

// Returns 0 with the driver's log in error on failure, leaving no shader object behind; on success
// the caller owns the shader.
GLuint Compile(GLenum kind, const std::string& src, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled and one byte longer than what GL may write, so a driver that writes no log
        // still leaves an empty string to append.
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
    // With h = 3, output row 0 takes source row 2, row 1 takes row 1 and row 2 takes row 0. The
    // source must hold w * h * 4 bytes with no padding between rows.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(rgba + static_cast<std::size_t>(h - 1 - y) * row, row, out.data() + static_cast<std::size_t>(y) * row);
    return out;
}

// Calls f(level, width, height, pixels) for the picture and each smaller mipmap level down to
// 1x1, every level half the one above (rounded down, at least 1) as GL sizes them. Made here
// rather than by glGenerateMipmap, which on software drivers compiles a blit shader and
// reallocates the texture with room for the levels.
template <class F>
void ForEachLevel(const std::uint8_t* rgba, int w, int h, F f) {
    // Level 0 is the caller's own buffer, passed on uncopied. Pixels given to f last only for that
    // call, since the buffers of later levels are reused.
    f(0, w, h, rgba);
    std::vector<std::uint8_t> a, b;
    const std::uint8_t* src = rgba;
    // A 5x3 picture gives 5x3, 2x1 and 1x1. The loop goes on until both sides are 1, so a long
    // thin picture keeps halving its long side while the short one stays at 1.
    for (int level = 1; w > 1 || h > 1; ++level) {
        int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        b.resize(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh) * 4);
        stbir_resize_uint8(src, w, h, 0, b.data(), nw, nh, 0, 4);
        f(level, nw, nh, b.data());
        // The level just made becomes the source of the next one, and the older buffer is resized
        // for output. Source and target must be different vectors, because resizing b may move its
        // storage.
        a.swap(b);
        src = a.data();
        w = nw;
        h = nh;
    }
}

// Levels from size down to 1 inclusive: 16 gives 16, 8, 4, 2, 1, so 5. It has to agree with the
// levels ForEachLevel produces for a square picture, since GetLayer writes those into storage
// NewArray sized by this count.
int LevelCount(int size) {
    int n = 1;
    while (size > 1) {
        size /= 2;
        ++n;
    }
    return n;
}

// The smallest power of two from 16 up that holds the longer side, stopping at kMaxLayerSize:
// 10x10 gives 16 and 20x17 gives 32. A picture beyond the limit gets the largest class and is
// shrunk to it by GetLayer.
int SizeClass(int w, int h) {
    int m = std::max(w, h), s = 16;
    while (s < m && s < Textures::kMaxLayerSize) s *= 2;
    return s;
}

}  // namespace

// Both stages get the same header for the GL flavour in front of their source. Returns 0 with
// error filled when a stage or the link fails, and otherwise a program the caller must delete.
GLuint BuildProgram(bool gles, const char* vertex, const char* fragment, std::string& error) {
    std::string head = shaders::Header(gles);
    GLuint vs = Compile(GL_VERTEX_SHADER, head + vertex, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, head + fragment, error);
    if (!fs) {
        // The vertex shader did compile, so it has to be released here before leaving.
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders live (with their compiled code) as long as the program: detached,
    // the driver can free them now.
    glDetachShader(p, vs);
    glDetachShader(p, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    // The link result belongs to the program, so it can still be read after the shaders are
    // detached and deleted.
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

namespace {

// A PNG's empty image-data chunks carry nothing, but the decoder copies from its still
// unallocated buffer for one that comes first (a null pointer handed to memcpy): they are
// dropped before decoding. Anything else is left to the decoder.
std::string WithoutEmptyImageData(const std::string& bytes) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    // Files without the PNG signature, including those shorter than 8 bytes, pass through
    // unchanged.
    if (bytes.compare(0, 8, kSignature, 8) != 0) return bytes;
    std::string out = bytes.substr(0, 8);
    std::size_t at = 8;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, so 12 bytes is
    // the least one can take.
    while (at + 12 <= bytes.size()) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        // The length is big-endian and counts the data alone: bytes 0, 0, 1, 2 mean 258, and the
        // whole chunk then takes 270.
        const std::size_t length = (std::size_t{b[0]} << 24) | (std::size_t{b[1]} << 16) | (std::size_t{b[2]} << 8) | b[3];
        // The loop condition keeps this subtraction from wrapping below zero. A chunk that claims
        // more than is left ends the walk, and the rest is copied as it stands for the decoder to
        // judge.
        if (length > bytes.size() - at - 12) break;
        if (!(length == 0 && bytes.compare(at + 4, 4, "IDAT") == 0)) out.append(bytes, at, 12 + length);
        at += 12 + length;
    }
    // Copies whatever the walk did not consume: a cut-off chunk or a few trailing bytes. At the
    // exact end of the file this appends nothing.
    out.append(bytes, at, std::string::npos);
    return out;
}

}  // namespace

// Fills p only after every check has passed, so a refused file leaves it as it was. The error
// texts are sentence ends, starting with "is", because ReadPixels puts the picture and file names
// in front.
bool DecodePicture(const std::string& file, engine::Picture& p, std::string& error) {
    if (file.size() > kMaxPictureFileBytes) {
        error = "is larger than " + engine::SizeText(kMaxPictureFileBytes);
        return false;
    }
    const std::string bytes = WithoutEmptyImageData(file);
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, n = 0;
    // A picture larger than anything the game draws is refused before it is decoded: its
    // header alone can ask for gigabytes.
    if (stbi_info_from_memory(data, size, &w, &h, &n) && (w > kMaxPictureSide || h > kMaxPictureSide)) {
        error = "is " + std::to_string(w) + "x" + std::to_string(h) + ", larger than " + std::to_string(kMaxPictureSide) + "x" +
                std::to_string(kMaxPictureSide);
        return false;
    }
    // The last argument asks for four channels whatever the file holds, so the copy below can
    // count on w * h * 4 bytes; n still reports the file's own channel count.
    stbi_uc* pixels = stbi_load_from_memory(data, size, &w, &h, &n, 4);
    if (!pixels) {
        error = std::string("is not a picture the game reads (") + (stbi_failure_reason() ? stbi_failure_reason() : "?") + ")";
        return false;
    }
    // The decoder's own answer is checked too: what the header promised is not what counts.
    if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
        stbi_image_free(pixels);
        error = "is " + std::to_string(w) + "x" + std::to_string(h) + ", not a size the game draws";
        return false;
    }
    p.width = w;
    p.height = h;
    p.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    p.loaded = true;
    return true;
}

// The match is case-sensitive, and a name that is nothing but the extension does not count.
bool IsDecodedPixelsFile(const std::string& file) {
    return file.size() > 5 && file.compare(file.size() - 5, 5, ".rgba") == 0;
}

// Reads a 12-byte head, the tag "RGBA" then width and height, followed by raw rows of 4-byte
// pixels. The outputs are written only once all the pixels have been read; bytes after them are
// ignored.
bool ReadDecodedPixels(const std::string& file, int maxSide, int& width, int& height, std::vector<std::uint8_t>& rgba,
                       std::string& error) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[12] = {};
    if (!in || !in.read(reinterpret_cast<char*>(head), sizeof head)) return error = "cannot be read", false;
    if (std::memcmp(head, "RGBA", 4) != 0) return error = "is not a decoded picture", false;
    // Little-endian whatever the machine: bytes 0, 2, 0, 0 give 512.
    auto u32 = [&](int at) {
        return static_cast<std::uint32_t>(head[at]) | static_cast<std::uint32_t>(head[at + 1]) << 8 |
               static_cast<std::uint32_t>(head[at + 2]) << 16 | static_cast<std::uint32_t>(head[at + 3]) << 24;
    };
    const std::uint32_t w = u32(4), h = u32(8);
    const auto side = static_cast<std::uint32_t>(maxSide);
    // Checked before the buffer is allocated, so the head alone cannot ask for more than maxSide
    // by maxSide pixels.
    if (w == 0 || h == 0 || w > side || h > side)
        return error = "is " + std::to_string(w) + "x" + std::to_string(h) + ", outside 1x1 to " + std::to_string(maxSide) +
                       "x" + std::to_string(maxSide),
               false;
    // Widening w first makes the product a size_t calculation rather than a 32-bit one.
    const std::size_t bytes = static_cast<std::size_t>(w) * h * 4;
    std::vector<std::uint8_t> px(bytes);
    if (!in.read(reinterpret_cast<char*>(px.data()), static_cast<std::streamsize>(bytes)))
        return error = "is shorter than " + std::to_string(w) + "x" + std::to_string(h) + " pixels", false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    rgba = std::move(px);
    return true;
}

namespace {
bool ReadPixels(engine::Picture& p, const std::string& assetRoot, std::string& error);
}  // namespace

bool EnsurePixels(engine::Picture& p, const std::string& assetRoot, std::string& error) {
    // Noted before the read, because afterwards rgba is filled either way. The stamp is thus put
    // on newly made pixels alone: pixels already in memory are not stamped twice, while those read
    // again after Forget get it again.
    const bool fresh = p.rgba.empty();
    if (!ReadPixels(p, assetRoot, error)) return false;
    if (fresh && p.stamp) p.stamp(p);
    return true;
}

namespace {
// Tries pixels in memory, then the file, then the generator. A picture that names a file does not
// fall back to its generator when the file fails.
bool ReadPixels(engine::Picture& p, const std::string& assetRoot, std::string& error) {
    // Both sides must be in range and the byte count must match exactly: a 2x2 picture needs 16
    // bytes. The uploads read rgba by its width and height, so a shorter buffer would be read past
    // its end.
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
        // The path as given wins over the one under assetRoot. If neither exists the name stays as
        // given, and the read below reports it. With the error code, a failed lookup counts as
        // absent instead of throwing.
        if (!fs::exists(file, ec) && !assetRoot.empty() && fs::exists(fs::path(assetRoot) / file, ec))
            file = (fs::path(assetRoot) / file).string();
        if (IsDecodedPixelsFile(file)) {
            std::string why;
            if (!ReadDecodedPixels(file, kMaxPictureSide, p.width, p.height, p.rgba, why)) {
                error = "picture " + p.path + ": " + file + " " + why;
                return false;
            }
            p.loaded = true;
            return true;
        }
        std::string bytes, why;
        if (!engine::ReadInputFile(file, kMaxPictureFileBytes, bytes, why)) {
            error = "picture " + p.path + ": cannot read " + file + " (" + why + ")";
            return false;
        }
        if (!DecodePicture(bytes, p, why)) {
            error = "picture " + p.path + ": " + file + " " + why;
            return false;
        }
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
}  // namespace

void Textures::Init() {
    // A GL context must be current here.
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    // Shaped and sampled as pictures are (mipmapped), so a software rasteriser's shader
    // variant for a picture serves a plain colour too.
    const std::uint8_t px[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // The 1x1 level reads just the first four bytes of the same white array.
    glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &copyFbo_);
    GLint v = 0;
    glGetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &v);
    // Kept between 8 and 256 layers whatever the driver reports: 2048 becomes 256. PageFor's first
    // allocation of 8 therefore fits under the limit.
    maxLayers_ = std::clamp(v, 8, 256);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &v);
    maxSize_ = std::max(v, 64);
}

// Needs the context the textures were made in. The layer records go together with the pages
// because they hold indices into them, and clearing failed_ gives pictures that could not be read
// another try.
void Textures::Release() {
    for (auto& [p, t] : tex2d_) glDeleteTextures(1, &t.tex);
    for (auto& pg : pages_) glDeleteTextures(1, &pg.tex);
    if (white_) glDeleteTextures(1, &white_);
    if (copyFbo_) glDeleteFramebuffers(1, &copyFbo_);
    tex2d_.clear();
    layers_.clear();
    pages_.clear();
    failed_.clear();
    white_ = copyFbo_ = 0;
}

// Makes sure p has pixels in memory, and returns false when it cannot be uploaded now. A failure
// is remembered by pointer, so a broken picture is read and logged once rather than at each
// request.
bool Textures::Pixels(engine::Picture* p) {
    if (failed_.count(p)) return false;
    if (p->fileArrivesLater && !Readable(p)) {
        // Not a failure: the picture stays out of failed_ and is looked for again at the next
        // call. The insert succeeds only the first time, so its path is queued once however many
        // frames ask for it.
        if (awaitedSeen_.insert(p).second) awaited_.push_back(p->file);
        return false;
    }
    std::string err;
    if (EnsurePixels(*p, assetRoot_ ? *assetRoot_ : std::string(), err)) return true;
    failed_.insert(p);
    if (log_) log_->Write("renderer: " + err);
    return false;
}

// Looks in the same two places as ReadPixels. A picture with nothing to wait for, such as one
// whose pixels are in memory, also counts as readable.
bool Textures::Readable(const engine::Picture* p) const {
    if (!p || !p->rgba.empty() || p->generate || p->file.empty()) return true;
    namespace fs = std::filesystem;
    std::error_code ec;
    return fs::exists(p->file, ec) || (assetRoot_ && !assetRoot_->empty() && fs::exists(fs::path(*assetRoot_) / p->file, ec));
}

// Hands the queued paths over and leaves the queue empty. awaitedSeen_ is not touched, so a path
// already taken is not queued again for the same picture.
std::vector<std::string> Textures::TakeAwaited() {
    std::vector<std::string> out;
    out.swap(awaited_);
    return out;
}

void Textures::Forget(engine::Picture* p) {
    // The pixels are on the GPU now; the file or the generator can give them again if needed.
    if (!p->file.empty() || p->generate) {
        // Empty rgba is also what makes EnsurePixels read and stamp the picture again. Width and
        // height stay.
        p->rgba.clear();
        // Clearing alone would keep the vector's memory allocated.
        p->rgba.shrink_to_fit();
        p->loaded = false;
    }
}

// Returns p's own texture, at least as detailed as the drawn size calls for where the picture and
// the limits allow. Ask again each frame: the call renews lastFrame, which keeps EndFrame from
// dropping the texture, and the name changes when a larger copy replaces it. An upload leaves the
// new texture bound on the active unit.
GLuint Textures::Get2D(engine::Picture* p, glm::vec2 drawn) {
    if (!p) return 0;
    auto it = tex2d_.find(p);
    if (it != tex2d_.end() && !it->second.TooSmallFor(drawn)) {
        it->second.lastFrame = frame_;
        return it->second.tex;
    }
    if (!Pixels(p)) {
        // Cannot be made larger: the copy there is stays in use.
        if (it == tex2d_.end()) return 0;
        it->second.lastFrame = frame_;
        return it->second.tex;
    }
    int w = p->width, h = p->height;
    // The largest side the GPU takes, then halved while the picture still covers the size it
    // is drawn at: a picture only ever shown small costs what it shows.
    int scaledW = w, scaledH = h;
    // One factor for both sides keeps the proportions: with a limit of 4096, 8192x2048 becomes
    // 4096x1024. The floor of 1 keeps a very thin picture from losing a side.
    if (w > maxSize_ || h > maxSize_) {
        float k = static_cast<float>(maxSize_) / static_cast<float>(std::max(w, h));
        scaledW = std::max(1, static_cast<int>(static_cast<float>(w) * k));
        scaledH = std::max(1, static_cast<int>(static_cast<float>(h) * k));
    }
    Tex2D e;
    e.fullW = scaledW;
    e.fullH = scaledH;
    // For 1024x1024 drawn at 200x100, 512 and 256 still cover the width but 128 does not, so shift
    // ends at 2, if kMaxHalvings allows it, and 256x256 is uploaded. A drawn size of zero means no
    // halving at all.
    if (drawn.x > 0.0f && drawn.y > 0.0f)
        while (e.shift < kMaxHalvings && (scaledW >> (e.shift + 1)) >= drawn.x && (scaledH >> (e.shift + 1)) >= drawn.y) ++e.shift;
    // A replacement is never halved more than the copy it replaces, even if this request is
    // smaller along one side.
    if (it != tex2d_.end()) e.shift = std::min(e.shift, it->second.shift);
    int nw = std::max(1, scaledW >> e.shift), nh = std::max(1, scaledH >> e.shift);
    std::vector<std::uint8_t> rows;
    if (nw != w || nh != h) {
        std::vector<std::uint8_t> small(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh) * 4);
        stbir_resize_uint8(p->rgba.data(), w, h, 0, small.data(), nw, nh, 0, 4);
        rows = Flipped(small.data(), nw, nh);
    } else {
        rows = Flipped(p->rgba.data(), w, h);
    }
    // Has to come after rows is built, since it may empty p->rgba.
    Forget(p);
    if (it != tex2d_.end()) glDeleteTextures(1, &it->second.tex);
    glGenTextures(1, &e.tex);
    glBindTexture(GL_TEXTURE_2D, e.tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int levels = 0;
    ForEachLevel(rows.data(), nw, nh, [&](int level, int lw, int lh, const std::uint8_t* px) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, lw, lh, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        levels = level + 1;
    });
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    e.lastFrame = frame_;
    tex2d_[p] = e;
    // The UI pass compares this count to decide whether its saved layer still holds. Texture names
    // alone would not do, as GL may hand out a deleted name again.
    ++changes_;
    return e.tex;
}

// Finds room for one more layer of this size: a page with a free layer first, then one that can
// grow, then a new page. Returns an index rather than a pointer because adding a page may move the
// others in memory.
int Textures::PageFor(int size) {
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].size == size && pages_[i].used < pages_[i].capacity) return static_cast<int>(i);
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].size == size && Grow(pages_[i])) return static_cast<int>(i);
    Page pg;
    pg.size = size;
    pg.capacity = std::min(8, maxLayers_);
    pg.tex = NewArray(size, pg.capacity);
    pages_.push_back(pg);
    return static_cast<int>(pages_.size()) - 1;
}

// Allocates storage for all the mipmap levels without filling it, and leaves the new array bound;
// Resize relies on that binding for its copies.
GLuint Textures::NewArray(int size, int layers) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D_ARRAY, t);
    int levels = LevelCount(size);
    for (int level = 0, s = size; level < levels; ++level, s = std::max(1, s / 2))
        glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_RGBA8, s, s, layers, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, levels - 1);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

bool Textures::Grow(Page& page) {
    // Doubles the array, so one size class stays one texture (and one draw) for as long as
    // the hardware allows.
    if (page.capacity >= maxLayers_) return false;
    // Capped at the limit: 8 goes to 16, but 200 goes to 256 when maxLayers_ is 256.
    Resize(page, std::min(page.capacity * 2, maxLayers_));
    return true;
}

void Textures::EndFrame() {
    // A doubled array is up to half empty: once its pictures stop coming, it is cut to them.
    for (auto& pg : pages_) {
        // A full page has nothing to trim, and an empty one would be cut to an array of no layers.
        if (pg.used >= pg.capacity || pg.used == 0) continue;
        // GetLayer sets the count back to 0 when it adds a picture, so only a run of quiet frames
        // gets here. A page of 16 with 9 used is cut to 9, and the next picture of its size
        // doubles it to 18.
        if (++pg.idleFrames >= GlRenderer::kSettleFrames) Resize(pg, pg.used);
    }
    // Moved on before the ages are taken, so a texture used in the frame just ended has an age of
    // 1.
    ++frame_;
    for (auto it = tex2d_.begin(); it != tex2d_.end();) {
        // Pictures with a file or a generator gave up their pixels on upload and are read
        // again; the others kept theirs and are simply uploaded again.
        if (frame_ - it->second.lastFrame > static_cast<std::uint64_t>(GlRenderer::kTextureIdleFrames)) {
            glDeleteTextures(1, &it->second.tex);
            it = tex2d_.erase(it);
            ++changes_;
        } else {
            ++it;
        }
    }
}

void Textures::Resize(Page& page, int cap) {
    // Copies the layers, every mipmap level, over on the GPU.
    page.idleFrames = 0;
    // The copies below write to whatever array is bound, which is this new one. The capacity must
    // be at least page.used, or layers in use would have nowhere to go.
    GLuint t = NewArray(page.size, cap);
    // The read framebuffer is borrowed for the copy and put back afterwards, so the caller's
    // binding survives.
    GLint prevRead = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &prevRead);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, copyFbo_);
    for (int level = 0, s = page.size; level < LevelCount(page.size); ++level, s = std::max(1, s / 2))
        for (int l = 0; l < page.used; ++l) {
            glFramebufferTextureLayer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, page.tex, level, l);
            glCopyTexSubImage3D(GL_TEXTURE_2D_ARRAY, level, 0, 0, l, 0, 0, s, s);
        }
    // Detached before the old array is deleted: a texture still attached to a framebuffer that is
    // not bound would keep its storage.
    glFramebufferTextureLayer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, 0, 0, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(prevRead));
    glDeleteTextures(1, &page.tex);
    // The page keeps its index and its layers keep their numbers, so records in layers_ stay
    // valid. The texture name does not, so it has to be fetched through PageTexture again.
    page.tex = t;
    page.capacity = cap;
    ++changes_;
}

// Gives p a layer in a shared page, uploading it on first use. Unlike the textures of Get2D,
// layers are not aged out by EndFrame.
Textures::Layer Textures::GetLayer(engine::Picture* p) {
    if (!p) return {};
    if (auto it = layers_.find(p); it != layers_.end()) return it->second;
    // A failed picture is stored with an empty Layer, so later calls end at the lookup above. One
    // whose file is still awaited is not stored, and is tried again next time.
    if (!Pixels(p)) return failed_.count(p) ? layers_[p] = Layer{} : Layer{};
    int size = SizeClass(p->width, p->height);
    std::vector<std::uint8_t> rows;
    if (p->width == size && p->height == size) {
        rows = Flipped(p->rgba.data(), size, size);
    } else {
        // Stretched to the full square whatever its proportions, so coordinates from 0 to 1 still
        // span the whole picture.
        std::vector<std::uint8_t> sized(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
        stbir_resize_uint8(p->rgba.data(), p->width, p->height, 0, sized.data(), size, size, 0, 4);
        rows = Flipped(sized.data(), size, size);
    }
    int pi = PageFor(size);
    // Taken only after PageFor, which may add a page and move the vector's storage.
    Page& pg = pages_[static_cast<std::size_t>(pi)];
    // PageFor may return an existing page without binding it, so the bind cannot be left to it.
    glBindTexture(GL_TEXTURE_2D_ARRAY, pg.tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    ForEachLevel(rows.data(), size, size, [&](int level, int lw, int lh, const std::uint8_t* px) {
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, level, 0, 0, pg.used, lw, lh, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    });
    // The first free layer is the count of used ones, so the record must be made before that count
    // goes up.
    Layer l{pi, static_cast<float>(pg.used)};
    ++pg.used;
    pg.idleFrames = 0;
    ++changes_;
    Forget(p);
    return layers_[p] = l;
}

// Returns 0 for an index outside the pages. The name is good until the page is next resized.
GLuint Textures::PageTexture(int page) const {
    if (page < 0 || static_cast<std::size_t>(page) >= pages_.size()) return 0;
    return pages_[static_cast<std::size_t>(page)].tex;
}

}  // namespace platform::gl
