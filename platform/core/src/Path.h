#pragma once

#include <core/String.h>

#include <filesystem>

namespace Core::Path {

// Conversions between our texts and std::filesystem paths (UTF-8 on every platform).
inline std::filesystem::path toPath(const String& text)
{
    const std::string utf8 = text.toUtf8();
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline String fromPath(const std::filesystem::path& path)
{
    const std::u8string utf8 = path.u8string();
    return String(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

}  // namespace Core::Path
