#include "BookOptions.h"

#include "FileFacts.h"
#include "PathText.h"

#include <core/Exception.h>
#include <core/io/MemoryStream.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Cli {

namespace fs = std::filesystem;

namespace {

std::string readStylesheet(const Core::NativePath& path)
{
    const std::string failure = "the stylesheet '" + Core::displayName(path) + "' cannot be used: ";
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status)) throw Core::IOException(failure + "the file does not exist");
    // A FIFO or device would block or never end.
    if (!fs::is_regular_file(status)) throw Core::IOException(failure + "it is not a regular file");
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) throw Core::IOException(failure + "it cannot be opened");
    std::string css((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) throw Core::IOException(failure + "it cannot be read");
    try {
        Core::String::fromUtf8(css);
    } catch (const Core::FormatException& e) {
        // The book declares its style sheets UTF-8; other bytes would be read as garbage.
        throw Core::IOException(failure + "it is not UTF-8 (" + e.what() + ")");
    }
    return css;
}

// The library writes sentences; usage errors are fragments after "fo2epub: ".
std::string asFragment(std::string sentence)
{
    if (!sentence.empty() && sentence.back() == '.') sentence.pop_back();
    if (!sentence.empty() && sentence[0] >= 'A' && sentence[0] <= 'Z' &&
        !(sentence.size() > 1 && sentence[1] >= 'A' && sentence[1] <= 'Z'))
        sentence[0] = static_cast<char>(sentence[0] - 'A' + 'a');
    return sentence;
}

// The library takes image paths as text; a name that is not UTF-8 would open another file.
Core::String libraryPath(const std::string& argument, const char* what)
{
    try {
        return Core::String::fromUtf8(argument);
    } catch (const Core::FormatException&) {
        throw UsageError(std::string("the name of the ") + what + " " +
                         Core::displayName(Core::pathFromArgument(argument)) + " is not UTF-8");
    }
}

void checkBaseFolder(const std::string& argument)
{
    if (argument.empty()) return;
    libraryPath(argument, "base folder");
    const Core::NativePath folder = Core::pathFromArgument(argument);
    const auto facts = factsOf(folder);
    if (!facts) throw UsageError("the base folder " + Core::displayName(folder) + " does not exist");
    if (facts->kind != FileKind::Folder)
        throw UsageError("the base folder " + Core::displayName(folder) + " is " + kindName(facts->kind) +
                         ", not a folder");
}

}  // namespace

BookOptions prepareBookOptions(const CommandLine& line)
{
    BookOptions prepared;
    EPUB::EPUBEngine::Options& options = prepared.engine;
    options.requireContent = true;  // a book with no content is no use to anybody
    options.confineImages = line.confineImages;
    options.threads = line.threads.value_or(0);
    if (line.maxInputBytes != 0) options.maxInputBytes = line.maxInputBytes;
    checkBaseFolder(line.baseDir);
    options.coverImage = libraryPath(line.coverImage, "cover");
    if (!line.coverImage.empty()) prepared.sourceFiles.push_back(Core::pathFromArgument(line.coverImage));
    options.epubVersion = line.epubVersion;
    prepared.verbose = line.verbose;
    options.title = Core::String(line.title);
    options.author = Core::String(line.author);
    options.language = Core::String(line.language);
    options.identifier = Core::String(line.identifier);
    options.publisher = Core::String(line.publisher);
    options.date = Core::String(line.date);
    if (!line.stylesheet.empty()) {
        prepared.sourceFiles.push_back(Core::pathFromArgument(line.stylesheet));
        options.userStylesheet = readStylesheet(prepared.sourceFiles.back());
    }

    // The library is the one judge of the options: it checks them, reads the cover and
    // reports the stylesheet's problems before it reads a document, so an empty one asks it
    // without a second copy of its rules here.
    EPUB::EPUBEngine::Options probe = options;
    probe.requireContent = false;
    probe.warning = [&prepared](const std::string& message) { prepared.stylesheetWarnings.push_back(message); };
    try {
        EPUB::EPUBEngine::process(Core::makeObject<Core::IO::MemoryStream>(),
                                  Core::makeObject<Core::IO::MemoryStream>(), pathText(fs::current_path()), probe);
    } catch (const Core::ArgumentException& e) {
        throw UsageError(asFragment(e.what()));
    } catch (const Core::IOException&) {
        throw;  // the cover, named in the message
    } catch (const Core::Exception&) {
        // What the empty document itself gives is no verdict on the options.
    }
    for (const std::string& warning : prepared.stylesheetWarnings)
        prepared.runWarnings.push_back(line.stylesheet + ": " + warning);
    if (!line.identifier.empty() && line.inputs.size() > 1)
        prepared.runWarnings.push_back("--identifier gives all " + std::to_string(line.inputs.size()) +
                                       " books the same identifier, which should tell each book apart");
    return prepared;
}

}  // namespace Cli
