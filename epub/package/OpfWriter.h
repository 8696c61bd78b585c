#pragma once

#include "package/AccessibilityMetadata.h"
#include "package/EpubVersion.h"

#include <core/DateTime.h>
#include <core/String.h>
#include <core/io/XmlWriter.h>

#include <string>
#include <vector>

namespace EPUB {

struct PackageMetadata {
    Core::String title, author, publisher, language, identifier;
    Core::DateTime date;       // of the conversion; also dcterms:modified in EPUB 3
    Core::String dateText;     // replaces date when not empty
    std::string coverImageId;  // the manifest id of the cover image; empty without a cover
    std::vector<SchemaProperty> accessibility;
    bool claimsConformance = false;  // EPUB 3: dcterms:conformsTo kAccessibilityConformance
};

struct GuideReference {
    std::string type, title, href;
};

struct ManifestItem {
    std::string id, href, mediaType;
    std::string properties = {};  // EPUB 3 only ("nav", "svg mathml", ...); empty: none
};

// Writes the OPF package document of the version: metadata, the manifest in the order
// given, the spine of the given item ids, all linear, with the NCX as its toc, and, in
// EPUB 2, the guide when it has references (EPUB 3 has landmarks instead). Empty author and
// publisher are left out.
void writeOpf(Core::IO::XmlWriter& writer, EpubVersion version, const PackageMetadata& metadata,
              const std::vector<ManifestItem>& manifest, const std::vector<std::string>& spine,
              const std::vector<GuideReference>& guide = {});

// "YYYY-MM-DD", the date form of the W3C profile that OPF 2.0 prescribes for dc:date.
std::string formatOpfDate(const Core::DateTime& date);

// "YYYY-MM-DDThh:mm:ssZ", the form EPUB 3 prescribes for dcterms:modified.
std::string formatModifiedDate(const Core::DateTime& date);

}  // namespace EPUB
