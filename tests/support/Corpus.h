#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace TestSupport {

// The shared corpus of real books: FO2EPUB_CORPUS from the environment when set, else the
// folder the build was configured with (by default ../shared/corpus beside the checkout).
std::filesystem::path corpusFolder();

// A corpus book's FO document, BOOK/BOOK.fo, which need not exist.
std::filesystem::path corpusBook(std::string_view name);

// Under CI=true a test that needs the corpus fails when it is absent instead of skipping, so
// that CI never passes on tests it did not run.
bool corpusRequired();

// A book's name as a test case name ('-' is not allowed there).
std::string corpusCaseName(std::string_view book);

// The line a test gives when a corpus file it needs is absent.
std::string corpusAbsent(const std::filesystem::path& file);

}  // namespace TestSupport

// Skips the test (fails it under CI=true) when the corpus file is absent, saying which.
#define FO2EPUB_SKIP_WITHOUT_CORPUS_FILE(file)                                                                         \
  do {                                                                                                                 \
    if (!std::filesystem::exists(file)) {                                                                              \
      if (::TestSupport::corpusRequired()) FAIL() << ::TestSupport::corpusAbsent(file);                                \
      GTEST_SKIP() << ::TestSupport::corpusAbsent(file);                                                               \
    }                                                                                                                  \
  } while (false)
