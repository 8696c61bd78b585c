/*
 * Builds the page in memory: the prolog goes in as raw bytes, then an XmlWriter on the same stream
 * adds the elements, and the result is copied out as a string. The callback writes through that
 * writer while the body element is open, so it must close exactly the elements it opens.
 */
#include "package/XhtmlPage.h"

#include <core/SmartPtr.h>
#include <core/io/MemoryStream.h>

namespace EPUB {

std::string xhtmlPage(const Core::String& title, const Core::String& language, std::string_view css,
                      const std::function<void(Core::IO::XmlWriter&)>& body)
{
    using namespace Core::IO;
    Core::SmartPtr<MemoryStream> stream = Core::makeObject<MemoryStream>();
    const std::string prolog =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n";
    stream->write(prolog.data(), prolog.size());
    {
        Core::SmartPtr<XmlWriter> writer = Core::makeObject<XmlWriter>(stream.get(), Encoding::UTF8, 6);
        writer->beginElement("html");
        writer->addAttribute("xmlns", "http://www.w3.org/1999/xhtml");
        writer->addAttribute("xml:lang", language);
        writer->beginElement("head");
        writer->beginElement("title");
        // Called for an empty title too: that still ends the start tag, so the element is not
        // self-closed.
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
        writer->endElement();
    }
    return std::string(stream->view());
}

}  // namespace EPUB
