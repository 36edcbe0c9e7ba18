// A name for a scratch file or folder under the system temp folder that no other test
// process shares: several build folders run their suites at the same time on one machine,
// and a fixed name lets one run delete or overwrite what another is reading.
#pragma once

#include <filesystem>
#include <random>
#include <string>

inline std::filesystem::path UniqueTempPath(const std::string& stem) {
    std::random_device rd;
    return std::filesystem::temp_directory_path() / (stem + "_" + std::to_string(rd()) + std::to_string(rd()));
}
