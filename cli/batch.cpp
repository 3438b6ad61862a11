#include "batch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <new>
#include <utility>
#include <vector>

#include "batch_lines.h"
#include "batch_outputs.h"
#include "bevelhost/error.h"
#include "bevelhost/numbers.h"
#include "bevelhost/parallel.h"
#include "bevelhost/png_reader.h"
#include "bevelhost/settings.h"
#include "bevelhost/shape_file.h"
#include "options.h"
#include "render_output.h"

namespace bevelrender {

namespace {

struct Failure {
    size_t index;  // into the lines
    std::string message;
};

// The lines and what the check of their outputs found, as every worker
// sees them.
struct Batch {
    const BatchLines& file;
    std::vector<LineOutput> outputs;

    size_t size() const { return file.lines().size(); }
};

// Renders one line; returns why it failed, or an empty string.
std::string runLine(const Batch& batch, size_t index) {
    try {
        const BatchLine& line = batch.file.lines()[index];
        if (line.tooLong) {
            throw bevelhost::Error(
                "longer than " + std::to_string(kMaxLineBytes >> 20) + " MiB" +
                (line.number == batch.file.endless() ? "; the batch was not read beyond it" : ""));
        }
        const bevelhost::JobSettings settings =
            bevelhost::readJobSettings(bevelhost::parseSettingsText(batch.file.text(line)));
        // As on the command line, the output is checked before any work.
        if (settings.output.empty()) throw bevelhost::SettingsError("no \"output\" file");
        if (const std::string problem = outputProblem(settings.output, "setting \"output\"");
            !problem.empty()) {
            throw bevelhost::SettingsError(problem);
        }
        if (const std::string& refusal = batch.outputs[index].refusal; !refusal.empty()) {
            throw bevelhost::SettingsError(refusal);
        }
        bevelhost::RenderJob job = bevelhost::prepareJob(settings);
        if (!job.backgroundFile.empty()) {
            const uint64_t pixels = uint64_t(job.width) * uint64_t(job.height);
            job.settings.background.kind = bevelhost::Background::Kind::Picture;
            job.settings.background.picture = readBackgroundPng(job.backgroundFile, pixels);
        }
        const bevelhost::PreparedShape prepared =
            bevelhost::prepareShape(job.shape, job.width, job.height, job.settings.band);
        renderToFiles(prepared, job.settings, job.output, job.maps, job.compression);
        return {};
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const std::exception& e) {
        return e.what();
    }
}

std::vector<Failure> runInThisProcess(const Batch& lines) {
    std::vector<Failure> failures;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string message = runLine(lines, i);
        if (!message.empty()) failures.push_back({i, std::move(message)});
    }
    return failures;
}

// What the workers share, in one shared anonymous mapping: the next line to
// take, the line each worker is on (so that a worker that dies is known by
// its line), and each line's progress.
struct SharedProgress {
    enum State : uint8_t { Waiting, Running, Finished };
    std::atomic<size_t>* next = nullptr;
    std::atomic<uint64_t>* current = nullptr;  // a worker slot each: its line + 1, or 0
    std::atomic<uint8_t>* state = nullptr;
};
static_assert(sizeof(std::atomic<uint8_t>) == 1, "line states are laid out as bytes");

// A failure record: index, length, text.  Records up to PIPE_BUF bytes reach
// the pipe whole, so records of several workers never interleave.
constexpr size_t kRecordHead = sizeof(uint64_t) + sizeof(uint32_t);
constexpr size_t kMaxMessage = PIPE_BUF - kRecordHead;

void sendFailure(int fd, size_t index, const std::string& message) {
    const std::string text = message.substr(0, kMaxMessage);
    const uint64_t i = index;
    const auto length = static_cast<uint32_t>(text.size());
    char record[PIPE_BUF];
    std::memcpy(record, &i, sizeof i);
    std::memcpy(record + sizeof i, &length, sizeof length);
    std::memcpy(record + kRecordHead, text.data(), text.size());
    const ssize_t written = write(fd, record, kRecordHead + text.size());
    (void)written;  // a lost record still leaves the line unfinished below
}

[[noreturn]] void workLoop(const Batch& lines, SharedProgress& shared, size_t slot, int fd) {
    for (;;) {
        const size_t i = shared.next->fetch_add(1);
        if (i >= lines.size()) break;
        shared.current[slot] = i + 1;
        shared.state[i] = SharedProgress::Running;
        const std::string message = runLine(lines, i);
        if (!message.empty()) sendFailure(fd, i, message);
        shared.state[i] = SharedProgress::Finished;
        shared.current[slot] = 0;
    }
    _exit(0);  // no exit handlers: they belong to the parent
}

// Reads what the pipe holds now, without waiting.
void drain(int fd, std::string& bytes) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            return;
        }
    }
}

std::vector<Failure> failureRecords(const std::string& bytes) {
    std::vector<Failure> failures;
    for (size_t at = 0; at + kRecordHead <= bytes.size();) {
        uint64_t index = 0;
        uint32_t length = 0;
        std::memcpy(&index, bytes.data() + at, sizeof index);
        std::memcpy(&length, bytes.data() + at + sizeof index, sizeof length);
        failures.push_back({static_cast<size_t>(index), bytes.substr(at + kRecordHead, length)});
        at += kRecordHead + length;
    }
    return failures;
}

std::string howItEnded(int status) {
    if (WIFSIGNALED(status)) {
        const char* name = strsignal(WTERMSIG(status));
        return "its worker process was ended by signal " + std::to_string(WTERMSIG(status)) +
               (name ? " (" + std::string(name) + ")" : "");
    }
    return "its worker process ended with status " + std::to_string(WEXITSTATUS(status));
}

// Worker processes over one batch: a worker that dies (a crash in one line)
// fails that line only, and another takes its place for the lines left.
class Workers {
  public:
    Workers(const Batch& lines, SharedProgress& shared, int fd)
        : lines_(lines), shared_(shared), fd_(fd) {}

    bool start(size_t slot) {
        const pid_t pid = fork();
        if (pid == 0) {
            // The workers already fill the processors, one picture each.
            bevelhost::limitHostThreads(1);
            workLoop(lines_, shared_, slot, fd_);
        }
        if (pid < 0) return false;
        slots_[pid] = slot;
        return true;
    }

    bool any() const { return !slots_.empty(); }

    // Reaps the workers that have ended; a line whose worker died gets its
    // failure, and a new worker takes the lines left.
    void reap(std::vector<Failure>& deaths) {
        for (;;) {
            int status = 0;
            const pid_t pid = waitpid(-1, &status, WNOHANG);
            if (pid <= 0) return;
            const auto it = slots_.find(pid);
            if (it == slots_.end()) continue;
            const size_t slot = it->second;
            slots_.erase(it);
            const uint64_t line = shared_.current[slot].exchange(0);
            if (line == 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 0) ||
                shared_.state[line - 1] == SharedProgress::Finished) {
                continue;
            }
            deaths.push_back({static_cast<size_t>(line - 1), howItEnded(status)});
            shared_.state[line - 1] = SharedProgress::Finished;
            if (shared_.next->load() < lines_.size()) start(slot);
        }
    }

  private:
    const Batch& lines_;
    SharedProgress& shared_;
    int fd_;
    std::map<pid_t, size_t> slots_;
};

// Workers take lines one at a time from a shared counter, so that long and
// short jobs spread evenly; each process has its own library context.
std::vector<Failure> runInWorkers(const Batch& lines, int workers) {
    const size_t count = lines.size();
    const size_t head = sizeof(std::atomic<size_t>) + workers * sizeof(std::atomic<uint64_t>);
    const size_t bytes = head + count;
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return runInThisProcess(lines);
    auto* base = static_cast<char*>(memory);
    SharedProgress shared;
    shared.next = new (base) std::atomic<size_t>(0);
    for (int k = 0; k < workers; ++k) {
        auto* slot = new (base + sizeof(std::atomic<size_t>) + k * sizeof(std::atomic<uint64_t>))
            std::atomic<uint64_t>(0);
        if (k == 0) shared.current = slot;
    }
    for (size_t i = 0; i < count; ++i) {
        auto* state = new (base + head + i) std::atomic<uint8_t>(SharedProgress::Waiting);
        if (i == 0) shared.state = state;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        munmap(memory, bytes);
        return runInThisProcess(lines);
    }
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    std::cout.flush();
    std::cerr.flush();
    Workers running(lines, shared, fds[1]);
    for (int k = 0; k < workers && running.start(static_cast<size_t>(k)); ++k) {
    }
    // The pipe is read while the workers run, so that a full pipe never
    // holds one up; the write end stays open here for workers started later.
    std::string records;
    std::vector<Failure> failures;
    while (running.any()) {
        pollfd p{fds[0], POLLIN, 0};
        poll(&p, 1, 50);
        drain(fds[0], records);
        running.reap(failures);
    }
    drain(fds[0], records);
    close(fds[0]);
    close(fds[1]);
    for (Failure& f : failureRecords(records)) failures.push_back(std::move(f));
    for (size_t i = 0; i < count; ++i) {
        if (shared.state[i] == SharedProgress::Running) {  // its record lost
            failures.push_back({i, "its worker process ended abnormally"});
        } else if (shared.state[i] == SharedProgress::Waiting) {  // no worker started
            std::string message = runLine(lines, i);
            if (!message.empty()) failures.push_back({i, std::move(message)});
        }
    }
    munmap(memory, bytes);
    return failures;
}

int workerCount(int asked) { return asked > 0 ? asked : bevelhost::availableProcessors(); }

}  // namespace

void defineBatchOptions(CLI::App& app, BatchOptions& batch) {
    for (const CLI::Option* o : app.get_options()) {
        if (o->get_name() != "--help" && o->get_name() != "--version") batch.others.push_back(o);
    }
    CLI::Option* file = app.add_option(
        "--batch", batch.file,
        "Render the pictures of a JSON-lines file: one object of settings a line, keys named "
        "like the long options (\"text\", \"style\", ...), each with its \"output\"");
    app.add_option("--jobs", batch.jobs,
                   "Worker processes for --batch (0: one per processor the process may use)")
        ->capture_default_str()
        ->check(CLI::Range(0, 1024))
        ->needs(file);
}

int runBatch(const BatchOptions& batch) {
    for (const CLI::Option* o : batch.others) {
        if (o->count() > 0) {
            std::cerr << "bevel-render: " << o->get_name()
                      << " cannot go with --batch: each line carries its own settings (see "
                         "--help)\n";
            return 2;
        }
    }
    const BatchLines file(batch.file);
    const std::string shownName = batch.file == "-" ? "standard input" : batch.file;
    const size_t count = file.lines().size();
    const int workers = static_cast<int>(std::min<size_t>(workerCount(batch.jobs), count));
    const Batch lines{file, checkBatchOutputs(file, workers)};
    // Even one worker is a process of its own, so that a line that crashes
    // it fails alone.
    std::vector<Failure> failures =
        workers > 0 ? runInWorkers(lines, workers) : std::vector<Failure>{};
    std::sort(failures.begin(), failures.end(),
              [](const Failure& a, const Failure& b) { return a.index < b.index; });
    for (const Failure& f : failures) {
        const std::string& output = lines.outputs[f.index].output;
        std::cerr << "bevel-render: " << shownName << " line " << file.lines()[f.index].number
                  << (output.empty() ? "" : " (" + bevelhost::shortText(output, 200) + ")") << ": "
                  << f.message << "\n";
    }
    if (failures.empty()) return 0;
    std::cerr << "bevel-render: " << failures.size() << " of " << count << " pictures failed\n";
    return 1;
}

}  // namespace bevelrender
