// The process's one pool of worker threads.  A thread that finishes its
// task waits for the next instead of ending, so that the picture stages
// start no threads of their own: a task finds an idle worker or, where all
// are busy, a new one joins the pool (tasks may wait on each other, so none
// waits for a thread).  A forked child starts with an empty pool.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>

namespace bevelhost {

class WorkerPool;

// Tasks run on the pool, waited for together.
class TaskGroup {
  public:
    TaskGroup() = default;
    // Waits for the tasks still running; their failures are dropped.
    ~TaskGroup();
    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;

    // Starts `task` on a worker.  Throws Error, and starts nothing, where
    // no thread can be started for it.
    void run(std::function<void()> task);
    // Returns when every task started is done, rethrowing the first
    // exception one of them threw.
    void wait();

  private:
    friend class WorkerPool;
    void finished(std::exception_ptr failure);

    std::mutex lock_;
    std::condition_variable done_;
    int running_ = 0;
    std::exception_ptr failure_;
};

// Threads the pool holds now, idle or busy, and those waiting for a task
// (a thread just started is neither idle nor done starting): for tests.
int poolThreads();
int idlePoolThreads();

}  // namespace bevelhost
