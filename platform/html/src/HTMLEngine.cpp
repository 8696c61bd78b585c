#include <html/HTMLEngine.h>

#include "reader/FoDocument.h"
#include "render/Renderer.h"

namespace HTML {

void HTMLEngine::generateHTML(Core::SmartPtr<Core::IO::Stream> in, Core::SmartPtr<Core::IO::Stream> out,
                              HtmlOuptSettings settings)
{
    if (!in || !out) Core::throwNullPointer();
    FoDocument document(in);
    Renderer renderer(document.root(), settings);
    renderer.expectBytes(document.byteCount() / 2);
    std::string head, body, tail;
    renderer.render(head, body, tail);
    out->write(head.data(), head.size());
    out->write(body.data(), body.size());
    out->write(tail.data(), tail.size());
}

}  // namespace HTML
