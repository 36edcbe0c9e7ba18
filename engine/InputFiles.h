// Outside input read from disk: pictures, sounds, path files, scripts, the advert
// configuration and the developer's level files all come through ReadInputFile. It opens
// only a regular file (a FIFO would hang start-up in open, a device would never end),
// reads no more than a cap, and treats a read that fails as an error rather than as an
// empty file. Printable shows any text from such a file safely in a message or the log.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Why a read failed, for callers that word each case their own way.
enum class InputFileProblem { None, Open, NotRegular, TooLarge, Read };

// Reads the whole of file into bytes; false with the reason in error (the file's name is
// left to the caller): the system's own words for a file that cannot be opened ("No such
// file or directory", "Too many levels of symbolic links"), "not a regular file", "larger
// than N bytes" or "cannot read: …".
bool ReadInputFile(const std::string& file, std::size_t maxBytes, std::string& bytes, std::string& error,
                   InputFileProblem* problem = nullptr);

// The platform's reader, which opens without blocking and checks the file it opened rather
// than the name (the portable one checks the name, then opens it). nullptr restores the
// portable one.
using InputFileReader = bool (*)(const std::string& file, std::size_t maxBytes, std::string& bytes,
                                 std::string& error, InputFileProblem& problem);
void SetInputFileReader(InputFileReader reader);

// "larger than 4 MiB", "larger than 64 KiB", "larger than 1000 bytes".
std::string SizeText(std::size_t bytes);

// The bytes of s as they can be shown in a message: controls and bytes that are not UTF-8
// escaped as \xNN, and a long text cut short after about limit bytes ("…").
std::string Printable(std::string_view s, std::size_t limit = 80);

}  // namespace engine
