/*
 * Turns the counts and flags gathered about a book into schema.org accessibility properties and
 * into a list of reasons why it falls short of the conformance claim. Both results are computed
 * from the same facts, which stay unchanged, and share imagesPhrase, so the summary and the gap
 * list word the state of the images alike. The gap phrases are clauses without a full stop, which
 * lets a caller join them into a sentence.
 */
#include "package/AccessibilityMetadata.h"

#include <string_view>

namespace EPUB {
namespace {

// What the images' text alternatives are, "each of its 2 images has a text alternative";
// empty without images.
std::string imagesPhrase(const AccessibilityFacts& facts)
{
    if (facts.images == 0) return {};
    if (facts.imagesWithoutText == 0)
        return facts.images == 1 ? "its one image has a text alternative"
                                 : "each of its " + std::to_string(facts.images) + " images has a text alternative";
    // Past this test some images, but not all, lack a text: of 3 images, 1 without gives "1 of its
    // 3 images has no text alternative", 2 without give "2 of its 3 images have no text
    // alternative".
    if (facts.imagesWithoutText == facts.images)
        return facts.images == 1 ? "its one image has no text alternative"
                                 : "none of its " + std::to_string(facts.images) + " images has a text alternative";
    return std::to_string(facts.imagesWithoutText) + " of its " + std::to_string(facts.images) +
           (facts.imagesWithoutText == 1 ? " images has" : " images have") + " no text alternative";
}

// "1 page number", "2 page numbers".
std::string count(int n, std::string_view one, std::string_view many)
{
    // Adds no space between number and noun, so both forms must begin with one.
    return std::to_string(n) + std::string(n == 1 ? one : many);
}

std::string summaryOf(const AccessibilityFacts& facts)
{
    std::string text = "This publication is text";
    if (facts.headings) text += " structured by headings";
    if (facts.tableOfContents) text += ", with a table of contents";
    if (facts.images > 0) text += "; " + imagesPhrase(facts);
    if (facts.math) text += "; formulas are MathML";
    return text + ".";
}

}  // namespace

std::vector<SchemaProperty> accessibilityProperties(const AccessibilityFacts& facts)
{
    const bool visual = facts.images > 0;
    std::vector<SchemaProperty> properties;
    properties.push_back({"accessMode", "textual"});
    if (visual) properties.push_back({"accessMode", "visual"});
    // Text alone carries everything when no picture lacks a text alternative.
    if (facts.imagesWithoutText == 0) properties.push_back({"accessModeSufficient", "textual"});
    // Added whatever the alternatives are: with 3 images of which 1 lacks a text, this is the sole
    // sufficient mode; with none lacking, it follows "textual".
    if (visual) properties.push_back({"accessModeSufficient", "textual,visual"});

    std::vector<std::string> features;
    if (facts.headings) features.push_back("structuralNavigation");
    if (facts.tableOfContents) features.push_back("tableOfContents");
    // The check for images matters: a book without any also has zero images without text, but no
    // alternatives to advertise.
    if (visual && facts.imagesWithoutText == 0) features.push_back("alternativeText");
    if (facts.math) features.push_back("MathML");
    // Has to come after the last feature test and before the loop, which moves the strings out; it
    // ensures at least one accessibilityFeature.
    if (features.empty()) features.push_back("none");
    for (std::string& feature : features) properties.push_back({"accessibilityFeature", std::move(feature)});

    properties.push_back({"accessibilityHazard", "none"});
    properties.push_back({"accessibilitySummary", summaryOf(facts)});
    return properties;
}

std::vector<std::string> conformanceGaps(const AccessibilityFacts& facts)
{
    std::vector<std::string> gaps;
    // The guard keeps out the favourable phrase imagesPhrase returns when every image has a text;
    // in this list it would count as a gap.
    if (facts.imagesWithoutText > 0) gaps.push_back(imagesPhrase(facts));
    if (!facts.headings) gaps.push_back("it has no headings");
    if (facts.headingLevelSkips > 0)
        gaps.push_back(facts.headingLevelSkips == 1
                           ? std::string("a heading skips a level")
                           : std::to_string(facts.headingLevelSkips) + " headings skip a level");
    if (!facts.languageKnown) gaps.push_back("the document names no language");
    for (const std::string& lost : facts.lostContent) gaps.push_back("it lost " + lost);
    if (facts.unlinkedPageCitations > 0)
        gaps.push_back("it lost " +
                       count(facts.unlinkedPageCitations, " page number it cites", " page numbers it cites"));
    if (facts.unnamedPageLinks > 0)
        gaps.push_back("it lost " + count(facts.unnamedPageLinks, " link that showed only a page number",
                                          " links that showed only a page number"));
    return gaps;
}

}  // namespace EPUB
