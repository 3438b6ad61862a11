#include "bevelhost/waiting_open.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "bevelhost/error.h"

namespace bevelhost {

namespace {

const std::string kWaited = " (waited " + std::to_string(kFifoWaitMilliseconds / 1000) + " s)";

[[noreturn]] void fail(const std::string& prefix, int err) {
    throw Error(prefix + ": " + std::strerror(err));
}

bool isFifo(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode);
}

// Back to blocking reads and writes, as the callers expect.
void clearNonBlocking(int fd, const std::string& prefix) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int err = errno;
        close(fd);
        fail(prefix, err);
    }
}

}  // namespace

int openToRead(const std::string& path, const std::string& prefix) {
    // A FIFO opened without O_NONBLOCK waits in open() for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) fail(prefix, errno);
    if (isFifo(fd)) {
        pollfd p{fd, POLLIN, 0};
        int ready = 0;
        do {
            ready = poll(&p, 1, kFifoWaitMilliseconds);
        } while (ready < 0 && errno == EINTR);
        if (ready <= 0) {
            close(fd);
            throw Error(prefix + ": no process writes to the FIFO" + kWaited);
        }
    }
    clearNonBlocking(fd, prefix);
    return fd;
}

int openToWrite(const std::string& path, int flags, const std::string& prefix) {
    // Opening a FIFO for writing without O_NONBLOCK waits for a reader; with
    // it, the open fails with ENXIO until one comes.
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kFifoWaitMilliseconds);
    for (;;) {
        const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        const int err = errno;
        if (fd >= 0) {
            clearNonBlocking(fd, prefix);
            return fd;
        }
        struct stat st;
        if (err != ENXIO || stat(path.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode)) {
            fail(prefix, err);
        }
        if (Clock::now() >= deadline) throw Error(prefix + ": no process reads the FIFO" + kWaited);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace bevelhost
