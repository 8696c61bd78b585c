/*
 * Runs the character check and, when asked, the identifier hash over the input as it comes in,
 * either directly in arrived or on one Follower thread each. begin, called before the first bytes,
 * decides which, and checking_ being set records the choice. arrived hands over a view of
 * everything read so far; a thread takes the newest view, runs its step without the lock and keeps
 * what the step throws for the caller. After stop has joined the threads, arrived carries on in
 * the caller's thread.
 */
#include "engine/ArrivingInput.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace EPUB::engine {

// One thread that runs a step over the bytes published so far, each time more are, until the
// last; it owns nothing the caller touches but what the lock guards.
class ArrivingInput::Follower {
public:
    explicit Follower(std::function<void(std::string_view, bool)> step)
        : step_(std::move(step)), thread_([this] { run(); })
    {
    }
    ~Follower() { stop(); }

    // Joins the thread, once its step is done with the bytes it holds; gives what it found.
    std::exception_ptr stop() noexcept
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) thread_.join();
        return failure_;
    }

    // Throws what the step found in earlier bytes.
    void publish(std::string_view bytes, bool complete)
    {
        std::unique_lock lock(mutex_);
        if (failure_) std::rethrow_exception(failure_);
        // Replaces a view the thread may not have taken yet. Nothing is lost, because each view
        // starts at the first byte and contains the earlier ones.
        latest_ = bytes;
        complete_ = complete;
        changed_.notify_all();
        if (!complete) return;
        // done_ is set after a failure as well as after the last step, so a throwing step cannot
        // leave the caller waiting.
        changed_.wait(lock, [this] { return done_; });
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    void run()
    {
        std::size_t seen = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            // With seen at 4096, a view of 4096 bytes lets the thread sleep on and one of 5000
            // wakes it. complete_ wakes it even without new bytes, so an empty input still gets
            // its final step.
            changed_.wait(lock, [&] { return stopping_ || complete_ || latest_.size() > seen; });
            if (stopping_) return;
            const std::string_view bytes = latest_;
            const bool complete = complete_;
            // The step runs unlocked, so the caller can publish more bytes meanwhile.
            lock.unlock();
            std::exception_ptr failure;
            try {
                step_(bytes, complete);
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            seen = bytes.size();
            if (failure || complete) {
                failure_ = failure;
                done_ = true;
                changed_.notify_all();
                return;
            }
        }
    }

    std::function<void(std::string_view, bool)> step_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string_view latest_;
    bool complete_ = false;
    bool stopping_ = false;
    bool done_ = false;
    std::exception_ptr failure_;
    std::thread thread_;  // last: starts once the rest is ready
};

ArrivingInput::ArrivingInput(bool hashIdentifier, bool inBackground) : inBackground_(inBackground)
{
    if (hashIdentifier) hash_.emplace();
}

ArrivingInput::~ArrivingInput() { stop(); }

void ArrivingInput::begin(bool bufferStays)
{
    if (!inBackground_ || !bufferStays) return;
    checking_ =
        std::make_unique<Follower>([this](std::string_view bytes, bool complete) { checkStep(bytes, complete); });
    if (hash_) hashing_ = std::make_unique<Follower>([this](std::string_view bytes, bool) { hashStep(bytes); });
}

void ArrivingInput::arrived(std::string_view bytesSoFar, bool complete)
{
    // exchange clears the stored fault, so a fault kept by stop is thrown once.
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    if (!checking_) {
        checkStep(bytesSoFar, complete);
        if (hash_) hashStep(bytesSoFar);
        return;
    }
    if (hashing_) hashing_->publish(bytesSoFar, complete);
    checking_->publish(bytesSoFar, complete);
}

void ArrivingInput::stop() noexcept
{
    // The checker is stopped first, so its fault wins when both followers have one.
    for (std::unique_ptr<Follower>* follower : {&checking_, &hashing_}) {
        if (!*follower) continue;
        if (std::exception_ptr failure = (*follower)->stop(); failure && !failure_) failure_ = failure;
        follower->reset();
    }
}

void ArrivingInput::hashStep(std::string_view bytes)
{
    // Only the new tail is hashed: with hashed_ at 4096 and 10000 bytes given, 5904 go in. A view
    // shorter than hashed_ would make substr throw.
    hash_->update(bytes.substr(hashed_));
    hashed_ = bytes.size();
}

std::optional<Core::String> ArrivingInput::identifier()
{
    if (!hash_) return std::nullopt;
    // finish uses up the hash, so call this once, after the complete bytes.
    return hash_->finish();
}

}  // namespace EPUB::engine
