/*
 * Converts a list of documents into one folder with a pool of worker threads. The output names are
 * planned first, and a clash ends the run before the folder is touched. The workers then draw job
 * indexes from a shared counter, convert each document with its own message buffer, and hand the
 * result to a common report. That report guards the error stream and the counts with one lock. The
 * summary and the exit status are taken only after the workers have joined.
 */
#include "Batch.h"

#include "FileFacts.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

namespace Cli {

namespace fs = std::filesystem;

namespace {

// Messages, counts and the progress line, shared by the workers under one lock, so that
// the lines of one document are never interleaved with another's.
class BatchReport {
public:
    // The clock starts here, so the report is made just before the workers. Warnings already shown
    // for the run are the starting value of the count.
    BatchReport(std::ostream& errors, std::size_t total, bool showProgress, int earlierWarnings)
        : errors_(errors), total_(total), showProgress_(showProgress), start_(std::chrono::steady_clock::now()),
          warnings_(earlierWarnings)
    {
    }

    // With several workers the progress line names the document started last, not all those in
    // progress.
    void started(const std::string& input)
    {
        const std::lock_guard lock(mutex_);
        current_ = input;
        drawProgress();
    }

    // The order matters: the progress line is erased, the messages take its place, and the line is
    // drawn again below them.
    void finished(const ConversionOutcome& outcome, const std::string& messages)
    {
        const std::lock_guard lock(mutex_);
        clearProgress();
        errors_ << messages;
        ++(outcome.succeeded ? succeeded_ : failed_);
        warnings_ += outcome.warnings;
        drawProgress();
    }

    // Reads the count without the lock, so it may be called only once the workers have joined.
    bool allSucceeded() const { return failed_ == 0; }

    void summarise()
    {
        const std::lock_guard lock(mutex_);
        clearProgress();
        errors_ << "fo2epub: " << succeeded_ << " converted, " << failed_ << " failed, " << warnings_
                << (warnings_ == 1 ? " warning" : " warnings") << " in " << formatSeconds(elapsed()) << '\n';
    }

private:
    double elapsed() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

    static std::string formatSeconds(double seconds)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f s", seconds);
        return text;
    }

    // The caller must hold the mutex, which is not recursive. The line starts by returning to the
    // first column and erasing, and has no line break, so the next drawing replaces it. That is
    // also why it needs an explicit flush.
    void drawProgress()
    {
        if (!showProgress_) return;
        const std::size_t done = succeeded_ + failed_;
        const double seconds = elapsed();
        char rate[32];
        std::snprintf(rate, sizeof rate, "%.1f/s", seconds > 0 ? static_cast<double>(done) / seconds : 0.0);
        errors_ << "\r\x1b[K[" << done << '/' << total_ << "] " << current_ << "  " << formatSeconds(seconds) << "  "
                << rate << std::flush;
    }

    void clearProgress()
    {
        if (showProgress_) errors_ << "\r\x1b[K";
    }

    std::mutex mutex_;
    std::ostream& errors_;
    const std::size_t total_;
    const bool showProgress_;
    const std::chrono::steady_clock::time_point start_;
    std::string current_;
    std::size_t succeeded_ = 0;
    std::size_t failed_ = 0;
    int warnings_;
};

// Two inputs with the same stem would overwrite each other's book: refuse before starting.
std::vector<ConversionJob> plan(const CommandLine& line, std::ostream& errors)
{
    std::vector<ConversionJob> jobs;
    // Maps each output path to the input that claimed it first, so that the error can name both.
    std::map<fs::path, std::string> claimed;
    for (const std::string& input : line.inputs) {
        fs::path output = fs::path(line.outputFolder) / fs::path(input).stem();
        // Appended rather than set as the extension, so that inner dots survive: "guide.v2.fo" has
        // the stem "guide.v2" and becomes "guide.v2.epub".
        output += ".epub";
        const auto [where, fresh] = claimed.emplace(output, input);
        if (!fresh) {
            errors << "fo2epub: " << Core::displayName(where->second) << " and " << Core::displayName(input)
                   << " would both become " << Core::displayName(output) << '\n';
            // An empty plan stands for refusal; convertBatch turns it into a usage failure.
            return {};
        }
        jobs.push_back({input, output.string(), line.baseDir, line.check});
    }
    return jobs;
}

}  // namespace

ExitStatus convertBatch(const CommandLine& line, const BookOptions& book, TemporaryFiles& temporaries,
                        std::ostream& errors, bool showProgress)
{
    const std::vector<ConversionJob> jobs = plan(line, errors);
    if (jobs.empty()) return UsageFailed;

    const Core::NativePath folder = Core::pathFromArgument(line.outputFolder);
    // A folder that does not exist yet gives no facts and passes, since it is created next.
    if (const auto facts = factsOf(folder); facts && facts->kind != FileKind::Folder) {
        errors << "fo2epub: cannot write into " << Core::displayName(folder) << ": it is " << kindName(facts->kind)
               << ", not a folder\n";
        return ConversionFailed;
    }
    std::error_code error;
    fs::create_directories(folder, error);
    // The error code decides, not the return value, which is also false when the folder already
    // exists.
    if (error) {
        errors << "fo2epub: cannot create the folder " << Core::displayName(folder) << ": " << error.message() << '\n';
        return ConversionFailed;
    }

    // The standard lets hardware_concurrency return 0 when the number is unknown; that would end
    // in no workers and a division by zero.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // A job count of 0 means that -j was not given. There are never more workers than documents.
    const std::size_t workers = std::min<std::size_t>(line.jobs ? line.jobs : cores, jobs.size());
    // The cores are shared out: documents at once times threads each never exceeds them.
    BookOptions shared = book;
    // With 8 cores and 3 workers, each conversion gets 2 threads.
    const unsigned each = std::max<unsigned>(1, cores / static_cast<unsigned>(workers));
    // The --threads option can lower this share but not raise it: where the share is 2, asking for
    // 1 gives 1 and asking for 4 gives 2. Zero or no option takes the whole share.
    shared.engine.threads = line.threads && *line.threads != 0 ? std::min(*line.threads, each) : each;
    BatchReport report(errors, jobs.size(), showProgress, static_cast<int>(book.runWarnings.size()));
    // fetch_add hands out each index once, so no document is converted twice. A worker stops when
    // its index is past the end, and a slow document holds up only its own worker.
    std::atomic<std::size_t> next{0};
    {
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < workers; ++i) {
            threads.emplace_back([&] {
                for (std::size_t index; (index = next.fetch_add(1)) < jobs.size();) {
                    report.started(jobs[index].input);
                    // Messages are gathered per document and written in one go by the report,
                    // without holding its lock during the conversion.
                    std::ostringstream messages;
                    const ConversionOutcome outcome = convert(jobs[index], shared, temporaries, messages);
                    report.finished(outcome, messages.str());
                }
            });
        }
    }  // the jthreads join here
    report.summarise();
    return report.allSucceeded() ? Success : ConversionFailed;
}

}  // namespace Cli
