// The advertising configuration file, read as the game reads ads.conf: every problem names
// the file and a line and is printable, and the settings stay within their bounds.
#include "FuzzFiles.h"
#include "FuzzSupport.h"

#include "engine/Ads.h"
#include "engine/InputFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzz::FreshFile("ads.conf", data, size).string();
    const engine::ads::AdSettings s = engine::ads::ReadAdSettings(file, nullptr);
    FUZZ_CHECK(s.simDelay == -1.0f || (s.simDelay >= 0.0f && s.simDelay <= 60.0f), "the simulated delay is 0 to 60 s");
    for (const auto& p : s.problems) {
        FUZZ_CHECK(p.rfind(file + ":", 0) == 0, "a problem names the file");
        FUZZ_CHECK(engine::Printable(p, p.size() + 8) == p, "a problem is printable as it is");
    }
    FUZZ_CHECK(size <= engine::ads::kMaxConfigBytes || (s.problems.size() == 1 && s.bannerId.empty()),
               "a file over the cap is not read");
    return 0;
}
