/*
 * Turns one job into one book in two layers: the inner function does the work and throws on
 * failure, the outer one turns that into a message and a result. The inner path settles where the
 * book goes, refuses unsuitable inputs and outputs, opens the input, lets the engine write into a
 * staged output, checks that temporary book if asked, and commits it last. The refusals come
 * before the staged output is made. A batch's threads share the book options, so each job changes
 * only its own copy of the engine's options.
 */
#include "Conversion.h"

#include "EpubCheck.h"
#include "FileFacts.h"
#include "OutputTarget.h"
#include "PathText.h"
#include "StagedOutput.h"

#include <core/Exception.h>
#include <core/io/FileStream.h>
#include <fo2epub/EPUBEngine.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

namespace Cli {

namespace fs = std::filesystem;

namespace {

// Not a std::exception, so it passes the handler in convert() that prints a message and lands in
// the silent one.
struct CheckFailed {};

Core::String baseFolder(const ConversionJob& job)
{
    if (!job.baseDir.empty()) return pathText(fs::absolute(Core::pathFromArgument(job.baseDir)));
    if (job.input == "-") return pathText(fs::current_path());
    // Made absolute first: the parent of a bare "book.fo" is an empty path, while that of
    // "/work/book.fo" is "/work".
    return pathText(fs::absolute(Core::pathFromArgument(job.input)).parent_path());
}

std::string inputName(const ConversionJob& job)
{
    return job.input == "-" ? "<stdin>" : Core::displayName(Core::pathFromArgument(job.input));
}

// Only what ends: a file, a pipe or standard input. A folder or a device is refused by name
// before anything is read (a device such as /dev/zero would never end).
std::optional<FileFacts> checkedInput(const ConversionJob& job)
{
    // Standard input is not judged by its kind, so a terminal passes too; its facts serve only the
    // same-file comparison.
    if (job.input == "-") return standardInputFacts();
    const auto facts = factsOf(Core::pathFromArgument(job.input));
    if (!facts) return facts;  // opening it says why
    switch (facts->kind) {
    case FileKind::Regular:
    case FileKind::Pipe:
        return facts;
    case FileKind::Folder:
        throw Core::IOException(inputName(job) + " is a folder, not an FO document");
    default:
        throw Core::IOException(inputName(job) + " is " + kindName(facts->kind) +
                                ", not a file: only files, pipes and standard input are read");
    }
}

// Writing the book where a file it is made from lies would destroy that file; the names
// may differ (hard links, symbolic links, "-" with < redirection), the file may not.
void refuseOverwritingSources(const ConversionJob& job, const std::optional<FileFacts>& input, const BookOptions& book,
                              const OutputTarget& target)
{
    // With a new file or standard output there is nothing to overwrite.
    if (!target.existing) return;
    const std::string output = Core::displayName(target.given);
    if (input && input->sameFileAs(*target.existing))
        throw Core::IOException(inputName(job) + " and " + output +
                                " are the same file: the book would replace its document");
    for (const Core::NativePath& source : book.sourceFiles)
        if (const auto facts = factsOf(source); facts && facts->sameFileAs(*target.existing))
            throw Core::IOException(Core::displayName(source) + " and " + output +
                                    " are the same file: the book would replace it");
}

// True for "12:5: ...", the start of every parse error.
bool startsWithPosition(const std::string& message)
{
    // Each pass must take at least one digit and a colon. In "12:5: bad" the first pass moves i
    // from 0 to 3 and the second to 5, where the space is found. In "12: bad" the second pass
    // meets the space without a digit and the answer is false.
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

void convertOrThrow(const ConversionJob& job, const BookOptions& book, TemporaryFiles& temporaries,
                    std::ostream& messages, int& warnings)
{
    EPUB::EPUBEngine::Options options = book.engine;  // a copy per book: shared by the batch's threads
    if (job.input != "-") options.documentName = pathText(fs::path(job.input).stem());
    options.warning = [&](const std::string& message) {
        // The stylesheet's warnings are shown once for the whole run; the engine's repeat of one,
        // recognised by its exact text, is neither printed nor counted again here.
        if (std::find(book.stylesheetWarnings.begin(), book.stylesheetWarnings.end(), message) !=
            book.stylesheetWarnings.end())
            return;
        messages << "fo2epub: warning: " << message << '\n';
        ++warnings;
    };
    if (book.verbose)
        options.note = [&](const std::string& message) {
            messages << "fo2epub: note: " << inputName(job) << ": " << message << '\n';
        };

    const OutputTarget target = findOutputTarget(Core::pathFromArgument(job.output));
    // Checking needs a named file that epubcheck can open and that can be held back until it
    // passes; a stream offers neither.
    if (job.check && target.kind != OutputTarget::Kind::File)
        throw Core::IOException("cannot check \"" + Core::displayName(target.given) +
                                "\": --check needs a book file, not " +
                                (target.existing ? kindName(target.existing->kind) : "standard output"));
    const std::optional<FileFacts> inputFacts = checkedInput(job);
    refuseOverwritingSources(job, inputFacts, book, target);

    const auto input =
        Core::makeObject<Core::IO::FileStream>(Core::pathFromArgument(job.input), Core::IO::FileMode::Read);
    StagedOutput output(target, temporaries);
    try {
        EPUB::EPUBEngine::process(input, output.stream(), baseFolder(job), options);
    } catch (const std::exception& e) {
        // Engine messages do not carry the input's name, so it is joined on here; the other
        // failures in this function put their names in themselves.
        throw Core::Exception(locate(inputName(job), e.what()));
    } catch (...) {
        throw Core::Exception(locate(inputName(job), "the conversion failed for an unknown reason"));
    }
    if (job.check) {
        // Another process is about to read the book by its path, so writing must be finished
        // first.
        output.close();
        if (!passesEpubCheck(output.temporaryPath(), Core::displayName(target.given), messages))
            throw CheckFailed();  // the reason is printed already
    }
    output.commit();
}

}  // namespace

ConversionOutcome convert(const ConversionJob& job, const BookOptions& book, TemporaryFiles& temporaries,
                          std::ostream& messages)
{
    ConversionOutcome outcome;
    try {
        // The count is passed by reference, so warnings given before a failure still reach the
        // outcome.
        convertOrThrow(job, book, temporaries, messages, outcome.warnings);
        outcome.succeeded = true;
    } catch (const std::exception& e) {
        messages << "fo2epub: " << e.what() << '\n';
    } catch (const CheckFailed&) {
    } catch (...) {
        messages << "fo2epub: " << inputName(job) << ": unknown failure\n";
    }
    return outcome;
}

}  // namespace Cli
