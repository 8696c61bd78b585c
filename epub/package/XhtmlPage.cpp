/*
 * Assembles a page in memory from three pieces: the document start as raw text, head and body
 * through an XmlWriter, and the closing tag as raw text.
 */
#include "package/XhtmlPage.h"

#include <core/SmartPtr.h>
#include <core/io/MemoryStream.h>

namespace EPUB {

std::string xhtmlPage(HTML::DocumentForm form, const Core::String& title, const Core::String& language,
                      std::string_view css, const std::function<void(Core::IO::XmlWriter&)>& body)
{
    using namespace Core::IO;
    Core::SmartPtr<MemoryStream> stream = Core::makeObject<MemoryStream>();
    const std::string start = HTML::documentStart(form, language.toUtf8());
    stream->write(start.data(), start.size());
    {
        // The scope ends the writer before the closing tag is written to the same stream, which
        // keeps its output ahead of it.
        Core::SmartPtr<XmlWriter> writer = Core::makeObject<XmlWriter>(stream.get(), Encoding::UTF8, 6);
        writer->beginElement("head");
        writer->beginElement("title");
        writer->addText(title);
        writer->endElement();
        if (!css.empty()) {
            writer->beginElement("style");
            writer->addAttribute("type", "text/css");
            writer->addTextUtf8(css);
            writer->endElement();
        }
        writer->endElement();
        writer->beginElement("body");
        body(*writer);
        writer->endElement();
    }
    // Written by hand, because the writer did not open the html element.
    stream->write("</html>", 7);
    return std::string(stream->view());
}

}  // namespace EPUB
