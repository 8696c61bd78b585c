// The index files of the package: epb.opf (manifest and spine), epb.ncx (navigation) and,
// in EPUB 3, the navigation document.
#include "package/EPUBDocument.h"

#include "package/CoverPage.h"
#include "package/ImageStore.h"
#include "package/NavDocument.h"
#include "package/NavigationMap.h"
#include "package/NcxWriter.h"
#include "package/OpfWriter.h"
#include "package/UserStylesheet.h"

#include <core/io/XmlWriter.h>
#include <zip/DocumentZipper.h>

#include <unordered_set>
#include <vector>

namespace EPUB {

using Core::SmartPtr;
using Core::String;
using namespace Core::IO;

namespace {

constexpr const char* kXhtmlType = "application/xhtml+xml";

// One sentence for the --verbose reader: the claim made, or each reason it is not.
std::string conformanceNote(const std::vector<std::string>& gaps)
{
    if (gaps.empty())
        return std::string("the book claims ") + kAccessibilityConformance + ": it passes every check made";
    std::string note =
        std::string("the book claims no accessibility conformance (") + kAccessibilityConformance + "): ";
    // The separator goes before every reason but the first, so two gaps a and b read "a; b".
    for (std::size_t i = 0; i < gaps.size(); ++i) note += (i ? "; " : "") + gaps[i];
    return note;
}

}  // namespace

// Collects up to three references, in the order cover, toc, text. The same list feeds the OPF
// guide and, through landmarksOf, the navigation document, so a change here shows in both.
std::vector<GuideReference> EPUBDocument::guide() const
{
    std::vector<GuideReference> references;
    if (!coverHref_.empty()) references.push_back({"cover", "Cover", std::string(kCoverPageName)});
    // The text starts with the first chapter after the table of contents, or with the first
    // chapter when there is none (or it comes last).
    std::string tocHref;
    // An empty id counts as no table of contents, even if the map had an entry for it.
    if (auto toc = targets_.find(tableOfContents_); !tableOfContents_.empty() && toc != targets_.end())
        tocHref = toc->second;
    const std::string tocFile = tocHref.substr(0, tocHref.find('#'));
    std::string text;
    // Without a table of contents the scan starts as if already past it, so the first named file
    // is taken. For files a, toc, b it remembers a, passes toc and settles on b; for a, toc it
    // stays with a.
    bool afterToc = tocFile.empty();
    for (const String& name : contentFiles_) {
        // A chapter without a content file of its own has an empty name.
        if (name.empty()) continue;
        std::string file = name.toUtf8();
        if (text.empty()) text = file;
        // Comparing with tocFile again skips further chapters that share the file of the table of
        // contents.
        if (afterToc && file != tocFile) {
            text = std::move(file);
            break;
        }
        afterToc = afterToc || file == tocFile;
    }
    if (!tocHref.empty()) references.push_back({"toc", "Table of Contents", tocHref});
    // No chapter has a file, so the start falls back to the first file of the spine.
    if (text.empty()) text = firstSpineFile();
    if (!text.empty()) references.push_back({"text", "Start", text});
    return references;
}

void EPUBDocument::writeOPF(bool tableOfContents)
{
    const bool epub3 = version_ == EpubVersion::Three;
    std::vector<ManifestItem> manifest{{"ncx", "epb.ncx", "application/x-dtbncx+xml"}};
    if (epub3) manifest.push_back({"nav", std::string(kNavDocumentName), kXhtmlType, "nav"});
    std::vector<std::string> spine;
    // Adds one XHTML file to manifest and spine under the same id; the id is copied into the
    // manifest first and moved into the spine last. The properties are looked up by href, and a
    // file without an entry gets none.
    auto contentItem = [&](std::string id, const String& name) {
        const std::string href = name.toUtf8();
        auto properties = contentProperties_.find(href);
        manifest.push_back({id, href, kXhtmlType, properties == contentProperties_.end() ? "" : properties->second});
        spine.push_back(std::move(id));
    };
    // The cover page is added before the content files, which makes it first in the spine.
    if (!coverHref_.empty()) {
        manifest.push_back({"cover", std::string(kCoverPageName), kXhtmlType});
        spine.push_back("cover");
    }
    for (const auto& [id, name] : spineFiles()) contentItem(id, String(std::string_view(name)));
    if (!userStylesheet_.empty()) manifest.push_back({"user-css", std::string(kUserStylesheetName), "text/css"});
    int imageNumber = 0;
    for (const ImageStore::Image& image : images_.images()) {
        // The cover image has a fixed id and does not use up a number: images a, cover, b become
        // image-1, cover-image, image-2. Its id must differ from "cover", which the cover page
        // has.
        const bool cover = image.href == coverHref_;
        std::string id = cover ? "cover-image" : "image-" + std::to_string(++imageNumber);
        manifest.push_back(
            {std::move(id), image.href, std::string(mediaTypeOf(image.type)), cover ? "cover-image" : ""});
    }

    PackageMetadata metadata{title_, author_, publisher_, bookLanguage(), bookIdentifier(), date_, dateText_, {}, {}};
    // Must be the id given to the cover image in the loop above.
    if (!coverHref_.empty()) metadata.coverImageId = "cover-image";
    AccessibilityFacts facts;
    facts.images = facts_.images();
    facts.imagesWithoutText = facts_.imagesWithoutText();
    facts.headings = facts_.hasHeadings();
    facts.tableOfContents = tableOfContents;
    facts.math = facts_.hasMath();
    facts.headingLevelSkips = facts_.headingLevelSkips();
    // Tests language_ itself, not the bookLanguage() value that the metadata carries.
    facts.languageKnown = !language_.empty();
    facts.lostContent = lostContent_;
    facts.unlinkedPageCitations = facts_.rendered().unlinkedPageCitations;
    facts.unnamedPageLinks = facts_.rendered().unnamedPageLinks;
    metadata.accessibility = accessibilityProperties(facts);
    // Gaps are worked out for EPUB 3 alone, so an EPUB 2 book neither claims conformance nor sends
    // a note.
    if (epub3) {
        const std::vector<std::string> gaps = conformanceGaps(facts);
        metadata.claimsConformance = gaps.empty();
        if (note_) note_(conformanceNote(gaps));
    }
    writeIndexFile("epb.opf",
                   [&](XmlWriter& writer) { writeOpf(writer, version_, metadata, manifest, spine, guide()); });
}

NavigationMap EPUBDocument::bookmarkNavigation() const
{
    std::vector<std::string> filesByIndex;
    filesByIndex.reserve(contentFiles_.size());
    // Empty names are kept, so that a position in this list stays equal to the chapter index.
    for (const String& name : contentFiles_) filesByIndex.push_back(name.toUtf8());
    std::unordered_set<std::string> packageFiles;
    for (auto& [id, name] : spineFiles()) packageFiles.insert(std::move(name));
    // The targets point at locals and members, which is enough because buildNavigationMap copies
    // the strings it keeps. Passing packageFiles switches on the check against dangling targets.
    return buildNavigationMap(navigation_, {&targets_, &filesByIndex, firstSpineFile(), &packageFiles});
}

void EPUBDocument::writeNCX(const NavigationMap& navigation)
{
    writeIndexFile("epb.ncx", [&](XmlWriter& writer) {
        writeNcx(writer, {bookIdentifier(), title_, author_}, navigation);
    });
}

void EPUBDocument::writeNavDocument(const NavigationMap& navigation)
{
    const std::string page = navDocument(navigation, landmarksOf(guide()), title_, bookLanguage());
    // The name is passed as a C string, which works because kNavDocumentName views a whole string
    // literal with its terminator.
    writeIndexFile(kNavDocumentName.data(), [&](XmlWriter& writer) { writer.addMarkup(page); });
}

// The common path of the index files: create the file, let the callback fill it, then hand it to
// the zipper. The callback runs before this returns, so callers may capture their locals by
// reference.
void EPUBDocument::writeIndexFile(const char* name, const std::function<void(XmlWriter&)>& write)
{
    SmartPtr<Stream> stream = contentDirectory_->createNewFile(name);
    {
        // The inner scope releases the writer before the file is fetched and zipped, so anything
        // it finishes on destruction comes in time.
        SmartPtr<XmlWriter> writer = Core::makeObject<XmlWriter>(stream.get(), Encoding::UTF8, 6);
        write(*writer);
    }
    SmartPtr<IFile> file = contentDirectory_->getFile(name);
    zipper_->addFile(file, -1);
    // Has to follow addFile, which needs the contents.
    file->discardContents();
}

}  // namespace EPUB
