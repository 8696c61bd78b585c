// The pool hands every task to a thread however the submissions come: in bursts that find
// every thread busy, one at a time to a thread watching the queue, and after pauses longer
// than a watch, when each needs a sleeping thread woken. A lost wake would leave a task
// waiting for ever, so every result is awaited with a deadline.
#include "engine/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace EPUB::engine {
namespace {

struct NoState {};

TEST(WorkerPool, EveryTaskRunsOnceWhateverTheGapsBetweenSubmissions)
{
    using namespace std::chrono_literals;
    const std::chrono::microseconds gaps[] = {0us, 50us, 1000us};
    for (unsigned threads : {1u, 2u, 8u})
        for (std::chrono::microseconds gap : gaps) {
            SCOPED_TRACE(std::to_string(threads) + " threads, " + std::to_string(gap.count()) + " us apart");
            WorkerPool<NoState> pool(threads);
            std::vector<std::future<int>> results;
            for (int i = 0; i < 200; ++i) {
                results.push_back(pool.submit([i](NoState&) { return i * i; }));
                if (gap.count() > 0 && i % 10 == 0) std::this_thread::sleep_for(gap);
            }
            for (int i = 0; i < 200; ++i) {
                ASSERT_EQ(results[i].wait_for(10s), std::future_status::ready) << "task " << i << " never ran";
                EXPECT_EQ(results[i].get(), i * i);
            }
        }
}

TEST(WorkerPool, DestroyedWithTasksQueuedFinishesTheRunningOnesAndDropsTheRest)
{
    std::atomic<int> started{0};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<std::future<int>> results;
    {
        WorkerPool<NoState> pool(2);
        for (int i = 0; i < 20; ++i)
            results.push_back(pool.submit([&started, released, i](NoState&) {
                ++started;
                released.wait();
                return i;
            }));
        while (started < 2) std::this_thread::yield();  // both threads hold a task
        release.set_value();
    }
    int ran = 0, dropped = 0;
    for (std::future<int>& result : results) {
        try {
            result.get();
            ++ran;
        } catch (const std::future_error& e) {
            EXPECT_EQ(e.code(), std::future_errc::broken_promise);
            ++dropped;
        }
    }
    EXPECT_GE(ran, 2);
    EXPECT_EQ(ran + dropped, 20);
}

}  // namespace
}  // namespace EPUB::engine
