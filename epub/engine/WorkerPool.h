#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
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
// Waking a sleeping thread costs the submitter a system call, which on many threads was a
// good part of a caller that hands out a task every few tens of microseconds. So one idle
// thread at a time watches the queue for a short while before it sleeps, and takes what is
// submitted then without a wake. The threads pay for the wakes among themselves: one that
// takes a task from its watch wakes a sleeper to watch next, and one that leaves tasks
// behind wakes a sleeper to take them.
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
            stopped_.store(true, std::memory_order_release);
            queue_.clear();
            queued_.store(0, std::memory_order_release);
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
        bool wake = false;
        {
            std::lock_guard lock(mutex_);
            queue_.emplace_back([job](State& state) { (*job)(state); });
            queued_.store(queue_.size(), std::memory_order_release);
            wake = watching_ == 0 && sleeping_ > 0;
        }
        if (wake) wake_.notify_one();
        return result;
    }

private:
    // How long an idle thread watches the queue before it sleeps: a few tasks' hand-outs.
    static constexpr std::chrono::microseconds kWatch{200};

    void work()
    {
        State state;
        std::unique_lock lock(mutex_);
        for (;;) {
            bool watched = false;  // the task comes from a watch: a sleeper takes the watch over
            while (queue_.empty() && !stopping_) {
                if (watching_ == 0) {
                    ++watching_;
                    lock.unlock();
                    watch();
                    lock.lock();
                    --watching_;
                    watched = !queue_.empty();
                    if (watched || stopping_) break;
                }
                ++sleeping_;
                wake_.wait(lock);
                --sleeping_;
            }
            if (queue_.empty()) return;
            std::function<void(State&)> job = std::move(queue_.front());
            queue_.pop_front();
            queued_.store(queue_.size(), std::memory_order_release);
            const bool wakeNext = sleeping_ > 0 && watching_ == 0 && (watched || !queue_.empty());
            lock.unlock();
            if (wakeNext) wake_.notify_one();
            job(state);
            lock.lock();
        }
    }

    // Returns once a task is queued, the pool stops, or the watch is over.
    void watch() const
    {
        const auto until = std::chrono::steady_clock::now() + kWatch;
        while (queued_.load(std::memory_order_acquire) == 0 && !stopped_.load(std::memory_order_acquire) &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
    }

    std::vector<std::thread> workers_;
    State inlineState_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void(State&)>> queue_;
    bool stopping_ = false;
    int watching_ = 0;  // idle threads watching the queue: at most one
    int sleeping_ = 0;  // idle threads waiting for a wake
    // The queue's length and stopping_, for the watcher, which reads them without the lock.
    std::atomic<std::size_t> queued_{0};
    std::atomic<bool> stopped_{false};
};

// The threads a conversion asked for: 0 means one per hardware thread.
unsigned resolvedThreadCount(unsigned requested);

}  // namespace EPUB::engine
