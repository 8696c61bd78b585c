#include "render/Renderer.h"

#include "output/HtmlText.h"
#include "render/CssMapping.h"
#include "render/FlowWalker.h"
#include "render/Links.h"
#include "render/PageGeometry.h"

#include <algorithm>
#include <cmath>

namespace HTML {

namespace {

using P = PropertyId;

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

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
    case FoKind::Block: case FoKind::BlockContainer: case FoKind::ListBlock: case FoKind::ListItem:
    case FoKind::ListItemLabel: case FoKind::ListItemBody: case FoKind::TableAndCaption: case FoKind::TableCaption:
    case FoKind::Table: case FoKind::TableHeader: case FoKind::TableFooter: case FoKind::TableBody: case FoKind::TableRow:
    case FoKind::TableCell: case FoKind::Float: case FoKind::InlineContainer: case FoKind::FootnoteBody:
        return true;
    default:
        return false;
    }
}

Renderer::Role Renderer::roleOf(FoKind kind)
{
    if (isBlockLevel(kind)) return Role::Block;
    switch (kind) {
    case FoKind::Inline: case FoKind::Wrapper: case FoKind::BasicLink: case FoKind::BidiOverride: case FoKind::Footnote:
        return Role::Inline;
    case FoKind::Character: case FoKind::ExternalGraphic: case FoKind::InstreamForeignObject: case FoKind::Leader:
        return Role::Leaf;
    default:
        return Role::Transparent;
    }
}

void Renderer::scan()
{
    struct Scanner {
        Renderer& r;
        std::vector<std::pair<std::size_t, bool>> open;   // element number, holds a block
        bool enter(pugi::xml_node node, FoKind kind)
        {
            std::size_t number = r.holdsBlock_.size();
            r.holdsBlock_.push_back(false);
            if (const char* id = node.attribute("id").value(); *id) r.documentIds_.emplace(id);
            open.emplace_back(number, false);
            return roleOf(kind) != Role::Leaf;
        }
        void exit(pugi::xml_node, FoKind kind)
        {
            auto [number, holds] = open.back();
            open.pop_back();
            r.holdsBlock_[number] = holds;
            // A footnote body moves to the end of the file; it does not split its paragraph.
            if (!open.empty() && kind != FoKind::FootnoteBody && (holds || isBlockLevel(kind))) open.back().second = true;
        }
        void text(std::string_view) {}
    } scanner{*this, {}};
    walkFlows(root_, scanner);
}

void Renderer::collectAttributes(pugi::xml_node node)
{
    attributes_.clear();
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        std::string_view name = a.name();
        std::size_t colon = name.find(':');
        if (colon != std::string_view::npos && name != "xml:lang") continue;   // fox:, xmlns: and the like
        attributes_.push_back({name, a.value()});
    }
}

std::string Renderer::takeId(pugi::xml_node node)
{
    const char* raw = node.attribute("id").value();
    if (!*raw) return {};
    std::string id = xhtmlId(raw);
    if (!writtenIds_.insert(id).second) return {};   // only the first occurrence keeps it
    return id;
}

int Renderer::cssParent(int frame, bool blockLevel) const
{
    for (int i = frame - 1; i >= 0; --i) {
        const Frame& f = frames_[i];
        if (!f.element) continue;
        if (blockLevel && f.role != Role::Block && f.kind != FoKind::Flow) continue;
        return i;
    }
    return -1;
}

std::size_t Renderer::classOf(int frameIndex, bool blockLevel, CssRole role)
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
    declarations_.clear();
    appendDeclarations(declarations_, resolver_.top(), base, role);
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
    if (!id.empty()) {
        out_ += " id=\"";
        appendEscapedAttribute(out_, id);
        out_ += '"';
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
}

bool Renderer::ensureInline()
{
    if (open_.empty()) return false;
    if (!mayContainText(open_.back().tag)) {
        if (!mayOpen(openTags_.data(), openTags_.data() + openTags_.size(), Tag::P)) return false;
        openElement(Tag::P, -1, 0, {}, {});
    }
    if (!reopenPending_) return true;
    reopenPending_ = false;
    std::size_t first = depth_;
    while (first > 0 && frames_[first - 1].role == Role::Inline) --first;
    // A block inside a link: its paragraph gets a piece of the link too.
    if (linkDepth_ == 0) {
        for (std::size_t i = first; i-- > 0;) {
            Frame& link = frames_[i];
            if (!link.link) continue;
            if (link.open < 0 && mayOpen(openTags_.data(), openTags_.data() + openTags_.size(), Tag::A))
                openElement(Tag::A, static_cast<int>(i), 0, {}, link.href);
            break;
        }
    }
    for (std::size_t i = first; i < depth_; ++i) {
        Frame& f = frames_[i];
        if (!f.element || f.open >= 0) continue;
        Tag tag = f.tag;
        if (tag == Tag::A && linkDepth_ > 0) tag = Tag::Span;   // no a inside an a
        if (!mayOpen(openTags_.data(), openTags_.data() + openTags_.size(), tag)) continue;
        // A space pending before the inline goes before its start tag.
        if (pendingSpace_) {
            out_ += ' ';
            pendingSpace_ = false;
        }
        openElement(tag, static_cast<int>(i), f.classId, f.id, f.href);
        f.id.clear();   // the first piece carries the id
    }
    return true;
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
                if (c == '\t') out_.append(8, ' ');
                else if (c == '\n' && preserveLinefeeds) out_ += '\n';
                else if (c != '\r') out_ += ' ';
                lineStart_ = c == '\n';
                ++i;
                continue;
            }
            if (c == '\n' && (linefeeds.is("ignore") || linefeeds.is("treat-as-zero-width-space"))) { ++i; continue; }
            if (!lineStart_) pendingSpace_ = true;
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < data.size() && !isXmlSpace(data[end])) ++end;
        if (!ensureInline()) return;
        if (pendingSpace_) {
            out_ += ' ';
            pendingSpace_ = false;
        }
        appendEscapedText(out_, data.substr(i, end - i));
        lineStart_ = false;
        i = end;
    }
}

void Renderer::writeAnchor(Frame& f)
{
    if (f.id.empty() || open_.empty()) return;
    Tag tag = mayOpen(openTags_.data(), openTags_.data() + openTags_.size(), Tag::Div) ? Tag::Div : Tag::Span;
    if (tag == Tag::Span && !ensureInline()) return;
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
    if (depth_ == frames_.size()) frames_.emplace_back();
    Frame& f = frames_[depth_];
    int self = static_cast<int>(depth_);
    ++depth_;
    f.node = node;
    f.next = {};
    f.kind = kind;
    f.role = roleOf(kind);
    f.element = false;
    f.link = false;
    f.classId = 0;
    f.open = -1;
    f.base = -1;
    f.href.clear();
    f.containsBlock = number < holdsBlock_.size() && holdsBlock_[number];

    collectAttributes(node);
    BoxRole boxRole = f.role == Role::Block ? BoxRole::Block : BoxRole::Inline;
    if (kind == FoKind::ListBlock) boxRole = BoxRole::ListBlock;
    if (kind == FoKind::Flow || kind == FoKind::Root || kind == FoKind::PageSequence) boxRole = BoxRole::Block;
    resolver_.push(attributes_, boxRole);
    f.id = takeId(node);

    const ComputedValues& v = resolver_.top();
    f.childStartIndent = isReferenceArea(kind) ? 0 : v[index(P::StartIndent)].number;
    f.childEndIndent = isReferenceArea(kind) ? 0 : v[index(P::EndIndent)].number;
    if (language_.empty() && !resolver_.language().empty()) language_ = resolver_.language();

    switch (f.role) {
    case Role::Block: enterBlock(f); break;
    case Role::Inline: enterInline(f); break;
    case Role::Leaf:
        if (kind == FoKind::Character) text(node.attribute("character").value());
        else if (kind == FoKind::Leader) {
            if (!lineStart_) pendingSpace_ = true;
        } else if (kind == FoKind::ExternalGraphic) writeGraphic(f);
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
            std::size_t classId = classOf(self, true, CssRole::Block);
            if (classId && mayOpen(openTags_.data(), openTags_.data() + openTags_.size(), Tag::Div)) {
                closeInlines();
                f.element = true;
                f.classId = classId;
                f.tag = Tag::Div;
                f.childStartIndent = v[index(P::StartIndent)].number;
                f.childEndIndent = v[index(P::EndIndent)].number;
                openElement(Tag::Div, self, classId, f.id, {});
                f.id.clear();
            }
        }
        if (!f.id.empty()) writeAnchor(f);
        break;
    case Role::Skip: break;
    }
}

void Renderer::enterBlock(Frame& f)
{
    int self = static_cast<int>(&f - frames_.data());
    closeInlines();
    Tag tag = f.containsBlock ? Tag::Div : Tag::P;
    if (!mayOpen(openTags_.data(), openTags_.data() + openTags_.size(), tag)) {
        // Nowhere to put a block here (a malformed table, say): keep the content only.
        f.role = Role::Transparent;
        if (!f.id.empty()) writeAnchor(f);
        return;
    }
    f.tag = tag;
    f.element = true;
    f.classId = classOf(self, true, CssRole::Block);
    if (title_.empty()) considerTitle(f);
    f.startOffset = out_.size();
    bool hadId = !f.id.empty();
    openElement(tag, self, f.classId, f.id, {});
    f.id.clear();
    f.contentOffset = hadId ? std::string::npos : out_.size();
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
        // bdo needs dir; the direction property says which (7.29.1).
        f.element = true;
    }
    f.element = f.element || f.classId != 0 || f.link || !f.id.empty();
    if (f.element) reopenPending_ = true;
}

void Renderer::exitFrame(Frame& f)
{
    if (f.role == Role::Block && f.element) {
        closeInlines();
        reopenPending_ = true;   // inlines around the block continue after it
        if (f.open < 0) return;
        // An empty block with no id and no spacing makes no box (nothing to show).
        bool empty = out_.size() == f.contentOffset;
        if (empty && f.classId == 0) {
            out_.resize(f.startOffset);
            open_.pop_back();
            openTags_.pop_back();
            f.open = -1;
            return;
        }
        closeDownTo(f.open);
        return;
    }
    if (f.role == Role::Inline && f.element) {
        if (f.open < 0 && !f.id.empty()) ensureInline();   // an empty inline still carries its id
        if (f.open >= 0) closeDownTo(f.open);
        return;
    }
    if (f.kind == FoKind::Flow && f.element) {
        closeInlines();
        if (f.open >= 0) closeDownTo(f.open);
    }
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

bool Renderer::insideLink(int frame) const
{
    for (int i = frame - 1; i >= 0; --i)
        if (frames_[i].link) return true;
    return false;
}

std::string Renderer::resolveLink(pugi::xml_node node) const
{
    LinkTargets targets{settings_.idLocations.get(), fileName_, &documentIds_};
    return linkHref(node.attribute("internal-destination").value(), node.attribute("external-destination").value(), targets);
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
    scan();
    out_.reserve(1 << 16);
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
    if (out_.empty()) out_ = "<div></div>";   // body needs a block

    if (!settings_.secondFlag) return std::move(out_);
    return assembleDocument();
}

std::string Renderer::assembleDocument()
{
    std::string lang = settings_.language.toUtf8();
    if (!isLanguageTag(lang)) lang = language_;
    if (!isLanguageTag(lang)) lang = "en";
    std::string title = title_;
    if (title.empty()) title = settings_.chapterId.toUtf8();
    if (title.empty()) title = "Untitled";

    std::string doc;
    doc.reserve(out_.size() + 4096);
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
    styles_.write(doc);
    doc += "</style>\n</head>\n<body>";
    doc += out_;
    doc += "</body>\n</html>\n";
    return doc;
}

}  // namespace HTML
