#include "common/worker_pool.h"

#include <deque>
#include <thread>
#include <utility>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <pthread.h>
#endif

namespace bevelhost {

namespace {

class WorkerPool {
  public:
    void submit(std::function<void()> task) {
        std::unique_lock<std::mutex> hold(lock_);
        tasks_.push_back(std::move(task));
        // Each waiting task has an idle worker of its own, or a new one.
        if (idle_ >= static_cast<int>(tasks_.size())) {
            hold.unlock();
            wake_.notify_one();
            return;
        }
        ++threads_;
        hold.unlock();
        std::thread([this] { work(); }).detach();
    }

    int threads() {
        const std::lock_guard<std::mutex> hold(lock_);
        return threads_;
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
            std::function<void()> task = std::move(tasks_.front());
            tasks_.pop_front();
            hold.unlock();
            task();
            task = nullptr;
            hold.lock();
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    int idle_ = 0;
    int threads_ = 0;
};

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
    thePool().submit([this, task = std::move(task)] {
        std::exception_ptr failure;
        try {
            task();
        } catch (...) {
            failure = std::current_exception();
        }
        finished(failure);
    });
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

}  // namespace bevelhost
