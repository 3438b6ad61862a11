// What the tests that run the built bevel-render share: a scratch
// directory of the test's own, and running the command in it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "answer_time.h"

namespace hosttest {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

// Runs `program` with `args` in `dir`, its standard output and error into
// files there that are read back and removed.  A run that hangs ends by
// SIGALRM after two minutes; `addressSpace` bytes, if given, bound its
// memory (RLIMIT_AS; not under AddressSanitizer).
inline Outcome runIn(const fs::path& dir, const char* program, const std::vector<std::string>& args,
                     size_t addressSpace = 0) {
    const fs::path out = dir / "stdout.txt";
    const fs::path err = dir / "stderr.txt";
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0 || !std::freopen(out.c_str(), "w", stdout) ||
            !std::freopen(err.c_str(), "w", stderr)) {
            _exit(127);
        }
        alarm(120);
        if (addressSpace > 0 && !kAddressSanitizer) {
            const rlimit limit{addressSpace, addressSpace};
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
        }
        std::vector<char*> argv{const_cast<char*>(program)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program, argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Outcome o;
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    o.out = readFile(out);
    o.err = readFile(err);
    fs::remove(out);
    fs::remove(err);
    return o;
}

// A test with a scratch directory of its own, removed afterwards.
class ScratchDirTest : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/bevel-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path path(const std::string& name) const { return dir_ / name; }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name) << text;
    }

    fs::path dir_;
};

}  // namespace hosttest
