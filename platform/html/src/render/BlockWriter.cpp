#include "render/BlockWriter.h"

#include "output/ListingLines.h"

#include "render/Headings.h"
#include "render/Lists.h"
#include "render/PageGeometry.h"
#include "render/RenderContext.h"

#include <algorithm>
#include <climits>

namespace HTML {

namespace {

using P = PropertyId;

bool isPageBreak(const PropertyValue& v) { return v.is("page") || v.is("odd-page") || v.is("even-page"); }

}  // namespace

BlockWriter::Precedence BlockWriter::precedenceOf(const PropertyValue& v)
{
    // 7.11.x <space> precedence: an integer or "force".
    Precedence p;
    if (v.is("force"))
        p.force = true;
    else
        p.value = clampedInt(v.number, INT_MIN, INT_MAX);
    return p;
}

CssRole BlockWriter::roleOf(const Frame& f) const
{
    switch (f.kind) {
    case FoKind::TableHeader:
    case FoKind::TableFooter:
    case FoKind::TableBody:
    case FoKind::TableRow:
        return CssRole::TablePart;
    case FoKind::TableCell:
        return CssRole::Cell;
    case FoKind::ListItem:
        return CssRole::ListItem;
    case FoKind::ListItemLabel:
        return CssRole::ListLabel;
    case FoKind::BlockContainer:
        return CssRole::Container;
    case FoKind::Table:
        return CssRole::Table;
    case FoKind::Float: {
        // 6.12.2: side floats float; before and none stay in place.
        const PropertyValue& side = c_.resolver.top()[index(P::Float)];
        if (side.is("start") || side.is("left") || side.is("inside")) return CssRole::FloatStart;
        if (side.is("end") || side.is("right") || side.is("outside")) return CssRole::FloatEnd;
        return CssRole::Block;
    }
    default:
        return CssRole::Block;
    }
}

Tag BlockWriter::tagOf(Frame& f)
{
    // Lists are lists to a screen reader; a list-item's label and body stay divs inside li,
    // and in a term list become its dt and dd.
    if (f.kind == FoKind::ListBlock) return listTagOf(f.node, c_.wholes);
    if (f.kind == FoKind::ListItem) return !c_.out.empty() && c_.out.top().tag == Tag::Dl ? Tag::Dd : Tag::Li;
    if (f.kind == FoKind::ListItemLabel && termItemOf(f) >= 0) return Tag::Dt;
    Tag tag = c_.tables.tagFor(f);
    // A dt takes inline content only: the label's blocks become spans that show as blocks.
    if (termLabel_ >= 0 && (tag == Tag::P || tag == Tag::Div)) return Tag::Span;
    const XhtmlWriter& out = c_.out;
    if (tag == Tag::P && !c_.footnotes.inNote() && !c_.captions.writing() && !out.empty() &&
        (out.top().tag == Tag::Div || out.top().tag == Tag::Section || out.top().tag == Tag::Body)) {
        // Titles of the text itself: the first block of a bookmark target, and large bold
        // lines; one in a cell, list or float is not one.
        bool boxed = false;
        for (int i = c_.frames.indexOf(f) - 1; i >= 0 && !boxed; --i) {
            FoKind k = c_.frames[i].kind;
            boxed = k == FoKind::TableCell || k == FoKind::ListItem || k == FoKind::Float ||
                    k == FoKind::TableCaption || k == FoKind::InlineContainer;
        }
        Tag bySize = boxed ? Tag::P : headingTag(c_.resolver.top(), c_.bodyValues, f.textLength);
        tag = c_.headings.tagFor(bySize, f.textLength, boxed);
    }
    return tag;
}

void BlockWriter::enter(Frame& f)
{
    const int self = c_.frames.indexOf(f);
    XhtmlWriter& out = c_.out;
    const bool afterText = !out.lineStart || out.breakPending;
    // The bottom margins that adjoin here: those of the boxes that closed just before.
    const double previousSpaceAfter = out.out.size() == adjoiningEnd_ ? adjoiningAfter_ : 0;
    f.afterInline = afterText;
    out.closeInlines();
    Tag tag = tagOf(f);
    // A list where no list may stand (inside a paragraph, say) is the div it always was.
    const bool listTag = tag == Tag::Ul || tag == Tag::Ol || tag == Tag::Li || tag == Tag::Dl || tag == Tag::Dt;
    if (listTag && !makeRoomFor(tag)) tag = Tag::Div;
    // The body (or anything else) of a term list's item goes into the dd that is the item's box.
    if (f.kind != FoKind::ListItemLabel) {
        const int item = termItemOf(f);
        if (item >= 0) openTermBox(c_.frames[item]);
    }
    if (isCellTag(tag)) {
        makeRoomFor(tag);
        c_.tables.openCellRow();
    }
    bool placed = makeRoomFor(tag);
    if (!placed) {
        // Nowhere to put this box here (a malformed table, say): keep the content only,
        // its words apart from what went before.
        f.role = Role::Transparent;
        if (afterText) {
            out.lineStart = false;
            out.pendingSpace = true;
        }
        if (!f.id.empty()) c_.inlines.writeAnchor(f);
        return;
    }
    // A bookmark target that holds blocks is a section of the text (XHTML5 only).
    const bool section = tag == Tag::Div && c_.sections.starts(c_.ownAttribute("id")) && out.mayOpen(Tag::Section);
    if (section) tag = Tag::Section;
    f.tag = tag;
    f.element = true;
    headingsWritten_ = headingsWritten_ || isHeadingTag(tag);
    listsWritten_ = listsWritten_ || tag == Tag::Ul || tag == Tag::Ol;
    termListsWritten_ = termListsWritten_ || tag == Tag::Dl;
    CssRole role = roleOf(f);
    SpaceBefore space;
    {
        const ComputedValues& v = c_.resolver.top();
        bool pageStart = isPageBreak(v[index(P::BreakBefore)]) || breakPending_;
        bool retained = v[index(P::SpaceBeforeConditionality)].is("retain");
        space.discard = (!out.areaHasContent || pageStart) && !retained;
        // 4.3.1: this space-before meets the space-after of the block just closed. CSS
        // collapsing keeps the larger of the two; FO lets a higher precedence win and adds
        // forced spaces, so adjust this side for what CSS would get wrong.
        if (lastSpaceAfter_.valid && !space.discard) {
            Precedence mine = precedenceOf(v[index(P::SpaceBeforePrecedence)]);
            if (mine.force && lastSpaceAfter_.precedence.force)
                space.points = v[index(P::SpaceBefore)].number + lastSpaceAfter_.points;
            else if (lastSpaceAfter_.precedence.force || lastSpaceAfter_.precedence.value > mine.value)
                space.points = 0;
        }
        lastSpaceAfter_.valid = false;
    }
    if (f.kind == FoKind::ListItem && tag == Tag::Dd) {
        // Its dt or dd opens with the first of its children (openTermBox); the break an
        // empty block stood for waits for that too.
        const ComputedValues& v = c_.resolver.top();
        // A float stands below the margin that adjoins it, and shares no more of the dd's:
        // the space after the item before, or the list's own space for the first item.
        const bool first = out.isEmptyElement(c_.frames[self - 1]);
        termItem_ = {self,
                     space.discard,
                     space.points,
                     v[index(P::SpaceBefore)].number,
                     first ? termListSpace_ : previousSpaceAfter,
                     false};
        return;
    }
    // A term stands where its item's box began. A floated one does not share the margin
    // of the dd beside it, so it takes the same space of its own.
    const int item = tag == Tag::Dt ? termItemOf(f) : -1;
    if (item >= 0) {
        const double own = c_.resolver.top()[index(P::SpaceBefore)].number;
        double points = termItem_.points >= 0 ? termItem_.points : termItem_.ownSpace;
        if (!stacksLabels(c_.resolver.top())) points = std::max(points - termItem_.floatBase, 0.0);
        space.discard = termItem_.discard;
        space.points = std::max(points, own);
    }
    // A break that an empty block stood for goes on the first block after it.
    const bool takesBreak = breakPending_ && !isCellTag(tag) && !c_.footnotes.inNote();
    if (isCellTag(tag)) {
        const ComputedValues& cell = c_.tables.placeCell();
        f.classId = c_.classOf(self, true, role, {&cell, c_.tables.placedColumn()}, space);
        // Screen readers announce a header cell with every cell of its column.
        if (tag == Tag::Th) out.extraAttributes += " scope=\"col\"";
    } else
        f.classId = c_.classOf(self, true, role, {}, space, takesBreak);
    if (takesBreak) {
        breakPending_ = false;
        breakHolder_ = self;
    }
    if (tag == Tag::Dl)
        termListSpace_ = space.discard       ? 0
                         : space.points >= 0 ? space.points
                                             : c_.resolver.top()[index(P::SpaceBefore)].number;
    if (tag == Tag::Table) c_.tables.startTable(f);
    if (tag == Tag::Thead || tag == Tag::Tfoot || tag == Tag::Tbody) c_.tables.enterGroup();
    if (title_.empty() && (tag == Tag::P || tag == Tag::Div || section || isHeadingTag(tag))) considerTitle(f);
    f.startOffset = out.out.size();
    // The item's id goes on its dt; the label's own, if it has one, just inside.
    std::string labelId;
    if (item >= 0) {
        Frame& itemFrame = c_.frames[item];
        if (!itemFrame.id.empty()) {
            labelId = std::move(f.id);
            f.id = std::move(itemFrame.id);
            itemFrame.id.clear();
        }
        termLabel_ = self;
        termItem_.termWritten = true;
    }
    bool hadId = !f.id.empty();
    if (section) c_.sections.appendAttributes(c_.ownAttribute("id"), out.extraAttributes);
    out.openElement(tag, self, f.classId, f.id, {});
    f.id.clear();
    if (!labelId.empty()) c_.inlines.writeAnchor(std::move(labelId));
    f.contentOffset = hadId ? std::string::npos : out.out.size();
    if (tag == Tag::Table) c_.captions.writeIntoTable();
    if (isCellTag(tag) || f.kind == FoKind::BlockContainer) out.areaHasContent = false;  // a new reference area
    // A body under its stacked label starts right below it, as it started beside it.
    if (f.kind == FoKind::ListItemBody && stacksLabels(c_.resolver.top())) out.areaHasContent = false;
    if (tag == Tag::P || tag == Tag::Div || section || isCellTag(tag)) c_.inlines.flushKeptAnchors();
}

void BlockWriter::exit(Frame& f)
{
    XhtmlWriter& out = c_.out;
    if (c_.frames.indexOf(f) == termLabel_) termLabel_ = -1;
    out.closeInlines();
    out.reopenPending = true;  // inlines around the block continue after it
    if (f.open < 0) {
        // A term list's item that wrote neither dt nor dd: its id goes to the next place.
        if (!f.id.empty()) c_.inlines.writeAnchor(f);
        return;
    }
    if (isCellTag(f.tag)) {
        out.closeDownTo(f.open);
        c_.tables.exitCell();
        return;
    }
    if (f.tag == Tag::Thead || f.tag == Tag::Tfoot || f.tag == Tag::Tbody) c_.tables.closeImplicitRow();
    if (f.tag == Tag::Table) {
        c_.tables.endTable(f);
        return;
    }
    bool empty = out.out.size() == f.contentOffset;
    bool structural = f.tag == Tag::Tr || f.tag == Tag::Thead || f.tag == Tag::Tfoot || f.tag == Tag::Tbody;
    bool list = f.tag == Tag::Ul || f.tag == Tag::Ol || f.tag == Tag::Dl;
    if ((structural || list) && f.contentOffset == std::string::npos && out.isEmptyElement(f)) {
        // An empty list, row or group that carries an id: XHTML needs an item or a cell in it.
        out.out += f.tag == Tag::Dl   ? "<dd></dd>"
                   : list             ? "<li></li>"
                   : f.tag == Tag::Tr ? "<td></td>"
                                      : "<tr><td></td></tr>";
    }
    // A forced break written as an empty block: readers skip empty elements, so the break
    // goes on the next block with content instead.
    const ComputedValues& v = c_.resolver.top();
    const bool forcedBreak = isPageBreak(v[index(P::BreakBefore)]) || isPageBreak(v[index(P::BreakAfter)]);
    const bool holdsBreak = breakHolder_ == c_.frames.indexOf(f);
    if (holdsBreak) breakHolder_ = -1;
    // An empty box with no id and nothing to show makes nothing; empty lists, rows and
    // groups are dropped too, as XHTML forbids them.
    if (empty && (f.classId == 0 || structural || list || forcedBreak || holdsBreak)) {
        if (!structural && !list && (forcedBreak || holdsBreak)) breakPending_ = true;
        out.rollback(f);
        // Still, a block ends the line before it (generators write <fo:block/> as a
        // line break): text on both sides, in the same container, keeps a break between.
        if (!structural && f.afterInline && !out.empty() && mayContainText(out.top().tag)) out.breakPending = true;
        return;
    }
    if (structural) c_.tables.groupWritten(f.tag);
    if (!structural && !list && keepsLinefeedsAsText(v)) lineListing(f);
    const double after = v[index(P::SpaceAfter)].number;
    adjoiningAfter_ = out.out.size() == adjoiningEnd_ ? std::max(adjoiningAfter_, after) : after;
    out.closeDownTo(f.open);
    adjoiningEnd_ = out.out.size();
    out.areaHasContent = true;  // a kept box takes space, even an empty one
    lastSpaceAfter_ = {v[index(P::SpaceAfter)].number, precedenceOf(v[index(P::SpaceAfterPrecedence)]), true};
}

void BlockWriter::lineListing(const Frame& f)
{
    std::string& html = c_.out.out;
    // Only the block's own content, which follows its start tag where it was written.
    const std::string_view name = tagName(f.tag);
    if (!mayContain(f.tag, Tag::Span) || html.compare(f.startOffset, name.size() + 1, "<" + std::string(name)) != 0)
        return;
    const std::size_t content = html.find('>', f.startOffset);
    if (content == std::string::npos) return;
    auto startTag = [this](std::string_view declarations) {
        std::string tag = "<span class=\"";
        StyleSheet::appendClassName(tag, c_.styles.classFor(declarations));
        return tag + "\">";
    };
    // In this order, so that the class numbers do not hang on the compiler's order of arguments.
    const std::string listing = startTag(listingDeclarations());
    const std::string line = startTag(listingLineDeclarations());
    HTML::splitListingLines(html, content + 1, listing, line);
}

void BlockWriter::enterFlow(Frame& f)
{
    const int self = c_.frames.indexOf(f);
    if (!bodyChosen_) {
        c_.bodyValues = c_.resolver.top();
        c_.bodyContent = c_.resolver.contentAt(c_.resolver.depth() - 1);
        bodyChosen_ = true;
    }
    c_.sharedStartIndent = c_.resolver.top()[index(P::StartIndent)].number;
    c_.sharedEndIndent = c_.resolver.top()[index(P::EndIndent)].number;
    f.childStartIndent = 0;
    f.childEndIndent = 0;
    // The flow's indents stay with its children, measured from the body's edge, so that a
    // heading outdented from the body text needs no negative margin.
    std::size_t classId = c_.classOf(self, true, CssRole::Flow);
    if ((classId || !f.language.empty()) && c_.out.mayOpen(Tag::Div)) {
        c_.out.closeInlines();
        f.element = true;
        f.classId = classId;
        f.tag = Tag::Div;
        c_.out.openElement(Tag::Div, self, classId, f.id, {});
        f.id.clear();
    }
}

void BlockWriter::exitFlow(Frame& f)
{
    if (!f.element) return;
    c_.out.closeInlines();
    if (f.open >= 0) c_.out.closeDownTo(f.open);
}

bool BlockWriter::makeRoomFor(Tag tag)
{
    XhtmlWriter& out = c_.out;
    auto fits = [&] { return out.mayOpen(tag); };
    // Elements opened only to hold stray content give way to the real structure.
    while (out.openCount() > 1 && out.top().frame < 0 && !fits() && !isInlineTag(out.top().tag) &&
           out.top().tag != Tag::P && out.top().tag != Tag::Section)
        out.closeTop();
    if (fits()) return true;
    if (tag != Tag::Div && tag != Tag::P && tag != Tag::Span && tag != Tag::Table) return false;
    // Content where only table or list structure may stand (malformed, but its text is
    // the reader's): give it an anonymous cell or item rather than lose it.
    for (int step = 0; step < 3 && !fits(); ++step) {
        Tag top = out.top().tag;
        if (top == Tag::Table) {
            c_.tables.anonymousBody();
            out.openElement(Tag::Tbody, -1, 0, {}, {});
        } else if (top == Tag::Thead || top == Tag::Tbody || top == Tag::Tfoot) {
            out.openElement(Tag::Tr, -1, 0, {}, {});
        } else if (top == Tag::Tr) {
            out.openElement(Tag::Td, -1, 0, {}, {});
        } else if (top == Tag::Ul || top == Tag::Ol) {
            out.openElement(Tag::Li, -1, 0, {}, {});
        } else if (top == Tag::Dl) {
            out.openElement(Tag::Dd, -1, 0, {}, {});
        } else {
            break;
        }
    }
    return fits();
}

int BlockWriter::termItemOf(const Frame& f) const
{
    const int self = c_.frames.indexOf(f);
    if (self < 1) return -1;
    const Frame& item = c_.frames[self - 1];
    bool waiting = item.kind == FoKind::ListItem && item.tag == Tag::Dd && item.element && item.open < 0;
    return waiting && termItem_.frame == self - 1 ? self - 1 : -1;
}

void BlockWriter::openTermBox(Frame& item)
{
    XhtmlWriter& out = c_.out;
    const int self = c_.frames.indexOf(item);
    if (!makeRoomFor(Tag::Dd)) return;
    // Beside a floated label the dd is where the item's box began too; under a stacked
    // label the dt took the space before.
    SpaceBefore space{true, -1};
    const ComputedValues& v = c_.resolver.valuesAt(static_cast<std::size_t>(self));
    if (!stacksLabels(v) || !termItem_.termWritten) space = {termItem_.discard, termItem_.points};
    termItem_.frame = -1;
    const bool takesBreak = breakPending_ && !c_.footnotes.inNote();
    // The item's values are not the top's: their own content number keys the class.
    item.classId = c_.classOf(self, true, CssRole::Block, {&v, c_.resolver.contentAt(static_cast<std::size_t>(self))},
                              space, takesBreak);
    if (takesBreak) {
        breakPending_ = false;
        breakHolder_ = self;
    }
    item.startOffset = out.out.size();
    const bool hadId = !item.id.empty();
    out.openElement(Tag::Dd, self, item.classId, item.id, {});
    item.id.clear();
    item.contentOffset = hadId ? std::string::npos : out.out.size();
}

void BlockWriter::considerTitle(const Frame& f)
{
    const ComputedValues& v = c_.resolver.top();
    bool heading = v[index(P::FontSize)].number >= c_.bodyValues[index(P::FontSize)].number * 1.15 ||
                   v[index(P::FontWeight)].number >= 700;
    if (!heading) return;
    std::string text;
    collectText(f.node, text, 300, c_.wholes);
    if (!text.empty()) title_ = std::move(text);
}

}  // namespace HTML
