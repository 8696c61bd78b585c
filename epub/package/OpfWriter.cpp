/*
 * Serialises the package document as a single pass over data the caller has already gathered, plus
 * the two date forms it needs. Nothing is looked up or checked here: ids in the spine, the cover
 * and the toc attribute have to match manifest items the caller supplies. The version steers the
 * output throughout, adding language, modification date, item properties and the conformance claim
 * for EPUB 3, and the guide for EPUB 2. Each beginElement is paired with an endElement, so an
 * early return would leave elements open.
 */
#include "package/OpfWriter.h"

#include <cstdio>

namespace EPUB {

namespace {

constexpr const char* kOpfNamespace = "http://www.idpf.org/2007/opf";
constexpr const char* kDublinCoreNamespace = "http://purl.org/dc/elements/1.1/";

void writeTextElement(Core::IO::XmlWriter& writer, const char* name, const Core::String& text)
{
    writer.beginElement(name);
    writer.addText(text);
    writer.endElement();
}

}  // namespace

std::string formatOpfDate(const Core::DateTime& date)
{
    char text[24];
    // Zero padding keeps the fixed form, so 7 March 2024 becomes 2024-03-07.
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", unsigned{date.getYear()}, unsigned{date.getMonth()},
                  unsigned{date.getDay()});
    return text;
}

std::string formatModifiedDate(const Core::DateTime& date)
{
    char text[48];
    // The Z is literal text and no zone conversion happens here, so the date must already be in
    // UTC.
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02uZ", unsigned{date.getYear()},
                  unsigned{date.getMonth()}, unsigned{date.getDay()}, unsigned{date.getHour()},
                  unsigned{date.getMinute()}, unsigned{date.getSecond()});
    return text;
}

void writeOpf(Core::IO::XmlWriter& writer, EpubVersion version, const PackageMetadata& metadata,
              const std::vector<ManifestItem>& manifest, const std::vector<std::string>& spine,
              const std::vector<GuideReference>& guide)
{
    const bool epub3 = version == EpubVersion::Three;
    writer.beginXml();
    writer.beginElement("package");
    writer.addAttribute("xmlns", kOpfNamespace);
    // Refers to the id attribute of the dc:identifier element below; the two strings must stay
    // equal.
    writer.addAttribute("unique-identifier", "EPB-UUID");
    writer.addAttribute("version", epub3 ? "3.0" : "2.0");
    // The language of the metadata's own text, which EPUB 3 reading systems (and Ace) take
    // from here rather than from dc:language.
    if (epub3) writer.addAttribute("xml:lang", metadata.language);

    writer.beginElement("metadata");
    writer.addAttribute("xmlns:opf", kOpfNamespace);
    writer.addAttribute("xmlns:dc", kDublinCoreNamespace);
    writeTextElement(writer, "dc:title", metadata.title);
    if (!metadata.author.empty()) writeTextElement(writer, "dc:creator", metadata.author);
    if (!metadata.publisher.empty()) writeTextElement(writer, "dc:publisher", metadata.publisher);
    // A dateText goes out exactly as given, without being brought into the date format.
    writeTextElement(writer, "dc:date",
                     metadata.dateText.empty() ? Core::String(formatOpfDate(metadata.date)) : metadata.dateText);
    writer.beginElement("dc:identifier");
    writer.addAttribute("id", "EPB-UUID");
    writer.addText(metadata.identifier);
    writer.endElement();
    writeTextElement(writer, "dc:language", metadata.language);
    if (epub3) {
        writer.beginElement("meta");
        writer.addAttribute("property", "dcterms:modified");
        // Taken from date even when dateText has replaced it in dc:date, since this element needs
        // a full timestamp.
        writer.addTextUtf8(formatModifiedDate(metadata.date));
        writer.endElement();
    }
    if (!metadata.coverImageId.empty()) {
        // The OPF 2.0 convention reading systems look for to show a book's cover; EPUB 3
        // readers that predate the cover-image property look for it too.
        writer.beginElement("meta");
        writer.addAttribute("name", "cover");
        // The content is a manifest id, not an href.
        writer.addAttributeUtf8("content", metadata.coverImageId);
        writer.endElement();
    }
    for (const SchemaProperty& property : metadata.accessibility) {
        writer.beginElement("meta");
        // The same pair takes two shapes: EPUB 3 has the value as element text under a property
        // attribute, while OPF 2.0 metas carry it in name and content attributes.
        if (epub3) {
            writer.addAttributeUtf8("property", "schema:" + property.name);
            writer.addTextUtf8(property.value);
        } else {
            writer.addAttributeUtf8("name", "schema:" + property.name);
            writer.addAttributeUtf8("content", property.value);
        }
        writer.endElement();
    }
    // The claim is ignored for EPUB 2, whatever the flag says.
    if (epub3 && metadata.claimsConformance) {
        writer.beginElement("meta");
        writer.addAttribute("property", "dcterms:conformsTo");
        writer.addTextUtf8(kAccessibilityConformance);
        writer.endElement();
    }
    writer.endElement();  // metadata

    writer.beginElement("manifest");
    for (const ManifestItem& item : manifest) {
        writer.beginElementUtf8("item");
        writer.addAttributeUtf8("id", item.id);
        writer.addAttributeUtf8("href", item.href);
        writer.addAttributeUtf8("media-type", item.mediaType);
        // OPF 2.0 has no properties attribute, so callers may fill the field for either version
        // and it is dropped here.
        if (epub3 && !item.properties.empty()) writer.addAttributeUtf8("properties", item.properties);
        writer.endElement();
    }
    writer.endElement();

    writer.beginElement("spine");
    // Written for both versions, so the manifest needs an item with the id "ncx" in EPUB 3 too.
    writer.addAttribute("toc", "ncx");
    for (const std::string& idref : spine) {
        writer.beginElementUtf8("itemref");
        writer.addAttributeUtf8("idref", idref);
        writer.addAttributeUtf8("linear", "yes");
        writer.endElement();
    }
    writer.endElement();  // spine

    if (!epub3 && !guide.empty()) {
        writer.beginElement("guide");
        for (const GuideReference& reference : guide) {
            writer.beginElementUtf8("reference");
            writer.addAttributeUtf8("type", reference.type);
            writer.addAttributeUtf8("title", reference.title);
            writer.addAttributeUtf8("href", reference.href);
            writer.endElement();
        }
        writer.endElement();
    }
    writer.endElement();  // package
}

}  // namespace EPUB
