/*
 * Assembles an EPUB archive: content files come in with a name and a place in the reading order,
 * and finalize adds the cover, stylesheet, package document and navigation. A file is either
 * stored at once through addContentFile or addFrontFile, or registered first and handed over as a
 * prepared entry through storeRegistered. Both ways claim the place and name before any bytes are
 * kept, and gather the facts and manifest properties of the content. Finalize must come last,
 * since adding or registering content afterwards throws.
 */
#include "package/EPUBDocument.h"

#include "package/BookIdentifier.h"
#include "package/CoverPage.h"
#include "package/PackageNames.h"
#include "package/PlaceholderPage.h"
#include "package/UserStylesheet.h"

#include <core/AsciiCase.h>
#include <core/ByteArray.h>
#include <core/Exception.h>
#include <core/XmlSpace.h>
#include <core/io/MemoryStream.h>
#include <zip/DocumentZipper.h>

#include <optional>
#include <vector>

namespace EPUB {

using Core::SmartPtr;
using Core::String;
using namespace Core::IO;

namespace {

constexpr const char* kContentFolder = "OEBPS";
constexpr const char* kImageFolder = "images";
constexpr std::string_view kImagePrefix = "images/";

}  // namespace

EPUBDocument::EPUBDocument(SmartPtr<Stream> output)
{
    zipper_ = Core::makeObject<DocumentZipper>(std::move(output), DocumentZipper::OpenMode::Create);
    rootDirectory_ = Core::makeObject<MemoryDirectory>("", "");
    // An EPUB container needs its mimetype entry first in the archive, so this precedes anything
    // that stores a file.
    writeMimeType();
    rootDirectory_->createSubDirectory("OEBPS");
    contentDirectory_ = rootDirectory_->getSubDirectory("OEBPS");
}

// The zipper goes last and completes the archive with what it has.
EPUBDocument::~EPUBDocument() = default;

// A file for an index already taken is dropped silently, without its stream being read.
void EPUBDocument::addContentFile(SmartPtr<Stream> content, String name, int index)
{
    if (finalized_) throw Core::Exception("The package is complete: no content file can be added after finalize.");
    if (claimSpinePlace(name, index, false)) storeContent(name, std::move(content));
}

void EPUBDocument::addFrontFile(SmartPtr<Stream> content, String name)
{
    if (finalized_) throw Core::Exception("The package is complete: no front file can be added after finalize.");
    if (claimSpinePlace(name, 0, true)) storeContent(name, std::move(content));
}

// Returns false when the place is taken, before the name is claimed, so the losing file's name
// stays free for another. A bad or duplicate name throws and leaves the place empty, because the
// name is claimed before it is recorded.
bool EPUBDocument::claimSpinePlace(const String& name, int index, bool front)
{
    if (front) {
        if (!frontFile_.empty()) return false;
        claimFileName(name);
        frontFile_ = name;
        return true;
    }
    if (index < 0) throw Core::ArgumentException("A chapter index cannot be negative.");
    const auto slot = static_cast<std::size_t>(index);
    // Indexes may arrive in any order: index 5 in an empty book makes six slots, and those still
    // empty at the end are skipped when the spine is listed.
    if (contentFiles_.size() <= slot) contentFiles_.resize(slot + 1);
    if (!contentFiles_[slot].empty()) return false;  // the first registration of an index wins
    claimFileName(name);
    contentFiles_[slot] = name;
    return true;
}

// A continuation is a further file of a chapter already registered. It takes no slot of its own
// but is appended to the chapter's list, so continuations must be registered in reading order. For
// them the front matter is recognised by kFrontIndex, not by the front flag.
bool EPUBDocument::claimRegisteredPlace(const String& name, int index, bool front, bool continuation)
{
    if (finalized_) throw Core::Exception("The package is complete: no content file can be added after finalize.");
    if (!continuation) return claimSpinePlace(name, index, front);
    const bool registered = index == kFrontIndex
                                ? !frontFile_.empty()
                                : index >= 0 && static_cast<std::size_t>(index) < contentFiles_.size() &&
                                      !contentFiles_[static_cast<std::size_t>(index)].empty();
    if (!registered) throw Core::ArgumentException("A continuation file needs its chapter registered first.");
    claimFileName(name);
    continuations_[index].push_back(name);
    return true;
}

std::string EPUBDocument::contentEntryName(const String& name)
{
    return std::string(kContentFolder) + "/" + name.toUtf8();
}

// Claims the place and prepares the markup but writes nothing to the archive. The new images
// travel in the result until storeRegistered writes them; if the place was taken, the result comes
// back without an entry name.
EPUBDocument::RegisteredFile EPUBDocument::registerFile(std::string_view xhtml, String name, int index, bool front,
                                                        bool continuation)
{
    RegisteredFile file;
    if (!claimRegisteredPlace(name, index, front, continuation)) return file;
    file.entryName = contentEntryName(name);
    file.rewritten = storedContent(name, xhtml, file.images);
    return file;
}

// The counterpart of registerFile for content that was already processed: it merges the facts and
// properties that came with it and collects no images.
EPUBDocument::RegisteredFile EPUBDocument::registerStored(StoredContent stored, String name, int index, bool front,
                                                          bool continuation)
{
    RegisteredFile file;
    if (!claimRegisteredPlace(name, index, front, continuation)) return file;
    file.entryName = contentEntryName(name);
    stored.rewritten.reset();  // the caller stores its own copy
    noteStored(name, std::move(stored));
    return file;
}

void EPUBDocument::storeRegistered(Zip::PreparedEntry entry, const RegisteredFile& file)
{
    zipper_->addPrepared(std::move(entry));
    storeImages(file.images);
}

// The order of steps matters. The title is settled first because the placeholder and cover pages
// print it, and the placeholder goes in before finalized_ is set because addContentFile would
// refuse it afterwards. The cover precedes the package document, as writing it sets coverHref_ and
// adds to the facts. A second call does nothing.
void EPUBDocument::finalize()
{
    if (finalized_) return;
    resolveTitle();
    if (firstSpineFile().empty()) addPlaceholderContent();
    if (!coverBytes_.empty()) writeCover();
    if (!userStylesheet_.empty()) storeFile(kContentFolder, "", String(kUserStylesheetName), userStylesheet_, -1);
    finalized_ = true;
    NavigationMap navigation;
    if (!navigation_.empty()) navigation = bookmarkNavigation();
    // Decided before the one-point substitute is put in, so that a map pointing merely at the
    // book's start is not reported as a table of contents.
    const bool tableOfContents = !navigation.points.empty();
    if (!tableOfContents)  // the NCX schema wants at least one navPoint
        navigation = singlePointMap(title_.toUtf8(), firstSpineFile());
    writeOPF(tableOfContents);
    writeNCX(navigation);
    if (version_ == EpubVersion::Three) writeNavDocument(navigation);
    zipper_->finish();  // unlike the destructor, reports a failed write
}

// Checks the bytes before taking them, so a rejected image leaves an earlier cover in place.
void EPUBDocument::setCover(std::string imageBytes)
{
    if (sniffImageType(imageBytes) == ImageType::Unknown)
        throw Core::ArgumentException("The cover must be a PNG, JPEG, GIF or SVG image.");
    coverBytes_ = std::move(imageBytes);
}

// Names are compared in lower case: after "Part1.xhtml", "part1.xhtml" is refused. Nothing is
// recorded for a name that fails the first check.
void EPUBDocument::claimFileName(const String& name)
{
    const std::string utf8 = name.toUtf8();
    if (!isPlainFileName(utf8) || isReservedPackageName(utf8))
        throw Core::ArgumentException("\"" + utf8 +
                                      "\" cannot name a content file: it must be a plain file name "
                                      "that stays inside OEBPS/.");
    if (!usedNames_.insert(Core::asciiLower(utf8)).second)
        throw Core::ArgumentException("\"" + utf8 +
                                      "\" names a file already in the package "
                                      "(names that differ only in case collide when a book is unpacked).");
}

void EPUBDocument::storeContent(const String& name, SmartPtr<Stream> content)
{
    std::string_view bytes;
    // Declared outside the branch because bytes may point into it and is read until the end of the
    // function.
    Core::ByteArray buffer;
    if (auto* memory = dynamic_cast<MemoryStream*>(content.get())) {
        bytes = memory->view();  // the whole stream, wherever its position stands
    } else {
        // Rewinds, so that a stream someone has already read from is still stored whole.
        content->seek(0, SeekOrigin::Begin);
        buffer.loadFromStream(content);
        bytes = buffer.view();
    }

    std::vector<ImageStore::NewImage> added;
    std::optional<std::string> rewritten = storedContent(name, bytes, added);
    // Without a rewritten version the bytes go in as they came.
    storeFile(kContentFolder, "", name, rewritten ? std::string_view(*rewritten) : bytes, -1);
    storeImages(added);
}

// Image extraction runs first and lists in added the images the caller still has to store; the
// store step then gets both the original markup and that result.
std::optional<std::string> EPUBDocument::storedContent(const String& name, std::string_view xhtml,
                                                       std::vector<ImageStore::NewImage>& added)
{
    return noteStored(name, contentForm().store(xhtml, images_.externalise(xhtml, added)));
}

// Merging keeps the first heading found, so the order in which files are noted decides which one
// resolveTitle can use. Properties are keyed by file name, which claimFileName keeps unique.
std::optional<std::string> EPUBDocument::noteStored(const String& name, StoredContent stored)
{
    facts_.merge(stored.facts);
    if (!stored.properties.empty()) contentProperties_.emplace(name.toUtf8(), std::move(stored.properties));
    return std::move(stored.rewritten);
}

void EPUBDocument::storeImages(const std::vector<ImageStore::NewImage>& images)
{
    for (const ImageStore::NewImage& image : images) {
        const int level = image.type == ImageType::Svg ? -1 : 0;  // the bitmap formats are compressed already
        // The href includes the folder, which storeFile receives separately: "images/a.png" is
        // passed as "a.png" and ends up under OEBPS/images.
        storeFile(kImageFolder, kContentFolder, String(std::string_view(image.href).substr(kImagePrefix.size())),
                  image.bytes, level);
    }
}

void EPUBDocument::storeFile(const String& folder, const String& parentPath, const String& name, std::string_view bytes,
                             int level)
{
    // A MemoryDirectory looks names up one by one and a book may hold tens of thousands of
    // files, so each goes through a folder of its own with the same path: the entry name is
    // the same, and the last hand-over costs what the first did.
    SmartPtr<MemoryDirectory> directory = Core::makeObject<MemoryDirectory>(folder, parentPath);
    SmartPtr<Stream> stream = directory->createNewFile(name);
    stream->write(bytes.data(), bytes.size());
    SmartPtr<IFile> file = directory->getFile(name);
    zipper_->addFile(file, level);
    // Releases the copy right after the hand-over, so the contents of stored files do not pile up
    // in memory.
    file->discardContents();
}

// Runs when no spine place is filled, so index 0 is free; going through addContentFile gives the
// page the same claims and facts as any other content.
void EPUBDocument::addPlaceholderContent()
{
    const std::string page = placeholderPage(documentFormOf(version_), title_, bookLanguage());
    addContentFile(Core::makeObject<MemoryStream>(std::string_view(page)),
                   version_ == EpubVersion::Three ? "root.xhtml" : "root.html", 0);
}

void EPUBDocument::writeCover()
{
    std::vector<ImageStore::NewImage> added;
    // The type has to be read before the next line moves the bytes away.
    const ImageType type = sniffImageType(coverBytes_);
    coverHref_ = images_.add(std::move(coverBytes_), type, added);
    coverBytes_.clear();
    storeImages(added);
    const std::string page = coverPage(documentFormOf(version_), coverHref_, title_, bookLanguage());
    // The cover page bypasses storeContent and claims no spine place, so its image is counted here
    // instead. It holds no heading and cannot affect the title.
    facts_.scan(page);
    storeFile(kContentFolder, "", String(kCoverPageName), page, -1);
}

// A title of white space alone counts as missing. The first heading is preferred to the fallback
// title, and "Untitled" is the last resort, so the pages and metadata written later have a title
// to show.
void EPUBDocument::resolveTitle()
{
    if (!Core::isXmlSpaceOnly(title_.toUtf8())) return;
    if (!facts_.firstHeading().empty())
        title_ = String(std::string_view(facts_.firstHeading()));
    else if (!fallbackTitle_.empty())
        title_ = fallbackTitle_;
    else
        title_ = "Untitled";
}

// An empty result doubles as finalize's sign that the book has no content. Continuations need no
// look, as they cannot exist without their chapter's first file.
std::string EPUBDocument::firstSpineFile() const
{
    if (!frontFile_.empty()) return frontFile_.toUtf8();
    for (const String& name : contentFiles_)
        if (!name.empty()) return name.toUtf8();
    return {};
}

// Pairs an id with a file name, in reading order. Chapter 2 with two continuations gives "id-2",
// "id-2-2" and "id-2-3". The number is the index given at registration, so a gap before a chapter
// does not shift its id.
std::vector<std::pair<std::string, std::string>> EPUBDocument::spineFiles() const
{
    std::vector<std::pair<std::string, std::string>> files;
    auto addContinuations = [&](int slot, const std::string& id) {
        auto found = continuations_.find(slot);
        if (found == continuations_.end()) return;
        int part = 1;
        for (const String& name : found->second) files.emplace_back(id + "-" + std::to_string(++part), name.toUtf8());
    };
    if (!frontFile_.empty()) {
        files.emplace_back("front", frontFile_.toUtf8());
        addContinuations(kFrontIndex, "front");
    }
    for (std::size_t index = 0; index < contentFiles_.size(); ++index) {
        if (contentFiles_[index].empty()) continue;  // an index that never got a file: an empty href would dangle
        std::string id = "id-" + std::to_string(index);
        files.emplace_back(id, contentFiles_[index].toUtf8());
        addContinuations(static_cast<int>(index), id);
    }
    return files;
}

// Derived from the names of the front file and chapters in order, without continuations or cover:
// editing a chapter's text keeps the identifier, while renaming or reordering files changes it.
String EPUBDocument::bookIdentifier() const
{
    if (!identifier_.empty()) return identifier_;
    std::vector<std::string> names;
    if (!frontFile_.empty()) names.push_back(frontFile_.toUtf8());
    for (const String& name : contentFiles_)
        if (!name.empty()) names.push_back(name.toUtf8());
    return String(identifierFromFileNames(names));
}

String EPUBDocument::bookLanguage() const { return language_.empty() ? String("en-us") : language_; }

}  // namespace EPUB
