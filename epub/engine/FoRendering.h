#pragma once

#include "engine/ChapterNames.h"
#include "engine/DroppedContent.h"

#include <core/SmartPtr.h>
#include <core/String.h>
#include <core/io/MemoryStream.h>
#include <html/HTMLEngine.h>
#include <xml/Dom.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace EPUB::engine {

// What every rendering call of one conversion shares.
struct RenderContext {
    Core::String language;
    Core::SmartPtr<HTML::IdLocations> idLocations;  // one per conversion, for all chapters
    DroppedContent* dropped = nullptr;              // told what the renderer left out
    HTML::DocumentForm form = HTML::DocumentForm::Xhtml11;

    // The extension of the content files of that form.
    std::string_view fileExtension() const
    {
        return form == HTML::DocumentForm::Xhtml5 ? kXhtmlExtension : kHtmlExtension;
    }
    // The source document's body width in points, which the chapters' wrapper page would
    // otherwise replace; 0 leaves each rendered document its own.
    double bodyWidth = 0;
    // The bytes the source tree was parsed from, which outlive every chapter and which
    // nothing edits while chapters render: the renderer's memos keep views of what lies in
    // them.
    std::string_view sourceText;
    // The caller's warning callback, called on the caller's thread only; may be empty.
    std::function<void(const std::string&)> warning;
};

// Tells the user when a rendered content file came out over kMaxContentFileBytes: content
// that may not be cut (one paragraph, list item or table row) larger than a reader opens whole.
void warnIfTooLarge(const Core::String& fileName, std::size_t bytes, const RenderContext& context);

// The body width of the document's first simple-page-master, as the renderer measures it.
double sourceBodyWidth(const Xml::Element* root);

// Renders the FO document in `fo` as the XHTML file `fileName` into the empty `xhtml`, and
// tells what the XHTML could not show, for the package. A renderer failure is re-raised
// naming the file, so the user learns which chapter broke.
HTML::RenderedFacts renderFoToHtml(Core::SmartPtr<Core::IO::MemoryStream> fo,
                                   Core::SmartPtr<Core::IO::MemoryStream> xhtml, const Core::String& fileName,
                                   const RenderContext& context, const Core::String& chapterId = Core::String());
// Renders a chapter cut from the engine's tree: `fo`, its wrapped markup, with `wholes`, the
// elements it takes whole, read where they lie (HTMLEngine's part form). `expectedBytes` of
// XHTML, the plan's estimate, size the output. `session`: the rendering thread's, kept
// from one part to the next.
HTML::RenderedFacts renderPartToHtml(std::string_view fo, const std::vector<Xml::ElementView>& wholes,
                                     std::size_t expectedBytes, Core::SmartPtr<Core::IO::MemoryStream> xhtml,
                                     const Core::String& fileName, const RenderContext& context,
                                     const Core::String& chapterId, HTML::RenderSession& session);
// Renders the engine's own tree below `root` (the whole document) where it lies, as the file
// `fileName`; `sourceBytes` is the size of the document's text.
HTML::RenderedFacts renderTreeToHtml(Xml::ElementView root, std::size_t sourceBytes,
                                     Core::SmartPtr<Core::IO::MemoryStream> xhtml, const Core::String& fileName,
                                     const RenderContext& context);

}  // namespace EPUB::engine
