#pragma once

#include "package/AccessibilityMetadata.h"

#include <core/DateTime.h>
#include <core/String.h>
#include <core/io/XmlWriter.h>

#include <string>
#include <vector>

namespace EPUB {

struct PackageMetadata {
    Core::String title, author, publisher, language, identifier;
    Core::DateTime date;
    Core::String dateText;     // replaces date when not empty
    std::string coverImageId;  // the manifest id of the cover image; empty without a cover
    std::vector<SchemaProperty> accessibility;
};

struct GuideReference {
    std::string type, title, href;
};

struct ManifestItem {
    std::string id, href, mediaType;
};

// Writes the OPF 2.0 package document: metadata, the manifest in the order given, the spine
// of the given item ids, all linear, and the guide when it has references. Empty author and
// publisher are left out.
void writeOpf(Core::IO::XmlWriter& writer, const PackageMetadata& metadata, const std::vector<ManifestItem>& manifest,
              const std::vector<std::string>& spine, const std::vector<GuideReference>& guide = {});

// "YYYY-MM-DD", the date form of the W3C profile that OPF 2.0 prescribes for dc:date.
std::string formatOpfDate(const Core::DateTime& date);

}  // namespace EPUB
