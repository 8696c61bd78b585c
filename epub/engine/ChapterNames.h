#pragma once

#include "engine/StringKeys.h"

#include <string>
#include <string_view>

namespace EPUB::engine {

// The stem of the file of the content before the book's first chapter. '~' never occurs in
// a chapter file name, so the two cannot collide.
inline constexpr std::string_view kFrontFileStem = "front~matter";
// The extension of content files: ".html" in EPUB 2, as it always was; ".xhtml" in EPUB 3,
// which asks for it.
inline constexpr std::string_view kHtmlExtension = ".html";
inline constexpr std::string_view kXhtmlExtension = ".xhtml";

inline std::string frontFileName(std::string_view extension = kHtmlExtension)
{
    return std::string(kFrontFileStem) + std::string(extension);
}

// True when the id can serve as a file name on every system a book is unpacked on:
// letters, digits, '-', '_', '.', not starting with '.', not a Windows device name.
bool isPlainFileStem(std::string_view id);

// Gives each chapter a file name in OEBPS/: the id + the extension when the id is a plain
// name, else a name derived from it. No two names given out differ only in letter case.
class ChapterNamer {
public:
    explicit ChapterNamer(std::string_view extension = kHtmlExtension) : extension_(extension) {}
    std::string nameFor(std::string_view id);
    // The file of part `part` (from 2) of a chapter whose file is stem + the extension:
    // stem + "-2" + the extension and so on, unless a file took that name already.
    std::string continuationName(const std::string& stem, int part);

private:
    bool take(const std::string& name);
    std::string extension_;
    StringSet takenFolded_;
};

}  // namespace EPUB::engine
