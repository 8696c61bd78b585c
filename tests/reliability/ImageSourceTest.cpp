// Image loading reads regular files only. Anything else is a failed load: the conversion goes
// on, the book stays sound and the host hears one warning per image.
#include "BookCheck.h"
#include "Conversion.h"
#include "FoBuilder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace {

using namespace Reliability;

// The test searches the finished book for this text, so its presence proves that the pipe was
// read.
constexpr std::string_view kFifoMarker = "FIFO-MARKER-7f3a";

// A FIFO with a writer waiting to hand over a marker: a loader that opens it gets the marker
// instead of hanging, so the test sees the fault rather than a stuck run.
class Fifo {
public:
    // The thread starts once the pipe exists. If mkfifo fails, the constructor throws before there
    // is a thread to join.
    explicit Fifo(std::string path) : path_(std::move(path))
    {
        if (mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
        writer_ = std::thread([this] {
            // Blocks until some reader opens the pipe, which is either the image loader or the
            // destructor.
            int fd = open(path_.c_str(), O_WRONLY);
            if (fd < 0) return;
            [[maybe_unused]] auto written = ::write(fd, kFifoMarker.data(), kFifoMarker.size());
            close(fd);
        });
    }
    ~Fifo()
    {
        // Opening the read end releases a writer that nobody else met.
        int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
        // The read end stays open until the writer is done. Closing it earlier could leave the
        // writer blocked in open, or raise SIGPIPE when it writes to a pipe without a reader.
        writer_.join();
        if (fd >= 0) close(fd);
    }
    // The thread holds a pointer to this object, so the object must stay where it was built.
    // Deleting the copies also rules out implicit moves.
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

private:
    // Read by the writer thread through this, so it must be set before the thread starts and must
    // outlive it.
    std::string path_;
    std::thread writer_;
};

struct Source {
    const char* name;
    // Prepares the files and returns the "src" values of the images, given the book's base
    // folder (inside a scratch folder of its own).
    std::function<std::vector<std::string>(const std::string& base, std::unique_ptr<Fifo>& fifo)> prepare;
    // The exact number expected, so a missing warning and a repeated one both fail the test.
    std::size_t warnings;
    bool embedded;
    bool confine = false;
    friend void PrintTo(const Source& s, std::ostream* os) { *os << s.name; }
};

std::string url(const std::string& path) { return "url(" + path + ")"; }

// An image counts as embedded if it is an entry of its own under OEBPS/images/ or a data: URL in
// an HTML entry. Zip faults are dropped here because the test also runs checkBook, which reports
// them.
bool hasEmbeddedImage(std::string_view archive)
{
    std::vector<std::string> problems;
    for (auto& e : readZip(archive, problems))
        if (e.name.rfind("OEBPS/images/", 0) == 0 ||
            (e.name.rfind(".html") != std::string::npos && e.bytes.find("data:") != std::string::npos))
            return true;
    return false;
}

class ImageSource : public testing::TestWithParam<Source> {};

TEST_P(ImageSource, FailedLoadsWarnAndConversionGoesOn)
{
    const auto& c = GetParam();
    TempFolder scratch;
    // The base folder sits one level inside the scratch folder, so a case can place a file next to
    // it and still stay within the scratch folder.
    const std::string base = scratch.file("book");
    std::filesystem::create_directories(base);
    scratch.write("book/dot.png", dotPng());
    // Declared after scratch and so destroyed before it, since the destructor of Fifo opens the
    // pipe by its path. It stays empty unless the case fills it.
    std::unique_ptr<Fifo> fifo;
    std::string flow = "<fo:block id=\"c1\">Images:";
    for (auto& src : c.prepare(base, fifo))
        flow += "<fo:block><fo:external-graphic src=\"" + escapeXml(src) + "\" content-width=\"2cm\"/></fo:block>";
    flow += "</fo:block>";

    EPUB::EPUBEngine::Options options;
    options.confineImages = c.confine;
    auto outcome = convert(foDocument(bookmark("c1", "One"), {flow}), base, options);
    // Ends the writer thread before the checks, whether or not the conversion opened the pipe.
    fifo.reset();

    ASSERT_FALSE(outcome.threw) << outcome.error;
    for (auto& p : checkBook(outcome.archive)) ADD_FAILURE() << p;
    // Each failed image counts once: EachFailureWarns lists four sources, one of them good, and
    // expects 3.
    EXPECT_EQ(outcome.warnings.size(), c.warnings);
    for (auto& w : outcome.warnings) EXPECT_FALSE(w.empty());
    EXPECT_EQ(hasEmbeddedImage(outcome.archive), c.embedded);
    auto text = allEntryText(outcome.archive);
    EXPECT_EQ(text.find(kFifoMarker), std::string::npos) << "the FIFO was read";
    // The usual start of the root account's line in that file.
    EXPECT_EQ(text.find("root:x:0:0"), std::string::npos) << "/etc/passwd was read";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageSource,
    testing::Values(
        Source{"RegularFile", [](auto&, auto&) { return std::vector<std::string>{url("dot.png")}; }, 0, true},
        Source{"Network", [](auto&, auto&) { return std::vector<std::string>{url("http://127.0.0.1:9/a.png")}; }, 1,
               false},
        Source{"HttpsWithoutUrl", [](auto&, auto&) { return std::vector<std::string>{"https://127.0.0.1:9/a.png"}; }, 1,
               false},
        Source{"Folder", [](const std::string& base, auto&) { return std::vector<std::string>{url(base)}; }, 1, false},
        Source{"DevZero", [](auto&, auto&) { return std::vector<std::string>{url("/dev/zero")}; }, 1, false},
        Source{"Fifo",
               [](const std::string& base, std::unique_ptr<Fifo>& fifo) {
                   // Handed to the test through the reference, so the pipe and its writer outlive
                   // this function and last through the conversion.
                   fifo = std::make_unique<Fifo>(base + "/pipe.png");
                   return std::vector<std::string>{url("pipe.png")};
               },
               1, false},
        Source{"Missing", [](auto&, auto&) { return std::vector<std::string>{url("missing.png")}; }, 1, false},
        Source{
            "EachFailureWarns",
            [](auto&, auto&) {
                // The good image stands between the failing ones, so the case also shows that a
                // failure does not stop the images after it.
                return std::vector<std::string>{url("missing.png"), url("/dev/zero"), url("dot.png"), url("gone.png")};
            },
            3, true},
        Source{"SymlinkOutsideConfined",
               [](const std::string& base, auto&) {
                   // The link lies inside the base folder and its target outside, so a check of
                   // the path as written would let it pass; the link has to be followed.
                   std::filesystem::create_symlink("/etc/passwd", base + "/link.png");
                   return std::vector<std::string>{url("link.png")};
               },
               1, false, true},
        Source{"AbsoluteOutsideConfined", [](auto&, auto&) { return std::vector<std::string>{url("/etc/passwd")}; }, 1,
               false, true},
        Source{"ParentOutsideConfined",
               [](const std::string& base, auto&) {
                   // Lands in the scratch folder beside the base folder. The temporary stream
                   // closes at the end of the statement, so the file is complete before the
                   // conversion starts.
                   std::ofstream(base + "/../outside.png", std::ios::binary) << "not inside";
                   return std::vector<std::string>{url("../outside.png")};
               },
               1, false, true},
        // Regular files that are no images: never embedded, whatever the policy.
        Source{"TextFileIsNoImage", [](auto&, auto&) { return std::vector<std::string>{url("/etc/passwd")}; }, 1,
               false},
        Source{"ProcFileIsNoImage", [](auto&, auto&) { return std::vector<std::string>{url("/proc/self/environ")}; }, 1,
               false},
        Source{"InsideConfined", [](auto&, auto&) { return std::vector<std::string>{url("dot.png")}; }, 0, true, true}),
    [](const testing::TestParamInfo<Source>& info) { return std::string(info.param.name); });

}  // namespace
