#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Cli {

// What the user asked for, as read from the arguments.
struct CommandLine {
    enum class Action { Convert, Help, Version };
    Action action = Action::Convert;
    std::vector<std::string> inputs;  // "-" for standard input (one input only)
    std::string output;               // one input: the book; "-" for standard output
    std::string outputFolder;         // batch: each INPUT becomes OUTDIR/STEM.epub
    std::string baseDir;              // empty: the folder of each input
    unsigned jobs = 0;                // batch conversions at once; 0: one per core
    // Threads for each conversion; 0: every core (for a batch, the cores left to each of
    // its conversions). Unset: 0.
    std::optional<unsigned> threads;
    bool confineImages = false;
    std::uint64_t maxInputBytes = 0;  // 0: the library's default
    bool check = false;
    bool verbose = false;    // the library's notes, as "fo2epub: note: ..." lines
    std::string coverImage;  // the cover's path; empty: no cover
    std::string stylesheet;  // the user's CSS file; empty: none
    int epubVersion = 2;     // 2 or 3
    // Each replaces what the document gives; empty: the document's own. As given, in
    // UTF-8; the library judges whether a language tag or a date is well formed.
    std::string title;
    std::string author;
    std::string language;
    std::string identifier;
    std::string publisher;
    std::string date;

    bool isBatch() const { return !outputFolder.empty(); }
};

// A mistake in the arguments; the message says which, as a sentence fragment.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws UsageError for an unknown option, a missing value or a missing input or output.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace Cli
