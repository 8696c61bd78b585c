/*
 * Turns one input document into one finished book and reports how it went. convert is the way in
 * and wraps convertOrThrow, which opens the input, lets the engine write into a StagedOutput,
 * optionally has epubcheck read the result, and only then commits. Failures travel upwards as
 * exceptions and become a single printed line and an unsuccessful outcome in convert.
 */
#include "Conversion.h"

#include "EpubCheck.h"
#include "PathText.h"
#include "StagedOutput.h"

#include <core/Exception.h>
#include <core/io/FileStream.h>
#include <fo2epub/EPUBEngine.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace Cli {

namespace fs = std::filesystem;

namespace {

// Not derived from std::exception, so the handler in convert that prints a message passes it by
// and the failure is not reported twice.
struct CheckFailed {};

Core::String baseFolder(const ConversionJob& job)
{
    if (!job.baseDir.empty()) return pathText(fs::absolute(job.baseDir));
    if (job.input == "-") return pathText(fs::current_path());
    // Made absolute before the parent is taken: a bare "book.fo" has an empty parent path, while
    // its absolute form yields the current folder.
    return pathText(fs::absolute(fs::path(job.input)).parent_path());
}

std::string inputName(const ConversionJob& job) { return job.input == "-" ? "<stdin>" : job.input; }

// True for "12:5: ...", the start of every parse error.
bool startsWithPosition(const std::string& message)
{
    // For "12:5: reason", the first round reads "12" and its colon, the second "5" and its colon,
    // which leaves i on the space. "12: reason" fails in the second round, where no digit follows.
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

void convertOrThrow(const ConversionJob& job, const BookOptions& book, std::ostream& messages, int& warnings)
{
    EPUB::EPUBEngine::Options options = book.engine;  // a copy per book: shared by the batch's threads
    // A warning whose text equals one of the stylesheet's is dropped before the count, so it
    // raises neither the output nor the book's total.
    options.warning = [&](const std::string& message) {
        if (std::find(book.stylesheetWarnings.begin(), book.stylesheetWarnings.end(), message) !=
            book.stylesheetWarnings.end())
            return;
        messages << "fo2epub: warning: " << message << '\n';
        ++warnings;
    };

    // Opened before the output, so a missing input fails before a temporary file is made.
    const auto input = Core::makeObject<Core::IO::FileStream>(pathText(job.input), Core::IO::FileMode::Read);
    StagedOutput output(job.output);
    try {
        EPUB::EPUBEngine::process(input, output.stream(), baseFolder(job), options);
    } catch (const std::exception& e) {
        throw Core::Exception(locate(inputName(job), e.what()));
    } catch (...) {
        throw Core::Exception(locate(inputName(job), "the conversion failed for an unknown reason"));
    }
    // The bytes must be out of the buffer before another process reads the temporary file. A
    // failed check leaves by exception, so commit is not reached and the destructor of output
    // removes the file.
    if (job.check) {
        output.close();
        if (!passesEpubCheck(output.temporaryPath(), job.output, messages))
            throw CheckFailed();  // the reason is printed already
    }
    output.commit();
}

}  // namespace

ConversionOutcome convert(const ConversionJob& job, const BookOptions& book, std::ostream& messages)
{
    ConversionOutcome outcome;
    try {
        // The count is passed by reference, so warnings given before a failure still reach the
        // caller.
        convertOrThrow(job, book, messages, outcome.warnings);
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
