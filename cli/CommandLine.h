#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace Cli {

// What the user asked for, as read from the arguments.
struct CommandLine {
    enum class Action { Convert, Help, Version };
    Action action = Action::Convert;
    std::string input;    // "-" for standard input
    std::string output;   // "-" for standard output
    std::string baseDir;  // empty: the folder of the input
    bool confineImages = false;
};

// A mistake in the arguments; the message says which, as a sentence fragment.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws UsageError for an unknown option, a missing value or a missing input or output.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace Cli
