// Stop signals and the reader of outside input files, on POSIX.
#include "platform/Platform.h"

#include "engine/InputFiles.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

volatile std::sig_atomic_t g_stopSignal = 0;

void NoteStop(int sig) { g_stopSignal = sig; }

bool ReadRegular(const std::string& file, std::size_t maxBytes, std::string& bytes, std::string& error,
                  engine::InputFileProblem& problem) {
    using P = engine::InputFileProblem;
    bytes.clear();
    // O_NONBLOCK: opening a FIFO that nobody writes returns at once instead of waiting for
    // a writer; the check below then refuses it.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        problem = P::Open;
        return false;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        error = std::string("cannot read: ") + std::strerror(errno);
        problem = P::Read;
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "not a regular file";
        problem = P::NotRegular;
        return false;
    }
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = "larger than " + engine::SizeText(maxBytes);
        problem = P::TooLarge;
        return false;
    }
    // A file may grow while it is read, and /proc reports no size at all: read to the end,
    // one byte past the cap at most, in a buffer sized from the file and grown as needed.
    bytes.resize(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), maxBytes) + 1);
    std::size_t got = 0;
    while (true) {
        if (got == bytes.size()) {
            if (bytes.size() > maxBytes) break;
            bytes.resize(std::min(maxBytes + 1, std::max<std::size_t>(bytes.size() * 2, 4096)));
        }
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::string("cannot read: ") + std::strerror(errno);
            problem = P::Read;
            bytes.clear();
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) {
        error = "larger than " + engine::SizeText(maxBytes);
        problem = P::TooLarge;
        bytes.clear();
        return false;
    }
    bytes.resize(got);
    return true;
}

}  // namespace

void WatchStopSignals() {
    // SDL would turn these into a quit event, which only a window's event pump reads: a
    // headless run that opened the offscreen display would never see it.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction sa{};
    sa.sa_handler = NoteStop;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

int StopSignal() { return g_stopSignal; }

void InstallInputFileReader() { engine::SetInputFileReader(ReadRegular); }

}  // namespace platform
