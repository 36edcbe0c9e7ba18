/*
 * Turns WAVE bytes into mono float samples and plays clips through OpenAL. OpenWebAudio opens the
 * device, makes its context current and hands both to an OpenAlAudio, which needs that context
 * from its constructor on. Play asks Buffer for the clip's OpenAL buffer, decoded and uploaded on
 * first use and cached after, then attaches it to one of a fixed set of sources. A clip that
 * yields no buffer is skipped without disturbing the sounds already playing.
 */
#include "platform/web/WebAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <unordered_map>
#include <unordered_set>

namespace platform::web {

namespace {

// The top byte is widened to unsigned before the shift, as a value of 128 or more shifted by 24
// would reach an int's sign bit.
std::uint32_t Le32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

float Sample(const std::uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::memcpy(&f, p, 4);
        return f;
    }
    switch (bits) {
        // 8-bit WAVE samples are unsigned with silence at 128, so 0 gives -1 and 128 gives 0; the
        // wider integer formats are signed.
        case 8: return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case 16: return static_cast<float>(static_cast<std::int16_t>(Le16(p))) / 32768.0f;
        case 24: {
            // The three bytes fill the top of a 32-bit word, so the shift back down by 8 carries
            // the sign with it: 00 00 80 becomes -8388608, which scales to -1.0.
            std::int32_t v = static_cast<std::int32_t>((p[0] << 8) | (p[1] << 16) | (std::uint32_t(p[2]) << 24)) >> 8;
            return static_cast<float>(v) / 8388608.0f;
        }
        default: return static_cast<float>(static_cast<std::int32_t>(Le32(p))) / 2147483648.0f;
    }
}

}  // namespace

// Walks the chunks from byte 12 and returns at the first "data" chunk, so "fmt " has to come
// before it: without one, format is still 0 and the samples are refused. On failure rate may
// already have been overwritten.
bool DecodeWav(const std::vector<std::uint8_t>& b, std::vector<float>& out, int& rate, std::string& error) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return error = "not a WAVE file", false;
    int channels = 0, bits = 0, format = 0;
    std::size_t pos = 12;
    while (pos + 8 <= b.size()) {
        std::uint32_t size = Le32(b.data() + pos + 4);
        std::size_t body = pos + 8;
        // The loop condition keeps body within the file, so this subtraction cannot wrap;
        // comparing this way also avoids adding an untested size to an offset.
        if (size > b.size() - body) return error = "chunk runs past the end of the file", false;
        if (std::memcmp(b.data() + pos, "fmt ", 4) == 0 && size >= 16) {
            format = Le16(b.data() + body);
            channels = Le16(b.data() + body + 2);
            rate = static_cast<int>(Le32(b.data() + body + 4));
            bits = Le16(b.data() + body + 14);
            if (format == 0xFFFE && size >= 26) format = Le16(b.data() + body + 24);  // extensible: the sub-format
        } else if (std::memcmp(b.data() + pos, "data", 4) == 0) {
            bool isFloat = format == 3;
            if (!((format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) || (isFloat && bits == 32)))
                return error = "unsupported sample format", false;
            // Rate and channels are checked with a frame count of 0 first, because the count is
            // found by dividing by a size made from channels; the second check then sees the real
            // count before memory is taken for it.
            if (!engine::CheckClipFormat(rate, channels, 0, error)) return false;
            std::size_t frameBytes = static_cast<std::size_t>(channels) * static_cast<std::size_t>(bits / 8);
            // Whole frames only: 10 bytes of 16-bit stereo, at 4 bytes a frame, give 2 frames and
            // the last 2 bytes are ignored.
            std::size_t frames = size / frameBytes;
            if (!engine::CheckClipFormat(rate, channels, frames, error)) return false;
            out.resize(frames);
            for (std::size_t f = 0; f < frames; ++f) {
                float sum = 0.0f;
                for (int c = 0; c < channels; ++c)
                    sum += Sample(b.data() + body + f * frameBytes + static_cast<std::size_t>(c) * (bits / 8), bits, isFloat);
                out[f] = std::clamp(sum / static_cast<float>(channels), -1.0f, 1.0f);
            }
            return true;
        }
        // Chunks start on even offsets, so an odd size is followed by a pad byte that the size
        // does not count: a 5-byte body moves on by 6.
        pos = body + size + (size & 1);
    }
    return error = "no sample data", false;
}

namespace {

// Browsers let an audio context start only inside a gesture, and for a finger only at its
// lift: the context resumes at every touch end, click or key, as it may also be suspended
// again (a phone call, another tab's sound).
EM_JS(void, ResumeOnGestures, (), {
    var resume = function() {
        // Looked up afresh at each gesture, so the handler acts on whichever context is current
        // then, and does nothing when there is none.
        var c = AL.currentCtx && AL.currentCtx.audioCtx;
        if (c && c.state !== 'running' && c.state !== 'closed') c.resume();
    };
    ['touchend', 'pointerup', 'click', 'keydown'].forEach(function(t) { document.addEventListener(t, resume, true); });
    var c = AL.currentCtx && AL.currentCtx.audioCtx;
    if (c) c.addEventListener('statechange', function() { console.log('audio: ' + c.state); });
});

class OpenAlAudio : public engine::AudioDevice {
public:
    static constexpr int kSources = 24;

    OpenAlAudio(ALCdevice* d, ALCcontext* c, engine::Log& log) : device_(d), context_(c), log_(log) {
        alGenSources(kSources, sources_);
    }
    // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a
    // source. The context is then released and destroyed before its device, which cannot close
    // while a context remains.
    ~OpenAlAudio() override {
        alDeleteSources(kSources, sources_);
        for (auto& [clip, buf] : buffers_) alDeleteBuffers(1, &buf);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    void Play(const engine::AudioClip& clip, float volume) override {
        ALuint buffer = Buffer(clip);
        if (!buffer) return;
        // A free source, else the one that started longest ago gives way.
        int pick = -1;
        for (int i = 0; i < kSources && pick < 0; ++i) {
            ALint state = 0;
            alGetSourcei(sources_[i], AL_SOURCE_STATE, &state);
            if (state != AL_PLAYING) pick = i;
        }
        // With all sources busy the counter steps round the pool: 0, 1, up to 23, then 0 again.
        if (pick < 0) pick = static_cast<int>(oldest_++ % kSources);
        ALuint s = sources_[pick];
        // A playing source does not accept a new buffer, so it is stopped before the next line
        // attaches one.
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcef(s, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
        alSourcePlay(s);
    }

private:
    // Returns 0 when there is nothing to play. Both caches are keyed by the clip's address, so a
    // clip has to stay where it is for as long as this device lives. Clips that already carry
    // samples skip the file and use their own rate.
    ALuint Buffer(const engine::AudioClip& clip) {
        if (auto it = buffers_.find(&clip); it != buffers_.end()) return it->second;
        if (failed_.count(&clip)) return 0;
        std::vector<float> samples = clip.samples;
        int rate = clip.sampleRate;
        if (samples.empty()) {
            std::string err;
            std::ifstream in(clip.file, std::ios::binary);
            // The sounds come in a package of their own, after the level's art: one asked
            // for before it is in is skipped this time, not given up on.
            if (!in) return 0;
            std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            DecodeWav(bytes, samples, rate, err);
            if (!err.empty()) {
                log_.Write("audio: " + clip.path + ": " + err);
                // Remembered so that a clip that cannot be decoded is read and logged once, not at
                // every Play.
                failed_.insert(&clip);
                return 0;
            }
        }
        std::vector<std::int16_t> pcm(samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i)
            pcm[i] = static_cast<std::int16_t>(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f);
        ALuint buf = 0;
        alGenBuffers(1, &buf);
        // OpenAL copies the samples here, so pcm may go when the function returns.
        alBufferData(buf, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), rate);
        buffers_[&clip] = buf;
        return buf;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    engine::Log& log_;
    ALuint sources_[kSources]{};
    unsigned oldest_ = 0;
    std::unordered_map<const engine::AudioClip*, ALuint> buffers_;
    std::unordered_set<const engine::AudioClip*> failed_;
};

}  // namespace

std::unique_ptr<engine::AudioDevice> OpenWebAudio(engine::Log& log) {
    ALCdevice* d = alcOpenDevice(nullptr);
    if (!d) {
        log.Write("audio: no Web Audio in this browser; playing silently");
        return nullptr;
    }
    ALCcontext* c = alcCreateContext(d, nullptr);
    // Each failure undoes what was opened before it; past this point the OpenAlAudio owns both
    // handles. The context must be current before ResumeOnGestures, which attaches its state
    // logging to the current one.
    if (!c || !alcMakeContextCurrent(c)) {
        if (c) alcDestroyContext(c);
        alcCloseDevice(d);
        log.Write("audio: cannot start Web Audio; playing silently");
        return nullptr;
    }
    ResumeOnGestures();
    log.Write("audio: Web Audio through OpenAL (starts with the first touch, click or key)");
    return std::make_unique<OpenAlAudio>(d, c, log);
}

}  // namespace platform::web
