#pragma once

#include <string>
#include <string_view>

namespace EPUB {

// What the book's XHTML holds that its package metadata speaks of, gathered from each
// content document as it is stored, so that the metadata claims only what the book does.
class ContentFacts {
public:
    void scan(std::string_view xhtml);

    int images() const { return images_; }  // img and inline svg elements
    int imagesWithoutText() const { return imagesWithoutText_; }
    bool hasHeadings() const { return hasHeadings_; }
    // Headings deeper than the one before them in the same file by more than one level (h1
    // then h3): each leaves an outline level without a heading.
    int headingLevelSkips() const { return headingLevelSkips_; }
    bool hasMath() const { return hasMath_; }
    // The plain text of the first heading with text, white space collapsed; empty when none.
    const std::string& firstHeading() const { return firstHeading_; }

private:
    std::size_t scanHeading(std::string_view xhtml, std::size_t start, char level);

    int images_ = 0;
    int imagesWithoutText_ = 0;
    bool hasHeadings_ = false;
    int headingLevelSkips_ = 0;
    bool hasMath_ = false;
    std::string firstHeading_;
};

}  // namespace EPUB
