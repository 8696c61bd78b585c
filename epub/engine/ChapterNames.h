#pragma once

#include "engine/StringKeys.h"

#include <string>
#include <string_view>

namespace EPUB::engine {

// The file of the content before the book's first chapter. '~' never occurs in a chapter
// file name, so the two cannot collide.
inline constexpr std::string_view kFrontFileName = "front~matter.html";

// True when the id can serve as a file name on every system a book is unpacked on:
// letters, digits, '-', '_', '.', not starting with '.', not a Windows device name.
bool isPlainFileStem(std::string_view id);

// Gives each chapter a file name in OEBPS/: the id + ".html" when the id is a plain name,
// else a name derived from it. No two names given out differ only in letter case.
class ChapterNamer {
public:
    std::string nameFor(std::string_view id);

private:
    bool take(const std::string& name);
    StringSet takenFolded_;
};

}  // namespace EPUB::engine
