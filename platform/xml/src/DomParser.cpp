/*
 * Turns a stream, a view or an owned string of bytes into an XmlDocument. Each parse builds a
 * fresh document and installs it only on success, so document_ is empty while a parse runs and
 * stays so after a failure. parseStream gathers the bytes for parseMemory, whose document keeps a
 * copy, while parseInPlace gives its string away.
 */
#include "DocumentImpl.h"

#include <core/io/MemoryStream.h>

#include <string>

namespace Xml {

ParseException::ParseException(std::string reason, std::size_t line, std::size_t column)
    : Core::Exception(std::to_string(line) + ":" + std::to_string(column) + ": " + reason), reason_(std::move(reason)),
      line_(line), column_(column)
{
}

ParseException::~ParseException() = default;

Parser::~Parser() = default;

DomParser::DomParser() : document_(std::make_unique<XmlDocument>()) {}

DomParser::~DomParser() = default;

void DomParser::parseStream(SmartPtr<Core::IO::Stream> stream)
{
    Core::IO::Stream& source = *stream;
    if (auto* memory = dynamic_cast<Core::IO::MemoryStream*>(&source)) {
        std::string_view bytes = memory->view();
        std::size_t from = static_cast<std::size_t>(std::min<std::uint64_t>(memory->position(), bytes.size()));
        // Leaves the stream at its end, as the loop below would, even when the parse then throws.
        memory->seek(0, Core::IO::SeekOrigin::End);
        parseMemory(bytes.substr(from));
        return;
    }
    std::string bytes;
    constexpr std::size_t kChunk = 1 << 16;
    for (;;) {
        std::size_t used = bytes.size();
        bytes.resize(used + kChunk);
        std::size_t got = source.read(bytes.data() + used, kChunk);
        bytes.resize(used + got);
        // A short read does not end the input; only a read of zero bytes does.
        if (got == 0) break;
    }
    parseMemory(bytes);
}

void DomParser::parseMemory(std::string_view bytes)
{
    // A failed parse leaves an empty document, never a partial tree.
    document_ = std::make_unique<XmlDocument>();
    auto parsed = std::make_unique<XmlDocument>();
    Detail::loadDocument(parsed->impl(), bytes);
    document_ = std::move(parsed);
}

bool DomParser::parseInPlace(std::string bytes, bool charactersChecked, unsigned threads)
{
    document_ = std::make_unique<XmlDocument>();
    auto parsed = std::make_unique<XmlDocument>();
    // False means malformed markup, but a refused character or encoding still throws; the empty
    // document set above stays either way.
    if (!Detail::loadDocumentInPlace(parsed->impl(), std::move(bytes), charactersChecked, threads)) return false;
    document_ = std::move(parsed);
    return true;
}

}  // namespace Xml
