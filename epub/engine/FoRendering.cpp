#include "engine/FoRendering.h"

#include <core/Exception.h>

namespace EPUB::engine {

void renderFoToHtml(Core::SmartPtr<Core::IO::MemoryStream> fo, Core::SmartPtr<Core::IO::MemoryStream> xhtml,
                    const Core::String& fileName, const RenderContext& context, const Core::String& chapterId)
{
    HTML::HtmlOuptSettings settings;
    settings.firstFlag = false;
    if (!chapterId.empty()) settings.chapterId = chapterId;
    settings.secondFlag = true;
    settings.fileName = fileName;
    settings.idLocations = context.idLocations;
    settings.language = context.language;
    try {
        HTML::HTMLEngine::generateHTML(fo, xhtml, settings);
    } catch (const Core::Exception& failure) {
        throw Core::Exception("could not render OEBPS/" + fileName.toUtf8() + ": " + failure.message());
    }
}

}  // namespace EPUB::engine
