#include <html/IdLocations.h>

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

}  // namespace HTML
