/*
 * Settles the final bytes of a content file first and then derives its facts and manifest
 * properties from them.
 */
#include "package/StoredContent.h"

#include "package/ContentProperties.h"
#include "package/UserStylesheet.h"

namespace EPUB {

StoredContent ContentForm::store(std::string_view xhtml, std::optional<std::string> rewritten) const
{
    StoredContent stored;
    stored.rewritten = std::move(rewritten);
    if (!userStylesheet.empty()) {
        // Linking edits in place, so the given XHTML is copied only when no rewritten form exists.
        if (!stored.rewritten) stored.rewritten.emplace(xhtml);
        linkUserStylesheet(*stored.rewritten);
    }
    const std::string_view bytes = stored.rewritten ? std::string_view(*stored.rewritten) : xhtml;
    stored.facts.scan(bytes);
    if (version == EpubVersion::Three) stored.properties = contentPropertiesOf(bytes);
    return stored;
}

}  // namespace EPUB
