// fo2epub: converts XSL-FO documents into EPUB 2 books.
#include "Batch.h"
#include "BookOptions.h"
#include "CommandLine.h"
#include "Console.h"
#include "Conversion.h"
#include "HelpText.h"

#include <iostream>

namespace {

// Everything goes to standard error, so none of it mixes with a book sent to standard output.
int usageFailure(const Cli::UsageError& e)
{
    std::cerr << "fo2epub: " << e.what() << '\n' << Cli::usageLine() << "Try 'fo2epub --help' for more.\n";
    return Cli::UsageFailed;
}

}  // namespace

int main(int argc, char** argv)
{
    Cli::ignoreBrokenPipes();
    Cli::CommandLine line;
    try {
        line = Cli::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const Cli::UsageError& e) {
        return usageFailure(e);
    }
    // Help and version return before TemporaryFiles is made, so they never start its watcher or
    // block signals.
    switch (line.action) {
    case Cli::CommandLine::Action::Help:
        std::cout << Cli::helpText();
        return Cli::Success;
    case Cli::CommandLine::Action::Version:
        std::cout << Cli::versionText();
        return Cli::Success;
    case Cli::CommandLine::Action::Convert:
        break;
    }
    Cli::TemporaryFiles temporaries;  // before any thread starts
    Cli::BookOptions book;
    try {
        // A usage mistake can still surface here, after parsing succeeded. Its handler stands
        // first so that it ends with UsageFailed and the usage hint, while other exceptions print
        // only their message and end with ConversionFailed.
        book = Cli::prepareBookOptions(line);
    } catch (const Cli::UsageError& e) {
        return usageFailure(e);
    } catch (const std::exception& e) {
        std::cerr << "fo2epub: " << e.what() << '\n';
        return Cli::ConversionFailed;
    }
    for (const std::string& warning : book.runWarnings) std::cerr << "fo2epub: warning: " << warning << '\n';

    if (line.isBatch()) return Cli::convertBatch(line, book, temporaries, std::cerr, Cli::standardErrorIsTerminal());
    // A single conversion takes the first input, so inputs must not be empty here: front() on an
    // empty vector is undefined.
    const Cli::ConversionJob job{line.inputs.front(), line.output, line.baseDir, line.check};
    return Cli::convert(job, book, temporaries, std::cerr).succeeded ? Cli::Success : Cli::ConversionFailed;
}
