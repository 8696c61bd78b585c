#include "engine/ChapteredBook.h"

#include "engine/BookmarkIndex.h"
#include "engine/ChapterCutter.h"
#include "engine/ChapterPlan.h"
#include "engine/ChapterWrapper.h"
#include "engine/FoTree.h"

#include "package/EPUBDocument.h"

#include <html/HTMLEngine.h>

#include <string>
#include <unordered_map>

namespace EPUB::engine {
namespace {

void recordIdLocations(const ChapterPlan& plan, HTML::IdLocations& locations)
{
    locations.fileOf.reserve(plan.chapterOfId.size());
    for (const auto& [id, chapter] : plan.chapterOfId)
        locations.fileOf.emplace(id, plan.fileOfChapter(chapter));
}

// FO id -> "file.html" where the id starts its file, else "file.html#xhtml-id".
std::unordered_map<std::string, std::string> navigationTargets(const ChapterPlan& plan,
                                                               const BookmarkIndex& bookmarks)
{
    StringMap<const std::string*> startFiles;
    for (const ChapterStart& start : plan.starts)
        startFiles.emplace(start.id, &start.fileName);
    std::unordered_map<std::string, std::string> targets;
    for (const std::string& destination : bookmarks.destinations()) {
        if (auto start = startFiles.find(destination); start != startFiles.end()) {
            targets.emplace(destination, *start->second);
        } else if (auto found = plan.chapterOfId.find(destination); found != plan.chapterOfId.end()) {
            targets.emplace(destination, plan.fileOfChapter(found->second) + "#" + HTML::xhtmlId(destination));
        }
    }
    return targets;
}

void renderFragment(ChapterFragment& fragment, EPUBDocument& document, const RenderContext& context)
{
    auto fo = Core::makeObject<Core::IO::MemoryStream>();
    wrapXmlIntoFo(fragment.xml->view(), *fo);
    fragment.xml.reset();
    auto xhtml = Core::makeObject<Core::IO::MemoryStream>();
    Core::String fileName(std::string_view(fragment.fileName));
    renderFoToHtml(fo, xhtml, fileName, context, Core::String(std::string_view(fragment.chapterId)));
    fo.reset();
    if (fragment.front)
        document.addFrontFile(xhtml, fileName);
    else
        document.addContentFile(xhtml, fileName, fragment.index);
}

}  // namespace

void writeChapteredBook(const Xml::Element* root, const Xml::Element* bookmarkTree,
                        Core::SmartPtr<EPUBDocument> document, const RenderContext& context)
{
    BookmarkIndex bookmarks(bookmarkTree);
    std::vector<Xml::Element*> pageSequences = childElementsNamed(root, "page-sequence");
    ChapterPlan plan = planChapters(pageSequences, bookmarks);
    recordIdLocations(plan, *context.idLocations);
    document->setNavigationTargets(navigationTargets(plan, bookmarks));

    std::vector<ChapterFragment> fragments = cutChapters(root, pageSequences, plan);
    for (ChapterFragment& fragment : fragments)
        renderFragment(fragment, *document, context);
}

}  // namespace EPUB::engine
