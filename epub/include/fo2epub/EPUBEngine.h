#pragma once

#include <core/Export.h>
#include <core/SmartPtr.h>
#include <core/String.h>
#include <core/io/Stream.h>

#include <functional>
#include <string>

namespace EPUB {

// Converts one XSL-FO document into one EPUB book: EPUB 2 unless Options::epubVersion says 3.
//
//   #include <fo2epub/EPUBEngine.h>
//   #include <core/Exception.h>
//   #include <core/io/FileStream.h>
//   #include <iostream>
//
//   int main()
//   {
//       using namespace Core::IO;
//       try {
//           auto in = Core::makeObject<FileStream>("book.fo", FileMode::Read);
//           auto out = Core::makeObject<FileStream>("book.epub", FileMode::CreateNew);
//           EPUB::EPUBEngine::Options options;
//           options.coverImage = "cover.jpg";
//           options.title = "A Better Title";
//           options.date = "2024-05-01";
//           options.userStylesheet = "p { text-indent: 1.5em; }";
//           options.warning = [](const std::string& message) { std::cerr << "warning: " << message << "\n"; };
//           EPUB::EPUBEngine::process(in, out, "/path/to/book/folder", options);
//       } catch (const Core::Exception& failure) {   // every failure is one of these
//           std::cerr << failure.what() << "\n";     // book.epub is then incomplete: delete it
//           return 1;
//       }
//   }
//
// Ownership: the caller keeps its streams and its Options; the engine holds its own
// references only for the length of the call and releases everything it acquired before it
// returns or throws. Nothing it returns or calls back with outlives the call.
// Threading: a call runs on the caller's thread (with Options::threads other than 1, also on
// worker threads of its own, joined before it returns) and shares nothing with other calls,
// so any number of conversions may run at once on different threads. The warning callback runs on
// the calling thread, during the call; one Options may serve several calls at once as long as
// its callback is safe to call from each of their threads.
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
        // Called, with a sentence, for what the conversion decided on its own that a user
        // may want to know; nothing was lost. Today: whether an EPUB 3 book claims
        // accessibility conformance (EPUB Accessibility 1.1, WCAG 2.1 AA), and if not, why.
        // Runs on the calling thread, during the call, as warning does.
        std::function<void(const std::string& message)> note;
        // Refuse images outside basePath (symbolic links resolved), for untrusted documents.
        bool confineImages = false;
        // Treat a document without a root element as an error (Core::FormatException) rather
        // than return a book with no content.
        bool requireContent = false;
        // 2: an EPUB 2 book (XHTML 1.1, the NCX, the guide). 3: an EPUB 3 book (XHTML5
        // content, the navigation document with landmarks, the NCX kept for older readers).
        // Any other value throws Core::ArgumentException.
        int epubVersion = 2;
        // The longest input read, in bytes: a longer one throws Core::IOException as soon as
        // that shows (at once for a file, whose length is known), so that an endless stream
        // cannot exhaust the memory. A conversion takes about four times the input's size.
        std::uint64_t maxInputBytes = std::uint64_t(2) << 30;  // 2 GiB

        // A cover: the PNG, JPEG, GIF or SVG file at this path (the host's path, not
        // resolved against basePath), shown first and in reading systems' libraries. A
        // missing, unreadable or non-regular file, or one of another type, throws
        // Core::IOException naming it.
        Core::String coverImage;

        // Each replaces what the document gives (fo:info, XMP, xml:lang, the computed
        // identifier, the publisher "Nivale", the day of the conversion) when not empty.
        Core::String title;
        Core::String author;
        Core::String language;    // a language tag such as "fr" or "pt-BR"
        Core::String identifier;  // written as dc:identifier and as the NCX dtb:uid
        Core::String publisher;
        // A W3C date: "YYYY", "YYYY-MM", "YYYY-MM-DD" or a full date and time such as
        // "2024-05-01T09:30:00Z" or "2024-05-01T09:30+02:00".
        Core::String date;
        // The input's name, such as its file name without extension: the title of a book
        // whose document has none (in fo:info, XMP or a heading).
        Core::String documentName;

        // CSS (UTF-8) stored once as user.css and linked from every content document after
        // the book's own style, so that the user's rules win over ours of equal specificity
        // (ours are class rules). Each construct Adobe's reading engine rejects (flexbox,
        // calc(), min(), max(), clamp(), viewport units, @media) is reported once through
        // warning.
        std::string userStylesheet;

        // Threads that render and compress the chapters of this one conversion: 1 (the
        // default, so that a host running many conversions at once is not oversubscribed),
        // N, or 0 for one per hardware thread. The book is the same, byte for byte, for
        // every count; the calling thread still parses the document and writes the archive.
        unsigned threads = 1;
    };

    // The same conversion, with options. An EPUB version other than 2 or 3, or a malformed language tag or date, throws
    // Core::ArgumentException before anything is read or written.
    static void process(Core::SmartPtr<Core::IO::Stream> input, Core::SmartPtr<Core::IO::Stream> output,
                        Core::String basePath, const Options& options);
};

}  // namespace EPUB
