#pragma once

#include <core/NativePath.h>

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Cli {

// The run's temporary books, removed when SIGINT, SIGTERM or SIGHUP ends the run, after which
// the process ends by that same signal, so that its caller sees how it ended.
//
// No signal handler runs: the constructor blocks the three signals in this thread and in every
// thread started after it, and one watcher thread takes them with sigwait. The removal thus
// runs in ordinary code, and never races a conversion's own rename. Make one, early in main,
// before any other thread starts.
class TemporaryFiles {
public:
    TemporaryFiles();
    ~TemporaryFiles();
    TemporaryFiles(const TemporaryFiles&) = delete;
    TemporaryFiles& operator=(const TemporaryFiles&) = delete;

    // Runs `create` (which makes the file) and lists the file, both under one lock: a signal
    // finds the file listed or not yet made, never made and unlisted.
    void create(const Core::NativePath& path, const std::function<void()>& create);
    // Runs `settle` (the rename that completes the book, or the removal), then forgets the
    // file, both under one lock: a signal finds the file listed or settled, never between.
    void settle(const Core::NativePath& path, const std::function<void()>& settle);

private:
    void watch();

    std::mutex mutex_;
    std::vector<Core::NativePath> paths_;
    bool stopping_ = false;
    std::thread watcher_;
};

}  // namespace Cli
