/*
 * Turns a finished plan into two lookups by id, one for the renderer's links and one for the
 * package's navigation. Both go from chapterOfId through fileOfChapter, so a link in the text and
 * a navigation entry agree on the file.
 */
#include "engine/ChapterTargets.h"

#include "engine/SectionTypes.h"

namespace EPUB::engine {

void recordIdLocations(const ChapterPlan& plan, const BookmarkIndex& bookmarks, HTML::IdLocations& locations)
{
    locations.reserve(plan.chapterOfId.size());
    for (const auto& [id, chapter] : plan.chapterOfId) locations.add(id, plan.fileOfChapter(chapter));
    for (const std::string& destination : bookmarks.destinations())
        if (plan.chapterOfId.find(destination) != plan.chapterOfId.end())
            locations.bookmarkDepth.emplace(destination, bookmarks.depthOf(destination));
    locations.sectionType = sectionTypes(bookmarks.navigation());
    for (const ChapterStart& start : plan.starts) {
        // A page-sequence's id is not rendered; its chapter is still the bookmark's section.
        locations.bookmarkDepth.emplace(start.id, bookmarks.depthOf(start.id));
        if (!bookmarks.titleOf(start.id).empty())
            locations.titleOfFile.emplace(start.fileName, bookmarks.titleOf(start.id));
    }
}

std::unordered_map<std::string, std::string> navigationTargets(const ChapterPlan& plan, const BookmarkIndex& bookmarks)
{
    // Points into plan.starts rather than copying names, so the map must not outlive the plan.
    StringMap<const std::string*> startFiles;
    for (const ChapterStart& start : plan.starts)
        if (!start.continuation) startFiles.emplace(start.id, &start.fileName);
    std::unordered_map<std::string, std::string> targets;
    for (const std::string& destination : bookmarks.destinations()) {
        // Starts are looked up first because a page-sequence's id is missing from chapterOfId.
        // With a start "c2" in b.html and "s5" further down the same file, "c2" gives "b.html" and
        // "s5" gives "b.html#" and its XHTML id.
        if (auto start = startFiles.find(destination); start != startFiles.end())
            targets.emplace(destination, *start->second);
        else if (auto found = plan.chapterOfId.find(destination); found != plan.chapterOfId.end())
            targets.emplace(destination, plan.fileOfChapter(found->second) + "#" + HTML::xhtmlId(destination));
    }
    return targets;
}

}  // namespace EPUB::engine
