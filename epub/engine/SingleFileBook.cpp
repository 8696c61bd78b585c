#include "engine/SingleFileBook.h"

#include "engine/FoTree.h"

#include "package/EPUBDocument.h"

#include <string>

namespace EPUB::engine {
namespace {

constexpr std::string_view kSingleFileName = "root.html";

// Every id of the flows lives in the one file.
void recordIdLocations(const Xml::Element* root, HTML::IdLocations& locations)
{
    for (const Xml::Element* pageSequence : pageSequencesOf(root))
        for (const Xml::Element* flow : childElementsNamed(pageSequence, "flow")) {
            ElementWalk walk(flow->view());
            while (Xml::ElementView element = walk.next()) {
                std::string_view id = element.attributeUtf8("id");
                if (!id.empty()) locations.add(std::string(id), std::string(kSingleFileName));
            }
        }
}

}  // namespace

void writeSingleFileBook(Xml::XmlDocument& dom, const Xml::Element* root, Core::SmartPtr<EPUBDocument> document,
                         const RenderContext& context)
{
    recordIdLocations(root, *context.idLocations);
    auto fo = Core::makeObject<Core::IO::MemoryStream>();
    dom.writeToStream(fo, "UTF-8");
    auto xhtml = Core::makeObject<Core::IO::MemoryStream>();
    Core::String fileName(kSingleFileName);
    renderFoToHtml(fo, xhtml, fileName, context);
    fo.reset();
    document->addContentFile(xhtml, fileName, 0);
}

}  // namespace EPUB::engine
