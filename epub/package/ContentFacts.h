#pragma once

#include <html/RenderedFacts.h>

#include <string>
#include <string_view>

namespace EPUB {

// What the book's XHTML holds that its package metadata speaks of, gathered from each
// content document as it is stored, with what the renderer told of it, so that the metadata
// claims only what the book does.
class ContentFacts {
public:
    void scan(std::string_view xhtml);
    void add(const HTML::RenderedFacts& rendered) { rendered_ += rendered; }
    // Adds the facts of a file scanned on its own, as if it had been scanned here next.
    void merge(const ContentFacts& file);

    int images() const { return images_; }  // img and inline svg elements
    int imagesWithoutText() const { return imagesWithoutText_; }
    bool hasHeadings() const { return hasHeadings_; }
    // Headings deeper than the one before them in the same file by more than one level (h1
    // then h3): each leaves an outline level without a heading.
    int headingLevelSkips() const { return headingLevelSkips_; }
    bool hasMath() const { return hasMath_; }
    // The plain text of the first heading with text, white space collapsed; empty when none.
    const std::string& firstHeading() const { return firstHeading_; }
    // Of every document the renderer wrote.
    const HTML::RenderedFacts& rendered() const { return rendered_; }

private:
    std::size_t scanHeading(std::string_view xhtml, std::size_t start, char level);

    int images_ = 0;
    int imagesWithoutText_ = 0;
    bool hasHeadings_ = false;
    int headingLevelSkips_ = 0;
    bool hasMath_ = false;
    std::string firstHeading_;
    HTML::RenderedFacts rendered_;
};

}  // namespace EPUB
