#pragma once

#include <core/SmartPtr.h>
#include <core/String.h>
#include <core/io/MemoryStream.h>
#include <html/HTMLEngine.h>

namespace EPUB::engine {

// What every rendering call of one conversion shares.
struct RenderContext {
    Core::String language;
    Core::SmartPtr<HTML::IdLocations> idLocations;  // one per conversion, for all chapters
};

// Renders the FO document in `fo` as the XHTML file `fileName` into the empty `xhtml`.
// A renderer failure is re-raised naming the file, so the user learns which chapter broke.
void renderFoToHtml(Core::SmartPtr<Core::IO::MemoryStream> fo, Core::SmartPtr<Core::IO::MemoryStream> xhtml,
                    const Core::String& fileName, const RenderContext& context,
                    const Core::String& chapterId = Core::String());

}  // namespace EPUB::engine
