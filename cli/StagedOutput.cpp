/*
 * Keeps an unfinished book away from its target until commit. The constructor picks one of two
 * modes, and an empty temporary_ marks the one for standard output, where the bytes wait in
 * memory. The expected order is construct, write through stream, close if the file must be read
 * early, then commit. Until committed_ is set, destruction discards the work.
 */
#include "StagedOutput.h"

#include "PathText.h"

#include <core/Exception.h>
#include <core/io/FileStream.h>
#include <core/io/MemoryStream.h>

#include <random>
#include <system_error>

namespace Cli {

namespace fs = std::filesystem;

namespace {

// ".book.tmp-1a2b3c4d.epub" beside "book.epub": hidden, so never taken for a finished book, and
// with the target's extension, by which epubcheck tells a packed book from a folder.
fs::path temporaryBeside(const fs::path& target)
{
    std::random_device entropy;
    std::uniform_int_distribution<unsigned> digits(0, 0xffffffffu);
    static constexpr char hex[] = "0123456789abcdef";
    for (;;) {
        std::string suffix;
        // Takes eight hex digits from the lowest four bits upwards, so 0x1a2b3c4d gives
        // "d4c3b2a1".
        for (unsigned value = digits(entropy), i = 0; i < 8; ++i, value >>= 4) suffix += hex[value & 0xf];
        std::string name(".");
        name.append(target.stem().string()).append(".tmp-").append(suffix).append(target.extension().string());
        fs::path candidate = target.parent_path() / name;
        // When the folder cannot be looked into, opening the file will say so.
        std::error_code error;
        if (!fs::exists(candidate, error) || error) return candidate;
    }
}

}  // namespace

StagedOutput::StagedOutput(const std::string& target) : target_(target)
{
    if (target == "-") {
        stream_ = Core::makeObject<Core::IO::MemoryStream>();
        return;
    }
    const fs::path targetPath(target);
    // A target such as "books/" ends in a separator and has no file name to build a temporary name
    // from.
    if (targetPath.filename().empty()) throw Core::IOException("cannot write \"" + target + "\": it names a folder");
    temporary_ = temporaryBeside(targetPath);
    // If this throws, the destructor does not run, as the object was never completed. The handler
    // only works out which message fits: a missing folder, or one that takes no new file.
    try {
        stream_ = Core::makeObject<Core::IO::FileStream>(pathText(temporary_), Core::IO::FileMode::CreateNew);
    } catch (const Core::IOException&) {
        const fs::path folder = targetPath.parent_path().empty() ? fs::path(".") : targetPath.parent_path();
        std::error_code error;
        const bool folderExists = fs::is_directory(folder, error);
        throw Core::IOException("cannot write \"" + target + "\": " +
                                (folderExists ? "cannot create a file in " + folder.string()
                                              : "the folder " + folder.string() + " does not exist"));
    }
}

StagedOutput::~StagedOutput()
{
    if (!committed_) discard();
}

void StagedOutput::commit()
{
    if (temporary_.empty()) {
        // The cast holds because the constructor makes a MemoryStream exactly when it leaves
        // temporary_ empty.
        const auto& bytes = static_cast<Core::IO::MemoryStream&>(*stream_).bytes();
        const auto standardOutput =
            Core::makeObject<Core::IO::FileStream>(Core::String("-"), Core::IO::FileMode::CreateNew);
        standardOutput->write(bytes.data(), bytes.size());
        standardOutput->close();
        committed_ = true;
        return;
    }
    // Does nothing when the caller closed already for a check. The file has to be complete and
    // closed before it is renamed.
    close();
    std::error_code error;
    fs::rename(temporary_, fs::path(target_), error);
    if (error) {
        // Removes the file at once; committed_ stays false, and the destructor's second discard
        // then finds nothing to remove, which is ignored.
        discard();
        throw Core::IOException("cannot write \"" + target_ + "\": " + error.message());
    }
    committed_ = true;
}

void StagedOutput::close()
{
    if (temporary_.empty() || !stream_) return;
    static_cast<Core::IO::FileStream&>(*stream_).close();
    // A null stream marks the file as closed, so a repeated call returns early; stream() gives
    // null from here on.
    stream_.reset();
}

void StagedOutput::discard() noexcept
{
    stream_.reset();  // closes the file first: an open file cannot be removed everywhere
    if (temporary_.empty()) return;
    // Errors are dropped because this also runs from the destructor, possibly while another
    // exception is in flight.
    std::error_code ignored;
    fs::remove(temporary_, ignored);
}

}  // namespace Cli
