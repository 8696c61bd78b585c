#include "render/HeadingOutline.h"

#include <algorithm>

namespace HTML {

namespace {

// Longer than a title: a paragraph that happens to open its section.
constexpr std::uint32_t kLongestTitle = 300;

Tag headingOfLevel(int level)
{
    constexpr Tag kTags[] = {Tag::H1, Tag::H2, Tag::H3, Tag::H4, Tag::H5, Tag::H6};
    return kTags[std::clamp(level, 1, 6) - 1];
}

int levelOf(Tag tag)
{
    switch (tag) {
    case Tag::H1:
        return 1;
    case Tag::H2:
        return 2;
    case Tag::H3:
        return 3;
    case Tag::H4:
        return 4;
    case Tag::H5:
        return 5;
    case Tag::H6:
        return 6;
    default:
        return 0;
    }
}

}  // namespace

HeadingOutline::HeadingOutline(const HtmlOuptSettings& settings)
    : locations_(settings.idLocations.get()), chapterId_(settings.chapterId.toUtf8())
{
    // A chapter cut at a page-sequence carries no element with its id: the whole document
    // is the section.
    if (!locations_ || chapterId_.empty()) return;
    auto found = locations_->bookmarkDepth.find(chapterId_);
    if (found != locations_->bookmarkDepth.end()) sections_.push_back({-1, found->second, false});
}

void HeadingOutline::enter(int frame, std::string_view foId)
{
    if (!locations_ || foId.empty()) return;
    auto found = locations_->bookmarkDepth.find(std::string(foId));
    if (found == locations_->bookmarkDepth.end()) return;
    // The document-wide section of the chapter is this element's when it carries the id.
    if (foId == chapterId_ && sections_.size() == 1 && sections_[0].frame == -1 && !sections_[0].titled)
        sections_.clear();
    sections_.push_back({frame, found->second, false});
}

void HeadingOutline::exit(int frame)
{
    if (sections_.empty() || sections_.back().frame != frame) return;
    closedDepth_ = sections_.back().depth;
    sections_.pop_back();
}

Tag HeadingOutline::tagFor(Tag sizeTag, std::uint32_t textLength, bool boxed)
{
    if (textLength == 0) return Tag::P;
    if (!sections_.empty() && !sections_.back().titled) {
        Section& section = sections_.back();
        section.titled = true;
        if (!boxed && textLength <= kLongestTitle) return written(section.depth);
    }
    const int sizeLevel = levelOf(sizeTag);
    if (sizeLevel == 0 || boxed) return Tag::P;
    // Below the section it stands in, or after: a list of tables after the contents.
    const int sectionDepth = sections_.empty() ? closedDepth_ : sections_.back().depth;
    return written(sectionDepth > 0 ? sectionDepth + 1 : sizeLevel);
}

Tag HeadingOutline::written(int level)
{
    level = std::clamp(level, 1, 6);
    if (last_ > 0) level = std::min(level, last_ + 1);
    last_ = level;
    return headingOfLevel(level);
}

}  // namespace HTML
