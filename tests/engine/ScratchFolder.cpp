/*
 * Gives tests a temporary folder and a temporary environment variable, both undone by their
 * destructors.
 */
#include "ScratchFolder.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>

namespace EPUB::engine::testing {

ScratchFolder::ScratchFolder()
{
    // The counter separates folders within one process, the random number those of processes
    // running at the same time.
    static std::atomic<int> counter{0};
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("fo2epub-engine-" + std::to_string(random()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder()
{
    // With an error code remove_all reports a failure instead of throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// Creates the parent folders as needed. The stream closes on return, so the caller can read the
// file at once.
std::filesystem::path ScratchFolder::write(const std::string& relative, std::string_view bytes) const
{
    std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

// A null value removes the variable. The old value is copied first, because changing the
// environment may invalidate the pointer from getenv.
ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : name_(name)
{
    if (const char* old = std::getenv(name)) {
        had_ = true;
        old_ = old;
    }
#if defined(_WIN32)
    _putenv_s(name, value ? value : "");
#else
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
#endif
}

// had_ keeps a variable that was unset apart from one that was empty.
ScopedEnvironment::~ScopedEnvironment()
{
#if defined(_WIN32)
    _putenv_s(name_.c_str(), had_ ? old_.c_str() : "");
#else
    if (had_)
        setenv(name_.c_str(), old_.c_str(), 1);
    else
        unsetenv(name_.c_str());
#endif
}

}  // namespace EPUB::engine::testing
