#include "render/LinkResolver.h"

#include "render/Links.h"

#include <core/AsciiCase.h>

namespace HTML {

LinkResolver::LinkResolver(const HtmlOuptSettings& settings, const std::unordered_set<std::string>& documentIds)
    : settings_(settings), documentIds_(documentIds), fileName_(settings.fileName.toUtf8())
{
}

std::string LinkResolver::hrefOf(std::string_view internal, std::string_view external)
{
    LinkTargets targets{settings_.idLocations.get(), fileName_, &documentIds_, nullptr};
    std::string href = linkHref(internal, external, targets);
    if (!href.empty() || (internal.empty() && external.empty())) return href;
    if (!foldedIdsBuilt_) {
        // Built once, on the first link that misses: it may miss by letter case only. The
        // book's ids are indexed so once for all chapters.
        foldedIdsBuilt_ = true;
        for (const std::string& id : documentIds_) foldedIds_.emplace(Core::asciiLower(id), id);
    }
    targets.foldedIds = &foldedIds_;
    return linkHref(internal, external, targets);
}

std::string LinkResolver::nameOf(std::string_view href) const
{
    const std::size_t hash = href.find('#');
    std::string_view file = href.substr(0, hash);
    if (file.find(':') != std::string_view::npos) return std::string(href);  // an external address
    if (file.empty()) file = fileName_;
    if (!settings_.idLocations) return {};
    const auto& titles = settings_.idLocations->titleOfFile;
    auto found = titles.find(std::string(file));
    return found == titles.end() ? std::string() : found->second;
}

}  // namespace HTML
