#include "TemporaryFiles.h"

#include <algorithm>
#include <csignal>
#include <system_error>

#if !defined(_WIN32)
#  include <pthread.h>
#  include <unistd.h>
#endif

namespace Cli {

#if defined(_WIN32)

// Windows has no such signals; Ctrl+C ends the process without running this cleanup.
TemporaryFiles::TemporaryFiles() = default;
TemporaryFiles::~TemporaryFiles() = default;
void TemporaryFiles::watch() {}

#else

namespace {

sigset_t endingSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    return signals;
}

}  // namespace

TemporaryFiles::TemporaryFiles()
{
    const sigset_t signals = endingSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    watcher_ = std::thread([this] { watch(); });
}

TemporaryFiles::~TemporaryFiles()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    pthread_kill(watcher_.native_handle(), SIGTERM);  // wakes the watcher, which sees stopping_
    watcher_.join();
    // A signal that came meanwhile ends the process now, with nothing left to remove.
    const sigset_t signals = endingSignals();
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
}

void TemporaryFiles::watch()
{
    const sigset_t signals = endingSignals();
    int signal = 0;
    while (sigwait(&signals, &signal) != 0) {}
    const std::lock_guard lock(mutex_);
    if (stopping_) return;
    for (const Core::NativePath& path : paths_) ::unlink(path.c_str());
    // The default action, from this thread, where the signal is then unblocked: the process
    // ends as if no one had caught it. The lock is never released, so no book completes now.
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal);
    _exit(128 + signal);  // not reached
}

#endif

void TemporaryFiles::create(const Core::NativePath& path, const std::function<void()>& create)
{
    const std::lock_guard lock(mutex_);
    create();
    paths_.push_back(path);
}

void TemporaryFiles::settle(const Core::NativePath& path, const std::function<void()>& settle)
{
    const std::lock_guard lock(mutex_);
    const auto forget = [&] { paths_.erase(std::remove(paths_.begin(), paths_.end(), path), paths_.end()); };
    try {
        settle();
    } catch (...) {
        forget();
        throw;
    }
    forget();
}

}  // namespace Cli
