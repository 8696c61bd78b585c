// Conversions on different threads share nothing: sixteen at once give, byte for byte, the
// books that one thread gives; and one conversion's chapters on a pool of threads give the
// book of one thread. Run under ThreadSanitizer with `ctest -R Concurrency`.
#include "BookCheck.h"
#include "Conversion.h"
#include "FoBuilder.h"

#include <core/io/FileStream.h>
#include <core/io/MemoryStream.h>
#include <support/Corpus.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Reliability;

// Enough threads that each of the four built-in documents is the starting point for four of them.
constexpr int kThreads = 16;

struct Document {
    std::string name;
    std::string fo;
    std::string base;
};

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

TEST(Concurrency, SixteenConversionsMatchTheSequentialOnes)
{
    FixedEpoch epoch;
    TempFolder images;
    images.write("dot.png", dotPng());
    std::vector<Document> documents{
        {"chaptered", sampleBook(12), images.path()},
        {"single file", foDocument("", {"<fo:block>one <fo:inline font-weight=\"bold\">file</fo:inline></fo:block>"}),
         images.path()},
        {"images",
         foDocument(bookmark("i", "I"), {"<fo:block id=\"i\"><fo:external-graphic src=\"url(dot.png)\"/>"
                                         "<fo:external-graphic src=\"url(missing.png)\"/></fo:block>"}),
         images.path()},
        {"broken", sampleBook(2).substr(0, 500), images.path()},
    };
    // A real book too, when the shared corpus is at hand.
    const std::filesystem::path corpus = TestSupport::corpusBook("LDP-Author-Guide");
    if (std::filesystem::exists(corpus))
        documents.push_back({"corpus", readFile(corpus), corpus.parent_path().string()});
    else if (TestSupport::corpusRequired())
        ADD_FAILURE() << TestSupport::corpusAbsent(corpus);
    else
        std::cout << "without the corpus book: " << TestSupport::corpusAbsent(corpus) << '\n';

    std::vector<Outcome> sequential;
    for (auto& d : documents) sequential.push_back(convert(d.fo, d.base));
    for (std::size_t i = 0; i < documents.size(); ++i) {
        if (documents[i].name == "broken") {
            EXPECT_TRUE(sequential[i].threw);
            continue;
        }
        ASSERT_FALSE(sequential[i].threw) << documents[i].name << ": " << sequential[i].error;
        for (auto& p : checkBook(sequential[i].archive)) ADD_FAILURE() << documents[i].name << ": " << p;
    }

    // Every thread converts every document, each starting at a different one so that
    // different stages overlap.
    std::vector<std::vector<Outcome>> results(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            results[t].resize(documents.size());
            for (std::size_t k = 0; k < documents.size(); ++k) {
                std::size_t i = (k + std::size_t(t)) % documents.size();
                results[t][i] = convert(documents[i].fo, documents[i].base);
            }
        });
    }
    for (auto& thread : threads) thread.join();

    for (int t = 0; t < kThreads; ++t) {
        for (std::size_t i = 0; i < documents.size(); ++i) {
            const auto& got = results[t][i];
            EXPECT_EQ(got.threw, sequential[i].threw) << documents[i].name << " on thread " << t;
            EXPECT_EQ(got.error, sequential[i].error) << documents[i].name << " on thread " << t;
            EXPECT_EQ(got.warnings, sequential[i].warnings) << documents[i].name << " on thread " << t;
            EXPECT_TRUE(got.archive == sequential[i].archive)
                << documents[i].name << " on thread " << t << " differs from the sequential book";
        }
    }
}

// Many small chapters, which go to the workers a batch at a time, with a chapter of images
// (its entry left to the caller) and one larger than a batch among them.
std::string batchedBook()
{
    std::string marks;
    std::vector<std::string> flows;
    for (int c = 0; c < 150; ++c) {
        const std::string id = "s" + std::to_string(c);
        marks += bookmark(id, "Section " + std::to_string(c));
        std::string flow = "<fo:block id=\"" + id + "\">Section " + std::to_string(c) + "</fo:block>";
        if (c == 60) flow += "<fo:block><fo:external-graphic src=\"url(dot.png)\"/></fo:block>";
        if (c == 100)
            for (int p = 0; p < 2000; ++p)
                flow += "<fo:block>Paragraph " + std::to_string(p) + " of the long section, in plain words.</fo:block>";
        flows.push_back(flow);
    }
    return foDocument(marks, flows);
}

// Options::threads changes nothing but the speed: the same bytes, failures and warnings
// for 2, 8 and every hardware thread as for one.
TEST(Concurrency, ChapterThreadsGiveTheBookOfOneThread)
{
    FixedEpoch epoch;
    TempFolder images;
    images.write("dot.png", dotPng());
    std::vector<Document> documents{
        {"chaptered", sampleBook(40), images.path()},
        {"images",
         foDocument(bookmark("a", "A") + bookmark("b", "B"),
                    {"<fo:block id=\"a\"><fo:external-graphic src=\"url(dot.png)\"/></fo:block>"
                     "<fo:block id=\"b\"><fo:external-graphic src=\"url(dot.png)\"/>"
                     "<fo:external-graphic src=\"url(missing.png)\"/></fo:block>"}),
         images.path()},
        {"batched", batchedBook(), images.path()},
        {"single file", foDocument("", {"<fo:block>one file</fo:block>"}), images.path()},
        {"broken", sampleBook(6).substr(0, 2000), images.path()},
        {"a byte no UTF-8 has", sampleBook(6).insert(1500, "\xFF"), images.path()},
    };
    const std::filesystem::path corpus = TestSupport::corpusBook("LDP-Author-Guide");
    if (std::filesystem::exists(corpus))
        documents.push_back({"corpus", readFile(corpus), corpus.parent_path().string()});

    EPUB::EPUBEngine::Options styled;
    styled.userStylesheet = "p { margin: 0 }";
    EPUB::EPUBEngine::Options three;
    three.epubVersion = 3;
    for (const EPUB::EPUBEngine::Options& base : {EPUB::EPUBEngine::Options(), styled, three}) {
        for (const Document& d : documents) {
            // A file is read with its bytes checked and hashed on threads of their own; a fault
            // found as it is read leaves the output empty, so it is compared with a file too.
            const std::filesystem::path file = images.write("book.fo", d.fo);
            auto convertFrom = [&](bool fromFile, const EPUB::EPUBEngine::Options& options) {
                if (!fromFile) return convert(d.fo, d.base, options);
                return convert(Core::makeObject<Core::IO::FileStream>(file, Core::IO::FileMode::Read),
                               Core::makeObject<Core::IO::MemoryStream>(), d.base, options);
            };
            for (bool fromFile : {false, true}) {
                const Outcome one = convertFrom(fromFile, base);
                for (unsigned threads : {2u, 8u, 0u}) {
                    EPUB::EPUBEngine::Options options = base;
                    options.threads = threads;
                    const Outcome got = convertFrom(fromFile, options);
                    const std::string label =
                        d.name + ", " + std::to_string(threads) + " threads" + (fromFile ? ", from a file" : "");
                    EXPECT_EQ(got.threw, one.threw) << label;
                    EXPECT_EQ(got.error, one.error) << label;
                    EXPECT_EQ(got.warnings, one.warnings) << label;
                    EXPECT_TRUE(got.archive == one.archive) << label << ": another book";
                }
            }
        }
    }
}

}  // namespace
