/*
 * Finds Java and epubcheck on this machine, runs the one with the other on a finished book, and
 * reduces the result to a yes or no. A missing program, a failed start and a nonzero exit status
 * all count as not passing, and a line on the caller's stream goes with each refusal. The child
 * process writes its own report directly to standard error, while this code waits for it to end.
 */
#include "EpubCheck.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#if defined(_WIN32)
#  include <process.h>
#else
#  include <csignal>
#  include <spawn.h>
#  include <sys/wait.h>
#  include <unistd.h>
// POSIX leaves it to the program to declare this variable; passing it on gives the child our
// environment.
extern char** environ;
#endif

namespace Cli {

namespace fs = std::filesystem;

namespace {

#if defined(_WIN32)
constexpr char pathSeparator = ';';
const std::vector<std::string> javaNames{"java.exe"};
const std::vector<std::string> epubcheckNames{"epubcheck.jar"};
#else
constexpr char pathSeparator = ':';
const std::vector<std::string> javaNames{"java"};
// Debian installs the jar itself as /usr/bin/epubcheck.
const std::vector<std::string> epubcheckNames{"epubcheck", "epubcheck.jar"};
#endif

// Folders take precedence over names: with "/a:/b", a match for the last name in /a wins over one
// for the first name in /b.
std::optional<fs::path> findOnPath(const std::vector<std::string>& names)
{
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    std::string_view rest(path);
    while (!rest.empty()) {
        // The last entry has no separator after it, so find() gives npos and the minimum cuts it
        // to the rest's length. For "/a:/bin" the first round takes 2 characters and drops 3; the
        // second takes 4, and the clamp below drops 4 rather than 5, which ends the loop.
        const std::size_t end = std::min(rest.find(pathSeparator), rest.size());
        const fs::path folder(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
        for (const std::string& name : names) {
            // With an error code, a folder that cannot be searched counts as holding no match
            // instead of throwing.
            std::error_code error;
            if (!folder.empty() && fs::is_regular_file(folder / name, error)) return folder / name;
        }
    }
    return std::nullopt;
}

std::optional<fs::path> findEpubCheck()
{
    // The user's choice goes before any search and is taken without looking whether the file
    // exists; an empty value counts as unset.
    if (const char* chosen = std::getenv("FO2EPUB_EPUBCHECK"); chosen && *chosen) return fs::path(chosen);
    if (auto onPath = findOnPath(epubcheckNames)) return onPath;
    std::error_code error;
    if (fs::is_regular_file("/usr/share/java/epubcheck.jar", error)) return fs::path("/usr/share/java/epubcheck.jar");
    return std::nullopt;
}

// Runs the program with these arguments, no shell between, its standard output going to our
// standard error; true when it exits with status 0. The child gets the default signal
// dispositions and an empty mask, whatever this process blocks or ignores.
bool runsCleanly(const std::vector<std::string>& arguments)
{
#if defined(_WIN32)
    std::vector<std::wstring> wide;
    for (const std::string& argument : arguments) {
        // The C runtime joins the vector into one command line: each argument in quotes.
        const std::wstring text = fs::path(std::u8string(argument.begin(), argument.end())).wstring();
        std::wstring quoted = L"\"";
        for (const wchar_t c : text) quoted += c == L'"' ? std::wstring(L"\\\"") : std::wstring(1, c);
        wide.push_back(quoted + L"\"");
    }
    std::vector<const wchar_t*> argv;
    // The pointers are taken only once the vector is complete, as its growth could move the
    // strings they point into.
    for (const std::wstring& argument : wide) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    const std::wstring program = fs::path(std::u8string(arguments[0].begin(), arguments[0].end())).wstring();
    // With _P_WAIT the call returns the child's exit status, or -1 when it could not start, so one
    // comparison covers both.
    return _wspawnv(_P_WAIT, program.c_str(), argv.data()) == 0;
#else
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, 2, 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    // The mask and the signal defaults set above take effect only with these flags.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t child = 0;
    const int failed = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return false;
    int status = 0;
    // A signal handled during the wait interrupts it with EINTR while the child still runs, so the
    // wait is taken up again.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    // A child killed by a signal has no exit status and counts as a failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
}

}  // namespace

bool passesEpubCheck(const fs::path& book, const std::string& shownName, std::ostream& errors)
{
    const auto java = findOnPath(javaNames);
    const auto epubcheck = findEpubCheck();
    if (!java || !epubcheck) {
        errors << "fo2epub: cannot check " << shownName << ": " << (java ? "epubcheck" : "Java")
               << " is not installed (on Debian: apt-get install epubcheck)\n";
        return false;
    }
    // The child writes to standard error past this stream's buffer, so earlier text must go out
    // first to keep its place.
    errors.flush();
    if (runsCleanly({java->string(), "-jar", epubcheck->string(), book.string()})) return true;
    errors << "fo2epub: " << shownName << ": epubcheck reports errors\n";
    return false;
}

}  // namespace Cli
