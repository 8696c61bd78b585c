/*
 * Makes a chapter fragment a complete FO document by joining three pieces of text, with no
 * parsing. The prologue leaves fo:root and fo:page-sequence open, the fragment's markup lands
 * directly inside the page-sequence, and the epilogue closes both, so a change to one end must be
 * matched at the other.
 */
#include "engine/ChapterWrapper.h"

#include <string>

namespace EPUB::engine {
namespace {

std::string buildPrologue()
{
    const std::string separator = std::string(8, '\t') + " ";
    std::string text = "<fo:root xmlns:fo=\"";
    text += kFoNamespace;
    text += "\" xmlns:xf=\"";
    text += kExtensionNamespace;
    text += "\" xmlns:xc=\"";
    text += kContentNamespace;
    text += "\" xmlns:svg=\"";
    text += kSvgNamespace;
    text += "\">";
    text += " " + separator;
    text += "<fo:layout-master-set>" + separator;
    // The master-name must equal the master-reference of the page-sequence below. The body's 0.7in
    // margin matches the extent of the four outer regions, which leaves it 7.1in by 9.6in clear of
    // them.
    text += "<fo:simple-page-master master-name=\"Letter Page\" page-width=\"8.500in\" page-height=\"11.000in\">" +
            separator;
    text += "<fo:region-body region-name=\"xsl-region-body\" margin=\"0.700in\" />" + separator;
    text +=
        "<fo:region-before region-name=\"xsl-region-before\" display-align=\"after\" extent=\"0.700in\"/>" + separator;
    text +=
        "<fo:region-after region-name=\"xsl-region-after\" display-align=\"before\" extent=\"0.700in\"/>" + separator;
    text += "<fo:region-start region-name=\"xsl-region-start\" extent=\"0.700in\"/>" + separator;
    text += "<fo:region-end region-name=\"xsl-region-end\" extent=\"0.700in\"/>" + separator;
    text += "</fo:simple-page-master>" + separator;
    text += "</fo:layout-master-set>" + separator;
    text += "<fo:page-sequence master-reference=\"Letter Page\">";
    return text;
}

}  // namespace

std::string_view chapterPrologue()
{
    // Built on the first call and kept for the life of the program, so the returned view stays
    // valid; the initialisation is safe when threads call at once.
    static const std::string prologue = buildPrologue();
    return prologue;
}

std::string_view chapterEpilogue() { return "</fo:page-sequence>\t\t\t\t\t\t\t    </fo:root>"; }

std::string wrapXmlIntoFo(const FragmentMarkup& fragment)
{
    std::string_view prologue = chapterPrologue();
    std::string_view markup = fragment.markup();
    std::string_view epilogue = chapterEpilogue();
    std::string fo;
    fo.reserve(prologue.size() + markup.size() + epilogue.size());
    fo.append(prologue).append(markup).append(epilogue);
    return fo;
}

}  // namespace EPUB::engine
