/*
 * Turns XSL-FO into XHTML on a stream, whether the FO comes as a stream, a parsed tree, or markup
 * with marks for elements of another tree. The overloads differ in how they get a root node and a
 * size estimate, then all go through the same render(). The stream and markup forms parse into a
 * local FoDocument that has to live until that call returns, while the tree form reads the
 * caller's nodes in place.
 */
#include <html/HTMLEngine.h>

#include "reader/FoDocument.h"
#include "render/Renderer.h"

#include <core/io/MemoryStream.h>

namespace HTML {
namespace {

RenderedFacts render(pugi::xml_node root, std::size_t sourceBytes, Core::IO::Stream& out,
                     const HtmlOuptSettings& settings, const WholeElements* wholes = nullptr,
                     RenderSession* session = nullptr)
{
    Renderer renderer(root, settings, wholes, session ? &session->memos() : nullptr);
    renderer.expectBytes(sourceBytes / 2);
    std::string head, body, tail;
    renderer.render(head, body, tail);
    // Grown once: growing it write by write would hold the old and the new copy at once.
    if (auto* memory = dynamic_cast<Core::IO::MemoryStream*>(&out))
        memory->reserve(memory->length() + head.size() + body.size() + tail.size());
    // The first write comes after rendering has finished, so an exception thrown by the renderer
    // leaves `out` with nothing written to it.
    out.write(head.data(), head.size());
    out.write(body.data(), body.size());
    out.write(tail.data(), tail.size());
    return renderer.facts();
}

}  // namespace

RenderSession::RenderSession() : memos_(std::make_unique<RenderMemos>(true)) {}
// Defined here because the header only declares RenderMemos, and unique_ptr needs the complete
// type to delete it.
RenderSession::~RenderSession() = default;
void RenderSession::setLastingText(std::string_view lasting) { memos_->values.setLastingText(lasting); }

RenderedFacts HTMLEngine::generateHTML(Core::SmartPtr<Core::IO::Stream> in, Core::SmartPtr<Core::IO::Stream> out,
                                       HtmlOuptSettings settings)
{
    if (!in || !out) Core::throwNullPointer();
    FoDocument document(in);
    return render(document.root(), document.byteCount(), *out, settings);
}

RenderedFacts HTMLEngine::generateHTML(Xml::ElementView root, std::size_t sourceBytes,
                                       Core::SmartPtr<Core::IO::Stream> out, HtmlOuptSettings settings)
{
    if (!root || !out) Core::throwNullPointer();
    return render(pugi::xml_node(root.handle()), sourceBytes, *out, settings);
}

RenderedFacts HTMLEngine::generateHTML(std::string_view markup, const std::vector<Xml::ElementView>& wholes,
                                       std::size_t expectedBytes, Core::SmartPtr<Core::IO::Stream> out,
                                       HtmlOuptSettings settings, RenderSession* session)
{
    if (!out) Core::throwNullPointer();
    std::vector<pugi::xml_node> elements;
    elements.reserve(wholes.size());
    for (const Xml::ElementView& whole : wholes) elements.emplace_back(whole.handle());
    FoDocument document(markup, std::move(elements));
    // render() halves the size it is given, so the estimate is doubled first: 5000 expected bytes
    // go in as 10000 and reach expectBytes() as 5000.
    return render(document.root(), 2 * expectedBytes, *out, settings, &document.wholes(), session);
}

}  // namespace HTML
