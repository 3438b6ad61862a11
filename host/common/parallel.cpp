/*
 * Splits an index range between pool workers and the calling thread, and decides how many threads
 * may take part. One process-wide atomic holds the requested count, with 0 meaning automatic:
 * BEVEL_THREADS if it reads as a count, otherwise the processors found for this process.
 * HostThreadsFor replaces that value for a scope and puts the earlier one back.
 */
#include "bevelhost/parallel.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>

#include "common/processor_count.h"
#include "common/worker_pool.h"

namespace bevelhost {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHaveThreads = false;
#else
constexpr bool kHaveThreads = true;
#endif

std::atomic<int> threadsSet{0};

int automaticThreads() {
    static const int threads = [] {
        const std::optional<int> told = threadCountFrom(std::getenv("BEVEL_THREADS"));
        return told ? *told : availableProcessors();
    }();
    return threads;
}

}  // namespace

int availableProcessors() {
    static const int processors = processorsOfThisProcess();
    return processors;
}

int hostThreads() {
    if (!kHaveThreads) return 1;
    const int set = threadsSet.load();
    return std::clamp(set > 0 ? set : automaticThreads(), 1, kMaxHostThreads);
}

void limitHostThreads(int threads) { threadsSet.store(std::max(threads, 0)); }

HostThreadsFor::HostThreadsFor(int threads) : before_(threadsSet.load()), set_(threads > 0) {
    if (set_) limitHostThreads(threads);
}

HostThreadsFor::~HostThreadsFor() {
    if (set_) limitHostThreads(before_);
}

void forEachRange(int count, int grain, const std::function<void(int, int)>& work) {
    if (count <= 0) return;
    // Rounding down keeps each range at least grain long: 100 items with grain 30 make 3 ranges,
    // not 4.
    const int ranges = std::clamp(count / std::max(grain, 1), 1, hostThreads());
    if (ranges == 1) {
        work(0, count);
        return;
    }
    // The product is 64-bit because count * r can exceed an int. For 10 items in 3 ranges the
    // starts are 0, 3 and 6.
    const auto start = [&](int r) { return static_cast<int>(int64_t{count} * r / ranges); };
    TaskGroup group;
    for (int r = 0; r + 1 < ranges; ++r) {
        group.run([&work, begin = start(r), end = start(r + 1)] { work(begin, end); });
    }
    // The caller's exception is held until the group has finished, because queued tasks still
    // refer to work. If a task failed too, wait throws that failure instead.
    std::exception_ptr failure;
    try {
        work(start(ranges - 1), count);
    } catch (...) {
        failure = std::current_exception();
    }
    group.wait();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace bevelhost
