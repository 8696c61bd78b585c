#pragma once

#include <core/SmartPtr.h>
#include <core/String.h>
#include <core/io/Stream.h>
#include <html/IdLocations.h>
#include <html/RenderedFacts.h>
#include <xml/Dom.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace HTML {

// The form of the complete documents written.
enum class DocumentForm {
    Xhtml11,  // XHTML 1.1 with its DOCTYPE: EPUB 2 content
    Xhtml5,   // polyglot XHTML5 (<!DOCTYPE html>, lang and xml:lang, the epub: prefix bound): EPUB 3 content
};

// The XML declaration, the DOCTYPE and the <html> start tag, in that language, that every
// document of the form begins with; the head follows at once.
std::string documentStart(DocumentForm form, std::string_view language);

// The renderer's settings record.
struct HtmlOuptSettings {
    // Keep page geometry (absolute positions, page sizes). False: a reflowable book.
    bool firstFlag = false;
    // The id of the chapter being rendered; empty for a whole document.
    Core::String chapterId;
    // Write a complete document (DOCTYPE, head, title, style). True for EPUB.
    bool secondFlag = true;
    // The form of that document.
    DocumentForm form = DocumentForm::Xhtml11;

    // The name of the file this document becomes, so that links into it stay local.
    Core::String fileName;
    // Where ids live; when empty, links resolve within this document only.
    Core::SmartPtr<IdLocations> idLocations;
    // The document language, when the caller knows it better than the FO does.
    Core::String language;
    // Told what the renderer left out of the book because it could run or reach outside it
    // ("SVG <script>", "SVG onload="), each time it does; the caller warns once per kind.
    std::function<void(const std::string& what)> droppedContent;
    // The width in points of the body region of the document a chapter was cut from, when
    // the chapter comes wrapped on a page master of its own: the base of widths and
    // percentages, so that a chapter looks as the whole document would. 0: the width of the
    // rendered document's own first page master.
    double bodyWidth = 0;
};

// The lengths, as the FO writes them, that decide a page master's body width: the
// simple-page-master's and those of its region-body. Empty when absent.
struct PageMasterLengths {
    std::string pageWidth, margin, marginLeft, marginRight;
    std::string bodyMargin, bodyMarginLeft, bodyMarginRight;
};

// The body region's width in points: the page width less the page's and the body's side
// margins. A letter page's 7.1in when the lengths give no sensible width.
double bodyWidthOf(const PageMasterLengths& lengths);

struct RenderMemos;

// What rendering one document leaves for the next: the values and classes of the elements
// it met, so that a paragraph like one of an earlier chapter costs a lookup. A document's
// XHTML is the same whatever its session rendered before. A session serves one rendering
// at a time: keep one per thread.
class RenderSession {
public:
    RenderSession();
    ~RenderSession();
    RenderSession(const RenderSession&) = delete;
    RenderSession& operator=(const RenderSession&) = delete;

    RenderMemos& memos() { return *memos_; }
    // Texts inside `lasting` (the source every document of the session is cut from) outlive
    // the session: its memos keep views of them instead of copies.
    void setLastingText(std::string_view lasting);

private:
    std::unique_ptr<RenderMemos> memos_;
};

class HTMLEngine {
public:
    // Renders the XSL-FO document held in `in` (read from its first byte) as one XHTML 1.1
    // document into `out`, and tells what the XHTML could not show. Throws Core::Exception
    // (Xml::ParseException for malformed FO).
    static RenderedFacts generateHTML(Core::SmartPtr<Core::IO::Stream> in, Core::SmartPtr<Core::IO::Stream> out,
                                      HtmlOuptSettings settings);
    // The same for a document the caller has parsed and checked already (an Xml::DomParser
    // tree, which parses as the renderer does): the tree below `root` is rendered where it
    // lies, not written out and parsed again. `sourceBytes`, the size of its text, sizes
    // the output buffers.
    static RenderedFacts generateHTML(Xml::ElementView root, std::size_t sourceBytes,
                                      Core::SmartPtr<Core::IO::Stream> out, HtmlOuptSettings settings);
    // The same for a part of such a tree: `markup` is an FO document in which each
    // wholeElementMark(i) stands for wholes[i], an element of that tree taken whole with its
    // content, which is read where it lies instead of written out and parsed again.
    // The tree must stay unedited meanwhile; threads may render parts of it at once.
    // `expectedBytes` of XHTML size the output buffer. A caller that renders many parts in
    // turn passes the same `session` to each.
    static RenderedFacts generateHTML(std::string_view markup, const std::vector<Xml::ElementView>& wholes,
                                      std::size_t expectedBytes, Core::SmartPtr<Core::IO::Stream> out,
                                      HtmlOuptSettings settings, RenderSession* session = nullptr);
};

// The target of the processing instructions that stand for elements taken whole in a part's
// markup, and the mark of the element at that index of the part's `wholes`.
inline constexpr std::string_view kWholeElementTarget = "fo2epub-whole";
std::string wholeElementMark(std::size_t index);

// The XHTML id an FO id becomes: the id itself when it is an NCName, else a derived NCName.
// Links, the NCX and the renderer all use this, so fragments always match.
std::string xhtmlId(std::string_view foId);

// Whether an FO attribute ("font-size", "font", "xml:lang") sets a property the renderer
// resolves and children inherit (XSL 1.1 7.x "Inherited"): what a flow cut from its
// page-sequence and root must carry with it to look the same.
bool isInheritedProperty(std::string_view attributeName);
// Whether a shorthand attribute with that value ("white-space" "normal") sets the property
// named `propertyName` ("linefeed-treatment"), as the renderer expands it: where such a
// shorthand is nearer an element than the property, the shorthand's value is the one it
// inherits, which a flow that carries both on itself must keep.
bool shorthandSets(std::string_view shorthandName, std::string_view value, std::string_view propertyName);

}  // namespace HTML
