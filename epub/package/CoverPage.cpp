#include "package/CoverPage.h"

#include <core/SmartPtr.h>
#include <core/io/MemoryStream.h>
#include <core/io/XmlWriter.h>

namespace EPUB {

std::string coverPage(std::string_view imageHref, const Core::String& title, const Core::String& language)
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
        writer->addText("Cover");
        writer->endElement();
        // CSS 2.1 only: Adobe's engine drops a stylesheet with newer constructs.
        writer->beginElement("style");
        writer->addAttribute("type", "text/css");
        writer->addText("body{margin:0;padding:0;text-align:center}"
                        "div{margin:0;padding:0}img{max-width:100%;max-height:100%}");
        writer->endElement();
        writer->endElement();
        writer->beginElement("body");
        writer->beginElement("div");
        writer->beginElement("img");
        writer->addAttributeUtf8("src", imageHref);
        writer->addAttribute("alt", title.empty() ? Core::String("Cover") : title);
        writer->endElement();
        writer->endElement();
        writer->endElement();
        writer->endElement();
    }
    return std::string(stream->view());
}

}  // namespace EPUB
