// Every input under regressions/ once broke a conversion (most came from the fuzzer). Each
// must now end as the fuzzer demands: a sound book or a Core::Exception, nothing leaked.
#include "BookCheck.h"
#include "Conversion.h"

#include <core/Object.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace Reliability;

const std::filesystem::path kFolder = std::filesystem::path(FO2EPUB_SOURCE_DIR) / "tests/reliability/regressions";

std::vector<std::string> regressionFiles()
{
    std::vector<std::string> names;
    std::error_code ignored;
    for (auto& entry : std::filesystem::directory_iterator(kFolder, ignored))
        if (entry.is_regular_file() && entry.path().extension() != ".md")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Regression : public testing::TestWithParam<std::string> {};

TEST_P(Regression, EndsInABookOrAnException)
{
    std::ifstream file(kFolder / GetParam(), std::ios::binary);
    const std::string input{std::istreambuf_iterator<char>(file), {}};
    TempFolder base;
    base.write("dot.png", dotPng());
    base.write("images/dot.png", dotPng());
    const auto start = Core::Object::liveObjects();
    // The fuzzer's options: the image policy follows the input's length.
    EPUB::EPUBEngine::Options options;
    options.confineImages = input.size() % 2 == 1;
    options.requireContent = true;
    auto outcome = convert(input, base.path(), options);
    EXPECT_EQ(Core::Object::liveObjects(), start);
    if (!outcome.threw)
        for (auto& p : checkBook(outcome.archive)) ADD_FAILURE() << p;
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Regression);
INSTANTIATE_TEST_SUITE_P(Files, Regression, testing::ValuesIn(regressionFiles()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
