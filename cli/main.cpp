// fo2epub: converts one XSL-FO document into one EPUB 2 book.
#include "CommandLine.h"
#include "Conversion.h"
#include "HelpText.h"

#include <iostream>

int main(int argc, char** argv)
{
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
    return Cli::convert(line, std::cerr);
}
