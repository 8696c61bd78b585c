#pragma once

#include <core/DateTime.h>
#include <core/String.h>
#include <core/io/XmlWriter.h>

#include <string>
#include <vector>

namespace EPUB {

struct PackageMetadata {
    Core::String title, author, publisher, language, identifier;
    Core::DateTime date;
};

struct ManifestItem {
    std::string id, href, mediaType;
};

// Writes the OPF 2.0 package document: metadata, the manifest in the order given, and the
// spine of the given item ids, all linear. Empty author and publisher are left out.
void writeOpf(Core::IO::XmlWriter& writer, const PackageMetadata& metadata, const std::vector<ManifestItem>& manifest,
              const std::vector<std::string>& spine);

// "YYYY-MM-DD", the date form of the W3C profile that OPF 2.0 prescribes for dc:date.
std::string formatOpfDate(const Core::DateTime& date);

}  // namespace EPUB
