#pragma once

#include <string>
#include <vector>

namespace EPUB {

// What the book as built offers a reader who cannot see, or cannot see well.
struct AccessibilityFacts {
    int images = 0;                // pictures in the content, the cover's included
    int imagesWithoutText = 0;     // of those, the ones with no text alternative
    bool headings = false;         // the content has h1-h6 elements
    bool tableOfContents = false;  // the NCX lists the book's sections, not only its start
    bool math = false;             // formulas as MathML
    int headingLevelSkips = 0;     // headings deeper than the one before them by more than one level
    bool languageKnown = false;    // the document or the user named the book's language
    // What the book lost of its document that a reader would miss, a phrase each ("2 images
    // that could not be embedded"); see EPUBDocument::noteLostContent.
    std::vector<std::string> lostContent;
    // Page numbers an e-book cannot show (HTML::RenderedFacts): cited outside any link, and
    // links that showed only one and found no title to show instead.
    int unlinkedPageCitations = 0;
    int unnamedPageLinks = 0;
};

// One schema.org accessibility property, for the package metadata: the EPUB 2 form writes
// <meta name="schema:NAME" content="VALUE"/>, the EPUB 3 form
// <meta property="schema:NAME">VALUE</meta>. A property may come several times.
struct SchemaProperty {
    std::string name;  // without the "schema:" prefix: "accessMode", "accessibilityFeature", ...
    std::string value;
};

// accessMode, accessModeSufficient, accessibilityFeature, accessibilityHazard and
// accessibilitySummary, each claiming only what the facts show.
std::vector<SchemaProperty> accessibilityProperties(const AccessibilityFacts& facts);

// The conformance an EPUB 3 book claims, as dcterms:conformsTo, when it passes every check
// the conversion can make itself.
inline constexpr const char* kAccessibilityConformance = "EPUB Accessibility 1.1 - WCAG 2.1 Level AA";

// Why the facts do not support that claim, a phrase each; empty when they do: every image
// has a text alternative, headings structure the text without skipping a level, the
// language is known and nothing the reader needs was lost, page numbers included.
std::vector<std::string> conformanceGaps(const AccessibilityFacts& facts);

}  // namespace EPUB
