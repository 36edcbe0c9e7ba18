// For targets whose reader takes a file rather than bytes: one scratch folder per fuzzing
// process, emptied before each input, so that what one input leaves (a moved-aside copy, a
// journal) cannot change how the next is read.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

inline const std::filesystem::path& ScratchFolder() {
    struct Folder {
        std::filesystem::path path = std::filesystem::temp_directory_path() / ("md-fuzz-" + std::to_string(::getpid()));
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder dir;
    return dir.path;
}

// An empty scratch folder holding one file `name` with the input's bytes; its path.
inline std::filesystem::path FreshFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    std::error_code ec;
    std::filesystem::remove_all(ScratchFolder(), ec);
    std::filesystem::create_directories(ScratchFolder());
    const auto file = ScratchFolder() / name;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

}  // namespace fuzz
