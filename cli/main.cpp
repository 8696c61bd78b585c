// fo2epub: converts XSL-FO documents into EPUB 2 books.
#include "Batch.h"
#include "CommandLine.h"
#include "Console.h"
#include "Conversion.h"
#include "HelpText.h"

#include <iostream>

int main(int argc, char** argv)
{
    Cli::ignoreBrokenPipes();
    Cli::CommandLine line;
    try {
        line = Cli::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const Cli::UsageError& e) {
        std::cerr << "fo2epub: " << e.what() << '\n' << Cli::usageLine() << "Try 'fo2epub --help' for more.\n";
        return Cli::UsageFailed;
    }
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
    if (line.isBatch()) return Cli::convertBatch(line, std::cerr, Cli::standardErrorIsTerminal());
    const Cli::ConversionJob job{line.inputs.front(), line.output, line.baseDir, line.confineImages, line.check};
    return Cli::convert(job, std::cerr).succeeded ? Cli::Success : Cli::ConversionFailed;
}
