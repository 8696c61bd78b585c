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

}  // namespace EPUB
