/*
 * Runs epubcheck as a child process on a book and turns its exit status into a yes or no. Java and
 * the epubcheck jar are looked up afresh for each book, through the environment and one fixed
 * location. The command goes through the system shell, so each path is quoted first.
 */
#include "EpubCheck.h"

#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

namespace Cli {

namespace fs = std::filesystem;

namespace {

#if defined(_WIN32)
constexpr char pathSeparator = ';';
// File names are compared whole, so the extension has to be part of the name here.
const std::vector<std::string> javaNames{"java.exe"};
const std::vector<std::string> epubcheckNames{"epubcheck.jar"};
#else
constexpr char pathSeparator = ':';
const std::vector<std::string> javaNames{"java"};
// Debian installs the jar itself as /usr/bin/epubcheck.
const std::vector<std::string> epubcheckNames{"epubcheck", "epubcheck.jar"};
#endif

// Returns the first match, with the order of folders in PATH outranking the order of names. With
// ':' as separator, "/a:/b" gives "/a" and leaves "/b"; the last entry has no separator, so both
// lengths are capped at what remains. Empty entries are skipped.
std::optional<fs::path> findOnPath(const std::vector<std::string>& names)
{
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    std::string_view rest(path);
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find(pathSeparator), rest.size());
        const fs::path folder(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
        for (const std::string& name : names) {
            // The overload with an error code makes an unreadable folder count as no match instead
            // of throwing.
            std::error_code error;
            if (!folder.empty() && fs::is_regular_file(folder / name, error)) return folder / name;
        }
    }
    return std::nullopt;
}

std::optional<fs::path> findEpubCheck()
{
    // An explicit choice wins and is not tested for existence; a variable set to nothing counts as
    // unset.
    if (const char* chosen = std::getenv("FO2EPUB_EPUBCHECK"); chosen && *chosen) return fs::path(chosen);
    if (auto onPath = findOnPath(epubcheckNames)) return onPath;
    std::error_code error;
    if (fs::is_regular_file("/usr/share/java/epubcheck.jar", error)) return fs::path("/usr/share/java/epubcheck.jar");
    return std::nullopt;
}

// One argument for the shell that std::system runs.
std::string quoted(const std::string& argument)
{
#if defined(_WIN32)
    return '"' + argument + '"';
#else
    std::string text = "'";
    // A single quote cannot stand inside single quotes, so each one closes the text, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    for (char c : argument) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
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
    // Our earlier messages must leave the buffer before the child writes to the same place, or
    // they would appear after its report.
    errors.flush();
    // "1>&2": epubcheck's report joins our messages on standard error, in both sh and cmd.
    const std::string command =
        quoted(java->string()) + " -jar " + quoted(epubcheck->string()) + " " + quoted(book.string()) + " 1>&2";
    // Zero is the only status taken as a pass, so a command that could not be started fails the
    // book as well.
    if (std::system(command.c_str()) == 0) return true;
    errors << "fo2epub: " << shownName << ": epubcheck reports errors\n";
    return false;
}

}  // namespace Cli
