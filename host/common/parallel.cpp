#include "bevelhost/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace bevelhost {

namespace {

constexpr int kMaxHostThreads = 16;

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHaveThreads = false;
#else
constexpr bool kHaveThreads = true;
#endif

std::atomic<int> threadCap{0};

}  // namespace

int hostThreads() {
    if (!kHaveThreads) return 1;
    static const int threads =
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxHostThreads);
    const int cap = threadCap.load();
    return cap > 0 ? std::min(cap, threads) : threads;
}

void limitHostThreads(int threads) { threadCap.store(std::max(threads, 0)); }

void forEachRange(int count, int grain, const std::function<void(int, int)>& work) {
    if (count <= 0) return;
    const int ranges = std::clamp(count / std::max(grain, 1), 1, hostThreads());
    if (ranges == 1) {
        work(0, count);
        return;
    }
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto run = [&](int begin, int end) {
        try {
            work(begin, end);
        } catch (...) {
            const std::lock_guard<std::mutex> hold(failureLock);
            if (!failure) failure = std::current_exception();
        }
    };
    const auto start = [&](int r) { return static_cast<int>(int64_t{count} * r / ranges); };
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(ranges - 1));
    for (int r = 0; r + 1 < ranges; ++r) threads.emplace_back(run, start(r), start(r + 1));
    run(start(ranges - 1), count);
    for (std::thread& t : threads) t.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace bevelhost
