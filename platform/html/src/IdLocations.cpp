/*
 * Records which file holds each id, and answers lookups by exact id or, through an index built on
 * first use, by lower-cased id.
 */
#include <html/IdLocations.h>

#include <core/AsciiCase.h>

namespace HTML {

void IdLocations::add(std::string id, std::string file)
{
    if (files_.find(file) == files_.end()) files_.insert(file);
    fileOf_.emplace(std::move(id), std::move(file));
}

const std::string* IdLocations::fileOf(std::string_view id) const
{
    auto found = fileOf_.find(id);
    return found == fileOf_.end() ? nullptr : &found->second;
}

const std::string* IdLocations::idFoldedAs(std::string_view folded) const
{
    std::lock_guard<std::mutex> lock(foldMutex_);
    if (!foldedBuilt_) {
        foldedBuilt_ = true;
        folded_.reserve(fileOf_.size());
        // Of ids that differ only in case, "Fig1" and "fig1", the one the unordered map yields
        // first is kept.
        for (const auto& [id, file] : fileOf_) folded_.emplace(Core::asciiLower(id), id);
    }
    auto found = folded_.find(folded);
    return found == folded_.end() ? nullptr : &found->second;
}

}  // namespace HTML
