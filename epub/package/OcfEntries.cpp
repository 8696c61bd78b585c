// The two fixed OCF entries: "mimetype" (first, stored) and META-INF/container.xml.
#include "package/EPUBDocument.h"

#include <core/io/TextWriter.h>
#include <core/io/XmlWriter.h>
#include <zip/DocumentZipper.h>

namespace EPUB {

using Core::SmartPtr;
using namespace Core::IO;

// Has to run before anything else goes to the zipper, because OCF readers recognise a book by this
// entry at the very start of the archive. The literal carries no line break, since the content
// must be exactly the media type.
void EPUBDocument::writeMimeType()
{
    SmartPtr<Stream> stream = rootDirectory_->createNewFile("mimetype");
    SmartPtr<TextWriter> writer = Core::makeObject<TextWriter>(stream, Encoding::ASCII, true);
    writer->write("application/epub+zip");
    SmartPtr<IFile> file = rootDirectory_->getFile("mimetype");
    zipper_->addFile(file, 0);
    file->discardContents();
}

// Leads readers from the fixed OCF location to the package document. full-path counts from the
// archive root, not from META-INF, and must name the epb.opf that writeOPF creates, so a rename
// has to change both.
void EPUBDocument::writeContainer()
{
    rootDirectory_->createSubDirectory("META-INF");
    SmartPtr<IDirectory> folder = rootDirectory_->getSubDirectory("META-INF");
    SmartPtr<Stream> stream = folder->createNewFile("container.xml");
    SmartPtr<XmlWriter> writer = Core::makeObject<XmlWriter>(stream.get(), Encoding::UTF8, 6);
    writer->beginXml();
    writer->beginElement("container");
    writer->addAttribute("version", "1.0");
    writer->addAttribute("xmlns", "urn:oasis:names:tc:opendocument:xmlns:container");
    writer->beginElement("rootfiles");
    writer->beginElement("rootfile");
    writer->addAttribute("full-path", "OEBPS/epb.opf");
    writer->addAttribute("media-type", "application/oebps-package+xml");
    writer->endElement();
    writer->endElement();
    writer->endElement();
    SmartPtr<IFile> file = folder->getFile("container.xml");
    zipper_->addFile(file, -1);
    file->discardContents();
}

}  // namespace EPUB
