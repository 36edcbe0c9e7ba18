/*
 * Keeps the settings record as one file in a data folder and fills only the local half of Copies.
 * The constructor settles once whether the folder is usable; Write then replaces the file whole,
 * while SetAside renames a damaged one away, which has to happen before the next Write replaces
 * it.
 */
#include "platform/node/FilePlaces.h"
#include "platform/DamagedCopy.h"

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace webstore {

FilePlaces::FilePlaces(fs::path dir, engine::Log& log) : dir_(std::move(dir)), file_(dir_ / "settings.record"), log_(log) {
    std::error_code ec;
    if (dir_.empty()) {
        unavailable_ = "no data folder was given";
        return;
    }
    fs::create_directories(dir_, ec);
    if (ec || !fs::is_directory(dir_, ec)) unavailable_ = "cannot write the data folder \"" + dir_.string() + "\"";
}

Copies FilePlaces::Read() {
    Copies c;
    // A file that cannot be opened leaves the copy unset, which differs from an empty file's empty
    // string.
    std::ifstream in(file_, std::ios::binary);
    if (in) c.local = std::string(std::istreambuf_iterator<char>(in), {});
    return c;
}

// Written beside and renamed over, so a run killed mid-write leaves the old record whole.
void FilePlaces::Write(std::uint64_t seq, const std::string& record) {
    if (!unavailable_.empty()) return;
    fs::path tmp = file_.string() + ".new";
    {
        // The inner scope closes the stream before the rename. A failed write returns early, so
        // settings.record stays untouched.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!(out << record) || !out.flush()) {
            log_.Write("settings: writing record " + std::to_string(seq) + " to " + tmp.string() + " failed");
            return;
        }
    }
    std::error_code ec;
    fs::rename(tmp, file_, ec);
    if (ec) log_.Write("settings: saving record " + std::to_string(seq) + " as " + file_.string() + " failed: " + ec.message());
}

// An empty result tells the caller that the rename failed.
std::string FilePlaces::SetAside(Source, const std::string&) {
    std::error_code ec;
    const fs::path aside = platform::DamagedCopyName(file_);
    fs::rename(file_, aside, ec);
    return ec ? std::string() : aside.string();
}

}  // namespace webstore
