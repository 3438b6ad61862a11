#include "bevelhost/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "bevelhost/error.h"
#include "bevelhost/waiting_open.h"

namespace bevelrender {

namespace {

[[noreturn]] void fail(const std::string& path, const std::string& why) {
    throw bevelhost::Error("cannot write '" + path + "': " + why);
}

[[noreturn]] void failErrno(const std::string& path, int err) { fail(path, std::strerror(err)); }

// Writes all bytes, across short writes and interruptions.  Returns 0 or
// the errno of the failure.
int writeAll(int fd, const uint8_t* bytes, size_t count) {
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd, bytes + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The name a chain of symlinks ends at (which may not exist yet: then the
// file is created there, as a shell's redirection would).
std::string followSymlinks(const std::string& path) {
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = readlink(p.c_str(), link.data(), link.size());
        if (n < 0) failErrno(path, errno);
        if (static_cast<size_t>(n) >= link.size()) fail(path, "the symlink changed while read");
        link.resize(static_cast<size_t>(n));
        p = link.front() == '/' ? link : directoryOf(p) + "/" + link;
    }
    failErrno(path, ELOOP);
}

// The temporary files' names, where a signal handler can reach them: fixed
// buffers, since the handler may only call async-signal-safe functions.  A
// picture and its two maps are written at once.
constexpr int kPendingSlots = 8;
char pendingTemporary[kPendingSlots][4096];
volatile std::sig_atomic_t temporaryPending[kPendingSlots] = {};

extern "C" void removeTemporaryAndDie(int signal) {
    for (int i = 0; i < kPendingSlots; ++i) {
        if (temporaryPending[i]) unlink(pendingTemporary[i]);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Those that end the process by default, a CPU or file size limit's among them.
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGXCPU, SIGXFSZ};

// A temporary file beside the target, removed unless committed: on every
// error by the destructor, on a signal by the handler.
class TemporaryFile {
  public:
    TemporaryFile(const std::string& target, const std::string& shownPath, bool onSignals)
        : shown_(shownPath), onSignals_(onSignals) {
        name_ = directoryOf(target) + "/.bevel-render-XXXXXX";
        if (name_.size() >= sizeof pendingTemporary[0]) failErrno(shown_, ENAMETOOLONG);
        if (!onSignals_) {
            fd_ = mkstemp(name_.data());
            if (fd_ < 0) failErrno(shown_, errno);
            return;
        }
        struct sigaction cleanup {};
        cleanup.sa_handler = removeTemporaryAndDie;
        sigemptyset(&cleanup.sa_mask);
        for (size_t i = 0; i < std::size(kCleanupSignals); ++i) {
            sigaction(kCleanupSignals[i], &cleanup, &previous_[i]);
        }
        // No signal between creating the file and recording its name.
        sigset_t block, old;
        sigemptyset(&block);
        for (int s : kCleanupSignals) sigaddset(&block, s);
        sigprocmask(SIG_BLOCK, &block, &old);
        fd_ = mkstemp(name_.data());
        const int err = errno;
        if (fd_ >= 0) {
            for (int i = 0; i < kPendingSlots && slot_ < 0; ++i) {
                if (!temporaryPending[i]) slot_ = i;
            }
            if (slot_ >= 0) {
                std::memcpy(pendingTemporary[slot_], name_.c_str(), name_.size() + 1);
                temporaryPending[slot_] = 1;
            }
        }
        sigprocmask(SIG_SETMASK, &old, nullptr);
        if (fd_ < 0) {
            restoreSignals();
            failErrno(shown_, err);
        }
    }

    ~TemporaryFile() {
        if (fd_ >= 0) close(fd_);
        if (!committed_) unlink(name_.c_str());
        if (slot_ >= 0) temporaryPending[slot_] = 0;
        restoreSignals();
    }

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_; }

    void commitAs(const std::string& target) {
        if (fsync(fd_) != 0 && errno != EINVAL) failErrno(shown_, errno);
        const int closed = close(fd_);
        fd_ = -1;
        if (closed != 0) failErrno(shown_, errno);
        if (std::rename(name_.c_str(), target.c_str()) != 0) failErrno(shown_, errno);
        committed_ = true;
    }

  private:
    void restoreSignals() {
        if (!onSignals_) return;
        for (size_t i = 0; i < std::size(kCleanupSignals); ++i) {
            sigaction(kCleanupSignals[i], &previous_[i], nullptr);
        }
    }

    std::string shown_;
    std::string name_;
    int fd_ = -1;
    bool onSignals_;  // removed by the signal handler
    int slot_ = -1;   // in pendingTemporary
    bool committed_ = false;
    struct sigaction previous_[std::size(kCleanupSignals)]{};
};

mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// A new file beside the target, with the permissions (and, for root, the
// owner) of the file it replaces.
std::unique_ptr<TemporaryFile> replacementFor(const std::string& path, const std::string& target,
                                              bool onSignals) {
    auto temp = std::make_unique<TemporaryFile>(target, path, onSignals);
    struct stat existing;
    if (stat(target.c_str(), &existing) == 0) {
        fchmod(temp->fd(), existing.st_mode & 07777);
        // Only root may give a file away; for others the owner is already theirs.
        if (geteuid() == 0) (void)!fchown(temp->fd(), existing.st_uid, existing.st_gid);
    } else {
        fchmod(temp->fd(), newFileMode());
    }
    return temp;
}

// A FIFO without a reader fails after a bounded wait instead of blocking.
int openInPlace(const std::string& path, bool truncate) {
    return bevelhost::openToWrite(path, O_WRONLY | (truncate ? O_TRUNC : 0),
                                  "cannot write '" + path + "'");
}

// Pieces are gathered up to this size before they are written.
constexpr size_t kBufferBytes = size_t{1} << 16;

}  // namespace

// Where the pieces go: standard output, a file opened in place, or a
// temporary file that replaces the target when committed.
struct OutputFile::Destination {
    int fd = -1;
    bool owned = false;  // fd is ours to close
    std::unique_ptr<TemporaryFile> temporary;
    std::string target;

    ~Destination() {
        if (owned && fd >= 0) close(fd);
    }
};

OutputFile::OutputFile(const std::string& path, Signals signals)
    : path_(path), destination_(std::make_unique<Destination>()) {
    Destination& d = *destination_;
    if (path == "-") {
        d.fd = STDOUT_FILENO;
        return;
    }
    if (const std::string problem = outputPathProblem(path); !problem.empty()) {
        throw bevelhost::Error("cannot write: " + problem);
    }
    struct stat st;
    const bool exists = stat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        d.fd = openInPlace(path, false);
        d.owned = true;
        return;
    }
    const std::string target = followSymlinks(path);
    struct stat targetStat;
    if (exists && lstat(target.c_str(), &targetStat) != 0) {
        // A link that resolves without naming a path (/dev/stdout on a file
        // opened by the shell, a deleted file): only writing through it works.
        d.fd = openInPlace(path, true);
        d.owned = true;
        return;
    }
    d.temporary = replacementFor(path, target, signals == Signals::RemoveTemporary);
    d.fd = d.temporary->fd();
    d.target = target;
}

OutputFile::~OutputFile() = default;

void OutputFile::write(const uint8_t* bytes, size_t count) {
    if (buffer_.size() + count > kBufferBytes) flush();
    if (count >= kBufferBytes) {
        if (const int err = writeAll(destination_->fd, bytes, count)) failErrno(path_, err);
        return;
    }
    buffer_.insert(buffer_.end(), bytes, bytes + count);
}

void OutputFile::flush() {
    if (buffer_.empty()) return;
    if (const int err = writeAll(destination_->fd, buffer_.data(), buffer_.size())) {
        failErrno(path_, err);
    }
    buffer_.clear();
}

void OutputFile::commit() {
    flush();
    Destination& d = *destination_;
    if (d.temporary) {
        d.temporary->commitAs(d.target);
        return;
    }
    if (d.owned) {
        const int closed = close(d.fd);
        d.fd = -1;
        if (closed != 0) failErrno(path_, errno);
    }
}

std::string outputPathProblem(const std::string& path) {
    if (path.empty()) return "the output must name a file";
    if (path == "-") return "";
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return "'" + path + "' is a directory";
    if (path.back() == '/') return "'" + path + "' names a directory, not a file";
    return "";
}

void writeOutputFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    OutputFile file(path);
    file.write(bytes.data(), bytes.size());
    file.commit();
}

}  // namespace bevelrender
