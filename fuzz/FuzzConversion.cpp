// Drives a whole conversion on arbitrary bytes. The only accepted endings are a sound book
// or a Core::Exception; anything else (another exception, a sanitizer report, a leaked
// Core::Object, a broken archive) aborts so libFuzzer keeps the input.
#include "BookCheck.h"

#include <core/Exception.h>
#include <core/Object.h>
#include <core/io/MemoryStream.h>
#include <fo2epub/EPUBEngine.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

// A base folder with one real image and one sub-folder, so relative sources can succeed.
std::string makeBaseFolder()
{
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "fo2epub-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    fs::create_directories(fs::path(pattern) / "images");
    static const unsigned char png[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
        0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0x64, 0xF8, 0xCF, 0x50, 0x0F, 0x00, 0x03, 0x86, 0x01, 0x80,
        0x5A, 0x34, 0x7D, 0x6B, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    for (const char* name : {"dot.png", "images/dot.png"}) {
        std::ofstream(fs::path(pattern) / name, std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
    }
    // What must never reach a book: a drawing that runs script, images broken inside.
    std::ofstream(fs::path(pattern) / "hostile.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" onload=\"x()\">"
           "<script>alert(1)</script><a xlink:href=\"javascript:alert(2)\"><circle r=\"2\"/></a>"
           "<image xlink:href=\"file:///etc/passwd\" width=\"1\" height=\"1\"/></svg>";
    auto put = [&pattern](const char* name, std::string_view bytes) {
        std::ofstream(fs::path(pattern) / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    };
    put("broken.png", std::string_view(reinterpret_cast<const char*>(png), 16));
    put("short.jpg", std::string_view("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01", 13));
    put("cut.gif", std::string_view("GIF89a\x01\x00\x01\x00", 10));
    return pattern;
}

const std::string& baseFolder()
{
    static const std::string folder = makeBaseFolder();
    return folder;
}

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "fo2epub_fuzz: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Fixed dates keep every run of an input the same.
    setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    baseFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto before = Core::Object::liveObjects();
    std::string output;
    bool converted = false;
    {
        auto input =
            Core::makeObject<Core::IO::MemoryStream>(std::string_view(reinterpret_cast<const char*>(data), size));
        auto out = Core::makeObject<Core::IO::MemoryStream>();
        EPUB::EPUBEngine::Options options;
        int warnings = 0;
        options.warning = [&warnings](const std::string& message) {
            if (message.empty()) fail("empty warning");
            ++warnings;
        };
        // Both image policies, chosen by the input so that a finding replays the same way.
        options.confineImages = size % 2 == 1;
        // A success must then be a whole book; a document without content is an exception.
        options.requireContent = true;
        try {
            EPUB::EPUBEngine::process(input, out, baseFolder().c_str(), options);
            converted = true;
        } catch (const Core::Exception& e) {
            if (std::string_view(e.what()).empty()) fail("exception without a message");
        }
        if (converted) output = std::string(out->view());
    }
    if (Core::Object::liveObjects() != before)
        fail("Core::Objects leaked: " + std::to_string(Core::Object::liveObjects() - before));
    if (converted) {
        auto problems = Reliability::checkBook(output);
        if (!problems.empty()) {
            std::string all;
            for (auto& p : problems) all += "\n  " + p;
            fail("invalid book:" + all);
        }
    }
    return 0;
}
