// The SDL audio device: the mix, clip loading and the fallback to the dummy driver.
#include "platform/SdlAudio.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using platform::Mixer;

namespace {

// Every sample has the same value, so a mixed result can be worked out by hand and depends only on
// which voices are still sounding.
Mixer::Samples Constant(float v, std::size_t n) { return std::make_shared<const std::vector<float>>(n, v); }

// A PCM WAV file of 16-bit samples whose data chunk holds exactly the bytes given.
void WriteWavBytes(const std::string& file, int rate, int channels, const std::string& data) {
    // Binary mode keeps sample bytes that happen to equal a newline from being translated on
    // platforms that do so.
    std::ofstream o(file, std::ios::binary);
    // Integers go out in the host's own byte order. RIFF fields are little-endian, so the helper
    // relies on a little-endian host.
    auto u32 = [&](std::uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    auto bytes = static_cast<std::uint32_t>(data.size());
    o.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36, plus the samples.
    u32(36 + bytes);
    o.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second: 22050 Hz stereo gives 22050 * 2 * 2 = 88200.
    u32(static_cast<std::uint32_t>(rate * channels * 2));
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    o.write("data", 4);
    u32(bytes);
    o.write(data.data(), static_cast<std::streamsize>(data.size()));
}

void WriteWav(const std::string& file, int rate, int channels, const std::vector<std::int16_t>& frames) {
    // The vector holds interleaved samples, not frames, so its size times 2 is the byte count
    // whatever the channel count: 2205 stereo frames are 4410 entries and 8820 bytes.
    WriteWavBytes(file, rate, channels, std::string(reinterpret_cast<const char*>(frames.data()), frames.size() * 2));
}

}  // namespace

TEST(Mixer, OverlappingClipsAddUpAtTheirVolumesAndEnd) {
    Mixer m;
    m.Play(Constant(0.5f, 4), 0.5f);
    m.Play(Constant(0.2f, 2), 1.0f);
    m.Play(Constant(0.9f, 8), 0.0f);                      // silent: not a voice
    m.Play(Constant(0.9f, 8), std::nanf(""));             // nonsense volume: dropped
    EXPECT_EQ(m.voices(), 2u);
    float out[3];
    m.Mix(out, 3);
    // 0.5 * 0.5 + 0.2 * 1.0 = 0.45 while both clips sound. The second has two samples, so the
    // third output is the first clip alone at 0.25.
    EXPECT_FLOAT_EQ(out[0], 0.45f);
    EXPECT_FLOAT_EQ(out[1], 0.45f);
    EXPECT_FLOAT_EQ(out[2], 0.25f);
    EXPECT_EQ(m.voices(), 1u);
    // One of the first clip's four samples is left. The rest of the buffer must be overwritten
    // with silence, not keep the 0.25 of the previous mix.
    m.Mix(out, 3);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], 0.0f);
    EXPECT_EQ(m.voices(), 0u);
}

TEST(Mixer, LoudMixesClipAndTheOldestVoiceGivesWay) {
    Mixer m;
    for (int i = 0; i < 3; ++i) m.Play(Constant(0.6f, 4), 1.0f);
    float out[1];
    m.Mix(out, 1);
    // Three voices at 0.6 add up to 1.8, which must be held at full scale.
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    Mixer full;
    // The first clip is the only loud one. Had it kept its place among the voices, the sum below
    // would be about 0.5 too high.
    full.Play(Constant(0.5f, 1), 1.0f);
    for (std::size_t i = 0; i < Mixer::kMaxVoices; ++i) full.Play(Constant(0.01f, 10), 1.0f);
    EXPECT_EQ(full.voices(), Mixer::kMaxVoices);
    full.Mix(out, 1);
    EXPECT_NEAR(out[0], 0.01f * Mixer::kMaxVoices, 1e-5) << "the first, shortest clip was dropped";
}

TEST(ClipLoading, WavIsConvertedToMonoFloatAtTheMixRateAndBadFilesFail) {
    std::string file = (std::filesystem::temp_directory_path() / "md_clip.wav").string();
    // Stereo at 22050 Hz, both channels at half scale.
    std::vector<std::int16_t> frames;
    // 2205 frames at 22050 Hz last 0.1 s, and 16384 of 32768 is 0.5 as a float.
    for (int i = 0; i < 2205; ++i) {
        frames.push_back(16384);
        frames.push_back(16384);
    }
    WriteWav(file, 22050, 2, frames);
    std::vector<float> pcm;
    std::string err;
    ASSERT_TRUE(platform::LoadWav(file, pcm, err)) << err;
    EXPECT_NEAR(static_cast<double>(pcm.size()), 4410.0, 64.0) << "0.1 s at 44100 Hz";
    // The value is taken from the middle, away from the ends, where a resampling filter may still
    // be settling.
    EXPECT_NEAR(pcm[pcm.size() / 2], 0.5f, 0.02f);
    EXPECT_FALSE(platform::LoadWav(file + ".missing", pcm, err));
    EXPECT_FALSE(err.empty());
    std::filesystem::remove(file);

    // Doubling the rate turns two samples into four, and the second output lies halfway between 0
    // and 1.
    auto up = platform::Resample({0.0f, 1.0f}, 22050, 44100);
    ASSERT_EQ(up.size(), 4u);
    EXPECT_FLOAT_EQ(up[1], 0.5f);
}

TEST(SdlAudioDevice, FallsBackToTheDummyDriverWhenNoDeviceOpens) {
    // A driver that does not exist stands for a machine without a sound card.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::Log log;
    log.Capture(true);
    std::string err;
    auto audio = platform::SdlAudio::Open(log, err);
    // The variable belongs to the whole process. It is cleared before the assertion, which can
    // leave the test early and would pass the made-up driver on to later tests.
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_NE(audio, nullptr) << err;
    EXPECT_EQ(audio->driver(), "dummy");
    EXPECT_TRUE(log.Contains("dummy"));

    engine::AudioClip clip;
    clip.path = "Sounds/beep";
    // One second at the mix rate, long enough for the clip to be sounding still when the voices
    // are counted.
    clip.samples.assign(44100, 0.1f);
    audio->Play(clip, 0.7f);
    audio->Play(clip, 0.7f);
    EXPECT_GE(audio->mixer().voices(), 1u) << "played, overlapping";

    engine::AudioClip fromFile;
    fromFile.path = "Sounds/file";
    fromFile.file = (std::filesystem::temp_directory_path() / "md_clip_device.wav").string();
    WriteWav(fromFile.file, 44100, 1, std::vector<std::int16_t>(44100, 1000));
    std::size_t before = audio->mixer().voices();
    audio->Play(fromFile, 1.0f);
    EXPECT_EQ(audio->mixer().voices(), before + 1) << "a clip with only a file is read and played";
    std::filesystem::remove(fromFile.file);

    engine::AudioClip missing;
    missing.path = "Sounds/none";
    missing.file = "/nonexistent.wav";
    audio->Play(missing, 1.0f);
    // The second play checks that the failure is remembered; the loop below adds one for each log
    // line that names the clip.
    audio->Play(missing, 1.0f);
    int lines = 0;
    for (auto& l : log.lines()) lines += l.find("Sounds/none") != std::string::npos;
    EXPECT_EQ(lines, 1) << "a clip that cannot load is reported once";
}

TEST(ClipLoading, AFileWithNoWholeSampleLoadsAsSilenceWithOneLogLine) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Log log;
    log.Capture(true);
    std::string err;
    auto audio = platform::SdlAudio::Open(log, err);
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_NE(audio, nullptr) << err;

    struct Case {
        const char* what;
        int channels;
        std::string data;
    };
    // Each case holds less than one whole frame: 0 or 1 byte where a mono frame takes 2, and 2
    // bytes where a stereo frame takes 4.
    const Case cases[] = {
        {"cut to its header", 1, ""},
        {"one byte of a 16-bit sample", 1, std::string(1, '\x7f')},
        {"half a stereo frame", 2, std::string(2, '\x7f')},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::AudioClip clip;
        // Each case has its own clip path, so the log lines counted for one case can't include
        // those of an earlier one. The increment happens here, so the first case pairs "short0"
        // with a file numbered 1.
        clip.path = "Sounds/short" + std::to_string(n++);
        clip.file = (std::filesystem::temp_directory_path() / ("md_short_clip_" + std::to_string(n) + ".wav")).string();
        WriteWavBytes(clip.file, 44100, c.channels, c.data);

        // Starting with three samples shows that loading empties the vector rather than leaving
        // old contents in it.
        std::vector<float> pcm(3, 1.0f);
        std::string why;
        EXPECT_TRUE(platform::LoadWav(clip.file, pcm, why)) << why;
        EXPECT_TRUE(pcm.empty());

        std::size_t before = audio->mixer().voices();
        audio->Play(clip, 1.0f);
        audio->Play(clip, 1.0f);
        EXPECT_EQ(audio->mixer().voices(), before) << "nothing to hear";
        int lines = 0;
        for (auto& l : log.lines())
            lines += l.find(clip.path) != std::string::npos && l.find("silence") != std::string::npos;
        EXPECT_EQ(lines, 1) << "the silent clip is named once";
        std::filesystem::remove(clip.file);
    }
}
