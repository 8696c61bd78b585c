#pragma once

#include <core/Export.h>
#include <core/SmartPtr.h>
#include <core/String.h>
#include <core/io/Stream.h>

#include <functional>
#include <string>

namespace EPUB {

// Converts one XSL-FO document into one EPUB 2 book.
//
//   auto in  = Core::makeObject<Core::IO::FileStream>("book.fo", Core::IO::FileMode::Read);
//   auto out = Core::makeObject<Core::IO::FileStream>("book.epub", Core::IO::FileMode::CreateNew);
//   EPUB::EPUBEngine::process(in, out, "/path/to/book/folder");
//
// Ownership: the caller keeps its streams; the engine holds its own references only for the
// length of the call and releases everything it acquired before it returns or throws.
// Threading: a call runs on the caller's thread and shares nothing with other calls, so any
// number of conversions may run at once on different threads.
class FO2EPUB_API EPUBEngine {
public:
    EPUBEngine() = delete;

    // Reads the FO document from `input` (from its position to its end) and writes the zip
    // archive to `output`. Relative image references are resolved against `basePath`.
    // Failures arrive as Core::Exception (Xml::ParseException for malformed input, with the
    // line and column); the output then holds an incomplete archive that the caller discards.
    static void process(Core::SmartPtr<Core::IO::Stream> input, Core::SmartPtr<Core::IO::Stream> output,
                        Core::String basePath);

    // What a host can set beyond the document itself.
    struct Options {
        // Called once for each thing that did not make it into the book as the document asked
        // (an image that could not be embedded, ...), with a sentence naming it.
        std::function<void(const std::string& message)> warning;
        // Refuse images outside basePath (symbolic links resolved), for untrusted documents.
        bool confineImages = false;
        // Treat a document without a root element as an error (Core::FormatException) rather
        // than return a book with no content.
        bool requireContent = false;
    };

    // The same conversion, with options.
    static void process(Core::SmartPtr<Core::IO::Stream> input, Core::SmartPtr<Core::IO::Stream> output,
                        Core::String basePath, const Options& options);
};

}  // namespace EPUB
