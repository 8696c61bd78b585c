#include "render/Renderer.h"

#include "output/HtmlText.h"
#include "render/CssMapping.h"
#include "render/FoIterator.h"
#include "render/Links.h"

#include <core/LanguageTag.h>

#include <algorithm>
#include <climits>

namespace HTML {

namespace {

using P = PropertyId;

// Calls `visit` with the id of the element and of each element inside it, in document order.
template <typename Visit>
void forEachId(pugi::xml_node element, const WholeElements& wholes, Visit visit)
{
    std::vector<pugi::xml_node> stack{element};
    while (!stack.empty()) {
        pugi::xml_node n = stack.back();
        stack.pop_back();
        if (n.type() != pugi::node_element) continue;
        if (const char* id = n.attribute("id").value(); *id) visit(std::string_view(id));
        for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling()) stack.push_back(wholes.resolve(c));
    }
}

}  // namespace

Renderer::Renderer(pugi::xml_node root, const HtmlOuptSettings& settings, const WholeElements* wholes,
                   RenderMemos* memos)
    : root_(root), ownMemos_(memos ? nullptr : std::make_unique<RenderMemos>(false)),
      c_(root, settings, wholes ? *wholes : noWholes_, memos ? *memos : *ownMemos_)
{
    // The caller's language is the document's (it goes on <html>), so an element in another
    // one must say so, even the first that states a language.
    language_ = Core::normalizedLanguageTag(settings.language.toUtf8());
}

void Renderer::scan()
{
    struct Open {
        std::size_t number;
        bool holds;
        std::size_t text;
        std::uint8_t blockDepth;
        bool url = false;
    };
    std::vector<Open> open;
    FoIterator it(root_, c_.wholes, kinds_, false);
    for (FoEvent e; it.next(e);) {
        switch (e.type) {
        case FoEvent::Type::Enter: {
            std::size_t number = facts_.size();
            facts_.push_back({});
            if (const char* id = e.node.attribute("id").value(); *id) c_.ids.addDocumentId(id);
            open.push_back({number, false, 0, 0, false});
            if (roleOf(e.kind) == Role::Leaf) it.skipContent();
            break;
        }
        case FoEvent::Type::Exit: {
            Open done = open.back();
            open.pop_back();
            facts_[done.number] = {done.holds, static_cast<std::uint32_t>(std::min<std::size_t>(done.text, UINT32_MAX)),
                                   done.blockDepth, done.url};
            if (open.empty() || e.kind == FoKind::FootnoteBody) break;
            // A footnote body moves to the end of the file; it does not split its paragraph.
            if (done.holds || isBlockLevel(e.kind)) open.back().holds = true;
            open.back().text += done.text;
            if (!isBlockLevel(e.kind)) open.back().url = open.back().url || done.url;
            int depth = done.blockDepth + (isBlockLevel(e.kind) ? 1 : 0);
            open.back().blockDepth =
                static_cast<std::uint8_t>(std::max<int>(open.back().blockDepth, std::min(depth, 255)));
            break;
        }
        case FoEvent::Type::Text:
            if (!open.empty()) {
                open.back().text += e.text.size();
                if (!open.back().url && e.text.find("://") != std::string_view::npos) open.back().url = true;
            }
            break;
        case FoEvent::Type::Dropped:
            forEachId(e.node, c_.wholes, [&](std::string_view id) { c_.ids.addDocumentId(id); });
            break;
        }
    }
}

void Renderer::collectAttributes(pugi::xml_node node)
{
    c_.attributes.clear();
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        std::string_view name = a.name();
        std::size_t colon = name.find(':');
        if (colon != std::string_view::npos && name != "xml:lang") continue;  // fox:, xmlns: and the like
        c_.attributes.push_back({name, a.value()});
    }
}

std::string_view Renderer::currentLanguage() const
{
    // The language of the innermost ancestor that states one, else the document's.
    for (std::size_t i = c_.frames.depth() - 1; i-- > 0;)
        if (!c_.frames[i].language.empty()) return c_.frames[i].language;
    return language_;
}

void Renderer::noteLanguage(Frame& f)
{
    // 7.31.24: the document's language is the caller's, else the first one given; an element
    // whose language differs from its parent's says so with xml:lang. A flow compares the
    // language it inherits too: the page-sequence that states it writes no element of its own.
    const PropertyResolver& resolver = c_.resolver;
    const bool ownLanguage = resolver.specifiedOnTop(P::Language) || resolver.specifiedOnTop(P::Country) ||
                             !c_.ownAttribute("xml:lang").empty();
    if ((!ownLanguage && f.kind != FoKind::Flow) || resolver.language().empty()) return;
    const PropertyValue& country = resolver.top()[index(P::Country)];
    const bool statesCountry =
        (resolver.specifiedOnTop(P::Country) || !ownLanguage) && country.kind == PropertyValue::Kind::Keyword;
    std::string lang =
        Core::languageWithCountry(resolver.language(), statesCountry ? country.text : std::string_view());
    if (language_.empty())
        language_ = lang;
    else if (!lang.empty() && lang != currentLanguage() && f.kind != FoKind::PageSequence && f.kind != FoKind::Root)
        f.language = lang;
}

void Renderer::enter(pugi::xml_node node, FoKind kind)
{
    std::size_t number = elementCounter_++;
    // Anything but the table after a caption: the caption keeps its place in the order.
    if (c_.captions.owner() >= 0 && c_.captions.owner() == static_cast<int>(c_.frames.depth()) - 1 &&
        kind != FoKind::Table)
        c_.captions.flushWaiting();
    Frame& f = c_.frames.push();
    f.reset(node, kind, number < facts_.size() ? facts_[number] : ElementFacts{});
    if (c_.frames.depth() > 1) {
        const Frame& parent = c_.frames[c_.frames.depth() - 2];
        f.inFlowArea = parent.kind == FoKind::Flow || (!isReferenceArea(parent.kind) && parent.inFlowArea);
    } else {
        f.inFlowArea = true;
    }

    collectAttributes(node);
    const ComputedValues* column = kind == FoKind::TableCell ? c_.tables.columnForCell() : nullptr;
    BoxRole boxRole = f.role == Role::Block ? BoxRole::Block : BoxRole::Inline;
    if (kind == FoKind::ListBlock) boxRole = BoxRole::ListBlock;
    if (kind == FoKind::Flow || kind == FoKind::Root || kind == FoKind::PageSequence) boxRole = BoxRole::Block;
    c_.resolver.push(c_.attributes, boxRole, column);
    const std::string_view id = c_.ownAttribute("id");
    f.id = c_.ids.take(id);
    c_.headings.enter(c_.frames.indexOf(f), id);

    const ComputedValues& v = c_.resolver.top();
    const int self = c_.frames.indexOf(f);
    f.childStartIndent = isReferenceArea(kind) ? 0 : c_.screenIndent(self, v[index(P::StartIndent)].number, true);
    f.childEndIndent = isReferenceArea(kind) ? 0 : c_.screenIndent(self, v[index(P::EndIndent)].number, false);
    noteLanguage(f);

    switch (kind) {
    case FoKind::Flow:
        c_.blocks.enterFlow(f);
        break;
    case FoKind::FootnoteBody:
        if (c_.footnotes.takesBody(f))
            c_.footnotes.enterBody(f);
        else
            c_.blocks.enter(f);
        break;
    case FoKind::TableCaption:
        if (c_.captions.takes(f))
            c_.captions.enter(f);
        else
            c_.blocks.enter(f);
        break;
    case FoKind::Character:
        c_.inlines.character(f);
        break;
    case FoKind::Leader:
        c_.inlines.writeLeader(f);
        break;
    case FoKind::ExternalGraphic:
        c_.inlines.writeGraphic(f);
        break;
    case FoKind::InstreamForeignObject:
        c_.inlines.writeForeignObject(f);
        break;
    case FoKind::TableColumn:
        c_.tables.enterColumn();
        break;
    default:
        if (f.role == Role::Block)
            c_.blocks.enter(f);
        else if (f.role == Role::Inline)
            c_.inlines.enter(f);
        break;
    }
    // An id that no element took: an empty anchor where it stands.
    if ((f.role == Role::Leaf || f.role == Role::Transparent) && !f.id.empty()) c_.inlines.writeAnchor(f);
}

void Renderer::exit()
{
    Frame& f = c_.frames.top();
    if (f.kind == FoKind::FootnoteBody && f.footnote >= 0) {
        c_.footnotes.exitBody(f);
    } else if (f.kind == FoKind::TableCaption && f.element && f.tag == Tag::Caption) {
        c_.captions.exit(f);
    } else {
        if (c_.frames.indexOf(f) == c_.captions.owner()) c_.captions.flushWaiting();
        if (f.role == Role::Block && f.element)
            c_.blocks.exit(f);
        else if (f.role == Role::Inline && f.element)
            c_.inlines.exit(f);
        else if (f.kind == FoKind::Flow)
            c_.blocks.exitFlow(f);
    }
    f.open = -1;
    c_.headings.exit(c_.frames.indexOf(f));
    c_.resolver.pop();
    c_.frames.pop();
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
    XhtmlWriter& out = c_.out;
    out.out.reserve(std::max<std::size_t>(1 << 16, expectedBytes_));
    c_.bodyValues = c_.resolver.initialValues();
    // The body is the outermost box.
    out.restart(Tag::Body);
    if (c_.sections.isWholeDocument()) {
        // A chapter: the whole document is its section.
        c_.sections.appendAttributes(c_.sections.chapterId(), out.extraAttributes);
        out.openElement(Tag::Section, -1, 0, {}, {});
    }
    FoIterator it(root_, c_.wholes, kinds_, true);
    for (FoEvent e; it.next(e);) {
        switch (e.type) {
        case FoEvent::Type::Enter:
            enter(e.node, e.kind);
            if (roleOf(e.kind) == Role::Leaf) it.skipContent();
            break;
        case FoEvent::Type::Exit:
            exit();
            break;
        case FoEvent::Type::Text:
            c_.inlines.text(e.text);
            break;
        case FoEvent::Type::Dropped:
            // Whatever links to the dropped object or into it lands where it stood.
            if (c_.frames.empty()) break;
            forEachId(e.node, c_.wholes, [&](std::string_view id) { c_.inlines.writeAnchor(c_.ids.take(id)); });
            if (e.kind == FoKind::PageNumberCitation || e.kind == FoKind::PageNumberCitationLast)
                c_.inlines.dropPageCitation();
            break;
        }
    }
    out.closeInlines();
    while (out.openCount() > 1) out.closeTop();
    c_.inlines.writeKeptAnchors();
    c_.footnotes.writeNotes(out.out);
    if (out.out.empty()) out.out = "<div></div>";  // body needs a block

    if (c_.settings.secondFlag) assembleDocument(head, tail);
    body = std::move(out.out);
}

void Renderer::assembleDocument(std::string& doc, std::string& tail)
{
    std::string lang = Core::normalizedLanguageTag(c_.settings.language.toUtf8());
    if (lang.empty()) lang = language_;
    if (lang.empty()) lang = "en";
    std::string title = c_.blocks.title();
    if (title.empty()) title = c_.settings.chapterId.toUtf8();
    if (title.empty()) title = "Untitled";

    doc += documentStart(c_.settings.form, lang);
    doc += "\n<head>\n<title>";
    appendEscapedText(doc, title);
    doc += "</title>\n<style type=\"text/css\">\n";
    std::string body;
    CssBase base;
    base.values = &c_.resolver.initialValues();
    base.initial = &c_.resolver.initialValues();
    appendDeclarations(body, c_.bodyValues, base, CssRole::Body);
    if (!body.empty() && body.back() == ';') body.pop_back();
    if (!body.empty()) {
        doc += "body{";
        doc += body;
        doc += "}\n";
    }
    // Headings look exactly as their classes say; without our CSS, like headings.
    if (c_.blocks.headingsWritten()) doc += "h1,h2,h3,h4,h5,h6{margin:0;font-size:1em;font-weight:inherit}\n";
    // Lists show the labels the document writes, nothing of their own.
    if (c_.blocks.listsWritten()) doc += "ul,ol{margin:0;padding:0;list-style:none}\n";
    if (c_.blocks.termListsWritten()) doc += "dl,dd{margin:0}\n";
    // Header cells look as their classes say, like the data cells they were.
    if (c_.tables.headerCellsWritten()) doc += "th{font-weight:inherit;text-align:inherit;vertical-align:top}\n";
    c_.styles.write(doc);
    doc += "</style>\n</head>\n<body>";
    tail = "</body>\n</html>\n";
}

}  // namespace HTML
