#pragma once

#include "package/ContentFacts.h"
#include "package/EpubVersion.h"
#include "package/ImageStore.h"
#include "package/NavigationMap.h"
#include "package/StoredContent.h"

#include <core/DateTime.h>
#include <core/Object.h>
#include <core/SmartPtr.h>
#include <core/String.h>
#include <core/Vector.h>
#include <core/io/Directory.h>
#include <core/io/Stream.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class DocumentZipper;
namespace Core::IO {
class XmlWriter;
}
namespace EPUB {
struct GuideReference;
}
namespace Zip {
struct PreparedEntry;
}

namespace EPUB {

// The package being built: the archive on the output stream, the in-memory files handed to
// it, the metadata, and the content files by chapter index (the spine order).
class EPUBDocument : public Core::Object {
public:
    // Creates the archive writer and writes the "mimetype" entry first.
    explicit EPUBDocument(Core::SmartPtr<Core::IO::Stream> output);
    ~EPUBDocument() override;

    void writeContainer();  // META-INF/container.xml

    // EPUB 2 unless set; call before the first content file. The content handed in must be
    // in the version's document form (documentFormOf).
    void setEpubVersion(EpubVersion version) { version_ = version; }

    // When no title is set, the book takes the text of its first heading, else the fallback
    // title (the input's name, say), else "Untitled".
    void setTitle(Core::String title) { title_ = std::move(title); }
    void setFallbackTitle(Core::String title) { fallbackTitle_ = std::move(title); }
    void setAuthor(Core::String author) { author_ = std::move(author); }
    void setPublisher(Core::String publisher) { publisher_ = std::move(publisher); }
    void setDate(Core::DateTime date) { date_ = date; }
    // A W3C date as the caller wrote it ("2024-05-01", "2024-05-01T09:30:00Z"); replaces
    // setDate's when not empty. The caller validates it.
    void setDateText(Core::String date) { dateText_ = std::move(date); }
    // The language the document or the user states; without one the book is "en-us", a
    // guess that lets it claim no accessibility conformance.
    void setLanguage(Core::String language) { language_ = std::move(language); }
    // The book's identifier, "urn:uuid:..."; written in the OPF and as the NCX dtb:uid.
    void setIdentifier(Core::String identifier) { identifier_ = std::move(identifier); }

    // Stores the XHTML as "OEBPS/" + name under a chapter index; the first registration of
    // an index wins. Images the XHTML carries as data: URIs become files under
    // "OEBPS/images/" (each distinct image once) and the XHTML points at them. A name that is
    // no plain file name, or one already in the package, throws Core::ArgumentException.
    void addContentFile(Core::SmartPtr<Core::IO::Stream> content, Core::String name, int index);
    // The file of the content before the first chapter; first in the spine.
    void addFrontFile(Core::SmartPtr<Core::IO::Stream> content, Core::String name);

    // The same in two steps, for a caller that deflates on other threads. registerFile claims
    // the name and the spine place (index, or the front file) and returns what the package
    // stores: the entry name (empty when the place was taken: nothing to store), the XHTML
    // rewritten when its images or the user stylesheet change it, and the image files it
    // adds. The caller prepares the entry from those bytes (Zip::EntryPreparer, the default
    // level) and hands it to storeRegistered. Both in spine order.
    struct RegisteredFile {
        std::string entryName;
        std::optional<std::string> rewritten;  // else the XHTML as registered
        std::vector<ImageStore::NewImage> images;
    };
    // A continuation is a further file of the chapter registered under index (kFrontIndex:
    // the front file), where a chapter too large for one file goes on; it follows the chapter
    // and its earlier continuations in the spine.
    RegisteredFile registerFile(std::string_view xhtml, Core::String name, int index, bool front,
                                bool continuation = false);
    static constexpr int kFrontIndex = -1;
    void storeRegistered(Zip::PreparedEntry entry, const RegisteredFile& file);

    // For a caller that also puts the XHTML in its stored form on other threads: the form of
    // this package's content files, valid while the package lives and its user stylesheet is
    // not set again. XHTML that holds no data: URI (ImageStore::holdsDataUri) needs nothing
    // else, so the caller may store it (contentForm().store) and prepare its entry, under
    // contentEntryName, before registerStored claims its place, in spine order as
    // registerFile would; the returned file adds no images and is never rewritten.
    ContentForm contentForm() const { return ContentForm{version_, userStylesheet_}; }
    static std::string contentEntryName(const Core::String& name);
    RegisteredFile registerStored(StoredContent stored, Core::String name, int index, bool front,
                                  bool continuation = false);

    // Holds an image that the FO names (checked, of a known type) until a content file shows
    // it, and gives the short key that stands for it in the FO: each distinct image is held
    // once however often it is named, and becomes one file under "OEBPS/images/".
    std::string holdImage(std::string bytes, ImageType type) { return images_.hold(std::move(bytes), type); }

    // The cover: PNG, JPEG, GIF or SVG bytes. The image becomes the manifest item that
    // <meta name="cover"/> names, and a page showing it comes first in the spine and in the
    // guide. Throws Core::ArgumentException for bytes of any other type; a later call replaces it.
    void setCover(std::string imageBytes);

    // CSS stored once as "OEBPS/user.css" and linked from every content file registered
    // afterwards, after the file's own style so that its rules win. Call before the first
    // addContentFile; a later call replaces the text.
    void setUserStylesheet(std::string css) { userStylesheet_ = std::move(css); }

    // The book's bookmarks, which become the NCX; without any, the NCX has one point.
    void setNavigationTree(NavigationTree tree) { navigation_ = std::move(tree); }
    // Where each bookmark destination is: FO id -> "file.html" or "file.html#xhtml-id".
    void setNavigationTargets(std::unordered_map<std::string, std::string> targets) { targets_ = std::move(targets); }
    // The bookmark destination of the table-of-contents chapter, named in the guide.
    void setTableOfContents(std::string destination) { tableOfContents_ = std::move(destination); }

    // What the renderer told of a content file stored, which its XHTML cannot show.
    void noteRendered(const HTML::RenderedFacts& facts) { facts_.add(facts); }
    // Something of the document the book does not hold that a reader would miss, as a
    // phrase ("2 images that could not be embedded"): an EPUB 3 book that lost anything
    // claims no accessibility conformance.
    void noteLostContent(std::string what) { lostContent_.push_back(std::move(what)); }
    // Told, with a sentence, what the package decided on its own that a user may want to
    // know: whether an EPUB 3 book claims accessibility conformance, and if not, why not.
    void setNote(std::function<void(const std::string&)> note) { note_ = std::move(note); }

    // Writes epb.opf and epb.ncx (in EPUB 3 the navigation document too, from the same
    // navigation tree) and completes the archive.
    void finalize();

private:
    void writeMimeType();
    // The NCX's points from the navigation tree; none when it gives none.
    NavigationMap bookmarkNavigation() const;
    void writeOPF(bool tableOfContents);
    void writeNCX(const NavigationMap& navigation);
    void writeNavDocument(const NavigationMap& navigation);
    void writeIndexFile(const char* name, const std::function<void(Core::IO::XmlWriter&)>& write);

    // Refuses a name that is no plain file name, is the package's own, or is taken.
    void claimFileName(const Core::String& name);
    // Records the file under its spine place; false when the place is taken already.
    bool claimSpinePlace(const Core::String& name, int index, bool front);
    // The same for a registered file, which may continue a chapter.
    bool claimRegisteredPlace(const Core::String& name, int index, bool front, bool continuation);
    // The XHTML as stored, when moving its images into files or linking the user stylesheet
    // changes it; the images it adds go to `added`. Notes what the file holds, for the metadata.
    std::optional<std::string> storedContent(const Core::String& name, std::string_view xhtml,
                                             std::vector<ImageStore::NewImage>& added);
    // Notes what a stored file holds, for the metadata; gives its rewritten form.
    std::optional<std::string> noteStored(const Core::String& name, StoredContent stored);
    // Writes the XHTML with its images moved into files, then the new image files.
    void storeContent(const Core::String& name, Core::SmartPtr<Core::IO::Stream> content);
    // Writes a file into an in-memory folder of the given path, hands it to the archive and
    // drops the folder's copy.
    void storeFile(const Core::String& folder, const Core::String& parentPath, const Core::String& name,
                   std::string_view bytes, int level);
    void storeImages(const std::vector<ImageStore::NewImage>& images);
    void addPlaceholderContent();
    void writeCover();
    std::string firstSpineFile() const;
    // The content files in spine order (the front file and its continuations first, then
    // each chapter and its own), with the manifest id of each.
    std::vector<std::pair<std::string, std::string>> spineFiles() const;
    void resolveTitle();
    std::vector<GuideReference> guide() const;
    Core::String bookIdentifier() const;
    Core::String bookLanguage() const;

    EpubVersion version_ = EpubVersion::Two;
    Core::SmartPtr<DocumentZipper> zipper_;
    Core::SmartPtr<Core::IO::MemoryDirectory> rootDirectory_;
    Core::SmartPtr<Core::IO::IDirectory> contentDirectory_;
    Core::Vector<Core::String> contentFiles_;
    Core::String frontFile_;
    // Continuation files by the slot they follow: kFrontIndex, or a chapter index.
    std::unordered_map<int, std::vector<Core::String>> continuations_;
    Core::String author_, title_, fallbackTitle_, publisher_, language_, identifier_;
    Core::DateTime date_;
    Core::String dateText_;
    std::string userStylesheet_;
    NavigationTree navigation_;
    std::unordered_map<std::string, std::string> targets_;
    std::string tableOfContents_;
    std::vector<std::string> lostContent_;
    std::function<void(const std::string&)> note_;
    ContentFacts facts_;                                              // of every content file stored
    std::unordered_map<std::string, std::string> contentProperties_;  // EPUB 3: file name -> manifest properties
    ImageStore images_;
    std::unordered_set<std::string> usedNames_;  // case-folded: readers unpack onto case-insensitive disks
    std::string coverBytes_;
    std::string coverHref_;  // of the stored cover image, once finalize wrote it
    bool finalized_ = false;
};

}  // namespace EPUB
