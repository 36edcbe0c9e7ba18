// Speech through the client library opened at run time: the calls it makes with a library
// there, and a game that goes on without one.
#include "platform/Speech.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

// A file that cannot be opened gives an empty string, so a log that was never written fails the
// comparison instead of stopping the test.
std::string Read(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SpeechLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        log = (std::filesystem::temp_directory_path() / ("fake-speechd-" + std::to_string(::getpid()) + ".log")).string();
        std::filesystem::remove(log);
        setenv("FAKE_SPEECHD_LOG", log.c_str(), 1);
        unsetenv("FAKE_SPEECHD_DOWN");
    }
    void TearDown() override {
        std::filesystem::remove(log);
        unsetenv("FAKE_SPEECHD_LOG");
        unsetenv("FAKE_SPEECHD_DOWN");
    }
    std::string log;
};

TEST_F(SpeechLibrary, SpeaksInTheGamesLanguageThroughARunningServiceOnly) {
    std::string why;
    {
        auto speech = platform::Speech::Open(&why, MD_FAKE_SPEECHD);
        ASSERT_TRUE(speech) << why;
        speech->Say("pt_BR", "Par retirado.");
        speech->Say("pt_BR", "Restam 3 pares.");
        speech->Say("de", "Paar genommen.");
        speech->Say("de", "");
    }
    // Read only after the block above, because the close line is written when speech is destroyed.
    // The log shows the language sent once for both pt_BR texts and again when it changes, with
    // pt_BR turned into pt-BR, and nothing at all for the empty text.
    EXPECT_EQ(Read(log),
              "open mahjong-drift main mode=0 autospawn=0\n"
              "language pt-BR\nsay 3 Par retirado.\nsay 3 Restam 3 pares.\n"
              "language de\nsay 3 Paar genommen.\n"
              "close ok\n");
}

TEST_F(SpeechLibrary, WithoutTheLibraryOrTheServiceTheGameGoesOnSilent) {
    std::string why;
    EXPECT_FALSE(platform::Speech::Open(&why, "libno-such-speech-library.so.9"));
    EXPECT_NE(why.find("no speech library"), std::string::npos) << why;

    // Now the library loads, but its open call returns null with "socket not found", which comes
    // back in brackets in the reason.
    setenv("FAKE_SPEECHD_DOWN", "1", 1);
    EXPECT_FALSE(platform::Speech::Open(&why, MD_FAKE_SPEECHD));
    EXPECT_EQ(why, "no speech service is running (socket not found)");
}

}  // namespace
