#include "common/worker_pool.h"

#include <deque>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "bevelhost/error.h"

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <pthread.h>
#endif

namespace bevelhost {

namespace {

// A task and the group it reports to once it has let go of everything it
// holds, so that a worker takes no heap lock after the report (a fork
// right after a wait then finds no lock held).
struct Job {
    std::function<void()> work;
    TaskGroup* group;
};

}  // namespace

class WorkerPool {
  public:
    void submit(Job job) {
        std::unique_lock<std::mutex> hold(lock_);
        tasks_.push_back(std::move(job));
        // Each waiting task has a worker of its own that is free or about
        // to look for work, or a new one.
        if (free_ >= static_cast<int>(tasks_.size())) {
            hold.unlock();
            wake_.notify_one();
            return;
        }
        // Started under the lock, so that a failure takes back the task
        // before any worker can see it.
        try {
            std::thread([this] { work(); }).detach();
        } catch (const std::system_error& e) {
            tasks_.pop_back();
            throw Error(std::string("cannot start a worker thread (") + e.what() +
                        "); ask for fewer threads");
        }
        ++threads_;
        ++free_;
    }

    int threads() {
        const std::lock_guard<std::mutex> hold(lock_);
        return threads_;
    }

    int idle() {
        const std::lock_guard<std::mutex> hold(lock_);
        return idle_;
    }

  private:
    void work() {
        std::unique_lock<std::mutex> hold(lock_);
        for (;;) {
            while (tasks_.empty()) {
                ++idle_;
                wake_.wait(hold);
                --idle_;
            }
            Job job = std::move(tasks_.front());
            tasks_.pop_front();
            --free_;
            hold.unlock();
            std::exception_ptr failure;
            try {
                job.work();
            } catch (...) {
                failure = std::current_exception();
            }
            job.work = nullptr;
            // Free before the report, so that the tasks the report lets
            // the caller start find this worker.
            hold.lock();
            ++free_;
            hold.unlock();
            job.group->finished(std::move(failure));
            hold.lock();
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Job> tasks_;
    int idle_ = 0;  // waiting for a task
    int free_ = 0;  // waiting, or done with a task and about to look again
    int threads_ = 0;
};

namespace {

// Never destroyed: its workers wait on it until the process ends.
WorkerPool* pool = nullptr;

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
// The child of a fork has none of the parent's workers: it starts a pool of
// its own (the parent's copy, whose workers are not there, is left as is).
void forgetPoolInChild() { pool = new WorkerPool; }
#endif

WorkerPool& thePool() {
    static const bool made = [] {
        pool = new WorkerPool;
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
        pthread_atfork(nullptr, nullptr, forgetPoolInChild);
#endif
        return true;
    }();
    (void)made;
    return *pool;
}

}  // namespace

TaskGroup::~TaskGroup() {
    std::unique_lock<std::mutex> hold(lock_);
    done_.wait(hold, [&] { return running_ == 0; });
}

void TaskGroup::run(std::function<void()> task) {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        ++running_;
    }
    try {
        thePool().submit({std::move(task), this});
    } catch (...) {
        const std::lock_guard<std::mutex> hold(lock_);
        --running_;
        throw;
    }
}

void TaskGroup::finished(std::exception_ptr failure) {
    const std::lock_guard<std::mutex> hold(lock_);
    if (failure && !failure_) failure_ = failure;
    // Notified under the lock: the group may be destroyed once it is free.
    if (--running_ == 0) done_.notify_all();
}

void TaskGroup::wait() {
    std::unique_lock<std::mutex> hold(lock_);
    done_.wait(hold, [&] { return running_ == 0; });
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

int poolThreads() { return thePool().threads(); }

int idlePoolThreads() { return thePool().idle(); }

}  // namespace bevelhost
