// The worker count follows the processors the process may use: its CPU set
// and its cgroup's quota, not the machine's; and the pool's workers are
// reused, not started again for every stage.
#include "common/processor_count.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "bevelhost/parallel.h"
#include "common/worker_pool.h"

namespace {

TEST(ProcessorCount, QuotaTextReadsAsProcessors) {
    struct Case {
        std::string_view text;
        std::optional<double> processors;
    };
    const Case cases[] = {
        {"max 100000", std::nullopt}, {"200000 100000", 2.0},       {"150000 100000\n", 1.5},
        {"50000 100000", 0.5},        {"0 100000", std::nullopt},   {"100000", std::nullopt},
        {"abc 100000", std::nullopt}, {"100000 0", std::nullopt},   {"-5 100000", std::nullopt},
        {"", std::nullopt},           {"1e5 100000", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bevelhost::quotaProcessors(c.text), c.processors) << c.text;
    }
}

TEST(ProcessorCount, CpuSetWithinEveryQuota) {
    using bevelhost::processorsWithin;
    EXPECT_EQ(processorsWithin(1, {}), 1);  // taskset -c 0
    EXPECT_EQ(processorsWithin(15, {}), 15);
    EXPECT_EQ(processorsWithin(15, {"max 100000"}), 15);
    EXPECT_EQ(processorsWithin(15, {"200000 100000"}), 2);
    EXPECT_EQ(processorsWithin(15, {"150000 100000"}), 2);  // a part of one counts
    EXPECT_EQ(processorsWithin(15, {"10000 100000"}), 1);
    EXPECT_EQ(processorsWithin(2, {"800000 100000"}), 2);  // the CPU set is smaller
    // The tightest of the cgroup and the ones above it.
    EXPECT_EQ(processorsWithin(15, {"max 100000", "300000 100000", "600000 100000"}), 3);
    EXPECT_EQ(processorsWithin(15, {"nonsense"}), 15);
    EXPECT_EQ(processorsWithin(0, {}), 1);
}

TEST(ProcessorCount, ThreadCountText) {
    EXPECT_EQ(bevelhost::threadCountFrom(nullptr), std::nullopt);
    EXPECT_EQ(bevelhost::threadCountFrom("3"), 3);
    EXPECT_EQ(bevelhost::threadCountFrom("1"), 1);
    for (const char* refused : {"", "0", "-2", "2.5", "abc", " 4", "4 "}) {
        EXPECT_EQ(bevelhost::threadCountFrom(refused), std::nullopt) << refused;
    }
}

// In a child process pinned to one of its processors, as `taskset -c N`
// would: the automatic count is 1.
TEST(ProcessorCount, OneAllowedProcessorGivesOneThread) {
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    int first = 0;
    while (!CPU_ISSET(first, &set)) ++first;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        if (sched_setaffinity(0, sizeof one, &one) != 0) _exit(3);
        const bool ok = bevelhost::processorsOfThisProcess() == 1;
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(ProcessorCount, LimitAndScopedCount) {
    bevelhost::limitHostThreads(3);
    EXPECT_EQ(bevelhost::hostThreads(), 3);
    {
        const bevelhost::HostThreadsFor scoped(5);
        EXPECT_EQ(bevelhost::hostThreads(), 5);
        const bevelhost::HostThreadsFor automatic(0);  // leaves it as it is
        EXPECT_EQ(bevelhost::hostThreads(), 5);
    }
    EXPECT_EQ(bevelhost::hostThreads(), 3);
    bevelhost::limitHostThreads(100);
    EXPECT_EQ(bevelhost::hostThreads(), bevelhost::kMaxHostThreads);
    bevelhost::limitHostThreads(0);
    EXPECT_GE(bevelhost::hostThreads(), 1);
}

// Stages one after another reuse the pool's workers; each range runs once
// and a failure reaches the caller after every range is done.
TEST(WorkerPool, StagesReuseTheWorkers) {
    bevelhost::limitHostThreads(4);
    std::atomic<int> covered{0};
    for (int stage = 0; stage < 50; ++stage) {
        bevelhost::forEachRange(400, 1, [&](int begin, int end) { covered += end - begin; });
    }
    EXPECT_EQ(covered.load(), 50 * 400);
    const int threads = bevelhost::poolThreads();
    EXPECT_GE(threads, 1);
    EXPECT_LE(threads, 3 + 1);  // racing a worker's return it may start one more

    std::atomic<int> ran{0};
    EXPECT_THROW(bevelhost::forEachRange(4, 1,
                                         [&](int begin, int) {
                                             ++ran;
                                             if (begin == 1) throw std::runtime_error("range 1");
                                         }),
                 std::runtime_error);
    EXPECT_EQ(ran.load(), 4);
    bevelhost::limitHostThreads(0);
}

// Tasks that wait on each other never wait for a worker: the pool grows.
TEST(WorkerPool, NestedGroupsFinish) {
    std::atomic<int> inner{0};
    bevelhost::TaskGroup outer;
    for (int i = 0; i < 8; ++i) {
        outer.run([&] {
            bevelhost::TaskGroup group;
            for (int j = 0; j < 4; ++j) group.run([&] { ++inner; });
            group.wait();
        });
    }
    outer.wait();
    EXPECT_EQ(inner.load(), 32);
}

// A forked child starts with no workers and still runs tasks.  The fork
// waits for the parent's workers to be idle: one still starting could hold
// a lock of the sanitizers' allocator, which is not safe across fork.
TEST(WorkerPool, AForkedChildHasAPoolOfItsOwn) {
    bevelhost::TaskGroup warm;
    warm.run([] {});
    warm.wait();
    while (bevelhost::idlePoolThreads() < bevelhost::poolThreads()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::atomic<int> ran{0};
        bevelhost::TaskGroup group;
        for (int i = 0; i < 3; ++i) group.run([&] { ++ran; });
        group.wait();
        _exit(ran == 3 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
