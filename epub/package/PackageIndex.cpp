// The two index files of the package: epb.opf (manifest and spine) and epb.ncx (navigation).
#include "package/EPUBDocument.h"

#include "package/CoverPage.h"
#include "package/ImageStore.h"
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

}  // namespace

std::vector<GuideReference> EPUBDocument::guide() const
{
    std::vector<GuideReference> references;
    if (!coverHref_.empty()) references.push_back({"cover", "Cover", std::string(kCoverPageName)});
    // The text starts with the first chapter after the table of contents, or with the first
    // chapter when there is none (or it comes last).
    std::string tocHref;
    if (auto toc = targets_.find(tableOfContents_); !tableOfContents_.empty() && toc != targets_.end())
        tocHref = toc->second;
    const std::string tocFile = tocHref.substr(0, tocHref.find('#'));
    std::string text;
    bool afterToc = tocFile.empty();
    for (const String& name : contentFiles_) {
        if (name.empty()) continue;
        std::string file = name.toUtf8();
        if (text.empty()) text = file;
        if (afterToc && file != tocFile) {
            text = std::move(file);
            break;
        }
        afterToc = afterToc || file == tocFile;
    }
    if (!tocHref.empty()) references.push_back({"toc", "Table of Contents", tocHref});
    if (text.empty()) text = firstSpineFile();
    if (!text.empty()) references.push_back({"text", "Start", text});
    return references;
}

void EPUBDocument::writeOPF(bool tableOfContents)
{
    std::vector<ManifestItem> manifest{{"ncx", "epb.ncx", "application/x-dtbncx+xml"}};
    std::vector<std::string> spine;
    if (!coverHref_.empty()) {
        manifest.push_back({"cover", std::string(kCoverPageName), kXhtmlType});
        spine.push_back("cover");
    }
    if (!frontFile_.empty()) {
        manifest.push_back({"front", frontFile_.toUtf8(), kXhtmlType});
        spine.push_back("front");
    }
    for (std::size_t index = 0; index < contentFiles_.size(); ++index) {
        if (contentFiles_[index].empty()) continue;  // an index that never got a file: an empty href would dangle
        std::string id = "id-" + std::to_string(index);
        manifest.push_back({id, contentFiles_[index].toUtf8(), kXhtmlType});
        spine.push_back(std::move(id));
    }
    if (!userStylesheet_.empty()) manifest.push_back({"user-css", std::string(kUserStylesheetName), "text/css"});
    int imageNumber = 0;
    for (const ImageStore::Image& image : images_.images()) {
        std::string id = image.href == coverHref_ ? "cover-image" : "image-" + std::to_string(++imageNumber);
        manifest.push_back({std::move(id), image.href, std::string(mediaTypeOf(image.type))});
    }

    PackageMetadata metadata{title_, author_, publisher_, bookLanguage(), bookIdentifier(), date_, dateText_, {}, {}};
    if (!coverHref_.empty()) metadata.coverImageId = "cover-image";
    AccessibilityFacts facts;
    facts.images = facts_.images();
    facts.imagesWithoutText = facts_.imagesWithoutText();
    facts.headings = facts_.hasHeadings();
    facts.tableOfContents = tableOfContents;
    facts.math = facts_.hasMath();
    metadata.accessibility = accessibilityProperties(facts);
    SmartPtr<Stream> stream = contentDirectory_->createNewFile("epb.opf");
    SmartPtr<XmlWriter> writer = Core::makeObject<XmlWriter>(stream.get(), Encoding::UTF8, 6);
    writeOpf(*writer, metadata, manifest, spine, guide());
    SmartPtr<IFile> file = contentDirectory_->getFile("epb.opf");
    zipper_->addFile(file, -1);
    file->discardContents();
}

NavigationMap EPUBDocument::bookmarkNavigation(const Xml::Element& bookmarkTree) const
{
    std::vector<std::string> filesByIndex;
    filesByIndex.reserve(contentFiles_.size());
    for (const String& name : contentFiles_) filesByIndex.push_back(name.toUtf8());
    std::unordered_set<std::string> packageFiles(filesByIndex.begin(), filesByIndex.end());
    packageFiles.erase("");
    if (!frontFile_.empty()) packageFiles.insert(frontFile_.toUtf8());
    return buildNavigationMap(bookmarkTree, {&targets_, &filesByIndex, firstSpineFile(), &packageFiles});
}

void EPUBDocument::writeNCX(const NavigationMap& map)
{
    SmartPtr<Stream> stream = contentDirectory_->createNewFile("epb.ncx");
    SmartPtr<XmlWriter> writer = Core::makeObject<XmlWriter>(stream.get(), Encoding::UTF8, 6);
    writeNcx(*writer, {bookIdentifier(), title_, author_}, map);
    SmartPtr<IFile> file = contentDirectory_->getFile("epb.ncx");
    zipper_->addFile(file, -1);
    file->discardContents();
}

}  // namespace EPUB
