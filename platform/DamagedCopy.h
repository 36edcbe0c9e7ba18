// Where a store that cannot be read is kept aside: beside it, named for when it was found
// damaged, so nothing of the player's is deleted and a second damaged copy in the same second
// does not replace the first. Shared by the desktop's SQLite store and the file a Node run of
// the browser build keeps its record in.
#pragma once

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

namespace platform {

// "FILE.damaged-YYYYmmdd-HHMMSS", with "-N" added while that name is taken.
inline std::filesystem::path DamagedCopyName(const std::filesystem::path& file) {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string base = file.string() + ".damaged-" + stamp;
    std::filesystem::path aside = base;
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(aside, ec) && n < 1000; ++n) aside = base + "-" + std::to_string(n);
    return aside;
}

}  // namespace platform
