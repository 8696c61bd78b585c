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
    std::string xhtml = renderer.render();
    out->write(xhtml.data(), xhtml.size());
}

}  // namespace HTML
