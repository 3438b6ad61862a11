// The host's own work on several threads, where the library is not
// involved: its calls stay on one thread (see LibraryTarget).
#pragma once

#include <functional>

namespace bevelhost {

// Threads the host's parallel stages use: the processors there are, at most
// 16; 1 where the build has no threads (WebAssembly without pthreads).
// limitHostThreads(n) caps it at n (at least 1; 0 lifts the cap), for
// measuring the stages one by one and for comparing with one thread.
int hostThreads();
void limitHostThreads(int threads);

// Calls work(begin, end) on consecutive ranges that cover [0, count), at
// most hostThreads() of them and none shorter than `grain` (except when
// count is), side by side, the last on the calling thread.  Returns when all
// are done and rethrows the first exception any of them threw.
void forEachRange(int count, int grain, const std::function<void(int, int)>& work);

}  // namespace bevelhost
