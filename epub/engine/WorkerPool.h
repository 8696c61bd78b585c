#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace EPUB::engine {

// A fixed set of threads taking tasks from one queue, the only state they share. Each thread
// owns a State (a compressor, say) that the tasks it runs are handed. With one thread nothing
// runs in the background: submit() runs the task at once, on the caller's thread, with a
// State of the pool's own. Tasks still queued when the pool is destroyed are dropped (their
// futures report a broken promise); running ones are finished first.
template <class State>
class WorkerPool {
public:
    explicit WorkerPool(unsigned threads)
    {
        if (threads <= 1) return;
        workers_.reserve(threads);
        for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
    }

    ~WorkerPool()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            queue_.clear();
        }
        wake_.notify_all();
        for (std::thread& worker : workers_) worker.join();
    }

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    unsigned threads() const { return workers_.empty() ? 1u : static_cast<unsigned>(workers_.size()); }

    template <class Task>
    auto submit(Task task) -> std::future<std::invoke_result_t<Task&, State&>>
    {
        using Result = std::invoke_result_t<Task&, State&>;
        auto job = std::make_shared<std::packaged_task<Result(State&)>>(std::move(task));
        std::future<Result> result = job->get_future();
        if (workers_.empty()) {
            (*job)(inlineState_);
            return result;
        }
        {
            std::lock_guard lock(mutex_);
            queue_.emplace_back([job](State& state) { (*job)(state); });
        }
        wake_.notify_one();
        return result;
    }

private:
    void work()
    {
        State state;
        for (;;) {
            std::function<void(State&)> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (queue_.empty()) return;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            job(state);
        }
    }

    std::vector<std::thread> workers_;
    State inlineState_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void(State&)>> queue_;
    bool stopping_ = false;
};

// The threads a conversion asked for: 0 means one per hardware thread.
unsigned resolvedThreadCount(unsigned requested);

}  // namespace EPUB::engine
