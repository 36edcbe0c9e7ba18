// Files that outside input can put where the game reads one, for the tests of both input-file
// readers (the engine's portable one and the platform's): what each must do with them.
// A FIFO with no writer is the case that once hung start-up in open.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace inputfiles {

struct Case {
    const char* what;
    std::function<std::string(const std::filesystem::path& dir)> make;  // returns the file to read
    std::size_t cap;
    bool ok;
    const char* errorHas;  // for a refused file
    std::size_t bytes = 0;  // for a file read
};

inline std::string Write(const std::filesystem::path& f, const std::string& bytes) {
    std::ofstream(f, std::ios::binary) << bytes;
    return f.string();
}

inline std::vector<Case> Cases() {
    namespace fs = std::filesystem;
    return {
        {"a small file", [](const fs::path& d) { return Write(d / "a", "abc"); }, 100, true, "", 3},
        {"an empty file", [](const fs::path& d) { return Write(d / "a", ""); }, 100, true, "", 0},
        {"a file at the cap", [](const fs::path& d) { return Write(d / "a", std::string(64, 'x')); }, 64, true, "", 64},
        {"a file a byte over the cap", [](const fs::path& d) { return Write(d / "a", std::string(65, 'x')); }, 64, false,
         "larger than 64 bytes"},
        {"a FIFO nobody writes",
         [](const fs::path& d) {
             mkfifo((d / "fifo").c_str(), 0600);
             return (d / "fifo").string();
         },
         100, false, "not a regular file"},
        {"an endless device", [](const fs::path&) { return std::string("/dev/zero"); }, 100, false, "not a regular file"},
        {"a folder", [](const fs::path& d) { return d.string(); }, 100, false, "not a regular file"},
        {"a missing file", [](const fs::path& d) { return (d / "none").string(); }, 100, false, "No such file"},
        {"a symlink loop",
         [](const fs::path& d) {
             fs::create_symlink(d / "l2", d / "l1");
             fs::create_symlink(d / "l1", d / "l2");
             return (d / "l1").string();
         },
         100, false, "Too many levels of symbolic links"},
        {"a link to a regular file",
         [](const fs::path& d) {
             Write(d / "target", "hello");
             fs::create_symlink(d / "target", d / "link");
             return (d / "link").string();
         },
         100, true, "", 5},
        {"a file whose read fails", [](const fs::path&) { return std::string("/proc/self/mem"); }, 100, false,
         "cannot read: Input/output error"},
    };
}

}  // namespace inputfiles
