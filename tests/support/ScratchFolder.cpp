/*
 * Ties a temporary folder and a changed environment variable to object lifetimes: constructors set
 * them up and destructors undo them.
 */
#include "ScratchFolder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace TestSupport {

namespace {

void setEnvironment(const char* name, const char* value)
{
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

}  // namespace

ScratchFolder::ScratchFolder()
{
    // mkdtemp picks a name no other test, thread or process holds.
    std::string pattern = (std::filesystem::temp_directory_path() / "fo2epub-test-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so path_ can be taken only after it succeeds.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a scratch folder in " + pattern);
    path_ = pattern;
}

ScratchFolder::~ScratchFolder()
{
    // The error_code overload reports failure without throwing filesystem errors out of the
    // destructor; leftovers are tolerated.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path ScratchFolder::write(std::string_view relative, std::string_view bytes) const
{
    std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file;
}

ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : name_(name)
{
    // Copied before the change below, which may invalidate the pointer.
    if (const char* old = std::getenv(name)) {
        had_ = true;
        old_ = old;
    }
    setEnvironment(name, value);
}

// A null value clears the variable, so one that was unset ends unset, while an empty one is
// restored as empty.
ScopedEnvironment::~ScopedEnvironment() { setEnvironment(name_.c_str(), had_ ? old_.c_str() : nullptr); }

}  // namespace TestSupport
