#include "Conversion.h"

#include "PathText.h"
#include "StagedOutput.h"

#include <core/Exception.h>
#include <core/io/FileStream.h>
#include <fo2epub/EPUBEngine.h>

#include <filesystem>
#include <string>

namespace Cli {

namespace fs = std::filesystem;

namespace {

Core::String baseFolder(const CommandLine& line)
{
    if (!line.baseDir.empty()) return pathText(fs::absolute(line.baseDir));
    if (line.input == "-") return pathText(fs::current_path());
    return pathText(fs::absolute(fs::path(line.input)).parent_path());
}

std::string inputName(const CommandLine& line) { return line.input == "-" ? "<stdin>" : line.input; }

// True for "12:5: ...", the start of every parse error.
bool startsWithPosition(const std::string& message)
{
    std::size_t i = 0;
    for (int number = 0; number < 2; ++number) {
        const std::size_t digits = i;
        while (i < message.size() && message[i] >= '0' && message[i] <= '9') ++i;
        if (i == digits || i >= message.size() || message[i] != ':') return false;
        ++i;
    }
    return i < message.size() && message[i] == ' ';
}

// Parse errors join the file name as compilers print them: "book.fo:12:5: reason".
std::string locate(const std::string& input, const std::string& message)
{
    return input + (startsWithPosition(message) ? ":" : ": ") + message;
}

void convertOrThrow(const CommandLine& line, std::ostream& errors)
{
    EPUB::EPUBEngine::Options options;
    options.requireContent = true;  // a book with no content is no use to anybody
    options.confineImages = line.confineImages;
    options.warning = [&errors](const std::string& message) { errors << "fo2epub: warning: " << message << '\n'; };

    const auto input = Core::makeObject<Core::IO::FileStream>(Core::String(line.input), Core::IO::FileMode::Read);
    StagedOutput output(line.output);
    try {
        EPUB::EPUBEngine::process(input, output.stream(), baseFolder(line), options);
    } catch (const std::exception& e) {
        throw Core::Exception(locate(inputName(line), e.what()));
    } catch (...) {
        throw Core::Exception(locate(inputName(line), "the conversion failed for an unknown reason"));
    }
    output.commit();
}

}  // namespace

ExitStatus convert(const CommandLine& line, std::ostream& errors)
{
    try {
        convertOrThrow(line, errors);
        return Success;
    } catch (const std::exception& e) {
        errors << "fo2epub: " << e.what() << '\n';
    } catch (...) {
        errors << "fo2epub: unknown failure\n";
    }
    return ConversionFailed;
}

}  // namespace Cli
