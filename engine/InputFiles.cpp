/*
 * Reads a whole file into a string under a size cap, and words sizes and raw bytes for messages.
 * ReadInputFile hands the work to the installed reader, or to ReadPortably when none is set, and
 * passes on its error text and the kind of problem. The reader is one plain global, so it is
 * shared by all callers.
 */
#include "engine/InputFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {

namespace {

bool ReadPortably(const std::string& file, std::size_t maxBytes, std::string& bytes, std::string& error,
                  InputFileProblem& problem) {
    namespace fs = std::filesystem;
    using P = InputFileProblem;
    bytes.clear();
    std::error_code ec;
    const auto st = fs::status(file, ec);
    // A missing file may come back with or without an error code; without one the text is taken
    // from ENOENT.
    if (ec || !fs::exists(st)) {
        error = ec ? ec.message() : std::string(std::strerror(ENOENT));
        problem = P::Open;
        return false;
    }
    if (!fs::is_regular_file(st)) {
        error = "not a regular file";
        problem = P::NotRegular;
        return false;
    }
    // Cleared so that a value left by an earlier call is not reported as the reason the open
    // failed.
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = errno ? std::strerror(errno) : "cannot be opened";
        problem = P::Open;
        return false;
    }
    // Read to one byte past the cap, which tells a file at the cap from one that grew beyond
    // it, in a buffer that grows with what came: one of the cap's size for every small file
    // would cost far more than the file.
    std::size_t got = 0;
    while (got <= maxBytes) {
        // With a cap of 100000 the buffer is 65536 bytes, then 100001. A file of exactly 100000
        // ends at end of file and passes; a longer one fills the extra byte and is refused below.
        bytes.resize(std::min(maxBytes + 1, std::max<std::size_t>(got * 2, got + 64 * 1024)));
        in.read(bytes.data() + got, static_cast<std::streamsize>(bytes.size() - got));
        if (in.bad()) {
            error = std::string("cannot read: ") + (errno ? std::strerror(errno) : "read failed");
            problem = P::Read;
            bytes.clear();
            return false;
        }
        got += static_cast<std::size_t>(in.gcount());
        // Running out of file also sets the stream's fail bit, which is why only bad() above
        // counts as an error.
        if (in.eof() || in.gcount() == 0) break;
    }
    bytes.resize(got);
    if (bytes.size() > maxBytes) {
        error = "larger than " + SizeText(maxBytes);
        problem = P::TooLarge;
        bytes.clear();
        return false;
    }
    return true;
}

InputFileReader g_reader = nullptr;

}  // namespace

bool ReadInputFile(const std::string& file, std::size_t maxBytes, std::string& bytes, std::string& error,
                   InputFileProblem* problem) {
    InputFileProblem p = InputFileProblem::None;
    const bool ok = (g_reader ? g_reader : ReadPortably)(file, maxBytes, bytes, error, p);
    if (problem) *problem = ok ? InputFileProblem::None : p;
    return ok;
}

void SetInputFileReader(InputFileReader reader) { g_reader = reader; }

std::string SizeText(std::size_t bytes) {
    // Only exact multiples get a unit: 1572864 gives "1536 KiB" and 1536 gives "1536 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

std::string Printable(std::string_view s, std::size_t limit) {
    std::string out;
    std::size_t i = 0;
    auto escape = [&](unsigned char c) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02x", c);
        out += buf;
    };
    // The limit counts output bytes and is tested before each step, so an escape or a long
    // sequence may overshoot it by up to three.
    while (i < s.size() && out.size() < limit) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // A whole UTF-8 sequence is shown as it is; anything else byte by byte.
        std::size_t n = c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3 : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
        // A sequence cut off by the end of s is not whole. For 0xc3 followed by "(" only the first
        // byte is escaped, and "(" is then looked at afresh.
        bool whole = n > 0 && i + n <= s.size();
        for (std::size_t k = 1; whole && k < n; ++k) whole = (static_cast<unsigned char>(s[i + k]) & 0xc0) == 0x80;
        if (whole) {
            out.append(s.substr(i, n));
            i += n;
        } else {
            escape(c);
            ++i;
        }
    }
    if (i < s.size()) out += "…";
    return out;
}

}  // namespace engine
