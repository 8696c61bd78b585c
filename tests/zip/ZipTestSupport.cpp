#include "ZipTestSupport.h"

#include <core/Exception.h>
#include <core/Math.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ZipTest {

namespace {

// Keeps a path with spaces together as one argument in the shell; the path must not contain a
// double quote.
std::string quoted(const std::string& path) { return "\"" + path + "\""; }

std::string fromHex(const std::string& hex)
{
    if (hex == "-") return {};
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Checks that the local headers agree with the central directory and follow each other with
// nothing between, then prints one tab-separated line per entry, bytes in hex so that any
// name or content survives.
const char* const readerScript = R"(import struct, sys, zipfile
try:
    z = zipfile.ZipFile(sys.argv[1])
    bad = z.testzip()
except Exception as e:
    print('error', repr(e)); sys.exit(0)
raw = open(sys.argv[1], 'rb').read()
pos, versions = 0, []
for i in z.infolist():
    sig, ver, flags, method, t, d, crc, csize, usize, nlen, xlen = struct.unpack('<IHHHHHIIIHH', raw[pos:pos + 30])
    name = i.filename.encode('utf-8' if flags & 0x800 else 'cp437')
    when = ((d >> 9) + 1980, (d >> 5) & 15, d & 31, t >> 11, (t >> 5) & 63, (t & 31) * 2)
    if (i.header_offset != pos or sig != 0x04034b50 or ver != i.extract_version or xlen != 0
            or (flags, method, crc, csize, usize) != (i.flag_bits, i.compress_type, i.CRC, i.compress_size, i.file_size)
            or when != i.date_time or raw[pos + 30:pos + 30 + nlen] != name):
        print('error', 'local header of', i.filename, 'disagrees with the central directory'); sys.exit(0)
    versions.append(ver)
    pos += 30 + nlen + csize
if pos != z.start_dir:
    print('error', 'the central directory does not follow the last entry'); sys.exit(0)
print('testzip', bad)
h = lambda b: b.hex() or '-'
for i, ver in zip(z.infolist(), versions):
    print(h(i.filename.encode('utf-8')), i.compress_type, h(i.extra), i.flag_bits,
          '%04d-%02d-%02d %02d:%02d:%02d' % i.date_time, h(z.read(i)), ver, sep='\t')
)";

}  // namespace

bool toolAvailable(const std::string& versionCommand)
{
#ifdef _WIN32
    const std::string quiet = " >NUL 2>&1";
#else
    const std::string quiet = " >/dev/null 2>&1";
#endif
    // The shell returns a non-zero status for a command it can't find, so a missing tool gives
    // false.
    return std::system((versionCommand + quiet).c_str()) == 0;
}

ReadArchive readWithPython(const std::string& archivePath)
{
    const std::string script = archivePath + ".read.py";
    const std::string output = archivePath + ".read.txt";
    writeFile(script, readerScript);
    ReadArchive archive;
    if (std::system(
            ("python3 " + quoted(script) + " " + quoted(archivePath) + " > " + quoted(output) + " 2>&1").c_str()) !=
        0) {
        archive.problem = "python3 failed: " + readFile(output);
        return archive;
    }
    std::istringstream lines(readFile(output));
    std::string line;
    std::getline(lines, line);
    if (line != "testzip None") {
        archive.problem = line;
        return archive;
    }
    archive.ok = true;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name, type, extra, flags, dateTime, content, version;
        std::getline(fields, name, '\t');
        std::getline(fields, type, '\t');
        std::getline(fields, extra, '\t');
        std::getline(fields, flags, '\t');
        std::getline(fields, dateTime, '\t');
        std::getline(fields, content, '\t');
        std::getline(fields, version, '\t');
        archive.entries.push_back({fromHex(name), std::stoi(type), fromHex(extra), std::stoi(flags), dateTime,
                                   fromHex(content), std::stoi(version)});
    }
    return archive;
}

bool unzipTestPasses(const std::string& archivePath)
{
    const std::string output = archivePath + ".unzip.txt";
    // unzip gives a non-zero status for warnings too, so those also count as a failure.
    return std::system(("unzip -tq " + quoted(archivePath) + " > " + quoted(output) + " 2>&1").c_str()) == 0;
}

void writeFile(const std::string& path, std::string_view bytes)
{
    // Binary mode keeps Windows from turning line feeds into CR LF, which would damage an archive.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A missing or empty file gives an empty string.
    text << in.rdbuf();
    return text.str();
}

std::string sampleText(std::size_t size)
{
    std::string text;
    for (int n = 0; text.size() < size; ++n)
        text += "<p id=\"p" + std::to_string(n) + "\">Paragraph " + std::to_string(n) +
                " of the chapter, with <em>some</em> inline markup.</p>\n";
    // The loop stops after passing the size, and the cut to the exact length may fall inside a
    // tag.
    text.resize(size);
    return text;
}

std::string incompressibleBytes(std::size_t size)
{
    std::string bytes(size, '\0');
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    for (char& c : bytes) {
        // A linear congruential generator that relies on unsigned arithmetic wrapping at 2^64. Its
        // low bits repeat after short periods, so the top byte is used.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        c = static_cast<char>(state >> 56);
    }
    return bytes;
}

FailingStream::~FailingStream() = default;
CountingStream::~CountingStream() = default;

void FailingStream::write(const void*, std::size_t count)
{
    if (written_ + count > accepted_) {
        if (failure_ == Failure::RuntimeError) throw std::runtime_error("device gone");
        throw Core::IOException("disk full");
    }
    written_ += count;
}

}  // namespace ZipTest
