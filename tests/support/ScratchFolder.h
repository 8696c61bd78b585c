#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace TestSupport {

// A fresh folder below the system's temporary folder, removed with everything in it when the
// test is done with it.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of a file below the folder, which need not exist.
    std::string file(std::string_view relative) const { return (path_ / relative).string(); }
    // Writes a file below the folder, creating the folders on its way, and returns its path.
    std::filesystem::path write(std::string_view relative, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

// Sets an environment variable (or clears it, for nullptr) for one scope, then puts the old
// value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    bool had_ = false;
    std::string old_;
};

}  // namespace TestSupport
