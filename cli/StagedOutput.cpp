#include "StagedOutput.h"

#include <core/Exception.h>
#include <core/io/FileStream.h>
#include <core/io/MemoryStream.h>

#include <filesystem>
#include <random>
#include <system_error>

namespace Cli {

namespace fs = std::filesystem;

namespace {

// The longest file name most file systems hold, in bytes.
constexpr std::size_t kMaxNameBytes = 255;

// ".book.tmp-1a2b3c4d.epub" beside "book.epub": hidden, so never taken for a finished book, and
// with the target's extension, by which epubcheck tells a packed book from a folder. A long
// stem is shortened, so that any name the target may have leaves room for the temporary's.
Core::NativePath temporaryName(const Core::NativePath& target, std::uint32_t random)
{
    static constexpr char hex[] = "0123456789abcdef";
    Core::NativePath::string_type suffix = Core::NativePath(".tmp-").native();
    for (unsigned i = 0; i < 8; ++i, random >>= 4)
        suffix += static_cast<Core::NativePath::value_type>(hex[random & 0xf]);
    Core::NativePath::string_type extension = target.extension().native();
    Core::NativePath::string_type stem = target.stem().native();
    if (extension.size() > 16) {  // not an extension anyone reads: part of the name
        stem = target.filename().native();
        extension.clear();
    }
    const std::size_t room = kMaxNameBytes - 1 - suffix.size() - extension.size();
    if (stem.size() > room) {
        std::size_t cut = room;
        // Not inside a UTF-8 sequence (continuation bytes are 10xxxxxx).
        while (cut > 0 && (static_cast<unsigned>(stem[cut]) & 0xC0u) == 0x80u) --cut;
        stem.resize(cut);
    }
    return target.parent_path() / (Core::NativePath(".").native() + stem + suffix + extension);
}

}  // namespace

StagedOutput::StagedOutput(const OutputTarget& target, TemporaryFiles& temporaries)
    : target_(target), temporaries_(temporaries)
{
    if (target.kind != OutputTarget::Kind::File) {
        stream_ = Core::makeObject<Core::IO::MemoryStream>();
        return;
    }
    std::random_device entropy;
    for (int attempt = 0;; ++attempt) {
        temporary_ = temporaryName(target.path, entropy());
        try {
            temporaries_.create(temporary_, [this] {
                stream_ = Core::makeObject<Core::IO::FileStream>(temporary_, Core::IO::FileMode::CreateExclusive);
            });
            return;
        } catch (const Core::IOException&) {
            const bool taken = factsOf(temporary_, false).has_value();  // by another run's temporary
            if (taken && attempt < 100) continue;
            temporary_.clear();
            const Core::NativePath folder = target.path.parent_path().empty() ? "." : target.path.parent_path();
            throw Core::IOException("cannot write \"" + Core::displayName(target.given) +
                                    "\": cannot create a file in " + Core::displayName(folder));
        }
    }
}

StagedOutput::~StagedOutput()
{
    if (!committed_) discard();
}

void StagedOutput::commit()
{
    if (temporary_.empty()) {
        writeInPlace();
        committed_ = true;
        return;
    }
    try {
        close();
        if (target_.existing) takeOverAttributes(temporary_, *target_.existing);
    } catch (const Core::IOException& e) {
        throw Core::IOException("cannot write \"" + Core::displayName(target_.given) + "\": " + e.what());
    }
    std::error_code error;
    temporaries_.settle(temporary_, [&] { fs::rename(temporary_, target_.path, error); });
    if (error) {
        discard();
        throw Core::IOException("cannot write \"" + Core::displayName(target_.given) + "\": " + error.message());
    }
    committed_ = true;
}

void StagedOutput::writeInPlace()
{
    const auto& bytes = static_cast<Core::IO::MemoryStream&>(*stream_).bytes();
    const auto out = target_.kind == OutputTarget::Kind::StandardOutput
                         ? Core::makeObject<Core::IO::FileStream>(Core::NativePath("-"), Core::IO::FileMode::CreateNew)
                         : Core::makeObject<Core::IO::FileStream>(target_.path, Core::IO::FileMode::WriteExisting);
    out->write(bytes.data(), bytes.size());
    out->close();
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
    try {
        temporaries_.settle(temporary_, [this] {
            std::error_code ignored;
            fs::remove(temporary_, ignored);
        });
    } catch (...) {
    }
}

}  // namespace Cli
