/*
 * Describes FO objects for documentation in two separate tables. A switch gives each classified
 * kind a sentence about what it becomes and, where one helps, a snippet of flow content; an array
 * lists the object names and, for some, the object they only occur in. No code here ties the two
 * together, so an object that gains a kind needs its case in the switch as well as its name in the
 * array. Both functions hand out views of constant data, so callers own nothing and may keep the
 * results.
 */
#include "Notes.h"

namespace docgen {

using K = HTML::FoKind;

// No default: a new kind of object fails the build here until it is described.
ObjectNote objectNote(K kind)
{
    // The compiler can report an enumerator without a case only while the switch has no `default`.
    // The returned views point into string literals, which live as long as the program; text put
    // together at run time in a local `std::string` would be gone before the caller read it.
    switch (kind) {
    // The delimiter in `R"fo(...)fo"` lets the markup hold plain quotes and parentheses, as
    // `label-end()` further down does; only the sequence that closes the literal must stay out of
    // it. The sample binds the prefix `x` itself, while `fo` is left for the surrounding document
    // to declare.
    case K::NotFo:
        return {"Skipped with its content: `fox:` extensions and other vocabularies (SVG is read only inside "
                "`fo:instream-foreign-object`).",
                R"fo(<fo:block>Kept<x:note xmlns:x="urn:example">left out</x:note></fo:block>)fo"};
    // Unlike the case above, the element here carries the `fo` prefix and only its name is
    // unknown, so its text stays and the sample reads "A kept word". The name must not become one
    // that the renderer classifies, or the sample would show something else.
    case K::UnknownFo:
        return {"Its content, as if the element were not there.",
                R"fo(<fo:block>A <fo:unheard-of>kept</fo:unheard-of> word</fo:block>)fo"};
    // An empty second value means that there is no snippet. A snippet is content of a flow, so
    // objects that stand outside the flow, such as the root, cannot be shown by one.
    case K::Root:
        return {"The XHTML document.", {}};
    case K::Declarations:
        return {"Nothing in the XHTML: the converter reads the book's title and author from its XMP metadata.", {}};
    // The `page-width` entry in PropertyNotes.cpp describes the same measuring width from the
    // property's side, so the two texts have to agree.
    case K::LayoutMasterSet:
        return {"Nothing: page layout. The body region of the first page master gives the width that "
                "percentages and table column widths are measured against.",
                {}};
    case K::BookmarkTree:
        return {"Nothing in the XHTML: the converter cuts chapters at the bookmarks' targets and writes the tree "
                "as the NCX table of contents.",
                {}};
    case K::PageSequence:
        return {"Its `fo:flow`; static content and titles are left out.", {}};
    case K::PageSequenceWrapper:
        return {"Its page sequences.", {}};
    case K::Title:
        return {"Nothing: a title for a window.", {}};
    // Each return in this switch gives two values, which leaves `beforeFlow` at its empty default.
    // A sample that needs something ahead of the flow, such as static content, would pass it as a
    // third value.
    case K::StaticContent:
        return {"Nothing: running headers and footers belong to pages.", {}};
    // There is no snippet because the samples of the other kinds are already the content of a
    // flow.
    case K::Flow:
        return {"The body content; a `div` around it where its properties differ from the body's.", {}};
    case K::FlowMap:
        return {"Nothing: page layout.", {}};
    // Adjacent literals are joined with nothing between them, so this is one snippet of two
    // sibling blocks. The first holds only text, the `p` case; the second holds text and a nested
    // block, the `div` case.
    case K::Block:
        return {"`p` when it holds only inline content, `div` when it holds blocks; an empty block is dropped. "
                "The first short block with text of a bookmark target is its section's heading, `h1` to `h6` by the "
                "bookmark's depth; other large bold lines are headings one level below their section; no level is "
                "skipped.",
                R"fo(<fo:block font-weight="bold" space-after="6pt">Heading</fo:block>)fo"
                R"fo(<fo:block text-indent="1em">Text <fo:block start-indent="2em">nested</fo:block></fo:block>)fo"};
    case K::BlockContainer:
        return {"`div`: a reference area; its width becomes a `max-width` share, its height and position are "
                "dropped.",
                R"fo(<fo:block-container width="50%"><fo:block>Boxed</fo:block></fo:block-container>)fo"};
    // The italic style matters to the sample: an inline without declarations, id or language
    // leaves only its content, and there would be no `span` to see.
    case K::Inline:
        return {"`span` when it has declarations, an id or a language of its own; else just its content.",
                R"fo(<fo:block>An <fo:inline font-style="italic">emphasised</fo:inline> word.</fo:block>)fo"};
    case K::Wrapper:
        return {"Like `fo:inline`.",
                R"fo(<fo:block><fo:wrapper font-weight="bold">Strong</fo:wrapper> text</fo:block>)fo"};
    // C++ leaves the character reference in the literal as it is, and the XML parser resolves it
    // to an em dash. The text comes out as A, dash, B with no spaces.
    case K::Character:
        return {"Its `character`, as text.", R"fo(<fo:block>A<fo:character character="&#x2014;"/>B</fo:block>)fo"};
    // The first block carries the id that the internal link names, so the link has somewhere to
    // lead within the snippet. The second literal ends in a space on purpose: the literals are
    // joined directly, and without it "or" would run into the text of the next link.
    case K::BasicLink:
        return {
            "`a`: to the file and id of its `internal-destination`, or to its `external-destination`. A link "
            "inside a link keeps only its text. A link whose content the book drops (only a page number) shows "
            "the title of the section it leads to.",
            R"fo(<fo:block id="target">Target</fo:block>)fo"
            R"fo(<fo:block><fo:basic-link internal-destination="target">see</fo:basic-link> or )fo"
            R"fo(<fo:basic-link external-destination='url(https://example.org/)'>the site</fo:basic-link></fo:block>)fo"};
    // The image data is inside `src`, so the snippet needs no file next to it. The `content-width`
    // entry in PropertyNotes.cpp adds the case of small images, whose width is given in em and not
    // as a share.
    case K::ExternalGraphic:
        return {
            "`img`, its width as a share of the body width. The converter hands each image it could load to the "
            "renderer as data and keeps it in the book as a file of its own; an image it could not load "
            "becomes its `fox:alt-text`.",
            R"fo(<fo:block><fo:external-graphic src="data:image/png;base64,iVBORw0KGgo=" content-width="3in"/></fo:block>)fo"};
    // The space that ends the first literal separates two attributes. Without it the joined text
    // would read `width="10"height="10"`, which is not well-formed XML. The default namespace set
    // on `svg` also covers `rect` and leaves the `fo` prefix alone.
    case K::InstreamForeignObject:
        return {"Every child in order: inline `svg` for SVG, kept to an allow-list (no script, event handler or "
                "reference outside the drawing); MathML (of any prefix): in EPUB 3 native `math`, kept to the "
                "presentation elements that only lay out text, with its `alttext` or one from its text; in EPUB 2 "
                "text with `sub` and `sup`, its `alttext` as the title.",
                R"fo(<fo:block><fo:instream-foreign-object><svg xmlns="http://www.w3.org/2000/svg" width="10" )fo"
                R"fo(height="10"><rect width="10" height="10"/></svg></fo:instream-foreign-object></fo:block>)fo"};
    // The two blocks show the two outcomes: dots between a title and a number become a space, and
    // a rule becomes a line.
    case K::Leader:
        return {"A space for dots and spaces (they join a title to a page number a book lacks); a rule as a line.",
                R"fo(<fo:block>Chapter<fo:leader leader-pattern="dots"/>5</fo:block>)fo"
                R"fo(<fo:block><fo:leader leader-pattern="rule" leader-length="100%"/></fo:block>)fo"};
    // This case and the two citation cases after it return the same sentence from separate
    // statements, so a change of wording has to be made in all three.
    case K::PageNumber:
        return {"Nothing: there are no pages. Its id stays as an empty anchor.", {}};
    case K::PageNumberCitation:
        return {"Nothing: there are no pages. Its id stays as an empty anchor.", {}};
    case K::PageNumberCitationLast:
        return {"Nothing: there are no pages. Its id stays as an empty anchor.", {}};
    case K::BidiOverride:
        return {"`bdo` with its direction.",
                R"fo(<fo:block><fo:bidi-override direction="rtl">abc</fo:bidi-override></fo:block>)fo"};
    case K::InlineContainer:
        return {
            "A block, like `fo:block`: a reference area for its children.",
            R"fo(<fo:block>Before <fo:inline-container><fo:block>inside</fo:block></fo:inline-container></fo:block>)fo"};
    // The sample puts the case marked `show` second, so that the rule and its fallback give
    // different answers: "shown" appears and "first" does not. Without the mark the first case
    // would be taken.
    case K::MultiSwitch:
        return {
            "The `fo:multi-case` whose `starting-state` is `show`, else the first one.",
            R"fo(<fo:multi-switch><fo:multi-case><fo:block>first</fo:block></fo:multi-case>)fo"
            R"fo(<fo:multi-case starting-state="show"><fo:block>shown</fo:block></fo:multi-case></fo:multi-switch>)fo"};
    // Parts that mean something only inside another object have no sample of their own; their text
    // points to the object whose sample contains them.
    case K::MultiCase:
        return {"Its content, when its switch shows it (see `fo:multi-switch`).", {}};
    case K::MultiToggle:
        return {"Nothing: nothing toggles in a static book.", {}};
    // The property set in the sample adds nothing to the result; the text of the wrapper beside it
    // is what remains.
    case K::MultiProperties:
        return {"Its content.", R"fo(<fo:block><fo:multi-properties><fo:multi-property-set active-state="hover"/>)fo"
                                R"fo(<fo:wrapper>Kept</fo:wrapper></fo:multi-properties></fo:block>)fo"};
    case K::MultiPropertySet:
        return {"Nothing of its own (see `fo:multi-properties`).", {}};
    case K::ChangeBarBegin:
        return {"Nothing: change bars are a print device.", {}};
    case K::ChangeBarEnd:
        return {"Nothing: change bars are a print device.", {}};
    case K::Marker:
        return {"Nothing: markers feed running headers.", {}};
    case K::RetrieveMarker:
        return {"Nothing: running headers belong to pages.", {}};
    case K::RetrieveTableMarker:
        return {"Nothing: running table headers belong to pages.", {}};
    // The only label is "1.", a number, so the sample gives an `ol`. With no indent on the list,
    // `body-start()` is the 2em distance between starts, and `label-end()` stops the label 0.5em
    // short of that, which leaves it 1.5em wide.
    case K::ListBlock:
        return {"`ol` when every label is a number or a letter, `dl` when the labels are terms (words, some "
                "perhaps empty), else `ul`, with no list style of its own; each item an `li` that clears the "
                "floated label before it, or in a `dl` a `dt` and a `dd`.",
                R"fo(<fo:list-block provisional-distance-between-starts="2em" provisional-label-separation="0.5em">)fo"
                R"fo(<fo:list-item><fo:list-item-label end-indent='label-end()'><fo:block>1.</fo:block>)fo"
                R"fo(</fo:list-item-label><fo:list-item-body start-indent='body-start()'><fo:block>One</fo:block>)fo"
                R"fo(</fo:list-item-body></fo:list-item></fo:list-block>)fo"};
    case K::ListItem:
        return {"`li` that clears the label floated before it; in a `dl`, nothing of its own: its id goes to "
                "its `dt`, its box to its `dd` (see `fo:list-block`).",
                {}};
    case K::ListItemLabel:
        return {"`div` floated to the start side, as wide as the label box; in a `dl`, a `dt` that does "
                "the same, its blocks as `span`s shown as blocks (see `fo:list-block`).",
                {}};
    case K::ListItemBody:
        return {"`div`, indented past the label, inside the `dd` in a `dl` (see `fo:list-block`).", {}};
    // The caption holds a single block of plain text, so it takes the `caption` branch described
    // under the next case and not the `div` one.
    case K::TableAndCaption:
        return {"Its table, with the caption as the table's `caption`.",
                R"fo(<fo:table-and-caption><fo:table-caption><fo:block>Table 1. Sizes</fo:block></fo:table-caption>)fo"
                R"fo(<fo:table><fo:table-body><fo:table-row><fo:table-cell><fo:block>1</fo:block></fo:table-cell>)fo"
                R"fo(</fo:table-row></fo:table-body></fo:table></fo:table-and-caption>)fo"};
    case K::TableCaption:
        return {"The table's `caption` when it holds only inline content, else a `div` before it (see "
                "`fo:table-and-caption`).",
                {}};
    // The proportional widths 1 and 3 add up to 4, so the columns take 25% and 75% of the table.
    // The body cell spans both. This sample also serves the column, header, body and cell cases
    // below, which refer to it, so a change here must still show all of them.
    case K::Table:
        return {"`table`, its width as a share of the body width.",
                R"fo(<fo:table width="100%"><fo:table-column column-width="proportional-column-width(1)"/>)fo"
                R"fo(<fo:table-column column-width="proportional-column-width(3)"/>)fo"
                R"fo(<fo:table-header><fo:table-row><fo:table-cell><fo:block>Key</fo:block></fo:table-cell>)fo"
                R"fo(<fo:table-cell><fo:block>Value</fo:block></fo:table-cell></fo:table-row></fo:table-header>)fo"
                R"fo(<fo:table-body><fo:table-row><fo:table-cell number-columns-spanned="2" padding="2pt">)fo"
                R"fo(<fo:block>Both</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table>)fo"};
    case K::TableColumn:
        return {"`col` with its width (see `fo:table`).", {}};
    case K::TableHeader:
        return {"`thead`, its cells `th` with `scope=\"col\"` (see `fo:table`).", {}};
    case K::TableFooter:
        return {"`tfoot`; after the body, a second `tbody`, which XHTML requires.", {}};
    case K::TableBody:
        return {"`tbody` (see `fo:table`).", {}};
    // The entries for `starts-row` and `ends-row` in PropertyNotes.cpp show this with cells placed
    // directly in a table body.
    case K::TableRow:
        return {"`tr`; cells without rows get rows of their own from `starts-row` and `ends-row`.", {}};
    case K::TableCell:
        return {"`td` (`th` in a header), with `colspan` and `rowspan` (see `fo:table`).", {}};
    // The footnote stands in the middle of a sentence: the full stop after it shows that the text
    // goes on where the note was taken out.
    case K::Footnote:
        return {"Its inline becomes a link to the note; the note (the `fo:footnote-body`) goes to the end of "
                "the file, with a link back. In EPUB 3 the link is a `noteref` and the note an `aside` of type "
                "`footnote`, which readers pop up.",
                R"fo(<fo:block>Claim<fo:footnote><fo:inline baseline-shift="super">1</fo:inline>)fo"
                R"fo(<fo:footnote-body><fo:block>Source.</fo:block></fo:footnote-body></fo:footnote>.</fo:block>)fo"};
    case K::FootnoteBody:
        return {"The note at the end of the file (see `fo:footnote`).", {}};
    // In left-to-right text the end side is the right one. The block after the float gives it some
    // text to stand beside.
    case K::Float:
        return {"`div`, floated left or right for the start and end sides and at most half as wide as the "
                "screen; `before` and `none` stay in place.",
                R"fo(<fo:float float="end"><fo:block>Aside</fo:block></fo:float><fo:block>Text</fo:block>)fo"};
    case K::InitialPropertySet:
        return {"Nothing: first-line formatting depends on line breaks.", {}};
    case K::IndexMarker:
        return {"Nothing: index bookkeeping refers to pages.", {}};
    case K::ScalingValueCitation:
        return {"Nothing: there are no pages to scale.", {}};
    case K::FolioPrefix:
        return {"Nothing: there are no page numbers.", {}};
    case K::FolioSuffix:
        return {"Nothing: there are no page numbers.", {}};
    }
    // Reached only if `kind` holds a value that matches no enumerator, for example after a cast
    // from an integer. The caller then gets empty views; without this line the function would run
    // off its end, which is undefined behaviour.
    return {};
}

// The objects of XSL 1.1 chapter 6, in its order.
std::span<const ObjectName> objectNames()
{
    // `static` is needed because the returned span points into this array, which would otherwise
    // end with the call. Names are written without the `fo:` prefix. The second value need not be
    // the direct parent: `region-body` belongs in a `simple-page-master` but names
    // `layout-master-set`, the outer object that has a case in the switch above. Each outer name
    // used here is itself in the list.
    static constexpr ObjectName kNames[] = {
        {"root"},
        {"declarations"},
        {"color-profile", "declarations"},
        {"page-sequence"},
        {"page-sequence-wrapper"},
        {"layout-master-set"},
        {"page-sequence-master", "layout-master-set"},
        {"single-page-master-reference", "layout-master-set"},
        {"repeatable-page-master-reference", "layout-master-set"},
        {"repeatable-page-master-alternatives", "layout-master-set"},
        {"conditional-page-master-reference", "layout-master-set"},
        {"simple-page-master", "layout-master-set"},
        {"region-body", "layout-master-set"},
        {"region-before", "layout-master-set"},
        {"region-after", "layout-master-set"},
        {"region-start", "layout-master-set"},
        {"region-end", "layout-master-set"},
        {"flow"},
        {"static-content"},
        {"title"},
        {"flow-map"},
        {"flow-assignment", "flow-map"},
        {"flow-source-list", "flow-map"},
        {"flow-name-specifier", "flow-map"},
        {"flow-target-list", "flow-map"},
        {"region-name-specifier", "flow-map"},
        {"block"},
        {"block-container"},
        {"bidi-override"},
        {"character"},
        {"initial-property-set"},
        {"external-graphic"},
        {"instream-foreign-object"},
        {"inline"},
        {"inline-container"},
        {"leader"},
        {"page-number"},
        {"page-number-citation"},
        {"page-number-citation-last"},
        {"folio-prefix"},
        {"folio-suffix"},
        {"scaling-value-citation"},
        {"table-and-caption"},
        {"table"},
        {"table-column"},
        {"table-caption"},
        {"table-header"},
        {"table-footer"},
        {"table-body"},
        {"table-row"},
        {"table-cell"},
        {"list-block"},
        {"list-item"},
        {"list-item-body"},
        {"list-item-label"},
        {"basic-link"},
        {"multi-switch"},
        {"multi-case"},
        {"multi-toggle"},
        {"multi-properties"},
        {"multi-property-set"},
        {"float"},
        {"footnote"},
        {"footnote-body"},
        {"change-bar-begin"},
        {"change-bar-end"},
        {"wrapper"},
        {"marker"},
        {"retrieve-marker"},
        {"retrieve-table-marker"},
        {"index-page-citation-list"},
        {"index-page-citation-list-separator"},
        {"index-page-citation-range-separator"},
        {"index-page-number-prefix"},
        {"index-page-number-suffix"},
        {"index-range-begin"},
        {"index-range-end"},
        {"index-key-reference"},
        {"bookmark-tree"},
        {"bookmark", "bookmark-tree"},
        {"bookmark-title", "bookmark-tree"},
    };
    // The span takes its length from the type of the array, so a new name needs no count to be
    // updated.
    return kNames;
}

}  // namespace docgen
