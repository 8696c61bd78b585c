/*
 * Supplies small pages and images to put into a book, and two outside readers, Python's zipfile
 * and epubcheck, to judge the finished archive. Both readers work through a temporary folder: the
 * archive is written to a file, a shell command runs on it, and its output files are read back. A
 * rejected archive fails the test, while an epubcheck that cannot run gives nullopt.
 */
#include "PackageTestSupport.h"

#include <html/HTMLEngine.h>

#include <core/ByteArray.h>
#include <core/Encoder.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace PackageTest {

namespace fs = std::filesystem;

namespace {

constexpr const char* kEpubcheck = "/usr/bin/epubcheck";

std::string readFile(const fs::path& path)
{
    // A file that cannot be opened gives an empty string, the same as an empty file; the callers
    // below rely on that when a command wrote nothing.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, std::string_view bytes)
{
    // The stream is closed on return, so a command started next sees all the bytes.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Inside single quotes the shell leaves spaces and dollar signs alone, so the path stays one
// argument.
std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Lists the entries ("compress_type size name" per line) and extracts them.
constexpr const char* kZipOracle = R"(import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z, open(sys.argv[2], 'w', encoding='utf-8') as out:
    bad = z.testzip()
    if bad is not None:
        sys.exit('bad entry ' + bad)
    for i, info in enumerate(z.infolist()):
        out.write('%d %d %s\n' % (info.compress_type, info.file_size, info.filename))
        with open('%s/%d' % (sys.argv[3], i), 'wb') as f:
            f.write(z.read(info))
)";

}  // namespace

std::string xhtmlPage(std::string_view title, std::string_view body)
{
    // title and body go in unescaped, so they must already be well-formed markup.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n"
           "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\"><head><title>" +
           std::string(title) + "</title></head><body>" + std::string(body) + "</body></html>";
}

std::string xhtml5Page(std::string_view title, std::string_view body)
{
    // documentStart has to leave the html element open, since it is closed here.
    return HTML::documentStart(HTML::DocumentForm::Xhtml5, "en") + "<head><title>" + std::string(title) +
           "</title></head><body>" + std::string(body) + "</body></html>";
}

std::string redPng()
{
    // The bytes contain zeros, so the length is given; without it the string would end at the
    // first zero.
    return std::string(
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01"
        "\x08\x02\x00\x00\x00\x90\x77\x53\xde\x00\x00\x00\x0c\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00"
        "\x00\x03\x01\x01\x00\xc9\xfe\x92\xef\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
        69);
}

std::string bluePng()
{
    return std::string(
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01"
        "\x08\x02\x00\x00\x00\x90\x77\x53\xde\x00\x00\x00\x0c\x49\x44\x41\x54\x78\x9c\x63\x60\x60\xf8\x0f"
        "\x00\x01\x03\x01\x00\x08\x89\xc2\xec\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
        69);
}

std::string tinyGif()
{
    // A hex escape takes in every hex digit that follows, so the byte \x44 cannot be written as
    // the letter D: \x02D would be read as one escape.
    return std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00"
                       ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                       43);
}

std::string tinySvg()
{
    return "<?xml version=\"1.0\"?>\n<!-- a square -->\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" "
           "height=\"10\"><rect width=\"10\" height=\"10\" fill=\"red\"/></svg>";
}

std::string base64(std::string_view bytes) { return Core::Encoder::encodeBase64Utf8(bytes); }

std::vector<ArchiveEntry> readWithPython(std::string_view archive)
{
    // The script writes one line per entry to list.txt and the data of entry i to out/i. Numbers
    // serve as file names because an entry name may contain folders or occur twice.
    TempFolder folder;
    writeFile(folder.path() / "book.epub", archive);
    writeFile(folder.path() / "oracle.py", kZipOracle);
    fs::create_directories(folder.path() / "out");
    const std::string command = "python3 " + quoted(folder.path() / "oracle.py") + " " +
                                quoted(folder.path() / "book.epub") + " " + quoted(folder.path() / "list.txt") + " " +
                                quoted(folder.path() / "out");
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "Python's zipfile rejects the archive";
        return {};
    }
    std::vector<ArchiveEntry> entries;
    std::istringstream list(readFile(folder.path() / "list.txt"));
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream fields(line);
        ArchiveEntry entry;
        std::size_t size = 0;
        fields >> entry.compressType >> size;
        // The name is the rest of the line, so it may contain spaces: "0 20 mimetype" gives type
        // 0, size 20 and the name mimetype.
        std::getline(fields >> std::ws, entry.name);
        // entries.size() is the index of the current line only because the push comes after this
        // read.
        entry.bytes = readFile(folder.path() / "out" / std::to_string(entries.size()));
        EXPECT_EQ(entry.bytes.size(), size) << entry.name;
        entries.push_back(std::move(entry));
    }
    return entries;
}

const ArchiveEntry* findEntry(const std::vector<ArchiveEntry>& entries, std::string_view name)
{
    // The first match wins when a name occurs twice. The pointer is into entries, so it is valid
    // only while that vector lives unchanged.
    for (const ArchiveEntry& entry : entries)
        if (entry.name == name) return &entry;
    return nullptr;
}

bool epubcheckAvailable() { return fs::exists(kEpubcheck); }

std::optional<std::string> runEpubcheck(std::string_view archive)
{
    if (!epubcheckAvailable()) return std::nullopt;
    TempFolder folder;
    writeFile(folder.path() / "book.epub", archive);
    // The order of the redirections matters: 2>&1 after the file sends error output to the report
    // as well.
    const std::string command = std::string("java -jar ") + kEpubcheck + " " + quoted(folder.path() / "book.epub") +
                                " > " + quoted(folder.path() / "report.txt") + " 2>&1";
    [[maybe_unused]] int status = std::system(command.c_str());  // the report says it all
    std::string report = readFile(folder.path() / "report.txt");
    // Without either spelling the report is not epubcheck's, for instance when java could not be
    // started, and the run counts as not done.
    if (report.find("EPUBCheck") == std::string::npos && report.find("epubcheck") == std::string::npos)
        return std::nullopt;
    return report;
}

std::vector<std::string> problemLines(const std::string& report)
{
    std::vector<std::string> lines;
    std::istringstream in(report);
    std::string line;
    // rfind with position 0 tests for a prefix, so a line that mentions ERROR further on is not
    // counted. FATAL lines count too.
    while (std::getline(in, line))
        if (line.rfind("ERROR", 0) == 0 || line.rfind("WARNING", 0) == 0 || line.rfind("FATAL", 0) == 0)
            lines.push_back(line);
    return lines;
}

}  // namespace PackageTest
