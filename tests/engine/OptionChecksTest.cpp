/*
 * Checks which date strings isW3cDate accepts and which option values checkOptions refuses, each
 * through a table of cases run by one parameterised test. The date table calls isW3cDate directly
 * and covers the grammar and the calendar. The option table starts from default Options, lets a
 * row change one field, and reads the outcome from checkOptions: no exception, or a
 * Core::ArgumentException whose message names the bad value.
 */
#include "engine/OptionChecks.h"
#include "engine/W3cDate.h"

#include <core/Exception.h>

#include <gtest/gtest.h>

namespace EPUB::engine {
namespace {

struct DateCase {
    const char* text;
    bool valid;
};

class W3cDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(W3cDateTest, AcceptsOnlyTheProfileOpfPrescribes) { EXPECT_EQ(isW3cDate(GetParam().text), GetParam().valid); }

// The false rows each break one rule. 2000 is a leap year because 400 divides it, 1900 is not, so
// only the first has a 29 February. A time needs a zone ("09:30" alone fails), a two-digit offset
// hour, and at least one digit after a decimal point in the seconds. A zone without a time fails
// too, as does a trailing space.
INSTANTIATE_TEST_SUITE_P(
    Dates, W3cDateTest,
    ::testing::Values(DateCase{"2024", true}, DateCase{"2024-05", true}, DateCase{"2024-05-01", true},
                      DateCase{"2024-02-29", true}, DateCase{"2000-02-29", true}, DateCase{"2024-05-01T09:30Z", true},
                      DateCase{"2024-05-01T09:30:15+02:00", true}, DateCase{"2024-05-01T23:59:59.250-05:00", true},
                      DateCase{"", false}, DateCase{"24-05-01", false}, DateCase{"2024-5-1", false},
                      DateCase{"01/05/2024", false}, DateCase{"2024-13-01", false}, DateCase{"2024-00-10", false},
                      DateCase{"2023-02-29", false}, DateCase{"1900-02-29", false}, DateCase{"2024-04-31", false},
                      DateCase{"2024-05-01T09:30", false}, DateCase{"2024-05-01T24:00Z", false},
                      DateCase{"2024-05-01T09:60Z", false}, DateCase{"2024-05-01T09:30:15.Z", false},
                      DateCase{"2024-05-01T09:30+2:00", false}, DateCase{"2024-05-01 ", false},
                      DateCase{"2024-05-01Z", false}));

struct OptionCase {
    const char* name;
    // A plain function pointer, so a row's lambda must not capture anything.
    void (*set)(EPUBEngine::Options&);
    const char* messagePart;  // empty: the options are accepted
};

class OptionChecksTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionChecksTest, RefusesMalformedLanguagesAndDatesWithASentence)
{
    EPUBEngine::Options options;
    GetParam().set(options);
    // Goes through string_view to compare characters; messagePart == "" would compare two
    // addresses.
    if (std::string_view(GetParam().messagePart).empty()) {
        EXPECT_NO_THROW(checkOptions(options));
        return;
    }
    try {
        checkOptions(options);
        // Reached only when nothing was thrown. ADD_FAILURE records the failure without throwing,
        // so the catch below does not see it; an exception of another type escapes and fails the
        // test as well.
        ADD_FAILURE() << "accepted";
    } catch (const Core::ArgumentException& failure) {
        EXPECT_NE(failure.message().find(GetParam().messagePart), std::string::npos) << failure.message();
    }
}

// Short expectations keep the quote marks, as in 'e', because a bare e would be found in almost
// any sentence. The case names become part of the test names, so they must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Options, OptionChecksTest,
    ::testing::Values(OptionCase{"Defaults", [](EPUBEngine::Options&) {}, ""},
                      OptionCase{"Language", [](EPUBEngine::Options& o) { o.language = "pt-BR"; }, ""},
                      OptionCase{"LanguageWithScript", [](EPUBEngine::Options& o) { o.language = "zh-Hant-TW"; }, ""},
                      OptionCase{"FullDate", [](EPUBEngine::Options& o) { o.date = "2024-05-01T09:30:00Z"; }, ""},
                      OptionCase{"LanguageWithUnderscore", [](EPUBEngine::Options& o) { o.language = "en_US"; },
                                 "The language 'en_US' is no language tag"},
                      OptionCase{"LanguageOfOneLetter", [](EPUBEngine::Options& o) { o.language = "e"; }, "'e'"},
                      OptionCase{"LanguageWithSpace", [](EPUBEngine::Options& o) { o.language = "en us"; }, "'en us'"},
                      OptionCase{"LanguageEndingInHyphen", [](EPUBEngine::Options& o) { o.language = "en-"; }, "'en-'"},
                      OptionCase{"DateInAnotherOrder", [](EPUBEngine::Options& o) { o.date = "01/05/2024"; },
                                 "The date '01/05/2024' is no W3C date; write it as YYYY-MM-DD"},
                      OptionCase{"DateOutOfRange", [](EPUBEngine::Options& o) { o.date = "2024-02-30"; },
                                 "'2024-02-30'"},
                      OptionCase{"Epub3", [](EPUBEngine::Options& o) { o.epubVersion = 3; }, ""},
                      OptionCase{"EpubVersion4", [](EPUBEngine::Options& o) { o.epubVersion = 4; },
                                 "The EPUB version 4 is not one this converter writes; choose 2 or 3."},
                      OptionCase{"EpubVersion0", [](EPUBEngine::Options& o) { o.epubVersion = 0; }, "version 0"}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace EPUB::engine
