#include "batch.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <new>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "bevelhost/error.h"
#include "bevelhost/parallel.h"
#include "bevelhost/png_reader.h"
#include "bevelhost/settings.h"
#include "bevelhost/shape_file.h"
#include "options.h"
#include "render_output.h"

namespace bevelrender {

namespace {

// A line may carry a whole shape file inline, and a little more: its other
// settings.
constexpr size_t kMaxLineBytes = size_t{bevelhost::kMaxShapeFileBytes} + (size_t{1} << 20);

struct Line {
    size_t number;  // from 1, as editors count
    std::string text;
    bool tooLong = false;  // then `text` holds only its first kMaxLineBytes
};

struct Failure {
    size_t index;  // into the lines
    std::string message;
};

// One line of `in`, without its newline, keeping at most kMaxLineBytes of
// it; false at the end of the input.
bool readLine(std::istream& in, Line& line) {
    line.text.clear();
    line.tooLong = false;
    std::streambuf& buffer = *in.rdbuf();
    bool any = false;
    for (int c = buffer.sbumpc(); c != std::char_traits<char>::eof(); c = buffer.sbumpc()) {
        any = true;
        if (c == '\n') return true;
        if (line.text.size() < kMaxLineBytes) {
            line.text.push_back(static_cast<char>(c));
        } else {
            line.tooLong = true;
        }
    }
    return any;
}

std::vector<Line> readLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw bevelhost::Error("cannot read batch file '" + path + "': " + std::strerror(errno));
    }
    std::vector<Line> lines;
    Line line;
    for (line.number = 1; readLine(in, line); ++line.number) {
        if (line.text.find_first_not_of(" \t\r") != std::string::npos)
            lines.push_back(std::move(line));
    }
    if (in.bad()) throw bevelhost::Error("cannot read batch file '" + path + "'");
    return lines;
}

nlohmann::json parsedLine(const Line& line) {
    if (line.tooLong) {
        throw bevelhost::Error("longer than " + std::to_string(kMaxLineBytes >> 20) + " MiB");
    }
    return bevelhost::parseSettingsText(line.text);
}

// The output a line names, for its failure message; empty if it names none.
std::string outputOf(const Line& line) {
    try {
        const nlohmann::json j = parsedLine(line);
        if (j.is_object() && j.contains("output") && j["output"].is_string()) {
            return j["output"].get<std::string>();
        }
    } catch (const std::exception&) {
        // not JSON, or beyond the bounds: the failure says so
    }
    return {};
}

// Renders one line; returns why it failed, or an empty string.
std::string runLine(const Line& line) {
    try {
        const bevelhost::JobSettings settings = bevelhost::readJobSettings(parsedLine(line));
        // As on the command line, the output is checked before any work.
        if (settings.output.empty()) throw bevelhost::SettingsError("no \"output\" file");
        if (const std::string problem = outputProblem(settings.output, "setting \"output\"");
            !problem.empty()) {
            throw bevelhost::SettingsError(problem);
        }
        bevelhost::RenderJob job = bevelhost::prepareJob(settings);
        if (!job.backgroundFile.empty()) {
            job.settings.background.kind = bevelhost::Background::Kind::Picture;
            job.settings.background.picture = readRgbaPng(job.backgroundFile);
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

std::vector<Failure> runInThisProcess(const std::vector<Line>& lines) {
    std::vector<Failure> failures;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string message = runLine(lines[i]);
        if (!message.empty()) failures.push_back({i, std::move(message)});
    }
    return failures;
}

// What the workers share: the next line to take, and each line's progress,
// so that a line whose worker died is known.
// They live in one shared anonymous mapping: the counter, then a state a line.
struct SharedProgress {
    enum State : uint8_t { Waiting, Running, Finished };
    std::atomic<size_t>* next;
    std::atomic<uint8_t>* state;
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

[[noreturn]] void workLoop(const std::vector<Line>& lines, SharedProgress& shared, int fd) {
    for (;;) {
        const size_t i = shared.next->fetch_add(1);
        if (i >= lines.size()) break;
        shared.state[i] = SharedProgress::Running;
        const std::string message = runLine(lines[i]);
        if (!message.empty()) sendFailure(fd, i, message);
        shared.state[i] = SharedProgress::Finished;
    }
    _exit(0);  // no exit handlers: they belong to the parent
}

std::vector<Failure> readFailures(int fd) {
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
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

// Workers take lines one at a time from a shared counter, so that long and
// short jobs spread evenly; each process has its own library context.
std::vector<Failure> runInWorkers(const std::vector<Line>& lines, int workers) {
    const size_t bytes = sizeof(std::atomic<size_t>) + lines.size();
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return runInThisProcess(lines);
    SharedProgress shared{new (memory) std::atomic<size_t>(0), nullptr};
    auto* states = static_cast<char*>(memory) + sizeof(std::atomic<size_t>);
    for (size_t i = 0; i < lines.size(); ++i) {
        auto* state = new (states + i) std::atomic<uint8_t>(SharedProgress::Waiting);
        if (i == 0) shared.state = state;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        munmap(memory, bytes);
        return runInThisProcess(lines);
    }
    std::cout.flush();
    std::cerr.flush();
    std::vector<pid_t> children;
    for (int k = 0; k < workers; ++k) {
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            // The workers already fill the processors, one picture each.
            bevelhost::limitHostThreads(1);
            workLoop(lines, shared, fds[1]);
        }
        if (pid < 0) break;
        children.push_back(pid);
    }
    close(fds[1]);
    std::vector<Failure> failures = readFailures(fds[0]);
    close(fds[0]);
    for (pid_t pid : children) {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    std::vector<Line> leftOver;  // never started: no worker could be started
    for (size_t i = 0; i < lines.size(); ++i) {
        if (shared.state[i] == SharedProgress::Running) {
            const bool reported = std::any_of(failures.begin(), failures.end(),
                                              [&](const Failure& f) { return f.index == i; });
            if (!reported) failures.push_back({i, "its worker process ended abnormally"});
        } else if (shared.state[i] == SharedProgress::Waiting) {
            std::string message = runLine(lines[i]);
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
    const std::vector<Line> lines = readLines(batch.file);
    const int workers = std::min<size_t>(workerCount(batch.jobs), lines.size());
    std::vector<Failure> failures =
        workers > 1 ? runInWorkers(lines, workers) : runInThisProcess(lines);
    std::sort(failures.begin(), failures.end(),
              [](const Failure& a, const Failure& b) { return a.index < b.index; });
    for (const Failure& f : failures) {
        const Line& line = lines[f.index];
        const std::string output = outputOf(line);
        std::cerr << "bevel-render: " << batch.file << " line " << line.number
                  << (output.empty() ? "" : " (" + output + ")") << ": " << f.message << "\n";
    }
    if (failures.empty()) return 0;
    std::cerr << "bevel-render: " << failures.size() << " of " << lines.size()
              << " pictures failed\n";
    return 1;
}

}  // namespace bevelrender
