/*
 * Turns clips into mono float samples at one rate and mixes them into SDL's output. Play on the
 * device looks a clip up in its cache, resampling its samples or decoding its WAV file on a miss,
 * and hands the shared result to the Mixer as a voice. SDL's callback pulls sound from that Mixer
 * on its own thread, so the voice list is the state both sides share, under the Mixer's mutex.
 * OpenAudio is the way in and falls back to a silent device.
 */
#include "platform/SdlAudio.h"
#include "platform/Platform.h"

#include "engine/InputFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace platform {

// Queues one voice from the start of the samples. Empty samples are refused, so a voice in the
// list has something left to play.
void Mixer::Play(Samples samples, float volume) {
    if (!samples || samples->empty()) return;
    if (!(volume > 0.0f)) return;  // silent, negative or NaN
    volume = std::min(volume, 4.0f);
    std::lock_guard<std::mutex> lock(mutex_);
    // At the limit the oldest voice gives way, cut off where it is, so a new sound is still heard.
    if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
    voices_.push_back({std::move(samples), 0, volume});
}

// Fills out with exactly frames mono samples: silence first, then the voices added on top. It
// holds the mutex while summing, so a Play from another thread waits for it.
void Mixer::Mix(float* out, std::size_t frames) {
    std::fill(out, out + frames, 0.0f);
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& v : voices_) {
        const auto& s = *v.samples;
        // pos never passes the clip's size, so the subtraction cannot wrap. With 1000 samples, pos
        // 900 and 256 frames, n is 100 and the remaining 156 frames get nothing from this voice.
        std::size_t n = std::min(frames, s.size() - v.pos);
        for (std::size_t i = 0; i < n; ++i) out[i] += s[v.pos + i] * v.volume;
        v.pos += n;
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.pos >= v.samples->size(); }),
                  voices_.end());
    for (std::size_t i = 0; i < frames; ++i) {
        float x = out[i];
        // Clamping comes after the sum, since several loud voices can add up past 1. NaN would
        // pass through clamp, so non-finite values become silence first.
        out[i] = std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f;
    }
}

std::size_t Mixer::voices() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return voices_.size();
}

// Linear interpolation between neighbouring samples. From 22050 to 44100 the ratio is 0.5: 4
// samples become 8, and out[1] reads position 0.5, halfway between in[0] and in[1].
std::vector<float> Resample(const std::vector<float>& in, int fromRate, int toRate) {
    if (fromRate <= 0 || toRate <= 0 || fromRate == toRate || in.empty()) return in;
    double ratio = static_cast<double>(fromRate) / static_cast<double>(toRate);
    auto n = static_cast<std::size_t>(std::floor(static_cast<double>(in.size()) / ratio));
    // At least one sample comes out: a single sample at half the rate would otherwise round down
    // to none.
    std::vector<float> out(std::max<std::size_t>(n, 1));
    for (std::size_t i = 0; i < out.size(); ++i) {
        double src = static_cast<double>(i) * ratio;
        auto k = static_cast<std::size_t>(src);
        // The last input sample has no right neighbour, so positions from there on repeat it. In
        // the 4-to-8 case that is out[6] and out[7].
        if (k >= in.size() - 1) {
            out[i] = in.back();
            continue;
        }
        auto f = static_cast<float>(src - static_cast<double>(k));
        out[i] = in[k] * (1.0f - f) + in[k + 1] * f;
    }
    return out;
}

namespace {

// A WAV file cut short still declares its chunks' full lengths, and SDL allocates what the
// data chunk declares before it finds the file shorter: 68 bytes could ask for 4 GB. The
// lengths are cut to what the file holds first, as SDL would then read it anyway.
std::string WithLengthsThatFit(const std::string& in) {
    std::string b = in;
    auto le32 = [&](std::size_t at) {
        const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
        return std::size_t{p[0]} | (std::size_t{p[1]} << 8) | (std::size_t{p[2]} << 16) | (std::size_t{p[3]} << 24);
    };
    auto put32 = [&](std::size_t at, std::size_t v) {
        for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
    };
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0) return b;
    // The RIFF length counts what follows its own 8-byte header.
    if (le32(4) > b.size() - 8) put32(4, b.size() - 8);
    // Walks the chunks while a whole 8-byte header fits, which also keeps room from wrapping. In a
    // 68-byte file whose data chunk starts at 36, room is 24, and a larger declared length is cut
    // to that.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::size_t length = le32(at + 4), room = b.size() - at - 8;
        if (length > room) {
            put32(at + 4, room);
            break;
        }
        // Chunks are padded to an even length, and the pad byte is not counted in the length.
        at += 8 + length + (length & 1);
    }
    return b;
}

}  // namespace

bool DecodeWav(const std::string& file, std::vector<float>& out, std::string& error) {
    out.clear();
    if (file.size() > engine::kMaxClipFileBytes) {
        error = "larger than " + engine::SizeText(engine::kMaxClipFileBytes);
        return false;
    }
    const std::string bytes = WithLengthsThatFit(file);
    SDL_AudioSpec spec{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) {
        error = SDL_GetError();
        return false;
    }
    // Holds a reference to buf, so whatever SDL allocated is freed on each return below.
    struct Freer {
        Uint8*& buf;
        ~Freer() { SDL_FreeWAV(buf); }
    } freer{buf};
    // A file cut short may end inside a sample frame; the converter only takes whole frames.
    const Uint32 frameBytes = std::max<Uint32>(1, SDL_AUDIO_BITSIZE(spec.format) / 8u * spec.channels);
    // For 16-bit stereo a frame is 4 bytes, so 10 bytes are cut to 8.
    len -= len % frameBytes;
    if (!engine::CheckClipFormat(spec.freq, spec.channels, len / frameBytes, error)) return false;
    // A file cut to its header has no data at all (SDL hands back no buffer): that is a
    // silent clip, not a failure.
    if (len == 0 || !buf) return true;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, SdlAudio::kRate) < 0) {
        error = SDL_GetError();
        return false;
    }
    // The converter works in place in a buffer len_mult times the input; with the limits
    // above that is a few tens of megabytes at the very most.
    std::vector<Uint8> work(static_cast<std::size_t>(len) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), buf, len);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(len);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = SDL_GetError();
        return false;
    }
    // len_cvt is the length really produced, often less than the work buffer. When no conversion
    // is needed the input bytes are already mono floats at kRate.
    std::size_t converted = cvt.needed ? static_cast<std::size_t>(std::max(cvt.len_cvt, 0)) : len;
    out.resize(std::min(converted, work.size()) / sizeof(float));
    if (!out.empty()) std::memcpy(out.data(), work.data(), out.size() * sizeof(float));
    return true;
}

bool LoadWav(const std::string& file, std::vector<float>& out, std::string& error) {
    out.clear();
    std::string bytes;
    if (!engine::ReadInputFile(file, engine::kMaxClipFileBytes, bytes, error)) {
        error = file + ": " + error;
        return false;
    }
    if (!DecodeWav(bytes, out, error)) {
        error = file + ": " + error;
        return false;
    }
    return true;
}

// SDL gives the length in bytes; with mono float output, one float is one frame.
void SdlAudio::Callback(void* self, Uint8* stream, int len) {
    auto* a = static_cast<SdlAudio*>(self);
    a->mixer_.Mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(len) / sizeof(float));
}

// Tries the system's default device first, then the dummy driver. Returns nullptr with the reason
// only when both fail.
std::unique_ptr<SdlAudio> SdlAudio::Open(engine::Log& log, std::string& error) {
    std::unique_ptr<SdlAudio> a(new SdlAudio());
    a->log_ = &log;
    auto openDevice = [&] {
        SDL_AudioSpec want{}, have{};
        want.freq = kRate;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 1024;
        want.callback = &SdlAudio::Callback;
        want.userdata = a.get();
        // No changes allowed: SDL converts our mono float to whatever the device takes.
        a->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        return a->device_ != 0;
    };
    std::string why;
    bool ok = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        a->ownsSubsystem_ = true;
        ok = openDevice();
        if (!ok) {
            // The reason is read before SDL_AudioQuit, which must stop this driver so that the
            // dummy one can start.
            why = SDL_GetError();
            SDL_AudioQuit();
        }
    } else {
        why = SDL_GetError();
    }
    if (!ok) {
        log.Write("audio: no sound device (" + why + "); using the dummy driver");
        ok = SDL_AudioInit("dummy") == 0 && openDevice();
        if (!ok) {
            error = std::string("audio: the dummy driver failed too: ") + SDL_GetError();
            return nullptr;
        }
    }
    const char* d = SDL_GetCurrentAudioDriver();
    a->driver_ = d ? d : "";
    // SDL opens devices paused; the callback starts asking for sound from here.
    SDL_PauseAudioDevice(a->device_, 0);
    return a;
}

SdlAudio::~SdlAudio() {
    // Closing the device first ends the callbacks, which use mixer_ through the raw pointer given
    // at opening.
    if (device_) SDL_CloseAudioDevice(device_);
    // A driver started by hand (the fallback without the subsystem) is stopped by hand.
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    else SDL_AudioQuit();
}

void SdlAudio::Play(const engine::AudioClip& clip, float volume) {
    const engine::AudioClip* key = &clip;
    // A clip that failed once is skipped from then on, so its failure is logged once and the file
    // is not read at each play.
    if (failed_.count(key)) return;
    auto it = cache_.find(key);
    // A cached entry is reused while the clip still points to the same samples with the same count
    // or, without samples, names the same file.
    bool fresh = it != cache_.end() && (clip.samples.empty() ? it->second.file == clip.file
                                                             : it->second.data == clip.samples.data() &&
                                                                   it->second.size == clip.samples.size());
    if (!fresh) {
        // The mixer keeps its own copy, so a clip may change or go while it still plays.
        std::vector<float> pcm;
        if (!clip.samples.empty()) {
            pcm = Resample(clip.samples, clip.sampleRate, kRate);
        } else {
            std::string err = clip.file.empty() ? "no samples and no file" : "";
            if (!err.empty() || !LoadWav(clip.file, pcm, err)) {
                failed_.insert(key);
                if (log_) log_->Write("audio: clip " + clip.path + ": " + err);
                return;
            }
            if (pcm.empty() && log_) log_->Write("audio: clip " + clip.path + ": " + clip.file + " holds no samples; it plays as silence");
        }
        Cached c{clip.samples.data(), clip.samples.size(), clip.file,
                 std::make_shared<const std::vector<float>>(std::move(pcm))};
        // Replacing an entry does not disturb voices still playing the old samples, as they share
        // ownership of them.
        it = cache_.insert_or_assign(key, std::move(c)).first;
    }
    mixer_.Play(it->second.samples, volume);
}

// Never returns null: when no driver opens, the caller gets a NullAudio and the reason goes to the
// log.
std::unique_ptr<engine::AudioDevice> OpenAudio(engine::Log& log) {
    std::string err;
    if (auto a = SdlAudio::Open(log, err)) {
        log.Write("audio: " + a->driver() + " driver");
        return a;
    }
    log.Write(err + "; sounds are not played");
    return std::make_unique<engine::NullAudio>();
}

}  // namespace platform
