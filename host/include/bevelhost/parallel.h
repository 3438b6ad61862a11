// The host's own work on several threads, where the library is not
// involved: its calls stay on one thread (see LibraryTarget).
#pragma once

#include <functional>

namespace bevelhost {

// The most threads the host's parallel stages use.
inline constexpr int kMaxHostThreads = 16;

// The processors this process may use: its CPU set within its cgroup's
// CPU quota (so 1 under `taskset -c 0`), at least 1.
int availableProcessors();

// Threads the host's parallel stages use: the count set by
// limitHostThreads, else the BEVEL_THREADS environment variable's (a whole
// number of at least 1), else availableProcessors(); at most
// kMaxHostThreads, and 1 where the build has no threads (WebAssembly without
// pthreads).  limitHostThreads(n) sets it to n (0: back to automatic), for
// a render's `threads` setting, for workers that already fill the
// processors, and for measuring the stages on one thread.
int hostThreads();
void limitHostThreads(int threads);

// limitHostThreads(threads) for the object's life where threads > 0; the
// count before is restored at its end.
class HostThreadsFor {
  public:
    explicit HostThreadsFor(int threads);
    ~HostThreadsFor();
    HostThreadsFor(const HostThreadsFor&) = delete;
    HostThreadsFor& operator=(const HostThreadsFor&) = delete;

  private:
    int before_;
    bool set_;
};

// Calls work(begin, end) on consecutive ranges that cover [0, count), at
// most hostThreads() of them and none shorter than `grain` (except when
// count is), side by side on the process's workers, the last on the calling
// thread.  Returns when all are done and rethrows the first exception any
// of them threw.
void forEachRange(int count, int grain, const std::function<void(int, int)>& work);

}  // namespace bevelhost
