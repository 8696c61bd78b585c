#pragma once

#include "output/ContentModel.h"
#include "output/StyleSheet.h"
#include "properties/PropertyResolver.h"
#include "reader/FoNames.h"
#include "render/CssMapping.h"

#include <html/HTMLEngine.h>

#include <pugixml.hpp>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace HTML {

// Stage 3: walks the FO tree with an explicit stack (no recursion), resolves each
// element's properties once on entry, and appends XHTML to one buffer.
class Renderer {
public:
    Renderer(pugi::xml_node root, const HtmlOuptSettings& settings);
    // The whole output document (or the body content when no full document is wanted).
    std::string render();
    // The same in three pieces (head, body content, end), so that nothing large is copied;
    // head and end are empty when no full document is wanted.
    void render(std::string& head, std::string& body, std::string& tail);
    // A hint for the output buffer: XHTML is usually about half the size of its FO.
    void expectBytes(std::size_t bytes) { expectedBytes_ = bytes; }

private:
    enum class Role : std::uint8_t { Skip, Transparent, Block, Inline, Leaf };

    struct Frame {
        pugi::xml_node node;
        pugi::xml_node next;  // the next child to visit
        FoKind kind = FoKind::NotFo;
        Role role = Role::Skip;
        Tag tag = Tag::Div;
        bool element = false;  // writes an XHTML element of its own
        bool containsBlock = false;
        std::uint32_t textLength = 0;
        std::uint8_t blockDepth = 0;
        bool link = false;
        std::size_t classId = 0;
        int open = -1;   // index in open_ while its element is open
        int base = -1;   // the frame whose values its CSS was measured against
        std::string id;  // XHTML id still to write (empty once written)
        std::string href;
        std::size_t startOffset = 0, contentOffset = 0;   // for dropping an empty block
        double childStartIndent = 0, childEndIndent = 0;  // the content edge for children
        int table = -1;                                   // Table frames: index in tables_
        int footnote = -1;                                // Footnote frames: the note's number
        bool footnoteMarker = false;                      // its link opens innermost, around the marker text
        bool rightToLeft = false;                         // bidi-override's direction
        bool afterInline = false;                         // Block frames: inline content came before it on its line
        std::string markerId;                             // Footnote frames: the id of the marker's link
        std::string language;                             // xml:lang to write, when it differs from the context's
    };

    struct OpenElement {
        Tag tag;
        int frame;  // -1 for an anonymous paragraph
    };

    struct Precedence {
        bool force = false;
        int value = 0;
    };
    struct SpaceAfter {
        double points = 0;
        Precedence precedence;
        bool valid = false;  // the last thing written was a block with this space after it
    };
    static Precedence precedenceOf(std::string_view text);

    struct TableColumn {
        PropertyValue width;
        ComputedValues values;
    };

    struct TableState {
        std::vector<TableColumn> columns;
        std::vector<int> rowsSpanned;  // per column: rows still covered by a cell above
        bool columnsWritten = false;
        bool bodyWritten = false;
        bool headWritten = false, footWritten = false;  // XHTML allows one of each, before any tbody
        bool groupWritten = false;                      // a header, footer or body with rows
        int implicitRow = -1;                           // open_ index of a row opened for cells without rows
        int cursor = 0;                                 // next free column in the current row
        double width = 0;                               // points
    };

    // Output state that a footnote body swaps out while it writes into the notes.
    struct OutputState {
        std::string buffer;
        std::vector<OpenElement> open;
        std::vector<Tag> openTags;
        bool pendingSpace = false, lineStart = true, reopenPending = false, breakPending = false;
        int linkDepth = 0;
        bool areaHasContent = false;
    };

    // Pre-pass: ids, which elements hold blocks, the body's base values.
    void scan();
    static bool isBlockLevel(FoKind kind);
    static Role roleOf(FoKind kind);

    void enter(pugi::xml_node node, FoKind kind);
    void exit();
    void text(std::string_view data);

    void collectAttributes(pugi::xml_node node);
    void enterBlock(Frame& f);
    void enterInline(Frame& f);
    void exitFrame(Frame& f);
    void writeAnchor(Frame& f);
    void writeGraphic(Frame& f);
    void writeForeignObject(Frame& f);
    void writeLeader(Frame& f);
    void flushPendingAnchors();

    // Tables (6.7): columns, implicit rows, spans and column properties on cells.
    Tag tableTag(Frame& f);
    void enterTableColumn(Frame& f);
    void writeColumns(TableState& table);
    const ComputedValues* columnForCell(pugi::xml_node cell);
    bool openCellRow(Frame& f);
    void placeCell(Frame& f);
    void exitCell(Frame& f);
    void closeImplicitRow();
    TableState* currentTable();

    // Footnotes (6.12.3-4): the marker links to the note, written at the end of the file.
    void enterFootnoteBody(Frame& f);
    void exitFootnoteBody(Frame& f);
    void swapOutput(OutputState& state);
    std::string generatedId(std::string_view prefix, int number);
    void writeBackLink(std::string_view word);

    // table-caption (6.7.5): an inline-only caption becomes the table's caption element.
    void enterCaption(Frame& f);
    void exitCaption(Frame& f);
    void writeCaption();
    // A caption that no table took: a block of its own, where the table would have been.
    void flushWaitingCaption();
    std::string generatedIdOf(const Frame& footnote) const;
    bool isEmptyElement(const Frame& f) const;
    // Whether the output since offset holds nothing but col elements.
    bool onlyColumnsSince(std::size_t offset) const;
    // Takes back an element that stayed empty, start tag and all.
    void rollback(Frame& f);

    // Content model: makes the open elements ready for inline content (opens an
    // anonymous paragraph and re-opens split inlines); false when none may stand here.
    bool ensureInline();
    // Closes anonymous holders that stand in the way of `tag` and, where only table or
    // list structure may stand, opens anonymous ones that take it; false when it cannot stand.
    bool makeRoomFor(Tag tag);
    // Closes open inline elements and the anonymous paragraph: a block follows.
    void closeInlines();
    void openElement(Tag tag, int frame, std::size_t classId, std::string_view id, std::string_view href);
    void closeTop();
    // Closes the open element at openIndex and everything inside it.
    void closeDownTo(int openIndex);
    int cssParent(int frame, bool blockLevel) const;
    std::size_t classOf(int frameIndex, bool blockLevel, CssRole role, const ComputedValues* own = nullptr);
    CssRole blockRole(const Frame& f) const;
    void considerTitle(const Frame& f);
    void assembleDocument(std::string& head, std::string& tail);

    std::string resolveLink(pugi::xml_node node);
    bool insideLink(int frame) const;
    std::string_view currentLanguage() const;
    std::string takeId(std::string_view raw);
    // The entered element's attribute, from attributes_ (empty when it has none).
    std::string_view ownAttribute(std::string_view name) const;

    pugi::xml_node root_;
    const HtmlOuptSettings& settings_;
    std::string fileName_;
    PropertyResolver resolver_;
    StyleSheet styles_;
    ComputedValues bodyValues_;
    std::string out_;
    std::string declarations_;           // reused scratch
    std::string extraAttributes_;        // written into the next start tag
    ComputedValues cellValues_;          // a cell's values with its column's pushed in
    std::vector<Attribute> attributes_;  // reused scratch
    std::vector<Frame> frames_;
    std::size_t depth_ = 0;  // frames in use
    std::vector<OpenElement> open_;
    std::vector<Tag> openTags_;
    struct ElementFacts {
        bool holdsBlock = false;
        std::uint32_t textLength = 0;  // bytes of character data inside
        std::uint8_t blockDepth = 0;   // levels of block-level objects inside
    };
    std::vector<ElementFacts> facts_;  // by element order in the walk
    std::size_t elementCounter_ = 0;
    std::unordered_set<std::string> documentIds_;
    std::unordered_set<std::string> writtenIds_;
    std::unordered_map<std::string, std::string> foldedIds_;
    bool foldedIdsBuilt_ = false;
    std::string title_;
    std::string language_;
    std::vector<TableState> tables_;
    std::vector<std::string> pendingAnchors_;  // ids that found no place yet
    OutputState saved_;                        // the main flow while a note is written
    std::string notes_;                        // the footnote bodies, in order
    int footnoteCount_ = 0;
    int noteDepth_ = 0;
    std::string backLink_;  // the note's back link, waiting for its text
    std::string backLinkText_;
    bool bodyChosen_ = false;
    std::size_t expectedBytes_ = 0;
    OutputState captionSaved_;    // the flow while a caption is written apart
    std::string caption_;         // a finished caption waiting for its table
    std::string captionContent_;  // the same without its caption element
    std::string captionId_;       // and its id
    int captionDepth_ = 0;
    int captionOwner_ = -1;            // the table-and-caption frame of the waiting caption
    bool areaHasContent_ = false;      // anything written since the reference area began
    bool discardSpaceBefore_ = false;  // for the next classOf
    double spaceBeforeOverride_ = -1;  // for the next classOf: the resolved space-before, or -1
    SpaceAfter lastSpaceAfter_;
    bool reopenPending_ = false;
    bool pendingSpace_ = false;
    bool breakPending_ = false;  // a dropped empty block ended the line: br before more inline content
    bool lineStart_ = true;
    int linkDepth_ = 0;
    bool headingsWritten_ = false;  // the sheet resets h1-h6 to what the classes say
};

}  // namespace HTML
