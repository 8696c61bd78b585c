/*
 * Wraps the HTML engine's three ways of rendering (from a stream, from a part with whole elements,
 * from the tree) so that they share one set of settings and one form of error. Each call builds
 * its settings from the conversion's RenderContext and runs inside namingTheFile. The body width
 * in that context is a figure that sourceBodyWidth can supply, and warnIfTooLarge checks the size
 * of a finished file.
 */
#include "engine/FoRendering.h"

#include "engine/ChapterPlan.h"
#include "engine/FoTree.h"

#include <core/Exception.h>

#include <string>

namespace EPUB::engine {

namespace {

// The chapter id is set only when there is one, so a document rendered without it keeps the
// settings' default.
HTML::HtmlOuptSettings settingsFor(const Core::String& fileName, const RenderContext& context,
                                   const Core::String& chapterId)
{
    HTML::HtmlOuptSettings settings;
    settings.firstFlag = false;
    if (!chapterId.empty()) settings.chapterId = chapterId;
    settings.secondFlag = true;
    settings.form = context.form;
    settings.fileName = fileName;
    settings.idLocations = context.idLocations;
    settings.language = context.language;
    // The callback captures the pointer itself, not the context, so the DroppedContent must live
    // as long as the settings are in use.
    if (DroppedContent* dropped = context.dropped)
        settings.droppedContent = [dropped](const std::string& what) { dropped->add(what); };
    settings.bodyWidth = context.bodyWidth;
    return settings;
}

// A renderer failure is re-raised naming the file, so the user learns which chapter broke.
template <class Render>
HTML::RenderedFacts namingTheFile(const Core::String& fileName, Render render)
{
    // Only Core::Exception is caught and reworded; any other exception passes through unchanged.
    try {
        return render();
    } catch (const Core::Exception& failure) {
        throw Core::Exception("could not render OEBPS/" + fileName.toUtf8() + ": " + failure.message());
    }
}

}  // namespace

// Returns 0 when there is no page master, which in RenderContext leaves each document its own
// width. The root must not be null, since firstChildNamed dereferences it.
double sourceBodyWidth(const Xml::Element* root)
{
    const Xml::Element* set = firstChildNamed(root, "layout-master-set");
    const Xml::Element* master = set ? firstChildNamed(set, "simple-page-master") : nullptr;
    if (!master) return 0;
    // A page master without a region-body yields empty strings here, just as absent attributes
    // would.
    auto text = [](const Xml::Element* element, std::string_view name) {
        return element ? std::string(element->attributeUtf8(name)) : std::string();
    };
    const Xml::Element* body = firstChildNamed(master, "region-body");
    return HTML::bodyWidthOf(HTML::PageMasterLengths{
        text(master, "page-width"), text(master, "margin"), text(master, "margin-left"), text(master, "margin-right"),
        text(body, "margin"), text(body, "margin-left"), text(body, "margin-right")});
}

void warnIfTooLarge(const Core::String& fileName, std::size_t bytes, const RenderContext& context)
{
    // A file of exactly the limit draws no warning. The message divides by 1000 and drops the
    // rest, so a limit of 300500 would read as 300 KB.
    if (bytes <= kMaxContentFileBytes || !context.warning) return;
    context.warning("OEBPS/" + fileName.toUtf8() + " has " + std::to_string(bytes) + " bytes, more than the " +
                    std::to_string(kMaxContentFileBytes / 1000) +
                    " KB readers open whole: it holds a paragraph, list item or table row too large to cut");
}

HTML::RenderedFacts renderFoToHtml(Core::SmartPtr<Core::IO::MemoryStream> fo,
                                   Core::SmartPtr<Core::IO::MemoryStream> xhtml, const Core::String& fileName,
                                   const RenderContext& context, const Core::String& chapterId)
{
    return namingTheFile(
        fileName, [&] { return HTML::HTMLEngine::generateHTML(fo, xhtml, settingsFor(fileName, context, chapterId)); });
}

HTML::RenderedFacts renderPartToHtml(std::string_view fo, const std::vector<Xml::ElementView>& wholes,
                                     std::size_t expectedBytes, Core::SmartPtr<Core::IO::MemoryStream> xhtml,
                                     const Core::String& fileName, const RenderContext& context,
                                     const Core::String& chapterId, HTML::RenderSession& session)
{
    // Set before the rendering starts, because the session is kept between parts and its memos may
    // view only text that outlives them all.
    session.setLastingText(context.sourceText);
    return namingTheFile(fileName, [&] {
        return HTML::HTMLEngine::generateHTML(fo, wholes, expectedBytes, xhtml,
                                              settingsFor(fileName, context, chapterId), &session);
    });
}

HTML::RenderedFacts renderTreeToHtml(Xml::ElementView root, std::size_t sourceBytes,
                                     Core::SmartPtr<Core::IO::MemoryStream> xhtml, const Core::String& fileName,
                                     const RenderContext& context)
{
    return namingTheFile(fileName, [&] {
        return HTML::HTMLEngine::generateHTML(root, sourceBytes, xhtml, settingsFor(fileName, context, Core::String()));
    });
}

}  // namespace EPUB::engine
