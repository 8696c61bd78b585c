#include "render/Renderer.h"

#include "output/HtmlText.h"
#include "render/CssMapping.h"
#include "render/FlowWalker.h"
#include "render/Headings.h"
#include "render/Links.h"
#include "render/PageGeometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace HTML {

namespace {

using P = PropertyId;

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Keeping more text than this together would leave a reader a blank screen before it.
constexpr std::uint32_t kShortBoxText = 800;

// Reference areas (7.11.7): their children measure indents from their own content edge.
bool isReferenceArea(FoKind kind)
{
    return kind == FoKind::BlockContainer || kind == FoKind::TableCell || kind == FoKind::InlineContainer;
}

}  // namespace

Renderer::Renderer(pugi::xml_node root, const HtmlOuptSettings& settings)
    : root_(root), settings_(settings), fileName_(settings.fileName.toUtf8()), resolver_(bodyWidth(root))
{
    frames_.reserve(64);
    open_.reserve(64);
    openTags_.reserve(64);
}

bool Renderer::isBlockLevel(FoKind kind)
{
    switch (kind) {
    case FoKind::Block:
    case FoKind::BlockContainer:
    case FoKind::ListBlock:
    case FoKind::ListItem:
    case FoKind::ListItemLabel:
    case FoKind::ListItemBody:
    case FoKind::TableAndCaption:
    case FoKind::TableCaption:
    case FoKind::Table:
    case FoKind::TableHeader:
    case FoKind::TableFooter:
    case FoKind::TableBody:
    case FoKind::TableRow:
    case FoKind::TableCell:
    case FoKind::Float:
    case FoKind::InlineContainer:
    case FoKind::FootnoteBody:
        return true;
    default:
        return false;
    }
}

Renderer::Role Renderer::roleOf(FoKind kind)
{
    if (isBlockLevel(kind)) return Role::Block;
    switch (kind) {
    case FoKind::Inline:
    case FoKind::Wrapper:
    case FoKind::BasicLink:
    case FoKind::BidiOverride:
    case FoKind::Footnote:
        return Role::Inline;
    case FoKind::Character:
    case FoKind::ExternalGraphic:
    case FoKind::InstreamForeignObject:
    case FoKind::Leader:
    case FoKind::TableColumn:
        return Role::Leaf;
    default:
        return Role::Transparent;
    }
}

void Renderer::scan()
{
    struct Scanner {
        struct Open {
            std::size_t number;
            bool holds;
            std::size_t text;
            std::uint8_t blockDepth;
        };
        Renderer& r;
        std::vector<Open> open;
        bool enter(pugi::xml_node node, FoKind kind)
        {
            std::size_t number = r.facts_.size();
            r.facts_.push_back({});
            if (const char* id = node.attribute("id").value(); *id) r.documentIds_.emplace(id);
            open.push_back({number, false, 0, 0});
            return roleOf(kind) != Role::Leaf;
        }
        void exit(pugi::xml_node, FoKind kind)
        {
            Open done = open.back();
            open.pop_back();
            r.facts_[done.number] = {
                done.holds, static_cast<std::uint32_t>(std::min<std::size_t>(done.text, UINT32_MAX)), done.blockDepth};
            if (open.empty() || kind == FoKind::FootnoteBody) return;
            // A footnote body moves to the end of the file; it does not split its paragraph.
            if (done.holds || isBlockLevel(kind)) open.back().holds = true;
            open.back().text += done.text;
            int depth = done.blockDepth + (isBlockLevel(kind) ? 1 : 0);
            open.back().blockDepth =
                static_cast<std::uint8_t>(std::max<int>(open.back().blockDepth, std::min(depth, 255)));
        }
        void text(std::string_view data)
        {
            if (!open.empty()) open.back().text += data.size();
        }
    } scanner{*this, {}};
    walkFlows(root_, scanner);
}

void Renderer::collectAttributes(pugi::xml_node node)
{
    attributes_.clear();
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        std::string_view name = a.name();
        std::size_t colon = name.find(':');
        if (colon != std::string_view::npos && name != "xml:lang") continue;  // fox:, xmlns: and the like
        attributes_.push_back({name, a.value()});
    }
}

std::string_view Renderer::ownAttribute(std::string_view name) const
{
    for (const Attribute& a : attributes_)
        if (a.name == name) return a.value;
    return {};
}

std::string Renderer::takeId(std::string_view raw)
{
    if (raw.empty()) return {};
    std::string id = xhtmlId(raw);
    if (!writtenIds_.insert(id).second) return {};  // only the first occurrence keeps it
    return id;
}

int Renderer::cssParent(int frame, bool blockLevel) const
{
    for (int i = frame - 1; i >= 0; --i) {
        const Frame& f = frames_[i];
        if (f.kind == FoKind::Footnote && frames_[frame].kind == FoKind::FootnoteBody) return -1;
        if (!f.element) continue;
        if (blockLevel && f.role != Role::Block && f.kind != FoKind::Flow) continue;
        return i;
    }
    return -1;
}

std::size_t Renderer::classOf(int frameIndex, bool blockLevel, CssRole role, const ComputedValues* own)
{
    Frame& f = frames_[frameIndex];
    int parent = cssParent(frameIndex, blockLevel);
    f.base = parent;
    CssBase base;
    base.initial = &resolver_.initialValues();
    base.referenceWidth = resolver_.referenceWidth();
    if (parent >= 0) {
        base.values = &resolver_.valuesAt(static_cast<std::size_t>(parent));
        base.startIndent = frames_[parent].childStartIndent;
        base.endIndent = frames_[parent].childEndIndent;
    } else {
        base.values = &bodyValues_;
    }
    const ComputedValues& values = own ? *own : resolver_.top();
    if (role == CssRole::ListLabel) {
        // The label box: from its start-indent to its end-indent (label-end()), but never
        // past the body's start.
        double width =
            resolver_.referenceWidth() - values[index(P::StartIndent)].number - values[index(P::EndIndent)].number;
        double fallback = values[index(P::ProvisionalDistanceBetweenStarts)].number -
                          values[index(P::ProvisionalLabelSeparation)].number;
        if (width <= 0 || width > values[index(P::ProvisionalDistanceBetweenStarts)].number) width = fallback;
        base.labelWidth = std::max(width, 0.0);
        base.stackedLabel = stacksLabels(values);
    }
    // Under a label that stands above it, the body keeps a modest indent only.
    if (f.kind == FoKind::ListItemBody && stacksLabels(values))
        base.startMarginCap = 2 * values[index(P::FontSize)].number;
    base.fixedLayout = role == CssRole::Table && std::string_view(f.node.attribute("table-layout").value()) == "fixed";
    base.discardSpaceBefore = discardSpaceBefore_;
    base.spaceBefore = spaceBeforeOverride_;
    spaceBeforeOverride_ = -1;
    base.shortBox = f.textLength <= kShortBoxText;
    discardSpaceBefore_ = false;
    declarations_.clear();
    appendDeclarations(declarations_, values, base, role);
    if (!declarations_.empty() && declarations_.back() == ';') declarations_.pop_back();
    return styles_.classFor(declarations_);
}

void Renderer::openElement(Tag tag, int frame, std::size_t classId, std::string_view id, std::string_view href)
{
    out_ += '<';
    out_ += tagName(tag);
    if (classId) {
        out_ += " class=\"";
        StyleSheet::appendClassName(out_, classId);
        out_ += '"';
    }
    if (frame >= 0 && !frames_[frame].language.empty()) {
        out_ += " xml:lang=\"";
        appendEscapedAttribute(out_, frames_[frame].language);
        out_ += '"';
    }
    if (!id.empty()) {
        out_ += " id=\"";
        appendEscapedAttribute(out_, id);
        out_ += '"';
    }
    if (!extraAttributes_.empty()) {
        out_ += extraAttributes_;
        extraAttributes_.clear();
    }
    if (tag == Tag::A) {
        out_ += " href=\"";
        appendEscapedAttribute(out_, href);
        out_ += '"';
        ++linkDepth_;
    }
    out_ += '>';
    open_.push_back({tag, frame});
    openTags_.push_back(tag);
    if (frame >= 0) frames_[frame].open = static_cast<int>(open_.size()) - 1;
}

void Renderer::closeTop()
{
    OpenElement e = open_.back();
    open_.pop_back();
    openTags_.pop_back();
    out_ += "</";
    out_ += tagName(e.tag);
    out_ += '>';
    if (e.tag == Tag::A) --linkDepth_;
    if (e.frame >= 0) {
        frames_[e.frame].open = -1;
        if (frames_[e.frame].role == Role::Inline) reopenPending_ = true;
    }
}

void Renderer::closeDownTo(int openIndex)
{
    while (static_cast<int>(open_.size()) > openIndex) closeTop();
}

void Renderer::closeInlines()
{
    while (!open_.empty()) {
        const OpenElement& top = open_.back();
        bool anonymousParagraph = top.tag == Tag::P && top.frame < 0;
        if (!isInlineTag(top.tag) && !anonymousParagraph) break;
        closeTop();
    }
    pendingSpace_ = false;
    lineStart_ = true;
    breakPending_ = false;  // what follows starts a line of its own anyway
}

bool Renderer::makeRoomFor(Tag tag)
{
    auto fits = [&] { return mayOpen(openTags_.data(), openTags_.data() + openTags_.size(), tag); };
    // Elements opened only to hold stray content give way to the real structure.
    while (open_.size() > 1 && open_.back().frame < 0 && !fits() && !isInlineTag(open_.back().tag) &&
           open_.back().tag != Tag::P)
        closeTop();
    if (fits()) return true;
    if (tag != Tag::Div && tag != Tag::P && tag != Tag::Span && tag != Tag::Table) return false;
    // Content where only table or list structure may stand (malformed, but its text is
    // the reader's): give it an anonymous cell or item rather than lose it.
    for (int step = 0; step < 3 && !fits(); ++step) {
        Tag top = open_.back().tag;
        if (top == Tag::Table) {
            if (TableState* t = currentTable()) {
                writeColumns(*t);
                t->bodyWritten = true;
            }
            openElement(Tag::Tbody, -1, 0, {}, {});
        } else if (top == Tag::Thead || top == Tag::Tbody || top == Tag::Tfoot) {
            openElement(Tag::Tr, -1, 0, {}, {});
        } else if (top == Tag::Tr) {
            openElement(Tag::Td, -1, 0, {}, {});
        } else if (top == Tag::Ul) {
            openElement(Tag::Li, -1, 0, {}, {});
        } else {
            break;
        }
    }
    return fits();
}

Renderer::Precedence Renderer::precedenceOf(std::string_view text)
{
    // 7.11.x <space> precedence: an integer or "force"; the initial value is 0.
    Precedence p;
    if (text == "force")
        p.force = true;
    else if (!text.empty())
        p.value =
            static_cast<int>(std::clamp<long>(std::strtol(std::string(text).c_str(), nullptr, 10), INT_MIN, INT_MAX));
    return p;
}

bool Renderer::ensureInline()
{
    if (open_.empty()) return false;
    areaHasContent_ = true;
    lastSpaceAfter_.valid = false;
    if (!mayContainText(open_.back().tag)) {
        if (open_.back().tag == Tag::Body) {
            openElement(Tag::P, -1, 0, {}, {});
        } else if (!makeRoomFor(Tag::Span)) {
            return false;
        }
    }
    if (breakPending_) {
        // Before re-opened inlines: the break ends the line, it is not their content.
        out_ += "<br/>";
        breakPending_ = false;
        pendingSpace_ = false;
    }
    if (!reopenPending_) return true;
    reopenPending_ = false;
    std::size_t first = depth_;
    while (first > 0 && frames_[first - 1].role == Role::Inline) --first;
    // A block inside a link: its paragraph gets a piece of the link too.
    if (linkDepth_ == 0) {
        for (std::size_t i = first; i-- > 0;) {
            Frame& link = frames_[i];
            if (link.kind == FoKind::FootnoteBody) break;
            if (!link.link) continue;
            if (link.open < 0 && mayOpen(openTags_.data(), openTags_.data() + openTags_.size(), Tag::A)) {
                if (!backLink_.empty()) writeBackLink({});  // never inside the note's own link
                openElement(Tag::A, static_cast<int>(i), 0, {}, link.href);
            }
            break;
        }
    }
    for (std::size_t i = first; i < depth_; ++i) {
        Frame& f = frames_[i];
        if (!f.element || f.open >= 0 || f.footnoteMarker) continue;
        Tag tag = f.tag;
        if (tag == Tag::A && linkDepth_ > 0) tag = Tag::Span;  // no a inside an a
        if (!mayOpen(openTags_.data(), openTags_.data() + openTags_.size(), tag)) continue;
        // A space pending before the inline goes before its start tag.
        if (pendingSpace_) {
            out_ += ' ';
            pendingSpace_ = false;
        }
        if (tag == Tag::A && !backLink_.empty()) writeBackLink({});  // never inside the note's own link
        if (tag == Tag::Bdo) extraAttributes_ = f.rightToLeft ? " dir=\"rtl\"" : " dir=\"ltr\"";
        openElement(tag, static_cast<int>(i), f.classId, f.id, f.href);
        f.id.clear();  // the first piece carries the id
    }
    // A footnote's link goes inside the marker's styling: no sup-like span inside the a.
    for (std::size_t i = depth_; i-- > first;) {
        Frame& f = frames_[i];
        if (!f.footnoteMarker || f.open >= 0) continue;
        if (linkDepth_ > 0 || !mayOpen(openTags_.data(), openTags_.data() + openTags_.size(), Tag::A)) break;
        if (pendingSpace_) {
            out_ += ' ';
            pendingSpace_ = false;
        }
        openElement(Tag::A, static_cast<int>(i), 0, f.id, f.href);
        f.id.clear();
        break;
    }
    if (!pendingAnchors_.empty()) flushPendingAnchors();
    return true;
}

void Renderer::flushPendingAnchors()
{
    if (!mayOpen(openTags_.data(), openTags_.data() + openTags_.size(), Tag::Span)) return;
    std::vector<std::string> ids;
    ids.swap(pendingAnchors_);
    for (const std::string& id : ids) {
        openElement(Tag::Span, -1, 0, id, {});
        closeTop();
    }
}

void Renderer::text(std::string_view data)
{
    if (depth_ == 0) return;
    const ComputedValues& v = resolver_.top();
    const bool collapse = !v[index(P::WhiteSpaceCollapse)].is("false");
    const PropertyValue& linefeeds = v[index(P::LinefeedTreatment)];
    const bool preserveLinefeeds = linefeeds.is("preserve");
    const bool preserveSpaces = v[index(P::WhiteSpaceTreatment)].is("preserve");
    const bool verbatim = !collapse && (preserveLinefeeds || preserveSpaces);

    std::size_t i = 0;
    bool ready = false;
    while (i < data.size()) {
        char c = data[i];
        if (isXmlSpace(c)) {
            if (c == '\n' && preserveLinefeeds && !verbatim) {
                if (!ensureInline()) return;
                out_ += "<br/>";
                pendingSpace_ = false;
                lineStart_ = true;
                ++i;
                continue;
            }
            if (verbatim) {
                if (!ensureInline()) return;
                if (c == '\t')
                    out_.append(8, ' ');
                else if (c == '\n' && preserveLinefeeds)
                    out_ += '\n';
                else if (c != '\r')
                    out_ += ' ';
                lineStart_ = c == '\n';
                ++i;
                continue;
            }
            if (c == '\n' && (linefeeds.is("ignore") || linefeeds.is("treat-as-zero-width-space"))) {
                ++i;
                continue;
            }
            if (!lineStart_) pendingSpace_ = true;
            ++i;
            continue;
        }
        if (ready) {
            // Once one word stands, the next ones find the same open elements; words joined
            // by single spaces come out as they stand, escaped in the same pass.
            if (pendingSpace_) {
                out_ += ' ';
                pendingSpace_ = false;
            }
            i += appendEscapedWords(out_, data.substr(i));
            lineStart_ = false;
            continue;
        }
        std::size_t end = i;
        while (end < data.size() && !isXmlSpace(data[end])) ++end;
        if (captionOwner_ >= 0) flushWaitingCaption();
        if (!ensureInline()) return;
        ready = !verbatim && backLink_.empty() && captionOwner_ < 0;
        if (pendingSpace_) {
            out_ += ' ';
            pendingSpace_ = false;
        }
        std::string_view word = data.substr(i, end - i);
        if (!backLink_.empty())
            writeBackLink(word);
        else
            appendEscapedText(out_, word);
        lineStart_ = false;
        i = end;
    }
}

void Renderer::writeAnchor(Frame& f)
{
    if (f.id.empty() || open_.empty()) return;
    Tag tag = mayOpen(openTags_.data(), openTags_.data() + openTags_.size(), Tag::Div) ? Tag::Div : Tag::Span;
    if (tag == Tag::Span &&
        (!mayOpen(openTags_.data(), openTags_.data() + openTags_.size(), Tag::Span) || !ensureInline())) {
        // No place here (between table rows, say): the id goes to the next place that has one.
        pendingAnchors_.push_back(std::move(f.id));
        f.id.clear();
        return;
    }
    openElement(tag, -1, 0, f.id, {});
    closeTop();
    f.id.clear();
}

void Renderer::writeGraphic(Frame& f)
{
    std::string_view src = unwrapUrl(f.node.attribute("src").value());
    std::string_view alt = f.node.attribute("fox:alt-text").value();
    if (!ensureInline()) return;
    if (!isEmbeddedImage(src)) {
        // An image the engine could not load: its description, never a dangling src.
        text(alt);
        return;
    }
    if (pendingSpace_) {
        out_ += ' ';
        pendingSpace_ = false;
    }
    declarations_.clear();
    appendGraphicSize(declarations_, resolver_.top(), resolver_.referenceWidth());
    std::size_t classId = styles_.classFor(declarations_);
    out_ += "<img";
    if (classId) {
        out_ += " class=\"";
        StyleSheet::appendClassName(out_, classId);
        out_ += '"';
    }
    if (!f.id.empty()) {
        out_ += " id=\"";
        appendEscapedAttribute(out_, f.id);
        out_ += '"';
        f.id.clear();
    }
    out_ += " src=\"";
    appendEscapedAttribute(out_, src);
    out_ += "\" alt=\"";
    appendEscapedAttribute(out_, alt);
    out_ += "\"/>";
    lineStart_ = false;
}

void Renderer::enter(pugi::xml_node node, FoKind kind)
{
    std::size_t number = elementCounter_++;
    // Anything but the table after a caption: the caption keeps its place in the order.
    if (captionOwner_ >= 0 && captionOwner_ == static_cast<int>(depth_) - 1 && kind != FoKind::Table)
        flushWaitingCaption();
    if (depth_ == frames_.size()) frames_.emplace_back();
    Frame& f = frames_[depth_];
    int self = static_cast<int>(depth_);
    ++depth_;
    f.node = node;
    f.next = {};
    f.kind = kind;
    f.role = roleOf(kind);
    f.tag = Tag::Div;  // frames are reused: nothing of the last occupant may leak in
    f.startOffset = f.contentOffset = 0;
    f.rightToLeft = false;
    f.afterInline = false;
    f.markerId.clear();
    f.element = false;
    f.link = false;
    f.classId = 0;
    f.open = -1;
    f.base = -1;
    f.href.clear();
    f.containsBlock = number < facts_.size() && facts_[number].holdsBlock;
    f.textLength = number < facts_.size() ? facts_[number].textLength : 0;
    f.blockDepth = number < facts_.size() ? facts_[number].blockDepth : 0;

    f.table = -1;
    f.footnote = -1;
    f.footnoteMarker = false;
    collectAttributes(node);
    const ComputedValues* column = kind == FoKind::TableCell ? columnForCell(node) : nullptr;
    BoxRole boxRole = f.role == Role::Block ? BoxRole::Block : BoxRole::Inline;
    if (kind == FoKind::ListBlock) boxRole = BoxRole::ListBlock;
    if (kind == FoKind::Flow || kind == FoKind::Root || kind == FoKind::PageSequence) boxRole = BoxRole::Block;
    resolver_.push(attributes_, boxRole, column);
    f.id = takeId(ownAttribute("id"));

    const ComputedValues& v = resolver_.top();
    f.childStartIndent = isReferenceArea(kind) ? 0 : v[index(P::StartIndent)].number;
    f.childEndIndent = isReferenceArea(kind) ? 0 : v[index(P::EndIndent)].number;
    // 7.31.24: the document's language is the first one given; an element whose
    // language differs from its parent's says so with xml:lang.
    f.language.clear();
    bool statesLanguage = resolver_.specifiedOnTop(P::Language) || resolver_.specifiedOnTop(P::Country) ||
                          !ownAttribute("xml:lang").empty();
    if (statesLanguage && !resolver_.language().empty()) {
        std::string lang(resolver_.language());
        const PropertyValue& country = v[index(P::Country)];
        if (resolver_.specifiedOnTop(P::Country) && country.kind == PropertyValue::Kind::Keyword &&
            !country.is("none") && lang.find('-') == std::string::npos) {
            lang += '-';
            lang += country.text;
        }
        if (!isLanguageTag(lang)) lang.clear();
        if (language_.empty())
            language_ = lang;
        else if (!lang.empty() && lang != currentLanguage())
            f.language = lang;
    }

    switch (f.role) {
    case Role::Block:
        enterBlock(f);
        break;
    case Role::Inline:
        enterInline(f);
        break;
    case Role::Leaf:
        if (kind == FoKind::Character)
            text(node.attribute("character").value());
        else if (kind == FoKind::Leader)
            writeLeader(f);
        else if (kind == FoKind::ExternalGraphic)
            writeGraphic(f);
        else if (kind == FoKind::InstreamForeignObject)
            writeForeignObject(f);
        else if (kind == FoKind::TableColumn)
            enterTableColumn(f);
        if (!f.id.empty()) writeAnchor(f);
        break;
    case Role::Transparent:
        if (kind == FoKind::Flow) {
            if (!bodyChosen_) {
                bodyValues_ = v;
                bodyChosen_ = true;
            }
            f.childStartIndent = 0;
            f.childEndIndent = 0;
            // The flow's indents stay with its children, measured from the body's edge, so
            // that a heading outdented from the body text needs no negative margin.
            std::size_t classId = classOf(self, true, CssRole::Flow);
            if (classId && mayOpen(openTags_.data(), openTags_.data() + openTags_.size(), Tag::Div)) {
                closeInlines();
                f.element = true;
                f.classId = classId;
                f.tag = Tag::Div;
                openElement(Tag::Div, self, classId, f.id, {});
                f.id.clear();
            }
        }
        if (!f.id.empty()) writeAnchor(f);
        break;
    case Role::Skip:
        break;
    }
}

CssRole Renderer::blockRole(const Frame& f) const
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
        const PropertyValue& side = resolver_.top()[index(P::Float)];
        if (side.is("start") || side.is("left") || side.is("inside")) return CssRole::FloatStart;
        if (side.is("end") || side.is("right") || side.is("outside")) return CssRole::FloatEnd;
        return CssRole::Block;
    }
    default:
        return CssRole::Block;
    }
}

void Renderer::enterBlock(Frame& f)
{
    int self = static_cast<int>(&f - frames_.data());
    if (f.kind == FoKind::FootnoteBody && noteDepth_ == 0 && self > 0 && frames_[self - 1].footnote >= 0) {
        enterFootnoteBody(f);
        return;
    }
    if (f.kind == FoKind::TableCaption && f.blockDepth <= 1 && self > 0 &&
        frames_[self - 1].kind == FoKind::TableAndCaption && captionDepth_ == 0) {
        enterCaption(f);
        return;
    }
    const bool afterText = !lineStart_ || breakPending_;
    f.afterInline = afterText;
    closeInlines();
    Tag tag = tableTag(f);
    if (tag == Tag::P && noteDepth_ == 0 && captionDepth_ == 0 && !open_.empty() &&
        (open_.back().tag == Tag::Div || open_.back().tag == Tag::Body)) {
        // Titles of the text itself; a large bold line in a cell, list or float is not one.
        bool boxed = false;
        for (int i = self - 1; i >= 0 && !boxed; --i) {
            FoKind k = frames_[i].kind;
            boxed = k == FoKind::TableCell || k == FoKind::ListItem || k == FoKind::Float ||
                    k == FoKind::TableCaption || k == FoKind::InlineContainer;
        }
        if (!boxed) tag = headingTag(resolver_.top(), bodyValues_, f.textLength);
    }
    if (tag == Tag::Td) {
        makeRoomFor(Tag::Td);
        openCellRow(f);
    }
    bool placed = makeRoomFor(tag);
    if (!placed) {
        // Nowhere to put this box here (a malformed table, say): keep the content only,
        // its words apart from what went before.
        f.role = Role::Transparent;
        if (afterText) {
            lineStart_ = false;
            pendingSpace_ = true;
        }
        if (!f.id.empty()) writeAnchor(f);
        return;
    }
    f.tag = tag;
    f.element = true;
    headingsWritten_ = headingsWritten_ || isHeadingTag(tag);
    CssRole role = blockRole(f);
    {
        const ComputedValues& v = resolver_.top();
        bool pageStart = v[index(P::BreakBefore)].is("page") || v[index(P::BreakBefore)].is("odd-page") ||
                         v[index(P::BreakBefore)].is("even-page");
        bool retained = ownAttribute("space-before.conditionality") == "retain";
        discardSpaceBefore_ = (!areaHasContent_ || pageStart) && !retained;
        // 4.3.1: this space-before meets the space-after of the block just closed. CSS
        // collapsing keeps the larger of the two; FO lets a higher precedence win and adds
        // forced spaces, so adjust this side for what CSS would get wrong.
        spaceBeforeOverride_ = -1;
        if (lastSpaceAfter_.valid && !discardSpaceBefore_) {
            Precedence mine = precedenceOf(ownAttribute("space-before.precedence"));
            if (mine.force && lastSpaceAfter_.precedence.force)
                spaceBeforeOverride_ = v[index(P::SpaceBefore)].number + lastSpaceAfter_.points;
            else if (lastSpaceAfter_.precedence.force || lastSpaceAfter_.precedence.value > mine.value)
                spaceBeforeOverride_ = 0;
        }
        lastSpaceAfter_.valid = false;
    }
    if (tag == Tag::Td) {
        placeCell(f);
        f.classId = classOf(self, true, role, &cellValues_);
    } else {
        f.classId = classOf(self, true, role);
    }
    if (tag == Tag::Table) {
        tables_.emplace_back();
        f.table = static_cast<int>(tables_.size()) - 1;
        TableState& t = tables_.back();
        const PropertyValue& width = resolver_.top()[index(P::Width)];
        t.width = width.isLength()                             ? width.number
                  : width.kind == PropertyValue::Kind::Percent ? resolver_.referenceWidth() * width.number / 100
                                                               : resolver_.referenceWidth();
        declarations_.clear();
    }
    if (tag == Tag::Thead || tag == Tag::Tfoot || tag == Tag::Tbody) {
        if (TableState* t = currentTable()) writeColumns(*t);
    }
    if (title_.empty() && (tag == Tag::P || tag == Tag::Div || isHeadingTag(tag))) considerTitle(f);
    f.startOffset = out_.size();
    bool hadId = !f.id.empty();
    openElement(tag, self, f.classId, f.id, {});
    f.id.clear();
    f.contentOffset = hadId ? std::string::npos : out_.size();
    if (tag == Tag::Table) writeCaption();
    if (tag == Tag::Td || f.kind == FoKind::BlockContainer) areaHasContent_ = false;  // a new reference area
    // A body under its stacked label starts right below it, as it started beside it.
    if (f.kind == FoKind::ListItemBody && stacksLabels(resolver_.top())) areaHasContent_ = false;
    if (!pendingAnchors_.empty() && (tag == Tag::P || tag == Tag::Div || tag == Tag::Td)) flushPendingAnchors();
}

void Renderer::enterInline(Frame& f)
{
    int self = static_cast<int>(&f - frames_.data());
    f.tag = f.kind == FoKind::BidiOverride ? Tag::Bdo : Tag::Span;
    if (f.kind == FoKind::BasicLink && !insideLink(self)) {
        f.href = resolveLink(f.node);
        f.link = !f.href.empty();
        if (f.link) f.tag = Tag::A;
    }
    f.classId = classOf(self, false, CssRole::Inline);
    if (f.kind == FoKind::BidiOverride) {
        f.rightToLeft = resolver_.top()[index(P::Direction)].is("rtl");
        f.element = true;  // bdo needs its dir on every piece
    }
    bool hasBody = false;  // without a body, a marker would link to nothing
    if (f.kind == FoKind::Footnote)
        for (pugi::xml_node c = f.node.first_child(); c && !hasBody; c = c.next_sibling())
            hasBody = c.type() == pugi::node_element && classify(c) == FoKind::FootnoteBody;
    if (f.kind == FoKind::Footnote && hasBody && noteDepth_ == 0 && !insideLink(self)) {
        // The marker links to its note; the note links back (see enterFootnoteBody).
        f.footnote = ++footnoteCount_;
        f.href.assign(1, '#');
        f.href += generatedId("fn", f.footnote);
        f.link = true;
        f.footnoteMarker = true;
        if (!f.id.empty()) writeAnchor(f);
        f.id = generatedId("fnref", f.footnote);
        writtenIds_.insert(f.id);
        f.markerId = f.id;
        f.classId = 0;
    }
    f.element = f.element || f.classId != 0 || f.link || !f.id.empty() || !f.language.empty();
    if (f.element) reopenPending_ = true;
}

void Renderer::exitFrame(Frame& f)
{
    if (f.kind == FoKind::FootnoteBody && f.footnote >= 0) {
        exitFootnoteBody(f);
        return;
    }
    if (f.kind == FoKind::TableCaption && f.element && f.tag == Tag::Caption) {
        exitCaption(f);
        return;
    }
    if (static_cast<int>(&f - frames_.data()) == captionOwner_) flushWaitingCaption();
    if (f.role == Role::Block && f.element) {
        closeInlines();
        reopenPending_ = true;  // inlines around the block continue after it
        if (f.open < 0) return;
        if (f.tag == Tag::Td) {
            closeDownTo(f.open);
            exitCell(f);
            return;
        }
        if (f.tag == Tag::Thead || f.tag == Tag::Tfoot || f.tag == Tag::Tbody) closeImplicitRow();
        bool empty = out_.size() == f.contentOffset;
        bool structural = f.tag == Tag::Tr || f.tag == Tag::Thead || f.tag == Tag::Tfoot || f.tag == Tag::Tbody;
        if (f.tag == Tag::Table) {
            bool noBody = !tables_[f.table].bodyWritten;
            bool rows = tables_[f.table].groupWritten;
            tables_.pop_back();
            if (noBody && !rows && f.contentOffset != std::string::npos && onlyColumnsSince(f.contentOffset)) {
                // No rows at all: nothing to show, and XHTML wants a tbody.
                rollback(f);
                return;
            }
            closeDownTo(f.open + 1);
            if (noBody) out_ += "<tbody><tr><td></td></tr></tbody>";  // XHTML wants one after a header or footer
            closeTop();
            return;
        }
        if (structural && f.contentOffset == std::string::npos && isEmptyElement(f)) {
            // An empty row or group that carries an id: XHTML needs a cell in it.
            out_ += f.tag == Tag::Tr ? "<td></td>" : "<tr><td></td></tr>";
        }
        // An empty box with no id and nothing to show makes nothing; empty rows and groups
        // are dropped too, as XHTML forbids them.
        if (empty && (f.classId == 0 || structural)) {
            rollback(f);
            // Still, a block ends the line before it (generators write <fo:block/> as a
            // line break): text on both sides, in the same container, keeps a break between.
            if (!structural && f.afterInline && !open_.empty() && mayContainText(open_.back().tag))
                breakPending_ = true;
            return;
        }
        if (TableState* t = currentTable()) {
            if (f.tag == Tag::Tbody) t->bodyWritten = true;
            if (f.tag == Tag::Thead) t->headWritten = true;
            if (f.tag == Tag::Tfoot) t->footWritten = true;
            if (structural) t->groupWritten = true;
        }
        closeDownTo(f.open);
        areaHasContent_ = true;  // a kept box takes space, even an empty one
        lastSpaceAfter_ = {resolver_.top()[index(P::SpaceAfter)].number,
                           precedenceOf(f.node.attribute("space-after.precedence").value()), true};
        return;
    }
    if (f.role == Role::Inline && f.element) {
        // An empty inline still carries its id, but makes no anonymous cell for it.
        if (f.open < 0 && !f.id.empty() && (mayContainText(open_.back().tag) || open_.back().tag == Tag::Body))
            ensureInline();
        if (f.open >= 0) closeDownTo(f.open);
        if (!f.id.empty()) pendingAnchors_.push_back(std::move(f.id));  // no inline context here
        f.id.clear();
        return;
    }
    if (f.kind == FoKind::Flow && f.element) {
        closeInlines();
        if (f.open >= 0) closeDownTo(f.open);
    }
}

void Renderer::rollback(Frame& f)
{
    out_.resize(f.startOffset);
    // The element and anything still open inside it (anonymous holders) go together.
    const auto at = static_cast<std::size_t>(f.open);
    for (std::size_t i = at; i < open_.size(); ++i) {
        if (open_[i].frame >= 0) frames_[open_[i].frame].open = -1;
        if (open_[i].tag == Tag::A) --linkDepth_;
    }
    open_.resize(at);
    openTags_.resize(at);
    f.open = -1;
}

bool Renderer::onlyColumnsSince(std::size_t offset) const
{
    // A table without rows can go when it wrote only its columns; a caption or stray
    // text in it is the reader's.
    std::string_view rest = std::string_view(out_).substr(std::min(offset, out_.size()));
    while (!rest.empty()) {
        if (rest.substr(0, 4) != "<col" || (rest.size() > 4 && rest[4] != '/' && rest[4] != ' ')) return false;
        std::size_t end = rest.find("/>");
        if (end == std::string_view::npos) return false;
        rest.remove_prefix(end + 2);
    }
    return true;
}

bool Renderer::isEmptyElement(const Frame& f) const
{
    // The element's start tag is the last thing written.
    return out_.size() >= f.startOffset && out_.find('>', f.startOffset) == out_.size() - 1;
}

void Renderer::exit()
{
    Frame& f = frames_[depth_ - 1];
    exitFrame(f);
    f.open = -1;
    resolver_.pop();
    --depth_;
    // An inline that is still open around a just-closed one re-opens lazily; nothing to do.
}

std::string_view Renderer::currentLanguage() const
{
    // The language of the innermost ancestor that states one, else the document's.
    for (std::size_t i = depth_ - 1; i-- > 0;)
        if (!frames_[i].language.empty()) return frames_[i].language;
    return language_;
}

bool Renderer::insideLink(int frame) const
{
    for (int i = frame - 1; i >= 0; --i) {
        if (frames_[i].link) return true;
        // A note is written apart from its marker's link: its own links stay links.
        if (frames_[i].kind == FoKind::FootnoteBody && frames_[i].footnote >= 0) return false;
    }
    return false;
}

std::string Renderer::resolveLink(pugi::xml_node node)
{
    std::string_view internal = node.attribute("internal-destination").value();
    std::string_view external = node.attribute("external-destination").value();
    LinkTargets targets{settings_.idLocations.get(), fileName_, &documentIds_, nullptr};
    std::string href = linkHref(internal, external, targets);
    if (!href.empty() || (internal.empty() && external.empty())) return href;
    if (!foldedIdsBuilt_) {
        // Built once, on the first link that misses: it may miss by letter case only.
        foldedIdsBuilt_ = true;
        for (const std::string& id : documentIds_) foldedIds_.emplace(foldCase(id), id);
        if (settings_.idLocations)
            for (const auto& [id, file] : settings_.idLocations->fileOf) foldedIds_.emplace(foldCase(id), id);
    }
    targets.foldedIds = &foldedIds_;
    return linkHref(internal, external, targets);
}

void Renderer::considerTitle(const Frame& f)
{
    const ComputedValues& v = resolver_.top();
    bool heading = v[index(P::FontSize)].number >= bodyValues_[index(P::FontSize)].number * 1.15 ||
                   v[index(P::FontWeight)].number >= 700;
    if (!heading) return;
    std::string text;
    collectText(f.node, text, 300);
    if (!text.empty()) title_ = std::move(text);
}

std::string Renderer::render()
{
    std::string head, body, tail;
    render(head, body, tail);
    head += body;
    head += tail;
    return head;
}

void Renderer::render(std::string& head, std::string& body, std::string& tail)
{
    scan();
    out_.reserve(std::max<std::size_t>(1 << 16, expectedBytes_));
    open_.clear();
    openTags_.clear();
    bodyValues_ = resolver_.initialValues();
    // The body is the outermost box.
    open_.push_back({Tag::Body, -1});
    openTags_.push_back(Tag::Body);
    struct Emitter {
        Renderer& r;
        bool enter(pugi::xml_node node, FoKind kind)
        {
            r.enter(node, kind);
            return roleOf(kind) != Role::Leaf;
        }
        void exit(pugi::xml_node, FoKind) { r.exit(); }
        void text(std::string_view data) { r.text(data); }
    } emitter{*this};
    walkFlows(root_, emitter);
    closeInlines();
    while (open_.size() > 1) closeTop();
    for (const std::string& id : pendingAnchors_) {
        out_ += "<div id=\"";
        appendEscapedAttribute(out_, id);
        out_ += "\"></div>";
    }
    pendingAnchors_.clear();
    if (!notes_.empty()) {
        std::size_t classId = styles_.classFor("margin-top:2em;border-top:1px solid #808080");
        out_ += "<div class=\"";
        StyleSheet::appendClassName(out_, classId);
        out_ += "\">";
        out_ += notes_;
        out_ += "</div>";
    }
    if (out_.empty()) out_ = "<div></div>";  // body needs a block

    if (settings_.secondFlag) assembleDocument(head, tail);
    body = std::move(out_);
}

void Renderer::assembleDocument(std::string& doc, std::string& tail)
{
    std::string lang = settings_.language.toUtf8();
    if (!isLanguageTag(lang)) lang = language_;
    if (!isLanguageTag(lang)) lang = "en";
    std::string title = title_;
    if (title.empty()) title = settings_.chapterId.toUtf8();
    if (title.empty()) title = "Untitled";

    doc += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n"
           "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"";
    appendEscapedAttribute(doc, lang);
    doc += "\">\n<head>\n<title>";
    appendEscapedText(doc, title);
    doc += "</title>\n<style type=\"text/css\">\n";
    std::string body;
    CssBase base;
    base.values = &resolver_.initialValues();
    base.initial = &resolver_.initialValues();
    appendDeclarations(body, bodyValues_, base, CssRole::Body);
    if (!body.empty() && body.back() == ';') body.pop_back();
    if (!body.empty()) {
        doc += "body{";
        doc += body;
        doc += "}\n";
    }
    // Headings look exactly as their classes say; without our CSS, like headings.
    if (headingsWritten_) doc += "h1,h2,h3,h4,h5,h6{margin:0;font-size:1em;font-weight:inherit}\n";
    styles_.write(doc);
    doc += "</style>\n</head>\n<body>";
    tail = "</body>\n</html>\n";
}

}  // namespace HTML
