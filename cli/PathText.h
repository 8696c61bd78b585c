#pragma once

#include <core/String.h>

#include <filesystem>
#include <string_view>

namespace Cli {

// A path as the libraries take it: UTF-8 read into a Core::String.
inline Core::String pathText(const std::filesystem::path& path)
{
    const std::u8string utf8 = path.u8string();
    return Core::String(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

}  // namespace Cli
