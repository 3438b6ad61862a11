/*
 * Passes tiles through a fixed set of buffer slots, so that several can be prepared and visited
 * while one is drawn. Workers take prepare and visit tasks from one queue; the calling thread
 * draws the tiles in order as each becomes ready. A finished draw queues that tile's visit, and a
 * finished visit queues the next prepare for the same slot, which keeps two tiles from sharing a
 * slot at once. One mutex guards the queue, the progress and the first exception.
 */
#include "draw/tile_pipeline.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <vector>

#include "common/worker_pool.h"

namespace bevelhost {

namespace {

struct Task {
    enum class Kind { Prepare, Visit } kind;
    int tile;
};

class Pipeline {
  public:
    Pipeline(int tiles, int slots, const TileStages& stages)
        : tiles_(tiles),
          slots_(slots),
          stages_(stages),
          prepared_(static_cast<size_t>(slots), -1) {}

    void run(int workers) {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            // One prepare per slot starts the chain and the visits queue the rest. With 3 slots
            // and 7 tiles, 0 to 2 start here; visiting 1 queues 4, and visiting 4 queues nothing,
            // as 7 is past the end.
            for (int i = 0; i < slots_ && i < tiles_; ++i)
                tasks_.push_back({Task::Kind::Prepare, i});
        }
        TaskGroup group;
        for (int w = 0; w < workers; ++w) group.run([this] { work(); });
        drawInOrder();
        {
            std::unique_lock<std::mutex> hold(lock_);
            // An empty queue is not yet the end, since a visit still running may add a prepare:
            // workers are let go only when every tile is visited or a stage has thrown.
            changed_.wait(hold, [&] { return failure_ || visited_ == tiles_; });
            finished_ = true;
        }
        changed_.notify_all();
        group.wait();
        if (failure_) std::rethrow_exception(failure_);
    }

  private:
    void fail(std::exception_ptr e) {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            if (!failure_) failure_ = e;
        }
        changed_.notify_all();
    }

    void drawInOrder() {
        for (int i = 0; i < tiles_; ++i) {
            const int slot = i % slots_;
            {
                std::unique_lock<std::mutex> hold(lock_);
                // Prepares may finish in any order, and the slot keeps its earlier tile's number
                // until the new one is ready, so the test is for this very tile.
                changed_.wait(hold, [&] { return failure_ || prepared_[size_t(slot)] == i; });
                if (failure_) return;
            }
            try {
                stages_.draw(i, slot);
            } catch (...) {
                fail(std::current_exception());
                return;
            }
            {
                const std::lock_guard<std::mutex> hold(lock_);
                tasks_.push_back({Task::Kind::Visit, i});
            }
            changed_.notify_all();
        }
    }

    void work() {
        for (;;) {
            Task task;
            {
                std::unique_lock<std::mutex> hold(lock_);
                changed_.wait(hold, [&] { return failure_ || finished_ || !tasks_.empty(); });
                // A failure drops the tasks still queued; without one, an empty queue here means
                // finished_ is set.
                if (failure_ || tasks_.empty()) return;
                task = tasks_.front();
                tasks_.pop_front();
            }
            // The stage runs with the lock released, or the workers would take turns.
            const int slot = task.tile % slots_;
            try {
                if (task.kind == Task::Kind::Prepare) {
                    stages_.prepare(task.tile, slot);
                } else {
                    stages_.visit(task.tile, slot);
                }
            } catch (...) {
                fail(std::current_exception());
                return;
            }
            {
                const std::lock_guard<std::mutex> hold(lock_);
                if (task.kind == Task::Kind::Prepare) {
                    prepared_[size_t(slot)] = task.tile;
                } else {
                    ++visited_;
                    const int next = task.tile + slots_;
                    if (next < tiles_) tasks_.push_back({Task::Kind::Prepare, next});
                }
            }
            changed_.notify_all();
        }
    }

    const int tiles_, slots_;
    const TileStages& stages_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Task> tasks_;
    std::vector<int> prepared_;  // the tile each slot holds ready to draw
    int visited_ = 0;
    bool finished_ = false;
    std::exception_ptr failure_;
};

}  // namespace

void runTilePipeline(int tiles, int slots, int workers, const TileStages& stages) {
    if (workers < 1) {
        for (int i = 0; i < tiles; ++i) {
            stages.prepare(i, i % slots);
            stages.draw(i, i % slots);
            stages.visit(i, i % slots);
        }
        return;
    }
    Pipeline(tiles, slots, stages).run(workers);
}

}  // namespace bevelhost
