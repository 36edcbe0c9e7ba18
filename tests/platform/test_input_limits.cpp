// What the desktop's readers of outside input do with files the game never made: the
// platform's input-file reader, sound files of absurd formats, pictures whose header asks
// for too much, and a FIFO where a sound or a picture should be.
#include "platform/PictureFiles.h"
#include "platform/Platform.h"
#include "platform/SdlAudio.h"

#include "engine/Audio.h"
#include "engine/InputFiles.h"
#include "InputFileCases.h"
#include "UniqueTempName.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

struct TempFolder {
    fs::path path = UniqueTempPath("md-limits");
    TempFolder() { fs::create_directories(path); }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The platform's reader checks the file it opened: the same answers as the portable one.
TEST(PlatformInputFiles, TakeOnlyRegularFilesWithinTheCap) {
    platform::InstallInputFileReader();
    for (const auto& c : inputfiles::Cases()) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const std::string file = c.make(dir.path);
        std::string bytes = "stale", error;
        engine::InputFileProblem problem = engine::InputFileProblem::None;
        const bool ok = engine::ReadInputFile(file, c.cap, bytes, error, &problem);
        EXPECT_EQ(ok, c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(bytes.size(), c.bytes);
            EXPECT_EQ(problem, engine::InputFileProblem::None);
        } else {
            EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
            EXPECT_NE(problem, engine::InputFileProblem::None);
        }
    }
    engine::SetInputFileReader(nullptr);
}

// A PCM WAV file: a format chunk as given and a data chunk of `bytes` bytes of silence.
std::string Wav(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits, std::uint32_t bytes) {
    std::string w;
    auto u32 = [&](std::uint32_t v) { w.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { w.append(reinterpret_cast<const char*>(&v), 2); };
    w += "RIFF";
    u32(36 + bytes);
    w += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(channels);
    u32(rate);
    u32(rate * channels * bits / 8);
    u16(static_cast<std::uint16_t>(channels * bits / 8));
    u16(bits);
    w += "data";
    u32(bytes);
    w.append(bytes, bits == 8 ? '\x80' : '\0');
    return w;
}

TEST(SoundFiles, FormatsTheGameDoesNotPlayAreRefusedWithAReason) {
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
        const char* errorHas;
    };
    const Case cases[] = {
        // 20 KB at 1 Hz once had SDL's converter allocate 3.5 GB and write past it.
        {"a rate of 1 Hz", Wav(1, 1, 16, 20000), false, "a rate of 1 Hz (the game plays 8000 to 96000)"},
        {"a rate of 192 kHz", Wav(192000, 1, 16, 4000), false, "a rate of 192000 Hz"},
        {"three channels", Wav(44100, 3, 16, 6000), false, "3 channels (the game plays 1 or 2)"},
        {"a clip over a minute", Wav(8000, 1, 8, 8000 * 61), false, "longer than 60 seconds"},
        {"a minute at the slowest rate", Wav(8000, 1, 8, 8000 * 60), true, ""},
        {"stereo at the fastest rate", Wav(96000, 2, 16, 96000 * 4 / 10), true, ""},
        {"the game's own format", Wav(44100, 1, 16, 44100 * 2), true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> pcm;
        std::string error;
        const bool ok = platform::DecodeWav(c.bytes, pcm, error);
        EXPECT_EQ(ok, c.ok) << error;
        if (!c.ok) {
            EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
            EXPECT_TRUE(pcm.empty());
        } else {
            EXPECT_FALSE(pcm.empty());
            EXPECT_LE(pcm.size(), static_cast<std::size_t>(engine::kMaxClipSeconds * platform::SdlAudio::kRate) + 64);
        }
    }
}

// A game with a FIFO or an endless device in place of a sound or a picture starts and
// plays without them: each is refused unread, with its name in the reason.
TEST(SoundAndPictureFiles, AFifoOrADeviceIsRefusedUnread) {
    TempFolder dir;
    const fs::path fifo = dir.path / "Paired.wav";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (bool platformReader : {false, true}) {
        SCOPED_TRACE(platformReader ? "platform reader" : "portable reader");
        if (platformReader) platform::InstallInputFileReader();
        for (const std::string& file : {fifo.string(), std::string("/dev/zero")}) {
            std::vector<float> pcm;
            std::string error;
            EXPECT_FALSE(platform::LoadWav(file, pcm, error));
            EXPECT_EQ(error, file + ": not a regular file");

            engine::Picture p;
            p.path = "Menu/title";
            p.file = file;
            EXPECT_FALSE(platform::gl::EnsurePixels(p, "", error));
            EXPECT_EQ(error, "picture Menu/title: cannot read " + file + " (not a regular file)");
        }
        engine::SetInputFileReader(nullptr);
    }
}

std::string ReadAll(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PictureFiles, AreDecodedOnlyWithinTheSizesTheGameDraws) {
    const std::string real = ReadAll("../../assets/CellMaterials/Genel/mp_mat_52.png");
    ASSERT_GT(real.size(), 33u);
    // The header's width is bytes 16–19 of the file, big-endian.
    auto withWidth = [&](std::uint32_t w) {
        std::string b = real;
        for (int i = 0; i < 4; ++i) b[static_cast<std::size_t>(16 + i)] = static_cast<char>((w >> (24 - 8 * i)) & 0xff);
        return b;
    };
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
        const char* errorHas;
    };
    const Case cases[] = {
        {"a picture of the game", real, true, ""},
        {"a header a pixel too wide", withWidth(platform::gl::kMaxPictureSide + 1), false, "is 4097x"},
        {"a header asking for gigabytes", withWidth(1u << 20), false, "is 1048576x"},
        {"cut short after the header", real.substr(0, 40), false, "is not a picture the game reads"},
        {"not a picture at all", std::string(200, 'x'), false, "is not a picture the game reads"},
        {"a file over the cap", real + std::string(platform::gl::kMaxPictureFileBytes, '\0'), false,
         "is larger than 16 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Picture p;
        std::string error;
        EXPECT_EQ(platform::gl::DecodePicture(c.bytes, p, error), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(p.rgba.size(), static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
        } else {
            EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
            EXPECT_TRUE(p.rgba.empty());
        }
    }
}

}  // namespace
